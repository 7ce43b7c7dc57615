// An image list made on first use from its shape: size, flags, growth and
// background colour, as the toolbar and the icon sets need it.
#pragma once

#include "ui/Handles.h"

class TImageList {
public:
    int width = 0, height = 0;  // 0 becomes 32 when the list is made
    UINT flags = ILC_COLOR32 | ILC_MASK;
    int initial = 0, grow = 1;
    COLORREF bkColor = CLR_NONE;
    bool setBkColor = false;

    HIMAGELIST Handle();  // makes the list if it does not exist yet
    HIMAGELIST Existing() const { return list_.Get(); }  // null until made
    int Add(HICON icon);  // copies the icon; -1 when nothing was added
    int Count() const;
    // New image edges; a list already made keeps its handle, and those who
    // show it keep showing it, but loses its images.
    void Resize(int w, int h);

private:
    ImageListHandle list_;
};
