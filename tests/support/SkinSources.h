#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SkinBuild.h"
#include "skinner/skin/SkinData.h"

class TempFolder;

// Skins for the tests, built from source text (the files in skins/ or text of
// the test) by the skin writer.
namespace skin_sources {

// The text of skins/<name>.
std::string source(const std::string& name);

// The description's bytes; the build must have no error.
std::vector<unsigned char> compile(const std::string& text);
skinwriter::SkinBuild build(const std::string& text, const std::wstring& image_folder, bool bare = false);

// Builds the source with the folder's images into folder/name; its path.
std::wstring write_skin(const TempFolder& folder, const std::wstring& name, const std::string& text);

// A checked description of the bytes.
skinner::SkinData data(std::vector<unsigned char> bytes);

void put_u32(std::vector<unsigned char>& bytes, std::uint32_t at, std::uint32_t value);
std::uint32_t get_u32(const std::vector<unsigned char>& bytes, std::uint32_t at);

// Writes the images of skins/good.txt (back, button) into the folder.
void write_good_images(const TempFolder& folder);

std::string as_string(const std::vector<unsigned char>& bytes);

// A zip archive of stored entries, packed as the skin writer packs a skin.
std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& entries);

}
