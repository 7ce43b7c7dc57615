#include <gtest/gtest.h>

#include <climits>

#include "ui/Dpi.h"

TEST(ScaleToDpi, RoundsAsMulDivAndHoldsTheBadDpisAtTheBase) {
    struct Case {
        int32_t v;
        int dpi;
        int32_t want;
    } const cases[] = {
        {838, 96, 838},     {838, 120, 1048},  {838, 144, 1257}, {838, 192, 1676},
        {25, 144, 38},      // 37.5: halves away from zero
        {-25, 144, -38},    {1, 144, 2},       {-1, 144, -2},    {3, 120, 4},  // 3.75
        {2, 120, 3},        // 2.5
        {7, 144, 11},       {0, 480, 0},       {4, 480, 20},
        // What no screen has is the base: nothing changes.
        {838, 0, 838},      {838, -144, 838},  {838, 47, 838},   {838, 481, 838},
        {838, INT_MAX, 838}, {838, INT_MIN, 838},
        // Never past int32: held at its ends, never wrapped to the other sign.
        {INT32_MAX, 480, INT32_MAX}, {INT32_MIN, 480, INT32_MIN},
        {INT32_MAX / 5 + 1, 480, INT32_MAX}, {INT32_MAX, 96, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleToDpi(c.v, c.dpi), c.want) << c.v << " at " << c.dpi;
}

TEST(ScaleBetween, GoingUpAndBackGivesEveryValueAgain) {
    // A form moved to a screen of more pixels and back again lands where it was.
    for (int dpi : {120, 144, 168, 192, 240, 288, 480})
        for (int32_t v = -300; v <= 3000; ++v)
            ASSERT_EQ(ScaleBetween(ScaleBetween(v, 96, dpi), dpi, 96), v) << v << " via " << dpi;
}

TEST(ScaleBetween, ScalesByTheRatioOfTheTwoDpis) {
    EXPECT_EQ(ScaleBetween(1257, 144, 96), 838);
    EXPECT_EQ(ScaleBetween(100, 144, 192), 133);  // 133.3
    EXPECT_EQ(ScaleBetween(100, 192, 144), 75);
    EXPECT_EQ(ScaleBetween(100, 0, 144), 150);    // an unreadable DPI is the base
    EXPECT_EQ(ScaleBetween(100, 144, 144), 100);
    EXPECT_EQ(ScaleBetween(INT32_MAX, 48, 480), INT32_MAX);
}

TEST(SaneDpi, KeepsWhatAScreenCanHave) {
    EXPECT_EQ(SaneDpi(48), 48);
    EXPECT_EQ(SaneDpi(480), 480);
    EXPECT_EQ(SaneDpi(144), 144);
    EXPECT_EQ(SaneDpi(0), 96);
    EXPECT_EQ(SaneDpi(-1), 96);
    EXPECT_EQ(SaneDpi(65535), 96);
}

TEST(FitAtDpi, TheBaseScaledOrWhatTheContentNeedsWhereThatIsMore) {
    struct Case {
        int32_t natural, base;
        int dpi;
        int32_t want;
    } const cases[] = {
        {23, 16, 144, 24},   // 16 scaled: the text stopped growing
        {23, 16, 192, 32},
        {28, 16, 192, 32},
        {40, 16, 192, 40},   // the content needs more: it has it
        {24, 16, 144, 24},
        {25, 17, 144, 26},   // 25.5 rounds as ScaleToDpi does
        // At 96 DPI, and where the DPI is none a screen has, what the content needs.
        {16, 16, 96, 16},    {12, 16, 96, 12},  {12, 16, 0, 12},  {12, 16, 1000, 12},
        {INT32_MAX, INT32_MAX, 480, INT32_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitAtDpi(c.natural, c.base, c.dpi), c.want) << c.natural << " / " << c.base << " at " << c.dpi;
}
