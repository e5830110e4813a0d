#pragma once

#include <cstddef>

#include "liba/Nocopy.h"

namespace liba {

// Owner of a buffer made with array new.
template <class T>
class ScopedArray : Nocopy {
public:
    explicit ScopedArray(std::size_t count) : data_(new T[count]) {}
    ~ScopedArray() { delete[] data_; }
    T* get() const { return data_; }
    T& operator[](std::size_t i) const { return data_[i]; }
private:
    T* data_;
};

}
