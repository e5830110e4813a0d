#pragma once

#include <cstdint>
#include <string>

// Builds zip archives byte by byte: local headers and their data, which is
// all the reader looks at.
class ZipWriter {
public:
    // A stored entry: equal sizes, method 0.
    ZipWriter& stored(const std::string& name, const std::string& data) {
        return entry(name, data, static_cast<std::uint32_t>(data.size()), 0);
    }
    // A deflated entry: the bytes stand for compressed data of another size.
    ZipWriter& deflated(const std::string& name, const std::string& compressed, std::uint32_t uncompressed_size) {
        return entry(name, compressed, uncompressed_size, 8);
    }
    // A header with any sizes, for damaged archives.
    ZipWriter& entry(const std::string& name, const std::string& data, std::uint32_t uncompressed_size,
                     std::uint16_t method, std::uint32_t compressed_size = UINT32_MAX) {
        if (compressed_size == UINT32_MAX) compressed_size = static_cast<std::uint32_t>(data.size());
        u32(bytes_, 0x04034B50);
        u16(bytes_, 20);      // version needed
        u16(bytes_, 0);       // flags
        u16(bytes_, method);
        u16(bytes_, 0);       // time
        u16(bytes_, 0x21);    // date
        u32(bytes_, 0);       // CRC-32, never checked
        u32(bytes_, compressed_size);
        u32(bytes_, uncompressed_size);
        u16(bytes_, static_cast<std::uint16_t>(name.size()));
        u16(bytes_, 0);       // extra length
        bytes_ += name;
        bytes_ += data;
        return *this;
    }
    ZipWriter& raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

    static void u16(std::string& out, std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    }
    static void u32(std::string& out, std::uint32_t v) {
        u16(out, static_cast<std::uint16_t>(v & 0xFFFF));
        u16(out, static_cast<std::uint16_t>(v >> 16));
    }

private:
    std::string bytes_;
};
