// The child panel schema a multi-element container builds: a bevelled panel
// on the right edge of the form with two tool buttons stacked at its top.
#pragma once

#include <memory>

#include "elements/zkMultiElement.h"
#include "elements/zkPanel.h"
#include "elements/zkToolBtn.h"
#include "schemas/SchemaElements.h"

// The common base of child schemas.
class TClassMultiBase : public TSchemaObject {
public:
    TZKWin* MainElement = nullptr;  // the outermost visual element, set last
    TZKEditMulti* Inner = nullptr;  // what the container gets
};

class TClassChildPanel_5CBD610 : public TClassMultiBase {
public:
    TClassChildPanel_5CBD610(TZKMultiElement* container, TControl* parent, void* owner);
    ~TClassChildPanel_5CBD610() override;

    std::unique_ptr<TZKEditMulti> EditMulti;
    std::unique_ptr<TZKPanel> Panel;
    std::unique_ptr<TZKToolBtn> ToolBtn1;  // "File setings"
    std::unique_ptr<TZKToolBtn> ToolBtn2;  // "Screen clear"
    void* Owner = nullptr;

    // Every element above, in the order the constructor makes them.
    static TSchemaElements<TClassChildPanel_5CBD610> Elements();

private:
    void BuildPanel(TControl* parent);
    void BuildEditMulti();
    std::unique_ptr<TZKToolBtn> MakeToolBtn(int row);
    void Connect(TZKMultiElement* container);
    void FinishElements();
};

// The factory the owning schema hands its container.
TZKEditMulti* ChildPanel_5CBD610Factory(TZKMultiElement* container, TControl* parent, void* owner);
