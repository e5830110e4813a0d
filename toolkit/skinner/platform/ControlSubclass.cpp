#include "skinner/platform/ControlSubclass.h"

#include <algorithm>
#include <map>
#include <vector>

namespace skinner {

namespace {

struct Entry {
    WNDPROC previous = nullptr;
    // In the order of attachment, an object twice when attached twice.
    std::vector<ControlSubclass*> objects;
    // Dispatches of this window under way, nested ones included: the entry
    // stays until the outermost returns.
    int dispatching = 0;
};

// Lives until the process ends: windows may be destroyed during exit.
std::map<HWND, Entry>& registry() {
    static auto* entries = new std::map<HWND, Entry>;
    return *entries;
}

void restore_when_unused(std::map<HWND, Entry>::iterator at) {
    if (!at->second.objects.empty() || at->second.dispatching > 0) return;
    SetWindowLongPtrW(at->first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(at->second.previous));
    registry().erase(at);
}

bool is_attached(const Entry& entry, const ControlSubclass* object) {
    return std::find(entry.objects.begin(), entry.objects.end(), object) != entry.objects.end();
}

}

ControlSubclass::~ControlSubclass() { unsubclass(); }

void ControlSubclass::subclass(HWND window) {
    if (window_ && window_ != window) unsubclass();
    window_ = window;
    auto at = registry().find(window);
    if (at == registry().end()) {
        at = registry().emplace(window, Entry()).first;
        at->second.previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlSubclass::window_proc)));
    }
    at->second.objects.push_back(this);
}

void ControlSubclass::unsubclass() {
    if (!window_) return;
    auto at = registry().find(window_);
    window_ = nullptr;
    if (at == registry().end()) return;
    auto& objects = at->second.objects;
    objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
    restore_when_unused(at);
}

LRESULT ControlSubclass::on_message(UINT, WPARAM, LPARAM, bool&) { return 0; }

LRESULT CALLBACK ControlSubclass::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto at = registry().find(window);
    if (at == registry().end()) return 0;
    Entry& entry = at->second;
    const WNDPROC previous = entry.previous;
    ++entry.dispatching;

    // A handler may attach or detach objects of this window, itself too, or
    // destroy them: the walk goes over a copy and skips every object that
    // is no longer attached before touching it.
    const std::vector<ControlSubclass*> objects = entry.objects;
    bool claimed = false;
    LRESULT result = 0;
    for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
        if (!is_attached(entry, *object)) continue;
        bool pass_on = true;
        LRESULT answer = (*object)->on_message(message, wparam, lparam, pass_on);
        if (!pass_on) {
            claimed = true;
            result = answer;
        }
    }
    if (message == WM_DESTROY) {
        while (!entry.objects.empty()) entry.objects.back()->unsubclass();
    }

    --entry.dispatching;
    restore_when_unused(at);
    return claimed ? result : CallWindowProcW(previous, window, message, wparam, lparam);
}

}
