#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "skinner/controls/Listener.h"
#include "skinner/forms/FormImpl.h"

namespace controls_test {

using form_test::back;
using form_test::blue;
using form_test::green;
using form_test::red;
using form_test::yellow;
const std::uint32_t white = 0xFFFFFF;

// The skin of the button, frame and scroll-bar tests, built from source with
// its images beside it.
class ControlsSkin {
public:
    ControlsSkin() {
        const struct { const wchar_t* name; std::uint32_t color; } flat[] = {
            {L"back.bmp", back}, {L"red.bmp", red}, {L"blue.bmp", blue}, {L"green.bmp", green}, {L"yellow.bmp", yellow}};
        for (const auto& image : flat) folder.write(image.name, bmp_file(TestImage(4, 4, image.color)));
        // Black mask pixels are transparent: the left half.
        folder.write(L"hole.bmp", bmp_file(TestImage(4, 4, green)));
        folder.write(L"hole_1.bmp", bmp_file(TestImage(4, 4, white).fill(0, 0, 2, 4, 0)));
        folder.write(L"tall.bmp", bmp_file(TestImage(4, 8, green)));
        path = skin_sources::write_skin(folder, L"controls.skin", skin_sources::source("controls.txt"));
        properties.load_checked_skin(path, skinner::Point(240, 320), {});
    }

    TempFolder folder;
    std::wstring path;
    skinner::Properties properties;
};

// The owner of a form: writes the events that reach it into a journal.
class Recorder : public skinner::Listener {
public:
    void on_control_event(skinner::Control* sender, const skinner::ClickEvent& event) override {
        journal.push_back(L"click " + sender->get_id() + L" " + skinner::to_text(event.point) +
                          (event.double_click ? L" double" : L""));
    }
    void on_position_changed(skinner::Control* sender) override {
        journal.push_back(L"position " + sender->get_style());
    }
    void on_menu_item_click_broadcast(const std::wstring& item_id) override { journal.push_back(L"menu " + item_id); }

    std::vector<std::wstring> journal;

protected:
    skinner::Listener* next_listener() const override { return nullptr; }
};

// The device kinds the tests run on.
enum class Kind { smartphone, pocket_pc, old_pocket_pc };

inline device::Profile profile_of(Kind kind) {
    switch (kind) {
    case Kind::smartphone:
        return device::Profile::smartphone();
    case Kind::pocket_pc:
        return device::Profile::pocket_pc(5);
    default:
        return device::Profile::pocket_pc(4);
    }
}

inline std::string name_of(Kind kind) {
    switch (kind) {
    case Kind::smartphone:
        return "Smartphone";
    case Kind::pocket_pc:
        return "PocketPC";
    default:
        return "OlderPocketPC";
    }
}

// A key press as the device's window receives it: WM_KEYDOWN on a
// Smartphone, the loop's key message on a Pocket PC.
inline void post_key_down(HWND window, UINT virtual_key) {
    if (static_capability_is_smartphone()) {
        PostMessageW(window, WM_KEYDOWN, virtual_key, 1);
    } else {
        PostMessageW(window, skinner::wm_pocket_key, virtual_key, 0);
    }
}

inline void post_key_up(HWND window, UINT virtual_key) { PostMessageW(window, WM_KEYUP, virtual_key, 0xC0000001); }

// Dispatches what is queued now and what that queues in turn.
inline void settle() {
    MessageLoop::dispatch_waiting([] { return false; });
}

// How many pixels of the rectangle are not the colour.
inline int count_not(const form_test::BackBuffer& pixels, std::uint32_t color, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += pixels.pixel(x, y) != color;
    return count;
}

}
