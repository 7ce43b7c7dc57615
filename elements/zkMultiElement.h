// TZKMultiElement: owns a nested schema, the child, built on the control it
// was given through a factory the owning schema hands it; it does not know
// the child's class. TZKEditMulti is the small object through which the
// container and the child know each other.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Share.h"
#include "ui/Control.h"

// The root of the schema objects a container may own: destroying one through
// this destroys the whole schema, whatever its class.
class TSchemaObject {
public:
    TSchemaObject() = default;
    virtual ~TSchemaObject() = default;
    TSchemaObject(const TSchemaObject&) = delete;
    TSchemaObject& operator=(const TSchemaObject&) = delete;
};

class TZKMultiElement;

// Made and freed by the child schema.
struct TZKEditMulti {
    TZKMultiElement* Container = nullptr;
    TSchemaObject* Schema = nullptr;  // the child schema this belongs to
    std::vector<TEventPoint> EventPoints;
    std::vector<TEventPoint> DataPoints;
};

// Builds the child schema (container, parent control, owning schema) and
// returns its TZKEditMulti.
using TMultiFactory = TZKEditMulti* (*)(TZKMultiElement* container, TControl* parent, void* owner);

class TZKMultiElement {
public:
    // When the child is built.
    enum TCreateMode : uint8_t { cmAtFactory = 0, cmOnRequest = 1 };

    explicit TZKMultiElement(TControl* parent) : ParentControl(parent) {}
    ~TZKMultiElement();
    TZKMultiElement(const TZKMultiElement&) = delete;
    TZKMultiElement& operator=(const TZKMultiElement&) = delete;

    TZKEditMulti* Child = nullptr;
    TMultiFactory Factory = nullptr;
    TControl* ParentControl = nullptr;
    uint8_t CreateMode = cmAtFactory;  // TCreateMode: any value but 0 waits for CreateChild
    std::vector<TEventPoint> EventPoints;
    std::vector<TEventPoint> DataPoints;
    void* Owner = nullptr;  // the owning schema, handed to the factory untouched

    void Init() {}
    void SetFactory(TMultiFactory factory);
    void CreateChild();

private:
    bool built_ = false;  // the factory has been called
};
