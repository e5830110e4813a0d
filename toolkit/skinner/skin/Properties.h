#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "liba/Nocopy.h"
#include "liba/StringTranslator.h"
#include "skinner/drawing/Color.h"
#include "skinner/platform/Cursor.h"
#include "skinner/drawing/Point.h"
#include "skinner/skin/PropertiesImpl.h"

namespace skinner {

// A section a program needs of a skin: a control of a form, a form alone
// (empty control), or the style section of a kind (empty form). A panel's
// template form is skin data, named by the panel's "FormTemplate": the
// controls that code builds inside it are listed under the panel, with
// their form left empty, and may list their own in turn.
struct SkinSection {
    std::wstring form;
    std::wstring control;
    std::vector<SkinSection> inside = {};
};

// A skin together with its language. Every form and control reads its
// properties through it; a missing section is fatal, a missing property
// gives the caller's default, unscaled and untranslated. A skin is only
// applied once it has passed the whole check.
class Properties : liba::Nocopy {
public:
    // An empty, invalid skin and an empty language.
    Properties();
    ~Properties();

    // Loads the skin and checks it whole: its description, its images and
    // the needed sections. Only a skin that passes replaces the current one
    // (and rebuilds the forms); otherwise false, with the reason in the log.
    bool load_checked_skin(const std::wstring& path, const Point& screen, const std::vector<SkinSection>& needed);
    // False, keeping the current language, when the file cannot be read.
    bool load_language(const std::wstring& path);
    // Rebuilds every open form that uses this object.
    void reload_forms();

    // The language's text, else the key itself or the default.
    std::wstring translate(const std::wstring& key) const;
    std::wstring translate(const std::wstring& key, const std::wstring& default_text) const;

    // Control-level reads: the control of the form's chosen variant, or the
    // style section of the kind named by control when form is empty.
    Color get_color(const std::wstring& form, const std::wstring& control, const std::wstring& name, const Color& default_value);
    std::wstring get_string(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                            const std::wstring& default_value);
    int get_metric(const std::wstring& form, const std::wstring& control, const std::wstring& name, int default_value);
    int get_int(const std::wstring& form, const std::wstring& control, const std::wstring& name, int default_value);
    Point get_point(const std::wstring& form, const std::wstring& control, const std::wstring& name, const Point& default_value);
    Cursor get_cursor(const std::wstring& form, const std::wstring& control, const std::wstring& name, const Cursor& default_value);
    Picture get_picture(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                        const Picture& default_value);
    Font get_font(const std::wstring& form, const std::wstring& control, const std::wstring& name, const Font& default_value);

    // Form-level reads from the chosen variant's own records.
    int get_form_int(const std::wstring& form, const std::wstring& name, int default_value);
    Point get_form_point(const std::wstring& form, const std::wstring& name, const Point& default_value);
    Picture get_form_picture(const std::wstring& form, const std::wstring& name, const Picture& default_value);

    // The chosen variant's control list, in creation order: name and kind.
    int get_control_count(const std::wstring& form);
    std::pair<std::wstring, std::wstring> get_control(const std::wstring& form, int index);

    // Whether the file's header is valid, allows this device, has the kind
    // (when one is given) and fits the screen as a whole multiple 1 to 4.
    static bool check_version(const std::wstring& path, const std::wstring& kind, const Point& screen);

    PropertiesImpl& skin() { return *skin_; }
    const PropertiesImpl& skin() const { return *skin_; }

    // The form layer rebuilds the forms of a skin; until it is set, a reload
    // has no forms to rebuild.
    using FormReloader = void (*)(Properties& skin);
    static void set_form_reloader(FormReloader reloader);

private:
    // Whether the skin has the section, the form standing in for the
    // section's own, and whatever it needs inside; logs what it lacks.
    bool has_section(PropertiesImpl& skin, const SkinSection& section, const std::wstring& form,
                     const std::wstring& path) const;

    std::unique_ptr<PropertiesImpl> skin_;
    std::unique_ptr<liba::StringTranslator> language_;
};

}
