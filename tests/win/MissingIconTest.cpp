// Icons that are not there: icon resources an icon set asks for in vain,
// shell icons out of the library's range, modules that do not exist. Such a
// button shows no image and is otherwise the button it would be: the same
// caption, state, size and pixels, the other buttons' images untouched,
// nothing left behind and no icon of anyone else's touched.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/zkBtnIconsManager.h"
#include "elements/zkButton.h"
#include "elements/zkToolBtn.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/win/Pixels.h"
#include "tests/win/Support.h"
#include "ui/Form.h"

#include <shellapi.h>

namespace {

// What a window shows on the screen once painted, the pointer kept away so
// that no hot look differs.
std::vector<uint32_t> Shown(HWND w) {
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Drain();
    return ScreenPixels(w);
}

struct Bar {
    int count = 0, image = 0;
    BYTE style = 0, state = 0;
    std::string text;
    RECT item{};
    bool operator==(const Bar& o) const {
        return count == o.count && image == o.image && style == o.style && state == o.state &&
               text == o.text && EqualRect(&item, &o.item);
    }
};

Bar ReadBar(const TZKToolBtn& b) {
    HWND bar = b.ToolBar->Handle();
    Bar r;
    r.count = int(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    TBBUTTON tb{};
    SendMessageA(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&tb));
    r.image = tb.iBitmap;
    r.style = tb.fsStyle;
    r.state = tb.fsState;
    char text[128] = {};
    SendMessageA(bar, TB_GETBUTTONTEXTA, tb.idCommand, reinterpret_cast<LPARAM>(text));
    r.text = text;
    SendMessageA(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r.item));
    return r;
}

HICON ResourceIcon(const char* name) { return LoadIconA(GetModuleHandleA(nullptr), name); }

class MissingIcons : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        SetCursorPos(1000, 740);
        form = ShownForm("icons", 40, 40, 600, 400);
        PumpFor(20);
        icons_ = LiveHandles(HandleKind::Icon);
        lists_ = LiveHandles(HandleKind::ImageList);
    }
    void TearDown() override {
        form.reset();
        ResetShare();
        Drain();
        EXPECT_EQ(LiveHandles(HandleKind::Icon), icons_);
        EXPECT_EQ(LiveHandles(HandleKind::ImageList), lists_);
    }

    std::unique_ptr<TZKToolBtn> ToolBtn(int left, const std::function<void(TZKToolBtn&)>& more) {
        return BuildElement<TZKToolBtn>(form.get(), [&](TZKToolBtn& b) {
            NoSplitterSettings(b);
            Place(b, left, 20, 135, 65);
            b.TransparentBar = 1;
            b.Color = 0xFFFFFF;
            b.Caption = "Text";
            b.IconSize = 24;
            b.ImageIndex = -1;
            b.CheckedImageIndex = -1;
            more(b);
        });
    }

    std::unique_ptr<TZKButton> Button(const std::function<void(TZKButton&)>& more) {
        return BuildElement<TZKButton>(form.get(), [&](TZKButton& b) {
            NoSplitterSettings(b);
            Place(b, 20, 120, 120, 40);
            b.Caption = "Get checked";
            b.SetIcon(nullptr);
            b.ShellIconIndex = -1;
            more(b);
        });
    }

    std::unique_ptr<TForm> form;

private:
    int icons_ = 0, lists_ = 0;
};

// An icon of this process's in the slot that a small number names: a handle
// value without a high word reaches whatever sits in that slot. USER slots
// are shared by every process of the desktop, so the slot may be taken.
class IconInSlot {
public:
    explicit IconInSlot(uintptr_t value) {
        // Already an icon or cursor of this process's, made before the test:
        // that is the one to watch.
        if (IconAlive(reinterpret_cast<HICON>(value))) {
            icon_ = reinterpret_cast<HICON>(value);
            return;
        }
        if (IsWindow(reinterpret_cast<HWND>(value)) || IsMenu(reinterpret_cast<HMENU>(value))) return;
        std::vector<HICON> others;
        for (int i = 0; i < 2000 && !icon_; ++i) {
            HICON icon = CopyIcon(LoadIcon(nullptr, IDI_APPLICATION));
            if (!icon) break;
            if (LOWORD(reinterpret_cast<uintptr_t>(icon)) == LOWORD(value)) {
                icon_ = icon;
                owned_ = true;
            } else {
                others.push_back(icon);
            }
        }
        for (HICON icon : others) DestroyIcon(icon);
    }
    ~IconInSlot() {
        if (owned_) DestroyIcon(icon_);
    }
    IconInSlot(const IconInSlot&) = delete;
    IconInSlot& operator=(const IconInSlot&) = delete;
    bool Placed() const { return icon_ != nullptr; }
    bool Alive() const { return !icon_ || IconAlive(icon_); }

private:
    HICON icon_ = nullptr;
    bool owned_ = false;
};

TEST_F(MissingIcons, ToolButtonWithAnIconSourceThatGivesNoIconShowsNoImage) {
    // Index -1 asks ExtractIcon for the number of icons in the file.
    const uintptr_t count = reinterpret_cast<uintptr_t>(
        ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", static_cast<UINT>(-1)));
    ASSERT_GT(count, 1u);
    const IconInSlot bystander(count);
    if (!bystander.Placed())
        std::printf("slot %u is another's: the count is not seen to reach an icon\n", unsigned(count));

    char win[MAX_PATH] = {};
    GetWindowsDirectoryA(win, MAX_PATH);
    const struct {
        const char* name;
        std::string source;
    } cases[] = {
        {"an index past the last icon", "shell32.dll=1000"},
        {"the largest index", "shell32.dll=2147483647"},
        {"an index that wraps to the largest", "shell32.dll=4294967295"},
        {"an index of more than 32 bits", "shell32.dll=99999999999"},
        {"index -1, the count of icons", "shell32.dll=-1"},
        {"a resource number the library does not have", "shell32.dll=-99999"},
        {"the smallest index", "shell32.dll=-2147483648"},
        {"a module that does not exist", "nosuchmodule.dll=3"},
        {"no module name", "=3"},
        {"a folder", std::string(win) + "=0"},
        {"a very long module name", std::string(3000, 'm') + ".dll=1"},
    };
    // The button it should be: one without any icon.
    std::vector<uint32_t> plainLooks;
    Bar plainBar;
    TRect plainBounds;
    {
        auto plain = ToolBtn(20, [](TZKToolBtn&) {});
        plainLooks = Shown(plain->Control->Handle());
        plainBar = ReadBar(*plain);
        plainBounds = plain->Control->Bounds();
    }
    // A neighbour with an image of its own, which must keep showing it.
    auto neighbour = ToolBtn(300, [](TZKToolBtn& b) { b.IconSource = "shell32.dll=143"; });
    ASSERT_EQ(ImageList_GetImageCount(neighbour->Images), 1);
    const std::vector<uint32_t> neighbourLooks = Shown(neighbour->Control->Handle());

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int icons = LiveHandles(HandleKind::Icon), lists = LiveHandles(HandleKind::ImageList);
        auto b = ToolBtn(20, [&](TZKToolBtn& e) { e.IconSource = c.source; });
        ASSERT_NE(b->Images, nullptr);
        EXPECT_EQ(ImageList_GetImageCount(b->Images), 0);
        int w = 0, h = 0;
        ImageList_GetIconSize(b->Images, &w, &h);
        EXPECT_EQ(w, 24);
        EXPECT_EQ(ReadBar(*b), plainBar);
        EXPECT_EQ(b->Control->Bounds(), plainBounds);
        EXPECT_EQ(Shown(b->Control->Handle()), plainLooks);
        EXPECT_EQ(Shown(neighbour->Control->Handle()), neighbourLooks);
        EXPECT_TRUE(bystander.Alive()) << "an icon of someone else's destroyed";
        b.reset();
        EXPECT_EQ(LiveHandles(HandleKind::Icon), icons);
        EXPECT_EQ(LiveHandles(HandleKind::ImageList), lists);
    }
}

// A set built from icon resources some of which are missing holds the ones
// there are, in order; a button asking for an image the set does not have
// shows none, and the buttons around it keep theirs.
TEST_F(MissingIcons, IconSetWithMissingResourcesShowsNoImageForWhatIsNotThere) {
    auto setOf = [](TZKBtnIconsManager& set, std::vector<HICON> icons) {
        set.Size = 1;
        TStrList list;
        for (HICON icon : icons) list.Add("Icon", reinterpret_cast<intptr_t>(icon));
        set.LoadIcons(list);
    };
    TZKBtnIconsManager full, gappy, none;
    setOf(full, {ResourceIcon("ICON8"), ResourceIcon("ICON9"), ResourceIcon("ICON10")});
    setOf(gappy, {ResourceIcon("ICON8"), ResourceIcon("NOSUCHICON"), ResourceIcon("ICON10"),
                  ResourceIcon(MAKEINTRESOURCEA(9999))});
    setOf(none, {ResourceIcon("NOSUCHICON"), ResourceIcon(MAKEINTRESOURCEA(9999))});
    ASSERT_EQ(ImageList_GetImageCount(full.IconList), 3);
    ASSERT_EQ(ImageList_GetImageCount(gappy.IconList), 2);
    ASSERT_EQ(ImageList_GetImageCount(none.IconList), 0);

    auto onSet = [&](TZKBtnIconsManager& set, int image, int left = 20) {
        auto b = ToolBtn(left, [&](TZKToolBtn& e) { e.ImageIndex = image; });
        b->SetIconList(set.IconListRef());
        Drain();
        return b;
    };
    // What a button of that set shows with no image: one given an empty set
    // of the same size.
    std::vector<uint32_t> noImage;
    Bar noImageBar;
    {
        auto b = onSet(none, 0);
        noImage = Shown(b->Control->Handle());
        noImageBar = ReadBar(*b);
    }
    std::vector<uint32_t> icon8, icon10;
    {
        auto b = onSet(full, 0);
        icon8 = Shown(b->Control->Handle());
        b.reset();
        b = onSet(full, 2);
        icon10 = Shown(b->Control->Handle());
    }
    ASSERT_NE(icon8, noImage);
    ASSERT_NE(icon10, icon8);
    {
    }

    const struct {
        const char* name;
        TZKBtnIconsManager* set;
        int image;
        const std::vector<uint32_t>* looks;
    } cases[] = {
        {"the first icon", &gappy, 0, &icon8},
        {"the icon after the missing one moved up", &gappy, 1, &icon10},
        {"the index the third icon would have had", &gappy, 2, &noImage},
        {"far past the set", &gappy, 1000, &noImage},
        {"minus one", &gappy, -1, &noImage},
        {"minus two", &gappy, -2, &noImage},
        {"a negative index", &gappy, -5, &noImage},
        {"the smallest index", &gappy, INT_MIN, &noImage},
        {"past 16 bits, low word 0", &gappy, 65536, &noImage},
        {"past 16 bits, low word 1", &gappy, 65537, &noImage},
        {"negative, low word 0", &gappy, -65536, &noImage},
        {"a set with nothing in it", &none, 1, &noImage},
    };
    auto left = onSet(gappy, 0, 20);
    auto right = onSet(gappy, 1, 400);
    const std::vector<uint32_t> leftLooks = Shown(left->Control->Handle()),
                                rightLooks = Shown(right->Control->Handle());
    EXPECT_EQ(leftLooks, icon8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = onSet(*c.set, c.image, 200);
        const Bar bar = ReadBar(*b);
        if (c.looks == &noImage)
            EXPECT_TRUE(bar.image < 0 || bar.image >= ImageList_GetImageCount(c.set->IconList)) << bar.image;
        else
            EXPECT_EQ(bar.image, c.image);
        EXPECT_EQ(bar.text, noImageBar.text);
        EXPECT_EQ(bar.state, noImageBar.state);
        EXPECT_EQ(bar.item.bottom - bar.item.top, noImageBar.item.bottom - noImageBar.item.top);
        EXPECT_EQ(b->Control->Height(), bar.item.bottom - bar.item.top);
        // Shown where the references were: the same pixels.
        b->Control->SetLeft(20);
        left->Control->SetLeft(-500);
        EXPECT_EQ(Shown(b->Control->Handle()), *c.looks);
        // The same index through the input point.
        TData d;
        SetInt(d, c.image);
        b->SetImage(d, 0);
        EXPECT_EQ(Shown(b->Control->Handle()), *c.looks);
        left->Control->SetLeft(20);
        b.reset();
        EXPECT_EQ(Shown(left->Control->Handle()), leftLooks);
        EXPECT_EQ(Shown(right->Control->Handle()), rightLooks);
    }
    left.reset();
    right.reset();
}

// A push button's shell icon that the library does not have: no image, the
// caption still shown, the look of a button that never asked for one.
TEST_F(MissingIcons, PushButtonWithAShellIconOutOfRangeShowsItsCaptionOnly) {
    std::vector<uint32_t> plainLooks;
    char plainText[64] = {};
    {
        auto plain = Button([](TZKButton&) {});
        plainLooks = Shown(plain->Control->Handle());
        GetWindowTextA(plain->Control->Handle(), plainText, sizeof plainText);
    }
    const struct {
        const char* name;
        int32_t index;
        uint8_t showIcon;
    } cases[] = {
        {"past the last icon", 1000, 0},
        {"past the last icon, with ShowIcon", 1000, 1},
        {"the largest index", INT_MAX, 0},
        {"a resource number the library does not have", -99999, 0},
        {"the smallest index", INT_MIN, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int icons = LiveHandles(HandleKind::Icon);
        auto b = Button([&](TZKButton& e) {
            e.ShellIconIndex = c.index;
            e.ShowIcon = c.showIcon;
        });
        HWND h = b->Control->Handle();
        EXPECT_EQ(SendMessageA(h, BM_GETIMAGE, IMAGE_ICON, 0), 0);
        EXPECT_EQ(b->IconObject.Get(), nullptr);
        char text[64] = {};
        GetWindowTextA(h, text, sizeof text);
        EXPECT_STREQ(text, plainText);
        EXPECT_EQ(Shown(h), plainLooks);
        b.reset();
        EXPECT_EQ(LiveHandles(HandleKind::Icon), icons);
    }
}

}  // namespace
