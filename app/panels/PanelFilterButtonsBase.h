#pragma once

#include "ControlAutoCheckbox.h"
#include "Keyboard.h"
#include "OwnedVector.h"
#include "PanelFilter.h"
#include "Settings.h"
#include "liba/Timer.h"

// What the two keypad panels share: twelve on-screen keys captioned from
// two layouts, each pressed by its phone key or the stylus. A press held
// for 0.4 seconds gives the key's long text, an earlier release its short one.
class PanelFilterButtonsBase : public PanelFilter, public liba::Timer::Listener {
public:
    static const int key_code_back = 11;

    PanelFilterButtonsBase(skinner::Form* form, const std::wstring& id, SearchList* result_panel);
    ~PanelFilterButtonsBase() override;

    // Digits come as keys; other text is appended upper-cased.
    bool on_text(const std::wstring& text) override;
    bool on_key_down(int key) override;
    bool on_key_up(int key) override;
    std::unique_ptr<MatchRule> match(const std::wstring& text) const override;
    // On a layout change the captions (the letters of each key, without the
    // key's own text, which the skin shows), then the rebuild.
    void on_update(const Hint& hint) override;
    void on_timer(liba::Timer& timer) override;

    virtual void on_button_down(ControlAutoCheckbox* key);
    virtual void on_button_up(ControlAutoCheckbox* key);
    // The change of the search text that a press makes.
    virtual void on_button_action(ControlAutoCheckbox* key, bool long_press);

    const OwnedVector<ControlAutoCheckbox>& get_buttons() const { return buttons; }
    const Keyboard* get_keyboard_top() const { return keyboard_top; }
    const Keyboard* get_keyboard_bottom() const { return keyboard_bottom; }

protected:
    // The first key of that code, or null.
    ControlAutoCheckbox* find_key(int key_code) const;
    // Fires the held key and shows it released.
    void release_held(bool long_press);

    OwnedVector<ControlAutoCheckbox> buttons;
    liba::Timer timer;
    ControlAutoCheckbox* held_button = nullptr;
    int held_key = 0;
    int last_key_down = 0;
    const Keyboard* keyboard_top = nullptr;
    const Keyboard* keyboard_bottom = nullptr;
};
