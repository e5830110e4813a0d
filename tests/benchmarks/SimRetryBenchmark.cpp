// A SIM card that does not answer for an hour, taken out or busy all the
// while, with the diagnostic log switched on: what the program's tries cost
// in that hour, in CPU time and in the log's growth, and how soon the card
// is noticed once it answers. The timers' clock is driven, so the hour
// passes in moments; the CPU time of the same hour with a card that
// answers, which has nothing to try again, is taken off.
#include <benchmark/benchmark.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "SIM.h"
#include "device/SimCard.h"
#include "os/Path.h"
#include "support/DrivenTimers.h"
#include "support/ProgramHost.h"
#include "support/Registry.h"

namespace {

class Ignored : public SIM::Listener {
public:
    void on_sim_contact_added(SIM&, const Contact&) override {}
    void on_sim_contact_changed(SIM&, const Contact&) override {}
    void on_sim_contact_removed(SIM&, int) override {}
};

double cpu_ms() {
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto ticks = [](const FILETIME& t) { return (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0;
}

double log_bytes() {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW((os::get_module_file_name() + L".txt").c_str(), GetFileExInfoStandard, &data)) return 0;
    return static_cast<double>((std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

const std::uint32_t hour_ms = 3600 * 1000;
const std::uint32_t step_ms = 500;

struct Hour {
    double cpu_ms = 0;
    double log_bytes = 0;
};

// An hour of the driven clock, half a second at a time.
Hour an_hour(DrivenTimers& timers) {
    const double cpu = cpu_ms(), log = log_bytes();
    for (std::uint32_t elapsed = 0; elapsed < hour_ms; elapsed += step_ms) timers.advance(step_ms);
    return Hour{cpu_ms() - cpu, log_bytes() - log};
}

int busy_answers_left() {
    device::StateLock lock;
    return device::SimCard::load().busy;
}

// The argument: 0 for a card taken out, 1 for one that stays busy.
void SimCardSilentForAnHour(benchmark::State& state) {
    const bool busy = state.range(0) == 1;
    ProgramHost host;
    device::change_sim_card([](device::SimCard& card) { return card.entries[0] = {L"+4930", L"Anna"}, 0; });
    test_registry::set_log(1);
    Hour answering, silent;
    double noticed_s = 0, tries = 0;
    for (auto _ : state) {
        DrivenTimers timers;
        {
            Ignored listener;
            SIM sim(listener);
            answering = an_hour(timers);
        }
        const int busy_answers = 100000000;
        device::change_sim_card([&](device::SimCard& card) {
            if (busy) card.busy = busy_answers;
            else card.present = false;
            return 0;
        });
        Ignored listener;
        SIM sim(listener);
        silent = an_hour(timers);
        if (busy) tries = busy_answers - busy_answers_left();
        device::change_sim_card([](device::SimCard& card) {
            card.busy = 0;
            card.present = true;
            return 0;
        });
        std::uint32_t waited = 0;
        while (sim.contacts.empty() && waited < hour_ms) {
            timers.advance(step_ms);
            waited += step_ms;
        }
        noticed_s = waited / 1000.0;
    }
    test_registry::set_log(0);
    state.counters["cpu_ms_per_hour"] = silent.cpu_ms - answering.cpu_ms;
    state.counters["log_kb_per_hour"] = silent.log_bytes / 1024;
    state.counters["noticed_s"] = noticed_s;
    if (busy) state.counters["tries_per_hour"] = tries;
}
BENCHMARK(SimCardSilentForAnHour)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}
