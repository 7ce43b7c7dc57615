/*
 * Loads gdiplus.dll on demand, keeps its functions in a table and wraps the flat API's graphics,
 * brushes and pens in owning objects. Each operation fetches the table anew and gets null while
 * GDI+ is not running, so drawing then does nothing. The three kinds of object share one live
 * counter, raised on creation and lowered on release. StartGdiplus has to succeed before an object
 * is made, since the constructors never start the library themselves.
 */
#include "ui/Gdiplus.h"

// Lean Windows headers leave out the COM types GDI+ declares its functions with.
#include <objidl.h>
#include <gdiplus.h>

namespace {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// The flat functions we call, looked up when the library is loaded: linking
// the import library would have the loader map gdiplus.dll (and what it
// pulls in) at every start of the program.
struct TGdipApi {
    // decltype takes each signature from the GDI+ headers without needing the import library's
    // symbol, so a call with the wrong arguments fails to compile.
    decltype(&GdiplusStartup) startup = nullptr;
    decltype(&GdiplusShutdown) shutdown = nullptr;
    decltype(&GdipCreateFromHDC) createFromHDC = nullptr;
    decltype(&GdipDeleteGraphics) deleteGraphics = nullptr;
    decltype(&GdipSetSmoothingMode) setSmoothingMode = nullptr;
    decltype(&GdipCreateLineBrushFromRectWithAngle) createLineBrush = nullptr;
    decltype(&GdipSetLinePresetBlend) setLinePresetBlend = nullptr;
    decltype(&GdipFillRectangleI) fillRectangleI = nullptr;
    decltype(&GdipCreatePen1) createPen1 = nullptr;
    decltype(&GdipSetPenStartCap) setPenStartCap = nullptr;
    decltype(&GdipSetPenEndCap) setPenEndCap = nullptr;
    decltype(&GdipDrawLine) drawLine = nullptr;
    decltype(&GdipCreateSolidFill) createSolidFill = nullptr;
    decltype(&GdipFillEllipse) fillEllipse = nullptr;
    decltype(&GdipDeleteBrush) deleteBrush = nullptr;
    decltype(&GdipDeletePen) deletePen = nullptr;
};

// F is deduced from the table's field, so the looked-up address gets exactly the type that field
// declares.
template <class F>
bool Find(HMODULE m, const char* name, F& f) {
    f = ProcAddress<F>(m, name);
    return f != nullptr;
}

bool FindAll(HMODULE m, TGdipApi& a) {
    // Stops at the first name that is not found and leaves the later fields null. Start then fails
    // with token_ still 0, so Api() does not hand out a half-filled table.
    return Find(m, "GdiplusStartup", a.startup) && Find(m, "GdiplusShutdown", a.shutdown) &&
           Find(m, "GdipCreateFromHDC", a.createFromHDC) &&
           Find(m, "GdipDeleteGraphics", a.deleteGraphics) &&
           Find(m, "GdipSetSmoothingMode", a.setSmoothingMode) &&
           Find(m, "GdipCreateLineBrushFromRectWithAngle", a.createLineBrush) &&
           Find(m, "GdipSetLinePresetBlend", a.setLinePresetBlend) &&
           Find(m, "GdipFillRectangleI", a.fillRectangleI) &&
           Find(m, "GdipCreatePen1", a.createPen1) &&
           Find(m, "GdipSetPenStartCap", a.setPenStartCap) &&
           Find(m, "GdipSetPenEndCap", a.setPenEndCap) && Find(m, "GdipDrawLine", a.drawLine) &&
           Find(m, "GdipCreateSolidFill", a.createSolidFill) &&
           Find(m, "GdipFillEllipse", a.fillEllipse) &&
           Find(m, "GdipDeleteBrush", a.deleteBrush) && Find(m, "GdipDeletePen", a.deletePen);
}

// The running library: its module and start-up token. Its destruction at
// exit ends GDI+ if nobody did before.
class TGdipSession {
public:
    ~TGdipSession() { Stop(); }

    bool Start() {
        if (token_) return true;
        // A module left from an earlier run or a failed start is reused, so a restart does not
        // load the library again.
        if (!module_) module_ = LoadLibraryA("gdiplus.dll");
        if (!module_ || !FindAll(module_, api_)) return false;
        GdiplusStartupInput input;  // version 1, no callback, with its background thread
        // The token goes to a local first: token_ doubles as the running flag and must stay 0 when
        // startup fails.
        ULONG_PTR token = 0;
        if (api_.startup(&token, &input, nullptr) != Ok) return false;
        token_ = token;
        return true;
    }

    void Stop() {
        if (!token_) return;
        api_.shutdown(token_);
        // Makes a second Stop do nothing, such as the destructor's after ShutdownGdiplus, and lets
        // Start run again.
        token_ = 0;
    }

    bool Running() const { return token_ != 0; }
    const TGdipApi& Api() const { return api_; }

private:
    HMODULE module_ = nullptr;  // stays loaded: the process ends soon after Stop
    ULONG_PTR token_ = 0;
    TGdipApi api_;
};

// Built on first use and destroyed at exit. Merely asking whether GDI+ runs creates the session
// but does not load the library.
TGdipSession& Session() {
    static TGdipSession s;
    return s;
}

const TGdipApi* Api() { return Session().Running() ? &Session().Api() : nullptr; }

int g_live = 0;

// Passes the pointer through and counts it unless it is null, so a failed creation leaves g_live
// unchanged.
template <class T>
T* Counted(T* object) {
    if (object) ++g_live;
    return object;
}

}  // namespace

bool StartGdiplus() { return Session().Start(); }
void ShutdownGdiplus() { Session().Stop(); }
bool GdiplusRunning() { return Session().Running(); }
int LiveGdipObjects() { return g_live; }

// ---- brushes ----

TGdipBrush::TGdipBrush(void* b) : b_(b) {}

TGdipBrush& TGdipBrush::operator=(TGdipBrush&& o) noexcept {
    if (this != &o) {
        // The brush held so far is deleted before the other is taken over. Without the self check,
        // moving a brush onto itself would delete it.
        Reset();
        b_ = o.b_;
        o.b_ = nullptr;
    }
    return *this;
}

void TGdipBrush::Reset() {
    if (!b_) return;
    // Once GDI+ has ended there is no table to delete through; the handle is still forgotten and
    // the count still drops.
    if (const TGdipApi* a = Api()) a->deleteBrush(static_cast<GpBrush*>(b_));
    --g_live;
    b_ = nullptr;
}

TGdipBrush TGdipBrush::Solid(uint32_t argb) {
    const TGdipApi* a = Api();
    GpSolidFill* b = nullptr;
    // Without a table, b is still null from its initialisation; either way a failure returns an
    // empty, uncounted brush.
    if (a && a->createSolidFill(argb, &b) != Ok) b = nullptr;
    return TGdipBrush(Counted(b));
}

TGdipBrush TGdipBrush::LinearGradient(const TGdipRect& r, uint32_t from, uint32_t to, float angle,
                                      const uint32_t* colors, const float* positions,
                                      int count) {
    const TGdipApi* a = Api();
    if (!a) return TGdipBrush();
    // The rectangle's integers as floats: the integer form of this call, which
    // does no more than that, tilts the gradient under Wine.
    const GpRectF rect(static_cast<REAL>(r.x), static_cast<REAL>(r.y), static_cast<REAL>(r.w),
                       static_cast<REAL>(r.h));
    GpLineGradient* b = nullptr;
    if (a->createLineBrush(&rect, from, to, angle, FALSE, WrapModeTile, &b) != Ok) return TGdipBrush();
    // colors and positions must each hold count entries. ARGB has the same 32 bits as uint32_t but
    // is a distinct type, hence the cast.
    a->setLinePresetBlend(b, reinterpret_cast<const ARGB*>(colors), positions, count);
    return TGdipBrush(Counted(b));
}

// ---- pens ----

TGdipPen::TGdipPen(uint32_t argb, float width) {
    const TGdipApi* a = Api();
    GpPen* p = nullptr;
    // On failure p_ stays null, the pen tests false and DrawLine skips it.
    if (!a || a->createPen1(argb, width, UnitWorld, &p) != Ok) return;
    a->setPenStartCap(p, LineCapRound);
    a->setPenEndCap(p, LineCapRound);
    p_ = Counted(p);
}

TGdipPen::~TGdipPen() {
    // A pen can be neither copied nor moved, so this is the one place that deletes it, and p_
    // needs no clearing afterwards.
    if (!p_) return;
    if (const TGdipApi* a = Api()) a->deletePen(static_cast<GpPen*>(p_));
    --g_live;
}

// ---- graphics ----

TGdipGraphics::TGdipGraphics(HDC dc) {
    const TGdipApi* a = Api();
    GpGraphics* g = nullptr;
    // A null dc or a failed call leaves g_ null, which turns the drawing methods into no-ops. The
    // device context remains the caller's to release.
    if (a && dc && a->createFromHDC(dc, &g) == Ok) g_ = Counted(g);
}

TGdipGraphics::~TGdipGraphics() {
    if (!g_) return;
    if (const TGdipApi* a = Api()) a->deleteGraphics(static_cast<GpGraphics*>(g_));
    --g_live;
}

void TGdipGraphics::SetAntiAlias() {
    const TGdipApi* a = Api();
    if (a && g_) a->setSmoothingMode(static_cast<GpGraphics*>(g_), SmoothingModeAntiAlias);
}

void TGdipGraphics::FillRect(const TGdipBrush& brush, const TGdipRect& r) {
    const TGdipApi* a = Api();
    // An empty brush, as a failed Solid or LinearGradient returns, is skipped here, so callers can
    // pass their result on untested.
    if (a && g_ && brush)
        a->fillRectangleI(static_cast<GpGraphics*>(g_), static_cast<GpBrush*>(brush.Get()), r.x, r.y,
                          r.w, r.h);
}

void TGdipGraphics::FillEllipse(const TGdipBrush& brush, float x, float y, float w, float h) {
    const TGdipApi* a = Api();
    if (a && g_ && brush)
        a->fillEllipse(static_cast<GpGraphics*>(g_), static_cast<GpBrush*>(brush.Get()), x, y, w, h);
}

void TGdipGraphics::DrawLine(const TGdipPen& pen, float x0, float y0, float x1, float y1) {
    const TGdipApi* a = Api();
    if (a && g_ && pen)
        a->drawLine(static_cast<GpGraphics*>(g_), static_cast<GpPen*>(pen.Get()), x0, y0, x1, y1);
}
