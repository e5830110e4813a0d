#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Keyboard.h"
#include "os/ComInit.h"
#include "support/ChildProcess.h"
#include "support/Layouts.h"
#include "support/SparseFile.h"
#include "support/TempFolder.h"

namespace {

TEST(Keyboard, KeyMatchesItsLettersAndItselfOnlyWithMappings) {
    // A key matches itself as soon as the layout has one mapping, even a key no mapping names: X
    // matches X in the second layout, while A does not match A in this one.
    const Keyboard empty(L"Empty", L"", {});
    EXPECT_FALSE(empty.key_matches(L'2', L'2'));
    EXPECT_FALSE(empty.key_matches(L'A', L'A'));

    const Keyboard one(L"One", L"T", {{L"2 abc", L"ABC", L"2"}});
    // Letters are compared as they are, without folding case: 2 matches A but not a, so a caller
    // has to pass capitals.
    struct Case {
        wchar_t key, letter;
        bool expected;
    } cases[] = {
        {L'2', L'2', true}, {L'2', L'A', true}, {L'2', L'C', true}, {L'2', L'a', false},
        {L'2', L'D', false}, {L'3', L'A', false}, {L'A', L'A', true}, {L'X', L'X', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(one.key_matches(c.key, c.letter), c.expected) << char(c.key) << " " << char(c.letter);
}

TEST(Keyboard, KeysSharingADestination) {
    const Keyboard layout(L"Shared", L"Smartphone",
                          {{L"first", L"AB", L"2"}, {L"second", L"CD", L"2"}, {L"hash", L"XY", L"2#"}, {L"", L"", L""}});
    // Two mappings share the key 2; the earlier one gives the caption, while the letters of both
    // match.
    EXPECT_EQ(layout.key_text(L"2"), L"first");
    EXPECT_TRUE(layout.key_matches(L'2', L'B'));
    EXPECT_TRUE(layout.key_matches(L'2', L'D'));
    // "2#" stands for the key 2 when matching, but is its own key for captions.
    EXPECT_TRUE(layout.key_matches(L'2', L'Y'));
    EXPECT_EQ(layout.key_text(L"2#"), L"hash");
    EXPECT_EQ(layout.key_text(L"3"), L"");
    // The empty mapping of a comment matches nothing and has no caption.
    EXPECT_FALSE(layout.key_matches(L'\0', L'A'));
    EXPECT_EQ(layout.key_text(L""), L"");
    // The letters are joined in mapping order by the first character of the destination: AB, CD
    // and, from 2#, XY. A key without mappings gives a null pointer, so the result is tested
    // before it is read.
    EXPECT_EQ(layout.letters_of(L'2') ? *layout.letters_of(L'2') : L"(none)", L"ABCDXY");
    EXPECT_EQ(layout.letters_of(L'5'), nullptr);
}

TEST(Keyboard, LayoutsAnswerForAccentedAndCyrillicCapitals) {
    const Keyboard latin = latin_layout();
    const Keyboard cyrillic = cyrillic_layout();
    EXPECT_TRUE(latin.key_matches(L'3', L'É'));
    EXPECT_TRUE(latin.key_matches(L'6', L'Ø'));
    EXPECT_FALSE(latin.key_matches(L'3', L'Ж'));
    EXPECT_TRUE(cyrillic.key_matches(L'3', L'Ж'));
    EXPECT_EQ(cyrillic.key_text(L"3"), L"3 дежз");
}

class KeyboardFileTest : public testing::Test {
protected:
    Keyboard written(const std::wstring& file, const std::string& xml) {
        folder.write(file, xml);
        return Keyboard(folder.file(file));
    }
    // Declared first, so COM is up before the folder is made and stays up until it is removed.
    os::ComInit com;
    TempFolder folder;
};

TEST_F(KeyboardFileTest, ReadsEveryChildOfTheLayoutElementAsAKey) {
    const Keyboard layout = written(L"My Keys.xml",
                                    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<!-- before the layout -->\n"
                                    "<Keyboard Panels=\"Smartphone\">\n"
                                    "  <Key Src=\"ABC\" Dst=\"2\" Text=\"2 abc\"/>\n"
                                    "  <!-- a comment is a key too -->\n"
                                    "  <Other Src=\"\xC3\x84\xC3\x85\" Dst=\"2#\"/>\n"
                                    "  <Key Text=\"star\" Dst=\"*\"></Key>\n"
                                    "</Keyboard>\n");
    EXPECT_EQ(layout.name(), L"My Keys");
    EXPECT_EQ(layout.panels(), L"Smartphone");
    // The comment before the root does not count, the one inside it does: Key, comment, Other and
    // Key make four, whatever the element's name. An attribute left out reads as an empty string.
    ASSERT_EQ(layout.mappings().size(), 4u);
    EXPECT_EQ(layout.mappings()[0].src, L"ABC");
    EXPECT_EQ(layout.mappings()[0].text, L"2 abc");
    EXPECT_EQ(layout.mappings()[1].dst, L"") << "the comment's key is empty";
    EXPECT_EQ(layout.mappings()[2].src, L"ÄÅ");
    EXPECT_EQ(layout.mappings()[2].text, L"");
    EXPECT_EQ(layout.mappings()[3].src, L"");
    EXPECT_TRUE(layout.key_matches(L'2', L'Å'));
    EXPECT_EQ(layout.key_text(L"*"), L"star");
    EXPECT_EQ(layout.key_text(L""), L"");
}

TEST_F(KeyboardFileTest, UnreadableFilesGiveAnEmptyLayoutUnderTheirName) {
    struct Case {
        const char* xml;
        const char* why;
    } cases[] = {
        {"<Keyboard Panels=\"T\"><Key Src=\"ABC\" Dst=\"2\"", "cut off"},
        {"<Layout Panels=\"T\"><Key Src=\"ABC\" Dst=\"2\"/></Layout>", "no Keyboard element"},
        {"", "empty file"},
        {"\xFF\xFE\x00garbage", "not XML"},
        {"<!DOCTYPE Keyboard SYSTEM \"other.dtd\"><Keyboard Panels=\"T\"><Key Src=\"A\" Dst=\"2\"/></Keyboard>",
         "pulls in another file"},
    };
    for (const Case& c : cases) {
        const Keyboard layout = written(L"Broken.xml", c.xml);
        EXPECT_EQ(layout.name(), L"Broken") << c.why;
        EXPECT_EQ(layout.panels(), L"") << c.why;
        // A file is taken whole or not at all: the one with a DOCTYPE holds a complete key and
        // still gives no mapping.
        EXPECT_TRUE(layout.mappings().empty()) << c.why;
        EXPECT_FALSE(layout.key_matches(L'2', L'2')) << c.why;
    }
    const Keyboard missing(folder.file(L"Missing.xml"));
    EXPECT_EQ(missing.name(), L"Missing");
    EXPECT_TRUE(missing.mappings().empty());
}

// A reserved name opens a device, and a read from one can wait for ever:
// each layout is read by a child of its own.
TEST_F(KeyboardFileTest, DeviceNamesGiveAnEmptyLayout) {
    folder.write(L"Plain.xml", "<Keyboard Panels=\"T\"><Key Src=\"ABC\" Dst=\"2\"/></Keyboard>");
    // Plain.xml is the control: its exit code of 1 shows that the child can read keys from this
    // folder, so a 0 for the other names comes from the name and not from the set-up.
    const struct {
        const wchar_t* name;
        DWORD exit_code;  // 1: keys read
    } cases[] = {{L"Plain.xml", 1}, {L"COM1.xml", 0}, {L"aux.xml", 0}, {L"AUX", 0}, {L"NUL.xml", 0}, {L"Con.xml", 0}};
    std::vector<std::wstring> arguments;
    for (const auto& c : cases) arguments.push_back(quoted(folder.file(c.name)));
    const std::vector<DWORD> codes = exit_codes_of(L"layout_read_child", arguments);
    for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], cases[i].exit_code) << cases[i].name;
}

// Gigabytes, all but the start a hole on disk.
TEST_F(KeyboardFileTest, AHugeFileGivesAnEmptyLayout) {
    // The key at the start is complete, so a reader that kept what it had parsed would show one
    // mapping here.
    const std::string start = "<Keyboard Panels=\"T\"><Key Src=\"ABC\" Dst=\"2\"/>";
    // Three is widened before the shift, as 3 << 30 does not fit a 32-bit int; the size is 3 GiB.
    ASSERT_TRUE(make_sparse_file(folder.file(L"Huge.xml"), std::uint64_t(3) << 30, start));
    const Keyboard huge(folder.file(L"Huge.xml"));
    EXPECT_EQ(huge.name(), L"Huge");
    EXPECT_TRUE(huge.mappings().empty());
}

TEST_F(KeyboardFileTest, ShippedLayoutsCoverTheKeypad) {
    const Keyboard latin(L"%app_path%/keyboards/Latin 10.xml");
    const Keyboard cyrillic(L"%app_path%/keyboards/Cyrillic.xml");
    for (const Keyboard* layout : {&latin, &cyrillic}) {
        EXPECT_EQ(layout->panels(), L"Smartphone T") << testing::PrintToString(layout->name());
        // The skin shows the key's digit: the caption is the letters alone.
        for (const wchar_t* key : {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"}) {
            const std::wstring caption = layout->key_text(key);
            EXPECT_NE(caption, L"") << testing::PrintToString(layout->name()) << " key " << char(key[0]);
            EXPECT_EQ(caption.find(key), std::wstring::npos) << testing::PrintToString(caption);
        }
    }
    EXPECT_EQ(latin.key_text(L"2"), L"abc");
    struct Case {
        const Keyboard& layout;
        wchar_t key;
        const wchar_t* letters;
    } cases[] = {
        {latin, L'2', L"ABCÀÁÂÃÄÅÆÇČ"}, {latin, L'3', L"DEFÈÉÊË"},  {latin, L'4', L"GHIÌÍÎÏ"},
        {latin, L'5', L"JKLŁ"},         {latin, L'6', L"MNOÑÒÓÔÕÖØŒ"}, {latin, L'7', L"PQRSßŠ"},
        {latin, L'8', L"TUVÙÚÛÜ"},      {latin, L'9', L"WXYZÝŸŽ"},
        {cyrillic, L'2', L"АБВГ"},      {cyrillic, L'3', L"ДЕЁЖЗ"},   {cyrillic, L'4', L"ИЙКЛ"},
        {cyrillic, L'5', L"МНОП"},      {cyrillic, L'6', L"РСТУ"},    {cyrillic, L'7', L"ФХЦЧ"},
        {cyrillic, L'8', L"ШЩЪЫ"},      {cyrillic, L'9', L"ЬЭЮЯ"},
    };
    for (const Case& c : cases)
        for (const wchar_t* letter = c.letters; *letter; ++letter)
            EXPECT_TRUE(c.layout.key_matches(c.key, *letter))
                << testing::PrintToString(c.layout.name()) << " key " << char(c.key) << " letter " << int(*letter);
    EXPECT_FALSE(latin.key_matches(L'2', L'Б'));
    EXPECT_FALSE(cyrillic.key_matches(L'2', L'A'));
}

TEST_F(KeyboardFileTest, FindsTheLayoutFilesDirectlyInTheFolder) {
    const std::string layout = "<Keyboard Panels=\"T\"><Key Src=\"ABC\" Dst=\"2\"/></Keyboard>";
    // The extension is compared without case, files in the subfolder or with another extension are
    // left out, and the broken layout stays in the list with no keys.
    folder.write(L"keyboards\\Alpha.xml", layout);
    folder.write(L"keyboards\\Beta.XML", layout);
    folder.write(L"keyboards\\Broken.xml", "<Keyboard");
    folder.write(L"keyboards\\notes.txt", layout);
    folder.write(L"keyboards\\more\\Gamma.xml", layout);

    std::vector<Keyboard> found = find_keyboards(folder.file(L"keyboards"));
    std::vector<std::wstring> names;
    for (const Keyboard& keyboard : found) names.push_back(keyboard.name() + L":" + std::to_wstring(keyboard.mappings().size()));
    // Sorted because the order in which the folder yields its files is not part of the check.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Alpha:1", L"Beta:1", L"Broken:0"}));

    EXPECT_TRUE(find_keyboards(folder.file(L"missing")).empty());
}

}
