// The device tool: changes the simulated device's contacts store, SIM card
// and call log from outside the program, as other programs and the network
// would, reads its journal, and presses the phone's keys and taps its screen
// on the running finder. The device is the one TELVARO_DEVICE names.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "device/ContactsStore.h"
#include "device/Journal.h"
#include "device/Phone.h"
#include "device/SimCard.h"
#include "device/SimManager.h"
#include "device/Utf8.h"
#include "FinderKeys.h"

namespace {

const char usage[] =
    "usage: telvaro-device COMMAND ...\n"
    "  contact add PROPERTY=TEXT...       a new contact; prints its object id\n"
    "  contact change OID PROPERTY=TEXT...\n"
    "  contact delete OID\n"
    "  contact import N                   N made-up contacts\n"
    "  store absent|present\n"
    "  store refuse|accept PROPERTY       writes of the property fail, or work again\n"
    "  sim set INDEX NUMBER [TEXT]\n"
    "  sim clear INDEX\n"
    "  sim import N                       N made-up entries in the first free places,\n"
    "                                     none when fewer are free\n"
    "  sim busy N                         the next N status queries and reads answer busy\n"
    "  sim absent|present\n"
    "  sim full on|off\n"
    "  sim unindexed on|off               changes are reported without their index\n"
    "  sim places FIRST COUNT             the card's index range\n"
    "  call add \"YYYY-MM-DD hh:mm:ss\" missed|incoming|outgoing|N NUMBER [NAME]   (UTC)\n"
    "  call clear\n"
    "  phone absent|present\n"
    "  journal                            prints the device's journal\n"
    "  finder wait SECONDS                waits for the running finder's window\n"
    "  press KEY...                       presses the phone's keys on the running finder:\n"
    "                                     0-9 * # left-soft right-soft talk end back\n"
    "                                     left right up down enter, text:WORD,\n"
    "                                     tap:N (button N of the finder's menu bar, from 0),\n"
    "                                     down:KEY and up:KEY (pressed and released apart), or\n"
    "                                     hold:KEY:MS (held MS ms, repeating every 33 ms)\n"
    "  tap X Y                            the stylus pressed and lifted at that point of\n"
    "                                     the screen, on the finder's window there\n"
    "PROPERTY is one of FirstName LastName CompanyName MobileTelephoneNumber\n"
    "BusinessTelephoneNumber Business2TelephoneNumber HomeTelephoneNumber\n"
    "Home2TelephoneNumber RadioTelephoneNumber Email1Address Email2Address\n"
    "Email3Address WebPage.\n";

// Returns 1 so that a caller can report and leave in one statement; 1 keeps wmain from printing
// the usage as well.
int fail(const std::wstring& message) {
    std::fprintf(stderr, "telvaro-device: %s\n", device::to_utf8(message).c_str());
    return 1;
}

// Takes decimal text only as a whole: "12" gives 12, while "12x" and empty text are refused and
// leave value as it was. "-3" passes, so callers check the range themselves. Digits beyond the
// range of long are clamped by wcstol.
bool number(const std::wstring& text, int& value) {
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    long parsed = std::wcstol(text.c_str(), &end, 10);
    if (*end) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool switch_of(const std::wstring& text, bool& on) {
    if (text == L"on") on = true;
    else if (text == L"off") on = false;
    else return false;
    return true;
}

// Sets PROPERTY=TEXT pairs and saves: the store posts its notification.
int write_contact(device::PimContact* contact, const std::vector<std::wstring>& pairs) {
    // A pair without "=" or a refused property leaves before save is reached, so the pairs ahead
    // of it are not saved either.
    for (const std::wstring& pair : pairs) {
        // The first "=" divides the pair, so the text may hold more of them: "WebPage=a?b=c" sets
        // WebPage to "a?b=c". Nothing behind it sets an empty text.
        std::size_t at = pair.find(L'=');
        if (at == std::wstring::npos) return fail(L"not PROPERTY=TEXT: " + pair);
        const std::wstring name = pair.substr(0, at);
        if (device::PimResult result = contact->put_property(name.c_str(), pair.substr(at + 1).c_str()))
            return fail(L"cannot set " + name + L" (" + std::to_wstring(result) + L")");
    }
    if (contact->save() != device::pim_ok) return fail(L"the store did not save the contact");
    std::int32_t oid = 0;
    contact->get_oid(&oid);
    std::printf("%d\n", oid);
    return 0;
}

// The variable oid serves twice: as the number of contacts for import, which needs no application
// object, and as the object id for change and delete.
int contact_command(const std::vector<std::wstring>& args) {
    int oid = 0;
    if (args.size() == 3 && args[1] == L"import" && number(args[2], oid) && oid > 0) {
        std::int32_t first = device::import_made_up_contacts(oid);
        if (!first) return fail(L"the store is absent");
        std::printf("%d\n", first);
        return 0;
    }
    device::PimApplication* application = nullptr;
    if (device::create_pim_application(&application) != device::pim_ok) return fail(L"the store is absent");
    application->logon(nullptr);
    device::PimContact* contact = nullptr;
    // Stays 2 when no branch below knows the verb; the function still runs to its end, so the
    // application is logged off and released before the usage is shown.
    int result = 2;
    if (args.size() >= 2 && args[1] == L"add") {
        if (application->create_item(device::pim_item_contact, &contact) == device::pim_ok)
            result = write_contact(contact, {args.begin() + 2, args.end()});
    } else if (args.size() >= 3 && (args[1] == L"change" || args[1] == L"delete") && number(args[2], oid)) {
        if (application->get_item_from_oid(oid, &contact) != device::pim_ok) {
            result = fail(L"no contact " + args[2]);
        } else if (args[1] == L"change") {
            result = write_contact(contact, {args.begin() + 3, args.end()});
        } else {
            result = contact->remove() == device::pim_ok ? 0 : fail(L"the store did not delete the contact");
        }
    }
    // Null when no contact was made or fetched. It is released before the application it came
    // from.
    if (contact) contact->release();
    application->logoff();
    application->release();
    return result;
}

int store_command(const std::vector<std::wstring>& args) {
    if (args.size() == 2 && (args[1] == L"absent" || args[1] == L"present"))
        return device::set_store_present(args[1] == L"present") ? 0 : fail(L"cannot write the store");
    // The condition lets in just the two words, so comparing with one of them is enough to tell
    // which was given.
    if (args.size() == 3 && (args[1] == L"refuse" || args[1] == L"accept"))
        return device::set_store_refuses(args[2], args[1] == L"refuse") ? 0 : fail(L"no property " + args[2]);
    return 2;
}

int sim_command(const std::vector<std::wstring>& args) {
    int a = 0, b = 0;
    bool on = false;
    const std::wstring verb = args.size() >= 2 ? args[1] : L"";
    if (verb == L"set" && (args.size() == 4 || args.size() == 5) && number(args[2], a)) {
        const std::wstring text = args.size() == 5 ? args[4] : L"";
        return device::change_sim_card([&](device::SimCard& card) {
            if (!card.in_range(a)) return fail(L"no place " + args[2] + L" on the card");
            card.entries[a] = device::SimCard::Entry::dialled(args[3], text);
            card.report(true, a);
            return 0;
        });
    }
    if (verb == L"clear" && args.size() == 3 && number(args[2], a)) {
        return device::change_sim_card([&](device::SimCard& card) {
            if (!card.entries.erase(a)) return fail(L"place " + args[2] + L" is empty");
            card.report(false, a);
            return 0;
        });
    }
    if (verb == L"import" && args.size() == 3 && number(args[2], a) && a > 0) {
        return device::change_sim_card([&](device::SimCard& card) {
            // All or nothing, so that a failure leaves the card as it was.
            const int room = card.full ? 0 : card.free_places();
            if (room < a)
                return fail(L"the card is full: room for " + std::to_wstring(room) + L" of " + args[2] +
                            L" entries, none imported");
            for (int i = 0; i < a; ++i) {
                const int place = card.first_free();
                card.entries[place] = device::SimCard::Entry::dialled(L"+4917" + std::to_wstring(5000000 + place),
                                                                      L"SIM " + std::to_wstring(place));
                card.report(true, place);
            }
            return 0;
        });
    }
    if (verb == L"busy" && args.size() == 3 && number(args[2], a) && a >= 0)
        return device::change_sim_card([&](device::SimCard& card) { return card.busy = a, 0; });
    if ((verb == L"absent" || verb == L"present") && args.size() == 2)
        return device::change_sim_card([&](device::SimCard& card) { return card.present = verb == L"present", 0; });
    if (verb == L"full" && args.size() == 3 && switch_of(args[2], on))
        return device::change_sim_card([&](device::SimCard& card) { return card.full = on, 0; });
    if (verb == L"unindexed" && args.size() == 3 && switch_of(args[2], on))
        return device::change_sim_card([&](device::SimCard& card) { return card.unindexed = on, 0; });
    if (verb == L"places" && args.size() == 4 && number(args[2], a) && number(args[3], b) && a >= 0 && b > 0)
        return device::change_sim_card([&](device::SimCard& card) {
            card.first_index = a;
            card.places = b;
            return 0;
        });
    return 2;
}

int call_command(const std::vector<std::wstring>& args) {
    if (args.size() == 2 && args[1] == L"clear") {
        // Held over both load and save; otherwise a call that another process logs between them
        // would be overwritten.
        device::StateLock lock;
        device::PhoneState state = device::PhoneState::load();
        state.calls.clear();
        return state.save() ? 0 : fail(L"cannot write the call log");
    }
    if (args.size() < 5 || args.size() > 6 || args[1] != L"add") return 2;
    device::PhoneState::Call call;
    if (!device::parse_utc_time(args[2], call.start)) return fail(L"no time: " + args[2]);
    const wchar_t* const directions[] = {L"missed", L"incoming", L"outgoing"};
    // Marks a word not recognised yet. The position in directions is the stored value, so
    // "outgoing" gives 2.
    call.direction = -1;
    for (int i = 0; i < 3; ++i)
        if (args[3] == directions[i]) call.direction = i;
    // Tried only when no word matched, so a direction without a name can be logged by its number.
    // A failed parse leaves -1 and ends the command.
    if (call.direction < 0 && !number(args[3], call.direction)) return fail(L"no direction: " + args[3]);
    call.number = args[4];
    if (args.size() == 6) call.name = args[5];
    // Taken only once all arguments are parsed, so a mistyped command never makes other processes
    // wait.
    device::StateLock lock;
    device::PhoneState state = device::PhoneState::load();
    state.calls.push_back(call);
    return state.save() ? 0 : fail(L"cannot write the call log");
}

int phone_command(const std::vector<std::wstring>& args) {
    if (args.size() != 2 || (args[1] != L"absent" && args[1] != L"present")) return 2;
    device::StateLock lock;
    // The state is loaded whole before the flag changes, because the same object also carries the
    // calls that save has to keep.
    device::PhoneState state = device::PhoneState::load();
    state.present = args[1] == L"present";
    return state.save() ? 0 : fail(L"cannot write the phone's state");
}

}

// The first argument picks the command, and its result becomes the exit code: 0 for done, 1 for a
// failure already reported, 2 for wrong usage. An unknown command keeps the initial 2.
int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    int result = 2;
    if (args.empty()) result = 2;
    else if (args[0] == L"contact") result = contact_command(args);
    else if (args[0] == L"store") result = store_command(args);
    else if (args[0] == L"sim") result = sim_command(args);
    else if (args[0] == L"call") result = call_command(args);
    else if (args[0] == L"phone") result = phone_command(args);
    else if (args[0] == L"press" && args.size() > 1) {
        result = finder_keys::press(std::vector<std::wstring>(args.begin() + 1, args.end()));
        // press gives 1 only when it finds no finder, so the message fits and result is already
        // right. An unknown key, or a "tap:" without a menu bar, gives 2 and so the usage; the
        // keys named before it have been sent by then.
        if (result == 1) fail(L"no finder is running");
    } else if (args[0] == L"tap" && args.size() == 3) {
        int x = 0, y = 0;
        if (!number(args[1], x) || !number(args[2], y)) {
            result = 2;
        } else {
            // A disabled window of the finder also counts as tapped, though no message is posted
            // to it, so the exit code is 0 there too.
            switch (finder_keys::tap(x, y)) {
            case finder_keys::tapped:
                result = 0;
                break;
            case finder_keys::no_finder:
                result = fail(L"no finder is running");
                break;
            case finder_keys::not_the_finders:
                result = fail(L"no window of the finder at " + args[1] + L"," + args[2]);
                break;
            }
        }
    } else if (args[0] == L"finder" && args.size() == 3 && args[1] == L"wait") {
        int seconds = 0;
        if (!number(args[2], seconds)) result = 2;
        else result = finder_keys::wait_for_finder(seconds) ? 0 : fail(L"no finder appeared");
    } else if (args[0] == L"journal" && args.size() == 1) {
        for (const std::wstring& line : device::read_journal()) std::printf("%s\n", device::to_utf8(line).c_str());
        result = 0;
    }
    // Goes to the error output like the messages of fail, so the standard output carries only ids
    // and journal lines for a script to read.
    if (result == 2) std::fputs(usage, stderr);
    return result;
}
