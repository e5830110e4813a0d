/*
 * Exercises os::File on real files, with a temporary folder for nearly every test: open modes,
 * moving the position, sharing between handles, names that a reading mode refuses, and sizes
 * beyond 32 bits. Failure is reported through ok(), errors() and zero or false results, so the
 * tests look at those after each open. Where content matters, TempFolder usually prepares or
 * rereads it, which keeps File from being checked only against itself.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "os/File.h"
#include "os/Path.h"
#include "support/SparseFile.h"
#include "support/TempFolder.h"

namespace {

// Works from any position and leaves the file at its end, which the last read in
// ReadWriteSeekSkipAndTell relies on. The string is cut to the count that read() returns, so a
// short read does not leave trailing zero bytes.
std::string read_all(os::File& file) {
    std::string bytes(file.size(), '\0');
    file.seek(0);
    bytes.resize(file.read(bytes.data(), static_cast<unsigned>(bytes.size())));
    return bytes;
}

TEST(File, MissingFileInReadModeFailsEveryOperation) {
    TempFolder folder;
    os::File file(folder.file(L"missing.bin"), os::File::read_mode);
    EXPECT_FALSE(file.ok());
    ASSERT_EQ(file.errors().size(), 1u);
    EXPECT_EQ(file.errors()[0], L"can't open file");
    char byte;
    EXPECT_EQ(file.read(&byte, 1), 0u);
    EXPECT_EQ(file.write("x", 1), 0u);
    EXPECT_EQ(file.size(), 0u);
    EXPECT_EQ(file.tell(), 0u);
    EXPECT_EQ(file.skip(1), 0u);
    EXPECT_FALSE(file.seek(0));
    // Has to be harmless on a file that never opened. The check below then shows that neither this
    // call nor the write created the file.
    file.flush();
    EXPECT_FALSE(TempFolder::exists(folder.file(L"missing.bin")));
}

struct ModeCase {
    // Becomes part of the generated test name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    int mode;
    bool existing;
    std::string after;  // content after writing "new" into a file that held "old"
};

class FileModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FileModes, CreateTruncateOrAppend) {
    const ModeCase& c = GetParam();
    TempFolder folder;
    if (c.existing) folder.write(L"f.txt", "old");
    {
        // The inner scope destroys the File, so the content is read back only after the object is
        // gone.
        os::File file(folder.file(L"f.txt"), c.mode);
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.write("new", 3), 3u);
    }
    EXPECT_EQ(TempFolder::read(folder.file(L"f.txt")), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileModes, ::testing::Values(
    ModeCase{"write_truncates", os::File::write_mode, true, "new"},
    ModeCase{"write_creates", os::File::write_mode, false, "new"},
    ModeCase{"append_appends", os::File::append_mode, true, "oldnew"},
    ModeCase{"append_creates", os::File::append_mode, false, "new"},
    ModeCase{"read_write_overwrites_from_start", os::File::read_write_mode, true, "new"},
    ModeCase{"read_write_creates", 7, false, "new"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(File, ReadWriteSeekSkipAndTell) {
    TempFolder folder;
    folder.write(L"f.bin", "0123456789");
    os::File file(folder.file(L"f.bin"), os::File::read_write_mode);
    EXPECT_EQ(file.size(), 10u);
    // Skipping 3 and reading 4 bytes ends at position 7. The seek to 8 then lets "AB" replace the
    // last two digits, and the size stays 10.
    EXPECT_EQ(file.skip(3), 3u);
    EXPECT_EQ(file.tell(), 3u);
    char bytes[4];
    ASSERT_EQ(file.read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "3456");
    EXPECT_EQ(file.read(bytes, 0), 0u);
    ASSERT_TRUE(file.seek(8));
    EXPECT_EQ(file.write("AB", 2), 2u);
    EXPECT_EQ(read_all(file), "01234567AB");
    EXPECT_EQ(file.read(bytes, 4), 0u);  // at the end
}

TEST(File, PathsGoThroughMacroExpansion) {
    // The test program's own folder is %app_path%.
    const std::wstring name = L"%app_path%/file-test-macro.tmp";
    {
        os::File file(name, os::File::write_mode);
        ASSERT_TRUE(file.ok());
        file.write("m", 1);
    }
    {
        os::File again(name, os::File::read_mode);
        EXPECT_EQ(again.size(), 1u);
    }
    // DeleteFileW knows no macros, so the name is expanded first. Its success also shows that File
    // created the file at the expanded path.
    EXPECT_TRUE(DeleteFileW(os::expand_path(name).c_str()));
}

TEST(File, OthersMayReadButNotWriteAnOpenFile) {
    TempFolder folder;
    folder.write(L"shared.txt", "s");
    os::File reader(folder.file(L"shared.txt"), os::File::read_mode);
    ASSERT_TRUE(reader.ok());
    os::File second_reader(folder.file(L"shared.txt"), os::File::read_mode);
    EXPECT_TRUE(second_reader.ok());
    // Both readers live until the end of the test, so this open for writing meets a file that is
    // still in use.
    os::File writer(folder.file(L"shared.txt"), os::File::append_mode);
    EXPECT_FALSE(writer.ok());
}

TEST(File, WriterInterfaceErrorsLandInTheReadersList) {
    TempFolder folder;
    os::File file(folder.file(L"e.txt"), os::File::write_mode);
    // The error goes in through the writer base but counts for File as a whole: file.ok() turns
    // false and writes return 0. The ok() of the writer base is a separate one and stays true.
    liba::ResourceWriter& writer = file;
    writer.add_error(L"disk full");
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(file.write("x", 1), 0u);
    EXPECT_TRUE(static_cast<liba::ResourceWriter&>(file).ok());
}

// A reserved name opens a device in any folder, whatever its extension, and
// a read from "AUX" or "COM1" waits for ever. Only the open handle tells:
// the platform gives such a name the attributes of an ordinary file.
TEST(File, ModesThatReadOpenOnlyDiskFiles) {
    TempFolder folder;
    folder.write(L"plain.bin", "abc");
    // Also brings the folder "sub" into being, the one entry in the list below that is a directory
    // and not a device name.
    folder.write(L"sub\\inner.bin", "x");
    const wchar_t* not_files[] = {L"AUX",  L"aux.png", L"COM1", L"com1.skin", L"CON",      L"Con.lng", L"NUL",
                                  L"nul.xml", L"PRN",  L"prn.bmp", L"LPT1",  L"lpt1.gif", L"sub"};
    for (const wchar_t* name : not_files) {
        // Holds the premise of the test: each name looks like something that exists, so the
        // refusal below cannot come from a missing file.
        EXPECT_NE(GetFileAttributesW(folder.file(name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
        for (int mode : {os::File::read_mode, os::File::read_write_mode}) {
            os::File file(folder.file(name), mode);
            EXPECT_FALSE(file.ok()) << name << " in mode " << mode;
            EXPECT_EQ(file.size(), 0u);
        }
    }
    // The counterpart: an ordinary file opens in the same two modes.
    for (int mode : {os::File::read_mode, os::File::read_write_mode}) {
        os::File plain(folder.file(L"plain.bin"), mode);
        EXPECT_TRUE(plain.ok());
        EXPECT_EQ(plain.size(), 3u);
    }
}

// The holes of the test's large files cost no disk.
TEST(File, SizesOf4GiBAndMoreAreTheLargestValue) {
    const std::uint64_t gib = std::uint64_t(1) << 30;
    // Sizes that fit in 32 bits are exact, even above the signed range; larger ones are capped.
    // Cut to 32 bits instead, 4 GiB + 10 would read as 10 and 5 GiB as 1 GiB.
    const struct {
        std::uint64_t size;
        unsigned reported;
    } cases[] = {{3 * gib, 0xC0000000u}, {4 * gib - 1, 0xFFFFFFFFu}, {4 * gib + 10, 0xFFFFFFFFu}, {5 * gib, 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        TempFolder folder;
        ASSERT_TRUE(make_sparse_file(folder.file(L"big.bin"), c.size, "head"));
        // Less than 1 MiB on disk proves that the file really is sparse before its size is
        // examined.
        EXPECT_LT(disk_use_of(folder.file(L"big.bin")), std::uint64_t(1) << 20);
        os::File file(folder.file(L"big.bin"), os::File::read_mode);
        EXPECT_EQ(file.size(), c.reported) << c.size;
        char head[4];
        // A capped size must not keep the content from being read.
        EXPECT_EQ(file.read(head, 4), 4u);
        EXPECT_EQ(std::string(head, 4), "head");
    }
}

}
