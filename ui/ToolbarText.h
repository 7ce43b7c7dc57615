// The marks at the start of a toolbar button's text: "^" a drop-down button,
// then "-" an unchecked or "+" a checked check button, either followed by "!"
// for a grouped one. Plain text and values, no windows.
#pragma once

#include <cstdint>
#include <string>

struct TButtonSpec {
    bool separator = false;  // the whole text was "-"
    uint8_t style = 0;       // BTNS_* bits
    uint8_t state = 0;       // TBSTATE_* bits
    std::string text;        // empty: a button without text
};

// The values of BTNS_CHECK, BTNS_GROUP, BTNS_DROPDOWN, BTNS_AUTOSIZE,
// TBSTATE_CHECKED and TBSTATE_ENABLED (checked against them in Toolbar.cpp).
enum : uint8_t {
    kBtnsCheck = 0x02,
    kBtnsGroup = 0x04,
    kBtnsDropDown = 0x08,
    kBtnsAutoSize = 0x10,
    kStateChecked = 0x01,
    kStateEnabled = 0x04,
};

TButtonSpec ParseButtonText(const std::string& text);
