/*
 * Collects the entries of a form's menu items and composes them into two soft keys. Each getter
 * picks items by their id, append_item describes them and has their owners fill any submenu, and
 * finish_soft_key reduces or labels the result. Nothing composed is kept here, so each request
 * reflects the items as they are then. The loops that call owners run over a copy of the item
 * list, though the items themselves must survive the loop.
 */
#include "skinner/menus/MenuManager.h"

#include <algorithm>

#include "skinner/controls/Listener.h"
#include "skinner/forms/Form.h"
#include "skinner/skin/Properties.h"

namespace skinner {

namespace {

const wchar_t ok_id[] = L"#smartphone_ok#";
const wchar_t menu_id[] = L"#smartphone_menu#";
const wchar_t tab_id[] = L"#smartphone_tab#";

std::wstring id_of(MenuManager::Item* item) {
    std::wstring id;
    item->get_id(id);
    return id;
}

}

void MenuManager::add_item(Item* item) {
    items_.push_back(item);
    // Items of equal order keep the order in which they were added.
    std::stable_sort(items_.begin(), items_.end(), [](Item* a, Item* b) { return a->get_order() < b->get_order(); });
    invalidate();
}

void MenuManager::remove_item(Item* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    invalidate();
}

void MenuManager::invalidate() {
    if (owner_) owner_->invalidate_menu();
}

void MenuManager::update_popup(VBCollection& entry) {
    // An owner may change the items while it fills the entry.
    const std::vector<Item*> items = items_;
    for (Item* item : items) {
        VBCollection described(L"", L"");
        item->describe(described);
        // Several items may share the entry's id, and each one's owner adds to the same entry.
        if (described.id != entry.id || !described.owner) continue;
        described.owner->on_menu_create(entry);
        entry.set_owner_recursive(described.owner);
    }
}

void MenuManager::append_item(Item* item, VBCollection& target, bool keep_as_one) {
    VBCollection entry(L"", L"");
    item->describe(entry);
    if (!item->has_submenu()) {
        target.children.push_back(entry);
        return;
    }
    // The owner fills the children before they are copied below, as the target receives copies and
    // not references.
    if (entry.owner) entry.owner->on_menu_create(entry);
    if (keep_as_one) {
        target.children.push_back(entry);
    } else {
        for (const VBCollection& child : entry.children) target.children.push_back(child);
        // When flattening, the first non-empty submenu caption becomes the key's label, and later
        // ones leave it alone.
        if (target.text.empty()) target.text = entry.text;
    }
    target.set_owner_recursive(entry.owner);
}

void MenuManager::get_left_soft_key(VBCollection& key) {
    const std::vector<Item*> items = items_;
    for (Item* item : items) {
        if (id_of(item) == ok_id) append_item(item, key, false);
    }
    finish_soft_key(key, L"menuSoftButtonOk", L"Action");
}

void MenuManager::get_right_soft_key(VBCollection& key) {
    // Three passes fix the layout whatever the items' order: ordinary entries first, then the
    // flattened menu items, then the tab items between separators.
    const std::vector<Item*> items = items_;
    for (Item* item : items) {
        const std::wstring id = id_of(item);
        if (id != ok_id && id != menu_id && id != tab_id) append_item(item, key, true);
    }
    for (Item* item : items) {
        if (id_of(item) == menu_id) append_item(item, key, false);
    }
    for (Item* item : items) {
        if (id_of(item) != tab_id) continue;
        // Marks the entry before the tab items, then the last of them, so separators enclose the
        // group.
        key.mark_last_separator();
        append_item(item, key, false);
        key.mark_last_separator();
    }
    finish_soft_key(key, L"menuSoftButtonMenu", L"Menu");
}

void MenuManager::finish_soft_key(VBCollection& key, const wchar_t* label_key, const wchar_t* label) {
    if (key.children.empty()) return;
    // A lone "Save" entry replaces the key completely, id, owner and text included, and having no
    // children it acts at once. A lone submenu brings its own children and still opens as a menu.
    if (key.children.size() == 1) {
        // A copy first: the child lives inside the key.
        VBCollection only = key.children.front();
        key = only;
        return;
    }
    // A label taken from a flattened submenu wins over the generic one.
    if (!key.text.empty()) return;
    Properties* properties = owner_ ? owner_->get_properties() : nullptr;
    key.text = properties ? properties->translate(label_key, label) : label;
}

}
