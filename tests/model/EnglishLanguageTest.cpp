#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/ContactsStore.h"
#include "liba/StringTranslator.h"

// Every key the program looks up has its English text in the shipped file,
// and the file reads as intended (no key swallowed by the line before).
TEST(EnglishLanguage, HoldsEveryKeyOfTheProgram) {
    liba::StringTranslator english;
    ASSERT_TRUE(english.load(TELVARO_RESOURCES L"/English.lng"));
    const wchar_t* const keys[] = {
        L"ContactUnnamed", L"Panel", L"Menu", L"menuSoftButtonOk", L"menuSoftButtonMenu", L"NewContact",
        L"NewSIMContact", L"Refresh", L"SortType", L"FirstNameLastName", L"LastNameFirstName", L"SearchPanelTop",
        L"SearchPanelBottom", L"ChangePanelMore", L"PanelOff", L"Font", L"Bold", L"Italic", L"Increase",
        L"Decrease", L"Skin", L"Language", L"About", L"Exit", L"MorePanelsTitle", L"MorePanelsText",
        L"ReallyExitTitle", L"ReallyExitText", L"DeleteContactTitle", L"DeleteContactText", L"ManageContact",
        L"EditContact", L"DeleteContact", L"menuCut", L"menuCopy", L"menuPaste", L"menuDelete", L"menuSelectAll",
        L"QORN_URL", L"QORN_LOGO_URL", L"QORN_LOGO_S", L"QORN_LOGO_M", L"SIMWriteFailedTitle",
        L"SIMWriteFailedText", L"SIMLengthsUnknownText", L"NewContactFailedTitle", L"NewContactFailedText", L"NewContactRefusedText",
        L"MailRefusedTitle", L"MailAddressEmpty", L"MailAddressDash", L"MailAddressQuote", L"MailAddressControl",
        L"MailAddressBlank", L"SIMDeleteFailedText", L"StoreDeleteFailedText",
    };
    std::vector<std::wstring> all(std::begin(keys), std::end(keys));
    // A refused field is named by the label of the store's property.
    for (const wchar_t* property : device::pim_contact_properties) all.push_back(L"Field" + std::wstring(property));
    const std::wstring missing = L"\x1F";
    for (const std::wstring& key : all) {
        const std::wstring& text = english.translate(key, missing);
        EXPECT_NE(text, missing) << testing::PrintToString(key);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find(L"  "), std::wstring::npos) << "the blanks after a key are not its text";
    }
    EXPECT_EQ(english.translate(L"ContactUnnamed", missing), L"(No name)");
    EXPECT_EQ(english.translate(L"menuSelectAll", missing), L"Select All");
}
