/*
 * Puts a native edit window over an edit box and keeps the two in step in both directions. Calls
 * from the edit box become window messages and API calls on the native window. Typing comes back
 * through the parent monitor, because Windows sends EN_CHANGE to the parent window, and
 * on_en_change then copies the text into the edit box. The edit window's own on_message carries
 * focus and keys to the edit box and its form. The window can be absent after a failed creation,
 * in which case create_edit_impl drops the object and returns the drawing implementation.
 */
#include "skinner/controls/ControlEditNativeImpl.h"

#include <cstdint>

#include "liba/Text.h"
#include "os/Application.h"
#include "os/Log.h"
#include "skinner/controls/ControlEdit.h"
#include "skinner/drawing/Font.h"
#include "skinner/forms/Form.h"
#include "skinner/platform/Platform.h"

namespace skinner {

namespace {

// Goes through a pointer-sized integer before narrowing to long; the result is used for log lines
// only, not as a handle.
long handle_number(HWND window) { return static_cast<long>(reinterpret_cast<std::intptr_t>(window)); }

// Falls back to the executable's own module when the process has no Application object.
HINSTANCE module() {
    os::Application* application = os::Application::instance();
    return static_cast<HINSTANCE>(application ? application->get_module_handle() : GetModuleHandleW(nullptr));
}

}

// For a control's WM_COMMAND the high word of wparam is the notification code and lparam is the
// control's handle. The form's window may have other edit children, so the handle must match. The
// null test keeps a command whose lparam is zero from matching a window that does not exist yet.
LRESULT ControlEditNativeImpl::ControlEditParentMonitor::on_message(UINT message, WPARAM wparam, LPARAM lparam,
                                                                    bool&) {
    if (message == WM_COMMAND && HIWORD(wparam) == EN_CHANGE && impl_.get_window() &&
        reinterpret_cast<HWND>(lparam) == impl_.get_window()) {
        impl_.on_en_change();
    }
    return 0;
}

// The monitor is attached before the window is created. Notifications sent during creation are
// ignored, since get_window() is still null then.
ControlEditNativeImpl::ControlEditNativeImpl(ControlEdit& edit)
    : ControlEditImpl(false), owner_(edit), parent_monitor_(*this) {
    HWND form = form_window();
    parent_monitor_.subclass(form);
    // Without WS_VISIBLE the window starts hidden until show(true), and its 100 by 30 rectangle
    // holds only until the first set_rect.
    HWND window = CreateWindowExW(0, L"edit", L"", WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 100, 30,
                                  form, nullptr, module(), nullptr);
    // Without a window the edit box stays drawn (see create_edit_impl).
    if (!window) return;
    subclass(window);
    os::log() << L"ControlEditNativeImpl::ControlEditNativeImpl hwnd=" << handle_number(window)
              << L" form_hwnd=" << handle_number(form) << L"\n";
}

// The handle is fetched before unsubclass() and the window destroyed after it, so messages sent
// during destruction, such as WM_KILLFOCUS, no longer reach on_message while the object is going
// away.
ControlEditNativeImpl::~ControlEditNativeImpl() {
    HWND window = get_window();
    unsubclass();
    if (window) DestroyWindow(window);
    parent_monitor_.unsubclass();
}

HWND ControlEditNativeImpl::form_window() const {
    Form* form = owner_.get_form();
    return form ? form->get_window() : nullptr;
}

void ControlEditNativeImpl::set_input_mode(const std::wstring&) {}

// Windows answers a changed text with EN_CHANGE before SetWindowTextW returns, so on_en_change
// runs inside this call. Its comparison drops the echo when the edit box already holds the same
// text.
void ControlEditNativeImpl::set_text(const std::wstring& text) {
    if (HWND window = get_window()) SetWindowTextW(window, text.c_str());
}

bool ControlEditNativeImpl::on_window_activated() {
    if (HWND window = get_window()) SetFocus(window);
    return true;
}

// EM_SETSEL gives some values a special meaning: 0 and -1 select the whole text, and a start of -1
// removes the selection.
void ControlEditNativeImpl::set_selection(int start, int end) {
    if (HWND window = get_window()) SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(start), end);
}

// On false, start and end are left untouched, so the caller's own values stay in force.
bool ControlEditNativeImpl::get_focused_selection(int& start, int& end) const {
    HWND window = get_window();
    if (!window || GetFocus() != window) return false;
    DWORD first = 0, last = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
    return true;
}

void ControlEditNativeImpl::set_readonly(bool readonly) {
    if (HWND window = get_window()) SendMessageW(window, EM_SETREADONLY, readonly ? 1 : 0, 0);
}

void ControlEditNativeImpl::show(bool visible) {
    if (HWND window = get_window()) ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

// SetFocus delivers WM_SETFOCUS before it returns, so on_message may call owner_.set_focus() while
// this method is still running. The selection is set afterwards and covers the whole text: for
// "abc" it is 0 to 3.
void ControlEditNativeImpl::on_set_focus() {
    HWND window = get_window();
    if (!window) return;
    SetFocus(window);
    SendMessageW(window, EM_SETSEL, 0, static_cast<LPARAM>(owner_.get_text().size()));
}

void ControlEditNativeImpl::on_kill_focus() {
    if (Form* form = owner_.get_form()) form->get_impl().set_focus_if_activated();
}

void ControlEditNativeImpl::set_rect(const Point& position, const Point& size) {
    if (HWND window = get_window()) {
        // SWP_NOZORDER makes the null insert-after handle ignored, and SWP_NOACTIVATE lets the box
        // move without activating the window.
        SetWindowPos(window, nullptr, position.x, position.y, size.x, size.y,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

// The edit window uses the HFONT without owning it, so the font must outlive its use here. TRUE
// asks for an immediate redraw.
void ControlEditNativeImpl::set_font(const Font& font) {
    HWND window = get_window();
    if (!window) return;
    HFONT handle = font.rep() ? font.rep()->handle() : nullptr;
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(handle), TRUE);
}

LRESULT ControlEditNativeImpl::on_message(UINT message, WPARAM wparam, LPARAM, bool&) {
    HWND form = form_window();
    switch (message) {
    case WM_SETFOCUS: {
        // For WM_SETFOCUS wparam is the window that lost the focus. It is null when that window
        // belongs to another thread's input, which then counts as coming from another app.
        HWND old = reinterpret_cast<HWND>(wparam);
        HWND parent = old ? GetParent(old) : nullptr;
        os::log() << L"ControlEditNativeImpl::WM_SETFOCUS hwnd=" << handle_number(get_window())
                  << L" old_hwnd=" << handle_number(old) << L" par=" << handle_number(parent) << L"\n";
        if (old == form || parent == form) {
            os::log() << L"ControlEditNativeImpl::WM_SETFOCUS from us\n";
        } else {
            os::log() << L"ControlEditNativeImpl::WM_SETFOCUS from another app\n";
            // When the focus comes from outside, the form has to learn that it is focused before
            // the edit box claims the focus within it.
            if (Form* owner_form = owner_.get_form()) owner_form->set_focus(true);
        }
        owner_.set_focus();
        break;
    }
    // Only logged: wparam is the window gaining the focus, and neither the edit box nor the form
    // is told here.
    case WM_KILLFOCUS: {
        HWND next = reinterpret_cast<HWND>(wparam);
        HWND parent = next ? GetParent(next) : nullptr;
        os::log() << L"ControlEditNativeImpl::WM_KILLFOCUS hwnd=" << handle_number(get_window())
                  << L" new_hwnd=" << handle_number(next) << L" par=" << handle_number(parent) << L"\n";
        os::log() << (next == form || parent == form ? L"ControlEditNativeImpl::WM_KILLFOCUS to us\n"
                                                     : L"ControlEditNativeImpl::WM_KILLFOCUS to another app\n");
        break;
    }
    // The form's answer is not used and pass_on is not changed, so the form's handling does not
    // decide whether the edit window gets the key.
    case WM_KEYDOWN:
        if (Form* owner_form = owner_.get_form()) owner_form->on_key_down(translate_key(static_cast<unsigned>(wparam)));
        break;
    case WM_KEYUP:
        if (Form* owner_form = owner_.get_form()) owner_form->on_key_up(translate_key(static_cast<unsigned>(wparam)));
        break;
    default:
        break;
    }
    return 0;
}

void ControlEditNativeImpl::on_en_change() {
    HWND window = get_window();
    if (!window) return;
    // One extra character leaves room for the terminator that GetWindowTextW writes. For "abc" the
    // buffer has 4 characters, 3 are reported as read, and the resize cuts the terminator off
    // again. A failed read or an empty window gives an empty text.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int read = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    // Stops the echo of a text the edit box set itself, so no change is announced for it.
    if (text == owner_.get_text()) return;
    // The text is handed over before the notification, so that whoever is told can already read
    // the new one.
    owner_.take_native_text(text);
    owner_.notify_text_changed();
    os::log() << L"ControlEditNativeImpl::on_en_change text=" << text << L"\n";
}

ControlEditImpl* create_edit_impl(ControlEdit& edit) {
    if (!static_capability_is_smartphone()) return new ControlEditImpl(true);
    auto* native = new ControlEditNativeImpl(edit);
    if (native->has_window()) return native;
    os::log() << L"create_edit_impl: no native edit window (error " << static_cast<long>(GetLastError())
              << L"), the edit box draws itself\n";
    // Deleting the native object also takes its monitor off the form's window, which the
    // constructor attached before it tried to create the edit window.
    delete native;
    return new ControlEditImpl(true);
}

}
