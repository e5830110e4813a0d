/*
 * Finds a skin description by path, either in a zip archive or as the plain file itself, and turns
 * its bytes into a SkinData or a SkinHeader. The archive is tried first: the walk to the "skin"
 * entry leaves the archive standing on it, so the archive object then serves as the reader. The
 * plain file is opened when the walk finds no such entry. The size limit is tested before the
 * buffer is allocated.
 */
#include "skinner/skin/SkinFile.h"

#include <exception>

#include "liba/Text.h"
#include "liba/ZipFile.h"
#include "os/File.h"
#include "os/Log.h"
#include "os/Path.h"

using liba::operator<<;

namespace skinner {

namespace {

// Walks the archive to the first entry with the extension "skin".
bool open_skin_entry(liba::ZipFile& archive) {
    for (;;) {
        std::wstring name = archive.next_entry();
        if (name.empty()) return false;
        if (os::to_lower(os::path_extension(name)) == L"skin") return true;
    }
}

}

bool read_whole(liba::ResourceReader& reader, std::vector<unsigned char>& bytes) {
    // The buffer takes the reader's full size first, so a short read shows as a smaller count. An
    // empty reader succeeds without a read.
    bytes.assign(reader.size(), 0);
    return bytes.empty() || reader.read(bytes.data(), static_cast<unsigned>(bytes.size())) == bytes.size();
}

namespace {

bool too_large(liba::ResourceReader& reader, const std::wstring& path) {
    if (reader.size() <= max_skin_description_size) return false;
    os::log() << L"Error: skin [" << path << L"] not loaded: its description of " << std::to_wstring(reader.size())
              << L" bytes is larger than " << std::to_wstring(max_skin_description_size) << L"\n";
    return true;
}

}

bool read_skin_data(const std::wstring& path, std::vector<unsigned char>& bytes) {
    liba::ZipFile archive(path);
    if (open_skin_entry(archive)) {
        // Once an entry is found, its failure is final and the path is not tried as a plain file.
        if (too_large(archive, path)) return false;
        if (read_whole(archive, bytes)) return true;
        os::log() << L"Error: skin [" << path << L"] failed to load from archive" << L"\n";
        return false;
    }
    os::File file(path, os::File::read_mode);
    if (too_large(file, path)) return false;
    if (read_whole(file, bytes)) return true;
    os::log() << L"Error: skin [" << path << L"] failed to load" << L"\n";
    return false;
}

SkinData load_skin_data(const std::wstring& path) {
    try {
        std::vector<unsigned char> bytes;
        if (!read_skin_data(path, bytes)) return SkinData();
        // Arrived bytes may still make an invalid description, so callers must ask valid().
        return SkinData(std::move(bytes));
    } catch (const std::exception& error) {
        os::log() << L"Error: skin [" << path << L"] failed to load: " << error.what() << L"\n";
        return SkinData();
    }
}

bool read_skin_header(const std::wstring& path, SkinHeader& header) {
    unsigned char bytes[skin_format::header_size];
    unsigned count = 0;
    liba::ZipFile archive(path);
    if (open_skin_entry(archive)) {
        count = archive.read(bytes, sizeof bytes);
    } else {
        os::File file(path, os::File::read_mode);
        count = file.read(bytes, sizeof bytes);
    }
    if (count != sizeof bytes) return false;
    // The caller's header is replaced even when the check then fails.
    header = SkinHeader(bytes);
    return header.check();
}

}
