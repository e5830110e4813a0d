#pragma once

#include <cstdint>

namespace liba {

// A byte block shared by its copies; the first write through data() of a
// shared buffer gives it a private copy.
class Buffer {
public:
    explicit Buffer(unsigned size);
    Buffer(unsigned size, const void* data);
    Buffer(const Buffer& other);
    Buffer& operator=(const Buffer& other);
    ~Buffer();

    unsigned char* data();
    const unsigned char* data() const { return block_->bytes + offset_; }
    unsigned size() const { return length_; }

private:
    struct Block {
        std::int32_t references;
        unsigned char* bytes;
        unsigned size;
    };
    static Block* make_block(unsigned size);
    void release();

    Block* block_;
    unsigned offset_;
    unsigned length_;
};

}
