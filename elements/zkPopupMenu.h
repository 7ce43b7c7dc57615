// TZKPopupMenu: a popup menu shown at a screen point it receives, reporting
// the chosen item by caption and by position. It sits in front of its owner
// form's message handler for as long as it lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/Share.h"
#include "ui/Control.h"
#include "ui/Menu.h"

class TZKPopupMenu {
public:
    explicit TZKPopupMenu(TControl* owner);
    ~TZKPopupMenu();
    TZKPopupMenu(const TZKPopupMenu&) = delete;
    TZKPopupMenu& operator=(const TZKPopupMenu&) = delete;

    std::unique_ptr<TPopupMenu> Menu;
    TControl* OwnerControl = nullptr;
    TMessageSlot SavedHandler;
    std::string Items;
    std::vector<std::string> ItemTexts;
    uint8_t BitmapTransparent = 0;
    TEventPoint onSelect, onSelectText, onClose;
    TEventPoint Bitmaps;  // data input point: an array of bitmaps

    void SetItems(const std::string& text);
    void Popup(TData& value, uint16_t index);
    bool MenuMessage(TMsg& msg, LRESULT& result);
    void ApplyBitmaps();
};
