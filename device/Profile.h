#pragma once

#include <string>

namespace device {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

// The platform types the two device kinds report.
extern const wchar_t smartphone_platform[];
extern const wchar_t pocket_pc_platform[];

// The phone that the program believes it runs on. It lives in the file
// "profile.ini" of the device's folder, which the program, the device's
// stand-ins and the tests all read; a missing file or value takes the
// default: a Smartphone with OS 5 and a 240 x 320 screen.
struct Profile {
    std::wstring platform_type = smartphone_platform;
    unsigned os_major = 5;
    int screen_width = 240;
    int screen_height = 320;
    // The input panel, in screen coordinates, and whether it is up.
    bool input_panel_up = false;
    Rect input_panel = default_input_panel(240, 320);

    static Profile smartphone(int width = 240, int height = 320);
    static Profile pocket_pc(unsigned os_major, int width = 240, int height = 320);
    // The whole width, 80 pixels high, above a 26-pixel menu bar.
    static Rect default_input_panel(int width, int height);
};

std::wstring profile_path();
Profile read_profile();
// Replaces the whole file; false when it cannot be written.
bool write_profile(const Profile& profile);

}
