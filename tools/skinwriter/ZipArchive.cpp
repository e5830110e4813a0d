/*
 * Builds a zip archive in memory. Each add appends a local header, the name and the raw bytes to
 * one buffer and records the CRC, size and offset. Finishing copies that buffer and appends a
 * central directory made from those records, then the end record. The object stays unchanged, so
 * more entries can follow.
 */
#include "ZipArchive.h"

namespace skinwriter {

namespace {

std::uint32_t crc32(const std::vector<unsigned char>& data) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : data) {
        crc ^= byte;
        // Works from the lowest bit up, so the polynomial is in its bit-reversed form.
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    // Empty data leaves the start value untouched, so its CRC is 0.
    return ~crc;
}

void u16(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
// Low half first gives little-endian order: 0x04034B50 is written as 50 4B 03 04.
void u32(std::vector<unsigned char>& out, std::uint32_t value) {
    u16(out, value & 0xFFFF);
    u16(out, value >> 16);
}

// Version, flags, method (stored), time and date (1980-01-01), CRC and sizes.
void common_fields(std::vector<unsigned char>& out, std::uint32_t crc, std::uint32_t size) {
    u16(out, 10);
    u16(out, 0);
    u16(out, 0);
    u16(out, 0);
    // Day 1 plus month 1 shifted left by 5 is 1 + 32 = 0x21; the year bits count from 1980.
    u16(out, 0x21);
    u32(out, crc);
    u32(out, size);
    u32(out, size);
}

}

void ZipArchive::add(const std::string& name, const std::vector<unsigned char>& data) {
    // The offset must be taken before anything is appended, so that it points at this entry's
    // local header.
    Entry entry{name, crc32(data), static_cast<std::uint32_t>(data.size()), static_cast<std::uint32_t>(local_.size())};
    u32(local_, 0x04034B50);
    common_fields(local_, entry.crc, entry.size);
    u16(local_, static_cast<std::uint32_t>(name.size()));
    u16(local_, 0);
    local_.insert(local_.end(), name.begin(), name.end());
    local_.insert(local_.end(), data.begin(), data.end());
    entries_.push_back(entry);
}

std::vector<unsigned char> ZipArchive::finish() const {
    std::vector<unsigned char> out = local_;
    std::uint32_t directory = static_cast<std::uint32_t>(out.size());
    for (const Entry& entry : entries_) {
        u32(out, 0x02014B50);
        u16(out, 10);  // made by
        common_fields(out, entry.crc, entry.size);
        u16(out, static_cast<std::uint32_t>(entry.name.size()));
        u16(out, 0);  // extra
        u16(out, 0);  // comment
        u16(out, 0);  // disk
        u16(out, 0);  // internal attributes
        u32(out, 0);  // external attributes
        u32(out, entry.offset);
        out.insert(out.end(), entry.name.begin(), entry.name.end());
    }
    std::uint32_t directory_size = static_cast<std::uint32_t>(out.size()) - directory;
    u32(out, 0x06054B50);
    u16(out, 0);
    u16(out, 0);
    // The count goes in twice: entries on this disk, then entries in total.
    u16(out, static_cast<std::uint32_t>(entries_.size()));
    u16(out, static_cast<std::uint32_t>(entries_.size()));
    u32(out, directory_size);
    u32(out, directory);
    u16(out, 0);
    return out;
}

}
