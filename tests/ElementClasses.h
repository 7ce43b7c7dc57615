// One row per element class, read by every whole-bench test, in the
// process and from outside it: what every element of that class shows
// whatever its settings. What differs from element to element is its row in
// kSettings (tests/ElementSettings.h). A class of the schemas' lists without
// a row here fails each test that needs the row, by name, with the row to add.
//
// The end-to-end tests never read the event points: the element headers are
// here only for the points' names, and nothing of theirs is linked.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <string>
#include <utility>
#include <vector>

#include "elements/zkBtnIconsManager.h"
#include "elements/zkButton.h"
#include "elements/zkCheckBox.h"
#include "elements/zkDoData.h"
#include "elements/zkLabel.h"
#include "elements/zkMainForm.h"
#include "elements/zkMultiElement.h"
#include "elements/zkPanel.h"
#include "elements/zkPopupMenu.h"
#include "elements/zkToolBtn.h"

using TNamedPoints = std::vector<std::pair<std::string, const TEventPoint*>>;

// The most a window may be sent from the schema's start until the form waits
// for input: placements (a frame change is one too) and fonts. Creation
// itself sends no WM_WINDOWPOSCHANGING. A toolbar places itself as its
// button, images and styles go in, which is the platform's own work. An
// element that makes its control in its constructor gives it its font only
// at Init, after the platform's.
struct StartBudget {
    int placements, fonts;
};

// A window an element makes besides its own.
struct OtherWindow {
    const char* windowClass;  // null: none
    StartBudget budget;
};

// What a screen reader is told of the element's window.
struct AccessKind {
    bool own;           // its object is the program's (WM_GETOBJECT); else the system's
    bool ownName;       // named by the element (a tool button by its caption); else by its window text
    long role;          // a ROLE_SYSTEM_ value; 0: the system's (under Wine, ROLE_SYSTEM_CLIENT)
    long checkRole;     // as a check button (BTNS_CHECK in its settings); 0: role
    long dropDownRole;  // with a drop-down arrow (BTNS_DROPDOWN); 0: as without
};

struct ElementClass {
    const char* name;    // as the schemas' lists name it
    const char* window;  // its own window's class, as GetClassName tells it; null: no window
    bool keepsFont;      // WM_GETFONT answers the font it was given; false: 0
    // The colour question its parent is asked for it (WM_CTLCOLORSTATIC: it
    // paints its colour whatever it is; WM_CTLCOLORBTN: only when it is not
    // the button face's, else it keeps the platform's look); 0: none.
    UINT colorQuestion;
    StartBudget budget;  // of its own window
    OtherWindow other;   // inside its window or beside it
    void (*points)(void* element, TNamedPoints& out);  // its class's own event points
    AccessKind access;
};

inline void AddEach(TNamedPoints& out, const char* prefix, const std::vector<TEventPoint>& v) {
    for (size_t i = 0; i < v.size(); ++i) out.push_back({prefix + std::to_string(i), &v[i]});
}

// Every window element also has the points of TZKWin (WinPoints,
// tests/win/SchemaLists.h), and may have a splitter beside it.
const OtherWindow kSplitter = {"ZKControl", {3, 1}};  // sized, aligned beside its element, raised

const ElementClass kElementClasses[] = {
    {.name = "TZKMainForm", .window = "ZKForm", .keepsFont = true, .colorQuestion = 0,
     .budget = {2, 2},  // placed once with its border style, then shown
     // The application window, placed where the form is as it shows.
     .other = {"ZKControl", {1, 1}},
     .points = [](void* e, TNamedPoints& out) {
         auto& f = *static_cast<TZKMainForm*>(e);
         out.insert(out.end(), {{"CloseQuery", &f.CloseQuery}, {"EndSessionQuery", &f.EndSessionQuery},
                                {"onEndSession", &f.onEndSession}, {"onActivate", &f.onActivate},
                                {"onDeactivate", &f.onDeactivate}, {"onStart", &f.onStart},
                                {"onClose", &f.onClose}});
     },
     .access = {.own = false, .ownName = false, .role = 0, .checkRole = 0, .dropDownRole = 0}},
    {.name = "TZKToolBtn", .window = "Button", .keepsFont = true, .colorQuestion = WM_CTLCOLORBTN,
     .budget = {1, 1},
     .other = {TOOLBARCLASSNAMEA, {6, 1}},
     .points = [](void* e, TNamedPoints& out) {
         auto& b = *static_cast<TZKToolBtn*>(e);
         out.insert(out.end(), {{"onClick", &b.onClick}, {"onDropDown", &b.onDropDown}});
     },
     .access = {.own = true, .ownName = true, .role = ROLE_SYSTEM_PUSHBUTTON, .checkRole = ROLE_SYSTEM_CHECKBUTTON,
                .dropDownRole = ROLE_SYSTEM_SPLITBUTTON}},
    {.name = "TZKPopupMenu", .window = nullptr, .keepsFont = false, .colorQuestion = 0, .budget = {0, 0},
     .other = {nullptr, {0, 0}},
     .points = [](void* e, TNamedPoints& out) {
         auto& m = *static_cast<TZKPopupMenu*>(e);
         out.insert(out.end(), {{"onSelect", &m.onSelect}, {"onSelectText", &m.onSelectText},
                                {"onClose", &m.onClose}, {"Bitmaps", &m.Bitmaps}});
     },
     .access = {}},
    {.name = "TZKButton", .window = "Button", .keepsFont = true, .colorQuestion = WM_CTLCOLORBTN,
     .budget = {1, 1}, .other = {nullptr, {0, 0}},
     .points = [](void* e, TNamedPoints& out) {
         auto& p = *static_cast<TZKButton*>(e);
         out.insert(out.end(), {{"onClick", &p.onClick}, {"onDropDown", &p.onDropDown}});
     },
     .access = {.own = true, .ownName = false, .role = ROLE_SYSTEM_PUSHBUTTON, .checkRole = 0, .dropDownRole = 0}},
    {.name = "TZKDoData", .window = nullptr, .keepsFont = false, .colorQuestion = 0, .budget = {0, 0},
     .other = {nullptr, {0, 0}},
     .points = [](void* e, TNamedPoints& out) {
         auto& d = *static_cast<TZKDoData*>(e);
         out.insert(out.end(), {{"DataSource", &d.DataSource}, {"onData", &d.onData}});
     },
     .access = {}},
    {.name = "TZKCheckBox", .window = "Button", .keepsFont = true, .colorQuestion = WM_CTLCOLORSTATIC,
     .budget = {1, 2},  // made in its constructor
     .other = {nullptr, {0, 0}},
     .points = [](void* e, TNamedPoints& out) {
         auto& c = *static_cast<TZKCheckBox*>(e);
         out.insert(out.end(), {{"onCheck", &c.onCheck}, {"onChange", &c.onChange}});
     },
     .access = {.own = true, .ownName = false, .role = ROLE_SYSTEM_CHECKBUTTON, .checkRole = 0, .dropDownRole = 0}},
    {.name = "TZKLabel", .window = "Static", .keepsFont = true, .colorQuestion = WM_CTLCOLORSTATIC,
     .budget = {1, 2},  // made in its constructor, fitted to its text before it shows
     .other = {nullptr, {0, 0}},
     .points = [](void* e, TNamedPoints& out) {
         auto& l = *static_cast<TZKLabel*>(e);
         out.insert(out.end(), {{"onClick", &l.onClick}, {"TextSource", &l.TextSource}});
     },
     .access = {.own = true, .ownName = false, .role = ROLE_SYSTEM_STATICTEXT, .checkRole = 0, .dropDownRole = 0}},
    {.name = "TZKBtnIconsManager", .window = nullptr, .keepsFont = false, .colorQuestion = 0, .budget = {0, 0},
     .other = {nullptr, {0, 0}}, .points = [](void*, TNamedPoints&) {}, .access = {}},
    {.name = "TZKMultiElement", .window = nullptr, .keepsFont = false, .colorQuestion = 0, .budget = {0, 0},
     .other = {nullptr, {0, 0}},
     .points = [](void* e, TNamedPoints& out) {
         auto& c = *static_cast<TZKMultiElement*>(e);
         AddEach(out, "EventPoints", c.EventPoints);
         AddEach(out, "DataPoints", c.DataPoints);
     },
     .access = {}},
    {.name = "TZKPanel", .window = "ZKPanel", .keepsFont = false, .colorQuestion = WM_CTLCOLORBTN,
     .budget = {2, 1},  // shown, then aligned with the form's other children
     .other = {nullptr, {0, 0}},
     .points = [](void* e, TNamedPoints& out) { out.push_back({"onClick", &static_cast<TZKPanel*>(e)->onClick}); },
     .access = {.own = true, .ownName = false, .role = ROLE_SYSTEM_GROUPING, .checkRole = 0, .dropDownRole = 0}},
    {.name = "TZKEditMulti", .window = nullptr, .keepsFont = false, .colorQuestion = 0, .budget = {0, 0},
     .other = {nullptr, {0, 0}},
     .points = [](void* e, TNamedPoints& out) {
         auto& c = *static_cast<TZKEditMulti*>(e);
         AddEach(out, "EventPoints", c.EventPoints);
         AddEach(out, "DataPoints", c.DataPoints);
     },
     .access = {}},
};

inline const ElementClass* ClassRow(const std::string& name) {
    for (const ElementClass& c : kElementClasses)
        if (name == c.name) return &c;
    return nullptr;
}

// The role of an element of the class, from its toolbar button's style.
inline long RoleOf(const ElementClass& c, BYTE buttonStyle) {
    if ((buttonStyle & BTNS_DROPDOWN) && c.access.dropDownRole) return c.access.dropDownRole;
    if ((buttonStyle & BTNS_CHECK) && c.access.checkRole) return c.access.checkRole;
    return c.access.role;
}

// What a test saw of an element whose class has no row; unset, the
// message says what goes there.
struct SeenClass {
    std::string window;  // empty: not seen
    bool noWindow = false;
    int keepsFont = -1;  // -1: not seen
    StartBudget budget{-1, -1};
    long role = -1;      // -1: not seen
    int own = -1, ownName = -1;
};

// The failure message of a test that needs the row of class `name`: the
// row to add, with what the test saw filled in.
inline std::string NoClassRow(const std::string& name, const SeenClass& seen = {}) {
    auto either = [](int v, const char* yes, const char* no, const char* unknown) {
        return std::string(v < 0 ? unknown : v ? yes : no);
    };
    const std::string budget = seen.budget.placements < 0
                                   ? "{<placements>, <fonts>}"
                                   : "{" + std::to_string(seen.budget.placements) + ", " +
                                         std::to_string(seen.budget.fonts) + "} /* as start-up took here */";
    const std::string head = name + " has no row in kElementClasses (tests/ElementClasses.h): add {.name = \"" + name +
                             "\", .window = ";
    const std::string points = ".points = <its class's own event points, as the other rows add them>";
    if (seen.noWindow)
        return head + "nullptr, .keepsFont = false, .colorQuestion = 0, .budget = {0, 0}, .other = {nullptr, {0, 0}}, " +
               points + ", .access = {}}";
    return head +
           (seen.window.empty() ? std::string("<\"its window's class\", or nullptr>") : "\"" + seen.window + "\"") +
           ", .keepsFont = " + either(seen.keepsFont, "true", "false", "<does WM_GETFONT answer its font?>") +
           ", .colorQuestion = <WM_CTLCOLORSTATIC, WM_CTLCOLORBTN or 0>, .budget = " + budget +
           ", .other = <{\"class\", {placements, fonts}} of a window it makes inside or beside its own, or "
           "{nullptr, {0, 0}}>, " + points + ", .access = {.own = " +
           either(seen.own, "true", "false", "<its own object?>") +
           ", .ownName = " + either(seen.ownName, "true", "false", "<named by itself, not by its window text?>") +
           ", .role = " +
           (seen.role < 0 ? std::string("<ROLE_SYSTEM_...>") : std::to_string(seen.role) + " /* as told here */") +
           ", .checkRole = 0, .dropDownRole = 0}}";
}
