// The real finder started on an empty device and on one with 5,000
// contacts, 250 SIM entries and 50 calls: the time from the process's start
// to its first painted frame (the finder idle with its window shown), and
// the heap it holds then, against what the same entries add to a Document
// alone in this process.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <memory>
#include <string>

#include "Document.h"
#include "FullDevice.h"
#include "os/Memory.h"
#include "support/ChildProcess.h"
#include "support/ProgramHost.h"

namespace {

const wchar_t finder_program[] = L"..\\app\\Telvaro.exe";

double seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Started {
    double seconds = 0;
    double heap = 0;
};

// One start of the finder on the device the variable names; it is ended
// afterwards.
Started start_finder(const std::wstring& device_path) {
    SetEnvironmentVariableW(device::folder_variable, device_path.c_str());
    Started started;
    LARGE_INTEGER start, painted;
    QueryPerformanceCounter(&start);
    ChildProcess finder(finder_program);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, finder.id());
    // Idle once its queue is empty: the first frame is painted by then.
    WaitForInputIdle(process, 60000);
    QueryPerformanceCounter(&painted);
    CloseHandle(process);
    started.seconds = seconds(start, painted);
    // The finder writes it into the device's "\Temp".
    const std::wstring report = device_path + L"\\Temp\\memory.txt";
    DeleteFileW(report.c_str());
    ChildProcess second(finder_program, L"/memory memory.txt");
    second.wait();
    HANDLE file = CreateFileW(report.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        wchar_t text[32] = {};
        DWORD read = 0;
        ReadFile(file, text, sizeof text - sizeof(wchar_t), &read, nullptr);
        CloseHandle(file);
        started.heap = std::wcstod(text, nullptr);
    }
    return started;
}

double document_heap(const std::wstring& device_path) {
    SetEnvironmentVariableW(device::folder_variable, device_path.c_str());
    const std::size_t before = os::heap_in_use();
    auto document = std::make_unique<Document>();
    return static_cast<double>(os::heap_in_use() - before);
}

// Each iteration starts the finder on both devices. "startup_ratio" is the
// full device's start over the empty one's (goal: at most 1.5);
// "memory_ratio" what the entries add to the finder over what they add to
// a Document alone (goal: at most 1.2).
void FinderStartUp(benchmark::State& state) {
    ProgramHost host;
    host.device().install_stand_ins();
    fill_device();
    const std::wstring full_device = host.device().path();
    SimulatedDevice empty_device;
    empty_device.install_stand_ins();
    const std::wstring empty_path = empty_device.path();
    const double document_added = document_heap(full_device) - document_heap(empty_path);
    double empty_total = 0, full_total = 0, added_total = 0;
    for (auto _ : state) {
        const Started empty = start_finder(empty_path);
        const Started full = start_finder(full_device);
        state.SetIterationTime(full.seconds);
        empty_total += empty.seconds;
        full_total += full.seconds;
        added_total += full.heap - empty.heap;
        state.counters["empty_heap_kb"] = empty.heap / 1024;
        state.counters["full_heap_kb"] = full.heap / 1024;
    }
    SetEnvironmentVariableW(device::folder_variable, full_device.c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["empty_ms"] = empty_total / n * 1000;
    state.counters["full_ms"] = full_total / n * 1000;
    state.counters["startup_ratio"] = full_total / empty_total;
    state.counters["added_kb"] = added_total / n / 1024;
    state.counters["document_added_kb"] = document_added / 1024;
    state.counters["memory_ratio"] = added_total / n / document_added;
}
BENCHMARK(FinderStartUp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
