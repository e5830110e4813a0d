/*
 * Holds the list of fuzz targets and the helpers they share for writing inputs, reading fixtures
 * and converting text. The runner and the worker are handed a target from this list, and the
 * targets put their inputs on disk through write_input.
 */
#include <windows.h>

#include "FuzzTarget.h"
#include "SkinBuild.h"
#include "support/SparseFile.h"

extern const FuzzTarget zip_target, skin_target, language_target, bmp_target, png_target, keyboard_target,
    settings_target;

const std::vector<const FuzzTarget*>& fuzz_targets() {
    static const std::vector<const FuzzTarget*> targets = {&zip_target,      &skin_target, &language_target,
                                                           &bmp_target,      &png_target,  &keyboard_target,
                                                           &settings_target};
    return targets;
}

const FuzzTarget* find_fuzz_target(const std::string& name) {
    for (const FuzzTarget* target : fuzz_targets())
        if (name == target->name) return target;
    return nullptr;
}

bool write_input(const std::wstring& path, const Seed& input) {
    // A sparse size counts only when it exceeds the bytes: 0, as most seeds have, writes a plain
    // file.
    if (input.sparse_size > input.bytes.size()) return make_sparse_file(path, input.sparse_size, input.bytes);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, input.bytes.data(), static_cast<DWORD>(input.bytes.size()), &written, nullptr) &&
                 written == input.bytes.size();
    // CloseHandle stands first so that it runs even after a failed write.
    return CloseHandle(file) && whole;
}

std::string utf8(const std::wstring& text) {
    const int length = static_cast<int>(text.size());
    // The first call only measures, the second converts. The length is passed, so no terminator is
    // counted, and empty text gives an empty string.
    std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    return out;
}

std::wstring fixture_path(const std::string& relative) {
    std::string path = std::string(TELVARO_TESTS) + "/" + relative;
    // Widens byte by byte, which is right only for ASCII paths.
    return std::wstring(path.begin(), path.end());
}

std::string read_fixture(const std::string& relative) {
    std::string bytes;
    skinwriter::read_file(fixture_path(relative), bytes);
    return bytes;
}
