/*
 * Makes the fuzz inputs, so that the same seeds, dictionary, seed number and index give the same
 * bytes in any process. The first indexes return the seeds themselves; later ones pick a seed and
 * pass a copy through a chain of small random changes. All choices come from one Random started
 * from seed and index, so adding, removing or reordering a draw changes the input that a known
 * number stands for.
 */
#include "Mutator.h"

#include <algorithm>

// A SplitMix64 step: the state moves on by a fixed amount and the result is mixed from a copy.
// Unsigned arithmetic wraps by definition, and neighbouring states give unrelated values.
std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {

// Mutated inputs stay small: a long run should try many, not large ones.
const std::size_t largest_input = 1 << 20;

// Values are cut to the width being written, so 0x100 becomes 0 in one byte. 256 is the same value
// as 0x100 and thus twice as likely to be drawn.
const std::uint32_t interesting[] = {0,          1,          2,          0x7F,       0x80,      0xFF,
                                     0x100,      0x7FFF,     0x8000,     0xFFFF,     0x10000,   0x7FFFFFFF,
                                     0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 540,        256,       65535 - 30};

// Writes the lowest byte first and stops at the end of the text. It overwrites without growing,
// and does nothing to an empty input.
void put(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

void mutate_once(std::string& bytes, Random& random, const std::vector<Seed>& seeds,
                 const std::vector<std::string>& dictionary) {
    const std::size_t size = bytes.size();
    const std::size_t at = random.below(size);
    // Twelve equally likely kinds, with 11 falling to the default. Kinds that need an existing
    // byte check size first, because earlier changes may have emptied the input.
    switch (random.below(12)) {
        case 0:
            if (size) bytes[at] = static_cast<char>(bytes[at] ^ (1 << random.below(8)));
            break;
        case 1:
            if (size) bytes[at] = static_cast<char>(random.next());
            break;
        case 2:
            // Shifts the byte by -16 to +16, wrapping within the byte; a draw of 16 leaves it as
            // it was.
            if (size) bytes[at] = static_cast<char>(bytes[at] + static_cast<char>(random.below(33)) - 16);
            break;
        case 3:
            put(bytes, at, interesting[random.below(std::size(interesting))], 1);
            break;
        case 4:
            put(bytes, at, interesting[random.below(std::size(interesting))], 2);
            break;
        case 5:
            put(bytes, at, interesting[random.below(std::size(interesting))], 4);
            break;
        case 6:  // cut a range
            if (size) bytes.erase(at, 1 + random.below(std::min<std::size_t>(size - at, 64)));
            break;
        case 7: {  // copy a range elsewhere
            if (!size) break;
            // Copied out before the insertion moves the bytes. The place is drawn from size + 1
            // values, so that the end counts too.
            std::string range = bytes.substr(at, 1 + random.below(std::min<std::size_t>(size - at, 256)));
            bytes.insert(random.below(size + 1), range);
            break;
        }
        case 8: {  // insert random bytes
            std::string noise(1 + random.below(16), '\0');
            for (char& c : noise) c = static_cast<char>(random.next());
            bytes.insert(random.below(size + 1), noise);
            break;
        }
        case 9:
            bytes.resize(at);
            break;
        case 10: {  // the tail of another seed from some point on
            const std::string& other = seeds[random.below(seeds.size())].bytes;
            if (other.empty()) break;
            bytes = bytes.substr(0, at) + other.substr(random.below(other.size()));
            break;
        }
        default:
            if (!dictionary.empty()) bytes.insert(random.below(size + 1), dictionary[random.below(dictionary.size())]);
            break;
    }
    // Checked after each change, since repeated copies and splices could otherwise keep growing
    // the input.
    if (bytes.size() > largest_input) bytes.resize(largest_input);
}

}

Seed make_input(const std::vector<Seed>& seeds, const std::vector<std::string>& dictionary, std::uint64_t seed,
                unsigned index) {
    // The sparse size survives only on this path, so huge files are tried unmutated.
    if (index < seeds.size()) return seeds[index];
    // The product is taken before the XOR, so two indexes under one seed never start alike.
    // Nothing carries over from earlier inputs, which lets one be repeated alone.
    Random random(seed * 0x100000001B3ull ^ index);
    const Seed& base = seeds[random.below(seeds.size())];
    Seed input{"mutated from " + base.name, base.bytes, 0};
    // Mostly a few changes, now and then many.
    const std::size_t changes = random.below(4) == 0 ? 1 + random.below(32) : 1 + random.below(4);
    // Three times in four there are 1 to 4 changes, otherwise 1 to 32, and each works on the
    // result of the one before.
    for (std::size_t i = 0; i < changes; ++i) mutate_once(input.bytes, random, seeds, dictionary);
    return input;
}
