/*
 * Tests the os::xml_ helpers against real files in a temporary folder. Some tests build a
 * document, save it and load it again; others write raw bytes, so that the parser meets encodings,
 * declarations and broken input that the helpers would not produce themselves. Failure shows as a
 * null node, a false result or an output left at its preset value, so the tests preset their
 * outputs with recognisable values before they read.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "os/ComInit.h"
#include "os/Path.h"
#include "os/Xml.h"
#include "support/TempFolder.h"

namespace {

// A limit of 1048576 bytes, for tests that are not about size. The largest file here, with 2000
// elements of about 24 bytes, stays near 48000.
const unsigned any_size = 1u << 20;

class Xml : public testing::Test {
protected:
    // A document whose root holds the given raw attribute text.
    os::XmlNode root_with(const std::string& attributes) {
        // The text goes in unescaped: v="1" becomes <r v="1"/>. It must keep the document
        // well-formed, or the result is a null node. Each call overwrites the same file.
        folder.write(L"a.xml", "<r " + attributes + "/>");
        return os::xml_find_child(os::xml_load_file(folder.file(L"a.xml"), any_size), L"r");
    }

    // Nodes are local to the test bodies and so are gone before the fixture is destroyed; none
    // outlives com.
    os::ComInit com;
    TempFolder folder;
};

std::wstring attribute(const os::XmlNode& node, const wchar_t* name) {
    std::wstring value = L"<missing>";
    // The result may be ignored because a failed read leaves the preset text in place. This keeps
    // a missing attribute apart from an empty one, which gives "".
    os::xml_get_attribute(node, name, value);
    return value;
}

TEST_F(Xml, SavedDocumentReadsBackTheSameElementsAndAttributes) {
    os::XmlNode document = os::xml_create_document();
    ASSERT_TRUE(document);
    os::XmlNode data = os::xml_append_element(document, L"DATA");
    // Blanks at both ends, letters within and beyond Latin-1, markup characters and both kinds of
    // quote: each is lost or breaks the file if the saving side does not escape or encode it.
    const std::wstring odd = L"  \x0416\x00e9 <&> \"quoted\" 'single'  ";
    os::xml_write_attribute(data, L"skin", odd);
    os::xml_write_attribute(data, L"font_bold", true);
    os::xml_write_attribute(data, L"font_italic", false);
    os::xml_write_attribute(data, L"font_size", -12);
    // In overload resolution a pointer converts to bool before it converts to std::wstring, so a
    // literal could end up written as "true". The read below expects "text".
    os::xml_write_attribute(data, L"literal", L"text");
    os::xml_write_attribute(data, L"empty", std::wstring());
    // The append returns the new element, so the attribute lands on the Key and not on its parent.
    for (const wchar_t* name : {L"K1", L"K2", L"K3"}) os::xml_set_attribute(os::xml_append_element(data, L"Key"), L"Src", name);
    ASSERT_TRUE(os::xml_save_file(document, folder.file(L"out.xml")));

    os::XmlNode loaded = os::xml_find_child(os::xml_load_file(folder.file(L"out.xml"), any_size), L"DATA");
    ASSERT_TRUE(loaded);
    std::wstring text;
    bool flag = false;
    int number = 0;
    EXPECT_TRUE(os::xml_read_attribute(loaded, L"skin", text));
    EXPECT_EQ(text, odd);
    EXPECT_EQ(attribute(loaded, L"font_bold"), L"true");
    EXPECT_EQ(attribute(loaded, L"font_italic"), L"false");
    EXPECT_TRUE(os::xml_read_attribute(loaded, L"font_bold", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(os::xml_read_attribute(loaded, L"font_size", number));
    EXPECT_EQ(number, -12);
    EXPECT_EQ(attribute(loaded, L"literal"), L"text");
    EXPECT_EQ(attribute(loaded, L"empty"), L"");
    std::vector<os::XmlNode> keys = os::xml_children(loaded);
    ASSERT_EQ(keys.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(attribute(keys[i], L"Src"), L"K" + std::to_wstring(i + 1));
}

TEST_F(Xml, ChildrenComeInDocumentOrderWhateverTheirKind) {
    // The children begin with comment 0, text 1, the first A 2, CDATA 3 and instruction 4. The A
    // numbered 1 is therefore child 5, and from there on number i is child i + 4.
    std::string xml = "<Keyboard><!-- first -->text<A n=\"0\"/><![CDATA[raw]]><?pi x?>";
    const int elements = 2000;
    for (int i = 1; i < elements; ++i) xml += "<A n=\"" + std::to_string(i) + "\"><inner/></A>";
    xml += "</Keyboard>";
    folder.write(L"k.xml", xml);
    std::vector<os::XmlNode> children =
        os::xml_children(os::xml_find_child(os::xml_load_file(folder.file(L"k.xml"), any_size), L"Keyboard"));
    // 2000 elements and 4 other nodes make 2004. The inner elements are grandchildren; counting
    // them too would give 4003.
    ASSERT_EQ(children.size(), static_cast<std::size_t>(elements + 4));
    // The comment, the text, the CDATA section and the instruction have no attributes.
    for (int i : {0, 1, 3, 4}) EXPECT_EQ(attribute(children[i], L"n"), L"<missing>") << i;
    EXPECT_EQ(attribute(children[2], L"n"), L"0");
    // ASSERT ends the test at the first wrong child, where EXPECT could report nearly 2000 of
    // them.
    for (int i = 1; i < elements; ++i) ASSERT_EQ(attribute(children[i + 4], L"n"), std::to_wstring(i)) << i;
}

TEST_F(Xml, FindChildTakesTheFirstOfExactlyThatName) {
    // A new document has no root yet, so the search gives a null node.
    os::XmlNode root = os::xml_find_child(os::xml_create_document(), L"r");
    EXPECT_FALSE(root);
    folder.write(L"k.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<Keyboard Panels=\"T\">\n  <A n=\"1\"/>\n  <B n=\"2\"/>\n  <A n=\"3\"/>\n</Keyboard>\n");
    root = os::xml_find_child(os::xml_load_file(folder.file(L"k.xml"), any_size), L"Keyboard");
    ASSERT_TRUE(root);
    EXPECT_EQ(attribute(os::xml_find_child(root, L"A"), L"n"), L"1");
    EXPECT_EQ(attribute(os::xml_find_child(root, L"B"), L"n"), L"2");
    // Names are compared with case: "a" does not find A, just as "panels" below does not find
    // Panels.
    EXPECT_FALSE(os::xml_find_child(root, L"a"));
    EXPECT_FALSE(os::xml_find_child(root, L"C"));
    EXPECT_EQ(attribute(root, L"Panels"), L"T");
    EXPECT_EQ(attribute(root, L"panels"), L"<missing>");
}

TEST_F(Xml, ReadsTheEncodingsOfFilesFromOutside) {
    // <Keyboard Panels="T"><Key Src="\u0416"/></Keyboard>, the letter Zhe.
    const std::string utf8 = "<Keyboard Panels=\"T\"><Key Src=\"\xd0\x96\"/></Keyboard>";
    // The UTF-16 text is built byte by byte, low byte first, behind its byte-order mark. An ASCII
    // character becomes itself and a zero, and the @ stands in for the letter U+0416, which
    // becomes 16 04.
    std::string utf16 = "\xff\xfe";
    for (char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Keyboard Panels=\"T\"><Key Src=\"@\"/></Keyboard>")) {
        if (c == '@') {
            utf16 += "\x16\x04";
        } else {
            utf16 += c;
            utf16 += '\0';
        }
    }
    const std::pair<const char*, std::string> cases[] = {
        {"UTF-8", utf8},
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + utf8},
        {"UTF-8 with byte-order mark", "\xef\xbb\xbf" + utf8},
        {"UTF-16LE with byte-order mark", utf16},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        folder.write(L"k.xml", bytes);
        os::XmlNode keyboard = os::xml_find_child(os::xml_load_file(folder.file(L"k.xml"), any_size), L"Keyboard");
        ASSERT_TRUE(keyboard);
        EXPECT_EQ(attribute(os::xml_find_child(keyboard, L"Key"), L"Src"), L"\x0416");
    }
}

TEST_F(Xml, AppendOnAnElementGoesBehindItsChildren) {
    os::XmlNode document = os::xml_create_document();
    os::XmlNode root = os::xml_append_element(document, L"root");
    os::xml_set_attribute(os::xml_append_element(root, L"first"), L"n", L"1");
    // Appending to an element found by search changes the tree itself, not a copy: the inner
    // element shows up under the first child below, and the root still has two children.
    os::XmlNode nested = os::xml_append_element(os::xml_find_child(root, L"first"), L"inner");
    os::XmlNode second = os::xml_append_element(root, L"second");
    ASSERT_TRUE(nested);
    ASSERT_TRUE(second);
    // Later appends went to the root element, so the document still has one child.
    EXPECT_EQ(os::xml_children(document).size(), 1u);
    std::vector<os::XmlNode> children = os::xml_children(root);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(attribute(children[0], L"n"), L"1");
    EXPECT_TRUE(os::xml_find_child(children[0], L"inner"));
    EXPECT_TRUE(os::xml_find_child(root, L"second"));
}

TEST_F(Xml, TypedReads) {
    // The two reads fail differently. A bool accepts true and false in either case and 1, with no
    // blank behind, and otherwise keeps its start value. An int skips leading blanks and stops at
    // the first other character, so " 12px" gives 12. A word such as "yes" fails but sets it to 0,
    // while an empty or blank text, a lone sign or a missing attribute leaves 77.
    struct Case {
        const char* attributes;
        bool bool_ok;
        bool bool_value;  // from a start of false
        bool int_ok;
        int int_value;  // from a start of 77
    };
    const Case cases[] = {
        {"v=\"True\"", true, true, false, 0},      {"v=\"FALSE\"", true, false, false, 0},
        {"v=\"1\"", true, true, true, 1},          {"v=\"yes\"", false, false, false, 0},
        {"v=\"true \"", false, false, false, 0},   {"v=\" 12px\"", false, false, true, 12},
        {"v=\"-7\"", false, false, true, -7},      {"v=\"+3\"", false, false, true, 3},
        {"v=\"\"", false, false, false, 77},       {"v=\"   \"", false, false, false, 77},
        {"v=\"-\"", false, false, false, 77},      {"w=\"1\"", false, false, false, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        os::XmlNode root = root_with(c.attributes);
        ASSERT_TRUE(root);
        bool flag = false;
        EXPECT_EQ(os::xml_read_attribute(root, L"v", flag), c.bool_ok);
        EXPECT_EQ(flag, c.bool_value);
        int number = 77;
        EXPECT_EQ(os::xml_read_attribute(root, L"v", number), c.int_ok);
        EXPECT_EQ(number, c.int_value);
        std::wstring text = L"kept";
        // Reading text succeeds whenever the attribute exists, even when it is empty; only the
        // case that names w instead of v fails.
        EXPECT_EQ(os::xml_read_attribute(root, L"v", text), c.attributes[0] == 'v');
    }
}

TEST_F(Xml, FilesThatAreMissingBrokenOrReachOutDoNotLoad) {
    // The target of the external references exists, so a refusal cannot come from a file that was
    // not found.
    folder.write(L"secret.txt", "secret");
    const std::wstring secret = folder.file(L"secret.txt");
    const std::string secret_url = "file:///" + std::string(secret.begin(), secret.end());
    // The internal entities expand to only 12 characters, three times "aaaa", so their size cannot
    // be the reason for the refusal.
    const std::pair<const char*, std::string> cases[] = {
        {"not well-formed", "<r><b></r>"},
        {"empty", ""},
        {"external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + secret_url + "\">]><r a=\"&e;\">&e;</r>"},
        {"external DTD", "<!DOCTYPE r SYSTEM \"" + secret_url + "\"><r/>"},
        {"internal entities", "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><r v=\"&b;\"/>"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        folder.write(L"bad.xml", bytes);
        EXPECT_FALSE(os::xml_load_file(folder.file(L"bad.xml"), any_size));
    }
    EXPECT_FALSE(os::xml_load_file(folder.file(L"missing.xml"), any_size));
    // Saving does not create the folders on the way to the file.
    EXPECT_FALSE(os::xml_save_file(os::xml_create_document(), folder.file(L"no\\such\\folder.xml")));
}

TEST_F(Xml, AFileAboveTheCallersLimitDoesNotLoad) {
    const std::string text = "<?xml version=\"1.0\"?>\n<r a=\"1\"/>\n";
    folder.write(L"sized.xml", text);
    const unsigned size = static_cast<unsigned>(text.size());
    // The limit is inclusive: these 33 bytes load with a limit of 33 and fail with 32.
    EXPECT_TRUE(os::xml_find_child(os::xml_load_file(folder.file(L"sized.xml"), size), L"r"));
    EXPECT_FALSE(os::xml_load_file(folder.file(L"sized.xml"), size - 1));
}

TEST_F(Xml, NoNodeMakesEveryHelperFail) {
    os::XmlNode none;
    // The start values differ from the types' defaults, so an output that a failing read cleared
    // would be noticed below.
    std::wstring text = L"kept";
    bool flag = true;
    int number = 5;
    EXPECT_FALSE(os::xml_save_file(none, folder.file(L"x.xml")));
    EXPECT_FALSE(TempFolder::exists(folder.file(L"x.xml")));
    EXPECT_TRUE(os::xml_children(none).empty());
    EXPECT_FALSE(os::xml_find_child(none, L"a"));
    EXPECT_FALSE(os::xml_append_element(none, L"a"));
    // The two writes return nothing to check; it is enough that they come back.
    os::xml_set_attribute(none, L"a", L"b");
    os::xml_write_attribute(none, L"a", 1);
    EXPECT_FALSE(os::xml_get_attribute(none, L"a", text));
    EXPECT_FALSE(os::xml_read_attribute(none, L"a", flag));
    EXPECT_FALSE(os::xml_read_attribute(none, L"a", number));
    EXPECT_EQ(text, L"kept");
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 5);
    // The document is not an element: it has no attributes.
    os::XmlNode document = os::xml_create_document();
    os::xml_set_attribute(document, L"a", L"b");
    EXPECT_FALSE(os::xml_get_attribute(document, L"a", text));
}

TEST_F(Xml, PathMacrosAreExpanded) {
    // This file lies beside the program and not in the temporary folder. The process id keeps test
    // programs running at the same time apart, and the test must delete the file itself.
    const std::wstring name = L"xml-test-" + std::to_wstring(GetCurrentProcessId()) + L".xml";
    const std::wstring beside_program = os::path_directory(os::get_module_file_name()) + name;
    os::XmlNode document = os::xml_create_document();
    os::xml_append_element(document, L"near");
    ASSERT_TRUE(os::xml_save_file(document, L"%app_path%/" + name));
    EXPECT_TRUE(TempFolder::exists(beside_program));
    EXPECT_TRUE(os::xml_find_child(os::xml_load_file(L"%app_path%/" + name, any_size), L"near"));
    DeleteFileW(beside_program.c_str());
}

}
