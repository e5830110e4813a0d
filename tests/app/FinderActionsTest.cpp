// Every action of an entry carried out through the real finder, each ending
// in the device's journal with its command line, or in its contacts store
// and SIM card.
#include "FinderFixture.h"

#include "device/ContactsStore.h"
#include "device/SimCard.h"

namespace {

using namespace finder_test;

const std::wstring everyone = L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";

class FinderActions : public SettingsFinder {
protected:
    // What the actions did: the journal's calls, started programs and
    // contact displays (not the contact chooser's or the shell's lines),
    // once there are that many.
    static std::vector<std::wstring> journal(std::size_t count, DWORD timeout_ms = 10000) {
        const DWORD start = GetTickCount();
        std::vector<std::wstring> lines;
        do {
            lines.clear();
            for (const std::wstring& line : device::read_journal()) {
                for (const wchar_t* kind : {L"call ", L"start ", L"display contact "})
                    if (line.rfind(kind, 0) == 0) lines.push_back(line);
            }
            if (lines.size() >= count) break;
            Sleep(20);
        } while (GetTickCount() - start < timeout_ms);
        return lines;
    }

    // Each call brings the phone application up; it goes before the next key.
    static void end_call() { ProgramHost::close_call_program(); }

    // Deletes the search text a letter at a time.
    static void erase_search(int letters) {
        for (int i = 0; i < letters; ++i) ASSERT_EQ(tool(L"press left"), 0u);
    }

    // "New SIM contact", the menu's second entry, with no row selected over
    // the list as shown: the name typed into its form, then the number on
    // the row above.
    void type_new_sim_entry(const std::wstring& name, const std::wstring& number,
                            const std::wstring& listed = everyone) {
        const std::wstring form = listed + L"form: EditSIM\n";
        ASSERT_EQ(tool(L"press right-soft down down enter"), 0u);
        expect_shown(form + L"  editPhone: \n> editName: \n");
        ASSERT_EQ(tool(L"press text:" + name), 0u);
        expect_shown(form + L"  editPhone: \n> editName: " + name + L"\n");
        ASSERT_EQ(tool(L"press down"), 0u);
        expect_shown(form + L"> editPhone: \n  editName: " + name + L"\n");
        ASSERT_EQ(tool(L"press text:" + number), 0u);
        expect_shown(form + L"> editPhone: " + number + L"\n  editName: " + name + L"\n");
    }

    // A SIM entry's delete row, the last of its actions, answered with "Yes":
    // from the list as shown to the search text alone.
    void delete_sim_entry(const std::wstring& listed, const std::wstring& actions) {
        ASSERT_EQ(tool(L"press enter"), 0u);
        expect_shown(actions);
        ASSERT_EQ(tool(L"press down down down enter"), 0u);
        expect_shown(listed + L"form: MessageYesNo\n");
        ASSERT_EQ(tool(L"press left-soft"), 0u);
        expect_shown(listed.substr(0, listed.find(L'\n') + 1));
    }

    static device::SimCard card() {
        device::StateLock lock;
        return device::SimCard::load();
    }

    // Read through the store's object model, as the program reads it.
    static bool store_has(std::int32_t oid) {
        device::PimApplication* application = nullptr;
        if (device::create_pim_application(&application) != device::pim_ok) return false;
        application->logon(nullptr);
        device::PimContact* contact = nullptr;
        const bool found = application->get_item_from_oid(oid, &contact) == device::pim_ok;
        if (contact) contact->release();
        application->logoff();
        application->release();
        return found;
    }
};

// A call of the log, a store contact with two numbers and a SIM entry.
TEST_P(FinderActions, CallsEachNumberOfACallAStoreContactAndASIMEntry) {
    start_finder();
    // The call comes before the contact of the same name.
    ASSERT_EQ(tool(L"press text:anna"), 0u);
    expect_shown(L"text: ANNA\nstatus line\n  [Anna] Berg\n  [Anna] Berg\n");
    ASSERT_EQ(tool(L"press down enter"), 0u);
    expect_shown(L"text: ANNA\nactions: Anna Berg\n> [Anna] Berg\n  [Anna] Berg\n");
    ASSERT_EQ(tool(L"press enter"), 0u);
    EXPECT_EQ(journal(1), (std::vector<std::wstring>{L"call +491701234567"}));
    end_call();
    expect_shown(L"text: ANNA\n> [Anna] Berg\n  [Anna] Berg\n");

    // The selection goes on to the next hit behind it.
    erase_search(4);
    ASSERT_EQ(tool(L"press text:ant"), 0u);
    expect_shown(L"text: ANT\n> [Ant]on Weber\n");
    // Its rows: the mobile number, the home number, the SMS, edit and delete.
    const std::wstring anton = L"text: ANT\nactions: Anton Weber\n> [Ant]on Weber\n";
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(anton);
    ASSERT_EQ(tool(L"press enter"), 0u);
    EXPECT_EQ(journal(2).back(), L"call +491709876543");
    end_call();
    expect_shown(L"text: ANT\n> [Ant]on Weber\n");
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(anton);
    ASSERT_EQ(tool(L"press down enter"), 0u);
    EXPECT_EQ(journal(3).back(), L"call +49301234567");
    end_call();

    erase_search(3);
    ASSERT_EQ(tool(L"press text:mum"), 0u);
    expect_shown(L"text: MUM\n> [Mum]\n");
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(L"text: MUM\nactions: Mum\n> [Mum]\n");
    ASSERT_EQ(tool(L"press enter"), 0u);
    EXPECT_EQ(journal(4), (std::vector<std::wstring>{L"call +491701234567", L"call +491709876543",
                                                     L"call +49301234567", L"call +491605551234"}));
    end_call();
    expect_shown(L"text: MUM\n> [Mum]\n");
    leave();
}

// ENTER held on a result opens its actions, and held in them carries out
// the selected row, once per press however often it repeats: by key
// messages marked as repeats and by presses of a key already down alike.
TEST_P(FinderActions, AHeldEnterOpensTheActionsOrCarriesOutARowOncePerPress) {
    start_finder();
    // A hold needs a known key and a time of 1 ms to a minute.
    for (const wchar_t* wrong : {L"hold:enter", L"hold:enter:0", L"hold:enter:60001", L"hold:text:a:100", L"hold::100"})
        EXPECT_EQ(tool(std::wstring(L"press ") + wrong), 2u) << wrong;
    const std::wstring call = L"text: \n> Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";
    const std::wstring contact = L"text: \n  Anna Berg\n> Anna Berg\n  Anton Weber\n  Ben Miller\n  Mum\n";
    ASSERT_EQ(tool(L"press down"), 0u);
    expect_shown(call);
    ASSERT_EQ(tool(L"press hold:enter:1200"), 0u);
    expect_shown(L"text: \nactions: Anna Berg\n" + call.substr(call.find(L'\n') + 1));
    ASSERT_EQ(tool(L"press down:enter down:enter down:enter up:enter"), 0u);
    EXPECT_EQ(journal(1), (std::vector<std::wstring>{L"call +491701234567"}));
    end_call();
    // Keys arrive in order: once Down has moved the selection, every
    // repeat before it has been handled.
    ASSERT_EQ(tool(L"press down"), 0u);
    expect_shown(contact);
    EXPECT_EQ(journal(0).size(), 1u) << "the repeats carried out nothing";

    // A second press, after the release, is one again.
    ASSERT_EQ(tool(L"press hold:enter:600"), 0u);
    expect_shown(L"text: \nactions: Anna Berg\n" + contact.substr(contact.find(L'\n') + 1));
    ASSERT_EQ(tool(L"press hold:enter:1200"), 0u);
    EXPECT_EQ(journal(2).size(), 2u);
    end_call();
    ASSERT_EQ(tool(L"press up"), 0u);
    expect_shown(call);
    EXPECT_EQ(journal(0), (std::vector<std::wstring>{L"call +491701234567", L"call +491701234567"}));

    // Back, the Smartphone's key, held still erases: all of the text.
    if (GetParam().platform_type == device::smartphone_platform) {
        ASSERT_EQ(tool(L"press text:an"), 0u);
        expect_shown(L"text: AN\n> [An]na Berg\n  [An]na Berg\n  [An]ton Weber\n");
        ASSERT_EQ(tool(L"press hold:back:600"), 0u);
        expect_shown(everyone);
    }
    leave();
}

// The web page, the store's own display of the contact, and its deletion
// only after "Yes".
TEST_P(FinderActions, OpensTheWebPageShowsAndDeletesAStoreContact) {
    ASSERT_EQ(tool(L"contact add FirstName=Carla LastName=Diaz WebPage=http://example.org/carla"), 0u);
    const std::int32_t carla = 4;
    start_finder();
    ASSERT_EQ(tool(L"press text:ca down"), 0u);
    const std::wstring listed = L"text: CA\n> [Ca]rla Diaz\n";
    expect_shown(listed);
    // Its rows: the web page, edit and delete.
    const std::wstring actions = L"text: CA\nactions: Carla Diaz\n> [Ca]rla Diaz\n";
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(actions);
    ASSERT_EQ(tool(L"press enter"), 0u);
    EXPECT_EQ(journal(1), (std::vector<std::wstring>{L"start \\Windows\\iexplore.exe \"http://example.org/carla\""}));
    expect_shown(listed);

    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(actions);
    ASSERT_EQ(tool(L"press down enter"), 0u);
    EXPECT_EQ(journal(2).back(), L"display contact " + std::to_wstring(carla));
    expect_shown(listed);

    // "No" keeps it.
    const std::wstring asked = listed + L"form: MessageYesNo\n";
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(actions);
    ASSERT_EQ(tool(L"press down down enter"), 0u);
    expect_shown(asked);
    ASSERT_EQ(tool(L"press right-soft"), 0u);
    expect_shown(listed);
    EXPECT_TRUE(store_has(carla));

    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(actions);
    ASSERT_EQ(tool(L"press down down enter"), 0u);
    expect_shown(asked);
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(L"text: CA\n");
    EXPECT_FALSE(store_has(carla)) << "deleted from the store";
    EXPECT_EQ(journal(2).size(), 2u) << "nothing started";
    leave();
}

// An e-mail address the messaging program must not get is refused with a
// notice; one with blanks around it goes without them.
TEST_P(FinderActions, ARefusedAddressShowsANoticeAndATrimmedOneIsSent) {
    ASSERT_EQ(tool(L"contact add FirstName=Eve Email1Address=-eve@example.org "
                   L"\"Email2Address= eve@example.org \""),
              0u);
    start_finder();
    ASSERT_EQ(tool(L"press text:eve down"), 0u);
    const std::wstring listed = L"text: EVE\n> [Eve]\n";
    expect_shown(listed);
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(L"text: EVE\nactions: Eve\n> [Eve]\n");
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(listed + L"form: MessageOk\n");
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(listed);

    ASSERT_EQ(tool(L"press enter down enter"), 0u);
    expect_shown(listed);
    // Only the second address started the messaging program.
    EXPECT_EQ(journal(2, 1500), (std::vector<std::wstring>{L"start \\Windows\\Tmail.exe \"mailto:eve@example.org\""}));
    leave();
}

// A new SIM entry from the menu, typed into the SIM form, then changed
// through the form again and deleted: each step on the card.
TEST_P(FinderActions, ASIMEntryIsCreatedEditedAndDeletedOnTheCard) {
    start_finder();
    expect_shown(everyone);
    ASSERT_NO_FATAL_FAILURE(type_new_sim_entry(L"Zoe", L"+4915112345"));
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(everyone + L"  Zoe\n");
    device::SimCard written = card();
    ASSERT_EQ(written.entries.size(), 2u);
    ASSERT_EQ(written.entries.count(0), 1u) << "the first free place";
    EXPECT_EQ(written.entries.at(0).text, L"Zoe");
    EXPECT_EQ(written.entries.at(0).number, L"+4915112345");
    EXPECT_EQ(written.entries.at(0).address_type, device::sim_address_international);

    // Its edit row, the third after the number and the SMS.
    ASSERT_EQ(tool(L"press text:zoe down"), 0u);
    expect_shown(L"text: ZOE\n> [Zoe]\n");
    ASSERT_EQ(tool(L"press enter"), 0u);
    expect_shown(L"text: ZOE\nactions: Zoe\n> [Zoe]\n");
    ASSERT_EQ(tool(L"press down down enter"), 0u);
    expect_shown(L"text: ZOE\n> [Zoe]\nform: EditSIM\n  editPhone: +4915112345\n> editName: Zoe\n");
    // The Smartphone's edit box takes the focus with its text selected.
    ASSERT_EQ(tool(L"press right"), 0u);
    ASSERT_EQ(tool(L"press text:y"), 0u);
    expect_shown(L"text: ZOE\n> [Zoe]\nform: EditSIM\n  editPhone: +4915112345\n> editName: Zoey\n");
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(L"text: ZOE\n> [Zoe]y\n");
    written = card();
    ASSERT_EQ(written.entries.count(0), 1u);
    EXPECT_EQ(written.entries.at(0).text, L"Zoey");
    EXPECT_EQ(written.entries.at(0).number, L"+4915112345");
    EXPECT_EQ(written.entries.size(), 2u) << "changed in its place";

    ASSERT_NO_FATAL_FAILURE(delete_sim_entry(L"text: ZOE\n> [Zoe]y\n", L"text: ZOE\nactions: Zoey\n> [Zoe]y\n"));
    written = card();
    EXPECT_EQ(written.entries.count(0), 0u);
    EXPECT_EQ(written.entries.size(), 1u);
    leave();
}

// Mum's delete row answered with "Yes" empties her place on the card.
TEST_P(FinderActions, DeletesASIMEntryAfterYes) {
    start_finder();
    ASSERT_EQ(tool(L"press text:mum down"), 0u);
    expect_shown(L"text: MUM\n> [Mum]\n");
    ASSERT_NO_FATAL_FAILURE(delete_sim_entry(L"text: MUM\n> [Mum]\n", L"text: MUM\nactions: Mum\n> [Mum]\n"));
    EXPECT_TRUE(card().entries.empty());
    leave();
}

// A delete that the card, then the store, refuses (each taken out after
// the finder read it): a notice over the list, which keeps the entry.
TEST_P(FinderActions, ADeleteTheSourceRefusesShowsANoticeAndKeepsTheEntry) {
    start_finder();
    expect_shown(everyone);
    const auto refused_delete = [this](const std::wstring& listed, const std::wstring& name) {
        ASSERT_EQ(tool(L"press enter"), 0u);
        expect_shown(listed.substr(0, listed.find(L'\n') + 1) + L"actions: " + name + L"\n" +
                     listed.substr(listed.find(L'\n') + 1));
        ASSERT_EQ(tool(L"press down down down enter"), 0u);
        expect_shown(listed + L"form: MessageYesNo\n");
        ASSERT_EQ(tool(L"press left-soft"), 0u);
        expect_shown(listed + L"form: MessageOk\n");
        ASSERT_EQ(tool(L"press left-soft"), 0u);
        expect_shown(listed);
    };
    ASSERT_EQ(tool(L"sim absent"), 0u);
    ASSERT_EQ(tool(L"press text:mum down"), 0u);
    ASSERT_NO_FATAL_FAILURE(refused_delete(L"text: MUM\n> [Mum]\n", L"Mum"));
    ASSERT_EQ(tool(L"sim present"), 0u);
    EXPECT_EQ(card().entries.count(1), 1u);

    erase_search(3);
    ASSERT_EQ(tool(L"store absent"), 0u);
    ASSERT_EQ(tool(L"press text:ben down"), 0u);
    ASSERT_NO_FATAL_FAILURE(refused_delete(L"text: BEN\n> [Ben] Miller\n", L"Ben Miller"));
    ASSERT_EQ(tool(L"store present"), 0u);
    EXPECT_TRUE(store_has(3));
    leave();
}

// A full card refuses the new entry: the notice shows over the SIM form,
// which stays with what was typed; the card is unchanged.
TEST_P(FinderActions, AWriteTheCardRefusesKeepsTheSIMFormWithWhatWasTyped) {
    ASSERT_EQ(tool(L"sim full on"), 0u);
    start_finder();
    expect_shown(everyone);
    ASSERT_NO_FATAL_FAILURE(type_new_sim_entry(L"Zoe", L"0123"));
    const std::wstring typed = everyone + L"form: EditSIM\n> editPhone: 0123\n  editName: Zoe\n";

    // A Pocket PC form gives up its focus with its window's activation.
    const bool smartphone = GetParam().platform_type == device::smartphone_platform;
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(everyone + L"form: EditSIM\n" + (smartphone ? L"> " : L"  ") +
                 L"editPhone: 0123\n  editName: Zoe\nform: MessageOk\n");
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(typed);
    // Typing goes on where it was, in the box that had the focus.
    ASSERT_EQ(tool(L"press text:7"), 0u);
    expect_shown(everyone + L"form: EditSIM\n> editPhone: 01237\n  editName: Zoe\n");
    const device::SimCard unchanged = card();
    ASSERT_EQ(unchanged.entries.size(), 1u);
    EXPECT_EQ(unchanged.entries.begin()->second.text, L"Mum");

    ASSERT_EQ(tool(L"press right-soft"), 0u);
    expect_shown(everyone);
    EXPECT_EQ(card().entries.size(), 1u);
    leave();
}

// A card out since the start has told no limits: Save says why; once the
// card answers, Save stores what was typed with no key more.
TEST_P(FinderActions, TheSIMFormSaysWhyItCannotSaveUntilTheCardToldItsLimits) {
    ASSERT_EQ(tool(L"sim absent"), 0u);
    start_finder();
    const std::wstring listed = everyone.substr(0, everyone.find(L"  Mum\n"));
    expect_shown(listed);
    ASSERT_NO_FATAL_FAILURE(type_new_sim_entry(L"Zoe", L"0123", listed));
    const std::wstring typed = L"form: EditSIM\n> editPhone: 0123\n  editName: Zoe\n";

    const bool smartphone = GetParam().platform_type == device::smartphone_platform;
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(listed + L"form: EditSIM\n" + (smartphone ? L"> " : L"  ") +
                 L"editPhone: 0123\n  editName: Zoe\nform: MessageOk\n");
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(listed + typed);
    EXPECT_EQ(card().entries.size(), 1u) << "nothing written";

    ASSERT_EQ(tool(L"sim present"), 0u);
    expect_shown(everyone + typed);
    ASSERT_EQ(tool(L"press left-soft"), 0u);
    expect_shown(everyone + L"  Zoe\n");
    const device::SimCard written = card();
    ASSERT_EQ(written.entries.count(0), 1u);
    EXPECT_EQ(written.entries.at(0).text, L"Zoe");
    EXPECT_EQ(written.entries.at(0).number, L"0123");
    leave();
}

// Entries the card holds as international without the "+", or with a
// numbering plan of their own: shown and dialled with the "+"; a change of
// the name alone through the SIM form keeps the card's number, type and plan.
TEST_P(FinderActions, ANameChangedThroughTheSIMFormKeepsTheNumberAsTheCardHoldsIt) {
    const std::uint32_t private_plan = 9;
    device::change_sim_card([&](device::SimCard& card) {
        card.entries[2] = {L"4930123", L"Intl", device::sim_address_international, device::sim_numbering_telephone};
        card.entries[3] = {L"+4940", L"Plan", device::sim_address_international, private_plan};
        return 0;
    });
    const struct {
        const wchar_t* keys;
        const wchar_t* search;
        const wchar_t* name;
        int index;
        const wchar_t* shown;
        const wchar_t* held;
        std::uint32_t plan;
    } entries[] = {
        {L"text:intl down", L"INTL", L"Intl", 2, L"+4930123", L"4930123", device::sim_numbering_telephone},
        {L"text:plan", L"PLAN", L"Plan", 3, L"+4940", L"+4940", private_plan},
    };
    start_finder();
    std::size_t calls = 0;
    for (const auto& e : entries) {
        if (calls > 0) erase_search(4);
        const std::wstring name = e.name, search = L"text: " + std::wstring(e.search) + L"\n";
        const std::wstring listed = search + L"> [" + name + L"]\n";
        const std::wstring actions = search + L"actions: " + name + L"\n> [" + name + L"]\n";
        ASSERT_EQ(tool(L"press " + std::wstring(e.keys)), 0u);
        expect_shown(listed);
        ASSERT_EQ(tool(L"press enter"), 0u);
        expect_shown(actions);
        ASSERT_EQ(tool(L"press enter"), 0u);
        EXPECT_EQ(journal(++calls).back(), L"call " + std::wstring(e.shown));
        end_call();
        expect_shown(listed);

        ASSERT_EQ(tool(L"press enter"), 0u);
        expect_shown(actions);
        ASSERT_EQ(tool(L"press down down enter"), 0u);
        const std::wstring form = listed + L"form: EditSIM\n  editPhone: " + e.shown + L"\n> editName: " + name;
        expect_shown(form + L"\n");
        ASSERT_EQ(tool(L"press right text:x"), 0u);
        expect_shown(form + L"x\n");
        ASSERT_EQ(tool(L"press left-soft"), 0u);
        expect_shown(search + L"> [" + name + L"]x\n");
        const device::SimCard::Entry written = card().entries.at(e.index);
        EXPECT_EQ(written.text, name + L"x");
        EXPECT_EQ(written.number, e.held);
        EXPECT_EQ(written.address_type, device::sim_address_international);
        EXPECT_EQ(written.numbering_plan, e.plan);
    }
    leave();
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, FinderActions, device_kinds, kind_name);

}
