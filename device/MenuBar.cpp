/*
 * Draws and runs a menu bar as a popup window of its own, backed by a heap-allocated Bar that
 * holds its buttons, images, menu and font. create_menu_bar fills the Bar, hands it to the window,
 * lists it in bars and sets two hooks on its thread; from then on the window owns the Bar, and
 * WM_NCDESTROY ends in forget, which deletes it. Taps, soft keys and posted messages all meet in
 * press, which sends the form a command or opens a popup. The key hook rewrites queued keys before
 * dispatch, and the activation hook picks the bar to show.
 */
#include "device/MenuBar.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/Profile.h"

namespace device {

namespace {

// The bar's own: press soft key wParam (0 left, 1 right).
const UINT press_soft_key = WM_USER + 500;

const COLORREF soft_key_background = RGB(40, 80, 150);
const COLORREF soft_key_text = RGB(255, 255, 255);
const COLORREF soft_key_grey = RGB(150, 160, 180);
const COLORREF tool_bar_background = RGB(220, 220, 220);
const COLORREF tool_bar_text = RGB(0, 0, 0);
const COLORREF tool_bar_grey = RGB(140, 140, 140);
const COLORREF tool_bar_line = RGB(110, 110, 110);

// Pixels at any screen size: unlike the font, these three do not grow with the resolution.
const int separator_width = 6;
const int arrow_width = 10;
const int button_padding = 4;

// One entry of the bar, filled from a bar record, a TBBUTTON or the standard pair; a separator is
// an entry too and takes up an index.
struct Button {
    int image = I_IMAGENONE;
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = 0;
    // The caller's value, handed back unchanged, but with TBSTYLE_DROPDOWN it is also read as the
    // HMENU to open.
    DWORD_PTR data = 0;
    std::wstring text;
    // A popup of the bar's own menu; not owned.
    HMENU popup = nullptr;

    bool is_separator() const { return (style & TBSTYLE_SEP) != 0; }
    // A greyed (TBSTATE_INDETERMINATE) button counts as disabled even while TBSTATE_ENABLED is
    // set; both drawing and pressing ask here, so look and behaviour agree.
    bool can_press() const {
        return !is_separator() && (state & TBSTATE_ENABLED) != 0 && (state & TBSTATE_INDETERMINATE) == 0;
    }
    // A popup from the bar's own menu wins over the style; without either the result is null and
    // the button is a plain command.
    HMENU drop_down() const {
        if (popup) return popup;
        return (style & TBSTYLE_DROPDOWN) != 0 ? reinterpret_cast<HMENU>(data) : nullptr;
    }
};

// A bitmap of equally wide images side by side. It answers for the bar-wide image numbers first to
// first + count - 1.
struct Strip {
    HBITMAP bitmap = nullptr;
    int first = 0;
    int count = 0;
    int width = 16;
    int height = 16;
};

// The state behind one bar window. It holds raw handles that its destructor frees, so it is passed
// by pointer or reference and must not be copied.
struct Bar {
    // Set during WM_NCCREATE, before CreateWindowExW returns, since the message code needs it from
    // then on.
    HWND window = nullptr;
    HWND parent = nullptr;
    bool soft_keys = false;
    UINT record = 0;
    std::vector<Button> buttons;
    // The menu named by the bar record; owned.
    HMENU menu = nullptr;
    std::vector<Strip> strips;
    int image_total = 0;
    // Copied into each strip as it is added, and also the space that layout reserves for an image.
    SIZE image_size = {16, 16};
    bool back_no_default = false;
    bool back_notify = false;
    // The index of the button the stylus went down on, -1 for none.
    int pressed = -1;
    // The captions' font, scaled to the screen; owned.
    HFONT font = nullptr;

    // DestroyMenu takes the submenus with it, so the popups the buttons point to go here. Menus
    // passed in through a button's data are left to whoever made them.
    ~Bar() {
        for (const Strip& strip : strips) DeleteObject(strip.bitmap);
        if (menu) DestroyMenu(menu);
        if (font) DeleteObject(font);
    }
};

// The bars whose windows exist. The two hooks live exactly as long as this list has entries.
std::vector<Bar*> bars;
HHOOK key_hook = nullptr;
HHOOK activation_hook = nullptr;
int refusals = 0;

Bar* bar_of_window(HWND window) {
    for (Bar* bar : bars) {
        if (bar->window == window) return bar;
    }
    return nullptr;
}

// At most one bar can match, because create_menu_bar refuses a second one for the same parent.
Bar* bar_of_parent(HWND parent) {
    for (Bar* bar : bars) {
        if (bar->parent == parent) return bar;
    }
    return nullptr;
}

// The shell scales its bar with the screen's resolution: a 480 x 640
// screen has twice the pixels per inch of a 240 x 320 one, and the system's
// font twice the height.
HFONT make_bar_font(const Profile& profile) {
    // The shorter side decides, so turning the screen changes nothing: 480 x 640 and 640 x 480
    // both give 2. A 176 pixel side would give 0, which max lifts to 1.
    const int scale = std::max(1, std::min(profile.screen_width, profile.screen_height) / 240);
    LOGFONTW font = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    // Multiplying keeps the sign, which tells GDI whether character or cell height is meant; a
    // width of 0 stays 0 and leaves the choice to the font mapper.
    font.lfHeight *= scale;
    font.lfWidth *= scale;
    return CreateFontIndirectW(&font);
}

HGDIOBJ bar_font(const Bar& bar) { return bar.font ? bar.font : GetStockObject(DEFAULT_GUI_FONT); }

bool is_smartphone(const Profile& profile) {
    return CompareStringOrdinal(profile.platform_type.c_str(), -1, smartphone_platform, -1, TRUE) == CSTR_EQUAL;
}

// Counts in 16-bit little-endian words, not bytes: index 2 reads bytes 4 and 5. The caller must
// have checked the size.
std::uint16_t word_at(const BYTE* data, std::size_t index) {
    return static_cast<std::uint16_t>(data[2 * index] | (data[2 * index + 1] << 8));
}

// A bar record: menu id, button count, then per button image, command,
// state, style, string id, a reserved word and the index of its popup in
// the menu (0xFFFF none).
bool read_bar_record(HINSTANCE module, UINT id, Bar& bar) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found) return false;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (!data || size < 4) return false;
    const std::size_t count = word_at(data, 1);
    // The two header words take 4 bytes and each button seven words, so two buttons need 4 + 28 =
    // 32 bytes. Checking this first lets the loop read without further tests.
    if (size < 4 + 14 * count) return false;
    // A null menu does not fail the bar; its buttons then simply get no popups.
    bar.menu = LoadMenuW(module, MAKEINTRESOURCEW(word_at(data, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 2 + 7 * i;
        Button button;
        // Read as signed so that negative markers survive: 0xFFFE becomes -2, which is
        // I_IMAGENONE.
        button.image = static_cast<std::int16_t>(word_at(data, at));
        button.command = word_at(data, at + 1);
        button.state = static_cast<BYTE>(word_at(data, at + 2));
        button.style = static_cast<BYTE>(word_at(data, at + 3));
        const UINT string_id = word_at(data, at + 4);
        wchar_t* text = nullptr;
        // With a buffer length of 0, LoadStringW stores a pointer to the string inside the
        // resource and returns its length. That text has no terminating null, hence the assignment
        // by length.
        const int length = string_id ? LoadStringW(module, string_id, reinterpret_cast<wchar_t*>(&text), 0) : 0;
        if (length > 0) button.text.assign(text, static_cast<std::size_t>(length));
        const UINT popup = word_at(data, at + 6);
        if (popup != 0xFFFF && bar.menu) button.popup = GetSubMenu(bar.menu, static_cast<int>(popup));
        bar.buttons.push_back(button);
    }
    return true;
}

// The left key must be added first, as position decides the side. Both start without a label; a
// form names them through TB_SETBUTTONINFOW, which finds them by command.
void standard_soft_keys(Bar& bar) {
    for (int command : {static_cast<int>(standard_left_soft_key), static_cast<int>(standard_right_soft_key)}) {
        Button button;
        button.command = command;
        button.style = TBSTYLE_AUTOSIZE;
        bar.buttons.push_back(button);
    }
}

// The positions of the first two buttons that are no separators.
std::vector<std::size_t> soft_key_buttons(const Bar& bar) {
    std::vector<std::size_t> keys;
    // A separator, A, B gives positions 1 and 2. A bar with a single button yields one entry, so
    // callers check the size.
    for (std::size_t i = 0; i < bar.buttons.size() && keys.size() < 2; ++i) {
        if (!bar.buttons[i].is_separator()) keys.push_back(i);
    }
    return keys;
}

// Null for I_IMAGENONE and for a number no strip covers; the button is then laid out and drawn
// without an image.
const Strip* strip_of(const Bar& bar, int image) {
    for (const Strip& strip : bar.strips) {
        if (image >= strip.first && image < strip.first + strip.count) return &strip;
    }
    return nullptr;
}

// Where each button lies in the bar's client area.
std::vector<RECT> layout(const Bar& bar, HDC dc) {
    RECT client;
    GetClientRect(bar.window, &client);
    // Buttons beyond the two soft keys keep this empty rectangle, which draw skips and PtInRect
    // never hits.
    std::vector<RECT> rects(bar.buttons.size(), RECT{0, 0, 0, 0});
    if (bar.soft_keys) {
        const std::vector<std::size_t> keys = soft_key_buttons(bar);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // On an odd width the right key gets the spare pixel: 241 splits into 0 to 120 and 120
            // to 241.
            const LONG half = client.right / 2;
            rects[keys[k]] = k == 0 ? RECT{0, 0, half, client.bottom} : RECT{half, 0, client.right, client.bottom};
        }
        return rects;
    }
    int x = 0;
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        const Button& button = bar.buttons[i];
        int width = separator_width;
        if (!button.is_separator()) {
            // A 16 pixel image with a 30 pixel text and an arrow comes to 8 + 16 + 30 + 4 + 10 =
            // 68. draw steps through the same amounts, so a change here needs one there.
            width = 2 * button_padding;
            if (strip_of(bar, button.image)) width += bar.image_size.cx;
            if (!button.text.empty()) {
                SIZE extent = {0, 0};
                GetTextExtentPoint32W(dc, button.text.c_str(), static_cast<int>(button.text.size()), &extent);
                width += extent.cx + (strip_of(bar, button.image) ? button_padding : 0);
            }
            // A button with neither image nor text would be mere padding; it gets the room of an
            // image so that it can still be tapped.
            if (width == 2 * button_padding) width += bar.image_size.cx;
            if (button.drop_down()) width += arrow_width;
        }
        rects[i] = RECT{x, 0, x + width, client.bottom};
        x += width;
    }
    return rects;
}

void draw_arrow(HDC dc, int x, int y, COLORREF color) {
    // Rows of 5, 3 and 1 pixels, each starting one further right, form a triangle pointing down.
    for (int row = 0; row < 3; ++row) {
        for (int column = row; column < 5 - row; ++column) SetPixel(dc, x + column, y + row, color);
    }
}

// Paints the whole client area, background included, which is why WM_ERASEBKGND has nothing to do.
// The DC belongs to the caller, so its font is put back at the end.
void draw(const Bar& bar, HDC dc) {
    RECT client;
    GetClientRect(bar.window, &client);
    HGDIOBJ old_font = SelectObject(dc, bar_font(bar));
    SetBkMode(dc, TRANSPARENT);
    HBRUSH background = CreateSolidBrush(bar.soft_keys ? soft_key_background : tool_bar_background);
    FillRect(dc, &client, background);
    DeleteObject(background);
    const std::vector<RECT> rects = layout(bar, dc);
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        const Button& button = bar.buttons[i];
        RECT rect = rects[i];
        if (rect.right <= rect.left) continue;
        const bool enabled = button.can_press();
        if (bar.soft_keys) {
            SetTextColor(dc, enabled ? soft_key_text : soft_key_grey);
            // DT_HIDEPREFIX drops the ampersand of a label without underlining the next letter;
            // the tool bar below draws ampersands as they are, matching how layout measured them.
            DrawTextW(dc, button.text.c_str(), static_cast<int>(button.text.size()), &rect,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_HIDEPREFIX);
            continue;
        }
        if (button.is_separator()) {
            const int x = (rect.left + rect.right) / 2;
            RECT line = {x, rect.top + 3, x + 1, rect.bottom - 3};
            HBRUSH brush = CreateSolidBrush(tool_bar_line);
            FillRect(dc, &line, brush);
            DeleteObject(brush);
            continue;
        }
        int x = rect.left + button_padding;
        if (const Strip* strip = strip_of(bar, button.image)) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, strip->bitmap);
            // The rectangles start at the top of the bar, so rect.bottom is also its height.
            const int y = (rect.bottom - strip->height) / 2;
            // The source column counts from the strip's own first image: image 6 in a strip that
            // starts at 4 with 16 pixel images is read from x = 32.
            BitBlt(dc, x, y, strip->width, strip->height, source, (button.image - strip->first) * strip->width, 0,
                   SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
            // Advances by the bar's image size rather than the strip's, as layout did when it
            // reserved the room.
            x += bar.image_size.cx + button_padding;
        }
        if (!button.text.empty()) {
            SetTextColor(dc, enabled ? tool_bar_text : tool_bar_grey);
            RECT text = {x, rect.top, rect.right, rect.bottom};
            DrawTextW(dc, button.text.c_str(), static_cast<int>(button.text.size()), &text,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        if (button.drop_down()) {
            draw_arrow(dc, rect.right - arrow_width + 2, rect.bottom / 2 - 1, enabled ? tool_bar_text : tool_bar_grey);
        }
    }
    SelectObject(dc, old_font);
}

// Pressing a button: its popup opens, or the form gets its command.
void press(Bar& bar, std::size_t index) {
    // Callers may pass an index past the end to mean no such button; separators and disabled
    // buttons are dropped here as well.
    if (index >= bar.buttons.size() || !bar.buttons[index].can_press()) return;
    // The messages sent below run the form's code, which may change the buttons or destroy the
    // bar. Everything needed afterwards is therefore copied out of bar first.
    const Button button = bar.buttons[index];
    HWND window = bar.window;
    HWND parent = bar.parent;
    HMENU popup = button.drop_down();
    if (!popup) {
        SendMessageW(parent, WM_COMMAND, static_cast<WPARAM>(button.command), reinterpret_cast<LPARAM>(window));
        return;
    }
    HDC dc = GetDC(window);
    HGDIOBJ old_font = SelectObject(dc, bar_font(bar));
    // Measured before the form is asked to fill the popup, while bar and index are still sure to
    // belong together.
    RECT rect = layout(bar, dc)[index];
    SelectObject(dc, old_font);
    ReleaseDC(window, dc);
    // TrackPopupMenuEx takes screen coordinates, while layout works in the bar's client area.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    SendMessageW(parent, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(button.command, 0));
    // The form may have dropped the popup while it was asked to fill it.
    if (!IsMenu(popup) || !IsWindow(window)) return;
    // The right soft key's popup lines up with the key's right edge. On a 240 pixel screen that
    // key spans 120 to 240, so the menu ends at 240 and, being bottom-aligned, grows upwards from
    // the bar.
    const bool right = bar.soft_keys && rect.left > 0;
    TrackPopupMenuEx(popup, (right ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_BOTTOMALIGN, right ? rect.right : rect.left,
                     rect.top, parent, nullptr);
}

// Selects the bar's font just to measure, since button widths depend on it. The index may be that
// of a separator, which press turns away; -1 means the point lies on no button.
int button_at(const Bar& bar, POINT point) {
    HDC dc = GetDC(bar.window);
    HGDIOBJ old_font = SelectObject(dc, bar_font(bar));
    const std::vector<RECT> rects = layout(bar, dc);
    SelectObject(dc, old_font);
    ReleaseDC(bar.window, dc);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (PtInRect(&rects[i], point)) return static_cast<int>(i);
    }
    return -1;
}

// Copies the text, so the caller's string need not outlive the message. popup stays null: a
// drop-down button added this way finds its menu in data.
Button button_from(const TBBUTTON& record) {
    Button button;
    button.image = record.iBitmap;
    button.command = record.idCommand;
    button.state = record.fsState;
    button.style = record.fsStyle;
    button.data = record.dwData;
    // A text of its own, or an index into a string table the bar has not.
    if ((static_cast<UINT_PTR>(record.iString) >> 16) != 0) button.text = reinterpret_cast<const wchar_t*>(record.iString);
    return button;
}

// The first match wins when commands repeat. The pointer holds only until a button is inserted or
// deleted.
Button* button_by_command(Bar& bar, WPARAM command) {
    for (Button& button : bar.buttons) {
        if (button.command == static_cast<int>(command)) return &button;
    }
    return nullptr;
}

LRESULT on_bar_message(Bar& bar, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(bar.buttons.size());
    case TB_INSERTBUTTONW: {
        if (!lparam) return FALSE;
        // An index past the end appends, so (WPARAM)-1 adds the button last.
        const std::size_t at = std::min(static_cast<std::size_t>(wparam), bar.buttons.size());
        bar.buttons.insert(bar.buttons.begin() + static_cast<std::ptrdiff_t>(at),
                           button_from(*reinterpret_cast<const TBBUTTON*>(lparam)));
        InvalidateRect(bar.window, nullptr, TRUE);
        return TRUE;
    }
    case TB_DELETEBUTTON:
        if (wparam >= bar.buttons.size()) return FALSE;
        bar.buttons.erase(bar.buttons.begin() + static_cast<std::ptrdiff_t>(wparam));
        InvalidateRect(bar.window, nullptr, TRUE);
        return TRUE;
    case TB_GETBUTTON: {
        if (wparam >= bar.buttons.size() || !lparam) return FALSE;
        const Button& button = bar.buttons[wparam];
        TBBUTTON& record = *reinterpret_cast<TBBUTTON*>(lparam);
        record = TBBUTTON{};
        record.iBitmap = button.image;
        record.idCommand = button.command;
        record.fsState = button.state;
        record.fsStyle = button.style;
        record.dwData = button.data;
        // Points into the bar's own string: the caller must copy it before the button is changed
        // or removed.
        record.iString = reinterpret_cast<INT_PTR>(button.text.c_str());
        return TRUE;
    }
    case TB_SETBUTTONINFOW: {
        Button* button = button_by_command(bar, wparam);
        const TBBUTTONINFOW* info = reinterpret_cast<const TBBUTTONINFOW*>(lparam);
        if (!button || !info) return FALSE;
        // Only the fields named in the mask change. The button was looked up by its old command,
        // so a new one counts from the next message on.
        if (info->dwMask & TBIF_COMMAND) button->command = info->idCommand;
        if (info->dwMask & TBIF_STATE) button->state = info->fsState;
        if (info->dwMask & TBIF_STYLE) button->style = info->fsStyle;
        if (info->dwMask & TBIF_IMAGE) button->image = info->iImage;
        if (info->dwMask & TBIF_LPARAM) button->data = info->lParam;
        if (info->dwMask & TBIF_TEXT) button->text = info->pszText ? info->pszText : L"";
        InvalidateRect(bar.window, nullptr, TRUE);
        return TRUE;
    }
    case TB_GETBUTTONINFOW: {
        Button* button = button_by_command(bar, wparam);
        TBBUTTONINFOW* info = reinterpret_cast<TBBUTTONINFOW*>(lparam);
        if (!button || !info) return -1;
        if (info->dwMask & TBIF_COMMAND) info->idCommand = button->command;
        if (info->dwMask & TBIF_STATE) info->fsState = button->state;
        if (info->dwMask & TBIF_STYLE) info->fsStyle = button->style;
        if (info->dwMask & TBIF_IMAGE) info->iImage = button->image;
        if (info->dwMask & TBIF_LPARAM) info->lParam = button->data;
        // lstrcpynW cuts the text to cchText - 1 characters and always adds the terminating null.
        if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
            lstrcpynW(info->pszText, button->text.c_str(), info->cchText);
        }
        // The distance from the first element is the button's index; a failed lookup returns -1
        // instead.
        return button - bar.buttons.data();
    }
    case TB_SETBITMAPSIZE:
        // Must come before TB_ADDBITMAP, which fixes this size in the new strip.
        bar.image_size = SIZE{LOWORD(lparam), HIWORD(lparam)};
        return TRUE;
    case TB_ADDBITMAP: {
        const TBADDBITMAP* added = reinterpret_cast<const TBADDBITMAP*>(lparam);
        // Only bitmaps from a module's resources are taken; a record without hInst, which would
        // carry a bitmap handle, is refused.
        if (!added || !added->hInst) return -1;
        HBITMAP bitmap = LoadBitmapW(added->hInst, MAKEINTRESOURCEW(added->nID));
        if (!bitmap) return -1;
        // Numbers run on across strips: after a strip of 4 images the next one starts at 4, and
        // that is what the sender gets back. The count is the sender's word and is not compared
        // with the bitmap's width.
        Strip strip{bitmap, bar.image_total, static_cast<int>(wparam), bar.image_size.cx, bar.image_size.cy};
        bar.strips.push_back(strip);
        bar.image_total += strip.count;
        InvalidateRect(bar.window, nullptr, TRUE);
        return strip.first;
    }
    case override_key_message:
        if (wparam == back_key) {
            // The mask picks the flags to touch and the value sets them: mask 2 with value 2 turns
            // notify on, mask 2 with value 0 turns it off, and mask 1 leaves it alone.
            const UINT mask = LOWORD(lparam), value = HIWORD(lparam);
            if (mask & override_no_default) bar.back_no_default = (value & override_no_default) != 0;
            if (mask & override_notify) bar.back_notify = (value & override_notify) != 0;
            return TRUE;
        }
        return FALSE;
    case press_soft_key: {
        if (!bar.soft_keys) return 0;
        const std::vector<std::size_t> keys = soft_key_buttons(bar);
        if (wparam < keys.size()) press(bar, keys[wparam]);
        return 0;
    }
    case tap_button_message: {
        // With a separator in front, wparam 0 reaches index 1. If there are too few buttons, at
        // ends equal to the size, which press ignores.
        std::size_t at = 0, counted = 0;
        for (; at < bar.buttons.size(); ++at) {
            if (bar.buttons[at].is_separator()) continue;
            if (counted++ == wparam) break;
        }
        press(bar, at);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // The coordinates are signed 16-bit values; without the cast to short a point left of or
        // above the bar would turn into a large positive one.
        bar.pressed = button_at(bar, POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
        return 0;
    case WM_LBUTTONUP: {
        // Taken and cleared first, since press may run a menu loop or end with the bar deleted;
        // after press nothing may touch bar again.
        const int pressed = bar.pressed;
        bar.pressed = -1;
        const int at = button_at(bar, POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
        // Sliding off the button before lifting the stylus cancels the press.
        if (at >= 0 && at == pressed) press(bar, static_cast<std::size_t>(at));
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // A tap must not take the activation from the form, because the bar shows only while its
        // form is the active window.
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(bar.window, &paint);
        draw(bar, dc);
        EndPaint(bar.window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        draw(bar, reinterpret_cast<HDC>(wparam));
        return 0;
    default:
        return DefWindowProcW(bar.window, message, wparam, lparam);
    }
}

void forget(Bar* bar);

LRESULT CALLBACK bar_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_NCCREATE carries the Bar given to CreateWindowExW. Messages that arrive earlier find no
    // user data and get the default handling.
    if (message == WM_NCCREATE) {
        Bar* bar = static_cast<Bar*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        bar->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bar));
    }
    Bar* bar = reinterpret_cast<Bar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!bar) return DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        // Cleared before the Bar is deleted, so that a later message to this window cannot reach
        // freed memory.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        forget(bar);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return on_bar_message(*bar, message, wparam, lparam);
}

// Only the bar of the active form shows.
void show_active_bar() {
    HWND active = GetActiveWindow();
    for (Bar* bar : bars) {
        const bool show = bar->parent == active && IsWindowVisible(bar->parent);
        // ShowWindow is called only on a real change. The messages it causes go to the bar, which
        // is not a form in the list, so they do not bring the activation hook back here.
        if (show != (IsWindowVisible(bar->window) != FALSE)) {
            ShowWindow(bar->window, show ? SW_SHOWNOACTIVATE : SW_HIDE);
        }
    }
}

// Runs after the window procedure has handled the message, so the activation or visibility it asks
// about is already in place. WM_WINDOWPOSCHANGED covers a form being shown or hidden.
LRESULT CALLBACK activation_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION) {
        const CWPRETSTRUCT& sent = *reinterpret_cast<const CWPRETSTRUCT*>(lparam);
        if ((sent.message == WM_ACTIVATE || sent.message == WM_WINDOWPOSCHANGED) && bar_of_parent(sent.hwnd)) {
            show_active_bar();
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Soft keys and the taken-over Back key of the form a key is aimed at.
void route_key(MSG& message) {
    const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    if (!down && message.message != WM_KEYUP && message.message != WM_SYSKEYUP) return;
    if (!message.hwnd) return;
    // An open menu takes the keys itself: Back closes it.
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &thread) && (thread.flags & GUI_INMENUMODE)) return;
    // Keys are addressed to the control with the focus, so the form is found as its top-level
    // ancestor.
    Bar* bar = bar_of_parent(GetAncestor(message.hwnd, GA_ROOT));
    if (!bar) return;
    if ((message.wParam == VK_F1 || message.wParam == VK_F2) && bar->soft_keys) {
        if (down) {
            message.hwnd = bar->window;
            message.message = press_soft_key;
            // Still reads the original key: message.wParam is replaced only once the comparison is
            // done. F1 gives 0, the left key, and F2 gives 1.
            message.wParam = message.wParam == VK_F1 ? 0 : 1;
            message.lParam = 0;
        } else {
            // The release is swallowed too, or the form would see a key come up that it never saw
            // go down.
            message.message = WM_NULL;
        }
    } else if (message.wParam == back_key && bar->back_notify) {
        // Notify is tested before no-default, so with both flags set the form still gets its
        // WM_HOTKEY. The low word of lParam is 0 on the press and hotkey_key_up on the release.
        message.hwnd = bar->parent;
        message.message = WM_HOTKEY;
        message.wParam = back_key;
        message.lParam = MAKELPARAM(down ? 0 : hotkey_key_up, back_key);
    } else if (message.wParam == back_key && bar->back_no_default) {
        message.message = WM_NULL;
    }
}

LRESULT CALLBACK key_hook_proc(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION) route_key(*reinterpret_cast<MSG*>(lparam));
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Called from WM_NCDESTROY only. The Bar leaves the list before it is deleted, and the last one to
// go takes both hooks with it; the next bar installs them anew.
void forget(Bar* bar) {
    bars.erase(std::remove(bars.begin(), bars.end(), bar), bars.end());
    delete bar;
    if (bars.empty()) {
        UnhookWindowsHookEx(key_hook);
        UnhookWindowsHookEx(activation_hook);
        key_hook = activation_hook = nullptr;
    }
}

bool register_bar_class() {
    WNDCLASSW window_class = {};
    // The class stays registered after the bars are gone, so later bars find it here and
    // registration happens once.
    if (GetClassInfoW(GetModuleHandleW(nullptr), menu_bar_class, &window_class)) return true;
    window_class.lpfnWndProc = bar_window_proc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = menu_bar_class;
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    return RegisterClassW(&window_class) != 0;
}

}

bool create_menu_bar(MenuBarInfo& info) {
    // Cleared first so that every refusal below leaves no bar in the record.
    info.bar = nullptr;
    // A requested refusal is used up by any call, even one whose arguments would have been turned
    // down anyway.
    if (refusals > 0) {
        --refusals;
        return false;
    }
    if (info.size != sizeof(MenuBarInfo) || !IsWindow(info.parent) || bar_of_parent(info.parent)) return false;
    Bar* bar = new Bar;
    bar->parent = info.parent;
    bar->record = info.tool_bar_id;
    const Profile profile = read_profile();
    // Decided once per bar, like its font and height, from the profile read at its creation.
    bar->soft_keys = is_smartphone(profile) || profile.os_major >= 5;
    if (info.tool_bar_id == standard_soft_key_bar) {
        standard_soft_keys(*bar);
    } else if (!read_bar_record(info.resources, info.tool_bar_id, *bar)) {
        delete bar;
        return false;
    }
    bar->font = make_bar_font(profile);
    const int height = menu_bar_height(is_smartphone(profile), profile.screen_width);
    // The form is the owner, so Windows destroys the bar along with it. Without WS_VISIBLE the
    // window starts hidden. On a 480 x 640 screen with a height of 52 it lies at y = 588.
    if (!register_bar_class() ||
        !CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOPMOST, menu_bar_class, L"", WS_POPUP, 0,
                         profile.screen_height - height, profile.screen_width, height, info.parent, nullptr,
                         GetModuleHandleW(nullptr), bar)) {
        delete bar;
        return false;
    }
    // The hooks and show_active_bar find bars through this list, so it must be filled before they
    // are relied on.
    bars.push_back(bar);
    // Set for the calling thread alone and shared by all bars while any exists, so the forms need
    // to live on that same thread.
    if (!key_hook) key_hook = SetWindowsHookExW(WH_GETMESSAGE, key_hook_proc, nullptr, GetCurrentThreadId());
    if (!activation_hook) {
        activation_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, activation_hook_proc, nullptr, GetCurrentThreadId());
    }
    info.bar = bar->window;
    show_active_bar();
    return true;
}

void destroy_menu_bar(HWND window) {
    // The list is searched before the handle is used, so an unknown or already destroyed one does
    // nothing. The Bar itself is freed by the WM_NCDESTROY that follows.
    if (bar_of_window(window)) DestroyWindow(window);
}

int command_bar_add_bitmap(HWND window, HINSTANCE module, int bitmap_id, int image_count, int image_width,
                           int image_height) {
    if (!bar_of_window(window)) return -1;
    // The size goes first because TB_ADDBITMAP stores the current one in the strip. SendMessageW
    // returns only when the bar is done, so the record may live on the stack.
    SendMessageW(window, TB_SETBITMAPSIZE, 0, MAKELPARAM(image_width, image_height));
    TBADDBITMAP added = {module, static_cast<UINT_PTR>(bitmap_id)};
    return static_cast<int>(SendMessageW(window, TB_ADDBITMAP, static_cast<WPARAM>(image_count),
                                         reinterpret_cast<LPARAM>(&added)));
}

HWND find_menu_bar(HWND form) {
    Bar* bar = bar_of_parent(form);
    return bar ? bar->window : nullptr;
}

UINT menu_bar_record(HWND window) {
    Bar* bar = bar_of_window(window);
    return bar ? bar->record : 0;
}

std::vector<std::wstring> menu_bar_texts(HWND window) {
    std::vector<std::wstring> texts;
    if (Bar* bar = bar_of_window(window)) {
        for (const Button& button : bar->buttons) {
            if (!button.is_separator()) texts.push_back(button.text);
        }
    }
    return texts;
}

int menu_bar_height(bool smartphone, int screen_width) {
    // Only these four widths are known; any other gives 0, a bar without height.
    if (smartphone) {
        switch (screen_width) {
        case 176: return 20;
        case 240: return 27;
        case 352: return 40;
        case 480: return 54;
        default: return 0;
        }
    }
    // 480 and 640 are the two orientations of the double-resolution screen, hence twice 26, in
    // step with the doubled font.
    return screen_width == 480 || screen_width == 640 ? 52 : 26;
}

// Replaces the count rather than adding to it, so 0 lifts any refusals still due.
void refuse_menu_bars(int count) { refusals = count; }

}
