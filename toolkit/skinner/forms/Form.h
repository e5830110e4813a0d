#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "skinner/controls/Container.h"
#include "skinner/forms/FormImpl.h"
#include "skinner/menus/MenuManager.h"
#include "skinner/pictures/Picture.h"

namespace skinner {

class Properties;

// A top-level skinned window: one form of the skin, shown as one native
// window, filled with the controls its section lists, placed by the skin's
// rules and run modally. A close that can_close allows hides the window; it
// lives until the form is destroyed.
class Form : public FormImplHolder, public Container {
public:
    Form(Form* parent, Properties* properties, const std::wstring& name, Listener* owner = nullptr);
    ~Form() override;

    // The live forms in construction order.
    static const std::vector<Form*>& forms();
    // The form of the innermost modal run; null outside every run.
    static Form* current();

    // Returns when the form closes or WM_QUIT arrives.
    void do_modal();
    // Background and placement modes, then the window is placed and
    // repainted whole.
    void load_properties();
    // Controls of the section made anew, properties read again, the tree laid out.
    void reload() override;
    // The reload runs from the message loop, never inside a handler of the
    // tree whose controls it deletes.
    void request_reload();
    Form* get_parent() const { return parent_; }
    const Picture& get_background() const { return background_; }
    HWND get_window() const { return get_impl().get_window(); }
    // Its window shows: from construction until a close hides it.
    bool is_shown() const { return IsWindowVisible(get_window()) != FALSE; }

    // Size and place the window by the skin's rules.
    virtual void update_position();
    // Whether a close request may hide the form.
    virtual bool can_close() { return true; }
    // A second start's command line: the form, or the dialog over it, to the front.
    virtual void on_command_line(const std::wstring& command_line);

    // The window's part.
    void invalidate(const Point& position, const Point& size);
    void invalidate_all();
    void invalidate_menu();
    void move(const Point& position, const Point& size);
    Point get_position() const;
    // A repeating timer of the window; ids count up from 1 in the whole program.
    int set_timer(double seconds);
    // An id of 0 is ignored.
    void kill_timer(int id);
    // Synchronous: the close has been decided when it returns.
    void close();
    static void message_box(Form* form, const std::wstring& caption, const std::wstring& text);
    // The same box shown from the message loop, once the tree that asks for
    // it is built; owned by the form when that still lives.
    static void message_box_later(Form* form, const std::wstring& caption, const std::wstring& text);

    // The entries of the form's menu.
    MenuManager& get_menu_manager() { return menu_manager_; }
    // Only a form with a main-menu control (ControlMenuMain) has a native
    // menu bar. A second one, or unregistering another one, is fatal.
    void register_menu_main(Control* control);
    void unregister_menu_main(Control* control);
    bool has_menu_main() const { return menu_main_ != nullptr; }

    // What the window posted with wm_deferred: a pending reload, then the
    // waiting message boxes.
    void run_deferred();

private:
    MenuManager menu_manager_{this};
    Form* parent_;
    Control* menu_main_ = nullptr;
    Picture background_;
    int start_position_ = 0;
    int start_position_x_ = 0;
    int start_position_y_ = 0;
    bool reload_pending_ = false;
};

}
