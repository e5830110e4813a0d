/*
 * Finds a picture by name in a skin archive or its folder and turns it into a bitmap. load_image
 * checks the name and catches exceptions, while search_image tries the sources in order, through
 * the codec in use or the raw BMP reader. Two results travel together: the bool says whether the
 * search may go on, the bitmap whether something was found. A source that gives up therefore has
 * to leave the bitmap null.
 */
#include "skinner/pictures/ImageLoader.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "liba/Text.h"
#include "os/File.h"
#include "os/Log.h"
#include "os/Path.h"
#include "skinner/drawing/DibSurface.h"
#include "skinner/drawing/ScreenDC.h"

using liba::operator<<;

namespace skinner {

namespace {

// Must equal sizeof(ImageRequest), which the header asserts to be 60.
const DWORD request_record_size = 60;
const DWORD read_buffer_size = 4096;
const int max_image_side = 10000;
const int depth_of_screen = 0;

// The context carries the archive's address as an LPARAM; the entry to read must have been opened
// before.
DWORD CALLBACK zip_get_data(LPSTR buffer, DWORD buffer_size, LPARAM context) {
    return reinterpret_cast<liba::ZipFile*>(context)->read(buffer, buffer_size);
}

DWORD CALLBACK file_get_data(LPSTR buffer, DWORD buffer_size, LPARAM context) {
    return reinterpret_cast<os::File*>(context)->read(buffer, buffer_size);
}

void CALLBACK ignore_progress(void*, BOOL, LPARAM) {}

// Runs the system decoder over one source, which get_data reads from the
// context; the result code is the decoder's.
long decompress(ImageGetData get_data, LPARAM context, int depth, HBITMAP& bitmap) {
    // The buffer lives on the stack, so the decoder must be finished with it when the call
    // returns.
    BYTE buffer[read_buffer_size];
    ScreenDC screen;
    ImageRequest request = {};
    request.size = request_record_size;
    request.buffer = buffer;
    request.buffer_size = read_buffer_size;
    request.buffer_used = 0;
    request.bitmap = &bitmap;
    request.render = nullptr;
    request.bits_per_pixel = depth ? depth : screen.bits_per_pixel();
    request.context = context;
    request.dc = screen;
    request.scale = 100;
    request.max_width = max_image_side;
    request.max_height = max_image_side;
    request.get_data = get_data;
    request.progress = ignore_progress;
    request.transparent_override = CLR_INVALID;
    return image_codecs().decompress(request);
}

bool too_large(liba::ResourceReader& source, const std::wstring& name) {
    if (source.size() <= max_image_file_size) return false;
    os::log() << L"load_image: " << name << L" not read: " << std::to_wstring(source.size()) << L" bytes, more than "
              << std::to_wstring(max_image_file_size) << L"\n";
    return true;
}

// A missing entry is no failure: true without a bitmap.
bool decode_zip_image(liba::ZipFile& archive, const std::wstring& entry, int depth, HBITMAP& bitmap) {
    if (!archive.open(entry)) return true;
    if (too_large(archive, entry)) return false;
    // Success may still leave the bitmap null; search_image then tries the next source.
    if (decompress(zip_get_data, reinterpret_cast<LPARAM>(&archive), depth, bitmap) >= 0) return true;
    // A bitmap left behind by a failed decode is released, so that false goes with a null handle.
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
    return false;
}

HBITMAP decode_image_file(const std::wstring& path, int depth) {
    os::File file(path, os::File::read_mode);
    if (!file.ok() || too_large(file, path)) return nullptr;
    HBITMAP bitmap = nullptr;
    // The result code is ignored: the caller judges by the bitmap alone and passes over a file
    // that gave none.
    decompress(file_get_data, reinterpret_cast<LPARAM>(&file), depth, bitmap);
    return bitmap;
}

// False only when the file could not be read whole, or is too large for
// that; a missing file or one that does not decode gives true without a
// bitmap.
bool decode_png_file(const std::wstring& file_name, const std::wstring& folder, HBITMAP& bitmap) {
    os::File file(os::path_combine(folder, file_name), os::File::read_mode);
    if (!file.ok()) return true;
    if (too_large(file, file_name)) return false;
    // The buffer is declared before the image and so destroyed after it, as decode_png needs.
    std::vector<unsigned char> bytes(file.size());
    if (file.read(bytes.data(), static_cast<unsigned>(bytes.size())) != bytes.size()) return false;

    std::unique_ptr<PngImage> image = image_codecs().decode_png(bytes.data(), static_cast<unsigned>(bytes.size()));
    int width = image->width();
    int height = image->height();
    // A PNG that did not decode has size 0 and ends here with true, letting the other extensions
    // be tried.
    if (width <= 0 || height <= 0 || width > max_image_side || height > max_image_side) return true;
    // The product is formed in 64 bits so that it cannot wrap: 10000 by 10000 pixels give
    // 400,000,000 bytes and pass.
    if (std::uint64_t(width) * std::uint64_t(height) * 4 > INT32_MAX) return true;

    void* bits = nullptr;
    HBITMAP section = create_top_down_section(Point(width, height), 32, bits);
    if (!section) return true;
    if (!copy_png_pixels(*image, static_cast<unsigned char*>(bits))) {
        DeleteObject(section);
        return true;
    }
    // Set only after every row is copied, so a half-filled section does not reach the caller.
    bitmap = section;
    return true;
}

template <class T>
bool read_record(liba::ZipFile& archive, T& record) {
    // The record is filled with the entry's raw bytes; a short read gives false.
    return archive.read(&record, sizeof record) == sizeof record;
}

}

bool is_safe_picture_name(const std::wstring& name) {
    // Two dots are refused anywhere, so a name such as "a..b" is rejected too.
    return name.find_first_of(L"\\/:") == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}

bool copy_png_pixels(PngImage& image, unsigned char* pixels) {
    // Rows of 32-bit pixels need no padding, so the section's stride is exactly width * 4.
    std::size_t stride = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        unsigned char* row = pixels + stride * static_cast<std::size_t>(y);
        if (!image.read_row(y, row)) return false;
        // The rows arrive as red, green, blue, alpha and the section stores blue first: 10, 20,
        // 30, 255 becomes 30, 20, 10, 255.
        for (std::size_t x = 0; x < stride; x += 4) std::swap(row[x], row[x + 2]);
    }
    return true;
}

// Reads the entry strictly forwards: file header, info header, colour table, gap, pixels. Every
// size is checked against the entry before memory is allocated from it, and a failure at any step
// returns null with nothing left allocated.
HBITMAP load_zipped_image(liba::ZipFile& archive, const std::wstring& entry) {
    if (!archive.open(entry) || too_large(archive, entry)) return nullptr;
    const unsigned entry_size = archive.size();
    BITMAPFILEHEADER file_header;
    BITMAPINFOHEADER header;
    if (!read_record(archive, file_header) || !read_record(archive, header)) return nullptr;

    const unsigned bits = header.biBitCount;
    const bool known_depth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // The height limits also keep the negation further down from overflowing, since the smallest
    // int is refused here.
    if (file_header.bfType != 0x4D42 || header.biSize != sizeof header || header.biPlanes != 1 || !known_depth ||
        header.biCompression != BI_RGB || header.biWidth <= 0 || header.biWidth > max_image_side ||
        header.biHeight == 0 || header.biHeight < -max_image_side || header.biHeight > max_image_side) {
        return nullptr;
    }
    const unsigned colours = bits <= 8 ? 1u << bits : 0;
    // The table is taken as full, whatever the header's own colour count says: 8 bits give 14 + 40
    // + 256 * 4 = 1078. Pixels starting before that are refused.
    const unsigned table_end = sizeof file_header + sizeof header + colours * 4;
    const unsigned height = static_cast<unsigned>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    // For 8 bits and width 10 this is (80 + 31) / 32 * 4 = 12 bytes a row.
    const unsigned stride = (bits * static_cast<unsigned>(header.biWidth) + 31) / 32 * 4;
    const std::uint64_t byte_count = std::uint64_t(stride) * height;
    const unsigned offset = file_header.bfOffBits;
    // The offset is compared with the entry's size before the subtraction, which would otherwise
    // wrap.
    if (offset < table_end || offset > entry_size || byte_count > entry_size - offset) return nullptr;

    // BITMAPINFO declares room for one colour only, so the header and the whole table get a byte
    // buffer of their own.
    std::vector<unsigned char> info_bytes(sizeof header + colours * 4);
    BITMAPINFO& info = *reinterpret_cast<BITMAPINFO*>(info_bytes.data());
    info.bmiHeader = header;
    const unsigned table_size = colours * 4;
    if (archive.read(info.bmiColors, table_size) != table_size) return nullptr;
    // Pixels need not follow the table directly; the gap is skipped, often 0 bytes.
    if (archive.skip(offset - table_end) != offset - table_end) return nullptr;

    void* pixels = nullptr;
    HBITMAP bitmap = create_section(info, pixels);
    if (!bitmap) return nullptr;
    DIBSECTION section;
    // The section's real memory must match the computed byte count, or the read below could write
    // past its end.
    const bool sizes_match = GetObjectW(bitmap, sizeof section, &section) == sizeof section &&
                             std::uint64_t(section.dsBm.bmWidthBytes) * section.dsBm.bmHeight == byte_count;
    if (!sizes_match || archive.read(pixels, static_cast<unsigned>(byte_count)) != byte_count) {
        DeleteObject(bitmap);
        return nullptr;
    }
    os::log() << L"load_zipped_image: " << entry << L" - " << static_cast<int>(byte_count) << L"\n";
    return bitmap;
}

namespace {

// False stops the search at a source that failed; true with a null bitmap means that nothing was
// found.
bool search_image(const std::wstring& name, const std::wstring& folder, liba::ZipFile& archive, int depth,
                  HBITMAP& bitmap) {
    if (!decode_zip_image(archive, name + L".gif", depth, bitmap)) return false;
    if (bitmap) return true;
    if (!decode_zip_image(archive, name + L".bmp", depth, bitmap)) return false;
    if (bitmap) return true;
    // The raw reader gets its turn only when the decoder reported no failure yet gave no bitmap; a
    // missing entry simply yields null again.
    if ((bitmap = load_zipped_image(archive, name + L".bmp"))) return true;
    if (!decode_png_file(name + L".png", folder, bitmap)) return false;
    if (bitmap) return true;
    for (const wchar_t* extension : {L".bmp", L".gif", L".jpg"}) {
        // Folder files are decoded at the screen's depth, not at the depth asked for.
        if ((bitmap = decode_image_file(os::path_combine(folder, name + extension), depth_of_screen))) return true;
    }
    return true;
}

}

bool load_image(const std::wstring& name, const std::wstring& folder, liba::ZipFile& archive, int depth,
                HBITMAP& bitmap) {
    // This also guarantees that a bitmap deleted in the handler below was made by this search and
    // is not the caller's.
    if (bitmap) return true;
    if (!is_safe_picture_name(name)) {
        os::log() << L"load_image: rejected picture name {" << name << L"}\n";
        // A rejected name counts as not found, not as a failure.
        return true;
    }
    try {
        return search_image(name, folder, archive, depth, bitmap);
    } catch (const std::exception& error) {
        os::log() << L"load_image: " << name << L" failed: " << error.what() << L"\n";
        if (bitmap) DeleteObject(bitmap);
        bitmap = nullptr;
        return false;
    }
}

}
