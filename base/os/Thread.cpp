#include "liba/Thread.h"

#include <windows.h>

#include "os/ComInit.h"

namespace liba {

struct ThreadImpl {
    HANDLE handle = nullptr;
    DWORD id = 0;
};

Thread::Thread() { construct_impl(); }

Thread::~Thread() {
    if (impl().handle) CloseHandle(impl().handle);
    destroy_impl();
}

bool Thread::start() {
    if (impl().handle) return false;
    stopping_.store(false);
    DWORD id = 0;
    HANDLE handle = CreateThread(nullptr, 0, &Thread::thread_proc, this, 0, &id);
    if (!handle) return false;
    impl().handle = handle;
    impl().id = id;
    return true;
}

void Thread::wait() {
    if (!impl().handle) return;
    WaitForSingleObject(impl().handle, INFINITE);
    CloseHandle(impl().handle);
    impl().handle = nullptr;
    impl().id = 0;
}

unsigned long __stdcall Thread::thread_proc(void* self) {
    os::ComInit com;
    static_cast<Thread*>(self)->run();
    return 0;
}

Event::Event() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
Event::~Event() { CloseHandle(handle_); }
void Event::set() { SetEvent(handle_); }
void Event::reset() { ResetEvent(handle_); }
void Event::wait() { WaitForSingleObject(handle_, INFINITE); }

}
