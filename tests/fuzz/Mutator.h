#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"

// A small, fast generator with a fixed sequence for each seed (splitmix64),
// the same on every platform and compiler.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // 0 to n - 1; 0 when n is 0.
    std::size_t below(std::size_t n) { return n ? static_cast<std::size_t>(next() % n) : 0; }

private:
    std::uint64_t state_;
};

// Input number index of a run: the seeds themselves first, unchanged (so
// that every run reads every seed), then copies of a seed mutated a few
// times each (bits, bytes, numbers of interest, cut, copied and spliced
// ranges, the reader's tokens), without their sparse size. The same seed
// and index give the same input.
Seed make_input(const std::vector<Seed>& seeds, const std::vector<std::string>& dictionary, std::uint64_t seed,
                unsigned index);
