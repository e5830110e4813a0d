/*
 * Draws pictures made from tiny bitmaps onto a 40 x 30 surface and reads the pixels back, to check
 * grid mapping, tiling, masks, alpha, clipping and hit tests. The source regions have colours of
 * their own, so a pixel tells which part of the image it came from. Tests write their images into
 * a temporary folder, load them by name, set the grid points and draw through a canvas on the
 * surface. Filling the surface with one colour first lets count_not find paint that strayed. Two
 * tests at the end check the copied surface and the row table on their own.
 */
#include <gtest/gtest.h>

#include "TestImages.h"
#include "skinner/pictures/BlitContext.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/drawing/DibSurface.h"
#include "skinner/pictures/Picture.h"
#include "skinner/pictures/PictureRep.h"
#include "skinner/skin/RowTable.h"
#include "support/SkinSources.h"
#include "support/TempFolder.h"

using skinner::Canvas;
using skinner::Picture;
using skinner::Point;

namespace {

// Colours are 0xRRGGBB, the form in which the surface returns its pixels. GDI's RGB() keeps red in
// the low byte, so the two must not be mixed.
const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF, black = 0,
                    background = 0x123456;

// Nine regions of a 6 x 6 image with borders of 2; the middle column
// pair differs so that stretching and tiling can be told apart.
const std::uint32_t top_left = 0x100000, top = 0x200000, top_right = 0x300000, left = 0x400000,
                    centre_a = 0x500000, centre_b = 0x510000, right = 0x600000, bottom_left = 0x700000,
                    bottom = 0x800000, bottom_right = 0x900000;

// fill takes a begin corner and an end corner that is left out: (2, 2) to (3, 4) is column 2, rows
// 2 and 3. The nine fills cover the image without overlap.
TestImage nine_regions() {
    TestImage image(6, 6, 0);
    image.fill(0, 0, 2, 2, top_left).fill(2, 0, 4, 2, top).fill(4, 0, 6, 2, top_right);
    image.fill(0, 2, 2, 4, left).fill(2, 2, 3, 4, centre_a).fill(3, 2, 4, 4, centre_b).fill(4, 2, 6, 4, right);
    image.fill(0, 4, 2, 6, bottom_left).fill(2, 4, 4, 6, bottom).fill(4, 4, 6, 6, bottom_right);
    return image;
}

// The points are kept within the picture's image, so the picture must have been created with its
// image before this call.
void set_grid(Picture& picture, Point origin, Point inner_begin, Point inner_end, Point source_end, bool stretch) {
    picture.set_geometry(origin, inner_begin, inner_end, source_end);
    picture.set_stretch(stretch);
}

class Painting : public ::testing::Test {
protected:
    // Finds "name.bmp" beside the archive or inside test.skin, so a test must write its files
    // before it calls this. The picture starts unstretched.
    Picture folder_picture(const std::wstring& name, int scale = 1) const {
        return Picture(folder.file(L"test.skin"), name, false, scale);
    }

    TempFolder folder;
    // Must stay above the canvas, whose initialiser uses this surface's device context.
    TestSurface surface{40, 30, background};
    Canvas canvas{surface.dc(), Point(0, 0), Point(40, 30)};
};

}

TEST_F(Painting, NineGridStretchesOrTilesTheMiddle) {
    folder.write(L"n.bmp", bmp_file(nine_regions()));
    for (bool stretch : {true, false}) {
        surface.fill(background);
        Picture picture = folder_picture(L"n");
        set_grid(picture, Point(0, 0), Point(2, 2), Point(4, 4), Point(6, 6), stretch);
        // The borders take 2 pixels on each side, which leaves the middle [7, 19) x [7, 13).
        picture.draw(canvas, Point(5, 5), Point(16, 10));  // [5, 21) x [5, 15)

        EXPECT_EQ(top_left, surface.pixel(5, 5));
        EXPECT_EQ(top_left, surface.pixel(6, 6));
        EXPECT_EQ(top_right, surface.pixel(19, 5));
        EXPECT_EQ(bottom_left, surface.pixel(5, 14));
        EXPECT_EQ(bottom_right, surface.pixel(20, 14));
        EXPECT_EQ(top, surface.pixel(12, 6));
        EXPECT_EQ(bottom, surface.pixel(12, 13));
        EXPECT_EQ(left, surface.pixel(6, 9));
        EXPECT_EQ(right, surface.pixel(19, 10));
        // The middle is 12 wide: halves when stretched, alternate columns when tiled.
        EXPECT_EQ(centre_a, surface.pixel(7, 8));
        // Tiling repeats the two source columns from x = 7, so 8 is the second column, 17 is (17 -
        // 7) % 2 = 0, the first, and 18 the second. Stretched, each column covers six pixels: 7 to
        // 12, then 13 to 18.
        EXPECT_EQ(stretch ? centre_a : centre_b, surface.pixel(8, 8));
        EXPECT_EQ(stretch ? centre_b : centre_a, surface.pixel(17, 10));
        EXPECT_EQ(centre_b, surface.pixel(18, 10));
        EXPECT_EQ(0, surface.count_not(background, 0, 0, 40, 5)) << "nothing above";
        EXPECT_EQ(0, surface.count_not(background, 21, 0, 40, 30)) << "nothing right of the destination";
        EXPECT_EQ(0, surface.count_not(background, 0, 15, 40, 30)) << "nothing below";
    }
}

TEST_F(Painting, BordersShrinkEvenlyWhenTheyDoNotFit) {
    // Columns 0-3 the left border, 4 the middle, 5-8 the right border.
    TestImage image(9, 1, 0);
    // Column x has the colour 0x010000 * (x + 1), so a drawn pixel names its source column and
    // none of them is black.
    for (int x = 0; x < 9; ++x) image.at(x, 0) = 0x010000u * (x + 1);
    folder.write(L"n.bmp", bmp_file(image));
    // Each entry lists the source columns expected from left to right. The borders need 4 + 4 = 8
    // pixels. Width 6 gives each 3: the left one keeps its outer columns 0 to 2, the right one its
    // outer columns 6 to 8. At width 7 the odd pixel goes to the left border, and width 9 fits
    // exactly.
    struct Case {
        int width;
        std::vector<int> columns;
    } cases[] = {
        {6, {0, 1, 2, 6, 7, 8}},
        {7, {0, 1, 2, 3, 6, 7, 8}},
        {9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        surface.fill(background);
        Picture picture = folder_picture(L"n");
        set_grid(picture, Point(0, 0), Point(4, 0), Point(5, 1), Point(9, 1), true);
        picture.draw(canvas, Point(0, 0), Point(c.width, 1));
        for (int x = 0; x < c.width; ++x) {
            EXPECT_EQ(0x010000u * (c.columns[x] + 1), surface.pixel(x, 0)) << "width " << c.width << " x " << x;
        }
        // The first pixel past the destination must be untouched.
        EXPECT_EQ(background, surface.pixel(c.width, 0));
    }
}

// Skin geometry is not trusted: points out of order or outside the image
// still paint inside the destination only, for every target size.
TEST_F(Painting, GridPointsOutOfOrderOrRangeNeverPaintOutsideTheDestination) {
    // "n" is a plain bitmap and "a" has a white alpha map from the archive, so both ways of
    // drawing meet the same bad points.
    folder.write(L"n.bmp", bmp_file(nine_regions()));
    folder.write(L"test.skin", skin_sources::stored_zip({{"a.bmp", bmp_file(nine_regions())},
                                                         {"a_8.bmp", bmp_file(TestImage(6, 6, white))}}));
    const struct {
        const char* name;
        Point origin, inner_begin, inner_end, source_end;
    } cases[] = {
        {"inner begin before origin", Point(4, 4), Point(0, 0), Point(6, 6), Point(6, 6)},
        {"inner end before inner begin", Point(0, 0), Point(5, 5), Point(1, 1), Point(6, 6)},
        {"source end before inner end", Point(0, 0), Point(2, 2), Point(5, 5), Point(3, 3)},
        {"all reversed", Point(6, 6), Point(4, 4), Point(2, 2), Point(0, 0)},
        {"mixed per axis", Point(0, 5), Point(5, 0), Point(0, 6), Point(6, 1)},
        {"outside the image", Point(-5, -5), Point(-2, 9), Point(70, -3), Point(65535, 65535)},
        {"beyond the image", Point(9, 9), Point(10, 10), Point(11, 11), Point(12, 12)},
    };
    const Point position(10, 8);
    for (const auto& c : cases) {
        for (const wchar_t* name : {L"n", L"a"}) {
            for (bool stretch : {true, false}) {
                // The sizes include targets too small for the borders, a single column and a flat
                // strip. From (10, 8) the largest ends are x = 35 and y = 20, so the whole
                // destination lies on the surface.
                for (Point size : {Point(10, 10), Point(3, 3), Point(1, 12), Point(25, 2)}) {
                    surface.fill(background);
                    Picture picture = folder_picture(name);
                    set_grid(picture, c.origin, c.inner_begin, c.inner_end, c.source_end, stretch);
                    picture.draw(canvas, position, size);
                    const Point end = position + size;
                    // The two counts are equal only if no changed pixel lies outside the
                    // destination. How much is painted inside is left open, as some of these grids
                    // may have nothing to show.
                    EXPECT_EQ(surface.count_not(background, 0, 0, 40, 30),
                              surface.count_not(background, position.x, position.y, end.x, end.y))
                        << c.name << (name[0] == L'a' ? ", alpha" : "") << (stretch ? ", stretched" : ", tiled")
                        << ", " << size.x << " x " << size.y;
                }
            }
        }
    }
}

TEST_F(Painting, TilesAreCutAtTheEnd) {
    TestSurface source(5, 1);
    for (int x = 0; x < 5; ++x) SetPixel(source.dc(), x, 0, RGB(x + 1, 0, 0));
    skinner::BlitContext context(surface.dc(), source.dc(), nullptr);
    // Twelve pixels from a tile of five are two whole tiles and a piece of two: x = 3 to 7, 8 to
    // 12, then 13 and 14.
    context.tile(3, 2, 12, 1, 0, 0, 5, 1);
    for (int x = 0; x < 12; ++x) EXPECT_EQ(std::uint32_t((x % 5 + 1) << 16), surface.pixel(3 + x, 2)) << x;
    EXPECT_EQ(background, surface.pixel(15, 2));
    // A tile of width 0 would never advance along the row, so the call has to return without
    // drawing.
    context.tile(0, 5, 12, 1, 0, 0, 0, 1);
    EXPECT_EQ(0, surface.count_not(background, 0, 5, 40, 6)) << "an empty tile draws nothing";
}

TEST_F(Painting, OnePixelMiddlesAreFilledInOneColour) {
    // Scale 1: a 3 x 3 image with a one-pixel middle everywhere.
    TestImage image(3, 3, 0);
    // Later fills paint over earlier ones. The corners keep the colour of the top edge, so the
    // checks below for the bottom edge look at its middle.
    image.fill(0, 0, 3, 3, top).fill(0, 1, 1, 2, left).fill(2, 1, 3, 2, right).fill(1, 1, 2, 2, centre_a);
    image.fill(1, 2, 2, 3, bottom);
    folder.write(L"n.bmp", bmp_file(image));
    for (int scale : {1, 2}) {
        surface.fill(background);
        Picture picture = folder_picture(L"n", scale);
        const int k = scale;
        // Grid points count scaled pixels. At scale 2 the 3 x 3 image is 6 x 6, and its one-pixel
        // middle runs from 2 to 4.
        set_grid(picture, Point(0, 0), Point(k, k), Point(2 * k, 2 * k), Point(3 * k, 3 * k), false);
        picture.draw(canvas, Point(2, 2), Point(20, 12));
        EXPECT_EQ(left, surface.pixel(2, 8)) << scale;
        // The last column of the left border: x = 2 at scale 1 and x = 3 at scale 2. The middle
        // begins one further on.
        EXPECT_EQ(left, surface.pixel(2 + k - 1, 11)) << scale;
        EXPECT_EQ(centre_a, surface.pixel(2 + k, 11)) << scale;
        EXPECT_EQ(right, surface.pixel(21, 8)) << scale;
        EXPECT_EQ(top, surface.pixel(10, 2)) << scale;
        EXPECT_EQ(bottom, surface.pixel(10, 13)) << scale;
        EXPECT_EQ(centre_a, surface.pixel(10, 8)) << scale;
        EXPECT_EQ(centre_a, surface.pixel(2 + k, 2 + k)) << scale;
        // The last middle pixel, just inside the right and bottom borders: (20, 12) at scale 1 and
        // (19, 11) at scale 2.
        EXPECT_EQ(centre_a, surface.pixel(21 - k, 13 - k)) << scale;
        EXPECT_EQ(0, surface.count_not(background, 22, 0, 40, 30)) << scale;
        EXPECT_EQ(0, surface.count_not(background, 0, 14, 40, 30)) << scale;
    }
}

TEST_F(Painting, OnePixelMiddlesAtScaleTwoTakeOneSourcePixel) {
    // A variant drawn for scale 2 whose two-pixel middles are not flat.
    TestImage image(6, 6, bottom);
    // The inner line of each edge differs by one in colour, so a plain stretched copy would show
    // up at x = 1 or y = 1.
    image.fill(0, 2, 1, 4, left).fill(1, 2, 2, 4, left + 1);
    image.fill(2, 0, 4, 1, top).fill(2, 1, 4, 2, top + 1);
    image.fill(2, 2, 4, 4, centre_b).fill(2, 2, 3, 3, centre_a);
    // The "_x2" name supplies a bitmap already at scale 2, so its pixels are used as they are and
    // its uneven middles survive loading.
    folder.write(L"n_x2.bmp", bmp_file(image));
    Picture picture = folder_picture(L"n", 2);
    set_grid(picture, Point(0, 0), Point(2, 2), Point(4, 4), Point(6, 6), true);
    picture.draw(canvas, Point(0, 0), Point(12, 12));
    EXPECT_EQ(left, surface.pixel(0, 6));
    EXPECT_EQ(left, surface.pixel(1, 6)) << "both lines in the colour of the edge's first pixel";
    EXPECT_EQ(top, surface.pixel(6, 0));
    EXPECT_EQ(top, surface.pixel(6, 1));
    // Stretching the middle would bring in centre_b, which fills three of its four source pixels.
    EXPECT_EQ(0, surface.count_not(centre_a, 2, 2, 10, 10)) << "one fill from the middle's first pixel";
}

TEST_F(Painting, AMaskShowsTheImageWhereItIsWhite) {
    // Left half opaque red; right half transparent: white image, then blue.
    TestImage image(4, 2, red);
    // Where the mask is black the image is ANDed with the destination: green 0x00FF00 AND white
    // stays green, and AND blue 0x0000FF gives black.
    image.fill(2, 0, 4, 1, white).fill(2, 1, 4, 2, blue);
    TestImage mask(4, 2, white);
    mask.fill(2, 0, 4, 2, black);
    folder.write(L"n.bmp", bmp_file(image));
    folder.write(L"n_1.bmp", bmp_file(mask));
    surface.fill(green);
    Picture picture = folder_picture(L"n");
    picture.draw(canvas, Point(0, 0), Point(4, 2));
    EXPECT_EQ(red, surface.pixel(0, 0));
    EXPECT_EQ(red, surface.pixel(1, 1));
    EXPECT_EQ(green, surface.pixel(2, 0)) << "a white image pixel lets the destination through";
    EXPECT_EQ(black, surface.pixel(3, 1)) << "destination AND blue";

    // The one-colour shortcut leaves masked-out pixels alone.
    surface.fill(green);
    // Makes the middle the single pixel (2, 0), which is white under a black mask. A fill that
    // looked at the image alone would paint a white 5 x 5 block.
    set_grid(picture, Point(2, 0), Point(2, 0), Point(3, 1), Point(3, 1), false);
    picture.draw(canvas, Point(10, 10), Point(5, 5));
    EXPECT_EQ(0, surface.count_not(green, 0, 0, 40, 30));
}

TEST_F(Painting, AnAlphaMapBlendsOverTheCanvas) {
    // Alpha 0, 128, 255 and 1 in the columns of the "_8" map.
    TestImage mask(4, 1, 0);
    mask.at(1, 0) = 0x808080;
    mask.at(2, 0) = 0xFFFFFF;
    mask.at(3, 0) = 0x010101;
    folder.write(L"test.skin",
                 skin_sources::stored_zip({{"n.bmp", bmp_file(TestImage(4, 1, red | 0x80))}, {"n_8.bmp", bmp_file(mask)}}));
    surface.fill(0x000040);
    Picture picture = folder_picture(L"n");
    // Stops here if the map was not taken up, since the numbers below hold for blending only.
    ASSERT_TRUE(picture.rep()->alpha());
    picture.draw(canvas, Point(1, 1), Point(4, 1));
    EXPECT_EQ(0x000040u, surface.pixel(1, 1));
    // Red: (128 * 255) / 256; blue: (128 * 0x80 + 128 * 0x40) / 256.
    EXPECT_EQ(0x7F0060u, surface.pixel(2, 1));
    // The two weights add up to 256, so red is 255 * 255 / 256 = 254 and blue (255 * 0x80 + 1 *
    // 0x40) / 256 = 127, both rounded down.
    EXPECT_EQ(0xFE007Fu, surface.pixel(3, 1)) << "255 is not quite opaque";
    EXPECT_EQ(0x000040u, surface.pixel(4, 1)) << "(1 * 0x80 + 255 * 0x40) / 256";
    EXPECT_EQ(0, surface.count_not(0x000040, 5, 0, 40, 30));

    // The hit test reads the map and not the visible result: alpha 0 is transparent, while alpha 1
    // counts as opaque although drawing it changed nothing.
    EXPECT_TRUE(picture.is_transparent_at(Point(1, 1), Point(1, 1), Point(4, 1)));
    EXPECT_FALSE(picture.is_transparent_at(Point(2, 1), Point(1, 1), Point(4, 1)));
    EXPECT_FALSE(picture.is_transparent_at(Point(4, 1), Point(1, 1), Point(4, 1))) << "blue 1 is opaque";
}

TEST_F(Painting, DrawingKeepsToTheCanvasClip) {
    folder.write(L"n.bmp", bmp_file(TestImage(8, 8, red)));
    folder.write(L"test.skin", skin_sources::stored_zip({{"a.bmp", bmp_file(TestImage(8, 8, red))},
                                                         {"a_8.bmp", bmp_file(TestImage(8, 8, white))}}));
    for (const wchar_t* name : {L"n", L"a"}) {
        surface.fill(background);
        Picture picture = folder_picture(name);
        {
            // Limits drawing to [4, 6) x [4, 7), which is 2 * 3 = 6 pixels. The inner scope ends
            // the guard before the next picture is drawn.
            skinner::ClipGuard clip(canvas, Point(4, 4), Point(2, 3));
            picture.draw(canvas, Point(0, 0), Point(8, 8));
        }
        EXPECT_EQ(6, surface.count_not(background, 0, 0, 40, 30)) << name;
        EXPECT_NE(background, surface.pixel(5, 6)) << name;
    }
}

TEST_F(Painting, NothingIsDrawnWithoutAnImageOrArea) {
    folder.write(L"n.bmp", bmp_file(TestImage(4, 4, red)));
    Picture picture = folder_picture(L"n");
    // An empty width, a negative height, an image that failed to load and a picture without any
    // image must all be harmless to draw.
    picture.draw(canvas, Point(3, 3), Point(0, 4));
    picture.draw(canvas, Point(3, 3), Point(4, -1));
    folder_picture(L"missing").draw(canvas, Point(0, 0), Point(10, 10));
    Picture().draw(canvas, Point(0, 0), Point(10, 10));
    EXPECT_EQ(0, surface.count_not(background, 0, 0, 40, 30));
}

TEST_F(Painting, HitTestThroughTheMask) {
    TestImage mask(4, 4, white);
    mask.fill(0, 0, 2, 4, black);
    folder.write(L"n.bmp", bmp_file(TestImage(4, 4, red)));
    folder.write(L"n_1.bmp", bmp_file(mask));
    folder.write(L"plain.bmp", bmp_file(TestImage(4, 4, red)));
    Picture masked = folder_picture(L"n");
    masked.set_stretch(true);
    Picture plain = folder_picture(L"plain");
    // The stretched mask maps x = 13 to column (13 - 10) * 4 / 8 = 1, which is black and so
    // transparent, and x = 14 to column 2, which is white. Points outside [10, 18) are transparent
    // for both pictures.
    struct Case {
        Point point;
        bool masked, plain;
    } cases[] = {
        {Point(9, 10), true, true},    {Point(10, 9), true, true},    {Point(10, 10), true, false},
        {Point(13, 17), true, false},  {Point(14, 10), false, false}, {Point(17, 17), false, false},
        {Point(18, 12), true, true},   {Point(12, 18), true, true},
    };
    // [10, 18) x [10, 18): the 4 x 4 image stretched twice.
    for (const Case& c : cases) {
        EXPECT_EQ(c.masked, masked.is_transparent_at(c.point, Point(10, 10), Point(8, 8))) << c.point.x << "," << c.point.y;
        EXPECT_EQ(c.plain, plain.is_transparent_at(c.point, Point(10, 10), Point(8, 8))) << c.point.x << "," << c.point.y;
    }
    // A picture whose image failed to load still counts as solid, unlike a default Picture, which
    // PictureTest expects to be transparent.
    Picture missing = folder_picture(L"missing");
    EXPECT_FALSE(missing.is_transparent_at(Point(1, 1), Point(0, 0), Point(4, 4))) << "as an image without mask";
}

TEST(DibSurface, CopiesTheCanvasWithOpaqueAlpha) {
    TestSurface target(10, 10, 0x00336699);
    SetPixel(target.dc(), 3, 4, RGB(1, 2, 3));
    Canvas canvas(target.dc(), Point(0, 0), Point(10, 10));
    // Copies [2, 6) x [3, 7), so the pixel set at (3, 4) lands in row 1, column 1. Rows are
    // numbered from the top.
    skinner::DibSurface copy(canvas, Point(2, 3), Point(4, 4));
    ASSERT_EQ(Point(4, 4), copy.size());
    // GDI may hold drawing calls back in a batch, so it has to be flushed before the bitmap's
    // memory is read directly.
    GdiFlush();
    EXPECT_EQ(0xFF010203u, copy.row(1)[1]);
    EXPECT_EQ(0xFF336699u, copy.row(0)[0]);
    copy.row(0)[0] = 0xFF00FF00;
    // Only the copy's top left 2 x 2 pixels fit on the 10 x 10 target. Its changed first pixel
    // shows at (8, 8), and its pixel (1, 1) at (9, 9).
    copy.draw(canvas, Point(8, 8));
    EXPECT_EQ(green, target.pixel(8, 8));
    EXPECT_EQ(0x010203u, target.pixel(9, 9));
}

// The pointer passed is the start of the memory in both directions. With stride -8 and three rows,
// row 0 begins at (3 - 1) * 8 = 16 and each further row 8 bytes earlier; with stride 8 row 2 is
// the one at 16.
TEST(RowTable, NegativeStrideStartsAtTheLastRowInMemory) {
    unsigned char pixels[3 * 8] = {};
    skinner::RowTable rows;
    rows.set(pixels, 2, 3, -8);
    EXPECT_EQ(pixels + 16, rows[0]);
    EXPECT_EQ(pixels + 8, rows[1]);
    EXPECT_EQ(pixels, rows[2]);
    rows.set(pixels, 2, 3, 8);
    EXPECT_EQ(pixels + 16, rows[2]);
}
