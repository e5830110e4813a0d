#include <gtest/gtest.h>

#include <string>

#include "app/ActionsFixture.h"
#include "dialogs/FormAbout.h"
#include "dialogs/FormEditSIM.h"
#include "dialogs/FormMessage.h"
#include "skinner/controls/ControlEdit.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/controls/ControlPicture.h"
#include "skinner/pictures/PictureRep.h"
#include "support/MessageLoop.h"
#include "support/PlantedFiles.h"

using actions_test::ActionsTest;
using actions_test::WhileModal;

namespace {

std::wstring frame_text(skinner::Form& form, const std::wstring& id) {
    auto* frame = dynamic_cast<skinner::ControlFrame*>(form.find_control(id));
    return frame ? frame->get_text() : L"<none>";
}

std::wstring edit_text(skinner::Form& form, const std::wstring& id) {
    auto* edit = dynamic_cast<skinner::ControlEdit*>(form.find_control(id));
    return edit ? edit->get_text() : L"<none>";
}

// The id must name a control of the form; the pointer is used unchecked.
bool enabled(skinner::Form& form, const std::wstring& id) { return form.find_control(id)->is_enabled(); }

// An id of -1 asks for a new entry; SIM::sim_id_base plus a place stands for the entry already
// there.
Contact sim_entry(int id, const std::wstring& name, const std::wstring& number) {
    Contact c;
    c.id = id;
    c.firstname = name;
    c.mobile_phone = number;
    return c;
}

using EditSIMTest = ActionsTest;

TEST_F(EditSIMTest, CountersAgainstTheCardsLimitsAndANewEntryReachesTheCard) {
    // The counters below are spelled out for these limits: an empty name shows 0/14, and the seven
    // digits of 0123456 show 7/40.
    ASSERT_EQ(document.sim.max_name_length(), 14);
    ASSERT_EQ(document.sim.max_number_length(), 40);
    FormEditSIM form(nullptr, &document.settings.main_skin, sim_entry(-1, L"", L"0123456"));
    EXPECT_EQ(edit_text(form, L"editName"), L"");
    EXPECT_EQ(edit_text(form, L"editPhone"), L"0123456");
    EXPECT_EQ(frame_text(form, L"frmNameLeft"), L"0/14");
    EXPECT_EQ(frame_text(form, L"frmPhoneLeft"), L"7/40");
    EXPECT_FALSE(enabled(form, L"btnYes")) << "no name yet";
    EXPECT_FALSE(form.find_control(L"btnYes")->want_focus());

    // The characters go to whichever control has the focus, and the name's counter shows that this
    // is editName from the start.
    actions_test::type(form, L"Anna");
    EXPECT_EQ(frame_text(form, L"frmNameLeft"), L"4/14");
    EXPECT_TRUE(enabled(form, L"btnYes"));
    WhileModal steps({[](skinner::Form& f) { actions_test::tap(f, L"btnYes"); }});
    form.do_modal();
    EXPECT_TRUE(steps.done());
    const device::SimCard sim = card();
    bool found = false;
    // The card chooses the place of a new entry, so all of them are searched for the pair of name
    // and number.
    for (const auto& [index, e] : sim.entries) found = found || (e.text == L"Anna" && e.number == L"0123456");
    EXPECT_TRUE(found) << "the new entry on the card";
}

// The limit itself is allowed. The edit box still takes a fifteenth letter, the counter shows
// 15/14, and btnYes is disabled so the name cannot be saved.
TEST_F(EditSIMTest, ANameOfTheLongestLengthFitsOneMoreDoesNot) {
    FormEditSIM form(nullptr, &document.settings.main_skin, sim_entry(-1, L"", L"1"));
    actions_test::type(form, L"ABCDEFGHIJKLMN");
    EXPECT_EQ(frame_text(form, L"frmNameLeft"), L"14/14");
    EXPECT_TRUE(enabled(form, L"btnYes"));
    actions_test::type(form, L"O");
    EXPECT_EQ(frame_text(form, L"frmNameLeft"), L"15/14");
    EXPECT_FALSE(enabled(form, L"btnYes"));
}

TEST_F(EditSIMTest, AnExistingEntryIsChangedInItsPlace) {
    ASSERT_EQ(ProgramHost::tool(L"sim set 3 +4930 Bob"), 0u);
    FormEditSIM form(nullptr, &document.settings.main_skin, sim_entry(SIM::sim_id_base + 3, L"Bob", L"+4930"));
    EXPECT_EQ(edit_text(form, L"editName"), L"Bob");
    // The cursor stands behind the existing text, so "by" turns Bob into Bobby.
    actions_test::type(form, L"by");
    WhileModal steps({[](skinner::Form& f) { actions_test::tap(f, L"btnYes"); }});
    form.do_modal();
    ASSERT_EQ(card().entries.count(3), 1u);
    EXPECT_EQ(card().entries.at(3).text, L"Bobby");
}

// A number of the card's longest length that the card holds as
// international without its "+": shown with the "+", which the card does
// not count, so a change of the name alone still fits and is saved.
TEST_F(EditSIMTest, AnInternationalNumberCountsAsTheCardHoldsIt) {
    const std::wstring digits(40, L'4');
    device::change_sim_card([&](device::SimCard& card) {
        card.entries[7] = {digits, L"Long", device::sim_address_international, device::sim_numbering_telephone};
        card.report(true, 7);
        return 0;
    });
    const int id = SIM::sim_id_base + 7;
    const auto held = [&]() -> const Contact* {
        for (const Contact& contact : document.sim.contacts)
            if (contact.id == id) return &contact;
        return nullptr;
    };
    ASSERT_TRUE(MessageLoop::run_until([&] { return held() != nullptr; })) << "the card's report of the entry";
    ASSERT_EQ(held()->mobile_phone, L"+" + digits);
    FormEditSIM form(nullptr, &document.settings.main_skin, *held());
    EXPECT_EQ(frame_text(form, L"frmPhoneLeft"), L"40/40");
    actions_test::type(form, L"x");
    ASSERT_TRUE(enabled(form, L"btnYes"));
    WhileModal steps({[](skinner::Form& f) { actions_test::tap(f, L"btnYes"); }});
    form.do_modal();
    EXPECT_TRUE(steps.done());
    ASSERT_EQ(card().entries.count(7), 1u);
    EXPECT_EQ(card().entries.at(7).text, L"Longx");
    EXPECT_EQ(card().entries.at(7).number, digits);
    EXPECT_EQ(card().entries.at(7).address_type, device::sim_address_international);
}

TEST_F(EditSIMTest, NoClosesWithoutWriting) {
    FormEditSIM form(nullptr, &document.settings.main_skin, sim_entry(-1, L"", L"0123456"));
    // With a name and a number btnYes could be used, so the empty card is owed to btnNo and not to
    // an incomplete entry.
    actions_test::type(form, L"Anna");
    WhileModal steps({[](skinner::Form& f) { actions_test::tap(f, L"btnNo"); }});
    form.do_modal();
    EXPECT_TRUE(steps.done());
    EXPECT_TRUE(card().entries.empty());
}

// A write the card refuses is said so, and what was typed stays for another try.
TEST_F(EditSIMTest, ARefusedWriteKeepsTheFormAndWhatWasTyped) {
    ASSERT_EQ(ProgramHost::tool(L"sim full on"), 0u);
    FormEditSIM form(nullptr, &document.settings.main_skin, sim_entry(-1, L"", L"0123456"));
    std::wstring message_form;
    std::wstring name_after;
    bool still_open = false;
    // The tap on btnYes in the first step does not return until the notice is closed. The second
    // step therefore runs inside the first, on the notice, and the third runs on the SIM form
    // again.
    WhileModal steps({
        [](skinner::Form& f) {
            actions_test::type(f, L"Anna");
            actions_test::tap(f, L"btnYes");
        },
        [&](skinner::Form& f) {
            message_form = f.get_properties() == &document.settings.dialogs_skin ? L"dialogs" : L"other";
            actions_test::tap(f, L"btnOk");
        },
        [&](skinner::Form& f) {
            still_open = &f == &form;
            name_after = edit_text(f, L"editName");
            actions_test::tap(f, L"btnNo");
        },
    });
    form.do_modal();
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(message_form, L"dialogs");
    EXPECT_TRUE(still_open);
    EXPECT_EQ(name_after, L"Anna");
    EXPECT_TRUE(card().entries.empty());
}

// The card taken out before the program started: it told no limits.
class EditSIMWithoutCardTest : public ActionsTest {
protected:
    EditSIMWithoutCardTest() : ActionsTest("", L"sim absent") {}
};

// Save says why while the limits are unknown; once the card tells them the
// counters and Save follow with nothing more typed.
TEST_F(EditSIMWithoutCardTest, SaveSaysWhyUntilTheCardToldItsLimitsThenFollowsThem) {
    ASSERT_FALSE(document.sim.lengths_known());
    FormEditSIM form(nullptr, &document.settings.main_skin, sim_entry(-1, L"", L"0123456"));
    EXPECT_EQ(frame_text(form, L"frmNameLeft"), L"0/0");
    EXPECT_FALSE(enabled(form, L"btnYes")) << "no name yet";
    actions_test::type(form, L"Anna");
    ASSERT_TRUE(enabled(form, L"btnYes"));
    std::wstring notice;
    {
        WhileModal steps({[&](skinner::Form& f) {
            notice = actions_test::message_of(f, document);
            actions_test::tap(f, L"btnOk");
        }});
        actions_test::tap(form, L"btnYes");
        EXPECT_TRUE(steps.done());
    }
    EXPECT_EQ(notice, L"SIMWriteFailedTitle: SIMLengthsUnknownText");
    EXPECT_TRUE(card().entries.empty());

    ASSERT_EQ(ProgramHost::tool(L"sim present"), 0u);
    EXPECT_TRUE(MessageLoop::run_until([&] { return frame_text(form, L"frmNameLeft") == L"4/14"; }, 10000));
    EXPECT_EQ(frame_text(form, L"frmPhoneLeft"), L"7/40");
    EXPECT_TRUE(enabled(form, L"btnYes"));
    WhileModal steps({[](skinner::Form& f) { actions_test::tap(f, L"btnYes"); }});
    form.do_modal();
    EXPECT_TRUE(steps.done());
    ASSERT_EQ(card().entries.size(), 1u);
    EXPECT_EQ(card().entries.begin()->second.text, L"Anna");
}

// With the limits known, a name or number past them keeps Save disabled.
TEST_F(EditSIMWithoutCardTest, LimitsToldLateHoldTooLongATextBack) {
    FormEditSIM form(nullptr, &document.settings.main_skin, sim_entry(-1, L"ABCDEFGHIJKLMNO", L"1"));
    EXPECT_TRUE(enabled(form, L"btnYes")) << "Save says why";
    ASSERT_EQ(ProgramHost::tool(L"sim present"), 0u);
    EXPECT_TRUE(MessageLoop::run_until([&] { return frame_text(form, L"frmNameLeft") == L"15/14"; }, 10000));
    EXPECT_FALSE(enabled(form, L"btnYes"));
}

// Adds files in the program's folder to the fixture; the language file goes to the temporary
// folder instead.
class AboutTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        // The name in this file becomes the form's prefix, so the language keys looked up are
        // those beginning with ACME_. It has to be there before a form is built.
        planted.write(L"%app_path%/portal.txt", "Portal ACME\n");
    }
    // The dialogs' language with the branding keys given.
    void language(const std::string& lines) {
        folder.write(L"about.lng", lines);
        ASSERT_TRUE(document.settings.dialogs_skin.load_language(folder.file(L"about.lng")));
    }
    // The language names a logo without its extension; the file itself needs .bmp.
    void logo(const wchar_t* name, int size) {
        planted.write(std::wstring(L"%app_path%/") + name, bmp_file(TestImage(size, size, 0x00FF00)));
    }
    // Returns 0 when the frame shows no picture, so a missing logo fails a width check.
    static int logo_width(skinner::Form& form) {
        auto* picture = dynamic_cast<skinner::ControlPicture*>(form.find_control(L"frmLOGO"));
        if (!picture || !picture->get_picture().rep()) return 0;
        return picture->get_picture().rep()->width();
    }

    PlantedFiles planted;
};

// The logo's frame is 64 by 64 pixels. A medium logo of 48 fits and is taken; one of 80 does not,
// and the small one of 16 takes its place.
TEST_F(AboutTest, TheMediumLogoWhenItFitsElseTheSmallOne) {
    language("ACME_LOGO_S actions-acme-s\nACME_LOGO_M actions-acme-m\nACME_LOGO_URL http://acme.example/\n"
             "QORN_URL http://qorn.example/\n");
    logo(L"actions-acme-s.bmp", 16);
    logo(L"actions-acme-m.bmp", 48);
    {
        dialogs::FormAbout about(nullptr, &document.settings.dialogs_skin, L"About", L"Telvaro v 3.0");
        EXPECT_EQ(about.get_prefix(), L"ACME");
        EXPECT_EQ(logo_width(about), 48);
        EXPECT_EQ(frame_text(about, L"frmProduct"), L"Telvaro v 3.0");
        EXPECT_TRUE(about.find_control(L"btnLOGO")->get_visible_flag());
    }
    // Replaces the planted file under the same name; the form built next reads it anew.
    logo(L"actions-acme-m.bmp", 80);
    dialogs::FormAbout about(nullptr, &document.settings.dialogs_skin, L"About", L"Telvaro v 3.0");
    EXPECT_EQ(logo_width(about), 16) << "the medium logo is larger than the frame";
}

// The language names both logos and even a link, but neither bitmap exists. The link alone does
// not keep the button visible.
TEST_F(AboutTest, WithoutLogosThePictureAndItsButtonAreHidden) {
    language("ACME_LOGO_S actions-none-s\nACME_LOGO_M actions-none-m\nACME_LOGO_URL http://acme.example/\n");
    dialogs::FormAbout about(nullptr, &document.settings.dialogs_skin, L"About", L"Telvaro v 3.0");
    EXPECT_FALSE(about.find_control(L"frmLOGO")->get_visible_flag());
    EXPECT_FALSE(about.find_control(L"btnLOGO")->get_visible_flag());
}

TEST_F(AboutTest, LinksOpenTheLanguagesAddressesAndOneItLacksIsLeftOut) {
    language("ACME_LOGO_S actions-link-s\nACME_LOGO_M actions-link-m\nACME_LOGO_URL http://acme.example/\n");
    // Just the small logo is planted; the medium one is named in the language but has no file, so
    // the small one is used.
    logo(L"actions-link-s.bmp", 16);
    dialogs::FormAbout about(nullptr, &document.settings.dialogs_skin, L"About", L"Telvaro v 3.0");
    EXPECT_TRUE(about.find_control(L"btnLOGO")->get_visible_flag());
    EXPECT_FALSE(about.find_control(L"btnQORN")->get_visible_flag()) << "no QORN_URL in the language";
    // A hidden button cannot be tapped, so the click is handed to the form directly; with no
    // address it must start nothing.
    about.on_control_event(about.find_control(L"btnQORN"), skinner::ClickEvent{});
    // The second step needs the form still open, so this also shows that following a link does not
    // close it.
    WhileModal steps({[](skinner::Form& f) {
                          actions_test::tap(f, L"btnLOGO");
                      },
                      [](skinner::Form& f) { actions_test::tap(f, L"btnOk"); }});
    about.do_modal();
    EXPECT_TRUE(steps.done());
    // Asks for two lines though one is expected, so it waits the full three seconds and would
    // catch a second program starting late.
    EXPECT_EQ(journal(2, 3000), (std::vector<std::wstring>{L"start \\Windows\\iexplore.exe \"http://acme.example/\""}));
}

}
