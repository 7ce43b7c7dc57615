#include <gtest/gtest.h>
#include <windows.h>

#include "runtime/Share.h"

namespace {

TEST(SharePlatform, FontSizeToHeightAsksTheScreenOnceAndKeepsTheAnswer) {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    ASSERT_GT(dpi, 0);

    ScreenResolution = 0;
    EXPECT_EQ(FontSizeToHeight(10), (10 * dpi + 36) / -72);
    EXPECT_EQ(ScreenResolution, dpi);
    // Agrees with the usual MulDiv form for the common sizes.
    for (int pt : {8, 9, 10, 12, 14}) EXPECT_EQ(FontSizeToHeight(pt), -MulDiv(pt, dpi, 72)) << pt;
    ScreenResolution = 0;
}

}  // namespace
