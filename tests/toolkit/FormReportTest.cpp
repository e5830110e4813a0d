/*
 * Runs form_child.exe as a separate process on a freshly written skin and checks the fatal report
 * it ends with: the function and text reported for a duplicate id, and the window that owns the
 * box while a form is modal.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "FormFixture.h"
#include "support/ChildProcess.h"
#include "support/FatalReport.h"

using namespace form_test;

namespace {

// Quotes keep a path with spaces one argument of the command line.
std::wstring in_quotes(const std::wstring& text) { return L"\"" + text + L"\""; }

}

TEST(FormReports, ADuplicateIdInOneContainerIsFatal) {
    OnDevice device(device::Profile::smartphone());
    TestSkin skin;
    expect_fatal_report(L"form_child.exe", in_quotes(skin.path) + L" duplicate", L"Container::register_control",
                        L"control with id {A} already exists in container");
}

TEST(FormReports, TheReportIsOwnedByTheFormThatRunsModally) {
    OnDevice device(device::Profile::pocket_pc(5));
    TestSkin skin;
    ChildProcess child(L"form_child.exe", in_quotes(skin.path) + L" modal");
    HWND box = child.wait_for_message_box();
    ASSERT_NE(box, nullptr);
    HWND owner = GetWindow(box, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    wchar_t kind[64] = {};
    GetClassNameW(owner, kind, 64);
    EXPECT_EQ(std::wstring(kind), L"SkinnerClass_");
    EXPECT_EQ(ChildProcess::caption(box), L"form_child");
    ChildProcess::press_ok(box);
    // Pressing OK lets the child end, so its exit code can be awaited only after that.
    EXPECT_EQ(child.wait(), liba::gluck_exit_code);
}
