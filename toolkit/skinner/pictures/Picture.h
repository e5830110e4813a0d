#pragma once

#include <string>

#include "skinner/drawing/Point.h"
#include "skinner/pictures/SharedCache.h"

namespace skinner {

class Canvas;
class PictureRep;

// Which image: one per skin file (or folder), base name and scale.
struct PictureKey {
    std::wstring archive_path;
    std::wstring name;
    int scale = 1;
};

// Scale first, then archive path, then name; strings by their UTF-16 units.
bool operator<(const PictureKey& a, const PictureKey& b);

using PictureCache = SharedCache<PictureKey, PictureRep>;
using PictureCacheUser = PictureCache::User;

// A shared handle to a cached image with the nine-grid geometry that says
// which part of it is drawn, which borders keep their size and whether the
// middle stretches or tiles. The points are in pixels of the image as
// drawn (already scaled) and are kept in order within it: source origin,
// inner begin, inner end and source end never decrease on either axis, so
// no border is negative.
class Picture {
public:
    // The empty picture: no image, all points (0, 0), tiling.
    Picture();
    // The whole image of the key as its middle.
    Picture(const std::wstring& archive_path, const std::wstring& name, bool stretch, int scale = 1);
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    ~Picture();

    // Drops the image; the geometry stays.
    void reset();

    // All four points at once, so that they can be put in order: the source
    // end is kept within the image, the origin within [0, source end] and
    // each inner point between the point before it and the source end.
    void set_geometry(const Point& source_origin, const Point& inner_begin, const Point& inner_end,
                      const Point& source_end);
    void set_stretch(bool stretch) { stretch_ = stretch; }

    const Point& source_origin() const { return source_origin_; }
    const Point& inner_begin() const { return inner_begin_; }
    const Point& inner_end() const { return inner_end_; }
    const Point& source_end() const { return source_end_; }
    bool stretch() const { return stretch_; }

    Point get_size() const { return source_end_ - source_origin_; }
    // Both borders together: the smallest size that shows them whole.
    Point get_border_size() const { return (inner_begin_ - source_origin_) + (source_end_ - inner_end_); }

    // Null for the empty picture.
    PictureRep* rep() const;

    void draw(Canvas& canvas, const Point& position, const Point& size) const;
    // True outside [position, position + size) and on transparent mask
    // pixels; an empty picture is transparent everywhere.
    bool is_transparent_at(const Point& point, const Point& position, const Point& size) const;

    // The source pixel a destination point shows; -1 on an axis outside.
    Point map_point(const Point& point, const Point& begin, const Point& end) const;
    // One axis of the map: x in [b, e) against origin o, inner begin p,
    // inner end q and source end s. The first border wins where both overlap.
    static int map_coordinate(int x, int b, int e, int o, int p, int q, int s, bool stretch);

private:
    PictureCacheUser user_;
    PictureCache::Handle entry_ = nullptr;
    Point source_origin_;
    Point inner_begin_;
    Point inner_end_;
    Point source_end_;
    bool stretch_ = false;
};

}
