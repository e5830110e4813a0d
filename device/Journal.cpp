/*
 * Writes and reads a text file of actions, one line each. The file is opened and closed at every
 * call, so nothing is held between calls and several processes can add to it.
 */
#include "device/Journal.h"

#include <windows.h>

#include "device/Folder.h"
#include "device/Utf8.h"

namespace device {

std::wstring journal_path(const std::wstring& device_folder) { return device_folder + L"\\journal.txt"; }

void append_to_journal(const std::wstring& line) { append_to_journal(folder(), line); }

void append_to_journal(const std::wstring& device_folder, const std::wstring& line) {
    // One write of a whole line with append access: lines of several
    // processes never interleave.
    HANDLE file = CreateFileW(journal_path(device_folder).c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The journal is optional to its callers: a line that cannot be written is dropped without a
    // report.
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string bytes = to_utf8(line) + "\n";
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::vector<std::wstring> read_journal() {
    std::vector<std::wstring> lines;
    // Sharing for writing lets other processes append while the journal is read.
    HANDLE file = CreateFileW(journal_path(folder()).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return lines;
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Cut to what was really read, so a short or failed read leaves no zero bytes to be taken for
    // text.
    bytes.resize(read);
    std::size_t start = 0;
    // Only text closed by a line end counts: "a\nb\nc" gives "a" and "b".
    for (std::size_t end = bytes.find('\n'); end != std::string::npos; end = bytes.find('\n', start)) {
        lines.push_back(from_utf8(bytes.data() + start, end - start));
        start = end + 1;
    }
    return lines;
}

}
