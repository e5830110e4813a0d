#include <gtest/gtest.h>

#include "skinner/controls/Container.h"

using skinner::Anchor;
using skinner::Container;

// One axis of a child placed by its anchor when the container's area changes
// from the design size D to N.
TEST(AnchorLayout, PlacesOneAxis) {
    const struct {
        Anchor anchor;
        int origin, n, d, p, s;
        int position, size;
    } cases[] = {
        // 240 grows to 320, child at 100 of width 40.
        {skinner::MIN_SIDE, 0, 320, 240, 100, 40, 100, 40},
        {skinner::MAX_SIDE, 0, 320, 240, 100, 40, 180, 40},
        {skinner::RATIO, 0, 320, 240, 100, 40, 133, 53},
        {skinner::CENTER, 0, 320, 240, 100, 40, 140, 40},
        {skinner::BOTH_SIDE, 0, 320, 240, 100, 40, 100, 120},
        // The origin is added to each.
        {skinner::MIN_SIDE, 7, 320, 240, 100, 40, 107, 40},
        {skinner::MAX_SIDE, 7, 320, 240, 100, 40, 187, 40},
        {skinner::RATIO, 7, 320, 240, 100, 40, 140, 53},
        {skinner::CENTER, 7, 320, 240, 100, 40, 147, 40},
        // Truncation toward zero, not down.
        {skinner::RATIO, 0, 200, 240, -31, 40, -25, 32},
        // An odd design size halves to 20.
        {skinner::CENTER, 0, 200, 100, 10, 41, 40, 41},
        // Without a design size RATIO and CENTER stay at O + p with their size.
        {skinner::RATIO, 5, 200, 0, 10, 30, 15, 30},
        {skinner::CENTER, 5, 200, 0, 10, 30, 15, 30},
        {skinner::BOTH_SIDE, 5, 200, 0, 10, 30, 15, 230},
        // Shrinking.
        {skinner::MAX_SIDE, 0, 200, 240, 200, 40, 160, 40},
        {skinner::BOTH_SIDE, 0, 200, 240, 0, 240, 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " O " << c.origin << " N " << c.n << " D " << c.d
                                        << " p " << c.p << " s " << c.s);
        EXPECT_EQ(Container::anchor_coordinate(c.anchor, c.origin, c.n, c.d, c.p, c.s), c.position);
        EXPECT_EQ(Container::anchor_size(c.anchor, c.n, c.d, c.p, c.s), c.size);
    }
}

// The far edge of a RATIO child is O + N (s + p) / D exactly.
TEST(AnchorLayout, RatioEndsAtTheScaledFarEdge) {
    for (int p = -50; p <= 50; p += 7) {
        for (int s = 0; s < 60; s += 11) {
            const int x = Container::anchor_coordinate(skinner::RATIO, 3, 320, 240, p, s);
            const int w = Container::anchor_size(skinner::RATIO, 320, 240, p, s);
            EXPECT_EQ(x + w, 3 + 320 * (s + p) / 240) << p << " " << s;
        }
    }
}

TEST(AnchorLayout, NamesAreComparedExactly) {
    EXPECT_EQ(skinner::anchor_from_name(L"RATIO"), skinner::RATIO);
    EXPECT_EQ(skinner::anchor_from_name(L"BOTH_SIDE"), skinner::BOTH_SIDE);
    EXPECT_EQ(skinner::anchor_from_name(L"MAX_SIDE"), skinner::MAX_SIDE);
    EXPECT_EQ(skinner::anchor_from_name(L"CENTER"), skinner::CENTER);
    EXPECT_EQ(skinner::anchor_from_name(L"ratio"), skinner::MIN_SIDE);
    EXPECT_EQ(skinner::anchor_from_name(L"RATIO "), skinner::MIN_SIDE);
    EXPECT_EQ(skinner::anchor_from_name(L""), skinner::MIN_SIDE);
}
