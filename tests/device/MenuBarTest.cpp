/*
 * Puts the device library's menu bars, stylus gesture and shell services through their paces with
 * real windows and window messages. A FormWindow takes the place of a program's form and records
 * chosen messages, make_bar gives it a bar, and set_button and insert_button change that bar
 * through tool bar messages. Most input is posted, so a test posts, runs the message loop until
 * the form has recorded what it waits for, and then compares. BarPicture has a bar paint itself
 * into memory, where pixels are counted by colour. Where a test uses a SimulatedDevice it declares
 * it first, so the device outlives the forms and bars made under it.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "device/Journal.h"
#include "device/MenuBar.h"
#include "device/Shell.h"
#include "support/MessageLoop.h"
#include "support/SimulatedDevice.h"

namespace {

// Parameters are kept undecoded, since their meaning depends on the message; the tests unpack them
// with LOWORD and HIWORD.
struct Received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// A plain top-level window standing for a form: it records what the shell sends it.
class FormWindow {
public:
    // From the second form on, RegisterClassW fails because the class exists already. The result
    // is ignored on purpose of the design: window creation then uses the class registered first.
    FormWindow() {
        WNDCLASSW window_class = {};
        window_class.lpfnWndProc = procedure;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"MenuBarTestForm";
        RegisterClassW(&window_class);
        // The form covers rows 26 to 293 (26 + 268 = 294), which leaves 26 rows at the bottom of a
        // 320-row screen. The last argument hands this object to procedure, which picks it up in
        // WM_NCCREATE.
        window_ = CreateWindowExW(0, L"MenuBarTestForm", L"form", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), this);
    }
    // A test may have destroyed the window already, hence the check. Messages sent during
    // DestroyWindow still reach procedure with this object intact, because the members are
    // destroyed only after this body.
    ~FormWindow() {
        if (IsWindow(window_)) DestroyWindow(window_);
    }
    // The window keeps a raw pointer to this object. A copy would not receive its messages, yet
    // would destroy the same window.
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND window() const { return window_; }
    // Returns a copy in order of arrival, so it stays valid after clear or when further messages
    // come in.
    std::vector<Received> received(UINT message) const {
        std::vector<Received> found;
        for (const Received& r : received_) {
            if (r.message == message) found.push_back(r);
        }
        return found;
    }
    // Keeps the whole WPARAM, not just its low word. Comparing with a plain command id therefore
    // also demands that the notification code in the high word is 0.
    std::vector<WPARAM> commands() const {
        std::vector<WPARAM> found;
        for (const Received& r : received(WM_COMMAND)) found.push_back(r.wparam);
        return found;
    }
    // Forgets the messages only; a function set for filling popups stays in place.
    void clear() { received_.clear(); }
    // Runs while popups are asked to open: the test fills them here.
    void on_init_menu_popup(std::function<void(HMENU, WORD)> fill) { fill_ = std::move(fill); }

private:
    // Window procedure shared by all forms. It finds its object through the window's user data,
    // records the message if it is one the tests ask about, and passes every message on to the
    // default handling.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_NCCREATE) {
            // CreateWindowExW passes its last argument in the CREATESTRUCT. Storing it this early
            // lets the messages that follow find the object; for any message before it, self is
            // null and nothing is recorded.
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && (message == WM_COMMAND || message == WM_INITMENUPOPUP || message == WM_HOTKEY ||
                     message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CONTEXTMENU)) {
            self->received_.push_back(Received{message, wparam, lparam});
            // Runs inside the handling of WM_INITMENUPOPUP, so entries the test appends are in the
            // menu before the sender goes on. The low word of lparam is the button's command id
            // here, which the tests compare with 40001 and 101.
            if (message == WM_INITMENUPOPUP && self->fill_) self->fill_(reinterpret_cast<HMENU>(wparam), LOWORD(lparam));
        }
        return DefWindowProcW(window, message, wparam, lparam);
    }

    HWND window_ = nullptr;
    std::vector<Received> received_;
    std::function<void(HMENU, WORD)> fill_;
};

// Returns the new bar, or null when create_menu_bar refuses. The default module is the test
// program itself, whose resources hold the records the tests name by number; the standard soft-key
// bar is asked for with a null module.
HWND make_bar(HWND form, UINT id, HINSTANCE resources = GetModuleHandleW(nullptr)) {
    device::MenuBarInfo info;
    info.parent = form;
    info.tool_bar_id = id;
    info.resources = resources;
    return device::create_menu_bar(info) ? info.bar : nullptr;
}

// The button is addressed by command id, not by position, as TBIF_BYINDEX is not set. The state is
// replaced as a whole: passing 0 clears TBSTATE_ENABLED and so disables the key.
void set_button(HWND bar, int command, BYTE state, const wchar_t* text) {
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STATE | TBIF_TEXT;
    info.fsState = state;
    // pszText is not const because the same structure also serves to read a text out.
    info.pszText = const_cast<wchar_t*>(text);
    SendMessageW(bar, TB_SETBUTTONINFOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
}

// Here the position counts, unlike in set_button. The popup travels in dwData, where the bar looks
// for the menu of a drop-down button; the caller keeps ownership and destroys it at the end of the
// test.
void insert_button(HWND bar, int at, int image, int command, BYTE style, const wchar_t* text, HMENU popup = nullptr) {
    TBBUTTON button = {};
    button.iBitmap = image;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = style;
    button.dwData = reinterpret_cast<DWORD_PTR>(popup);
    button.iString = reinterpret_cast<INT_PTR>(text);
    SendMessageW(bar, TB_INSERTBUTTONW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&button));
}

// Posts rather than sends, so that the key passes through the message queue as a real one does.
// The key-up value has a repeat count of 1 and bits 30 and 31 set: the key was down before and is
// now being released.
void post_key(HWND window, UINT key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// The bar as it draws itself, read through WM_PRINTCLIENT.
class BarPicture {
public:
    // Paints the bar once, here; later changes to the bar do not show, so a test changes the
    // buttons first and then takes a new picture.
    explicit BarPicture(HWND bar) {
        RECT rect;
        GetClientRect(bar, &rect);
        width_ = rect.right;
        height_ = rect.bottom;
        BITMAPINFO info = {};
        // The negative height makes the rows run from the top down, so row 0 is the bar's top.
        // With 32 bits a pixel the rows need no padding, and a pixel lies at y * width_ + x.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels_), nullptr, 0);
        // The former bitmap is kept to be put back later, since a bitmap cannot be deleted
        // properly while a DC holds it.
        old_ = SelectObject(dc_, bitmap_);
        SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_), PRF_CLIENT);
        // GDI may hold drawing calls back in a batch. They must be carried out before the pixels
        // are read straight from memory.
        GdiFlush();
    }
    // The order matters: take the bitmap out of the DC, delete it, then delete the DC.
    ~BarPicture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would delete the same DC and bitmap a second time.
    BarPicture(const BarPicture&) = delete;
    BarPicture& operator=(const BarPicture&) = delete;

    // The bitmap stores red in the high byte of the three, a COLORREF stores it in the low one, so
    // the channels are taken apart and put together again. A pixel 0x0096A0B4 becomes RGB(150,
    // 160, 180). There is no range check: x and y must lie inside the picture.
    COLORREF at(int x, int y) const {
        const DWORD p = pixels_[y * width_ + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Looks at all rows and at the columns from left up to, but not including, right, so
    // neighbouring ranges such as 0 to 24 and 24 to 30 share no pixel. Only exact matches count;
    // smoothed edges of letters do not.
    int count(COLORREF color, int left, int right) const {
        int n = 0;
        for (int y = 0; y < height_; ++y) {
            for (int x = left; x < right; ++x) n += at(x, y) == color;
        }
        return n;
    }
    int width() const { return width_; }
    // The rows and columns that hold the colour: its ink's extent.
    SIZE extent(COLORREF color) const {
        // The limits start outside the picture, so the first matching pixel sets all four. If none
        // matches, bottom stays -1 and the result is 0 by 0. Both ends are included: ink in rows 5
        // to 12 gives 12 - 5 + 1 = 8.
        int top = height_, bottom = -1, left = width_, right = -1;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (at(x, y) != color) continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return bottom < 0 ? SIZE{0, 0} : SIZE{right - left + 1, bottom - top + 1};
    }

private:
    int width_ = 0, height_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    // Points into the memory of bitmap_ and goes with it, so it is not freed on its own.
    DWORD* pixels_ = nullptr;
};

// Caption colours of the phone's soft keys, enabled and disabled. BarPicture compares exactly, so
// these must match what the bar paints with.
const COLORREF label = RGB(255, 255, 255), grey_label = RGB(150, 160, 180);

}

// Covers place, ownership and input of the standard bar. Both ways to press a key, by F1 or F2 and
// by a tap, must end in the same WM_COMMAND to the form.
TEST(ShellMenuBar, StandardSoftKeysLieAlongTheBottomAndSendTheirCommands) {
    SimulatedDevice device(device::Profile::smartphone());
    FormWindow form;
    HWND bar = make_bar(form.window(), device::standard_soft_key_bar, nullptr);
    ASSERT_TRUE(bar);
    EXPECT_EQ(device::find_menu_bar(form.window()), bar);
    EXPECT_EQ(GetWindow(bar, GW_OWNER), form.window());
    RECT rect;
    GetWindowRect(bar, &rect);
    EXPECT_EQ(rect.left, 0);
    // The bar is 27 high on a screen 240 wide and ends at the lower edge, row 320.
    EXPECT_EQ(rect.top, 320 - 27);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 320);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 2);

    set_button(bar, device::standard_left_soft_key, TBSTATE_ENABLED, L"Call");
    set_button(bar, device::standard_right_soft_key, TBSTATE_ENABLED, L"Menu");
    post_key(form.window(), VK_F1);
    post_key(form.window(), VK_F2);
    MessageLoop::run_until([&] { return form.commands().size() == 2; });
    // The order is compared as well: F1 is the left key, F2 the right one.
    EXPECT_EQ(form.commands(), (std::vector<WPARAM>{device::standard_left_soft_key, device::standard_right_soft_key}));
    EXPECT_TRUE(form.received(WM_KEYDOWN).empty()) << "the soft keys are the shell's";
    EXPECT_TRUE(form.received(WM_KEYUP).empty());

    // A tap on the right label.
    form.clear();
    // Column 200 of 240 lies in the right half, and the coordinates are relative to the bar, not
    // to the screen.
    PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 10));
    PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(200, 10));
    MessageLoop::run_until([&] { return !form.commands().empty(); });
    EXPECT_EQ(form.commands(), (std::vector<WPARAM>{device::standard_right_soft_key}));
    // As with other controls, lparam names the window the command comes from.
    EXPECT_EQ(form.received(WM_COMMAND)[0].lparam, reinterpret_cast<LPARAM>(bar));
}

TEST(ShellMenuBar, SoftKeyLabelsAreDrawnAndGreyWhenDisabled) {
    SimulatedDevice device(device::Profile::smartphone());
    FormWindow form;
    HWND bar = make_bar(form.window(), device::standard_soft_key_bar, nullptr);
    ASSERT_TRUE(bar);
    {
        // The bar without captions must hold no pixel of the caption colour at all. Only then do
        // the counts further down measure the text and nothing else.
        BarPicture empty(bar);
        EXPECT_EQ(empty.count(label, 0, empty.width()), 0) << "no texts yet";
    }
    set_button(bar, device::standard_left_soft_key, TBSTATE_ENABLED, L"Call");
    set_button(bar, device::standard_right_soft_key, 0, L"Menu");
    BarPicture picture(bar);
    // Each half is searched for both colours, so a caption on the wrong side or in the wrong
    // colour fails. The threshold of 10 asks for real letters without depending on the font.
    const int half = picture.width() / 2;
    EXPECT_GT(picture.count(label, 0, half), 10);
    EXPECT_EQ(picture.count(grey_label, 0, half), 0);
    EXPECT_EQ(picture.count(label, half, picture.width()), 0);
    EXPECT_GT(picture.count(grey_label, half, picture.width()), 10);

    // A disabled key does nothing when pressed.
    post_key(form.window(), VK_F2);
    // F2 was posted first. Once the command of F1 has arrived, F2 has had its turn and would have
    // left its own command before it.
    post_key(form.window(), VK_F1);
    MessageLoop::run_until([&] { return !form.commands().empty(); });
    // One more pass over the queue, so that a late command from the disabled key would still show
    // in the comparison.
    MessageLoop::dispatch_waiting([] { return false; });
    EXPECT_EQ(form.commands(), (std::vector<WPARAM>{device::standard_left_soft_key}));
}

// The same key is pressed before and after the bar is told to take it over. Before, the form gets
// plain key messages; afterwards it gets WM_HOTKEY for both press and release.
TEST(ShellMenuBar, TakenOverBackKeyArrivesAsHotKeyDownAndUp) {
    SimulatedDevice device(device::Profile::smartphone());
    FormWindow form;
    // A child of the form, to show that a key meant for a control inside the form goes to the form
    // as a hot key too.
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, form.window(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HWND bar = make_bar(form.window(), device::standard_soft_key_bar, nullptr);
    ASSERT_TRUE(bar);

    post_key(form.window(), VK_ESCAPE);
    MessageLoop::run_until([&] { return form.received(WM_KEYUP).size() == 1; });
    EXPECT_EQ(form.received(WM_KEYDOWN).size(), 1u) << "not taken over yet";
    EXPECT_TRUE(form.received(WM_HOTKEY).empty());

    form.clear();
    EXPECT_TRUE(SendMessageW(bar, device::override_key_message, device::back_key, 0x30003));
    post_key(form.window(), VK_ESCAPE);
    post_key(edit, VK_ESCAPE);
    // Two presses with a down and an up each make four messages.
    MessageLoop::run_until([&] { return form.received(WM_HOTKEY).size() == 4; });
    const std::vector<Received> hotkeys = form.received(WM_HOTKEY);
    // Stops the test here on a wrong count, because the loop below indexes four elements.
    ASSERT_EQ(hotkeys.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(HIWORD(hotkeys[i].lparam), VK_ESCAPE);
        // The high word carries the key, the low word tells down from up. Messages 0 and 2 are the
        // downs with 0, messages 1 and 3 the ups with hotkey_key_up.
        EXPECT_EQ(LOWORD(hotkeys[i].lparam), i % 2 ? device::hotkey_key_up : 0u);
    }
    EXPECT_TRUE(form.received(WM_KEYDOWN).empty());
}

// Here the buttons and the popup come from a resource of the test program instead of the built-in
// soft-key bar.
TEST(ShellMenuBar, SoftKeyBarFromTheProgramsRecordOpensItsPopup) {
    SimulatedDevice device(device::Profile::pocket_pc(5));
    FormWindow form;
    HWND bar = make_bar(form.window(), 1121);
    ASSERT_TRUE(bar);
    ASSERT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 2);
    TBBUTTON button = {};
    SendMessageW(bar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&button));
    EXPECT_EQ(button.idCommand, 40001);
    EXPECT_EQ(button.fsStyle, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(button.iString)), L"") << "no string table";

    // The right key asks for its popup, which shows the record's menu; its
    // entry arrives as a command.
    set_button(bar, 40001, TBSTATE_ENABLED, L"Menu");
    // All three keys are queued before the loop starts, because an open menu takes its keys from
    // the same queue. F2 opens the popup, Down selects its first entry and Return chooses it.
    PostMessageW(form.window(), WM_KEYDOWN, VK_F2, 1);
    PostMessageW(form.window(), WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(form.window(), WM_KEYDOWN, VK_RETURN, 1);
    MessageLoop::run_until([&] { return !form.commands().empty(); });
    ASSERT_FALSE(form.received(WM_INITMENUPOPUP).empty());
    // The form learns by the button's command id which popup is about to open.
    EXPECT_EQ(LOWORD(form.received(WM_INITMENUPOPUP)[0].lparam), 40001);
    EXPECT_EQ(form.commands(), (std::vector<WPARAM>{40002}));
}

TEST(ShellMenuBar, DropDownButtonOpensThePopupItsFormFilled) {
    SimulatedDevice device(device::Profile::pocket_pc(5));
    FormWindow form;
    HWND bar = make_bar(form.window(), 1121);
    ASSERT_TRUE(bar);
    while (SendMessageW(bar, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(bar, TB_DELETEBUTTON, 0, 0);
    // Left empty: its entries are added only when the form is told that the popup is opening.
    HMENU popup = CreatePopupMenu();
    insert_button(bar, 0, I_IMAGENONE, 100, TBSTYLE_AUTOSIZE, L"New");
    insert_button(bar, 1, I_IMAGENONE, 101, TBSTYLE_AUTOSIZE | TBSTYLE_DROPDOWN | 0x80, L"Menu", popup);
    // Checks both the menu and the command id, so the entries land only in the popup of button
    // 101. It appends without clearing, so a second opening would list the entries twice; the test
    // opens it once.
    form.on_init_menu_popup([&](HMENU menu, WORD command) {
        if (menu == popup && command == 101) {
            AppendMenuW(menu, MF_STRING, 102, L"Sort");
            AppendMenuW(menu, MF_STRING, 103, L"Exit");
        }
    });
    PostMessageW(form.window(), WM_KEYDOWN, VK_F2, 1);
    PostMessageW(form.window(), WM_KEYDOWN, VK_DOWN, 1);
    // The second Down moves on from Sort (102) to Exit (103), which proves that both entries were
    // there in order.
    PostMessageW(form.window(), WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(form.window(), WM_KEYDOWN, VK_RETURN, 1);
    MessageLoop::run_until([&] { return !form.commands().empty(); });
    EXPECT_EQ(form.commands(), (std::vector<WPARAM>{103}));
    DestroyMenu(popup);
}

TEST(ShellMenuBar, ToolBarDrawsImagesSeparatorsAndDropDownArrows) {
    SimulatedDevice device(device::Profile::pocket_pc(4));
    FormWindow form;
    HWND bar = make_bar(form.window(), 121);
    ASSERT_TRUE(bar);
    RECT rect;
    GetWindowRect(bar, &rect);
    EXPECT_EQ(rect.bottom - rect.top, 26);
    // The result is the index of the first image added, 0 on a bar without images. A bitmap
    // resource that does not exist gives -1.
    EXPECT_EQ(device::command_bar_add_bitmap(bar, GetModuleHandleW(nullptr), 115, 6, 16, 16), 0);
    EXPECT_EQ(device::command_bar_add_bitmap(bar, GetModuleHandleW(nullptr), 999, 6, 16, 16), -1);
    // The record brings a single button. It is removed so that the positions measured below depend
    // only on the buttons inserted here.
    SendMessageW(bar, TB_DELETEBUTTON, 0, 0);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 0);
    insert_button(bar, 0, 0, 100, 0, nullptr);
    insert_button(bar, 1, 0, 0, TBSTYLE_SEP, nullptr);
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 150, L"Entry");
    insert_button(bar, 2, 5, 101, TBSTYLE_DROPDOWN | 0x80, nullptr, popup);
    insert_button(bar, 3, I_IMAGENONE, 102, TBSTYLE_AUTOSIZE, L"Text");

    // Image 0 (24 wide), a separator (6), image 5 with its arrow (34), the text.
    BarPicture picture(bar);
    // The widths add up to the ranges searched: the first image takes columns 0 to 23, the
    // separator 24 to 29, the drop-down 30 to 63, and the text starts at 64.
    EXPECT_EQ(picture.at(0, 0), RGB(220, 220, 220));
    EXPECT_GT(picture.count(RGB(0, 0, 0), 0, 24), 16) << "the globe";
    EXPECT_GT(picture.count(RGB(110, 110, 110), 24, 30), 10) << "the separator";
    EXPECT_GT(picture.count(RGB(0, 0, 0), 30, 54), 16) << "the page";
    // The gap between the page and its arrow has to stay free of ink, which shows that they are
    // drawn apart.
    EXPECT_EQ(picture.count(RGB(0, 0, 0), 50, 56), 0);
    EXPECT_GT(picture.count(RGB(0, 0, 0), 56, 61), 8) << "the arrow";
    EXPECT_GT(picture.count(RGB(0, 0, 0), 64, 120), 10) << "the text";

    // No soft keys on this shell; a tap on the first image sends its command.
    post_key(form.window(), VK_F1);
    // Column 10 lies in the first button. The tap is posted after F1, so when its command arrives
    // F1 has already been handled and the key count below is final.
    PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    MessageLoop::run_until([&] { return !form.commands().empty(); });
    EXPECT_EQ(form.commands(), (std::vector<WPARAM>{100}));
    EXPECT_EQ(form.received(WM_KEYDOWN).size(), 1u) << "F1 stays a key";

    // The drop-down opens its popup.
    form.clear();
    // Column 40 falls in the drop-down, which covers 30 to 63. Down and Return wait in the queue
    // for the menu that this tap opens.
    PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
    PostMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(40, 10));
    PostMessageW(form.window(), WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(form.window(), WM_KEYDOWN, VK_RETURN, 1);
    MessageLoop::run_until([&] { return !form.commands().empty(); });
    EXPECT_EQ(form.commands(), (std::vector<WPARAM>{150}));
    EXPECT_EQ(LOWORD(form.received(WM_INITMENUPOPUP).at(0).lparam), 101);
    DestroyMenu(popup);
}

// Two forms each have a bar at the same time. Which bar is visible must follow each change of the
// active window.
TEST(ShellMenuBar, OnlyTheActiveFormsBarIsShown) {
    SimulatedDevice device(device::Profile::smartphone());
    FormWindow first, second;
    HWND first_bar = make_bar(first.window(), device::standard_soft_key_bar, nullptr);
    HWND second_bar = make_bar(second.window(), device::standard_soft_key_bar, nullptr);
    ASSERT_TRUE(first_bar && second_bar);
    // SetActiveWindow sends its activation messages directly, so the bars can be checked without
    // running the message loop.
    SetActiveWindow(first.window());
    EXPECT_TRUE(IsWindowVisible(first_bar));
    EXPECT_FALSE(IsWindowVisible(second_bar));
    SetActiveWindow(second.window());
    EXPECT_FALSE(IsWindowVisible(first_bar));
    EXPECT_TRUE(IsWindowVisible(second_bar));
    // Hiding the active window may make Windows activate another one by itself; the explicit call
    // after it settles which form is active.
    ShowWindow(second.window(), SW_HIDE);
    SetActiveWindow(first.window());
    EXPECT_TRUE(IsWindowVisible(first_bar));
    EXPECT_FALSE(IsWindowVisible(second_bar));
}

TEST(ShellMenuBar, RefusalsBrokenRecordsAndDoubleDestruction) {
    SimulatedDevice device(device::Profile::pocket_pc(5));
    FormWindow form;
    // Asks for one refusal. The request below is otherwise valid: the same form and record succeed
    // further down, once the refusal is used up.
    device::refuse_menu_bars(1);
    device::MenuBarInfo info;
    info.parent = form.window();
    info.tool_bar_id = 1121;
    info.resources = GetModuleHandleW(nullptr);
    // A non-null value set beforehand proves that a failed call writes null, rather than leaving
    // the field as it was.
    info.bar = reinterpret_cast<HWND>(1);
    EXPECT_FALSE(device::create_menu_bar(info));
    EXPECT_EQ(info.bar, nullptr);
    EXPECT_EQ(make_bar(form.window(), 999), nullptr) << "no such record";
    EXPECT_EQ(make_bar(nullptr, 1121), nullptr) << "no form";
    HWND bar = make_bar(form.window(), 1121);
    ASSERT_TRUE(bar);
    EXPECT_EQ(make_bar(form.window(), 1120), nullptr) << "one bar to a form";
    device::destroy_menu_bar(bar);
    EXPECT_FALSE(IsWindow(bar));
    // The handle is dead by now. Destroying it again must do no harm, as a program may clean up
    // twice.
    device::destroy_menu_bar(bar);
    EXPECT_EQ(device::find_menu_bar(form.window()), nullptr);

    // A bar goes with its form.
    {
        // The form is the bar's owner, and Windows destroys owned windows along with their owner.
        // The destroy call after the block then meets a bar that is gone already.
        FormWindow other;
        bar = make_bar(other.window(), 1121);
        ASSERT_TRUE(bar);
    }
    EXPECT_FALSE(IsWindow(bar));
    device::destroy_menu_bar(bar);
}

TEST(ShellMenuBar, HeightFollowsTheScreenWidth) {
    // The phone heights follow 27 rows for 240 columns, rounded: 176 * 27 / 240 = 19.8 gives 20,
    // and 352 gives 39.6, so 40. Width 320 is expected to give 0 on a phone. The other devices
    // have 26 rows below 480 columns and 52 from there on.
    struct Case { bool smartphone; int width; int height; } cases[] = {
        {true, 176, 20}, {true, 240, 27}, {true, 352, 40}, {true, 480, 54}, {true, 320, 0},
        {false, 240, 26}, {false, 480, 52}, {false, 640, 52}, {false, 320, 26},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device::menu_bar_height(c.smartphone, c.width), c.height) << c.smartphone << " " << c.width;
    }
}

// As the phone's shell does, a screen of twice the resolution has soft-key
// captions of twice the size, not the system font's pixels.
TEST(ShellMenuBar, SoftKeyCaptionsScaleWithTheScreen) {
    // Lives outside the loop because each round has its own device; the two sizes are compared
    // once both are known.
    SIZE ink[2] = {};
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        SimulatedDevice device(device::Profile::smartphone(240 * scale, 320 * scale));
        FormWindow form;
        HWND bar = make_bar(form.window(), device::standard_soft_key_bar, nullptr);
        ASSERT_TRUE(bar);
        set_button(bar, device::standard_left_soft_key, TBSTATE_ENABLED, L"Call");
        BarPicture picture(bar);
        ink[scale - 1] = picture.extent(label);
        device::destroy_menu_bar(bar);
    }
    // Requires visible letters at the single scale; with no ink at all, both sizes would be 0 and
    // the ratio checks would pass.
    ASSERT_GT(ink[0].cy, 4);
    // Whole-number form of a ratio between 1.7 and 2.3, which leaves room for font rounding.
    // Letters 10 rows high at the single scale must have 17 to 23 rows at the double one. For the
    // width only the lower limit is checked.
    EXPECT_GE(ink[1].cy * 10, ink[0].cy * 17) << ink[0].cy << " " << ink[1].cy;
    EXPECT_LE(ink[1].cy * 10, ink[0].cy * 23) << ink[0].cy << " " << ink[1].cy;
    EXPECT_GE(ink[1].cx * 10, ink[0].cx * 17) << ink[0].cx << " " << ink[1].cx;
}

// Covers what counts as holding the stylus still and the two ways of telling the program: by
// return value or by message.
TEST(ShellGesture, HoldIsRecognisedAndJournalled) {
    SimulatedDevice device(device::Profile::pocket_pc(5));
    FormWindow form;
    device::GestureInfo info;
    info.window = form.window();
    info.point = POINT{10, 20};
    info.flags = device::gesture_return_command;
    // A small move under the stylus does not end the hold.
    PostMessageW(form.window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(12, 21));
    EXPECT_EQ(device::recognize_gesture(info), device::gesture_context_menu);
    // The entry names the point given in the request, not 12,21, where the small move went.
    EXPECT_EQ(device::read_journal(), (std::vector<std::wstring>{L"tap-and-hold 10,20"}));

    // The desktop's pointer moving away with no button down is not the stylus.
    PostMessageW(form.window(), WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(device::recognize_gesture(info), device::gesture_context_menu);

    // Without the return flag the window gets WM_CONTEXTMENU.
    info.flags = 0;
    EXPECT_EQ(device::recognize_gesture(info), 0u);
    EXPECT_EQ(form.received(WM_CONTEXTMENU).size(), 1u);
}

TEST(ShellGesture, LiftOrMoveAwayIsNoHoldAndStaysQueued) {
    SimulatedDevice device(device::Profile::pocket_pc(5));
    FormWindow form;
    device::GestureInfo info;
    info.window = form.window();
    info.point = POINT{10, 20};
    info.flags = device::gesture_return_command;
    // The first case lifts the stylus at the very point of the tap; the second keeps it down but
    // moves 20 pixels to the right.
    struct Case { UINT message; WPARAM keys; LPARAM point; } cases[] = {{WM_LBUTTONUP, 0, MAKELPARAM(10, 20)},
                                                                        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 20)}};
    for (const Case& c : cases) {
        PostMessageW(form.window(), c.message, c.keys, c.point);
        EXPECT_EQ(device::recognize_gesture(info), 0u);
        MSG message;
        // Finding the message proves that the recogniser left it for the program. PM_REMOVE takes
        // it out, so the next case starts with none left over.
        EXPECT_TRUE(PeekMessageW(&message, form.window(), c.message, c.message, PM_REMOVE));
    }
    EXPECT_TRUE(device::read_journal().empty());
}

// Walks through the remaining shell services in one go; the journal at the end must list what was
// done, in order.
TEST(ShellServices, OkButtonBackToFocusAndPreviousApplication) {
    SimulatedDevice device(device::Profile::pocket_pc(4));
    FormWindow form;
    // Without a visible button a tap has nothing to hit and reports false; once the button is
    // shown, the same tap sends IDOK to the form.
    EXPECT_FALSE(device::tap_done_button(form.window()));
    device::show_done_button(form.window(), true);
    EXPECT_TRUE(device::tap_done_button(form.window()));
    MessageLoop::run_until([&] { return !form.commands().empty(); });
    EXPECT_EQ(form.commands(), (std::vector<WPARAM>{IDOK}));
    device::show_done_button(form.window(), false);
    EXPECT_FALSE(device::tap_done_button(form.window()));

    HWND edit = CreateWindowExW(0, L"EDIT", L"abc", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, form.window(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SetFocus(edit);
    // Puts the caret behind the last letter, so that a backspace has something to delete.
    SendMessageW(edit, EM_SETSEL, 3, 3);
    // Uses the layout in which the form receives a taken-over Back key: low word for down or up,
    // high word for the key.
    device::send_back_to_focus_window(WM_HOTKEY, VK_ESCAPE, MAKELPARAM(0, VK_ESCAPE));
    device::send_back_to_focus_window(WM_HOTKEY, VK_ESCAPE, MAKELPARAM(device::hotkey_key_up, VK_ESCAPE));
    wchar_t text[10] = {};
    GetWindowTextW(edit, text, 10);
    // Exactly one letter is gone: the down deletes, the up does not.
    EXPECT_STREQ(text, L"ab");

    device::navigate_back();
    // Taps on the OK button leave no entry; only showing and hiding it do.
    EXPECT_EQ(device::read_journal(),
              (std::vector<std::wstring>{L"OK button shown", L"OK button hidden", L"Back key down sent to the focus window",
                                         L"Back key up sent to the focus window",
                                         L"back to the previous application"}));
}
