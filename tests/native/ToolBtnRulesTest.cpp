#include <gtest/gtest.h>

#include "elements/ToolBtnRules.h"
#include "ui/ToolbarText.h"

namespace {

TEST(ToolBtnText, ComposedFromCheckModeDropDownAndCaptions) {
    struct Case {
        uint8_t mode, dropDown;
        const char *caption, *checked, *text;
    } cases[] = {
        {0, 0, "Push", "Yes", "Push"},
        {1, 0, "No", "Yes", "+Yes"},
        {1, 0, "No", "", "+No"},
        {2, 0, "No", "Yes", "-No"},
        {1, 1, "Print", "", "^+Print"},
        {2, 1, "Seting", "", "^-Seting"},
        {0, 1, "Print image", "", "^Print image"},
        {2, 0, "", "", "-"},  // becomes a separator
        {3, 0, "x", "", ""},
        {0, 2, "x", "", "x"},  // only 1 means a drop-down
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeButtonText(c.mode, c.dropDown, c.caption, c.checked), c.text)
            << int(c.mode) << " " << c.caption;
}

TEST(ToolbarText, MarksBecomeStyleAndState) {
    struct Case {
        const char* text;
        bool separator;
        uint8_t style, state;
        const char* rest;
    } cases[] = {
        {"Push", false, kBtnsAutoSize, kStateEnabled, "Push"},
        {"^Print", false, kBtnsAutoSize | kBtnsDropDown, kStateEnabled, "Print"},
        {"-No", false, kBtnsAutoSize | kBtnsCheck, kStateEnabled, "No"},
        {"+Yes", false, kBtnsAutoSize | kBtnsCheck, kStateEnabled | kStateChecked, "Yes"},
        {"^+!G", false, kBtnsAutoSize | kBtnsDropDown | kBtnsCheck | kBtnsGroup,
         kStateEnabled | kStateChecked, "G"},
        {"!x", false, kBtnsAutoSize, kStateEnabled, "!x"},    // "!" only after a check mark
        {"+^x", false, kBtnsAutoSize | kBtnsCheck, kStateEnabled | kStateChecked, "^x"},  // order matters
        {"-", true, 0, 0, ""},
        {"^-", false, kBtnsAutoSize | kBtnsDropDown | kBtnsCheck, kStateEnabled, ""},
        {" ", false, kBtnsAutoSize, kStateEnabled, ""},       // one blank: no text
        {"  ", false, kBtnsAutoSize, kStateEnabled, "  "},
        {"", false, kBtnsAutoSize, kStateEnabled, ""},
    };
    for (const Case& c : cases) {
        TButtonSpec b = ParseButtonText(c.text);
        EXPECT_EQ(b.separator, c.separator) << c.text;
        if (c.separator) continue;
        EXPECT_EQ(b.style, c.style) << c.text;
        EXPECT_EQ(b.state, c.state) << c.text;
        EXPECT_EQ(b.text, c.rest) << c.text;
    }
}

TEST(ToolBtnState, CaptionAndImageFollowTheStateOnlyWhenTheirSecondValueIsSet) {
    std::string text = "unset";
    EXPECT_FALSE(CaptionOfState(true, "No", "", text));
    EXPECT_EQ(text, "unset");
    ASSERT_TRUE(CaptionOfState(true, "No", "Yes", text));
    EXPECT_EQ(text, "Yes");
    ASSERT_TRUE(CaptionOfState(false, "No", "Yes", text));
    EXPECT_EQ(text, "No");

    int32_t image = 99;
    EXPECT_FALSE(ImageOfState(true, 1, -1, image));
    EXPECT_EQ(image, 99);
    ASSERT_TRUE(ImageOfState(true, 1, 0, image));
    EXPECT_EQ(image, 0);
    ASSERT_TRUE(ImageOfState(false, 1, 0, image));
    EXPECT_EQ(image, 1);
}

TEST(IconSet, SizeClassesGiveEdgeLengths) {
    const uint8_t expected[7] = {16, 24, 32, 48, 64, 96, 128};
    for (uint8_t s = 0; s < 7; ++s) EXPECT_EQ(IconPixelsOf(s, 0), expected[s]);
    EXPECT_EQ(IconPixelsOf(7, 0), 0);    // unchanged: the platform then makes 32
    EXPECT_EQ(IconPixelsOf(200, 24), 24);
}

}  // namespace
