#pragma once

#include <string>

#include "ContactEntry.h"
#include "actions/ActionsGrid.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/controls/ControlPanel.h"

namespace skinner {
class Form;
}

// The panel laid over the list for one entry: its name, for a call its date
// and time, and a row for each thing that can be done with it: call each
// number, an SMS to the mobile number, each e-mail address, the web page,
// and for contacts of the store or the SIM edit and delete.
class PanelActions : public skinner::ControlPanel {
public:
    explicit PanelActions(skinner::Form* form, const std::wstring& id = L"Actions");
    ~PanelActions() override;

    // Fills the panel for the entry. Its phone number when exactly one of
    // its six phone fields is set, else empty.
    std::wstring show_contact(const ContactEntry& entry);
    // Carries out the selected row.
    void execute_action();
    // The rows take the new translations and icons; the selected row stays.
    void load_properties() override;
    // After a change of the list: the title takes the name the list now
    // gives the shown contact, which a language or name order change
    // names anew.
    void follow_listed_name();

    const ContactEntry& get_contact() const { return contact_; }
    ActionsGrid& get_list() { return list_; }

private:
    void add_rows();
    // Starts the messaging program for the address, or tells why not.
    void send_mail(const std::wstring& address);
    void edit_contact();
    void delete_contact();

    ActionsGrid list_;
    ContactEntry contact_;
    skinner::ControlFrame date_time_;
    skinner::ControlFrame title_;
};

// Why an address cannot go to the messaging program: there is none, or it
// could pass the program more than the one address.
enum class MailAddressFault { none, empty, leading_dash, quotation_mark, control_character, blank };
MailAddressFault mail_address_fault(const std::wstring& address);

// The text without the blanks (and line breaks) around it.
std::wstring trim_blanks(const std::wstring& text);

// The messaging program's command line for an e-mail to the address, the
// address quoted as one argument; empty for an address with a fault.
std::wstring mail_command_line(const std::wstring& address);
