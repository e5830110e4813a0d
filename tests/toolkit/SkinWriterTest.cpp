/*
 * Compiles small skin sources written as text and checks the result at three levels: the
 * diagnostics of the parser and compiler, the binary description read back through
 * skinner::SkinData, and the archive read back through liba::ZipFile and the loaders. Expected
 * values are stated from the reader's side, so a layout on which writer and reader disagree fails
 * here. Tests that need images put the files into a TempFolder before the build, which looks for
 * them there. The built bytes are then saved as out.skin in that same folder, because the archive
 * reader and the loaders take a path.
 */
#include <gtest/gtest.h>

#include "TestImages.h"
#include "liba/ZipFile.h"
#include "skinner/pictures/Picture.h"
#include "skinner/pictures/PictureRep.h"
#include "skinner/skin/SkinFile.h"
#include "support/SkinSources.h"
#include "support/TempFolder.h"

namespace {

// Compiles only if the parser reported nothing at all; even a parse warning ends the run here,
// because the test is for an empty list and not for errors. An empty result therefore means that
// both stages took the text without a single remark.
std::vector<skinwriter::Diagnostic> diagnose(const std::string& text) {
    std::vector<skinwriter::Diagnostic> diagnostics;
    skinwriter::SkinSource source = skinwriter::parse_skin_source(text, diagnostics);
    if (diagnostics.empty()) skinwriter::compile_skin(source, diagnostics);
    return diagnostics;
}

// Makes count lines from one pattern. With numbered set, each '#' becomes the line's index from 0,
// so "picture P# p#" gives "picture P0 p0", then "picture P1 p1"; names that must be unique need
// this. Without it a '#' stays in the text, where the skin source would take it as the start of a
// comment.
std::string repeated(const std::string& line, int count, bool numbered) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string item = line;
        // The search sits in the loop's condition and runs again after each replacement. It ends
        // because the digits put in contain no '#'; with numbered false the search is not made at
        // all.
        for (std::size_t at; numbered && (at = item.find('#')) != std::string::npos;) item.replace(at, 1, std::to_string(i));
        text += item + "\n";
    }
    return text;
}

}

TEST(SkinWriter, ReportsWhatTheFormatCannotHold) {
    const struct {
        const char* name;
        std::string source;
        int line;
        bool error;
        const char* message;
    } cases[] = {
        {"long kind", "kind \"" + std::string(32, 'k') + "\"\n", 0, true, "the kind holds at most 31"},
        {"long devices", "devices \"" + std::string(40, 'S') + "\"\n", 0, true, "devices holds at most 31"},
        {"33 screens", repeated("screen 240 320", 33, false), 0, true, "at most 32 screen sizes"},
        {"point out of range", "form F\npoint P 32768 0\nend\n", 2, true, "signed 16-bit"},
        {"int out of range", "form F\nint I 2147483648\nend\n", 2, true, "signed 32-bit"},
        {"colour out of range", "form F\ncolor C 256 0 0\nend\n", 2, true, "0 to 255"},
        {"picture point out of range", "form F\npicture P p 0 0 0 0 0 0 -1 0\nend\n", 2, true, "0 to 65535"},
        {"257 pictures", "form F\n" + repeated("picture P# p# 0 0 0 0 1 1 1 1", 257, true) + "end\n", 0, true,
         "at most 256 pictures"},
        {"names past 64 KiB", "form F\nstring S \"" + std::string(33000, 'x') + "\"\nend\n", 0, true,
         "16-bit offsets"},
        {"0 character", "form F\nstring S \"a\\u0000b\"\nend\n", 2, true, "0 character"},
        {"form twice", "form F\nend\nform F\nend\n", 3, true, "defined twice"},
        {"control twice", "form F\ncontrol C K\nend\ncontrol C K\nend\nend\n", 4, true, "defined twice"},
        {"property twice", "style S\nint A 1\nint A 2\nend\n", 3, true, "set twice"},
        {"form prefix", "form Main\nend\nform MainMenu\nend\n", 3, false, "also a variant of form \"Main\""},
        {"second screen of 0 x 0", "screen 240 320\nscreen 0 0\n", 0, false, "only as the first entry"},
        {"unknown statement", "form F\nwidth 3\nend\n", 2, true, "unknown statement"},
        {"no end", "form F\n", 1, true, "without \"end\""},
        {"style without end", "form F\nend\nstyle S\nint A 1\n", 3, true, "style without \"end\""},
        {"short \\u", "style S\nstring T \"\\u41\"\nend\n", 2, true, "four hexadecimal digits"},
        {"\\u of no digits", "style S\nstring T \"\\u+041\"\nend\n", 2, true, "four hexadecimal digits"},
        {"stray end", "end\n", 1, true, "without a section"},
        {"control outside a form", "style S\ncontrol C K\nend\n", 2, true, "inside a form"},
        {"property outside a section", "int A 1\n", 1, true, "inside a form"},
        {"open quotation", "kind \"abc\n", 1, true, "closing quotation"},
        {"not a number", "screen 240 wide\n", 1, true, "no whole number"},
        {"missing value", "form F\npoint P 1\nend\n", 2, true, "takes 2 values"},
        {"picture mode", "form F\npicture P p 0 0 0 0 1 1 1 1 wide\nend\n", 2, true, "\"stretch\" or \"tile\""},
    };
    for (const auto& c : cases) {
        std::vector<skinwriter::Diagnostic> diagnostics = diagnose(c.source);
        bool found = false;
        for (const auto& d : diagnostics) {
            // Text, line and severity must match in the same diagnostic. The text is compared as a
            // part of the message, and further diagnostics beside the expected one do no harm.
            if (d.message.find(c.message) != std::string::npos && d.line == c.line && d.error == c.error) found = true;
        }
        // Shown on failure, so that the log tells what was reported in place of the expected
        // message.
        std::string all;
        for (const auto& d : diagnostics) all += skinwriter::format_diagnostic("src", d) + "\n";
        EXPECT_TRUE(found) << c.name << ":\n" << all;
    }
    // Covers a comment after a statement, a line that is only a comment, an indented statement and
    // a negative number. Empty means without warnings too.
    EXPECT_TRUE(diagnose("kind \"k\"  # comment\n# only a comment\nform F\n  int A -5\nend\n").empty());
    // The three bytes of the mark must be dropped before the first word is read, or they would
    // become part of "kind"; likewise the CR must not stick to the last word of a line.
    EXPECT_TRUE(diagnose("\xEF\xBB\xBFkind k\r\nform F\r\nend\r\n").empty()) << "a byte-order mark and CR LF lines";
}

TEST(SkinWriter, QuotedTextRoundTrips) {
    std::vector<unsigned char> bytes =
        skin_sources::compile("style S\nstring T \"tab\\tquote\\\" back\\\\ \\u00E9\\u2026 \xC3\xA9\"\nend\n");
    skinner::SkinData skin(bytes);
    std::wstring text;
    // A style is found below kinds_root, whereas the forms in the next test are found below
    // forms_root.
    ASSERT_TRUE(skin.read_string(skin.find_tree_node(skin.kinds_root(), L"S"), L"T", text));
    EXPECT_EQ(text, L"tab\tquote\" back\\ \u00E9\u2026 \u00E9");
}

// The second word after "control" is the kind. Without one, as for Plain, the control still gets a
// section that code can read its properties from, but it is missing from the list that
// control_count and control go through, hence a count of 1.
TEST(SkinWriter, OnlyControlsWithAKindAreListedForCreation) {
    skinner::SkinData skin(skin_sources::compile("form F\ncontrol Plain\nend\ncontrol Ok Auto.Button\nend\nend\n"));
    std::uint32_t form = skin.find_tree_node(skin.forms_root(), L"F");
    ASSERT_EQ(skin.control_count(form), 1u);
    EXPECT_EQ(skin.control(form, 0), std::make_pair(std::wstring(L"Ok"), std::wstring(L"Auto.Button")));
    // Node 0 stands for "not found".
    EXPECT_NE(skin.find_tree_node(skin.controls_root(form), L"Plain"), 0u) << "its section is there";
}

// The archive holds the description first, then the GIF and BMP images of
// its pictures with their masks and pre-scaled variants; PNG and JPG stay in
// the folder, and a picture without any image is a warning.
TEST(SkinWriter, ArchivePacksTheImagesOfItsPictures) {
    TempFolder folder;
    // Four names belong to the picture "back". backdrop.bmp merely starts with the same letters
    // and must stay out, unused.bmp belongs to no picture, and Button.BMP has to be found for
    // "button" in spite of its case.
    for (const wchar_t* name : {L"back.bmp", L"back_1.bmp", L"back_x2.gif", L"back_x2_8.bmp", L"backdrop.bmp",
                                L"Button.BMP", L"icon.png", L"unused.bmp"}) {
        // The content is no real image, and the build still succeeds: files are chosen by their
        // names.
        folder.write(name, "image bytes");
    }
    skinwriter::SkinBuild build = skin_sources::build(
        "form F\npicture A back 0 0 0 0 1 1 1 1\npicture B button 0 0 0 0 1 1 1 1\n"
        "picture C icon 0 0 0 0 1 1 1 1\npicture D lost 0 0 0 0 1 1 1 1\nend\n",
        folder.path());
    // The warnings expected further down leave the build ok; an error would not.
    ASSERT_TRUE(build.ok());
    std::wstring path = folder.file(L"out.skin");
    folder.write(L"out.skin", skin_sources::as_string(build.file));

    liba::ZipFile archive(path);
    std::vector<std::wstring> entries;
    // An empty name marks the end of the entries. They are gathered in stored order, so the
    // comparison below checks the order as well.
    for (std::wstring name = archive.next_entry(); !name.empty(); name = archive.next_entry()) entries.push_back(name);
    const std::vector<std::wstring> expected = {L"test.skin", L"back.bmp", L"back_1.bmp", L"back_x2.gif",
                                                L"back_x2_8.bmp", L"Button.BMP"};
    // An entry keeps the spelling of the file on disk, "Button.BMP", and not that of the picture
    // statement.
    EXPECT_EQ(entries, expected);
    EXPECT_TRUE(skinner::load_skin_data(path).valid());

    std::string warnings;
    for (const auto& d : build.diagnostics) warnings += d.message + "\n";
    EXPECT_NE(warnings.find("icon.png: PNG and JPG images are read from the skin's folder"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("picture \"lost\" has no image"), std::string::npos) << warnings;
    // The counterpart to the "lost" check: a picture whose images were found must not be reported.
    EXPECT_EQ(warnings.find("\"back\" has no image"), std::string::npos) << warnings;
}

// The last argument of build asks for the description alone. The file is then byte for byte the
// compiled skin with no archive around it, and an image found in the folder is named in a warning,
// which leaves the build ok.
TEST(SkinWriter, ABareDescriptionHoldsNoImages) {
    TempFolder folder;
    folder.write(L"back.bmp", "image bytes");
    skinwriter::SkinBuild build = skin_sources::build("form F\npicture A back 0 0 0 0 1 1 1 1\nend\n", folder.path(), true);
    ASSERT_TRUE(build.ok());
    EXPECT_EQ(build.file, build.skin.bytes);
    std::string warnings;
    for (const auto& d : build.diagnostics) warnings += d.message + "\n";
    EXPECT_NE(warnings.find("back.bmp: a bare description holds no images"), std::string::npos) << warnings;
}

TEST(SkinWriter, PictureNamesMustBePlainFileNames) {
    TempFolder folder;
    skinwriter::SkinBuild build =
        skin_sources::build("form F\npicture A ../up 0 0 0 0 1 1 1 1\npicture B c:x 0 0 0 0 1 1 1 1\nend\n", folder.path());
    int plain_name_warnings = 0;
    // Adds 1 for each diagnostic that contains the phrase. Both a path ("../up") and a drive
    // ("c:x") must be caught, one warning for each picture.
    for (const auto& d : build.diagnostics) plain_name_warnings += d.message.find("plain file name") != std::string::npos;
    EXPECT_EQ(plain_name_warnings, 2);
}

// The loader reads entry names in the ANSI code page (1252 in the tests'
// prefix): a name is packed in it, and one it cannot hold fails the build.
TEST(SkinWriter, EntryNamesAreWrittenInTheCodePageTheLoaderReads) {
    TempFolder folder;
    // A real 2 x 2 image this time, since the loader has to decode it below.
    folder.write(L"caf\u00e9.bmp", bmp_file(TestImage(2, 2, 0x00FF00)));
    skinwriter::SkinBuild build = skin_sources::build("form F\npicture A caf\xC3\xA9 0 0 0 0 2 2 2 2\nend\n", folder.path());
    ASSERT_TRUE(build.ok());
    const std::wstring path = folder.file(L"out.skin");
    folder.write(L"out.skin", skin_sources::as_string(build.file));
    liba::ZipFile archive(path);
    EXPECT_TRUE(archive.open(L"caf\u00e9.bmp"));
    skinner::Picture picture(path, L"caf\u00e9", false);
    ASSERT_NE(picture.rep(), nullptr);
    EXPECT_TRUE(picture.rep()->is_loaded()) << "the loader finds the picture's image";

    // U+0416 is a Cyrillic letter, for which code page 1252 has no byte.
    folder.write(L"\u0416.bmp", bmp_file(TestImage(2, 2, 0x00FF00)));
    build = skinwriter::build_skin("form F\npicture A \xD0\x96 0 0 0 0 2 2 2 2\nend\n", folder.path(), L"test.skin", false);
    EXPECT_FALSE(build.ok());
    std::string errors;
    for (const auto& d : build.diagnostics) {
        // Warnings are left out, so the message checked below must have come as an error.
        if (d.error) errors += d.message + "\n";
    }
    EXPECT_NE(errors.find("\xD0\x96.bmp: the name has no form in the ANSI code page"), std::string::npos) << errors;
}
