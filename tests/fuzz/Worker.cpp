#include "Worker.h"

#include <windows.h>

#include "Mutator.h"
#include "liba/Gluck.h"
#include "os/ComInit.h"

namespace {

const FuzzTarget* running_target = nullptr;
const WorkOrder* running_order = nullptr;
unsigned current_index = 0;
// One wrong result is told per input: the first.
bool faulted = false;

// Straight to the pipe, unbuffered: a line written must reach the runner
// even when the next instruction crashes.
void say(const std::string& line) {
    std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Called by the fatal report before its box shows; the process ends there.
void* announce_fatal() {
    say("fatal " + std::to_string(current_index));
    return nullptr;
}

}

std::wstring finding_path(const std::wstring& folder, const FuzzTarget& target, std::uint64_t seed, unsigned index) {
    std::string name = std::string(target.name) + "-" + std::to_string(seed) + "-" + std::to_string(index) + ".bin";
    return folder + L"\\" + std::wstring(name.begin(), name.end());
}

void report_fault(const std::string& text) {
    if (faulted) return;
    faulted = true;
    say("fault " + std::to_string(current_index) + " " + one_line(text));
    CreateDirectoryW(running_order->findings.c_str(), nullptr);
    CopyFileW((running_order->folder + L"\\" + current_input_name).c_str(),
              finding_path(running_order->findings, *running_target, running_order->seed, current_index).c_str(),
              FALSE);
}

int run_worker(const FuzzTarget& target, const WorkOrder& order) {
    running_target = &target;
    running_order = &order;
    os::ComInit com;
    liba::set_gluck_owner_query(&announce_fatal);
    target.setup(order.folder);
    const std::vector<Seed> seeds = target.seeds(order.folder);
    if (seeds.empty()) return 2;
    // Once untimed, so that the first input's time is not that of loading
    // the platform's libraries; what it finds, the first input finds again.
    faulted = true;
    target.run(seeds.front(), order.folder, order.end);
    say("ready");
    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    for (unsigned i = order.first; i < order.end; ++i) {
        Seed input = make_input(seeds, target.dictionary, order.seed, i);
        current_index = i;
        faulted = false;
        write_input(order.folder + L"\\" + current_input_name, Seed{input.name, input.bytes, 0});
        std::string origin = input.name;
        if (input.sparse_size > input.bytes.size()) origin += ", extended to " + std::to_string(input.sparse_size) + " bytes";
        say("begin " + std::to_string(i) + " " + one_line(origin));
        QueryPerformanceCounter(&start);
        target.run(input, order.folder, i);
        QueryPerformanceCounter(&stop);
        say("end " + std::to_string(i) + " " +
            std::to_string((stop.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart));
    }
    say("done");
    return 0;
}
