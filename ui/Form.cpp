#include "ui/Form.h"

#include <algorithm>
#include <memory>

#include "ui/Application.h"
#include "ui/Dpi.h"

namespace {

const char kFormClass[] = "ZKForm";

TControl::CreateArgs FormArgs(TControl* owner, const char* text) {
    TControl::CreateArgs a;
    a.className = OwnWindowClass(kFormClass);
    a.ownClass = true;
    a.text = text;
    a.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    a.owner = owner ? owner->Handle() : nullptr;
    return a;
}

}  // namespace

TForm::TForm(TControl* owner, const char* text) : TControl(nullptr, FormArgs(owner, text)) {
    dpi_ = WindowDpi(Handle());
}

TForm::~TForm() {
    for (TControl* c : members_) c->form_ = nullptr;
    if (Applet && Applet->mainForm == this) Applet->mainForm = nullptr;
}

void TForm::AddMember(TControl* c) {
    members_.push_back(c);
    c->tabOrder_ = nextTabOrder_++;
}

void TForm::RemoveMember(TControl* c) {
    members_.erase(std::remove(members_.begin(), members_.end(), c), members_.end());
    if (currentControl == c) currentControl = nullptr;
    if (defaultButton_ == c) defaultButton_ = nullptr;
}

void TForm::ShiftTabOrders(int from, TControl* except) {
    for (TControl* c : members_)
        if (c != except && c->tabOrder_ >= from) ++c->tabOrder_;
    nextTabOrder_ = std::max(nextTabOrder_, from + 1);
}

std::vector<TControl*> TForm::TabSequence() const {
    std::vector<TControl*> seq;
    for (TControl* c : members_)
        if (c->TabStop() && IsWindowVisible(c->Handle()) && IsWindowEnabled(c->Handle()))
            seq.push_back(c);
    std::stable_sort(seq.begin(), seq.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return seq;
}

void TForm::SelectNext(bool backwards) {
    std::vector<TControl*> seq = TabSequence();
    if (seq.empty()) return;
    auto it = std::find(seq.begin(), seq.end(), currentControl);
    size_t i;
    if (it == seq.end())
        i = backwards ? seq.size() - 1 : 0;
    else {
        size_t at = static_cast<size_t>(it - seq.begin());
        i = backwards ? (at + seq.size() - 1) % seq.size() : (at + 1) % seq.size();
    }
    seq[i]->Focus();
    currentControl = seq[i];
}

int TForm::ShowModal() {
    HWND owner = GetWindow(Handle(), GW_OWNER);
    if (owner) EnableWindow(owner, FALSE);
    modal_ = true;
    modalResult_ = 0;
    SetVisible(true);
    int quitCode = 0;
    if (TApplication::Pump(TMethod<bool()>::Of<&TForm::InModal>(this), &quitCode) == TPumpEnd::Quit) {
        // The application is ending: the loops outside this one need the quit too.
        PostQuitMessage(quitCode);
    }
    modal_ = false;
    if (owner) EnableWindow(owner, TRUE);
    SetVisible(false);
    return modalResult_;
}

void TForm::EndModal(int result) {
    modalResult_ = result;
    modal_ = false;
    PostMessageA(Handle(), WM_NULL, 0, 0);  // wakes the modal loop
}

void TForm::SetDefaultButton(TControl* button) {
    // Enter is handled in the message loop; the buttons' own styles stay as
    // their elements made them.
    defaultButton_ = button;
}

void TForm::SetIcon(HICON icon) {
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    icon_.Reset(icon);  // destroys the icon the window had before
}

bool TForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_CLOSE: return OnClose();
    case WM_ACTIVATE: return OnActivate(LOWORD(wp)) || TControl::HandleMessage(msg, wp, lp, result);
    case WM_DPICHANGED:
        ChangeDpi(HIWORD(wp), reinterpret_cast<const RECT*>(lp));
        result = 0;
        return true;
    default: return TControl::HandleMessage(msg, wp, lp, result);
    }
}

bool TForm::OnClose() {
    // Closing hides; the owner of the form destroys it. The main form's
    // closing ends the application's loop.
    if (modal_) {
        EndModal(-1);
    } else {
        SetVisible(false);
        if (Applet && Applet->mainForm == this) Applet->Terminate();
    }
    return true;
}

void TForm::ChangeDpi(int dpi, const RECT* suggested) {
    const int old = dpi_;
    dpi_ = SaneDpi(dpi);
    HWND h = Handle();
    const bool changed = dpi_ != old, redraw = changed && IsWindowVisible(h);
    // Nothing repaints while the controls change one by one.
    if (redraw) SendMessageA(h, WM_SETREDRAW, FALSE, 0);
    // Every control's alignment is held, the form's first: a handler may add
    // or remove controls, and one removed lets go of its hold. One added
    // was made at the new DPI: it is neither held nor rescaled.
    const size_t n = changed ? members_.size() + 1 : 0;
    std::unique_ptr<THold[]> holds(n ? new THold[n] : nullptr);
    if (changed) {
        holds[0].Take(*this, THold::alignment);
        for (size_t i = 1; i < n; ++i) holds[i].Take(*members_[i - 1], THold::alignment);
        if (onDpiChanging) onDpiChanging(this, old);
        for (size_t i = 1; i < n; ++i)
            if (TControl* c = holds[i].Held(); c && c->onDpiChange) c->onDpiChange(c, old);
        if (onDpiChange) onDpiChange(this, old);
    }
    if (suggested)
        SetWindowPos(h, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Parents first: each control is aligned once, inside a parent that has
    // its final size.
    for (size_t i = 0; i < n; ++i) holds[i].Release();
    if (redraw) {
        SendMessageA(h, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(h, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

bool TForm::OnActivate(WORD state) {
    // Activation gives the focus back to the control that had it.
    if (state == WA_INACTIVE || !currentControl || !IsWindow(currentControl->Handle())) return false;
    SetFocus(currentControl->Handle());
    return true;
}
