// The readers' fuzz driver: mutated copies of the test fixtures through
// each reader of files from outside, in worker processes watched for
// crashes, hangs and the fatal report. See "Fuzzing" in the README.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Runner.h"
#include "Worker.h"

namespace {

// The defaults in brackets are plain text and have to be kept in step with the option structures
// by hand. The options --worker, --end and --folder, which wmain also takes, are not listed.
int usage() {
    std::printf("fuzz READER|all [--count N] [--seed S] [--first I] [--timeout MS] [--findings FOLDER]\n"
                "  --count    inputs per reader (300); the seeds come first, unchanged\n"
                "  --seed     the mutations' seed (1); the same seed gives the same inputs\n"
                "  --first    the first input's number (0): --first I --count 1 repeats input I\n"
                "  --timeout  milliseconds after which one input is a hang (5000)\n"
                "  --findings where inputs that failed are kept (fuzz-findings)\n"
                "readers:\n");
    for (const FuzzTarget* target : fuzz_targets()) std::printf("  %-9s %s\n", target->name, target->what);
    return 2;
}

// GetFullPathNameW returns 0 on failure and the needed size when the buffer is too small. In both
// cases the path is returned as it came.
std::wstring full_path(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    DWORD size = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return size && size < MAX_PATH ? std::wstring(full) : path;
}

}

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    // Runs parallel to args, index for index. Options are compared as UTF-8, while folders are
    // taken from here in their original form.
    std::vector<std::wstring> wide_args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(utf8(argv[i]));
        wide_args.push_back(argv[i]);
    }
    if (args.empty()) return usage();

    bool worker = false;
    std::string reader;
    RunOptions options;
    WorkOrder order;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        // Moves i on to the value, so it may be called once per option and after has_value was
        // checked. Text that is no number gives 0.
        auto number = [&] { return std::strtoull(args[++i].c_str(), nullptr, 10); };
        if (arg == "--worker" && has_value) {
            worker = true;
            reader = args[++i];
        } else if (arg == "--count" && has_value) {
            options.count = static_cast<unsigned>(number());
        } else if (arg == "--seed" && has_value) {
            options.seed = number();
        } else if (arg == "--first" && has_value) {
            options.first = static_cast<unsigned>(number());
        } else if (arg == "--end" && has_value) {
            order.end = static_cast<unsigned>(number());
        } else if (arg == "--timeout" && has_value) {
            options.timeout_ms = static_cast<unsigned>(number());
        } else if (arg == "--findings" && has_value) {
            options.findings = wide_args[++i];
        } else if (arg == "--folder" && has_value) {
            order.folder = wide_args[++i];
        } else if (reader.empty() && arg[0] != '-') {
            // The first bare word is the reader. A second one, an unknown option, or an option
            // whose value is missing ends in the usage text.
            reader = arg;
        } else {
            return usage();
        }
    }

    if (worker) {
        const FuzzTarget* target = find_fuzz_target(reader);
        if (!target) return 2;
        // Seed, first and findings are parsed into options in both modes and copied here. The end
        // and the folder went straight into the order, and count and timeout play no part in a
        // worker.
        order.seed = options.seed;
        order.first = options.first;
        order.findings = options.findings;
        return run_worker(*target, order);
    }

    std::vector<const FuzzTarget*> targets;
    if (reader == "all") {
        targets = fuzz_targets();
    } else if (const FuzzTarget* target = find_fuzz_target(reader)) {
        targets.push_back(target);
    } else {
        return usage();
    }
    // Resolved once, against the current folder of this process. A worker takes the path as it was
    // given.
    options.findings = full_path(options.findings);
    int failed = 0;
    for (const FuzzTarget* target : targets) {
        int findings = run_fuzz(*target, options);
        // A result other than 0 makes the exit code 1, but the remaining readers still run. Exit
        // code 2 is kept for wrong arguments.
        if (findings != 0) failed = 1;
    }
    return failed;
}
