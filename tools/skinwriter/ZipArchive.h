#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skinwriter {

// A zip archive of stored (uncompressed) entries, with the CRC-32 of each
// and the central directory, so that common zip tools read it too.
class ZipArchive {
public:
    void add(const std::string& name, const std::vector<unsigned char>& data);
    // The whole archive.
    std::vector<unsigned char> finish() const;

private:
    struct Entry {
        std::string name;
        std::uint32_t crc;
        std::uint32_t size;
        std::uint32_t offset;
    };
    std::vector<unsigned char> local_;
    std::vector<Entry> entries_;
};

}
