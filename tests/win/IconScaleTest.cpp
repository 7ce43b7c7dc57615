// The tool buttons' images at the size they are shown, at 100, 150 and 200%:
// each image list has its edge at the form's DPI, and each image in it is the
// icon file's own image of that edge, never another size stretched; a DPI
// change rebuilds the lists into what a fresh build at that DPI has. The
// images are compared drawn on a background, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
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

#include <shellapi.h>
#include <unknwn.h>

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

// Image `index` of the list is the icon file's own image of the list's edge.
void ExpectFileImage(HIMAGELIST list, int index, const char* name, int edge) {
    SCOPED_TRACE(name);
    HICON exact = FileIcon(name, edge);
    ASSERT_NE(exact, nullptr);
    ASSERT_EQ(EdgeOf(exact), edge) << "the file has an image of this edge";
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

// Every icon has its images of 16 to 48 pixels, and each the bench shows has
// the edge its list has at 125, 150 and 200%: bitmaps at 16 and 24 pixels as
// every loader reads them, PNG at every other edge.
TEST(IconFiles, HaveAnImageOfEveryScaledEdge) {
    const HMODULE self = GetModuleHandleA(nullptr);
    // The edge each icon is shown at in the bench at 96 DPI; 0: not shown.
    // The program's own icon is the caption's and the taskbar's, 32 pixels.
    const int shownAt[13] = {32, 0, 0, 24, 48, 48, 24, 24, 24, 24, 24, 0, 0};
    for (int i = 0; i <= 12; ++i) {
        std::vector<int> edges = {16, 24, 32, 48};
        if (shownAt[i])
            for (int dpi : {120, 144, 192}) edges.push_back(ScaleToDpi(shownAt[i], dpi));
        const std::string name = "ICON" + std::to_string(i);
        SCOPED_TRACE(name);
        HRSRC group = FindResourceA(self, name.c_str(), RT_GROUP_ICON);
        auto* dir = static_cast<const BYTE*>(group ? LockResource(LoadResource(self, group)) : nullptr);
        ASSERT_NE(dir, nullptr);
        for (int edge : edges) {
            SCOPED_TRACE(edge);
            // The entry LoadImage takes at that edge: one of exactly that edge.
            const int id = LookupIconIdFromDirectoryEx(const_cast<PBYTE>(dir), TRUE, edge, edge, 0);
            HRSRC image = id ? FindResourceA(self, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3)) : nullptr;
            const auto* bits =
                static_cast<const BYTE*>(image ? LockResource(LoadResource(self, image)) : nullptr);
            ASSERT_NE(bits, nullptr);
            const bool png = std::memcmp(bits, "\x89PNG", 4) == 0;
            EXPECT_EQ(png, edge != 16 && edge != 24) << edge;
            // A bitmap's header has its width; a PNG's IHDR has it big-endian at 16.
            const int width = png ? bits[16] << 24 | bits[17] << 16 | bits[18] << 8 | bits[19]
                                  : int(reinterpret_cast<const BITMAPINFOHEADER*>(bits)->biWidth);
            EXPECT_EQ(width, edge);
        }
    }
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
