#include "liba/Timer.h"

#include "liba/ActiveScheduler.h"

namespace liba {

Timer::Timer(Listener* listener) : impl_(std::make_unique<Impl>(*this)), listener_(listener) {}

Timer::~Timer() { stop(); }

void Timer::start(double seconds) { impl_->start(seconds); }

void Timer::stop() { impl_->cancel(); }

bool Timer::is_running() const { return impl_->is_active(); }

void Timer::Impl::start(double seconds) {
    if (is_active()) cancel();
    // Whole milliseconds, truncated: 0.4 s is 400 ms, 0.0004 s is 0.
    due_ = CActiveScheduler::get().now() - static_cast<std::uint32_t>(static_cast<std::int32_t>(seconds * -1000.0));
    set_active();
    CActiveScheduler::get().add_timer(*this);
    CActiveScheduler::get().check_timers();
}

void Timer::Impl::RunL() {
    CActiveScheduler::get().remove_timer(*this);
    if (owner_.listener_) owner_.listener_->on_timer(owner_);
}

void Timer::Impl::DoCancel() {
    // Off the list means its completion is already queued; the cancel takes it.
    if (CActiveScheduler::get().remove_timer(*this)) notify();
}

}
