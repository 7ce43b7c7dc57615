// The window work of the bench's start-up, counted per window: under Wine
// each placement, frame change and font is one or more round trips, and
// start-up is mostly them. Every window gets its place, styles and font at
// creation or in one placement, and shows once.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "runtime/Share.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/ElementClasses.h"
#include "tests/win/SchemaLists.h"
#include "tests/win/Support.h"

namespace {

std::string ClassOf(HWND h) {
    char name[64] = {};
    GetClassNameA(h, name, sizeof name);
    std::string s = name;
    // The common controls 6 classes carry their version.
    const size_t bang = s.rfind('!');
    return bang == std::string::npos ? s : s.substr(bang + 1);
}

class StartupWork : public ::testing::Test {
protected:
    void TearDown() override {
        schema.reset();
        ResetShare();
        Drain();
    }
    std::unique_ptr<TClassMainForm_5CA0380> schema;
};

TEST_F(StartupWork, EveryWindowIsPlacedAndGivenItsFontOnce) {
    ResetShare();
    ASSERT_EQ(Applet, nullptr);
    MessageCount count;
    schema = std::make_unique<TClassMainForm_5CA0380>();
    schema->MainForm->Run();
    const HWND form = schema->MainForm->Control->Handle();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form) != FALSE; }));
    Drain();

    // The application window stands where the form stands, as wide.
    const HWND app = Applet->Handle();
    RECT formRect{}, appRect{};
    GetWindowRect(form, &formRect);
    GetWindowRect(app, &appRect);
    EXPECT_TRUE(IsWindowVisible(app));
    EXPECT_EQ(appRect.left, formRect.left);
    EXPECT_EQ(appRect.top, formRect.top);
    EXPECT_EQ(appRect.right - appRect.left, formRect.right - formRect.left);

    // Each window's budget is its element's class's (kElementClasses): of
    // the element's own window, of one it makes inside it or beside it (the
    // application window is the form's), or of the splitter beside it.
    const std::vector<BenchElement> elements = BenchElements(*schema);
    const std::map<HWND, ElementWindow> owners = WindowOwners(elements);
    const BenchElement* formElement = owners.count(form) ? owners.at(form).element : nullptr;
    ASSERT_NE(formElement, nullptr);
    std::vector<HWND> windows{app, form};
    for (HWND h : WindowsUnder(form)) windows.push_back(h);
    ASSERT_GE(windows.size(), 20u);
    int checked = 0;
    for (HWND h : windows) {
        const std::string cls = ClassOf(h);
        char text[64] = {};
        GetWindowTextA(h, text, sizeof text);
        SCOPED_TRACE(cls + " \"" + text + "\"");
        const int placements = count.Of(h, WM_WINDOWPOSCHANGING), fonts = count.Of(h, WM_SETFONT);
        std::printf("%-16s %-18s placements %d, fonts %d\n", cls.c_str(), text, placements, fonts);

        // The element it belongs to, and which of its windows it is.
        const BenchElement* element = h == app ? formElement : nullptr;
        bool own = false, splitter = false;
        for (HWND up = h; !element && up && up != GetParent(form); up = GetParent(up)) {
            const auto found = owners.find(up);
            if (found == owners.end()) continue;
            element = found->second.element;
            own = up == h && !found->second.splitter;
            splitter = up == h && found->second.splitter;
        }
        ASSERT_NE(element, nullptr) << "a window of no element of the lists: " << cls << " \"" << text << "\"";
        const ElementClass* row = splitter ? nullptr : ClassRow(element->className);
        if (!splitter && !row) {
            SeenClass seen = SeenOf(element->window);
            if (own) seen.budget = {placements, fonts};
            ADD_FAILURE() << NoClassRow(element->className, seen);
            continue;
        }
        const OtherWindow kind = splitter ? kSplitter : own ? OtherWindow{row->window, row->budget} : row->other;
        ASSERT_TRUE(kind.windowClass && cls == kind.windowClass)
            << element->name << ": a window its row in kElementClasses does not have";
        EXPECT_LE(placements, kind.budget.placements) << element->name;
        EXPECT_LE(fonts, kind.budget.fonts) << element->name;
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(windows.size()));
}

}  // namespace
