/*
 * Checks how menu entries travel from the items registered with a form's menu manager to soft-key
 * bars, toolbars and popup menus, and how a choice finds its way back to the entry's owner. The
 * entry tree, the manager and the native menu building are called directly. The bar tests instead
 * post window messages, let the loop run, and then compare journals, buttons or pixels with what
 * is expected. Timer callbacks that run inside a menu's or a dialog's own loop share
 * namespace-level variables with the tests, so a test has to set these before it starts its timer.
 * Items that are locals of a test are taken out of the manager before they die, because the form
 * outlives them.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "device/Journal.h"
#include "device/MenuBar.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/ControlMenuMain.h"
#include "skinner/menus/MenuMainButton.h"
#include "skinner/menus/MenuManager.h"
#include "skinner/menus/PopupMenu.h"
#include "skinner/menus/VBCollection.h"
#include "support/ChildProcess.h"
#include "support/FatalReport.h"

using namespace form_test;
using skinner::Form;
using skinner::MenuManager;
using skinner::Point;

namespace {

using Journal = std::vector<std::wstring>;

// Where chosen entries arrive, and what fills the submenus asked for.
class Recorder : public skinner::Listener {
public:
    void on_menu_item_click_broadcast(const std::wstring& id) override { clicks.push_back(id); }
    // Appends one child per configured text, the text serving as both id and label. An id without
    // a configured list gets an empty one from operator[], so it adds no children.
    void on_menu_create(VBCollection& entry) override {
        for (const std::wstring& text : submenus[entry.id]) entry.children.emplace_back(text, text);
    }

    Journal clicks;
    std::map<std::wstring, std::vector<std::wstring>> submenus;

protected:
    // Null ends the chain here: the recorder has no further listener to hand a call to.
    Listener* next_listener() const override { return nullptr; }
};

// A form that records the menu entries, keys and submenus that reach it.
class MenuForm : public Form {
public:
    MenuForm(Form* parent, skinner::Properties* properties) : Form(parent, properties, L"Main") {}

    // The click is recorded before close(), so a modal dialog that ends on it still leaves the
    // line in its journal. While closes_on is unset, an entry with a non-empty id leaves the form
    // open.
    void on_menu_item_click_broadcast(const std::wstring& id) override {
        journal.push_back(L"click " + id);
        if (id == closes_on) close();
    }
    // Journals the request as well as filling the entry. A journal can therefore hold "create"
    // lines ahead of a click, which is why several tests look at the last line or clear the
    // journal first.
    void on_menu_create(VBCollection& entry) override {
        journal.push_back(L"create " + entry.id);
        for (const std::wstring& text : submenus[entry.id]) entry.children.emplace_back(text, text);
    }
    // Claims a key only when it equals takes_key. The initial -1 matches neither of the codes the
    // Back tests expect, 8 and 11, so by default a key is recorded and passed on as not handled.
    bool on_key_down(int key) override {
        journal.push_back(L"key down " + std::to_wstring(key));
        return key == takes_key;
    }
    bool on_key_up(int key) override {
        journal.push_back(L"key up " + std::to_wstring(key));
        return false;
    }

    Journal journal;
    std::map<std::wstring, std::vector<std::wstring>> submenus;
    int takes_key = -1;
    std::wstring closes_on;
};

// A menu item of its own making: placement id, entry and order.
class TestItem : public MenuManager::Item {
public:
    // The id doubles as the entry's text until a test changes it through entry(). The owner is a
    // borrowed pointer and has to outlive the item's use by the manager.
    TestItem(const std::wstring& place, const std::wstring& id, int order, skinner::Listener* owner,
             bool submenu = false)
        : place_(place), entry_(id, id), order_(order), submenu_(submenu) {
        entry_.owner = owner;
    }
    // Overwrites the whole entry with the current state of entry_, so a change made through
    // entry() shows up the next time the item is described.
    void describe(VBCollection& entry) override { entry = entry_; }
    bool has_submenu() override { return submenu_; }
    // Gives the placement id, such as #smartphone_ok#, and not the id of the entry that describe()
    // hands out.
    void get_id(std::wstring& id) override { id = place_; }
    int get_order() override { return order_; }

    // Mutable access, through which tests set the text, image number and separator before the bar
    // is built.
    VBCollection& entry() { return entry_; }

private:
    std::wstring place_;
    VBCollection entry_;
    int order_;
    bool submenu_;
};

// Lists the direct children only, with "|" after an id that has a separator behind it: "three"
// followed by a separator becomes "three|". One comparison thus covers order and separators.
std::vector<std::wstring> child_ids(const VBCollection& entry) {
    std::vector<std::wstring> ids;
    for (const VBCollection& child : entry.children) ids.push_back(child.id + (child.separator_after ? L"|" : L""));
    return ids;
}

// Finds the button by command id, not by position, because dwMask lacks TBIF_BYINDEX. The zeroed
// buffer makes the result an empty string if the bar writes no text.
std::wstring button_text(HWND bar, int command) {
    wchar_t text[64] = {};
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    info.pszText = text;
    info.cchText = 64;
    SendMessageW(bar, TB_GETBUTTONINFOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
    return text;
}

// Reads the buttons by position, separators included. The iString member comes back as the bar
// stores it; a test that treats it as a pointer has to read it while the bar still has that
// button.
std::vector<TBBUTTON> buttons(HWND bar) {
    std::vector<TBBUTTON> all(static_cast<std::size_t>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0)));
    for (std::size_t i = 0; i < all.size(); ++i) SendMessageW(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&all[i]));
    return all;
}

// Lets the form's window handle what is queued, so that its bar is built.
void settle(Form& form) {
    // WM_NULL has no effect of its own; it just gives the form's window one message to handle even
    // when nothing else is queued for it.
    PostMessageW(form.get_window(), WM_NULL, 0, 0);
    MessageLoop::run_for(50);
}

// Posted rather than sent, so the keys pass through the message loop in order. The low word 1 in
// lParam is the repeat count; the top two bits of 0xC0000001 mark a key that was down and is now
// released.
void post_key(HWND window, UINT key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// Keys for the popup menu that the next press opens: down count times, then Enter.
void choose_later(HWND window, int downs) {
    // Key-downs suffice for a menu's loop. With downs = 2 the second selectable entry is
    // highlighted before Enter chooses it.
    for (int i = 0; i < downs; ++i) PostMessageW(window, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
}

// The bar's pixels, drawn into a DIB through WM_PRINTCLIENT.
std::vector<COLORREF> bar_pixels(HWND bar, int& width) {
    RECT rect;
    // A client rectangle starts at 0,0, so right and bottom are directly the width and height. The
    // width goes back to the caller, who needs it to turn a flat index into a column.
    GetClientRect(bar, &rect);
    width = rect.right;
    skinner::DibSurface surface(Point(rect.right, rect.bottom));
    HDC screen = GetDC(nullptr);
    {
        // The inner block ends the selector's life before the screen DC it was made from is
        // released and before the surface is read.
        skinner::HDCSelector dc(screen, surface.bitmap());
        SendMessageW(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(dc)), PRF_CLIENT);
    }
    ReleaseDC(nullptr, screen);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < rect.bottom; ++y) {
        // Stores the rows one after another, top index first, and masks off the top byte so that a
        // pixel can be compared with a plain six-digit colour constant.
        for (int x = 0; x < rect.right; ++x) pixels.push_back(surface.row(y)[x] & 0xFFFFFF);
    }
    return pixels;
}

// Counts matches in the columns from left up to but not including right, over the full height. The
// column is the index modulo width: with width 240, pixel 250 lies in column 10. An empty pixel
// list gives 0 without dividing.
int count_in(const std::vector<COLORREF>& pixels, int width, std::uint32_t color, int left, int right) {
    int n = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        n += x >= left && x < right && pixels[i] == color;
    }
    return n;
}

// The soft-key labels, enabled and disabled.
const std::uint32_t white = 0xFFFFFF, label_grey = 0x96A0B4;

// What a timer saw from inside a menu's or a dialog's loop.
RECT popup;
// Keys that choose from the popup once it shows.
std::vector<UINT> popup_keys;
// Runs on each timer tick, but acts once: the first visible menu fills popup, and its nonzero
// right edge then makes later ticks return early. A test has to zero popup beforehand, or the keys
// are not posted. #32768 is the window class of native menus.
void CALLBACK note_popup(HWND, UINT, UINT_PTR, DWORD) {
    HWND menu = FindWindowW(L"#32768", nullptr);
    if (!menu || !IsWindowVisible(menu) || popup.right != 0) return;
    GetWindowRect(menu, &popup);
    // Posted to the menu's window, so its own loop picks the keys up after this callback has
    // returned.
    for (UINT key : popup_keys) PostMessageW(menu, WM_KEYDOWN, key, 1);
}

// The dialog being run; it has to be set before the timer starts, since the callback uses it
// without a null check.
Form* running = nullptr;
// Index 0 is the main form's bar, found by the test beforehand, and index 1 the dialog's bar,
// found by the callback.
HWND bars[2];
// Index 0 becomes true if the main form's bar was hidden, index 1 if the dialog's bar was visible,
// both judged in the same tick.
bool seen[2];
// Looks at the main form's and the dialog's bars, then presses the dialog's OK key.
void CALLBACK look_and_press_ok(HWND, UINT, UINT_PTR, DWORD) {
    // Looked up again on every tick until it has been seen visible, because the bar comes into
    // being only while the dialog handles messages. After that the early return keeps a later tick
    // from pressing OK again.
    bars[1] = device::find_menu_bar(running->get_window());
    if (!bars[1] || seen[1]) return;
    seen[0] = !IsWindowVisible(bars[0]);
    seen[1] = IsWindowVisible(bars[1]) != FALSE;
    PostMessageW(running->get_window(), WM_KEYDOWN, VK_F1, 1);
}

class MenuModel : public ::testing::Test {
protected:
    // The form takes the address of skin.properties, so skin is declared before form; members are
    // destroyed in reverse order, and the form goes first.
    MenuModel() : device(device::Profile::smartphone()), form(nullptr, &skin.properties) {}

    OnDevice device;
    TestSkin skin;
    MenuForm form;
    Recorder owner;
};

}

TEST(VBCollectionTest, OwnersSeparatorsAndDeepCopies) {
    Recorder first, second;
    VBCollection root(L"root", L"Root");
    root.children.emplace_back(L"a", L"A");
    root.children.emplace_back(L"b", L"B");
    root[1].children.emplace_back(L"b1", L"B1");
    // Set ahead of the recursive call, so that the walk meets an entry that already has an owner.
    root[1].set_owner(&first);
    root.set_owner_recursive(&second);
    EXPECT_EQ(root.owner, &second);
    EXPECT_EQ(root[0].owner, &second);
    EXPECT_EQ(root[1].owner, &first) << "an owner set before stays";
    EXPECT_EQ(root[1][0].owner, &second) << "the walk goes on below it";

    VBCollection leaf(L"leaf", L"");
    // The mark belongs to the last child, not to the entry itself, so on an entry without children
    // the call changes nothing that is checked here.
    leaf.mark_last_separator();
    EXPECT_FALSE(leaf.separator_after);
    root.mark_last_separator();
    EXPECT_FALSE(root[0].separator_after);
    EXPECT_TRUE(root[1].separator_after);

    // A change two levels down in the copy has to leave the original alone, which shows that the
    // children are held by value and not shared.
    VBCollection copy = root;
    copy[1][0].text = L"changed";
    EXPECT_EQ(root[1][0].text, L"B1");
    EXPECT_EQ(root.size(), 2);
    EXPECT_TRUE(root[0].enabled);
    EXPECT_FALSE(root[0].checked);
    EXPECT_EQ(root[0].wince_bug_resource_id, -1);
}

TEST(VBCollectionTest, PositionOutsideTheChildrenIsFatal) {
    for (const wchar_t* position : {L"-1", L"2"}) {
        // The bad index is used inside menu_child.exe, which gets the position as its argument,
        // for example "child -1". The test then checks the place and the message of the report.
        expect_fatal_report(L"menu_child.exe", std::wstring(L"child ") + position,
                            L"VBCollection::operator[]", L"pos is invalid");
    }
}

TEST_F(MenuModel, ItemsKeepTheirOrderStably) {
    TestItem a(L"", L"a", 5, &owner), b(L"", L"b", 1, &owner), c(L"", L"c", 5, &owner);
    MenuManager& menu = form.get_menu_manager();
    menu.add_item(&a);
    menu.add_item(&b);
    menu.add_item(&c);
    // Orders 5, 1 and 5 give b first; a stays ahead of c because it was added earlier.
    EXPECT_EQ(menu.get_items(), (std::vector<MenuManager::Item*>{&b, &a, &c}));
    // b is already registered. After one further removal it is gone entirely, so adding an item
    // twice must not leave a second copy in the list.
    menu.add_item(&b);
    menu.remove_item(&b);
    EXPECT_EQ(menu.get_items(), (std::vector<MenuManager::Item*>{&a, &c}));
    // The items are locals while the form belongs to the fixture, so the manager's pointers to
    // them have to be taken out before the test returns.
    menu.remove_item(&a);
    menu.remove_item(&c);
}

TEST_F(MenuModel, LeftSoftKeyIsTheOneOkEntryOrAMenuOfSeveral) {
    TestItem ok(L"#smartphone_ok#", L"MenuOk", 1, &owner);
    ok.entry().text = L"Call";
    MenuManager& menu = form.get_menu_manager();
    menu.add_item(&ok);
    VBCollection left(L"", L"");
    // With a single item placed at #smartphone_ok#, the key becomes that entry itself, with its
    // id, text and owner and without children.
    menu.get_left_soft_key(left);
    EXPECT_EQ(left.id, L"MenuOk");
    EXPECT_EQ(left.text, L"Call");
    EXPECT_EQ(left.owner, &owner);
    EXPECT_TRUE(left.children.empty());

    TestItem second(L"#smartphone_ok#", L"MenuYes", 2, &owner);
    menu.add_item(&second);
    VBCollection both(L"", L"");
    menu.get_left_soft_key(both);
    // Two entries no longer fit on one key, so they become children in item order under a general
    // label. "Action" is the label when no language file is loaded.
    EXPECT_EQ(both.text, L"Action");
    EXPECT_EQ(child_ids(both), (std::vector<std::wstring>{L"MenuOk", L"MenuYes"}));

    VBCollection empty(L"", L"");
    menu.remove_item(&ok);
    menu.remove_item(&second);
    // With no item left for the key, the entry passed in stays without text and children.
    menu.get_left_soft_key(empty);
    EXPECT_TRUE(empty.children.empty());
    EXPECT_EQ(empty.text, L"");
}

TEST_F(MenuModel, RightSoftKeyFlattensMenuItemsAndFramesTabItems) {
    owner.submenus[L"Sub"] = {L"one", L"two", L"three"};
    TestItem sub(L"#smartphone_menu#", L"Sub", 3, &owner, true);
    sub.entry().text = L"Options";
    MenuManager& menu = form.get_menu_manager();
    menu.add_item(&sub);
    VBCollection right(L"", L"");
    // The one menu item has a submenu, so its three entries become the key's direct children,
    // without a level called Sub in between, and the key takes over the item's text.
    menu.get_right_soft_key(right);
    EXPECT_EQ(right.text, L"Options");
    EXPECT_EQ(child_ids(right), (std::vector<std::wstring>{L"one", L"two", L"three"}));
    EXPECT_EQ(right[2].owner, &owner) << "the submenu's owner fills the entries' owners";

    TestItem plain(L"", L"MenuNew", 9, &owner);
    TestItem tab1(L"#smartphone_tab#", L"TabA", 1, &owner), tab2(L"#smartphone_tab#", L"TabB", 2, &owner);
    menu.add_item(&plain);
    menu.add_item(&tab1);
    menu.add_item(&tab2);
    VBCollection all(L"", L"");
    menu.get_right_soft_key(all);
    EXPECT_EQ(all.text, L"Options");
    // Placement outranks order here: MenuNew has order 9 and still precedes the entries of Sub,
    // which has order 3. A separator closes that first group after "three", and each tab entry is
    // followed by one of its own.
    EXPECT_EQ(child_ids(all), (std::vector<std::wstring>{L"MenuNew", L"one", L"two", L"three|", L"TabA|", L"TabB|"}));
    menu.remove_item(&sub);
    menu.remove_item(&plain);
    menu.remove_item(&tab1);
    menu.remove_item(&tab2);
}

TEST_F(MenuModel, SeveralEntriesWithoutTextGetTheLanguagesLabel) {
    // One pair per line, the name up to the first space and the label after it. These two names
    // replace the built-in labels "Action" and "Menu" of keys that hold several entries.
    skin.folder.write(L"lang.lng", "menuSoftButtonMenu Options\r\nmenuSoftButtonOk Do\r\n");
    ASSERT_TRUE(skin.properties.load_language(skin.folder.file(L"lang.lng")));
    // Two items per key, since a key with a single plain entry shows that entry's text and would
    // not use the general label.
    TestItem a(L"", L"a", 1, &owner), b(L"", L"b", 2, &owner), c(L"#smartphone_ok#", L"c", 3, &owner),
        d(L"#smartphone_ok#", L"d", 4, &owner);
    MenuManager& menu = form.get_menu_manager();
    for (TestItem* item : {&a, &b, &c, &d}) menu.add_item(item);
    VBCollection left(L"", L""), right(L"", L"");
    menu.get_left_soft_key(left);
    menu.get_right_soft_key(right);
    EXPECT_EQ(left.text, L"Do");
    EXPECT_EQ(right.text, L"Options");
    for (TestItem* item : {&a, &b, &c, &d}) menu.remove_item(item);
}

TEST_F(MenuModel, UpdatePopupAsksTheOwnersOfItemsOfTheSameId) {
    Recorder other;
    owner.submenus[L"Skins"] = {L"Skin_A", L"Skin_B"};
    TestItem item(L"", L"Skins", 1, &owner, true), unrelated(L"", L"Other", 2, &other, true);
    MenuManager& menu = form.get_menu_manager();
    menu.add_item(&item);
    menu.add_item(&unrelated);
    VBCollection entry(L"Skins", L"Skins");
    // The entry passed in has just an id and a text. The manager matches the id against its items,
    // has the owner of the matching one add the children, and enters that owner in them.
    menu.update_popup(entry);
    EXPECT_EQ(child_ids(entry), (std::vector<std::wstring>{L"Skin_A", L"Skin_B"}));
    EXPECT_EQ(entry[1].owner, &owner);
    menu.remove_item(&item);
    menu.remove_item(&unrelated);
}

TEST_F(MenuModel, MenuButtonsStandForTheirEntriesWhileVisible) {
    skin.folder.write(L"lang.lng", "MenuExit Quit\r\n");
    ASSERT_TRUE(skin.properties.load_language(skin.folder.file(L"lang.lng")));
    // Constructing a button registers it with the form's manager, so no add_item call follows. The
    // orders 20, 5 and 10 differ from the order of construction, which the list check below relies
    // on.
    skinner::MenuMainButton exit(&form, L"MenuExit", L"Exit", 20);
    skinner::MenuMainButton ok(&form, L"MenuCall", L"Call", 5, L"#smartphone_ok#");
    skinner::MenuMainSubMenu sort(&form, L"MenuSort", L"Sort", 10);
    // The language file's line for the id MenuExit wins over the caption passed to the
    // constructor; MenuCall has no line and keeps "Call".
    EXPECT_EQ(exit.get_caption(), L"Quit") << "translated by its id";
    EXPECT_EQ(ok.get_caption(), L"Call");
    EXPECT_FALSE(exit.want_focus());
    MenuManager& menu = form.get_menu_manager();
    EXPECT_EQ(menu.get_items(), (std::vector<MenuManager::Item*>{&ok, &sort, &exit}));

    std::wstring id;
    ok.get_id(id);
    EXPECT_EQ(id, L"#smartphone_ok#");
    VBCollection entry(L"", L"");
    ok.describe(entry);
    EXPECT_EQ(entry.id, L"MenuCall");
    EXPECT_EQ(entry.text, L"Call");
    // The entry's owner is the button control, not the form, so a choice goes to the control first
    // and from there to the form.
    EXPECT_EQ(entry.owner, &ok);
    ok.set_enabled(false);
    ok.describe(entry);
    EXPECT_FALSE(entry.enabled);

    // Hiding takes the item out of the manager's list. Showing it again below puts it back at the
    // place its order gives it, behind sort.
    exit.set_visible(false);
    EXPECT_EQ(menu.get_items(), (std::vector<MenuManager::Item*>{&ok, &sort}));
    VBCollection right(L"", L"");
    // Has to be set before the right key is asked for, because the form fills the submenu during
    // that call.
    form.submenus[L"MenuSort"] = {L"ByName"};
    menu.get_right_soft_key(right);
    // With exit hidden and ok on the left key, sort is the one item left for the right key, so the
    // key carries its id.
    EXPECT_EQ(right.id, L"MenuSort") << "the hidden one contributes nothing";
    exit.set_visible(true);
    EXPECT_EQ(menu.get_items(), (std::vector<MenuManager::Item*>{&ok, &sort, &exit}));

    // Choosing an entry reaches the form through the control.
    exit.on_menu_item_click_broadcast(L"MenuExit");
    EXPECT_EQ(form.journal.back(), L"click MenuExit");
}

TEST(MenuMainControl, SecondOrMismatchedMainMenuIsFatal) {
    struct Case { const wchar_t* arguments; const wchar_t* place; const wchar_t* message; } cases[] = {
        {L"second", L"Form::register_menu_main", L"Menu main is already exists"},
        {L"mismatch", L"Form::unregister_menu_main", L"Menus do not match"},
    };
    TestSkin skin;
    for (const Case& c : cases) {
        // The skin folder's path is quoted as the second argument of the child program. skin lives
        // outside the loop, so the folder is there for both runs.
        expect_fatal_report(L"menu_child.exe", std::wstring(c.arguments) + L" \"" + skin.path + L"\"",
                            c.place, c.message);
    }
}

TEST(PopupMenus, EntriesTheirFlagsShortcutsSeparatorsAndSubmenus) {
    Recorder owner;
    VBCollection root(L"", L"");
    root.children.emplace_back(L"MenuNew", L"&New");
    root[0].shortcut = L"Ctrl+N";
    root[0].separator_after = true;
    root[0].owner = &owner;
    root.children.emplace_back(L"Sort", L"Sort");
    root[1].children.emplace_back(L"ByName", L"By name");
    root[1][0].checked = true;
    root[1].children.emplace_back(L"ByDate", L"By date");
    root[1][1].enabled = false;
    root.children.emplace_back(L"MenuExit", L"Exit");
    root[2].separator_after = true;

    // A command number is the index of its id in this list. Filled up to 100 entries, the list
    // makes the first appended entry number 100.
    std::vector<std::wstring> ids(100);
    std::vector<skinner::Listener*> owners(100, nullptr);
    HMENU menu = CreatePopupMenu();
    // Numbers the choosable entries depth first: New 100, By name 101, By date 102, Exit 103. The
    // separator and the submenu's own line take no number, and owners grows in step with ids.
    skinner::append_menu_items(root, menu, ids, &owners);
    EXPECT_EQ(GetMenuItemCount(menu), 4) << "New, separator, Sort, Exit: none after the last";
    wchar_t text[64] = {};
    GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
    // The shortcut follows the label after a tab, which Windows menus show as a right-hand column.
    EXPECT_STREQ(text, L"&New\tCtrl+N");
    EXPECT_EQ(GetMenuItemID(menu, 0), 100u);
    EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
    HMENU sort = GetSubMenu(menu, 2);
    ASSERT_TRUE(sort);
    EXPECT_EQ(GetMenuItemID(sort, 0), 101u);
    EXPECT_TRUE(GetMenuState(sort, 0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(sort, 1, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(GetMenuItemID(menu, 3), 103u);
    EXPECT_EQ(std::vector<std::wstring>(ids.begin() + 100, ids.end()),
              (std::vector<std::wstring>{L"MenuNew", L"ByName", L"ByDate", L"MenuExit"}));
    EXPECT_EQ(owners[100], &owner);
    // An entry without an owner still takes its slot as null, which keeps the two lists aligned.
    EXPECT_EQ(owners[101], nullptr);
    // Also destroys the submenu, which belongs to the menu it was appended to.
    DestroyMenu(menu);
}

// The bars on the three kinds of device.
class SmartphoneBar : public ::testing::Test {
protected:
    SmartphoneBar() : device(device::Profile::smartphone()), form(nullptr, &skin.properties) {}

    // Looked up on each call instead of being kept, since the bar appears only once the form has
    // handled messages; until then the result is null.
    HWND bar() { return device::find_menu_bar(form.get_window()); }

    OnDevice device;
    TestSkin skin;
    MenuForm form;
};

TEST_F(SmartphoneBar, OnlyAFormWithAMainMenuGetsABar) {
    // A menu item alone does not bring up a bar. Only the ControlMenuMain in the block below
    // registers a main menu with the form, and leaving the block unregisters it.
    skinner::MenuMainButton ok(&form, L"MenuCall", L"Call", 1, L"#smartphone_ok#");
    settle(form);
    EXPECT_EQ(bar(), nullptr);
    {
        skinner::ControlMenuMain main(&form, L"MenuMain");
        EXPECT_TRUE(form.has_menu_main());
        settle(form);
        EXPECT_NE(bar(), nullptr);
    }
    EXPECT_FALSE(form.has_menu_main());
}

TEST_F(SmartphoneBar, SoftKeysShowTheirLabelsAndActOnTheirEntries) {
    skinner::ControlMenuMain main(&form, L"MenuMain");
    skinner::MenuMainButton ok(&form, L"MenuCall", L"Call", 1, L"#smartphone_ok#");
    skinner::MenuMainButton exit(&form, L"MenuExit", L"Exit", 2);
    settle(form);
    ASSERT_TRUE(bar());
    EXPECT_EQ(button_text(bar(), device::standard_left_soft_key), L"Call");
    EXPECT_EQ(button_text(bar(), device::standard_right_soft_key), L"Exit");
    int width = 0;
    std::vector<COLORREF> pixels = bar_pixels(bar(), width);
    // More than 10 white pixels on a half stands for "a label is drawn there" without depending on
    // the exact shape of the glyphs.
    EXPECT_GT(count_in(pixels, width, white, 0, width / 2), 10);
    EXPECT_GT(count_in(pixels, width, white, width / 2, width), 10);

    post_key(form.get_window(), VK_F1);
    post_key(form.get_window(), VK_F2);
    // Waits for both clicks; comparing straight after posting would find an empty journal.
    MessageLoop::run_until([&] { return form.journal.size() >= 2; });
    EXPECT_EQ(form.journal, (Journal{L"click MenuCall", L"click MenuExit"}));

    // A disabled entry's key does nothing (the shell's keys stay enabled).
    form.journal.clear();
    exit.set_enabled(false);
    settle(form);
    post_key(form.get_window(), VK_F2);
    // Nothing is expected to arrive, so there is no condition to wait for; the loop runs for a
    // fixed time before the journal is checked.
    settle(form);
    EXPECT_TRUE(form.journal.empty());

    // An empty key shows nothing and does nothing.
    ok.set_visible(false);
    settle(form);
    // Hiding the button leaves the left key without an item, so both its text and its drawn label
    // must vanish after the rebuild.
    EXPECT_EQ(button_text(bar(), device::standard_left_soft_key), L"");
    pixels = bar_pixels(bar(), width);
    EXPECT_EQ(count_in(pixels, width, white, 0, width / 2), 0);
    post_key(form.get_window(), VK_F1);
    settle(form);
    EXPECT_TRUE(form.journal.empty());
}

TEST_F(SmartphoneBar, RightKeyOfSeveralEntriesOpensAPopupAtTheRightEdge) {
    skinner::ControlMenuMain main(&form, L"MenuMain");
    skinner::MenuMainButton first(&form, L"MenuNew", L"New", 1);
    skinner::MenuMainSubMenu sort(&form, L"MenuSort", L"Sort", 2);
    skinner::MenuMainButton exit(&form, L"MenuExit", L"Exit", 3);
    form.submenus[L"MenuSort"] = {L"ByName", L"ByDate"};
    settle(form);
    // Three items share the right key, so it shows the general label, here "Menu" because no
    // language file is loaded.
    EXPECT_EQ(button_text(bar(), device::standard_right_soft_key), L"Menu");

    // Its place is seen from a timer that runs inside the menu's loop.
    popup = RECT{};
    // Into the submenu: New, Sort, then its second entry.
    popup_keys = {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN};
    // A timer without a window calls its callback from whichever loop dispatches messages on this
    // thread, the popup menu's included. The popup blocks the test's own code until it closes.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &note_popup);
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_F2, 1);
    // rfind from position 0 is a prefix test. Lines such as "create MenuSort" may come first, so
    // the wait ends only when the last line is a click.
    MessageLoop::run_until([&] { return !form.journal.empty() && form.journal.back().rfind(L"click", 0) == 0; });
    KillTimer(nullptr, timer);
    EXPECT_EQ(form.journal.back(), L"click ByDate");
    // At the work area's size (240, 266) plus one in the form's client area:
    // for a form over the work area, against the right edge on the soft-key bar.
    POINT origin = {0, 0};
    ClientToScreen(form.get_window(), &origin);
    EXPECT_EQ(popup.right, origin.x + 240);
    // With a work area 266 high, the popup's bottom edge lies 267 below the top of the form's
    // client area.
    EXPECT_EQ(popup.bottom, origin.y + 266 + 1);

    // Dismissed with Back: nothing is chosen, and Back stays the menu's.
    form.journal.clear();
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_F2, 1);
    // Already queued behind F2 when the popup opens, so the menu's loop takes Escape and closes
    // without a choice.
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(form.get_window(), WM_KEYUP, VK_ESCAPE, 1);
    settle(form);
    for (const std::wstring& line : form.journal) EXPECT_EQ(line.rfind(L"click", 0), std::wstring::npos) << line;
}

TEST_F(SmartphoneBar, BackOnTheMainFormGoesBackToThePreviousApplication) {
    skinner::ControlMenuMain main(&form, L"MenuMain");
    settle(form);
    post_key(form.get_window(), VK_ESCAPE);
    MessageLoop::run_until([&] { return form.journal.size() >= 4; });
    settle(form);
    // One press of Back reaches the form as two key codes, 8 and 11, so a press and its release
    // give four lines, both downs ahead of both ups.
    EXPECT_EQ(form.journal, (Journal{L"key down 8", L"key down 11", L"key up 8", L"key up 11"}));
    EXPECT_EQ(device::read_journal(), (std::vector<std::wstring>{L"back to the previous application"}));

    // A control that takes Back keeps the program in front.
    form.journal.clear();
    form.takes_key = skinner::key_back;
    post_key(form.get_window(), VK_ESCAPE);
    MessageLoop::run_until([&] { return form.journal.size() >= 4; });
    settle(form);
    // The device's journal keeps its earlier line when it is read. A size of 1 therefore means
    // that the second press added nothing.
    EXPECT_EQ(device::read_journal().size(), 1u);
}

TEST_F(SmartphoneBar, BackInADialogOnlyReachesItsControlsAndANativeEditGetsItItself) {
    // Having a parent makes this form a dialog. The same key press as on the main form must then
    // leave the device's journal empty.
    MenuForm dialog(&form, &skin.properties);
    skinner::ControlMenuMain main(&dialog, L"MenuMain");
    settle(dialog);
    ASSERT_TRUE(device::find_menu_bar(dialog.get_window()));
    post_key(dialog.get_window(), VK_ESCAPE);
    MessageLoop::run_until([&] { return dialog.journal.size() >= 4; });
    settle(dialog);
    EXPECT_EQ(dialog.journal, (Journal{L"key down 8", L"key down 11", L"key up 8", L"key up 11"}));
    EXPECT_TRUE(device::read_journal().empty());

    dialog.journal.clear();
    // A plain window created outside the skin's controls. It is a child of the dialog's window and
    // is destroyed together with it.
    HWND edit = CreateWindowExW(0, L"EDIT", L"abc", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, dialog.get_window(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    SetFocus(edit);
    // Puts the caret behind "abc" with nothing selected, so that Back deletes just the c.
    SendMessageW(edit, EM_SETSEL, 3, 3);
    settle(dialog);
    ASSERT_EQ(GetFocus(), edit);
    post_key(edit, VK_ESCAPE);
    MessageLoop::run_until([&] { return device::read_journal().size() >= 2; });
    // The key goes to the window that has the focus, so none of the four usual lines reach the
    // dialog's own key handlers.
    EXPECT_TRUE(dialog.journal.empty());
    wchar_t text[10] = {};
    GetWindowTextW(edit, text, 10);
    EXPECT_STREQ(text, L"ab");
    EXPECT_EQ(device::read_journal(), (std::vector<std::wstring>{L"Back key down sent to the focus window",
                                                                  L"Back key up sent to the focus window"}));
}

// The parameter is the major OS version of the device, so a test written for this fixture runs
// once for 4 and once for 5.
class PocketBar : public ::testing::TestWithParam<unsigned> {
protected:
    PocketBar() : device(device::Profile::pocket_pc(GetParam())), form(nullptr, &skin.properties) {}

    HWND bar() { return device::find_menu_bar(form.get_window()); }
    // The record the first bar gets; further bars count downwards. On OS 5 the first has 1121 and
    // the second 1120, on OS 4 they have 121 and 120.
    UINT first_record() const { return GetParam() >= 5 ? 1121 : 121; }

    OnDevice device;
    TestSkin skin;
    MenuForm form;
};

// Names the two runs OS4 and OS5 in the test report.
INSTANTIATE_TEST_SUITE_P(OS, PocketBar, ::testing::Values(4u, 5u),
                         [](const auto& info) { return "OS" + std::to_string(info.param); });

TEST_P(PocketBar, BarsTakeRecordIdsFromThePoolAndGiveThemBack) {
    skinner::ControlMenuMain main(&form, L"MenuMain");
    settle(form);
    EXPECT_EQ(device::menu_bar_record(bar()), first_record());
    HWND second_bar = nullptr;
    {
        MenuForm second(nullptr, &skin.properties);
        skinner::ControlMenuMain second_main(&second, L"MenuMain");
        settle(second);
        second_bar = device::find_menu_bar(second.get_window());
        // The first form's bar is still alive, so its id is taken and the next lower one is handed
        // out.
        EXPECT_EQ(device::menu_bar_record(second_bar), first_record() - 1);
    }
    EXPECT_FALSE(IsWindow(second_bar)) << "the bar goes with its form";
    // Created after the second form is gone while the first still exists, so the one id just
    // returned is the expected choice.
    MenuForm third(nullptr, &skin.properties);
    skinner::ControlMenuMain third_main(&third, L"MenuMain");
    settle(third);
    EXPECT_EQ(device::menu_bar_record(device::find_menu_bar(third.get_window())), first_record() - 1)
        << "the id given back is taken again";
}

TEST_P(PocketBar, SixBarsOfOneKindAtOnceAreFatal) {
    // The message is compared as it stands in the program, so its wording here has to match letter
    // for letter.
    expect_fatal_report(L"menu_child.exe", L"bars \"" + skin.path + L"\"", L"ControlMenuMainImpl",
                        L"Add more tolbar ids to the resource file! :)");
}

TEST_P(PocketBar, RefusedBarsDoNotDrainThePool) {
    // More refusals than the pool has ids: each tried again at the next invalidation.
    device::refuse_menu_bars(7);
    skinner::ControlMenuMain main(&form, L"MenuMain");
    // Invalidating the menu is what triggers a new attempt. The limit of 20 leaves room for the
    // seven refusals and still ends the loop if no bar ever appears.
    for (int attempt = 0; attempt < 20 && !bar(); ++attempt) {
        form.invalidate_menu();
        settle(form);
    }
    ASSERT_NE(bar(), nullptr) << "no fatal report either";
    // Had a refused attempt kept its id, the bar that finally succeeds would carry a lower number
    // than the first record.
    EXPECT_EQ(device::menu_bar_record(bar()), first_record());
}

TEST_P(PocketBar, ACommandOfADirtyBarReachesOnlyAnEntryThatStillStandsThere) {
    // On OS 5 the left soft key (100) and the right one (101); on OS 4 the
    // buttons 100 and 101.
    const bool soft_keys = GetParam() >= 5;
    skinner::ControlMenuMain main(&form, L"MenuMain");
    // Held by pointer so that it can be destroyed in the middle of the test, while the form and
    // the second button live on.
    auto first = std::make_unique<skinner::MenuMainButton>(&form, L"MenuNew", L"New", 1,
                                                           soft_keys ? L"#smartphone_ok#" : L"");
    skinner::MenuMainButton second(&form, L"MenuExit", L"Exit", 2);
    settle(form);
    // Changed without a message of the form in between: the bar is dirty.
    second.set_caption(L"Leave");
    // SendMessageW calls the window procedure at once, without going through the message loop, so
    // the command arrives while the bar still shows its earlier state.
    SendMessageW(form.get_window(), WM_COMMAND, 100, 0);
    EXPECT_EQ(form.journal, (Journal{L"click MenuNew"})) << "still the same entry at its command";

    form.journal.clear();
    // Destroying the button withdraws its item, yet the bar on screen still has a button with
    // command 100.
    first.reset();
    SendMessageW(form.get_window(), WM_COMMAND, 100, 0);
    EXPECT_TRUE(form.journal.empty()) << "the gone entry is never told";
    // On OS 4 the buttons are numbered by position: with MenuNew gone, MenuExit moves from 101 to
    // 100, so 101 no longer stands for it. On OS 5 the right key keeps 101 whatever the left one
    // holds.
    SendMessageW(form.get_window(), WM_COMMAND, 101, 0);
    if (soft_keys) {
        EXPECT_EQ(form.journal, (Journal{L"click MenuExit"})) << "the right key stands for the same entry";
    } else {
        EXPECT_TRUE(form.journal.empty()) << "an entry that moved is not told either";
        EXPECT_EQ(SendMessageW(bar(), TB_BUTTONCOUNT, 0, 0), 1) << "rebuilt";
        // After the rebuild the remaining entry answers to the first button's command.
        SendMessageW(form.get_window(), WM_COMMAND, 100, 0);
        EXPECT_EQ(form.journal, (Journal{L"click MenuExit"}));
    }
}

// A fixture of its own, so that the tests below run for OS 5 alone; instantiated on PocketBar they
// would run for 4 as well.
class PocketSoftKeys : public PocketBar {};
INSTANTIATE_TEST_SUITE_P(OS5, PocketSoftKeys, ::testing::Values(5u));

TEST_P(PocketSoftKeys, LeftKeyActsOnItsOneEntryAndRightKeyOpensItsMenu) {
    skinner::ControlMenuMain main(&form, L"MenuMain");
    skinner::MenuMainButton ok(&form, L"MenuCall", L"&Call", 1, L"#smartphone_ok#");
    skinner::MenuMainButton first(&form, L"MenuNew", L"New", 2);
    skinner::MenuMainSubMenu sort(&form, L"MenuSort", L"Sort", 3);
    form.submenus[L"MenuSort"] = {L"ByName", L"ByDate"};
    settle(form);
    ASSERT_TRUE(bar());
    const std::vector<TBBUTTON> keys = buttons(bar());
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].idCommand, 100);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(keys[0].iString)), L"Call") << "without the mnemonic mark";
    // One entry on the left key acts directly and needs no drop-down, while the right key below,
    // which holds several, has the style.
    EXPECT_EQ(keys[0].fsStyle & TBSTYLE_DROPDOWN, 0);
    EXPECT_EQ(keys[1].idCommand, 101);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(keys[1].iString)), L"Menu");
    EXPECT_EQ(keys[1].fsStyle, TBSTYLE_AUTOSIZE | TBSTYLE_DROPDOWN | 0x80);
    int width = 0;
    const std::vector<COLORREF> pixels = bar_pixels(bar(), width);
    EXPECT_GT(count_in(pixels, width, white, 0, width / 2), 10);

    // Building the bar asks the form for the Sort submenu and may leave "create" lines behind.
    form.journal.clear();
    post_key(form.get_window(), VK_F1);
    MessageLoop::run_until([&] { return !form.journal.empty() && form.journal.back().rfind(L"click", 0) == 0; });
    EXPECT_EQ(form.journal.back(), L"click MenuCall");

    // A disabled entry's key is grey.
    ok.set_enabled(false);
    settle(form);
    const std::vector<COLORREF> grey = bar_pixels(bar(), width);
    // No white may remain on the left half; the label has to be drawn again in grey, not merely be
    // missing, which the next line checks.
    EXPECT_EQ(count_in(grey, width, white, 0, width / 2), 0);
    EXPECT_GT(count_in(grey, width, label_grey, 0, width / 2), 10);
    ok.set_enabled(true);
    settle(form);

    // The right key: New, then the submenu Sort with its two entries.
    form.journal.clear();
    // F2 opens the popup from the form's loop, and the key-downs queued behind it are then read by
    // the menu's loop. Right enters the submenu at ByName, and one more Down reaches ByDate.
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_F2, 1);
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_RETURN, 1);
    MessageLoop::run_until([&] { return !form.journal.empty() && form.journal.back().rfind(L"click", 0) == 0; });
    EXPECT_EQ(form.journal.back(), L"click ByDate");
}

// Limits the toolbar tests to OS 4, where the bar has one button per item instead of two soft
// keys.
class PocketToolBar : public PocketBar {};
INSTANTIATE_TEST_SUITE_P(OS4, PocketToolBar, ::testing::Values(4u));

TEST_P(PocketToolBar, OneButtonPerItemWithImagesSeparatorsAndDropDowns) {
    Recorder owner;
    owner.submenus[L"Skins"] = {L"Skin_A", L"Skin_B"};
    skinner::ControlMenuMain main(&form, L"MenuMain");
    TestItem globe(L"", L"Web", 1, &owner), skins(L"", L"Skins", 2, &owner, true), page(L"", L"List", 3, &owner);
    // Images only: a globe (24 pixels wide), a separator (6), the drop-down (34), a page.
    for (TestItem* item : {&globe, &skins, &page}) item->entry().text.clear();
    // Image 0 is the first of the strip, whereas the default of -1 stands for no image set.
    globe.entry().wince_bug_resource_id = 0;
    globe.entry().separator_after = true;
    // A number beyond the strip's images; the button is still made, but without a picture.
    skins.entry().wince_bug_resource_id = 9;
    page.entry().wince_bug_resource_id = 5;
    // A separator after the last item, which must not appear in the bar.
    page.entry().separator_after = true;
    for (TestItem* item : {&globe, &skins, &page}) form.get_menu_manager().add_item(item);
    settle(form);
    ASSERT_TRUE(bar());
    const std::vector<TBBUTTON> all = buttons(bar());
    ASSERT_EQ(all.size(), 4u) << "button, separator, button, button: none at the end";
    EXPECT_EQ(all[0].idCommand, 100);
    EXPECT_EQ(all[0].iBitmap, 0);
    EXPECT_EQ(all[1].fsStyle, TBSTYLE_SEP);
    // The separator takes a position but no command number, so the button at position 2 has
    // command 101.
    EXPECT_EQ(all[2].idCommand, 101);
    EXPECT_EQ(all[2].iBitmap, I_IMAGENONE) << "outside the strip";
    EXPECT_TRUE(all[2].fsStyle & TBSTYLE_DROPDOWN);
    EXPECT_EQ(all[3].idCommand, 102);
    EXPECT_EQ(all[3].iBitmap, 5);

    // The strip's first image, the globe, in the first button.
    int width = 0;
    const std::vector<COLORREF> pixels = bar_pixels(bar(), width);
    // The first button covers the columns 0 to 23, so dark pixels found there belong to the globe.
    EXPECT_GT(count_in(pixels, width, 0x000000, 0, 24), 16);

    // The point 10,10 lies within the first button. Both messages are posted, so the bar sees them
    // in order as one click.
    PostMessageW(bar(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageW(bar(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    MessageLoop::run_until([&] { return !owner.clicks.empty(); });
    EXPECT_EQ(owner.clicks, (Journal{L"Web"}));

    // The drop-down's entries come from the item's owner as it opens.
    owner.clicks.clear();
    // The drop-down begins after 24 + 6 = 30 pixels and is 34 wide, so column 40 falls inside it.
    PostMessageW(bar(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
    PostMessageW(bar(), WM_LBUTTONUP, 0, MAKELPARAM(40, 10));
    // Queued before the loop runs, so the keys are waiting when the popup opens; two steps down
    // reach Skin_B.
    choose_later(form.get_window(), 2);
    MessageLoop::run_until([&] { return !owner.clicks.empty(); });
    EXPECT_EQ(owner.clicks, (Journal{L"Skin_B"}));
    // The items die before the fixture's form does, so they have to leave its manager here.
    for (TestItem* item : {&globe, &skins, &page}) form.get_menu_manager().remove_item(item);
}

TEST(FormGestures, AHeldStylusIsATapAndHoldAndAShortTapAPress) {
    OnDevice device(device::Profile::pocket_pc(5));
    TestSkin skin;
    Journal journal;
    Form form(nullptr, &skin.properties, L"Main");
    Probe a(&form, L"A", journal);
    a.gestures = true;
    // Picks the press lines out of the probe's journal, context presses included, and drops the
    // other events. The blank in " up" requires it to begin a word.
    auto presses = [&] {
        Journal found;
        for (const std::wstring& line : journal) {
            if (line.find(L"down") != std::wstring::npos || line.find(L" up") != std::wstring::npos) found.push_back(line);
        }
        return found;
    };
    PostMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(20, 130));
    // The stylus stays down while the loop runs, and the wait ends only after both context lines
    // have come. The release posted afterwards must add no ordinary press.
    MessageLoop::run_until([&] { return presses().size() >= 2; });
    PostMessageW(form.get_window(), WM_LBUTTONUP, 0, at(20, 130));
    settle(form);
    EXPECT_EQ(presses(), (Journal{L"A context down 20 130", L"A context up 20 130"}));
    EXPECT_EQ(device::read_journal(), (std::vector<std::wstring>{L"tap-and-hold 20,130"}));

    journal.clear();
    PostMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(20, 130));
    // Queued right behind the press, so the release is already waiting when the press is handled
    // and the contact does not count as held.
    PostMessageW(form.get_window(), WM_LBUTTONUP, 0, at(20, 130));
    MessageLoop::run_until([&] { return presses().size() >= 2; });
    EXPECT_EQ(presses(), (Journal{L"A down 20 130", L"A up 20 130"}));
    // Still the one line from the held stylus: the short tap added no second tap-and-hold.
    EXPECT_EQ(device::read_journal().size(), 1u);
}

TEST(FormMenuBars, ADialogsBarShowsWhileItRunsAndTheMainFormsAfterwards) {
    OnDevice device(device::Profile::smartphone());
    TestSkin skin;
    MenuForm main_form(nullptr, &skin.properties);
    skinner::ControlMenuMain main_menu(&main_form, L"MenuMain");
    skinner::MenuMainButton exit(&main_form, L"MenuExit", L"Exit", 1);
    settle(main_form);
    bars[0] = device::find_menu_bar(main_form.get_window());
    ASSERT_TRUE(bars[0]);
    SetActiveWindow(main_form.get_window());
    EXPECT_TRUE(IsWindowVisible(bars[0]));

    MenuForm dialog(&main_form, &skin.properties);
    // The click on this id closes the dialog, which is what lets do_modal() return below.
    dialog.closes_on = L"MenuOk";
    skinner::ControlMenuMain dialog_menu(&dialog, L"MenuMain");
    skinner::MenuMainButton ok(&dialog, L"MenuOk", L"Done", 1, L"#smartphone_ok#");
    running = &dialog;
    seen[0] = seen[1] = false;
    bars[1] = nullptr;
    // Started before do_modal(), which does not return until the dialog closes; from then on only
    // callbacks such as this one can look at the bars.
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, &look_and_press_ok);
    dialog.do_modal();
    KillTimer(nullptr, timer);
    EXPECT_TRUE(seen[0]) << "the main form's bar hidden under the dialog";
    EXPECT_TRUE(seen[1]) << "the dialog's bar shown";
    // A single click line: the callback stopped pressing the key once it had seen the dialog's
    // bar.
    EXPECT_EQ(dialog.journal, (Journal{L"click MenuOk"}));
    EXPECT_EQ(Form::current(), nullptr);
    // Gives the main form a chance to handle its messages before the two bars are checked for
    // having changed places again.
    settle(main_form);
    EXPECT_FALSE(IsWindowVisible(bars[1]));
    EXPECT_TRUE(IsWindowVisible(bars[0]));
    EXPECT_EQ(button_text(bars[0], device::standard_right_soft_key), L"Exit");
}
