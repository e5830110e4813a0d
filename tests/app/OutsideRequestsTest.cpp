// What a second start asks of the running finder: only a plain file name,
// written into the device's "\Temp", whatever the caller names.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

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
#include "support/UnixLink.h"

namespace {

// The requests that take a file name; the refusal test pairs each of them with each of its
// arguments.
const wchar_t* const commands[] = {L"/results", L"/memory", L"/screenshot", L"/soft-keys"};

TEST(OutsideRequestNames, OnlyANameThatStaysInItsFolderAndIsNoDeviceIsPlain) {
    const struct {
        std::wstring name;
        bool plain;
    } cases[] = {
        {L"results.txt", true},
        // The longest a folder holds, whatever the file's path.
        {std::wstring(255, L'n'), true},
        {std::wstring(251, L'n') + L".txt", true},
        {std::wstring(256, L'n'), false},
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

    std::wstring temp_folder() const { return host.device().path() + L"\\Temp"; }
    std::wstring temp_file(const std::wstring& name) const { return temp_folder() + L"\\" + name; }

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
    const struct {
        const wchar_t* command;
        bool (*holds)(const std::string& bytes);
    } cases[] = {
        {L"/results", [](const std::string& bytes) { return utf16(bytes).rfind(L"text: \n", 0) == 0; }},
        {L"/memory",
         [](const std::string& bytes) {
             const std::wstring text = utf16(bytes);
             return text.size() > 1 && text.find_first_not_of(L"0123456789") == text.size() - 1 && text.back() == L'\n';
         }},
        {L"/screenshot", [](const std::string& bytes) { return bytes.rfind("BM", 0) == 0; }},
        // Empty while no bar shows; the labels themselves are the end-to-end tests' business.
        {L"/soft-keys", [](const std::string& bytes) { return bytes.size() % 2 == 0; }},
    };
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
        EXPECT_EQ(folder_snapshot(temp_folder()).size(), 1u) << "the whole file took its place";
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

TEST_P(OutsideRequestsTest, TheLongestNamesAreAnswered) {
    for (std::size_t length = 252; length <= 255; ++length) {
        const std::wstring name(length, L'n');
        for (const wchar_t* command : {L"/results", L"/screenshot"}) {
            form->on_command_line(std::wstring(command) + L" " + name);
            EXPECT_FALSE(TempFolder::read(temp_file(name)).empty()) << testing::PrintToString(command) << " " << length;
        }
    }
    EXPECT_EQ(folder_snapshot(temp_folder()).size(), 4u) << "nothing else left";
}

// Someone who can write into "\Temp" lays links at the names the finder
// writes, to have it write, or move, the user's own file outside.
TEST_P(OutsideRequestsTest, NothingFoundAtTheNewFilesNameOrAtTheNameIsWrittenThrough) {
    const struct {
        const char* what;
        // Where the links go: the name asked for, or the names a new file of
        // it would take ("answer.new", and this process's first new file).
        bool at_new_file;
        bool symbolic;
    } cases[] = {
        {"symbolic links at the new file's names", true, true},
        {"hard links at the new file's names", true, false},
        {"a symbolic link at the name", false, true},
        {"a hard link at the name", false, false},
    };
    const FolderSnapshot outside_before = folder_snapshot(outside.path());
    CreateDirectoryW(temp_folder().c_str(), nullptr);
    for (const auto& c : cases) {
        for (const wchar_t* command : commands) {
            SCOPED_TRACE(testing::PrintToString(command) + " with " + c.what);
            std::vector<std::wstring> planted = {temp_file(L"answer")};
            if (c.at_new_file)
                planted = {temp_file(L"answer.new"), temp_file(L"~" + std::to_wstring(GetCurrentProcessId()) + L"-1.new")};
            std::vector<std::unique_ptr<UnixLink>> links;
            for (const std::wstring& at : planted) {
                if (c.symbolic) {
                    links.push_back(std::make_unique<UnixLink>(at, outside.file(L"victim.txt")));
                    ASSERT_TRUE(links.back()->made());
                } else {
                    ASSERT_TRUE(CreateHardLinkW(at.c_str(), outside.file(L"victim.txt").c_str(), nullptr));
                }
            }
            form->on_command_line(std::wstring(command) + L" answer");
            EXPECT_EQ(folder_snapshot(outside.path()), outside_before);
            if (c.at_new_file) {
                for (const std::wstring& at : planted) EXPECT_EQ(TempFolder::read(at), "the user's own") << "left as it was";
                for (const auto& link : links) EXPECT_TRUE(link->there());
            }
            // Empty soft keys are written too, so only the file's presence tells.
            EXPECT_EQ(folder_snapshot(temp_folder()).count(temp_file(L"answer")), 1u);
            EXPECT_NE(TempFolder::read(temp_file(L"answer")), "the user's own");
            links.clear();
            DeleteFileW(temp_file(L"answer").c_str());
            if (!c.symbolic)
                for (const std::wstring& at : planted) DeleteFileW(at.c_str());
        }
    }
}

TEST_P(OutsideRequestsTest, AFailedReplaceLeavesNothingBehindAndIsLogged) {
    for (bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder at the name" : "a file at the name that may not be replaced");
        const std::wstring name = folder ? L"folder" : L"held";
        host.device().write(L"Temp\\" + name + (folder ? L"\\inside.txt" : L""), "in the way");
        // Open without leave to delete or replace it.
        HANDLE held = folder ? INVALID_HANDLE_VALUE
                             : CreateFileW(temp_file(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
        const FolderSnapshot device_before = folder_snapshot(host.device().path());
        const std::wstring log_path = os::get_module_file_name() + L".txt";
        DeleteFileW(log_path.c_str());
        test_registry::set_log(1);
        for (const wchar_t* command : commands) form->on_command_line(std::wstring(command) + L" " + name);
        test_registry::set_log(0);
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(folder_snapshot(host.device().path()), device_before);
        const std::wstring log = log_file_text(log_path);
        const std::wstring line = L"OutsideRequests: not written: " + temp_file(name) + L"\n";
        std::size_t lines = 0;
        for (std::size_t at = log.find(line); at != std::wstring::npos; at = log.find(line, at + 1)) ++lines;
        EXPECT_EQ(lines, std::size(commands)) << log;
    }
}

// The names go by position, so the smartphone profile has to stay first in the list.
INSTANTIATE_TEST_SUITE_P(DeviceKinds, OutsideRequestsTest,
                         testing::Values(device::Profile::smartphone(), device::Profile::pocket_pc(5)),
                         [](const auto& info) { return info.index == 0 ? "Smartphone" : "PocketPC"; });

}
