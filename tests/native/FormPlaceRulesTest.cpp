/*
 * Checks how a form's stored place is read and fitted to the screen. Coordinates come in as text
 * or as raw bytes, and both readers return whether they took the value, leaving the caller's
 * variable alone when they refuse. Edges are then worked out from a place, and a stored place is
 * fitted to a work area, with the form's current size to fall back on. The tests share no state,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "elements/FormPlaceRules.h"

// Beside TFormPlace, where the failure messages look for it.
static std::ostream& operator<<(std::ostream& os, const TFormPlace& p) {
    // GoogleTest finds this through the namespace of the argument's type; inside the unnamed
    // namespace below it would not be found. {150, 40, 500, 350} prints as (150,40 500x350).
    return os << "(" << p.left << "," << p.top << " " << p.width << "x" << p.height << ")";
}

namespace {

TEST(ProfileCoordinate, OnlyWholeThirtyTwoBitDecimalNumbersCount) {
    // Length alone must not decide: 100000 zeros before 300 still give 300, while as many nines
    // are refused.
    const std::string longZeros = std::string(100000, '0') + "300";
    const std::string longDigits(100000, '9');
    struct Case {
        std::string text;
        bool taken = false;
        int32_t value = 0;
    } cases[] = {
        {.text = "300", .taken = true, .value = 300},
        {.text = "  -20\t", .taken = true, .value = -20},
        {.text = "+7", .taken = true, .value = 7},
        {.text = "2147483647", .taken = true, .value = INT32_MAX},
        {.text = "-2147483648", .taken = true, .value = INT32_MIN},
        {.text = longZeros, .taken = true, .value = 300},
        {.text = "2147483648"},
        {.text = "-2147483649"},
        {.text = "99999999999"},
        {.text = "4294967596"},  // 300 once wrapped: still too large
        {.text = longDigits},
        {.text = ""},
        {.text = "   "},
        {.text = "-"},
        {.text = "+"},
        {.text = "abc"},
        {.text = "12abc"},
        {.text = "1 2"},
        {.text = "0x10"},
        {.text = "--5"},
        {.text = "3.5"},
        {.text = std::string("1\0" "2", 3)},
        {.text = "\xff\xfe" "3"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, or a failure would print a text of 100000.
        SCOPED_TRACE(c.text.substr(0, 40));
        // No case expects 12345, so a refusal that still wrote to v would show.
        int32_t v = 12345;
        EXPECT_EQ(ProfileCoordinate(c.text, v), c.taken);
        EXPECT_EQ(v, c.taken ? c.value : 12345) << "a refused text leaves the value";
    }
}

TEST(RegistryCoordinate, OneToFourBytesLittleEndianZeroExtended) {
    // The first two bytes give 0x012C, which is 300. The fourth sets the top bit, so four bytes
    // read as a negative number. The rest make sizes 5 and 8 real buffers, which are refused, not
    // cut to four bytes.
    const std::vector<uint8_t> bytes = {0x2C, 0x01, 0x00, 0x80, 0x55, 0x66, 0x77, 0x88};
    struct Case {
        size_t size;
        bool taken = false;
        int32_t value = 0;
    } cases[] = {
        {.size = 0},
        {.size = 1, .taken = true, .value = 0x2C},
        {.size = 2, .taken = true, .value = 300},
        {.size = 3, .taken = true, .value = 300},
        {.size = 4, .taken = true, .value = int32_t(0x8000012Cu)},
        {.size = 5},
        {.size = 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Exactly the value's bytes, so that a read past them shows under ASan.
        std::vector<uint8_t> value(bytes.begin(), bytes.begin() + c.size);
        int32_t v = 12345;
        EXPECT_EQ(RegistryCoordinate(value.data(), value.size(), v), c.taken);
        EXPECT_EQ(v, c.taken ? c.value : 12345);
    }
    int32_t v = 1;
    // Four bytes is a size taken above, so the null pointer alone must cause the refusal.
    EXPECT_FALSE(RegistryCoordinate(nullptr, 4, v));
    EXPECT_EQ(v, 1);
}

TEST(AreaOf, EdgesSaturateInsteadOfOverflowing) {
    // Left plus width passes INT32_MAX and top plus -5 passes INT32_MIN; each edge stops at the
    // limit it would cross.
    const TScreenArea a = AreaOf({INT32_MAX, INT32_MIN, INT32_MAX, -5});
    EXPECT_EQ(a.left, INT32_MAX);
    EXPECT_EQ(a.right, INT32_MAX);
    EXPECT_EQ(a.top, INT32_MIN);
    EXPECT_EQ(a.bottom, INT32_MIN);
    const TScreenArea b = AreaOf({10, 20, 30, 40});
    // Right is left plus width, 10 + 30, so it lies one past the last column.
    EXPECT_EQ(b.right, 40);
    EXPECT_EQ(b.bottom, 60);
}

// A work area that does not start at 0, as beside a task bar on the left or
// on a second monitor.
TEST(FitOnWorkArea, TheFormEndsWhollyOnTheWorkAreaWithASaneSize) {
    const TScreenArea work{100, 30, 1380, 830};  // 1280 x 800
    const TFormPlace current{300, 200, 400, 300};
    // A stored size below these is replaced by the current one, not raised to them: 111 x 26 gives
    // 400 x 300.
    constexpr int32_t kMinW = 112, kMinH = 27;
    struct Case {
        const char* name;
        TFormPlace stored, fitted;
    } cases[] = {
        {"on the work area", {150, 40, 500, 350}, {150, 40, 500, 350}},
        {"the smallest size a user can drag", {150, 40, kMinW, kMinH}, {150, 40, kMinW, kMinH}},
        {"exactly the work area", {100, 30, 1280, 800}, {100, 30, 1280, 800}},
        {"left of it", {-20, 40, 500, 350}, {100, 40, 500, 350}},
        {"above it", {150, -7, 500, 350}, {150, 30, 500, 350}},
        {"sticking out right and below", {1000, 700, 500, 350}, {880, 480, 500, 350}},
        {"far off", {5000, 5000, 500, 350}, {880, 480, 500, 350}},
        {"far off the other way", {-5000, -5000, 500, 350}, {100, 30, 500, 350}},
        {"largest values", {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, {100, 30, 1280, 800}},
        {"smallest values", {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}, {100, 30, 400, 300}},
        {"zero size", {150, 40, 0, 0}, {150, 40, 400, 300}},
        {"negative size", {150, 40, -500, -1}, {150, 40, 400, 300}},
        {"just below the smallest size", {150, 40, kMinW - 1, kMinH - 1}, {150, 40, 400, 300}},
        {"larger than the work area", {0, 0, 3000, 2000}, {100, 30, 1280, 800}},
        {"wide, placed right", {900, 100, 1300, 300}, {100, 100, 1280, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is settled before the position. A width of 1300 is first cut to 1280, and only
        // then is left moved from 900 to 1380 - 1280 = 100.
        EXPECT_EQ(FitOnWorkArea(c.stored, current, work, kMinW, kMinH), c.fitted);
    }
}

TEST(FitOnWorkArea, ACurrentSizeOutsideTheRulesStillFits) {
    const TScreenArea work{0, 0, 1024, 768};
    // A schema may make a form smaller than a user could drag it: a stored
    // size that is no size keeps it.
    EXPECT_EQ(FitOnWorkArea({10, 10, 0, 5}, {10, 10, 50, 20}, work, 112, 27), (TFormPlace{10, 10, 50, 20}));
    // A form larger than the screen comes onto it.
    EXPECT_EQ(FitOnWorkArea({-50, -50, 0, 0}, {-50, -50, 2000, 1000}, work, 112, 27),
              (TFormPlace{0, 0, 1024, 768}));
    // A work area of nothing gives no size and the corner, no overflow.
    EXPECT_EQ(FitOnWorkArea({INT32_MAX, INT32_MIN, 500, 500}, {0, 0, 400, 300}, {5, 6, 5, 6}, 112, 27),
              (TFormPlace{5, 6, 0, 0}));
}

}  // namespace
