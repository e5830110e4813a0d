#pragma once

#include <windows.h>

// Test programs of one run share Wine's desktop: its clipboard and the held
// state of the modifier keys. A test that relies on either holds this lock
// for its length, so that parallel programs take turns.
class DesktopLock {
public:
    DesktopLock() : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\TelvaroTestDesktop")) {
        if (mutex_) WaitForSingleObject(mutex_, 30000);
    }
    ~DesktopLock() {
        if (!mutex_) return;
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
    DesktopLock(const DesktopLock&) = delete;
    DesktopLock& operator=(const DesktopLock&) = delete;

private:
    HANDLE mutex_;
};
