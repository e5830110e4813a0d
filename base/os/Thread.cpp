/*
 * Runs a Thread's run() on a Windows thread with COM set up around it. The handle lives from start
 * to wait or the destructor, and running_ tells whether the body is still active.
 */
#include "liba/Thread.h"

#include <windows.h>

#include "liba/Gluck.h"
#include "os/ComInit.h"

namespace liba {

struct ThreadImpl {
    HANDLE handle = nullptr;
    DWORD id = 0;
};

Thread::Thread() { construct_impl(); }

Thread::~Thread() {
    // The body would run on over a destroyed object.
    if (running_.load()) liba::gluck(L"Thread::~Thread", L"thread destroyed while it runs");
    if (impl().handle) CloseHandle(impl().handle);
    destroy_impl();
}

bool Thread::start() {
    // The handle outlives the body, so even a finished thread needs wait() before it can start
    // again.
    if (impl().handle) return false;
    stopping_.store(false);
    // Set before the thread exists; set afterwards, it could overwrite the false stored by a short
    // run.
    running_.store(true);
    DWORD id = 0;
    HANDLE handle = CreateThread(nullptr, 0, &Thread::thread_proc, this, 0, &id);
    if (!handle) {
        running_.store(false);
        return false;
    }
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
    Thread& thread = *static_cast<Thread*>(self);
    {
        os::ComInit com;
        thread.run();
    }
    // The last touch of the object: from here its owner may destroy it.
    thread.running_.store(false);
    return 0;
}

}
