// TZKBtnIconsManager: a named set of icons of one size in an image list that
// several tool buttons show images from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/StringList.h"
#include "elements/ToolBtnRules.h"
#include "ui/Dpi.h"
#include "ui/ImageList.h"

class TForm;

class TZKBtnIconsManager {
public:
    HIMAGELIST IconList = nullptr;  // handed to tool buttons; the set keeps owning it
    TImageList OwnList;
    uint8_t IconPixels = 0;  // at 96 DPI; the list has them at Dpi
    std::string Name;
    uint8_t Size = 0;
    int Dpi = kBaseDpi;  // of the form whose buttons show the set, set before LoadIcons
    // The program's icon resources behind the lines, in line order, set
    // before LoadIcons: a line with a name has its icon loaded from it at the
    // list's size, once, and needs no handle.
    std::vector<std::string> IconNames;

    // Copies the icon of every line, in line order, at the list's size;
    // handles that cannot be added are skipped. The handles are LoadIcon's
    // (never destroyed): SetDpi copies them again.
    void LoadIcons(const TStrList& list);
    HIMAGELIST* IconListRef() { return &IconList; }
    // The same list, same handle, rebuilt with the images at dpi: the
    // buttons that show it keep showing it.
    void SetDpi(int dpi);
    // For the form's onDpiChanging: the set follows the form.
    void FormDpiChanging(TForm* form, int oldDpi);

private:
    int Edge() const;
    void AddIcons();

    std::vector<HICON> icons_;  // as LoadIcons got them, in order (null for a named line)
};
