// Where a main form restored from a position store goes: the stored texts
// and bytes read as coordinates, and the place they make on a work area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TFormPlace {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TFormPlace& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

// Screen rectangle, right and bottom excluded.
struct TScreenArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A profile value as a coordinate: a decimal integer of 32 bits, an optional
// sign, blanks around it allowed. False for anything else (empty, other
// characters, too large), which leaves the coordinate as it was.
bool ProfileCoordinate(std::string_view text, int32_t& v);

// A registry value of 1 to 4 bytes as a coordinate, little-endian and
// zero-extended, whatever its type. False for a value with no bytes or more
// than 4.
bool RegistryCoordinate(const uint8_t* data, size_t size, int32_t& v);

// The place's rectangle, each edge clamped to the 32-bit range.
TScreenArea AreaOf(const TFormPlace& p);

// What a restored form should be, given the place read from a store (with
// the form's current values where nothing usable was stored), the place the
// form has now, and the work area of the monitor nearest to it: a size below
// the smallest one a user can drag (minWidth, minHeight) is no stored size
// and the current one stays; a size larger than the work area shrinks to it;
// then the form moves just far enough to lie wholly on the work area.
TFormPlace FitOnWorkArea(const TFormPlace& stored, const TFormPlace& current, const TScreenArea& work,
                         int32_t minWidth, int32_t minHeight);
