#include "skinner/forms/FormImpl.h"

#include <imm.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "liba/Text.h"
#include "os/Application.h"
#include "os/Log.h"
#include "os/Registry.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/drawing/DibSurface.h"
#include "skinner/drawing/HDCSelector.h"
#include "skinner/forms/Form.h"
#include "device/Shell.h"
#include "skinner/menus/MenuManagerImplPocket.h"
#include "skinner/menus/MenuManagerImplSmartphone.h"
#include "skinner/platform/Platform.h"

using liba::operator<<;

namespace skinner {

namespace {

// The shell's code for a changed screen resolution or orientation.
const WPARAM spi_screen_resolution = 0x3002;
const WPARAM spi_setsipinfo = 224;
// Bit 30 of a key message: the key was already down.
const LPARAM key_previous_state = 1 << 30;
// The program's icon resource, which the program does not have.
const int class_icon = 116;

// One recognizer for the whole program, not one per form. It is read at each WM_LBUTTONDOWN, so a
// change counts from the next press; null selects shell_recognizes_hold.
FormImpl::GestureRecognizer gesture_recognizer = nullptr;

bool shell_recognizes_hold(HWND window, const Point& point) {
    device::GestureInfo info;
    info.window = window;
    info.point = POINT{point.x, point.y};
    info.flags = device::gesture_return_command;
    return device::recognize_gesture(info) == device::gesture_context_menu;
}
// A modal run under way: the window whose close message ends it, and
// whether that message has come.
struct Run {
    HWND window;
    bool ended;
};
// The runs under way, the innermost last. A close message of an outer run's
// window, dispatched by an inner run, ends that outer run once it is back.
std::vector<Run> runs;

// Whichever loop dispatched it: an inner run, a message box's or a popup
// menu's. A form closed after its run, or before it, ends nothing.
void end_run_of(HWND window) {
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        if (run->window != window) continue;
        run->ended = true;
        return;
    }
}

// A signed 16-bit half each.
Point point_from(LPARAM lparam) {
    // The casts keep the sign. While the window holds the capture, the pointer can be left of or
    // above it: a low half of 0xFFFB must become -5, not 65531.
    return Point(static_cast<std::int16_t>(LOWORD(lparam)), static_cast<std::int16_t>(HIWORD(lparam)));
}

// Class lookup, registration and window creation all take the handle from here, because a window
// class is found by its name together with its module.
HINSTANCE module() {
    os::Application* application = os::Application::instance();
    return static_cast<HINSTANCE>(application ? application->get_module_handle() : GetModuleHandleW(nullptr));
}

// Before the application has started, the class name's stem.
std::wstring class_name() {
    os::Application* application = os::Application::instance();
    return application ? application->get_class_name() : std::wstring(L"SkinnerClass_");
}

using ButtonHandler = void (Container::*)(const Point&, bool);
// Indexed like held_ and double_click_, so one index selects a button's state and both of its
// handlers; the two tables must keep the same order.
const ButtonHandler down_handlers[3] = {&Container::on_button_down, &Container::on_button3_down,
                                        &Container::on_context_down};
const ButtonHandler up_handlers[3] = {&Container::on_button_up, &Container::on_button3_up, &Container::on_context_up};

}

// Runs while the Form is still being built, since FormImplHolder is an earlier base than the
// form's own members. The owner pointer is therefore only stored here and no method is called on
// it.
FormImpl::FormImpl(Form* parent, Form* owner) : owner_(owner) {
    flicker_ = read_flicker();
    if (static_capability_is_smartphone()) {
        menu_bar_ = std::make_unique<MenuManagerImplSmartphone>();
    } else {
        menu_bar_ = std::make_unique<MenuManagerImplPocket>(has_soft_key_shell());
    }
    register_class();
    // A phone's form window has no caption or borders; on the desktop only
    // a pop-up window's client area is exactly the form's rectangle.
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
    HWND window = CreateWindowExW(0, class_name().c_str(), L"Loading...", style, 0, 0, 0, 0,
                                  parent ? parent->get_window() : nullptr, nullptr, module(), nullptr);
    UpdateWindow(window);
    // Hooked last: messages sent during creation and by UpdateWindow go to class_window_proc, so
    // on_message never meets a form whose members do not exist yet.
    subclass(window);
}

// The hook comes off before DestroyWindow, so the messages of destruction no longer reach this
// object. The menu bar goes last, once no window can call on it.
FormImpl::~FormImpl() {
    HWND window = get_window();
    unsubclass();
    if (window) DestroyWindow(window);
    delete_back_buffer();
    menu_bar_.reset();
}

// Any value but 0 turns the mode on. The constructor reads it once per window, so a changed
// setting affects only forms made later.
bool FormImpl::read_flicker() {
    std::uint32_t value = 0;
    os::registry_read_dword(L"HKEY_CURRENT_USER\\Software\\QORN", L"Flicker", value);
    return value != 0;
}

void FormImpl::set_gesture_recognizer(GestureRecognizer recognizer) { gesture_recognizer = recognizer; }

// Does nothing of its own; a form's behaviour comes from the hook the constructor installs on each
// window.
LRESULT CALLBACK FormImpl::class_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(window, message, wparam, lparam);
}

void FormImpl::register_class() {
    const std::wstring name = class_name();
    WNDCLASSW known{};
    // Every form's constructor comes through here, but a class name can be registered only once
    // per module, so the second form and later ones stop at this line.
    if (GetClassInfoW(module(), name.c_str(), &known)) return;
    WNDCLASSW window_class{};
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK; without it a double click would
    // arrive as two plain presses and on_message would never pass true for double_click.
    window_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    window_class.lpfnWndProc = &FormImpl::class_window_proc;
    window_class.hInstance = module();
    window_class.hIcon = LoadIconW(module(), MAKEINTRESOURCEW(class_icon));
    window_class.lpszClassName = name.c_str();
    RegisterClassW(&window_class);
}

void FormImpl::activate() {
    HWND window = get_window();
    if (IsWindowEnabled(window)) {
        SetForegroundWindow(window);
        return;
    }
    // The window is disabled, typically by a ModalDisabler, and should not take the front. The
    // enumeration offers each top-level window to activate_owned until that returns FALSE.
    EnumWindows(&FormImpl::activate_owned, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK FormImpl::activate_owned(HWND window, LPARAM self) {
    const FormImpl* impl = reinterpret_cast<const FormImpl*>(self);
    if (!IsWindowEnabled(window) || GetWindow(window, GW_OWNER) != impl->get_window()) return TRUE;
    // Only a shown dialog: the form owns the shell's bar too, which stays
    // enabled and would take the front from the dialog and its soft keys.
    if (!IsWindowVisible(window)) return TRUE;
    const std::vector<Form*>& forms = Form::forms();
    // Only windows belonging to a live Form qualify; other windows owned by this one are passed
    // over and the search goes on.
    if (std::none_of(forms.begin(), forms.end(), [window](const Form* form) { return form->get_window() == window; }))
        return TRUE;
    SetForegroundWindow(window);
    return FALSE;
}

void FormImpl::set_focus_if_activated() {
    os::log() << L"FormImpl::set_focus_if_activated\n";
    SetFocus(get_window());
}

void FormImpl::restore_keyboard_focus() {
    HWND window = get_window();
    if (!owner_ || !IsWindowEnabled(window)) return;
    // The container's own answer: this is no activation from outside, which
    // a form may answer with more.
    if (!owner_->Container::on_window_activated()) SetFocus(window);
}

void FormImpl::on_button_down(const Point& point, int index, bool double_click) {
    // Captured only for the first button held, so the matching release still arrives when the
    // pointer has left the window. Further buttons share that capture.
    if (!held_[0] && !held_[1] && !held_[2]) SetCapture(get_window());
    // No release point is known yet. If the capture is taken away before a release,
    // on_capture_changed reports the button up at (-1, -1), outside every non-negative position.
    last_point_ = Point(-1, -1);
    held_[index] = true;
    double_click_[index] = double_click;
    if (owner_) (owner_->*down_handlers[index])(point, double_click);
}

void FormImpl::on_button_up(const Point& point, int index) {
    // Stored before ReleaseCapture, because on_capture_changed may run inside that call and reads
    // it. For a release at (12, 15), it delivers the up at (12, 15) and clears held_, and the test
    // below then prevents a second up.
    last_point_ = point;
    bool others = false;
    for (int i = 0; i < 3; ++i) others = others || (i != index && held_[i]);
    // Releasing may deliver WM_CAPTURECHANGED first, which ends the button
    // at this same point.
    if (!others) ReleaseCapture();
    if (!held_[index]) return;
    held_[index] = false;
    if (owner_) (owner_->*up_handlers[index])(point, double_click_[index]);
}

// Ends every button still held, so no control stays pressed when another window takes the capture.
// Each flag is cleared before its handler runs, so a nested call cannot end the same button twice.
void FormImpl::on_capture_changed() {
    os::log() << L"WM_CAPTURECHANGED\n";
    for (int i = 0; i < 3; ++i) {
        if (!held_[i]) continue;
        held_[i] = false;
        if (owner_) (owner_->*up_handlers[i])(last_point_, double_click_[i]);
    }
}

// Keeps a single rectangle that encloses all requests since the last paint; a size of (0, 0) means
// nothing is dirty. With (10, 10) sized (20, 20) pending, adding (50, 0) sized (10, 10) gives
// origin (10, 0), end (60, 30) and size (50, 30).
void FormImpl::invalidate(const Point& position, const Point& size) {
    if (dirty_size_ == Point(0, 0)) {
        dirty_origin_ = position;
        dirty_size_ = size;
    } else {
        // Both corners are computed before either member is written, because the end needs the old
        // origin.
        const Point origin = min(dirty_origin_, position);
        const Point end = max(dirty_origin_ + dirty_size_, position + size);
        dirty_origin_ = origin;
        dirty_size_ = end - origin;
    }
    const Point end = dirty_origin_ + dirty_size_;
    const RECT area{dirty_origin_.x, dirty_origin_.y, end.x, end.y};
    InvalidateRect(get_window(), &area, FALSE);
}

void FormImpl::invalidate_all() {
    dirty_origin_ = Point(0, 0);
    dirty_size_ = owner_ ? owner_->get_size() : Point(0, 0);
    // Dropped rather than reused, since the form may have a new size; the next buffered paint
    // creates a bitmap that fits the client area and draws the whole form.
    delete_back_buffer();
    InvalidateRect(get_window(), nullptr, FALSE);
    const Point size = dirty_size_;
    invalidate(Point(0, 0), size);
}

bool FormImpl::save_picture(liba::StreamWriter& out) const {
    HWND window = get_window();
    UpdateWindow(window);
    RECT client{};
    GetClientRect(window, &client);
    const Point size(client.right, client.bottom);
    if (size.x <= 0 || size.y <= 0) return false;
    DibSurface shown(size);
    if (!(shown.size() == size)) return false;
    HDC window_dc = GetDC(window);
    {
        HDCSelector to(window_dc, shown.bitmap());
        BitBlt(to, 0, 0, size.x, size.y, window_dc, 0, 0, SRCCOPY);
    }
    ReleaseDC(window, window_dc);

    const unsigned row_bytes = static_cast<unsigned>(size.x) * 4;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = size.x;
    info.biHeight = -size.y;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + row_bytes * static_cast<unsigned>(size.y);
    bool complete = out.write(&file, sizeof(file)) == sizeof(file) && out.write(&info, sizeof(info)) == sizeof(info);
    for (int y = 0; complete && y < size.y; ++y) complete = out.write(shown.row(y), row_bytes) == row_bytes;
    return complete;
}

// The null left behind tells paint to build a new bitmap.
void FormImpl::delete_back_buffer() {
    if (back_buffer_) DeleteObject(back_buffer_);
    back_buffer_ = nullptr;
}

// In flicker mode, draws straight to the window over the client area joined with the dirty
// rectangle. Otherwise it redraws only the dirty part of the back buffer and copies the buffer to
// the window. Each way out calls EndPaint, which must pair with BeginPaint.
void FormImpl::paint() {
    PAINTSTRUCT paint_info;
    HDC dc = BeginPaint(get_window(), &paint_info);
    RECT client{};
    GetClientRect(get_window(), &client);
    const Point form_size = owner_->get_size();
    if (flicker_) {
        const Point origin = min(dirty_origin_, Point(client.left, client.top));
        const Point end = max(dirty_origin_ + dirty_size_, Point(client.right, client.bottom));
        Canvas canvas(dc, origin, end - origin);
        canvas.fill_rect(origin, end - origin, Color(255, 0, 255, 255));
        owner_->get_background().draw(canvas, Point(0, 0), form_size);
        owner_->paint(canvas, origin, end - origin);
        dirty_size_ = Point(0, 0);
        EndPaint(get_window(), &paint_info);
        return;
    }
    const int width = client.right - client.left, height = client.bottom - client.top;
    bool fresh = false;
    if (!back_buffer_) {
        back_buffer_ = CreateCompatibleBitmap(dc, width, height);
        if (!back_buffer_) {
            // Nothing this time; the next paint tries again.
            EndPaint(get_window(), &paint_info);
            return;
        }
        // A new bitmap holds no earlier picture, so the whole form counts as dirty, whatever was
        // requested.
        dirty_origin_ = Point(0, 0);
        dirty_size_ = form_size;
        fresh = true;
    }
    {
        HDCSelector buffer(dc, back_buffer_);
        if (fresh) {
            HBRUSH brush = CreateSolidBrush(RGB(0, 255, 255));
            const RECT all{0, 0, width, height};
            FillRect(buffer, &all, brush);
            DeleteObject(brush);
        }
        // Nothing is dirty when the window was merely uncovered; the controls are then not asked
        // to draw and the kept picture is copied as it is.
        if (!(dirty_size_ == Point(0, 0))) {
            Canvas canvas(buffer, dirty_origin_, dirty_size_);
            owner_->get_background().draw(canvas, Point(0, 0), form_size);
            owner_->paint(canvas, dirty_origin_, dirty_size_);
            dirty_size_ = Point(0, 0);
        }
        BitBlt(dc, client.left, client.top, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
    }
    EndPaint(get_window(), &paint_info);
}

// A refusal from can_close leaves the window and its run untouched. Otherwise the end is posted,
// not sent, so the modal loop stops only after the handler that caused the close has returned.
void FormImpl::close() {
    os::log() << static_cast<long>(GetTickCount()) << L" WM_CLOSE received\n";
    if (!owner_->can_close()) return;
    HWND window = get_window();
    HWND owner_window = GetWindow(window, GW_OWNER);
    PostMessageW(window, wm_modal_end, 0, 0);
    // Before hiding, because Windows picks the next active window itself when the active one
    // disappears, and might pick another program's.
    if (owner_window) SetForegroundWindow(owner_window);
    ShowWindow(window, SW_HIDE);
}

void FormImpl::on_ime_composition(LPARAM lparam) {
    if (!(lparam & GCS_RESULTSTR)) return;
    HWND window = get_window();
    HIMC context = ImmGetContext(window);
    if (!context) return;
    // The first call, without a buffer, only asks for the length in bytes; 6 bytes make 3
    // characters. The second call fetches the text, which is cut to what was really read.
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    std::wstring text;
    // A negative length is an error of the input method: no text.
    if (bytes > 0) {
        text.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
        const LONG read = ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
        text.resize(read > 0 ? static_cast<std::size_t>(read) / sizeof(wchar_t) : 0);
    }
    ImmReleaseContext(window, context);
    if (!text.empty()) owner_->on_text(text);
}

LRESULT FormImpl::on_message(UINT message, WPARAM wparam, LPARAM lparam, bool& pass_on) {
    if (!owner_) return 0;
    Form& form = *owner_;
    const bool smartphone = static_capability_is_smartphone();
    LRESULT result = 0;
    bool update_menu = true;
    switch (message) {
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED) {
            form.set_rect(Point(0, 0), point_from(lparam));
            form.invalidate_all();
        }
        break;
    case WM_ACTIVATE:
        if (smartphone) {
            if (wparam != 0 && form.on_window_activated()) pass_on = false;
        } else if (wparam == 0) {
            form.set_focus(false);
        } else {
            form.set_focus(true);
            form.update_position();
            menu_bar_->set_visible(form, IsWindowVisible(get_window()) != FALSE);
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        if (smartphone) {
            const bool set = message == WM_SETFOCUS;
            HWND other = reinterpret_cast<HWND>(wparam);
            HWND parent = other ? GetParent(other) : nullptr;
            os::log() << (set ? L"WM_SETFOCUS hwnd=" : L"WM_KILLFOCUS hwnd=")
                      << static_cast<long>(reinterpret_cast<std::intptr_t>(get_window()))
                      << (set ? L" old_hwnd=" : L" new_hwnd=") << static_cast<long>(reinterpret_cast<std::intptr_t>(other))
                      << L" par=" << static_cast<long>(reinterpret_cast<std::intptr_t>(parent)) << L"\n";
            if (set) {
                os::log() << (parent == get_window() ? L"WM_SETFOCUS from us\n" : L"WM_SETFOCUS from another app\n");
            } else {
                os::log() << (parent == get_window() ? L"WM_KILLFOCUS to us\n" : L"WM_KILLFOCUS to another app\n");
            }
        }
        if (message == WM_SETFOCUS) {
            pass_on = false;
            update_menu = false;
        }
        break;
    }
    case WM_PAINT:
        paint();
        pass_on = false;
        break;
    case WM_CLOSE:
        close();
        pass_on = false;
        update_menu = false;
        break;
    case WM_ERASEBKGND:
        pass_on = false;
        update_menu = false;
        result = 1;
        break;
    case WM_SETTINGCHANGE:
    case wm_setting_change:
        if (wparam == spi_screen_resolution || wparam == SPI_SETWORKAREA) {
            form.on_menu_item_click_broadcast(L"#ScreenResolution#");
            form.update_position();
        } else if (wparam == spi_setsipinfo) {
            form.update_position();
        }
        break;
    case WM_COPYDATA: {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        if (record && record->dwData == 0) {
            const wchar_t* text = static_cast<const wchar_t*>(record->lpData);
            form.on_command_line(text ? std::wstring(text, record->cbData / 2) : std::wstring());
        }
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // On Pocket PC the key press follows as wm_pocket_key.
        key_repeat_ = (lparam & key_previous_state) != 0;
        if (smartphone) {
            form.on_key_down(translate_key(static_cast<unsigned>(wparam)));
            key_repeat_ = false;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        form.on_key_up(translate_key(static_cast<unsigned>(wparam)));
        break;
    case WM_CHAR:
        if (smartphone && wparam >= 32) form.on_text(std::wstring(1, static_cast<wchar_t>(wparam)));
        break;
    case WM_IME_COMPOSITION:
        on_ime_composition(lparam);
        // The default procedure runs, but the window answers 1.
        DefWindowProcW(get_window(), message, wparam, lparam);
        result = 1;
        pass_on = false;
        update_menu = false;
        break;
    case WM_COMMAND:
        menu_bar_->on_command(form, wparam, lparam);
        break;
    case WM_TIMER:
        form.on_form_timer(static_cast<int>(wparam));
        break;
    case WM_INITMENUPOPUP:
        menu_bar_->on_init_menu_popup(form, wparam, lparam);
        break;
    case WM_MOUSEMOVE:
        form.on_mouse_move(point_from(lparam));
        break;
    case WM_LBUTTONDOWN: {
        const Point point = point_from(lparam);
        const GestureRecognizer recognize = gesture_recognizer ? gesture_recognizer : &shell_recognizes_hold;
        if (form.wants_gestures(point) && recognize(get_window(), point)) {
            form.on_context_down(point, false);
            form.on_context_up(point, false);
        } else {
            on_button_down(point, 0, false);
        }
        break;
    }
    case WM_LBUTTONUP:
        on_button_up(point_from(lparam), 0);
        break;
    case WM_LBUTTONDBLCLK:
        on_button_down(point_from(lparam), 0, true);
        break;
    case WM_CAPTURECHANGED:
        on_capture_changed();
        break;
    case WM_HOTKEY:
        menu_bar_->on_hotkey(form, wparam, lparam);
        break;
    case wm_pocket_key:
        if (!smartphone) {
            const wchar_t character = static_cast<wchar_t>(lparam);
            if (character == 0 || !form.on_text(std::wstring(1, character))) {
                form.on_key_down(translate_key(static_cast<unsigned>(wparam)));
            }
        }
        key_repeat_ = false;
        break;
    case wm_modal_end:
        end_run_of(get_window());
        break;
    case wm_deferred:
        form.run_deferred();
        break;
    default:
        break;
    }
    // The handler may have ended the form.
    if (update_menu && owner_ && owner_->has_menu_main()) menu_bar_->update(*owner_);
    return result;
}

void FormImpl::run_modal(Form& form) {
    // Declared first so that it is destroyed last: the other windows are enabled again after the
    // run has left the list. A form without a parent disables nothing.
    std::unique_ptr<ModalDisabler> disabler;
    if (form.get_parent()) disabler = std::make_unique<ModalDisabler>(form);
    if (form.has_menu_main()) form.get_impl().get_menu_bar().update(form);
    runs.push_back(Run{form.get_window(), false});
    // The run is found by position on every turn. A nested run started by a handler may make the
    // vector reallocate, which would break a reference, but it pops its own entry, so this
    // position stays valid.
    const std::size_t depth = runs.size();
    MSG message;
    while (!runs[depth - 1].ended) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The runs around this one end on it too.
            if (depth > 1) PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        // GetMessageW returns -1 on an error, and then there is no message to dispatch.
        if (got == -1) break;
        pump_message(message);
    }
    runs.pop_back();
}

void FormImpl::pump_message(const MSG& message) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (static_capability_is_smartphone()) return;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        MSG typed;
        WPARAM character = 0;
        if (PeekMessageW(&typed, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE) && typed.wParam >= 32) character = typed.wParam;
        SendMessageW(message.hwnd, wm_pocket_key, message.wParam, static_cast<LPARAM>(character));
    } else if (message.message == WM_CHAR) {
        SendMessageW(message.hwnd, wm_pocket_key, message.wParam,
                     static_cast<LPARAM>(message.wParam >= 32 ? message.wParam : 0));
    }
}

FormImpl::ModalDisabler::ModalDisabler(Form& form) : form_(form) {
    for (Form* other : Form::forms()) {
        // Windows already disabled are not recorded, which makes nesting work. If A runs B and B
        // runs C, B's run disables A and C's run records only B; when C ends, B is enabled and A
        // stays disabled until B ends.
        if (other == &form || !IsWindowEnabled(other->get_window())) continue;
        disabled_.push_back(other);
        EnableWindow(other->get_window(), FALSE);
    }
}

FormImpl::ModalDisabler::~ModalDisabler() {
    for (Form* other : Form::forms()) {
        if (std::find(disabled_.begin(), disabled_.end(), other) != disabled_.end()) EnableWindow(other->get_window(), TRUE);
    }
    Form* parent = form_.get_parent();
    if (!parent || !IsWindowVisible(parent->get_window())) return;
    parent->get_impl().activate();
    // The close activated the parent while it was still disabled, when its
    // edit box could not take the keyboard focus.
    parent->get_impl().restore_keyboard_focus();
}

}
