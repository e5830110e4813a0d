#pragma once

#include <string>
#include <vector>

#include "device/MenuBar.h"
#include "skinner/menus/MenuManagerImpl.h"
#include "skinner/menus/VBCollection.h"

namespace skinner {

class Listener;

// A Pocket PC's menu bar from the program's bar records: two soft keys on a
// shell that draws them (the left command 100, the right 101), otherwise a
// tool bar of one button per menu item. Commands 100 onwards are the bar's
// buttons in order, then the entries of the popup opened last.
class MenuManagerImplPocket : public MenuManagerImpl {
public:
    explicit MenuManagerImplPocket(bool soft_keys);
    ~MenuManagerImplPocket() override;

    void on_command(Form& form, WPARAM wparam, LPARAM lparam) override;
    void on_init_menu_popup(Form& form, WPARAM wparam, LPARAM lparam) override;
    void on_hotkey(Form&, WPARAM, LPARAM) override {}
    void invalidate(Form&) override { dirty_ = true; }
    void update(Form& form) override;
    void set_visible(Form& form, bool show) override;

    // The record ids for bars: five each from the first id, taken from the
    // back. Filled once per process.
    static void init_id_pool(std::vector<int>& pool, int first);

private:
    void build(Form& form);
    void clear();
    void add_button(const VBCollection& entry, bool drop_down, bool is_last, int& counter);
    // Rebuilds a dirty bar; true when the command still stands for the entry
    // it stood for before.
    bool refill_for(Form& form, std::size_t command);
    std::vector<int>& pool();

    device::MenuBarInfo info_;
    std::vector<std::wstring> ids_;
    std::vector<Listener*> owners_;
    std::size_t bar_entries_ = 0;
    int first_image_ = -1;
    int image_count_ = 0;
    bool soft_keys_;
    bool dirty_ = false;
    bool has_id_ = false;
    // The drop-downs' popups of this fill and of the one before: a popup
    // may still be opening while a dirty bar is filled again.
    std::vector<HMENU> popups_;
    std::vector<HMENU> previous_popups_;
};

}
