/*
 * Shows the product text, a branding logo and two link buttons, and opens the address of a clicked
 * link. The prefix read from the portal file comes first, because both the logo names and the
 * logo's address are built from it. Whatever has no picture or no address is hidden during
 * construction.
 */
#include "dialogs/FormAbout.h"

#include "Document.h"
#include "liba/StringTranslator.h"
#include "os/Launch.h"
#include "skinner/pictures/PictureRep.h"
#include "skinner/skin/Properties.h"

namespace dialogs {

namespace {

// Where the branding logos are looked up: a zip archive "fun" beside the
// program, else image files directly in the program's folder.
const wchar_t* const logo_archive = L"%app_path%/fun";

// A picture may have no representation at all, so that is tested before asking whether it loaded.
bool loaded(const skinner::Picture& picture) { return picture.rep() && picture.rep()->is_loaded(); }

}

AboutControls::AboutControls(skinner::Form* form, const std::wstring& product_text)
    : form_(form),
      product_(form, L"frmProduct", skinner::SOURCE_FORM),
      logo_(form, L"frmLOGO", skinner::SOURCE_FORM),
      logo_button_(form, L"btnLOGO", skinner::SOURCE_FORM),
      maker_button_(form, L"btnQORN", skinner::SOURCE_FORM) {
    product_.set_text(product_text);
    {
        const liba::StringTranslator portal(L"%app_path%/portal.txt");
        prefix_ = portal.translate(L"Portal", L"QORN");
    }
    // Needs prefix_ set; with the prefix "X" it looks up "X_LOGO_S" and "X_LOGO_M".
    choose_logo();
    // A link the language does not name would open its key as an address.
    if (link_address(&logo_button_).empty()) logo_button_.set_visible(false);
    if (link_address(&maker_button_).empty()) maker_button_.set_visible(false);
}

void AboutControls::choose_logo() {
    skinner::Properties& skin = *form_->get_properties();
    const skinner::Picture small(logo_archive, skin.translate(prefix_ + L"_LOGO_S"), true, 1);
    const skinner::Picture medium(logo_archive, skin.translate(prefix_ + L"_LOGO_M"), true, 1);
    const skinner::Point room = logo_.get_size();
    const skinner::Picture* chosen = &small;
    // The medium logo wins only if it loaded and fits the frame both ways: in a frame of 100 by
    // 40, one of 120 by 40 is too wide and the small one stays chosen.
    if (loaded(medium) && medium.rep()->width() <= room.x && medium.rep()->height() <= room.y) chosen = &medium;
    if (loaded(*chosen)) {
        logo_.set_picture(*chosen);
    } else {
        logo_.set_visible(false);
        // The button goes with the logo, even if the language gives an address for it.
        logo_button_.set_visible(false);
    }
}

std::wstring AboutControls::link_address(const skinner::Control* sender) const {
    const skinner::Properties& skin = *form_->get_properties();
    // The empty default lets callers tell a missing address from a real one.
    if (sender == &logo_button_) return skin.translate(prefix_ + L"_LOGO_URL", L"");
    if (sender == &maker_button_) return skin.translate(L"QORN_URL", L"");
    return std::wstring();
}

void AboutControls::on_control_event(skinner::Control* sender) {
    const std::wstring address = link_address(sender);
    if (!address.empty()) os::open_url(address);
}

FormAbout::FormAbout(skinner::Form* parent, skinner::Properties* skin, const std::wstring& form_name,
                     const std::wstring& product_text)
    : skinner::Form(parent, skin, form_name),
      AboutControls(this, product_text),
      menu_main_(this, L"MenuMain", skinner::SOURCE_FORM) {}

FormAbout::~FormAbout() = default;

void FormAbout::on_control_event(skinner::Control* sender, const skinner::ClickEvent&) {
    if (sender->get_id() == L"btnOk") close();
    // Also reached after btnOk has closed the form; that button has no link address, so nothing is
    // opened.
    AboutControls::on_control_event(sender);
}

void show_about(skinner::Form* parent) {
    FormAbout about(parent, &Document::instance()->settings.dialogs_skin, L"About", L"Telvaro v 3.0");
    about.do_modal();
}

}
