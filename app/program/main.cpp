#include <windows.h>

#include "Document.h"
#include "KeyboardHookSkinner.h"
#include "MainForm.h"
#include "os/Application.h"

namespace {

// Everything lives on this stack for the whole run and goes in the reverse
// order: the connector, the hook, the main form, then the Document.
void run() {
    Document document;
    MainForm form(&document.settings.main_skin);
    KeyboardHookSkinner hook;
    hook.form = &form;
    os::ContactManager::FormConnector connector(form.get_window(), document.contact_manager);
    Hint start;
    start.panels_changed = true;
    start.contacts_changed = true;
    document.notify(start);
    document.clear_filter(true);
    os::Application::instance()->end_startup();
    form.do_modal();
}

}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command_line, int) {
    os::Application application(instance);
    const std::wstring line = command_line ? command_line : L"";
    // A running finder has been handed the command line and comes to the front.
    if (!application.start(line, L"Telvaro")) run();
    return 0;
}
