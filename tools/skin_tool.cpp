// telvaro-skin: builds a ".skin" file from its text source, and prints a skin
// read back through the loader.
//
//   telvaro-skin build SOURCE OUTPUT [--bare] [--images FOLDER]
//   telvaro-skin dump SKIN
//
// Images are looked up in the source's folder unless --images names another.
#include <cstdio>
#include <filesystem>
#include <string>

#include "SkinBuild.h"
#include "SkinDump.h"
#include "skinner/skin/SkinFile.h"

namespace {

int usage() {
    std::fputs("usage: telvaro-skin build SOURCE OUTPUT [--bare] [--images FOLDER]\n"
               "       telvaro-skin dump SKIN\n",
               stderr);
    return 2;
}

int build(int argc, char** argv) {
    if (argc < 4) return usage();
    std::filesystem::path source_path = argv[2], output = argv[3];
    std::filesystem::path images = source_path.parent_path();
    bool bare = false;
    for (int i = 4; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--bare") bare = true;
        else if (option == "--images" && i + 1 < argc) images = argv[++i];
        else return usage();
    }
    std::string text;
    if (!skinwriter::read_file(source_path, text)) {
        std::fprintf(stderr, "%s: error: cannot be read\n", argv[2]);
        return 1;
    }
    std::wstring entry = output.stem().wstring() + L".skin";
    skinwriter::SkinBuild result = skinwriter::build_skin(text, images, entry, bare);
    for (const skinwriter::Diagnostic& diagnostic : result.diagnostics)
        std::fprintf(stderr, "%s\n", skinwriter::format_diagnostic(argv[2], diagnostic).c_str());
    if (!result.ok()) return 1;
    if (!skinwriter::write_file(output, result.file)) {
        std::fprintf(stderr, "%s: error: cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}

int dump(int argc, char** argv) {
    if (argc != 3) return usage();
    skinner::SkinData skin = skinner::load_skin_data(std::filesystem::path(argv[2]).wstring());
    std::fputs(skinwriter::dump_skin(skin).c_str(), stdout);
    return skin.valid() ? 0 : 1;
}

}

int main(int argc, char** argv) {
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "build") return build(argc, argv);
    if (command == "dump") return dump(argc, argv);
    return usage();
}
