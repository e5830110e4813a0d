// BMP and PNG images through the image loader and the codecs: from a folder,
// from an archive entry (BMP), and as a picture drawn at scale 1 and 2.
#include <windows.h>

#include "FuzzTarget.h"
#include "Painting.h"
#include "skinner/pictures/ImageLoader.h"
#include "skinner/pictures/Picture.h"
#include "support/BmpFile.h"
#include "support/ZipWriter.h"
#include "toolkit/TestImages.h"

namespace {

// About 3.75 GiB: more than a signed 32-bit size can hold, yet still within an unsigned one.
const std::uint64_t huge = 0xF0000000;

void setup(const std::wstring&) {}

// Draws diagonal stripes over a plain ground, with alpha in the top byte. Stripes take the given
// alpha when its highest bit is set and are opaque otherwise: 0x40000000 gives a ground of
// 0x40204080 and stripes of 0xFFE0C0A0, so one picture holds two alphas.
TestImage pattern(int width, int height, std::uint32_t alpha) {
    TestImage image(width, height, alpha | 0x204080);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + y) % 3 == 0) image.at(x, y) = (alpha & 0x80000000 ? alpha : 0xFF000000) | 0xE0C0A0;
    return image;
}

// A top-down BMP: the height stored negative.
std::string top_down(std::string bmp) {
    // The height is four bytes at offset 22, lowest first. A height of 4 becomes -4 and is stored
    // as FC FF FF FF. The rows keep their order, so the picture turns upside down, which does not
    // matter for a seed.
    std::int32_t height = 0;
    // The cast to unsigned char keeps a byte above 0x7F from spreading its sign into the higher
    // bytes.
    for (int i = 0; i < 4; ++i) height |= static_cast<std::int32_t>(static_cast<unsigned char>(bmp[22 + i])) << (8 * i);
    const std::uint32_t stored = static_cast<std::uint32_t>(-height);
    for (int i = 0; i < 4; ++i) bmp[22 + i] = static_cast<char>(stored >> (8 * i));
    return bmp;
}

std::vector<Seed> bmp_seeds(const std::wstring&) {
    // Widths differ because BMP rows are padded to four bytes: 16 pixels of 24 bits need no
    // padding, while 5 pixels take 15 bytes and one of padding.
    const std::string plain = bmp_file(pattern(16, 16, 0));
    return {
        {"24-bit BMP", plain},
        {"32-bit BMP with alpha", bmp_file(pattern(9, 7, 0x80000000), 32)},
        {"1 x 1 BMP", bmp_file(pattern(1, 1, 0))},
        {"BMP of an odd width", bmp_file(pattern(5, 3, 0))},
        {"top-down BMP", top_down(bmp_file(pattern(6, 4, 0)))},
        {"a huge BMP file", plain, huge},
    };
}

std::vector<Seed> png_seeds(const std::wstring&) {
    const std::string plain = png_file(pattern(16, 16, 0xFF000000));
    return {
        {"PNG", plain},
        {"PNG with alpha", png_file(pattern(9, 7, 0x80000000))},
        {"1 x 1 PNG", png_file(pattern(1, 1, 0xFF000000))},
        {"PNG of an odd width", png_file(pattern(33, 5, 0x40000000))},
        {"a huge PNG file", plain, huge},
    };
}

// A folder of its own for each input: pictures are cached by path and name.
std::wstring input_folder(const std::wstring& folder, unsigned index) {
    std::wstring path = folder + L"\\image-" + std::to_wstring(index);
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

// RemoveDirectoryW removes only an empty folder, so the list must name each file the caller wrote
// there.
void remove_folder(const std::wstring& path, std::initializer_list<const wchar_t*> files) {
    for (const wchar_t* name : files) DeleteFileW((path + L"\\" + name).c_str());
    RemoveDirectoryW(path.c_str());
}

void load_from_folder(const std::wstring& folder) {
    // No such archive is written, which leaves the folder as the place to find the picture.
    liba::ZipFile no_archive(folder + L"\\none.skin");
    // Starts as null so that the check below can tell whether there is a bitmap to delete after a
    // failed load.
    HBITMAP bitmap = nullptr;
    skinner::load_image(L"pic", folder, no_archive, 0, bitmap);
    if (bitmap) DeleteObject(bitmap);
}

void draw(const std::wstring& archive_path, unsigned index, const char* what) {
    // Four inputs in a row go through each pairing of the flag and the scale: true with 1, true
    // with 2, false with 1, false with 2. Repeating an input under its own index repeats its
    // pairing too.
    skinner::Picture picture(archive_path, L"pic", index % 4 < 2, index % 2 ? 2 : 1);
    check_painting(picture, what);
}

void run_bmp(const Seed& input, const std::wstring& folder, unsigned index) {
    const std::wstring here = input_folder(folder, index);
    write_input(here + L"\\pic.bmp", input);
    load_from_folder(here);
    // The archive holds just the input's bytes, with a sparse size of 0, so the huge seed is huge
    // as a loose file and ordinary in the archive.
    write_input(here + L"\\pic.zip", Seed{"", ZipWriter().stored("pic.bmp", input.bytes).bytes(), 0});
    {
        // The block destroys the archive object before the files are deleted. A handle still open
        // could make the delete fail and leave the folder behind.
        liba::ZipFile archive(here + L"\\pic.zip");
        if (HBITMAP bitmap = skinner::load_zipped_image(archive, L"pic.bmp")) DeleteObject(bitmap);
    }
    draw(here + L"\\pic.zip", index, "the archive's BMP");
    remove_folder(here, {L"pic.bmp", L"pic.zip"});
}

void run_png(const Seed& input, const std::wstring& folder, unsigned index) {
    const std::wstring here = input_folder(folder, index);
    write_input(here + L"\\pic.png", input);
    load_from_folder(here);
    // This run writes no none.skin, so the picture has to come from pic.png beside it.
    draw(here + L"\\none.skin", index, "the folder's PNG");
    remove_folder(here, {L"pic.png"});
}

}

// A const object is private to its source file unless declared extern. Dictionary entries with
// zero bytes are given a length, as a plain literal would end at its first zero.
extern const FuzzTarget bmp_target = {
    "bmp", "BMP images (the image loader, the archive's BMP reader, the codecs)", setup, bmp_seeds, run_bmp,
    {"BM", std::string("\x28\0\0\0", 4), std::string("\x01\0\x20\0", 4), std::string("\x01\0\x08\0", 4),
     std::string("\x03\0\0\0", 4)},
};

extern const FuzzTarget png_target = {
    "png", "PNG images (the image loader and the codecs)", setup, png_seeds, run_png,
    {"\x89PNG\r\n\x1a\n", "IHDR", "IDAT", "IEND", "PLTE", "tRNS", std::string("\0\0\0\0", 4)},
};
