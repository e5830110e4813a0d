/*
 * Runs a skinned form with buttons and check boxes on three device kinds and checks what they
 * draw, which clicks they report and which texts they keep. Window messages or direct calls drive
 * the controls. The results come from three places: pixels of a freshly drawn back buffer, the
 * recorder's journal of events, and the controls' getters. Sent messages are handled before the
 * next line runs, while posted keys need settle() before the journal is read. The journal grows
 * across a test, so the tests clear it between steps.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "skinner/controls/ButtonLooks.h"
#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlCheckBox.h"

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

class ButtonTest : public ::testing::TestWithParam<Kind> {
protected:
    // The form takes the addresses of the skin's properties and of the recorder, so both must be
    // declared above it: members are constructed in order of declaration and destroyed in reverse.
    ButtonTest() : device(profile_of(GetParam())), form(nullptr, &skin.properties, L"Buttons", &recorder) {}

    // The id must name a ControlButton of the form. The cast's result is dereferenced unchecked,
    // so a control of another type ends in a null dereference.
    ControlButton& button(const wchar_t* id) { return *dynamic_cast<ControlButton*>(form.find_control(id)); }
    HWND window() { return form.get_window(); }
    std::uint32_t pixel(int x, int y) {
        // A new back buffer for each call, so that the colour read is that of the control's
        // present state and not of an earlier drawing.
        BackBuffer pixels(form);
        EXPECT_TRUE(pixels.valid());
        return pixels.pixel(x, y);
    }
    // Down and up, each dispatched before the next.
    void tap(int x, int y, int up_x, int up_y) {
        SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        SendMessageW(window(), WM_LBUTTONUP, 0, at(up_x, up_y));
    }

    OnDevice device;
    ControlsSkin skin;
    Recorder recorder;
    Form form;
};

INSTANTIATE_TEST_SUITE_P(Devices, ButtonTest, ::testing::Values(Kind::smartphone, Kind::pocket_pc, Kind::old_pocket_pc),
                         [](const auto& info) { return name_of(info.param); });

}

TEST(ButtonAction, NamesAreComparedExactly) {
    // The fallback passed below is BUTTON_YES, which none of the matching rows expects, so a row
    // that falls back cannot be mistaken for a match. Case, a trailing blank and a bare prefix
    // each count as no match.
    const struct { const wchar_t* name; skinner::ButtonAction expected; } cases[] = {
        {L"NOTHING", skinner::NOTHING},           {L"CAPTION", skinner::CAPTION},
        {L"CORNER_TOP_RIGHT", skinner::CORNER_TOP_RIGHT}, {L"BUTTON_OK", skinner::BUTTON_OK},
        {L"BUTTON_NO_MENU", skinner::BUTTON_NO_MENU},
        // No match keeps the value given.
        {L"button_ok", skinner::BUTTON_YES},      {L"BUTTON_OK ", skinner::BUTTON_YES},
        {L"", skinner::BUTTON_YES},               {L"BUTTON_", skinner::BUTTON_YES},
    };
    for (const auto& c : cases) EXPECT_EQ(skinner::button_action_from_name(c.name, skinner::BUTTON_YES), c.expected) << c.name;
}

TEST_P(ButtonTest, AMisspeltActionLeavesNothing) {
    EXPECT_EQ(button(L"Misspelt").get_action(), skinner::NOTHING);
    EXPECT_EQ(button(L"Go").get_action(), skinner::BUTTON_NO_MENU);
}

TEST_P(ButtonTest, EachStateShowsItsLook) {
    ControlButton& go = button(L"Go");
    EXPECT_EQ(pixel(12, 12), red) << "Normal";
    // The form gets the focus before the button does; both are needed for the focused look.
    form.set_focus(true);
    go.set_focus();
    EXPECT_EQ(pixel(12, 12), green) << "NormalFocus";
    SendMessageW(window(), WM_MOUSEMOVE, 0, at(12, 12));
    EXPECT_EQ(pixel(12, 12), yellow) << "HighlightedFocus falls back to Highlighted";
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(12, 12));
    EXPECT_TRUE(go.is_pressed());
    EXPECT_EQ(pixel(12, 12), blue) << "Pressed";
    SendMessageW(window(), WM_LBUTTONUP, 0, at(12, 12));
    go.set_enabled(false);
    EXPECT_EQ(pixel(12, 12), back) << "Disabled";
}

TEST_P(ButtonTest, OnlyANormalLookShowsInEveryState) {
    ControlButton& lone = button(L"Lone");
    // A plain drawn button on every device once it does not want the focus.
    lone.set_want_focus(false);
    EXPECT_EQ(pixel(85, 15), green);
    SendMessageW(window(), WM_MOUSEMOVE, 0, at(85, 15));
    EXPECT_TRUE(lone.is_hovered());
    EXPECT_EQ(pixel(85, 15), green);
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(85, 15));
    EXPECT_EQ(pixel(85, 15), green);
    SendMessageW(window(), WM_LBUTTONUP, 0, at(85, 15));
    lone.set_enabled(false);
    EXPECT_EQ(pixel(85, 15), green);
}

TEST_P(ButtonTest, AStylusClickCountsOnlyWhenReleasedOverTheButton) {
    // Pressed and released at different points within the button: the journal carries the point of
    // the release, 22 23, not that of the press.
    tap(20, 20, 22, 23);
    EXPECT_EQ(recorder.journal, Journal{L"click Go 22 23"});
    recorder.journal.clear();
    // Moved off and released outside.
    SendMessageW(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(20, 20));
    SendMessageW(window(), WM_MOUSEMOVE, MK_LBUTTON, at(100, 200));
    SendMessageW(window(), WM_LBUTTONUP, 0, at(100, 200));
    EXPECT_FALSE(button(L"Go").is_pressed());
    // Pressed on the opaque right half of Hole, released on its transparent left.
    tap(165, 20, 135, 20);
    // The transparent half is not the button's at all.
    tap(135, 20, 135, 20);
    EXPECT_TRUE(recorder.journal.empty());
    tap(165, 20, 160, 30);
    EXPECT_EQ(recorder.journal, Journal{L"click Hole 160 30"});
    recorder.journal.clear();
    // Windows sends WM_LBUTTONDBLCLK in place of the second WM_LBUTTONDOWN. It has to start a
    // press as well, and the click is still reported on the release, marked as double.
    SendMessageW(window(), WM_LBUTTONDBLCLK, MK_LBUTTON, at(30, 30));
    SendMessageW(window(), WM_LBUTTONUP, 0, at(30, 30));
    EXPECT_EQ(recorder.journal, Journal{L"click Go 30 30 double"});
}

TEST_P(ButtonTest, EnterClicksAtTheCentreWhenTheLastPressEnds) {
    form.set_focus(true);
    button(L"Go").set_focus();
    post_key_down(window(), VK_RETURN);
    post_key_up(window(), VK_RETURN);
    settle();
    // Go covers 10 to 70 across and 10 to 40 down, so its centre is (10 + 70) / 2 = 40 and (10 +
    // 40) / 2 = 25.
    EXPECT_EQ(recorder.journal, Journal{L"click Go 40 25"});
    recorder.journal.clear();
    // Held while the stylus goes down and up: the click comes with Enter's release.
    post_key_down(window(), VK_RETURN);
    settle();
    tap(20, 20, 21, 21);
    EXPECT_TRUE(recorder.journal.empty());
    post_key_up(window(), VK_RETURN);
    settle();
    EXPECT_EQ(recorder.journal, Journal{L"click Go 40 25"});
    recorder.journal.clear();
    // The focus lost while Enter is down: no click on the release.
    post_key_down(window(), VK_RETURN);
    settle();
    // Losing the focus has to drop the press that Enter began. Getting it back does not restore
    // that press, so the key-up that follows finds nothing to end.
    form.set_focus(false);
    form.set_focus(true);
    post_key_up(window(), VK_RETURN);
    settle();
    EXPECT_TRUE(recorder.journal.empty());
}

TEST_P(ButtonTest, AMenuNoticeOfItsIdClicksItUnlessDisabled) {
    ControlButton& go = button(L"Go");
    go.on_menu_item_click_broadcast(L"Lone");
    EXPECT_TRUE(recorder.journal.empty());
    go.set_visible(false);
    go.on_menu_item_click_broadcast(L"Go");
    // The journal must hold the click alone. Had the notice travelled on to the form's owner, the
    // recorder would have added "menu Go".
    EXPECT_EQ(recorder.journal, Journal{L"click Go 40 25"}) << "hidden, still clicked; the notice goes no further";
    go.set_visible(true);
    go.set_enabled(false);
    go.on_menu_item_click_broadcast(L"Go");
    go.click();
    // The one entry is the click made while the button was hidden; neither the notice nor click()
    // adds to it once the button is disabled.
    EXPECT_EQ(recorder.journal.size(), 1u);
}

TEST_P(ButtonTest, TheTextIsDrawnInItsBorders) {
    ControlButton& go = button(L"Go");
    {
        BackBuffer pixels(form);
        // The rectangles are half open: the first covers x 14 to 69 inside the border, the second
        // the strip x 10 to 13, where a single pixel that is not red would be text in the border.
        EXPECT_GT(count_not(pixels, red, 14, 12, 70, 40), 0) << "the text in its look's colour";
        EXPECT_EQ(count_not(pixels, red, 10, 10, 14, 40), 0) << "not in BorderMin";
    }
    go.set_text(L"");
    EXPECT_EQ(count_not(BackBuffer(form), red, 10, 10, 70, 40), 0);
}

// What code set is the code's through every reload of the skin or the
// language; a text the skin gives follows the language.
TEST_P(ButtonTest, AReloadKeepsTheTextCodeSetAndTranslatesTheSkinsOwn) {
    ControlButton titled(&form, L"Titled", skinner::SOURCE_FORM);
    ControlCheckBox check(&form, L"Check", skinner::SOURCE_FORM);
    // Each line gives a text of the skin and its translation, so Go, Off and On become Los, Aus
    // and An.
    skin.folder.write(L"de.lng", "Go Los\nOff Aus\nOn An\n");
    ASSERT_TRUE(skin.properties.load_language(skin.folder.file(L"de.lng")));
    settle();
    EXPECT_EQ(titled.get_text(), L"Los");
    EXPECT_EQ(check.get_state_text(false), L"Aus");
    EXPECT_EQ(check.get_state_text(true), L"An");

    titled.set_text(L"7/40");
    check.set_state_text(L"Mine", true);
    // Checks the box, so that its visible text is now the checked one, Mine.
    check.click();
    // The number of pixels that are not red serves as a fingerprint of the drawn 7/40. It must be
    // above zero, or a button that lost its text could pass the comparison after a reload.
    const std::uint32_t text_pixels = count_not(BackBuffer(form), red, 100, 220, 160, 250);
    ASSERT_GT(text_pixels, 0);
    const struct { const char* trigger; std::function<bool()> reload; } triggers[] = {
        {"the skin", [&] { return skin.properties.load_checked_skin(skin.path, Point(240, 320), {}); }},
        {"the language", [&] { return skin.properties.load_language(skin.folder.file(L"de.lng")); }},
    };
    for (const auto& t : triggers) {
        ASSERT_TRUE(t.reload()) << t.trigger;
        settle();
        EXPECT_EQ(titled.get_text(), L"7/40") << t.trigger;
        EXPECT_EQ(count_not(BackBuffer(form), red, 100, 220, 160, 250), text_pixels) << t.trigger;
        EXPECT_TRUE(check.is_checked()) << t.trigger;
        EXPECT_EQ(check.get_text(), L"Mine") << t.trigger << ": the checked box shows its checked text";
        EXPECT_EQ(check.get_state_text(false), L"Aus") << t.trigger << ": the skin's text, translated";
    }
    // An empty string set by code must not be taken for "no text set", which would bring the
    // skin's own text back.
    titled.set_text(L"");
    skin.properties.load_checked_skin(skin.path, Point(240, 320), {});
    settle();
    EXPECT_EQ(titled.get_text(), L"") << "an empty text is the code's too";
}

TEST_P(ButtonTest, ACheckBoxTogglesItsLooksAndText) {
    ControlCheckBox check(&form, L"Check", skinner::SOURCE_FORM);
    EXPECT_FALSE(check.is_checked());
    EXPECT_EQ(check.get_text(), L"Off");
    EXPECT_EQ(pixel(12, 102), red);
    tap(12, 102, 12, 102);
    EXPECT_TRUE(check.is_checked());
    EXPECT_EQ(check.get_text(), L"On");
    EXPECT_EQ(pixel(12, 102), blue) << "CheckedNormal";
    EXPECT_EQ(recorder.journal, Journal{L"click Check 12 102"}) << "toggled, then reported";
    // A click made by code toggles just as the stylus does, so the second one returns the box to
    // its unchecked text and look.
    check.click();
    EXPECT_FALSE(check.is_checked());
    EXPECT_EQ(check.get_text(), L"Off");
    EXPECT_EQ(pixel(12, 102), red);
}

TEST_P(ButtonTest, ACheckBoxWithoutCheckedTextKeepsItsCaption) {
    ControlCheckBox bare(&form, L"Bare", skinner::SOURCE_FORM);
    bare.set_checked(true);
    EXPECT_EQ(bare.get_text(), L"Same");
    EXPECT_EQ(bare.get_state_text(true), L"Same");
}

TEST_P(ButtonTest, ACheckBoxMadeCheckedShowsItsUncheckedTextUntilItNextChecks) {
    ControlCheckBox preset(&form, L"Preset", skinner::SOURCE_FORM);
    EXPECT_TRUE(preset.is_checked());
    EXPECT_EQ(preset.get_text(), L"Off");
    preset.set_checked(true);
    EXPECT_EQ(preset.get_text(), L"Off") << "the same state does nothing";
    // Away and back again: the checked text comes in on a change of state, so setting the state it
    // already has was not enough.
    preset.set_checked(false);
    preset.set_checked(true);
    EXPECT_EQ(preset.get_text(), L"On");
    preset.set_state_text(L"Yes", true);
    EXPECT_EQ(preset.get_text(), L"Yes");
    preset.set_state_text(L"No", false);
    EXPECT_EQ(preset.get_text(), L"Yes") << "the current state's text";
    // set_text replaces the texts of both states, which is why Both stays after the box is
    // unchecked here and is also the checked text below.
    preset.set_text(L"Both");
    preset.set_checked(false);
    EXPECT_EQ(preset.get_text(), L"Both");
    // A reload reads "Checked" again; the texts code set stay.
    preset.load_properties();
    EXPECT_TRUE(preset.is_checked());
    EXPECT_EQ(preset.get_state_text(true), L"Both");
    EXPECT_EQ(preset.get_text(), L"Both");
}
