// One row per element with a window, of both schemas' lists, but the form
// (no child of its own: the end-to-end tests read back what it shows): what
// differs from element to element, in the terms its windows show. The
// bench's tests in the process read every column, the screen reader's from
// outside the places, names, states and classes of the Tab stops. What the
// element's class decides is its row in kElementClasses.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>

#include "tests/ElementClasses.h"

const int kRightEdge = -1;   // left: at its parent's right edge
const int kFullHeight = -1;  // height: its parent's client height

struct Settings {
    const char* name;  // as the lists name it; the child panel's "ChildPanel.Name"
    const char* cls;   // its class, with its row in kElementClasses
    const char* in;    // the element whose window holds its window; null: the form
    int left, top, width;
    int height;             // 0: fitted, to the toolbar button or to the text
    const char* text;       // the caption shown (a tool button's: its toolbar button's)
    DWORD style, exStyle;   // of the element's own window
    uint32_t color;         // as the schema writes it
    bool bold;
    bool checked;
    // Place in the Tab cycle from ToolBtn1 on, -1 none: order 10 given to
    // ToolBtn7 puts it before ToolBtn5, which had 10 and moves up.
    int tab;
    const char* action = "";  // the default action a screen reader is told of, at a Tab stop
    // tool buttons
    int iconSize = 0;
    bool below = false;     // caption below the image
    bool transparent = false;
    int image = 0;          // the toolbar button's image index
    int images = 0;         // images in the list the toolbar shows
    bool setList = false;   // that list is the icon set's, not the button's own
    BYTE buttonStyle = 0;
    const char* hint = "";  // also what a screen reader is told as its description
    const char* data = "()";  // its Data, as Show (tests/Data.h) writes it
};

constexpr DWORD kToolBtnStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHLIKE;
constexpr uint32_t kFace = 0xFF00000F;

const Settings kSettings[] = {
    {.name = "ToolBtn1", .cls = "TZKToolBtn", .in = nullptr, .left = 25, .top = 35, .width = 105, .height = 0,
     .text = "Print image", .style = kToolBtnStyle, .exStyle = WS_EX_COMPOSITED, .color = kFace, .bold = false,
     .checked = false, .tab = 0, .action = "Press", .iconSize = 48, .below = true, .transparent = true, .image = 0,
     .images = 1, .buttonStyle = BTNS_DROPDOWN, .hint = "Test hint", .data = "10"},
    {.name = "ToolBtn2", .cls = "TZKToolBtn", .in = nullptr, .left = 320, .top = 125, .width = 55, .height = 0,
     .text = "Push", .style = kToolBtnStyle, .exStyle = WS_EX_COMPOSITED, .color = kFace, .bold = false,
     .checked = true, .tab = 1, .action = "Uncheck", .iconSize = 24, .below = true, .transparent = true, .image = 1,
     .images = 3, .setList = true, .buttonStyle = BTNS_CHECK},
    {.name = "ToolBtn3", .cls = "TZKToolBtn", .in = nullptr, .left = 160, .top = 25, .width = 135, .height = 0,
     .text = "Screen clear", .style = kToolBtnStyle & ~WS_TABSTOP, .exStyle = WS_EX_COMPOSITED, .color = 0xFFFFFF,
     .bold = false, .checked = false, .tab = -1, .iconSize = 32, .below = false,
     .transparent = true, .image = 0, .images = 1, .buttonStyle = BTNS_CHECK},
    {.name = "ToolBtn4", .cls = "TZKToolBtn", .in = nullptr, .left = 30, .top = 155, .width = 125, .height = 0,
     .text = "Setings folder", .style = kToolBtnStyle, .exStyle = 0, .color = kFace, .bold = false, .checked = true,
     .tab = 2, .action = "Uncheck", .iconSize = 24, .below = false, .transparent = false, .image = 0, .images = 1,
     .buttonStyle = BTNS_CHECK | BTNS_DROPDOWN},
    {.name = "ToolBtn5", .cls = "TZKToolBtn", .in = nullptr, .left = 330, .top = 25, .width = 145, .height = 0,
     .text = "Seting", .style = kToolBtnStyle, .exStyle = WS_EX_COMPOSITED, .color = 0xC0DCC0, .bold = false,
     .checked = false, .tab = 4, .action = "Press", .iconSize = 48, .below = false, .transparent = true, .image = 0,
     .images = 1, .buttonStyle = BTNS_DROPDOWN},
    {.name = "ToolBtn6", .cls = "TZKToolBtn", .in = nullptr, .left = 30, .top = 195, .width = 125, .height = 0,
     .text = "All setings", .style = kToolBtnStyle, .exStyle = 0, .color = kFace, .bold = false, .checked = false,
     .tab = 5, .action = "Press", .iconSize = 24, .below = false, .transparent = false, .image = 0, .images = 3,
     .setList = true},
    {.name = "ToolBtn7", .cls = "TZKToolBtn", .in = nullptr, .left = 515, .top = 120, .width = 90, .height = 0,
     .text = "Push", .style = kToolBtnStyle, .exStyle = WS_EX_COMPOSITED, .color = 0xFFF2E6, .bold = true,
     .checked = false, .tab = 3, .action = "Press", .iconSize = 48, .below = false, .transparent = true, .image = 0,
     .images = 1},
    {.name = "ToolBtn8", .cls = "TZKToolBtn", .in = nullptr, .left = 375, .top = 125, .width = 50, .height = 0,
     .text = "No", .style = kToolBtnStyle, .exStyle = WS_EX_COMPOSITED, .color = kFace, .bold = false,
     .checked = false, .tab = 6, .action = "Check", .iconSize = 24, .below = true, .transparent = true, .image = 0,
     .images = 1, .buttonStyle = BTNS_CHECK, .data = "'Test'"},
    {.name = "ToolBtn9", .cls = "TZKToolBtn", .in = nullptr, .left = 515, .top = 40, .width = 50, .height = 0,
     .text = "Push", .style = kToolBtnStyle, .exStyle = WS_EX_COMPOSITED, .color = kFace, .bold = false,
     .checked = false, .tab = 7, .action = "Press", .iconSize = 24, .below = true, .transparent = true, .image = 0,
     .images = 1},
    {.name = "Button", .cls = "TZKButton", .in = nullptr, .left = 165, .top = 110, .width = 105, .height = 20,
     .text = "Get checked",
     .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | BS_PUSHLIKE | BS_MULTILINE | BS_CHECKBOX,
     .exStyle = 0, .color = kFace, .bold = false, .checked = false, .tab = 8, .action = "Press"},
    {.name = "CheckBox", .cls = "TZKCheckBox", .in = nullptr, .left = 515, .top = 185, .width = 110, .height = 20,
     .text = "Enabled/Disabled", .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | BS_AUTOCHECKBOX,
     .exStyle = 0, .color = kFace, .bold = false, .checked = true, .tab = 9, .action = "Uncheck"},
    {.name = "Label", .cls = "TZKLabel", .in = nullptr, .left = 250, .top = 160, .width = 0, .height = 0, .text = "0",
     .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | SS_LEFT | SS_NOTIFY | SS_NOPREFIX, .exStyle = 0,
     .color = kFace, .bold = false, .checked = false, .tab = 10},
    // The child panel: its panel at the form's right edge, its splitter beside
    // it, and two tool buttons stacked at the panel's top.
    {.name = "ChildPanel.Panel", .cls = "TZKPanel", .in = nullptr, .left = kRightEdge, .top = 0, .width = 126,
     .height = kFullHeight, .text = "",
     .style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, .exStyle = 0, .color = kFace,
     .bold = false, .checked = false, .tab = 11},
    {.name = "ChildPanel.ToolBtn1", .cls = "TZKToolBtn", .in = "ChildPanel.Panel", .left = 0, .top = 0, .width = 126,
     .height = 0, .text = "File setings", .style = kToolBtnStyle & ~WS_TABSTOP, .exStyle = WS_EX_COMPOSITED,
     .color = 0xFFFFFF, .bold = false, .checked = false, .tab = -1, .iconSize = 32,
     .below = false, .transparent = true, .image = 0, .images = 1},
    {.name = "ChildPanel.ToolBtn2", .cls = "TZKToolBtn", .in = "ChildPanel.Panel", .left = 0, .top = 38, .width = 126,
     .height = 0, .text = "Screen clear", .style = kToolBtnStyle & ~WS_TABSTOP, .exStyle = WS_EX_COMPOSITED,
     .color = 0xFFFFFF, .bold = false, .checked = false, .tab = -1, .iconSize = 32,
     .below = false, .transparent = true, .image = 0, .images = 1},
};

inline const Settings* SettingsRow(const std::string& name) {
    for (const Settings& r : kSettings)
        if (name == r.name) return &r;
    return nullptr;
}

// The state bits of its own a screen reader is told of, at start.
inline long AccessStateOf(const Settings& r) {
    return (r.checked ? STATE_SYSTEM_CHECKED : 0) | ((r.buttonStyle & BTNS_DROPDOWN) ? STATE_SYSTEM_HASPOPUP : 0);
}

// The failure message of a test that needs the element's row.
inline std::string NoSettingsRow(const std::string& name, const std::string& cls) {
    return name + " has no row in kSettings (tests/ElementSettings.h): add {.name = \"" + name + "\", .cls = \"" +
           cls + "\", .in = nullptr or the element holding it, .left, .top, .width, .height, .text, .style, "
           ".exStyle, .color, .bold, .checked, .tab (-1: no Tab stop; the places after it move), .action, then "
           "a tool button's own}";
}
