#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "skinner/controls/ControlPanel.h"
#include "skinner/controls/ControlPicture.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/forms/Form.h"
#include "support/DesktopLock.h"
#include "support/Registry.h"

using namespace form_test;
using skinner::Form;
using skinner::Point;

namespace {

// Keeps the container's own order, which is also the order of painting: the last id is the topmost
// control.
std::vector<std::wstring> ids(const skinner::Container& container) {
    std::vector<std::wstring> result;
    for (const skinner::Control* control : container.get_controls()) result.push_back(control->get_id());
    return result;
}

using Journal = std::vector<std::wstring>;

class FormTest : public ::testing::TestWithParam<bool> {
protected:
    // True stands for the Smartphone and false for the Pocket PC, here and wherever a test asks
    // GetParam.
    FormTest() : device(GetParam() ? device::Profile::smartphone() : device::Profile::pocket_pc(5)) {}

    // Must stay ahead of the skin, so that the skin is loaded with the simulated device already in
    // place.
    OnDevice device;
    TestSkin skin;
};

INSTANTIATE_TEST_SUITE_P(Devices, FormTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Smartphone" : "PocketPC"; });

}

TEST_P(FormTest, CreatesTheAutomaticKindsOfItsSectionInZOrder) {
    Form form(nullptr, &skin.properties, L"Main");
    // Equal ZOrders: the later one first; Green has ZOrder 1.
    EXPECT_EQ(ids(form), (std::vector<std::wstring>{L"Logo", L"Inside", L"Blue", L"Red", L"Green"}));
    EXPECT_EQ(form.find_control(L"Grid"), nullptr) << "a kind the factory does not know";
    EXPECT_NE(dynamic_cast<skinner::ControlPicture*>(form.find_control(L"Logo")), nullptr);
    EXPECT_NE(dynamic_cast<skinner::ControlPanel*>(form.find_control(L"Inside")), nullptr);
    // The list is shared by all forms, so one left over from an earlier test would show up here.
    EXPECT_EQ(Form::forms(), std::vector<Form*>{&form});
    // Placed at the skin's position (0, 0) in its design size.
    RECT rect{};
    GetWindowRect(form.get_window(), &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 266);
    GetClientRect(form.get_window(), &rect);
    EXPECT_EQ(rect.right, 240) << "no caption or borders";
    EXPECT_EQ(rect.bottom, 266);
}

TEST_P(FormTest, PaintsTheTreeInZOrderOverTheBackground) {
    Form form(nullptr, &skin.properties, L"Main");
    BackBuffer pixels(form);
    ASSERT_TRUE(pixels.valid());
    EXPECT_EQ(pixels.pixel(5, 5), back);
    EXPECT_EQ(pixels.pixel(20, 20), red);
    EXPECT_EQ(pixels.pixel(50, 40), red) << "made first, painted last";
    EXPECT_EQ(pixels.pixel(80, 60), blue);
    EXPECT_EQ(pixels.pixel(95, 65), green) << "over Blue by its ZOrder";
    EXPECT_EQ(pixels.pixel(195, 115), green) << "inside the template panel";
    EXPECT_EQ(pixels.pixel(150, 150), back) << "a panel without a background";
    // The 4 x 4 logo is not enlarged: centred in its 40 x 40.
    EXPECT_EQ(pixels.pixel(29, 219), yellow);
    // The margin is (40 - 4) / 2 = 18 pixels on either side. The yellow covers x from 28 to 31, so
    // 27 and 32 are the nearest pixels outside it.
    EXPECT_EQ(pixels.pixel(27, 219), back);
    EXPECT_EQ(pixels.pixel(32, 219), back);
}

namespace {

// Fills the whole clip it is handed, so that any call to paint it shows.
class Filler : public skinner::Control {
public:
    Filler(skinner::Container* parent, const Point& position, const Point& size)
        : Control(parent, L"", skinner::SOURCE_NONE) {
        set_rect(position, size);
    }
    // Ignores its own rectangle on purpose: the colour reaches as far as the clip does, well
    // beyond a control of 1 x 1.
    void paint(skinner::Canvas& canvas, const Point& clip_position, const Point& clip_size) override {
        canvas.fill_rect(clip_position, clip_size, skinner::Color(0xFF, 0xFF, 0));
    }
};

}

// The pixel looked at, (5, 5), is far from the filler's place at (150, 150). It turns yellow only
// if paint was called, so it tells a call from no call even where the control has no area that
// could show. A width or height of zero or below must prevent the call; 1 x 1 is the smallest size
// that gets it.
TEST_P(FormTest, AChildWithoutAreaIsNeverPainted) {
    const struct { Point position; Point size; bool painted; } cases[] = {
        {Point(150, 150), Point(0, 20), false},
        {Point(150, 150), Point(20, 0), false},
        {Point(150, 150), Point(-5, 20), false},
        {Point(150, 150), Point(1, 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(skinner::to_text(c.size));
        Form form(nullptr, &skin.properties, L"Main");
        Filler filler(&form, c.position, c.size);
        // Makes the whole form dirty, so that the clip handed to the filler takes in (5, 5).
        form.invalidate_all();
        BackBuffer pixels(form);
        ASSERT_TRUE(pixels.valid());
        EXPECT_EQ(pixels.pixel(5, 5), c.painted ? yellow : back);
    }
}

TEST_P(FormTest, ANewSizeLaysOutTheWholeTreeAndRepaints) {
    Form form(nullptr, &skin.properties, L"Main");
    BackBuffer before(form);
    ASSERT_TRUE(before.valid());
    // The form is 240 wide before this and gains 40. The green child seen at x 195 in the painting
    // test has to turn up at 235, the same 40 further right, while its old place shows the
    // background.
    form.move(Point(0, 0), Point(280, 266));
    EXPECT_EQ(form.get_size(), Point(280, 266));
    auto* inside = form.find_control(L"Inside");
    EXPECT_EQ(inside->get_size(), Point(140, 100));
    BackBuffer after(form);
    ASSERT_TRUE(after.valid());
    // The template's MAX_SIDE child follows the panel's right edge.
    EXPECT_EQ(after.pixel(235, 115), green);
    EXPECT_EQ(after.pixel(195, 115), back);
    // A minimised window keeps its layout.
    SendMessageW(form.get_window(), WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(10, 10));
    EXPECT_EQ(form.get_size(), Point(280, 266));
}

TEST_P(FormTest, OnlyTheDirtyRectangleIsPaintedIntoTheBuffer) {
    Form form(nullptr, &skin.properties, L"Main");
    BackBuffer first(form);
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(form.get_impl().get_dirty_size(), Point(0, 0)) << "a paint empties it";
    // The two areas are joined into the one rectangle around both: (10, 10) to (30, 30) and (50,
    // 5) to (60, 15) give (10, 5) to (60, 30), which is an origin of (10, 5) and a size of 50 x
    // 25.
    form.invalidate(Point(10, 10), Point(20, 20));
    form.invalidate(Point(50, 5), Point(10, 10));
    EXPECT_EQ(form.get_impl().get_dirty_origin(), Point(10, 5));
    EXPECT_EQ(form.get_impl().get_dirty_size(), Point(50, 25));
    // Blue hidden, then the area painted again: Red's rectangle is all that changed.
    HBITMAP buffer = form.get_impl().get_back_buffer();
    form.find_control(L"Blue")->set_visible(false);
    BackBuffer after(form);
    EXPECT_EQ(form.get_impl().get_back_buffer(), buffer) << "the same buffer";
    EXPECT_EQ(after.pixel(80, 60), back);
    EXPECT_EQ(after.pixel(95, 65), green);
}

// The skin's TabOrder is B, A, C, unlike the order in which the probes are made. The key's result
// does not say whether the focus moved but whether it moved without wrapping: Down from C goes to
// B and Up from B goes to C, both with false. A false for key_left means that the key did nothing.
TEST_P(FormTest, FocusMovesByTabOrderAndWraps) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Focus");
    Probe a(&form, L"A", journal), b(&form, L"B", journal), c(&form, L"C", journal);
    form.set_focus(true);
    EXPECT_EQ(form.get_focused_control(), &b) << "the first by TabOrder";
    const struct { int key; bool handled; skinner::Control* focused; } steps[] = {
        {skinner::key_down, true, &a}, {skinner::key_down, true, &c}, {skinner::key_down, false, &b},
        {skinner::key_up, false, &c},  {skinner::key_up, true, &a},   {skinner::key_tab, true, &c},
        {skinner::key_left, false, &c},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(form.on_key_down(step.key), step.handled) << step.key;
        EXPECT_EQ(form.get_focused_control(), step.focused) << step.key;
    }
    // Hiding the focused one goes to the first by TabOrder, not the next.
    c.set_visible(false);
    EXPECT_EQ(form.get_focused_control(), &b);
    b.set_enabled(false);
    EXPECT_EQ(form.get_focused_control(), &a);
    a.set_want_focus(false);
    EXPECT_EQ(form.get_focused_control(), nullptr) << "no candidate left";
    EXPECT_FALSE(form.on_key_down(skinner::key_down));
    // Showing a focus-wanting control takes the free focus; enabling does not.
    b.set_enabled(true);
    EXPECT_EQ(form.get_focused_control(), nullptr);
    c.set_visible(true);
    // C gets it although B is enabled again and comes first by TabOrder: the control being shown
    // takes the focus itself, and no search is made.
    EXPECT_EQ(form.get_focused_control(), &c);
}

TEST_P(FormTest, TabWithShiftMovesBackAndWithControlOrAltIsLeftAlone) {
    DesktopLock desktop;
    Journal journal;
    Form form(nullptr, &skin.properties, L"Focus");
    Probe a(&form, L"A", journal), b(&form, L"B", journal), c(&form, L"C", journal);
    form.set_focus(true);
    ASSERT_EQ(form.get_focused_control(), &b);
    // TabOrder: B, A, C.
    const struct { UINT modifier; bool handled; skinner::Control* focused; } steps[] = {
        {0, true, &a},        {VK_SHIFT, true, &b},    {VK_SHIFT, false, &c},
        {VK_CONTROL, false, &c}, {VK_MENU, false, &c}, {0, false, &b},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.modifier);
        // The modifier is really held down while the key is handled, as the key code passed in
        // says nothing of it. It is let go before the next step, which would otherwise run with it
        // too.
        if (step.modifier) hold_key(step.modifier, true);
        EXPECT_EQ(form.on_key_down(skinner::key_tab), step.handled);
        if (step.modifier) hold_key(step.modifier, false);
        EXPECT_EQ(form.get_focused_control(), step.focused);
    }
}

// SOURCE_NONE and empty ids leave the three without a TabOrder of their own, so only the order of
// registration decides: third, second, first. With nothing focused, the first move goes to the
// head of that order; the fourth wraps round to it and returns false.
TEST_P(FormTest, EqualOrdersFocusTheLaterRegisteredFirst) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Bare");
    Probe first(&form, L"", journal, skinner::SOURCE_NONE), second(&form, L"", journal, skinner::SOURCE_NONE),
        third(&form, L"", journal, skinner::SOURCE_NONE);
    EXPECT_TRUE(form.move_focus(true));
    EXPECT_EQ(form.get_focused_control(), &third);
    EXPECT_TRUE(form.move_focus(true));
    EXPECT_EQ(form.get_focused_control(), &second);
    EXPECT_TRUE(form.move_focus(true));
    EXPECT_EQ(form.get_focused_control(), &first);
    EXPECT_FALSE(form.move_focus(true)) << "wrapped";
    EXPECT_EQ(form.get_focused_control(), &third);
}

TEST_P(FormTest, TheStylusGoesToTheChildHitFromTheLastToTheFirst) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Main");
    Probe a(&form, L"A", journal), b(&form, L"B", journal), c(&form, L"C", journal);
    HWND window = form.get_window();
    // B and C overlap at (55, 135): B, made before C, is tried first.
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(55, 135));
    PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(300, 135));
    PostMessageW(window, WM_LBUTTONUP, 0, at(57, 137));
    PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at(45, 145));
    PostMessageW(window, WM_LBUTTONUP, 0, at(45, 145));
    // Seven entries is the full count expected. The move to (300, 135) is outside the form, yet no
    // "B leave" comes before the release: B keeps the stylus and the hover while it is pressed.
    // The release after a double click carries the double mark as well.
    MessageLoop::run_until([&] { return journal.size() >= 7; });
    EXPECT_EQ(journal, (Journal{L"B enter", L"B down 55 135", L"B up 57 137", L"B leave", L"C enter",
                                L"C down 45 145 double", L"C up 45 145 double"}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(form.get_focused_control(), &c) << "a press focuses";
}

// Each case pairs a way for A to get hold of something with the getter that reports the holder.
// The getter must give null once A is destroyed, or the form would go on to use a pointer to a
// dead control.
TEST_P(FormTest, AControlDestroyedWhileItHoldsTheStylusTheHoverOrTheFocusIsLetGo) {
    using Held = skinner::Control* (skinner::Container::*)() const;
    const struct {
        const char* what;
        std::function<void(HWND, Probe&)> take;
        Held held;
    } cases[] = {
        {"the stylus", [](HWND window, Probe&) { SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(20, 130)); },
         &skinner::Container::get_capture},
        {"the hover", [](HWND window, Probe&) { SendMessageW(window, WM_MOUSEMOVE, 0, at(20, 130)); },
         &skinner::Container::get_hover},
        {"the focus", [](HWND, Probe& a) { a.set_focus(); }, &skinner::Container::get_focused_control},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Journal journal;
        Form form(nullptr, &skin.properties, L"Main");
        Probe b(&form, L"B", journal);
        // Kept on the heap so that it can be destroyed in the middle of the test, while the form
        // and B live on.
        auto a = std::make_unique<Probe>(&form, L"A", journal);
        form.set_focus(true);
        HWND window = form.get_window();
        c.take(window, *a);
        // Without this check the later comparison with null would also pass if A had never held
        // anything.
        ASSERT_EQ((form.*c.held)(), a.get());
        a->start_timer(0.01);
        // Read now, as the control is gone by the time the id is needed. KillTimer returns zero
        // for a timer that no longer exists, and that is how the test sees that the destruction
        // stopped it.
        const int timer = a->get_timer_id();
        a.reset();
        EXPECT_EQ((form.*c.held)(), nullptr);
        EXPECT_FALSE(KillTimer(window, static_cast<UINT_PTR>(timer))) << "its timer was left running";
        // The rest of the press reaches nobody; B is pressed as if A had
        // never been.
        journal.clear();
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(22, 132));
        SendMessageW(window, WM_LBUTTONUP, 0, at(22, 132));
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(60, 130));
        SendMessageW(window, WM_LBUTTONUP, 0, at(60, 130));
        // Only the press and the release are counted; other entries, such as those for hover and
        // focus, are left out of the comparison.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), L"B down 60 130"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), L"B up 60 130"), 1);
        EXPECT_EQ(form.get_capture(), nullptr);
        EXPECT_EQ(form.get_focused_control(), &b);
    }
}

TEST_P(FormTest, ALostCaptureReleasesTheStylusAtMinusOne) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Main");
    Probe a(&form, L"A", journal);
    SendMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(20, 130));
    EXPECT_EQ(GetCapture(), form.get_window());
    // Windows tells the window at once that it has lost the capture, and the form answers with a
    // release at (-1, -1), a point outside the control. The real button-up that follows finds no
    // holder and must add nothing.
    ReleaseCapture();
    SendMessageW(form.get_window(), WM_LBUTTONUP, 0, at(20, 130));
    EXPECT_EQ(journal, (Journal{L"A enter", L"A down 20 130", L"A up -1 -1"})) << "one up only";
    EXPECT_EQ(form.get_capture(), nullptr);
}

namespace {
// Says yes at any point, so what decides between a context press and a plain one is the control's
// wants_gestures.
bool always_context(HWND, const Point&) { return true; }
}

TEST_P(FormTest, ATapAndHoldOnAControlThatWantsItIsAContextPress) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Main");
    Probe a(&form, L"A", journal), b(&form, L"B", journal);
    a.gestures = true;
    // The recognizer is set for the class, not for this form, so it has to be taken back below or
    // it would act on later tests too.
    skinner::FormImpl::set_gesture_recognizer(&always_context);
    SendMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(20, 130));
    SendMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(60, 130));
    SendMessageW(form.get_window(), WM_LBUTTONUP, 0, at(60, 130));
    skinner::FormImpl::set_gesture_recognizer(nullptr);
    // One button message is sent for A, yet both a context down and a context up are noted, at the
    // point of the press. B does not want gestures and gets a plain down and up.
    EXPECT_EQ(journal, (Journal{L"A enter", L"A context down 20 130", L"A context up 20 130", L"A leave", L"B enter",
                                L"B down 60 130", L"B up 60 130"}));
}

namespace {

// Wine's tick counter may lag the clock by a few milliseconds.
const DWORD tick_jitter = 16;

// The id of the first WM_TIMER of the window, of those with the given ids,
// taken from the queue; -1 when none came within ten seconds.
INT_PTR first_timer_of(HWND window, std::initializer_list<UINT_PTR> ids) {
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 10000) {
        MSG message;
        // Timer messages are taken out without being dispatched, so neither the form nor its
        // controls see them. Those with other ids are dropped.
        while (PeekMessageW(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            if (std::find(ids.begin(), ids.end(), message.wParam) != ids.end())
                return static_cast<INT_PTR>(message.wParam);
        }
        // Waits at most 50 ms at a time, so that the ten-second limit is still checked when no
        // timer comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER);
    }
    return -1;
}

}

namespace {

// A control that needs more room than its design size.
class Needy : public skinner::Control {
public:
    Needy(skinner::Container* parent, const std::wstring& id, const Point& min) : Control(parent, id, skinner::SOURCE_FORM), min_(min) {}
    Point get_min_size() const override { return min_; }

private:
    Point min_;
};

}

// What a child lacks on a stretched axis is added to the design size. Wide lacks 80 - 50 = 30
// across, so 100 becomes 130, and its 500 down is ignored. Tall lacks 70 - 30 = 40 down, so 60
// becomes 100. Both lacks 70 - 40 = 30 and 45 - 40 = 5, giving 130 x 65; when it needs less than
// it has, the form does not shrink.
TEST_P(FormTest, ChildrenStretchedOnAnAxisGrowTheMinimumSizeOnThatAxis) {
    // The design size is 100 x 60; each child's own is in brackets.
    const struct { const wchar_t* id; Point min; Point grown; } cases[] = {
        {L"Wide", Point(80, 500), Point(130, 60)},    // 50 x 20, stretched across
        {L"Tall", Point(500, 70), Point(100, 100)},   // 20 x 30, stretched down
        {L"Both", Point(70, 45), Point(130, 65)},     // 40 x 40, both
        {L"Both", Point(20, 20), Point(100, 60)},     // less than its own size
        {L"Fixed", Point(500, 500), Point(100, 60)},  // 10 x 10, not stretched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.id)));
        Form form(nullptr, &skin.properties, L"Stretch");
        Needy child(&form, c.id, c.min);
        EXPECT_EQ(form.get_min_size(), c.grown);
    }
}

TEST_P(FormTest, ATimerOfTheFormRunsItsIntervalInMilliseconds) {
    Form form(nullptr, &skin.properties, L"Bare");
    HWND window = form.get_window();
    const DWORD started = GetTickCount();
    // The argument is in seconds, so this is 400 ms. Too long an interval lets the 2 s timer come
    // first and fails on the id; too short a one fails on the elapsed time, which must reach 400 -
    // 16 = 384.
    const int id = form.set_timer(0.4);
    // A timer never fires early; a 2 s one started with it fires after it.
    const UINT_PTR slower = 0x7FFF;
    SetTimer(window, slower, 2000, nullptr);
    EXPECT_EQ(first_timer_of(window, {static_cast<UINT_PTR>(id), slower}), id);
    EXPECT_GE(GetTickCount() - started, 400 - tick_jitter);
    KillTimer(window, slower);
    form.kill_timer(id);
}

TEST_P(FormTest, TimerIdsCountUpAndTickTheirControl) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Bare");
    Probe a(&form, L"A", journal), b(&form, L"B", journal);
    const int first = a.start_timer(0.01);
    // A control has one timer at a time: starting again stops the first and takes the next id.
    const int second = a.start_timer(0.01);
    EXPECT_EQ(second, first + 1);
    EXPECT_NE(first, 0);
    // Id 0 is none of the form's: a window timer of that id runs on.
    SetTimer(form.get_window(), 0, 10, nullptr);
    // Zero is what get_timer_id gives when no timer runs, so killing it must leave the window's
    // own timer 0 alone. That it still fires below is the proof.
    form.kill_timer(0);
    // This wait also throws away the ticks of A's second timer, so the journal is still empty when
    // the stopped timer's message is sent.
    EXPECT_EQ(first_timer_of(form.get_window(), {0}), 0);
    KillTimer(form.get_window(), 0);
    SendMessageW(form.get_window(), WM_TIMER, first, 0);
    EXPECT_TRUE(journal.empty()) << "the first timer was stopped";
    MessageLoop::run_until([&] { return journal.size() >= 2; });
    EXPECT_EQ(journal, (Journal{L"A tick", L"A tick"}));
    a.stop_timer();
    EXPECT_EQ(a.get_timer_id(), 0);
}

TEST_P(FormTest, KeysReachTheFocusedControlByTheDevicesPath) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Bare");
    Probe a(&form, L"A", journal);
    HWND window = form.get_window();
    // The journal shows the toolkit's key codes, not the virtual keys: '2' (50) arrives as 48,
    // VK_BACK (8) as 11 and VK_F3 (114) as 56.
    PostMessageW(window, WM_KEYDOWN, '2', 0);
    PostMessageW(window, WM_KEYDOWN, VK_BACK, 0);
    PostMessageW(window, WM_KEYDOWN, VK_F3, 0);
    PostMessageW(window, WM_KEYUP, VK_F3, 0);
    PostMessageW(window, WM_CLOSE, 0, 0);
    // The messages posted above are handled in here, up to the WM_CLOSE that ends the run. Focus
    // comes as the run starts and goes as it ends, hence the first and last entries.
    form.do_modal();
    if (GetParam()) {
        // Smartphone: key-downs as keys, characters of 32 and above as text
        // (queued behind the close by the translation).
        EXPECT_EQ(journal, (Journal{L"A focus", L"A key down 48", L"A key down 11", L"A key down 56", L"A key up 56",
                                    L"A text 2", L"A unfocus"}));
    } else {
        // Pocket PC: each press once, text first.
        EXPECT_EQ(journal, (Journal{L"A focus", L"A text 2", L"A key down 48", L"A key down 11", L"A key down 56",
                                    L"A key up 56", L"A unfocus"}));
    }
}

// Records each key press with whether its message marked it as the repeat
// of a key held down.
class RepeatProbe : public Form {
public:
    RepeatProbe(skinner::Properties* properties, Journal& journal)
        : Form(nullptr, properties, L"Bare"), journal_(journal) {}
    bool on_key_down(int key) override {
        journal_.push_back(std::to_wstring(key) + (get_impl().is_key_repeat() ? L" repeat" : L" press"));
        return true;
    }

private:
    Journal& journal_;
};

TEST_P(FormTest, AKeyPressTellsWhetherItRepeatsAHeldKey) {
    Journal journal;
    RepeatProbe form(&skin.properties, journal);
    HWND window = form.get_window();
    const LPARAM held = 1 | 1 << 30;
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, held);
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, held);
    PostMessageW(window, WM_KEYUP, VK_RETURN, held | static_cast<LPARAM>(1u << 31));
    PostMessageW(window, WM_KEYDOWN, VK_F3, 1);
    PostMessageW(window, WM_CLOSE, 0, 0);
    form.do_modal();
    EXPECT_EQ(journal, (Journal{L"9 press", L"9 repeat", L"9 repeat", L"56 press"}));
    EXPECT_FALSE(form.get_impl().is_key_repeat()) << "only while its press is handled";
}

TEST_P(FormTest, WithFlickerSetTheFormPaintsStraightIntoTheWindow) {
    // The value is needed only while the form is constructed. It is removed straight after, which
    // shows that the first form keeps what it read and that the later one does not get it.
    test_registry::set_dword(L"Software\\QORN", L"Flicker", 1);
    Form form(nullptr, &skin.properties, L"Main");
    test_registry::remove_value(L"Software\\QORN", L"Flicker");
    EXPECT_TRUE(form.get_impl().is_flicker()) << "read as the window is made";
    UpdateWindow(form.get_window());
    EXPECT_EQ(form.get_impl().get_back_buffer(), nullptr);
    EXPECT_EQ(form.get_impl().get_dirty_size(), Point(0, 0));
    // What the window shows.
    skinner::DibSurface shown(Point(240, 266));
    // There is no back buffer to copy, so the pixels are read from the window itself. The block
    // ends the selection before the DC is released.
    HDC window_dc = GetDC(form.get_window());
    {
        skinner::HDCSelector to(window_dc, shown.bitmap());
        BitBlt(to, 0, 0, 240, 266, window_dc, 0, 0, SRCCOPY);
    }
    ReleaseDC(form.get_window(), window_dc);
    EXPECT_EQ(shown.row(20)[20] & 0xFFFFFF, red);
    EXPECT_EQ(shown.row(5)[5] & 0xFFFFFF, back);
    Form later(nullptr, &skin.properties, L"Main");
    EXPECT_FALSE(later.get_impl().is_flicker());
}

TEST_P(FormTest, ActivationFocusesThePocketPCsFormOnly) {
    Form form(nullptr, &skin.properties, L"Bare");
    Journal journal;
    Probe a(&form, L"A", journal);
    SendMessageW(form.get_window(), WM_ACTIVATE, WA_ACTIVE, 0);
    // True on the Pocket PC and false on the Smartphone, where WM_ACTIVATE alone gives the form no
    // focus.
    EXPECT_EQ(form.has_focus(), !GetParam());
    SendMessageW(form.get_window(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(form.has_focus());
}

TEST_P(FormTest, ActivatingADisabledFormBringsItsEnabledDialogToTheFront) {
    Form form(nullptr, &skin.properties, L"Main");
    Form dialog(&form, &skin.properties, L"Dialog");
    // While the form is enabled it comes to the front itself, even though it owns a dialog. Only
    // the disabled form passes the activation on.
    form.get_impl().activate();
    EXPECT_EQ(GetForegroundWindow(), form.get_window());
    EnableWindow(form.get_window(), FALSE);
    form.get_impl().activate();
    EXPECT_EQ(GetForegroundWindow(), dialog.get_window());
    // Other windows it owns, such as the shell's bar, above it all: still the dialog.
    HWND bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                               form.get_window(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(bar);
    // Asks for the form in front again, so that the next check does not rest on the activation
    // before.
    SetForegroundWindow(form.get_window());
    form.get_impl().activate();
    EXPECT_EQ(GetForegroundWindow(), dialog.get_window()) << "a window that is no form is passed over";
    DestroyWindow(bar);
    EnableWindow(form.get_window(), TRUE);
}

// The form owns its menu bar too, above the dialog: hidden, or shown but
// never activated, it is passed over.
TEST_P(FormTest, ADisabledFormPassesOverOwnedWindowsThatAreNoDialog) {
    Form form(nullptr, &skin.properties, L"Main");
    Form dialog(&form, &skin.properties, L"Dialog");
    const struct {
        DWORD extended_style;
        DWORD style;
    } bars[] = {{0, WS_POPUP}, {WS_EX_NOACTIVATE | WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE}};
    for (const auto& bar : bars) {
        HWND window = CreateWindowExW(bar.extended_style, L"STATIC", L"", bar.style, 0, 0, 10, 10, form.get_window(),
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(window);
        // Done while the form is still enabled, to bring it in front of the dialog; otherwise the
        // second round could pass on what the first one left.
        form.get_impl().activate();
        EnableWindow(form.get_window(), FALSE);
        form.get_impl().activate();
        EXPECT_EQ(GetForegroundWindow(), dialog.get_window());
        EnableWindow(form.get_window(), TRUE);
        DestroyWindow(window);
    }
}

TEST_P(FormTest, ACharacterOfTheInputPanelIsTextFirstOnAPocketPC) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Bare");
    Probe a(&form, L"A", journal);
    a.takes_text = true;
    HWND window = form.get_window();
    PostMessageW(window, WM_CHAR, 'A', 0);
    PostMessageW(window, WM_CLOSE, 0, 0);
    form.do_modal();
    a.takes_text = false;
    // What the first run noted is dropped. The check covers the second run, in which the probe
    // refuses text; it also shows that a closed form can be run modally again.
    journal.clear();
    PostMessageW(window, WM_CHAR, 'B', 0);
    PostMessageW(window, WM_CHAR, 8, 0);
    PostMessageW(window, WM_CLOSE, 0, 0);
    form.do_modal();
    if (GetParam()) {
        EXPECT_EQ(journal, (Journal{L"A focus", L"A text B", L"A unfocus"})) << "a character below 32 is no text";
    } else {
        // An untaken capital is tried as its key, the character 8 at once as
        // the key of that code (Back).
        EXPECT_EQ(journal, (Journal{L"A focus", L"A text B", L"A key down 21", L"A key down 11", L"A unfocus"}));
    }
}

TEST_P(FormTest, ASmartphoneTakesTheSizeWithoutButtons) {
    Form form(nullptr, &skin.properties, L"Tall");
    // One section of the skin yields both heights, 120 on the Smartphone and 100 on the Pocket PC,
    // and the form is made in the size chosen for its device.
    EXPECT_EQ(form.get_design_size(), GetParam() ? Point(200, 120) : Point(200, 100));
    EXPECT_EQ(form.get_size(), form.get_design_size());
}
