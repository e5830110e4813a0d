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

// Holds the key down or lets it go, on the desktop, where the toolkit asks
// for the modifiers, and in the thread's own state, by which a key turns
// into its character. Under a DesktopLock.
inline void hold_key(UINT key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key);
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[key] = down ? 0x80 : 0;
    SetKeyboardState(state);
}
