/*
 * Builds the main menu from the current settings and carries out the chosen entry. The two halves
 * are tied together by the id strings: fill() writes them, some as a prefix plus a keyboard or
 * file name, and run() matches them and cuts the name off again, so an id changed in one must
 * change in the other. Settings and contacts are reached through the shared document. Besides
 * doing the work, run() tells its caller when the language changed or the user confirmed the exit.
 */
#include "menu/MainMenu.h"

#include "Document.h"
#include "SkinFinder.h"
#include "dialogs/FormAbout.h"
#include "dialogs/FormEditSIM.h"
#include "dialogs/FormMessage.h"
#include "os/Launch.h"
#include "liba/Text.h"
#include "os/Log.h"
#include "os/Path.h"
#include "skinner/forms/Form.h"
#include "skinner/skin/Properties.h"

using liba::operator<<;

namespace main_menu {

namespace {

bool is_keypad(const std::wstring& panel) { return panel == L"T" || panel == L"Smartphone"; }

bool starts_with(const std::wstring& text, const std::wstring& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The returned reference points into the parent's children. fill() finishes each submenu before
// adding the next entry beside it, so the reference is not used after the list has grown; keep
// that order.
VBCollection& add(VBCollection& parent, const std::wstring& id, const std::wstring& text, bool checked = false) {
    parent.children.emplace_back(id, text);
    parent.children.back().checked = checked;
    return parent.children.back();
}

// The keyboards that admit the panel, each checked when it is the chosen one.
void add_layouts(VBCollection& submenu, const std::wstring& prefix, const std::wstring& panel,
                 const std::wstring& chosen) {
    for (const Keyboard& keyboard : Document::instance()->keyboards) {
        // A case-sensitive search within the keyboard's panels text: "T" is not found in
        // "Smartphone", whose t is small.
        if (keyboard.panels().find(panel) == std::wstring::npos) continue;
        add(submenu, prefix + keyboard.name(), keyboard.name(), keyboard.name() == chosen);
    }
    submenu.mark_last_separator();
}

// An entry for each file, by its base name, checked for the one in use.
void add_files(VBCollection& submenu, const std::wstring& prefix, const std::vector<std::wstring>& paths,
               const std::wstring& in_use) {
    // Compared by base name, as that is all the menu id carries.
    const std::wstring current = os::path_base_name(in_use);
    for (const std::wstring& path : paths) {
        const std::wstring name = os::path_base_name(path);
        add(submenu, prefix + name, name, name == current);
    }
}

// The words come from the main skin's translations, while the form is drawn with the dialogs skin.
// The answer is copied out only when the caller passes a place for it.
void message(skinner::Form& main_form, const std::wstring& caption, const std::wstring& text,
             const std::wstring& form_name, std::wstring* answer = nullptr) {
    Settings& settings = Document::instance()->settings;
    FormMessage form(&main_form, &settings.dialogs_skin, settings.main_skin.translate(caption),
                     settings.main_skin.translate(text), form_name);
    const std::wstring result = form.show_modal();
    if (answer) *answer = result;
}

// Why "New contact" made nothing: the fields the store refused, by the
// labels the language gives the store's property names, or the contact as
// a whole.
std::wstring creation_failure_text(const skinner::Properties& skin, const std::vector<std::wstring>& refused) {
    if (refused.empty()) return skin.translate(L"NewContactFailedText");
    std::wstring text = skin.translate(L"NewContactRefusedText");
    // The first label follows a blank, the later ones a comma: two refused fields give the text,
    // then " A, B". A label is looked up as "Field" plus the property name.
    for (std::size_t i = 0; i < refused.size(); ++i) text += (i ? L", " : L" ") + skin.translate(L"Field" + refused[i]);
    return text;
}

// The first path found whose base name is the name; empty when none is.
std::wstring find_named(const std::vector<std::wstring>& paths, const std::wstring& name) {
    for (const std::wstring& path : paths) {
        if (os::path_base_name(path) == name) return path;
    }
    return std::wstring();
}

}

void fill(VBCollection& entry, skinner::Properties& skin, const std::wstring& panel) {
    // Other menus may be passed in; only the one with this id is filled.
    if (entry.id != L"Menu") return;
    const Settings& settings = Document::instance()->settings;
    const auto text = [&skin](const wchar_t* key) { return skin.translate(key); };

    add(entry, L"MenuNew", text(L"NewContact"));
    add(entry, L"MenuSIMNew", text(L"NewSIMContact"));
    entry.mark_last_separator();
    if (!os::is_os_version_5_or_later()) {
        add(entry, L"Refresh", text(L"Refresh"));
        entry.mark_last_separator();
    }
    VBCollection& sort = add(entry, L"MenuSort", text(L"SortType"));
    // One flag drives both entries, so exactly one of them is checked.
    add(sort, L"FirstNameLastName", text(L"FirstNameLastName"), settings.sort_first_last);
    add(sort, L"LastNameFirstName", text(L"LastNameFirstName"), !settings.sort_first_last);

    if (is_keypad(panel)) {
        // From here on the panel is one of the two keypads, so not "T" means "Smartphone".
        const bool t = panel == L"T";
        const std::wstring& top_layout = t ? settings.t_0_panel_type : settings.smartphone_0_panel_type;
        const std::wstring& bottom_layout = t ? settings.t_1_panel_type : settings.smartphone_1_panel_type;
        VBCollection& top = add(entry, L"SearchPanelTop", text(L"SearchPanelTop"));
        add_layouts(top, L"ChangePanelTop_", panel, top_layout);
        add(top, L"ChangePanelMore", text(L"ChangePanelMore"));
        VBCollection& bottom = add(entry, L"SearchPanelBottom", text(L"SearchPanelBottom"));
        add_layouts(bottom, L"ChangePanelBottom_", panel, bottom_layout);
        // The id is the bare prefix, so run() cuts out an empty name and sets the bottom keyboard
        // to none. An empty setting is likewise what checks this entry.
        add(bottom, L"ChangePanelBottom_", text(L"PanelOff"), bottom_layout.empty());
        bottom.mark_last_separator();
        add(bottom, L"ChangePanelMore", text(L"ChangePanelMore"));
    }
    entry.mark_last_separator();

    VBCollection& font = add(entry, L"Font", text(L"Font"));
    add(font, L"MenuFontBold", text(L"Bold"), settings.font_bold);
    add(font, L"MenuFontItalic", text(L"Italic"), settings.font_italic);
    // The size is bounded by leaving entries out: at 22 there is no Increase, at 6 no Decrease,
    // and from 7 to 21 both are offered.
    if (settings.font_size < 22) add(font, L"MenuFontInc", text(L"Increase"));
    if (settings.font_size > 6) add(font, L"MenuFontDec", text(L"Decrease"));

    const std::vector<std::wstring> skins = find_skins();
    // A submenu with a single file would offer no choice, so it takes at least two.
    if (skins.size() > 1) add_files(add(entry, L"MenuSkin", text(L"Skin")), L"Skin_", skins, settings.skin);
    const std::vector<std::wstring> languages = find_languages();
    if (languages.size() > 1)
        add_files(add(entry, L"MenuLanguage", text(L"Language")), L"Language_", languages, settings.language);
    add(entry, L"About", text(L"About"));
    entry.mark_last_separator();
    add(entry, L"Exit", text(L"Exit"));
}

// Matches the id against fixed names and then prefixes. The selected entry may be null, and it
// matters only to the two commands that create a contact, which use it to prefill the new one.
Outcome run(skinner::Form& main_form, const std::wstring& id, const ContactEntry* selected, const std::wstring& panel) {
    Document& document = *Document::instance();
    Settings& settings = document.settings;
    const bool t = panel == L"T";
    if (id == L"Panel") {
        settings.next_panel();
    } else if (id == L"MenuNew") {
        os::log() << L"MainForm::on_menu_item_click_broadcast MenuNew\n";
        // Only the Contact part of the selected entry is copied; without a selection the new
        // contact starts empty.
        const Contact contact = selected ? static_cast<const Contact&>(*selected) : Contact();
        std::vector<std::wstring> refused;
        const int created = document.contact_manager.create_contact(contact, &refused);
        // -1 means nothing was created, and the refused list then supplies the reason; otherwise
        // the value is the id of the contact to show.
        if (created == -1) {
            skinner::Properties& skin = settings.main_skin;
            show_notice(&main_form, skin.translate(L"NewContactFailedTitle"), creation_failure_text(skin, refused));
        } else {
            document.contact_manager.show_contact(created);
        }
    } else if (id == L"MenuSIMNew") {
        os::log() << L"MainForm::on_menu_item_click_broadcast MenuSIMNew\n";
        Contact contact;
        if (selected) {
            contact.mobile_phone = selected->mobile_phone;
            // An entry whose display name is just its number has no name worth copying, so the
            // name is left empty for the user to type.
            if (selected->display_name != selected->mobile_phone) contact.firstname = selected->display_name;
        }
        // Makes the form add an entry instead of changing one.
        contact.id = -1;
        FormEditSIM form(&main_form, main_form.get_properties(), contact);
        form.do_modal();
    } else if (id == L"Refresh") {
        os::log() << L"MainForm::on_menu_item_click_broadcast Refresh\n";
        document.reload_outlook_contacts();
    } else if (id == L"ChangePanelMore") {
        message(main_form, L"MorePanelsTitle", L"MorePanelsText", L"MessageOk");
    } else if (id == L"MenuSort") {
        settings.toggle_sort_first_last();
    } else if (id == L"FirstNameLastName") {
        // The setting can only be toggled, so it is compared first; choosing the order already in
        // use changes nothing.
        if (!settings.sort_first_last) settings.toggle_sort_first_last();
    } else if (id == L"LastNameFirstName") {
        if (settings.sort_first_last) settings.toggle_sort_first_last();
    } else if (id == L"MenuFontBold") {
        settings.toggle_font_bold();
    } else if (id == L"MenuFontItalic") {
        settings.toggle_font_italic();
    } else if (id == L"MenuFontInc") {
        settings.change_font_size(true);
    } else if (id == L"MenuFontDec") {
        settings.change_font_size(false);
    } else if (starts_with(id, L"ChangePanelTop_")) {
        // 15 is the length of "ChangePanelTop_"; the rest of the id is the keyboard's name. The
        // cuts of 18, 5 and 9 below match their prefixes in the same way and must follow any
        // change to them.
        const std::wstring name = id.substr(15);
        if (t) settings.set_t_0_panel_type(name);
        else if (panel == L"Smartphone") settings.set_smartphone_0_panel_type(name);
    } else if (starts_with(id, L"ChangePanelBottom_")) {
        const std::wstring name = id.substr(18);
        // The keyboard is stored for the panel now shown; with a panel other than the two keypads
        // the command has no effect.
        if (t) settings.set_t_1_panel_type(name);
        else if (panel == L"Smartphone") settings.set_smartphone_1_panel_type(name);
    } else if (starts_with(id, L"Skin_")) {
        const std::wstring name = id.substr(5);
        if (name == os::path_base_name(settings.skin)) return handled;
        // The id holds only a base name, so the files are searched again for the full path. If the
        // file is gone by now the path is empty and the current skin stays.
        const std::wstring path = find_named(find_skins(), name);
        if (!path.empty()) settings.set_skin(path);
    } else if (starts_with(id, L"Language_")) {
        const std::wstring name = id.substr(9);
        if (name == os::path_base_name(settings.language)) return handled;
        const std::wstring path = find_named(find_languages(), name);
        if (path.empty()) return handled;
        settings.set_language(path);
        // Reported only after a different language was really set; choosing the current one or a
        // file no longer found returns handled.
        return language_changed;
    } else if (id == L"About") {
        dialogs::show_about(&main_form);
    } else if (id == L"Exit") {
        std::wstring answer;
        message(main_form, L"ReallyExitTitle", L"ReallyExitText", L"MessageYesNo", &answer);
        // Any other answer, including the empty one from a box closed without a button, keeps the
        // program running.
        if (answer == L"btnYes") return exit_confirmed;
    } else if (id == L"#ScreenResolution#") {
        settings.reload_main_skin();
        // The dialogs too: held since the start, they would keep the old
        // screen's variants and stand out of the turned one.
        settings.reload_dialogs_skin();
    }
    // Ids that match no branch end here too, so handled does not prove that something was done.
    return handled;
}

}
