/*
 * Writes small images into a temporary folder or a zip archive, loads them as pictures and reads
 * back sizes, pixels, masks and depths. The search under test tries the skin archive first, then
 * the folder beside it, and looks for a mask once the image is found. TestCodecs can stand between
 * the loader and the platform decoders to record requests or force results. The later tests call
 * the decoder and the raw BMP reader directly, with data built byte by byte, and check the limits
 * on size and on malformed headers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "TestImages.h"
#include "liba/ZipFile.h"
#include "skinner/drawing/HDCSelector.h"
#include "skinner/pictures/ImageCodecs.h"
#include "skinner/pictures/ImageLoader.h"
#include "skinner/pictures/Picture.h"
#include "skinner/pictures/PictureRep.h"
#include "skinner/drawing/ScreenDC.h"
#include "support/ChildProcess.h"
#include "support/SkinSources.h"
#include "support/SparseFile.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

using skinner::Picture;
using skinner::PictureRep;
using skinner::Point;

namespace {

// Written as 0xRRGGBB, the order pixel_of returns, and not as a COLORREF, which keeps red in its
// lowest byte.
const std::uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF, black = 0;

// 0xRRGGBB of a bitmap's pixel.
std::uint32_t pixel_of(HBITMAP bitmap, int x, int y) {
    // The bitmap is selected for the length of this call, so the caller must not have it selected
    // elsewhere. A COLORREF of 0x302010 comes back as 0x102030. GetPixel answers CLR_INVALID for a
    // point outside the bitmap, which comes out as white.
    skinner::ScreenDC screen;
    skinner::HDCSelector dc(screen, bitmap);
    COLORREF c = GetPixel(dc, x, y);
    return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

Point size_of(HBITMAP bitmap) {
    // Zeroed first, so a handle that GetObjectW refuses gives a size of 0 by 0.
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    return Point(info.bmWidth, info.bmHeight);
}

// Codecs that answer as a test wants and otherwise ask the platform's.
class TestCodecs : public skinner::ImageCodecs {
public:
    TestCodecs() { skinner::set_image_codecs(this); }
    ~TestCodecs() override { skinner::set_image_codecs(nullptr); }

    long decompress(skinner::ImageRequest& request) override {
        // The copy is taken before the request is answered, so forced results are recorded too.
        // Its pointers still lead to the caller's buffer and bitmap and are not to be followed
        // after the call; the tests read plain values from it.
        requests.push_back(request);
        if (answer) return *answer;
        return skinner::platform_image_codecs().decompress(request);
    }
    std::unique_ptr<skinner::PngImage> decode_png(const unsigned char* bytes, unsigned size) override {
        ++png_calls;
        // An empty function means the platform decodes the bytes. The call is counted either way.
        if (png) return png();
        return skinner::platform_image_codecs().decode_png(bytes, size);
    }

    std::optional<long> answer;  // the result, without writing a bitmap
    std::function<std::unique_ptr<skinner::PngImage>()> png;
    std::vector<skinner::ImageRequest> requests;
    int png_calls = 0;
};

class FakePng : public skinner::PngImage {
public:
    FakePng(int width, int height, bool rows_fail) : width_(width), height_(height), rows_fail_(rows_fail) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    // Fills the whole row in the order red, green, blue, alpha, whatever row is asked for, so the
    // caller's buffer must hold four bytes for each pixel of the width. With rows_fail the bytes
    // are written all the same and just the result tells of the failure.
    bool read_row(int, unsigned char* rgba) override {
        for (int x = 0; x < width_ * 4; x += 4) {
            rgba[x] = 0x10;
            rgba[x + 1] = 0x20;
            rgba[x + 2] = 0x30;
            rgba[x + 3] = 0xFF;
        }
        return !rows_fail_;
    }

private:
    int width_, height_;
    bool rows_fail_;
};

class ImageLoading : public ::testing::Test {
protected:
    // The path also fixes the folder that is searched for loose images. Tests that never call
    // archive leave no file there, and the folder images are still found.
    std::wstring skin() const { return folder.file(L"test.skin"); }
    void archive(const std::string& bytes) const { folder.write(L"test.skin", bytes); }
    Picture load(const std::wstring& name, int scale = 1) const { return Picture(skin(), name, false, scale); }
    // Reads through the picture's display image, so tests assert is_loaded before they call it.
    static std::uint32_t color_at(const Picture& picture, int x, int y) {
        return pixel_of(picture.rep()->display_image(), x, y);
    }

    TempFolder folder;
};

}

// The entry is not the first in the archive and is named in capitals, so this also shows that
// entries are matched without regard to case. The folder image has the same size, which leaves the
// colour to tell which of the two was loaded.
TEST_F(ImageLoading, ArchiveGifWinsOverTheFolder) {
    archive(skin_sources::stored_zip({{"t.skin", "x"}, {"N.GIF", gif_file(TestImage(4, 3, red))}}));
    folder.write(L"n.png", png_file(TestImage(4, 3, 0xFF000000 | blue)));
    Picture picture = load(L"n");
    ASSERT_TRUE(picture.rep()->is_loaded());
    EXPECT_EQ(red, color_at(picture, 2, 1));
    EXPECT_EQ(Point(4, 3), Point(picture.rep()->width(), picture.rep()->height()));
    EXPECT_EQ(Point(4, 3), picture.source_end());
}

TEST_F(ImageLoading, ArchiveBmpThroughTheDecoder) {
    // One red pixel in the top left corner shows an image loaded upside down, since BMP rows are
    // normally stored from the bottom: red would then be at (0, 1).
    archive(skin_sources::stored_zip({{"n.bmp", bmp_file(TestImage(5, 2, green).fill(0, 0, 1, 1, red))}}));
    Picture picture = load(L"n");
    ASSERT_TRUE(picture.rep()->is_loaded());
    EXPECT_EQ(red, color_at(picture, 0, 0));
    EXPECT_EQ(green, color_at(picture, 4, 1));
}

// A matching entry settles where the image comes from, even if it can't be decoded. The good PNG
// in the folder is there to be ignored. Among folder files it is different: see
// AnUndecodablePngIsSkipped.
TEST_F(ImageLoading, AnUndecodableArchiveEntryEndsTheSearch) {
    archive(skin_sources::stored_zip({{"n.gif", "GIF89a broken"}}));
    folder.write(L"n.png", png_file(TestImage(4, 3, 0xFF000000 | blue)));
    EXPECT_FALSE(load(L"n").rep()->is_loaded());
}

TEST_F(ImageLoading, FolderFilesInTheirOrder) {
    struct Case {
        bool png, bmp, gif, jpg;
        std::uint32_t expected;
    } cases[] = {
        {true, true, true, true, red},
        {false, true, true, true, green},
        {false, false, true, true, blue},
        {false, false, false, true, white},
    };
    for (const Case& c : cases) {
        // A folder of its own keeps the files of the earlier cases out of the search.
        TempFolder own;
        if (c.png) own.write(L"n.png", png_file(TestImage(16, 16, 0xFF000000 | red)));
        if (c.bmp) own.write(L"n.bmp", bmp_file(TestImage(16, 16, green)));
        if (c.gif) own.write(L"n.gif", gif_file(TestImage(16, 16, blue)));
        if (c.jpg) own.write(L"n.jpg", jpg_file(TestImage(16, 16, white)));
        Picture picture(own.file(L"test.skin"), L"n", false);
        ASSERT_TRUE(picture.rep()->is_loaded()) << std::hex << c.expected;
        std::uint32_t found = color_at(picture, 8, 8);
        // Compared channel by channel with a tolerance of 2, because JPEG is lossy: a white that
        // comes back as 0xFDFEFF still passes.
        for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(int(c.expected >> shift & 0xFF), int(found >> shift & 0xFF), 2) << std::hex << found;
        }
    }
}

// The broken PNG comes first in the folder's order, and the search goes on to the BMP after it.
TEST_F(ImageLoading, AnUndecodablePngIsSkipped) {
    folder.write(L"n.png", "\x89PNG broken");
    folder.write(L"n.bmp", bmp_file(TestImage(3, 3, green)));
    Picture picture = load(L"n");
    ASSERT_TRUE(picture.rep()->is_loaded());
    EXPECT_EQ(green, color_at(picture, 1, 1));
}

TEST_F(ImageLoading, PngPixelsBecomeATopDownSectionInBlueGreenRedAlpha) {
    TestImage image(10, 4, 0x80FFFFFF);
    // As a little-endian value this lies in memory as 56 34 12 78, the order checked below. The
    // colour must not be multiplied by the alpha: red 0x12 at alpha 0x78 would then be 8 and not
    // 18.
    image.at(0, 0) = 0x78123456;  // alpha 78, red 12, green 34, blue 56
    image.at(9, 3) = 0xFF00FF00;
    folder.write(L"n.png", png_file(image));
    Picture picture = load(L"n");
    ASSERT_TRUE(picture.rep()->is_loaded());
    DIBSECTION section = {};
    // GetObjectW fills a whole DIBSECTION only for a bitmap made as a section. For any other
    // bitmap it returns the smaller size of a BITMAP, and bmBits would be no use.
    ASSERT_EQ(int(sizeof section), GetObjectW(picture.rep()->display_image(), sizeof section, &section));
    EXPECT_EQ(10, section.dsBm.bmWidth);
    EXPECT_EQ(4, section.dsBm.bmHeight);
    EXPECT_EQ(32, section.dsBm.bmBitsPixel);
    const auto* bytes = static_cast<const unsigned char*>(section.dsBm.bmBits);
    EXPECT_EQ(0x56, bytes[0]);
    EXPECT_EQ(0x34, bytes[1]);
    EXPECT_EQ(0x12, bytes[2]);
    EXPECT_EQ(0x78, bytes[3]);
    // Ten pixels of 32 bits make a row without padding, so index 39 is 3 * 10 + 9, the pixel (9,
    // 3). In a bottom-up section the same index would be (9, 0).
    const auto* last = reinterpret_cast<const std::uint32_t*>(bytes) + 39;
    EXPECT_EQ(0xFF00FF00u, *last) << "the top row comes first";
}

// The plain image doubled would also be 8 by 8 on display, so the display size alone proves
// nothing. The width of 8 and the green pixel show that the variant was taken.
TEST_F(ImageLoading, AScaleVariantIsUsedAsItIs) {
    archive(skin_sources::stored_zip(
        {{"n_x2.gif", gif_file(TestImage(8, 8, green))}, {"n.gif", gif_file(TestImage(4, 4, red))}}));
    Picture picture = load(L"n", 2);
    ASSERT_TRUE(picture.rep()->is_loaded());
    EXPECT_EQ(Point(8, 8), picture.rep()->display_size());
    EXPECT_EQ(8, picture.rep()->width());
    EXPECT_EQ(green, color_at(picture, 7, 7));
}

TEST_F(ImageLoading, WithoutAVariantTheImageIsScaledAtLoad) {
    archive(skin_sources::stored_zip({{"n.gif", gif_file(TestImage(4, 2, red).fill(2, 0, 4, 2, blue))}}));
    Picture picture = load(L"n", 2);
    ASSERT_TRUE(picture.rep()->is_loaded());
    EXPECT_EQ(Point(8, 4), picture.rep()->display_size());
    EXPECT_EQ(4, picture.rep()->width()) << "the size as found";
    // Each source pixel becomes a block of 2 by 2 with no blending at the edge: (3, 3) comes from
    // (1, 1), still red, and (4, 0) from (2, 0), the first blue column.
    EXPECT_EQ(red, color_at(picture, 3, 3));
    EXPECT_EQ(blue, color_at(picture, 4, 0));
}

TEST_F(ImageLoading, AFolderImageAtScaleThree) {
    folder.write(L"n.bmp", bmp_file(TestImage(5, 3, red)));
    folder.write(L"n_1.bmp", bmp_file(TestImage(5, 3, white).fill(0, 0, 1, 1, black)));
    Picture picture = load(L"n", 3);
    ASSERT_TRUE(picture.rep()->is_loaded());
    EXPECT_EQ(Point(5, 3), Point(picture.rep()->width(), picture.rep()->height()));
    EXPECT_EQ(Point(15, 9), picture.rep()->display_size());
    // The mask is enlarged along with the image. Its one black pixel covers 0 to 2 in both
    // directions, so (2, 2) is the last black point and (3, 2) the first white one beside it.
    EXPECT_EQ(Point(15, 9), size_of(picture.rep()->display_mask()));
    EXPECT_EQ(black, pixel_of(picture.rep()->display_mask(), 2, 2));
    EXPECT_EQ(white, pixel_of(picture.rep()->display_mask(), 3, 2));
}

// A _1 mask is preferred to an _8 map when both are there. Since both are reported through
// display_mask, alpha tells which was used: it is true just for the case with _8 alone.
TEST_F(ImageLoading, MaskChoice) {
    struct Case {
        bool one, eight;
        bool mask, alpha;
    } cases[] = {{true, true, true, false}, {true, false, true, false}, {false, true, true, true}, {false, false, false, false}};
    for (const Case& c : cases) {
        TempFolder own;
        own.write(L"n.bmp", bmp_file(TestImage(4, 4, red)));
        if (c.one) own.write(L"n_1.bmp", bmp_file(TestImage(4, 4, white)));
        if (c.eight) own.write(L"n_8.png", png_file(TestImage(4, 4, 0xFF808080)));
        Picture picture(own.file(L"test.skin"), L"n", false);
        EXPECT_EQ(c.mask, picture.rep()->display_mask() != nullptr) << c.one << c.eight;
        EXPECT_EQ(c.alpha, picture.rep()->alpha()) << c.one << c.eight;
    }
}

TEST_F(ImageLoading, AMaskOfAnotherSizeIsDropped) {
    folder.write(L"n.bmp", bmp_file(TestImage(4, 4, red)));
    // One pixel narrower here and one taller below, so both dimensions have to match. The image
    // itself stays loaded without its mask.
    folder.write(L"n_1.bmp", bmp_file(TestImage(3, 4, white)));
    Picture picture = load(L"n");
    ASSERT_TRUE(picture.rep()->is_loaded());
    EXPECT_EQ(nullptr, picture.rep()->display_mask());

    folder.write(L"m.bmp", bmp_file(TestImage(4, 4, red)));
    folder.write(L"m_1.bmp", bmp_file(TestImage(4, 5, white)));
    folder.write(L"m_8.png", png_file(TestImage(4, 4, 0xFF808080)));
    Picture fallback = load(L"m");
    EXPECT_NE(nullptr, fallback.rep()->display_mask()) << "a dropped _1 lets _8 be tried";
    EXPECT_TRUE(fallback.rep()->alpha());
}

TEST_F(ImageLoading, TheDecoderIsAskedForTheDepthOfEachStep) {
    archive(skin_sources::stored_zip(
        {{"n.gif", gif_file(TestImage(4, 4, red))}, {"n_8.gif", gif_file(TestImage(4, 4, white))}}));
    folder.write(L"m.bmp", bmp_file(TestImage(4, 4, red)));
    folder.write(L"m_8.bmp", bmp_file(TestImage(4, 4, white)));
    // Put in place after the files are written and before the first load, so that the requests
    // seen are those of the pictures below.
    TestCodecs codecs;
    const int screen = skinner::ScreenDC().bits_per_pixel();

    Picture archived = load(L"n");
    // One request for the image and one for its _8 map. The _1 mask, which is looked for first,
    // has no entry and so causes no request.
    ASSERT_EQ(2u, codecs.requests.size());
    EXPECT_EQ(screen, codecs.requests[0].bits_per_pixel);
    EXPECT_EQ(24, codecs.requests[1].bits_per_pixel) << "an alpha map from the archive";
    // Refers into the vector, so it is valid only up to the clear below.
    const skinner::ImageRequest& request = codecs.requests[0];
    EXPECT_EQ(60u, request.size);
    EXPECT_EQ(4096u, request.buffer_size);
    EXPECT_EQ(100, request.scale);
    EXPECT_EQ(10000, request.max_width);
    EXPECT_EQ(10000, request.max_height);
    EXPECT_EQ(CLR_INVALID, request.transparent_override);

    codecs.requests.clear();
    Picture folder_image = load(L"m");
    ASSERT_TRUE(folder_image.rep()->alpha());
    ASSERT_EQ(2u, codecs.requests.size());
    EXPECT_EQ(screen, codecs.requests[1].bits_per_pixel) << "folder files at the screen's depth";

    codecs.requests.clear();
    // The picture archived is still in scope and has the same skin, name and scale. A test that
    // expects requests needs a name not loaded before, as m is above.
    Picture again = load(L"n");
    EXPECT_TRUE(codecs.requests.empty()) << "a cached key loads nothing";
}

// The decoder refuses a well-formed entry here, where the earlier test had broken bytes. The count
// of PNG calls shows that the folder file was not even tried.
TEST_F(ImageLoading, AFailingDecoderEndsTheSearchAtTheArchive) {
    archive(skin_sources::stored_zip({{"n.bmp", bmp_file(TestImage(2, 2, red))}}));
    folder.write(L"n.png", png_file(TestImage(2, 2, 0xFF000000 | blue)));
    TestCodecs codecs;
    codecs.answer = -1;
    EXPECT_FALSE(load(L"n").rep()->is_loaded());
    EXPECT_EQ(0, codecs.png_calls);
}

TEST_F(ImageLoading, SuccessWithoutABitmapFallsBackToTheRawBmpReader) {
    TestImage image(3, 2, red);
    image.at(2, 1) = blue;
    // The entry b keeps 6 bytes of pixels after its 54 bytes of headers, while two rows of three
    // pixels need 24, so the raw reader has to refuse it.
    archive(skin_sources::stored_zip({{"n.bmp", bmp_file(image)}, {"b.bmp", bmp_file(image).substr(0, 60)}}));
    folder.write(L"b.png", png_file(TestImage(2, 2, 0xFF000000 | green)));
    TestCodecs codecs;
    // Zero means success, but no bitmap handle is written. The loader must look at the handle as
    // well as the result.
    codecs.answer = 0;
    Picture picture = load(L"n");
    ASSERT_TRUE(picture.rep()->is_loaded());
    EXPECT_EQ(Point(3, 2), picture.rep()->display_size());
    EXPECT_EQ(blue, color_at(picture, 2, 1));
    EXPECT_EQ(red, color_at(picture, 0, 0));

    Picture broken = load(L"b");
    ASSERT_TRUE(broken.rep()->is_loaded()) << "a short entry gives no bitmap and the search goes on";
    // The PNG goes through decode_png, which is not forced here, so the platform still decodes it.
    EXPECT_EQ(green, color_at(broken, 1, 1));
}

TEST_F(ImageLoading, DecodedPngSizesAreChecked) {
    struct Case {
        int width, height;
        bool rows_fail;
        bool loaded;
    } cases[] = {
        {3, 2, false, true},     {0, 5, false, false},     {5, 0, false, false}, {10001, 1, false, false},
        {1, 10001, false, false}, {-4, -4, false, false}, {3, 2, true, false},
    };
    TestCodecs codecs;
    for (const Case& c : cases) {
        TempFolder own;
        own.write(L"n.png", "any");
        // The file's content is never parsed, since this makes the image. The function refers to
        // the loop's case, so it is set anew on each pass before the picture is loaded.
        codecs.png = [&] { return std::make_unique<FakePng>(c.width, c.height, c.rows_fail); };
        Picture picture(own.file(L"test.skin"), L"n", false);
        EXPECT_EQ(c.loaded, picture.rep()->is_loaded()) << c.width << "x" << c.height;
        if (c.loaded) {
            EXPECT_EQ(0x102030u, pixel_of(picture.rep()->display_image(), 2, 1));
        }
    }
}

TEST_F(ImageLoading, PictureNamesStayInTheSkinsFolder) {
    folder.write(L"n.bmp", bmp_file(TestImage(2, 2, red)));
    folder.write(L"inner\\sub\\n.bmp", bmp_file(TestImage(2, 2, red)));
    const std::wstring skin = folder.file(L"inner\\test.skin");
    // The first four names would lead to a bitmap that does exist, above or below the skin's
    // folder, so it is the name that is refused and not a file that is missing. The last check
    // loads the inner bitmap from its own folder to prove it readable.
    for (const wchar_t* name : {L"..\\n", L"../n", L"sub\\n", L"sub/n", L"C:n", L"..n"}) {
        EXPECT_FALSE(Picture(skin, name, false).rep()->is_loaded()) << name;
    }
    EXPECT_TRUE(Picture(folder.file(L"inner\\sub\\test.skin"), L"n", false).rep()->is_loaded());
}

// A reserved name opens a device whatever its extension, and a read from one
// can wait for ever: each skin is loaded by a child of its own. Such a
// picture has no image, so the skin is invalid.
TEST_F(ImageLoading, APictureNamedAsADeviceHasNoImage) {
    folder.write(L"back.bmp", bmp_file(TestImage(16, 16, red)));
    const struct {
        const char* name;
        // The case back has an ordinary image and shows that the rest of the skin text is valid,
        // so a 0 for the others comes from the picture's name. Upper, lower and mixed case are
        // tried, and a name with an extension.
        DWORD exit_code;  // 1: the skin is valid
    } cases[] = {{"back", 1}, {"AUX", 0},  {"aux", 0}, {"COM1", 0},     {"CON", 0},
                 {"NUL", 0},  {"PRN", 0},  {"LPT1", 0}, {"Com1.tar", 0}};
    std::vector<std::wstring> arguments;
    for (const auto& c : cases) {
        const std::string source = std::string("kind \"Telvaro_2.0\"\nscreen 240 320\nform Main\n") +
                                   "picture Background \"" + c.name + "\" 0 0 2 2 14 14 16 16\nend\n";
        const std::wstring file = L"skin" + std::to_wstring(arguments.size()) + L".skin";
        folder.write(file, skin_sources::as_string(skin_sources::compile(source)));
        // Added in the order of the cases, because the exit codes are matched to them by index.
        arguments.push_back(quoted(folder.file(file)));
    }
    const std::vector<DWORD> codes = exit_codes_of(L"skin_read_child", arguments);
    for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], cases[i].exit_code) << cases[i].name;
}

namespace {

// The local header of a stored zip entry of that size; its data follows.
std::string stored_entry_header(const std::string& name, std::uint32_t size) {
    std::string out;
    ZipWriter::u32(out, 0x04034B50);
    out += std::string(14, '\0');
    ZipWriter::u32(out, size);
    ZipWriter::u32(out, size);
    ZipWriter::u16(out, static_cast<std::uint16_t>(name.size()));
    ZipWriter::u16(out, 0);
    return out + name;
}

}

// An image of any source is read up to the limit and not above it, also
// when it holds gigabytes. Each is a good image followed by a hole on disk
// up to its size.
TEST_F(ImageLoading, ImagesAboveTheLimitAreNotRead) {
    const TestImage image(2, 2, blue);
    const struct {
        const char* why;
        const wchar_t* file;  // the skin archive for an entry
        std::string entry;    // its name, or none for a folder file
        std::string bytes;
    } sources[] = {
        {"archive gif", L"test.skin", "n.gif", gif_file(image)}, {"archive bmp", L"test.skin", "n.bmp", bmp_file(image)},
        {"folder png", L"n.png", "", png_file(image)},           {"folder bmp", L"n.bmp", "", bmp_file(image)},
        {"folder gif", L"n.gif", "", gif_file(image)},           {"folder jpg", L"n.jpg", "", jpg_file(image)},
    };
    const std::uint64_t limit = skinner::max_image_file_size;
    const struct {
        // Just at the limit, one byte above it, and 3 GB, which still fits the 32-bit size field
        // of a zip entry but would be negative as a signed number.
        std::uint64_t size;
        bool loaded;
    } sizes[] = {{limit, true}, {limit + 1, false}, {std::uint64_t(3) << 30, false}};
    for (const auto& source : sources) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(source.why) + " of " + std::to_string(size.size) + " bytes");
            TempFolder own;
            std::string head = source.bytes;
            std::uint64_t file_size = size.size;
            if (!source.entry.empty()) {
                head = stored_entry_header(source.entry, static_cast<std::uint32_t>(size.size)) + source.bytes;
                // The limit applies to the entry and not to the archive, so the header is added on
                // top: 30 bytes and the 5 of a name such as n.gif make the file 35 bytes longer
                // than its image.
                file_size += head.size() - source.bytes.size();
            }
            ASSERT_TRUE(make_sparse_file(own.file(source.file), file_size, head));
            EXPECT_EQ(Picture(own.file(L"test.skin"), L"n", false).rep()->is_loaded(), size.loaded);
        }
    }
}

TEST_F(ImageLoading, TheDecoderReadsNoMoreThanAnImageMayHold) {
    struct Endless {
        // Delivers as many zeros as it is asked for and never reports an end, so the decoder has
        // to stop by itself. Being a plain function it can't capture the counter, whose address
        // comes in through context.
        static DWORD CALLBACK get_data(LPSTR buffer, DWORD size, LPARAM context) {
            std::memset(buffer, 0, size);
            *reinterpret_cast<std::uint64_t*>(context) += size;
            return size;
        }
    };
    std::uint64_t delivered = 0;
    BYTE buffer[4096];
    HBITMAP bitmap = nullptr;
    // Filled by hand because the decoder is called without the loader. The fields not named here
    // stay zero.
    skinner::ImageRequest request = {};
    request.size = sizeof request;
    request.buffer = buffer;
    request.buffer_size = sizeof buffer;
    request.bitmap = &bitmap;
    request.bits_per_pixel = 32;
    request.context = reinterpret_cast<LPARAM>(&delivered);
    request.max_width = request.max_height = 10000;
    request.get_data = &Endless::get_data;
    EXPECT_LT(skinner::platform_image_codecs().decompress(request), 0);
    EXPECT_EQ(bitmap, nullptr);
    // One buffer more than the limit is allowed, as the decoder may ask for the piece that takes
    // it over the limit before it gives up.
    EXPECT_LE(delivered, std::uint64_t(skinner::max_image_file_size) + sizeof buffer);
}

TEST_F(ImageLoading, RunningOutOfMemoryIsAMissingImage) {
    // The base constructor installs the object, and later calls reach this override. The exception
    // must end inside the loader and leave a picture that is not loaded.
    struct Exhausted : TestCodecs {
        long decompress(skinner::ImageRequest&) override { throw std::bad_alloc(); }
    } codecs;
    folder.write(L"n.bmp", bmp_file(TestImage(2, 2, red)));
    EXPECT_FALSE(load(L"n").rep()->is_loaded());
}

namespace {

// Little-endian fields of a BMP file written by bmp_file.
void put_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}
void put_u16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// An 8-bit bitmap with a colour table of 256 entries, index 1 red, index 2 blue.
std::string indexed_bmp() {
    std::string out = "BM";
    // The pixels start after 14 bytes of file header, 40 of bitmap header and 256 table entries of
    // 4 bytes, at 1078. A row of three one-byte pixels is padded to 4, which gives a file of 1086
    // bytes.
    const std::uint32_t offset = 54 + 1024, stride = 4;
    ZipWriter::u32(out, offset + stride * 2);
    ZipWriter::u32(out, 0);
    ZipWriter::u32(out, offset);
    ZipWriter::u32(out, 40);
    ZipWriter::u32(out, 3);
    ZipWriter::u32(out, 2);
    ZipWriter::u16(out, 1);
    ZipWriter::u16(out, 8);
    // Compression, image size, two resolutions and two colour counts. Zero colours used means the
    // full table of 256 for 8 bits.
    for (int i = 0; i < 6; ++i) ZipWriter::u32(out, 0);
    std::string table(1024, '\0');
    // Table entries are blue, green, red and an unused byte, which is what a 0xRRGGBB value
    // becomes in little-endian order. Index 1 is at byte 4 and index 2 at byte 8.
    put_u32(table, 4, red);
    put_u32(table, 8, blue);
    out += table;
    // The length is given because the text holds zero bytes, which would otherwise end it early.
    out += std::string("\x01\x01\x02\x00", 4);  // bottom row
    out += std::string("\x02\x00\x00\x00", 4);  // top row
    return out;
}

class RawBmp : public ::testing::Test {
protected:
    // Writes the bytes as the one entry of an archive and reads it under a name in capitals. The
    // archive is closed on return, so the bitmap is used without it and the next call can write
    // the same file. The fixture deletes the bitmaps, so tests must not.
    HBITMAP read(const std::string& bmp) {
        folder.write(L"a.skin", skin_sources::stored_zip({{"x.bmp", bmp}}));
        liba::ZipFile archive(folder.file(L"a.skin"));
        HBITMAP bitmap = skinner::load_zipped_image(archive, L"X.BMP");
        if (bitmap) bitmaps.push_back(bitmap);
        return bitmap;
    }
    ~RawBmp() override {
        for (HBITMAP bitmap : bitmaps) DeleteObject(bitmap);
    }

    TempFolder folder;
    std::vector<HBITMAP> bitmaps;
};

}

TEST_F(RawBmp, ReadsUncompressedBitmaps) {
    TestImage image(3, 2, red);
    image.at(0, 0) = green;
    image.at(2, 1) = blue;
    std::string top_down = bmp_file(image, 32);
    // Rows in file order reversed, and the height negated.
    std::string rows = top_down.substr(54);
    // The height is at byte 22, and a negative one means that the top row comes first. A row is
    // three pixels of 4 bytes, 12 in all, so swapping the two halves keeps the picture the same
    // and one set of checks serves the three files.
    put_u32(top_down, 22, static_cast<std::uint32_t>(-2));
    top_down.replace(54, rows.size(), rows.substr(12) + rows.substr(0, 12));

    for (const std::string& bmp : {bmp_file(image, 24), bmp_file(image, 32), top_down}) {
        HBITMAP bitmap = read(bmp);
        ASSERT_NE(nullptr, bitmap);
        EXPECT_EQ(Point(3, 2), size_of(bitmap));
        EXPECT_EQ(green, pixel_of(bitmap, 0, 0));
        EXPECT_EQ(red, pixel_of(bitmap, 1, 1));
        EXPECT_EQ(blue, pixel_of(bitmap, 2, 1));
    }
    HBITMAP indexed = read(indexed_bmp());
    ASSERT_NE(nullptr, indexed);
    // Index 2 starts the top row, and the bottom row is 1, 1, 2.
    EXPECT_EQ(blue, pixel_of(indexed, 0, 0));
    EXPECT_EQ(red, pixel_of(indexed, 1, 1));
    EXPECT_EQ(blue, pixel_of(indexed, 2, 1));
}

TEST_F(RawBmp, RejectsWhatDoesNotFitItsEntry) {
    const std::string good = bmp_file(TestImage(3, 2, red), 24);
    struct Case {
        const char* what;
        // Changes one thing in a good file of 78 bytes. The fields are at their places in the
        // file: pixel offset 10, header size 14, width 18, height 22, planes 26, bits 28,
        // compression 30. The huge values guard the arithmetic: 0x40000000 pixels of 24 bits wrap
        // to 0 in 32 bits, and a height of 0x80000000 can't be negated as a signed number. A
        // height of 3 needs 36 bytes where there are 24, and a colour table has no room before
        // pixels that start at 54.
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"pixels cut short", [](std::string& b) { b.resize(b.size() - 1); }},
        {"headers cut short", [](std::string& b) { b.resize(40); }},
        {"no signature", [](std::string& b) { b[0] = 'X'; }},
        {"other header size", [](std::string& b) { put_u32(b, 14, 12); }},
        {"two planes", [](std::string& b) { put_u16(b, 26, 2); }},
        {"odd bit count", [](std::string& b) { put_u16(b, 28, 7); }},
        {"compressed", [](std::string& b) { put_u32(b, 30, 1); }},
        {"zero width", [](std::string& b) { put_u32(b, 18, 0); }},
        {"negative width", [](std::string& b) { put_u32(b, 18, static_cast<std::uint32_t>(-3)); }},
        {"zero height", [](std::string& b) { put_u32(b, 22, 0); }},
        {"huge width", [](std::string& b) { put_u32(b, 18, 0x40000000); }},
        {"huge height", [](std::string& b) { put_u32(b, 22, 0x80000000u); }},
        {"offset past the end", [](std::string& b) { put_u32(b, 10, 0xFFFFFFF0u); }},
        {"offset inside the headers", [](std::string& b) { put_u32(b, 10, 20); }},
        {"taller than its data", [](std::string& b) { put_u32(b, 22, 3); }},
        {"8 bits without a colour table", [](std::string& b) { put_u16(b, 28, 8); }},
    };
    for (const Case& c : cases) {
        std::string bmp = good;
        c.damage(bmp);
        EXPECT_EQ(nullptr, read(bmp)) << c.what;
    }
    // The undamaged file is read, so the refusals above come from the damage.
    EXPECT_NE(nullptr, read(good));
}
