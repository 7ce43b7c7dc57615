/*
 * Takes optional marks off the front in a fixed order and keeps the rest as text: "^-!Bold" gives
 * style 0x1E and "Bold".
 */
#include "ui/ToolbarText.h"

TButtonSpec ParseButtonText(const std::string& text) {
    TButtonSpec b;
    if (text == "-") {
        b.separator = true;
        return b;
    }
    size_t i = 0;
    b.style = kBtnsAutoSize;
    b.state = kStateEnabled;
    if (i < text.size() && text[i] == '^') {
        b.style |= kBtnsDropDown;
        ++i;
    }
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        b.style |= kBtnsCheck;
        if (text[i] == '+') b.state |= kStateChecked;
        ++i;
        if (i < text.size() && text[i] == '!') {
            b.style |= kBtnsGroup;
            ++i;
        }
    }
    b.text = text.substr(i);
    // A lone space stands for no text: "- " makes a check button without text, where "-" alone is
    // a separator.
    if (b.text == " ") b.text.clear();
    return b;
}
