#pragma once

#include <string>
#include <vector>

#include "skinner/menus/VBCollection.h"

namespace skinner {

class Form;

// The objects that contribute entries to one form's menu, sorted by their
// order. From them the native bar builds the two soft keys or, on an older
// Pocket PC, one tool-bar button per item. Owns nothing: items remove
// themselves when they go.
class MenuManager {
public:
    // Everything that contributes an entry to a form's menu.
    class Item {
    public:
        virtual ~Item() = default;
        // The entry the item stands for now.
        virtual void describe(VBCollection& entry) = 0;
        // True when the entry's children are filled by its owner as it opens.
        virtual bool has_submenu() = 0;
        // Where the entry goes: "#smartphone_ok#" the left soft key,
        // "#smartphone_menu#" flattened into the right soft key's menu,
        // "#smartphone_tab#" there between separators, anything else an
        // entry of its own in the right soft key's menu.
        virtual void get_id(std::wstring& id) = 0;
        virtual int get_order() = 0;
    };

    explicit MenuManager(Form* owner) : owner_(owner) {}
    MenuManager(const MenuManager&) = delete;
    MenuManager& operator=(const MenuManager&) = delete;

    // Keeps the items sorted by order, stably; both invalidate the menu.
    void add_item(Item* item);
    // Every occurrence goes.
    void remove_item(Item* item);
    void clear_items() { items_.clear(); }
    const std::vector<Item*>& get_items() const { return items_; }

    // The native bar is rebuilt after the next message, and the main-menu
    // control repainted.
    void invalidate();

    // The entry is about to open: the owners of the items standing for it
    // fill its children.
    void update_popup(VBCollection& entry);
    // Appends the item's entry to the soft key target, as one submenu entry
    // or, with keep_as_one false, flattened.
    void append_item(Item* item, VBCollection& target, bool keep_as_one);

    // What each soft key shows: pass an entry with empty id and text. Without
    // children the key is empty; with one it acts on that entry directly;
    // otherwise its text labels a menu of the children.
    void get_left_soft_key(VBCollection& key);
    void get_right_soft_key(VBCollection& key);

private:
    // The key stands for its single child itself; several children get the
    // language's label when the key has none.
    void finish_soft_key(VBCollection& key, const wchar_t* label_key, const wchar_t* label);

    Form* owner_;
    std::vector<Item*> items_;
};

}
