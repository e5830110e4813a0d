#pragma once

#include <windows.h>

#include <cstring>
#include <string>

// A symbolic link made from the Linux side, as Wine's own calls make none:
// a Unix shell, which Wine starts as it stands, runs `ln -s`. Removed the
// same way with the object, since a Windows delete of a link removes the
// file it names.
class UnixLink {
public:
    UnixLink(const std::wstring& link, const std::wstring& target) : link_(unix_path(link)) {
        made_ = !link_.empty() && run(L"ln -s '" + unix_path(target) + L"' '" + link_ + L"'");
    }
    ~UnixLink() {
        if (made_) run(L"rm -f '" + link_ + L"'");
    }
    UnixLink(const UnixLink&) = delete;
    UnixLink& operator=(const UnixLink&) = delete;

    bool made() const { return made_; }
    // The link itself still lies at its name, whatever it names: Wine's
    // listings leave out a link that names nothing.
    bool there() const { return run(L"test -L '" + link_ + L"'"); }

private:
    using ToUnix = char*(__cdecl*)(const wchar_t*);
    using ToDos = wchar_t*(__cdecl*)(const char*);

    template <class Function>
    static Function wine(const char* name) {
        return reinterpret_cast<Function>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), name)));
    }

    static std::wstring unix_path(const std::wstring& path) {
        static const ToUnix to_unix = wine<ToUnix>("wine_get_unix_file_name");
        char* name = to_unix ? to_unix(path.c_str()) : nullptr;
        if (!name) return std::wstring();
        std::wstring wide(name, name + std::strlen(name));
        HeapFree(GetProcessHeap(), 0, name);
        return wide;
    }

    // True when the script succeeded. A Unix program's end and exit code do
    // not reach a Windows parent, so the script leaves a mark on success and
    // this waits for the mark, or for its absence for a while.
    static bool run(const std::wstring& script) {
        static const ToDos to_dos = wine<ToDos>("wine_get_dos_file_name");
        wchar_t* shell = to_dos ? to_dos("/bin/sh") : nullptr;
        if (!shell) return false;
        static LONG counter = 0;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        const std::wstring mark = std::wstring(temp) + L"unix-link-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(InterlockedIncrement(&counter));
        std::wstring command = L"sh -c \"" + script + L" && : > '" + unix_path(mark) + L"'\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        const bool started =
            CreateProcessW(shell, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
        HeapFree(GetProcessHeap(), 0, shell);
        if (!started) return false;
        // Wine makes no Windows process for a Unix program: no process
        // handle, and what stands for the thread is no handle of ours.
        if (process.hProcess) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        const DWORD start = GetTickCount();
        while (GetFileAttributesW(mark.c_str()) == INVALID_FILE_ATTRIBUTES) {
            if (GetTickCount() - start > 2000) return false;
            Sleep(5);
        }
        DeleteFileW(mark.c_str());
        return true;
    }

    std::wstring link_;
    bool made_ = false;
};
