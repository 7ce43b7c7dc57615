#include "ui/Toolbar.h"

#include "ui/ToolbarText.h"

namespace {

TControl::CreateArgs ToolbarArgs(const TToolbar::Options& o) {
    TControl::CreateArgs a;
    a.className = TOOLBARCLASSNAMEA;
    a.font = o.font;
    if (o.finalStyles) {
        // The final styles, but keeping its size and place while the buttons
        // go in (see the constructor).
        a.style = o.finalStyles->style | CCS_NORESIZE | CCS_NOPARENTALIGN;
        a.exStyle = o.finalStyles->exStyle;
        return a;
    }
    a.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CCS_NORESIZE | CCS_NOPARENTALIGN |
              CCS_NODIVIDER | TBSTYLE_TOOLTIPS | TBSTYLE_TRANSPARENT |
              (o.textBelow ? 0 : TBSTYLE_LIST) | (o.flat ? TBSTYLE_FLAT : 0);
    return a;
}

// Command identifiers of toolbar buttons; nobody looks at their values.
int g_nextCommand = 100;

// The marks' bits are written without the platform's headers.
static_assert(kBtnsCheck == BTNS_CHECK && kBtnsGroup == BTNS_GROUP && kBtnsDropDown == BTNS_DROPDOWN &&
                  kBtnsAutoSize == BTNS_AUTOSIZE,
              "button style bits");
static_assert(kStateChecked == TBSTATE_CHECKED && kStateEnabled == TBSTATE_ENABLED, "button state bits");

}  // namespace

TToolbar::TToolbar(TControl* parent, const Options& options, const std::vector<std::string>& buttons,
                   int imageIndex)
    : TControl(parent, ToolbarArgs(options)) {
    HWND h = Handle();
    if (!h) return;
    SendMessageA(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(h, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    for (const std::string& text : buttons) AddButton(text, imageIndex);
    // Only now may the bar size and place itself (CCS_TOP without
    // CCS_NORESIZE): at every button added it would be placed again. Written
    // whole, the final styles also drop the bits the bar adds of its own at
    // creation (a flat list bar takes TBSTYLE_TRANSPARENT and CCS_TOP).
    if (options.finalStyles) SetStyles(options.finalStyles->style, options.finalStyles->exStyle, CCS_NODIVIDER);
    SetAlign(options.align);
}

void TToolbar::AddButton(const std::string& text, int imageIndex) {
    HWND h = Handle();
    const TButtonSpec spec = ParseButtonText(text);
    TBBUTTON b{};
    b.idCommand = g_nextCommand++;
    if (spec.separator) {
        b.fsStyle = BTNS_SEP;
    } else {
        b.iBitmap = imageIndex;
        b.fsStyle = spec.style;
        b.fsState = spec.state;
        b.iString = -1;
        if (!spec.text.empty()) {
            std::string strings = spec.text;
            strings.push_back('\0');  // TB_ADDSTRING takes a list ending in two NULs
            b.iString = SendMessageA(h, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(strings.c_str()));
        }
    }
    SendMessageA(h, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
    tooltips_.emplace_back();
}

int TToolbar::ButtonCount() const { return static_cast<int>(SendMessageA(Handle(), TB_BUTTONCOUNT, 0, 0)); }

int TToolbar::CommandOf(int index) const {
    TBBUTTON b{};
    return SendMessageA(Handle(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b)) ? b.idCommand : -1;
}

int TToolbar::IndexOf(int command) const {
    return static_cast<int>(SendMessageA(Handle(), TB_COMMANDTOINDEX, command, 0));
}

void TToolbar::SetTooltip(int index, const std::string& text) {
    if (index >= 0 && index < static_cast<int>(tooltips_.size())) tooltips_[index] = text;
}

std::string TToolbar::ButtonText(int index) const {
    // TB_GETBUTTONINFO leaves out texts from the string pool, which is where
    // the constructor put them; TB_GETBUTTONTEXT answers both kinds.
    const int command = CommandOf(index);
    if (command < 0) return std::string();
    const LRESULT n = SendMessageA(Handle(), TB_GETBUTTONTEXTA, command, 0);
    if (n <= 0) return std::string();
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(Handle(), TB_GETBUTTONTEXTA, command, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(n));
    return text;
}

void TToolbar::SetButtonText(int index, const std::string& text) {
    TBBUTTONINFOA bi{};
    bi.cbSize = sizeof bi;
    bi.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    bi.pszText = const_cast<char*>(text.c_str());
    SendMessageA(Handle(), TB_SETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&bi));
}

bool TToolbar::Checked(int index) const {
    return SendMessageA(Handle(), TB_ISBUTTONCHECKED, CommandOf(index), 0) != 0;
}

void TToolbar::SetChecked(int index, bool on) {
    SendMessageA(Handle(), TB_CHECKBUTTON, CommandOf(index), MAKELPARAM(on ? 1 : 0, 0));
}

void TToolbar::EnableButton(int index, bool on) {
    SendMessageA(Handle(), TB_ENABLEBUTTON, CommandOf(index), MAKELPARAM(on ? 1 : 0, 0));
}

bool TToolbar::Pressed(int index) const {
    const LRESULT state = SendMessageA(Handle(), TB_GETSTATE, CommandOf(index), 0);
    return state != -1 && (state & TBSTATE_PRESSED);
}

void TToolbar::SetButtonWidth(int index, int width) {
    TBBUTTONINFOA bi{};
    bi.cbSize = sizeof bi;
    bi.dwMask = TBIF_STYLE | TBIF_SIZE | TBIF_BYINDEX;
    SendMessageA(Handle(), TB_GETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&bi));
    const WORD cx = static_cast<WORD>(width);
    if (bi.cx == cx && !(bi.fsStyle & BTNS_AUTOSIZE)) return;
    bi.dwMask = TBIF_STYLE | TBIF_SIZE | TBIF_BYINDEX;
    bi.cx = cx;
    bi.fsStyle &= ~BTNS_AUTOSIZE;
    SendMessageA(Handle(), TB_SETBUTTONINFOA, index, reinterpret_cast<LPARAM>(&bi));
}

void TToolbar::SetButtonHeight(int height) {
    const LRESULT size = SendMessageA(Handle(), TB_GETBUTTONSIZE, 0, 0);
    SendMessageA(Handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(LOWORD(size), height));
}

void TToolbar::SetImage(int index, int image) {
    // The message takes the index in a low word: one outside it would wrap
    // onto an image the list has (65536 onto 0). It gets an index no list of
    // ours reaches, which shows nothing and keeps the image's room.
    constexpr int kNoImage = 0xFFFF;
    if (image < 0 || image > kNoImage) image = kNoImage;
    SendMessageA(Handle(), TB_CHANGEBITMAP, CommandOf(index), MAKELPARAM(image, 0));
}

void TToolbar::SetImageList(HIMAGELIST list) {
    SendMessageA(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
}

TRect TToolbar::ItemRect(int index) const {
    RECT r{};
    SendMessageA(Handle(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return {r.left, r.top, r.right, r.bottom};
}

const std::string* TToolbar::TooltipOf(int command) const {
    const int index = IndexOf(command);
    return index >= 0 && index < static_cast<int>(tooltips_.size()) ? &tooltips_[index] : nullptr;
}

bool TToolbar::HandleReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_COMMAND) {
        int index = IndexOf(LOWORD(wp));
        if (index >= 0 && onButtonClick) onButtonClick(this, index);
        result = 0;
        return true;
    }
    if (msg != WM_NOTIFY) return TControl::HandleReflected(msg, wp, lp, result);
    const NMHDR* nm = reinterpret_cast<const NMHDR*>(lp);
    switch (nm->code) {
    case TBN_DROPDOWN: {
        const NMTOOLBARA* tb = reinterpret_cast<const NMTOOLBARA*>(lp);
        int index = IndexOf(tb->iItem);
        if (index >= 0 && onDropDown) onDropDown(this, index);
        result = TBDDRET_DEFAULT;
        return true;
    }
    case TBN_GETINFOTIPA: {
        NMTBGETINFOTIPA* tip = reinterpret_cast<NMTBGETINFOTIPA*>(lp);
        const std::string* text = TooltipOf(tip->iItem);
        if (text && tip->pszText) lstrcpynA(tip->pszText, text->c_str(), tip->cchTextMax);
        return true;
    }
    case TBN_GETINFOTIPW: {
        NMTBGETINFOTIPW* tip = reinterpret_cast<NMTBGETINFOTIPW*>(lp);
        const std::string* text = TooltipOf(tip->iItem);
        if (text && tip->pszText)
            MultiByteToWideChar(CP_ACP, 0, text->c_str(), -1, tip->pszText, tip->cchTextMax);
        return true;
    }
    }
    return false;
}
