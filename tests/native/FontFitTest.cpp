#include <gtest/gtest.h>

#include <climits>

#include "ui/FontFit.h"

namespace {

// Wine's bitmap "MS Sans Serif" (sseriff.fon), as its enumeration answers:
// cells of 13, 16 and 20 pixels with em heights of 11, 13 and 16.
const TFaceSizes kSansSerif{false, {{13, 11}, {16, 13}, {20, 16}}};
const TFaceSizes kScalable{true, {}};
const TFaceSizes kMissing{};

TEST(FontFit, ABitmapFaceGivesWayOnlyWhereItFallsMoreThanATenthShort) {
    struct Case {
        const char* what;
        int asked;
        const TFaceSizes& face;
        int crisp;
        bool short_;
    } const cases[] = {
        // 8 points at 96, 120 and 144 DPI: a size of its own each.
        {"8 pt at 96 DPI", -11, kSansSerif, -11, false},
        {"8 pt at 120 DPI", -13, kSansSerif, -13, false},
        {"8 pt at 144 DPI", -16, kSansSerif, -16, false},
        // Above its largest size the text stops growing.
        {"8 pt at 192 DPI", -21, kSansSerif, -16, true},
        {"8 pt at 168 DPI", -19, kSansSerif, -16, true},
        {"24 pt at 96 DPI", -32, kSansSerif, -16, true},
        // Between two sizes: the smaller, within a tenth or not.
        {"a tenth and less short", -17, kSansSerif, -16, false},
        {"just over a tenth short", -18, kSansSerif, -16, true},
        {"between the two smaller sizes", -12, kSansSerif, -11, false},
        // Below its smallest size it draws larger, never short.
        {"below the smallest", -8, kSansSerif, -11, false},
        {"one pixel", -1, kSansSerif, -11, false},
        // A positive height is a cell height, measured against the cells.
        {"cell 20", 20, kSansSerif, 20, false},
        {"cell 22", 22, kSansSerif, 20, false},
        {"cell 26", 26, kSansSerif, 20, true},
        // The face's own default size, a face that scales, a face not there.
        {"default height", 0, kSansSerif, 0, false},
        {"scalable", -21, kScalable, -21, false},
        {"scalable, huge", -400, kScalable, -400, false},
        {"missing", -21, kMissing, -21, false},
        // The ends of int: no overflow.
        {"INT_MIN", INT_MIN, kSansSerif, -16, true},
        {"INT_MAX", INT_MAX, kSansSerif, 20, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrispHeight(c.asked, c.face), c.crisp) << c.what;
        EXPECT_EQ(FallsShort(c.asked, c.face), c.short_) << c.what;
    }
}

TEST(FontFit, SizesThatMeanNothingAreLeftOut) {
    // A size of no height (a broken enumeration) is none.
    const TFaceSizes odd{false, {{0, 0}, {-5, -7}, {20, 16}}};
    EXPECT_EQ(CrispHeight(-21, odd), -16);
    EXPECT_EQ(CrispHeight(-8, odd), -16);
    const TFaceSizes none{false, {{0, 0}}};
    EXPECT_EQ(CrispHeight(-21, none), -21);
    EXPECT_FALSE(FallsShort(-21, none));
}

TEST(FontFit, TheOrderOfTheSizesDoesNotMatter) {
    const TFaceSizes reversed{false, {{20, 16}, {16, 13}, {13, 11}}};
    for (int asked : {-8, -11, -12, -13, -15, -16, -21, 13, 14, 19, 26})
        EXPECT_EQ(CrispHeight(asked, reversed), CrispHeight(asked, kSansSerif)) << asked;
}

}  // namespace
