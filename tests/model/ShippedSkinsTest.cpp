#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Keyboard.h"
#include "SkinSource.h"
#include "Settings.h"
#include "liba/StringTranslator.h"
#include "liba/Text.h"
#include "os/ComInit.h"
#include "skinner/drawing/Font.h"
#include "skinner/pictures/Picture.h"
#include "skinner/pictures/PictureRep.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"
#include "support/SimulatedDevice.h"
#include "support/SkinSources.h"
#include "support/TempFolder.h"

// The skins, languages and branding that the build installs beside the
// program, as the program meets them on every device and screen the skins
// claim: nothing the forms read may be missing, or the program would end in
// the fatal report from its own data.
namespace {

const std::wstring program_folder = TELVARO_PROGRAM_FOLDER;
const std::wstring main_kind = L"Telvaro_2.0";
const std::wstring main_skins[] = {program_folder + L"/skins/default/Default.skin",
                                   program_folder + L"/skins/graphite/Graphite.skin"};
const std::wstring dialogs_skin = program_folder + L"/skins/dialogs/dialogs.skin";

const std::vector<std::wstring> keypad = {L"chk0", L"chk1", L"chk2", L"chk3", L"chk4", L"chk5",
                                          L"chk6", L"chk7", L"chk8", L"chk9", L"chkC", L"chkPlus"};
std::vector<std::wstring> with_enter(std::vector<std::wstring> keys) {
    keys.push_back(L"chkEnter");
    return keys;
}

// A control that code builds inside a panel, and what the panel's template
// must hold for it.
struct Panel {
    std::wstring id;
    std::vector<std::wstring> controls;
};
const Panel main_panels[] = {
    {L"Result", {L"Tools", L"Contacts"}},
    {L"FilterNone", {}},
    {L"FilterBoxes", {L"Letter0", L"Letter1", L"Letter2", L"Letter3", L"Letter4"}},
    {L"FilterSmartphone", keypad},
    {L"FilterT", with_enter(keypad)},
    {L"Actions", {L"listActions", L"frmDateTime", L"frmTitle"}},
};
const std::vector<std::wstring> tools_controls = {L"btnCall", L"btnErase", L"frmStatus", L"frmStatusSelected"};
const wchar_t* const kind_icons[] = {L"Outlook", L"SIM", L"Missed", L"Incoming", L"Outgoing"};
const wchar_t* const action_icons[] = {L"Mail", L"RadioPhone", L"MobilePhone", L"BusinessPhone", L"HomePhone",
                                       L"SMS", L"Web", L"Edit", L"Delete"};
const wchar_t* const auto_kinds[] = {L"Auto.Button", L"Auto.Frame", L"Auto.Picture", L"Auto.Panel"};

struct Screen {
    const char* name;
    device::Profile profile;
    int scale;
};
const Screen screens[] = {
    {"Smartphone 240 x 320", device::Profile::smartphone(240, 320), 1},
    {"Smartphone 320 x 240", device::Profile::smartphone(320, 240), 1},
    {"Smartphone 480 x 640", device::Profile::smartphone(480, 640), 2},
    {"Smartphone 640 x 480", device::Profile::smartphone(640, 480), 2},
    {"Pocket PC 240 x 320", device::Profile::pocket_pc(5, 240, 320), 1},
    {"Pocket PC 320 x 240", device::Profile::pocket_pc(5, 320, 240), 1},
    {"Pocket PC 480 x 640", device::Profile::pocket_pc(5, 480, 640), 2},
    {"Pocket PC 640 x 480", device::Profile::pocket_pc(5, 640, 480), 2},
    {"Pocket PC OS 4 240 x 320", device::Profile::pocket_pc(4, 240, 320), 1},
};

// The chosen variant's controls that the form creates by itself.
std::set<std::wstring> auto_created(skinner::Properties& skin, const std::wstring& form) {
    std::set<std::wstring> names;
    for (int i = 0; i < skin.get_control_count(form); ++i) {
        auto [name, kind] = skin.get_control(form, i);
        if (std::find(std::begin(auto_kinds), std::end(auto_kinds), kind) != std::end(auto_kinds)) names.insert(name);
    }
    return names;
}

std::wstring auto_kind(skinner::Properties& skin, const std::wstring& form, const std::wstring& control) {
    for (int i = 0; i < skin.get_control_count(form); ++i) {
        auto [name, kind] = skin.get_control(form, i);
        if (name == control) return kind;
    }
    return {};
}

// Controls that code builds: each has its section, and the skin does not
// create one of the same id itself (that would be a duplicate in the form).
void expect_code_built(skinner::Properties& skin, const std::wstring& form, const std::vector<std::wstring>& ids) {
    ASSERT_TRUE(skin.skin().has_form(form)) << testing::PrintToString(form);
    const std::set<std::wstring> created = auto_created(skin, form);
    for (const std::wstring& id : ids) {
        EXPECT_TRUE(skin.skin().has_control(form, id)) << testing::PrintToString(form + L" " + id);
        EXPECT_EQ(created.count(id), 0u) << testing::PrintToString(form + L" " + id);
    }
}

bool has_image(const skinner::Picture& picture) { return picture.rep() && picture.rep()->is_loaded(); }

// A grid's two scroll bars and the four button styles of each.
void expect_scroll_styles(skinner::Properties& skin, const std::wstring& form, const std::wstring& grid) {
    for (const wchar_t* bar : {L"KindScroll", L"KindHScroll"}) {
        const std::wstring style = skin.get_string(form, grid, bar, L"");
        ASSERT_TRUE(skin.skin().has_kind(style)) << testing::PrintToString(grid + L" " + bar);
        for (const wchar_t* part : {L"KindMin", L"KindMax", L"KindSpace", L"KindTrack"}) {
            const std::wstring part_style = skin.get_string(L"", style, part, L"");
            EXPECT_TRUE(skin.skin().has_kind(part_style)) << testing::PrintToString(style + L" " + part);
            EXPECT_TRUE(has_image(skin.get_picture(L"", part_style, L"Normal", skinner::Picture())))
                << testing::PrintToString(part_style);
        }
    }
}

void expect_main_skin(skinner::Properties& skin) {
    std::vector<std::wstring> main_controls = {L"MainMenu"};
    for (const Panel& panel : main_panels) main_controls.push_back(panel.id);
    expect_code_built(skin, L"Main", main_controls);
    for (const Panel& panel : main_panels) {
        const std::wstring panel_form = skin.get_string(L"Main", panel.id, L"FormTemplate", L"");
        SCOPED_TRACE(testing::PrintToString(panel.id + L" " + panel_form));
        ASSERT_FALSE(panel_form.empty());
        expect_code_built(skin, panel_form, panel.controls);
        // A key that wants the focus would be a soft-key menu entry on a
        // Smartphone instead of a key on the screen.
        for (const std::wstring& key : panel.controls) {
            if (key.starts_with(L"chk")) {
                EXPECT_EQ(skin.get_string(panel_form, key, L"Action", L""), L"BUTTON_NO_MENU");
            }
        }
        if (panel.id == L"Result") {
            const std::wstring tools = skin.get_string(panel_form, L"Tools", L"FormTemplate", L"");
            expect_code_built(skin, tools, tools_controls);
            expect_scroll_styles(skin, panel_form, L"Contacts");
            for (const wchar_t* icon : kind_icons)
                EXPECT_TRUE(has_image(skin.get_picture(panel_form, L"Contacts", icon, skinner::Picture())))
                    << testing::PrintToString(std::wstring(icon));
        }
        if (panel.id == L"Actions") {
            expect_scroll_styles(skin, panel_form, L"listActions");
            for (const wchar_t* icon : action_icons)
                EXPECT_TRUE(has_image(skin.get_picture(panel_form, L"listActions", icon, skinner::Picture())))
                    << testing::PrintToString(std::wstring(icon));
        }
    }
    expect_code_built(skin, L"EditSIM", {L"MainMenu", L"btnYes", L"btnNo", L"editName", L"editPhone", L"frmNameLeft",
                                         L"frmPhoneLeft"});
}

void expect_dialogs_skin(skinner::Properties& skin) {
    const struct {
        const wchar_t* form;
        std::vector<std::wstring> code_built;
        std::vector<std::wstring> answers;
    } forms[] = {
        {L"MessageYesNo", {L"MenuMain", L"btnCaption", L"frmText"}, {L"btnYes", L"btnNo"}},
        {L"MessageOk", {L"MenuMain", L"btnCaption", L"frmText"}, {L"btnOk"}},
        {L"About", {L"MenuMain", L"frmProduct", L"frmLOGO", L"btnLOGO", L"btnQORN"}, {L"btnOk"}},
    };
    for (const auto& form : forms) {
        expect_code_built(skin, form.form, form.code_built);
        for (const std::wstring& answer : form.answers)
            EXPECT_EQ(auto_kind(skin, form.form, answer), L"Auto.Button") << testing::PrintToString(answer);
    }
}

}

TEST(ShippedSkins, LoadWithEveryFormAndControlOnEveryClaimedScreen) {
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        SimulatedDevice device(screen.profile);
        skinner::reset_device_tests();
        const skinner::Point size = skinner::get_screen_size();
        for (const std::wstring& path : main_skins) {
            SCOPED_TRACE(testing::PrintToString(path));
            EXPECT_TRUE(skinner::Properties::check_version(path, main_kind, size));
            skinner::Properties skin;
            ASSERT_TRUE(skin.load_checked_skin(path, size, Settings::main_skin_needs()));
            EXPECT_EQ(skin.skin().scale(), screen.scale);
            expect_main_skin(skin);
        }
        // The dialogs skin is never offered as a main skin.
        EXPECT_FALSE(skinner::Properties::check_version(dialogs_skin, main_kind, size));
        skinner::Properties dialogs;
        ASSERT_TRUE(dialogs.load_checked_skin(dialogs_skin, size, {}));
        EXPECT_EQ(dialogs.skin().scale(), screen.scale);
        expect_dialogs_skin(dialogs);
    }
    skinner::reset_device_tests();
}

namespace {

liba::StringTranslator language(const std::wstring& name) {
    liba::StringTranslator table;
    EXPECT_TRUE(table.load(program_folder + L"/" + name)) << testing::PrintToString(name);
    return table;
}

// Every property of the shipped skins' sources, forms, controls and styles.
std::vector<skinwriter::Property> skin_properties() {
    std::vector<skinwriter::Property> properties;
    for (const char* source : {"default/Default.txt", "graphite/Graphite.txt", "dialogs/dialogs.txt"}) {
        std::ifstream file(std::filesystem::path(TELVARO_RESOURCES) / "skins" / source, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::vector<skinwriter::Diagnostic> diagnostics;
        skinwriter::SkinSource parsed = skinwriter::parse_skin_source(text.str(), diagnostics);
        EXPECT_TRUE(diagnostics.empty()) << source;
        EXPECT_FALSE(parsed.forms.empty()) << source;
        auto collect = [&](const skinwriter::Section& section, auto& self) -> void {
            properties.insert(properties.end(), section.properties.begin(), section.properties.end());
            for (const skinwriter::Section& control : section.controls) self(control, self);
        };
        for (const skinwriter::Section& form : parsed.forms) collect(form, collect);
        for (const skinwriter::Section& style : parsed.styles) collect(style, collect);
    }
    return properties;
}

// The language keys the skins' texts name: their "Text" and "CheckedText"
// strings.
std::set<std::wstring> skin_text_keys() {
    std::set<std::wstring> keys;
    for (const skinwriter::Property& property : skin_properties())
        if (property.type == skinner::skin_format::string_records &&
            (property.name == L"Text" || property.name == L"CheckedText"))
            keys.insert(property.text);
    return keys;
}

}

// Properties that only code may set: a skin that sets them makes the
// program show an "Unsupported" box.
TEST(ShippedSkins, SetNoPropertyReservedForCode) {
    const std::set<std::wstring> reserved = {L"Visible",  L"Enabled",  L"Gestures", L"WantFocus",   L"Min",
                                             L"Max",      L"Page",     L"InputMode", L"Readonly", L"PasswordChar"};
    for (const skinwriter::Property& property : skin_properties())
        EXPECT_EQ(reserved.count(property.name), 0u) << testing::PrintToString(property.name) << " line "
                                                     << property.line;
}

TEST(ShippedLanguages, EveryLanguageHasEveryEnglishKey) {
    const liba::StringTranslator english = language(L"English.lng");
    ASSERT_FALSE(english.entries().empty());
    // The skins' texts are keys of the language, except a lone digit, which
    // shows as it stands.
    for (const std::wstring& key : skin_text_keys()) {
        if (!(key.size() == 1 && iswdigit(key[0])) && key != L"* #") {
            EXPECT_EQ(english.entries().count(key), 1u) << testing::PrintToString(key);
        }
    }
    std::vector<std::wstring> others;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(program_folder)))
        if (entry.path().extension() == L".lng" && entry.path().filename() != L"English.lng")
            others.push_back(entry.path().filename().wstring());
    EXPECT_NE(std::find(others.begin(), others.end(), L"German.lng"), others.end());
    for (const std::wstring& name : others) {
        const liba::StringTranslator other = language(name);
        for (const auto& [key, text] : english.entries()) {
            auto found = other.entries().find(key);
            ASSERT_NE(found, other.entries().end()) << testing::PrintToString(name + L" " + key);
            EXPECT_FALSE(found->second.empty()) << testing::PrintToString(key);
        }
        EXPECT_EQ(other.entries().size(), english.entries().size()) << "keys that English lacks";
    }
    EXPECT_EQ(language(L"German.lng").translate(L"Exit", L""), L"Beenden");
    EXPECT_EQ(language(L"German.lng").translate(L"Increase", L""), L"Gr\u00f6\u00dfer");
}

// The about form's branding: the prefix from "portal.txt" names the logo
// pictures in "fun" through the language. Logos are not scaled with the
// skin: the small one fills the about form's logo frame at scale 1, and the
// medium one, twice its size, is chosen only where the frame is twice as
// large, at scale 2.
TEST(ShippedBranding, PortalNamesLogosThatLoadAndFit) {
    liba::StringTranslator portal;
    ASSERT_TRUE(portal.load(program_folder + L"/portal.txt"));
    const std::wstring prefix = portal.translate(L"Portal", L"QORN");
    const liba::StringTranslator english = language(L"English.lng");
    for (const wchar_t* suffix : {L"_LOGO_S", L"_LOGO_M", L"_LOGO_URL"})
        EXPECT_EQ(english.entries().count(prefix + suffix), 1u) << testing::PrintToString(prefix + suffix);
    const std::wstring fun = program_folder + L"/fun";
    skinner::Picture small(fun, english.translate(prefix + L"_LOGO_S", prefix + L"_LOGO_S"), true, 1);
    skinner::Picture medium(fun, english.translate(prefix + L"_LOGO_M", prefix + L"_LOGO_M"), true, 1);
    ASSERT_TRUE(has_image(small));
    ASSERT_TRUE(has_image(medium));
    const skinner::Point small_size = small.get_size(), medium_size = medium.get_size();
    EXPECT_EQ(medium_size.x, 2 * small_size.x);
    EXPECT_EQ(medium_size.y, 2 * small_size.y);
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        SimulatedDevice device(device::Profile::smartphone(240 * scale, 320 * scale));
        skinner::reset_device_tests();
        skinner::Properties dialogs;
        ASSERT_TRUE(dialogs.load_checked_skin(dialogs_skin, skinner::get_screen_size(), {}));
        // As the about form measures it: its frame's rectangle at the skin's scale.
        const skinner::Point frame = dialogs.get_point(L"About", L"frmLOGO", L"Size", skinner::Point());
        const skinner::Point shown = scale == 1 ? small_size : medium_size;
        EXPECT_EQ(shown.x, frame.x);
        EXPECT_EQ(shown.y, frame.y);
        if (scale == 1) {
            EXPECT_TRUE(medium_size.x > frame.x || medium_size.y > frame.y) << "the small one is shown";
        }
    }
    skinner::reset_device_tests();
}

namespace {

std::string shipped_source(const char* name) {
    std::ifstream file(std::filesystem::path(TELVARO_RESOURCES) / "skins" / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The source without every control of that id, in every form and variant.
std::string without_control(const std::string& source, const std::string& id) {
    std::istringstream lines(source);
    std::string out, line, end_of_control;
    while (std::getline(lines, line)) {
        if (!end_of_control.empty()) {
            if (line == end_of_control) end_of_control.clear();
            continue;
        }
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent != std::string::npos && line.compare(indent, 8 + id.size(), "control " + id) == 0 &&
            (line.size() == indent + 8 + id.size() || line[indent + 8 + id.size()] == ' ')) {
            end_of_control = std::string(indent, ' ') + "end";
            continue;
        }
        out += line + "\n";
    }
    return out;
}

// The shipped light skin's source, changed, built with its drawn pictures.
std::wstring changed_default_skin(const TempFolder& folder, const std::string& source) {
    skinwriter::SkinBuild built = skin_sources::build(source, TELVARO_PICTURES L"/default");
    EXPECT_TRUE(built.ok());
    folder.write(L"Changed.skin", skin_sources::as_string(built.file));
    return folder.file(L"Changed.skin");
}

}

// A user's skin that lacks a control the program builds inside a panel's
// template form is refused by the check, as one that lacks a control of the
// main form is, instead of ending in the fatal report when the panel is built.
TEST(ShippedSkins, ASkinLackingAControlOfATemplateFormIsRefused) {
    SimulatedDevice device(device::Profile::smartphone(240, 320));
    skinner::reset_device_tests();
    const skinner::Point size = skinner::get_screen_size();
    TempFolder folder;
    const std::string source = shipped_source("default/Default.txt");
    {
        skinner::Properties skin;
        EXPECT_TRUE(skin.load_checked_skin(changed_default_skin(folder, source), size, Settings::main_skin_needs()))
            << "the source as it ships";
    }
    // In a template of a template, in the keypad's, and in the actions'.
    for (const char* id : {"btnCall", "chkEnter", "Letter4", "frmTitle"}) {
        SCOPED_TRACE(id);
        const std::string changed = without_control(source, id);
        ASSERT_LT(changed.size(), source.size());
        skinner::Properties skin;
        EXPECT_FALSE(skin.load_checked_skin(changed_default_skin(folder, changed), size, Settings::main_skin_needs()));
    }
    // A panel whose template form the skin does not have.
    std::string renamed = source;
    for (std::size_t at = 0; (at = renamed.find("\"ActionsTall\"", at)) != std::string::npos;) renamed.replace(at, 13, "\"Elsewhere\"");
    ASSERT_NE(renamed, source);
    skinner::Properties skin;
    EXPECT_FALSE(skin.load_checked_skin(changed_default_skin(folder, renamed), size, Settings::main_skin_needs()));
    skinner::reset_device_tests();
}

namespace {

// Where a shipped text shows: a control of a form the program builds on
// this screen, and the room that control leaves it.
struct Place {
    const skinwriter::Section* control;
    std::wstring form;  // the name the program reads the control by
};

// Whether the source form is the variant the skin chose for the name: the
// one of its size.
bool chosen_variant(skinner::Properties& skin, const skinwriter::Section& form, const std::wstring& name) {
    const skinner::Point chosen = skin.get_form_point(name, L"Size", skinner::Point());
    const int scale = skin.skin().scale();
    return std::any_of(form.properties.begin(), form.properties.end(), [&](const skinwriter::Property& property) {
        return property.name == L"Size" && property.numbers[0] * scale == chosen.x &&
               property.numbers[1] * scale == chosen.y;
    });
}

// The forms a screen shows, from the program's top forms (each in the
// variant chosen for the screen) through the panels' templates: each
// control with the name the program reads it by.
std::vector<Place> shown_controls(skinner::Properties& skin, const std::vector<skinwriter::Section>& forms,
                                  const std::vector<std::wstring>& top_forms) {
    std::vector<Place> places;
    std::vector<std::pair<std::wstring, bool>> pending;
    for (const std::wstring& form : top_forms) pending.emplace_back(form, true);
    std::set<std::wstring> seen;
    while (!pending.empty()) {
        auto [name, prefix] = pending.back();
        pending.pop_back();
        if (!seen.insert(name).second) continue;
        for (const skinwriter::Section& form : forms) {
            if (prefix ? !form.name.starts_with(name) || !chosen_variant(skin, form, name) : form.name != name)
                continue;
            for (const skinwriter::Section& control : form.controls) {
                places.push_back({&control, name});
                const std::wstring inner = skin.get_string(name, control.name, L"FormTemplate", L"");
                if (!inner.empty()) pending.emplace_back(inner, false);
            }
        }
    }
    return places;
}

std::vector<std::wstring> declared(const skinwriter::Section& control, skinner::skin_format::RecordType type) {
    std::vector<std::wstring> names;
    for (const skinwriter::Property& property : control.properties)
        if (property.type == type) names.push_back(property.name);
    return names;
}

// The looks' fonts of a control, each description once: the first look
// that names it.
std::vector<std::pair<std::wstring, skinner::Font>> distinct_fonts(skinner::Properties& skin, const std::wstring& form,
                                                                   const skinwriter::Section& control,
                                                                   const std::wstring& prefix = L"") {
    std::vector<std::pair<std::wstring, skinner::Font>> fonts;
    for (const std::wstring& name : declared(control, skinner::skin_format::font_records)) {
        if (!name.starts_with(prefix)) continue;
        const skinner::Font font = skin.get_font(form, control.name, name, skinner::Font());
        const bool known = std::any_of(fonts.begin(), fonts.end(), [&](const auto& other) {
            return !(other.second.desc() < font.desc()) && !(font.desc() < other.second.desc());
        });
        if (!known) fonts.emplace_back(name, font);
    }
    return fonts;
}

std::string narrow(const std::wstring& text) { return testing::PrintToString(text); }

// The texts that code sets on controls of the shipped forms, by language key.
struct CodeText {
    const wchar_t* form;
    const wchar_t* control;
    std::vector<std::wstring> keys;
};
const CodeText code_texts[] = {
    {L"MessageYesNo", L"btnCaption", {L"ReallyExitTitle", L"DeleteContactTitle"}},
    {L"MessageYesNo", L"frmText", {L"ReallyExitText", L"DeleteContactText"}},
    {L"MessageOk", L"btnCaption", {L"MorePanelsTitle", L"SIMWriteFailedTitle", L"NewContactFailedTitle",
                                   L"MailRefusedTitle", L"DeleteContactTitle"}},
    {L"MessageOk", L"frmText", {L"MorePanelsText", L"SIMWriteFailedText", L"SIMLengthsUnknownText",
                                L"SIMDeleteFailedText", L"StoreDeleteFailedText", L"NewContactFailedText",
                                L"MailAddressEmpty", L"MailAddressDash", L"MailAddressQuote", L"MailAddressControl",
                                L"MailAddressBlank"}},
};
const wchar_t* const action_rows[] = {L"ManageContact", L"EditContact", L"DeleteContact"};

// Measures each text in each font a control declares against the room it
// leaves, and says for each misfit which text, control, font and screen.
class TextFit {
public:
    TextFit(skinner::Properties& skin, std::wstring where) : skin_(skin), where_(narrow(where)) {}

    // One line between the borders, or wrapped at blanks when the frame wraps.
    void text(const Place& place, const std::wstring& key, const std::wstring& text) {
        const skinwriter::Section& control = *place.control;
        const skinner::Point size = point(place, L"Size");
        const skinner::Point border_min = point(place, L"BorderMin");
        const skinner::Point border_max = skin_.get_point(place.form, control.name, L"BorderMax", border_min);
        const skinner::Point room = size - border_min - border_max;
        const bool wrap = skin_.get_int(place.form, control.name, L"Wrap", 0) != 0;
        for (const auto& [font_name, font] : distinct_fonts(skin_, place.form, control)) {
            const std::vector<std::wstring> lines = wrap ? wrapped(font, text, room.x) : std::vector{text};
            skinner::Point extent;
            for (const std::wstring& line : lines) {
                const skinner::Point measured = font.measure(line);
                extent.x = std::max(extent.x, measured.x);
                extent.y += measured.y;
            }
            expect_within(place, font_name, key, text, extent, room);
        }
    }

    // A key of a keypad: the skin's text at the left, the layouts' captions
    // at the right inside the look's picture borders, top and bottom.
    void key(const Place& place, const std::vector<Keyboard>& layouts, const std::wstring& label) {
        const skinwriter::Section& control = *place.control;
        const skinner::Point size = point(place, L"Size");
        const skinner::Point border_min = point(place, L"BorderMin");
        const std::wstring own_text = skin_.get_string(place.form, control.name, L"Text", L"");
        skinner::Point begin, end;
        for (const std::wstring& name : declared(control, skinner::skin_format::picture_records)) {
            const skinner::Picture picture = skin_.get_picture(place.form, control.name, name, skinner::Picture());
            const skinner::Point b = picture.inner_begin() - picture.source_origin();
            const skinner::Point e = picture.source_end() - picture.inner_end();
            begin = skinner::Point(std::max(begin.x, b.x), std::max(begin.y, b.y));
            end = skinner::Point(std::max(end.x, e.x), std::max(end.y, e.y));
        }
        const skinner::Point inner = size - begin - end;
        const int gap = 2 * skin_.skin().scale();
        for (const Keyboard& layout : layouts) {
            const std::wstring caption = layout.key_text(label);
            for (const auto& [font_name, font] : distinct_fonts(skin_, place.form, control)) {
                const skinner::Point shown = font.measure(caption);
                // The skin's text and a caption share the key's width.
                const int own_end = border_min.x + font.measure(own_text).x;
                const int caption_begin = size.x - end.x - shown.x;
                const skinner::Point room(caption.empty() ? inner.x : caption_begin - own_end - gap + shown.x,
                                          inner.y);
                expect_within(place, font_name, layout.name() + L" " + label, caption, shown, room);
            }
            EXPECT_TRUE(label.empty() || caption.find(label) == std::wstring::npos)
                << narrow(caption) << " of " << narrow(layout.name()) << " repeats the key's " << narrow(label);
        }
    }

    // A row of the actions list: its text beside the icon column.
    void row(const Place& place, const std::wstring& key, const std::wstring& text) {
        const skinwriter::Section& control = *place.control;
        const int item_height = skin_.get_metric(place.form, control.name, L"ItemHeight", 40);
        const skinner::Point room(point(place, L"Size").x - skin_.get_metric(place.form, control.name, L"ScrollWidth", 0) -
                                      item_height * 3 / 2,
                                  item_height);
        for (const auto& [font_name, font] : distinct_fonts(skin_, place.form, control, L"Item"))
            expect_within(place, font_name, key, text, font.measure(text), room);
    }

    // The ids of the controls measured.
    const std::set<std::wstring>& reached() const { return reached_; }

private:
    skinner::Point point(const Place& place, const wchar_t* name) {
        return skin_.get_point(place.form, place.control->name, name, skinner::Point());
    }

    // Greedily at blanks and at the two characters "\n", as a wrapping frame
    // lays its text out.
    static std::vector<std::wstring> wrapped(const skinner::Font& font, std::wstring text, int width) {
        for (std::size_t at = 0; (at = text.find(L"\\n", at)) != std::wstring::npos;) text.replace(at, 2, L"\n");
        std::vector<std::wstring> lines;
        std::wistringstream paragraphs(text);
        std::wstring paragraph;
        while (std::getline(paragraphs, paragraph)) {
            std::wistringstream words(paragraph);
            std::wstring word, line;
            while (words >> word) {
                const std::wstring longer = line.empty() ? word : line + L" " + word;
                if (!line.empty() && font.measure(longer).x > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = longer;
                }
            }
            lines.push_back(line);
        }
        return lines;
    }

    void expect_within(const Place& place, const std::wstring& font, const std::wstring& key, const std::wstring& text,
                       const skinner::Point& extent, const skinner::Point& room) {
        reached_.insert(place.control->name);
        EXPECT_TRUE(extent.x <= room.x && extent.y <= room.y)
            << narrow(text) << " (" << narrow(key) << ") in " << narrow(place.form + L" " + place.control->name)
            << ", font " << narrow(font) << ": " << extent.x << " x " << extent.y << " pixels, room " << room.x
            << " x " << room.y << "; " << where_;
    }

    skinner::Properties& skin_;
    std::string where_;
    std::set<std::wstring> reached_;
};

skinwriter::SkinSource parsed_source(const char* name) {
    std::vector<skinwriter::Diagnostic> diagnostics;
    skinwriter::SkinSource parsed = skinwriter::parse_skin_source(shipped_source(name), diagnostics);
    EXPECT_TRUE(diagnostics.empty()) << name;
    return parsed;
}

bool is_keypad_key(const std::wstring& id) {
    return std::find(keypad.begin(), keypad.end(), id) != keypad.end();
}

}

// Every text the program ships, in each language, measured in the font of
// the control that shows it against that control's room, on every screen
// the skins serve; a key's captions from every shipped layout beside the
// skin's text on it. The system's own menus and soft keys size themselves.
TEST(ShippedTexts, FitTheirControlsOnEveryScreenInEveryLanguage) {
    os::ComInit com;
    const std::vector<Keyboard> layouts = find_keyboards();
    ASSERT_GE(layouts.size(), 2u);
    const struct {
        std::wstring path;
        const char* source;
        std::vector<std::wstring> top_forms;
        std::vector<std::wstring> reached;
    } skins[] = {
        {main_skins[0], "default/Default.txt", {L"Main", L"EditSIM"}, with_enter(keypad)},
        {main_skins[1], "graphite/Graphite.txt", {L"Main", L"EditSIM"}, with_enter(keypad)},
        {dialogs_skin, "dialogs/dialogs.txt", {L"MessageYesNo", L"MessageOk", L"About"},
         {L"btnCaption", L"frmText", L"btnYes", L"btnNo", L"btnOk"}},
    };
    for (const Screen& screen : screens) {
        SimulatedDevice device(screen.profile);
        skinner::reset_device_tests();
        for (const auto& shipped : skins) {
            const skinwriter::SkinSource source = parsed_source(shipped.source);
            skinner::Properties skin;
            ASSERT_TRUE(skin.load_checked_skin(shipped.path, skinner::get_screen_size(), {}));
            for (const wchar_t* language_name : {L"English.lng", L"German.lng"}) {
                ASSERT_TRUE(skin.load_language(program_folder + L"/" + language_name));
                const liba::StringTranslator words = language(language_name);
                TextFit fit(skin, std::filesystem::path(shipped.path).filename().wstring() + L", " + language_name +
                                      L", " + liba::widen(screen.name));
                for (const Place& place : shown_controls(skin, source.forms, shipped.top_forms)) {
                    const std::wstring& id = place.control->name;
                    for (const wchar_t* name : {L"Text", L"CheckedText"}) {
                        const std::wstring text = skin.get_string(place.form, id, name, L"");
                        if (!text.empty()) fit.text(place, name, text);
                    }
                    if (is_keypad_key(id) && (place.form.starts_with(L"Keys") || place.form.starts_with(L"Joystick"))) {
                        const std::size_t at = std::find(keypad.begin(), keypad.end(), id) - keypad.begin();
                        const std::wstring label = id == L"chkC" ? L"" : id == L"chkPlus" ? L"*" : std::wstring(1, L'0' + wchar_t(at));
                        fit.key(place, layouts, label);
                    }
                    for (const CodeText& code : code_texts) {
                        if (place.form != code.form || id != code.control) continue;
                        for (const std::wstring& key : code.keys) fit.text(place, key, words.translate(key, L""));
                    }
                    // A contact the store refused a field of.
                    if (place.form == L"MessageOk" && id == L"frmText") {
                        for (const auto& [key, text] : words.entries())
                            if (key.starts_with(L"Field"))
                                fit.text(place, key, words.translate(L"NewContactRefusedText", L"") + L" " + text);
                    }
                    if (id == L"listActions")
                        for (const wchar_t* key : action_rows) fit.row(place, key, words.translate(key, L""));
                }
                for (const std::wstring& id : shipped.reached)
                    EXPECT_EQ(fit.reached().count(id), 1u) << narrow(id) << " measured";
                if (shipped.top_forms.front() == L"Main") {
                    EXPECT_EQ(fit.reached().count(L"listActions"), 1u);
                    EXPECT_EQ(fit.reached().count(L"btnYes"), 1u) << "the SIM entry form";
                }
            }
        }
    }
    skinner::reset_device_tests();
}
