#pragma once

#include <memory>
#include <string>

#include "liba/Nocopy.h"

class CActiveScheduler;

namespace os {

class ComInit;

// The one process-wide object, made first and destroyed last: COM for the
// user-interface thread, the active-object scheduler, the module handle
// that window classes are registered with, and the single-instance rule.
class Application : liba::Nocopy {
public:
    explicit Application(void* module_handle);
    virtual ~Application();

    // Null while none exists.
    static Application* instance();

    void* get_module_handle() const { return module_handle_; }
    CActiveScheduler& get_scheduler() { return *scheduler_; }
    // "SkinnerClass_" and, after start, the application name: the class of
    // every skinned form's window and the name of the start-up mutex.
    const std::wstring& get_class_name() const { return class_name_; }

    // Waits until no other instance is starting. True when one is running:
    // it has been handed the command line (WM_COPYDATA, tag 0, without a
    // terminator), and this process should end.
    bool start(const std::wstring& command_line, const std::wstring& application_name);
    // Ends the start-up: no wait cursor, and the next starting instance may go on.
    void end_startup();

    // The command line of a second start from a WM_COPYDATA record; false
    // for another tag or a record without data.
    static bool read_command_line(const void* copy_data, std::wstring& command_line);

private:
    std::unique_ptr<ComInit> com_;
    void* module_handle_;
    void* startup_mutex_ = nullptr;
    std::wstring class_name_ = L"SkinnerClass_";
    std::unique_ptr<CActiveScheduler> scheduler_;
    bool found_ = false;
    std::wstring command_line_;
};

}
