/*
 * Makes image files in memory for the tests and provides a surface whose pixels can be read after
 * drawing. The three file functions choose a container and a pixel format and leave the work to
 * encode, which runs the Windows imaging encoder into a memory stream and returns its bytes.
 * TestSurface keeps its bitmap selected into a device context of its own for its whole life and
 * reads the bits directly, so it has to flush GDI before touching them.
 */
#include "TestImages.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <stdexcept>

#include "os/ComInit.h"

using Microsoft::WRL::ComPtr;

namespace {

// The text names the step that failed. The ComPtr objects in encode release their interfaces as
// the exception passes through.
void check(HRESULT result, const char* what) {
    if (FAILED(result)) throw std::runtime_error(std::string("image encoder: ") + what);
}

std::string encode(const GUID& container, const WICPixelFormatGUID& format, const TestImage& image) {
    // Declared first and so destroyed last, after the ComPtr objects below have released their
    // interfaces.
    os::ComInit com;
    ComPtr<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)),
          "factory");
    ComPtr<IStream> stream;
    check(CreateStreamOnHGlobal(nullptr, TRUE, &stream), "stream");
    ComPtr<IWICBitmapEncoder> encoder;
    check(factory->CreateEncoder(container, nullptr, &encoder), "encoder");
    check(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache), "initialize");
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    check(encoder->CreateNewFrame(&frame, &options), "frame");
    check(frame->Initialize(options.Get()), "frame initialize");
    check(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)), "size");
    // SetPixelFormat may write back another format that the encoder prefers. The copy makes this
    // visible; the bytes below are laid out for the format asked for and would be misread in any
    // other.
    WICPixelFormatGUID chosen = format;
    check(frame->SetPixelFormat(&chosen), "format");
    if (chosen != format) throw std::runtime_error("image encoder: pixel format refused");

    std::vector<BYTE> bytes;
    UINT stride = 0;
    if (format == GUID_WICPixelFormat8bppIndexed) {
        // Colours get their index in order of first appearance: red, blue, red gives 0, 1, 0. The
        // top byte is set to FF, so every palette entry is opaque. An index fits its byte for up
        // to 256 colours.
        std::vector<WICColor> colors;
        for (std::uint32_t p : image.pixels) {
            std::size_t index = 0;
            while (index < colors.size() && colors[index] != (p | 0xFF000000)) ++index;
            if (index == colors.size()) colors.push_back(p | 0xFF000000);
            bytes.push_back(static_cast<BYTE>(index));
        }
        ComPtr<IWICPalette> palette;
        check(factory->CreatePalette(&palette), "palette");
        check(palette->InitializeCustom(colors.data(), static_cast<UINT>(colors.size())), "palette colours");
        // The palette has to be in place before the indexed pixels are written.
        check(frame->SetPalette(palette.Get()), "set palette");
        stride = static_cast<UINT>(image.width);
    } else if (format == GUID_WICPixelFormat24bppBGR) {
        // Rows follow each other without padding. The low byte goes first, so 0x112233 is stored
        // as 33 22 11, which is blue, green, red.
        stride = static_cast<UINT>(image.width) * 3;
        for (std::uint32_t p : image.pixels)
            for (int byte = 0; byte < 3; ++byte) bytes.push_back(static_cast<BYTE>(p >> (8 * byte)));
    } else {
        // The fourth byte is the top one of the word, the alpha.
        stride = static_cast<UINT>(image.width) * 4;
        for (std::uint32_t p : image.pixels)
            for (int byte = 0; byte < 4; ++byte) bytes.push_back(static_cast<BYTE>(p >> (8 * byte)));
    }
    check(frame->WritePixels(static_cast<UINT>(image.height), stride, static_cast<UINT>(bytes.size()), bytes.data()),
          "pixels");
    // The frame has to be committed before the encoder that contains it.
    check(frame->Commit(), "frame commit");
    check(encoder->Commit(), "commit");

    STATSTG stat = {};
    check(stream->Stat(&stat, STATFLAG_NONAME), "stat");
    std::string out(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
    LARGE_INTEGER start = {};
    // Writing has left the stream's position behind the data, so reading must start over from the
    // beginning.
    check(stream->Seek(start, STREAM_SEEK_SET, nullptr), "seek");
    ULONG done = 0;
    check(stream->Read(out.data(), static_cast<ULONG>(out.size()), &done), "read");
    out.resize(done);
    return out;
}

}

std::string png_file(const TestImage& image) {
    return encode(GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA, image);
}
std::string jpg_file(const TestImage& image) {
    return encode(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, image);
}
std::string gif_file(const TestImage& image) {
    return encode(GUID_ContainerFormatGif, GUID_WICPixelFormat8bppIndexed, image);
}

// Throws before the device context exists: the destructor does not run for a half-built object, so
// nothing may be left to release at that point.
TestSurface::TestSurface(int width, int height, std::uint32_t color) : surface_(skinner::Point(width, height)) {
    if (!surface_.bitmap()) throw std::runtime_error("no test surface");
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, surface_.bitmap());
    fill(color);
}

// The bitmap must leave the device context first. surface_ is destroyed after this body, and GDI
// does not delete a bitmap that is still selected.
TestSurface::~TestSurface() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
}

// GDI may collect drawing calls and carry them out later; without the flush the memory could still
// hold the old pixels. The position must lie on the surface.
std::uint32_t TestSurface::word(int x, int y) const {
    GdiFlush();
    return surface_.row(y)[x];
}

std::uint32_t TestSurface::pixel(int x, int y) const { return word(x, y) & 0xFFFFFF; }

// Writes the whole word, top byte included. The flush keeps drawing that is still pending from
// landing on top of the new colour.
void TestSurface::fill(std::uint32_t color) {
    GdiFlush();
    for (int y = 0; y < surface_.size().y; ++y)
        for (int x = 0; x < surface_.size().x; ++x) surface_.row(y)[x] = color;
}

// x1 and y1 are exclusive: 0, 0, 2, 2 looks at four pixels. The top byte is ignored on both sides
// of the comparison.
int TestSurface::count_not(std::uint32_t color, int x0, int y0, int x1, int y1) const {
    GdiFlush();
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += (surface_.row(y)[x] & 0xFFFFFF) != (color & 0xFFFFFF);
    return count;
}
