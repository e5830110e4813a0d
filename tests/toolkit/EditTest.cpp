#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "device/InputPanel.h"
#include "os/Clipboard.h"
#include "os/Path.h"
#include "skinner/controls/ControlEdit.h"
#include "skinner/controls/ControlEditNativeImpl.h"
#include "skinner/forms/FormImpl.h"
#include "skinner/menus/VBCollection.h"
#include "support/DesktopLock.h"
#include "support/LogFile.h"
#include "support/Registry.h"

using namespace form_test;
using skinner::ClickEvent;
using skinner::ControlEdit;
using skinner::Form;
using skinner::Point;

namespace {

// What the edit boxes of a form raise.
class Events : public skinner::Listener {
public:
    void on_text_changed(skinner::Control*) override { ++changes; }
    void on_control_event(skinner::Control*, const ClickEvent& event) override { clicks.push_back(event); }

    int changes = 0;
    std::vector<ClickEvent> clicks;

protected:
    Listener* next_listener() const override { return nullptr; }
};

// A form that notes the keys that reach its own handling.
class KeyForm : public Form {
public:
    KeyForm(skinner::Properties* skin, Listener* owner) : Form(nullptr, skin, L"Main", owner) {}
    bool on_key_down(int key) override {
        // The key is noted first and then handed on, so the form behaves as it would without the
        // note.
        keys.push_back(key);
        return Form::on_key_down(key);
    }
    std::vector<int> keys;
};

// An edit box whose context menu is answered by the test.
class MenuEdit : public ControlEdit {
public:
    // Made by code with SOURCE_FORM, like the plain edit boxes in these tests, so that only the
    // popup differs.
    MenuEdit(skinner::Container* parent, const std::wstring& id) : ControlEdit(parent, id, skinner::SOURCE_FORM) {}

    VBCollection shown{L"", L""};
    Point shown_at;
    std::wstring answer;

protected:
    // Replaces the blocking popup: it keeps a copy of the menu and its point, then returns the id
    // set in answer as if the user had chosen it. An empty answer chooses nothing.
    std::wstring track_popup(const VBCollection& menu, const Point& point) override {
        shown = menu;
        shown_at = point;
        return answer;
    }
};

std::wstring log_path() { return os::get_module_file_name() + L".txt"; }

// Dispatches what is queued as the form's modal loop does.
void pump() {
    // Returns as soon as the queue is empty and never waits, so what a later timer brings needs
    // one of the MessageLoop calls instead.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) skinner::FormImpl::pump_message(message);
}

// A key press posted to the window with the modifiers held on the desktop.
void press(HWND window, UINT key, std::initializer_list<UINT> modifiers = {}) {
    // The modifiers are set, the queue is emptied and they are set again, so that they are down
    // when the key is handled whatever the first pump dispatched. They are let go only after the
    // second pump, since the key's handling takes place there.
    for (UINT modifier : modifiers) hold_key(modifier, true);
    pump();
    for (UINT modifier : modifiers) hold_key(modifier, true);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    // 0xC0000001 is the usual lParam of a key release: repeat count 1, with the bits for "was
    // down" and "is going up" set.
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    pump();
    for (UINT modifier : modifiers) hold_key(modifier, false);
    pump();
}

void type(HWND window, const std::wstring& text) {
    // Posts the characters themselves rather than key presses, so the result does not depend on
    // the keyboard layout or on held modifiers.
    for (wchar_t c : text) PostMessageW(window, WM_CHAR, c, 1);
    pump();
}

void put_clipboard(const std::wstring& text) {
    // The size counts the closing null: "kept" takes (4 + 1) * 2 = 10 bytes.
    const unsigned bytes = static_cast<unsigned>((text.size() + 1) * sizeof(wchar_t));
    os::ClipboardWriter writer(os::clipboard_unicode_text, bytes, true);
    ASSERT_TRUE(writer.is_open());
    std::memcpy(writer.data(), text.c_str(), bytes);
}

std::wstring clipboard() {
    os::ClipboardReader reader(os::clipboard_unicode_text);
    if (!reader.is_open() || !reader.data()) return L"<none>";
    return static_cast<const wchar_t*>(reader.data());
}

// The parameter is true for a Smartphone, with its native window, and false for a Pocket PC, with
// the drawn edit box. Expectations written as !GetParam() hold for the drawn one.
class EditTest : public ::testing::TestWithParam<bool> {
protected:
    EditTest() : device(GetParam() ? device::Profile::smartphone() : device::Profile::pocket_pc(5)) {}

    // Declared first, so the lock is taken before the device, skin and listener are set up and
    // given back after they are gone.
    DesktopLock desktop;
    OnDevice device;
    TestSkin skin{"edit.txt"};
    Events events;
};

INSTANTIATE_TEST_SUITE_P(Devices, EditTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Smartphone" : "PocketPC"; });

// The drawing edit box of a Pocket PC, focused in its form.
class DrawnEdit : public ::testing::Test {
protected:
    DrawnEdit() : device(device::Profile::pocket_pc(5)) {
        form = std::make_unique<Form>(nullptr, &skin.properties, L"Main", &events);
        edit = std::make_unique<MenuEdit>(form.get(), L"Name");
        // The form takes the focus before the edit box, and the pump clears what both left in the
        // queue, so each test begins with a focused box and nothing waiting.
        form->set_focus(true);
        edit->set_focus();
        pump();
    }
    ~DrawnEdit() override {
        // The edit box goes before the form that is its parent.
        edit.reset();
        form.reset();
    }

    HWND window() const { return form->get_window(); }
    // Text set by code, caret at its end, the changes counted afresh.
    void start_with(const std::wstring& text) {
        edit->set_text(text);
        // Reset after set_text, because the change that call raises has been counted by then.
        events.changes = 0;
    }
    // The anchor is the end that stays put and the caret the one that moves. A selection made from
    // right to left therefore has the anchor above the caret, and equal values mean nothing is
    // selected.
    void expect_selection(int anchor, int caret) {
        EXPECT_EQ(edit->get_anchor(), anchor);
        EXPECT_EQ(edit->get_caret(), caret);
    }

    DesktopLock desktop;
    OnDevice device;
    TestSkin skin{"edit.txt"};
    Events events;
    std::unique_ptr<Form> form;
    std::unique_ptr<MenuEdit> edit;
};

}

TEST_P(EditTest, TheImplementationSuitsTheDevice) {
    Form form(nullptr, &skin.properties, L"Main", &events);
    ControlEdit edit(&form, L"Name", skinner::SOURCE_FORM);
    ASSERT_NE(edit.get_impl(), nullptr);
    EXPECT_EQ(edit.get_impl()->drawn, !GetParam());
    EXPECT_EQ(edit.hit_test(Point(20, 15)), !GetParam()) << "a native window takes the stylus itself";
    form.set_focus(true);
    edit.set_focus();
    // The return values tell who deals with an event: true here only for the native window, while
    // text and keys are taken by the drawn box alone.
    EXPECT_EQ(edit.on_window_activated(), GetParam());
    // A Smartphone's edit box leaves keys and text to the native window.
    EXPECT_EQ(edit.on_text(L"x"), !GetParam());
    EXPECT_EQ(edit.on_key_down(skinner::key_home), !GetParam());
}

TEST_P(EditTest, TextSetByCodeIsToldOnceAndLeavesTheCaretAtTheEnd) {
    Form form(nullptr, &skin.properties, L"Main", &events);
    ControlEdit edit(&form, L"Name", skinner::SOURCE_FORM);
    edit.set_text(L"Anna Berg");
    // The loop runs for a while so that a second notice arriving late would be counted too.
    MessageLoop::run_for(50);
    EXPECT_EQ(events.changes, 1);
    EXPECT_EQ(edit.get_caret(), 9);
    EXPECT_EQ(edit.get_anchor(), 9);
    edit.set_text(L"Anna Berg");
    EXPECT_EQ(events.changes, 1) << "the same text";
    if (GetParam()) {
        wchar_t shown[32] = {};
        GetWindowTextW(edit.get_impl() ? static_cast<skinner::ControlEditNativeImpl*>(edit.get_impl())->get_window()
                                       : nullptr,
                       shown, 32);
        EXPECT_STREQ(shown, L"Anna Berg");
    }
}

TEST_P(EditTest, ASkinThatSetsPasswordCharIsToldOnceTheTreeIsBuilt) {
    BoxAnswerer answerer;
    Form form(nullptr, &skin.properties, L"Main", &events);
    ControlEdit edit(&form, L"Secret", skinner::SOURCE_FORM);
    // No message box may appear while the controls are still being constructed; it comes later,
    // out of the message loop.
    EXPECT_TRUE(answerer.captions.empty());
    ASSERT_TRUE(MessageLoop::run_until([&] { return !answerer.captions.empty(); }));
    EXPECT_EQ(answerer.captions, std::vector<std::wstring>{L"PasswordChar"});
    EXPECT_EQ(answerer.texts, std::vector<std::wstring>{L"Unsupported"});
    edit.set_text(L"works on");
    EXPECT_EQ(edit.get_text(), L"works on");
    // Read again: the box's loop runs while the control lives with its new implementation.
    form.set_focus(true);
    edit.set_focus();
    // Loading the properties makes a new implementation and asks for a second box. The text must
    // pass over to the new implementation, and the focused box must go on taking keys.
    edit.load_properties();
    ASSERT_NE(edit.get_impl(), nullptr);
    ASSERT_TRUE(MessageLoop::run_until([&] { return answerer.captions.size() == 2; }));
    EXPECT_EQ(edit.get_text(), L"works on");
    EXPECT_EQ(edit.on_key_down(skinner::key_home), !GetParam());
}

TEST_P(EditTest, TheFocusRaisesAPocketPCsInputPanelAndItsLossLowersIt) {
    Form form(nullptr, &skin.properties, L"Main", &events);
    ControlEdit edit(&form, L"Name", skinner::SOURCE_FORM);
    ControlEdit disabled(&form, L"Bare", skinner::SOURCE_FORM);
    // Disabled before it gets the focus, so the panel must stay down although set_focus is called
    // on it.
    disabled.set_enabled(false);
    form.set_focus(true);
    disabled.set_focus();
    EXPECT_FALSE(device::get_input_panel_info().on) << "not for a disabled edit box";
    edit.set_focus();
    EXPECT_EQ(device::get_input_panel_info().on, !GetParam());
    form.set_focus(false);
    EXPECT_FALSE(device::get_input_panel_info().on);
}

TEST_F(DrawnEdit, WordJumpsAndShiftSelection) {
    start_with(L"abc def");
    // The stops in "abc def" are 0, 4 and 7: the start of each word and the end of the text. From
    // 7 the caret goes to 4, then 0, and back the same way.
    press(window(), VK_LEFT, {VK_CONTROL});
    expect_selection(4, 4);
    press(window(), VK_LEFT, {VK_CONTROL});
    expect_selection(0, 0);
    press(window(), VK_RIGHT, {VK_CONTROL});
    expect_selection(4, 4);
    press(window(), VK_RIGHT, {VK_CONTROL});
    expect_selection(7, 7);

    start_with(L"abcdef");
    press(window(), VK_HOME);
    for (int i = 0; i < 3; ++i) press(window(), VK_RIGHT, {VK_SHIFT});
    expect_selection(0, 3);
    // Without Shift the selection is dropped and the caret moves on from where it stood, from 3 to
    // 4; it does not merely stop at the end of the selection.
    press(window(), VK_RIGHT);
    expect_selection(4, 4);
    press(window(), VK_HOME, {VK_SHIFT});
    expect_selection(4, 0);
    press(window(), VK_END);
    expect_selection(6, 6);
    // Moving the caret and selecting are not changes of the text.
    EXPECT_EQ(events.changes, 0);
}

TEST_F(DrawnEdit, BackAndDeleteRemoveTheSelectionOrOneCharacter) {
    struct Case {
        const char* name;
        // A row's keys are pressed in turn from a box holding "abc def". For example, Shift and
        // Left three times take the caret from 7 to 4 with the anchor left at 7, and Back then
        // removes "def" and leaves the caret at 4.
        std::vector<std::pair<UINT, UINT>> keys;  // key and modifier (0: none)
        std::wstring text;
        int caret;
    } cases[] = {
        // The second word selected from right to left, and from left to right.
        {"back over a backward selection", {{VK_LEFT, VK_SHIFT}, {VK_LEFT, VK_SHIFT}, {VK_LEFT, VK_SHIFT}, {VK_BACK, 0}},
         L"abc ", 4},
        {"back over a forward selection",
         {{VK_HOME, 0}, {VK_RIGHT, VK_CONTROL}, {VK_END, VK_SHIFT}, {VK_BACK, 0}}, L"abc ", 4},
        {"back at the end", {{VK_BACK, 0}}, L"abc de", 6},
        {"back at the start", {{VK_HOME, 0}, {VK_BACK, 0}}, L"abc def", 0},
        {"delete at the start", {{VK_HOME, 0}, {VK_DELETE, 0}}, L"bc def", 0},
        {"delete at the end", {{VK_DELETE, 0}}, L"abc def", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with(L"abc def");
        for (const auto& [key, modifier] : c.keys) {
            if (modifier) {
                press(window(), key, {modifier});
            } else {
                press(window(), key);
            }
        }
        EXPECT_EQ(edit->get_text(), c.text);
        expect_selection(c.caret, c.caret);
        // Removing a selection of several characters is still one change; a key that finds nothing
        // to remove raises none.
        EXPECT_EQ(events.changes, c.text == L"abc def" ? 0 : 1);
    }
    // Handled even when nothing changes: the form does not move the focus on.
    EXPECT_TRUE(edit->on_key_down(skinner::key_delete));
    EXPECT_FALSE(edit->on_key_down(skinner::key_a + 2)) << "C without Control";
    EXPECT_FALSE(edit->on_key_down(skinner::key_insert));
}

TEST_F(DrawnEdit, TypedTextReplacesTheSelection) {
    start_with(L"abcd");
    press(window(), VK_LEFT);
    // The caret goes from 4 to 3 and then, with Shift, to 1, so "bc" is selected from right to
    // left. The typed x takes its place: "axd", caret at 2, one change for removal and insertion
    // together.
    press(window(), VK_LEFT, {VK_SHIFT});
    press(window(), VK_LEFT, {VK_SHIFT});
    expect_selection(3, 1);
    type(window(), L"x");
    EXPECT_EQ(edit->get_text(), L"axd");
    expect_selection(2, 2);
    EXPECT_EQ(events.changes, 1);
    // An input method that brings no text changes nothing.
    EXPECT_TRUE(edit->on_text(L""));
    EXPECT_EQ(edit->get_text(), L"axd");
    EXPECT_EQ(events.changes, 1);
}

TEST_F(DrawnEdit, ClipboardChords) {
    start_with(L"abc def");
    // Shift and Left twice take the caret from 7 to 5, which selects "ef".
    press(window(), VK_LEFT, {VK_SHIFT});
    press(window(), VK_LEFT, {VK_SHIFT});
    press(window(), 'C', {VK_CONTROL});
    EXPECT_EQ(clipboard(), L"ef");
    press(window(), VK_HOME);
    // Shift and Insert paste like Control and V. The two characters go in at 0 and the caret ends
    // behind them, at 2.
    press(window(), VK_INSERT, {VK_SHIFT});
    EXPECT_EQ(edit->get_text(), L"efabc def");
    expect_selection(2, 2);

    // Nothing selected: the clipboard keeps what it holds.
    put_clipboard(L"kept");
    press(window(), 'X', {VK_CONTROL});
    press(window(), 'C', {VK_CONTROL});
    EXPECT_EQ(clipboard(), L"kept");
    EXPECT_EQ(edit->get_text(), L"efabc def");

    // From 2 to the end at 9 this selects "abc def", so the cut leaves the two pasted characters.
    press(window(), VK_END, {VK_SHIFT});
    press(window(), 'X', {VK_CONTROL});
    EXPECT_EQ(clipboard(), L"abc def");
    EXPECT_EQ(edit->get_text(), L"ef");

    // The first line only; a text that begins with a line break deletes the selection.
    put_clipboard(L"one\r\ntwo");
    press(window(), 'V', {VK_CONTROL});
    EXPECT_EQ(edit->get_text(), L"efone");
    // Everything is selected before the paste. The first line of the clipboard's text is empty, so
    // the selection is replaced by nothing.
    press(window(), VK_HOME, {VK_SHIFT});
    put_clipboard(L"\nlater");
    press(window(), 'V', {VK_CONTROL});
    EXPECT_EQ(edit->get_text(), L"");
}

TEST_F(DrawnEdit, AClipboardWithoutUnicodeTextLeavesTheTextAlone) {
    start_with(L"abc");
    {
        // The writer lives in its own block, so it is gone before the paste reads the clipboard.
        os::ClipboardWriter writer(os::clipboard_riff, 4, true);
        ASSERT_TRUE(writer.is_open());
        std::memcpy(writer.data(), "RIFF", 4);
    }
    press(window(), 'V', {VK_CONTROL});
    EXPECT_EQ(edit->get_text(), L"abc");
    // An odd number of bytes.
    {
        os::ClipboardWriter writer(os::clipboard_unicode_text, 5, true);
        ASSERT_TRUE(writer.is_open());
        // Five bytes make two UTF-16 characters and half of a third. Such data is refused as a
        // whole; the characters that are complete are not pasted.
        std::memcpy(writer.data(), "a\0b\0\0", 5);
    }
    press(window(), 'V', {VK_CONTROL});
    EXPECT_EQ(edit->get_text(), L"abc");
    EXPECT_EQ(events.changes, 0);
}

TEST_F(DrawnEdit, TheStylusSelectsAndADoubleTapSelectsAWord) {
    start_with(L"abc def");
    BackBuffer painted(*form);  // records the character widths
    const int y = 20;
    PostMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(11, y));
    PostMessageW(window(), WM_LBUTTONUP, 0, at(11, y));
    pump();
    expect_selection(0, 0);  // left of the text
    // The text begins at x 12: the box's left edge at 10 plus a border of 2. The drag runs from
    // there to far beyond the text's end.
    PostMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(12, y));
    PostMessageW(window(), WM_MOUSEMOVE, MK_LBUTTON, at(200, y));
    pump();
    EXPECT_FALSE(edit->is_caret_visible()) << "hidden while the stylus selects";
    EXPECT_FALSE(edit->on_key_down(skinner::key_home)) << "keys wait for the release";
    PostMessageW(window(), WM_LBUTTONUP, 0, at(105, y));
    pump();
    // The release at 105 lies behind the last character, so the caret is at 7 while the anchor
    // stays at 0.
    expect_selection(0, 7);
    // The tap left of the text was the first click, so the drag's release is the second, at index
    // 1.
    ASSERT_EQ(events.clicks.size(), 2u);
    EXPECT_EQ(events.clicks[1].point, Point(105, y));

    // Double taps inside the first and inside the second word.
    const skinner::Font font{skinner::FontDesc(1)};
    PostMessageW(window(), WM_LBUTTONDBLCLK, MK_LBUTTON, at(12 + 3, y));
    PostMessageW(window(), WM_LBUTTONUP, 0, at(12 + 3, y));
    pump();
    // The blank behind a word belongs to its selection: 0 to 4 covers "abc ", while the last word
    // ends with the text at 7.
    expect_selection(0, 4);
    ASSERT_EQ(events.clicks.size(), 3u);
    EXPECT_TRUE(events.clicks[2].double_click);
    // One pixel before the end of "abc d", and so within the d of the second word. The widths are
    // measured with the font the box is drawn in.
    const int inside_second = 12 + font.measure(L"abc d").x - 1;
    PostMessageW(window(), WM_LBUTTONDBLCLK, MK_LBUTTON, at(inside_second, y));
    PostMessageW(window(), WM_LBUTTONUP, 0, at(inside_second, y));
    pump();
    expect_selection(4, 7);
    EXPECT_EQ(events.changes, 0);
}

TEST_F(DrawnEdit, AWideTextScrollsToKeepTheCaretInTheArea) {
    const std::wstring text = L"a text much wider than the edit box";
    start_with(text);
    // The form is drawn after each move, before the scroll is read.
    BackBuffer at_end(*form);
    // The area is 96 wide (BorderMin 2, BorderMax the same); the text ends
    // one pixel short of its right edge, room for the caret.
    const int area = 100 - 4, width = skinner::Font(skinner::FontDesc(1)).measure(text).x;
    ASSERT_GT(width, area);
    // If the text were 200 wide, the scroll would be 96 - 1 - 200 = -105. The text would then end
    // at -105 + 200 = 95, which leaves the area's last column, 95, for the caret.
    EXPECT_EQ(edit->get_scroll(), area - 1 - width);
    // This is the last column of the text, and it already counts as behind the final character:
    // index 35, the length of the text.
    EXPECT_EQ(edit->char_index_at(Point(10 + 2 + area - 2, 0)), 35);
    EXPECT_EQ(edit->char_index_at(Point(10 + 2 + edit->get_scroll() - 1, 0)), 0) << "left of the text";
    press(window(), VK_HOME);
    BackBuffer at_home(*form);
    EXPECT_EQ(edit->get_scroll(), 0);
    press(window(), VK_END);
    BackBuffer again(*form);
    EXPECT_EQ(edit->get_scroll(), area - 1 - width);
}

TEST_F(DrawnEdit, TheCaretBlinksWhileFocused) {
    start_with(L"ab");
    EXPECT_TRUE(edit->is_caret_visible());
    // Five ticks turn the caret over. After fifteen it is hidden, so the key press that follows
    // has something to show.
    for (int i = 0; i < 5; ++i) edit->on_tick();
    EXPECT_FALSE(edit->is_caret_visible());
    for (int i = 0; i < 5; ++i) edit->on_tick();
    EXPECT_TRUE(edit->is_caret_visible());
    for (int i = 0; i < 5; ++i) edit->on_tick();
    EXPECT_FALSE(edit->is_caret_visible());
    press(window(), VK_LEFT);
    EXPECT_TRUE(edit->is_caret_visible()) << "a caret moved shows at once";
    // The form's timer drives it: wait for a hidden caret.
    ASSERT_TRUE(MessageLoop::run_until([&] { return !edit->is_caret_visible(); }));
    form->set_focus(false);
    EXPECT_FALSE(edit->is_caret_visible());
}

TEST_F(DrawnEdit, TheSelectionIsDrawnOverTheSelectionPicture) {
    start_with(L"abc def");
    const skinner::Font font{skinner::FontDesc(1)};
    // The middle of the blank, on the text area's bottom row: no glyph there.
    const int blank = 12 + (font.measure(L"abc").x + font.measure(L"abc ").x) / 2, y = 12 + 16 - 1;
    BackBuffer unselected(*form);
    ASSERT_TRUE(unselected.valid());
    EXPECT_EQ(unselected.pixel(blank, y), red);
    press(window(), VK_HOME, {VK_SHIFT});
    BackBuffer selected(*form);
    EXPECT_EQ(selected.pixel(blank, y), blue);
    EXPECT_EQ(selected.pixel(12 + font.measure(L"abc def").x + 10, y), red) << "behind the text's end";
    // x 5 lies left of the box, which starts at 10: the form's background there is untouched by
    // the selection.
    EXPECT_EQ(selected.pixel(5, y), back);
}

TEST_F(DrawnEdit, ContextMenuEntriesFollowTheSelection) {
    auto enabled = [&] {
        std::vector<bool> flags;
        // The flags come from the copy of the menu taken when it opened, so they describe the
        // state before the answer was carried out.
        for (const VBCollection& entry : edit->shown.children) flags.push_back(entry.enabled);
        return flags;
    };
    // The answer is still empty here, so the menu is recorded and nothing is chosen.
    edit->on_context_up(Point(20, 20), false);
    ASSERT_EQ(edit->shown.size(), 5);
    EXPECT_EQ(edit->shown[0].id, L"menuCut");
    EXPECT_EQ(edit->shown[2].text, L"Paste");
    EXPECT_EQ(edit->shown[4].id, L"menuSelectAll");
    EXPECT_TRUE(edit->shown[3].separator_after);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false, false})) << "empty";

    start_with(L"abc");
    edit->answer = L"menuSelectAll";
    edit->on_context_up(Point(20, 20), false);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false, true}));
    expect_selection(0, 3);
    edit->answer = L"menuDelete";
    edit->on_context_up(Point(20, 20), false);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true, false})) << "all selected";
    EXPECT_EQ(edit->get_text(), L"");

    // The context key opens it at the caret, halfway down the text area.
    edit->answer.clear();
    press(window(), VK_APPS);
    // The text is empty, so the caret stands at the start of the text, shifted by the scroll. The
    // height is 10 + 2 + 8 = 20.
    EXPECT_EQ(edit->shown_at, Point(10 + 2 + edit->get_scroll(), 10 + 2 + 16 / 2));
}

namespace {

// Stands in for the gesture recognizer and reports a hold at once, so the test need not keep the
// stylus down for real.
bool always_held(HWND, const Point&) { return true; }

// Chooses the fourth entry of the popup once it shows: down four times
// (the first highlights the first entry), then Enter.
void CALLBACK choose_fourth(HWND, UINT, UINT_PTR timer, DWORD) {
    // #32768 is the window class Windows uses for popup menus. As long as none is visible the
    // timer simply fires again.
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    // The timer stops before the keys are posted; another tick would post a second set.
    KillTimer(nullptr, timer);
    for (int i = 0; i < 4; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 1);
}

}

TEST_F(DrawnEdit, TapAndHoldOpensTheRealContextMenu) {
    ControlEdit real(form.get(), L"Bare", skinner::SOURCE_FORM);
    real.set_text(L"abc def");
    real.set_focus();
    // Selects the whole text, so that Delete is enabled in the menu and leaves the box empty.
    press(window(), VK_HOME, {VK_SHIFT});
    events.changes = 0;
    skinner::FormImpl::set_gesture_recognizer(&always_held);
    // Set before the stylus goes down, because the real popup runs its own message loop inside
    // pump(). The timer fires within that loop, and pump() returns only once the menu has closed.
    SetTimer(nullptr, 0, 20, &choose_fourth);
    PostMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(20, 60));
    PostMessageW(window(), WM_LBUTTONUP, 0, at(20, 60));
    pump();
    // The recognizer is set for the whole FormImpl class and not for one form, so it is put back
    // for the tests that follow.
    skinner::FormImpl::set_gesture_recognizer(nullptr);
    EXPECT_EQ(real.get_text(), L"") << "Delete chosen";
    EXPECT_EQ(events.changes, 1);
}

TEST_F(DrawnEdit, AnEditBoxWithoutPicturesTakesTheStylus) {
    ControlEdit bare(form.get(), L"Bare", skinner::SOURCE_FORM);
    EXPECT_TRUE(bare.hit_test(Point(12, 55)));
    EXPECT_FALSE(bare.hit_test(Point(112, 55)));
    EXPECT_TRUE(edit->hit_test(Point(12, 15)));
}

TEST_F(DrawnEdit, AReloadKeepsTextSelectionAndScroll) {
    const std::wstring text = L"a text much wider than the edit box";
    start_with(text);
    press(window(), VK_LEFT, {VK_SHIFT});
    { BackBuffer scrolled(*form); }
    const int scroll = edit->get_scroll();
    // Below zero means the text is shifted to the left. Without that, a scroll that was lost in
    // the reload would look the same as one that was kept.
    ASSERT_LT(scroll, 0);
    edit->load_properties();
    EXPECT_NE(edit->get_impl(), nullptr);
    EXPECT_EQ(edit->get_text(), text);
    expect_selection(35, 34);
    EXPECT_EQ(edit->get_scroll(), scroll);
    // Scrolled from 0 the caret would stop at the right edge instead.
    form->invalidate_all();
    { BackBuffer repainted(*form); }
    EXPECT_EQ(edit->get_scroll(), scroll);
}

namespace {

HWND native_window(const ControlEdit& edit) {
    // The cast gives null both for a drawn implementation and for none at all, so a null result
    // means there is no native window.
    auto* native = dynamic_cast<skinner::ControlEditNativeImpl*>(edit.get_impl());
    return native ? native->get_window() : nullptr;
}

std::wstring window_text(HWND window) {
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

RECT client_rect_of(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // GetWindowRect answers in screen coordinates. A RECT is laid out as two points, so both
    // corners are mapped to the parent's client area in one call.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The Smartphone's edit box with its native window, logging switched on.
class NativeEdit : public ::testing::Test {
protected:
    NativeEdit() : device(device::Profile::smartphone()) {
        // Logging is switched on before the form and the edit box are made, because the native
        // window's creation is among the lines the tests look for. The destructor removes the
        // value once both are gone.
        test_registry::set_dword(L"Software\\QORN", L"Log", 1);
        form = std::make_unique<KeyForm>(&skin.properties, &events);
        edit = std::make_unique<ControlEdit>(form.get(), L"Name", skinner::SOURCE_FORM);
    }
    ~NativeEdit() override {
        edit.reset();
        form.reset();
        test_registry::remove_value(L"Software\\QORN", L"Log");
    }

    HWND native() const { return native_window(*edit); }
    std::wstring log() const { return log_file_text(log_path()); }

    OnDevice device;
    TestSkin skin{"edit.txt"};
    Events events;
    std::unique_ptr<KeyForm> form;
    std::unique_ptr<ControlEdit> edit;
};

// Refuses to make windows of the class "edit" on this thread.
LRESULT CALLBACK refuse_edit_windows(int code, WPARAM wparam, LPARAM lparam) {
    // Windows calls a CBT hook before a window is made, and a return value other than zero makes
    // the creation fail.
    if (code == HCBT_CREATEWND) {
        const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs;
        const auto name = reinterpret_cast<std::uintptr_t>(create->lpszClass);
        // A window class may be given as an atom instead of a name. Its value is then at most
        // 0xFFFF and must not be read as a string.
        if (name > 0xFFFF && _wcsicmp(create->lpszClass, L"edit") == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}

TEST_F(NativeEdit, TheNativeWindowFollowsTheEditBox) {
    HWND window = native();
    ASSERT_NE(window, nullptr);
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    EXPECT_EQ(_wcsicmp(kind, L"edit"), 0);
    EXPECT_EQ(GetParent(window), form->get_window());
    RECT rect = client_rect_of(window);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 110);
    EXPECT_EQ(rect.bottom, 30);
    EXPECT_TRUE(IsWindowVisible(window));
    edit->set_visible(false);
    EXPECT_FALSE(IsWindowVisible(window));
    edit->set_visible(true);
    // The second point is a size: 40 + 24 gives the bottom edge of 64 checked below.
    edit->set_rect(Point(20, 40), Point(80, 24));
    rect = client_rect_of(window);
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.bottom, 64);
    EXPECT_NE(log().find(L"ControlEditNativeImpl::ControlEditNativeImpl hwnd=" +
                         std::to_wstring(reinterpret_cast<std::intptr_t>(window)) + L" form_hwnd=" +
                         std::to_wstring(reinterpret_cast<std::intptr_t>(form->get_window())) + L"\n"),
              std::wstring::npos);
}

TEST_F(NativeEdit, TextTypedInTheWindowIsCopiedBackOncePerChange) {
    edit->set_text(L"ab");
    EXPECT_EQ(window_text(native()), L"ab");
    EXPECT_EQ(events.changes, 1) << "the window's answer to text set by code is not a second change";
    // Puts the window's caret behind "ab", so the posted c is appended.
    SendMessageW(native(), EM_SETSEL, 2, 2);
    PostMessageW(native(), WM_CHAR, L'c', 1);
    ASSERT_TRUE(MessageLoop::run_until([&] { return events.changes == 2; }));
    // Goes on dispatching after the change has come, so that a second notice for the same
    // character would be seen.
    MessageLoop::run_for(50);
    EXPECT_EQ(events.changes, 2);
    EXPECT_EQ(edit->get_text(), L"abc");
    const std::wstring line = L"ControlEditNativeImpl::on_en_change text=abc\n";
    const std::wstring written = log();
    ASSERT_NE(written.find(line), std::wstring::npos);
    // The search starts again one character behind the first find and must come up empty.
    EXPECT_EQ(written.find(line, written.find(line) + 1), std::wstring::npos) << "one line";
    EXPECT_EQ(written.find(L"on_en_change text=ab\n"), std::wstring::npos) << "an equal text writes nothing";
}

TEST_F(NativeEdit, AShorterTextFromTheWindowKeepsAnchorAndCaretWithinIt) {
    edit->set_text(L"abcdef");
    EXPECT_EQ(edit->get_caret(), 6);
    // The text is replaced behind the control's back. Anchor and caret stood at 6 and must come
    // down to 2, or they would point beyond the new text.
    SetWindowTextW(native(), L"ab");
    EXPECT_EQ(edit->get_text(), L"ab");
    EXPECT_EQ(edit->get_anchor(), 2);
    EXPECT_EQ(edit->get_caret(), 2);
    // One change for the text set by code and one for the text taken from the window.
    EXPECT_EQ(events.changes, 2);
}

TEST_F(NativeEdit, KeysInTheWindowReachTheFormAndStillEditIt) {
    edit->set_text(L"abc");
    SendMessageW(native(), EM_SETSEL, 0, 0);
    PostMessageW(native(), WM_KEYDOWN, VK_DELETE, 1);
    PostMessageW(native(), WM_KEYUP, VK_DELETE, 0xC0000001);
    ASSERT_TRUE(MessageLoop::run_until([&] { return edit->get_text() == L"bc"; }));
    // The form sees the key exactly once, and the window still carries out the deletion.
    EXPECT_EQ(form->keys, std::vector<int>{skinner::key_delete});
    EXPECT_EQ(window_text(native()), L"bc");
}

TEST_F(NativeEdit, FocusMovedIntoTheWindowFromOutsideFocusesTheFormAndTheEditBox) {
    // A window whose parent is not the form's window, as another program's would be.
    HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_CHILD | WS_VISIBLE, 150, 150, 20, 20, form->get_window(),
                                nullptr, nullptr, nullptr);
    // The parent of this window is host and not the form's window, which is what makes the focus
    // look as if it came from elsewhere.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, host, nullptr, nullptr,
                                 nullptr);
    SetFocus(other);
    ASSERT_EQ(GetFocus(), other);
    ASSERT_FALSE(form->has_focus());
    // SetFocus delivers WM_SETFOCUS before it returns, so the log and the focus can be checked
    // without running a loop.
    SetFocus(native());
    EXPECT_NE(log().find(L"ControlEditNativeImpl::WM_SETFOCUS from another app\n"), std::wstring::npos);
    EXPECT_TRUE(form->has_focus());
    EXPECT_TRUE(edit->is_focused());
    DestroyWindow(host);
}

TEST_F(NativeEdit, TheToolkitFocusGivesTheWindowTheFocusWithItsWholeText) {
    edit->set_text(L"Anna");
    form->set_focus(true);
    edit->set_focus();
    EXPECT_EQ(GetFocus(), native());
    // Preset to 9, a value that cannot come from a text of four characters, so an unanswered
    // message would show.
    DWORD start = 9, end = 9;
    SendMessageW(native(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u) << "the whole text selected";
    EXPECT_NE(log().find(L"ControlEditNativeImpl::WM_SETFOCUS from us\n"), std::wstring::npos);
    form->set_focus(false);
    EXPECT_EQ(GetFocus(), form->get_window()) << "handed back to the form's window";
}

TEST_F(NativeEdit, AReloadMakesANewWindowWithTheSameText) {
    edit->set_text(L"Berg");
    HWND old = native();
    edit->load_properties();
    EXPECT_FALSE(IsWindow(old));
    ASSERT_NE(native(), nullptr);
    EXPECT_EQ(window_text(native()), L"Berg");
    // Filling the new window with the old text must not be told as a change: the one counted is
    // from set_text.
    EXPECT_EQ(events.changes, 1);
}

// The box being typed in when the skin reloads goes on taking what is typed
// where the caret was; one that was not does not take the focus.
TEST_F(NativeEdit, AReloadHandsTheNewWindowTheKeyboardFocusAndTheSelection) {
    ControlEdit other(form.get(), L"Bare", skinner::SOURCE_FORM);
    edit->set_text(L"Berg");
    form->set_focus(true);
    edit->set_focus();
    // An empty selection in the middle. Taking the focus normally selects the whole text, 0 to 4,
    // so finding 2 and 2 after the reload proves that the selection was carried over.
    SendMessageW(native(), EM_SETSEL, 2, 2);
    other.load_properties();
    EXPECT_EQ(GetFocus(), native()) << "the other box leaves the focus alone";
    HWND old = native();
    edit->load_properties();
    ASSERT_NE(native(), old);
    EXPECT_EQ(GetFocus(), native());
    DWORD start = 9, end = 9;
    SendMessageW(native(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    EXPECT_TRUE(edit->is_focused());
    // As the keypad and the Back key reach the window with the focus.
    PostMessageW(GetFocus(), WM_CHAR, L'e', 1);
    ASSERT_TRUE(MessageLoop::run_until([&] { return events.changes == 2; }));
    EXPECT_EQ(edit->get_text(), L"Beerg") << "typed at the caret";
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_BACK, 1);
    PostMessageW(GetFocus(), WM_KEYUP, VK_BACK, 0xC0000001);
    ASSERT_TRUE(MessageLoop::run_until([&] { return events.changes == 3; }));
    EXPECT_EQ(edit->get_text(), L"Berg");
    EXPECT_EQ(form->keys, std::vector<int>{skinner::key_back}) << "the form sees the key as before";
}

// A dialog or a message box over the form ended: what is typed next goes
// on into the box that was being typed in, at its selection.
TEST_F(NativeEdit, AFormOverTheFormGivesTheKeyboardFocusBackWithTheSelectionWhenItEnds) {
    const struct {
        const char* what;
        std::function<void()> over;
    } cases[] = {
        {"a dialog",
         [this] {
             Form dialog(form.get(), &skin.properties, L"Main");
             PostMessageW(dialog.get_window(), WM_CLOSE, 0, 0);
             dialog.do_modal();
         }},
        {"a message box",
         [this] {
             BoxAnswerer answerer;
             Form::message_box(form.get(), L"Caption", L"Text");
         }},
    };
    edit->set_text(L"030");
    form->set_focus(true);
    edit->set_focus();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessageW(native(), EM_SETSEL, 1, 2);
        c.over();
        EXPECT_EQ(GetFocus(), native());
        DWORD start = 9, end = 9;
        SendMessageW(native(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 1u);
        EXPECT_EQ(end, 2u);
    }
    PostMessageW(GetFocus(), WM_CHAR, L'7', 1);
    EXPECT_TRUE(MessageLoop::run_until([&] { return edit->get_text() == L"070"; })) << "typed over the selection";
}

TEST_F(NativeEdit, AWindowThePlatformRefusesLeavesTheEditBoxDrawn) {
    // The hook is in place only while this one edit box is made. The fixture's own box already has
    // its native window by then.
    HHOOK hook = SetWindowsHookExW(WH_CBT, &refuse_edit_windows, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ControlEdit refused(form.get(), L"Bare", skinner::SOURCE_FORM);
    UnhookWindowsHookEx(hook);
    ASSERT_NE(refused.get_impl(), nullptr);
    EXPECT_TRUE(refused.get_impl()->drawn);
    EXPECT_EQ(native_window(refused), nullptr);
    EXPECT_NE(log().find(L"create_edit_impl: no native edit window"), std::wstring::npos);
    // The fallback must behave as a drawn box: it takes the stylus itself and keeps a text set by
    // code.
    EXPECT_TRUE(refused.hit_test(Point(12, 55)));
    refused.set_text(L"typed");
    EXPECT_EQ(refused.get_text(), L"typed");
}

// The native window shows its text in the edit box's skin font, scaled as
// the skin is, not in the system's; a reload's new window gets it too.
TEST(NativeEditFont, TheWindowHasTheSkinsFontAtEachScale) {
    int heights[2] = {};
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        OnDevice device(device::Profile::smartphone(240 * scale, 320 * scale));
        TestSkin skin{"edit.txt"};
        // The skin is loaded again for the larger screen, 480 by 640 at scale 2, before the form
        // is built, so the controls are made with fonts of that scale.
        ASSERT_TRUE(skin.properties.load_checked_skin(skin.path, Point(240 * scale, 320 * scale), {}));
        ASSERT_EQ(skin.properties.skin().scale(), scale);
        Events events;
        KeyForm form(&skin.properties, &events);
        ControlEdit edit(&form, L"Name", skinner::SOURCE_FORM);
        const skinner::Font expected = skin.properties.get_font(L"Main", L"Name", L"Normal", skinner::Font());
        ASSERT_NE(expected.rep(), nullptr);
        // The first pass looks at the window made with the control, the second at the one that
        // load_properties at the end of the first pass put in its place.
        for (int pass = 0; pass < 2; ++pass) {
            HWND window = native_window(edit);
            ASSERT_NE(window, nullptr);
            auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
            // WM_GETFONT answers null when a window uses the system's font.
            ASSERT_NE(font, nullptr) << "the system's font";
            EXPECT_EQ(font, expected.rep()->handle());
            LOGFONTW described{};
            ASSERT_TRUE(GetObjectW(font, sizeof described, &described));
            // lfHeight is negative when it gives the character height, so its absolute value is
            // compared.
            heights[scale - 1] = std::abs(described.lfHeight);
            edit.load_properties();
        }
    }
    EXPECT_GT(heights[0], 8);
    EXPECT_EQ(heights[1], 2 * heights[0]);
}
