// A skin file through the whole check (the description, its images, the
// sections the program needs), then every record read and every picture
// painted.
#include <windows.h>

#include "FuzzTarget.h"
#include "Painting.h"
#include "SkinBuild.h"
#include "skinner/skin/Properties.h"
#include "support/BmpFile.h"
#include "support/ZipWriter.h"

using skinner::Point;
using skinner::SkinData;

namespace {

namespace format = skinner::skin_format;

// The folder of the skin inputs and their images.
std::wstring skin_folder(const std::wstring& folder) { return folder + L"\\skin"; }

void write(const std::wstring& path, const std::string& bytes) { write_input(path, Seed{"", bytes, 0}); }

// Runs before seeds in run_worker, so the folder and both images are in place when the seed skins
// are built from them. The files keep the names back and button that the skin sources use.
void setup(const std::wstring& folder) {
    CreateDirectoryW(skin_folder(folder).c_str(), nullptr);
    // The images of the good skin, beside every input.
    write(skin_folder(folder) + L"\\back.bmp", bmp_file(TestImage(16, 16, 0x336699).fill(4, 4, 12, 12, 0xFFCC00)));
    write(skin_folder(folder) + L"\\button.bmp", bmp_file(TestImage(32, 16, 0xCC0000).fill(0, 0, 16, 8, 0x00AA00)));
}

std::string built(const std::string& source, const std::wstring& folder, bool bare) {
    skinwriter::SkinBuild build = skinwriter::build_skin(source, skin_folder(folder), L"fuzz.skin", bare);
    return std::string(build.file.begin(), build.file.end());
}

// A button whose picture has the given image name.
std::string skin_with_picture(const std::string& image) {
    // The numbers are four points in proper order: origin 0,0, inner begin 4,4, inner end 12,12
    // and source end 16,16. That leaves the image name as the one odd thing in the skin.
    return "kind Telvaro_2.0\nscreen 240 320\nform Main\n  control Ok Auto.Button\n"
           "    picture Normal " + image + " 0 0 4 4 12 12 16 16 stretch\n  end\nend\n";
}

// Nine-grid points out of order and out of the image.
const char out_of_order[] = R"(kind Telvaro_2.0
screen 240 320
form Main
  # inner begin before the origin, inner end before both
  picture Background back 12 12 4 4 2 2 16 16 stretch
  control A Auto.Picture
    # inner end before inner begin
    picture Picture back 0 0 12 12 4 4 16 16 tile
  end
  control B Auto.Picture
    # source end before the origin
    picture Picture button 20 10 24 12 28 14 2 2 stretch
  end
  control C Auto.Picture
    # every point far outside the image
    picture Picture button 0 0 200 300 100 100 5000 5000 tile
  end
  control D Auto.Picture
    # all points reversed
    picture Picture back 16 16 12 12 4 4 0 0 stretch
  end
end
)";

// 4026531840 bytes, just under 4 GiB: it fits an unsigned 32-bit size but is too large for a
// signed one. As a sparse size it makes write_input extend the file to this length without holding
// the bytes in memory.
const std::uint64_t huge = 0xF0000000;

// make_input hands out the seeds unchanged first, so the 15 built here are inputs 0 to 14 in this
// order. Adding or moving one changes which input a seed number and an index stand for. The first
// is also the worker's untimed first run.
std::vector<Seed> seeds(const std::wstring& folder) {
    const std::string good = read_fixture("toolkit/skins/good.txt");
    const std::string good_bare = built(good, folder, true);
    std::vector<Seed> list = {
        {"good skin", built(good, folder, false)},
        {"good skin, bare description", good_bare},
        {"plain skin", built(read_fixture("toolkit/skins/plain.txt"), folder, false)},
        {"nine-grid points out of order", built(out_of_order, folder, false)},
        {"nine-grid points out of order, bare", built(out_of_order, folder, true)},
        // A huge description, bare and as an archive entry.
        {"huge bare description", good_bare, huge},
    };
    // The sizes passed are 4026531740, 100 less than the length of the file, which leaves room for
    // what stands in front of the entry's data. Both still fit 32 bits.
    std::string entry_header = ZipWriter().entry("fuzz.skin", good_bare, static_cast<std::uint32_t>(huge - 100), 0,
                                                 static_cast<std::uint32_t>(huge - 100)).bytes();
    list.push_back({"huge description entry", entry_header, huge});
    // Pictures named as the platform's devices, with and without extension.
    for (const char* device : {"AUX", "COM1", "CON", "NUL", "PRN", "LPT1", "com1.old", "Aux.png"}) {
        list.push_back({std::string("picture named ") + device, built(skin_with_picture(device), folder, false)});
    }
    return list;
}

// Visits a tree of nodes in order: left branch, node, right branch. Node 0 stands for no node, so
// an empty tree visits nothing. It doesn't remember where it has been, so the links must not form
// a circle, and it recurses as deep as the tree is high. Forms, controls and kinds are all walked
// with it.
template <class Visit>
void each_node(const SkinData& data, std::uint32_t node, const Visit& visit) {
    if (!node) return;
    each_node(data, data.left(node), visit);
    visit(node);
    each_node(data, data.right(node), visit);
}

// Reads every record of the node through the skin, painting its pictures.
void read_records(skinner::PropertiesImpl& skin, std::uint32_t node, const std::string& section) {
    // The records are counted and named through the raw data, but each value is then read by that
    // name through the skin, so the lookup is exercised together with the decoding. Apart from
    // pictures the values are discarded: the reading itself is the test.
    const SkinData& data = skin.data();
    for (int type = 0; type < format::record_type_count; ++type) {
        const auto record_type = static_cast<format::RecordType>(type);
        for (std::uint32_t i = 0; i < data.record_count(node, record_type); ++i) {
            const std::wstring name = data.record_name(data.record(node, record_type, i));
            int number = 0;
            Point point;
            std::wstring text;
            skinner::Color color;
            skinner::Font font;
            skinner::Picture picture;
            switch (record_type) {
                case format::integer_records: skin.read_int(node, name, number); break;
                case format::point_records: skin.read_point(node, name, point); break;
                case format::string_records: skin.read_string(node, name, text); break;
                case format::color_records: skin.read_color(node, name, color); break;
                case format::font_records: skin.read_font(node, name, font); break;
                case format::picture_records:
                    // A picture that can't be read is passed over and is no fault. For the section
                    // "Main.Ok" and the record "Normal", a fault would name "picture
                    // Main.Ok.Normal".
                    if (skin.read_picture(node, name, picture))
                        check_painting(picture, "picture " + section + "." + utf8(name));
                    break;
            }
        }
    }
}

// The file stands beside the images its description names; input 7 becomes input-7.skin. For the
// untimed first run the index is order.end, which none of the worker's timed inputs has.
void run(const Seed& input, const std::wstring& folder, unsigned index) {
    const std::wstring path = skin_folder(folder) + L"\\input-" + std::to_wstring(index) + L".skin";
    write_input(path, input);
    {
        // Every other input on a screen of twice the size: the images scaled.
        const Point screen = index % 2 ? Point(480, 640) : Point(240, 320);
        skinner::Properties properties;
        // A skin that is refused here ends the input without a fault, as many mutated ones will.
        // Only what passes the check is walked, since the walk relies on the links and counts in
        // the data.
        if (properties.load_checked_skin(path, screen, {{L"Main", L""}})) {
            skinner::PropertiesImpl& skin = properties.skin();
            const SkinData& data = skin.data();
            each_node(data, data.forms_root(), [&](std::uint32_t form) {
                const std::wstring form_name = data.node_name(form);
                skin.has_form(form_name);
                read_records(skin, form, utf8(form_name));
                // The controls are reached in two ways: by position in the form's list here, and
                // through the tree of control nodes below, where their records are read.
                for (std::uint32_t i = 0; i < data.control_count(form); ++i)
                    skin.has_control(form_name, data.control(form, i).first);
                each_node(data, data.controls_root(form), [&](std::uint32_t control) {
                    read_records(skin, control, utf8(form_name + L"." + data.node_name(control)));
                });
            });
            // Kinds have a root of their own beside the forms, so the walk above doesn't reach
            // them.
            each_node(data, data.kinds_root(), [&](std::uint32_t kind) {
                skin.has_kind(data.node_name(kind));
                read_records(skin, kind, utf8(data.node_name(kind)));
            });
        }
    }
    // Done after the block, when properties and whatever it held of the file are gone; Windows may
    // refuse to delete a file that is still open.
    DeleteFileW(path.c_str());
}

}

// The last token gives its length because a string made from the plain literal would end at the
// first zero byte and be empty.
extern const FuzzTarget skin_target = {
    "skin", "skin files (the description, its check, its images and painting)", setup, seeds, run,
    {"Telvaro_2.0", "PK\x03\x04", "fuzz.skin", "back", "button", "AUX", "..", "\\", ":", std::string("\0\0\0\0", 4)},
};
