// Text that grows with the DPI. A bitmap face has a few sizes only: asked
// above its largest, it draws that one (or doubles its pixels, blurred), so
// its text stops growing while everything around it scales. Such a face
// gives way to one that scales. The choice is plain arithmetic on the face's
// sizes, tested natively; the platform's answers come from
// ui/FontFitPlatform.cpp.
#pragma once

#include <vector>

// One size of a bitmap face: its cell height, and its em height (the cell
// less its internal leading).
struct TFaceSize {
    int cell = 0, em = 0;
};

// What a face offers: every height when it scales, else its sizes. Neither:
// the face is not there, and the platform answers with another of its own.
struct TFaceSizes {
    bool scalable = false;
    std::vector<TFaceSize> sizes;
};

// Where the asked face falls short: it scales, and answers for the dialog
// font on every Windows since 2000 (and under Wine).
constexpr char kScalableFace[] = "MS Shell Dlg 2";

// The height a face draws crisp for an asked height, in the asked height's
// measure: platform convention, negative an em height, positive a cell
// height, 0 the face's default. A bitmap face gives its largest size not
// above the asked one, or its smallest when all are above; any other face
// the asked height itself.
int CrispHeight(int asked, const TFaceSizes& face);

// The face gives way: what it draws crisp is more than 10% short of the
// asked height.
bool FallsShort(int asked, const TFaceSizes& face);

#ifdef _WIN32
#include "ui/Win32.h"

// The sizes of an installed face, asked of the platform once per face.
const TFaceSizes& FaceSizesOf(const char* face);

// lf's face, or kScalableFace at lf's height where the face falls short of
// it.
void FitFace(LOGFONTA& lf);

struct TFontSpec;
// The font that measures a text as it was at 96 DPI: the same description
// at its base height. A bitmap face has other sizes at other DPIs (Wine, as Windows,
// installs the set of the screen's DPI: at 144 and 192 DPI "MS Sans Serif"
// has no 13-pixel size), so it is measured in kScalableFace, which draws
// every height as asked. A description without a base height is itself.
TFontSpec BaseFont(const TFontSpec& spec);

// The cell height of a font.
int CellHeight(HFONT font);
#endif
