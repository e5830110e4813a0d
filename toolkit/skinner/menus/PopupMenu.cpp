/*
 * Turns a VBCollection tree into a native popup menu, shows it, and maps the chosen command number
 * back to an entry id and owner. The two append functions call each other to walk the tree and
 * share one id table, so command numbers stay unique across submenus. track_popup_menu seeds the
 * tables, has them filled, waits for the choice and destroys the menu.
 */
#include "skinner/menus/PopupMenu.h"

#include "skinner/forms/Form.h"

namespace skinner {

namespace {

const UINT horizontal_alignment[] = {TPM_LEFTALIGN, TPM_CENTERALIGN, TPM_RIGHTALIGN};
const UINT vertical_alignment[] = {TPM_TOPALIGN, TPM_VCENTERALIGN, TPM_BOTTOMALIGN};

// An index outside 0 to 2 falls back to element 0, left or top.
UINT alignment(const UINT (&table)[3], int index) { return table[index >= 0 && index < 3 ? index : 0]; }

}

void append_menu_item(const VBCollection& entry, HMENU menu, std::vector<std::wstring>& ids,
                      std::vector<Listener*>* owners, bool is_last) {
    UINT flags = MF_STRING;
    if (!entry.enabled) flags |= MF_GRAYED;
    if (entry.checked) flags |= MF_CHECKED;
    std::wstring text = entry.text;
    if (!entry.shortcut.empty()) text += L"\t" + entry.shortcut;
    if (entry.children.empty()) {
        // The number is taken before the id is pushed: with one seeded id the first command is 1
        // and its id lands in ids[1].
        AppendMenuW(menu, flags, ids.size(), text.c_str());
        ids.push_back(entry.id);
        if (owners) owners->push_back(entry.owner);
    } else {
        HMENU submenu = CreatePopupMenu();
        append_menu_items(entry, submenu, ids, owners);
        // Once attached, the submenu belongs to its parent, so destroying the top menu frees it
        // too.
        AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), text.c_str());
    }
    if (entry.separator_after && !is_last) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void append_menu_items(const VBCollection& entry, HMENU menu, std::vector<std::wstring>& ids,
                       std::vector<Listener*>* owners) {
    for (std::size_t i = 0; i < entry.children.size(); ++i) {
        append_menu_item(entry.children[i], menu, ids, owners, i + 1 == entry.children.size());
    }
}

std::wstring track_popup_menu(Form& form, const VBCollection& entry, const Point& point, int horizontal,
                              int vertical, Listener** owner) {
    // Command 0 stands for nothing chosen.
    std::vector<std::wstring> ids(1);
    // Seeded like ids, so that one command number indexes both tables.
    std::vector<Listener*> owners(1, nullptr);
    HMENU menu = CreatePopupMenu();
    append_menu_items(entry, menu, ids, &owners);
    HWND window = form.get_window();
    POINT screen = {point.x, point.y};
    ClientToScreen(window, &screen);
    const UINT flags = alignment(horizontal_alignment, horizontal) | alignment(vertical_alignment, vertical) |
                       TPM_RETURNCMD;
    const UINT command = static_cast<UINT>(TrackPopupMenuEx(menu, flags, screen.x, screen.y, window, nullptr));
    DestroyMenu(menu);
    const std::size_t chosen = command < ids.size() ? command : 0;
    if (owner) *owner = owners[chosen];
    return ids[chosen];
}

}
