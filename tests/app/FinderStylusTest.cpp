// The stylus on the real finder, through the device tool's taps at points of
// the phone's screen: the erase button, a result, then one of its actions;
// and the taps the tool refuses.
#include "FinderFixture.h"

#include "app/MainFormFixture.h"

namespace {

using namespace finder_test;

const std::wstring everyone = L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";

BOOL CALLBACK find_main_form(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<std::pair<DWORD, HWND>*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t kind[64] = {};
    GetClassNameW(window, kind, 64);
    if (owner != search->first || std::wstring(kind) != L"SkinnerClass_Telvaro" || GetWindow(window, GW_OWNER) ||
        !IsWindowVisible(window))
        return TRUE;
    search->second = window;
    return FALSE;
}

class FinderStylus : public SettingsFinder {
protected:
    void SetUp() override {
        SettingsFinder::SetUp();
        // The points are measured on a form of the settings' defaults.
        std::error_code error;
        std::filesystem::remove(settings_, error);
        points_ = main_form_test::measure_stylus_points(GetParam());
        start_finder();
    }

    HWND main_form() const {
        std::pair<DWORD, HWND> search{finder_->id(), nullptr};
        EnumWindows(&find_main_form, reinterpret_cast<LPARAM>(&search));
        EXPECT_NE(search.second, nullptr) << "the finder's main form";
        return search.second;
    }

    // Where the screen has a point of the finder's main form.
    POINT on_screen(const skinner::Point& on_form) const {
        POINT point{on_form.x, on_form.y};
        ClientToScreen(main_form(), &point);
        return point;
    }

    // The device tool's tap there.
    DWORD tap(const skinner::Point& on_form) {
        const POINT point = on_screen(on_form);
        return tool(L"tap " + std::to_wstring(point.x) + L" " + std::to_wstring(point.y));
    }

    main_form_test::StylusPoints points_;
};

TEST_P(FinderStylus, ErasesOpensAResultAndCarriesOutItsActions) {
    expect_shown(everyone);
    EXPECT_EQ(tool(L"tap -50 -50"), 1u) << "no window of the finder there";
    EXPECT_EQ(tool(L"tap 10"), 2u);
    EXPECT_EQ(tool(L"tap 10 y"), 2u);
    ASSERT_EQ(tool(L"press 2"), 0u);
    expect_shown(L"text: 2\nstatus line\n  [A]nna [B]erg\n  [A]nna [B]erg\n  [A]nton Weber\n  [B]en Miller\n");
    ASSERT_EQ(tap(points_.erase_button), 0u);
    expect_shown(everyone);

    // Mum, the SIM entry: call, SMS, edit, then delete, which asks first.
    const std::wstring list = L"text: \n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n> Mum\n";
    ASSERT_EQ(tap(points_.result_row(4)), 0u);
    expect_shown(L"text: \nactions: Mum\n" + list.substr(list.find(L'\n') + 1));
    ASSERT_EQ(tap(points_.action_row(3)), 0u);
    expect_shown(list + L"form: MessageYesNo\n");
    // Under the question the main form is disabled: a tap on a result
    // reaches nothing, which the question's No, delivered after it, shows.
    ASSERT_EQ(WindowFromPoint(on_screen(points_.result_row0)), main_form()) << "the question leaves row 0 free";
    ASSERT_EQ(tap(points_.result_row0), 0u);
    ASSERT_EQ(tool(L"press right-soft"), 0u);
    expect_shown(list);

    // Row 0 is the call from Anna Berg: a call and an SMS to its number.
    ASSERT_EQ(tap(points_.result_row0), 0u);
    expect_shown(L"text: \nactions: Anna Berg\n> Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n");
    ASSERT_EQ(tap(points_.action_row0), 0u);
    expect_shown(L"text: \n> Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n");
    EXPECT_TRUE(journal_has(L"call +491701234567"));
    // The phone application came to the front with the call.
    ProgramHost::close_call_program();
    leave();
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, FinderStylus, device_kinds, kind_name);

}
