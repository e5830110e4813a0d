#pragma once

#include <windows.h>

#include <string>

#include "liba/Nocopy.h"
#include "skinner/pictures/Picture.h"
#include "skinner/drawing/Point.h"

namespace liba {
class ZipFile;
}

namespace skinner {

class BlitContext;
class Canvas;

// One loaded image with its optional mask, made once per cache key. An
// image comes from the skin archive or the folder that holds it; "_1"
// after the name gives a black-and-white mask, "_8" an alpha map, and
// "_x2" to "_x4" a variant drawn for that scale, without which the image
// is scaled when loaded.
class PictureRep : liba::Nocopy {
public:
    // Never fails as a call: without an image the record has no bitmap.
    explicit PictureRep(const PictureKey& key);
    ~PictureRep() { release_bitmaps(); }

    bool is_loaded() const { return display_image_ != nullptr; }
    // The image as found, before scaling at load.
    int width() const { return width_; }
    int height() const { return height_; }
    // The image as drawn; (0, 0) without one.
    const Point& display_size() const { return display_size_; }
    HBITMAP display_image() const { return display_image_; }
    HBITMAP display_mask() const { return display_mask_; }
    // The mask holds alpha values.
    bool alpha() const { return alpha_; }
    int scale() const { return scale_; }

    void draw(Canvas& canvas, const Point& begin, const Point& end, const Picture& picture) const;
    bool is_transparent_at(const Point& point, const Point& begin, const Point& end, const Picture& picture) const;
    // The corners copied, the edges and the centre stretched or tiled; a
    // destination narrower than the borders shrinks them evenly.
    void draw_nine_grid(const BlitContext& context, const Point& begin, const Point& end,
                        const Picture& picture) const;

private:
    bool load(const std::wstring& archive_path, const std::wstring& name);
    HBITMAP load_mask(const std::wstring& folder, liba::ZipFile& archive, const std::wstring& name, int depth) const;
    void scale(HDC screen, double factor);
    void release_bitmaps();

    int width_ = 0;
    int height_ = 0;
    HBITMAP display_image_ = nullptr;
    HBITMAP loaded_image_ = nullptr;
    HBITMAP display_mask_ = nullptr;
    HBITMAP loaded_mask_ = nullptr;
    bool alpha_ = false;
    int scale_;
    Point display_size_;
};

}
