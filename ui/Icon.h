// Icons from a module's icon resources.
#pragma once

#include "ui/Win32.h"

// The icon LoadIcon gives for resource `name` (the image of the system's
// icon size), but as the caller's own icon, to destroy when done; null when
// the module has no such resource. It is made from the resource's bits and
// not tied to the resource, like a copy of LoadIcon's icon, at a third of
// the cost of copying: an image list that adds it scales this same image.
HICON LoadOwnedIcon(HMODULE module, const char* name);
