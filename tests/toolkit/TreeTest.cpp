/*
 * Builds forms from a test skin and checks the tree of controls as a whole: reloading, focus, hit
 * testing and capture, layout, painting and the events that travel up to a form's owner. Probe
 * controls write what happens to them into a Journal, and comparing the complete journal also
 * proves that nothing else happened. Input comes either as window messages or through direct calls
 * on the form. Reloads asked for through the skin's properties and message boxes are put off by
 * the toolkit, so those tests must run the message loop before they look at the result.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "TestImages.h"
#include "os/Path.h"
#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlFactory.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/controls/ControlPanel.h"
#include "skinner/controls/ControlPanelAutoScroll.h"
#include "skinner/controls/ControlPicture.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/forms/Form.h"
#include "support/LogFile.h"
#include "support/Registry.h"

using namespace form_test;
using skinner::Control;
using skinner::ControlPanel;
using skinner::Form;
using skinner::Point;

namespace {

using Journal = std::vector<std::wstring>;

// Runs each test once per device. The device is declared before the skin, so it is set up before
// the skin and taken down after it; forms are locals of the test body and are gone before both.
class TreeTest : public ::testing::TestWithParam<bool> {
protected:
    TreeTest() : device(GetParam() ? device::Profile::smartphone() : device::Profile::pocket_pc(5)) {}

    OnDevice device;
    TestSkin skin;
};

// Turns the parameter into the ending of the test's name.
INSTANTIATE_TEST_SUITE_P(Devices, TreeTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Smartphone" : "PocketPC"; });

// A panel whose embedded container the test may reach.
class OpenPanel : public ControlPanel {
public:
    using ControlPanel::ControlPanel;
    using ControlPanel::get_inner;
};

// Probes made by the factory for "Auto.Button" while a test runs.
Journal* made_journal = nullptr;

// Registered as a plain function, which can carry no journal of its own, so it takes the one in
// made_journal. That pointer must be set whenever a control of this kind is made.
Control* make_probe(skinner::Container* parent, const std::wstring& id, skinner::PropertySource source) {
    return new Probe(parent, id, *made_journal, source);
}

// Swaps the maker of "Auto.Button" for the length of a scope. Declare it before the form: the form
// makes the controls of its section while it is constructed, and a reload makes them again. The
// registration outlives a form, so the destructor has to put the normal maker back for later
// tests.
class AutoProbes {
public:
    explicit AutoProbes(Journal& journal) {
        made_journal = &journal;
        skinner::register_auto_control(L"Auto.Button", &make_probe);
    }
    // The toolkit's own buttons again.
    ~AutoProbes() {
        skinner::register_auto_control(L"Auto.Button", [](skinner::Container* parent, const std::wstring& id,
                                                          skinner::PropertySource source) -> Control* {
            return new skinner::ControlButton(parent, id, source);
        });
        // Cleared last, when make_probe is no longer registered and cannot meet the null pointer.
        made_journal = nullptr;
    }
};

// The ending is added and not exchanged: "tests.exe" logs to "tests.exe.txt".
std::wstring log_path() { return os::get_module_file_name() + L".txt"; }

}

TEST_P(TreeTest, AReloadAskedForInAClickRunsFromTheMessageLoop) {
    Journal journal;
    AutoProbes probes(journal);
    Form form(nullptr, &skin.properties, L"Reload");
    // Built by code and owned by the test, in contrast to Ok, which the form makes from its
    // section.
    Probe keep(&form, L"Keep", journal);
    auto* ok = dynamic_cast<Probe*>(form.find_control(L"Ok"));
    ASSERT_NE(ok, nullptr);
    bool alive_after_reload_request = false;
    ok->on_up_do = [&] {
        skin.properties.load_checked_skin(skin.path, Point(240, 320), {});
        // Still this control: a reload now would have deleted it under its own handler.
        alive_after_reload_request = form.find_control(L"Ok") == ok && journal.back() == L"Ok up 5 5";
    };
    // Posted and not sent, so the click is handled inside run_until, in the same loop that later
    // runs the reload.
    PostMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    PostMessageW(form.get_window(), WM_LBUTTONUP, 0, at(5, 5));
    // Keep writes its load entry when the rebuilt form reads it again, which shows that the reload
    // has taken place.
    ASSERT_TRUE(MessageLoop::run_until([&] { return !journal.empty() && journal.back() == L"Keep load"; }));
    EXPECT_TRUE(alive_after_reload_request);
    // The code-built control is the same object, read again; the section's
    // control is a new one.
    EXPECT_EQ(form.find_control(L"Keep"), &keep);
    auto* made_again = dynamic_cast<Probe*>(form.find_control(L"Ok"));
    ASSERT_NE(made_again, nullptr);
    // The empty handler proves that the object is new. Comparing addresses would not, because the
    // new control may be given the memory of the old one.
    EXPECT_FALSE(made_again->on_up_do) << "made anew";
}

// Same rule as for a click, with a timer handler. The journal must show the tick before the load,
// and the panel found inside the handler must still be the old one.
TEST_P(TreeTest, AReloadAskedForInATickRunsAfterIt) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Main");
    Probe a(&form, L"A", journal);
    bool tree_kept = false;
    Control* red_panel = form.find_control(L"Red");
    a.on_tick_do = [&] {
        // Stopped first, so that no second tick can get in before the load and spoil the exact
        // journal.
        a.stop_timer();
        skin.properties.load_checked_skin(skin.path, Point(240, 320), {});
        tree_kept = form.find_control(L"Red") == red_panel;
    };
    a.start_timer(0.01);
    ASSERT_TRUE(MessageLoop::run_until([&] { return journal.size() >= 2; }));
    EXPECT_EQ(journal, (Journal{L"A tick", L"A load"}));
    EXPECT_TRUE(tree_kept);
    // The old red_panel pointer may be dead by now, so the panel is looked up again; the pixel
    // shows that it is painted as well.
    ASSERT_NE(form.find_control(L"Red"), nullptr);
    BackBuffer pixels(form);
    EXPECT_EQ(pixels.pixel(20, 20), red);
}

// Both forms use a section of the same name, but each is bound to its own properties object.
// Reloading one of these must reach only the forms bound to it.
TEST_P(TreeTest, OnlyFormsOfTheReloadedSkinAreRebuilt) {
    Journal journal;
    TestSkin other_skin;
    Form form(nullptr, &skin.properties, L"Bare");
    Form other(nullptr, &other_skin.properties, L"Bare");
    Probe a(&form, L"A", journal), b(&other, L"B", journal);
    other_skin.properties.load_checked_skin(other_skin.path, Point(240, 320), {});
    ASSERT_TRUE(MessageLoop::run_until([&] { return !journal.empty(); }));
    // Goes on after the first entry, so that a wrong rebuild of the other form would have time to
    // show.
    MessageLoop::run_for(50);
    EXPECT_EQ(journal, Journal{L"B load"});
}

TEST_P(TreeTest, AnUnsupportedPropertyIsLoggedAtOnceAndShownOnceBuilt) {
    // Turns the log on before the control is built, since the entry is written during
    // construction; the value is removed again below.
    test_registry::set_dword(L"Software\\QORN", L"Log", 1);
    Journal journal;
    // Has to be ready before the first box can appear, because a message box holds up its caller
    // until it is answered.
    BoxAnswerer answerer;
    Form form(nullptr, &skin.properties, L"Unsupported");
    Probe yes(&form, L"btnYes", journal);
    // A box runs a message loop of its own, which could deliver input to a half-built tree. The
    // log entry is written at once, the box waits for the loop.
    EXPECT_TRUE(answerer.captions.empty()) << "no box while the tree is built";
    EXPECT_TRUE(yes.get_visible_flag()) << "the property has no effect";
    const std::wstring message = L"Form {Unsupported}\nControl {btnYes}\nCount Property {Visible}\n";
    EXPECT_NE(log_file_text(log_path()).find(L"Unsupported: " + message), std::wstring::npos);
    ASSERT_TRUE(MessageLoop::run_until([&] { return !answerer.captions.empty(); }));
    // Leaves time for a second box, so that the comparison below really means exactly one.
    MessageLoop::run_for(100);
    test_registry::remove_value(L"Software\\QORN", L"Log");
    EXPECT_EQ(answerer.captions, std::vector<std::wstring>{L"Unsupported"}) << "Enabled 199901 is tolerated";
    ASSERT_EQ(answerer.texts.size(), 1u);
    EXPECT_EQ(answerer.texts[0], message);
    EXPECT_EQ(answerer.owners[0], form.get_window());
}

// The form's order is First, Box with X and Y inside, Last. A key that moves past the panel's end
// gives the focus to the form's next control, and the panel's own focus wraps to its other end:
// leaving Y downwards puts it on X. Coming back takes up that place whatever the direction, so
// key_up from Last enters at X, and one more key_up leaves for First with the inner focus wrapped
// to Y.
TEST_P(TreeTest, FocusLeavesAPanelAtEitherEnd) {
    Form form(nullptr, &skin.properties, L"Outer");
    OpenPanel box(&form, L"Box", skinner::SOURCE_FORM);
    Control* first = form.find_control(L"First");
    Control* last = form.find_control(L"Last");
    Control* x = box.get_inner().find_control(L"X");
    Control* y = box.get_inner().find_control(L"Y");
    ASSERT_TRUE(first && last && x && y);
    form.set_focus(true);
    EXPECT_EQ(form.get_focused_control(), first);
    const struct { int key; Control* outer; Control* inner; bool inner_focus; } steps[] = {
        {skinner::key_down, &box, x, true},   {skinner::key_down, &box, y, true},  {skinner::key_down, last, x, false},
        {skinner::key_up, &box, x, true},     {skinner::key_up, first, y, false},
    };
    for (const auto& step : steps) {
        form.on_key_down(step.key);
        EXPECT_EQ(form.get_focused_control(), step.outer);
        EXPECT_EQ(box.get_inner().get_focused_control(), step.inner);
        // The inner container remembers a focused control even while the panel is not focused
        // itself; has_focus tells the two states apart.
        EXPECT_EQ(box.get_inner().has_focus(), step.inner_focus);
    }
    // A control inside that takes the focus takes the chain with it.
    y->set_focus();
    EXPECT_EQ(form.get_focused_control(), &box);
    EXPECT_TRUE(y->is_focused());
}

TEST_P(TreeTest, APanelIsHitThroughItsChildrenOrItsBackground) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Outer");
    OpenPanel box(&form, L"Box", skinner::SOURCE_FORM);
    Probe under(&form, L"Under", journal);
    // Under, made later, stands before the panel, which is tried first.
    SendMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(45, 5));
    // The form captures the panel, while the container inside captures nothing because no child
    // was hit.
    EXPECT_EQ(form.get_capture(), &box) << "by its background";
    EXPECT_EQ(box.get_inner().get_capture(), nullptr) << "X, an empty panel without a background, is not hit";
    SendMessageW(form.get_window(), WM_LBUTTONUP, 0, at(45, 5));
    EXPECT_TRUE(journal.empty());

    Form empty(nullptr, &skin.properties, L"Empty");
    OpenPanel bare(&empty, L"Box", skinner::SOURCE_FORM);
    Probe below(&empty, L"", journal, skinner::SOURCE_NONE);
    // Covers the tested point and stands behind the panel, so it gets the press only if the panel
    // lets it through.
    below.set_rect(Point(0, 0), Point(100, 40));
    EXPECT_FALSE(bare.hit_test(Point(50, 20))) << "no background, no children";
    SendMessageW(empty.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(50, 20));
    // Without a background a panel is no obstacle: the press reaches the control behind it.
    EXPECT_EQ(empty.get_capture(), &below);
}

TEST_P(TreeTest, TheTemplatesBackgroundReplacesThePanelsAndChildrenFollowTheirAnchors) {
    Form form(nullptr, &skin.properties, L"Outer");
    OpenPanel box(&form, L"Box", skinner::SOURCE_FORM);
    Control* y = box.get_inner().find_control(L"Y");
    EXPECT_EQ(y->get_position(), Point(90, 0)) << "in form coordinates";
    BackBuffer pixels(form);
    EXPECT_EQ(pixels.pixel(75, 30), green) << "the template's background";
    // Moved by hand, then laid out again by the panel's unchanged rectangle.
    y->set_rect(Point(0, 50), Point(5, 5));
    // Setting the rectangle the panel already has must still lay out its children, which brings Y
    // back to its anchored place.
    box.set_rect(box.get_position(), box.get_size());
    EXPECT_EQ(y->get_position(), Point(90, 0));
    // The panel's right edge is now 40 + 120 = 160. Y hangs on the far side and lands 50 before
    // it, at x = 110, while X stays at the panel's top left corner, (40, 10).
    box.set_rect(Point(40, 10), Point(120, 40));
    EXPECT_EQ(y->get_position(), Point(110, 10)) << "MAX_SIDE";
    EXPECT_EQ(box.get_inner().find_control(L"X")->get_position(), Point(40, 10));
}

// Disabling must not leave a control pressed, as the release will not be delivered any more. The
// form ends the press itself at the last position it knows, (22, 132) from the move, and ends
// button3 too although it was never down. The real release at (23, 133) then adds nothing to the
// journal.
TEST_P(TreeTest, DisablingAContainerEndsAHeldStylus) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Main");
    Probe a(&form, L"A", journal);
    form.on_button_down(Point(20, 130), false);
    form.on_context_down(Point(21, 131), false);
    form.on_mouse_move(Point(22, 132));
    form.set_enabled(false);
    form.on_button_up(Point(23, 133), false);
    EXPECT_EQ(journal, (Journal{L"A enter", L"A down 20 130", L"A context down 21 131", L"A leave",
                                L"A up 22 132", L"A button3 up 22 132", L"A context up 22 132", L"A disabled"}));
    EXPECT_EQ(form.get_capture(), nullptr);
}

// The first press captures A, so the second channel's press at (60, 130) goes to A as well, though
// that point is outside its rectangle. The capture ends when the last held channel is released,
// not with the first release.
TEST_P(TreeTest, TwoChannelsHoldOneChildUntilBothAreUp) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Main");
    Probe a(&form, L"A", journal), b(&form, L"B", journal);
    form.on_button_down(Point(20, 130), false);
    form.on_context_down(Point(60, 130), false);
    form.on_button_up(Point(60, 130), false);
    EXPECT_EQ(form.get_capture(), &a);
    form.on_context_up(Point(60, 130), false);
    EXPECT_EQ(form.get_capture(), nullptr);
    EXPECT_EQ(journal, (Journal{L"A enter", L"A down 20 130", L"A context down 60 130", L"A up 60 130",
                                L"A context up 60 130"}));
    // A disabled child over an enabled one (A, made first, is tried first): nothing is pressed.
    b.set_rect(a.get_position(), a.get_size());
    a.set_enabled(false);
    // Drops the entry that disabling A has just written, so what follows stems from the press
    // alone.
    journal.clear();
    form.on_button_down(Point(20, 130), false);
    // A disabled control still covers what is behind it: the press is not handed on to B. A was
    // still hovered from before, so the press ends that with a single leave.
    EXPECT_EQ(form.get_capture(), nullptr);
    EXPECT_EQ(form.get_hover(), nullptr);
    EXPECT_EQ(journal, Journal{L"A leave"});
}

// The position and size given to paint choose which children are drawn; they do not cut the
// drawing. The clip of one pixel at (69, 49), the last one of Red, therefore still gives a red
// pixel at (40, 20). The canvas itself spans the whole surface.
TEST_P(TreeTest, PaintingSkipsChildrenOutsideTheClip) {
    Form form(nullptr, &skin.properties, L"Main");
    TestSurface surface(240, 266, 0);
    skinner::Canvas canvas(surface.dc(), Point(0, 0), Point(240, 266));
    // Red is [10, 70) x [10, 50): a clip that ends at x = 10 only touches it.
    const struct { Point position, size; bool painted; } cases[] = {
        {Point(0, 0), Point(10, 100), false},  {Point(0, 0), Point(11, 100), true}, {Point(70, 0), Point(10, 100), false},
        {Point(69, 49), Point(1, 1), true},    {Point(0, 50), Point(240, 5), false},
    };
    for (const auto& c : cases) {
        surface.fill(0);
        form.paint(canvas, c.position, c.size);
        EXPECT_EQ(surface.pixel(40, 20) == red, c.painted) << to_text(c.position) << " " << to_text(c.size);
    }
}

// Case and blanks count in the name of a kind, and a name that is not registered gives null. This
// is a plain TEST, so it sets up its own device and skin.
TEST(AutoControls, KindsAreComparedExactly) {
    OnDevice device(device::Profile::smartphone());
    TestSkin skin;
    Form form(nullptr, &skin.properties, L"Bare");
    for (const wchar_t* kind : {L"auto.Picture", L"Auto.Picture ", L"Auto.frame", L"Auto.Button ", L"Grid", L""}) {
        EXPECT_EQ(skinner::create_auto_control(kind, &form, L"A", skinner::SOURCE_FORM), nullptr) << kind;
    }
    // Declared after the form, so the control is deleted while its container still exists.
    std::unique_ptr<Control> made(skinner::create_auto_control(L"Auto.Picture", &form, L"A", skinner::SOURCE_FORM));
    EXPECT_NE(dynamic_cast<skinner::ControlPicture*>(made.get()), nullptr);
    EXPECT_EQ(form.find_control(L"A"), made.get());
    // The new control is made before reset deletes the old one, so for a moment A and B are both
    // in the form.
    made.reset(skinner::create_auto_control(L"Auto.Frame", &form, L"B", skinner::SOURCE_FORM));
    EXPECT_NE(dynamic_cast<skinner::ControlFrame*>(made.get()), nullptr);
    // Emptied first this time: the next control has the id B as well, and two controls of one id
    // would otherwise exist together for a moment.
    made.reset();
    made.reset(skinner::create_auto_control(L"Auto.Button", &form, L"B", skinner::SOURCE_FORM));
    EXPECT_NE(dynamic_cast<skinner::ControlButton*>(made.get()), nullptr);
}

TEST(PictureControl, ScalesDownToFitAndAligns) {
    using skinner::HAlignment;
    using skinner::VAlignment;
    // The area is 40 x 40 at (10, 20). A picture of 100 x 50 shrinks by 40/100 to 40 x 20 and is
    // centred at y = 20 + (40 - 20) / 2 = 30. One of 30 x 20 fits and is not enlarged. For 80 x 3
    // the height of 1.5 is cut to 1, and y = 20 + 39 / 2 = 39 in whole numbers.
    const struct { Point picture; HAlignment h; VAlignment v; Point position, size; } cases[] = {
        {Point(100, 50), skinner::CENTER_ALIGNED, skinner::VCENTER, Point(10, 30), Point(40, 20)},
        {Point(30, 20), skinner::CENTER_ALIGNED, skinner::VCENTER, Point(15, 30), Point(30, 20)},
        {Point(30, 20), skinner::RIGHT, skinner::BOTTOM, Point(20, 40), Point(30, 20)},
        {Point(30, 20), skinner::LEFT, skinner::TOP, Point(10, 20), Point(30, 20)},
        {Point(50, 200), skinner::CENTER_ALIGNED, skinner::VCENTER, Point(25, 20), Point(10, 40)},
        {Point(80, 3), skinner::CENTER_ALIGNED, skinner::VCENTER, Point(10, 39), Point(40, 1)},
    };
    for (const auto& c : cases) {
        Point position, size;
        skinner::ControlPicture::place(c.picture, Point(10, 20), Point(40, 40), c.h, c.v, position, size);
        EXPECT_EQ(position, c.position) << to_text(c.picture) << " " << c.h << c.v;
        EXPECT_EQ(size, c.size) << to_text(c.picture) << " " << c.h << c.v;
    }
}

TEST_P(TreeTest, APictureSetByCodeSurvivesAReloadAndAlwaysRepaints) {
    Form form(nullptr, &skin.properties, L"Main");
    skinner::ControlPicture picture(&form, L"A", skinner::SOURCE_FORM);
    // A picture is mere decoration: it takes neither the focus nor a press, although the tested
    // point lies within its rectangle.
    EXPECT_FALSE(picture.want_focus());
    EXPECT_FALSE(picture.hit_test(Point(15, 125)));
    const skinner::Picture red_picture(skin.folder.file(L"forms.skin"), L"red", false);
    picture.set_picture(red_picture);
    BackBuffer first(form);
    // The picture starts at 10 + (30 - 4) / 2 = 23 across and 120 + 13 = 133 down, so (25, 135)
    // falls inside its four pixels.
    EXPECT_EQ(first.pixel(25, 135), red) << "a 4 x 4 picture centred in 30 x 30";
    // Set again on purpose: the control does not skip an equal picture, and the dirty area is its
    // whole rectangle, not just the part the picture covers.
    picture.set_picture(red_picture);
    EXPECT_EQ(form.get_impl().get_dirty_origin(), Point(10, 120)) << "the same picture still repaints";
    EXPECT_EQ(form.get_impl().get_dirty_size(), Point(30, 30));
    // Called directly, so the reload is complete on return and no message loop is needed. The
    // picture came from code and not from the section, so reading the section again must not drop
    // it.
    form.reload();
    EXPECT_NE(picture.get_picture().rep(), nullptr);
    BackBuffer after(form);
    EXPECT_EQ(after.pixel(25, 135), red);
}

TEST_P(TreeTest, AutoScrollingPanelsChooseTheirBars) {
    Form form(nullptr, &skin.properties, L"Scroll");
    skinner::ControlPanelAutoScroll plain(&form, L"Plain", skinner::SOURCE_FORM);
    Journal journal;
    Probe content(&form, L"", journal, skinner::SOURCE_NONE);
    // The panel offers 200 x 200 and a bar takes 10. Content of 195 x 300 is too high; the
    // vertical bar leaves 190 across, which is now too narrow for 195, so the second bar follows.
    // Content of 205 x 195 gets there the other way round. Content of 100 x 300 still fits beside
    // its one bar, and 195 x 195 needs none.
    const struct { Point content; Point client; bool vertical, horizontal; } cases[] = {
        {Point(100, 300), Point(190, 200), true, false},
        {Point(195, 300), Point(190, 190), true, true},
        {Point(205, 195), Point(190, 190), true, true},
        {Point(195, 195), Point(200, 200), false, false},
        {Point(205, 100), Point(200, 190), false, true},
    };
    for (const auto& c : cases) {
        plain.layout_content(&content, c.content);
        plain.place_scrollbars();
        // The content control is given the size of the client area that is left, not the size
        // asked for, so its size reveals the result of the layout.
        EXPECT_EQ(content.get_size(), c.client) << to_text(c.content);
        EXPECT_EQ(plain.get_vertical_bar().get_visible_flag(), c.vertical) << to_text(c.content);
        EXPECT_EQ(plain.get_horizontal_bar().get_visible_flag(), c.horizontal) << to_text(c.content);
    }
    plain.layout_content(&content, Point(100, 300));
    plain.place_scrollbars();
    EXPECT_EQ(plain.get_vertical_bar().get_position(), Point(190, 0));
    // With one bar alone it runs along the full height; no corner is kept free for the other.
    EXPECT_EQ(plain.get_vertical_bar().get_size(), Point(10, 200));
    EXPECT_FALSE(plain.get_vertical_bar().want_focus());
    BackBuffer pixels(form);
    EXPECT_EQ(pixels.pixel(195, 100), blue) << "the bar of the style";

    skinner::ControlPanelAutoScroll framed(&form, L"Framed", skinner::SOURCE_FORM);
    framed.layout_content(&content, Point(500, 500));
    framed.place_scrollbars();
    // Client 194 x 192 inside the borders, less 1 + 2 + 8 across and 1 + 2 + 6 down.
    EXPECT_EQ(content.get_position(), Point(2, 3));
    EXPECT_EQ(content.get_size(), Point(183, 183));
    // A bar stands 1 beyond the client, at 2 + 183 + 1 = 186 across, and is shorter than the
    // client by its end margins, 183 - 1 - 2 = 180.
    EXPECT_EQ(framed.get_vertical_bar().get_position(), Point(2 + 183 + 1, 3 + 1));
    EXPECT_EQ(framed.get_vertical_bar().get_size(), Point(8, 183 - 1 - 2));
    EXPECT_EQ(framed.get_horizontal_bar().get_position(), Point(2 + 1, 3 + 183 + 1));
    EXPECT_EQ(framed.get_horizontal_bar().get_size(), Point(183 - 1 - 2, 6));
    // Smaller than its margins: negative, so both bars, and passed on.
    framed.set_rect(Point(0, 0), Point(4, 4));
    // Across, 4 less 6 of borders is -2, less 11 for the bar gives -13; down, 4 less 8 is -4, less
    // 9 gives -13. Even content of size 0 is larger than these. The size is already set here,
    // without place_scrollbars.
    framed.layout_content(&content, Point(0, 0));
    EXPECT_EQ(content.get_size(), Point(-13, -13));
}

namespace {

// Checks two string properties that only code may set.
class StringChecker : public Probe {
public:
    // The checks run in the constructor, so they fall into the time when the tree is still being
    // built. Their order matters: the one box that the test expects names Mode, the property
    // checked first.
    StringChecker(skinner::Container* parent, Journal& journal) : Probe(parent, L"strYes", journal) {
        check_unsupported_string(L"Mode");
        check_unsupported_string(L"Other");
        check_unsupported_string(L"Missing");
    }
};

// The end of the event chain: the form's owner.
class Recorder : public skinner::Listener {
public:
    // Writes down the sender's id, which shows whether the original control is still named after
    // the event has passed through the panels.
    void on_control_event(Control* sender, const skinner::ClickEvent& event) override {
        events.push_back(sender->get_id() + L" " + skinner::to_text(event.point));
    }
    void on_child_focused() override { events.push_back(L"child focused"); }
    void on_menu_item_click_broadcast(const std::wstring& id) override { events.push_back(L"menu " + id); }

    Journal events;

protected:
    // Null ends the chain, so an event goes no further than this object.
    Listener* next_listener() const override { return nullptr; }
};

}

TEST_P(TreeTest, AStringPropertyOnlyCodeMaySetIsReportedOnce) {
    Journal journal;
    BoxAnswerer answerer;
    Form form(nullptr, &skin.properties, L"Strings");
    StringChecker checker(&form, journal);
    ASSERT_TRUE(MessageLoop::run_until([&] { return !answerer.texts.empty(); }));
    // Keeps the loop running after the first box, so that another one would be noticed.
    MessageLoop::run_for(100);
    EXPECT_EQ(answerer.texts, std::vector<std::wstring>{L"Form {Strings}\nControl {strYes}\nString Property {Mode}\n"});
}

TEST_P(TreeTest, EventsTravelUpThroughPanelsToTheFormsOwner) {
    // Declared before the form that points to it, so it outlives the form.
    Recorder owner;
    Form form(nullptr, &skin.properties, L"Outer", &owner);
    OpenPanel box(&form, L"Box", skinner::SOURCE_FORM);
    Control* y = box.get_inner().find_control(L"Y");
    // Y stands at (90, 0) and is 20 x 20, so its middle is (100, 10). The owner receives this
    // point unchanged, in form coordinates, with Y and not the panel as the sender.
    y->on_control_event(y, skinner::ClickEvent{false, y->get_position() + y->get_size() / 2.0});
    form.on_menu_item_click_broadcast(L"MenuNew");
    // A plain control passes no focus event on; a panel turns one into a
    // focus of its own, which goes up the chain as the focus of a child.
    Journal journal;
    Probe plain(&box.get_inner(), L"", journal, skinner::SOURCE_NONE);
    // The owner's list below is still without a focus entry, which shows that the plain control
    // has kept the event to itself.
    plain.on_child_focused();
    EXPECT_EQ(owner.events, (Journal{L"Y 100 10", L"menu MenuNew"}));
    // The focus is set on each level on the way up: the inner container focuses Y, the form
    // focuses the panel, and the owner is told once.
    y->on_child_focused();
    EXPECT_EQ(form.get_focused_control(), &box);
    EXPECT_EQ(box.get_inner().get_focused_control(), y);
    EXPECT_EQ(owner.events, (Journal{L"Y 100 10", L"menu MenuNew", L"child focused"}));
}

TEST_P(TreeTest, AnInputMethodResultWithoutTextOffersNone) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Bare");
    Probe a(&form, L"A", journal);
    form.set_focus(true);
    // Drops whatever taking the focus has written; the control must be focused, as it would be the
    // one to receive the text.
    journal.clear();
    // The flag announces a result string, but no composition is going on, so the text fetched for
    // it is empty. The message is answered with 1 and the control hears nothing.
    EXPECT_EQ(SendMessageW(form.get_window(), WM_IME_COMPOSITION, 0, GCS_RESULTSTR), 1);
    EXPECT_TRUE(journal.empty());
}

// What a control is told about is its effective state, its own flag combined with the state of its
// container. Entries start with a blank because the probes have an empty id.
TEST_P(TreeTest, AControlFollowsItsContainersVisibilityAndEnabledStateByItsOwnFlags) {
    Journal journal;
    Form form(nullptr, &skin.properties, L"Outer");
    OpenPanel box(&form, L"Box", skinner::SOURCE_FORM);
    Probe inside(&box.get_inner(), L"", journal, skinner::SOURCE_NONE);
    Probe off(&box.get_inner(), L"", journal, skinner::SOURCE_NONE);
    // Both flags of this probe are off before the journal is cleared. It shares the journal, so a
    // wrong notice to it would show up as a doubled entry.
    off.set_visible(false);
    off.set_enabled(false);
    journal.clear();
    box.set_visible(false);
    EXPECT_FALSE(inside.is_visible());
    // Turns the own flag off and on again while the panel is hidden. The probe is invisible
    // throughout, so neither step is reported, but the flag must end up on for the panel to bring
    // the probe back.
    inside.set_visible(false);
    inside.set_visible(true);
    EXPECT_EQ(journal, Journal{L" hidden"}) << "no change of the effective state while the panel is hidden";
    box.set_visible(true);
    box.set_enabled(false);
    EXPECT_FALSE(inside.is_enabled());
    box.set_enabled(true);
    EXPECT_EQ(journal, (Journal{L" hidden", L" shown", L" disabled", L" enabled"})) << "a control whose own flag is off is not told";
}
