#pragma once

namespace liba {

// Base of classes that own a resource and must not be copied or moved.
class Nocopy {
protected:
    Nocopy() = default;
    ~Nocopy() = default;
public:
    Nocopy(const Nocopy&) = delete;
    Nocopy& operator=(const Nocopy&) = delete;
};

}
