// The main form's position stores given what a user, another program or
// another screen may have left in them: registry values of every type and
// length, profile files of every shape, numbers of every size. Whatever they
// hold, nothing breaks and the form comes back whole on the work area.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/zkMainForm.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/win/Stores.h"
#include "tests/win/Support.h"

namespace {

void DropQuit() {
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// Stand-ins in the expected boxes for values that depend on the screen.
constexpr int kInit = INT_MIN;      // what Init gave: the centred 400 x 300
constexpr int kEnd = INT_MIN + 1;   // the right or bottom edge on the work area's
constexpr int kWhole = INT_MIN + 2; // the work area's width or height

class PositionStore : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        DropQuit();
        ASSERT_EQ(Applet, nullptr);
        windows_ = LiveHandles(HandleKind::Window);
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
        // The boxes below write the work area's left and top edge as 0.
        ASSERT_EQ(work.left, 0);
        ASSERT_EQ(work.top, 0);
    }
    void TearDown() override {
        form.reset();
        Drain();
        DropQuit();
        ResetShare();
        EXPECT_EQ(Applet, nullptr);
        EXPECT_EQ(LiveHandles(HandleKind::Window), windows_);
    }

    // A main form as the schema sets it up, 400 x 300, centred by Init and
    // restored from the store at its first show.
    Box Restore(const std::string& positionKey) {
        form.reset();
        DropQuit();
        ResetShare();
        form = std::make_unique<TZKMainForm>(nullptr);
        StandardSettings(*form);
        Place(*form, 20, 105, 400, 300);
        form->AlphaBlend = 255;
        form->SetCaption("Position store test");
        form->SetBorderStyle(3);
        form->DragByClient = 0;
        form->PositionRoutine = TMethod<void(bool)>::Of<&TZKMainForm::CentreOnScreen>(form.get());
        form->PositionKey = positionKey;
        form->Init();
        form->Run();
        const Box b = BoxOf(form->Control->Handle());
        ExpectWhollyOnTheWorkArea(b);
        return b;
    }

    void Close() {
        SendMessageA(form->Control->Handle(), WM_CLOSE, 0, 0);
        form.reset();
        DropQuit();
    }

    void ExpectWhollyOnTheWorkArea(const Box& b) const {
        EXPECT_GE(b.left, work.left) << b;
        EXPECT_GE(b.top, work.top) << b;
        EXPECT_LE(b.left + b.width, work.right) << b;
        EXPECT_LE(b.top + b.height, work.bottom) << b;
        EXPECT_GE(b.width, GetSystemMetrics(SM_CXMINTRACK)) << b;
        EXPECT_GE(b.height, GetSystemMetrics(SM_CYMINTRACK)) << b;
    }

    // The expected box with its stand-ins resolved.
    Box Want(const Box& e) const {
        const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
        const int w = e.width == kInit ? 400 : e.width == kWhole ? int(work.right - work.left) : e.width;
        const int h = e.height == kInit ? 300 : e.height == kWhole ? int(work.bottom - work.top) : e.height;
        const int x = e.left == kInit ? (cx - 400) / 2 : e.left == kEnd ? int(work.right) - w : e.left;
        const int y = e.top == kInit ? (cy - 300) / 2 : e.top == kEnd ? int(work.bottom) - h : e.top;
        return {x, y, w, h};
    }

    RECT work{};
    std::unique_ptr<TZKMainForm> form;

private:
    int windows_ = 0;
};

const Box kUnchanged{kInit, kInit, kInit, kInit};

// Every value the store reads gets the same type and length at once, each
// with bytes of its own: a number, then bytes that are no part of it. What
// a read takes is its value's first bytes only, when there are 1 to 4.
TEST_F(PositionStore, RegistryValuesOfEveryTypeAndLength) {
    constexpr size_t kLong = 100000;
    auto pattern = [&](uint32_t v) {
        std::vector<BYTE> b(kLong + 8, 'A');
        memcpy(b.data(), &v, 4);
        return b;
    };
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } values[] = {{"Left", pattern(300)}, {"Top", pattern(200)}, {"Height", pattern(260)},
                  {"Width", pattern(450)}};
    const struct {
        DWORD type;
        const char* name;
    } types[] = {
        {REG_NONE, "REG_NONE"},
        {REG_SZ, "REG_SZ"},
        {REG_EXPAND_SZ, "REG_EXPAND_SZ"},
        {REG_BINARY, "REG_BINARY"},
        {REG_DWORD, "REG_DWORD"},
        {REG_DWORD_BIG_ENDIAN, "REG_DWORD_BIG_ENDIAN"},
        {REG_LINK, "REG_LINK"},
        {REG_MULTI_SZ, "REG_MULTI_SZ"},
        {REG_RESOURCE_LIST, "REG_RESOURCE_LIST"},
        {REG_FULL_RESOURCE_DESCRIPTOR, "REG_FULL_RESOURCE_DESCRIPTOR"},
        {REG_RESOURCE_REQUIREMENTS_LIST, "REG_RESOURCE_REQUIREMENTS_LIST"},
        {REG_QWORD, "REG_QWORD"},
        {0x7F, "a type of no name"},
    };
    const struct {
        size_t length;
        Box expect;
    } lengths[] = {
        {0, kUnchanged},
        // One byte each: 44, 200, 194 wide and 4 high, too low for a form.
        {1, {44, 200, 194, kInit}},
        {3, {300, 200, 450, 260}},
        {4, {300, 200, 450, 260}},
        {5, kUnchanged},
        {8, kUnchanged},
        {kLong, kUnchanged},
    };
    for (const auto& t : types) {
        for (const auto& l : lengths) {
            SCOPED_TRACE(std::string(t.name) + ", " + std::to_string(l.length) + " bytes");
            TestKey key;
            for (const auto& v : values) key.Put(v.name, t.type, v.bytes.data(), DWORD(l.length));
            EXPECT_EQ(Restore(key.name), Want(l.expect));
        }
    }
}

// Control characters, bytes above 127 and NULs, also in the middle of a
// value; the one number among them is the width.
const char kBinary[] =
    "Left=\x01\x02\x7f\r\nTop=\xff\xfe\xfd\r\n\0\0\0junk\0\r\nWidth=300\r\nHeight=2\0" "00\r\n";

TEST_F(PositionStore, ProfileFilesOfEveryShape) {
    auto section = [](const std::string& lines) { return "[Window]\r\n" + lines; };
    const std::string kNoFile = "\x01no file";
    const struct {
        const char* name;
        std::string text;
        Box expect;
    } cases[] = {
        {"no file", kNoFile, kUnchanged},
        {"empty file", "", kUnchanged},
        {"the section and nothing in it", section(""), kUnchanged},
        {"only another section", "[Other]\r\nLeft=100\r\nTop=90\r\n", kUnchanged},
        {"some keys missing", section("Top=80\r\nWidth=500\r\n"), {kInit, 80, 500, kInit}},
        {"texts that are no numbers",
         section("Left=abc\r\nTop=12abc\r\nWidth=0x200\r\nHeight=3.5e2\r\n"), kUnchanged},
        {"empty values", section("Left=\r\nTop= \r\nWidth=\r\nHeight=\r\n"), kUnchanged},
        {"beyond 32 bits",
         section("Left=2147483648\r\nTop=-2147483649\r\nWidth=99999999999\r\nHeight=4294967596\r\n"),
         kUnchanged},
        {"the largest 32-bit numbers",
         section("Left=2147483647\r\nTop=2147483647\r\nWidth=2147483647\r\nHeight=2147483647\r\n"),
         {kEnd, kEnd, kWhole, kWhole}},
        {"the smallest 32-bit numbers",
         section("Left=-2147483648\r\nTop=-2147483648\r\nWidth=-2147483648\r\nHeight=-2147483648\r\n"),
         {0, 0, kInit, kInit}},
        {"negative numbers", section("Left=-50\r\nTop=-30\r\nWidth=-400\r\nHeight=-1\r\n"),
         {0, 0, kInit, kInit}},
        {"off the screen", section("Left=5000\r\nTop=3000\r\nWidth=500\r\nHeight=350\r\n"),
         {kEnd, kEnd, 500, 350}},
        {"partly off the screen", section("Left=900\r\nTop=600\r\nWidth=500\r\nHeight=350\r\n"),
         {kEnd, kEnd, 500, 350}},
        {"a size of one pixel", section("Left=10\r\nTop=10\r\nWidth=1\r\nHeight=1\r\n"),
         {10, 10, kInit, kInit}},
        {"larger than the screen", section("Left=0\r\nTop=0\r\nWidth=3000\r\nHeight=2000\r\n"),
         {0, 0, kWhole, kWhole}},
        // The first section of a name is the one read, a later one is not.
        {"the section twice",
         section("Left=100\r\nTop=80\r\n[Other]\r\nLeft=1\r\n[Window]\r\nLeft=5000\r\nWidth=300\r\n"),
         {100, 80, kInit, kInit}},
        {"a key twice", section("Left=100\r\nLeft=250\r\n"), {100, kInit, kInit, kInit}},
        {"a very long number", section("Left=" + std::string(100000, '0') + "300\r\nTop=90\r\n"),
         {kInit, 90, kInit, kInit}},
        {"a very long line before the section",
         std::string(1 << 20, 'x') + "\r\n" + section("Left=100\r\n"), {100, kInit, kInit, kInit}},
        {"very long names",
         "[" + std::string(5000, 'W') + "]\r\n" + std::string(5000, 'K') + "=1\r\n" +
             section("Top=90\r\n" + std::string(5000, 'L') + "=7\r\n"),
         {kInit, 90, kInit, kInit}},
        {"binary bytes", section(std::string(kBinary, sizeof kBinary - 1)), {kInit, kInit, 300, kInit}},
        {"a UTF-16 byte order mark on text that is not", "\xff\xfe" + section("Left=100\r\n"),
         kUnchanged},
        {"a UTF-8 byte order mark", "\xef\xbb\xbf" + section("Left=100\r\n"), {100, kInit, kInit, kInit}},
        {"bare line feeds and no last one", "[Window]\nLeft=100\nTop=90", {100, 90, kInit, kInit}},
        {"blanks around keys and values", section("  Left = 100 \r\n\tTop\t=\t90\t\r\n"),
         {100, 90, kInit, kInit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestIni ini;
        if (c.text != kNoFile) ini.Write(c.text);
        EXPECT_EQ(Restore(ini.name + "\\Window"), Want(c.expect));
    }
}

// The same numbers through both stores; what the form then stores again is
// the place it came back to, so nothing unreachable survives a close.
TEST_F(PositionStore, StoredNumbersBringTheFormBackWhollyOnTheWorkArea) {
    const struct {
        const char* name;
        int32_t left, top, width, height;
        Box expect;
    } cases[] = {
        {"where the user left it", 100, 50, 500, 350, {100, 50, 500, 350}},
        {"left of and above the screen", -300, -200, 500, 350, {0, 0, 500, 350}},
        {"right of and below the screen", 2000, 1500, 500, 350, {kEnd, kEnd, 500, 350}},
        {"the largest numbers", INT_MAX, INT_MAX, INT_MAX, INT_MAX, {kEnd, kEnd, kWhole, kWhole}},
        {"the smallest numbers", INT_MIN, INT_MIN, INT_MIN, INT_MIN, {0, 0, kInit, kInit}},
        {"no size", 100, 50, 0, 0, {100, 50, kInit, kInit}},
        {"smaller than a user can make it", 100, 50, 5, 5, {100, 50, kInit, kInit}},
        {"larger than the work area", 10, 10, 5000, 4000, {0, 0, kWhole, kWhole}},
    };
    for (bool profile : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(profile ? "profile, " : "registry, ") + c.name);
            TestKey key;
            TestIni ini;
            const std::pair<const char*, int32_t> values[] = {
                {"Left", c.left}, {"Top", c.top}, {"Width", c.width}, {"Height", c.height}};
            for (const auto& [name, v] : values) {
                if (profile)
                    WritePrivateProfileStringA("Window", name, std::to_string(v).c_str(), ini.path.c_str());
                else
                    key.PutDword(name, v);
            }
            const Box shown = Restore(profile ? ini.name + "\\Window" : key.name);
            EXPECT_EQ(shown, Want(c.expect));
            Close();

            const Box stored = SavedPlace(profile, ini, key);
            EXPECT_EQ(stored, shown);
        }
    }
}

}  // namespace
