/*
 * Delivers completions of active objects on one thread by posting them to a hidden window, whose
 * procedure leads to RunL. set_active lists an object under a new serial, notify posts the object
 * with that serial, and process_actives and cancel accept a completion only if both still fit.
 * Timers wait on a list of their own; a single window timer, set for the nearest deadline, turns
 * their expiry into ordinary completions. State and serial share one atomic word because notify
 * may come from other threads, while the lists have no lock and belong to the scheduler's thread.
 */
#include "liba/ActiveScheduler.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "liba/Gluck.h"
#include "liba/Stopwatch.h"
#include "liba/Text.h"
#include "os/Application.h"
#include "os/Log.h"

using liba::operator<<;

namespace {

const UINT completion_message = WM_USER + 5;
const UINT_PTR timer_id = 1;
// No timer pending.
const std::int32_t no_timer = 10000000;
const wchar_t class_name[] = L"CActiveSchedulerClass";

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Compares addresses and removes one match. The result matters for timers: Timer::Impl::DoCancel
// learns from it whether the timer was still waiting or had already expired.
template <class T>
bool erase_first(std::vector<T*>& list, T* item) {
    auto at = std::find(list.begin(), list.end(), item);
    if (at == list.end()) return false;
    list.erase(at);
    return true;
}

}

// A completion as posted: the object and the serial of its activation.
struct Completion {
    CActive* object;
    std::uint32_t serial;
};

struct CActiveScheduler::Impl {
    // Objects from set_active until their completion is taken or cancelled. The pointers are not
    // owned, so an object must leave the list before it is destroyed.
    std::vector<CActive*> actives;
    // Completions taken from the queue by a cancel of another object.
    std::vector<Completion> pending;
    std::vector<liba::Timer::Impl*> timers;
    liba::Stopwatch::Clock clock = &liba::tick_count;
    HWND window = nullptr;
    // The thread that builds the scheduler also owns its window and receives its messages; notify
    // compares the caller with it.
    DWORD thread = GetCurrentThreadId();

    bool is_listed(CActive* object) const {
        return std::find(actives.begin(), actives.end(), object) != actives.end();
    }
    void post(CActive& object, std::uint32_t serial) {
        PostMessageW(window, completion_message, reinterpret_cast<WPARAM>(&object), static_cast<LPARAM>(serial));
    }
    // Whether a completion is the one the object's current activation awaits.
    static bool is_current(const CActive& object, std::uint32_t serial) {
        return CActive::serial_of(object.word_.load()) == serial;
    }
    // Changes the state but keeps the serial, since the next activation derives its own from it
    // and old completions must stay recognisable.
    static void make_idle(CActive& object) {
        object.word_.store(CActive::make_word(CActive::serial_of(object.word_.load()), CActive::idle));
    }
    // Finds a completion that an outer cancel has already removed from the message queue. Waiting
    // for that message again in cancel would block, as it will not arrive a second time.
    bool take_pending(const CActive& object) {
        auto at = std::find_if(pending.begin(), pending.end(), [&](const Completion& completion) {
            return completion.object == &object && is_current(object, completion.serial);
        });
        if (at == pending.end()) return false;
        pending.erase(at);
        return true;
    }
};

CActiveScheduler::CActiveScheduler(void* module_handle) : impl_(std::make_unique<Impl>()) {
    HINSTANCE module = static_cast<HINSTANCE>(module_handle);
    WNDCLASSW window_class = {};
    window_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = module;
    window_class.lpszClassName = class_name;
    // A later scheduler of the process finds the class still registered.
    if (!RegisterClassW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        liba::gluck(L"CActiveScheduler::CActiveScheduler", L"Cannot register the scheduler's window class");
    }
    impl_->window = CreateWindowExW(0, class_name, L"CActiveScheduler", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, module, nullptr);
    // Without its window every completion would be lost.
    if (!impl_->window) liba::gluck(L"CActiveScheduler::CActiveScheduler", L"Cannot create the scheduler's window");
    // Messages sent while the window was being created found a null pointer here, so window_proc
    // gave them only the default handling.
    SetWindowLongPtrW(impl_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CActiveScheduler::~CActiveScheduler() {
    if (!impl_->actives.empty()) liba::gluck(L"", L"Some active objects still live while scheduler is terminating");
    // Cleared before the window goes, so that messages sent during its destruction no longer reach
    // this object.
    SetWindowLongPtrW(impl_->window, GWLP_USERDATA, 0);
    DestroyWindow(impl_->window);
}

CActiveScheduler& CActiveScheduler::get() {
    os::Application* application = os::Application::instance();
    if (!application) liba::gluck(L"CActiveScheduler::get", L"No application object");
    return application->get_scheduler();
}

void CActiveScheduler::set_active(CActive& object) {
    if (object.is_active()) liba::gluck(L"CActiveScheduler::set_active", L"Object is already active");
    impl_->actives.push_back(&object);
    // Only this thread changes the serial; a worker may change the state.
    const std::uint32_t serial = CActive::next_serial(object.word_.load());
    // One atomic step sets the new state and fetches the old. A worker that notified earlier left
    // completed_while_idle, and the completion is posted here; one that notifies later sees active
    // and posts it itself. With separate load and store, a completion falling between them would
    // be lost.
    const std::uint32_t before = object.word_.exchange(CActive::make_word(serial, CActive::active));
    if (CActive::state_of(before) == CActive::completed_while_idle) impl_->post(object, serial);
}

void CActiveScheduler::notify(CActive& object) {
    if (GetCurrentThreadId() == impl_->thread) {
        if (!object.is_active()) liba::gluck(L"CActiveScheduler::notify()", L"Active object is not active");
        impl_->post(object, CActive::serial_of(object.word_.load()));
        return;
    }

    // Another thread: an idle object keeps the completion for its next activation.
    std::uint32_t word = object.word_.load();
    for (;;) {
        const CActive::State state = CActive::state_of(word);
        if (state == CActive::active) {
            impl_->post(object, CActive::serial_of(word));
            return;
        }
        // Completions of an idle object do not add up: one is already kept, and the next
        // activation will post just that one.
        if (state == CActive::completed_while_idle) return;
        const std::uint32_t kept = CActive::make_word(CActive::serial_of(word), CActive::completed_while_idle);
        // A failed exchange reloads word. If set_active ran in the meantime, the next round
        // therefore sees active and posts the completion with the new serial.
        if (object.word_.compare_exchange_weak(word, kept)) return;
    }
}

int CActiveScheduler::process_actives(CActive* object, std::uint32_t serial) {
    // Any process may post to a window of a known class: the address is only
    // trusted once it is found on the list.
    auto at = std::find(impl_->actives.begin(), impl_->actives.end(), object);
    if (at == impl_->actives.end()) {
        os::log() << L"CActiveScheduler::process_actives() ignores a completion for an object that is not active\n";
        return 1;
    }
    if (!object->is_active()) {
        liba::gluck(L"CActiveScheduler::process_actives()", L"Active object is not marked active");
    }
    if (!Impl::is_current(*object, serial)) {
        os::log() << L"CActiveScheduler::process_actives() ignores a completion of an earlier activation\n";
        return 1;
    }
    // The object is idle and off the list before RunL, so RunL may activate it again, as a
    // listener does that restarts its timer in on_timer. Nothing touches the object after the
    // call.
    Impl::make_idle(*object);
    impl_->actives.erase(at);
    object->RunL();
    return 1;
}

// Ends an activation synchronously: DoCancel asks for the completion, and the loop then blocks
// until it arrives. A DoCancel must therefore see to it that a completion is queued or will come;
// the timer's calls notify only if the timer was still on its list. Valid completions of other
// objects met on the way are set aside and run at the end, so RunL of other objects can be called
// from within a cancel.
void CActiveScheduler::cancel(CActive& object) {
    object.DoCancel();
    if (impl_->take_pending(object)) {
        // Taken from the queue by an enclosing cancel, which drains the rest.
        Impl::make_idle(object);
        erase_first(impl_->actives, &object);
        return;
    }
    for (;;) {
        MSG message;
        // Only completions; input, painting and timers stay queued.
        BOOL got = GetMessageW(&message, impl_->window, completion_message, completion_message);
        if (got == 0) {
            // The message loop outside must still see the quit.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1) break;
        CActive* completed = reinterpret_cast<CActive*>(message.wParam);
        const std::uint32_t serial = static_cast<std::uint32_t>(message.lParam);
        if (completed == &object && Impl::is_current(object, serial)) break;
        if (!impl_->is_listed(completed)) {
            os::log() << L"CActiveScheduler::cancel ignores a completion for an object that is not active\n";
            continue;
        }
        if (!completed->is_active()) {
            liba::gluck(L"CActiveScheduler::cancel", L"Object to be added to pending_actives is not marked as active");
        }
        if (!Impl::is_current(*completed, serial)) {
            os::log() << L"CActiveScheduler::cancel ignores a completion of an earlier activation\n";
            continue;
        }
        // Held back so that no other RunL is entered while this object is still half cancelled.
        impl_->pending.push_back(Completion{completed, serial});
    }
    // Also when the wait ended early: the activation is over, and its
    // completion, should it still come, carries an old serial.
    Impl::make_idle(object);
    erase_first(impl_->actives, &object);
    while (!impl_->pending.empty()) {
        Completion next = impl_->pending.front();
        // Removed before the call, because RunL may itself cancel an object and so search and
        // drain this same list. process_actives checks list and serial again, which drops an entry
        // that has gone stale by then.
        impl_->pending.erase(impl_->pending.begin());
        process_actives(next.object, next.serial);
    }
}

void CActiveScheduler::check_timers() {
    // A window timer repeats until killed, so every check starts without one and sets at most one
    // again.
    KillTimer(impl_->window, timer_id);
    const std::uint32_t now = this->now();
    std::int32_t nearest = no_timer;
    for (std::size_t i = 0; i < impl_->timers.size();) {
        liba::Timer::Impl* timer = impl_->timers[i];
        // Signed, so that the wrap of the tick counter does no harm.
        const std::int32_t remaining = static_cast<std::int32_t>(timer->due() - now);
        // With a due time of 5 and a clock at 4294967290, the unsigned difference wraps to 11:
        // still 11 ms to go.
        if (remaining > 0) {
            nearest = std::min(nearest, remaining);
            ++i;
        } else {
            // The next timer moves into this index, hence no increment. Leaving the list before
            // notify tells a later DoCancel that the completion is already queued, so it does not
            // post a second one.
            impl_->timers.erase(impl_->timers.begin() + static_cast<std::ptrdiff_t>(i));
            // On this thread notify only posts, so a timer started with 0 seconds does not call
            // its listener from inside start.
            notify(*timer);
        }
    }
    if (nearest != no_timer) SetTimer(impl_->window, timer_id, static_cast<UINT>(nearest), nullptr);
}

// Due times already computed stay as they are; they meet the new clock at the next check_timers.
void CActiveScheduler::set_clock(liba::Stopwatch::Clock clock) { impl_->clock = clock ? clock : &liba::tick_count; }

std::uint32_t CActiveScheduler::now() const { return impl_->clock(); }

void CActiveScheduler::add_timer(liba::Timer::Impl& timer) { impl_->timers.push_back(&timer); }

bool CActiveScheduler::remove_timer(liba::Timer::Impl& timer) { return erase_first(impl_->timers, &timer); }

namespace {

// The pointer is null before the constructor has stored it and after the destructor has cleared
// it; messages then get the default handling alone.
LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* scheduler = reinterpret_cast<CActiveScheduler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (scheduler) {
        if (message == completion_message) {
            scheduler->process_actives(reinterpret_cast<CActive*>(wparam), static_cast<std::uint32_t>(lparam));
        }
        else if (message == WM_TIMER) scheduler->check_timers();
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}
