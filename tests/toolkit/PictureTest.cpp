/*
 * Checks how a picture turns destination points into source points, how it keeps its grid points,
 * and how Picture handles share cached images. The mapping tests work on plain numbers or on a
 * picture without an image. The cache tests write an 8 x 6 bitmap and look into
 * PictureCache::map() for entries and reference counts. That map exists only while some Picture
 * lives, so a test must hold one whenever it looks inside.
 */
#include <gtest/gtest.h>

#include "TestImages.h"
#include "skinner/pictures/Picture.h"
#include "skinner/pictures/PictureRep.h"
#include "support/TempFolder.h"

using skinner::Picture;
using skinner::PictureCache;
using skinner::PictureKey;
using skinner::Point;

namespace {

// An expected value of -1 means that x lies outside the destination.
struct MapCase {
    int x;
    bool stretch;
    int expected;
};

// Source origin 0, inner begin 4, inner end 12, source end 16.
int map(int x, int begin, int end, bool stretch) { return Picture::map_coordinate(x, begin, end, 0, 4, 12, 16, stretch); }

}

// The destination [100, 140) has borders of 4, which leaves 32 pixels for 8 source columns. At x =
// 120, 16 into the middle, stretching gives 4 + 16 * 8 / 32 = 8 and tiling 4 + 16 % 8 = 4. At x =
// 125 tiling gives 4 + 21 % 8 = 9.
TEST(PictureMap, NineGridAxis) {
    const MapCase cases[] = {
        {99, true, -1},  {140, false, -1}, {100, true, 0},  {104, true, 4},   {104, false, 4},
        {136, true, 12}, {139, false, 15}, {120, true, 8},  {120, false, 4},  {125, false, 9},
    };
    for (const MapCase& c : cases) {
        EXPECT_EQ(c.expected, map(c.x, 100, 140, c.stretch)) << "x=" << c.x << " stretch=" << c.stretch;
    }
}

// Two borders of 4 do not fit in 6. Offsets up to and including 4 count from the start, and offset
// 5 counts back from the end: 16 - (6 - 5) = 15. Drawing differs, as it shrinks both borders
// evenly.
TEST(PictureMap, DestinationNarrowerThanBothBordersServesTheFirstBorderFirst) {
    for (int offset = 0; offset <= 4; ++offset) EXPECT_EQ(offset, map(offset, 0, 6, true));
    EXPECT_EQ(15, map(5, 0, 6, true));
}

// Inner begin and inner end are both 4, so the middle is 0 wide and a remainder by its width would
// divide by zero.
TEST(PictureMap, TilingWithoutSourceMiddleGivesColumnZero) {
    EXPECT_EQ(0, Picture::map_coordinate(10, 0, 30, 0, 4, 4, 8, false));
}

TEST(PictureMap, PointMapsBothAxesAndMarksOutside) {
    Picture picture;
    picture.set_geometry(Point(0, 0), Point(4, 4), Point(12, 12), Point(16, 16));
    EXPECT_EQ(Point(4, 15), picture.map_point(Point(104, 139), Point(100, 100), Point(140, 140)));
    // The axes are mapped apart: x is outside and gives -1, while y still gives its own column 0.
    EXPECT_EQ(Point(-1, 0), picture.map_point(Point(99, 100), Point(100, 100), Point(140, 140)));
    // The last argument is a size here, where map_point takes an end point.
    EXPECT_TRUE(picture.is_transparent_at(Point(120, 120), Point(100, 100), Point(40, 40)));
}

TEST(PictureGeometry, SizesFromThePoints) {
    Picture picture;
    picture.set_geometry(Point(2, 1), Point(6, 4), Point(10, 8), Point(13, 9));
    EXPECT_EQ(Point(11, 8), picture.get_size());
    // Each sum is the first border plus the last: 6 - 2 and 13 - 10 across, 4 - 1 and 9 - 8 down.
    EXPECT_EQ(Point(4 + 3, 3 + 1), picture.get_border_size());
}

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { folder.write(L"n.bmp", bmp_file(TestImage(8, 6, 0x00FF00))); }
    std::wstring archive() const { return folder.file(L"skin.skin"); }
    // Gives 0 for a key without an entry. It needs a living Picture, as the map is null without
    // one.
    int references(const std::wstring& name, int scale = 1) const {
        auto found = PictureCache::map()->find(PictureKey{archive(), name, scale});
        return found == PictureCache::map()->end() ? 0 : found->second.references;
    }

    TempFolder folder;
};

TEST_F(PictureCacheTest, OneKeySharesOneImageUntilTheLastHandle) {
    Picture keep;  // keeps the cache alive for the checks
    skinner::PictureRep* image = nullptr;
    {
        Picture first(archive(), L"n", false);
        // Differs in the stretch flag only, which is kept per handle and is no part of the key.
        Picture second(archive(), L"n", true);
        image = first.rep();
        ASSERT_TRUE(image->is_loaded());
        EXPECT_EQ(image, second.rep());
        EXPECT_EQ(2, references(L"n"));
        EXPECT_EQ(Point(8, 6), first.get_size());
        EXPECT_TRUE(second.stretch());
        first.reset();
        EXPECT_EQ(1, references(L"n"));
        EXPECT_EQ(Point(8, 6), first.get_size()) << "reset keeps the geometry";
        EXPECT_EQ(nullptr, first.rep());
    }
    EXPECT_EQ(0u, PictureCache::map()->count(PictureKey{archive(), L"n", 1}));
}

// Windows finds n.bmp under either case, but the key compares names exactly, so "N" gets an image
// of its own.
TEST_F(PictureCacheTest, KeysDifferByScaleAndByCase) {
    Picture plain(archive(), L"n", false);
    Picture upper(archive(), L"N", false);
    Picture scaled(archive(), L"n", false, 2);
    EXPECT_NE(plain.rep(), upper.rep());
    EXPECT_NE(plain.rep(), scaled.rep());
    EXPECT_EQ(3u, PictureCache::map()->size());
}

TEST_F(PictureCacheTest, AssignmentCountsReferencesAndCopiesGeometry) {
    Picture a(archive(), L"n", false);
    Picture b(archive(), L"n", false);
    b.set_geometry(Point(1, 1), Point(1, 1), Point(8, 6), Point(8, 6));
    // Self-assignment must not lose the reference that the handle already holds.
    a = a;
    EXPECT_EQ(2, references(L"n"));
    // Both handles share one key, so a gives up one reference and takes one, and the count stays
    // at 2.
    a = b;
    EXPECT_EQ(2, references(L"n"));
    EXPECT_EQ(Point(1, 1), a.source_origin());

    Picture copy(a);
    EXPECT_EQ(3, references(L"n"));
    copy = Picture();
    EXPECT_EQ(2, references(L"n"));
    EXPECT_EQ(nullptr, copy.rep());
}

// A failed load still yields an image object, so is_loaded() and not a null check tells whether
// there is a bitmap.
TEST_F(PictureCacheTest, AFailedImageStaysCachedWithoutBitmap) {
    Picture missing(archive(), L"absent", false);
    ASSERT_NE(nullptr, missing.rep());
    EXPECT_FALSE(missing.rep()->is_loaded());
    EXPECT_EQ(Point(0, 0), missing.get_size());
    folder.write(L"absent.bmp", bmp_file(TestImage(2, 2, 0)));
    Picture again(archive(), L"absent", false);
    EXPECT_EQ(missing.rep(), again.rep());
    EXPECT_FALSE(again.rep()->is_loaded()) << "no second try while the entry lives";
}

TEST_F(PictureCacheTest, TheCacheGoesWithTheLastPicture) {
    { Picture picture(archive(), L"n", false); }
    EXPECT_EQ(nullptr, PictureCache::map());
}

// The image is 8 x 6. The source end is kept first, then each point between
// the one before it and the source end.
TEST_F(PictureCacheTest, PointsAreKeptInOrderWithinTheImage) {
    // In "out of range" the source end becomes (8, 6) first. Then -3 rises to 0, 70 falls to 6,
    // and the inner end (9, 5) becomes (8, 6), as its y may not lie before the inner begin's 6. In
    // the last case the source end (2, 1) is valid and pulls the other points down to itself.
    const struct {
        const char* name;
        Point given[4];
        Point kept[4];
    } cases[] = {
        {"in order", {Point(1, 1), Point(2, 2), Point(5, 4), Point(7, 5)},
         {Point(1, 1), Point(2, 2), Point(5, 4), Point(7, 5)}},
        {"out of range", {Point(-3, 2), Point(3, 70), Point(9, 5), Point(65535, 65535)},
         {Point(0, 2), Point(3, 6), Point(8, 6), Point(8, 6)}},
        {"inner begin before origin", {Point(4, 3), Point(1, 1), Point(6, 5), Point(8, 6)},
         {Point(4, 3), Point(4, 3), Point(6, 5), Point(8, 6)}},
        {"inner end before inner begin", {Point(0, 0), Point(6, 5), Point(2, 1), Point(8, 6)},
         {Point(0, 0), Point(6, 5), Point(6, 5), Point(8, 6)}},
        {"source end before the rest", {Point(5, 4), Point(6, 5), Point(7, 5), Point(2, 1)},
         {Point(2, 1), Point(2, 1), Point(2, 1), Point(2, 1)}},
    };
    for (const auto& c : cases) {
        Picture picture(archive(), L"n", false);
        picture.set_geometry(c.given[0], c.given[1], c.given[2], c.given[3]);
        EXPECT_EQ(c.kept[0], picture.source_origin()) << c.name;
        EXPECT_EQ(c.kept[1], picture.inner_begin()) << c.name;
        EXPECT_EQ(c.kept[2], picture.inner_end()) << c.name;
        EXPECT_EQ(c.kept[3], picture.source_end()) << c.name;
    }
}
