#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "FormFixture.h"
#include "skinner/forms/Form.h"

using namespace form_test;
using skinner::Form;
using skinner::Point;

namespace {

// The window's rectangle: position and size.
struct Placed {
    Point position, size;
};

Placed placed(const Form& form) {
    RECT rect{};
    GetWindowRect(form.get_window(), &rect);
    return Placed{Point(rect.left, rect.top), Point(rect.right - rect.left, rect.bottom - rect.top)};
}

// A skin whose form "F" has the design size and the placement lines.
std::string skin_text(const Point& size, const std::string& lines) {
    return "kind \"Telvaro_2.0\"\nscreen 240 320\n"
           "form Parent\n  point Size 220 200\n  int StartPosition 6\nend\n"
           "form F\n  point Size " + std::to_string(size.x) + " " + std::to_string(size.y) + "\n" + lines + "end\n";
}

}

// On a Pocket PC with a 240 x 320 screen and the input panel down the work
// area is (0, 26) with size (240, 268). (A skin's variant larger than the
// work area is never chosen, so no form here is larger than its area.)
TEST(FormPlacement, FollowsTheModesOfEachAxis) {
    OnDevice device(device::Profile::pocket_pc(5));
    const struct { const char* lines; Point min; bool with_parent; Point position, size; } cases[] = {
        {"  int StartPosition 1\n", Point(200, 100), false, Point(20, 110), Point(200, 100)},
        {"  int StartPositionX 3\n  int StartPositionY 3\n", Point(100, 50), false, Point(0, 26), Point(240, 268)},
        {"  int StartPosition 2\n", Point(200, 100), false, Point(20, 110), Point(200, 100)},
        {"  int StartPosition 2\n", Point(100, 60), true, Point(70, 110), Point(100, 60)},
        {"  int StartPosition 0\n  point Position 5 7\n", Point(100, 60), false, Point(5, 7), Point(100, 60)},
        {"  int StartPosition 4\n  int StartPositionY 5\n", Point(100, 50), false, Point(0, 244), Point(100, 50)},
        {"  int StartPosition 5\n", Point(100, 50), false, Point(140, 244), Point(100, 50)},
        // Nothing happens with 6 on either axis.
        {"  int StartPositionX 1\n  int StartPositionY 6\n", Point(100, 50), false, Point(0, 0), Point(0, 0)},
        {"  int StartPositionX 6\n", Point(100, 50), false, Point(0, 0), Point(0, 0)},
        // Another mode keeps the position and grows to the minimum.
        {"  int StartPosition 9\n", Point(100, 50), false, Point(0, 0), Point(100, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        TempFolder folder;
        skinner::Properties skin;
        ASSERT_TRUE(skin.load_checked_skin(skin_sources::write_skin(folder, L"p.skin", skin_text(c.min, c.lines)), Point(240, 320), {}));
        std::unique_ptr<Form> parent;
        if (c.with_parent) {
            parent = std::make_unique<Form>(nullptr, &skin, L"Parent");
            parent->move(Point(10, 40), Point(220, 200));
        }
        Form form(parent.get(), &skin, L"F");
        EXPECT_EQ(placed(form).position, c.position);
        EXPECT_EQ(placed(form).size, c.size);
    }
}

TEST(FormPlacement, AFormWithoutADesignSizeKeepsItsWindow) {
    OnDevice device(device::Profile::pocket_pc(5));
    TestSkin skin;
    Form form(nullptr, &skin.properties, L"Bare");
    SendMessageW(form.get_window(), WM_SETTINGCHANGE, 224, 0);
    EXPECT_EQ(placed(form).position, Point(0, 0));
    EXPECT_EQ(placed(form).size, Point(0, 0)) << "as it was made";
}

TEST(FormPlacement, ARaisedInputPanelShortensTheWorkArea) {
    device::Profile profile = device::Profile::pocket_pc(5);
    profile.input_panel_up = true;
    OnDevice device(profile);
    TempFolder folder;
    skinner::Properties skin;
    ASSERT_TRUE(skin.load_checked_skin(
        skin_sources::write_skin(folder, L"p.skin", skin_text(Point(100, 50), "  int StartPosition 5\n")), Point(240, 320), {}));
    Form form(nullptr, &skin, L"F");
    // The panel begins at 214.
    EXPECT_EQ(placed(form).position, Point(140, 214 - 50));
}
