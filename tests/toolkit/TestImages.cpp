#include "TestImages.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <stdexcept>

#include "os/ComInit.h"
#include "support/ZipWriter.h"

using Microsoft::WRL::ComPtr;

TestImage& TestImage::fill(int x0, int y0, int x1, int y1, std::uint32_t color) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) at(x, y) = color;
    return *this;
}

std::string bmp_file(const TestImage& image, int bits) {
    const int stride = (bits * image.width + 31) / 32 * 4;
    std::string pixels;
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.pixels[std::size_t(y) * image.width + x];
            for (int byte = 0; byte < bits / 8; ++byte) row += static_cast<char>(p >> (8 * byte));
        }
        row.resize(stride, '\0');
        pixels += row;
    }
    std::string out = "BM";
    ZipWriter::u32(out, static_cast<std::uint32_t>(54 + pixels.size()));
    ZipWriter::u32(out, 0);
    ZipWriter::u32(out, 54);
    ZipWriter::u32(out, 40);
    ZipWriter::u32(out, static_cast<std::uint32_t>(image.width));
    ZipWriter::u32(out, static_cast<std::uint32_t>(image.height));
    ZipWriter::u16(out, 1);
    ZipWriter::u16(out, static_cast<std::uint16_t>(bits));
    ZipWriter::u32(out, 0);  // BI_RGB
    ZipWriter::u32(out, static_cast<std::uint32_t>(pixels.size()));
    ZipWriter::u32(out, 2835);
    ZipWriter::u32(out, 2835);
    ZipWriter::u32(out, 0);
    ZipWriter::u32(out, 0);
    return out + pixels;
}

namespace {

void check(HRESULT result, const char* what) {
    if (FAILED(result)) throw std::runtime_error(std::string("image encoder: ") + what);
}

std::string encode(const GUID& container, const WICPixelFormatGUID& format, const TestImage& image) {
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
    WICPixelFormatGUID chosen = format;
    check(frame->SetPixelFormat(&chosen), "format");
    if (chosen != format) throw std::runtime_error("image encoder: pixel format refused");

    std::vector<BYTE> bytes;
    UINT stride = 0;
    if (format == GUID_WICPixelFormat8bppIndexed) {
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
        check(frame->SetPalette(palette.Get()), "set palette");
        stride = static_cast<UINT>(image.width);
    } else if (format == GUID_WICPixelFormat24bppBGR) {
        stride = static_cast<UINT>(image.width) * 3;
        for (std::uint32_t p : image.pixels)
            for (int byte = 0; byte < 3; ++byte) bytes.push_back(static_cast<BYTE>(p >> (8 * byte)));
    } else {
        stride = static_cast<UINT>(image.width) * 4;
        for (std::uint32_t p : image.pixels)
            for (int byte = 0; byte < 4; ++byte) bytes.push_back(static_cast<BYTE>(p >> (8 * byte)));
    }
    check(frame->WritePixels(static_cast<UINT>(image.height), stride, static_cast<UINT>(bytes.size()), bytes.data()),
          "pixels");
    check(frame->Commit(), "frame commit");
    check(encoder->Commit(), "commit");

    STATSTG stat = {};
    check(stream->Stat(&stat, STATFLAG_NONAME), "stat");
    std::string out(static_cast<std::size_t>(stat.cbSize.QuadPart), '\0');
    LARGE_INTEGER start = {};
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

TestSurface::TestSurface(int width, int height, std::uint32_t color) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_) throw std::runtime_error("no test surface");
    bits_ = static_cast<std::uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    fill(color);
}

TestSurface::~TestSurface() {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

std::uint32_t TestSurface::word(int x, int y) const {
    GdiFlush();
    return bits_[std::size_t(y) * width_ + x];
}

std::uint32_t TestSurface::pixel(int x, int y) const { return word(x, y) & 0xFFFFFF; }

void TestSurface::fill(std::uint32_t color) {
    GdiFlush();
    for (std::size_t i = 0; i < std::size_t(width_) * height_; ++i) bits_[i] = color;
}

int TestSurface::count_not(std::uint32_t color, int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += pixel(x, y) != (color & 0xFFFFFF);
    return count;
}
