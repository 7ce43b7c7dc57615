#include "ui/Toolbar.h"

#include <algorithm>

#include "ui/Contrast.h"
#include "ui/ContrastRules.h"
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

// The parts of a toolbar button's state that high contrast lights.
bool Lit(UINT state) {
    return (state & (CDIS_HOT | CDIS_SELECTED | CDIS_CHECKED)) && !(state & CDIS_DISABLED);
}

// A picture of w x h pixels to draw into off the screen, and read.
class TPicture {
public:
    TPicture(HDC like, int w, int h) : w_(w), h_(h) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_.Reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        bits_ = static_cast<uint32_t*>(bits);
        if (bitmap_) dc_.Reset(CreateCompatibleDC(like));
        if (dc_) old_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
    ~TPicture() {
        if (old_) SelectObject(dc_.Get(), old_);
    }
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    HDC Dc() const { return old_ ? dc_.Get() : nullptr; }
    // 0xRRGGBB each, as a 32-bit picture holds them.
    TPixels Read() const {
        GdiFlush();
        TPixels p{w_, h_, {}};
        for (int i = 0; i < w_ * h_; ++i) p.pixels.push_back(bits_[i] & 0xFFFFFF);
        return p;
    }
    void Write(const TPixels& p) {
        GdiFlush();
        if (p.width == w_ && p.height == h_) std::copy(p.pixels.begin(), p.pixels.end(), bits_);
    }

private:
    int w_, h_;
    BitmapHandle bitmap_;
    uint32_t* bits_ = nullptr;
    MemoryDcHandle dc_;
    HGDIOBJ old_ = nullptr;
};

// A colour as a 32-bit picture holds it.
uint32_t PictureColor(int systemIndex) {
    const COLORREF c = GetSysColor(systemIndex);
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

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
    case NM_CUSTOMDRAW:
        if (!HighContrast()) return false;
        result = ContrastDraw(*reinterpret_cast<NMTBCUSTOMDRAW*>(lp));
        return true;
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

// ---- high contrast ----
// The button in the system's colours, lit while hot, pressed or checked;
// with the setting off the toolbar draws as it always does. What custom
// draw cannot ask of the toolbar (it draws a disabled caption etched in the
// 3-D colours, and its drop-down arrow in the button text's colour) is
// painted over once it has drawn.

LRESULT TToolbar::ContrastDraw(NMTBCUSTOMDRAW& cd) {
    if (cd.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    const UINT state = cd.nmcd.uItemState;
    const int index = IndexOf(static_cast<int>(cd.nmcd.dwItemSpec));
    if (cd.nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
        if (!probeText_ && (state & CDIS_DISABLED)) RepaintDisabledCaption(cd);
        if (!probeText_ && Lit(state)) RepaintLitArrow(cd, index);
        return CDRF_DODEFAULT;
    }
    if (cd.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    if (probeText_) {
        // Drawn unseen to find the caption: enabled, so that the toolbar
        // takes the colour asked for.
        cd.nmcd.uItemState &= ~CDIS_DISABLED;
        cd.clrText = *probeText_;
        return TBCDRF_USECDCOLORS;
    }
    const bool lit = Lit(state);
    const int face = lit ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
    cd.clrText = GetSysColor(state & CDIS_DISABLED ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    cd.clrTextHighlight = GetSysColor(COLOR_HIGHLIGHTTEXT);
    cd.clrBtnFace = cd.clrBtnHighlight = cd.clrHighlightHotTrack = GetSysColor(face);
    LRESULT flags = TBCDRF_USECDCOLORS;
    if (lit) {
        FillRect(cd.nmcd.hdc, &cd.nmcd.rc, GetSysColorBrush(face));
        flags |= TBCDRF_HILITEHOTTRACK | TBCDRF_NOBACKGROUND;
    }
    if ((state & CDIS_DISABLED) || (lit && HasArrowPart(index))) flags |= CDRF_NOTIFYPOSTPAINT;
    return flags;
}

bool TToolbar::HasArrowPart(int index) const {
    TBBUTTON b{};
    if (!SendMessageA(Handle(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&b))) return false;
    const LRESULT ex = SendMessageA(Handle(), TB_GETEXTENDEDSTYLE, 0, 0);
    return (b.fsStyle & BTNS_DROPDOWN) && !(b.fsStyle & BTNS_WHOLEDROPDOWN) && (ex & TBSTYLE_EX_DRAWDDARROWS);
}

void TToolbar::RepaintDisabledCaption(const NMTBCUSTOMDRAW& cd) {
    const RECT& rc = cd.nmcd.rc;
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0) return;
    // The bar drawn twice into pictures of the button's size, the caption
    // black, then white.
    auto probe = [&](COLORREF text) {
        TPicture p(cd.nmcd.hdc, w, h);
        if (!p.Dc()) return TPixels{};
        SetWindowOrgEx(p.Dc(), rc.left, rc.top, nullptr);
        probeText_ = text;
        SendMessageA(Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(p.Dc()), PRF_CLIENT);
        probeText_.reset();
        return p.Read();
    };
    const TPixels black = probe(RGB(0, 0, 0)), white = probe(RGB(255, 255, 255));
    // A disabled button is never lit: the face beneath it is the button face.
    const TRecoloured r =
        RecolourCaption(black, white, PictureColor(COLOR_BTNFACE), PictureColor(COLOR_GRAYTEXT));
    if (r.picture.pixels.empty()) return;
    TPicture out(cd.nmcd.hdc, r.picture.width, r.picture.height);
    if (!out.Dc()) return;
    out.Write(r.picture);
    BitBlt(cd.nmcd.hdc, rc.left + r.area.left, rc.top + r.area.top, r.picture.width, r.picture.height, out.Dc(), 0,
           0, SRCCOPY);
}

void TToolbar::RepaintLitArrow(const NMTBCUSTOMDRAW& cd, int index) {
    if (!HasArrowPart(index)) return;
    RECT part{};
    if (!SendMessageA(Handle(), TB_GETITEMDROPDOWNRECT, index, reinterpret_cast<LPARAM>(&part))) {
        // A toolbar that does not tell (Wine's) keeps it at a fixed width
        // at the right end of the button.
        constexpr int kArrowPart = 11;
        part = cd.nmcd.rc;
        part.left = part.right - kArrowPart;
    }
    // Inside its edges, the lit face with the arrow in the lit text colour.
    RECT inside{part.left + 1, part.top + 1, part.right - 1, part.bottom - 1};
    if (inside.right <= inside.left || inside.bottom <= inside.top) return;
    FillRect(cd.nmcd.hdc, &inside, GetSysColorBrush(COLOR_HIGHLIGHT));
    for (const TRect& row : ArrowRows({part.left, part.top, part.right, part.bottom})) {
        RECT r{row.left, row.top, row.right, row.bottom};
        FillRect(cd.nmcd.hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHTTEXT));
    }
}
