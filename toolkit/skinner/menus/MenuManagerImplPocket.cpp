/*
 * Builds and refills a form's native bar and routes its commands back to the menu entries' owners.
 * Invalidation only sets a flag; update then creates the bar if needed, empties it and adds the
 * buttons anew. The vectors ids_ and owners_ are indexed by command number, so button and popup
 * commands find their entry by plain lookup. Opening a popup appends its entries behind the
 * buttons' own, replacing those of the popup before. Since items can vanish between a change and
 * the refill, commands from a dirty bar are checked by refill_for before an owner is called.
 */
#include "skinner/menus/MenuManagerImplPocket.h"

#include <commctrl.h>

#include "liba/Gluck.h"
#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/controls/Listener.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/MenuManager.h"
#include "skinner/menus/PopupMenu.h"

using liba::operator<<;

namespace skinner {

namespace {

// Commands below this are never the bar's.
const std::size_t first_command = 100;
const BYTE whole_drop_down = 0x80;

// Shared by all bars of the process: build takes an id from the back and the destructor returns
// it, so an id serves one bar at a time.
std::vector<int> tool_bar_pool;
std::vector<int> soft_key_pool;

void set_indeterminate(HWND bar, int command) {
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_COMMAND | TBIF_STATE | TBIF_TEXT;
    info.idCommand = command;
    info.fsState = TBSTATE_INDETERMINATE;
    info.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(bar, TB_SETBUTTONINFOW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
}

// Drops every ampersand, doubled ones too: "&File" becomes "File".
std::wstring without_mnemonics(const std::wstring& text) {
    std::wstring plain;
    for (wchar_t c : text) {
        if (c != L'&') plain += c;
    }
    return plain;
}

}

MenuManagerImplPocket::MenuManagerImplPocket(bool soft_keys) : soft_keys_(soft_keys) {}

// The bar goes before its record id is returned for another bar to use and before the popups its
// buttons refer to are destroyed.
MenuManagerImplPocket::~MenuManagerImplPocket() {
    device::destroy_menu_bar(info_.bar);
    if (has_id_) {
        pool().push_back(static_cast<int>(info_.tool_bar_id));
        os::log() << L"~MenuManagerImplPocket() returning id" << static_cast<int>(info_.tool_bar_id) << L"\n";
    }
    for (HMENU popup : popups_) DestroyMenu(popup);
    for (HMENU popup : previous_popups_) DestroyMenu(popup);
}

void MenuManagerImplPocket::init_id_pool(std::vector<int>& pool, int first) {
    for (int id = first; id < first + 5; ++id) pool.push_back(id);
}

std::vector<int>& MenuManagerImplPocket::pool() {
    // The static's initialiser runs once and fills both pools through the comma operator,
    // whichever kind of bar asks first.
    static const bool filled = (init_id_pool(tool_bar_pool, 117), init_id_pool(soft_key_pool, 1117), true);
    (void)filled;
    return soft_keys_ ? soft_key_pool : tool_bar_pool;
}

// Does nothing when the bar exists or the window is still hidden. In the hidden case update has
// already cleared dirty_, and set_visible sets it again when the form is shown.
void MenuManagerImplPocket::build(Form& form) {
    HWND window = form.get_window();
    if (info_.bar || !IsWindowVisible(window)) return;
    std::vector<int>& ids = pool();
    if (ids.empty()) {
        // The report's box runs a message loop that shows and so rebuilds
        // bars: they must not report again while it is up.
        static bool reported = false;
        if (reported) return;
        reported = true;
        liba::gluck(L"ControlMenuMainImpl", L"Add more tolbar ids to the resource file! :)");
    }
    info_ = device::MenuBarInfo();
    info_.parent = window;
    // The pool starting at 117 holds 117 to 121, so the first bar takes 121.
    info_.tool_bar_id = static_cast<UINT>(ids.back());
    info_.resources = GetModuleHandleW(nullptr);
    ids.pop_back();
    has_id_ = true;
    os::log() << L"MenuManagerImplPocket::build() creating " << static_cast<int>(info_.tool_bar_id) << L"\n";
    if (!device::create_menu_bar(info_)) {
        os::log() << "ERROR: SHCreateMenuBar failed\n";
        // A refused bar keeps no id, so refusals cannot drain the pool.
        ids.push_back(static_cast<int>(info_.tool_bar_id));
        has_id_ = false;
        return;
    }
    if (soft_keys_) {
        os::log() << L"MenuManagerImplPocket::build() creating softbuttons\n";
        set_indeterminate(info_.bar, 40000);
        set_indeterminate(info_.bar, 40001);
        return;
    }
    os::log() << L"MenuManagerImplPocket::build() loading bitmaps\n";
    HINSTANCE module = GetModuleHandleW(nullptr);
    HDC screen = GetDC(nullptr);
    const int density = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    int bitmap_id = 125, image_size = 32;
    // Only a density of exactly 192 tries the 32-pixel images; other densities, or a failed load,
    // use the 16-pixel ones.
    HBITMAP bitmap = density == 192 ? LoadBitmapW(module, MAKEINTRESOURCEW(bitmap_id)) : nullptr;
    if (!bitmap) {
        bitmap_id = 115;
        image_size = 16;
        bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(bitmap_id));
        if (!bitmap) os::log() << "ERROR: LoadBitmap failed\n";
    }
    BITMAP size = {};
    if (bitmap && GetObjectW(bitmap, sizeof size, &size)) {
        // The bitmap is one strip of square images: 160 pixels wide at size 16 gives 10 images,
        // with indexes 0 to 9 valid in add_button.
        image_count_ = size.bmWidth / image_size;
        first_image_ = device::command_bar_add_bitmap(info_.bar, module, bitmap_id, image_count_, image_size, image_size);
    } else {
        os::log() << "ERROR: Toolbar image failed to load\n";
    }
    // Loaded here only to measure it; the bar is given the module and resource id instead of this
    // handle.
    if (bitmap) DeleteObject(bitmap);
    clear();
}

void MenuManagerImplPocket::clear() {
    if (!info_.bar) return;
    const LRESULT count = SendMessageW(info_.bar, TB_BUTTONCOUNT, 0, 0);
    // Deletes position 0 each time, because the remaining buttons move down after each deletion.
    for (LRESULT i = 0; i < count; ++i) SendMessageW(info_.bar, TB_DELETEBUTTON, 0, 0);
    for (HMENU popup : previous_popups_) DestroyMenu(popup);
    // This fill's popups survive until the next clear, so one that is just opening outlives the
    // refill it may trigger.
    previous_popups_ = std::move(popups_);
    popups_.clear();
    // Blank entries for 0 to 99 make a command number its own index, so the first button added
    // gets 100.
    ids_.assign(first_command, std::wstring());
    owners_.assign(first_command, nullptr);
    bar_entries_ = first_command;
}

void MenuManagerImplPocket::add_button(const VBCollection& entry, bool drop_down, bool is_last, int& counter) {
    const int image_index = entry.wince_bug_resource_id;
    os::log() << L"wince_bug_resource_id=" << image_index << L" text=" << entry.text << L" id=" << entry.id << L"\n";
    TBBUTTON button = {};
    button.iBitmap = I_IMAGENONE;
    if (image_index >= 0 && first_image_ >= 0) {
        if (image_index < image_count_) {
            button.iBitmap = first_image_ + image_index;
            os::log() << "Using bitmap with wince_bug_resource_id=" << image_index << "\n";
        } else {
            os::log() << "ERROR: invalid toolbar image requested. wince_bug_resource_id=" << image_index << "\n";
        }
    }
    button.fsState = entry.enabled ? TBSTATE_ENABLED : 0;
    const std::wstring text = without_mnemonics(entry.text);
    if (!text.empty()) {
        button.fsStyle = TBSTYLE_AUTOSIZE;
        // The button points into the local string, which is enough because SendMessageW returns
        // only after the bar has handled the insertion.
        button.iString = reinterpret_cast<INT_PTR>(text.c_str());
    }
    // Taken before the push, so the command is the index the id and owner are about to get. Both
    // vectors must grow together.
    button.idCommand = static_cast<int>(ids_.size());
    ids_.push_back(entry.id);
    owners_.push_back(entry.owner);
    if (drop_down) {
        button.fsStyle |= TBSTYLE_DROPDOWN | whole_drop_down;
        HMENU popup = CreatePopupMenu();
        popups_.push_back(popup);
        button.dwData = reinterpret_cast<DWORD_PTR>(popup);
    }
    // The counter is the position on the bar and also counts separators, which have no command.
    // After a button with a separator, the next has position 2 but command 101.
    SendMessageW(info_.bar, TB_INSERTBUTTONW, static_cast<WPARAM>(counter++), reinterpret_cast<LPARAM>(&button));
    if (entry.separator_after && !is_last) {
        TBBUTTON separator = {};
        separator.iBitmap = I_IMAGENONE;
        separator.fsStyle = TBSTYLE_SEP;
        SendMessageW(info_.bar, TB_INSERTBUTTONW, static_cast<WPARAM>(counter++), reinterpret_cast<LPARAM>(&separator));
    }
}

void MenuManagerImplPocket::update(Form& form) {
    if (!dirty_) return;
    // Cleared before the work starts, so an invalidation raised while the entries are described is
    // kept for the next update.
    dirty_ = false;
    build(form);
    if (!info_.bar) return;
    clear();
    MenuManager& menu = form.get_menu_manager();
    int counter = 0;
    if (soft_keys_) {
        // The placeholder id stays when a key has no children or several; a single child replaces
        // it with its own.
        VBCollection left(L"#FakeId#", L""), right(L"#FakeId#", L"");
        menu.get_left_soft_key(left);
        menu.get_right_soft_key(right);
        add_button(left, !left.children.empty(), false, counter);
        add_button(right, !right.children.empty(), false, counter);
    } else {
        const std::vector<MenuManager::Item*> items = menu.get_items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            VBCollection entry(L"", L"");
            items[i]->describe(entry);
            add_button(entry, items[i]->has_submenu(), i + 1 == items.size(), counter);
        }
    }
    // Marks where the buttons end and popup entries begin: 102 with two soft keys.
    bar_entries_ = ids_.size();
}

// On a dirty bar the id and owner are remembered, the bar is refilled, and the command counts only
// if the same pair is there again. The old owner is compared as a pointer and never called, since
// it may be gone. A command beyond the table still causes the refill but is refused.
bool MenuManagerImplPocket::refill_for(Form& form, std::size_t command) {
    if (!dirty_) return command < ids_.size();
    if (command >= ids_.size()) {
        update(form);
        return false;
    }
    const std::wstring id = ids_[command];
    Listener* owner = owners_[command];
    update(form);
    return command < ids_.size() && ids_[command] == id && owners_[command] == owner;
}

void MenuManagerImplPocket::on_init_menu_popup(Form& form, WPARAM wparam, LPARAM lparam) {
    const std::size_t command = LOWORD(lparam);
    if (command < first_command || command >= bar_entries_) return;
    HMENU popup = reinterpret_cast<HMENU>(wparam);
    while (GetMenuItemCount(popup) > 0) DeleteMenu(popup, 0, MF_BYPOSITION);
    // Items may have changed since the bar was filled: only a button that
    // still stands for the same entry opens.
    if (!refill_for(form, command)) return;
    // Drops the entries of the popup opened before, so the new popup's commands start at
    // bar_entries_ again.
    ids_.resize(bar_entries_);
    owners_.resize(bar_entries_);
    MenuManager& menu = form.get_menu_manager();
    // The soft-key getters have the owners fill their submenus themselves; the tool-bar branch
    // only describes one item and so needs update_popup for the children.
    VBCollection entry(L"#FakeId#", L"");
    if (soft_keys_) {
        if (command == first_command) {
            menu.get_left_soft_key(entry);
        } else {
            menu.get_right_soft_key(entry);
        }
    } else {
        const std::vector<MenuManager::Item*> items = menu.get_items();
        // Buttons were added in item order, so command 103 stands for item 3.
        if (command - first_command >= items.size()) return;
        items[command - first_command]->describe(entry);
        menu.update_popup(entry);
    }
    append_menu_items(entry, popup, ids_, &owners_);
}

void MenuManagerImplPocket::on_command(Form& form, WPARAM wparam, LPARAM) {
    if (wparam < first_command || wparam >= ids_.size()) return;
    // A bar made dirty since its fill may hold owners that are gone.
    if (!refill_for(form, wparam)) return;
    Listener* owner = owners_[wparam];
    if (!owner) return;
    // A copy, because a handler that leads to a refill would replace the strings in ids_ while it
    // still uses the id.
    const std::wstring id = ids_[wparam];
    owner->on_menu_item_click_broadcast(id);
}

void MenuManagerImplPocket::set_visible(Form&, bool show) {
    // Showing forces a refill, which also creates the bar if the window was hidden at the last
    // attempt.
    if (show) dirty_ = true;
    if (!info_.bar) return;
    os::log() << L"MenuManagerImplPocket::set_visible=" << show << L"\n";
    // Showing the bar must not take the activation from its form.
    ShowWindow(info_.bar, show ? SW_SHOWNA : SW_HIDE);
}

}
