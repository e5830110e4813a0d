#include "dialogs/FormEditSIM.h"

#include "dialogs/FormMessage.h"

FormEditSIM::FormEditSIM(skinner::Form* parent, skinner::Properties* skin, const Contact& entry)
    : skinner::Form(parent, skin, L"EditSIM"),
      menu_main_(this, L"MainMenu", skinner::SOURCE_FORM),
      yes_(this, L"btnYes", skinner::SOURCE_FORM),
      no_(this, L"btnNo", skinner::SOURCE_FORM),
      name_(this, L"editName", skinner::SOURCE_FORM),
      phone_(this, L"editPhone", skinner::SOURCE_FORM),
      name_left_(this, L"frmNameLeft", skinner::SOURCE_FORM),
      phone_left_(this, L"frmPhoneLeft", skinner::SOURCE_FORM),
      entry_(entry) {
    yes_.set_want_focus(false);
    no_.set_want_focus(false);
    name_.set_text(entry.firstname);
    phone_.set_text(entry.mobile_phone);
    name_.set_focus();
    // Sets the counters and the state of Yes for the texts just filled in, before the user types
    // anything.
    update_counters();
}

FormEditSIM::~FormEditSIM() = default;

void FormEditSIM::update_counters() {
    const SIM& sim = Document::instance()->sim;
    const int name_max = sim.max_name_length();
    const int number_max = sim.max_number_length();
    const int n = static_cast<int>(name_.get_text().size());
    Contact typed = entry_;
    typed.mobile_phone = phone_.get_text();
    const int m = sim.written_number_length(typed);
    name_left_.set_text(std::to_wstring(n) + L"/" + std::to_wstring(name_max));
    phone_left_.set_text(std::to_wstring(m) + L"/" + std::to_wstring(number_max));
    // Limits the card has not told cannot be checked: Save then says why.
    const bool fits = !sim.lengths_known() || (n <= name_max && m <= number_max);
    yes_.set_enabled(n > 0 && m > 0 && fits);
}

void FormEditSIM::on_text_changed(skinner::Control*) { update_counters(); }

void FormEditSIM::on_update(const Hint& hint) {
    if (hint.sim_lengths_known) update_counters();
}

bool FormEditSIM::store() {
    // Starts from the original entry, so its id and the fields the form does not show are kept,
    // and a refused write leaves entry_ as it was.
    Contact changed = entry_;
    changed.firstname = name_.get_text();
    changed.mobile_phone = phone_.get_text();
    SIM& sim = Document::instance()->sim;
    // The two calls report differently: add_contact() gives 0 for success, change_contact() gives
    // true.
    if (changed.id == -1) return sim.add_contact(changed) == 0;
    return sim.change_contact(changed);
}

void FormEditSIM::on_control_event(skinner::Control* sender, const skinner::ClickEvent&) {
    if (sender == &no_) {
        close();
    } else if (sender == &yes_) {
        if (!Document::instance()->sim.lengths_known()) {
            show_sim_notice(L"SIMLengthsUnknownText");
        } else if (store()) {
            close();
        } else {
            // The card refused: say so and leave the typed entry to be tried again.
            show_sim_notice(L"SIMWriteFailedText");
        }
    }
}

void FormEditSIM::show_sim_notice(const wchar_t* text_key) {
    show_notice(this, get_properties()->translate(L"SIMWriteFailedTitle"), get_properties()->translate(text_key));
}
