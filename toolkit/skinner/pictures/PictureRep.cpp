/*
 * Finds the bitmaps for a cache key and brings them to the requested scale. load fills the loaded_
 * bitmaps; the constructor then either swaps them into the display_ ones or has scale build those
 * from them, so that afterwards only display_ bitmaps remain. Either step may fail, and then the
 * record simply has no image. Deleting through delete_bitmap nulls the handle, which keeps a later
 * cleanup from freeing a bitmap twice.
 */
#include "skinner/pictures/PictureRep.h"

#include "liba/Text.h"
#include "liba/ZipFile.h"
#include "os/Log.h"
#include "os/Path.h"
#include "skinner/drawing/HDCSelector.h"
#include "skinner/pictures/ImageLoader.h"
#include "skinner/drawing/ScreenDC.h"

using liba::operator<<;

namespace skinner {

namespace {

const int depth_of_screen = 0;
const int alpha_depth = 24;

BITMAP bitmap_info(HBITMAP bitmap) {
    // Zeroed first, so a handle that GetObjectW rejects reads as a bitmap of 0 by 0.
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    return info;
}

Point bitmap_size(HBITMAP bitmap) {
    BITMAP info = bitmap_info(bitmap);
    return Point(info.bmWidth, info.bmHeight);
}

void delete_bitmap(HBITMAP& bitmap) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
}

void stretch_copy(HDC screen, HBITMAP from, HBITMAP to, const Point& source, const Point& target) {
    HDCSelector source_dc(screen, from);
    HDCSelector target_dc(screen, to);
    StretchBlt(target_dc, 0, 0, target.x, target.y, source_dc, 0, 0, source.x, source.y, SRCCOPY);
}

}

PictureRep::PictureRep(const PictureKey& key) : scale_(key.scale) {
    // At scale 2 the name "icon" is first tried as "icon_x2", whose masks are then "icon_x2_1" and
    // "icon_x2_8"; only without it is plain "icon" loaded and enlarged.
    if (scale_ != 1 && load(key.archive_path, key.name + L"_x" + std::to_wstring(scale_))) {
        std::swap(display_image_, loaded_image_);
        std::swap(display_mask_, loaded_mask_);
    } else if (load(key.archive_path, key.name)) {
        if (scale_ == 1) {
            std::swap(display_image_, loaded_image_);
            std::swap(display_mask_, loaded_mask_);
        } else {
            // The temporary ScreenDC lives until the call returns, long enough for both copies.
            scale(ScreenDC(), scale_);
        }
    }
    // Without an image the size stays (0, 0), and Picture::set_geometry then clamps every point to
    // zero.
    if (display_image_) display_size_ = bitmap_size(display_image_);
}

bool PictureRep::load(const std::wstring& archive_path, const std::wstring& name) {
    const std::wstring path = os::path_expand(archive_path);
    const std::wstring folder = os::path_directory(path);
    liba::ZipFile archive(path);
    // The image has to come first, since load_mask compares sizes with loaded_image_.
    load_image(name, folder, archive, depth_of_screen, loaded_image_);
    if (!loaded_image_) return false;
    loaded_mask_ = load_mask(folder, archive, name + L"_1", depth_of_screen);
    // A "_1" mask of the wrong size came back null, so it too leads on to the "_8" map; alpha_ is
    // set only when that map is kept.
    if (!loaded_mask_) {
        loaded_mask_ = load_mask(folder, archive, name + L"_8", alpha_depth);
        alpha_ = loaded_mask_ != nullptr;
    }
    Point size = bitmap_size(loaded_image_);
    width_ = size.x;
    height_ = size.y;
    return true;
}

// A mask of another size than its image would be read past its end.
HBITMAP PictureRep::load_mask(const std::wstring& folder, liba::ZipFile& archive, const std::wstring& name,
                              int depth) const {
    HBITMAP mask = nullptr;
    load_image(name, folder, archive, depth, mask);
    if (mask && !(bitmap_size(mask) == bitmap_size(loaded_image_))) {
        os::log() << L"PictureRep: mask {" << name << L"} differs in size from its image, dropped\n";
        delete_bitmap(mask);
    }
    return mask;
}

// Without room for the scaled bitmaps the record has no image.
void PictureRep::scale(HDC screen, double factor) {
    const BITMAP image = bitmap_info(loaded_image_);
    os::log() << L"bmp: Width=" << static_cast<int>(image.bmWidth) << L" Height=" << static_cast<int>(image.bmHeight)
              << L" bmBitsPixel=" << static_cast<int>(image.bmBitsPixel) << L" bmPlanes="
              << static_cast<int>(image.bmPlanes) << L"\n";
    const Point source(image.bmWidth, image.bmHeight);
    const Point target(static_cast<int>(source.x * factor), static_cast<int>(source.y * factor));
    display_image_ = CreateCompatibleBitmap(screen, target.x, target.y);
    if (loaded_mask_) {
        const BITMAP mask = bitmap_info(loaded_mask_);
        os::log() << L"bitmap_info_a: bmBitsPixel=" << static_cast<int>(mask.bmBitsPixel) << L" bmPlanes="
                  << static_cast<int>(mask.bmPlanes) << L"\n";
        display_mask_ = CreateCompatibleBitmap(screen, static_cast<int>(mask.bmWidth * factor),
                                               static_cast<int>(mask.bmHeight * factor));
    }
    const bool made = display_image_ && (!loaded_mask_ || display_mask_);
    if (made) {
        // The image's sizes serve for the mask too, as load_mask kept only one of equal size.
        if (loaded_mask_) stretch_copy(screen, loaded_mask_, display_mask_, source, target);
        stretch_copy(screen, loaded_image_, display_image_, source, target);
    }
    // Freed whether or not the copies were made; width_ and height_ keep the size from before
    // scaling.
    delete_bitmap(loaded_image_);
    delete_bitmap(loaded_mask_);
    if (!made) {
        delete_bitmap(display_image_);
        delete_bitmap(display_mask_);
    }
}

void PictureRep::release_bitmaps() {
    delete_bitmap(display_image_);
    delete_bitmap(loaded_image_);
    delete_bitmap(display_mask_);
    delete_bitmap(loaded_mask_);
}

}
