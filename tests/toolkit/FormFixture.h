/*
 * Builds what the form tests share: a simulated device, a skin written to a temporary folder and
 * loaded, controls that journal the calls they get, and two helpers that copy the back buffer's
 * pixels and answer message boxes. A test makes the device first, then the skin, then a form from
 * the skin's properties, and puts probes into that form. The journal belongs to the test and can
 * be shared by several probes, so its entries show the order of calls across controls.
 */
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/Profile.h"
#include "skinner/controls/Container.h"
#include "skinner/controls/Control.h"
#include "skinner/drawing/DibSurface.h"
#include "skinner/drawing/HDCSelector.h"
#include "skinner/forms/Form.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"
#include "support/BmpFile.h"
#include "support/MessageLoop.h"
#include "support/SimulatedDevice.h"
#include "support/SkinSources.h"
#include "support/TempFolder.h"

namespace form_test {

// A simulated device of the profile, the device tests asked afresh.
class OnDevice : public SimulatedDevice {
public:
    explicit OnDevice(const device::Profile& profile) : SimulatedDevice(profile) { skinner::reset_device_tests(); }
    ~OnDevice() { skinner::reset_device_tests(); }
};

// The flat colours of the test skins' images.
const std::uint32_t back = 0x204060, red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00, yellow = 0xFFFF00;

// A skin built from source with the flat images beside it.
class TestSkin {
public:
    explicit TestSkin(const std::string& source_name = "forms.txt") {
        const struct { const wchar_t* name; std::uint32_t color; } images[] = {
            {L"back.bmp", back}, {L"red.bmp", red}, {L"blue.bmp", blue}, {L"green.bmp", green}, {L"yellow.bmp", yellow}};
        for (const auto& image : images) folder.write(image.name, bmp_file(TestImage(4, 4, image.color)));
        path = skin_sources::write_skin(folder, L"forms.skin", skin_sources::source(source_name));
        properties.load_checked_skin(path, skinner::Point(240, 320), {});
    }

    // Declared first, so it exists before the skin is written into it and is destroyed after the
    // properties.
    TempFolder folder;
    std::wstring path;
    skinner::Properties properties;
};

// A code-built control that writes what reaches it into a journal.
class Probe : public skinner::Control {
public:
    // The journal is held by reference and must outlive the probe.
    Probe(skinner::Container* parent, const std::wstring& id, std::vector<std::wstring>& journal,
          skinner::PropertySource source = skinner::SOURCE_FORM)
        : Control(parent, id, source), journal_(journal) {}

    void on_set_focus() override {
        note(L"focus");
        Control::on_set_focus();
    }
    void on_kill_focus() override {
        note(L"unfocus");
        Control::on_kill_focus();
    }
    void on_button_down(const skinner::Point& p, bool d) override { note(L"down", p, d); }
    // The entry is written before the hook runs, so a hook that sets off further calls finds the
    // release already noted.
    void on_button_up(const skinner::Point& p, bool d) override {
        note(L"up", p, d);
        if (on_up_do) on_up_do();
    }
    void on_context_down(const skinner::Point& p, bool d) override { note(L"context down", p, d); }
    void on_context_up(const skinner::Point& p, bool d) override { note(L"context up", p, d); }
    void on_button3_up(const skinner::Point& p, bool d) override { note(L"button3 up", p, d); }
    void on_mouse_enter() override { note(L"enter"); }
    void on_visible_changed(bool visible) override { note(visible ? L"shown" : L"hidden"); }
    void on_enabled_changed(bool enabled) override { note(enabled ? L"enabled" : L"disabled"); }
    void on_mouse_leave() override { note(L"leave"); }
    // The answer is the test's choice: with takes_text false the text is noted yet reported as
    // untaken, which lets a test see what the form tries next.
    bool on_text(const std::wstring& text) override {
        note(L"text " + text);
        return takes_text;
    }
    bool on_key_down(int key) override {
        note(L"key down " + std::to_wstring(key));
        return takes_keys;
    }
    bool on_key_up(int key) override {
        note(L"key up " + std::to_wstring(key));
        return false;
    }
    void on_tick() override {
        note(L"tick");
        if (on_tick_do) on_tick_do();
    }
    bool wants_gestures(const skinner::Point&) const override { return gestures; }
    void load_properties() override {
        note(L"load");
        Control::load_properties();
    }

    bool takes_text = false;
    bool takes_keys = false;
    bool gestures = false;
    std::function<void()> on_tick_do;
    std::function<void()> on_up_do;

private:
    void note(const std::wstring& what) { journal_.push_back(get_id() + L" " + what); }
    // Gives entries such as "B down 55 135", or "C down 45 145 double" when d is set.
    void note(const std::wstring& what, const skinner::Point& p, bool d) {
        journal_.push_back(get_id() + L" " + what + L" " + skinner::to_text(p) + (d ? L" double" : L""));
    }

    std::vector<std::wstring>& journal_;
};

// What the form's back buffer holds, copied into a DIB; painted first.
class BackBuffer {
public:
    // The client size is taken first, then UpdateWindow has any pending paint done, so the buffer
    // is read up to date. Without a buffer valid_ stays false and the pixels mean nothing, so
    // check valid() before reading them.
    explicit BackBuffer(skinner::Form& form) : surface_(buffer_size(form)) {
        UpdateWindow(form.get_window());
        HBITMAP buffer = form.get_impl().get_back_buffer();
        if (!buffer) return;
        HDC screen = GetDC(nullptr);
        {
            // The inner block ends both selections before the screen DC is released.
            skinner::HDCSelector from(screen, buffer);
            skinner::HDCSelector to(screen, surface_.bitmap());
            BitBlt(to, 0, 0, surface_.size().x, surface_.size().y, from, 0, 0, SRCCOPY);
        }
        ReleaseDC(nullptr, screen);
        valid_ = true;
    }

    bool valid() const { return valid_; }
    // Masks off the top byte so that a pixel compares equal to the 0xRRGGBB constants above.
    std::uint32_t pixel(int x, int y) const { return surface_.row(y)[x] & 0xFFFFFF; }

private:
    static skinner::Point buffer_size(skinner::Form& form) {
        RECT client{};
        GetClientRect(form.get_window(), &client);
        return skinner::Point(client.right, client.bottom);
    }

    skinner::DibSurface surface_;
    bool valid_ = false;
};

// Answers the message boxes of this thread with OK from a thread timer,
// keeping their captions and texts.
class BoxAnswerer {
public:
    BoxAnswerer() {
        // A timer procedure is handed no pointer of the caller's, so the object is reached through
        // one static pointer; hence only one answerer may live at a time.
        instance() = this;
        // With no window given, the callback is run by whichever message loop the thread is in,
        // including the one inside a message box.
        timer_ = SetTimer(nullptr, 0, 30, &BoxAnswerer::check);
    }
    ~BoxAnswerer() {
        KillTimer(nullptr, timer_);
        instance() = nullptr;
    }

    std::vector<std::wstring> captions;
    std::vector<std::wstring> texts;
    std::vector<HWND> owners;

private:
    static BoxAnswerer*& instance() {
        static BoxAnswerer* answerer = nullptr;
        return answerer;
    }
    // EnumWindows goes on while this returns TRUE. It stops at the first visible window of this
    // thread with the dialog class #32770, whose handle goes out through the LPARAM.
    static BOOL CALLBACK find(HWND window, LPARAM found) {
        DWORD process = 0;
        const DWORD thread = GetWindowThreadProcessId(window, &process);
        wchar_t kind[16] = {};
        GetClassNameW(window, kind, 16);
        if (thread != GetCurrentThreadId() || std::wstring(kind) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    static std::wstring text_of(HWND window) {
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        return text;
    }
    static void CALLBACK check(HWND, UINT, UINT_PTR, DWORD) {
        BoxAnswerer* self = instance();
        HWND box = nullptr;
        EnumWindows(&BoxAnswerer::find, reinterpret_cast<LPARAM>(&box));
        if (!self || !box) return;
        // Everything is read before the click, since OK closes the box and its windows are then
        // gone.
        self->captions.push_back(text_of(box));
        self->texts.push_back(text_of(GetDlgItem(box, 0xFFFF)));
        self->owners.push_back(GetWindow(box, GW_OWNER));
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    }

    UINT_PTR timer_ = 0;
};

// x fills the low 16 bits and y the high ones, as mouse messages carry them: at(55, 135) is
// 0x00870037.
inline LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

}
