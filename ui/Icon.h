// Icons from a module's icon resources.
#pragma once

#include "ui/Handles.h"

// The icon LoadIcon gives for resource `name` (the image of the system's
// icon size), but as the caller's own icon, to destroy when done; null when
// the module has no such resource. It is made from the resource's bits and
// not tied to the resource, like a copy of LoadIcon's icon, at a third of
// the cost of copying: an image list that adds it scales this same image.
HICON LoadOwnedIcon(HMODULE module, const char* name);

// Icon resource `name` at size x size pixels as the caller's own icon: the
// resource's own image of that size when it has one, else its nearest image
// scaled. Null when the module has no such resource.
HICON LoadIconAtSize(HMODULE module, const char* name, int size);

// A copy at size x size of an icon that LoadIcon loaded, taken again from its
// resource (the resource's own image of that size when it has one), as the
// caller's own icon; null for an icon already destroyed. Of an icon made from
// bits Windows makes no copy and Wine a scaled one.
HICON ResourceIconAtSize(HICON shared, int size);

// Icon `index` of a program module or icon file, found as ExtractIcon finds
// it (a negative index names a resource id), as the caller's own icon; null
// when there is none. For -1 ExtractIcon answers the file's icon count, and
// for a file without icons 1: neither is an icon, both give null.
HICON ExtractModuleIcon(const char* file, int index);
// The same icon made from the file's image nearest to size x size and
// scaled to that size (ExtractIcon's is the one nearest the system's icon
// size). Index -1 also gives null here.
HICON ExtractModuleIcon(const char* file, int index, int size);

class TMemoryStream;

// An icon object: owns at most one icon, loaded from an icon file in a
// stream or handed over as a handle.
class TIcon {
public:
    HICON Handle() const { return icon_.Get(); }
    // Takes ownership of the handle; the old icon is destroyed.
    void SetHandle(HICON icon) { icon_.Reset(icon); }
    // Reads an icon file (header, directory, images) from the stream's
    // position and keeps its first image at its own size. Silent on bad data:
    // the icon stays as it was.
    bool LoadFromStream(TMemoryStream& stream);

private:
    IconHandle icon_;
};
