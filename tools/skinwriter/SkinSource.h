#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skinner/skin/SkinFormat.h"

// The text source of a skin, one statement a line, "#" starting a comment:
//
//   kind "Telvaro_2.0"          the skin's kind
//   devices "SP"                S: Smartphone, P: Pocket PC, none: both
//   screen 240 320              up to 32 screen sizes; none: any screen
//   form MainSmall              a form variant, until its "end"
//     point Size 240 266        a property: type, name, value
//     control Ok Auto.Button    a control (id and kind), until its "end";
//                               without a kind it has a section but is not
//                               in the form's list of controls to create
//       string Text "MenuOk"
//     end
//   end
//   style Auto.Button           a style section of a kind, until its "end"
//
// Property types and their values:
//   int NAME n    point NAME x y    string NAME "text"    color NAME r g b [fourth]
//   font NAME "size bold italic underline face"
//   picture NAME image ox oy bx by ex ey sx sy [stretch]
//     (source origin, inner begin, inner end, source end; tiled unless "stretch")
// Words are written bare or quoted; quoted text knows \" \\ \n \t and \uXXXX.
namespace skinwriter {

struct Diagnostic {
    int line = 0;
    bool error = true;
    std::string message;
};

struct Property {
    skinner::skin_format::RecordType type = skinner::skin_format::integer_records;
    std::wstring name;
    int line = 0;
    std::int64_t numbers[8] = {};
    std::wstring text;  // string value, image name or font description
    bool stretch = false;
};

struct Section {
    std::wstring name;
    std::wstring kind;  // of a control
    int line = 0;
    std::vector<Property> properties;
    std::vector<Section> controls;  // of a form, in creation order
};

struct ScreenSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

struct SkinSource {
    std::wstring kind;
    std::wstring devices;
    std::vector<ScreenSize> screens;
    std::vector<Section> forms;
    std::vector<Section> styles;
};

// Parses UTF-8 source text; syntax faults are errors in the list.
SkinSource parse_skin_source(const std::string& text, std::vector<Diagnostic>& diagnostics);

// Writes a source that parses back into the same skin.
std::string format_skin_source(const SkinSource& source);

}
