#include "elements/zkPopupMenu.h"

#include "base/StringList.h"
#include "ui/Bitmap.h"

namespace {
// The colour of the top-left pixel becomes no colour wherever it is.
void ClearKeyColour(TBitmap& bmp) {
    const uint32_t key = bmp.Pixel(0, 0);
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (bmp.Pixel(x, y) == key) bmp.SetPixel(x, y, TBitmap::kNoColor);
}
}  // namespace

TZKPopupMenu::TZKPopupMenu(TControl* owner) : OwnerControl(owner) {
    if (owner) SavedHandler = owner->onMessage;
}

TZKPopupMenu::~TZKPopupMenu() {
    if (OwnerControl) OwnerControl->onMessage = SavedHandler;
    Menu.reset();
}

void TZKPopupMenu::SetItems(const std::string& text) {
    Items = text;
    TStrList lines;
    lines.SetText(text);
    // No lines, no template: the texts of an earlier SetItems stay in
    // ItemTexts but must not come back as items.
    std::vector<std::string> templ;
    if (lines.Count() > 0) {
        ItemTexts.resize(static_cast<size_t>(lines.Count()));
        for (int i = 0; i < lines.Count(); ++i) ItemTexts[size_t(i)] = lines[i];
        templ = ItemTexts;
    }
    Menu.reset();
    Menu = std::make_unique<TPopupMenu>(templ);
    if (OwnerControl) OwnerControl->onMessage = TMessageSlot::Of<&TZKPopupMenu::MenuMessage>(this);
}

void TZKPopupMenu::Popup(TData& value, uint16_t) {
    const uint32_t p = static_cast<uint32_t>(DataToInt(value));
    ApplyBitmaps();
    // Without items (or before SetItems) there is nothing to show, but the
    // menu still counts as opened and closed.
    if (Menu && Menu->Handle() && OwnerControl)
        TrackPopupMenu(Menu->Handle(), 0, LOWORD(p), HIWORD(p), 0, OwnerControl->Handle(), nullptr);
    FireNull(onClose);
}

bool TZKPopupMenu::MenuMessage(TMsg& msg, LRESULT& result) {
    if (msg.message == WM_COMMAND && Menu) {
        const int i = Menu->IndexOfCommand(static_cast<UINT>(msg.wParam));
        if (i >= 0) {
            FireStr(onSelectText, Menu->Caption(i));
            FireInt(onSelect, i);
        }
    }
    return CallSavedHandler(msg, result, SavedHandler);
}

void TZKPopupMenu::ApplyBitmaps() {
    TArrayAccessor* acc = ReadArray(Bitmaps);
    if (!acc || !Menu || !acc->Count || !acc->Get) return;
    const int n = std::min(acc->Count() - 1, Menu->Count() - 1);
    for (int i = 0; i <= n; ++i) {
        TData index, item;
        SetInt(index, i);
        acc->Get(index, item);
        if (!IsBitmap(item) || !item.ref) continue;
        TBitmap* bmp = static_cast<TBitmap*>(item.ref);
        if (!bmp->Handle() || bmp->Width() == 0 || bmp->Height() == 0) continue;
        if (BitmapTransparent == 1) ClearKeyColour(*bmp);
        Menu->SetBitmap(i, static_cast<HBITMAP>(
                               CopyImage(bmp->Handle(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    }
}
