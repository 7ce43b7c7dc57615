#include <gtest/gtest.h>

#include "ui/PanelRules.h"

namespace {

TEST(PanelShades, EachChannelHalfwayToBlackAndToWhite) {
    struct Case {
        uint32_t rgb, dark, light;
    } cases[] = {
        {0xF0F0F0, 0x787878, 0xF7F7F7},  // the button face under Wine
        {0x000000, 0x000000, 0x7F7F7F},
        {0xFFFFFF, 0x7F7F7F, 0xFEFEFE},  // the low bit of each channel is dropped first
        {0x010101, 0x000000, 0x7F7F7F},
        {0x0000FF, 0x00007F, 0x7F7FFE},  // no carry from red into green
        {0xFF0000, 0x7F0000, 0xFE7F7F},  // nor from blue out of the colour
        {0x123456, 0x091A2B, 0x8899AA},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DarkShade(c.rgb), c.dark) << std::hex << c.rgb;
        EXPECT_EQ(LightShade(c.rgb), c.light) << std::hex << c.rgb;
    }
}

// The look a case of bevels and widths describes, in colour rgb.
template <class Case>
TPanelLook LookOf(const Case& k, uint32_t rgb) {
    TPanelLook look;
    look.rgb = rgb;
    look.bevelOuter = k.outer;
    look.bevelInner = k.inner;
    look.bevelWidth = k.bevel;
    look.borderWidth = k.border;
    return look;
}

TEST(PanelPaint, FramesFromTheEdgeInwardsThenTheInside) {
    const uint32_t c = 0x808080, dark = DarkShade(c), light = LightShade(c);
    TPanelLook look;
    look.rgb = c;
    look.bevelOuter = bvLowered;
    look.borderWidth = 1;
    look.bevelInner = bvRaised;
    look.bevelWidth = 2;
    const TPanelPaint p = PlanPanelPaint({0, 0, 20, 10}, look);
    const std::vector<TPanelFrame> want = {
        {{0, 0, 20, 10}, dark, light},  // outer, lowered: dark top-left
        {{1, 1, 19, 9}, dark, light},
        {{2, 2, 18, 8}, c, c},          // the border in the panel's own colour
        {{3, 3, 17, 7}, light, dark},   // inner, raised: light top-left
        {{4, 4, 16, 6}, light, dark},
    };
    EXPECT_EQ(p.frames, want);
    EXPECT_EQ(p.inside, (TRect{5, 5, 15, 5}));
}

// High contrast gives the bevels their shades; the border keeps the panel's
// colour, and each bevel kind still decides which shade goes top-left.
TEST(PanelPaint, GivenShadesReplaceTheColoursOwn) {
    const uint32_t face = 0x000000, light = 0xC0C0C0, dark = 0x808080;
    TPanelLook look;
    look.rgb = face;
    look.givenShades = true;
    look.light = light;
    look.dark = dark;
    look.bevelOuter = bvLowered;
    look.borderWidth = 1;
    look.bevelInner = bvRaised;
    look.bevelWidth = 1;
    const std::vector<TPanelFrame> want = {
        {{0, 0, 20, 10}, dark, light},
        {{1, 1, 19, 9}, face, face},
        {{2, 2, 18, 8}, light, dark},
    };
    EXPECT_EQ(PlanPanelPaint({0, 0, 20, 10}, look).frames, want);
    // Unset, the same light and dark are only fields: the colour's shades rule.
    look.givenShades = false;
    EXPECT_EQ(PlanPanelPaint({0, 0, 20, 10}, look).frames[0], (TPanelFrame{{0, 0, 20, 10}, DarkShade(face), LightShade(face)}));
}

TEST(PanelPaint, BevelKindsAndWidths) {
    const uint32_t c = 0xC0C0C0, dark = DarkShade(c), light = LightShade(c);
    struct Case {
        uint8_t outer, inner;
        int bevel, border;
        size_t frames;
        uint32_t firstTopLeft;
        int inset;
    } cases[] = {
        {bvNone, bvNone, 1, 0, 0, 0, 0},
        {bvNone, bvRaised, 1, 1, 2, c, 2},    // the child panel's look
        {bvRaised, bvNone, 1, 0, 1, light, 1},
        {bvLowered, bvNone, 3, 0, 3, dark, 3},
        {7, bvNone, 1, 0, 1, light, 1},       // any other value is raised
        {bvNone, bvNone, 1, 4, 4, c, 4},
        {bvRaised, bvRaised, 0, 0, 0, 0, 0},  // bevels of width 0 paint nothing
        {bvRaised, bvNone, 0x10002, 0, 2, light, 2},  // only the low 16 bits count
        {bvNone, bvNone, 1, 0x10001, 1, c, 1},
    };
    for (const Case& k : cases) {
        const TPanelLook look = LookOf(k, c);
        const TPanelPaint p = PlanPanelPaint({0, 0, 50, 40}, look);
        SCOPED_TRACE(testing::Message() << int(k.outer) << "/" << int(k.inner) << " bevel "
                                        << k.bevel << " border " << k.border);
        ASSERT_EQ(p.frames.size(), k.frames);
        if (k.frames) {
            EXPECT_EQ(p.frames[0].topLeft, k.firstTopLeft);
        }
        EXPECT_EQ(p.inside, (TRect{k.inset, k.inset, 50 - k.inset, 40 - k.inset}));
    }
}

// Widths beyond what the panel can hold, -1 among them (65,535 in the low 16
// bits): the frames stop where nothing is left inside.
TEST(PanelPaint, FramesStopWhereTheRectangleIsEmpty) {
    const uint32_t c = 0xC0C0C0, dark = DarkShade(c), light = LightShade(c);
    struct Case {
        TRect client;
        uint8_t outer, inner;
        int bevel, border;
        size_t frames;
        uint32_t lastTopLeft;
        TRect inside;
    } cases[] = {
        {{0, 0, 50, 40}, bvRaised, bvNone, -1, 0, 20, light, {20, 20, 30, 20}},
        {{0, 0, 50, 40}, bvNone, bvNone, 1, -1, 20, c, {20, 20, 30, 20}},
        {{0, 0, 50, 40}, bvLowered, bvRaised, -1, -1, 20, dark, {20, 20, 30, 20}},
        // The border fills what the outer bevel left; no inner bevel is painted.
        {{0, 0, 50, 40}, bvLowered, bvRaised, 5, 0xFFFF, 20, c, {20, 20, 30, 20}},
        {{0, 0, 50, 40}, bvNone, bvRaised, 0x7FFF, 18, 20, light, {20, 20, 30, 20}},
        {{0, 0, 9, 5}, bvRaised, bvRaised, -1, -1, 3, light, {3, 3, 6, 2}},
        {{0, 0, 1, 1}, bvRaised, bvNone, -1, 0, 1, light, {1, 1, 0, 0}},
        {{0, 0, 0, 0}, bvRaised, bvRaised, -1, -1, 0, 0, {0, 0, 0, 0}},
        {{10, 10, 10, 30}, bvNone, bvNone, 1, -1, 0, 0, {10, 10, 10, 30}},
    };
    for (const Case& k : cases) {
        const TPanelLook look = LookOf(k, c);
        SCOPED_TRACE(testing::Message() << k.client.Width() << "x" << k.client.Height() << " "
                                        << int(k.outer) << "/" << int(k.inner) << " bevel "
                                        << k.bevel << " border " << k.border);
        const TPanelPaint p = PlanPanelPaint(k.client, look);
        ASSERT_EQ(p.frames.size(), k.frames);
        if (k.frames) {
            EXPECT_EQ(p.frames.back().topLeft, k.lastTopLeft);
        }
        for (const TPanelFrame& f : p.frames) {
            EXPECT_GT(f.rect.Width(), 0);
            EXPECT_GT(f.rect.Height(), 0);
        }
        EXPECT_EQ(p.inside, k.inside);
    }
}

TEST(PanelSpacing, BevelsThatShowAndTheBorder) {
    struct Case {
        uint8_t outer, inner;
        int bevel, border, spacing;
    } cases[] = {
        {bvNone, bvNone, 1, 0, 0},
        {bvNone, bvRaised, 1, 1, 2},  // the child panel's: the element's Spacing replaces it
        {bvRaised, bvNone, 2, 0, 2},
        {bvLowered, bvRaised, 3, 2, 8},
        {bvNone, bvNone, 5, 3, 3},    // no bevel: its width does not count
        {bvRaised, bvRaised, 0x10001, 0x10000, 2},
    };
    for (const Case& k : cases) {
        TPanelLook look;
        look.bevelOuter = k.outer;
        look.bevelInner = k.inner;
        look.bevelWidth = k.bevel;
        look.borderWidth = k.border;
        EXPECT_EQ(PanelSpacing(look), k.spacing)
            << int(k.outer) << "/" << int(k.inner) << " " << k.bevel << " " << k.border;
    }
}

}  // namespace
