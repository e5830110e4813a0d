#include "os/KeyboardHook.h"

#include <windows.h>

namespace {

using SetHook = HHOOK(WINAPI*)(int, HOOKPROC, HINSTANCE, DWORD);
using Unhook = BOOL(WINAPI*)(HHOOK);
using CallNextHook = LRESULT(WINAPI*)(HHOOK, int, WPARAM, LPARAM);

KeyboardHook* active_hook = nullptr;
HHOOK hook_handle = nullptr;

}

LRESULT CALLBACK KeyboardHook::hook_proc(int code, WPARAM message, LPARAM event) {
    KeyboardHook* hook = active_hook;
    if (hook && code == HC_ACTION && (message == WM_KEYDOWN || message == WM_KEYUP)) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
        if (hook->OnKeyboardEvent(key->vkCode, message == WM_KEYDOWN)) return 1;
    }
    if (hook && hook->call_next_hook_) {
        return reinterpret_cast<CallNextHook>(hook->call_next_hook_)(hook_handle, code, message, event);
    }
    return 0;
}

KeyboardHook::KeyboardHook() {
    if (active_hook) return;
    active_ = true;
    active_hook = this;
    // The phone has these in its core library; the desktop in the window system's.
    HMODULE module = GetModuleHandleW(L"user32.dll");
    module_ = module;
    if (!module) return;
    set_hook_ = reinterpret_cast<void*>(GetProcAddress(module, "SetWindowsHookExW"));
    unhook_ = reinterpret_cast<void*>(GetProcAddress(module, "UnhookWindowsHookEx"));
    call_next_hook_ = reinterpret_cast<void*>(GetProcAddress(module, "CallNextHookEx"));
    if (!set_hook_ || !unhook_ || !call_next_hook_) return;
    hook_handle = reinterpret_cast<SetHook>(set_hook_)(WH_KEYBOARD_LL, &KeyboardHook::hook_proc,
                                                        GetModuleHandleW(nullptr), 0);
}

KeyboardHook::~KeyboardHook() {
    if (!active_) return;
    if (hook_handle && unhook_) reinterpret_cast<Unhook>(unhook_)(hook_handle);
    hook_handle = nullptr;
    active_hook = nullptr;
}

bool KeyboardHook::OnKeyboardEvent(unsigned, bool) { return false; }
