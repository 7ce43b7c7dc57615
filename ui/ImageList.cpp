/*
 * Creates the native list late, on the first Handle call, from the public fields as they stand
 * then.
 */
#include "ui/ImageList.h"

HIMAGELIST TImageList::Handle() {
    if (!list_) {
        const int w = width > 0 ? width : 32, h = height > 0 ? height : 32;
        list_.Reset(ImageList_Create(w, h, flags, initial, grow));
        if (list_ && setBkColor) ImageList_SetBkColor(list_.Get(), bkColor);
    }
    return list_.Get();
}

int TImageList::Add(HICON icon) {
    // A null icon is refused before Handle is called, so it does not cause the list to be made.
    if (!icon) return -1;
    HIMAGELIST h = Handle();
    return h ? ImageList_AddIcon(h, icon) : -1;
}

int TImageList::Count() const { return list_ ? ImageList_GetImageCount(list_.Get()) : 0; }

void TImageList::Resize(int w, int h) {
    width = w;
    height = h;
    if (list_) ImageList_SetIconSize(list_.Get(), w > 0 ? w : 32, h > 0 ? h : 32);
}
