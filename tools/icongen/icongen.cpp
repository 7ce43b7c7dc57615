// icongen: draws the program's button icons from code and writes them as
// multi-size Windows .ico files (16, 24, 32, 48 px, 32-bit BGRA + AND mask).
//
//   icongen OUTDIR    ->  OUTDIR/ICON0.ico ... OUTDIR/ICON12.ico
//
// Every picture is described in a 48x48 design space (y down) with a few
// signed-distance shapes and rasterised separately at each size with 8x8
// supersampling, so small sizes stay sharp instead of being scaled down.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kDesign = 48.0;  // all coordinates below are in 0..48
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- geometry

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double len(Vec a) { return std::sqrt(dot(a, a)); }

// Rotation by deg degrees, clockwise on screen (y points down).
Vec rotated(Vec v, double deg) {
    const double r = deg * kPi / 180.0, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A shape is a signed distance: negative inside, positive outside. Only
// min/max are used to combine them, so |d| never overestimates the true
// distance, which the rasteriser relies on to skip whole pixels.
struct Shape {
    std::function<double(Vec)> d;
    double operator()(Vec p) const { return d(p); }
};

Shape operator|(Shape a, Shape b) {
    return {[a, b](Vec p) { return std::min(a(p), b(p)); }};
}
Shape operator&(Shape a, Shape b) {
    return {[a, b](Vec p) { return std::max(a(p), b(p)); }};
}
Shape operator-(Shape a, Shape b) {
    return {[a, b](Vec p) { return std::max(a(p), -b(p)); }};
}

// Dilates (r > 0) or erodes (r < 0) a shape; used for outlines and frames.
Shape grow(Shape s, double r) {
    return {[s, r](Vec p) { return s(p) - r; }};
}

// Places a shape drawn around (0,0) at origin, turned by deg degrees.
Shape place(Shape s, Vec origin, double deg) {
    return {[s, origin, deg](Vec p) { return s(rotated(p - origin, -deg)); }};
}

Shape circle(Vec c, double r) {
    return {[c, r](Vec p) { return len(p - c) - r; }};
}

// Stroke of a circle of radius r, stroke width w.
Shape ring(Vec c, double r, double w) {
    return {[c, r, w](Vec p) { return std::fabs(len(p - c) - r) - w / 2; }};
}

// Rounded rectangle given by its corners.
Shape box(double x0, double y0, double x1, double y1, double radius = 0) {
    const Vec c{(x0 + x1) / 2, (y0 + y1) / 2};
    const Vec h{(x1 - x0) / 2, (y1 - y0) / 2};
    const double r = std::min({radius, h.x, h.y});
    return {[c, h, r](Vec p) {
        const Vec q{std::fabs(p.x - c.x) - h.x + r, std::fabs(p.y - c.y) - h.y + r};
        const Vec o{std::max(q.x, 0.0), std::max(q.y, 0.0)};
        return len(o) + std::min(std::max(q.x, q.y), 0.0) - r;
    }};
}

double segDist(Vec p, Vec a, Vec b) {
    const Vec e = b - a, w = p - a;
    const double t = std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    return len(w - e * t);
}

// Thick line with round caps.
Shape line(Vec a, Vec b, double w) {
    return {[a, b, w](Vec p) { return segDist(p, a, b) - w / 2; }};
}

// Thick open polyline with round joints.
Shape polyline(std::vector<Vec> pts, double w) {
    return {[pts, w](Vec p) {
        double d = 1e9;
        for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, segDist(p, pts[i - 1], pts[i]));
        return d - w / 2;
    }};
}

// Filled polygon (even-odd), exact distance to the nearest edge.
Shape polygon(std::vector<Vec> v) {
    return {[v](Vec p) {
        double d = 1e18, s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const Vec e = v[j] - v[i], w = p - v[i];
            const double t = std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
            d = std::min(d, dot(w - e * t, w - e * t));
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    }};
}

// Arc stroke with round ends, from angle a0 to a1 (degrees, 0 = 12 o'clock,
// growing clockwise, a0 < a1).
Shape arc(Vec c, double r, double w, double a0, double a1) {
    auto at = [c, r](double deg) {
        const double t = deg * kPi / 180.0;
        return Vec{c.x + r * std::sin(t), c.y - r * std::cos(t)};
    };
    const Vec e0 = at(a0), e1 = at(a1);
    return {[c, r, w, a0, a1, e0, e1](Vec p) {
        double t = std::atan2(p.x - c.x, c.y - p.y) * 180.0 / kPi;
        while (t < a0) t += 360;
        while (t >= a0 + 360) t -= 360;
        if (t <= a1) return std::fabs(len(p - c) - r) - w / 2;
        return std::min(len(p - e0), len(p - e1)) - w / 2;
    }};
}

// Star with n points, alternating outer and inner radius; first point up.
std::vector<Vec> starPoints(Vec c, int n, double outer, double inner, double turn = 0) {
    std::vector<Vec> v;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = (turn + i * 180.0 / n) * kPi / 180.0;
        const double r = (i % 2) ? inner : outer;
        v.push_back({c.x + r * std::sin(a), c.y - r * std::cos(a)});
    }
    return v;
}

// Cog wheel: the angle is folded into one tooth sector so that the cost
// does not grow with the number of teeth.
Shape gear(Vec c, double outer, double body, int teeth, double toothWidth, double hole) {
    const double step = 360.0 / teeth;
    const Shape tooth = box(-toothWidth / 2, -outer, toothWidth / 2, 0, toothWidth * 0.2);
    const Shape disc = circle({0, 0}, body);
    return {[=](Vec p) {
        const Vec q = p - c;
        const double a = std::atan2(q.x, -q.y) * 180.0 / kPi;
        const double snap = std::round(a / step) * step;
        const Vec local = rotated(q, -snap);
        const double d = std::min(disc(local), tooth(local));
        return hole > 0 ? std::max(d, hole - len(q)) : d;
    }};
}

// ------------------------------------------------------------------ colour

struct Colour {
    double r, g, b, a;
};

constexpr Colour rgb(uint32_t hex, double a = 1.0) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, a};
}

Colour mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

struct Paint {
    std::function<Colour(Vec)> at;
    Paint(Colour c) : at([c](Vec) { return c; }) {}
    explicit Paint(std::function<Colour(Vec)> f) : at(std::move(f)) {}
};

// Linear gradient from c0 at p0 to c1 at p1.
Paint gradient(Vec p0, Colour c0, Vec p1, Colour c1) {
    const Vec e = p1 - p0;
    return Paint([=](Vec p) {
        return mix(c0, c1, std::clamp(dot(p - p0, e) / dot(e, e), 0.0, 1.0));
    });
}

const Colour kInk = rgb(0x1f2630);
const Colour kWhite = rgb(0xffffff);
const Colour kPaper = rgb(0xfbfcfd);
const Colour kPaperShade = rgb(0xd5dbe2);
const Colour kPaperEdge = rgb(0x6b7682);
const Colour kTextGrey = rgb(0x9aa5b1);
const Colour kBlue = rgb(0x2f7fd8);
const Colour kBlueLight = rgb(0x7db9f5);
const Colour kBlueDark = rgb(0x17457e);
const Colour kRed = rgb(0xe0412f);
const Colour kRedLight = rgb(0xff7a63);
const Colour kRedDark = rgb(0x7e1a12);
const Colour kGreen = rgb(0x2ea84e);
const Colour kGreenLight = rgb(0x5fd27c);
const Colour kGreenDark = rgb(0x16602a);
const Colour kPowerGreen = rgb(0x63f07a);
const Colour kFolderFront = rgb(0xffd257);
const Colour kFolderFrontLow = rgb(0xf4b731);
const Colour kFolderBack = rgb(0xe0a327);
const Colour kFolderEdge = rgb(0x8a5c08);
const Colour kSteelLight = rgb(0xd3dae1);
const Colour kSteel = rgb(0x8d99a6);
const Colour kSteelDark = rgb(0x3c4651);
const Colour kCharcoal = rgb(0x3a424c);
const Colour kCharcoalLight = rgb(0x5d6773);
const Colour kScreenTop = rgb(0xeef8ff);
const Colour kScreenLow = rgb(0xb8dcf7);
const Colour kGold = rgb(0xffd23f);
const Colour kGoldLight = rgb(0xfff08a);
const Colour kGoldDark = rgb(0x9c6a00);
const Colour kWood = rgb(0xa86b32);
const Colour kWoodDark = rgb(0x5a3510);
const Colour kStraw = rgb(0xf6d36a);
const Colour kStrawLow = rgb(0xe0a93a);
const Colour kStrawDark = rgb(0x97680f);
const Colour kTrack = rgb(0xb7c0ca);
const Colour kTrackEdge = rgb(0x6a7480);

// ------------------------------------------------------------------ canvas

class Canvas {
public:
    explicit Canvas(int size)
        : size_(size), unit_(kDesign / size), px_(size * size, Colour{0, 0, 0, 0}) {}

    int size() const { return size_; }
    // One device pixel in design units.
    double px() const { return unit_; }
    // Keeps strokes at least `pixels` device pixels wide at small sizes.
    double atLeast(double w, double pixels = 1.0) const { return std::max(w, pixels * unit_); }

    // Source-over fill; with an edge colour the shape first gets a 1 px
    // darker rim so it stands out on light backgrounds.
    void fill(const Shape& s, const Paint& paint) { cover(s, paint); }
    void fill(const Shape& s, const Paint& paint, Colour edge) {
        cover(grow(s, unit_), edge);
        cover(s, paint);
    }

    // Straight (non-premultiplied) BGRA, top-down.
    std::vector<uint8_t> bgra() const {
        std::vector<uint8_t> out;
        for (const Colour& c : px_) {
            auto byte = [](double v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            const uint8_t a = byte(c.a);
            const double k = a ? 1.0 / c.a : 0.0;
            out.push_back(a ? byte(c.b * k) : 0);
            out.push_back(a ? byte(c.g * k) : 0);
            out.push_back(a ? byte(c.r * k) : 0);
            out.push_back(a);
        }
        return out;
    }

private:
    static constexpr int kSub = 8;

    void cover(const Shape& s, const Paint& paint) {
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                const Vec centre{(x + 0.5) * unit_, (y + 0.5) * unit_};
                const double d = s(centre);
                if (d > unit_) continue;  // pixel is entirely outside
                double cov = 1.0;
                if (d > -unit_) {
                    int hits = 0;
                    for (int j = 0; j < kSub; ++j)
                        for (int i = 0; i < kSub; ++i) {
                            const Vec p{(x + (i + 0.5) / kSub) * unit_, (y + (j + 0.5) / kSub) * unit_};
                            hits += s(p) < 0;
                        }
                    cov = double(hits) / (kSub * kSub);
                }
                if (cov <= 0) continue;
                const Colour c = paint.at(centre);
                const double a = c.a * cov;
                Colour& dst = px_[y * size_ + x];
                dst = {c.r * a + dst.r * (1 - a), c.g * a + dst.g * (1 - a),
                       c.b * a + dst.b * (1 - a), a + dst.a * (1 - a)};
            }
        }
    }

    int size_;
    double unit_;
    std::vector<Colour> px_;  // premultiplied
};

// ------------------------------------------------------------ shared parts

// Classic mouse pointer with its tip at `tip`, scaled by k.
Shape pointerArrow(Vec tip, double k) {
    const std::vector<Vec> unit{{0, 0}, {0, 16}, {3.8, 12.4}, {6.6, 18.8}, {9.4, 17.6},
                                {6.7, 11.4}, {11.6, 11.4}};
    std::vector<Vec> v;
    for (Vec p : unit) v.push_back(tip + p * k);
    return polygon(v);
}

// Screen on a stand; returns the screen area so callers can draw on it.
Shape drawMonitor(Canvas& c, double x0, double y0, double x1, double y1) {
    const double mid = (x0 + x1) / 2, bottom = y1;
    const double border = c.atLeast(3.0, 1.6);
    c.fill(polygon({{mid - 4, bottom - 2}, {mid + 4, bottom - 2}, {mid + 6, bottom + 6},
                    {mid - 6, bottom + 6}}),
           kSteel, kSteelDark);
    c.fill(box(mid - 11, bottom + 5, mid + 11, bottom + 9, 2), kSteel, kSteelDark);
    c.fill(box(x0, y0, x1, y1, 3), gradient({0, y0}, kCharcoalLight, {0, y1}, kCharcoal), kInk);
    const Shape screen = box(x0 + border, y0 + border, x1 - border, y1 - border, 1);
    c.fill(screen, gradient({x0, y0}, kScreenTop, {x1, y1}, kScreenLow));
    return screen;
}

// Small gear badge used on the folder and the document.
void drawGearBadge(Canvas& c, Vec centre, double r) {
    const int teeth = c.size() <= 16 ? 6 : 8;
    const double tooth = c.atLeast(r * 0.42, 1.6);
    c.fill(gear(centre, r, r * 0.74, teeth, tooth, r * 0.3),
           gradient(centre + Vec{0, -r}, kSteelLight, centre + Vec{0, r}, kSteel), kSteelDark);
}

// ------------------------------------------------------------------- icons

// The program itself: a toolbar button with the mouse pointer over it.
void drawToolButtonBench(Canvas& c) {
    c.fill(box(3, 5, 41, 37, 7), gradient({0, 5}, kBlueLight, {0, 37}, kBlue), kBlueDark);
    c.fill(box(8, 9, 36, 19, 4), rgb(0xffffff, 0.35));
    c.fill(pointerArrow({22, 17}, 1.55), kWhite, kInk);
}

// Push: a round push button with a down arrow.
void drawPushButton(Canvas& c) {
    const Vec o{24, 24};
    c.fill(circle(o, 22), gradient({0, 2}, kSteelLight, {0, 46}, kSteel), kSteelDark);
    c.fill(circle(o, 17), gradient({0, 8}, kRedLight, {0, 40}, kRed), kRedDark);
    c.fill(polygon({{20, 11}, {28, 11}, {28, 22}, {34, 22}, {24, 35}, {14, 22}, {20, 22}}), kWhite);
}

// Screen clear: a clean empty screen with a sparkle.
void drawCleanScreen(Canvas& c) {
    drawMonitor(c, 2, 4, 46, 34);
    if (c.size() <= 24) {
        // too small for a white sparkle with a rim; a solid one reads better
        c.fill(polygon(starPoints({29, 17}, 4, 11, 3.6)), kBlue);
        if (c.size() > 16) c.fill(polygon(starPoints({15, 25}, 4, 5.5, 1.8)), kBlue);
        return;
    }
    c.fill(polygon(starPoints({30, 17}, 4, 9, 2.4)), kWhite, kBlue);
    c.fill(polygon(starPoints({16, 25}, 4, 4.5, 1.3)), kWhite, kBlue);
}

// Setings folder: a yellow folder with a gear on it.
void drawSettingsFolder(Canvas& c) {
    c.fill(box(2, 7, 20, 16, 3) | box(2, 11, 44, 40, 3), kFolderBack, kFolderEdge);
    c.fill(box(2, 17, 44, 40, 3), gradient({0, 17}, kFolderFront, {0, 40}, kFolderFrontLow),
           kFolderEdge);
    drawGearBadge(c, {34, 34}, 13);
}

// Seting: a cog wheel.
void drawGear(Canvas& c) {
    const int teeth = c.size() <= 16 ? 6 : 8;
    c.fill(gear({24, 24}, 22.5, 16.5, teeth, c.atLeast(8.5, 2.4), 6.5),
           gradient({0, 2}, kSteelLight, {0, 46}, kSteel), kSteelDark);
    if (c.size() >= 32) c.fill(ring({24, 24}, 11.5, 1.5), rgb(0xffffff, 0.45));
}

// Push (bold): a push pin stuck in at an angle.
void drawPushPin(Canvas& c) {
    const Vec at{26, 22};
    const double tilt = 40;
    const Shape needle = line({0, 0}, {0, 19}, c.atLeast(2.4, 1.2));
    const Shape head = box(-8, -21, 8, -16, 2.5) |
                       polygon({{-4.5, -17}, {4.5, -17}, {6, -4}, {-6, -4}}) |
                       box(-11, -5, 11, 0, 2.5);
    c.fill(place(needle, at, tilt), kSteel, kSteelDark);
    c.fill(place(head, at, tilt), gradient({10, 10}, kRedLight, {40, 34}, kRed), kRedDark);
    if (c.size() >= 24)
        c.fill(place(line({-2, -15}, {-3, -6}, 1.8), at, tilt), rgb(0xffffff, 0.5));
}

// No/Yes: a box split into a red "no" half and a green "yes" half.
void drawNoYes(Canvas& c) {
    const Shape card = box(2, 8, 46, 40, 6);
    const Shape leftHalf = box(-10, -10, 24, 60);
    const double w = c.atLeast(4.5, 1.6);
    c.fill(card, gradient({0, 8}, kGreenLight, {0, 40}, kGreen), kGreenDark);
    c.fill(card & leftHalf, gradient({0, 8}, kRedLight, {0, 40}, kRed), kRedDark);
    c.fill(line({8, 17}, {18, 31}, w) | line({18, 17}, {8, 31}, w), kWhite);
    c.fill(polyline({{28.5, 24.5}, {33, 30}, {41.5, 17}}, w), kWhite);
}

// Push: an arrow going into a box.
void drawSendArrow(Canvas& c) {
    const double wall = c.atLeast(4, 1.5);
    const Shape outer = box(18, 7, 45, 41, 4);
    const Shape frame = outer - grow(outer, -wall);
    const Shape doorway = box(10, 16, 26, 32);
    c.fill(grow(outer, -wall), rgb(0xe6eef6));
    c.fill(frame - doorway, kSteel, kSteelDark);
    c.fill(box(3, 20, 26, 28, 1.5) | polygon({{24, 11}, {39, 24}, {24, 37}}),
           gradient({3, 0}, kGreenLight, {39, 0}, kGreen), kGreenDark);
}

// Icon set image 0: settings sliders.
void drawSliders(Canvas& c) {
    const double ys[3] = {10, 24, 38};
    const double knobs[3] = {31, 14, 24};
    const double track = c.atLeast(3.5, 1.0);
    const double knob = c.size() <= 16 ? 4.6 : 6;
    for (int i = 0; i < 3; ++i) {
        if (c.size() <= 16)
            c.fill(line({5, ys[i]}, {43, ys[i]}, track), kTrackEdge);  // a rim would blur it
        else
            c.fill(line({5, ys[i]}, {43, ys[i]}, track), kTrack, kTrackEdge);
        c.fill(line({5, ys[i]}, {knobs[i], ys[i]}, track), kBlue);
    }
    for (int i = 0; i < 3; ++i)
        c.fill(circle({knobs[i], ys[i]}, knob),
               gradient({0, ys[i] - knob}, kWhite, {0, ys[i] + knob}, kSteelLight), kBlueDark);
}

// Icon set image 1: a power symbol on a round button.
void drawPower(Canvas& c) {
    const Vec o{24, 24};
    const double w = c.atLeast(4.5, 1.5);
    c.fill(circle(o, 22), gradient({0, 2}, kCharcoalLight, {0, 46}, kCharcoal), kInk);
    c.fill(arc({24, 25.5}, 11, w, 40, 320) | line({24, 10}, {24, 23}, w), kPowerGreen);
}

// Icon set image 2: a star.
void drawStar(Canvas& c) {
    c.fill(polygon(starPoints({24, 25.5}, 5, 23, 10)),
           gradient({0, 2}, kGoldLight, {0, 46}, kGold), kGoldDark);
}

// File setings: a page with a folded corner and a gear.
void drawFileSettings(Canvas& c) {
    c.fill(polygon({{7, 2}, {29, 2}, {39, 12}, {39, 46}, {7, 46}}), kPaper, kPaperEdge);
    c.fill(polygon({{29, 2}, {29, 12}, {39, 12}}), kPaperShade, kPaperEdge);
    const double text = c.atLeast(2.2, 1.0);
    const int lines = c.size() <= 16 ? 2 : 4;
    for (int i = 0; i < lines; ++i) {
        const double y = c.size() <= 16 ? 13 + i * 8 : 10 + i * 6;
        c.fill(line({12, y}, {i == 0 ? 24.0 : 32.0, y}, text), c.size() <= 16 ? kTrackEdge : kTextGrey);
    }
    drawGearBadge(c, {34, 35}, 13);
}

// Screen clear (second): a screen being swept with a broom.
void drawSweptScreen(Canvas& c) {
    drawMonitor(c, 1, 4, 39, 32);
    const Vec band{25, 26};
    const double tilt = 38;
    c.fill(place(line({0, -26}, {0, 0}, c.atLeast(3.5, 1.3)), band, tilt), kWood, kWoodDark);
    const Shape bristles = polygon({{-6, 2}, {6, 2}, {11, 17}, {-11, 17}});
    c.fill(place(bristles, band, tilt), gradient({20, 24}, kStraw, {12, 44}, kStrawLow), kStrawDark);
    c.fill(place(box(-6.5, -2, 6.5, 3, 1), band, tilt), kRed, kRedDark);
    if (c.size() >= 32)
        for (double x : {-4.0, 0.0, 4.0})
            c.fill(place(line({x * 0.8, 5}, {x * 1.5, 15}, 1.0), band, tilt), kStrawDark);
}

using DrawFn = void (*)(Canvas&);
const DrawFn kIcons[] = {
    drawToolButtonBench,  // ICON0
    drawPushButton,       // ICON1
    drawCleanScreen,      // ICON2
    drawSettingsFolder,   // ICON3
    drawGear,             // ICON4
    drawPushPin,          // ICON5
    drawNoYes,            // ICON6
    drawSendArrow,        // ICON7
    drawSliders,          // ICON8
    drawPower,            // ICON9
    drawStar,             // ICON10
    drawFileSettings,     // ICON11
    drawSweptScreen,      // ICON12
};

// --------------------------------------------------------------- ico files

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 255);
    b.push_back((v >> 8) & 255);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// One icon image in the DIB form the ICO format expects: header with
// doubled height, bottom-up BGRA rows, then the 1 bpp AND mask.
std::vector<uint8_t> dibImage(int size, const std::vector<uint8_t>& bgra) {
    const uint32_t maskStride = ((size + 31) / 32) * 4;
    const uint32_t colourBytes = size * size * 4, maskBytes = maskStride * size;
    std::vector<uint8_t> b;
    put32(b, 40);        // biSize
    put32(b, size);      // biWidth
    put32(b, size * 2);  // biHeight: colour + mask
    put16(b, 1);         // biPlanes
    put16(b, 32);        // biBitCount
    put32(b, 0);         // biCompression = BI_RGB
    put32(b, colourBytes + maskBytes);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    for (int y = size - 1; y >= 0; --y)
        b.insert(b.end(), bgra.begin() + y * size * 4, bgra.begin() + (y + 1) * size * 4);
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskStride, 0);
        for (int x = 0; x < size; ++x)
            if (bgra[(y * size + x) * 4 + 3] == 0) row[x / 8] |= 0x80 >> (x % 8);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

bool writeIcon(const std::string& path, DrawFn draw) {
    const int sizes[] = {16, 24, 32, 48};
    std::vector<std::vector<uint8_t>> images;
    for (int s : sizes) {
        Canvas c(s);
        draw(c);
        images.push_back(dibImage(s, c.bgra()));
    }
    std::vector<uint8_t> file;
    put16(file, 0);  // reserved
    put16(file, 1);  // type: icon
    put16(file, static_cast<uint32_t>(images.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        file.push_back(static_cast<uint8_t>(sizes[i]));  // width
        file.push_back(static_cast<uint8_t>(sizes[i]));  // height
        file.push_back(0);                               // palette colours
        file.push_back(0);                               // reserved
        put16(file, 1);                                  // planes
        put16(file, 32);                                 // bits per pixel
        put32(file, static_cast<uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& img : images) file.insert(file.end(), img.begin(), img.end());

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // fine if it already exists
    int n = 0;
    for (DrawFn draw : kIcons) {
        const std::string path = dir + "/ICON" + std::to_string(n++) + ".ico";
        if (!writeIcon(path, draw)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
