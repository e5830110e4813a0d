/*
 * Gives each event a default that hands it unchanged to the next listener, so it climbs from
 * object to object until a class overrides the operation or next_listener returns null and it is
 * dropped. Nothing tells the caller whether it was handled. An override that wants the event to
 * climb further has to call this default itself, and the chain must not lead back to itself, or
 * the calls would never end.
 */
#include "skinner/controls/Listener.h"

namespace skinner {

// The sender stays the control that raised the event at every step, so a handler far up can still
// compare it with its own controls.
void Listener::on_control_event(Control* sender, const ClickEvent& event) {
    if (Listener* next = next_listener()) next->on_control_event(sender, event);
}

void Listener::on_item_click(Control* sender, const CellEvent& event) {
    if (Listener* next = next_listener()) next->on_item_click(sender, event);
}

void Listener::on_item_context(Control* sender, const CellEvent& event) {
    if (Listener* next = next_listener()) next->on_item_context(sender, event);
}

void Listener::on_position_changed(Control* sender) {
    if (Listener* next = next_listener()) next->on_position_changed(sender);
}

void Listener::on_menu_item_click_broadcast(const std::wstring& item_id) {
    if (Listener* next = next_listener()) next->on_menu_item_click_broadcast(item_id);
}

void Listener::on_text_changed(Control* sender) {
    if (Listener* next = next_listener()) next->on_text_changed(sender);
}

void Listener::on_header_click(Control* sender, const HeaderEvent& event) {
    if (Listener* next = next_listener()) next->on_header_click(sender, event);
}

void Listener::on_header_context(Control* sender, const HeaderEvent& event) {
    if (Listener* next = next_listener()) next->on_header_context(sender, event);
}

void Listener::on_selection_changed(Control* sender) {
    if (Listener* next = next_listener()) next->on_selection_changed(sender);
}

void Listener::on_highlight_changed(Control* sender) {
    if (Listener* next = next_listener()) next->on_highlight_changed(sender);
}

void Listener::on_child_focused() {
    if (Listener* next = next_listener()) next->on_child_focused();
}

// The entry goes up by reference, so what a handler puts into it reaches the caller that raised
// the event.
void Listener::on_menu_create(VBCollection& entry) {
    if (Listener* next = next_listener()) next->on_menu_create(entry);
}

}
