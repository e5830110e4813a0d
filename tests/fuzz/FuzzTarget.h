#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One input a reader starts from: a fixture, or a file that once broke it.
struct Seed {
    std::string name;
    std::string bytes;
    // When larger than the bytes, the file is extended to this size with a
    // hole (a sparse file): a huge file that costs no disk.
    std::uint64_t sparse_size = 0;
};

// One reader under test. Seeds and the setup run in every worker process;
// the seeds must come out the same each time, since the runner and its
// workers make the same inputs from them.
struct FuzzTarget {
    const char* name;
    // What the reader reads, in a line.
    const char* what;
    // Files the reader needs beside its input, in the worker's folder.
    void (*setup)(const std::wstring& folder);
    std::vector<Seed> (*seeds)(const std::wstring& folder);
    // Reads one input through the reader; the input is written by run itself
    // (write_input), so that it can choose its name and place.
    void (*run)(const Seed& input, const std::wstring& folder, unsigned index);
    // Text a mutation may insert: the reader's own tokens.
    std::vector<std::string> dictionary;
};

// Every reader, in the order "all" runs them.
const std::vector<const FuzzTarget*>& fuzz_targets();
const FuzzTarget* find_fuzz_target(const std::string& name);

// Writes the input's bytes as the whole file, then extends it to its sparse
// size; false when the file cannot be made.
bool write_input(const std::wstring& path, const Seed& input);

// A wrong result that is no crash (a picture painted outside its rectangle,
// a reader that gave more than it was asked): told to the runner, which
// keeps the input; the run goes on.
void report_fault(const std::string& text);

// For reports: names and paths as UTF-8.
std::string utf8(const std::wstring& text);

// The folder of the test fixtures (tests/ of the sources).
std::wstring fixture_path(const std::string& relative);
std::string read_fixture(const std::string& relative);
