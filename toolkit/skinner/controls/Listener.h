#pragma once

#include <string>

#include "skinner/drawing/Point.h"

// A menu entry of the menu model; the listener fills the children of one
// that is about to open.
class VBCollection;

namespace skinner {

class Control;
// The grid's event records, defined with the grid.
struct CellEvent;
struct HeaderEvent;

// A click on a control; one made by a key is at the control's centre.
struct ClickEvent {
    bool double_click = false;
    Point point;
};

// The events controls raise. A control raises one by calling the operation
// on itself; unless its class handles it, it goes to the control's
// container, and from there to the container's owner, up to the panel or
// form that handles it.
class Listener {
public:
    virtual void on_control_event(Control* sender, const ClickEvent& event);
    virtual void on_item_click(Control* sender, const CellEvent& event);
    virtual void on_item_context(Control* sender, const CellEvent& event);
    virtual void on_position_changed(Control* sender);
    virtual void on_menu_item_click_broadcast(const std::wstring& item_id);
    virtual void on_text_changed(Control* sender);
    virtual void on_header_click(Control* sender, const HeaderEvent& event);
    virtual void on_header_context(Control* sender, const HeaderEvent& event);
    virtual void on_selection_changed(Control* sender);
    virtual void on_highlight_changed(Control* sender);
    // A control of a container took the focus; raised on the container.
    virtual void on_child_focused();
    virtual void on_menu_create(VBCollection& entry);

protected:
    ~Listener() = default;

    // Where the event goes when this class does not handle it; null: nowhere.
    virtual Listener* next_listener() const = 0;
};

}
