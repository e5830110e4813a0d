/*
 * Answers property questions for forms and controls from one skin and one language, and swaps
 * either of them at run time. A read turns the form and control names into a node of the skin,
 * then looks for the property among that node's records; texts read with get_string also pass
 * through the language. A new skin or language is built in a local object and takes the place of
 * the current one only after it has loaded, and then the forms are rebuilt through a callback. The
 * node lookups remember their last hits inside the skin object, which is why the getters are not
 * const.
 */
#include "skinner/skin/Properties.h"

#include <cstdint>

#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/skin/SkinFile.h"

using liba::operator<<;

namespace skinner {

namespace {

// One callback serves all Properties objects; the object whose forms are to be rebuilt is passed
// as its argument.
Properties::FormReloader form_reloader = nullptr;

}

// Both pointers are set here and later replaced only by filled ones, so the getters use them
// without a null test.
Properties::Properties() : skin_(std::make_unique<PropertiesImpl>()), language_(std::make_unique<liba::StringTranslator>()) {}

Properties::~Properties() {
    language_.reset();
    skin_.reset();
}

void Properties::set_form_reloader(FormReloader reloader) { form_reloader = reloader; }

void Properties::reload_forms() {
    if (form_reloader) form_reloader(*this);
}

bool Properties::load_checked_skin(const std::wstring& path, const Point& screen, const std::vector<SkinSection>& needed) {
    // The new skin is made before the old one goes, so that images both
    // share stay in the picture cache.
    auto loaded = std::make_unique<PropertiesImpl>(path, screen);
    if (!loaded->valid()) {
        os::log() << L"Properties::load_checked_skin [" << path << L"] is not a usable skin\n";
        return false;
    }
    // These checks use the lookups that answer false instead of ending the program, so a missing
    // section costs only this load and the current skin stays in use.
    for (const SkinSection& section : needed) {
        if (!has_section(*loaded, section, section.form, path)) return false;
    }
    // The old skin is destroyed here, so a node or reference taken from it must not be kept across
    // this call. The reload comes afterwards so that the forms read the new skin.
    skin_ = std::move(loaded);
    reload_forms();
    return true;
}

// Calls itself for sections inside a template. For example, {"Main", "List"} with an inner {"",
// "Row"}, where the FormTemplate of List is "ListRow", ends up checking control "Row" of form
// "ListRow".
bool Properties::has_section(PropertiesImpl& skin, const SkinSection& section, const std::wstring& form,
                             const std::wstring& path) const {
    const bool found = form.empty()              ? skin.has_kind(section.control)
                       : section.control.empty() ? skin.has_form(form)
                                                 : skin.has_control(form, section.control);
    if (!found) {
        os::log() << L"Properties::load_checked_skin [" << path << L"] lacks {" << form << L"} {" << section.control
                  << L"}\n";
        return false;
    }
    if (section.inside.empty()) return true;
    // Read as the panel reads it: through the language.
    std::wstring name;
    // find_node is fatal for a missing section, but for a named control the test above has already
    // found it. Without a FormTemplate record the name stays empty.
    skin.read_string(skin.find_node(form, section.control), L"FormTemplate", name);
    // The language in force at this moment decides which form is checked.
    const std::wstring template_form = translate(name, name);
    if (template_form.empty() || !skin.has_form(template_form)) {
        os::log() << L"Properties::load_checked_skin [" << path << L"] lacks the template {" << template_form
                  << L"} of {" << form << L"} {" << section.control << L"}\n";
        return false;
    }
    // The depth of the recursion follows the caller's list and not the skin, so a template that
    // names itself cannot cause an endless loop.
    for (const SkinSection& inner : section.inside) {
        if (!has_section(skin, inner, template_form, path)) return false;
    }
    return true;
}

bool Properties::load_language(const std::wstring& path) {
    // Loading into a fresh translator keeps entries of the old language from mixing with the new
    // ones, and leaves the old one whole if the load fails.
    auto loaded = std::make_unique<liba::StringTranslator>();
    if (!loaded->load(path)) return false;
    language_ = std::move(loaded);
    reload_forms();
    return true;
}

std::wstring Properties::translate(const std::wstring& key) const { return language_->translate(key, key); }

std::wstring Properties::translate(const std::wstring& key, const std::wstring& default_text) const {
    return language_->translate(key, default_text);
}

Color Properties::get_color(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                            const Color& default_value) {
    // The value starts as the default, and the read writes to it only when the record exists, so
    // the result needs no test. Other getters below work the same way.
    Color value = default_value;
    skin_->read_color(skin_->find_node(form, control), name, value);
    return value;
}

std::wstring Properties::get_string(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                                    const std::wstring& default_value) {
    std::wstring value;
    if (!skin_->read_string(skin_->find_node(form, control), name, value)) return default_value;
    // The skin's text is both the key and the fallback: a text the language does not know is shown
    // as it stands in the skin.
    return translate(value, value);
}

int Properties::get_metric(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                           int default_value) {
    int value = 0;
    // Leaving here keeps the default out of the multiplication: at scale 2 a stored 12 gives 24,
    // while a default of 12 stays 12.
    if (!skin_->read_int(skin_->find_node(form, control), name, value)) return default_value;
    // Any 32-bit value may stand in a skin: the product wraps, it does not overflow.
    return static_cast<int>(std::int64_t(value) * skin_->scale());
}

// Gives the number as stored, whatever the scale; lengths in pixels belong in get_metric.
int Properties::get_int(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                        int default_value) {
    int value = default_value;
    skin_->read_int(skin_->find_node(form, control), name, value);
    return value;
}

Point Properties::get_point(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                            const Point& default_value) {
    Point value = default_value;
    skin_->read_point(skin_->find_node(form, control), name, value);
    return value;
}

Cursor Properties::get_cursor(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                              const Cursor& default_value) {
    std::wstring text;
    if (!skin_->read_string(skin_->find_node(form, control), name, text)) return default_value;
    Cursor cursor;
    // A text that does not parse counts the same as a missing one. It is not passed through the
    // language.
    return cursor.parse(text.data(), text.data() + text.size()) ? cursor : default_value;
}

Picture Properties::get_picture(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                                const Picture& default_value) {
    Picture value = default_value;
    skin_->read_picture(skin_->find_node(form, control), name, value);
    return value;
}

Font Properties::get_font(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                          const Font& default_value) {
    Font value = default_value;
    skin_->read_font(skin_->find_node(form, control), name, value);
    return value;
}

int Properties::get_form_int(const std::wstring& form, const std::wstring& name, int default_value) {
    int value = default_value;
    // An unknown form is fatal in find_form_node, so the default covers only a missing property.
    // The number is not scaled.
    skin_->read_int(skin_->find_form_node(form), name, value);
    return value;
}

Point Properties::get_form_point(const std::wstring& form, const std::wstring& name, const Point& default_value) {
    Point value = default_value;
    skin_->read_point(skin_->find_form_node(form), name, value);
    return value;
}

Picture Properties::get_form_picture(const std::wstring& form, const std::wstring& name, const Picture& default_value) {
    Picture value = default_value;
    skin_->read_picture(skin_->find_form_node(form), name, value);
    return value;
}

int Properties::get_control_count(const std::wstring& form) {
    return static_cast<int>(skin_->data().control_count(skin_->find_form_node(form)));
}

// An index outside the list gives two empty names.
std::pair<std::wstring, std::wstring> Properties::get_control(const std::wstring& form, int index) {
    SkinNode node = skin_->find_form_node(form);
    // SkinData::control does not test its index, so the range is checked here: with three
    // controls, 0 to 2 are valid.
    if (index < 0 || static_cast<std::uint32_t>(index) >= skin_->data().control_count(node)) return {};
    return skin_->data().control(node, static_cast<std::uint32_t>(index));
}

// Reads only the header, so a true result does not promise that load_checked_skin will accept the
// file. The scale and base size that the match works out are dropped.
bool Properties::check_version(const std::wstring& path, const std::wstring& kind, const Point& screen) {
    SkinHeader header;
    if (!read_skin_header(path, header)) return false;
    int scale = 1;
    Point base;
    return PropertiesImpl::match_header(header, kind, screen, scale, base);
}

}
