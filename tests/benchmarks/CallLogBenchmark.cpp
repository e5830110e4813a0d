// A later read of the call log, as each return of the finder to the front
// makes it: the whole log is walked and nothing in it is new.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "CallLog.h"
#include "device/Phone.h"
#include "device/State.h"
#include "support/ProgramHost.h"

namespace {

class Ignored : public CallLog::Listener {
public:
    void on_call(CallLog&, const CallRecord&) override { ++calls; }
    int calls = 0;
};

// The argument is the number of calls the phone's log holds.
void CallLogRefresh(benchmark::State& state) {
    ProgramHost host;
    {
        device::StateLock lock;
        device::PhoneState phone;
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            device::PhoneState::Call call;
            call.start = 134000000000000000ull + static_cast<std::uint64_t>(i) * 600000000ull;
            call.direction = static_cast<int>(i % 3);
            call.number = L"+49301" + std::to_wstring(100000 + i);
            phone.calls.push_back(call);
        }
        phone.save();
    }
    Ignored listener;
    CallLog log(listener);
    for (auto _ : state) log.refresh();
    state.counters["delivered"] = listener.calls;
}
BENCHMARK(CallLogRefresh)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}
