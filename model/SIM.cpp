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
#include "RetryLog.h"

using liba::operator<<;

namespace {

// A change the card did not answer for (busy, taken out) is tried again
// from the message loop, first after half a second, then after twice as
// long each time up to half a minute: a card that never answers costs
// little, and one put in is still noticed within that bound. A report of
// the card, or an answer, starts again from the first.
const double first_retry_seconds = 0.5;
const double last_retry_seconds = 30;

// The log of a run of card reads, whose lines come without pause: the log
// switch is read once for the run, since each read of it is a call to the
// system.
class ReadLog {
public:
    explicit ReadLog(liba::TextOStream<wchar_t>& stream) : stream_(&stream) {}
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
    // How far a read of the whole card got.
    enum CardRead {
        // Every entry the card says it holds.
        card_whole,
        // The card answered, but fewer entries were found than it says it
        // holds (places it did not tell).
        card_short,
        // The card stopped answering (busy, no card).
        card_silent,
    };
    // The card's entries, appended. Only a whole read may take what is
    // missing as deleted; what was read is handed out all the same.
    CardRead read_card(std::vector<Contact>& entries);
    void read_all();
    std::vector<Contact>::iterator find_by_index(int index);

    int max_text_length = 0;
    int max_number_length = 0;
    bool lengths_known() const { return lengths_known_; }
    std::size_t written_length(const std::wstring& number, std::uint32_t index) const {
        return number_to_write(number, index).digits.size();
    }

protected:
    int run() override;
    void RunL() override;
    void DoCancel() override { notify(); }

private:
    static void on_notify(std::uint32_t code, const void* data, std::uint32_t size, void* param);
    void read_caps();
    void ask_lengths_again();
    CardRead read_places(std::vector<Contact>& entries, std::uint32_t used, std::uint32_t total);
    // The card did not answer: once it does, its places are asked again,
    // since another card may be in by then.
    void card_went_silent() { caps_read_ = false; }
    // A report as it arrives: applied when the card answers, else kept and
    // tried again.
    void process(int index);
    // A report of one place, or -1 for one that did not say which. Only
    // card_silent leaves it to be tried again; nothing was changed then
    // that the card did not show.
    CardRead handle_report(int index);
    CardRead apply_differences();
    void added(const Contact& contact);
    // Tries the unanswered reports again later: soon after an answer or a
    // report of the card, else after twice the last wait.
    void schedule_retry(bool card_spoke);
    void on_timer(liba::Timer& timer) override;
    // Where the user-interface thread's lines go: while the timer tries
    // again, to the log of the tries.
    liba::TextOStream<wchar_t>& log();

    SIM& owner_;
    device::SimHandle handle_ = nullptr;
    std::vector<int> queue_;
    liba::Mutex lock_;
    liba::Event event_;
    // The card's lengths and places as its capabilities give them, asked
    // again when the card answers after it did not, reports a place outside
    // them, or holds more entries than they showed. Without them the places
    // are 0 to the number of places, which covers cards counting from 0
    // and from 1.
    bool caps_read_ = false;
    bool index_range_known_ = false;
    int min_index_ = 0;
    int max_index_ = 0;
    // Reports the card did not answer for, in the order they were tried:
    // tried again from the timer, without holding up the message loop.
    std::vector<int> unanswered_;
    liba::Timer retry_{this};
    double retry_seconds_ = first_retry_seconds;
    RetryLog retry_log_{L"SIM::Impl::on_timer"};
    bool trying_ = false;
    // Lengths once told stay: a card that stops answering has not changed
    // them, and the entry form keeps its limits meanwhile.
    bool lengths_known_ = false;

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
    caps_read_ = result == device::sim_ok;
    if (caps_read_) {
        max_text_length = static_cast<int>(caps.max_text_length);
        max_number_length = static_cast<int>(caps.max_address_length);
        lengths_known_ = true;
    }
    index_range_known_ = caps_read_ && caps.max_index >= caps.min_index;
    if (index_range_known_) {
        min_index_ = caps.min_index;
        max_index_ = caps.max_index;
    }
    os::log() << L"SimGetDevCaps finish nl=" << max_text_length << L" pl=" << max_number_length
              << L" error=" << static_cast<int>(result) << L"\n";
}

// Lengths the card did not tell at first, or tells anew, reach the
// listener once it does.
void SIM::Impl::ask_lengths_again() {
    const bool known = lengths_known_;
    const int name = max_text_length, number = max_number_length;
    read_caps();
    if (lengths_known_ && (!known || name != max_text_length || number != max_number_length))
        owner_.listener.on_sim_lengths_known(owner_);
}

SIM::Impl::~Impl() {
    retry_log_.end_run(os::log());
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
    if (taken.empty()) {
        set_active();
        return;
    }
    retry_log_.end_run(os::log());
    for (auto index = taken.rbegin(); index != taken.rend(); ++index) {
        os::log() << L"SIM::Impl::RunL entry=" << *index << L"\n";
        process(*index);
    }
    schedule_retry(true);
    set_active();
}

void SIM::Impl::process(int index) {
    // A fresh report of the same place, or a second one without index,
    // replaces the one kept.
    std::erase(unanswered_, index);
    const CardRead read = handle_report(index);
    if (read == card_silent) {
        unanswered_.push_back(index);
    } else if (index == -1 && read == card_whole) {
        // The whole card was compared: nothing kept is left to apply.
        unanswered_.clear();
    }
}

void SIM::Impl::schedule_retry(bool card_spoke) {
    retry_seconds_ = card_spoke ? first_retry_seconds : std::min(retry_seconds_ * 2, last_retry_seconds);
    if (unanswered_.empty()) retry_.stop();
    else retry_.start(retry_seconds_);
}

void SIM::Impl::on_timer(liba::Timer&) {
    std::vector<int> waiting;
    waiting.swap(unanswered_);
    bool answered = false;
    retry_log_.begin_try(os::log());
    trying_ = true;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        log() << L"SIM::Impl::on_timer entry=" << waiting[i] << L"\n";
        const CardRead read = handle_report(waiting[i]);
        if (read == card_silent) {
            // The card still does not answer: the rest wait for the next try.
            unanswered_.insert(unanswered_.end(), waiting.begin() + static_cast<std::ptrdiff_t>(i), waiting.end());
            break;
        }
        answered = true;
        // The whole card was compared: the rest is answered too.
        if (waiting[i] == -1 && read == card_whole) break;
    }
    trying_ = false;
    retry_log_.end_try();
    schedule_retry(answered);
}

liba::TextOStream<wchar_t>& SIM::Impl::log() {
    if (trying_) return retry_log_;
    return os::log();
}

SIM::Impl::CardRead SIM::Impl::handle_report(int index) {
    if (index == -1) return apply_differences();
    // A place outside those the card told: its places have changed.
    if (index_range_known_ && (index < min_index_ || index > max_index_)) caps_read_ = false;
    Contact contact;
    ReadLog read_log(log());
    const Read read = read_entry(contact, index, read_log);
    if (read == found) {
        auto known = find_by_index(index);
        if (known == owner_.contacts.end()) {
            log() << L"Adding Contact\n";
            added(contact);
        } else {
            log() << L"Editing Contact\n";
            *known = contact;
            owner_.listener.on_sim_contact_changed(owner_, contact);
        }
    } else if (read == empty) {
        owner_.listener.on_sim_contact_removed(owner_, index + sim_id_base);
        auto known = find_by_index(index);
        if (known != owner_.contacts.end()) {
            log() << L"Removing Contact\n";
            owner_.contacts.erase(known);
        }
    } else {
        // Busy or taken out: the entry stays as it was known.
        log() << L"SIM::Impl entry " << index << L" kept: the card did not answer\n";
        card_went_silent();
        return card_silent;
    }
    return card_whole;
}

// A report that names no entry: the whole card is read again and every
// difference reported; entries are taken as deleted only when the read
// found every entry the card says it holds.
SIM::Impl::CardRead SIM::Impl::apply_differences() {
    std::vector<Contact> card;
    const CardRead read = read_card(card);
    for (const Contact& entry : card) {
        auto known = std::find_if(owner_.contacts.begin(), owner_.contacts.end(),
                                  [&](const Contact& c) { return c.id == entry.id; });
        if (known == owner_.contacts.end()) {
            log() << L"SIM::Impl::RunL we guess that the contact added was " << entry.id - sim_id_base << L"\n";
            added(entry);
        } else if (known->firstname != entry.firstname || known->mobile_phone != entry.mobile_phone) {
            *known = entry;
            owner_.listener.on_sim_contact_changed(owner_, entry);
        }
    }
    if (read != card_whole) return read;
    std::vector<int> gone;
    for (const Contact& known : owner_.contacts) {
        if (std::none_of(card.begin(), card.end(), [&](const Contact& c) { return c.id == known.id; }))
            gone.push_back(known.id);
    }
    for (int id : gone) {
        std::erase_if(owner_.contacts, [&](const Contact& c) { return c.id == id; });
        owner_.listener.on_sim_contact_removed(owner_, id);
    }
    return card_whole;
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
        log() << L"SimGetPhonebookStatus busy, asking again later\n";
    } else {
        log() << L"SimGetPhonebookStatus finish error=" << static_cast<int>(result) << L" used="
              << static_cast<int>(used) << L" total=" << static_cast<int>(total) << L"\n";
    }
    if (result == device::sim_ok) return true;
    used = total = 0;
    card_went_silent();
    return false;
}

SIM::Impl::CardRead SIM::Impl::read_card(std::vector<Contact>& entries) {
    std::uint32_t used = 0, total = 0;
    if (!get_status(used, total)) return card_silent;
    const bool places_asked = !caps_read_;
    if (!caps_read_) ask_lengths_again();
    if (total == 0) return card_whole;
    const std::size_t before = entries.size();
    CardRead read = read_places(entries, used, total);
    if (read == card_short && !places_asked) {
        // The card's places may have grown since they were asked.
        const bool known = index_range_known_;
        const int first = min_index_, last = max_index_;
        ask_lengths_again();
        if (index_range_known_ != known || min_index_ != first || max_index_ != last) {
            entries.resize(before);
            read = read_places(entries, used, total);
        }
    }
    return read;
}

SIM::Impl::CardRead SIM::Impl::read_places(std::vector<Contact>& entries, std::uint32_t used, std::uint32_t total) {
    const int first = index_range_known_ ? min_index_ : 0;
    const int last = index_range_known_ ? max_index_ : static_cast<int>(total);
    std::uint32_t read = 0;
    entries.reserve(entries.size() + used);
    ReadLog read_log(log());
    for (int index = first; index <= last && read < used; ++index) {
        Contact contact;
        const Read result = read_entry(contact, index, read_log);
        if (result == found) {
            entries.push_back(std::move(contact));
            ++read;
        } else if (result == unreadable) {
            // The card stopped answering: the places behind are unseen.
            card_went_silent();
            return card_silent;
        }
    }
    return read < used ? card_short : card_whole;
}

// A card that does not answer at start-up holds nothing back: what it
// shows later reaches the listener as added entries.
void SIM::Impl::read_all() {
    liba::Stopwatch stopwatch;
    if (read_card(owner_.contacts) == card_silent) {
        unanswered_.push_back(-1);
        schedule_retry(true);
    }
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

int SIM::written_number_length(const Contact& contact) const {
    const std::uint32_t index =
        contact.id == -1 ? device::sim_first_free : static_cast<std::uint32_t>(contact.id - sim_id_base);
    return static_cast<int>(impl_->written_length(contact.mobile_phone, index));
}

int SIM::add_contact(const Contact& contact) { return impl_->write_entry(contact, device::sim_first_free) ? 0 : -1; }

bool SIM::change_contact(const Contact& contact) {
    return impl_->write_entry(contact, static_cast<std::uint32_t>(contact.id - sim_id_base));
}

bool SIM::remove_contact(int id) { return impl_->delete_entry(id); }
