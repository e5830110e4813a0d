/*
 * Checks liba::ZipFile on archives built in memory and written to a temporary folder. Entries are
 * found by going from one local header to the next, and both the listing and open depend on that
 * scan: what lies behind the point where it ends cannot be opened. Reads, seeks and skips are
 * relative to the open entry and stop at its end. The last group damages archives and expects the
 * entries before the damage, and no endless scan.
 */
#include <gtest/gtest.h>

#include <vector>

#include "liba/ZipFile.h"
#include "support/TempFolder.h"
#include "support/ZipWriter.h"

namespace {

// Far more names than any archive here holds: a scan that never ends (one
// sent back to an earlier header) fails at once instead of hanging.
const std::size_t most_entries = 1000;

std::vector<std::wstring> entries(liba::ZipFile& zip) {
    std::vector<std::wstring> names;
    // An empty name is the sign for the end, so it is never stored in the list.
    for (std::wstring name = zip.next_entry(); !name.empty() && names.size() < most_entries; name = zip.next_entry()) {
        names.push_back(name);
    }
    return names;
}

class Zip : public ::testing::Test {
protected:
    // Each call writes the same a.zip, so a test uses it once. The folder belongs to the fixture
    // and outlives the ZipFile in the test's body.
    std::wstring archive(const ZipWriter& writer) {
        folder.write(L"a.zip", writer.bytes());
        return folder.file(L"a.zip");
    }
    TempFolder folder;
};

TEST_F(Zip, ListsStoredEntriesInFileOrder) {
    liba::ZipFile zip(archive(ZipWriter().stored("one.skin", "1").stored("two.gif", "22").stored("three.bmp", "")));
    EXPECT_EQ(entries(zip), (std::vector<std::wstring>{L"one.skin", L"two.gif", L"three.bmp"}));
    EXPECT_EQ(zip.next_entry(), L"");
}

TEST_F(Zip, ScanEndsAtTheFirstCompressedEntry) {
    liba::ZipFile zip(archive(ZipWriter().stored("a", "x").deflated("b", "zz", 10).stored("c", "y")));
    EXPECT_EQ(entries(zip), std::vector<std::wstring>{L"a"});
    // The third entry is stored and intact, but the scan never gets past the compressed one.
    EXPECT_FALSE(zip.open(L"c"));
    EXPECT_TRUE(zip.open(L"a"));
}

TEST_F(Zip, EqualSizesCountAsStoredWhateverTheMethod) {
    // The stated size equals the four bytes of data, which is enough to read them as they stand.
    liba::ZipFile zip(archive(ZipWriter().entry("m", "data", 4, 8)));
    ASSERT_TRUE(zip.open(L"m"));
    char bytes[4];
    EXPECT_EQ(zip.read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "data");
}

TEST_F(Zip, OpenIgnoresCaseAndKindOfSeparator) {
    liba::ZipFile zip(archive(ZipWriter().stored("x.txt", "-").stored("skins\\default\\pic.gif", "GIF")));
    // No listing comes first: open finds its entry by itself.
    ASSERT_TRUE(zip.open(L"SKINS/Default/PIC.GIF"));
    EXPECT_EQ(zip.size(), 3u);
}

TEST_F(Zip, EntryWithAnEmptyNameEndsTheScan) {
    liba::ZipFile zip(archive(ZipWriter().stored("a", "1").stored("", "2").stored("b", "3")));
    EXPECT_EQ(entries(zip), std::vector<std::wstring>{L"a"});
    // Open stops at the empty name just as the listing does.
    EXPECT_FALSE(zip.open(L"b"));
}

TEST_F(Zip, ReadsAreBoundedByTheEntry) {
    liba::ZipFile zip(archive(ZipWriter().stored("ten", "0123456789").stored("next", "NEXT")));
    ASSERT_TRUE(zip.open(L"ten"));
    EXPECT_EQ(zip.size(), 10u);
    char bytes[100];
    ASSERT_EQ(zip.read(bytes, 4), 4u);
    // Six of the ten bytes are left; the request for 100 must not run on into the next entry's
    // header.
    EXPECT_EQ(zip.read(bytes, 100), 6u);
    EXPECT_EQ(std::string(bytes, 6), "456789");
    EXPECT_EQ(zip.read(bytes, 100), 0u);
    EXPECT_EQ(zip.skip(1), 0u);
    EXPECT_EQ(zip.tell(), 10u);

    ASSERT_TRUE(zip.seek(3));
    EXPECT_EQ(zip.tell(), 3u);
    ASSERT_EQ(zip.read(bytes, 1), 1u);
    EXPECT_EQ(bytes[0], '3');
    // Skip returns how far it moved: from position 4 only 6 bytes remain.
    EXPECT_EQ(zip.skip(100), 6u);
    EXPECT_EQ(zip.write("x", 1), 0u);
}

TEST_F(Zip, EntryOffsetIsWhereItsDataStandsInTheArchive) {
    ZipWriter writer;
    writer.stored("ab", "first").stored("c", "second");
    liba::ZipFile zip(archive(writer));
    ASSERT_TRUE(zip.open(L"c"));
    unsigned expected = 30 + 2 + 5 + 30 + 1;  // two local headers, their names and the first entry's data
    // 68 in all. The next check looks at the same place in the written bytes, so the sum itself is
    // tested too.
    EXPECT_EQ(zip.entry_offset(), expected);
    EXPECT_EQ(writer.bytes().substr(expected, 6), "second");
}

TEST_F(Zip, MissingArchiveHasNoEntries) {
    // A missing file gives an object without entries, whose calls return empty or zero results.
    liba::ZipFile zip(folder.file(L"missing.zip"));
    EXPECT_EQ(zip.next_entry(), L"");
    EXPECT_FALSE(zip.open(L"a"));
    char byte;
    EXPECT_EQ(zip.read(&byte, 1), 0u);
    EXPECT_EQ(zip.read_u32(), 0u);
}

struct DamageCase {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> found;
};

class DamagedZip : public ::testing::TestWithParam<DamageCase> {};

// The scan must end, and find only the entries before the damage.
TEST_P(DamagedZip, ScanStopsAtTheDamage) {
    TempFolder folder;
    folder.write(L"d.zip", GetParam().bytes);
    liba::ZipFile zip(folder.file(L"d.zip"));
    EXPECT_EQ(entries(zip), GetParam().found);
}

std::string truncated_header() {
    std::string bytes = ZipWriter().stored("a", "1").stored("b", "2").bytes();
    // The second entry takes 30 + 1 + 1 = 32 bytes; cutting 10 leaves 22, too few for a header.
    return bytes.substr(0, bytes.size() - 10);
}

std::string truncated_data() {
    std::string bytes = ZipWriter().stored("a", "1").stored("long", "0123456789").bytes();
    // Header and name are whole, but only 6 of the 10 data bytes remain, so the entry must not be
    // listed.
    return bytes.substr(0, bytes.size() - 4);
}

std::string truncated_name() {
    std::string bytes = ZipWriter().stored("a", "1").stored("a-long-name", "").bytes();
    // Leaves 6 of the name's 11 letters. The entry has no data, so the cut falls into the name.
    return bytes.substr(0, bytes.size() - 5);
}

// A size that wraps the next header's offset back to the start of the archive.
std::string wrapping_size() {
    ZipWriter writer;
    writer.stored("a", "1");
    std::string bytes = writer.bytes();
    std::uint32_t offset_of_data = static_cast<std::uint32_t>(bytes.size()) + 30 + 1;
    // The first entry takes 32 bytes, so this data would start at 63. The size is 2^32 - 63, and
    // 63 plus that is 0 in 32 bits.
    std::uint32_t wrap = 0u - offset_of_data;
    writer.entry("w", "", wrap, 0, wrap);
    return writer.bytes();
}

// A size that points past the end of the archive.
std::string size_past_end() { return ZipWriter().stored("a", "1").entry("p", "", 1000, 0, 1000).bytes(); }

// The damaged archives start with the intact entry "a", which must still be found; the last two
// inputs hold no entry at all.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedZip, ::testing::Values(
    DamageCase{"truncated_header", truncated_header(), {L"a"}},
    DamageCase{"truncated_data", truncated_data(), {L"a"}},
    DamageCase{"truncated_name", truncated_name(), {L"a"}},
    DamageCase{"wrong_signature", ZipWriter().stored("a", "1").raw("PK\x01\x02 central directory").bytes(), {L"a"}},
    DamageCase{"wrapping_size", wrapping_size(), {L"a"}},
    DamageCase{"size_past_end", size_past_end(), {L"a"}},
    DamageCase{"empty_file", "", {}},
    DamageCase{"not_a_zip", "GIF89a", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}
