/*
 * Keeps the device's state as lines of tab-separated UTF-8 fields in files of its folder, and
 * counts each file's changes in shared memory. A read converts the file once and hands its reader
 * views into that single buffer, line by line. A write builds the whole text, stores it beside the
 * old file, renames it into place and only then raises the counter. A caller that changes a file
 * holds one StateLock from the read to the write. Mutex and counters carry a hash of the folder in
 * their names, so processes working on the same folder meet on the same objects.
 */
#include "device/State.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>
#include <utility>

#include "device/Folder.h"
#include "device/Utf8.h"

namespace device {

namespace {

// The other half of split_line: no raw tab or line end is left in a field, so write_records can
// use both as separators.
std::wstring escaped(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'\t': out += L"\\t"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Splits one line into its fields and undoes their escapes in place: a
// field never grows by it.
void split_line(wchar_t* begin, wchar_t* end, Fields& fields) {
    fields.clear();
    wchar_t* out = begin;
    wchar_t* field_start = begin;
    for (const wchar_t* c = begin; c < end; ++c) {
        wchar_t ch = *c;
        // A raw tab can only be a separator here. The next field starts at out, not at c, because
        // each escape undone has moved the text one place to the left.
        if (ch == L'\t') {
            fields.emplace_back(field_start, static_cast<std::size_t>(out - field_start));
            field_start = out;
            continue;
        }
        // An unknown escape gives the character behind the backslash, which also turns a doubled
        // one into one. A backslash at the very end of the line stays as it is.
        if (ch == L'\\' && c + 1 < end) {
            const wchar_t next = *++c;
            ch = next == L't' ? L'\t' : next == L'n' ? L'\n' : next == L'r' ? L'\r' : next;
        }
        *out++ = ch;
    }
    fields.emplace_back(field_start, static_cast<std::size_t>(out - field_start));
}

// The shared change counter of one file of the current device: a named
// mapping of one word, made by the first process that asks.
volatile LONG* generation_word(const std::wstring& file_name) {
    // Known by folder and file: asked at every read of a substitute.
    static std::map<std::pair<std::wstring, std::wstring>, volatile LONG*> words;
    static LONG fallback = 0;
    static std::mutex words_mutex;
    std::pair<std::wstring, std::wstring> where(folder(), file_name);
    std::lock_guard<std::mutex> hold(words_mutex);
    auto known = words.find(where);
    if (known != words.end()) return known->second;
    const std::wstring name = device_object_name(L"TelvaroDeviceGeneration_" + file_name);
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), name.c_str());
    void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG)) : nullptr;
    // Without a mapping the count goes on in a word of this process alone, shared by all files
    // that ended up here.
    volatile LONG* word = view ? static_cast<volatile LONG*>(view) : &fallback;
    // The view is never unmapped, since StateGeneration objects keep the bare pointer.
    words.emplace(std::move(where), word);
    return word;
}

}

std::wstring device_object_name(const std::wstring& prefix) {
    std::wstring path = folder();
    // Windows paths ignore case, so two spellings that differ only in case must give the same
    // name.
    CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
    // FNV-1a over the folder's code units.
    unsigned hash = 2166136261u;
    for (wchar_t c : path) hash = (hash ^ static_cast<unsigned>(c)) * 16777619u;
    wchar_t text[16];
    swprintf(text, 16, L"%08x", hash);
    return prefix + L"_" + text;
}

StateLock::StateLock() : mutex_(CreateMutexW(nullptr, FALSE, device_object_name(L"TelvaroDeviceState").c_str())) {
    if (mutex_) WaitForSingleObject(mutex_, INFINITE);
}

StateLock::~StateLock() {
    if (!mutex_) return;
    // Closing a handle does not give up ownership, so the release comes first. A nested lock has a
    // handle of its own and gives back one count of the same mutex.
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}

std::wstring state_path(const std::wstring& file_name) { return folder() + L"\\" + file_name; }

void read_records(const std::wstring& file_name, const std::function<void(const Fields&)>& reader) {
    HANDLE file = CreateFileW(state_path(file_name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    // A failed read counts as no bytes, and the reader then gets no records, as with a missing
    // file.
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
    CloseHandle(file);
    // Line ends and tabs are single bytes in UTF-8: the text is converted
    // once, then split where it lies.
    std::wstring text = from_utf8(bytes.data(), read);
    wchar_t* const end = text.data() + text.size();
    Fields fields;
    for (wchar_t* start = text.data(); start < end;) {
        wchar_t* line_end = std::find(start, end, L'\n');
        // Accepts Windows line ends too. A carriage return belonging to a field is stored escaped,
        // so a raw one here is part of the line end.
        wchar_t* stop = line_end > start && line_end[-1] == L'\r' ? line_end - 1 : line_end;
        if (stop > start && *start != L'#') {
            split_line(start, stop, fields);
            reader(fields);
        }
        // Without a last newline line_end is end, and start passes it, which ends the loop.
        start = line_end + 1;
    }
}

bool write_records(const std::wstring& file_name, const std::vector<Record>& records) {
    std::string bytes;
    for (const Record& record : records) {
        std::wstring line;
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (i) line += L'\t';
            line += escaped(record[i]);
        }
        bytes += to_utf8(line);
        bytes += '\n';
    }
    // The result is not needed: the folder mostly exists already, and if it cannot be made,
    // opening the new file fails.
    CreateDirectoryW(folder().c_str(), nullptr);
    const std::wstring path = state_path(file_name);
    const std::wstring fresh = path + L".new";
    HANDLE file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                 written == bytes.size();
    CloseHandle(file);
    if (!whole || !MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(fresh.c_str());
        return false;
    }
    // Raised after the swap: a reader that saw the new count earlier would keep the old records
    // under it.
    InterlockedIncrement(generation_word(file_name));
    return true;
}

unsigned state_generation(const std::wstring& file_name) {
    return static_cast<unsigned>(*generation_word(file_name));
}

StateGeneration::StateGeneration(const std::wstring& file_name) : word_(generation_word(file_name)) {}

unsigned StateGeneration::get() const { return static_cast<unsigned>(*word_); }

std::wstring_view field(const Fields& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::wstring_view();
}

// A view has no terminating zero, so the field is copied for wcstol. Base 0 reads "0x10" as 16 and
// "010" as 8; "12a" is not used up whole and gives the fallback.
int field_int(const Fields& fields, std::size_t index, int fallback) {
    if (index >= fields.size() || fields[index].empty()) return fallback;
    const std::wstring text(fields[index]);
    wchar_t* end = nullptr;
    long value = std::wcstol(text.c_str(), &end, 0);
    return end && *end == 0 ? static_cast<int>(value) : fallback;
}

}
