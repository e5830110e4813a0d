/*
 * Walks the local headers of a zip archive from front to back and serves the bytes of one entry as
 * a bounded stream. next_entry parses the header at next_header_ and changes the entry's fields
 * only after every check has passed; open repeats this from offset 0 until a normalised name
 * matches. read, skip and seek then work relative to data_offset_, through the same archive_
 * position that the header scan moves.
 */
#include "liba/ZipFile.h"

#include <vector>

#include "liba/Text.h"
#include "os/Path.h"

namespace liba {

namespace {
const unsigned local_header_signature = 0x04034B50;
// Two bytes for each of the first five fields and four for the CRC-32: 5 * 2 + 4 = 14.
const unsigned header_fields_skipped = 14;  // version, flags, method, time, date, CRC-32
}

ZipFile::ZipFile(const std::wstring& archive_path) : archive_(archive_path, os::File::read_mode) {}

std::wstring ZipFile::next_entry() {
    if (!archive_.seek(next_header_)) return std::wstring();
    // A short read yields 0, which is no signature, so the end of the file stops the scan here
    // just as the central directory does.
    if (read_u32() != local_header_signature) return std::wstring();
    if (archive_.skip(header_fields_skipped) != header_fields_skipped) return std::wstring();
    unsigned compressed = read_u32();
    unsigned uncompressed = read_u32();
    unsigned name_length = read_u16();
    unsigned extra_length = read_u16();
    std::vector<char> name(name_length);
    if (name_length && archive_.read(name.data(), name_length) != name_length) return std::wstring();
    if (extra_length && archive_.skip(extra_length) != extra_length) return std::wstring();
    if (compressed != uncompressed) return std::wstring();

    unsigned data_offset = archive_.tell();
    // A size that wraps the offset or runs past the archive would send the
    // scan back to an earlier header, or off the end, for ever.
    unsigned archive_size = archive_.size();
    // The subtraction cannot wrap, because the first test has already held data_offset to
    // archive_size: with 60 and 100, an entry of 40 bytes passes and one of 41 is refused.
    if (data_offset > archive_size || uncompressed > archive_size - data_offset) return std::wstring();

    data_offset_ = data_offset;
    entry_size_ = uncompressed;
    position_ = 0;
    next_header_ = data_offset + uncompressed;
    return widen(name.data(), name.data() + name.size());
}

bool ZipFile::open(const std::wstring& name) {
    // os::path_equal, with the sought name normalised once for the scan.
    const std::wstring wanted = os::path_normalize(name);
    next_header_ = 0;
    for (;;) {
        std::wstring entry = next_entry();
        if (entry.empty()) return false;
        if (os::path_normalize(entry) == wanted) return true;
    }
}

// seek accepts a position beyond the entry; the comparison turns that into 0 bytes left instead of
// a wrapped, huge count.
unsigned ZipFile::remaining() const { return position_ < entry_size_ ? entry_size_ - position_ : 0; }

unsigned ZipFile::read(void* buffer, unsigned count) {
    unsigned wanted = count < remaining() ? count : remaining();
    if (wanted == 0) return 0;
    unsigned done = archive_.read(buffer, wanted);
    position_ += done;
    return done;
}

unsigned ZipFile::skip(unsigned count) {
    unsigned wanted = count < remaining() ? count : remaining();
    if (wanted == 0) return 0;
    unsigned done = archive_.skip(wanted);
    position_ += done;
    return done;
}

unsigned ZipFile::size() { return entry_size_; }

bool ZipFile::seek(unsigned position) {
    position_ = position;
    return archive_.seek(data_offset_ + position);
}

unsigned ZipFile::tell() { return position_; }

unsigned ZipFile::entry_offset() { return data_offset_; }

unsigned ZipFile::write(const void*, unsigned) { return 0; }

unsigned ZipFile::read_u32() {
    unsigned char bytes[4];
    if (archive_.read(bytes, 4) != 4) return 0;
    // Least significant byte first: 50 4B 03 04 gives 0x04034B50. The top byte is made unsigned
    // before its shift, which could otherwise reach the sign bit of int.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<unsigned>(bytes[3]) << 24;
}

unsigned ZipFile::read_u16() {
    unsigned char bytes[2];
    if (archive_.read(bytes, 2) != 2) return 0;
    return bytes[0] | bytes[1] << 8;
}

}
