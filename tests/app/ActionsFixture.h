#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "Document.h"
#include "device/Journal.h"
#include "device/SimCard.h"
#include "device/State.h"
#include "skinner/controls/Control.h"
#include "skinner/controls/ControlButtonBase.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/controls/ControlPanel.h"
#include "skinner/forms/Form.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"
#include "support/BmpFile.h"
#include "support/MessageLoop.h"
#include "support/ProgramHost.h"
#include "support/SkinSources.h"
#include "support/TempFolder.h"

namespace actions_test {

inline std::string button(const char* id, int x, int y) {
    return std::string("  control ") + id + " Auto.Button\n    point Position " + std::to_string(x) + " " +
           std::to_string(y) + "\n    point Size 60 24\n    string Action \"BUTTON_NO_MENU\"\n"
           "    picture Normal back 0 0 1 1 3 3 4 4 stretch\n    font Normal \"8 0 0 0 Tahoma\"\n  end\n";
}

inline std::string control(const char* id, int x, int y, int w, int h, const std::string& more = "") {
    return std::string("  control ") + id + "\n    point Position " + std::to_string(x) + " " + std::to_string(y) +
           "\n    point Size " + std::to_string(w) + " " + std::to_string(h) + "\n" + more + "  end\n";
}

// The main skin's forms for the actions: the panel over the main form, its
// list with icons, and the SIM entry form in a tall and a wide variant.
inline std::string main_skin_source(const std::string& extra_list_lines = "") {
    const std::string list = "    int ItemHeight 20\n    picture ItemNormal back 0 0 0 0 4 4 4 4 stretch\n"
                             "    font ItemNormal \"8 0 0 0 Tahoma\"\n"
                             "    picture RadioPhone red 0 0 0 0 4 4 4 4 stretch\n" + extra_list_lines;
    const std::string code_button = "    string Action \"BUTTON_NO_MENU\"\n"
                                    "    picture Normal back 0 0 1 1 3 3 4 4 stretch\n    font Normal \"8 0 0 0 Tahoma\"\n";
    const std::string sim_form = control("MainMenu", 0, 0, 0, 0) + control("editName", 8, 30, 200, 24) +
                                 control("editPhone", 8, 70, 200, 24) + control("frmNameLeft", 8, 100, 80, 16) +
                                 control("frmPhoneLeft", 100, 100, 80, 16) +
                                 control("btnYes", 8, 200, 60, 24, code_button) +
                                 control("btnNo", 100, 200, 60, 24, code_button);
    return "kind \"Telvaro_2.0\"\nscreen 240 320\nscreen 320 240\n"
           "form Main\n  point Size 240 266\n  picture Background back 0 0 0 0 4 4 4 4 stretch\n"
           "  control Grid Grid\n  end\n" +
           control("Actions", 0, 0, 240, 266, "    string FormTemplate \"Actions\"\n") + "end\n" +
           "form MainWide\n  point Size 320 188\n  control Grid Grid\n  end\n" +
           control("Actions", 0, 0, 320, 188, "    string FormTemplate \"Actions\"\n") + "end\n" +
           "form Actions\n  point Size 240 266\n" + control("frmTitle", 0, 0, 240, 20) +
           control("frmDateTime", 0, 20, 240, 20) + control("listActions", 0, 40, 240, 220, list) + "end\n" +
           "form EditSIMTall\n  point Size 240 266\n" + sim_form + "end\n" +
           "form EditSIMWide\n  point Size 320 188\n" + sim_form + "end\n";
}

// The dialogs: a question with yes and no, a notice, the about form.
inline std::string dialogs_skin_source() {
    const std::string message_parts = control("MenuMain", 0, 0, 0, 0) + control("btnCaption", 0, 0, 200, 20) +
                                      control("frmText", 0, 20, 200, 40);
    return "kind \"TelvaroDialogs_2.0\"\nscreen 240 320\nscreen 320 240\n"
           "form MessageYesNo\n  point Size 224 136\n" + message_parts + button("btnYes", 10, 100) +
           button("btnNo", 120, 100) + "end\n" + "form MessageOk\n  point Size 224 136\n" + message_parts +
           button("btnOk", 10, 100) + "end\n" + "form About\n  point Size 240 266\n" + control("MenuMain", 0, 0, 0, 0) +
           control("frmProduct", 0, 0, 240, 20) + control("frmLOGO", 0, 30, 64, 64) +
           control("btnLOGO", 0, 100, 100, 24) + control("btnQORN", 0, 130, 100, 24) + button("btnOk", 0, 200) +
           "end\n";
}

// A Pocket PC whose program is installed beside the test, with the test's
// main and dialogs skins in place of those the Document found, and the
// device as the device tool's arguments changed it before the Document
// started.
class ActionsTest : public testing::Test {
protected:
    explicit ActionsTest(const std::string& list_lines = "", const std::wstring& device_at_start = L"")
        : host(device::Profile::pocket_pc(5)),
          device_changed(device_at_start.empty() || ProgramHost::tool(device_at_start) == 0) {
        for (const auto& [name, color] : std::vector<std::pair<const wchar_t*, std::uint32_t>>{
                 {L"back.bmp", 0x204060}, {L"red.bmp", 0xFF0000}, {L"blue.bmp", 0x0000FF}})
            folder.write(name, bmp_file(TestImage(4, 4, color)));
        main_path = skin_sources::write_skin(folder, L"main.skin", main_skin_source(list_lines));
        dialogs_path = skin_sources::write_skin(folder, L"dialogs.skin", dialogs_skin_source());
    }

    void SetUp() override {
        ASSERT_TRUE(device_changed);
        Settings& settings = document.settings;
        ASSERT_TRUE(settings.main_skin.load_checked_skin(main_path, skinner::get_screen_size(), {}));
        ASSERT_TRUE(settings.dialogs_skin.load_checked_skin(dialogs_path, skinner::get_screen_size(), {}));
        settings.skin = main_path;
        journal_start = device::read_journal().size();
    }

    // The journal's lines since the test began without the contact chooser's,
    // once there are that many (the started programs write theirs when they
    // run), or as they stand after the time-out.
    std::vector<std::wstring> journal(std::size_t count, DWORD timeout_ms = 10000) {
        const DWORD start = GetTickCount();
        std::vector<std::wstring> lines;
        for (;;) {
            const std::vector<std::wstring> all = device::read_journal();
            lines.clear();
            for (std::size_t i = std::min(journal_start, all.size()); i < all.size(); ++i) {
                if (all[i].rfind(L"choose contact ", 0) != 0) lines.push_back(all[i]);
            }
            if (lines.size() >= count || GetTickCount() - start >= timeout_ms) return lines;
            MessageLoop::dispatch_waiting([] { return false; });
            Sleep(20);
        }
    }

    static device::SimCard card() {
        device::StateLock lock;
        return device::SimCard::load();
    }

    ProgramHost host;
    bool device_changed;
    TempFolder folder;
    std::wstring main_path;
    std::wstring dialogs_path;
    Document document;
    std::size_t journal_start = 0;
};

// The stylus on a control of the form: down and up over its middle.
inline void tap(skinner::Form& form, const std::wstring& id) {
    skinner::Control* control = form.find_control(id);
    ASSERT_NE(control, nullptr) << "no control " << testing::PrintToString(id);
    const skinner::Point at = control->get_position() + skinner::Point(control->get_size().x / 2, control->get_size().y / 2);
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageW(form.get_window(), WM_LBUTTONUP, 0, where);
}

// What a message form over the dialogs skin says: "caption: text"; with
// the test's language, which translates nothing, the texts are the keys.
inline std::wstring message_of(skinner::Form& form, const Document& document) {
    auto* caption = dynamic_cast<skinner::ControlButtonBase*>(form.find_control(L"btnCaption"));
    auto* text = dynamic_cast<skinner::ControlFrame*>(form.find_control(L"frmText"));
    if (!caption || !text || form.get_properties() != &document.settings.dialogs_skin) return L"not a message";
    return caption->get_text() + L": " + text->get_text();
}

// The controls inside a panel, reached as the panel itself reaches them.
struct PanelInside : skinner::ControlPanel {
    using skinner::ControlPanel::get_inner;
};

inline skinner::Control& in_panel(skinner::Control& panel, const wchar_t* id) {
    const auto inner = static_cast<skinner::Container& (skinner::ControlPanel::*)()>(&PanelInside::get_inner);
    if (skinner::Control* control = (dynamic_cast<skinner::ControlPanel&>(panel).*inner)().find_control(id)) {
        return *control;
    }
    ADD_FAILURE() << "no control " << testing::PrintToString(std::wstring(id));
    return panel;
}

// Characters typed on a Pocket PC's keyboard into the form's focus.
inline void type(skinner::Form& form, const std::wstring& text) {
    for (wchar_t ch : text) SendMessageW(form.get_window(), skinner::wm_pocket_key, 0, ch);
}

// Runs the steps in order on the innermost modal form, one per tick of a
// timer of this thread; a step that opens a form of its own waits in its
// loop while the next ones run on that form.
class WhileModal {
public:
    using Step = std::function<void(skinner::Form&)>;
    explicit WhileModal(std::vector<Step> steps) : steps_(std::move(steps)) {
        instance() = this;
        timer_ = SetTimer(nullptr, 0, 30, &WhileModal::tick);
    }
    ~WhileModal() {
        KillTimer(nullptr, timer_);
        instance() = nullptr;
    }
    WhileModal(const WhileModal&) = delete;
    WhileModal& operator=(const WhileModal&) = delete;
    bool done() const { return next_ == steps_.size(); }

private:
    static WhileModal*& instance() {
        static WhileModal* running = nullptr;
        return running;
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        WhileModal* self = instance();
        skinner::Form* form = skinner::Form::current();
        if (!self || !form || self->done()) return;
        const Step step = self->steps_[self->next_++];
        step(*form);
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    UINT_PTR timer_ = 0;
};


}
