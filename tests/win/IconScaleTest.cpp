// The tool buttons' images at the size they are shown, at 100, 150 and 200%:
// each image list has its edge at the form's DPI, and each image in it is the
// icon file's own image of that edge, never another size stretched; a DPI
// change rebuilds the lists into what a fresh build at that DPI has. The
// images are compared drawn on a background, pixel for pixel. The icon files
// hold the edges shown and no other, their small images show the same
// stored as PNG as stored as bitmaps, and every stored PNG holds the pixels
// drawn from the SVG.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "elements/zkBtnIconsManager.h"
#include "elements/zkToolBtn.h"
#include "schemas/zkChildPanel_5CBD610.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/win/Pixels.h"
#include "tests/win/Support.h"
#include "ui/Dpi.h"
#include "ui/Form.h"
#include "ui/Icon.h"

#include <objbase.h>
#include <shellapi.h>
#include <unknwn.h>
#include <wincodec.h>

namespace {

const COLORREF kBackground = RGB(255, 0, 255);

int EdgeOf(HIMAGELIST list) {
    int w = -1, h = -1;
    ImageList_GetIconSize(list, &w, &h);
    EXPECT_EQ(w, h);
    return w;
}

int EdgeOf(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return -1;
    BITMAP bm{};
    GetObject(info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

// Image `index` of a list drawn transparently on the background, whatever
// background colour the list has.
std::vector<uint32_t> ListDrawn(HIMAGELIST list, int index, int edge) {
    MemDc m(edge, edge, kBackground);
    ImageList_DrawEx(list, index, m.dc(), 0, 0, edge, edge, CLR_NONE, CLR_DEFAULT, ILD_TRANSPARENT);
    return m.Pixels();
}

std::vector<uint32_t> IconDrawn(HICON icon, int edge) {
    MemDc m(edge, edge, kBackground);
    DrawIconEx(m.dc(), 0, 0, icon, edge, edge, 0, nullptr, DI_NORMAL);
    return m.Pixels();
}

// The icon as a list of that edge shows it.
std::vector<uint32_t> InFreshList(HICON icon, int edge) {
    HIMAGELIST list = ImageList_Create(edge, edge, ILC_COLOR32 | ILC_MASK, 0, 1);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    std::vector<uint32_t> v = ListDrawn(list, 0, edge);
    ImageList_Destroy(list);
    return v;
}

int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// Pixels with a channel more than 1 apart. An image list blends a
// half-transparent pixel from premultiplied colour, DrawIconEx from the
// plain one: the two may round one step apart, never more.
int FarApart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)) > 1) {
                ++n;
                break;
            }
    return n;
}

HICON FileIcon(const char* name, int edge) {
    return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_ICON, edge, edge, 0));
}

// One image of an icon group: its edge as the group lists it, and its bits.
struct GroupImage {
    int edge;
    std::string bits;
};

// The images of icon group `name` of the module, in the group's order.
std::vector<GroupImage> GroupImages(HMODULE module, const char* name) {
    HRSRC group = FindResourceA(module, name, RT_GROUP_ICON);
    const auto* dir = static_cast<const BYTE*>(group ? LockResource(LoadResource(module, group)) : nullptr);
    std::vector<GroupImage> images;
    if (!dir) return images;
    // A 6-byte header (reserved, type, count), then 14-byte entries: width,
    // height, colours, reserved, planes, bits per pixel, bytes, resource id.
    const int count = dir[4] | dir[5] << 8;
    for (int i = 0; i < count; ++i) {
        const BYTE* e = dir + 6 + 14 * i;
        const int id = e[12] | e[13] << 8;
        HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(id), RT_ICON);
        const char* bits = image ? static_cast<const char*>(LockResource(LoadResource(module, image))) : nullptr;
        images.push_back({e[0] ? e[0] : 256, bits ? std::string(bits, SizeofResource(module, image)) : ""});
    }
    return images;
}

// Image `index` of the list is the icon file's own image of the list's edge.
void ExpectFileImage(HIMAGELIST list, int index, const char* name, int edge) {
    SCOPED_TRACE(name);
    HICON exact = FileIcon(name, edge);
    ASSERT_NE(exact, nullptr);
    ASSERT_EQ(EdgeOf(exact), edge);
    bool own = false;
    for (const GroupImage& image : GroupImages(GetModuleHandleA(nullptr), name)) own |= image.edge == edge;
    EXPECT_TRUE(own) << "the file has no image of edge " << edge;
    const std::vector<uint32_t> shown = ListDrawn(list, index, edge);
    EXPECT_EQ(Differing(shown, InFreshList(exact, edge)), 0) << "of " << edge * edge << " pixels";
    EXPECT_EQ(FarApart(shown, IconDrawn(exact, edge)), 0) << "of " << edge * edge << " pixels";
    DestroyIcon(exact);
}

// Shell icon `index` of shell32 as ExtractIcon numbers them (the index-th
// icon group of the library): its image nearest to `edge`, made from the
// image's bits at `edge` and so, like ExtractIcon's, tied to no resource
// that an image list could load again at another size.
HICON ShellImage(int index, int edge) {
    HMODULE shell = LoadLibraryExA("shell32.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!shell) return nullptr;
    struct Find {
        int left;
        HRSRC group;
        static BOOL CALLBACK Next(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR self) {
            Find& f = *reinterpret_cast<Find*>(self);
            if (f.left-- > 0) return TRUE;
            f.group = FindResourceA(module, name, type);
            return FALSE;
        }
    } find{index, nullptr};
    EnumResourceNamesA(shell, RT_GROUP_ICON, &Find::Next, reinterpret_cast<LONG_PTR>(&find));
    HICON icon = nullptr;
    if (void* dir = find.group ? LockResource(LoadResource(shell, find.group)) : nullptr) {
        const int id = LookupIconIdFromDirectoryEx(static_cast<PBYTE>(dir), TRUE, edge, edge, 0);
        HRSRC image = id ? FindResourceA(shell, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3)) : nullptr;
        if (void* bits = image ? LockResource(LoadResource(shell, image)) : nullptr)
            icon = CreateIconFromResourceEx(static_cast<PBYTE>(bits), SizeofResource(shell, image), TRUE,
                                            0x00030000, edge, edge, 0);
    }
    FreeLibrary(shell);
    return icon;
}

// The shell icon's image that ExtractIcon would take at this DPI (the
// system's icon size, 32 at 96 DPI), scaled by the list to its edge as it
// was before display scaling; at 96 DPI the very image ExtractIcon gives.
void ExpectShellImage(HIMAGELIST list, int shellIndex, int edge, int dpi) {
    SCOPED_TRACE(shellIndex);
    const int large = ScaleToDpi(32, dpi);
    HICON icon = ShellImage(shellIndex, large);
    ASSERT_NE(icon, nullptr);
    const std::vector<uint32_t> shown = ListDrawn(list, 0, edge);
    EXPECT_EQ(Differing(shown, InFreshList(icon, edge)), 0) << "of " << edge * edge << " pixels";
    if (edge == large) {
        EXPECT_EQ(FarApart(shown, IconDrawn(icon, edge)), 0);
    }
    DestroyIcon(icon);
    if (dpi == kBaseDpi) {
        HICON extracted = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", shellIndex);
        ASSERT_NE(extracted, nullptr);
        EXPECT_EQ(Differing(shown, InFreshList(extracted, edge)), 0);
        DestroyIcon(extracted);
    }
}

// The bench's tool buttons as far as their images go, the child panel's
// "File setings" among them.
struct Row {
    const char* name;
    int32_t iconSize;
    const char* icon;  // a resource of ours, or
    int shellIndex;    // a shell icon ("shell32.dll=n"), or
    bool set;          // the icon set, image `image`
    int image;
};

const Row kRows[] = {
    {"Print image", 48, "OKRA", 143, false, -1},
    {"Push (icon set)", 24, "ICON1", -1, true, 1},
    {"Screen clear", 32, "ICON2", 141, false, -1},
    {"Setings folder", 24, "ICON3", -1, false, -1},
    {"Seting", 48, "ICON4", -1, false, -1},
    {"All setings (icon set)", 24, "OKRA", -1, true, 0},
    {"Push, bold", 48, "ICON5", -1, false, -1},
    {"No", 24, "ICON6", -1, false, -1},
    {"Push", 24, "ICON7", -1, false, 2},
    {"File setings", 32, "ICON11", 69, false, -1},
    {"Screen clear, in the panel", 32, "ICON12", 141, false, -1},
};

const char* const kSetIcons[] = {"ICON8", "ICON9", "ICON10"};

HIMAGELIST ShownList(const TZKToolBtn& b) {
    return reinterpret_cast<HIMAGELIST>(SendMessageA(b.ToolBar->Handle(), TB_GETIMAGELIST, 0, 0));
}

int ImageIndexOf(const TZKToolBtn& b) {
    TBBUTTON tb{};
    SendMessageA(b.ToolBar->Handle(), TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&tb));
    return tb.iBitmap;
}

void ExpectSet(HIMAGELIST list, int dpi) {
    SCOPED_TRACE("the icon set");
    const int edge = ScaleToDpi(24, dpi);
    ASSERT_EQ(EdgeOf(list), edge);
    ASSERT_EQ(ImageList_GetImageCount(list), 3);
    for (int i = 0; i < 3; ++i) ExpectFileImage(list, i, kSetIcons[i], edge);
}

// What the toolbar of `b`, built from `row`, shows at dpi.
void ExpectRow(const TZKToolBtn& b, const Row& row, HIMAGELIST set, int dpi) {
    SCOPED_TRACE(row.name);
    const HIMAGELIST list = ShownList(b);
    ASSERT_NE(list, nullptr);
    if (row.set) {
        EXPECT_EQ(list, set);
        EXPECT_EQ(ImageIndexOf(b), row.image);
        return;
    }
    const int edge = ScaleToDpi(row.iconSize, dpi);
    EXPECT_EQ(EdgeOf(list), edge);
    ASSERT_EQ(ImageList_GetImageCount(list), 1);
    if (row.shellIndex >= 0)
        ExpectShellImage(list, row.shellIndex, edge, dpi);
    else
        ExpectFileImage(list, 0, row.icon, edge);
}

// The icons this process has: a handle without its upper word names its
// slot whatever the generation, and another process's icon gives no info.
// Unlike the owners' counts, this also sees an icon nothing wraps.
int LiveIcons() {
    int n = 0;
    for (uintptr_t i = 2; i < 0x10000; i += 2) {
        ICONINFO info{};
        if (!GetIconInfo(reinterpret_cast<HICON>(i), &info)) continue;
        ++n;
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    return n;
}

// Holds a reference to an image list (a COM object in common controls 6),
// so that the list outlives an ImageList_Destroy while it is held: a list
// made anew meanwhile cannot take its address, and a handle that compares
// equal afterwards is the same list.
class ListRef {
public:
    explicit ListRef(HIMAGELIST list) : list_(list) {
        static const IID kImageList = {0x46eb5926, 0x582e, 0x4017,
                                       {0x9f, 0xdf, 0xe8, 0x99, 0x8d, 0xaa, 0x09, 0x50}};
        // Exported by name from version 6 on; the import library lacks it.
        using QueryFn = HRESULT(WINAPI*)(HIMAGELIST, REFIID, void**);
        const auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA("comctl32.dll"), "HIMAGELIST_QueryInterface")));
        EXPECT_NE(query, nullptr);
        if (query) {
            EXPECT_EQ(query(list, kImageList, reinterpret_cast<void**>(&ref_)), S_OK);
        }
    }
    ~ListRef() {
        if (ref_) ref_->Release();
    }
    ListRef(const ListRef&) = delete;
    ListRef& operator=(const ListRef&) = delete;
    HIMAGELIST Get() const { return list_; }

private:
    HIMAGELIST list_;
    IUnknown* ref_ = nullptr;
};

// ---- tool buttons built on a form of a given DPI ----

class IconScale : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        SetCursorPos(1000, 740);
        // What is made once and kept for good (LoadIcon's shared icons, the
        // frame's icons) is made before the count.
        static bool warm = false;
        if (!warm) {
            warm = true;
            Build(96);
            buttons.clear();
            set.reset();
            form.reset();
            Drain();
        }
        icons_ = LiveHandles(HandleKind::Icon);
        lists_ = LiveHandles(HandleKind::ImageList);
        slots_ = LiveIcons();
    }
    void TearDown() override {
        buttons.clear();
        set.reset();
        form.reset();
        ResetShare();
        Drain();
        EXPECT_EQ(LiveHandles(HandleKind::Icon), icons_);
        EXPECT_EQ(LiveHandles(HandleKind::ImageList), lists_);
        EXPECT_EQ(LiveIcons(), slots_) << "icons left behind";
    }

    // A form at dpi, before anything is built on it, and the bench's rows
    // on it as the schemas hand them over: an icon of ours loaded at the
    // list's size and named, a shell icon by its source, the set's icons as
    // LoadIcon's.
    void Build(int dpi) {
        form = ShownForm("icons", 20, 20, 980, 700);
        form->ChangeDpi(dpi, nullptr);
        ASSERT_EQ(form->FormDpi(), dpi);
        set = std::make_unique<TZKBtnIconsManager>();
        set->Size = 1;
        set->Dpi = form->FormDpi();
        TStrList icons;
        for (const char* name : kSetIcons)
            icons.Add("Icon", reinterpret_cast<intptr_t>(LoadIconA(GetModuleHandleA(nullptr), name)));
        set->LoadIcons(icons);
        form->onDpiChanging =
            TMethod<void(TForm*, int)>::Of<&TZKBtnIconsManager::FormDpiChanging>(set.get());
        int i = 0;
        for (const Row& row : kRows) {
            buttons.push_back(BuildElement<TZKToolBtn>(form.get(), [&](TZKToolBtn& b) {
                NoSplitterSettings(b);
                Place(b, 10 + (i % 5) * 190, 10 + (i / 5) * 200, 180, 150);
                b.Caption = row.name;
                b.CaptionLayout = i % 2;
                b.Color = i % 3 ? 0xFFFFFF : clBtnFace;
                b.IconSize = row.iconSize;
                b.ImageIndex = row.image;
                b.CheckedImageIndex = -1;
                b.IconName = row.icon;
                if (row.shellIndex >= 0)
                    b.IconSource = "shell32.dll=" + std::to_string(row.shellIndex);
                else if (!row.set)
                    b.Icon = LoadIconAtSize(GetModuleHandleA(nullptr), row.icon,
                                            ScaleToDpi(row.iconSize, form->FormDpi()));
            }));
            if (row.set) buttons.back()->SetIconList(set->IconListRef());
            ++i;
        }
        Drain();
    }

    void ExpectAll(int dpi) {
        ExpectSet(set->IconList, dpi);
        for (size_t i = 0; i < buttons.size(); ++i) ExpectRow(*buttons[i], kRows[i], set->IconList, dpi);
    }

    void Rescale(int dpi) {
        form->ChangeDpi(dpi, nullptr);
        // As the DPI change path does: the images, then the button's fit.
        for (auto& b : buttons) {
            b->RescaleImages();
            b->FitButton();
        }
        Drain();
    }

    // What a state of the buttons shows: per button its list's edge, image
    // index, the button's place on its toolbar and the images' pixels.
    struct Looks {
        std::vector<int> edges, images, sizes;
        std::vector<COLORREF> backgrounds;
        std::vector<std::vector<uint32_t>> pixels;
    };
    Looks Read() const {
        Looks l;
        for (const auto& b : buttons) {
            const HIMAGELIST list = ShownList(*b);
            const int edge = EdgeOf(list);
            l.edges.push_back(edge);
            l.images.push_back(ImageIndexOf(*b));
            l.backgrounds.push_back(ImageList_GetBkColor(list));
            const TRect r = b->ToolBar->ItemRect(0);
            l.sizes.insert(l.sizes.end(), {r.left, r.top, r.right, r.bottom});
            for (int i = 0; i < ImageList_GetImageCount(list); ++i)
                l.pixels.push_back(ListDrawn(list, i, edge));
        }
        return l;
    }

    std::unique_ptr<TForm> form;
    std::unique_ptr<TZKBtnIconsManager> set;
    std::vector<std::unique_ptr<TZKToolBtn>> buttons;

private:
    int icons_ = 0, lists_ = 0, slots_ = 0;
};

TEST_F(IconScale, EveryListHoldsTheFilesImageOfItsEdgeAtEachDpi) {
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        Build(dpi);
        ExpectAll(dpi);
        buttons.clear();
        set.reset();
        form.reset();
    }
}

TEST_F(IconScale, ADpiChangeRebuildsTheListsAsAFreshBuildHasThem) {
    Looks fresh96, fresh144;
    Build(96);
    fresh96 = Read();
    buttons.clear();
    set.reset();
    Build(144);
    fresh144 = Read();
    buttons.clear();
    set.reset();

    Build(96);
    const ListRef setList(set->IconList);
    std::vector<std::unique_ptr<ListRef>> lists;
    for (const auto& b : buttons) lists.push_back(std::make_unique<ListRef>(ShownList(*b)));
    for (int dpi : {144, 96, 144, 96}) {
        SCOPED_TRACE(dpi);
        Rescale(dpi);
        EXPECT_EQ(set->IconList, setList.Get()) << "the set keeps its list";
        for (size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(ShownList(*buttons[i]), lists[i]->Get());
        const Looks now = Read(), &fresh = dpi == 96 ? fresh96 : fresh144;
        EXPECT_EQ(now.edges, fresh.edges);
        EXPECT_EQ(now.images, fresh.images);
        EXPECT_EQ(now.sizes, fresh.sizes);
        EXPECT_EQ(now.backgrounds, fresh.backgrounds);
        ASSERT_EQ(now.pixels.size(), fresh.pixels.size());
        for (size_t i = 0; i < now.pixels.size(); ++i)
            EXPECT_EQ(Differing(now.pixels[i], fresh.pixels[i]), 0) << "image " << i;
        ExpectAll(dpi);
    }
}

// ---- the icon files ----

bool IsPng(const std::string& bits) { return bits.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0; }

// The width an image's own header gives: a bitmap's, or a PNG's IHDR
// (big-endian at 16).
int StoredWidth(const std::string& bits) {
    if (bits.size() < 24) return -1;
    const auto* b = reinterpret_cast<const BYTE*>(bits.data());
    if (IsPng(bits)) return b[16] << 24 | b[17] << 16 | b[18] << 8 | b[19];
    return int(reinterpret_cast<const BITMAPINFOHEADER*>(b)->biWidth);
}

// The bytes of a 32-bit bitmap image with its AND mask of whole-dword rows.
size_t BitmapBytes(int edge) { return sizeof(BITMAPINFOHEADER) + size_t(edge) * edge * 4 + (edge + 31) / 32 * 4 * edge; }

// The edge each icon is shown at at 96 DPI, and at every other DPI that
// edge scaled; 0: nothing shows it. The program's own icon (-1) is the
// form's and the application window's, loaded at the system's icon size.
const int kShownAt[13] = {-1, 0, 0, 24, 48, 48, 24, 24, 24, 24, 24, 0, 0};

// Every icon has an image of each edge it is shown at at 100, 125, 150 and
// 200%, and of no other; one nothing shows keeps a 16-px image. Each is
// stored as PNG where that is smaller than the bitmap, which the 16 and 24
// px references of both forms show.
TEST(IconFiles, HaveAnImageOfEachEdgeShownAndNoOther) {
    const HMODULE self = GetModuleHandleA(nullptr);
    for (int i = 0; i <= 12; ++i) {
        const std::string name = "ICON" + std::to_string(i);
        SCOPED_TRACE(name);
        std::vector<int> edges;
        for (int dpi : {96, 120, 144, 192}) {
            const int edge = kShownAt[i] < 0 ? SystemMetricForDpi(SM_CXICON, dpi)
                                             : ScaleToDpi(kShownAt[i], dpi);
            if (edge && (edges.empty() || edges.back() != edge)) edges.push_back(edge);
        }
        if (edges.empty()) edges.push_back(16);
        const std::vector<GroupImage> images = GroupImages(self, name.c_str());
        std::vector<int> have;
        for (const GroupImage& image : images) have.push_back(image.edge);
        EXPECT_EQ(have, edges);
        const std::vector<GroupImage> pngs = GroupImages(self, ("SMALLPNG" + std::to_string(i)).c_str());
        ASSERT_EQ(pngs.size(), 2u);
        for (const GroupImage& image : images) {
            SCOPED_TRACE(image.edge);
            EXPECT_EQ(StoredWidth(image.bits), image.edge);
            if (IsPng(image.bits)) {
                EXPECT_LT(image.bits.size(), BitmapBytes(image.edge)) << "a PNG larger than its bitmap";
            } else {
                // Only a small image may stay a bitmap, where its PNG is no smaller.
                ASSERT_TRUE(image.edge == 16 || image.edge == 24) << "a bitmap";
                EXPECT_EQ(image.bits.size(), BitmapBytes(image.edge));
                EXPECT_GE(pngs[image.edge == 24].bits.size(), image.bits.size());
            }
        }
    }
}

// A bitmap's pixels as 32-bit top-down rows, alpha included (a mask's as
// black and white).
std::vector<uint32_t> BitmapPixels(HBITMAP bmp) {
    BITMAP bm{};
    if (!GetObject(bmp, sizeof bm, &bm)) return {};
    BITMAPINFO bi = TopDown32(bm.bmWidth, bm.bmHeight);
    std::vector<uint32_t> px(size_t(bm.bmWidth) * bm.bmHeight);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bmp, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (rows != bm.bmHeight) return {};
    return px;
}

// What an icon shows, each way this program and the platform draw one:
// its own colour bitmap; DrawIconEx in full and its image alone, at its size
// and stretched half as large again, on black, white and magenta; and an
// image list of its edge (as a toolbar's) holding it: the list's stored
// image and mask, drawn plain and transparent. Each look is 32-bit pixels
// with their alpha byte. The icon's own mask is not among them: with alpha,
// no drawing here takes it.
std::vector<std::pair<std::string, std::vector<uint32_t>>> Looks(HICON icon, int edge) {
    std::vector<std::pair<std::string, std::vector<uint32_t>>> looks;
    ICONINFO ii{};
    if (!GetIconInfo(icon, &ii)) return looks;
    looks.push_back({"colour bitmap", ii.hbmColor ? BitmapPixels(ii.hbmColor) : std::vector<uint32_t>{}});
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    const struct {
        const char* name;
        UINT flags;
    } kWays[] = {{"DI_NORMAL", DI_NORMAL}, {"DI_IMAGE", DI_IMAGE}};
    for (COLORREF background : {RGB(0, 0, 0), RGB(255, 255, 255), kBackground}) {
        for (const auto& way : kWays) {
            for (int size : {edge, edge * 3 / 2}) {
                MemDc m(size, size, background);
                DrawIconEx(m.dc(), 0, 0, icon, size, size, 0, nullptr, way.flags);
                looks.push_back({std::string(way.name) + " at " + std::to_string(size) + " on " +
                                     std::to_string(background),
                                 m.WithAlpha()});
            }
        }
    }
    HIMAGELIST list = ImageList_Create(edge, edge, ILC_COLOR32 | ILC_MASK, 0, 1);
    ImageList_SetBkColor(list, RGB(255, 255, 255));
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    IMAGEINFO info{};
    if (ImageList_GetImageInfo(list, 0, &info)) {
        looks.push_back({"list image", BitmapPixels(info.hbmImage)});
        looks.push_back({"list mask", info.hbmMask ? BitmapPixels(info.hbmMask) : std::vector<uint32_t>{}});
    }
    for (UINT style : {ILD_NORMAL, ILD_TRANSPARENT}) {
        MemDc m(edge, edge, kBackground);
        ImageList_DrawEx(list, 0, m.dc(), 0, 0, edge, edge, CLR_DEFAULT, CLR_DEFAULT, style);
        looks.push_back({"list drawn, style " + std::to_string(style), m.WithAlpha()});
    }
    ImageList_Destroy(list);
    return looks;
}

// The pixels where the icons' own masks differ, of those fully opaque or
// fully clear in the first icon's alpha; and of those partly clear in
// `soft`. The loader makes a PNG image's mask from its alpha, the icon file
// a bitmap's: they need agree only where the alpha leaves no doubt.
int MasksApart(HICON a, HICON b, int& soft) {
    ICONINFO ia{}, ib{};
    if (!GetIconInfo(a, &ia)) return -1;
    if (!GetIconInfo(b, &ib)) return -1;
    const std::vector<uint32_t> colour = BitmapPixels(ia.hbmColor), ma = BitmapPixels(ia.hbmMask),
                                mb = BitmapPixels(ib.hbmMask);
    for (HBITMAP h : {ia.hbmColor, ia.hbmMask, ib.hbmColor, ib.hbmMask})
        if (h) DeleteObject(h);
    if (colour.size() != ma.size() || ma.size() != mb.size()) return -1;
    int apart = 0;
    soft = 0;
    for (size_t i = 0; i < colour.size(); ++i) {
        const uint32_t alpha = colour[i] >> 24;
        const bool differ = (ma[i] & 0xFFFFFF) != (mb[i] & 0xFFFFFF);
        (alpha == 0 || alpha == 255 ? apart : soft) += differ;
    }
    return apart;
}

// Every icon's 16 and 24 px images show the same pixels, alpha included,
// stored as PNG as stored as bitmaps with their mask, however they are
// loaded (LoadImage at their edge and at one between, an icon made from the
// image's bits) and drawn; and the program's own small images are those PNG
// images, byte for byte.
TEST(IconFiles, SmallImagesShowAsPngAsTheyDoAsBitmaps) {
    const HMODULE self = GetModuleHandleA(nullptr);
    int softApart = 0, pixels = 0;
    for (int i = 0; i <= 12; ++i) {
        const std::string n = std::to_string(i), png = "SMALLPNG" + n, bmp = "SMALLBMP" + n;
        SCOPED_TRACE("ICON" + n);
        const std::vector<GroupImage> pngs = GroupImages(self, png.c_str()), bmps = GroupImages(self, bmp.c_str());
        ASSERT_EQ(pngs.size(), 2u);
        ASSERT_EQ(bmps.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(pngs[k].edge, bmps[k].edge);
            EXPECT_TRUE(IsPng(pngs[k].bits));
            EXPECT_EQ(bmps[k].bits.size(), BitmapBytes(bmps[k].edge)) << "a bitmap with its mask";
        }
        for (const GroupImage& own : GroupImages(self, ("ICON" + n).c_str())) {
            if (IsPng(own.bits) && own.edge <= 24) {
                EXPECT_EQ(own.bits, pngs[own.edge == 24].bits) << own.edge;
            }
        }

        auto compare = [&](HICON a, HICON b, int edge) {
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(EdgeOf(a), edge);
            int soft = 0;
            EXPECT_EQ(MasksApart(a, b, soft), 0) << "of " << edge * edge << " pixels";
            softApart += soft;
            pixels += edge * edge;
            const auto fromPng = Looks(a, edge), fromBitmap = Looks(b, edge);
            ASSERT_EQ(fromPng.size(), fromBitmap.size());
            ASSERT_EQ(fromPng.size(), 17u);
            for (size_t k = 0; k < fromPng.size(); ++k) {
                SCOPED_TRACE(fromPng[k].first);
                ASSERT_FALSE(fromPng[k].second.empty());
                EXPECT_EQ(Differing(fromPng[k].second, fromBitmap[k].second), 0)
                    << "of " << fromPng[k].second.size() << " pixels";
            }
            DestroyIcon(a);
            DestroyIcon(b);
        };
        for (int edge : {16, 20, 24}) {
            SCOPED_TRACE("LoadImage at " + std::to_string(edge));
            compare(static_cast<HICON>(LoadImageA(self, png.c_str(), IMAGE_ICON, edge, edge, 0)),
                    static_cast<HICON>(LoadImageA(self, bmp.c_str(), IMAGE_ICON, edge, edge, 0)), edge);
        }
        for (size_t k = 0; k < 2; ++k) {
            const int edge = pngs[k].edge;
            SCOPED_TRACE("made from the bits at " + std::to_string(edge));
            auto made = [](const std::string& bits) {
                return CreateIconFromResourceEx(reinterpret_cast<PBYTE>(const_cast<char*>(bits.data())),
                                                DWORD(bits.size()), TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
            };
            compare(made(pngs[k].bits), made(bmps[k].bits), edge);
        }
    }
    std::printf("masks apart on the soft edge only: %d of %d pixels\n", softApart, pixels);
}

// Releases a COM object when it goes.
template <class T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() {
        if (p_) p_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T** Out() { return &p_; }
    T* Get() const { return p_; }
    T* operator->() const { return p_; }

private:
    T* p_ = nullptr;
};

// COM on this thread for as long as it lives, where it was not on already.
class ComApartment {
public:
    ComApartment() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT hr_;
};

// A PNG as the platform's decoder reads it, whatever pixel format the file
// stores: 32-bit straight-alpha rows, top-down, 0xAARRGGBB.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

Decoded DecodePng(IWICImagingFactory* factory, const std::string& bits) {
    Decoded d;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    ComRef<IWICFormatConverter> converter;
    GUID container{};
    UINT w = 0, h = 0;
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bits.data())),
                                            DWORD(bits.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                decoder.Out())) ||
        FAILED(decoder->GetContainerFormat(&container)) || container != GUID_ContainerFormatPng ||
        FAILED(decoder->GetFrame(0, frame.Out())) ||
        FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&w, &h)))
        return d;
    std::vector<uint32_t> px(size_t(w) * h);
    if (FAILED(converter->CopyPixels(nullptr, w * 4, UINT(px.size() * 4), reinterpret_cast<BYTE*>(px.data()))))
        return d;
    d.width = int(w);
    d.height = int(h);
    d.pixels = std::move(px);
    return d;
}

// An icon's colour bitmap and mask, as the loader made them.
std::pair<std::vector<uint32_t>, std::vector<uint32_t>> IconBitmaps(HICON icon) {
    ICONINFO ii{};
    if (!icon || !GetIconInfo(icon, &ii)) return {};
    std::pair<std::vector<uint32_t>, std::vector<uint32_t>> bitmaps{
        ii.hbmColor ? BitmapPixels(ii.hbmColor) : std::vector<uint32_t>{}, BitmapPixels(ii.hbmMask)};
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    return bitmaps;
}

// Every image of every icon is stored recompressed, smaller than the PNG
// rsvg-convert drew (DRAWNn holds those), and holds the very pixels drawn:
// the platform's PNG decoder reads both to the same straight-alpha pixels,
// the colour under clear ones included, and LoadImage makes the same colour
// bitmap and mask of both.
TEST(IconFiles, StoredImagesHoldThePixelsDrawn) {
    const ComApartment com;
    ComRef<IWICImagingFactory> factory;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IWICImagingFactory, reinterpret_cast<void**>(factory.Out())));
    const HMODULE self = GetModuleHandleA(nullptr);
    int images = 0;
    size_t stored = 0, drawnBytes = 0;
    for (int i = 0; i <= 12; ++i) {
        const std::string name = "ICON" + std::to_string(i), drawnName = "DRAWN" + std::to_string(i);
        SCOPED_TRACE(name);
        const std::vector<GroupImage> own = GroupImages(self, name.c_str()),
                                      drawn = GroupImages(self, drawnName.c_str());
        ASSERT_FALSE(own.empty());
        ASSERT_EQ(own.size(), drawn.size());
        for (size_t k = 0; k < own.size(); ++k) {
            const int edge = own[k].edge;
            SCOPED_TRACE(edge);
            ASSERT_EQ(drawn[k].edge, edge);
            ASSERT_TRUE(IsPng(drawn[k].bits));
            ++images;
            stored += own[k].bits.size();
            drawnBytes += drawn[k].bits.size();
            if (IsPng(own[k].bits)) {
                EXPECT_LT(own[k].bits.size(), drawn[k].bits.size()) << "not recompressed";
                const Decoded a = DecodePng(factory.Get(), own[k].bits),
                              b = DecodePng(factory.Get(), drawn[k].bits);
                ASSERT_EQ(a.width, edge) << "does not decode";
                EXPECT_EQ(a.height, edge);
                ASSERT_EQ(b.width, edge);
                EXPECT_EQ(Differing(a.pixels, b.pixels), 0) << "of " << edge * edge << " pixels";
            }
            HICON a = FileIcon(name.c_str(), edge), b = FileIcon(drawnName.c_str(), edge);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(EdgeOf(a), edge);
            const auto loaded = IconBitmaps(a), fromDrawn = IconBitmaps(b);
            DestroyIcon(a);
            DestroyIcon(b);
            ASSERT_EQ(loaded.first.size(), size_t(edge) * edge);
            EXPECT_EQ(Differing(loaded.first, fromDrawn.first), 0) << "colour bitmap";
            ASSERT_EQ(loaded.second.size(), fromDrawn.second.size());
            EXPECT_EQ(Differing(loaded.second, fromDrawn.second), 0) << "mask";
        }
    }
    std::printf("%d images stored in %zu bytes, drawn in %zu\n", images, stored, drawnBytes);
}

// ---- the bench itself ----

class BenchIcons : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        ASSERT_EQ(Applet, nullptr);
        SetCursorPos(1000, 740);
    }
    void TearDown() override {
        schema.reset();
        ResetShare();
        Drain();
    }
    std::vector<TZKToolBtn*> Buttons() const {
        auto& child = *static_cast<TClassChildPanel_5CBD610*>(schema->MultiElement->Child->Schema);
        return {schema->ToolBtn1.get(), schema->ToolBtn2.get(), schema->ToolBtn3.get(),
                schema->ToolBtn4.get(), schema->ToolBtn5.get(), schema->ToolBtn6.get(),
                schema->ToolBtn7.get(), schema->ToolBtn8.get(), schema->ToolBtn9.get(),
                child.ToolBtn1.get(),        child.ToolBtn2.get()};
    }
    void ExpectAll(int dpi) {
        ExpectSet(schema->IconsManager->IconList, dpi);
        const auto buttons = Buttons();
        for (size_t i = 0; i < buttons.size(); ++i)
            ExpectRow(*buttons[i], kRows[i], schema->IconsManager->IconList, dpi);
    }
    std::unique_ptr<TClassMainForm_5CA0380> schema;
};

// The form's icon, which its caption and the task bar show, is the file's
// own image of the system's icon size.
TEST_F(BenchIcons, TheFormsIconIsTheFilesImageOfTheSystemsIconSize) {
    schema = std::make_unique<TClassMainForm_5CA0380>();
    const int edge = GetSystemMetrics(SM_CXICON);
    bool own = false;
    for (const GroupImage& image : GroupImages(GetModuleHandleA(nullptr), "ICON0")) own |= image.edge == edge;
    EXPECT_TRUE(own) << "ICON0 has no image of edge " << edge;
    HICON exact = FileIcon("ICON0", edge);
    ASSERT_NE(exact, nullptr);
    const auto shown = reinterpret_cast<HICON>(
        SendMessageA(schema->MainForm->FormControl()->Handle(), WM_GETICON, ICON_BIG, 0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(EdgeOf(shown), edge);
    EXPECT_EQ(Differing(IconDrawn(shown, edge), IconDrawn(exact, edge)), 0) << "of " << edge * edge << " pixels";
    DestroyIcon(exact);
}

// The schemas load each icon at the size its list has, and the set follows
// its form's DPI on its own.
TEST_F(BenchIcons, EveryListHoldsTheFilesImageOfItsEdge) {
    schema = std::make_unique<TClassMainForm_5CA0380>();
    ASSERT_EQ(schema->MainForm->FormControl()->FormDpi(), 96);
    ExpectAll(96);
    const ListRef setList(schema->IconsManager->IconList);
    for (int dpi : {144, 192, 96}) {
        SCOPED_TRACE(dpi);
        schema->MainForm->FormControl()->ChangeDpi(dpi, nullptr);
        for (TZKToolBtn* b : Buttons()) b->RescaleImages();
        EXPECT_EQ(schema->IconsManager->IconList, setList.Get());
        ExpectAll(dpi);
    }
}

}  // namespace
