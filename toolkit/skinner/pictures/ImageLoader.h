#pragma once

#include <windows.h>

#include <string>

#include "liba/ZipFile.h"
#include "skinner/pictures/ImageCodecs.h"

namespace skinner {

// Whether a picture name stays inside the skin's folder: no separator, no
// drive colon, no "..".
bool is_safe_picture_name(const std::wstring& name);

// The search for one image name: the archive's N.gif and N.bmp, then the
// folder's N.png, N.bmp, N.gif and N.jpg, until one gives a bitmap. False
// when it ended on a source that exists but failed; the bitmap stays null
// then, and when nothing was found. Nothing happens when the bitmap is set
// already. Depth 0 is the screen's. A source of more than
// max_image_file_size bytes is not read: such an archive entry or PNG ends
// the search as a failed one, a larger folder BMP, GIF or JPG is passed over
// as one that does not decode. Running out of memory is a failure too.
bool load_image(const std::wstring& name, const std::wstring& folder, liba::ZipFile& archive, int depth,
                HBITMAP& bitmap);

// The raw BMP reader for archive entries: an uncompressed bitmap whose
// headers, colour table and pixels lie within the entry, else null (also
// for an entry larger than max_image_file_size).
HBITMAP load_zipped_image(liba::ZipFile& archive, const std::wstring& entry);

// The decoded rows into a 32-bit top-down section: red and blue swapped.
bool copy_png_pixels(PngImage& image, unsigned char* pixels);

}
