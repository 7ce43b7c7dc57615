// TZKBtnIconsManager: a named set of icons of one size in an image list that
// several tool buttons show images from.
#pragma once

#include <cstdint>
#include <string>

#include "base/StringList.h"
#include "elements/ToolBtnRules.h"
#include "ui/ImageList.h"

class TZKBtnIconsManager {
public:
    HIMAGELIST IconList = nullptr;  // handed to tool buttons; the set keeps owning it
    TImageList OwnList;
    uint8_t IconPixels = 0;
    std::string Name;
    uint8_t Size = 0;

    // Copies the icon of every line, in line order; handles that cannot be
    // added are skipped.
    void LoadIcons(const TStrList& list);
    HIMAGELIST* IconListRef() { return &IconList; }
};
