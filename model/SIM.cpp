#include "SIM.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <map>

#include "device/SimManager.h"
#include "liba/Active.h"
#include "liba/Event.h"
#include "liba/Mutex.h"
#include "liba/Stopwatch.h"
#include "liba/Text.h"
#include "liba/Thread.h"
#include "liba/Timer.h"
#include "os/Log.h"

using liba::operator<<;

namespace {

// A change the card did not answer for (busy, taken out) is tried again
// this often, from the message loop, until the card answers.
const double retry_seconds = 0.5;

// The log of a run of card reads, whose lines come without pause: the log
// switch is read once for the run, since each read of it is a call to the
// system.
class ReadLog {
public:
    ReadLog() : stream_(&os::log()) {}
    liba::TextOStream<wchar_t>& operator*() const { return *stream_; }

private:
    liba::TextOStream<wchar_t>* stream_;
};

}

class SIM::Impl : public liba::Thread, public CActive, private liba::Timer::Listener {
public:
    explicit Impl(SIM& owner);
    ~Impl() override;

    bool write_entry(const Contact& contact, std::uint32_t index);
    bool delete_entry(int id);
    // What a read of a place found.
    enum Read { found, empty, unreadable };
    Read read_entry(Contact& contact, int index, ReadLog& log);
    // False when the card gave no counts (busy, no card).
    bool get_status(std::uint32_t& used, std::uint32_t& total);
    // The card's entries; false when the card did not answer for every
    // place (busy, no card), so that what is missing cannot be taken as
    // deleted. What it did read is handed out all the same.
    bool read_card(std::vector<Contact>& entries);
    void read_all();
    std::vector<Contact>::iterator find_by_index(int index);

    int max_text_length = 0;
    int max_number_length = 0;
    bool lengths_known() const { return caps_read_; }

protected:
    int run() override;
    void RunL() override;
    void DoCancel() override { notify(); }

private:
    static void on_notify(std::uint32_t code, const void* data, std::uint32_t size, void* param);
    void read_caps();
    void ask_lengths_again();
    // A report as it arrives: applied when the card answers, else kept and
    // tried again.
    void process(int index);
    // One reported index, or -1 for a report that did not say which; false
    // when the card did not answer, and nothing was changed that it did
    // not show.
    bool handle_report(int index);
    bool apply_differences();
    void added(const Contact& contact);
    void retry_later(int index);
    void on_timer(liba::Timer& timer) override;

    SIM& owner_;
    device::SimHandle handle_ = nullptr;
    std::vector<int> queue_;
    liba::Mutex lock_;
    liba::Event event_;
    // The card's lengths and places as its capabilities give them, asked
    // again once the card answers when it did not at first. Without them
    // the places are 0 to the number of places, which covers cards
    // counting from 0 and from 1.
    bool caps_read_ = false;
    bool index_range_known_ = false;
    int min_index_ = 0;
    int max_index_ = 0;
    // Reports the card did not answer for, in the order they were tried:
    // tried again from the timer, without holding up the message loop.
    std::vector<int> unanswered_;
    liba::Timer retry_{this};

    // A number as the card holds it: an international one may lack the "+"
    // that it is shown and dialled with.
    struct HeldNumber {
        std::wstring digits;
        std::uint32_t address_type = device::sim_address_national;
        std::uint32_t numbering_plan = device::sim_numbering_telephone;

        // As a phone takes a number typed on it.
        static HeldNumber dialled(const std::wstring& number);
        std::wstring shown() const;
    };
    // The numbers of the places last read, so that an entry whose number
    // was not changed is written back with the card's own number, type and
    // plan.
    std::map<int, HeldNumber> held_numbers_;
    std::wstring hold_number(int index, const device::SimPhonebookEntry& entry);
    HeldNumber number_to_write(const std::wstring& number, std::uint32_t index) const;
};

SIM::Impl::Impl(SIM& owner) : owner_(owner) {
    event_.reset();
    start();
    set_active();
    const device::SimResult result = device::sim_initialize(device::sim_init_notifications, &Impl::on_notify, this,
                                                            &handle_);
    if (result != device::sim_ok) {
        handle_ = nullptr;
        os::log() << L"SimInitialize failed error=" << static_cast<int>(result) << L"\n";
        return;
    }
    os::log() << L"SimInitialize success\n";
    read_caps();
    read_all();
}

void SIM::Impl::read_caps() {
    device::SimCaps caps{};
    caps.size = sizeof caps;
    const device::SimResult result = device::sim_get_dev_caps(handle_, device::sim_caps_phonebook, &caps);
    max_text_length = static_cast<int>(caps.max_text_length);
    max_number_length = static_cast<int>(caps.max_address_length);
    caps_read_ = result == device::sim_ok;
    index_range_known_ = caps_read_ && caps.max_index >= caps.min_index;
    if (index_range_known_) {
        min_index_ = caps.min_index;
        max_index_ = caps.max_index;
    }
    os::log() << L"SimGetDevCaps finish nl=" << max_text_length << L" pl=" << max_number_length
              << L" error=" << static_cast<int>(result) << L"\n";
}

// Lengths the card did not tell at first reach the listener once it does.
void SIM::Impl::ask_lengths_again() {
    read_caps();
    if (caps_read_) owner_.listener.on_sim_lengths_known(owner_);
}

SIM::Impl::~Impl() {
    stop();
    event_.set();
    cancel();
    wait();
    // The shutdown waits for a callback that may be waiting for the lock:
    // only taking the handle is done under it.
    device::SimHandle handle = nullptr;
    {
        liba::Lock hold(lock_);
        std::swap(handle, handle_);
    }
    if (handle) device::sim_deinitialize(handle);
}

void SIM::Impl::on_notify(std::uint32_t code, const void* data, std::uint32_t size, void* param) {
    if (code != device::sim_notice_entry_stored && code != device::sim_notice_entry_deleted) return;
    if (!data || size < sizeof(device::SimPhonebookChange)) return;
    const auto* change = static_cast<const device::SimPhonebookChange*>(data);
    Impl& self = *static_cast<Impl*>(param);
    const int index = static_cast<int>(change->index);
    os::log() << L"dwDataSize=" << static_cast<int>(size) << L"dwNotifyCode=" << static_cast<int>(code)
              << L" entry=" << index << L" dwStorage=" << static_cast<int>(change->storage) << L"\n";
    liba::Lock hold(self.lock_);
    self.queue_.push_back(index);
    self.event_.set();
}

int SIM::Impl::run() {
    for (;;) {
        event_.wait();
        event_.reset();
        if (is_stopping()) return 0;
        notify();
    }
}

void SIM::Impl::RunL() {
    // The lock only for taking the queue: reading the card and telling the
    // listener must not hold up the SIM Manager's thread.
    std::vector<int> taken;
    {
        liba::Lock hold(lock_);
        taken.swap(queue_);
    }
    for (auto index = taken.rbegin(); index != taken.rend(); ++index) {
        os::log() << L"SIM::Impl::RunL entry=" << *index << L"\n";
        process(*index);
    }
    set_active();
}

void SIM::Impl::process(int index) {
    // A fresh report of the same place, or a second one without index,
    // replaces the one kept.
    std::erase(unanswered_, index);
    if (!handle_report(index)) {
        retry_later(index);
    } else if (index == -1) {
        // The whole card was compared: nothing kept is left to apply.
        unanswered_.clear();
    }
}

void SIM::Impl::retry_later(int index) {
    unanswered_.push_back(index);
    if (!retry_.is_running()) retry_.start(retry_seconds);
}

void SIM::Impl::on_timer(liba::Timer&) {
    std::vector<int> waiting;
    waiting.swap(unanswered_);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        os::log() << L"SIM::Impl::on_timer entry=" << waiting[i] << L"\n";
        if (handle_report(waiting[i])) continue;
        // The card still does not answer: the rest wait for the next try.
        unanswered_.insert(unanswered_.end(), waiting.begin() + static_cast<std::ptrdiff_t>(i), waiting.end());
        break;
    }
    if (!unanswered_.empty()) retry_.start(retry_seconds);
}

bool SIM::Impl::handle_report(int index) {
    if (index == -1) return apply_differences();
    Contact contact;
    ReadLog log;
    const Read read = read_entry(contact, index, log);
    if (read == found) {
        auto known = find_by_index(index);
        if (known == owner_.contacts.end()) {
            os::log() << L"Adding Contact\n";
            added(contact);
        } else {
            os::log() << L"Editing Contact\n";
            *known = contact;
            owner_.listener.on_sim_contact_changed(owner_, contact);
        }
    } else if (read == empty) {
        owner_.listener.on_sim_contact_removed(owner_, index + sim_id_base);
        auto known = find_by_index(index);
        if (known != owner_.contacts.end()) {
            os::log() << L"Removing Contact\n";
            owner_.contacts.erase(known);
        }
    } else {
        // Busy or taken out: the entry stays as it was known.
        os::log() << L"SIM::Impl entry " << index << L" kept: the card did not answer\n";
        return false;
    }
    return true;
}

// A report that names no entry: the whole card is read again and every
// difference reported; entries are taken as deleted only when the card
// answered for every place.
bool SIM::Impl::apply_differences() {
    std::vector<Contact> card;
    const bool whole = read_card(card);
    for (const Contact& entry : card) {
        auto known = std::find_if(owner_.contacts.begin(), owner_.contacts.end(),
                                  [&](const Contact& c) { return c.id == entry.id; });
        if (known == owner_.contacts.end()) {
            os::log() << L"SIM::Impl::RunL we guess that the contact added was " << entry.id - sim_id_base << L"\n";
            added(entry);
        } else if (known->firstname != entry.firstname || known->mobile_phone != entry.mobile_phone) {
            *known = entry;
            owner_.listener.on_sim_contact_changed(owner_, entry);
        }
    }
    if (!whole) return false;
    std::vector<int> gone;
    for (const Contact& known : owner_.contacts) {
        if (std::none_of(card.begin(), card.end(), [&](const Contact& c) { return c.id == known.id; }))
            gone.push_back(known.id);
    }
    for (int id : gone) {
        std::erase_if(owner_.contacts, [&](const Contact& c) { return c.id == id; });
        owner_.listener.on_sim_contact_removed(owner_, id);
    }
    return true;
}

void SIM::Impl::added(const Contact& contact) {
    owner_.contacts.push_back(contact);
    owner_.listener.on_sim_contact_added(owner_, contact);
}

bool SIM::Impl::get_status(std::uint32_t& used, std::uint32_t& total) {
    used = 0;
    total = 0;
    const device::SimResult result = device::sim_get_phonebook_status(handle_, device::sim_storage, &used, &total);
    if (result == device::sim_busy) {
        os::log() << L"SimGetPhonebookStatus busy, asking again later\n";
    } else {
        os::log() << L"SimGetPhonebookStatus finish error=" << static_cast<int>(result) << L" used="
                  << static_cast<int>(used) << L" total=" << static_cast<int>(total) << L"\n";
    }
    if (result == device::sim_ok) return true;
    used = total = 0;
    return false;
}

bool SIM::Impl::read_card(std::vector<Contact>& entries) {
    std::uint32_t used = 0, total = 0;
    if (!get_status(used, total)) return false;
    if (!caps_read_) ask_lengths_again();
    if (total == 0) return true;
    const int first = index_range_known_ ? min_index_ : 0;
    const int last = index_range_known_ ? max_index_ : static_cast<int>(total);
    std::uint32_t read = 0;
    entries.reserve(entries.size() + used);
    ReadLog log;
    for (int index = first; index <= last && read < used; ++index) {
        Contact contact;
        const Read result = read_entry(contact, index, log);
        if (result == found) {
            entries.push_back(std::move(contact));
            ++read;
        } else if (result == unreadable) {
            // The card stopped answering: the places behind are unseen.
            return false;
        }
    }
    return true;
}

// A card that does not answer at start-up holds nothing back: what it
// shows later reaches the listener as added entries.
void SIM::Impl::read_all() {
    liba::Stopwatch stopwatch;
    if (!read_card(owner_.contacts)) retry_later(-1);
    os::log() << L"Elapsed: " << stopwatch.elapsed() << L"\n";
}

SIM::Impl::Read SIM::Impl::read_entry(Contact& contact, int index, ReadLog& log) {
    contact.id = index + sim_id_base;
    device::SimPhonebookEntry entry{};
    entry.size = sizeof entry;
    const device::SimResult result =
        device::sim_read_phonebook_entry(handle_, device::sim_storage, static_cast<std::uint32_t>(index), &entry);
    if (result != device::sim_ok) {
        *log << L"SimReadPhonebookEntry error=" << static_cast<int>(result) << L"\n";
        // Only a place the card says is empty (or does not have) holds no entry.
        if (result != device::sim_not_found && result != device::sim_out_of_range) return unreadable;
        held_numbers_.erase(index);
        return empty;
    }
    contact.mobile_phone = hold_number(index, entry);
    contact.firstname.assign(entry.text, wcsnlen(entry.text, 256));
    *log << L"Address {" << contact.mobile_phone << L"}" << L"Text {" << contact.firstname << L"}\n";
    return found;
}

SIM::Impl::HeldNumber SIM::Impl::HeldNumber::dialled(const std::wstring& number) {
    HeldNumber held{number};
    if (!number.empty() && number[0] == L'+') held.address_type = device::sim_address_international;
    return held;
}

std::wstring SIM::Impl::HeldNumber::shown() const {
    if (address_type == device::sim_address_international && !digits.empty() && digits[0] != L'+')
        return L"+" + digits;
    return digits;
}

std::wstring SIM::Impl::hold_number(int index, const device::SimPhonebookEntry& entry) {
    HeldNumber& held = held_numbers_[index];
    held.digits.assign(entry.address, wcsnlen(entry.address, 256));
    held.address_type = entry.address_type;
    held.numbering_plan = entry.numbering_plan;
    return held.shown();
}

SIM::Impl::HeldNumber SIM::Impl::number_to_write(const std::wstring& number, std::uint32_t index) const {
    if (index != device::sim_first_free) {
        auto held = held_numbers_.find(static_cast<int>(index));
        if (held != held_numbers_.end() && held->second.shown() == number) return held->second;
    }
    return HeldNumber::dialled(number);
}

bool SIM::Impl::write_entry(const Contact& contact, std::uint32_t index) {
    const HeldNumber number = number_to_write(contact.mobile_phone, index);
    device::SimPhonebookEntry entry{};
    entry.size = sizeof entry;
    // The card replaces the whole entry: every field is sent.
    entry.params = device::sim_entry_all;
    // At most 255 characters: the terminating zero always fits.
    wcsncpy(entry.address, number.digits.substr(0, 255).c_str(), 255);
    wcsncpy(entry.text, contact.firstname.substr(0, 255).c_str(), 255);
    entry.address_type = number.address_type;
    entry.numbering_plan = number.numbering_plan;
    const device::SimResult result =
        handle_ ? device::sim_write_phonebook_entry(handle_, device::sim_storage, index, &entry) : device::sim_failed;
    os::log() << L"SimWritePhonebookEntry finish error=" << static_cast<int>(result) << L"\n";
    return result == device::sim_ok;
}

bool SIM::Impl::delete_entry(int id) {
    const device::SimResult result =
        handle_ ? device::sim_delete_phonebook_entry(handle_, device::sim_storage, static_cast<std::uint32_t>(id - sim_id_base))
                : device::sim_failed;
    os::log() << L"SimDeletePhonebookEntry finish error=" << static_cast<int>(result) << L"\n";
    return result == device::sim_ok;
}

std::vector<Contact>::iterator SIM::Impl::find_by_index(int index) {
    return std::find_if(owner_.contacts.begin(), owner_.contacts.end(),
                        [&](const Contact& c) { return c.id == index + sim_id_base; });
}

SIM::SIM(Listener& listener) : listener(listener), impl_(std::make_unique<Impl>(*this)) {}

SIM::~SIM() { impl_.reset(); }

int SIM::max_name_length() const { return impl_->max_text_length; }

int SIM::max_number_length() const { return impl_->max_number_length; }

bool SIM::lengths_known() const { return impl_->lengths_known(); }

int SIM::add_contact(const Contact& contact) { return impl_->write_entry(contact, device::sim_first_free) ? 0 : -1; }

bool SIM::change_contact(const Contact& contact) {
    return impl_->write_entry(contact, static_cast<std::uint32_t>(contact.id - sim_id_base));
}

bool SIM::remove_contact(int id) { return impl_->delete_entry(id); }
