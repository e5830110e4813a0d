#pragma once

#include <string>

#include "skinner/controls/ControlCheckBox.h"

class PanelFilterButtonsBase;

// One on-screen key of a keypad panel: its check shows it held, and it is
// captioned with the text the two layouts give its key. A stylus press goes
// to the panel, which times it; the check box's own click is not used.
class ControlAutoCheckbox : public skinner::ControlCheckBox {
public:
    ControlAutoCheckbox(PanelFilterButtonsBase* owner, skinner::Container* container, const std::wstring& id, int dx,
                        int dy, int key_code, const std::wstring& label, const std::wstring& long_label);
    ~ControlAutoCheckbox() override;

    // The check box, then the two caption lines inside the look's borders.
    void paint(skinner::Canvas& canvas, const skinner::Point& clip_position, const skinner::Point& clip_size) override;
    void on_button_down(const skinner::Point& point, bool double_click) override;
    void on_button_up(const skinner::Point& point, bool double_click) override;

    void set_caption(const std::wstring& text);
    void set_caption_long(const std::wstring& text);
    const std::wstring& get_caption() const { return caption; }
    const std::wstring& get_caption_long() const { return caption_long; }

    const int dx;
    const int dy;
    const int key_code;
    // Appended on a short press; also the key the captions are looked up by.
    const std::wstring label;
    const std::wstring long_label;

private:
    PanelFilterButtonsBase* owner;
    std::wstring caption;
    std::wstring caption_long;
};
