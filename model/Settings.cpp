#include "Settings.h"

#include <algorithm>
#include <exception>
#include <initializer_list>

#include "Document.h"
#include "Keyboard.h"
#include "SkinFinder.h"
#include "liba/Gluck.h"
#include "liba/Text.h"
#include "os/File.h"
#include "os/Log.h"
#include "os/Path.h"
#include "os/Xml.h"
#include "skinner/platform/Platform.h"

using liba::operator<<;

namespace {

const wchar_t settings_path[] = L"%app_path%/settings.ini";
// Written first, then put in the place of the settings file.
const wchar_t new_settings_path[] = L"%app_path%/settings.ini.new";
const wchar_t element_name[] = L"DATA";
// Far above any real settings file (under 1 KB): a larger one is not read.
const unsigned max_settings_file_size = 1u << 20;

const int smallest_font = 6;
const int largest_font = 22;

// Whether both name the same file: expanded, compared with case.
bool same_path(const std::wstring& a, const std::wstring& b) { return os::expand_path(a) == os::expand_path(b); }

bool listed(const std::vector<std::wstring>& list, const std::wstring& value) {
    for (const std::wstring& entry : list)
        if (same_path(entry, value)) return true;
    return false;
}

}

// The main form's and the SIM entry form's controls that the program builds
// by code, with those it builds inside the panels' template forms: without
// any of them the form could not be built.
std::vector<skinner::SkinSection>& Settings::main_skin_needs() {
    using Needs = std::vector<skinner::SkinSection>;
    const auto controls = [](std::initializer_list<const wchar_t*> ids) {
        Needs needs;
        for (const wchar_t* id : ids) needs.push_back({L"", id});
        return needs;
    };
    const Needs keypad = controls(
        {L"chk0", L"chk1", L"chk2", L"chk3", L"chk4", L"chk5", L"chk6", L"chk7", L"chk8", L"chk9", L"chkC", L"chkPlus"});
    Needs keypad_with_enter = keypad;
    keypad_with_enter.push_back({L"", L"chkEnter"});
    static Needs needs = {
        {L"Main", L"MainMenu"},
        {L"Main", L"Result",
         {{L"", L"Tools", controls({L"btnCall", L"btnErase", L"frmStatus", L"frmStatusSelected"})},
          {L"", L"Contacts"}}},
        {L"Main", L"FilterNone"},
        {L"Main", L"FilterBoxes", controls({L"Letter0", L"Letter1", L"Letter2", L"Letter3", L"Letter4"})},
        {L"Main", L"FilterSmartphone", keypad},
        {L"Main", L"FilterT", keypad_with_enter},
        {L"Main", L"Actions", controls({L"listActions", L"frmDateTime", L"frmTitle"})},
        {L"EditSIM", L"MainMenu"},
        {L"EditSIM", L"btnYes"},
        {L"EditSIM", L"btnNo"},
        {L"EditSIM", L"editName"},
        {L"EditSIM", L"editPhone"},
        {L"EditSIM", L"frmNameLeft"},
        {L"EditSIM", L"frmPhoneLeft"},
    };
    return needs;
}

Settings::Settings() {
    // Checked as the main skin is; one that fails leaves the dialogs skin
    // empty, and the first dialog that reads it ends in the no-skin report.
    reload_dialogs_skin();
    load();
}

bool Settings::reload_dialogs_skin() {
    return dialogs_skin.load_checked_skin(L"%app_path%/skins/dialogs/dialogs.skin", skinner::get_screen_size(), {});
}

Settings::~Settings() = default;

void Settings::read_file() {
    os::XmlNode data = os::xml_find_child(os::xml_load_file(settings_path, max_settings_file_size), element_name);
    if (!data) return;
    // What was read before memory ran out stays; the rest keeps its default.
    try {
        read_values(data);
    } catch (const std::exception& error) {
        os::log() << L"Settings: " << os::expand_path(settings_path) << L" not read whole: " << error.what() << L"\n";
    }
}

void Settings::read_values(const os::XmlNode& data) {
    os::xml_read_attribute(data, L"skin", skin);
    os::xml_read_attribute(data, L"language", language);
    os::xml_read_attribute(data, L"smartphone_0_panel_type", smartphone_0_panel_type);
    os::xml_read_attribute(data, L"smartphone_1_panel_type", smartphone_1_panel_type);
    os::xml_read_attribute(data, L"t_0_panel_type", t_0_panel_type);
    os::xml_read_attribute(data, L"t_1_panel_type", t_1_panel_type);
    os::xml_read_attribute(data, L"panel", panel);
    os::xml_read_attribute(data, L"font_bold", font_bold);
    os::xml_read_attribute(data, L"font_italic", font_italic);
    // A size is taken when the text starts with a number; without a digit
    // the default stays.
    std::wstring size_text;
    int size = 0;
    if (os::xml_read_attribute(data, L"font_size", size_text) && liba::from_text(size_text, size)) font_size = size;
    os::xml_read_attribute(data, L"sort_first_last", sort_first_last);
}

// A stored skin that is not installed, or that fails the whole check, is
// replaced by the first installed skin that passes it.
void Settings::choose_skin() {
    std::vector<std::wstring> skins = find_skins();
    if (skins.empty()) liba::gluck(L"Settings::load()", L"no skin found");
    if (!listed(skins, skin)) skin = skins.front();
    if (reload_main_skin()) return;
    for (const std::wstring& candidate : skins) {
        if (!same_path(candidate, skin) && load_main_skin(candidate)) {
            skin = candidate;
            return;
        }
    }
    liba::gluck(L"Settings::load()", L"no skin found");
}

void Settings::choose_language() {
    std::vector<std::wstring> languages = find_languages();
    if (languages.empty()) liba::gluck(L"Settings::load()", L"no language found");
    if (!listed(languages, language)) language = languages.front();
}

void Settings::load() {
    read_file();
    font_size = std::clamp(font_size, smallest_font, largest_font);
    choose_skin();
    choose_language();

    if (static_capability_is_smartphone()) {
        if (panel != L"Boxes" && panel != L"T" && panel != L"Smartphone") panel = L"Smartphone";
    } else if (panel != L"None" && panel != L"Boxes" && panel != L"T" && panel != L"Smartphone") {
        panel = L"None";
    }
    if (smartphone_0_panel_type.empty()) smartphone_0_panel_type = L"Latin 10";
    if (t_0_panel_type.empty()) t_0_panel_type = L"Latin 10";
    smartphone_0_panel_type = validate_keyboard(L"Smartphone", smartphone_0_panel_type, false);
    smartphone_1_panel_type = validate_keyboard(L"Smartphone", smartphone_1_panel_type, true);
    t_0_panel_type = validate_keyboard(L"T", t_0_panel_type, false);
    t_1_panel_type = validate_keyboard(L"T", t_1_panel_type, true);

    main_skin.load_language(language);
    dialogs_skin.load_language(language);
}

std::wstring Settings::validate_keyboard(const std::wstring& panel_name, const std::wstring& stored,
                                         bool empty_allowed) const {
    if (empty_allowed && stored.empty()) return std::wstring();
    std::wstring last_admitted;
    for (const Keyboard& keyboard : find_keyboards()) {
        if (keyboard.panels().find(panel_name) == std::wstring::npos) continue;
        if (keyboard.name() == stored) return stored;
        last_admitted = keyboard.name();
    }
    return last_admitted;
}

bool Settings::save() {
    os::XmlNode document = os::xml_create_document();
    os::XmlNode data = os::xml_append_element(document, element_name);
    os::xml_write_attribute(data, L"skin", skin);
    os::xml_write_attribute(data, L"language", language);
    os::xml_write_attribute(data, L"t_0_panel_type", t_0_panel_type);
    os::xml_write_attribute(data, L"t_1_panel_type", t_1_panel_type);
    os::xml_write_attribute(data, L"smartphone_0_panel_type", smartphone_0_panel_type);
    os::xml_write_attribute(data, L"smartphone_1_panel_type", smartphone_1_panel_type);
    os::xml_write_attribute(data, L"panel", panel);
    os::xml_write_attribute(data, L"font_bold", font_bold);
    os::xml_write_attribute(data, L"font_italic", font_italic);
    os::xml_write_attribute(data, L"font_size", font_size);
    os::xml_write_attribute(data, L"sort_first_last", sort_first_last);

    // The old file stays until the new one is known to be whole: written
    // and read back with its element.
    bool written = data && os::xml_save_file(document, new_settings_path) &&
                   os::xml_find_child(os::xml_load_file(new_settings_path, max_settings_file_size), element_name);
    if (written && os::replace_file(new_settings_path, settings_path)) return true;
    os::log() << L"Settings::save failed to write " << os::expand_path(settings_path) << L"\n";
    os::delete_file(new_settings_path);
    return false;
}

bool Settings::load_main_skin(const std::wstring& path) {
    return main_skin.load_checked_skin(path, skinner::get_screen_size(), main_skin_needs());
}

void Settings::panels_changed() {
    save();
    if (Document* document = Document::instance()) {
        Hint hint;
        hint.panels_changed = true;
        document->notify(hint);
        document->clear_filter(true);
    }
}

void Settings::next_panel() {
    if (panel == L"Smartphone") panel = L"T";
    else if (panel == L"T") panel = L"Boxes";
    else if (panel == L"Boxes" && !static_capability_is_smartphone()) panel = L"None";
    else panel = L"Smartphone";
    panels_changed();
}

void Settings::set_smartphone_0_panel_type(const std::wstring& name) {
    smartphone_0_panel_type = name;
    panels_changed();
}

void Settings::set_smartphone_1_panel_type(const std::wstring& name) {
    smartphone_1_panel_type = name;
    panels_changed();
}

void Settings::set_t_0_panel_type(const std::wstring& name) {
    t_0_panel_type = name;
    panels_changed();
}

void Settings::set_t_1_panel_type(const std::wstring& name) {
    t_1_panel_type = name;
    panels_changed();
}

void Settings::toggle_sort_first_last() {
    sort_first_last = !sort_first_last;
    save();
    if (Document* document = Document::instance()) {
        document->clear_filter(true);
        document->resort();
    }
}

// The font settings change how the main skin's forms are built: they are
// rebuilt from the same skin, which is checked again (the file may have
// changed); a skin that no longer passes leaves the forms as they are.
void Settings::toggle_font_bold() {
    font_bold = !font_bold;
    save();
    reload_main_skin();
}

void Settings::toggle_font_italic() {
    font_italic = !font_italic;
    save();
    reload_main_skin();
}

void Settings::change_font_size(bool larger) {
    font_size = std::clamp(font_size + (larger ? 1 : -1), smallest_font, largest_font);
    save();
    reload_main_skin();
}

bool Settings::set_skin(const std::wstring& path) {
    if (!load_main_skin(path)) return false;
    skin = path;
    save();
    return true;
}

void Settings::set_language(const std::wstring& path) {
    language = path;
    save();
    main_skin.load_language(language);
    dialogs_skin.load_language(language);
    if (Document* document = Document::instance()) {
        document->clear_filter(true);
        document->resort();
    }
}

std::wstring Settings::unnamed_text() const { return main_skin.translate(L"ContactUnnamed"); }
