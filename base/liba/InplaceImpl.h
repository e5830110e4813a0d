#pragma once

#include <cstddef>
#include <new>

namespace liba {

// Keeps a platform record inside its owner without exposing its type in the
// header. The record is constructed by the owner's source file, where the
// type is complete; the size check happens there, at compile time.
template <class Impl, std::size_t Size>
class InplaceImpl {
protected:
    InplaceImpl() = default;
    ~InplaceImpl() = default;

    template <class... Args>
    Impl& construct_impl(Args&&... args) {
        static_assert(sizeof(Impl) <= Size, "implementation record does not fit its buffer");
        static_assert(alignof(Impl) <= alignment, "implementation record is over-aligned");
        return *new (storage_) Impl(static_cast<Args&&>(args)...);
    }
    void destroy_impl() { impl().~Impl(); }

    Impl& impl() { return *std::launder(reinterpret_cast<Impl*>(storage_)); }
    const Impl& impl() const { return *std::launder(reinterpret_cast<const Impl*>(storage_)); }

private:
    // Fixed: std::max_align_t differs between translation units of this
    // compiler (it depends on which headers came first), and so would the
    // owner's layout.
    static constexpr std::size_t alignment = 8;
    alignas(alignment) unsigned char storage_[Size];
};

}
