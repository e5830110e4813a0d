#pragma once

#include <cstddef>
#include <new>

namespace liba {

// Keeps a platform record inside its owner without exposing its type in the
// header. The record is made and reached only in the owner's source file,
// where the type is complete; every way in checks, at compile time, that it
// fits the buffer. The alignment is a fixed number: std::max_align_t is not
// the same in every translation unit of this tool chain, and the owner's
// layout must be.
inline constexpr std::size_t inplace_alignment = 8;

template <class Impl, std::size_t Size>
class InplaceImpl {
protected:
    InplaceImpl() = default;
    ~InplaceImpl() = default;

    template <class... Args>
    Impl& construct_impl(Args&&... args) {
        check_fit();
        return *new (storage_) Impl(static_cast<Args&&>(args)...);
    }
    void destroy_impl() { impl().~Impl(); }

    Impl& impl() {
        check_fit();
        return *std::launder(reinterpret_cast<Impl*>(storage_));
    }
    const Impl& impl() const {
        check_fit();
        return *std::launder(reinterpret_cast<const Impl*>(storage_));
    }

private:
    static constexpr void check_fit() {
        static_assert(sizeof(Impl) <= Size, "implementation record does not fit its buffer");
        static_assert(alignof(Impl) <= inplace_alignment, "implementation record is over-aligned");
    }

    alignas(inplace_alignment) unsigned char storage_[Size];
};

}
