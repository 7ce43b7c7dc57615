// bench/size.sh's tables by unit, read from a linker map: a small map in ld's
// own layout with every kind of line the reader must take or leave, then the
// map of the measuring build when there is one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kRoot = TOOLBTN_ROOT;

// Long section names put the address, size and file on a line of their own;
// a member and its referrer share a line when the member's path is short (a
// library found by a relative path, here libgcc.a).
const char kMap[] = R"(Archive member included to satisfy reference by file (symbol)

/usr/lib/gcc/i686-w64-mingw32/12-posix/libstdc++.a(new_handler.o)
                              ui/libui.a(Form.cpp.obj) (std::nothrow)
libgcc.a(_udivdi3.o)          ui/libui.a(Dpi.cpp.obj) (__udivdi3)
/usr/i686-w64-mingw32/lib/libmsvcrt.a(lib32_libmsvcrt_common_a-sprintf.o)
                              ui/libui.a(Canvas.cpp.obj) (sprintf)
/usr/i686-w64-mingw32/lib/libmingwex.a(lib32_libmingwex_a-mingw_pformat.o)
                              /usr/i686-w64-mingw32/lib/libmsvcrt.a(lib32_libmsvcrt_common_a-sprintf.o) (__mingw_pformat)
ui/libui.a(Dpi.cpp.obj)       elements/libelements.a(zkToolBtn.cpp.obj) (ScaleToDpi(int, int))

Discarded input sections

 .text$_ZN8TControl4HideEv
                0x00000000       0x40 ui/libui.a(Control.cpp.obj)
 .rdata$zzz     0x00000000       0x18 /usr/i686-w64-mingw32/lib/crt2.o

Memory Configuration

Name             Origin             Length             Attributes
*default*        0x00000000         0xffffffff

Linker script and memory map

LOAD /usr/i686-w64-mingw32/lib/crt2.o
                0x00400000                        __image_base__ = 0x400000

.text           0x00401000      0x800
 *(.text)
 .text          0x00401000       0x40 /usr/i686-w64-mingw32/lib/crt2.o
                0x00401000                WinMainCRTStartup
 .text          0x00401040        0x0 ui/libui.a(Layout.cpp.obj)
 .text$_ZN8TControl7RealignEv
                0x00401040      0x2d4 ui/libui.a(ControlGeometry.cpp.obj)
                0x00401040                TControl::Realign()
 *fill*         0x00401314        0x4 
 .text$_ZN10TZKToolBtn4InitEv
                0x00401318      0x158 elements/libelements.a(zkToolBtn.cpp.obj)
                0x00401318                TZKToolBtn::Init()
 .text$_ZNSt6vectorIiSaIiEE9push_backERKi
                0x00401470       0x30 runtime/libruntime.a(Share.cpp.obj)
                0x00401470                std::vector<int, std::allocator<int> >::push_back(int const&)
 .text$_ZSt15get_new_handlerv
                0x004014a0       0x10 /usr/lib/gcc/i686-w64-mingw32/12-posix/libstdc++.a(new_handler.o)
                0x004014a0                std::get_new_handler()
 .text          0x004014b0      0x120 libgcc.a(_udivdi3.o)
                0x004014b0                __udivdi3
 .text          0x004015d0       0x30 /usr/i686-w64-mingw32/lib/libmingwex.a(lib32_libmingwex_a-mingw_pformat.o)
                0x004015d0                __mingw_pformat
 .text          0x00401600        0x8 /usr/i686-w64-mingw32/lib/libmsvcrt.a(lib32_libmsvcrt_common_a-sprintf.o)
                0x00401600                sprintf
 .text.startup._GLOBAL__sub_I_Main
                0x00401608       0x20 app/CMakeFiles/ToolBtn_size.dir/main.cpp.obj
                0x00401628                        ___CTOR_LIST__ = .
                0x00401628        0x4 LONG 0xffffffffffffffff
 *(.ctors)

.data           0x00402000      0x200
 .data          0x00402000       0x10 ui/libui.a(Control.cpp.obj)

.rdata          0x00403000      0x200
 .rdata$_ZTV8TControl
                0x00403000       0x40 ui/libui.a(Control.cpp.obj)
                0x00403000                vtable for TControl
 .rdata         0x00403040       0x10 /usr/i686-w64-mingw32/lib/libuuid.a(lib32_libuuid_a-oleacc-uuid.o)

.eh_frame       0x00404000      0x200
 *(.eh_frame*)
 .eh_frame      0x00404000       0x40 /usr/lib/gcc/i686-w64-mingw32/12-posix/libstdc++.a(new_handler.o)
 .eh_frame      0x00404040       0x84 libgcc.a(_udivdi3.o)

.bss            0x00405000       0x20
 .bss           0x00405000       0x20 ui/libui.a(Control.cpp.obj)
OUTPUT(ToolBtn.exe pei-i386)

Cross Reference Table

Symbol                                            File
TControl::Realign()                               ui/libui.a(ControlGeometry.cpp.obj)
                                                  elements/libelements.a(zkToolBtn.cpp.obj)
                                                  ui/libui.a(Splitter.cpp.obj)
__udivdi3                                         libgcc.a(_udivdi3.o)
                                                  ui/libui.a(Dpi.cpp.obj)
std::nothrow                                      /usr/lib/gcc/i686-w64-mingw32/12-posix/libstdc++.a(new_handler.o)
                                                  ui/libui.a(Form.cpp.obj)
)";

std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::string Units(const std::string& map) { return Run("bash '" + kRoot + "/bench/size.sh' --units '" + map + "'"); }

// The cells after NAME of the first table row that starts with it; empty when none does.
std::vector<std::string> Row(const std::string& table, const std::string& name) {
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("| " + name + " |", 0) != 0) continue;
        std::vector<std::string> cells;
        size_t at = 1;
        for (size_t bar; (bar = line.find(" |", at)) != std::string::npos; at = bar + 2) cells.push_back(line.substr(at + 1, bar - at - 1));
        cells.erase(cells.begin());
        return cells;
    }
    return {};
}

TEST(SizeTable, FixtureMapGivesEachUnitItsBytesFunctionsAndMembers) {
    const std::string map = testing::TempDir() + "size-fixture.map";
    std::ofstream(map) << kMap;
    const std::string out = Units(map);

    // unit: .text, of it std::, .rdata, .eh_frame, together, share (of 1,856).
    const std::vector<std::vector<std::string>> units = {
        {"ui", "724", "0", "64", "0", "788", "42.5%"},  // not the discarded Hide nor .data/.bss
        {"runtime", "48", "48", "0", "0", "48", "2.6%"},
        {"elements", "344", "0", "0", "0", "344", "18.5%"},
        {"schemas", "0", "0", "0", "0", "0", "0.0%"},
        {"app", "32", "0", "0", "0", "32", "1.7%"},
        {"C++ runtime", "16", "", "0", "64", "80", "4.3%"},
        {"C runtime", "408", "", "0", "132", "540", "29.1%"},
        {"other (libuuid.a)", "0", "", "16", "0", "16", "0.9%"},
        {"padding and linker data", "8", "", "0", "0", "8", "0.4%"},  // the fill and the list's LONG
        {"**all, linked without LTO**", "1,580", "48", "80", "196", "1,856 (1.8 KB)", ""},
    };
    for (const auto& want : units) EXPECT_EQ(Row(out, want[0]), std::vector<std::string>(want.begin() + 1, want.end())) << want[0] << "\n" << out;

    // Demangled, in their libraries, with the other objects of ours that use them.
    const std::vector<std::vector<std::string>> rows = {
        {"ui", "`TControl::Realign()`", "ControlGeometry.cpp", "724", "ui: Splitter.cpp; elements: zkToolBtn.cpp"},
        {"runtime", "`std::vector<int, std::allocator<int> >::push_back(int const&)`", "Share.cpp", "48", "-"},
        {"elements", "`TZKToolBtn::Init()`", "zkToolBtn.cpp", "344", "-"},
        {"app", "`_GLOBAL__sub_I_Main`", "main.cpp", "32", "-"},
        {"`std::vector<int, std::allocator<int> >::push_back(int const&)`", "runtime: Share.cpp", "48", "-"},
        // Members: what first pulled each in, and who of ours uses it, or, when
        // another member pulled it in, the first of ours up that chain.
        {"libstdc++.a(new_handler.o)", "80", "`std::nothrow`", "libui.a(Form.cpp.obj)", "ui: Form.cpp"},
        {"libgcc.a(_udivdi3.o)", "420", "`__udivdi3`", "libui.a(Dpi.cpp.obj)", "ui: Dpi.cpp"},
        {"crt2.o", "64", "(linked whole: the start-up's own)", "", "none: the runtime's own"},
        {"libmingwex.a(lib32_libmingwex_a-mingw_pformat.o)", "48", "`__mingw_pformat`",
         "libmsvcrt.a(lib32_libmsvcrt_common_a-sprintf.o)",
         "through libmsvcrt.a(lib32_libmsvcrt_common_a-sprintf.o): ui: Canvas.cpp for `sprintf`"},
        {"libmsvcrt.a(lib32_libmsvcrt_common_a-sprintf.o)", "8", "`sprintf`", "libui.a(Canvas.cpp.obj)", "ui: Canvas.cpp"},
    };
    for (const auto& want : rows) {
        std::string line = "|";
        for (const auto& cell : want) line += " " + cell + " |";
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
    }
    // A runtime's function is no library's; the empty and discarded are no one's.
    for (const char* absent : {"get_new_handler", "Hide", "Layout.cpp"})
        EXPECT_EQ(out.find(absent), std::string::npos) << absent << "\n" << out;
}

// The measuring build's own map, when the Windows tree has one: every library
// has its row and code, the C runtime too, and the units add up to the
// sections of the file beside the map. The C++ runtime has its row, which may
// be empty: the program takes nothing of it that it can do without.
TEST(SizeTable, MeasuringBuildsMapHasEveryLibrary) {
    const std::string map = kRoot + "/build/win/size/ToolBtn.map";
    struct stat st;
    if (stat(map.c_str(), &st) != 0) GTEST_SKIP() << "no " << map << " (the Windows tree is not built)";
    const std::string out = Units(map);
    for (const char* unit : {"ui", "runtime", "elements", "schemas", "app", "C++ runtime", "C runtime"}) {
        const auto row = Row(out, unit);
        ASSERT_EQ(row.size(), 6u) << unit << "\n" << out;
        std::string text = row[0];
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
        if (std::string(unit) != "C++ runtime") {
            EXPECT_GT(std::stol(text), 0) << unit << " has no code";
        }
    }
    EXPECT_EQ(out.find("not read whole"), std::string::npos) << out;
    for (const char* table : {"### The 10 largest functions of each library", "### The C++ runtime:", "### The C runtime:"})
        EXPECT_NE(out.find(table), std::string::npos) << table;
}

}  // namespace
