#pragma once

#include <cstdint>
#include <memory>

#include "liba/Active.h"
#include "liba/Nocopy.h"

namespace liba {

// A one-shot timer whose expiry calls its listener on the user-interface
// thread, from the message loop.
class Timer : Nocopy {
public:
    class Listener {
    public:
        virtual void on_timer(Timer& timer) = 0;
        virtual ~Listener() = default;
    };

    explicit Timer(Listener* listener);
    virtual ~Timer();

    // Restarts a running timer.
    void start(double seconds);
    // The listener is not called for a stopped start.
    void stop();
    bool is_running() const;

    // The timer's active object, on the scheduler's timer list while it runs.
    class Impl : public CActive {
    public:
        explicit Impl(Timer& owner) : owner_(owner) {}
        void start(double seconds);
        // Tick count in milliseconds at which it expires.
        std::uint32_t due() const { return due_; }

    private:
        void RunL() override;
        void DoCancel() override;

        Timer& owner_;
        std::uint32_t due_ = 0;
    };

private:
    std::unique_ptr<Impl> impl_;
    Listener* listener_;
};

}
