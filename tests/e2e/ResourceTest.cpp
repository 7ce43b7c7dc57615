#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/Launch.h"

namespace {

// ToolBtn.exe's resources, read from the file as Windows would.
class Resources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loaded as data, the program's code does not run and its imports are not resolved, yet
        // resource calls accept the handle. On failure it stays null, which the icon tests check
        // first.
        module_ = LoadLibraryExA((ExeDir() + "ToolBtn.exe").c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    static void TearDownTestSuite() { FreeLibrary(module_); }
    static HMODULE module_;
};
HMODULE Resources::module_ = nullptr;

// The pixels of one icon image, drawn as 32-bit with alpha.
std::vector<uint32_t> Pixels(HICON icon, int size, bool& hasAlpha) {
    ICONINFO ii{};
    std::vector<uint32_t> px(size_t(size) * size);
    hasAlpha = false;
    if (!GetIconInfo(icon, &ii)) return {};
    BITMAPINFO bi{};
    // The negative height puts the top row first, so px[0] is the top left corner.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = GetDC(nullptr);
    BITMAP bm{};
    GetObject(ii.hbmColor, sizeof bm, &bm);
    int rows = GetDIBits(dc, ii.hbmColor, 0, size, px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete; the icon itself
    // stays with the caller of Pixels.
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    // An icon of another size gives an empty result, which the callers catch by comparing the
    // pixel count with size * size.
    if (rows != size || bm.bmWidth != size || bm.bmHeight != size) return {};
    for (uint32_t p : px) {
        uint32_t a = p >> 24;
        if (a > 0 && a < 255) hasAlpha = true;  // soft edges: real alpha, not a mask
    }
    return px;
}

// Loaded at any of the usual sizes, from an image of that size or the
// nearest one scaled, each icon shows its own picture with soft edges.
TEST_F(Resources, ThirteenDistinctIconsWithAlphaAtEveryUsualSize) {
    ASSERT_NE(module_, nullptr);
    for (int size : {16, 24, 32, 48}) {
        std::set<std::vector<uint32_t>> seen;
        for (int i = 0; i <= 12; ++i) {
            const std::string name = "ICON" + std::to_string(i);
            HICON icon = static_cast<HICON>(LoadImageA(module_, name.c_str(), IMAGE_ICON, size, size, 0));
            ASSERT_NE(icon, nullptr) << name << " at " << size;
            bool alpha = false;
            std::vector<uint32_t> px = Pixels(icon, size, alpha);
            DestroyIcon(icon);
            ASSERT_EQ(px.size(), size_t(size) * size) << name << " gives no " << size << " px icon";
            EXPECT_TRUE(alpha) << name << " at " << size;
            EXPECT_TRUE(seen.insert(px).second) << name << " looks like another icon at " << size;
        }
    }
}

// The images of icon group `name`: each one's edge as the group lists it,
// and its bytes.
std::vector<std::pair<int, std::string>> GroupImages(HMODULE module, const char* name) {
    std::vector<std::pair<int, std::string>> images;
    HRSRC group = FindResourceA(module, name, RT_GROUP_ICON);
    const auto* dir = static_cast<const BYTE*>(group ? LockResource(LoadResource(module, group)) : nullptr);
    if (!dir) return images;
    // A 6-byte header (reserved, type, count), then 14-byte entries: width,
    // height, colours, reserved, planes, bits per pixel, bytes, resource id.
    for (int i = 0; i < (dir[4] | dir[5] << 8); ++i) {
        const BYTE* e = dir + 6 + 14 * i;
        HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(e[12] | e[13] << 8), RT_ICON);
        const char* bits = image ? static_cast<const char*>(LockResource(LoadResource(module, image))) : nullptr;
        images.push_back({e[0] ? e[0] : 256, bits ? std::string(bits, SizeofResource(module, image)) : ""});
    }
    return images;
}

// Every image is stored as PNG where that is smaller than the bitmap with its
// mask, else as that bitmap; either loads as an icon of its own size that
// shows the picture: opaque in the middle, clear in the corner, in the
// picture's main colour.
TEST_F(Resources, ImagesArePngWhereSmallerAndLoadWithTheirPicture) {
    ASSERT_NE(module_, nullptr);
    enum Tint { kBlue, kRed, kYellow, kDark };
    const struct {
        const char* name;
        Tint tint;
    } kCases[] = {{"ICON0", kBlue}, {"ICON1", kRed}, {"ICON3", kYellow}, {"ICON9", kDark}, {"ICON10", kYellow}};
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    for (const auto& c : kCases) {
        const auto images = GroupImages(module_, c.name);
        ASSERT_FALSE(images.empty()) << c.name;
        for (const auto& [size, bits] : images) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size));
            ASSERT_GE(bits.size(), png.size());
            const size_t bitmap = sizeof(BITMAPINFOHEADER) + size_t(size) * size * 4 + (size + 31) / 32 * 4 * size;
            if (bits.substr(0, png.size()) == png) {
                EXPECT_LT(bits.size(), bitmap);
            } else {
                EXPECT_EQ(*reinterpret_cast<const DWORD*>(bits.data()), sizeof(BITMAPINFOHEADER));
                EXPECT_EQ(bits.size(), bitmap);
            }

            HICON icon = static_cast<HICON>(LoadImageA(module_, c.name, IMAGE_ICON, size, size, 0));
            ASSERT_NE(icon, nullptr);
            bool alpha = false;
            const std::vector<uint32_t> px = Pixels(icon, size, alpha);
            DestroyIcon(icon);
            ASSERT_EQ(px.size(), size_t(size) * size);
            EXPECT_EQ(px[size / 2 * size + size / 2] >> 24, 255u) << "opaque in the middle";
            EXPECT_EQ(px[0] >> 24, 0u) << "clear in the corner";
            // The mean colour of the opaque pixels.
            uint64_t r = 0, g = 0, b = 0, n = 0;
            for (uint32_t p : px) {
                if ((p >> 24) != 255) continue;
                r += (p >> 16) & 255;
                g += (p >> 8) & 255;
                b += p & 255;
                ++n;
            }
            ASSERT_GT(n, uint64_t(size) * size / 8);
            r /= n, g /= n, b /= n;
            switch (c.tint) {
            case kBlue:
                EXPECT_GT(b, r + 40);
                break;
            case kRed:
                EXPECT_GT(r, g + 40);
                EXPECT_GT(r, b + 40);
                break;
            case kYellow:
                EXPECT_GT(r, b + 60);
                EXPECT_GT(g, b + 40);
                break;
            case kDark:
                EXPECT_LT(r + g + b, 3u * 120);
                EXPECT_GT(g, r);
                break;
            }
        }
    }
}

TEST_F(Resources, NoIconNamedOkra) {
    EXPECT_EQ(LoadIconA(module_, "OKRA"), nullptr);
    // 14 is the type number of RT_GROUP_ICON, so this looks for the icon's directory directly.
    EXPECT_EQ(FindResourceA(module_, "OKRA", MAKEINTRESOURCEA(14)), nullptr);
}

TEST_F(Resources, ManifestAsksForCommonControlsSix) {
    // Type 24 is RT_MANIFEST, and id 1 is where Windows looks for a program's manifest when it
    // starts the process.
    HRSRC r = FindResourceA(module_, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(r, nullptr);
    const char* text = static_cast<const char*>(LockResource(LoadResource(module_, r)));
    // Resource data has no closing zero, so the length comes from SizeofResource.
    std::string manifest(text, SizeofResource(module_, r));
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
}

TEST_F(Resources, VersionInfoNamesTheProgram) {
    const std::string path = ExeDir() + "ToolBtn.exe";
    DWORD ignored = 0, size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data.data()));
    char* value = nullptr;
    UINT len = 0;
    // 040904B0 is the block for US English in Unicode. The returned pointer leads into data, which
    // must stay alive while value is used.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\FileDescription",
                               reinterpret_cast<void**>(&value), &len));
    EXPECT_STREQ(value, "ToolBtn v1.0 test");
    VS_FIXEDFILEINFO* fixed = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
    // The upper word of dwFileVersionMS is the major version number, so any 1.x passes.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1u);
}

}  // namespace
