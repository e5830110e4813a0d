// What a second start asks of the running finder: only a plain file name,
// written into the device's "\Temp", whatever the caller names.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "Document.h"
#include "MainForm.h"
#include "OutsideRequests.h"
#include "os/Path.h"
#include "skinner/skin/Properties.h"
#include "support/FolderSnapshot.h"
#include "support/LogFile.h"
#include "support/ProgramHost.h"
#include "support/Registry.h"
#include "support/TempFolder.h"

namespace {

// The requests that take a file name; the refusal test pairs each of them with each of its
// arguments.
const wchar_t* const commands[] = {L"/results", L"/memory", L"/screenshot", L"/soft-keys"};

TEST(OutsideRequestNames, OnlyANameThatStaysInItsFolderAndIsNoDeviceIsPlain) {
    // Device names count in upper or lower case and with any extension: "nul.tar.gz" is refused
    // for its "nul". A space before the dot does not help "AUX .txt", and a superscript digit
    // counts as a port number. "LPT0.txt" and "COM10" pass, because only the single digits 1 to 9
    // make a port.
    const struct {
        const wchar_t* name;
        bool plain;
    } cases[] = {
        {L"results.txt", true},
        {L"screen shot.bmp", true},
        {L"x", true},
        {L"\u00E4nderung.txt", true},
        {L".hidden", true},
        // Only the whole name before the first dot is a device.
        {L"auxiliary.txt", true},
        {L"console", true},
        {L"COM10", true},
        {L"LPT0.txt", true},
        {L"", false},
        {L"..", false},
        {L".", false},
        {L"..\\x", false},
        {L"a..b", false},
        {L"a/b", false},
        {L"a\\b", false},
        {L"\\Temp\\x", false},
        {L"C:x", false},
        {L"C:\\Users\\x.txt", false},
        {L"\\\\server\\share\\x", false},
        {L"AUX", false},
        {L"aux.txt", false},
        {L"Con", false},
        {L"nul.tar.gz", false},
        {L"PRN", false},
        {L"com1", false},
        {L"COM9.log", false},
        {L"lpt1", false},
        {L"LPT9.txt", false},
        {L"AUX .txt", false},
        {L"CONOUT$", false},
        {L"COM\u00B9", false},
        // Windows drops these, so "x." would be the file "x".
        {L"x.", false},
        {L"x ", false},
        {L"what?.txt", false},
        {L"all*", false},
        {L"a<b", false},
        {L"a>b", false},
        {L"a|b", false},
        {L"\"quoted\"", false},
        {L"tab\tname", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OutsideRequests::is_plain_file_name(c.name), c.plain) << testing::PrintToString(c.name);
}

// The real main form on the shipped skin, in this process, on a device of its own.
class OutsideRequestsTest : public testing::TestWithParam<device::Profile> {
protected:
    void SetUp() override {
        // The skin is loaded before the form is built on it, at 240 by 320 for both device kinds.
        ASSERT_TRUE(shipped.load_checked_skin(std::wstring(TELVARO_PROGRAM_FOLDER) + L"/skins/default/Default.skin",
                                              skinner::Point(240, 320), {}));
        form = std::make_unique<MainForm>(&shipped);
        // A file outside the device and one in its root have the same name but different content.
        // From "\Temp", "..\victim.txt" would lead to the second, so a write that strays changes
        // one of the two snapshots.
        outside.write(L"victim.txt", "the user's own");
        host.device().write(L"victim.txt", "the device's own");
    }
    // The form was built on the skin and runs on the simulated device, so it goes before both.
    void TearDown() override { form.reset(); }

    std::wstring temp_file(const std::wstring& name) const { return host.device().path() + L"\\Temp\\" + name; }

    // Declared first, so the simulated device is there before the document, the skin and the form,
    // and is destroyed after them.
    ProgramHost host{GetParam()};
    Document document;
    skinner::Properties shipped;
    std::unique_ptr<MainForm> form;
    TempFolder outside;
};

TEST_P(OutsideRequestsTest, AnythingButAPlainNameWritesNothingAnywhere) {
    // Taken after SetUp has placed both victim files, so any later difference comes from a
    // request.
    const FolderSnapshot outside_before = folder_snapshot(outside.path());
    const FolderSnapshot device_before = folder_snapshot(host.device().path());
    // Ten arguments with four commands make 40 lines. They cover absolute and relative paths,
    // existing and new targets, device names, an empty name and a forbidden character.
    const std::wstring arguments[] = {
        outside.file(L"victim.txt"), outside.file(L"new.txt"), L"..\\victim.txt", L"..\\new.txt", L"a/b", L"C:x",
        L"AUX", L"aux.txt", L"", L"what?.txt"};
    for (const wchar_t* command : commands) {
        for (const std::wstring& argument : arguments) {
            const std::wstring line = std::wstring(command) + L" " + argument;
            SCOPED_TRACE(testing::PrintToString(line));
            // The parser is asked on its own first; then the form gets the same line, so that the
            // whole way from command line to disk is covered.
            EXPECT_EQ(OutsideRequests::read(line).kind, OutsideRequests::none);
            form->on_command_line(line);
            EXPECT_EQ(folder_snapshot(outside.path()), outside_before);
            EXPECT_EQ(folder_snapshot(host.device().path()), device_before) << "not even \\Temp is made";
        }
    }
}

// Joins the bytes in pairs, low byte first: E4 00 becomes 0x00E4. Without the unsigned casts, a
// byte of 80 or more could be sign-extended and spoil the high half. An odd last byte is dropped.
std::wstring utf16(const std::string& bytes) {
    std::wstring text(bytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    return text;
}

TEST_P(OutsideRequestsTest, APlainNameLandsInTheDevicesTempReplacingWhatWasThere) {
    // Each check looks at the form of the answer and not at exact content, which depends on the
    // device and the moment. The lambdas capture nothing, so they convert to plain function
    // pointers.
    const struct {
        const wchar_t* command;
        bool (*holds)(const std::string& bytes);
    } cases[] = {
        {L"/results", [](const std::string& bytes) { return utf16(bytes).rfind(L"text: \n", 0) == 0; }},
        {L"/memory",
         [](const std::string& bytes) {
             // Accepts digits followed by one line feed: in "123\n" the first character that is no
             // digit is at index 3, which is size - 1. The length check rules out a lone line
             // feed.
             const std::wstring text = utf16(bytes);
             return text.size() > 1 && text.find_first_not_of(L"0123456789") == text.size() - 1 && text.back() == L'\n';
         }},
        {L"/screenshot", [](const std::string& bytes) { return bytes.rfind("BM", 0) == 0; }},
        // Empty while no bar shows; the labels themselves are the end-to-end tests' business.
        {L"/soft-keys", [](const std::string& bytes) { return bytes.size() % 2 == 0; }},
    };
    // All four commands write to the same name, so each one after the first has to replace an
    // existing file.
    const std::wstring path = temp_file(L"answer");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.command));
        // \Temp is made for the first; each later one finds the file there.
        if (TempFolder::exists(path)) host.device().write(L"Temp\\answer", "earlier");
        form->on_command_line(std::wstring(c.command) + L" answer");
        ASSERT_TRUE(TempFolder::exists(path));
        const std::string written = TempFolder::read(path);
        EXPECT_NE(written, "earlier");
        EXPECT_TRUE(c.holds(written)) << written.size() << " bytes";
        EXPECT_FALSE(TempFolder::exists(path + L".new")) << "the whole file took its place";
    }
    EXPECT_EQ(folder_snapshot(outside.path()).size(), 1u) << "only the victim outside";
}

TEST_P(OutsideRequestsTest, WhatIsRefusedAndWhatCannotBeWrittenIsLogged) {
    const std::wstring log_path = os::get_module_file_name() + L".txt";
    // An earlier run may have left a log, and its lines would satisfy the searches below. When
    // there is none, the call just fails and nothing is lost.
    DeleteFileW(log_path.c_str());
    test_registry::set_log(1);
    form->on_command_line(L"/results ..\\victim.txt");
    form->on_command_line(L"/delete victim.txt");
    form->on_command_line(L"");
    // The folder "missing" does not exist, so the write has to fail and report it by returning
    // false.
    EXPECT_FALSE(OutsideRequests::write_text(host.device().path() + L"\\missing\\x.txt", L"text"));
    // Logging is switched off before the log is read and before the checks on its content.
    test_registry::set_log(0);
    const std::wstring log = log_file_text(log_path);
    EXPECT_NE(log.find(L"OutsideRequests: not a plain file name: /results ..\\victim.txt\n"), std::wstring::npos)
        << log;
    EXPECT_NE(log.find(L"OutsideRequests: not a request: /delete victim.txt\n"), std::wstring::npos);
    // The empty command line must leave no entry, unlike the unknown "/delete", which is logged
    // with its full text.
    EXPECT_EQ(log.find(L"OutsideRequests: not a request: \n"), std::wstring::npos) << "a plain second start asks nothing";
    EXPECT_NE(log.find(L"OutsideRequests: not written: " + host.device().path() + L"\\missing\\x.txt\n"),
              std::wstring::npos);
    // A failed write must not leave its ".new" file behind either.
    EXPECT_FALSE(TempFolder::exists(host.device().path() + L"\\missing\\x.txt.new"));
}

// The names go by position, so the smartphone profile has to stay first in the list.
INSTANTIATE_TEST_SUITE_P(DeviceKinds, OutsideRequestsTest,
                         testing::Values(device::Profile::smartphone(), device::Profile::pocket_pc(5)),
                         [](const auto& info) { return info.index == 0 ? "Smartphone" : "PocketPC"; });

}
