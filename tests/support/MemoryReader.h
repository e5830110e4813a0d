/*
 * Serves a byte string through the ResourceReader interface. Reading, skipping and seeking move
 * one shared position, which stays between 0 and the length.
 */
#pragma once

#include <cstring>
#include <string>

#include "liba/Stream.h"

// A reader over bytes in memory, for the text readers' tests.
class MemoryReader : public liba::ResourceReader {
public:
    explicit MemoryReader(std::string bytes) : bytes_(std::move(bytes)) {}
    unsigned read(void* buffer, unsigned count) override {
        // Compares with the bytes left, since position_ + count could wrap: at position 8 of 10, a
        // request for 5 gives 2.
        unsigned n = count < length() - position_ ? count : length() - position_;
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    unsigned skip(unsigned count) override {
        unsigned n = count < length() - position_ ? count : length() - position_;
        position_ += n;
        return n;
    }
    unsigned size() override { return length(); }
    bool seek(unsigned position) override {
        // The length itself is allowed: it is the end, where read gives 0.
        if (position > length()) return false;
        position_ = position;
        return true;
    }
    unsigned tell() override { return position_; }

private:
    unsigned length() const { return static_cast<unsigned>(bytes_.size()); }

    std::string bytes_;
    unsigned position_ = 0;
};
