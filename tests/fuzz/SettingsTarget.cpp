// The settings file through Settings, on a simulated Smartphone with one
// installed skin, one language and one shipped layout in the program's
// folder (the fuzz driver's own).
#include <windows.h>


#include "FuzzTarget.h"
#include "Settings.h"
#include "SkinBuild.h"
#include "os/Path.h"
#include "support/SimulatedDevice.h"

namespace {

const wchar_t settings_path[] = L"%app_path%/settings.ini";

// CreateDirectoryW makes one level only, so the folder above must exist: that is why setup creates
// skins before it plants skins/fuzz/Fuzz.skin. A folder that is there already does no harm.
void plant(const std::wstring& path, const std::string& bytes) {
    const std::wstring file = os::expand_path(path);
    CreateDirectoryW(os::path_directory(file).c_str(), nullptr);
    write_input(file, Seed{"", bytes, 0});
}

void setup(const std::wstring&) {
    // For the whole life of the worker.
    static SimulatedDevice device(device::Profile::smartphone(240, 320));
    skinwriter::SkinBuild skin = skinwriter::build_skin(
        "kind Telvaro_2.0\nscreen 240 320\nform Main\ncontrol Grid Grid\nend\nend\n", L"", L"fuzz.skin", true);
    CreateDirectoryW(os::expand_path(L"%app_path%/skins").c_str(), nullptr);
    plant(L"%app_path%/skins/fuzz/Fuzz.skin", std::string(skin.file.begin(), skin.file.end()));
    plant(L"%app_path%/Fuzz-English.lng", "ContactUnnamed (no name)\n");
    // One layout: each input reads every layout four times.
    plant(L"%app_path%/keyboards/Latin 10.xml", read_fixture("../resources/keyboards/Latin 10.xml"));
    // These are the form and the control that the skin source above declares; change them
    // together.
    Settings::main_skin_needs() = {{L"Main", L"Grid"}};
}

// The attributes go in as they are, so a caller has to escape them itself, as the seed with
// "&#x416;" does.
std::string data(const std::string& attributes) { return "<?xml version=\"1.0\"?>\n<DATA " + attributes + "/>\n"; }

// The first seed names the files that setup planted, and run_worker also uses it for its untimed
// first run. The others vary single values or the structure of the document, down to no document
// at all.
std::vector<Seed> seeds(const std::wstring&) {
    const std::string all =
        "skin=\"%app_path%/skins/fuzz/Fuzz.skin\" language=\"%app_path%/Fuzz-English.lng\" "
        "t_0_panel_type=\"Latin 10\" t_1_panel_type=\"Latin 10\" smartphone_0_panel_type=\"Latin 10\" "
        "smartphone_1_panel_type=\"\" panel=\"T\" font_bold=\"true\" font_italic=\"false\" font_size=\"12\" "
        "sort_first_last=\"true\"";
    return {
        {"every value", data(all)},
        {"odd values",
         data("skin=\"AUX\" language=\"..\\\\x.lng\" panel=\"None\" font_bold=\"2\" font_size=\"99999999999\" "
              "sort_first_last=\"\" t_0_panel_type=\"&#x416;\"")},
        {"no DATA element", "<?xml version=\"1.0\"?>\n<OTHER skin=\"x\"/>\n"},
        {"two DATA elements in a root", "<r><DATA font_size=\"8\"/><DATA font_size=\"20\"/></r>"},
        {"a document type declaration", "<!DOCTYPE DATA [<!ENTITY e \"x\">]><DATA skin=\"&e;\"/>"},
        {"an empty file", ""},
    };
}

void run(const Seed& input, const std::wstring&, unsigned) {
    write_input(os::expand_path(settings_path), input);
    { Settings settings; }
    // The block above has destroyed the Settings object by now. The file goes with its input, so
    // that nothing of it is left for the next one.
    DeleteFileW(os::expand_path(settings_path).c_str());
}

}

// extern is needed because a const at namespace scope is otherwise local to its file, and
// Targets.cpp refers to this one.
extern const FuzzTarget settings_target = {
    "settings", "the settings file (Settings)", setup, seeds, run,
    {"<DATA ", "/>", "=\"", "\" ", "skin=\"", "panel=\"", "font_size=\"", "true", "-", "&amp;", "&#0;",
     "<!DOCTYPE DATA>", "%app_path%/", "\xff\xfe"},
};
