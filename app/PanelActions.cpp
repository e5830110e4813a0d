#include "PanelActions.h"

#include <algorithm>
#include <cwctype>

#include "Document.h"
#include "dialogs/FormEditSIM.h"
#include "dialogs/FormMessage.h"
#include "os/Launch.h"
#include "skinner/forms/Form.h"

PanelActions::PanelActions(skinner::Form* form, const std::wstring& id)
    : skinner::ControlPanel(form, id, skinner::SOURCE_FORM),
      list_(&get_inner(), L"listActions"),
      date_time_(&get_inner(), L"frmDateTime", skinner::SOURCE_FORM),
      title_(&get_inner(), L"frmTitle", skinner::SOURCE_FORM) {}

PanelActions::~PanelActions() = default;

void PanelActions::load_properties() {
    skinner::ControlPanel::load_properties();
    // show_contact moves the selection to row 0, so the row is noted first. The contact is copied
    // because show_contact assigns contact_ from its argument, which would otherwise refer to
    // contact_ itself.
    const int row = list_.get_selected_row();
    const ContactEntry shown = contact_;
    show_contact(shown);
    // The same rows again: the one the user stood on stays selected.
    if (row >= 0 && row < list_.get_row_count()) list_.set_selected_row(row);
}

void PanelActions::follow_listed_name() {
    if (contact_.kind != kind_outlook && contact_.kind != kind_sim) return;
    const std::vector<ContactEntry>& entries = Document::instance()->entries;
    const auto listed = std::find_if(entries.begin(), entries.end(), [&](const ContactEntry& e) {
        return e.group == ContactEntry::contact && e.kind == contact_.kind && e.id == contact_.id;
    });
    if (listed == entries.end() || listed->display_name == contact_.display_name) return;
    contact_.display_name = listed->display_name;
    contact_.sort_key = listed->sort_key;
    title_.set_text(contact_.display_name);
}

// Returns a number only when there is no choice to make: a single filled phone field is handed
// back, while a mobile and a home number count 2 and give an empty string. MainForm dials the
// result on Talk without showing the panel.
std::wstring PanelActions::show_contact(const ContactEntry& entry) {
    contact_ = entry;
    list_.items().clear();
    title_.set_text(contact_.display_name);
    add_rows();
    list_.set_focus();
    list_.set_selected_row(0);
    list_.refresh();
    date_time_.set_text(contact_.date_time);

    std::wstring number;
    int numbers = 0;
    for (const std::wstring* field : {&contact_.mobile_phone, &contact_.business_phone, &contact_.business2_phone,
                                      &contact_.home_phone, &contact_.home2_phone, &contact_.radio_phone}) {
        if (field->empty()) continue;
        ++numbers;
        number = *field;
    }
    return numbers == 1 ? number : std::wstring();
}

void PanelActions::add_rows() {
    std::vector<ContactItem>& rows = list_.items();
    // Empty fields get no row, so the same position means different things for different contacts,
    // and execute_action has to go by the item's type.
    const auto add = [&rows](int type, const std::wstring& text, const skinner::Picture& icon) {
        if (!text.empty()) rows.emplace_back(type, text, icon);
    };
    const ContactEntry& e = contact_;
    add(ContactItem::call, e.mobile_phone, list_.mobile_phone);
    add(ContactItem::call, e.business_phone, list_.business_phone);
    add(ContactItem::call, e.business2_phone, list_.business_phone);
    add(ContactItem::call, e.home_phone, list_.home_phone);
    add(ContactItem::call, e.home2_phone, list_.home_phone);
    add(ContactItem::call, e.radio_phone, list_.radio_phone);
    add(ContactItem::sms, e.mobile_phone, list_.sms);
    add(ContactItem::email, e.email1, list_.mail);
    add(ContactItem::email, e.email2, list_.mail);
    add(ContactItem::email, e.email3, list_.mail);
    add(ContactItem::web, e.web_page, list_.web);
    // Only these two kinds have a store that edit_contact and delete_contact can reach.
    if (e.kind == kind_outlook || e.kind == kind_sim) {
        rows.emplace_back(ContactItem::edit, translate(e.kind == kind_outlook ? L"ManageContact" : L"EditContact"),
                          list_.edit);
        rows.emplace_back(ContactItem::erase, translate(L"DeleteContact"), list_.erase);
    }
}

void PanelActions::execute_action() {
    const int row = list_.get_selected_row();
    // An entry with no filled fields can leave the list without rows although show_contact
    // selected row 0, so the row is checked before use.
    if (row < 0 || row >= list_.get_row_count()) return;
    const ContactItem item = list_.items()[row];
    Document& document = *Document::instance();
    switch (item.type) {
    case ContactItem::email:
        send_mail(item.text);
        break;
    case ContactItem::call:
        document.contact_manager.make_call(item.text);
        break;
    case ContactItem::sms:
        os::launch_sms(item.text);
        break;
    case ContactItem::web:
        os::open_url(item.text);
        break;
    case ContactItem::edit:
        edit_contact();
        break;
    case ContactItem::erase:
        delete_contact();
        break;
    default:
        break;
    }
}

namespace {

// The language's key for the notice of an address with the fault.
const wchar_t* fault_text_key(MailAddressFault fault) {
    switch (fault) {
    case MailAddressFault::empty: return L"MailAddressEmpty";
    case MailAddressFault::leading_dash: return L"MailAddressDash";
    case MailAddressFault::quotation_mark: return L"MailAddressQuote";
    case MailAddressFault::control_character: return L"MailAddressControl";
    case MailAddressFault::blank: return L"MailAddressBlank";
    case MailAddressFault::none: break;
    }
    return L"";
}

}

void PanelActions::send_mail(const std::wstring& address) {
    // Blanks around an address are a slip of typing, not part of it.
    const std::wstring trimmed = trim_blanks(address);
    const MailAddressFault fault = mail_address_fault(trimmed);
    if (fault == MailAddressFault::none) os::launch_mail(mail_command_line(trimmed));
    else show_notice(get_form(), translate(L"MailRefusedTitle"), translate(fault_text_key(fault)));
}

void PanelActions::edit_contact() {
    // Anything but an Outlook entry is handled as a SIM contact, here and in delete_contact. That
    // holds because add_rows offers both rows for these two kinds only.
    if (contact_.kind == kind_outlook) {
        Document::instance()->contact_manager.show_contact(contact_.id);
        return;
    }
    FormEditSIM form(get_form(), get_properties(), contact_);
    form.do_modal();
}

void PanelActions::delete_contact() {
    Document& document = *Document::instance();
    FormMessage question(get_form(), &document.settings.dialogs_skin, translate(L"DeleteContactTitle"),
                         translate(L"DeleteContactText"), L"MessageYesNo");
    if (question.show_modal() != L"btnYes") return;
    const bool store = contact_.kind == kind_outlook;
    const bool deleted = store ? document.contact_manager.erase_contact(contact_.id)
                               : document.sim.remove_contact(contact_.id);
    // The list changes only when the source reports the deletion; a refusal
    // leaves the entry listed, and the user is told why.
    if (!deleted)
        show_notice(get_form(), translate(L"DeleteContactTitle"),
                    translate(store ? L"StoreDeleteFailedText" : L"SIMDeleteFailedText"));
}

MailAddressFault mail_address_fault(const std::wstring& address) {
    if (address.empty()) return MailAddressFault::empty;
    if (address[0] == L'-') return MailAddressFault::leading_dash;
    // The first offending character decides. Control characters are tested before blanks, so a tab
    // inside the address gives control_character although iswspace accepts it too.
    for (wchar_t c : address) {
        if (c == L'"') return MailAddressFault::quotation_mark;
        if (c < 0x20 || c == 0x7F) return MailAddressFault::control_character;
        if (std::iswspace(c)) return MailAddressFault::blank;
    }
    return MailAddressFault::none;
}

std::wstring trim_blanks(const std::wstring& text) {
    std::size_t first = 0, end = text.size();
    while (first < end && std::iswspace(text[first])) ++first;
    while (end > first && std::iswspace(text[end - 1])) --end;
    // Text made of blanks alone leaves first equal to end, so the result is empty and
    // mail_address_fault then reports it as such.
    return text.substr(first, end - first);
}

std::wstring mail_command_line(const std::wstring& address) {
    if (mail_address_fault(address) != MailAddressFault::none) return std::wstring();
    // Backslashes before the closing quotation mark would escape it.
    std::wstring quoted = L"\"mailto:" + address;
    // Doubles the trailing backslashes: for the address "a\" last stops at the letter, one
    // backslash follows it, and one more is appended. The prefix contains other characters, so
    // last is found even if the address is all backslashes.
    const std::size_t last = quoted.find_last_not_of(L'\\');
    quoted.append(quoted.size() - last - 1, L'\\');
    return quoted + L"\"";
}
