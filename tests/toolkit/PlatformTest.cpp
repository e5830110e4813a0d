/*
 * Asks the platform layer about keys, device kind, soft keys, screen, work area, input panel and
 * modifier keys, and compares the answers with tables. Where the device matters, an OnDevice puts
 * a profile in place first and the skinner functions are asked afterwards. The device kind is
 * remembered between questions, so a change of platform type shows only after reset_device_tests,
 * while the screen size follows the profile at once. The modifier test works on the keyboard state
 * through SendInput and uses no profile.
 */
#include <gtest/gtest.h>

#include "device/InputPanel.h"
#include "device/Profile.h"
#include "skinner/platform/Platform.h"
#include "support/SimulatedDevice.h"

namespace {

// A simulated device with the given profile, and the device tests asked afresh.
class OnDevice : public SimulatedDevice {
public:
    // The base class is constructed first, so the profile is in place before the remembered
    // answers are dropped. The next question then reads this profile and not the one of an earlier
    // row.
    explicit OnDevice(const device::Profile& profile) : SimulatedDevice(profile) { skinner::reset_device_tests(); }
    // Drops what was learned from this profile, so a later test does not inherit its device kind.
    ~OnDevice() { skinner::reset_device_tests(); }
};

device::Profile with_type(const wchar_t* type) {
    device::Profile profile;
    profile.platform_type = type;
    return profile;
}

}

// Letters run on from 20 and digits from 46: 'Q' is 20 + 16 = 36 and '7' is 46 + 7 = 53. '@', '['
// and '/' lie just outside those two ranges and must give 0, as must the number pad. 0x10041 has
// the low bits of 'A', so a key cut to 16 bits would wrongly give 20.
TEST(TranslateKey, FollowsTheKeyTable) {
    const struct { unsigned virtual_key; int code; } cases[] = {
        {VK_SHIFT, 1},   {VK_CONTROL, 2}, {VK_MENU, 3},    {VK_LEFT, 4},   {VK_RIGHT, 5},   {VK_UP, 6},
        {VK_DOWN, 7},    {VK_ESCAPE, 8},  {VK_RETURN, 9},  {VK_SPACE, 10}, {VK_BACK, 11},   {VK_DELETE, 12},
        {VK_INSERT, 13}, {VK_HOME, 14},   {VK_END, 15},    {VK_NEXT, 16},  {VK_PRIOR, 17},  {VK_TAB, 18},
        {VK_APPS, 19},   {'A', 20},       {'Q', 36},       {'Z', 45},      {'0', 46},       {'7', 53},
        {'9', 55},       {VK_F3, 56},     {VK_F4, 57},     {VK_F1, 0},     {VK_F2, 0},      {VK_F5, 0},
        {VK_NUMPAD5, 0}, {VK_NUMPAD0, 0}, {VK_OEM_1, 0},   {'@', 0},       {'[', 0},        {'/', 0},
        {0, 0},          {256, 0},        {0x10041, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(skinner::translate_key(c.virtual_key), c.code) << c.virtual_key;
    EXPECT_EQ(skinner::key_enter(), 9);
}

// "Smartphone2" and " smartphone" show that the whole text has to match: neither a common
// beginning nor a leading space is forgiven.
TEST(DeviceKind, ComesFromThePlatformTypeInAnyLetterCase) {
    const struct { const wchar_t* type; bool smartphone; } cases[] = {
        {L"SmartPhone", true}, {L"smartphone", true}, {L"SMARTPHONE", true},
        {L"PocketPC", false},  {L"Smartphone2", false}, {L" smartphone", false}, {L"", false},
    };
    for (const auto& c : cases) {
        // Made anew for each row, because the kind found for the row before would otherwise be
        // remembered.
        OnDevice device(with_type(c.type));
        EXPECT_EQ(static_capability_is_smartphone(), c.smartphone) << c.type;
    }
}

TEST(DeviceKind, IsAskedOncePerProcess) {
    OnDevice device(device::Profile::smartphone());
    EXPECT_TRUE(static_capability_is_smartphone());
    EXPECT_TRUE(skinner::has_soft_key_shell());
    // Replaces the profile without a reset, so the two answers below can only come from memory.
    // They turn false after the reset, since this Pocket PC has OS 4.
    device::write_profile(device::Profile::pocket_pc(4));
    EXPECT_TRUE(static_capability_is_smartphone());
    EXPECT_TRUE(skinner::has_soft_key_shell());
    skinner::reset_device_tests();
    EXPECT_FALSE(static_capability_is_smartphone());
    EXPECT_FALSE(skinner::has_soft_key_shell());
}

TEST(SoftKeyShell, OnSmartphonesAndPocketPcsWithOs5) {
    // The OS version counts on a Pocket PC only: a Smartphone with major version 3 still has soft
    // keys, while a Pocket PC needs 5 or more.
    const struct { device::Profile profile; bool soft_keys; } cases[] = {
        {device::Profile::smartphone(), true},
        {[] { device::Profile p = device::Profile::smartphone(); p.os_major = 3; return p; }(), true},
        {device::Profile::pocket_pc(4), false},
        {device::Profile::pocket_pc(5), true},
        {device::Profile::pocket_pc(6), true},
        {device::Profile::pocket_pc(0), false},
    };
    for (const auto& c : cases) {
        OnDevice device(c.profile);
        EXPECT_EQ(skinner::has_soft_key_shell(), c.soft_keys) << c.profile.platform_type << c.profile.os_major;
    }
}

TEST(WorkArea, LeavesRoomForTheBarsOfEachDeviceKind) {
    // In these rows the bars take the same height above and below: on the 240 x 320 Smartphone 320
    // - 27 - 27 leaves 266, and on the Pocket PC of that size 320 - 26 - 26 leaves 268. The 320 x
    // 240 Smartphone has no bars at all.
    const struct { device::Profile profile; skinner::Point origin, size; } cases[] = {
        {device::Profile::smartphone(176, 220), {0, 20}, {176, 180}},
        {device::Profile::smartphone(240, 320), {0, 27}, {240, 266}},
        {device::Profile::smartphone(320, 240), {0, 0}, {320, 240}},
        {device::Profile::smartphone(352, 416), {0, 40}, {352, 336}},
        {device::Profile::smartphone(480, 640), {0, 54}, {480, 532}},
        {device::Profile::pocket_pc(5, 240, 320), {0, 26}, {240, 268}},
        {device::Profile::pocket_pc(4, 320, 240), {0, 26}, {320, 188}},
        {device::Profile::pocket_pc(5, 480, 640), {0, 52}, {480, 536}},
        {device::Profile::pocket_pc(5, 640, 480), {0, 52}, {640, 376}},
    };
    for (const auto& c : cases) {
        OnDevice device(c.profile);
        EXPECT_EQ(skinner::get_screen_size(), (skinner::Point{c.profile.screen_width, c.profile.screen_height}));
        // No row raises the panel, so asking with or without it must give the same area.
        for (bool with_input_panel : {false, true}) {
            // Starts from values no row expects, so an output that was never written is noticed.
            skinner::Point origin{-1, -1}, size{-1, -1};
            skinner::get_work_area(origin, size, with_input_panel);
            EXPECT_EQ(origin, c.origin) << c.profile.screen_width << " x " << c.profile.screen_height;
            EXPECT_EQ(size, c.size) << c.profile.screen_width << " x " << c.profile.screen_height;
        }
    }
}

TEST(WorkArea, EndsAtARaisedInputPanelOnlyOnAPocketPc) {
    device::Profile pocket_pc = device::Profile::pocket_pc(5);
    pocket_pc.input_panel_up = true;
    pocket_pc.input_panel = device::Rect{0, 188, 240, 268};
    // A copy that differs in platform type only, so the raised panel is ignored because of the
    // device kind and nothing else. The Pocket PC area ends at the panel's top: 188 - 26 = 162.
    device::Profile smartphone = pocket_pc;
    smartphone.platform_type = device::smartphone_platform;
    const struct { device::Profile profile; skinner::Point with_panel; } cases[] = {
        {pocket_pc, {240, 162}},
        {smartphone, {240, 266}},
    };
    for (const auto& c : cases) {
        OnDevice device(c.profile);
        skinner::Point origin, size;
        skinner::get_work_area(origin, size, true);
        EXPECT_EQ(size, c.with_panel) << c.profile.platform_type;
        // The panel is still up here; the false argument alone brings back the height between the
        // bars.
        skinner::get_work_area(origin, size, false);
        EXPECT_EQ(size.y, c.profile.platform_type == pocket_pc.platform_type ? 268 : 266);
    }
}

TEST(WorkArea, FollowsTheScreenAtOnce) {
    OnDevice device(device::Profile::smartphone(240, 320));
    EXPECT_EQ(skinner::get_screen_size(), (skinner::Point{240, 320}));
    // Written without a reset, which shows that the screen size is not remembered as the device
    // kind is. The origin moves from 27 to 0 because the landscape Smartphone has no bars.
    device::write_profile(device::Profile::smartphone(320, 240));
    EXPECT_EQ(skinner::get_screen_size(), (skinner::Point{320, 240}));
    skinner::Point origin, size;
    skinner::get_work_area(origin, size, false);
    EXPECT_EQ(origin, (skinner::Point{0, 0}));
}

TEST(InputPanel, IsRaisedAndLoweredOnAPocketPcOnly) {
    for (const device::Profile& profile : {device::Profile::pocket_pc(4), device::Profile::smartphone()}) {
        OnDevice device(profile);
        const bool pocket_pc = profile.platform_type == device::pocket_pc_platform;
        skinner::show_input_panel(nullptr, true);
        EXPECT_EQ(device::get_input_panel_info().on, pocket_pc);
        skinner::Point origin, size;
        skinner::get_work_area(origin, size, true);
        // The panel that was just raised begins at 214, and the area above it starts at 26, which
        // leaves 188. On the Smartphone the request has no effect and the area keeps its 266.
        EXPECT_EQ(size.y, pocket_pc ? 214 - 26 : 266);
        skinner::show_input_panel(nullptr, false);
        EXPECT_FALSE(device::get_input_panel_info().on);
    }
}

TEST(ModifierKeys, OnlyShiftControlAndAltAreAsked) {
    INPUT shift = {};
    shift.type = INPUT_KEYBOARD;
    shift.ki.wVk = VK_SHIFT;
    SendInput(1, &shift, sizeof shift);
    // These are codes of the key table, not virtual keys: 4 is the left arrow, 9 Return, 20 the
    // letter A and 56 F3.
    for (int key : {0, 4, 9, 20, 56}) EXPECT_FALSE(skinner::is_modifier_down(key)) << key;
    EXPECT_TRUE(skinner::is_modifier_down(skinner::key_shift));
    EXPECT_FALSE(skinner::is_modifier_down(skinner::key_control));
    // The pressed key outlives the test unless it is released. The checks before this are EXPECT
    // and not ASSERT, so a failed one still reaches the release.
    shift.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift, sizeof shift);
    EXPECT_FALSE(skinner::is_modifier_down(skinner::key_shift));
}
