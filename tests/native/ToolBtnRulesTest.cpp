#include <gtest/gtest.h>

#include "elements/ToolBtnRules.h"
#include "ui/ToolbarText.h"

namespace {

TEST(ToolBtnText, ComposedFromCheckModeDropDownAndCaptions) {
    struct Case {
        // Mode 1 takes the checked caption and falls back to the plain one if that is empty; mode
        // 2 always takes the plain one. A mode above 2, tried here with 3, gives an empty text.
        uint8_t mode = 0, dropDown = 0;
        const char *caption, *checked, *text;
    } cases[] = {
        {.mode = 0, .caption = "Push", .checked = "Yes", .text = "Push"},
        {.mode = 1, .caption = "No", .checked = "Yes", .text = "+Yes"},
        {.mode = 1, .caption = "No", .checked = "", .text = "+No"},
        {.mode = 2, .caption = "No", .checked = "Yes", .text = "-No"},
        {.mode = 1, .dropDown = 1, .caption = "Print", .checked = "", .text = "^+Print"},
        {.mode = 2, .dropDown = 1, .caption = "Seting", .checked = "", .text = "^-Seting"},
        {.mode = 0, .dropDown = 1, .caption = "Print image", .checked = "", .text = "^Print image"},
        {.mode = 2, .caption = "", .checked = "", .text = "-"},  // becomes a separator
        {.mode = 3, .caption = "x", .checked = "", .text = ""},
        // only 1 means a drop-down
        {.mode = 0, .dropDown = 2, .caption = "x", .checked = "", .text = "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeButtonText(c.mode, c.dropDown, c.caption, c.checked), c.text)
            << int(c.mode) << " " << c.caption;
}

TEST(ToolbarText, MarksBecomeStyleAndState) {
    // Each mark is looked for once, in order, and what is left is the caption. "^+!G" loses all
    // three marks and leaves "G", but in "+^x" the place for "^" has passed, so it stays in the
    // text. A separator is the whole text "-"; in "^-" the same character is a check mark with no
    // caption.
    struct Case {
        const char* text;
        bool separator = false;
        uint8_t style = 0, state = 0;
        const char* rest;
    } cases[] = {
        {.text = "Push", .style = kBtnsAutoSize, .state = kStateEnabled, .rest = "Push"},
        {.text = "^Print", .style = kBtnsAutoSize | kBtnsDropDown, .state = kStateEnabled,
         .rest = "Print"},
        {.text = "-No", .style = kBtnsAutoSize | kBtnsCheck, .state = kStateEnabled, .rest = "No"},
        {.text = "+Yes", .style = kBtnsAutoSize | kBtnsCheck,
         .state = kStateEnabled | kStateChecked, .rest = "Yes"},
        {.text = "^+!G", .style = kBtnsAutoSize | kBtnsDropDown | kBtnsCheck | kBtnsGroup,
         .state = kStateEnabled | kStateChecked, .rest = "G"},
        // "!" only after a check mark
        {.text = "!x", .style = kBtnsAutoSize, .state = kStateEnabled, .rest = "!x"},
        {.text = "+^x", .style = kBtnsAutoSize | kBtnsCheck, .state = kStateEnabled | kStateChecked,
         .rest = "^x"},  // order matters
        {.text = "-", .separator = true, .style = 0, .state = 0, .rest = ""},
        {.text = "^-", .style = kBtnsAutoSize | kBtnsDropDown | kBtnsCheck, .state = kStateEnabled,
         .rest = ""},
        // one blank: no text
        {.text = " ", .style = kBtnsAutoSize, .state = kStateEnabled, .rest = ""},
        {.text = "  ", .style = kBtnsAutoSize, .state = kStateEnabled, .rest = "  "},
        {.text = "", .style = kBtnsAutoSize, .state = kStateEnabled, .rest = ""},
    };
    for (const Case& c : cases) {
        TButtonSpec b = ParseButtonText(c.text);
        EXPECT_EQ(b.separator, c.separator) << c.text;
        // For a separator only the flag counts, so style, state and text aren't compared.
        if (c.separator) continue;
        EXPECT_EQ(b.style, c.style) << c.text;
        EXPECT_EQ(b.state, c.state) << c.text;
        EXPECT_EQ(b.text, c.rest) << c.text;
    }
}

TEST(ToolBtnState, CaptionAndImageFollowTheStateOnlyWhenTheirSecondValueIsSet) {
    // A marker value, to show that a false return leaves the output alone. The caller can then
    // keep the caption it has.
    std::string text = "unset";
    EXPECT_FALSE(CaptionOfState(true, "No", "", text));
    EXPECT_EQ(text, "unset");
    ASSERT_TRUE(CaptionOfState(true, "No", "Yes", text));
    EXPECT_EQ(text, "Yes");
    ASSERT_TRUE(CaptionOfState(false, "No", "Yes", text));
    EXPECT_EQ(text, "No");

    int32_t image = 99;
    // -1 means there is no second image. 0 is a valid image index, so the call below does switch
    // to it.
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
    // Classes above 6 give back the second argument, here 24.
    EXPECT_EQ(IconPixelsOf(200, 24), 24);
}

}  // namespace

// The bench's buttons as Wine's toolbar lays them out: a frame of 7 around
// image and caption one above the other, 6 around them side by side;
// "MS Sans Serif" 13 high at 96 DPI, 20 at 144 (its largest), "MS Shell Dlg 2"
// 25 at 192.
TEST(ToolBtnHeight, The96DpiHeightScaledOrWhatTheContentNeeds) {
    struct Case {
        const char* what;
        bool below;
        int32_t frame;
        TButtonContent now, base;
        int dpi;
        int32_t want;
    } const cases[] = {
        {"Print image at 96", true, 7, {48, 13}, {48, 13}, 96, 68},
        {"Print image at 144", true, 7, {72, 20}, {48, 13}, 144, 102},
        {"Print image at 192", true, 7, {96, 25}, {48, 13}, 192, 136},
        {"Push at 192", true, 7, {48, 25}, {24, 13}, 192, 88},
        {"Screen clear at 144", false, 6, {48, 20}, {32, 13}, 144, 57},
        {"Screen clear at 192", false, 6, {64, 25}, {32, 13}, 192, 76},
        {"Setings folder at 192", false, 6, {48, 25}, {24, 13}, 192, 60},
        // A caption taller than the image beside it sets the height.
        {"tall caption beside", false, 6, {16, 25}, {8, 13}, 192, 38},
        // The caption wins where its face needs more than the scaled height.
        {"caption wins below", true, 7, {36, 40}, {24, 13}, 144, 83},
        {"caption wins beside", false, 6, {24, 40}, {16, 13}, 144, 46},
        // No caption: the image alone.
        {"no caption", true, 6, {96, 0}, {48, 0}, 192, 108},
        // At 96 DPI the toolbar's own height, whatever the base says.
        {"96 DPI", true, 7, {48, 13}, {48, 20}, 96, 68},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittedButtonHeight(c.below, c.frame, c.now, c.base, c.dpi), c.want) << c.what;
}
