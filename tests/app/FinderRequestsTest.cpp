// A second start of the real finder cannot have it write a file anywhere
// but the device's "\Temp".
#include "FinderFixture.h"

#include "support/FolderSnapshot.h"
#include "support/TempFolder.h"
#include "support/UnixLink.h"

namespace {

using namespace finder_test;

class RequestsFinder : public Finder {};

TEST_P(RequestsFinder, ASecondStartNamingAnythingButAPlainFileWritesNothing) {
    TempFolder outside;
    outside.write(L"victim.txt", "the user's own");
    device_.write(L"victim.txt", "the device's own");
    start_finder();
    // The start-up is over once a request is answered: nothing of it is written later.
    ASSERT_FALSE(results().empty());
    const FolderSnapshot outside_before = folder_snapshot(outside.path());
    const FolderSnapshot device_before = folder_snapshot(device_.path());
    for (const wchar_t* command : {L"/results", L"/memory", L"/screenshot", L"/soft-keys"}) {
        for (const std::wstring& name : {outside.file(L"victim.txt"), outside.file(L"new.txt"),
                                         std::wstring(L"..\\victim.txt"), std::wstring(L"AUX")}) {
            const std::wstring line = std::wstring(command) + L" " + name;
            // The second start ends once the finder has answered.
            ChildProcess second(finder_program, line);
            EXPECT_EQ(second.wait(), 0u) << testing::PrintToString(line);
        }
    }
    EXPECT_EQ(folder_snapshot(outside.path()), outside_before);
    EXPECT_EQ(folder_snapshot(device_.path()), device_before);
    EXPECT_EQ(results().substr(0, 6), L"text: ") << "a plain name is still answered";
    leave();
}

// Links laid in "\Temp" at the names a new file of an answer would take:
// the running finder writes only where it was asked to.
TEST_P(RequestsFinder, LinksAtTheNamesOfItsNewFilesAreNeverWrittenThrough) {
    TempFolder outside;
    outside.write(L"victim.txt", "the user's own");
    start_finder();
    CreateDirectoryW(device::local_path(L"\\Temp").c_str(), nullptr);
    const FolderSnapshot outside_before = folder_snapshot(outside.path());
    const std::wstring victim = outside.file(L"victim.txt");
    UnixLink list_link(requested_file(L"list.txt.new"), victim);
    UnixLink new_file_link(requested_file(L"~" + std::to_wstring(finder_->id()) + L"-1.new"), victim);
    ASSERT_TRUE(list_link.made() && new_file_link.made());
    ASSERT_TRUE(CreateHardLinkW(requested_file(L"shot.bmp.new").c_str(), victim.c_str(), nullptr));
    ChildProcess list(finder_program, L"/results list.txt");
    EXPECT_EQ(list.wait(), 0u);
    ChildProcess shot(finder_program, L"/screenshot shot.bmp");
    EXPECT_EQ(shot.wait(), 0u);
    EXPECT_EQ(folder_snapshot(outside.path()), outside_before);
    EXPECT_EQ(read_text(requested_file(L"list.txt")).substr(0, 6), L"text: ");
    EXPECT_EQ(TempFolder::read(requested_file(L"shot.bmp")).substr(0, 2), "BM");
    EXPECT_TRUE(list_link.there() && new_file_link.there()) << "what others laid stays";
    leave();
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, RequestsFinder, device_kinds, kind_name);

}
