#include <forward_list>
#include <string>
#include <utility>

#include "ui/Control.h"
#include "ui/FontFit.h"
#include "ui/Handles.h"

namespace {

int CALLBACK AddFaceSize(const LOGFONTA*, const TEXTMETRICA* tm, DWORD type, LPARAM param) {
    auto& sizes = *reinterpret_cast<TFaceSizes*>(param);
    if (!(type & RASTER_FONTTYPE)) {
        sizes.scalable = true;
        return 0;  // one scalable answer is all there is to know
    }
    sizes.sizes.push_back({tm->tmHeight, tm->tmHeight - tm->tmInternalLeading});
    return 1;
}

TFaceSizes AskSizes(const char* face) {
    TFaceSizes sizes;
    // No name would list every face there is: none is not a face.
    if (!*face) return sizes;
    // A memory DC: a window's would be a round trip to the server.
    MemoryDcHandle dc(CreateCompatibleDC(nullptr));
    if (!dc) return sizes;
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;  // every character set's sizes
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    EnumFontFamiliesExA(dc.Get(), &lf, AddFaceSize, reinterpret_cast<LPARAM>(&sizes), 0);
    return sizes;
}

}  // namespace

const TFaceSizes& FaceSizesOf(const char* face) {
    // A program asks for a face or two: a list is all the table it needs,
    // and what it answers stays where it is while it grows (a list of
    // nodes: a fraction of a deque's code).
    static std::forward_list<std::pair<std::string, TFaceSizes>> known;
    for (const auto& k : known)
        if (!lstrcmpiA(k.first.c_str(), face)) return k.second;
    known.emplace_front(face, AskSizes(face));
    return known.front().second;
}

void FitFace(LOGFONTA& lf) {
    // No face: the platform's own choice, which it makes to fit.
    if (!lf.lfFaceName[0]) return;
    if (FallsShort(lf.lfHeight, FaceSizesOf(lf.lfFaceName)))
        lstrcpynA(lf.lfFaceName, kScalableFace, LF_FACESIZE);
}

TFontSpec BaseFont(const TFontSpec& spec) {
    TFontSpec base = spec;
    if (!spec.baseHeight) return base;
    base.height = spec.baseHeight;
    const TFaceSizes& sizes = FaceSizesOf(spec.face.c_str());
    if (!sizes.scalable && !sizes.sizes.empty()) base.face = kScalableFace;
    return base;
}

int CellHeight(HFONT font) {
    MemoryDcHandle dc(CreateCompatibleDC(nullptr));
    if (!dc || !font) return 0;
    DcSelect select(dc.Get(), font);
    TEXTMETRICA tm{};
    return GetTextMetricsA(dc.Get(), &tm) ? tm.tmHeight : 0;
}
