/*
 * Compares the resources linked into this very program with their expected contents. For menus and
 * raw records the helpers below build the expected bytes from words and texts, so a comparison
 * covers the whole record, its length included. Bitmaps and the icon are also loaded through
 * Windows, which shows that their data can be used and not merely found.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The resources are linked into this program as into the finder.

namespace {

// Takes the name before the type, the reverse of FindResourceExW. A resource that is not found
// gives an empty vector, which the tests use to prove absence. The data belongs to the loaded
// module, so it is copied and nothing is freed.
std::vector<std::uint8_t> resource(const wchar_t* name, const wchar_t* type) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceExW(module, type, name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (!found) return {};
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
    return std::vector<std::uint8_t>(data, data + SizeofResource(module, found));
}

std::vector<std::uint8_t> resource(int id, const wchar_t* type) { return resource(MAKEINTRESOURCEW(id), type); }

std::vector<std::uint8_t> words(std::initializer_list<std::uint16_t> values) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t value : values) {
        // Low byte first: 40011 is 0x9C4B and becomes 4B 9C.
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return bytes;
}

std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint8_t> text(const char* narrow) {
    std::vector<std::uint8_t> bytes(narrow, narrow + strlen(narrow));
    // The closing zero is part of the record, so "Empty" takes 6 bytes.
    bytes.push_back(0);
    return bytes;
}

std::vector<std::uint8_t> wide_text(const char* narrow) {
    std::vector<std::uint8_t> bytes;
    for (const char* c = narrow;; ++c) {
        bytes.push_back(static_cast<std::uint8_t>(*c));
        bytes.push_back(0);
        // The check comes after the push, so the closing zero is stored as well: "New" gives 8
        // bytes. The high byte is always 0, so the text must be ASCII.
        if (!*c) return bytes;
    }
}

}

TEST(ProgramResources, ToolBarRecordsHoldOneEmptyButton) {
    for (std::uint16_t id = 117; id <= 121; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(resource(id, RT_MENU), words({0, 0, 0x80, 40011}) + wide_text("Empty"));
        EXPECT_EQ(resource(id, RT_RCDATA),
                  words({id, 1, 0xFFFE, 40011, 4, 0x10}) + text("Empty") + words({0}) + std::vector<std::uint8_t>{0});
    }
    // The ids on either side have no record, so the range is exactly 117 to 121.
    EXPECT_TRUE(resource(116, RT_RCDATA).empty());
    EXPECT_TRUE(resource(122, RT_RCDATA).empty());
}

TEST(ProgramResources, SoftKeyRecordsHoldTwoKeysTheSecondOpeningTheMenu) {
    for (std::uint16_t id = 1117; id <= 1121; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(resource(id, RT_MENU),
                  words({0, 0, 0x90}) + wide_text("Menu") + words({0x80, 40002}) + wide_text("New"));
        EXPECT_EQ(resource(id, RT_RCDATA), words({id, 2, 0xFFFE, 40000, 4, 0x10, 103, 0, 0xFFFF, 0xFFFE, 40001, 4,
                                                   0x18, 104, 0, 0}));
    }
    // No string table: the keys start without text.
    wchar_t* found = nullptr;
    // With a buffer size of 0 LoadStringW stores a pointer to the string itself and returns its
    // length; 0 means there is no string 103.
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 103, reinterpret_cast<wchar_t*>(&found), 0), 0);
}

TEST(ProgramResources, ToolBarStripsHoldSixImagesOf16And32Pixels) {
    // Each strip is six squares wide: 6 x 16 = 96 and 6 x 32 = 192.
    struct Case { int id; int width; int height; } cases[] = {{115, 96, 16}, {125, 192, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id));
        ASSERT_TRUE(bitmap);
        BITMAP info = {};
        GetObjectW(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        const std::vector<std::uint8_t> record = resource(c.id, RT_BITMAP);
        ASSERT_GE(record.size(), 40u);
        // A bitmap resource starts with its 40-byte info header, without a file header; the bit
        // count is at offset 14. It is read from the record because the loaded bitmap may take the
        // display's depth.
        EXPECT_EQ(record[14] | record[15] << 8, 24) << "bits per pixel";
        // Black drawing on white: each image has both, and its border column is white.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const int size = c.height;
        for (int image = 0; image < 6; ++image) {
            int black = 0, white = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    // Image 3 of the 32-pixel strip starts at column 96.
                    const COLORREF pixel = GetPixel(dc, image * size + x, y);
                    black += pixel == RGB(0, 0, 0);
                    white += pixel == RGB(255, 255, 255);
                }
            }
            EXPECT_GT(black, size) << "image " << image;
            // The two counts fill the square only if no pixel has a third colour.
            EXPECT_EQ(black + white, size * size) << "image " << image;
        }
        // A bitmap cannot be deleted while it is selected into a device context.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

TEST(ProgramResources, MarksTheProgramAsHighResolutionAware) {
    EXPECT_EQ(resource(L"HI_RES_AWARE", L"CEUX"), words({1}));
}

TEST(ProgramResources, IconHasEightImagesOfFourSizes) {
    const std::vector<std::uint8_t> group = resource(L"IDI_APPLICATION", RT_GROUP_ICON);
    // A header of 6 bytes and 8 entries of 14 make 118. The count is at offset 4; in an entry the
    // width is byte 0 and the bit count bytes 6 and 7.
    ASSERT_EQ(group.size(), 6u + 8 * 14);
    EXPECT_EQ(group[4], 8);
    std::vector<std::pair<int, int>> images;
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t* entry = group.data() + 6 + 14 * i;
        images.emplace_back(entry[0], entry[6] | entry[7] << 8);
    }
    EXPECT_EQ(images, (std::vector<std::pair<int, int>>{{16, 8}, {16, 24}, {32, 8}, {32, 24}, {44, 8}, {44, 24},
                                                        {64, 8}, {64, 24}}));
    // The group only lists the images; loading one shows that the image behind an entry can be
    // read.
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"IDI_APPLICATION", IMAGE_ICON, 32, 32, 0));
    EXPECT_TRUE(icon);
    DestroyIcon(icon);
}
