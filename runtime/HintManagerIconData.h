// The five 16x16 icons a tooltip can show, each an icon file of one 32-bit
// image (1150 bytes) in a memory stream of its own.
#pragma once

#include "ui/MemoryStream.h"

extern TMemoryStream InfoIcon;     // a light-blue speech bubble with a dark-blue "i"
extern TMemoryStream WarningIcon;  // a yellow triangle with a black "!"
extern TMemoryStream ShieldIcon;   // a shield quartered blue and yellow
extern TMemoryStream ErrorIcon;    // a red disc with a white "X"
extern TMemoryStream CloseIcon;    // a red rounded square with a white "X"; never shown

// Writes each icon file into its stream and rewinds it; once, at start-up.
void InitHintIcons();
