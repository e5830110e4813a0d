/*
 * Builds a skin in stages: the source text is parsed, compiled into a description, and the images
 * its pictures name are gathered from a folder. The stages share one SkinBuild, where problems
 * pile up as diagnostics; an error in parsing or compiling ends the build before the next stage. A
 * packed skin is a zip archive of the description and its GIF and BMP images, a bare one is the
 * description's bytes alone.
 */
#include "SkinBuild.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Utf8.h"
#include "ZipArchive.h"
#include "liba/Text.h"
#include "os/Path.h"
#include "skinner/pictures/ImageLoader.h"

namespace skinwriter {

namespace {

// The names the loader tries for one picture: itself, its masks, its
// pre-scaled variants and their masks.
bool belongs_to(const std::wstring& stem, const std::wstring& picture, bool& plain) {
    // Both sides are lower-cased, so Play.GIF serves picture "play". The list holds twelve names:
    // play, play_1, play_8, play_x2, play_x2_1 and so on up to play_x4_8.
    std::wstring base = os::to_lower(picture);
    std::vector<std::wstring> names;
    for (const std::wstring& variant : {base, base + L"_x2", base + L"_x3", base + L"_x4"}) {
        names.push_back(variant);
        names.push_back(variant + L"_1");
        names.push_back(variant + L"_8");
    }
    std::wstring name = os::to_lower(stem);
    // True for the picture or a scaled variant, false for a mask such as play_1: gather_images
    // does not count a mask alone as an image of the picture.
    plain = name == base || name == base + L"_x2" || name == base + L"_x3" || name == base + L"_x4";
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct ImageFile {
    std::filesystem::path path;
    std::wstring stem;
    std::wstring extension;
};

std::vector<ImageFile> list_images(const std::filesystem::path& folder) {
    std::vector<ImageFile> files;
    std::error_code error;
    // The error-code forms do not throw: a folder that cannot be opened gives an empty list. If
    // one entry's type cannot be read, it alone is skipped, as the increment that follows resets
    // the error.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::wstring extension = os::to_lower(it->path().extension().wstring());
        if (extension == L".gif" || extension == L".bmp" || extension == L".png" || extension == L".jpg")
            files.push_back({it->path(), it->path().stem().wstring(), extension});
    }
    // Directory order is unspecified; sorting keeps archive entries and warnings in the same order
    // from run to run.
    std::sort(files.begin(), files.end(), [](const ImageFile& a, const ImageFile& b) { return a.path < b.path; });
    return files;
}

// The loader reads entry names in the ANSI code page: a name written in any
// other would never be found.
bool add_entry(SkinBuild& build, ZipArchive& archive, const std::wstring& name, const std::vector<unsigned char>& data) {
    std::string entry;
    if (!liba::wide_to_ansi(name, entry)) {
        build.diagnostics.push_back(
            {0, true, to_utf8(name) + ": the name has no form in the ANSI code page, in which the loader reads entry names"});
        return false;
    }
    archive.add(entry, data);
    return true;
}

// Needs build.skin.pictures from the compiler. A null archive means a bare build: images are then
// looked up for the warnings alone and none is packed.
void gather_images(SkinBuild& build, const std::filesystem::path& folder, ZipArchive* archive) {
    std::vector<ImageFile> files = list_images(folder);
    for (const std::wstring& picture : build.skin.pictures) {
        std::string name = "picture \"" + to_utf8(picture) + "\"";
        if (picture.empty() || !skinner::is_safe_picture_name(picture)) {
            build.diagnostics.push_back({0, false, name + ": a picture name is a plain file name; the skin will not load"});
            continue;
        }
        // Set by a plain image of any of the four types, packed or not, so a PNG beside the skin
        // does not also raise the missing-image warning.
        bool found = false;
        for (const ImageFile& file : files) {
            bool plain = false;
            if (!belongs_to(file.stem, picture, plain)) continue;
            found = found || plain;
            const std::wstring entry_name = file.path.filename().wstring();
            std::string file_name = to_utf8(entry_name);
            bool packable = file.extension == L".gif" || file.extension == L".bmp";
            if (!archive) {
                build.diagnostics.push_back({0, false, file_name + ": a bare description holds no images; ship it beside the skin"});
            } else if (!packable) {
                build.diagnostics.push_back({0, false, file_name + ": PNG and JPG images are read from the skin's folder, not from the archive; ship it beside the skin"});
            } else {
                std::string bytes;
                if (!read_file(file.path, bytes)) build.diagnostics.push_back({0, true, file_name + ": cannot be read"});
                else add_entry(build, *archive, entry_name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
            }
        }
        if (!found) build.diagnostics.push_back({0, false, name + " has no image (GIF, BMP, PNG or JPG); the skin will not load"});
    }
}

}

bool SkinBuild::ok() const {
    return std::none_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& d) { return d.error; });
}

SkinBuild build_skin(const std::string& source_text, const std::filesystem::path& image_folder,
                     const std::wstring& description_name, bool bare) {
    SkinBuild build;
    SkinSource source = parse_skin_source(source_text, build.diagnostics);
    if (!build.ok()) return build;
    build.skin = compile_skin(source, build.diagnostics);
    if (!build.ok()) return build;
    if (bare) {
        gather_images(build, image_folder, nullptr);
        build.file = build.skin.bytes;
        return build;
    }
    ZipArchive archive;
    if (!add_entry(build, archive, description_name, build.skin.bytes)) return build;
    gather_images(build, image_folder, &archive);
    // An image that could not be read has added an error by now, yet the archive is still
    // finished: callers check ok() before they use file.
    build.file = archive.finish();
    return build;
}

std::string format_diagnostic(const std::string& file, const Diagnostic& diagnostic) {
    std::string place = file;
    if (diagnostic.line) place += ':' + std::to_string(diagnostic.line);
    return place + (diagnostic.error ? ": error: " : ": warning: ") + diagnostic.message;
}

bool read_file(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so it must come before the check, or a full disk could
    // go unnoticed. A failed open also ends up here as false.
    out.close();
    return !out.fail();
}

}
