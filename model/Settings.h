#pragma once

#include <string>
#include <vector>

#include "ContactNaming.h"
#include "liba/Nocopy.h"
#include "skinner/skin/Properties.h"

namespace os {
class XmlNode;
}

// The user's choices, read from "%app_path%/settings.ini" and checked against
// what is installed, with the two skins built from them: the main skin, which
// the user chooses, and the fixed dialogs skin, both with the chosen
// language. Each setter writes the whole file, then reloads what the choice
// affects or tells the views.
class Settings : public ContactNaming, liba::Nocopy {
public:
    Settings();
    ~Settings() override;

    // Reads, checks and applies the file; may end the program when no usable
    // skin or no language is installed.
    void load();
    // Writes the file whole: a new file beside it takes its place only once
    // it is complete. False, logged, when it could not be written.
    bool save();
    // The layout name to keep for a panel kind: the stored one when a layout
    // of that name admits the panel, else the last admitting layout; empty
    // when an allowed empty name is stored or no layout admits the panel.
    std::wstring validate_keyboard(const std::wstring& panel, const std::wstring& stored, bool empty_allowed) const;

    void next_panel();
    void set_smartphone_0_panel_type(const std::wstring& name);
    void set_smartphone_1_panel_type(const std::wstring& name);
    void set_t_0_panel_type(const std::wstring& name);
    void set_t_1_panel_type(const std::wstring& name);
    void toggle_sort_first_last();
    void toggle_font_bold();
    void toggle_font_italic();
    void change_font_size(bool larger);
    // A skin that fails the whole check is neither applied nor saved: false,
    // and the current skin stays.
    bool set_skin(const std::wstring& path);
    void set_language(const std::wstring& path);
    // The main skin loaded again for the current screen size (after a turn
    // of the screen); one that no longer passes the check leaves the current.
    bool reload_main_skin() { return load_main_skin(skin); }
    // The dialogs skin likewise, so that the dialogs opened after a turn
    // choose the variants of the new screen; one that fails leaves the current.
    bool reload_dialogs_skin();

    bool first_last() const override { return sort_first_last; }
    std::wstring unnamed_text() const override;

    // The sections the program's forms need of a main skin; a skin without
    // them is not used. The forms register theirs before the settings load.
    static std::vector<skinner::SkinSection>& main_skin_needs();

    std::wstring skin = L"%app_path%/skins/default/Default.skin";
    std::wstring language = L"%app_path%/English.lng";
    std::wstring smartphone_0_panel_type;
    std::wstring smartphone_1_panel_type;
    std::wstring t_0_panel_type;
    std::wstring t_1_panel_type;
    std::wstring panel = L"Smartphone";
    int font_size = 10;
    bool font_bold = false;
    bool font_italic = false;
    bool sort_first_last = true;
    skinner::Properties main_skin;
    skinner::Properties dialogs_skin;

private:
    void read_file();
    void read_values(const os::XmlNode& data);
    void choose_skin();
    void choose_language();
    bool load_main_skin(const std::wstring& path);
    void panels_changed();
};
