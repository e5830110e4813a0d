#pragma once

#include <cstdint>
#include <string>

#include "FuzzTarget.h"

struct RunOptions {
    std::uint64_t seed = 1;
    unsigned first = 0;
    unsigned count = 300;
    // Longer than this for one input is a hang.
    unsigned timeout_ms = 5000;
    // The run stops after so many findings.
    unsigned max_findings = 20;
    std::wstring findings = L"fuzz-findings";
};

// Runs the inputs in worker processes, one after another, each worker going
// on until an input crashes it, hangs (it is ended then), or ends it in the
// fatal report; the next worker starts behind that input. Prints each
// finding and a summary with the slowest input; the number of findings, or
// -1 when no worker could run.
int run_fuzz(const FuzzTarget& target, const RunOptions& options);
