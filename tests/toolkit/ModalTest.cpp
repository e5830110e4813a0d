#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/PopupMenu.h"
#include "skinner/menus/VBCollection.h"

using namespace form_test;
using skinner::Form;
using skinner::Point;

namespace {

// A form that records the questions put to it and runs a test's action on a
// menu broadcast.
class TestForm : public Form {
public:
    TestForm(Form* parent, skinner::Properties* properties, const std::wstring& name) : Form(parent, properties, name) {}

    // Counts the request before it decides, so the first `refusals` requests are refused: with
    // refusals = 1 the first call compares 1 > 1 and refuses, the second 2 > 1 and allows. The
    // enabled state and the current form are noted here because the run has restored both by the
    // time do_modal returns.
    bool can_close() override {
        ++close_requests;
        // A form without a parent records false, so the value says something about a child form
        // only.
        parent_enabled_at_close = get_parent() && IsWindowEnabled(get_parent()->get_window());
        current_at_close = Form::current();
        return close_requests > refusals;
    }
    void on_command_line(const std::wstring& text) override { command_lines.push_back(text); }
    void on_menu_item_click_broadcast(const std::wstring& id) override {
        // Recorded before the action runs, so an action can read broadcasts.size() to tell its
        // first call from its second.
        broadcasts.push_back(id);
        if (on_broadcast) on_broadcast();
    }

    int refusals = 0;
    int close_requests = 0;
    // Starts as true, so a can_close that was not called cannot satisfy a check for false.
    bool parent_enabled_at_close = true;
    Form* current_at_close = nullptr;
    std::vector<std::wstring> command_lines;
    std::vector<std::wstring> broadcasts;
    std::function<void()> on_broadcast;
};

// The parameter picks the device: true is the smartphone, false the Pocket PC. The device member
// stands before the skin, so it is constructed first and destroyed last.
class ModalTest : public ::testing::TestWithParam<bool> {
protected:
    ModalTest() : device(GetParam() ? device::Profile::smartphone() : device::Profile::pocket_pc(4)) {}

    OnDevice device;
    TestSkin skin;
};

INSTANTIATE_TEST_SUITE_P(Devices, ModalTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Smartphone" : "PocketPC4"; });

// Ends a run that would otherwise wait for ever, and says so.
class Watchdog {
public:
    // A timer without a window hands its callback no user pointer, so the window and the flag live
    // in function statics. Constructing a Watchdog resets them, which allows one at a time.
    explicit Watchdog(Form& form) {
        window() = form.get_window();
        fired() = false;
        // With a null window SetTimer ignores the given id and returns a new one, which KillTimer
        // needs.
        timer_ = SetTimer(nullptr, 0, 5000, &Watchdog::fire);
    }
    ~Watchdog() { KillTimer(nullptr, timer_); }
    static bool& fired() {
        static bool value = false;
        return value;
    }

private:
    static HWND& window() {
        static HWND value = nullptr;
        return value;
    }
    // Called while a loop on this thread dispatches messages. It sets the flag, then offers the
    // run two ways out: a quit message and the end message of the watched form.
    static void CALLBACK fire(HWND, UINT, UINT_PTR, DWORD) {
        fired() = true;
        PostQuitMessage(0);
        PostMessageW(window(), skinner::wm_modal_end, 0, 0);
    }
    UINT_PTR timer_ = 0;
};

}

// Both close messages are queued before the run starts. The loop takes the first, which is
// refused, and must still be there to take the second.
TEST_P(ModalTest, ARefusedCloseKeepsTheRunAndAnAllowedOneHidesTheForm) {
    TestForm main(nullptr, &skin.properties, L"Main");
    TestForm dialog(&main, &skin.properties, L"Dialog");
    dialog.refusals = 1;
    PostMessageW(dialog.get_window(), WM_CLOSE, 0, 0);
    PostMessageW(dialog.get_window(), WM_CLOSE, 0, 0);
    Watchdog watchdog(dialog);
    dialog.do_modal();
    EXPECT_FALSE(Watchdog::fired());
    EXPECT_EQ(dialog.close_requests, 2) << "the refused close left the run going";
    EXPECT_FALSE(dialog.parent_enabled_at_close) << "the other forms are disabled during the run";
    EXPECT_EQ(dialog.current_at_close, &dialog);
    EXPECT_FALSE(IsWindowVisible(dialog.get_window()));
    EXPECT_TRUE(IsWindow(dialog.get_window())) << "hidden, not destroyed";
    EXPECT_TRUE(IsWindowEnabled(main.get_window()));
    EXPECT_EQ(Form::current(), nullptr);
}

// No loop runs here, so close() itself must have asked can_close and hidden the window before it
// returns.
TEST_P(ModalTest, CloseSendsAndDecidesAtOnce) {
    TestForm main(nullptr, &skin.properties, L"Main");
    main.refusals = 1;
    main.close();
    EXPECT_EQ(main.close_requests, 1);
    EXPECT_TRUE(IsWindowVisible(main.get_window()));
    main.close();
    EXPECT_FALSE(IsWindowVisible(main.get_window()));
    MSG message;
    // Shows that the allowed close also posted the end message, and takes it out of the queue.
    EXPECT_TRUE(PeekMessageW(&message, main.get_window(), skinner::wm_modal_end, skinner::wm_modal_end, PM_REMOVE));
}

TEST_P(ModalTest, NestedRunsDisableAndEnableTheOtherFormsAndRestoreTheCurrentForm) {
    TestForm main(nullptr, &skin.properties, L"Main");
    TestForm other(nullptr, &skin.properties, L"Bare");
    TestForm dialog(&main, &skin.properties, L"Dialog");
    // Disabled before any run, so neither run may enable it on the way out.
    EnableWindow(other.get_window(), FALSE);
    // The starting values are the opposite of the expected ones, so an action that never ran fails
    // the checks.
    bool main_enabled_after = false, other_enabled_after = true;
    Form* current_after = nullptr;
    main.on_broadcast = [&] {
        // Dispatched by the dialog's loop, because the main form's loop is held up in this call
        // until do_modal returns.
        PostMessageW(dialog.get_window(), WM_CLOSE, 0, 0);
        dialog.do_modal();
        // Sampled inside the main form's run, the only time at which the restored current form is
        // the main form and not null.
        current_after = Form::current();
        main_enabled_after = IsWindowEnabled(main.get_window());
        other_enabled_after = IsWindowEnabled(other.get_window());
        main.close();
    };
    // WM_SETTINGCHANGE itself is sent only; its private twin may be posted.
    PostMessageW(main.get_window(), skinner::wm_setting_change, SPI_SETWORKAREA, 0);
    Watchdog watchdog(main);
    main.do_modal();
    EXPECT_FALSE(Watchdog::fired());
    EXPECT_EQ(main.broadcasts, std::vector<std::wstring>{L"#ScreenResolution#"});
    EXPECT_EQ(dialog.current_at_close, &dialog);
    EXPECT_FALSE(dialog.parent_enabled_at_close);
    EXPECT_EQ(current_after, &main);
    EXPECT_TRUE(main_enabled_after);
    EXPECT_FALSE(other_enabled_after) << "a window disabled before the run is not enabled by it";
}

// The main form's end message is queued before the dialog's run begins, so the dialog's loop meets
// it first. It must neither end the dialog's run nor be dropped, since the main form's run has to
// end on it later.
TEST_P(ModalTest, TheOuterFormClosedDuringANestedRunEndsOnlyWhenTheNestedRunIsOver) {
    TestForm main(nullptr, &skin.properties, L"Main");
    TestForm dialog(&main, &skin.properties, L"Dialog");
    Form* running_at_dialog_broadcast = nullptr;
    dialog.on_broadcast = [&] {
        // Would be the main form if the dialog's run had already ended and the outer loop had
        // dispatched this message.
        running_at_dialog_broadcast = Form::current();
        dialog.close();
    };
    main.on_broadcast = [&] {
        main.close();
        // Queued behind the main form's close message.
        PostMessageW(dialog.get_window(), skinner::wm_setting_change, SPI_SETWORKAREA, 0);
        dialog.do_modal();
        // The main form's run must end before this reaches it.
        PostMessageW(main.get_window(), skinner::wm_setting_change, SPI_SETWORKAREA, 0);
    };
    PostMessageW(main.get_window(), skinner::wm_setting_change, SPI_SETWORKAREA, 0);
    Watchdog watchdog(main);
    main.do_modal();
    EXPECT_FALSE(Watchdog::fired()) << "the main form's close was lost";
    EXPECT_EQ(running_at_dialog_broadcast, &dialog) << "the dialog's run ended on the main form's close";
    EXPECT_EQ(dialog.broadcasts.size(), 1u);
    EXPECT_EQ(main.broadcasts.size(), 1u) << "the main form's run went on after its close";
}

// Each case leaves an end message that belongs to no active run. The first broadcast makes the
// stray message and queues a second broadcast behind it. Only a loop that survives the stray
// message reaches the second one, which closes the main form.
TEST_P(ModalTest, ACloseMessageOfAWindowThatRunsNothingEndsNoRun) {
    const struct {
        const char* what;
        std::function<void(TestForm& main, TestForm& dialog)> stray_close;
    } cases[] = {
        {"a dialog closed again after its run",
         [](TestForm&, TestForm& dialog) {
             PostMessageW(dialog.get_window(), WM_CLOSE, 0, 0);
             dialog.do_modal();
             dialog.close();
         }},
        {"a dialog closed before its run", [](TestForm&, TestForm& dialog) { dialog.close(); }},
        {"a message to no window",
         [](TestForm&, TestForm&) { PostThreadMessageW(GetCurrentThreadId(), skinner::wm_modal_end, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm main(nullptr, &skin.properties, L"Main");
        TestForm dialog(&main, &skin.properties, L"Dialog");
        main.on_broadcast = [&] {
            if (main.broadcasts.size() > 1) {
                main.close();
                return;
            }
            c.stray_close(main, dialog);
            PostMessageW(main.get_window(), skinner::wm_setting_change, SPI_SETWORKAREA, 0);
        };
        PostMessageW(main.get_window(), skinner::wm_setting_change, SPI_SETWORKAREA, 0);
        Watchdog watchdog(main);
        main.do_modal();
        EXPECT_FALSE(Watchdog::fired());
        EXPECT_EQ(main.broadcasts.size(), 2u) << "the main form's run ended early";
        EXPECT_FALSE(IsWindowVisible(main.get_window()));
    }
}

namespace {

// Dismisses this thread's popup menu once it shows.
void CALLBACK dismiss_menu(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    KillTimer(nullptr, timer);
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
}

}

// The close was posted before a message box or a popup menu opened, and
// that one's own loop dispatched it: the run ends once its loop is back.
TEST_P(ModalTest, ACloseThatAnotherLoopDispatchesEndsTheRunWhenItsLoopIsBack) {
    const struct {
        const char* what;
        std::function<void(Form& dialog)> other_loop;
    } cases[] = {
        {"a message box",
         [](Form& dialog) {
             BoxAnswerer answerer;
             Form::message_box(&dialog, L"Caption", L"Text");
         }},
        {"a popup menu",
         [](Form& dialog) {
             VBCollection menu(L"", L"");
             menu.children.push_back(VBCollection(L"one", L"One"));
             SetTimer(nullptr, 0, 20, &dismiss_menu);
             skinner::track_popup_menu(dialog, menu, Point(10, 10), 0, 0, nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm main(nullptr, &skin.properties, L"Main");
        TestForm dialog(&main, &skin.properties, L"Dialog");
        bool shown_after_other_loop = true;
        dialog.on_broadcast = [&] {
            PostMessageW(dialog.get_window(), WM_CLOSE, 0, 0);
            c.other_loop(dialog);
            shown_after_other_loop = IsWindowVisible(dialog.get_window()) != FALSE;
        };
        PostMessageW(dialog.get_window(), skinner::wm_setting_change, SPI_SETWORKAREA, 0);
        Watchdog watchdog(dialog);
        dialog.do_modal();
        EXPECT_FALSE(Watchdog::fired()) << "the run went on under a hidden form";
        EXPECT_EQ(dialog.close_requests, 1);
        EXPECT_FALSE(shown_after_other_loop) << "the other loop dispatched the close";
        EXPECT_TRUE(IsWindowEnabled(main.get_window()));
        EXPECT_EQ(Form::current(), nullptr);
    }
}

// The nested run is the first to see the quit message. If it kept it, the outer run would wait
// until the Watchdog fires; if the outer run left it pending, it could end a later loop on this
// thread.
TEST_P(ModalTest, ANestedRunThatTakesQuitPassesItOn) {
    TestForm main(nullptr, &skin.properties, L"Main");
    TestForm dialog(&main, &skin.properties, L"Dialog");
    bool dialog_ended = false;
    main.on_broadcast = [&] {
        PostQuitMessage(7);
        dialog.do_modal();
        dialog_ended = true;
    };
    PostMessageW(main.get_window(), skinner::wm_setting_change, 0x3002, 0);
    Watchdog watchdog(main);
    main.do_modal();
    EXPECT_TRUE(dialog_ended);
    EXPECT_FALSE(Watchdog::fired()) << "the outer run waited for ever";
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the outermost run takes it";
}

TEST_P(ModalTest, SettingChangesReplaceTheFormAndOnlySomeBroadcast) {
    TestForm main(nullptr, &skin.properties, L"Main");
    // Of the codes, SPI_SETWORKAREA and 0x3002 place the form and broadcast, 224 places it without
    // a broadcast, and 5 does neither.
    const struct { UINT message; WPARAM code; bool broadcast; } cases[] = {
        {WM_SETTINGCHANGE, SPI_SETWORKAREA, true}, {WM_SETTINGCHANGE, 0x3002, true}, {WM_SETTINGCHANGE, 224, false},
        {WM_SETTINGCHANGE, 5, false},              {WM_USER + 4, 0x3002, true},      {WM_USER + 4, 224, false},
    };
    for (const auto& c : cases) {
        main.broadcasts.clear();
        // Moves the form off its place before each message, as a form left there by the case
        // before would pass the check unmoved.
        main.move(Point(3, 3), Point(10, 10));
        SendMessageW(main.get_window(), c.message, c.code, 0);
        EXPECT_EQ(main.broadcasts.size(), c.broadcast ? 1u : 0u) << c.message << " " << c.code;
        RECT rect{};
        GetWindowRect(main.get_window(), &rect);
        const bool placed = rect.left == 0 && rect.right == 240;
        EXPECT_EQ(placed, c.code != 5) << c.message << " " << c.code;
    }
}

TEST_P(ModalTest, ASecondStartsCommandLineArrivesWithTagZeroOnly) {
    TestForm main(nullptr, &skin.properties, L"Main");
    const wchar_t text[] = L"hello world";
    // The length is in bytes: 10 bytes are five wide characters, so the text must be cut to
    // "hello" by the count, as no terminator follows it.
    COPYDATASTRUCT record{0, 10, const_cast<wchar_t*>(text)};
    SendMessageW(main.get_window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    record.dwData = 1;
    SendMessageW(main.get_window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(main.command_lines, std::vector<std::wstring>{L"hello"});
}

TEST_P(ModalTest, DialogsArePlacedOnTheirParent) {
    TestForm main(nullptr, &skin.properties, L"Main");
    main.move(Point(10, 40), Point(220, 200));
    TestForm dialog(&main, &skin.properties, L"Dialog");
    RECT rect{};
    GetWindowRect(dialog.get_window(), &rect);
    // Centred on the parent: 10 + (220 - 100) / 2 = 70 across and 40 + (200 - 60) / 2 = 110 down.
    EXPECT_EQ(rect.left, 70);
    EXPECT_EQ(rect.top, 110);
    EXPECT_EQ(rect.right - rect.left, 100);
    EXPECT_EQ(rect.bottom - rect.top, 60);
    EXPECT_EQ(GetWindow(dialog.get_window(), GW_OWNER), main.get_window());
}
