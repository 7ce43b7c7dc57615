#include "elements/zkBtnIconsManager.h"

void TZKBtnIconsManager::LoadIcons(const TStrList& list) {
    IconPixels = IconPixelsOf(Size, IconPixels);
    OwnList = TImageList();
    OwnList.width = OwnList.height = IconPixels;
    OwnList.flags = ILC_COLOR32 | ILC_MASK;
    OwnList.initial = 0;
    OwnList.grow = 1;
    for (int i = 0; i < list.Count(); ++i) OwnList.Add(reinterpret_cast<HICON>(list.Object(i)));
    IconList = OwnList.Handle();
}
