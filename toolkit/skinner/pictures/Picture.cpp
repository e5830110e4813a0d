/*
 * Orders cache keys, holds one counted reference to a cached image and turns destination points
 * into source pixels. The constructors and assignment take the reference; reset and the destructor
 * give it back. Drawing and hit tests go on to the shared PictureRep with this picture as an
 * argument, and the hit test comes back through map_point for the pixel to look at.
 */
#include "skinner/pictures/Picture.h"

#include <algorithm>
#include <limits>

#include "skinner/pictures/PictureRep.h"

namespace skinner {

bool operator<(const PictureKey& a, const PictureKey& b) {
    if (a.scale != b.scale) return a.scale < b.scale;
    if (int order = a.archive_path.compare(b.archive_path)) return order < 0;
    return a.name.compare(b.name) < 0;
}

Picture::Picture() = default;

Picture::Picture(const std::wstring& archive_path, const std::wstring& name, bool stretch, int scale)
    : entry_(PictureCache::acquire(PictureKey{archive_path, name, scale})), stretch_(stretch) {
    // A key whose image cannot be found still gets a record, of size 0 by 0, so rep() is not null
    // here.
    inner_end_ = source_end_ = Point(rep()->width(), rep()->height());
}

Picture::Picture(const Picture& other)
    : entry_(other.entry_),
      source_origin_(other.source_origin_),
      inner_begin_(other.inner_begin_),
      inner_end_(other.inner_end_),
      source_end_(other.source_end_),
      stretch_(other.stretch_) {
    PictureCache::add_reference(entry_);
}

Picture& Picture::operator=(const Picture& other) {
    // Releasing first is right only for a different entry: on self-assignment it would null
    // other.entry_ too and could free the record.
    if (entry_ != other.entry_) {
        PictureCache::release(entry_);
        entry_ = other.entry_;
        PictureCache::add_reference(entry_);
    }
    source_origin_ = other.source_origin_;
    inner_begin_ = other.inner_begin_;
    inner_end_ = other.inner_end_;
    source_end_ = other.source_end_;
    stretch_ = other.stretch_;
    return *this;
}

// The body runs before user_ is destroyed, so the map that release erases from still exists.
Picture::~Picture() { PictureCache::release(entry_); }

void Picture::reset() { PictureCache::release(entry_); }

PictureRep* Picture::rep() const { return entry_ ? entry_->second.rep : nullptr; }

// Geometry from a skin is not trusted: points out of order would make
// negative borders, which paint outside the destination.
void Picture::set_geometry(const Point& source_origin, const Point& inner_begin, const Point& inner_end,
                           const Point& source_end) {
    const int most = std::numeric_limits<int>::max();
    const Point limit = entry_ ? rep()->display_size() : Point(most, most);
    // The order matters: each clamp takes its bounds from the lines before it, so the lower never
    // exceeds the upper, as std::clamp requires. In an image 10 wide, origin -3, inner begin 7,
    // inner end 4 and source end 12 become 0, 7, 7 and 10.
    source_end_.x = std::clamp(source_end.x, 0, limit.x);
    source_end_.y = std::clamp(source_end.y, 0, limit.y);
    source_origin_.x = std::clamp(source_origin.x, 0, source_end_.x);
    source_origin_.y = std::clamp(source_origin.y, 0, source_end_.y);
    inner_begin_.x = std::clamp(inner_begin.x, source_origin_.x, source_end_.x);
    inner_begin_.y = std::clamp(inner_begin.y, source_origin_.y, source_end_.y);
    inner_end_.x = std::clamp(inner_end.x, inner_begin_.x, source_end_.x);
    inner_end_.y = std::clamp(inner_end.y, inner_begin_.y, source_end_.y);
}

void Picture::draw(Canvas& canvas, const Point& position, const Point& size) const {
    if (entry_) rep()->draw(canvas, position, position + size, *this);
}

bool Picture::is_transparent_at(const Point& point, const Point& position, const Point& size) const {
    return !entry_ || rep()->is_transparent_at(point, position, position + size, *this);
}

Point Picture::map_point(const Point& point, const Point& begin, const Point& end) const {
    return Point(map_coordinate(point.x, begin.x, end.x, source_origin_.x, inner_begin_.x, inner_end_.x,
                                source_end_.x, stretch_),
                 map_coordinate(point.y, begin.y, end.y, source_origin_.y, inner_begin_.y, inner_end_.y,
                                source_end_.y, stretch_));
}

int Picture::map_coordinate(int x, int b, int e, int o, int p, int q, int s, bool stretch) {
    if (x < b || x >= e) return -1;
    int offset = x - b;
    int span = e - b;
    int first = p - o;
    int last = s - q;
    if (offset <= first) return o + offset;
    if (offset >= span - last) return q + (offset - (span - last));
    // Here first < offset < span - last, so middle is at least 2 and can divide. With o 0, p 3, q
    // 7, s 10 and span 20, offset 10 gives 3 + 7 * 4 / 14 = 5 stretched and 3 + 7 % 4 = 6 tiled.
    int middle = span - last - first;
    if (stretch) return p + (offset - first) * (q - p) / middle;
    // An empty middle would make the remainder below divide by zero.
    if (q == p) return 0;
    return p + (offset - first) % (q - p);
}

}
