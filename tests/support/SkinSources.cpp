/*
 * Turns skin source text into compiled bytes or packed skin files by calling the skin writer, and
 * reports its errors as failures of the running test. The failures do not stop the test: each
 * function still returns what it got. The byte helpers change or read single numbers in a compiled
 * description.
 */
#include "support/SkinSources.h"

#include <gtest/gtest.h>

#include "ZipArchive.h"
#include "support/BmpFile.h"
#include "support/TempFolder.h"

namespace skin_sources {

std::string source(const std::string& name) {
    std::string text;
    if (!skinwriter::read_file(std::string(TELVARO_TEST_SKINS) + "/" + name, text))
        ADD_FAILURE() << "no test skin source " << name;
    return text;
}

// Warnings pass without a failure but stay in the result's diagnostics, where a test can look for
// them.
skinwriter::SkinBuild build(const std::string& text, const std::wstring& image_folder, bool bare) {
    skinwriter::SkinBuild result = skinwriter::build_skin(text, image_folder, L"test.skin", bare);
    for (const skinwriter::Diagnostic& diagnostic : result.diagnostics) {
        if (diagnostic.error) ADD_FAILURE() << skinwriter::format_diagnostic("source", diagnostic);
    }
    return result;
}

// Parser and compiler append to one list, so the loop reports the errors of both steps.
std::vector<unsigned char> compile(const std::string& text) {
    std::vector<skinwriter::Diagnostic> diagnostics;
    skinwriter::SkinSource parsed = skinwriter::parse_skin_source(text, diagnostics);
    skinwriter::CompiledSkin skin = skinwriter::compile_skin(parsed, diagnostics);
    for (const skinwriter::Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.error) ADD_FAILURE() << skinwriter::format_diagnostic("source", diagnostic);
    }
    return skin.bytes;
}

// The folder is both the source of the images and the place of the skin, so the images must be
// written before this call.
std::wstring write_skin(const TempFolder& folder, const std::wstring& name, const std::string& text) {
    folder.write(name, as_string(build(text, folder.path()).file));
    return folder.file(name);
}

skinner::SkinData data(std::vector<unsigned char> bytes) { return skinner::SkinData(std::move(bytes)); }

void put_u32(std::vector<unsigned char>& bytes, std::uint32_t at, std::uint32_t value) {
    // Lowest byte first: 0x01020304 at 8 puts 04 03 02 01 into bytes 8 to 11. at() throws past the
    // end, so the vector never grows.
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t get_u32(const std::vector<unsigned char>& bytes, std::uint32_t at) {
    return skinner::skin_format::get_u32(&bytes.at(at));
}

void write_good_images(const TempFolder& folder) {
    folder.write(L"back.bmp", bmp_file(TestImage(16, 16, 0x336699)));
    folder.write(L"button.bmp", bmp_file(TestImage(32, 16, 0xCC0000)));
}

std::string as_string(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    skinwriter::ZipArchive archive;
    for (const auto& [name, data] : entries) archive.add(name, std::vector<unsigned char>(data.begin(), data.end()));
    return as_string(archive.finish());
}

}
