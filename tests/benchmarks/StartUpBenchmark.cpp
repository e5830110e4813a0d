// The start-up read: 5,000 contacts of the store, 250 SIM entries and 50
// calls from the simulated device into a sorted Document, against one bare
// pass that upper-cases and scans those names once, and the heap each
// entry takes in the Document.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Document.h"
#include "FullDevice.h"
#include "os/Memory.h"
#include "os/Path.h"
#include "support/ProgramHost.h"

namespace {

double seconds_since(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER now() {
    LARGE_INTEGER at;
    QueryPerformanceCounter(&at);
    return at;
}

// A busy machine only ever adds time, and the skins and settings that both
// Documents load vary by more than the read itself: each figure is the
// fastest of the iterations.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// A Document made on a full device against one made on an empty one (the
// skins, settings and layouts that start-up also loads), in the same run as
// the bare pass over the names the full one lists. The iteration time is
// the start-up read; "read_ms" is the fastest full Document less the
// fastest empty one, "ratio" that over the fastest bare pass.
void StartUpRead(benchmark::State& state) {
    ProgramHost host;
    fill_device();
    const std::wstring full_device = host.device().path();
    SimulatedDevice empty_device;
    const std::wstring empty_path = empty_device.path();
    std::vector<double> fulls, empties, bares;
    std::size_t heap_per_contact = 0;
    for (auto _ : state) {
        SetEnvironmentVariableW(device::folder_variable, empty_path.c_str());
        LARGE_INTEGER start = now();
        auto empty = std::make_unique<Document>();
        const double empty_time = seconds_since(start);
        empty.reset();

        SetEnvironmentVariableW(device::folder_variable, full_device.c_str());
        start = now();
        auto document = std::make_unique<Document>();
        const double read = seconds_since(start) - empty_time;
        const std::size_t heap_full = os::heap_in_use();

        start = now();
        std::size_t blanks = 0;
        for (const ContactEntry& entry : document->entries) {
            std::wstring name = os::to_upper(entry.display_name);
            blanks += static_cast<std::size_t>(std::count(name.begin(), name.end(), L' '));
        }
        benchmark::DoNotOptimize(blanks);
        const double bare = seconds_since(start);
        state.SetIterationTime(read);
        fulls.push_back(read + empty_time);
        empties.push_back(empty_time);
        bares.push_back(bare);
        const std::size_t entries = document->entries.size();
        state.counters["entries"] = static_cast<double>(entries);
        // What the Document held: the device keeps what it read of its files.
        document.reset();
        heap_per_contact = (heap_full - os::heap_in_use()) / entries;
    }
    SetEnvironmentVariableW(device::folder_variable, full_device.c_str());
    const double read = fastest(fulls) - fastest(empties);
    state.counters["read_ms"] = read * 1000;
    state.counters["bare_ms"] = fastest(bares) * 1000;
    state.counters["ratio"] = read / fastest(bares);
    state.counters["heap_per_entry"] = static_cast<double>(heap_per_contact);
}
BENCHMARK(StartUpRead)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// What any start-up read pays before it reads a name: as many empty
// entries as the full device gives, made in a list reserved for them, whose
// memory is new to the process each time.
void EntryListFirstTouch(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<ContactEntry> entries;
        entries.reserve(full_device_entries);
        for (std::size_t i = 0; i < full_device_entries; ++i) entries.emplace_back();
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(EntryListFirstTouch)->Iterations(100)->Unit(benchmark::kMillisecond);

}
