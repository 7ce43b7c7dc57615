// The whole-bench tests walk the schemas' own lists of their elements
// (schemas/SchemaElements.h): an element gets its checks once it has its row.
// What they need beyond the list is each class's row in kElementClasses
// (tests/ElementClasses.h) and each element's in kSettings.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "schemas/SchemaElements.h"
#include "schemas/zkChildPanel_5CBD610.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/ElementClasses.h"

// The points every window element has.
inline TNamedPoints WinPoints(TZKWin& e) {
    return {{"onMouseEnter", &e.onMouseEnter}, {"onMouseLeave", &e.onMouseLeave},
            {"onKeyDown", &e.onKeyDown},       {"onKeyUp", &e.onKeyUp},
            {"onChar", &e.onChar},             {"onMouseDown", &e.onMouseDown},
            {"onMouseMove", &e.onMouseMove},   {"onMouseUp", &e.onMouseUp},
            {"onMouseWheel", &e.onMouseWheel}, {"onSetFocus", &e.onSetFocus},
            {"onKillFocus", &e.onKillFocus},   {"onDblClick", &e.onDblClick},
            {"onResize", &e.onResize},         {"onShow", &e.onShow},
            {"onHide", &e.onHide},             {"onMove", &e.onMove},
            {"WidthFilter", &e.WidthFilter},   {"HeightFilter", &e.HeightFilter}};
}

inline std::string ClassNameOf(HWND h) {
    char name[64] = {};
    GetClassNameA(h, name, sizeof name);
    return name;
}

// What the element's window tells of its class, for the row to add.
inline SeenClass SeenOf(TZKWin* w) {
    SeenClass seen;
    seen.noWindow = !w;
    if (seen.noWindow) seen.keepsFont = 0;
    if (w && w->Control && w->Control->Handle()) {
        seen.window = ClassNameOf(w->Control->Handle());
        seen.keepsFont = SendMessageA(w->Control->Handle(), WM_GETFONT, 0, 0) != 0;
    }
    return seen;
}

// Every point of the element, "Name.point"; fails, naming the row to add,
// for a class without its row.
template <class Schema>
::testing::AssertionResult ElementPoints(const TSchemaElement<Schema>& row, Schema& s, TNamedPoints& out) {
    const ElementClass* c = ClassRow(row.className);
    if (!c) return ::testing::AssertionFailure() << NoClassRow(row.className, SeenOf(row.Window(s)));
    if (!row.Object(s)) return ::testing::AssertionFailure() << row.name << " is not made";
    TNamedPoints own;
    if (TZKWin* w = row.Window(s)) own = WinPoints(*w);
    c->points(row.Object(s), own);
    for (auto& [name, point] : own) out.push_back({std::string(row.name) + "." + name, point});
    return ::testing::AssertionSuccess();
}

// The row of that name, or null.
template <class Schema>
const TSchemaElement<Schema>* RowNamed(const std::string& name) {
    for (const TSchemaElement<Schema>& e : Schema::Elements())
        if (name == e.name) return &e;
    return nullptr;
}

// The elements of class T, in the list's order.
template <class T, class Schema>
std::vector<T*> ElementsOfClass(Schema& s) {
    std::vector<T*> v;
    for (const TSchemaElement<Schema>& e : Schema::Elements())
        if (T* t = e.template As<T>(s)) v.push_back(t);
    return v;
}

// One element of the bench's two lists.
struct BenchElement {
    std::string name;       // the child panel's as "ChildPanel.Name"
    const char* className;  // the element's
    TZKWin* window;         // null: none
};

// The main form's list, then the child panel's its multi-element made.
inline std::vector<BenchElement> BenchElements(TClassMainForm_5CA0380& s) {
    std::vector<BenchElement> all;
    for (const TSchemaElement<TClassMainForm_5CA0380>& e : TClassMainForm_5CA0380::Elements())
        all.push_back({e.name, e.className, e.Window(s)});
    using C = TClassChildPanel_5CBD610;
    if (s.MultiElement && s.MultiElement->Child && s.MultiElement->Child->Schema) {
        C& child = *static_cast<C*>(s.MultiElement->Child->Schema);
        for (const TSchemaElement<C>& e : C::Elements())
            all.push_back({std::string("ChildPanel.") + e.name, e.className, e.Window(child)});
    }
    return all;
}

// Each element's window and the splitter beside it, of either kind.
struct ElementWindow {
    const BenchElement* element;
    bool splitter;
};
inline std::map<HWND, ElementWindow> WindowOwners(const std::vector<BenchElement>& all) {
    std::map<HWND, ElementWindow> windows;
    for (const BenchElement& e : all) {
        if (!e.window || !e.window->Control) continue;
        windows[e.window->Control->Handle()] = {&e, false};
        if (e.window->Splitter) windows[e.window->Splitter->Handle()] = {&e, true};
        if (e.window->GdipSplitterObj && e.window->GdipSplitterObj->SplitControl)
            windows[e.window->GdipSplitterObj->SplitControl->Handle()] = {&e, true};
    }
    return windows;
}
