// The real main form on the shipped skins, built in this process on a
// simulated device as the program builds it at start-up, and the stylus on
// it as posted button messages.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "Document.h"
#include "MainForm.h"
#include "skinner/grids/ControlGrid.h"
#include "skinner/platform/Platform.h"
#include "support/MessageLoop.h"
#include "support/ProgramHost.h"

namespace main_form_test {

inline const std::wstring shipped_main_skin = std::wstring(TELVARO_PROGRAM_FOLDER) + L"/skins/default/Default.skin";
inline const std::wstring shipped_dialogs_skin = std::wstring(TELVARO_PROGRAM_FOLDER) + L"/skins/dialogs/dialogs.skin";

// The middle of a control, in its form's client coordinates.
inline skinner::Point centre(const skinner::Control& control) {
    return control.get_position() + skinner::Point(control.get_size().x / 2, control.get_size().y / 2);
}

// The middle of a row's last cell as the grid lays it out now.
inline skinner::Point row_centre(skinner::ControlGrid& grid, int row) {
    skinner::Point position, size;
    grid.cell_rect(static_cast<int>(grid.get_column_bounds().size()) - 2, row, position, size);
    return position + skinner::Point(size.x / 2, size.y / 2);
}

// The Document holds the contacts given before start(), which then sends
// the start-up hints and shows the form.
class ShippedMainForm {
public:
    explicit ShippedMainForm(const device::Profile& profile) : host(profile) {
        Settings& settings = document.settings;
        loaded = settings.main_skin.load_checked_skin(shipped_main_skin, skinner::get_screen_size(), {}) &&
                 settings.dialogs_skin.load_checked_skin(shipped_dialogs_skin, skinner::get_screen_size(), {});
        settings.skin = shipped_main_skin;
    }

    // A contact of the store, named and with a mobile number.
    void add_contact(const std::wstring& first, const std::wstring& last, const std::wstring& mobile) {
        Contact contact;
        contact.id = ++last_id_;
        contact.firstname = first;
        contact.lastname = last;
        contact.mobile_phone = mobile;
        document.on_contact_created(document.contact_manager, contact);
    }

    void start() {
        form = std::make_unique<MainForm>(&document.settings.main_skin);
        Hint hint;
        hint.panels_changed = true;
        hint.contacts_changed = true;
        document.notify(hint);
        document.clear_filter(true);
        ShowWindow(form->get_window(), SW_SHOW);
        serve();
    }

    ControlResultGrid& results() { return form->result_panel().grid(); }
    ActionsGrid& actions() { return form->actions_panel().get_list(); }
    const skinner::Control& erase_button() { return form->result_panel().tools().erase_button(); }

    // The stylus down and up at a point of the form, then every message
    // that follows from them.
    void tap(const skinner::Point& at) {
        const LPARAM where = MAKELPARAM(at.x, at.y);
        PostMessageW(form->get_window(), WM_LBUTTONDOWN, MK_LBUTTON, where);
        PostMessageW(form->get_window(), WM_LBUTTONUP, 0, where);
        serve();
    }

    static void serve() { MessageLoop::dispatch_waiting([] { return false; }); }

    ProgramHost host;
    Document document;
    bool loaded = false;
    std::unique_ptr<MainForm> form;

private:
    int last_id_ = 0;
};

// Where the stylus meets the main form on the shipped skin at start-up, in
// its client coordinates: measured on the real form of a device of the
// profile, so that a skin change moves the points with it.
struct StylusPoints {
    skinner::Point erase_button;
    skinner::Point result_row0;
    int result_row_height = 0;
    skinner::Point action_row0;
    int action_row_height = 0;

    // Rows the list shows without scrolling.
    skinner::Point result_row(int row) const { return result_row0 + skinner::Point(0, row * result_row_height); }
    skinner::Point action_row(int row) const { return action_row0 + skinner::Point(0, row * action_row_height); }
};

inline StylusPoints measure_stylus_points(const device::Profile& profile) {
    ShippedMainForm shipped(profile);
    EXPECT_TRUE(shipped.loaded);
    shipped.add_contact(L"Anna", L"Berg", L"+491701234567");
    shipped.start();
    StylusPoints points;
    points.erase_button = centre(shipped.erase_button());
    points.result_row0 = row_centre(shipped.results(), 0);
    points.result_row_height = shipped.results().get_item_height(0);
    shipped.tap(points.result_row0);
    EXPECT_TRUE(shipped.form->in_actions_mode());
    points.action_row0 = row_centre(shipped.actions(), 0);
    points.action_row_height = shipped.actions().get_item_height(0);
    return points;
}

}
