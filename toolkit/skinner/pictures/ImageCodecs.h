#pragma once

#include <windows.h>

#include <memory>

namespace skinner {

// Pulls the next encoded bytes into the buffer; returns how many, 0 at the end.
using ImageGetData = DWORD(CALLBACK*)(LPSTR buffer, DWORD buffer_size, LPARAM context);
// Told how far decoding got; the loader has nothing to do with it.
using ImageProgress = void(CALLBACK*)(void* render, BOOL complete, LPARAM context);

// One request to the system image decoder, which reads the encoded image
// through get_data and writes a bitmap of the asked depth to *bitmap.
struct ImageRequest {
    DWORD size;           // of this record
    BYTE* buffer;         // the read buffer handed to get_data
    DWORD buffer_size;
    DWORD buffer_used;
    HBITMAP* bitmap;
    void** render;        // none
    int bits_per_pixel;
    LPARAM context;       // passed to get_data
    HDC dc;
    int scale;            // per cent
    int max_width;
    int max_height;
    ImageGetData get_data;
    ImageProgress progress;
    COLORREF transparent_override;  // CLR_INVALID: none
};
static_assert(sizeof(ImageRequest) == 60, "the decoder's record is 60 bytes");

// Far above any skin image (a 32-bit bitmap of a whole screen at four times
// the scale is about 5 MB): a larger encoded image is not read.
const unsigned max_image_file_size = 64u << 20;

// A PNG file decoded from memory.
class PngImage {
public:
    virtual ~PngImage() = default;
    // 0 and 0 when the file could not be decoded.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Row y, top row first, as width * 4 bytes of red, green, blue, alpha.
    virtual bool read_row(int y, unsigned char* rgba) = 0;
};

// The platform's image decoders.
class ImageCodecs {
public:
    virtual ~ImageCodecs() = default;
    // GIF, BMP and JPG; negative on failure, also for more than
    // max_image_file_size encoded bytes. Success need not give a bitmap.
    virtual long decompress(ImageRequest& request) = 0;
    // The bytes must outlive the image.
    virtual std::unique_ptr<PngImage> decode_png(const unsigned char* bytes, unsigned size) = 0;
};

// The desktop's codecs (WIC).
ImageCodecs& platform_image_codecs();

// What image loading uses: the platform's unless others were set.
ImageCodecs& image_codecs();
// Null puts the platform's back.
void set_image_codecs(ImageCodecs* codecs);

}
