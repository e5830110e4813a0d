/*
 * Checks what button and check box controls become on three kinds of device: something drawn on
 * the form, an entry behind a soft key, the shell's OK button or the window title. The test
 * parameter picks the simulated device, and the skin supplies the forms and their controls. Input
 * arrives as window messages, and results are read from the recorder's click journal, the form's
 * pixels, the menu manager and the device's journal. Posted input needs settle() before the
 * journal is checked.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "device/MenuBar.h"
#include "device/Shell.h"
#include "os/Log.h"
#include "os/Path.h"
#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlCheckBox.h"
#include "skinner/menus/ControlMenuMain.h"
#include "skinner/menus/VBCollection.h"
#include "support/LogFile.h"
#include "support/Registry.h"

using namespace controls_test;
using form_test::at;
using form_test::BackBuffer;
using form_test::OnDevice;
using skinner::ControlButton;
using skinner::ControlCheckBox;
using skinner::Form;
using skinner::Point;
using Journal = std::vector<std::wstring>;

namespace {

class ButtonImplTest : public ::testing::TestWithParam<Kind> {
protected:
    ButtonImplTest() : device(profile_of(GetParam())) {}

    bool smartphone() const { return GetParam() == Kind::smartphone; }
    // A pocket_pc has soft keys and drawn buttons at once: Cancel is blue on its form and is also
    // its right soft key. Tests therefore ask smartphone() about drawing and soft_keys() about the
    // bar.
    bool soft_keys() const { return GetParam() != Kind::old_pocket_pc; }

    // Built in this order, so the device is in place before the skin. Forms are locals of the
    // tests and go first, so the recorder they report to outlives them.
    OnDevice device;
    ControlsSkin skin;
    Recorder recorder;
};

INSTANTIATE_TEST_SUITE_P(Devices, ButtonImplTest, ::testing::Values(Kind::smartphone, Kind::pocket_pc, Kind::old_pocket_pc),
                         [](const auto& info) { return name_of(info.param); });

// A form with a main menu, so with the device's menu bar.
class MenuForm : public Form {
public:
    // The menu is a member, so it is made once the Form base is complete and goes before that base
    // does.
    MenuForm(skinner::Properties* properties, const std::wstring& name, skinner::Listener* owner)
        : Form(nullptr, properties, name, owner), menu_main_(this, L"MenuMain") {}

    // What a soft key shows, from the form's menu.
    VBCollection soft_key(bool left) {
        // Starts as an empty entry; the tests take an empty id to mean that nothing stands behind
        // the key.
        VBCollection key(L"", L"");
        if (left) {
            get_menu_manager().get_left_soft_key(key);
        } else {
            get_menu_manager().get_right_soft_key(key);
        }
        return key;
    }
    // The label the shell's bar shows, once the bar is brought up to date.
    std::wstring label(bool left) {
        // WM_NULL asks for nothing by itself; sending it runs the window's message handling once
        // before the bar is read.
        SendMessageW(get_window(), WM_NULL, 0, 0);
        HWND bar = device::find_menu_bar(get_window());
        if (!bar) return L"<no bar>";
        // The first two buttons are the two keys.
        TBBUTTON button = {};
        if (!SendMessageW(bar, TB_GETBUTTON, left ? 0 : 1, reinterpret_cast<LPARAM>(&button))) return L"<no key>";
        wchar_t text[64] = {};
        TBBUTTONINFOW info = {};
        info.cbSize = sizeof info;
        info.dwMask = TBIF_TEXT;
        info.pszText = text;
        info.cchText = 64;
        // The first message finds the button by its position, but this one goes by command id, so
        // it needs the id just fetched.
        SendMessageW(bar, TB_GETBUTTONINFOW, static_cast<WPARAM>(button.idCommand), reinterpret_cast<LPARAM>(&info));
        return text;
    }
    void press_soft_key(bool left) {
        const UINT key = left ? VK_F1 : VK_F2;
        PostMessageW(get_window(), WM_KEYDOWN, key, 1);
        // The release carries repeat count 1 with bits 30 and 31 set, as a real key-up does. Both
        // messages are posted, so the click is journalled only after settle().
        PostMessageW(get_window(), WM_KEYUP, key, 0xC0000001);
        settle();
    }
    std::uint32_t pixel(int x, int y) {
        // A new BackBuffer for each question, so a test can change a control and ask for the same
        // point again.
        BackBuffer pixels(*this);
        EXPECT_TRUE(pixels.valid());
        return pixels.pixel(x, y);
    }

private:
    skinner::ControlMenuMain menu_main_;
};

std::vector<std::wstring> ok_button_lines() {
    std::vector<std::wstring> lines;
    for (const std::wstring& line : device::read_journal())
        if (line.find(L"OK button") != std::wstring::npos) lines.push_back(line);
    return lines;
}

// Sent, not posted, so both messages have been handled on return. A tap is journalled with its own
// point, such as 85 15, while a click by soft key or shell shows one fixed point for the button,
// such as 40 25 for Ok.
void tap(HWND window, int x, int y) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, at(x, y));
}

}

TEST_P(ButtonImplTest, OkAndCancelAreTheSoftKeysOrTheShellsOkButton) {
    MenuForm form(&skin.properties, L"SoftKeys", &recorder);
    ControlButton& ok = *dynamic_cast<ControlButton*>(form.find_control(L"Ok"));
    EXPECT_EQ(form.pixel(12, 12), back) << "an OK button is never drawn";
    EXPECT_FALSE(ok.want_focus());
    EXPECT_EQ(form.pixel(82, 12), smartphone() ? back : blue) << "Cancel is drawn on a Pocket PC";
    // A smartphone form never asks the shell for an OK button, so its journal has no such line.
    EXPECT_EQ(ok_button_lines(), smartphone() ? Journal{} : Journal{L"OK button shown"});
    if (soft_keys()) {
        // Each key stands for its single entry.
        const VBCollection left = form.soft_key(true), right = form.soft_key(false);
        EXPECT_EQ(left.id, L"Ok");
        EXPECT_EQ(left.text, L"Done");
        EXPECT_TRUE(left.children.empty());
        EXPECT_EQ(right.id, L"Cancel");
        EXPECT_EQ(form.label(true), L"Done");
        EXPECT_EQ(form.label(false), L"Back");
        form.press_soft_key(true);
        form.press_soft_key(false);
        EXPECT_EQ(recorder.journal, (Journal{L"click Ok 40 25", L"click Cancel 110 25"}));
    } else {
        EXPECT_TRUE(form.get_menu_manager().get_items().empty()) << "no soft keys to stand for";
        tap(form.get_window(), 85, 15);
        EXPECT_EQ(recorder.journal, Journal{L"click Cancel 85 15"});
    }
    // Emptied so that the last check sees the shell's click alone. On a pocket_pc this is the
    // second way to the same Ok button, after the left soft key.
    recorder.journal.clear();
    if (!smartphone()) {
        ASSERT_TRUE(device::tap_done_button(form.get_window()));
        settle();
        EXPECT_EQ(recorder.journal, Journal{L"click Ok 40 25"}) << "the shell's OK button";
    }
}

TEST_P(ButtonImplTest, ASoftKeyFollowsItsButtonsVisibilityTextAndState) {
    if (!soft_keys()) GTEST_SKIP() << "no soft keys";
    MenuForm form(&skin.properties, L"SoftKeys", &recorder);
    ControlButton& ok = *dynamic_cast<ControlButton*>(form.find_control(L"Ok"));
    ok.set_visible(false);
    EXPECT_TRUE(form.soft_key(true).id.empty()) << "gone from the left soft key";
    EXPECT_EQ(form.label(true), L"");
    ok.set_visible(true);
    EXPECT_EQ(form.soft_key(true).id, L"Ok");
    ok.set_text(L"Fine");
    EXPECT_EQ(form.label(true), L"Fine");
    // Disabling differs from hiding: the entry stays behind the key with enabled false, and only
    // the press loses its effect.
    ok.set_enabled(false);
    EXPECT_FALSE(form.soft_key(true).enabled);
    form.press_soft_key(true);
    EXPECT_TRUE(recorder.journal.empty()) << "a disabled entry does nothing";
}

TEST_P(ButtonImplTest, YesIsDrawnAndAlsoTheShellsOkButton) {
    MenuForm form(&skin.properties, L"Answers", &recorder);
    // On the Answers form the tests make the controls they need themselves. Declared after the
    // form, the control is destroyed before it.
    ControlButton yes(&form, L"Yes", skinner::SOURCE_FORM);
    if (smartphone()) {
        EXPECT_EQ(form.pixel(82, 12), back);
        EXPECT_EQ(form.soft_key(true).id, L"Yes");
        return;
    }
    EXPECT_EQ(form.pixel(82, 12), green);
    EXPECT_TRUE(yes.want_focus());
    tap(form.get_window(), 85, 15);
    device::tap_done_button(form.get_window());
    settle();
    // The tap comes first with its own point; the shell's click follows with the button's fixed
    // point.
    EXPECT_EQ(recorder.journal, (Journal{L"click Yes 85 15", L"click Yes 110 25"}));
}

TEST_P(ButtonImplTest, TheShellsOkClicksTheFirstEnabledOkButtonAndShowsWhileOneIsLeft) {
    if (smartphone()) GTEST_SKIP() << "a Pocket PC's title bar";
    MenuForm form(&skin.properties, L"Answers", &recorder);
    // Held by pointers so that each button can be destroyed while the form lives on. Ok is made
    // first and so is first in line for the shell's click.
    auto ok = std::make_unique<ControlButton>(&form, L"Ok", skinner::SOURCE_FORM);
    auto yes = std::make_unique<ControlButton>(&form, L"Yes", skinner::SOURCE_FORM);
    device::tap_done_button(form.get_window());
    settle();
    EXPECT_EQ(recorder.journal, Journal{L"click Ok 40 25"}) << "one click only";
    // A disabled Ok is passed over and the click goes on to Yes, though the shell's button stays
    // up.
    ok->set_enabled(false);
    device::tap_done_button(form.get_window());
    settle();
    EXPECT_EQ(recorder.journal, (Journal{L"click Ok 40 25", L"click Yes 110 25"}));
    ok.reset();
    // Two shown lines and no hidden one: destroying Ok must not take the shell's button away from
    // Yes.
    EXPECT_EQ(ok_button_lines(), (Journal{L"OK button shown", L"OK button shown"})) << "Yes still wants it";
    EXPECT_TRUE(device::tap_done_button(form.get_window()));
    settle();
    EXPECT_EQ(recorder.journal.size(), 3u);
    yes.reset();
    EXPECT_EQ(ok_button_lines().back(), L"OK button hidden");
    // With no OK button left there is nothing to tap, which the device reports as false.
    EXPECT_FALSE(device::tap_done_button(form.get_window()));
}

TEST_P(ButtonImplTest, ACloseButtonClosesTheForm) {
    MenuForm form(&skin.properties, L"Answers", &recorder);
    ControlButton close(&form, L"Close", skinner::SOURCE_FORM);
    ASSERT_TRUE(IsWindowVisible(form.get_window()));
    if (smartphone()) {
        EXPECT_EQ(form.pixel(152, 12), back);
        EXPECT_EQ(form.soft_key(false).id, L"Close") << "an entry of the right soft key";
        form.press_soft_key(false);
    } else {
        EXPECT_EQ(form.pixel(152, 12), yellow);
        tap(form.get_window(), 155, 15);
        settle();
    }
    EXPECT_EQ(recorder.journal, Journal{smartphone() ? L"click Close 180 25" : L"click Close 155 15"});
    // The form is hidden, not destroyed, so its window can still be asked here.
    EXPECT_FALSE(IsWindowVisible(form.get_window())) << "WM_CLOSE hid it";
}

TEST_P(ButtonImplTest, ASmartphoneCheckBoxIsAMenuEntryShowingItsState) {
    MenuForm form(&skin.properties, L"Answers", &recorder);
    ControlCheckBox sound(&form, L"Sound", skinner::SOURCE_FORM);
    if (!smartphone()) {
        EXPECT_EQ(form.pixel(12, 52), red);
        EXPECT_TRUE(sound.want_focus());
        // Holds on a pocket_pc too: having soft keys does not make a check box an entry, only the
        // smartphone does.
        EXPECT_TRUE(form.get_menu_manager().get_items().empty());
        return;
    }
    EXPECT_EQ(form.pixel(12, 52), back);
    EXPECT_FALSE(sound.want_focus());
    // A copy of the entry as it is now; the state after the press is read by asking for the key
    // again.
    VBCollection key = form.soft_key(false);
    EXPECT_EQ(key.id, L"Sound");
    EXPECT_FALSE(key.checked);
    form.press_soft_key(false);
    EXPECT_TRUE(sound.is_checked());
    EXPECT_TRUE(form.soft_key(false).checked);
    EXPECT_EQ(recorder.journal, Journal{L"click Sound 40 65"});
}

TEST_P(ButtonImplTest, ASmartphoneButtonIsAMenuEntryExactlyWhileItWantsTheFocus) {
    MenuForm form(&skin.properties, L"Answers", &recorder);
    ControlButton plain(&form, L"Plain", skinner::SOURCE_FORM);
    EXPECT_EQ(form.get_menu_manager().get_items().size(), smartphone() ? 1u : 0u);
    EXPECT_EQ(form.pixel(82, 52), smartphone() ? back : blue);
    // On a smartphone this swaps the two forms of the button: the menu entry goes and the button
    // is drawn, blue instead of the background. On the Pocket PCs it was drawn already and only
    // the wish for focus changes.
    plain.set_want_focus(false);
    EXPECT_TRUE(form.get_menu_manager().get_items().empty());
    EXPECT_EQ(form.pixel(82, 52), blue);
    EXPECT_FALSE(plain.want_focus());
    plain.set_want_focus(true);
    EXPECT_EQ(form.get_menu_manager().get_items().size(), smartphone() ? 1u : 0u);
    // A reload makes it anew, once.
    plain.load_properties();
    EXPECT_EQ(form.get_menu_manager().get_items().size(), smartphone() ? 1u : 0u);
}

TEST_P(ButtonImplTest, FramePartsVanishAndASystemMenuButtonIsAPlainOne) {
    Form form(nullptr, &skin.properties, L"Buttons", &recorder);
    skinner::Control* border = form.find_control(L"Border");
    skinner::Control* sysmenu = form.find_control(L"Sysmenu");
    EXPECT_FALSE(border->want_focus());
    EXPECT_FALSE(sysmenu->want_focus());
    BackBuffer pixels(form);
    ASSERT_TRUE(pixels.valid());
    EXPECT_EQ(pixels.pixel(2, 100), back);
    EXPECT_EQ(pixels.pixel(210, 95), blue);
    tap(form.get_window(), 2, 100);
    tap(form.get_window(), 210, 95);
    // Both places were tapped, so the single line also shows that the frame part took no click.
    // Sysmenu is clicked although it does not want the focus.
    EXPECT_EQ(recorder.journal, Journal{L"click Sysmenu 210 95"});
}

namespace {

// Global because a window procedure is a plain function with no object to count in; each new Tray
// sets it back to 0.
int tray_pokes = 0;

LRESULT CALLBACK tray_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Counts only this exact message, so other traffic to the window cannot raise the number.
    if (message == WM_USER && wparam == 4 && lparam == 0) ++tray_pokes;
    return DefWindowProcW(window, message, wparam, lparam);
}

// The shell's tray window, as the Smartphone has one.
class Tray {
public:
    Tray() {
        WNDCLASSW kind = {};
        kind.lpfnWndProc = &tray_proc;
        kind.hInstance = GetModuleHandleW(nullptr);
        kind.lpszClassName = L"tray";
        // The class stays registered for the life of the process. For a second Tray this call
        // fails, and the window is made from the class already there.
        RegisterClassW(&kind);
        window_ = CreateWindowW(L"tray", L"tray", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, kind.hInstance, nullptr);
        tray_pokes = 0;
    }
    ~Tray() { DestroyWindow(window_); }

private:
    HWND window_;
};

bool thread_message_waiting() {
    MSG message;
    // A window handle of -1 limits the look to messages that belong to no window. A post to a null
    // window lands there, in the thread's own queue. PM_NOREMOVE leaves the message in place.
    return PeekMessageW(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE) != FALSE;
}

}

TEST_P(ButtonImplTest, ACaptionButtonIsTheWindowTitle) {
    Form form(nullptr, &skin.properties, L"Buttons", &recorder);
    wchar_t title[32] = {};
    GetWindowTextW(form.get_window(), title, 32);
    EXPECT_STREQ(title, L"Hello");
    auto* caption = dynamic_cast<ControlButton*>(form.find_control(L"Title"));
    caption->set_text(L"Bye");
    GetWindowTextW(form.get_window(), title, 32);
    EXPECT_STREQ(title, L"Bye");
    EXPECT_FALSE(caption->want_focus());
    // This test makes no tray window, so a caption change that posted without checking for one
    // would show up here.
    EXPECT_FALSE(thread_message_waiting()) << "no tray, no post into our own queue";
}

TEST_P(ButtonImplTest, ASmartphoneCaptionTellsTheTray) {
    // Must exist before the form: the form's first caption already sends a message, which makes
    // the count 1, and set_text makes it 2.
    Tray tray;
    Form form(nullptr, &skin.properties, L"Buttons", &recorder);
    settle();
    EXPECT_EQ(tray_pokes, smartphone() ? 1 : 0);
    dynamic_cast<ControlButton*>(form.find_control(L"Title"))->set_text(L"Bye");
    settle();
    EXPECT_EQ(tray_pokes, smartphone() ? 2 : 0);
}

TEST_P(ButtonImplTest, CloseAndCaptionButtonsWriteTheirLogLines) {
    // The value goes to 0, os::log() is called, and only then does it go to 1, so the log is
    // called once while switched off before the lines under test are written.
    test_registry::set_log(0);
    os::log();
    test_registry::set_log(1);
    {
        MenuForm form(&skin.properties, L"Answers", &recorder);
        ControlButton close(&form, L"Close", skinner::SOURCE_FORM);
        // Clicked from code, so the close line does not depend on soft keys or on where the button
        // is drawn.
        close.click();
        Form titled(nullptr, &skin.properties, L"Buttons", &recorder);
        settle();
    }
    // Removed, not set to 0, so that no setting stays behind for later tests. The controls are
    // gone by now, so nothing they log is missed.
    test_registry::remove_value(L"Software\\QORN", L"Log");
    os::log();
    const std::wstring text = log_file_text(os::get_module_file_name() + L".txt");
    // The line names a different class for the smartphone and for the Pocket PCs, so it also shows
    // which one handled the click.
    const bool close_line = text.find(smartphone() ? L"ControlButtonCloseSmartphone WM_CLOSE sent\n"
                                                   : L"ControlButtonImplClosePocket WM_CLOSE sent\n") != std::wstring::npos;
    EXPECT_TRUE(close_line) << text;
    EXPECT_NE(text.find(L" WM_CLOSE received\n"), std::wstring::npos) << "the form saw it";
    // The spelling is the one the log writes and must match it letter for letter. The window's
    // number follows and changes from run to run, so the rest of the line is looked for
    // separately, from this point on.
    const std::wstring::size_type caption = text.find(L"Setting gext of hwnd=");
    const bool caption_line = caption != std::wstring::npos && text.find(L" to {Hello\n", caption) != std::wstring::npos;
    // Compared with smartphone(), so a Pocket PC fails if the caption line appears at all.
    EXPECT_EQ(caption_line, smartphone()) << text;
}
