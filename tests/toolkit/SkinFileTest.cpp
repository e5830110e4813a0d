/*
 * Checks how a skin description is loaded from disk, either from a bare file or from an entry of a
 * zip archive. The fixture compiles good.txt once per test, and the tests write those bytes in
 * various wrappings to a temporary folder. They then pass the path to load_skin_data for the whole
 * description or to read_skin_header for the header alone. Failures are expected as an invalid
 * result or false. Device names are tried in child processes, and the size limit is tested with
 * sparse files.
 */
#include <gtest/gtest.h>

#include "liba/ZipFile.h"
#include "skinner/skin/SkinFile.h"
#include "support/ChildProcess.h"
#include "support/MemoryReader.h"
#include "support/SkinSources.h"
#include "support/SparseFile.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

using namespace skinner;

namespace {

// Each test gets its own folder and its own compiled description. The images are written to the
// folder because building the archive from good.txt is given that folder as its source.
struct SkinFiles : ::testing::Test {
    TempFolder folder;
    std::string description;
    void SetUp() override {
        skin_sources::write_good_images(folder);
        description = skin_sources::as_string(skin_sources::compile(skin_sources::source("good.txt")));
    }
    // Returns the full path of the written file, ready for the loading functions.
    std::wstring write(const std::wstring& name, const std::string& bytes) {
        folder.write(name, bytes);
        return folder.file(name);
    }
};

}

TEST_F(SkinFiles, ArchiveAndBareFileGiveTheSameDescription) {
    skinwriter::SkinBuild archive = skin_sources::build(skin_sources::source("good.txt"), folder.path());
    std::wstring archived = write(L"archived.skin", skin_sources::as_string(archive.file));
    std::wstring bare = write(L"bare.skin", description);
    for (const std::wstring& path : {archived, bare}) {
        SkinData skin = load_skin_data(path);
        ASSERT_TRUE(skin.valid());
        // Comparing the bytes, not just validity, shows that the archive route neither adds zip
        // data nor drops any of the description.
        EXPECT_EQ(std::string(skin.data(), skin.data() + skin.size()), description);
        SkinHeader header;
        EXPECT_TRUE(read_skin_header(path, header));
        EXPECT_EQ(header.kind(), L"Telvaro_2.0");
    }
}

TEST_F(SkinFiles, TheFirstEntryWithTheSkinExtensionIsTheDescription) {
    // A kind of its own lets the header tell which of the two descriptions was picked.
    std::string other = skin_sources::as_string(skin_sources::compile("kind Other\n"));
    // The wanted entry is neither first in the archive nor at its top level, and its extension is
    // in capitals: the match must ignore case and folder, and must stop before second.skin.
    std::wstring path = write(L"entries.skin", skin_sources::stored_zip({{"readme.txt", "not a skin"},
                                                                         {"Folder/Main.SKIN", description},
                                                                         {"second.skin", other}}));
    SkinHeader header;
    ASSERT_TRUE(read_skin_header(path, header));
    EXPECT_EQ(header.kind(), L"Telvaro_2.0");
    EXPECT_TRUE(load_skin_data(path).valid());
}

TEST_F(SkinFiles, UnreadableDescriptionsAreInvalid) {
    // An archive without a .skin entry must fail as a whole. The two truncated cases are each one
    // byte short: one of the full description, the other of the 540-byte header.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        // The scan stops at a compressed entry: the file is read plainly and
        // its zip header is no skin header.
        {"behind a compressed entry", ZipWriter().deflated("a.bin", "xyz", 10).stored("skin.skin", description).bytes()},
        {"an archive without a description", skin_sources::stored_zip({{"back.bmp", "BM"}})},
        {"a truncated bare file", description.substr(0, description.size() - 1)},
        {"a truncated header", description.substr(0, 539)},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        std::wstring path = write(L"broken.skin", c.bytes);
        EXPECT_FALSE(load_skin_data(path).valid()) << c.name;
    }
    // A missing file is reported through the return value, like a damaged one, so callers need no
    // separate path for it.
    EXPECT_FALSE(load_skin_data(folder.file(L"missing.skin")).valid());
    SkinHeader header;
    EXPECT_FALSE(read_skin_header(folder.file(L"missing.skin"), header));
}

TEST_F(SkinFiles, HeaderReadDoesNotFallBackFromAShortEntry) {
    // The entry holds only the start of a description.
    std::wstring path = write(L"short.skin", skin_sources::stored_zip({{"a.skin", description.substr(0, 100)}}));
    // The 100 bytes stored are fewer than the 540 of a header. Once an entry has been chosen, its
    // shortness is final.
    SkinHeader header;
    EXPECT_FALSE(read_skin_header(path, header));
    EXPECT_FALSE(load_skin_data(path).valid());
}

// A reader that stops short of its size leaves no description to use.
TEST_F(SkinFiles, AShortReadIsAFailure) {
    // Announces one byte more than the underlying reader can deliver, while the reading itself
    // stays that of MemoryReader.
    struct ShortReader : MemoryReader {
        using MemoryReader::MemoryReader;
        unsigned size() override { return MemoryReader::size() + 1; }
    };
    std::vector<unsigned char> bytes;
    ShortReader short_reader(description);
    EXPECT_FALSE(read_whole(short_reader, bytes));
    // The counterpart with an honest size. It reuses the same vector, so whatever the failed read
    // left there must not show up in the result.
    MemoryReader whole(description);
    ASSERT_TRUE(read_whole(whole, bytes));
    EXPECT_EQ(skin_sources::as_string(bytes), description);
}

// A reserved name opens a device whatever its extension, and a read from one
// can wait for ever: each skin is loaded by a child of its own.
TEST_F(SkinFiles, ADeviceNameIsNoSkin) {
    // The one real file proves that the child can report success; without it, a child that failed
    // on everything would satisfy all the device cases.
    write(L"good.skin", description);
    const struct {
        const wchar_t* name;
        DWORD exit_code;  // 1: the skin is valid
    } cases[] = {{L"good.skin", 1}, {L"COM1.skin", 0}, {L"aux.skin", 0}, {L"AUX", 0},
                 {L"NUL.skin", 0},  {L"CON.skin", 0},  {L"PRN.skin", 0}, {L"LPT1.skin", 0}};
    std::vector<std::wstring> arguments;
    for (const auto& c : cases) arguments.push_back(quoted(folder.file(c.name)));
    const std::vector<DWORD> codes = exit_codes_of(L"skin_read_child", arguments);
    // Codes are matched to cases by position, so the arguments must be passed in the order of the
    // table.
    for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], cases[i].exit_code) << cases[i].name;
}

// The description followed by a hole on disk up to each size, bare and as
// an archive's entry: read up to the limit, not above it, also when it
// holds gigabytes.
TEST_F(SkinFiles, DescriptionsAboveTheLimitAreNotRead) {
    const std::uint64_t limit = max_skin_description_size;
    const struct {
        std::uint64_t size;
        // The shift is done in 64 bits because 3 << 30 is 3221225472, more than an int holds. The
        // value still fits the unsigned 32-bit size fields of the zip header.
        bool valid;
    } sizes[] = {{limit, true}, {limit + 1, false}, {std::uint64_t(3) << 30, false}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.size) + " bytes");
        std::string entry;
        // Builds a zip local file header by hand: the signature, 14 zero bytes for version, flags,
        // method, time, date and checksum, both sizes, then the name and extra lengths. Method 0
        // means stored, so the two sizes are equal. With the 6-byte name the header comes to 36
        // bytes, and the description starts right after it.
        ZipWriter::u32(entry, 0x04034B50);
        entry += std::string(14, '\0');
        ZipWriter::u32(entry, static_cast<std::uint32_t>(size.size));
        ZipWriter::u32(entry, static_cast<std::uint32_t>(size.size));
        ZipWriter::u16(entry, 6);
        ZipWriter::u16(entry, 0);
        entry += "a.skin";
        // The hole reads as zeros, so at the limit the description is valid despite the zeros that
        // trail it. One byte more must be refused, on account of the size alone.
        ASSERT_TRUE(make_sparse_file(folder.file(L"bare.skin"), size.size, description));
        ASSERT_TRUE(make_sparse_file(folder.file(L"archived.skin"), entry.size() + size.size, entry + description));
        EXPECT_EQ(load_skin_data(folder.file(L"bare.skin")).valid(), size.valid);
        EXPECT_EQ(load_skin_data(folder.file(L"archived.skin")).valid(), size.valid);
    }
}
