// What each view of the finder shows outlives every reload of its skin: the
// main skin's by a font choice, another skin or a turn of the phone, the
// dialogs skin's by a turn, and both skins' by another language where the
// state behind the view stays. Built in-process on the shipped skins.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Document.h"
#include "MainForm.h"
#include "PanelActions.h"
#include "app/ActionsFixture.h"
#include "actions/ActionsGrid.h"
#include "dialogs/FormAbout.h"
#include "dialogs/FormEditSIM.h"
#include "dialogs/FormMessage.h"
#include "panels/PanelFilterBoxes.h"
#include "skinner/controls/ControlButtonBase.h"
#include "skinner/controls/ControlEdit.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/forms/FormImpl.h"
#include "skinner/platform/Platform.h"
#include "support/MessageLoop.h"
#include "support/PlantedFiles.h"
#include "support/ProgramHost.h"
#include "toolkit/FormFixture.h"

namespace device {

void PrintTo(const Profile& profile, std::ostream* out) {
    *out << (profile.platform_type == L"SmartPhone" ? "Smartphone" : "Pocket PC");
}

}

namespace {

const std::wstring program_folder = TELVARO_PROGRAM_FOLDER;
const std::wstring default_skin = program_folder + L"/skins/default/Default.skin";
const std::wstring graphite_skin = program_folder + L"/skins/graphite/Graphite.skin";
const std::wstring german = program_folder + L"/German.lng";

std::string file_bytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

enum class Trigger { font, skin, turn, language };

const char* name_of(Trigger trigger) {
    switch (trigger) {
    case Trigger::font:
        return "font";
    case Trigger::skin:
        return "skin";
    case Trigger::turn:
        return "turn";
    default:
        return "language";
    }
}

// The texts of a view's controls and the pixels of their rectangles in the
// form's buffer; edit boxes by their text only, their caret blinks.
struct Shown {
    std::vector<std::wstring> texts;
    std::vector<std::uint32_t> pixels;
    std::wstring title;
};

std::wstring text_of(const skinner::Control& control) {
    if (const auto* frame = dynamic_cast<const skinner::ControlFrame*>(&control)) return frame->get_text();
    if (const auto* button = dynamic_cast<const skinner::ControlButtonBase*>(&control)) return button->get_text();
    if (const auto* edit = dynamic_cast<const skinner::ControlEdit*>(&control)) return edit->get_text();
    if (const auto* list = dynamic_cast<const ActionsGrid*>(&control)) {
        return L"row " + std::to_wstring(list->get_selected_row());
    }
    return L"<no text>";
}

Shown shown(skinner::Form& form, const std::vector<const skinner::Control*>& controls) {
    Shown result;
    const form_test::BackBuffer buffer(form);
    EXPECT_TRUE(buffer.valid());
    for (const skinner::Control* control : controls) {
        result.texts.push_back(control->get_id() + L": " + text_of(*control));
        if (!buffer.valid() || dynamic_cast<const skinner::ControlEdit*>(control)) continue;
        const skinner::Point p = control->get_position(), s = control->get_size();
        for (int y = p.y; y < p.y + s.y; ++y)
            for (int x = p.x; x < p.x + s.x; ++x) result.pixels.push_back(buffer.pixel(x, y));
    }
    wchar_t title[256] = {};
    GetWindowTextW(form.get_window(), title, 256);
    result.title = title;
    return result;
}

BOOL CALLBACK tell_work_area_changed(HWND window, LPARAM) {
    SendMessageW(window, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    return TRUE;
}

using actions_test::in_panel;

// The program's side on the device, the main form on the shipped skins; the
// views' openers below set its state.
class ReloadTest : public testing::TestWithParam<device::Profile> {
public:
    ReloadTest() : host(GetParam()) {
        // The shipped skins are checked for all the program needs.
        Settings::main_skin_needs() = program_needs;
        // Where a turn of the phone reloads the dialogs skin from.
        planted.write(L"%app_path%/skins/dialogs/dialogs.skin",
                      file_bytes(program_folder + L"/skins/dialogs/dialogs.skin"));
    }

    void SetUp() override {
        Settings& settings = document.settings;
        first_language = settings.language;
        first_panel = settings.panel;
        ASSERT_TRUE(settings.set_skin(default_skin));
        ASSERT_TRUE(settings.reload_dialogs_skin());
        for (const wchar_t* name : {L"Anna", L"Anton", L"Ben"}) {
            Contact c;
            c.id = ++last_id;
            c.firstname = name;
            document.on_contact_created(document.contact_manager, c);
        }
        main = std::make_unique<MainForm>(&settings.main_skin);
        show_panel(settings.panel);
        ShowWindow(main->get_window(), SW_SHOW);
        settle();
    }

    void TearDown() override {
        dialog.reset();
        main.reset();
    }

    // As the program starts: the panel of the settings, the search text empty.
    void show_panel(const std::wstring& panel) {
        document.settings.panel = panel;
        Hint hint;
        hint.panels_changed = true;
        hint.contacts_changed = true;
        document.notify(hint);
        document.clear_filter(true);
    }

    static void settle() { MessageLoop::dispatch_waiting([] { return false; }); }

    // The phone's screen in its profile, then the shell tells every window.
    static void turn_phone(bool wide) {
        device::Profile profile = device::read_profile();
        profile.screen_width = wide ? 320 : 240;
        profile.screen_height = wide ? 240 : 320;
        profile.input_panel = device::Profile::default_input_panel(profile.screen_width, profile.screen_height);
        ASSERT_TRUE(device::write_profile(profile));
        EnumThreadWindows(GetCurrentThreadId(), &tell_work_area_changed, 0);
    }

    // There with forward, back again without.
    void reload(Trigger trigger, bool forward) {
        Settings& settings = document.settings;
        switch (trigger) {
        case Trigger::font:
            settings.toggle_font_bold();
            break;
        case Trigger::skin:
            EXPECT_TRUE(settings.set_skin(forward ? graphite_skin : default_skin));
            break;
        case Trigger::turn:
            turn_phone(forward);
            break;
        case Trigger::language:
            settings.set_language(forward ? german : first_language);
            break;
        }
        settle();
    }

    // As the program has it; the host keeps a list of its own until it goes.
    const std::vector<skinner::SkinSection> program_needs = Settings::main_skin_needs();
    ProgramHost host;
    PlantedFiles planted;
    Document document;
    std::wstring first_language;
    std::wstring first_panel;
    int last_id = 0;
    std::unique_ptr<MainForm> main;
    std::unique_ptr<skinner::Form> dialog;
};

// Letters as the keypad gives them: on a Smartphone to the window with the
// keyboard focus, on a Pocket PC through the form's loop.
void type(skinner::Form& form, const std::wstring& text) {
    for (wchar_t letter : text) {
        if (static_capability_is_smartphone()) {
            PostMessageW(GetFocus(), WM_CHAR, letter, 1);
        } else {
            PostMessageW(form.get_window(), skinner::wm_pocket_key, 0, letter);
        }
    }
}

// The focused edit box takes a typed letter at its caret and the Back key.
void type_and_take_back(skinner::Form& form, skinner::ControlEdit& edit) {
    const std::wstring before = edit.get_text();
    type(form, L"x");
    EXPECT_TRUE(MessageLoop::run_until([&] { return edit.get_text() == before + L"x"; }, 3000))
        << "the letter reaches the focused box";
    if (static_capability_is_smartphone()) {
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_BACK, 1);
        PostMessageW(GetFocus(), WM_KEYUP, VK_BACK, 0xC0000001);
    } else {
        PostMessageW(form.get_window(), skinner::wm_pocket_key, VK_BACK, 0);
    }
    EXPECT_TRUE(MessageLoop::run_until([&] { return edit.get_text() == before; }, 3000)) << "and Back takes it";
}

// Sets a view's state: the form it shows on and the controls it shows.
using Opener = std::function<skinner::Form&(ReloadTest&, std::vector<const skinner::Control*>&)>;

// One state of the main form, and a dialog open over it: the main skin's
// reloads reach both, the dialogs skin's and the language only the dialog
// (another language also clears the search text, and the main form shows that).
struct Scene {
    const char* name;
    Opener main_view;
    Opener dialog;
};

// A view as it stood before the reloads.
struct Watched {
    std::string name;
    std::vector<Trigger> triggers;
    skinner::Form* form;
    std::vector<const skinner::Control*> controls;
    skinner::ControlEdit* focused_edit;
    Shown before;

    bool reloaded_by(Trigger trigger) const {
        return std::find(triggers.begin(), triggers.end(), trigger) != triggers.end();
    }
};

class Views : public ReloadTest {
protected:
    Watched watch(const char* name, const std::vector<Trigger>& triggers, const Opener& open) {
        Watched view{name, triggers, nullptr, {}, nullptr, {}};
        view.form = &open(*this, view.controls);
        settle();
        for (const skinner::Control* control : view.controls) {
            auto* edit = const_cast<skinner::ControlEdit*>(dynamic_cast<const skinner::ControlEdit*>(control));
            if (edit && edit->is_focused()) view.focused_edit = edit;
        }
        view.before = shown(*view.form, view.controls);
        return view;
    }

    void run(const Scene& scene) {
        SCOPED_TRACE(scene.name);
        std::vector<Watched> views;
        views.push_back(watch("main form", {Trigger::font, Trigger::skin, Trigger::turn}, scene.main_view));
        views.push_back(watch("dialog", {Trigger::font, Trigger::skin, Trigger::turn, Trigger::language}, scene.dialog));
        for (Trigger trigger : {Trigger::font, Trigger::skin, Trigger::turn, Trigger::language}) {
            SCOPED_TRACE(name_of(trigger));
            bool used = false;
            for (const Watched& view : views) used = used || view.reloaded_by(trigger);
            if (!used) continue;
            for (bool forward : {true, false}) {
                reload(trigger, forward);
                for (const Watched& view : views) {
                    if (!view.reloaded_by(trigger)) continue;
                    const Shown after = shown(*view.form, view.controls);
                    EXPECT_EQ(after.texts, view.before.texts) << view.name << (forward ? ", reloaded" : ", back");
                    EXPECT_EQ(after.title, view.before.title) << view.name;
                    if (!forward) {
                        EXPECT_TRUE(after.pixels == view.before.pixels) << view.name << ": the pixels";
                    }
                    if (view.focused_edit) type_and_take_back(*view.form, *view.focused_edit);
                }
            }
        }
    }
};

PanelTools& tools(ReloadTest& t) { return t.main->result_panel().tools(); }

std::vector<const skinner::Control*> status_frames(ReloadTest& t) {
    return {&in_panel(tools(t), L"frmStatus"), &in_panel(tools(t), L"frmStatusSelected")};
}

TEST_P(Views, KeepWhatTheyShowThroughEveryReload) {
    const Scene scenes[] = {
        {"the search text with its line selected, a question",
         [](ReloadTest& t, std::vector<const skinner::Control*>& controls) -> skinner::Form& {
             t.document.append_filter(L"2");
             t.document.append_filter(L"6");
             EXPECT_TRUE(tools(t).is_status_selected());
             controls = status_frames(t);
             return *t.main;
         },
         [](ReloadTest& t, std::vector<const skinner::Control*>& controls) -> skinner::Form& {
             t.dialog = std::make_unique<FormMessage>(t.main.get(), &t.document.settings.dialogs_skin,
                                                      L"Really exit?", L"The finder ends.", L"MessageYesNo");
             controls = {t.dialog->find_control(L"btnCaption"), t.dialog->find_control(L"frmText")};
             return *t.dialog;
         }},
        {"the letter boxes, a SIM entry being typed",
         [](ReloadTest& t, std::vector<const skinner::Control*>& controls) -> skinner::Form& {
             t.show_panel(L"Boxes");
             t.main->on_text(L"an");
             EXPECT_EQ(t.document.filter_text(), L"AN");
             const auto& boxes = dynamic_cast<PanelFilterBoxes&>(*t.main->get_current_panel());
             for (int i = 0; i < 5; ++i) controls.push_back(&boxes.get_letter(i));
             return *t.main;
         },
         [](ReloadTest& t, std::vector<const skinner::Control*>& controls) -> skinner::Form& {
             Contact entry;
             entry.id = -1;
             entry.mobile_phone = L"0123456";
             t.dialog = std::make_unique<FormEditSIM>(t.main.get(), &t.document.settings.main_skin, entry);
             auto& name = dynamic_cast<skinner::ControlEdit&>(*t.dialog->find_control(L"editName"));
             t.dialog->set_focus(true);
             type(*t.dialog, L"Anna");
             EXPECT_TRUE(MessageLoop::run_until([&] { return name.get_text() == L"Anna"; }, 3000));
             controls = {&name, t.dialog->find_control(L"editPhone"), t.dialog->find_control(L"frmNameLeft"),
                         t.dialog->find_control(L"frmPhoneLeft")};
             EXPECT_EQ(text_of(*controls[2]), L"4/14");
             EXPECT_TRUE(name.is_focused());
             return *t.dialog;
         }},
        {"a row selected and its actions open, the about form",
         [](ReloadTest& t, std::vector<const skinner::Control*>& controls) -> skinner::Form& {
             t.document.append_filter(L"A");
             t.main->on_key_down(skinner::key_down);
             EXPECT_FALSE(tools(t).is_status_selected());
             t.main->on_key_down(skinner::key_enter_code);
             EXPECT_TRUE(t.main->in_actions_mode());
             // From the first action to the second.
             t.main->on_key_down(skinner::key_down);
             auto& actions = dynamic_cast<PanelActions&>(*t.main->find_control(L"Actions"));
             EXPECT_EQ(actions.get_list().get_selected_row(), 1);
             controls = status_frames(t);
             for (const wchar_t* id : {L"frmTitle", L"frmDateTime"}) controls.push_back(&in_panel(actions, id));
             controls.push_back(&actions.get_list());
             return *t.main;
         },
         [](ReloadTest& t, std::vector<const skinner::Control*>& controls) -> skinner::Form& {
             t.dialog = std::make_unique<dialogs::FormAbout>(t.main.get(), &t.document.settings.dialogs_skin,
                                                             L"About", L"Telvaro v 3.0");
             controls = {t.dialog->find_control(L"frmProduct")};
             return *t.dialog;
         }},
    };
    for (const Scene& scene : scenes) {
        show_panel(first_panel);
        run(scene);
        dialog.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, Views, testing::Values(device::Profile::smartphone(), device::Profile::pocket_pc(5)),
                         [](const auto& info) {
                             return info.param.platform_type == L"SmartPhone" ? "Smartphone" : "PocketPC";
                         });

}
