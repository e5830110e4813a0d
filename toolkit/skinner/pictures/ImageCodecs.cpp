/*
 * Decodes encoded images through WIC, either a whole image into a bitmap section or a PNG handed
 * out row by row. Both ways go through decode_frame, which chains a memory stream, a decoder and a
 * format converter. The object in use is picked by a module-wide pointer, with the WIC one as the
 * default.
 */
#include "skinner/pictures/ImageCodecs.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <climits>
#include <exception>
#include <vector>

#include "liba/Text.h"
#include "os/ComInit.h"
#include "os/Log.h"
#include "skinner/drawing/DibSurface.h"

using liba::operator<<;

namespace skinner {

namespace {

using Microsoft::WRL::ComPtr;

// The result code is not checked: on failure the pointer stays null, which decode_frame tests. COM
// must already be initialised on the calling thread.
ComPtr<IWICImagingFactory> make_factory() {
    ComPtr<IWICImagingFactory> factory;
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    return factory;
}

// The first frame of an encoded image in memory, in the given pixel format;
// null when it cannot be decoded. The bytes must outlive the result. Without
// a container format any the platform knows is accepted.
ComPtr<IWICBitmapSource> decode_frame(const GUID* container, const BYTE* bytes, DWORD size,
                                      REFWICPixelFormatGUID format) {
    ComPtr<IWICImagingFactory> factory = make_factory();
    ComPtr<IWICStream> stream;
    // Each step runs only when the one before it succeeded, so a null factory or stream is not
    // used.
    if (!factory || FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), size))) {
        return nullptr;
    }
    ComPtr<IWICBitmapDecoder> decoder;
    if (container) {
        if (FAILED(factory->CreateDecoder(*container, nullptr, &decoder)) ||
            FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnLoad))) {
            return nullptr;
        }
    } else if (FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                                      &decoder))) {
        return nullptr;
    }
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICFormatConverter> converter;
    // The converter holds references to the frame and through it to the decoder and stream, so the
    // chain outlives these local pointers. Pixels may be decoded only when they are copied, which
    // is why the bytes must stay alive.
    if (FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return nullptr;
    }
    return converter;
}

class WicPngImage : public PngImage {
public:
    WicPngImage(const unsigned char* bytes, unsigned size)
        : source_(decode_frame(&GUID_ContainerFormatPng, bytes, size, GUID_WICPixelFormat32bppRGBA)) {
        UINT width = 0, height = 0;
        // A failed decode leaves both sizes at 0; read_row then refuses each y and does not touch
        // the null source.
        if (source_ && SUCCEEDED(source_->GetSize(&width, &height)) && width <= INT_MAX && height <= INT_MAX) {
            width_ = static_cast<int>(width);
            height_ = static_cast<int>(height);
        }
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    bool read_row(int y, unsigned char* rgba) override {
        if (y < 0 || y >= height_) return false;
        WICRect row = {0, y, width_, 1};
        UINT stride = static_cast<UINT>(width_) * 4;
        return SUCCEEDED(source_->CopyPixels(&row, stride, stride, rgba));
    }

private:
    // Declared before source_, so it is constructed before decoding starts and destroyed after
    // source_ has released its interfaces.
    os::ComInit com_;
    ComPtr<IWICBitmapSource> source_;
    int width_ = 0;
    int height_ = 0;
};

// Decodes whatever the platform knows into a top-down section of 24 bits
// when asked for 24, else of 32.
class WicImageCodecs : public ImageCodecs {
public:
    // Collects all encoded bytes from get_data first, then decodes them in one go. The caller's
    // bitmap handle is written only on full success; the failure paths leave it as it was.
    long decompress(ImageRequest& request) override {
        std::vector<BYTE> bytes;
        try {
            for (;;) {
                DWORD count = request.get_data(reinterpret_cast<LPSTR>(request.buffer), request.buffer_size,
                                               request.context);
                if (count == 0) break;
                // A count above the buffer's size would make the insert below read past the
                // buffer.
                if (count > request.buffer_size) return E_FAIL;
                // The room left is compared instead of a sum; bytes never grows past the limit, so
                // the subtraction cannot wrap.
                if (count > max_image_file_size - bytes.size()) {
                    os::log() << L"ImageCodecs: an image of more than " << std::to_wstring(max_image_file_size)
                              << L" bytes is not decoded\n";
                    return E_FAIL;
                }
                bytes.insert(bytes.end(), request.buffer, request.buffer + count);
            }
        } catch (const std::exception& error) {
            // This covers a failed growth of the vector as well as an exception from get_data;
            // both return E_OUTOFMEMORY.
            os::log() << L"ImageCodecs: an image not read: " << error.what() << L"\n";
            return E_OUTOFMEMORY;
        }
        // Declared before source, so that it is destroyed after the interface is released.
        os::ComInit com;
        int depth = request.bits_per_pixel == 24 ? 24 : 32;
        ComPtr<IWICBitmapSource> source =
            decode_frame(nullptr, bytes.data(), static_cast<DWORD>(bytes.size()),
                         depth == 24 ? GUID_WICPixelFormat24bppBGR : GUID_WICPixelFormat32bppBGR);
        UINT width = 0, height = 0;
        if (!source || FAILED(source->GetSize(&width, &height))) return E_FAIL;
        if (width == 0 || height == 0 || width > static_cast<UINT>(request.max_width) ||
            height > static_cast<UINT>(request.max_height)) {
            return E_FAIL;
        }
        void* bits = nullptr;
        HBITMAP bitmap = create_top_down_section(Point(static_cast<int>(width), static_cast<int>(height)), depth, bits);
        if (!bitmap) return E_OUTOFMEMORY;
        // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
        // bytes for 15 bytes of colour.
        UINT stride = (depth * width + 31) / 32 * 4;
        if (FAILED(source->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
            DeleteObject(bitmap);
            return E_FAIL;
        }
        *request.bitmap = bitmap;
        return S_OK;
    }

    std::unique_ptr<PngImage> decode_png(const unsigned char* bytes, unsigned size) override {
        // The object is returned even when decoding failed; the caller sees that from its zero
        // width and height.
        return std::make_unique<WicPngImage>(bytes, size);
    }
};

// Not owned: an object set here must live as long as images are loaded through it.
ImageCodecs* chosen_codecs = nullptr;

}

ImageCodecs& platform_image_codecs() {
    // Constructed at the first call and kept until the program ends.
    static WicImageCodecs codecs;
    return codecs;
}

ImageCodecs& image_codecs() { return chosen_codecs ? *chosen_codecs : platform_image_codecs(); }

void set_image_codecs(ImageCodecs* codecs) { chosen_codecs = codecs; }

}
