#include "MainForm.h"

#include "OutsideRequests.h"
#include "menu/MainMenu.h"

#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/grids/GridEvents.h"
#include "skinner/menus/VBCollection.h"
#include "skinner/platform/Platform.h"

MainForm::MainForm(skinner::Properties* properties)
    : skinner::Form(nullptr, properties, L"Main"),
      menu_main_(this, L"MainMenu"),
      panel_key_(this, L"Panel", L"Panel", 0, L"#smartphone_ok#"),
      menu_key_(this, L"Menu", L"Menu", 1, L"#smartphone_menu#"),
      result_(this, L"Result"),
      filter_none_(this, L"FilterNone", &result_),
      filter_boxes_(this, L"FilterBoxes", &result_),
      filter_smartphone_(this, L"FilterSmartphone", &result_),
      filter_t_(this, L"FilterT", &result_),
      actions_(this) {
    actions_.set_visible(false);
    result_.set_want_focus(false);
    // The panel T keeps the focus for its joystick keys.
    filter_none_.set_want_focus(false);
    filter_boxes_.set_want_focus(false);
    filter_smartphone_.set_want_focus(false);
    // With no panel chosen yet this turns the flag's initial true into false, so End is not taken
    // over until a panel or the actions want it.
    update_wants_end_key();
}

MainForm::~MainForm() = default;

void MainForm::on_update(const Hint& hint) {
    if (hint.panels_changed) {
        current_panel_ = &panel_named(Document::instance()->settings.panel);
        for (PanelFilter* panel : {static_cast<PanelFilter*>(&filter_none_), static_cast<PanelFilter*>(&filter_boxes_),
                                   static_cast<PanelFilter*>(&filter_smartphone_), static_cast<PanelFilter*>(&filter_t_)})
            panel->set_visible(panel == current_panel_);
        result_.show_tools(current_panel_ != &filter_boxes_);
        result_.set_enabled(true);
        actions_.set_visible(false);
        current_panel_->set_enabled(true);
        set_rect(skinner::Point(0, 0), get_size());
    }
    if (hint.contacts_changed) actions_.follow_listed_name();
    update_wants_end_key();
}

PanelFilter& MainForm::panel_named(const std::wstring& name) {
    if (name == L"T") return filter_t_;
    if (name == L"Boxes") return filter_boxes_;
    if (name == L"Smartphone") return filter_smartphone_;
    return filter_none_;
}

std::wstring MainForm::current_panel_type() const { return current_panel_ ? current_panel_->type_name() : std::wstring(); }

void MainForm::set_rect(const skinner::Point& origin, const skinner::Point& size) {
    skinner::Form::set_rect(origin, size);
    // The panel's height is taken off the bottom: a window 320 high with a panel of 80 leaves the
    // list 240, and without a panel the list gets the full height.
    const int panel_height = current_panel_ ? current_panel_->get_size().y : 0;
    result_.set_rect(origin, skinner::Point(size.x, size.y - panel_height));
}

// Callers check has_selection first, because the row is used as an index with no test here. The
// result refers into the Document's entries and is not a copy.
const ContactEntry& MainForm::selected_entry() {
    Document& document = *Document::instance();
    return document.entries[document.results[result_.grid().get_selected_row()].index];
}

void MainForm::open_actions(const ContactEntry& entry) {
    actions_.show_contact(entry);
    actions_.set_visible(true);
    disable_search_panels();
}

// Search mode is restored before the action runs, so a dialog or call it starts finds the main
// form back in its ordinary state. execute_action still reads the contact and the row that the
// hidden panel holds.
void MainForm::leave_actions(bool execute) {
    actions_.set_visible(false);
    enable_search_panels();
    if (execute) actions_.execute_action();
}

bool MainForm::is_repeat_of_held(int key) {
    const bool repeat = get_impl().is_key_repeat() || held_keys_.count(key) != 0;
    held_keys_.insert(key);
    return repeat;
}

bool MainForm::handle_key_down(int key) {
    const bool enter_or_talk = key == skinner::key_enter_code || key == skinner::key_talk;
    // One press opens the actions, carries out one or dials once, however
    // long it is held.
    const bool repeat = enter_or_talk && is_repeat_of_held(key);
    if (in_actions_mode()) {
        if (key == skinner::key_left || key == skinner::key_back || key == skinner::key_phone_end) {
            leave_actions(false);
            return true;
        }
        if (enter_or_talk) {
            if (!repeat) leave_actions(true);
            return true;
        }
        return actions_.on_key_down(key);
    }
    Document& document = *Document::instance();
    if (enter_or_talk && result_.grid().has_selection()) {
        if (repeat) return true;
        const ContactEntry& entry = selected_entry();
        const std::wstring number = actions_.show_contact(entry);
        if (key == skinner::key_talk && !number.empty()) {
            document.contact_manager.make_call(number);
        } else {
            actions_.set_visible(true);
            disable_search_panels();
        }
        return true;
    }
    if (enter_or_talk && result_.tools().is_status_selected() && !document.filter_text().empty()) {
        if (repeat) return true;
        // The typed digits as a number of their own.
        ContactEntry typed;
        typed.mobile_phone = document.filter_text();
        typed.display_name = document.filter_text();
        if (key == skinner::key_talk) {
            actions_.show_contact(typed);
            document.contact_manager.make_call(typed.mobile_phone);
        } else {
            open_actions(typed);
        }
        return true;
    }
    if (current_panel_ && current_panel_->on_key_down(key)) return true;
    return skinner::Form::on_key_down(key);
}

bool MainForm::on_key_down(int key) {
    // handle_key_down returns from many places; this wrapper refreshes the flag after whichever
    // was taken, since a key may change the mode or what the panel wants.
    const bool handled = handle_key_down(key);
    update_wants_end_key();
    return handled;
}

bool MainForm::on_key_up(int key) {
    held_keys_.erase(key);
    bool handled = current_panel_ && current_panel_->on_key_up(key);
    if (!handled) handled = result_.on_key_up(key);
    if (!handled) handled = skinner::Form::on_key_up(key);
    update_wants_end_key();
    return handled;
}

bool MainForm::on_text(const std::wstring& text) {
    if (in_actions_mode()) return false;
    if (current_panel_ && current_panel_->on_text(text)) return true;
    const bool handled = skinner::Form::on_text(text);
    update_wants_end_key();
    return handled;
}

void MainForm::on_item_click(skinner::Control* sender, const skinner::CellEvent&) {
    // The grids raise clicks only on rows they have: a tap below the last
    // action row is none.
    if (sender == &actions_.get_list()) {
        leave_actions(true);
        update_wants_end_key();
        return;
    }
    ControlResultGrid& grid = result_.grid();
    if (sender == &grid && grid.has_selection()) open_actions(selected_entry());
}

void MainForm::on_selection_changed(skinner::Control* sender) {
    ControlResultGrid& grid = result_.grid();
    // Only an existing row of the result grid counts, so losing the selection does not touch the
    // status line.
    if (sender != &grid || !grid.has_selection()) return;
    result_.tools().set_status_selected(false);
    if (current_panel_) current_panel_->on_result_selected(grid.get_selected_row());
    update_wants_end_key();
}

void MainForm::set_focus(bool focus) {
    skinner::Form::set_focus(focus);
    if (focus) held_keys_.clear();
    os::log() << L"MainForm::set_focus " << (focus ? L"true" : L"false") << L"\n";
    if (focus) Document::instance()->call_log.refresh();
    update_wants_end_key();
}

bool MainForm::on_window_activated() {
    held_keys_.clear();
    Document::instance()->call_log.refresh();
    return skinner::Form::on_window_activated();
}

void MainForm::update_wants_end_key() {
    if (in_actions_mode()) wants_end_key = true;
    else wants_end_key = current_panel_ ? current_panel_->wants_end_key() : false;
}

void MainForm::enable_search_panels() {
    result_.set_enabled(true);
    if (current_panel_) current_panel_->set_enabled(true);
    update_wants_end_key();
}

void MainForm::disable_search_panels() {
    result_.set_enabled(false);
    if (current_panel_) current_panel_->set_enabled(false);
    update_wants_end_key();
}

void MainForm::on_command_line(const std::wstring& command_line) {
    skinner::Form::on_command_line(command_line);
    OutsideRequests(*this).answer(command_line);
}

void MainForm::on_menu_create(VBCollection& entry) {
    if (entry.id != L"Menu") return;
    entry.children.clear();
    main_menu::fill(entry, *get_properties(), current_panel_type());
}

void MainForm::on_menu_item_click_broadcast(const std::wstring& item_id) {
    // Null stands for no selected row, and selected_entry is not called then.
    const ContactEntry* selected = result_.grid().has_selection() ? &selected_entry() : nullptr;
    switch (main_menu::run(*this, item_id, selected, current_panel_type())) {
    case main_menu::exit_confirmed:
        // can_close answers with this flag, so it has to be true before close is called.
        exit_confirmed = true;
        close();
        break;
    case main_menu::language_changed:
        // on_menu_create fills the menu's entries anew, but the two soft keys keep the captions
        // they were given until these are set again.
        panel_key_.set_caption(get_properties()->translate(L"Panel"));
        menu_key_.set_caption(get_properties()->translate(L"Menu"));
        break;
    case main_menu::handled:
        break;
    }
}
