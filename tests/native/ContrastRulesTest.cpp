#include <gtest/gtest.h>

#include "ui/ContrastRules.h"

namespace {

// A picture from rows of characters: '.' the face, '#' the caption, 'i' an
// image pixel, each a colour of its own; `caption` is what '#' is drawn in.
TPixels Picture(const std::vector<std::string>& rows, uint32_t caption) {
    TPixels p{int(rows[0].size()), int(rows.size()), {}};
    for (const std::string& r : rows)
        for (char c : r) p.pixels.push_back(c == '#' ? caption : c == 'i' ? 0x3366CC : 0x808080);
    return p;
}

TEST(RecolourCaption, TheCaptionAndItsEtchedCopyOnTheFace) {
    const std::vector<std::string> rows = {
        "ii......",
        "ii.##...",
        "...#.#..",
        "........",
        "........",
    };
    const uint32_t face = 0x000000, text = 0x3FF23F;
    const TRecoloured r = RecolourCaption(Picture(rows, 0x000000), Picture(rows, 0xFFFFFF), face, text);
    // The caption's box and one pixel more right and down; the image beside stays out.
    EXPECT_EQ(r.area, (TRect{3, 1, 7, 4}));
    ASSERT_EQ(r.picture.width, 4);
    ASSERT_EQ(r.picture.height, 3);
    const std::vector<uint32_t> want = {
        text, text, face, face,  //
        text, face, text, face,  //
        face, face, face, face,
    };
    EXPECT_EQ(r.picture.pixels, want);
}

TEST(RecolourCaption, SmoothedEdgesKeepTheirCoverage) {
    // One pixel a quarter covered, one three quarters; each channel on its own.
    TPixels black{2, 1, {0x606060, 0x20BF40}}, white{2, 1, {0x9F9F9F, 0xDFFF80}};
    const uint32_t face = 0x000000, text = 0xFFFFFF;
    const TRecoloured r = RecolourCaption(black, white, face, text);
    ASSERT_EQ(r.picture.pixels.size(), 2u);
    EXPECT_EQ(r.picture.pixels[0], 0x3F3F3Fu);
    EXPECT_EQ(r.picture.pixels[1], 0xBF4040u);
}

TEST(RecolourCaption, NothingWhereThePicturesAgreeOrDoNotMatch) {
    const std::vector<std::string> rows = {"i..", "..i"};
    const struct {
        const char* name;
        TPixels a, b;
    } cases[] = {
        {"no caption", Picture(rows, 0), Picture(rows, 0xFFFFFF)},
        {"sizes differ", Picture({"#.."}, 0), Picture({"#...."}, 0xFFFFFF)},
        {"empty", TPixels{}, TPixels{}},
        {"too few pixels", TPixels{3, 3, {0, 1}}, TPixels{3, 3, {1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRecoloured r = RecolourCaption(c.a, c.b, 0, 0xFFFFFF);
        EXPECT_TRUE(r.picture.pixels.empty());
        EXPECT_EQ(r.area, TRect{});
    }
}

// The etched copy's extra pixel stops at the picture's edge.
TEST(RecolourCaption, AtTheEdgeTheAreaStaysInside) {
    const TRecoloured r = RecolourCaption(Picture({"..", ".#"}, 0), Picture({"..", ".#"}, 0xFFFFFF), 0, 0xFFFFFF);
    EXPECT_EQ(r.area, (TRect{1, 1, 2, 2}));
    EXPECT_EQ(r.picture.pixels, std::vector<uint32_t>{0xFFFFFF});
}

TEST(ArrowRows, HalfThePartWideOddAndCentred) {
    const struct {
        TRect part;
        std::vector<TRect> rows;
    } cases[] = {
        // Wine's arrow part at 96 DPI: its own arrow is these three rows.
        {{147, 177, 158, 208}, {{150, 191, 155, 192}, {151, 192, 154, 193}, {152, 193, 153, 194}}},
        {{0, 0, 12, 10}, {{3, 3, 8, 4}, {4, 4, 7, 5}, {5, 5, 6, 6}}},
        {{0, 0, 16, 9}, {{4, 2, 11, 3}, {5, 3, 10, 4}, {6, 4, 9, 5}, {7, 5, 8, 6}}},
        {{0, 0, 3, 3}, {{1, 1, 2, 2}}},
        {{0, 0, 2, 9}, {}},
        {{0, 0, 9, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part.Width() << "x" << c.part.Height());
        EXPECT_EQ(ArrowRows(c.part), c.rows);
    }
}

}  // namespace
