/*
 * Checks which skins fit a device, judged by the header alone. Headers are compiled from short
 * source texts and then passed to choose_scale, which picks a whole multiple, and to match_header,
 * which weighs kind, device letters and screen size and hands back a scale and a base size. The
 * two differ in strictness: the first settles for the closest multiple, the second wants an exact
 * one.
 */
#include <gtest/gtest.h>

#include "skinner/skin/SkinHeader.h"
#include "support/SkinSources.h"

using namespace skinner;

namespace {

// The byte buffer ends with this function, so the returned header must not depend on it.
SkinHeader header_of(const std::string& text) {
    std::vector<unsigned char> bytes = skin_sources::compile(text);
    return SkinHeader(bytes.data());
}

const char* const two_orientations = "kind Telvaro_2.0\ndevices SP\nscreen 240 320\nscreen 320 240\n";

}

TEST(SkinScale, ChoosesTheMultipleWithTheSmallestGap) {
    const SkinHeader header = header_of(two_orientations);
    // 480 x 700 takes 240 x 320 twice and leaves 60 rows. 720 x 1280 takes it three times, as four
    // times would be 960 wide. 200 x 300 is smaller than both entries and falls back to 1. 1200 x
    // 1600 would be an exact fifth multiple, but 4 is the highest scale expected.
    const struct {
        Point screen;
        int scale;
    } cases[] = {
        {{0, 0}, 1},      {{240, 320}, 1}, {{480, 640}, 2},  {{640, 480}, 2},  {{480, 700}, 2},
        {{720, 1280}, 3}, {{200, 300}, 1}, {{960, 1280}, 4}, {{1200, 1600}, 4}, {{320, 240}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(choose_scale(header, c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(choose_scale(header_of("kind k\n"), Point(480, 640)), 1) << "entry 0 of 0 x 0 fits any screen unscaled";
}

// Sizes near the top of the 32-bit range must not wrap into a fit.
TEST(SkinScale, HugeScreenSizesDoNotWrap) {
    // In 32 bits, 2147483648 doubled is 0, and four times 1073741824 by 1073741825 is 0 by 4. The
    // screen of 0 by 4 below is exactly that wrapped size, so a 32-bit product would report a fit.
    const SkinHeader header = header_of("kind k\nscreen 2147483648 2147483648\nscreen 1073741824 1073741825\n");
    EXPECT_EQ(choose_scale(header, Point(240, 320)), 1);
    int scale = 0;
    Point base;
    EXPECT_FALSE(match_header(header, L"", Point(0, 4), false, scale, base));
    EXPECT_FALSE(match_header(header, L"", Point(240, 320), false, scale, base));
}

TEST(SkinHeaderMatch, KindDeviceAndScreen) {
    // An empty kind accepts any skin, while a given one must match in case as well. 480 x 700 has
    // a scale of 2 in the test above but no fit here, since 480 x 640 is not the exact screen. A
    // single 240 x 320 entry does not serve 320 x 240. Without a screen entry any size fits, and
    // without a devices line both device types do.
    const struct {
        const char* source;
        const wchar_t* kind;
        Point screen;
        bool smartphone;
        bool fits;
        int scale;
    } cases[] = {
        {two_orientations, L"Telvaro_2.0", {240, 320}, true, true, 1},
        {two_orientations, L"Telvaro_2.0", {640, 480}, false, true, 2},
        {two_orientations, L"", {960, 1280}, true, true, 4},
        {two_orientations, L"Telvaro_2.0", {480, 700}, true, false, 1},
        {two_orientations, L"Telvaro_2.1", {240, 320}, true, false, 1},
        {two_orientations, L"telvaro_2.0", {240, 320}, true, false, 1},
        {two_orientations, L"Telvaro_2.0", {0, 0}, true, true, 1},
        {"kind Telvaro_2.0\nscreen 240 320\n", L"Telvaro_2.0", {320, 240}, true, false, 1},
        {"kind Telvaro_2.0\ndevices S\nscreen 240 320\n", L"Telvaro_2.0", {240, 320}, false, false, 1},
        {"kind Telvaro_2.0\ndevices S\nscreen 240 320\n", L"Telvaro_2.0", {240, 320}, true, true, 1},
        {"kind Telvaro_2.0\ndevices P\n", L"Telvaro_2.0", {123, 456}, false, true, 1},
        {"kind Telvaro_2.0\ndevices s\n", L"Telvaro_2.0", {240, 320}, true, false, 1},
    };
    for (const auto& c : cases) {
        int scale = 0;
        Point base(-1, -1);
        EXPECT_EQ(match_header(header_of(c.source), c.kind, c.screen, c.smartphone, scale, base), c.fits)
            << c.source << " on " << c.screen.x << "x" << c.screen.y;
        // The scale is compared only on a fit; the 1 in the refused rows is a filler.
        if (c.fits) {
            EXPECT_EQ(scale, c.scale) << c.source << " on " << c.screen.x << "x" << c.screen.y;
        }
    }
    int scale = 0;
    Point base;
    ASSERT_TRUE(match_header(header_of(two_orientations), L"", Point(640, 480), true, scale, base));
    // The base is the unscaled entry that matched: 320 x 240 at scale 2 gives 640 x 480.
    EXPECT_EQ(base, Point(320, 240));
    // The other arguments are the most permissive ones, so only the invalid header can cause the
    // refusal.
    EXPECT_FALSE(match_header(SkinHeader(), L"", Point(0, 0), true, scale, base)) << "no valid header";
}

TEST(SkinHeaderMatch, DevicesLetters) {
    const struct {
        const wchar_t* devices;
        // An empty string puts no limit on the device. Otherwise the capital letter may stand
        // anywhere, as in xSx, and small letters do not count.
        bool smartphone, pocket_pc;
    } cases[] = {{L"", true, true}, {L"S", true, false}, {L"P", false, true}, {L"SP", true, true},
                 {L"PS", true, true}, {L"sp", false, false}, {L"xSx", true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(devices_match(c.devices, true), c.smartphone) << c.devices;
        EXPECT_EQ(devices_match(c.devices, false), c.pocket_pc) << c.devices;
    }
}
