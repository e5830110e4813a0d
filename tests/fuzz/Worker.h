#pragma once

#include <cstdint>
#include <string>

#include "FuzzTarget.h"

// What a worker process is asked to do: inputs [first, end) of a run.
struct WorkOrder {
    std::uint64_t seed = 1;
    unsigned first = 0;
    unsigned end = 0;
    // Its own folder, made and removed by the runner; the input of the
    // moment is kept in it as current_input_name, for the runner to save
    // when the worker dies on it.
    std::wstring folder;
    // Where inputs with a wrong result are saved.
    std::wstring findings;
};

const wchar_t current_input_name[] = L"current-input.bin";

// The worker's side: one line to the runner per event, on standard output:
// "ready", "begin I ORIGIN", "end I MICROSECONDS", "fault I TEXT",
// "fatal I" (just before the fatal report shows its box) and "done".
int run_worker(const FuzzTarget& target, const WorkOrder& order);

// Where an input is saved: TARGET-SEED-INDEX.bin in the folder.
std::wstring finding_path(const std::wstring& folder, const FuzzTarget& target, std::uint64_t seed, unsigned index);
