/*
 * Implements copy-on-write bytes: copies share one counted block, and a writer that is not its
 * sole holder moves to a block of its own.
 */
#include "liba/Buffer.h"

#include <cstring>

#include "liba/Atomic.h"

namespace liba {

Buffer::Block* Buffer::make_block(unsigned size) {
    // An empty buffer still gets one byte, so bytes is never null.
    return new Block{1, new unsigned char[size ? size : 1], size};
}

Buffer::Buffer(unsigned size) : block_(make_block(size)), offset_(0), length_(size) {}

Buffer::Buffer(unsigned size, const void* data) : Buffer(size) {
    if (size) std::memcpy(block_->bytes, data, size);
}

Buffer::Buffer(const Buffer& other) : block_(other.block_), offset_(other.offset_), length_(other.length_) {
    atomic_increment(&block_->references);
}

Buffer& Buffer::operator=(const Buffer& other) {
    // Buffers on the same block, self-assignment included, need no change of count.
    if (block_ != other.block_) {
        atomic_increment(&other.block_->references);
        release();
        block_ = other.block_;
    }
    offset_ = other.offset_;
    length_ = other.length_;
    return *this;
}

Buffer::~Buffer() { release(); }

void Buffer::release() {
    if (atomic_decrement(&block_->references) == 0) {
        delete[] block_->bytes;
        delete block_;
    }
}

unsigned char* Buffer::data() {
    if (__atomic_load_n(&block_->references, __ATOMIC_SEQ_CST) != 1) {
        // The private block holds just the visible range, hence the zero offset afterwards.
        // Copying must come before release(), which may free the old block.
        Block* own = make_block(length_);
        if (length_) std::memcpy(own->bytes, block_->bytes + offset_, length_);
        release();
        block_ = own;
        offset_ = 0;
    }
    return block_->bytes + offset_;
}

}
