#pragma once

#include <set>

#include "Document.h"
#include "PanelActions.h"
#include "PanelResult.h"
#include "panels/PanelFilterBoxes.h"
#include "panels/PanelFilterNone.h"
#include "panels/PanelFilterSmartphone.h"
#include "panels/PanelFilterT.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/ControlMenuMain.h"
#include "skinner/menus/MenuMainButton.h"

// The program's main window: the result list beside the search panel the
// settings name, the actions panel for one entry over both, and the two
// soft keys. It routes keys, text and clicks between them, opens the
// actions for the chosen entry or dials it, and keeps the flag that tells
// the keyboard hook whether the End key is the finder's.
class MainForm : public skinner::Form, public liba::Document<Document, Hint>::View {
public:
    explicit MainForm(skinner::Properties* properties);
    ~MainForm() override;

    void on_item_click(skinner::Control* sender, const skinner::CellEvent& event) override;
    void on_menu_item_click_broadcast(const std::wstring& item_id) override;
    void on_selection_changed(skinner::Control* sender) override;
    void on_menu_create(VBCollection& entry) override;
    void set_focus(bool focus) override;
    // A Smartphone form gains no focus when it comes back to the front:
    // the call log is read again here, so that new calls enter the list.
    bool on_window_activated() override;
    void set_rect(const skinner::Point& origin, const skinner::Point& size) override;
    bool on_text(const std::wstring& text) override;
    bool on_key_down(int key) override;
    bool on_key_up(int key) override;
    bool can_close() override { return exit_confirmed; }
    // A second start: the finder comes to the front, and what the command
    // line asks from outside is answered (OutsideRequests).
    void on_command_line(const std::wstring& command_line) override;

    void on_update(const Hint& hint) override;

    void update_wants_end_key();
    void enable_search_panels();
    void disable_search_panels();

    PanelResult& result_panel() { return result_; }
    PanelActions& actions_panel() { return actions_; }
    const PanelActions& actions_panel() const { return actions_; }
    PanelFilter* get_current_panel() const { return current_panel_; }
    bool in_actions_mode() const { return actions_.get_visible_flag(); }

    // Read by the keyboard hook, which the system calls on this thread
    // between messages; written only by update_wants_end_key.
    bool wants_end_key = true;
    bool exit_confirmed = false;

private:
    bool handle_key_down(int key);
    // ENTER or Talk repeating while held: the key message says so, or the
    // key is already down. Marks the key as down.
    bool is_repeat_of_held(int key);
    void leave_actions(bool execute);
    void open_actions(const ContactEntry& entry);
    // The entry the selected result lists.
    const ContactEntry& selected_entry();
    // The panel the settings' "panel" value names; None for any other value.
    PanelFilter& panel_named(const std::wstring& name);
    std::wstring current_panel_type() const;

    skinner::ControlMenuMain menu_main_;
    skinner::MenuMainButton panel_key_;
    skinner::MenuMainSubMenu menu_key_;
    PanelResult result_;
    PanelFilterNone filter_none_;
    PanelFilterBoxes filter_boxes_;
    PanelFilterSmartphone filter_smartphone_;
    PanelFilterT filter_t_;
    PanelFilter* current_panel_ = nullptr;
    PanelActions actions_;
    // ENTER and Talk down on this form; forgotten when it comes back to the
    // front, since their releases may have gone to another window.
    std::set<int> held_keys_;
};
