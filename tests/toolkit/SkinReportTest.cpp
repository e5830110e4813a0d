/*
 * Checks the exact caption and text of the fatal reports shown when a skin, form, control or kind
 * is missing. Each case starts a child process with a skin path and names to look up, reads its
 * message box, presses OK and checks the exit code. A separate process is needed because the
 * report ends the program that raises it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "support/SkinSources.h"
#include "liba/Gluck.h"
#include "os/Path.h"
#include "support/ChildProcess.h"
#include "support/SimulatedDevice.h"
#include "support/TempFolder.h"

namespace {

// Runs the child on the arguments and gives its fatal report's caption and
// text, pressing OK.
std::pair<std::wstring, std::wstring> report_of(const std::wstring& arguments) {
    // Caption and text are read before OK is pressed, as the box is gone afterwards. If no box
    // appears, the placeholder caption makes the comparison fail.
    ChildProcess child(L"skin_report_child.exe", arguments);
    HWND box = child.wait_for_message_box();
    if (!box) return {L"(no box)", L""};
    std::pair<std::wstring, std::wstring> report(ChildProcess::caption(box), ChildProcess::message(box));
    ChildProcess::press_ok(box);
    EXPECT_EQ(child.wait(), liba::gluck_exit_code) << arguments;
    return report;
}

// Keeps a path with spaces together as one argument of the child's command line.
std::wstring in_quotes(const std::wstring& text) { return L"\"" + text + L"\""; }

}

TEST(SkinReports, MissingSectionsEndInTheFatalReport) {
    // The simulated device must exist before the first child starts and last until the final one
    // has ended.
    SimulatedDevice device(device::Profile::smartphone(240, 320));
    TempFolder folder;
    std::wstring good = skin_sources::write_skin(
        folder, L"good.skin",
        "kind k\nform MainWide\npoint Size 300 100\nend\nform Main\ncontrol Ok K\nend\nend\nform Other\nend\n");
    // Six bytes are fewer than a skin header holds, so the file exists but cannot be valid.
    folder.write(L"broken.skin", "broken");
    std::wstring broken = folder.file(L"broken.skin");

    // A form and a control, a dash and a kind, or a form alone select what is looked up. An
    // unknown form with a control is still reported as a missing control. MainW is only the start
    // of MainWide and must not match.
    const struct {
        std::wstring arguments;
        const wchar_t* caption;
        std::wstring text;
    } cases[] = {
        {in_quotes(broken) + L" Main Ok", L"report_no_skin",
         L"Skin file {" + broken + L"} was invalid, but no check_version performed"},
        {in_quotes(good) + L" Main Cancel", L"report_no_control",
         L"Skin file {" + good + L"} form {Main} has no control {Cancel}"},
        {in_quotes(good) + L" Nowhere Ok", L"report_no_control",
         L"Skin file {" + good + L"} form {Nowhere} has no control {Ok}"},
        {in_quotes(good) + L" - Auto.Frame", L"report_no_form", L"Skin file {" + good + L"} has no kind {Auto.Frame}"},
        // The tree of Main, MainWide, Other has MainWide at its root.
        {in_quotes(good) + L" MainW", L"report_no_form",
         L"Skin file {" + good + L"} has no form {MainW} for workarea_size=240 266. list of all forms:\n"
         L"+MainWide Size=300 100 Devices= good_for_device\n-Main\n-Other\n"},
    };
    for (const auto& c : cases) {
        auto [caption, text] = report_of(c.arguments);
        EXPECT_EQ(caption, c.caption) << c.arguments;
        EXPECT_EQ(text, c.text) << c.arguments;
    }
}
