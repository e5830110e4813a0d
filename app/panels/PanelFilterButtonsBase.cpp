#include "PanelFilterButtonsBase.h"

#include "os/Path.h"

namespace {

const double long_press_seconds = 0.4;

struct KeyDefinition {
    const wchar_t* id;
    int key_code;
    const wchar_t* label;
    const wchar_t* long_label;
    int dx;
    int dy;
};

// In creation order. Key code 58 comes from no key: "chkPlus" is pressed
// with the stylus or the joystick only.
const KeyDefinition key_definitions[] = {
    {L"chk0", 46, L"0", L"+", 0, 2},   {L"chk1", 47, L"1", L"1", 0, -2},  {L"chk2", 48, L"2", L"2", -1, -1},
    {L"chk3", 49, L"3", L"3", 0, -1},  {L"chk4", 50, L"4", L"4", 1, -1},  {L"chk5", 51, L"5", L"5", -1, 0},
    {L"chk6", 52, L"6", L"6", 1, 0},   {L"chk7", 53, L"7", L"7", -1, 1},  {L"chk8", 54, L"8", L"8", 0, 1},
    {L"chk9", 55, L"9", L"9", 1, 1},   {L"chkC", 11, L"", L"", -2, 0},    {L"chkPlus", 58, L"*", L"#", 2, 0},
};

// The skin shows the key's own text, so a caption gives its letters only: a
// layout that writes the key in front of them ("2 abc") shows what follows.
std::wstring caption_of(const Keyboard* keyboard, const std::wstring& key) {
    const std::wstring text = keyboard ? keyboard->key_text(key) : std::wstring();
    if (key.empty() || !text.starts_with(key)) return text;
    if (text.size() > key.size() && text[key.size()] != L' ') return text;
    const std::size_t letters = text.find_first_not_of(L' ', key.size());
    return letters == std::wstring::npos ? std::wstring() : text.substr(letters);
}

}

PanelFilterButtonsBase::PanelFilterButtonsBase(skinner::Form* form, const std::wstring& id, SearchList* result_panel)
    : PanelFilter(form, id, result_panel), timer(this) {
    for (const KeyDefinition& key : key_definitions)
        buttons.push_back(new ControlAutoCheckbox(this, &get_inner(), key.id, key.dx, key.dy, key.key_code, key.label,
                                                  key.long_label));
}

PanelFilterButtonsBase::~PanelFilterButtonsBase() = default;

ControlAutoCheckbox* PanelFilterButtonsBase::find_key(int key_code) const {
    for (ControlAutoCheckbox* key : buttons)
        if (key->key_code == key_code) return key;
    return nullptr;
}

void PanelFilterButtonsBase::release_held(bool long_press) {
    ControlAutoCheckbox* key = held_button;
    // A key must be held here. It is cleared before the action runs, so that anything the action
    // sets off finds no key held and cannot fire it twice.
    held_button = nullptr;
    on_button_action(key, long_press);
    key->set_checked(false);
}

bool PanelFilterButtonsBase::on_key_down(int key) {
    // The held key repeating.
    if (key == last_key_down) return false;
    ControlAutoCheckbox* found = find_key(key);
    if (!found) return false;
    // A second key pressed before the first is released fires the first as a short press, so quick
    // typing keeps both letters in order.
    if (held_button) release_held(false);
    held_key = key;
    last_key_down = key;
    held_button = found;
    found->set_checked(true);
    timer.start(long_press_seconds);
    return true;
}

bool PanelFilterButtonsBase::on_key_up(int key) {
    // This happens even when the release is not taken below; otherwise the next press of the same
    // key would pass for a repeat.
    if (key == last_key_down) last_key_down = 0;
    // After the long press has fired the release is not taken.
    if (!find_key(key) || held_key != key || !held_button) return false;
    release_held(false);
    timer.stop();
    return true;
}

void PanelFilterButtonsBase::on_timer(liba::Timer& fired) {
    // held_key stays, so the coming release is not taken.
    if (&fired == &timer && held_button) release_held(true);
}

void PanelFilterButtonsBase::on_button_down(ControlAutoCheckbox* key) {
    // Unlike a phone key, a stylus press drops the key held before it without firing it.
    if (held_button) held_button->set_checked(false);
    // With 0 here, the release of a phone key pressed earlier cannot end the stylus press.
    held_key = 0;
    held_button = key;
    key->set_checked(true);
    timer.start(long_press_seconds);
}

void PanelFilterButtonsBase::on_button_up(ControlAutoCheckbox* key) {
    // After a long press the key is no longer held, so lifting the stylus adds nothing.
    if (key == held_button) release_held(false);
    timer.stop();
}

void PanelFilterButtonsBase::on_button_action(ControlAutoCheckbox* key, bool long_press) {
    Document& model = document();
    // A short press of this key erases one character, a long one clears the text.
    if (key->key_code == key_code_back) {
        if (long_press)
            model.clear_filter(true);
        else
            model.erase_filter_char();
        return;
    }
    // The 0 key appends 0 or, when held, +; keys 1 to 9 append the same digit either way.
    model.append_filter(long_press ? key->long_label : key->label);
}

bool PanelFilterButtonsBase::on_text(const std::wstring& text) {
    if (text.empty()) return false;
    // A Pocket PC's key press arrives as both key and text: it counts once.
    if (text[0] >= L'0' && text[0] <= L'9') return false;
    document().append_filter(os::to_upper(text));
    return true;
}

std::unique_ptr<MatchRule> PanelFilterButtonsBase::match(const std::wstring& text) const {
    return std::make_unique<KeypadRule>(text, keyboard_top, keyboard_bottom);
}

void PanelFilterButtonsBase::on_update(const Hint& hint) {
    if (hint.panels_changed) {
        for (ControlAutoCheckbox* key : buttons) {
            key->set_caption(caption_of(keyboard_top, key->label));
            key->set_caption_long(caption_of(keyboard_bottom, key->label));
        }
    }
    PanelFilter::on_update(hint);
}
