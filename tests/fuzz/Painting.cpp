/*
 * Draws a picture at one fixed position in six sizes on a single surface, filled afresh each time
 * with a marker colour, and then looks for marker pixels lost outside the rectangle. The first
 * fault ends the check.
 */
#include "Painting.h"

#include "FuzzTarget.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/pictures/Picture.h"
#include "toolkit/TestImages.h"

using skinner::Point;

void check_painting(const skinner::Picture& picture, const std::string& what) {
    const int side = 100;
    const Point position(30, 30);
    const std::uint32_t untouched = 0x00FE01FE;
    // Smaller than the borders, about their size, larger, and thin.
    const Point sizes[] = {Point(10, 10), Point(3, 3), Point(40, 25), Point(1, 30), Point(37, 1), Point(0, 0)};
    TestSurface surface(side, side, untouched);
    for (const Point& size : sizes) {
        surface.fill(untouched);
        // The canvas is given the whole surface and not the picture's rectangle, so that stray
        // painting lands where it can be counted.
        skinner::Canvas canvas(surface.dc(), Point(0, 0), Point(side, side));
        picture.draw(canvas, position, size);
        // The mask's pixels are read where it has them; outside is transparent.
        for (const Point& at : {Point(0, 0), Point(size.x / 2, size.y / 2), Point(size.x - 1, size.y - 1)})
            picture.is_transparent_at(Point(position.x + at.x, position.y + at.y), position, size);
        if (!picture.is_transparent_at(Point(position.x - 1, position.y), position, size)) {
            report_fault(what + " is not transparent outside its rectangle");
            return;
        }
        // Changed pixels of the whole surface less those inside the rectangle. If 1003 changed and
        // 1000 of them lie within 40 x 25, 3 are outside; at 0 x 0 each changed pixel is.
        const int outside = surface.count_not(untouched, 0, 0, side, side) -
                            surface.count_not(untouched, position.x, position.y, position.x + size.x, position.y + size.y);
        if (outside > 0) {
            report_fault(what + " drawn at " + std::to_string(size.x) + " x " + std::to_string(size.y) + " painted " +
                         std::to_string(outside) + " pixels outside its rectangle");
            return;
        }
    }
}
