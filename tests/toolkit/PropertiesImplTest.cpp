/*
 * Loads small skins written to a temporary folder and asks PropertiesImpl which form variant it
 * chose, how it scales values and when it is invalid. The device profile has to be in place before
 * a skin is constructed, because screen size, work area and device kind decide the variant and the
 * scale. Each variant carries an Id, which chosen() reads back to tell which one won.
 */
#include <gtest/gtest.h>

#include "skinner/platform/Platform.h"
#include "skinner/skin/PropertiesImpl.h"
#include "support/SimulatedDevice.h"
#include "support/SkinSources.h"
#include "support/TempFolder.h"

using namespace skinner;

namespace {

// A device of its own for each case; the device tests ask the profile anew.
struct OnDevice {
    // Constructed before the constructor's body and destroyed after the destructor's, so both
    // resets run while this device exists.
    SimulatedDevice device;
    explicit OnDevice(const device::Profile& profile) : device(profile) { reset_device_tests(); }
    ~OnDevice() { reset_device_tests(); }
};

// The chosen variant of the form, by its "Id" property; 0 when none fits.
int chosen(PropertiesImpl& skin, const std::wstring& form) {
    if (!skin.has_form(form)) return 0;
    // Differs from the 0 of "none fits" and from the Ids in the table, so a value that was never
    // read cannot pass for a result.
    int id = -1;
    skin.read_int(skin.find_form_node(form), L"Id", id);
    return id;
}

}

TEST(PropertiesImpl, ChoosesTheWidestThenTallestFittingVariant) {
    // Width is compared before height: 220 x 100 beats 200 x 260 although its area is smaller. A
    // variant must first fit: on the 240 x 348 Smartphone a height of 320 exceeds the 294 between
    // the bars, but with Fullscreen it is held against 348 and wins. In the last row the scale is
    // 2 and the area 480 x 532, so 266 doubles to exactly 532 and fits, while 267 gives 534 and
    // does not.
    const struct {
        const char* name;
        device::Profile profile;
        const char* forms;
        int id;
    } cases[] = {
        // A Smartphone of 240 x 348 has a work area of 240 x 294.
        {"only the shorter fits", device::Profile::smartphone(240, 348),
         "form MainA\nint Id 1\npoint Size 240 320\nend\nform MainB\nint Id 2\npoint Size 240 294\nend\n", 2},
        {"full screen measured against the screen", device::Profile::smartphone(240, 348),
         "form MainA\nint Id 1\npoint Size 240 320\nint Fullscreen 1\nend\nform MainB\nint Id 2\npoint Size 240 294\nend\n", 1},
        {"wider wins over taller", device::Profile::smartphone(240, 320),
         "form MainA\nint Id 1\npoint Size 200 260\nend\nform MainB\nint Id 2\npoint Size 220 100\nend\n", 2},
        // Pre-order of the balanced tree of MainA, MainB, MainC: B, A, C.
        {"equal sizes: the last met in pre-order", device::Profile::smartphone(240, 320),
         "form MainA\nint Id 1\npoint Size 200 200\nend\nform MainB\nint Id 2\npoint Size 200 200\nend\n"
         "form MainC\nint Id 3\npoint Size 200 200\nend\n", 3},
        {"equal sizes met B then A", device::Profile::smartphone(240, 320),
         "form MainA\nint Id 1\npoint Size 200 200\nend\nform MainB\nint Id 2\npoint Size 200 200\nend\n", 1},
        {"Smartphone variant on a Pocket PC", device::Profile::pocket_pc(5),
         "form MainA\nint Id 1\npoint Size 240 200\nstring Devices S\nend\nform MainB\nint Id 2\npoint Size 100 100\nend\n", 2},
        {"both letters serve a Pocket PC", device::Profile::pocket_pc(5),
         "form MainA\nint Id 1\npoint Size 240 200\nstring Devices SP\nend\nform MainB\nint Id 2\npoint Size 100 100\nend\n", 1},
        {"a name that begins with the form's is a variant", device::Profile::smartphone(240, 320),
         "form Main\nint Id 1\npoint Size 100 100\nend\nform MainMenu\nint Id 2\npoint Size 200 100\nend\n", 2},
        {"a variant without a size fits", device::Profile::smartphone(240, 320),
         "form Main\nint Id 1\nend\nform Other\nint Id 2\nend\n", 1},
        {"nothing fits", device::Profile::smartphone(240, 320),
         "form Main\nint Id 1\npoint Size 241 100\nend\n", 0},
        // 480 x 640 shows a 240 x 320 skin at scale 2: sizes double.
        {"sizes are scaled", device::Profile::smartphone(480, 640),
         "screen 240 320\nform MainA\nint Id 1\npoint Size 240 266\nend\nform MainB\nint Id 2\npoint Size 240 267\nend\n", 1},
    };
    for (const auto& c : cases) {
        // Has to come before get_screen_size and the skin below, which both depend on the device
        // of this row.
        OnDevice on(c.profile);
        TempFolder folder;
        std::wstring path = skin_sources::write_skin(folder, L"variants.skin", std::string("kind k\n") + c.forms);
        PropertiesImpl skin(path, get_screen_size());
        // Without this a skin that failed to load could look like the "nothing fits" row, since
        // both end in 0.
        ASSERT_TRUE(skin.valid()) << c.name;
        EXPECT_EQ(chosen(skin, L"Main"), c.id) << c.name;
    }
}

// The 240 x 320 skin doubles on 480 x 640. Position 3 -4 becomes 6 -8, with the sign kept, and
// Height 3 stays 3 because read_int gives the number as written.
TEST(PropertiesImpl, PointsScaleAndIntegersDoNot) {
    OnDevice on(device::Profile::smartphone(480, 640));
    TempFolder folder;
    std::wstring path = skin_sources::write_skin(
        folder, L"scaled.skin",
        "kind k\nscreen 240 320\nform Main\ncontrol Ok Auto.Button\npoint Position 3 -4\nint Height 3\nend\nend\n"
        "style Auto.Button\npoint Size 10 20\nend\n");
    PropertiesImpl skin(path, get_screen_size());
    ASSERT_TRUE(skin.valid());
    EXPECT_EQ(skin.scale(), 2);
    SkinNode ok = skin.find_node(L"Main", L"Ok");
    Point position;
    ASSERT_TRUE(skin.read_point(ok, L"Position", position));
    EXPECT_EQ(position, Point(6, -8));
    int height = 0;
    ASSERT_TRUE(skin.read_int(ok, L"Height", height));
    EXPECT_EQ(height, 3);
    Point size;
    // An empty form name makes the second name a kind, so this finds the style section and not a
    // control.
    ASSERT_TRUE(skin.read_point(skin.find_node(L"", L"Auto.Button"), L"Size", size));
    EXPECT_EQ(size, Point(20, 40));
    EXPECT_EQ(skin.find_node(L"", L""), 0u) << "an empty kind name is no section and no report";
    EXPECT_TRUE(skin.has_control(L"Main", L"Ok"));
    // This lookup and the next one fail on purpose; the question asked before them is then
    // repeated and must get the same answer.
    EXPECT_FALSE(skin.has_control(L"Main", L"Cancel"));
    EXPECT_FALSE(skin.has_kind(L"Auto.Frame"));
    EXPECT_TRUE(skin.has_control(L"Main", L"Ok")) << "a failed lookup leaves the caches sound";
}

TEST(PropertiesImpl, UnreadableSkinsAreInvalid) {
    OnDevice on(device::Profile::smartphone());
    TempFolder folder;
    // The file exists and can be opened, so it is the content that makes this skin invalid; the
    // missing file below covers the other case.
    folder.write(L"garbage.skin", "not a skin at all");
    EXPECT_FALSE(PropertiesImpl(folder.file(L"garbage.skin"), get_screen_size()).valid());
    EXPECT_FALSE(PropertiesImpl(folder.file(L"missing.skin"), get_screen_size()).valid());
    // A skin that was never loaded must still answer questions: no header and no form.
    PropertiesImpl empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_EQ(empty.header(), nullptr);
    EXPECT_FALSE(empty.has_form(L"Main"));
}
