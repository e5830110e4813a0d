/*
 * Compiles skin sources to bytes in memory and checks how SkinData reads them, first intact and
 * then damaged. Lookups go from a root offset through a name search to a node offset, and then by
 * name to a typed record of that node. The damage tests copy a valid image, overwrite chosen
 * fields at offsets that the compiler reported, and expect the constructor's validation to refuse
 * the result with a matching fault text. Validity therefore has to be settled on construction,
 * before a lookup is made. The remaining tests cover a dump that compiles again, the tree depth
 * limit and the order of names.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SkinDump.h"
#include "skinner/skin/SkinData.h"
#include "support/SkinSources.h"

using namespace skinner;
using namespace skinner::skin_format;
using skin_sources::get_u32;
using skin_sources::put_u32;

namespace {

// Holds the compiled form of good.txt together with the node offsets that the damage tests patch.
// A constructor cannot use the ASSERT macros, so an error diagnostic marks the test as failed
// while construction goes on.
struct GoodSkin {
    skinwriter::CompiledSkin compiled;
    GoodSkin() {
        std::vector<skinwriter::Diagnostic> diagnostics;
        compiled = skinwriter::compile_skin(
            skinwriter::parse_skin_source(skin_sources::source("good.txt"), diagnostics), diagnostics);
        for (const auto& diagnostic : diagnostics) EXPECT_FALSE(diagnostic.error) << diagnostic.message;
    }
    // Gives a node's byte offset from a path such as form/Main/Ok or style/Auto.Button. A path
    // that was not compiled makes at() throw instead of yielding an offset that would damage the
    // wrong bytes.
    std::uint32_t node(const std::wstring& path) const { return compiled.nodes.at(path); }
};

// Each record type has a pair of 32-bit offsets in the node, begin and then end, so a pair takes 8
// bytes. For a type of value 2 the begin field is at node_arrays + 16 and the end field at
// node_arrays + 20.
std::uint32_t array_field(std::uint32_t node, RecordType type, bool end) { return node + node_arrays + 8 * type + (end ? 4 : 0); }

}

TEST(SkinData, GoodSkinAnswersEveryKindOfLookup) {
    GoodSkin good;
    SkinData skin(good.compiled.bytes);
    ASSERT_TRUE(skin.valid()) << std::string(skin.fault().begin(), skin.fault().end());

    std::uint32_t main = skin.find_tree_node(skin.forms_root(), L"Main");
    // Offset 0 is the answer for a name that was not found, so it has to be ruled out before the
    // offset is used for further reads.
    ASSERT_NE(main, 0u);
    EXPECT_EQ(skin.node_name(main), L"Main");
    Point size;
    ASSERT_TRUE(skin.read_point(main, L"Size", size));
    EXPECT_EQ(size, Point(240, 266));
    std::wstring devices;
    EXPECT_TRUE(skin.read_string(main, L"Devices", devices));
    EXPECT_EQ(devices, L"SP");
    // The start of an existing name must not match: the comparison has to take in the length as
    // well as the shared units.
    EXPECT_EQ(skin.find_tree_node(skin.forms_root(), L"Mai"), 0u);

    // The expected order Title, Ok, Grid is not name order, so access by index is checked here
    // apart from the name search that starts at controls_root.
    ASSERT_EQ(skin.control_count(main), 3u);
    EXPECT_EQ(skin.control(main, 0), std::make_pair(std::wstring(L"Title"), std::wstring(L"Auto.Frame")));
    EXPECT_EQ(skin.control(main, 1), std::make_pair(std::wstring(L"Ok"), std::wstring(L"Auto.Button")));
    EXPECT_EQ(skin.control(main, 2), std::make_pair(std::wstring(L"Grid"), std::wstring(L"Grid")));

    std::uint32_t ok = skin.find_tree_node(skin.controls_root(main), L"Ok");
    ASSERT_NE(ok, 0u);
    PictureRecord pressed;
    ASSERT_TRUE(skin.read_picture(ok, L"Pressed", pressed));
    // The record carries an index into the picture table, not the name itself; at() turns an index
    // outside the table into an exception.
    EXPECT_EQ(skin.picture_names().at(pressed.index), L"button");
    EXPECT_EQ(pressed.source_origin, Point(16, 0));
    EXPECT_EQ(pressed.inner_begin, Point(20, 4));
    EXPECT_EQ(pressed.inner_end, Point(28, 12));
    EXPECT_EQ(pressed.source_end, Point(32, 16));
    EXPECT_TRUE(pressed.stretch);
    PictureRecord normal;
    ASSERT_TRUE(skin.read_picture(ok, L"Normal", normal));
    EXPECT_FALSE(normal.stretch);
    // 99 lies outside the font table, which has two entries, so a read that reported success
    // without storing an index would make at() throw below.
    std::uint32_t font = 99;
    ASSERT_TRUE(skin.read_font(ok, L"Text", font));
    EXPECT_EQ(skin.font_descriptions().at(font), L"9 1 0 0 Segoe UI");

    std::uint32_t title = skin.find_tree_node(skin.controls_root(main), L"Title");
    Color color;
    ASSERT_TRUE(skin.read_color(title, L"Text", color));
    EXPECT_EQ(color, (Color{255, 128, 0, 7}));
    std::uint32_t title_font = 99;
    ASSERT_TRUE(skin.read_font(title, L"Text", title_font));
    EXPECT_EQ(title_font, font) << "one font description, one table entry";
    std::int32_t rows = 0;
    EXPECT_TRUE(skin.read_int(skin.find_tree_node(skin.controls_root(main), L"Grid"), L"Rows", rows));
    EXPECT_EQ(rows, -3);
    // Rows was just found on Grid. Asking Title for it must fail, because a lookup covers the
    // given node's own records and does not move on to other controls.
    EXPECT_FALSE(skin.read_int(title, L"Rows", rows));
    EXPECT_FALSE(skin.read_int(title, L"HAlignmen", rows));
    // Title already answered to the name Text as a color and as a font. The string of the same
    // name shows that a record is identified by its type together with its name.
    std::wstring text;
    EXPECT_TRUE(skin.read_string(title, L"Text", text));
    EXPECT_EQ(text, L"AppTitle");

    std::uint32_t style = skin.find_tree_node(skin.kinds_root(), L"Auto.Button");
    ASSERT_NE(style, 0u);
    EXPECT_TRUE(skin.read_point(style, L"Size", size));
    EXPECT_EQ(size, Point(60, 20));
    // The two table sizes are also what makes index 2 the first invalid one in
    // BrokenDescriptionsAreInvalid; a picture or font added to good.txt means changing those cases
    // too.
    EXPECT_EQ(skin.picture_names().size(), 2u);
    EXPECT_EQ(skin.font_descriptions().size(), 2u);
}

TEST(SkinData, DumpReadsBackIntoTheSameSkin) {
    // Drops the lines that begin with # and keeps the rest, blank lines included, so that two
    // dumps are compared by their statements alone. The text must end in a newline, because each
    // next start is taken from the newline just found.
    auto statements = [](const std::string& dump) {
        std::string kept;
        std::size_t start = 0;
        while (start < dump.size()) {
            std::size_t end = dump.find('\n', start);
            std::string line = dump.substr(start, end - start);
            if (line.empty() || line[0] != '#') kept += line + "\n";
            start = end + 1;
        }
        return kept;
    };
    GoodSkin good;
    // The first dump serves as source text for a second compilation, whose dump must hold the same
    // statements in the same order.
    std::string first = skinwriter::dump_skin(SkinData(good.compiled.bytes));
    std::string second = skinwriter::dump_skin(SkinData(skin_sources::compile(first)));
    EXPECT_EQ(statements(first), statements(second));
    // Equal dumps could both lack the same statement, so two known ones are looked for in the
    // first dump as well.
    EXPECT_NE(first.find("control Ok Auto.Button"), std::string::npos) << first;
    EXPECT_NE(first.find("picture Pressed button 16 0 20 4 28 12 32 16 stretch"), std::string::npos);
}

TEST(SkinData, HeaderChecks) {
    // Without forms or styles the compiled skin is the header alone, so each case below can only
    // fail on a header check. The size is asserted first because the cases write at fixed header
    // offsets.
    std::vector<unsigned char> bare = skin_sources::compile("kind \"Telvaro_2.0\"\n");
    ASSERT_EQ(bare.size(), header_size) << "a skin without forms is its header";
    EXPECT_TRUE(SkinData(bare).valid());

    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    // The text fields hold 32 units of 2 bytes. Filling all 64 bytes leaves no room for a
    // terminating zero. Telvaro_2.0 has 11 units and ends at byte 22, so byte 40 falls in the
    // padding, which must stay zero; byte 62 of the devices field is in its last unit. The
    // exclusive or changes the magic whatever value the byte had.
    const Case cases[] = {
        {"539 bytes", [](auto& b) { b.pop_back(); }},
        {"empty", [](auto& b) { b.clear(); }},
        {"kind of 32 units", [](auto& b) { for (unsigned i = 0; i < 64; ++i) b[kind_offset + i] = 'A'; }},
        {"kind unit after its end", [](auto& b) { b[kind_offset + 40] = 'A'; }},
        {"devices of 32 units", [](auto& b) { for (unsigned i = 0; i < 64; ++i) b[devices_offset + i] = 'S'; }},
        {"devices unit after its end", [](auto& b) { b[devices_offset + 62] = 'P'; }},
        {"wrong magic", [](auto& b) { b[magic_offset + 6] ^= 1; }},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = bare;
        c.damage(bytes);
        EXPECT_FALSE(SkinData(bytes).valid()) << c.name;
    }
}

// Damage that a loader trusting the description would follow past the end
// of the data or round in circles.
TEST(SkinData, BrokenDescriptionsAreInvalid) {
    GoodSkin good;
    const std::uint32_t size = static_cast<std::uint32_t>(good.compiled.bytes.size());
    // These offsets are taken from the undamaged image. They hold for each case's copy too, as the
    // copies start out with the same layout.
    const std::uint32_t main = good.node(L"form/Main");
    const std::uint32_t ok = good.node(L"form/Main/Ok");
    const std::uint32_t title = good.node(L"form/Main/Title");
    const std::uint32_t style = good.node(L"style/Auto.Button");
    const std::uint32_t forms_root = get_u32(good.compiled.bytes, forms_root_offset);

    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
        // A part of the expected fault text, so that a case refused for some other reason than the
        // intended one still fails.
        const wchar_t* fault;
    };
    // Several values sit just over a limit. A node that starts 40 bytes before the end begins
    // inside the data but does not fit. 0xFFFFFFF0 plus a node's length wraps to a small number in
    // 32 bits. A name at size - 1 has one byte left, too few for a 2-byte terminator. A count of
    // 0x40000000 times an entry size divisible by 4 is 0 in 32 bits. Sharing a node between two
    // trees is refused even where it makes no circle.
    const Case cases[] = {
        {"forms root past the end", [&](auto& b) { put_u32(b, forms_root_offset, size); }, L"runs past the end"},
        {"form node cut by the end", [&](auto& b) { put_u32(b, forms_root_offset, size - 40); }, L"runs past the end"},
        {"kinds root past the end", [&](auto& b) { put_u32(b, kinds_root_offset, 0xFFFFFFF0); }, L"runs past the end"},
        {"form is its own left child", [&](auto& b) { put_u32(b, forms_root + node_left, forms_root); }, L"reached twice"},
        {"control points back to its tree's root",
         [&](auto& b) { put_u32(b, title + node_right, get_u32(b, main + node_controls_root)); }, L"reached twice"},
        {"kinds tree shares a control node", [&](auto& b) { put_u32(b, style + node_left, ok); }, L"reached twice"},
        {"node name past the end", [&](auto& b) { put_u32(b, ok + node_name, size + 2); }, L"node name"},
        {"node name without its end", [&](auto& b) { put_u32(b, ok + node_name, size - 1); }, L"node name"},
        {"record array past the end", [&](auto& b) { put_u32(b, array_field(ok, point_records, true), size + 6); },
         L"out of range"},
        {"record array ends before it begins",
         [&](auto& b) { put_u32(b, array_field(ok, point_records, false), get_u32(b, array_field(ok, point_records, true)) + 6); },
         L"out of range"},
        {"record array in the header", [&](auto& b) { put_u32(b, array_field(ok, point_records, false), 0);
                                                     // The range from 0 to 12 lies inside the data, yet
                                                     // it covers header bytes, so a check against the end
                                                     // alone would let it through.
                                                     put_u32(b, array_field(ok, point_records, true), 12); },
         L"out of range"},
        {"record array of part of a record",
         [&](auto& b) { put_u32(b, array_field(ok, point_records, true), get_u32(b, array_field(ok, point_records, true)) - 1); },
         L"whole number"},
        {"record name without its end",
         [&](auto& b) {
             // The record's position comes from the begin field of the array. Ok must therefore
             // keep at least one point, string, picture and font record in good.txt; with an empty
             // array these writes would hit unrelated bytes.
             std::uint32_t record = get_u32(b, array_field(ok, point_records, false));
             b[record] = 0xFF;
             b[record + 1] = 0xFF;
         },
         L"record name"},
        {"string value without its end",
         [&](auto& b) {
             std::uint32_t record = get_u32(b, array_field(ok, string_records, false));
             b[record + string_value] = 0xFF;
             b[record + string_value + 1] = 0xFF;
         },
         L"string value"},
        {"picture index past the table",
         [&](auto& b) { b[get_u32(b, array_field(ok, picture_records, false)) + picture_index] = 2; }, L"picture index"},
        {"font index past the table",
         [&](auto& b) { put_u32(b, get_u32(b, array_field(ok, font_records, false)) + font_index, 2); }, L"font index"},
        {"control count that wraps 32 bits", [&](auto& b) { put_u32(b, main + node_control_count, 0x40000000); },
         L"control list"},
        {"control list past the end", [&](auto& b) { put_u32(b, main + node_control_count, size); }, L"control list"},
        {"string list past the end", [&](auto& b) { put_u32(b, string_list_offset, size + 100); }, L"string list"},
        {"more pictures than the data can name", [&](auto& b) { put_u32(b, picture_count_offset, 0xFFFFFFFF); },
         L"string list"},
        {"font count running past the end", [&](auto& b) { put_u32(b, font_count_offset, size); }, L"string list"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so no fault carries over into the next one.
        std::vector<unsigned char> bytes = good.compiled.bytes;
        c.damage(bytes);
        SkinData skin(bytes);
        EXPECT_FALSE(skin.valid()) << c.name;
        EXPECT_NE(skin.fault().find(c.fault), std::wstring::npos)
            << c.name << ": " << std::string(skin.fault().begin(), skin.fault().end());
        EXPECT_EQ(skin.find_tree_node(skin.forms_root(), L"Main"), 0u) << "an invalid skin answers nothing";
    }
}

TEST(SkinData, EveryTruncationIsInvalid) {
    GoodSkin good;
    const std::vector<unsigned char>& bytes = good.compiled.bytes;
    // Covers each length from 0 to one byte less than the whole, so the loss of just the last byte
    // must be noticed too.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SkinData skin(std::vector<unsigned char>(bytes.begin(), bytes.begin() + length));
        EXPECT_FALSE(skin.valid()) << "cut to " << length << " of " << bytes.size();
    }
}

// A degenerate tree (each node the right child of the one before) is still a
// search tree; past the depth limit it is refused.
TEST(SkinData, TreeDepthIsBounded) {
    // One chain is meant to stay within the limit and one goes a single node past it. If
    // max_tree_depth dropped below 200, both rounds would take the refusal branch and no deep
    // lookup would be tested.
    for (int count : {200, max_tree_depth + 1}) {
        std::string text = "kind k\n";
        std::vector<std::wstring> names;
        for (int i = 0; i < count; ++i) {
            char name[16];
            // Padding to four digits makes name order equal number order: S0009 sorts before
            // S0010, while S10 would sort before S9. The copy of exactly 5 characters below relies
            // on the same width.
            std::snprintf(name, sizeof name, "S%04d", i);
            text += std::string("style ") + name + "\n  int Index " + std::to_string(i) + "\nend\n";
            names.push_back(std::wstring(name, name + 5));
        }
        std::vector<skinwriter::Diagnostic> diagnostics;
        skinwriter::CompiledSkin compiled =
            skinwriter::compile_skin(skinwriter::parse_skin_source(text, diagnostics), diagnostics);
        std::vector<unsigned char>& b = compiled.bytes;
        // Relinks the compiled tree into a chain: the root becomes S0000, each left link is
        // cleared and each right link leads to the next name. Since the names ascend, the search
        // order still holds; the last node gets 0 as its right link, which ends the chain.
        put_u32(b, kinds_root_offset, compiled.nodes.at(L"style/" + names[0]));
        for (int i = 0; i < count; ++i) {
            std::uint32_t node = compiled.nodes.at(L"style/" + names[i]);
            put_u32(b, node + node_left, 0);
            put_u32(b, node + node_right, i + 1 < count ? compiled.nodes.at(L"style/" + names[i + 1]) : 0);
        }
        SkinData skin(b);
        if (count > max_tree_depth) {
            EXPECT_FALSE(skin.valid());
            EXPECT_NE(skin.fault().find(L"too deep"), std::wstring::npos);
            continue;
        }
        ASSERT_TRUE(skin.valid());
        std::int32_t index = -1;
        // The last name is the deepest node, so with 200 styles the search passes through all 200
        // nodes and must read Index 199.
        EXPECT_TRUE(skin.read_int(skin.find_tree_node(skin.kinds_root(), names[count - 1]), L"Index", index));
        EXPECT_EQ(index, count - 1);
    }
}

TEST(SkinData, NamesCompareByUnsignedUnits) {
    // U+00E9 sorts after "z"; U+FF21 after every ASCII and Latin-1 name.
    std::vector<unsigned char> bytes = skin_sources::compile(
        "kind k\nstyle a\nint v 1\nint \"\\u00E9\" 3\nint z 2\nint \"\\uFF21\" 4\nint zz 5\nend\n");
    SkinData skin(bytes);
    std::uint32_t style = skin.find_tree_node(skin.kinds_root(), L"a");
    // By unsigned units the order is v, z, zz, U+00E9, U+FF21. A signed 16-bit comparison would
    // see 0xFF21 as negative and put it before v, so search and stored order could disagree. The
    // source lists the names unsorted.
    const std::pair<std::wstring, int> expected[] = {{L"v", 1}, {L"z", 2}, {L"\u00E9", 3}, {L"\uFF21", 4}, {L"zz", 5}};
    for (const auto& [name, value] : expected) {
        std::int32_t read = 0;
        EXPECT_TRUE(skin.read_int(style, name, read));
        EXPECT_EQ(read, value);
    }
    std::int32_t read = 0;
    EXPECT_FALSE(skin.read_int(style, L"Z", read)) << "no case folding";
}
