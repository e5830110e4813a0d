#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "SkinCompiler.h"
#include "SkinSource.h"

namespace skinwriter {

struct SkinBuild {
    std::vector<Diagnostic> diagnostics;
    CompiledSkin skin;
    // The ".skin" file: a zip archive of the description and the GIF and BMP
    // images found for its pictures, or the bare description.
    std::vector<unsigned char> file;

    bool ok() const;
};

// Builds from source text; images are looked up in image_folder, and the
// archive names its description entry description_name. Entry names are
// written in the ANSI code page, as the loader reads them; a name that the
// code page cannot hold is an error.
SkinBuild build_skin(const std::string& source_text, const std::filesystem::path& image_folder,
                     const std::wstring& description_name, bool bare);

// "file:line: error: message", or without the line when it has none.
std::string format_diagnostic(const std::string& file, const Diagnostic& diagnostic);

bool read_file(const std::filesystem::path& path, std::string& bytes);
bool write_file(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

}
