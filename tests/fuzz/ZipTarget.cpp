// A zip archive through liba::ZipFile: the entry scan, then every entry
// opened and read whole, in pieces, from the middle.
#include <windows.h>

#include "FuzzTarget.h"
#include "SkinBuild.h"
#include "liba/ZipFile.h"
#include "support/BmpFile.h"
#include "support/ZipWriter.h"

namespace {

// Nothing has to be prepared for this target; the function only fills its place in the table entry
// at the end.
void setup(const std::wstring&) {}

std::vector<Seed> seeds(const std::wstring&) {
    skinwriter::SkinBuild plain = skinwriter::build_skin(read_fixture("toolkit/skins/plain.txt"), L"", L"plain.skin", false);
    ZipWriter several;
    several.stored("a.txt", "hello").stored("folder/b.bin", std::string(300, 'b')).stored("empty", "");
    several.stored("back.bmp", bmp_file(TestImage(4, 4, 0x123456)));
    ZipWriter compressed;
    compressed.stored("first", "1").deflated("packed", "xyz", 10).stored("behind", "2");
    ZipWriter wrapping;
    wrapping.stored("a", "1");
    // The entry's data would start after the bytes so far, a header of 30 and a name of one
    // letter. Adding this size to that offset gives 0 modulo 2^32, which sends a 32-bit scan back
    // to the first header.
    const std::uint32_t wrap = 0u - static_cast<std::uint32_t>(wrapping.bytes().size() + 30 + 1);
    wrapping.entry("w", "", wrap, 0, wrap);
    return {
        {"plain skin", std::string(plain.file.begin(), plain.file.end())},
        {"several entries", several.bytes()},
        {"a compressed entry between stored ones", compressed.bytes()},
        {"a size that wraps the next header's offset", wrapping.bytes()},
        {"a size past the end", ZipWriter().stored("a", "1").entry("p", "", 1000, 0, 1000).bytes()},
        {"an empty file", ""},
    };
}

// Needs an entry just opened and still at its start: the size is taken once and everything read
// afterwards is measured against it.
void read_entry(liba::ZipFile& zip, const std::string& name) {
    const unsigned size = zip.size();
    unsigned total = 0;
    char buffer[4096];
    // The total grows only after both checks have passed, so it never goes above the size and the
    // loop ends at the first read that gives nothing.
    for (unsigned got; (got = zip.read(buffer, sizeof buffer)) != 0; total += got) {
        if (got > sizeof buffer) return report_fault("entry " + name + ": a read gave more than it was asked");
        if (total + got > size) return report_fault("entry " + name + ": reads gave more than its size");
    }
    if (total != size) {
        return report_fault("entry " + name + ": " + std::to_string(total) + " of " + std::to_string(size) +
                            " bytes read");
    }
    // A refused seek is no fault; only one that reports success must be matched by the position.
    if (zip.seek(size / 2) && zip.tell() != size / 2) report_fault("entry " + name + ": tell after seek differs");
    // The results are dropped on purpose. These calls only have to come back, also where they ask
    // for more than the entry has left.
    zip.read_u32();
    zip.skip(size);
    zip.read_u16();
}

void run(const Seed& input, const std::wstring& folder, unsigned index) {
    const std::wstring path = folder + L"\\input-" + std::to_wstring(index) + L".zip";
    write_input(path, input);
    {
        // The inner block ends the archive's life before DeleteFileW, since a file still held open
        // may refuse to be deleted.
        liba::ZipFile zip(path);
        // Every entry takes a header of 30 bytes: more than that is a scan
        // that went round.
        const std::size_t most = input.bytes.size() / 30 + 1;
        std::vector<std::wstring> names;
        for (std::wstring name = zip.next_entry(); !name.empty(); name = zip.next_entry()) {
            names.push_back(name);
            // An input of 64 bytes allows 64 / 30 + 1 = 3 names, so the fourth is reported.
            if (names.size() > most) {
                report_fault("more entries than the archive can hold: the scan goes round");
                break;
            }
        }
        // At most 64 entries are read, which bounds the work for one input.
        for (std::size_t i = 0; i < names.size() && i < 64; ++i) {
            const std::string name = utf8(names[i]);
            // This asks only that a listed name opens, not that it opens the entry at this index.
            if (!zip.open(names[i])) {
                report_fault("entry " + std::to_string(i) + " was listed but is not found");
                continue;
            }
            read_entry(zip, name);
        }
    }
    DeleteFileW(path.c_str());
}

}

// A const object at namespace scope is local to its file unless it is declared extern. The tokens
// with zero bytes carry their length, because a plain literal would end at the first zero.
extern const FuzzTarget zip_target = {
    "zip", "zip archives (liba::ZipFile)", setup, seeds, run,
    {"PK\x03\x04", "PK\x01\x02", std::string("\x14\0\0\0\0\0", 6), std::string("\x08\0", 2), ".skin", "/", "\\"},
};
