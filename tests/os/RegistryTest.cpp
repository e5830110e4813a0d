/*
 * Checks reading from the registry through os against values written by the test_registry helpers.
 * The helpers take the path below the current user's root, while the os functions take it with the
 * root's name in front, so two constants name the same key. A successful result from reading a
 * number does not mean a value was found: the target then simply keeps what it held.
 */
#include <gtest/gtest.h>

#include "os/Registry.h"
#include "support/Registry.h"

namespace {

const std::wstring sub = L"Software\\TelvaroTest\\Registry";
// Built from the constant above, which must stay first, as the two are initialised in order of
// definition.
const std::wstring key = L"HKEY_CURRENT_USER\\" + sub;

class Registry : public ::testing::Test {
protected:
    // Clearing beforehand too removes what an aborted run may have left behind.
    void SetUp() override { test_registry::remove_tree(sub); }
    void TearDown() override { test_registry::remove_tree(sub); }
};

TEST_F(Registry, ReadingAMissingKeyCreatesItAndKeepsTheTarget) {
    std::uint32_t value = 0;
    EXPECT_TRUE(os::registry_read_dword(key, L"Log", value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(test_registry::key_exists(sub));
}

struct DwordCase {
    const char* name;
    DWORD type;
    // The cases give the length explicitly, because a string made from a literal alone would end
    // at the first zero byte and store fewer bytes than meant.
    std::string data;
    std::uint32_t expected;  // starting from 77
};

// Inherits the fixture as well, so the key is removed around each case.
class RegistryDword : public Registry, public ::testing::WithParamInterface<DwordCase> {};

TEST_P(RegistryDword, OnlyAFourByteDwordIsRead) {
    const DwordCase& c = GetParam();
    test_registry::set_raw(sub, L"V", c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    // Starts from a number that no stored value yields, so a result of 77 shows that the target
    // was left alone. The bytes 05 01 00 00 are read lowest first and give 0x105.
    std::uint32_t value = 77;
    EXPECT_TRUE(os::registry_read_dword(key, L"V", value));
    EXPECT_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryDword, ::testing::Values(
    DwordCase{"dword", REG_DWORD, std::string("\x05\x01\x00\x00", 4), 0x105},
    DwordCase{"zero", REG_DWORD, std::string(4, '\0'), 0},
    DwordCase{"short_dword", REG_DWORD, std::string("\x05", 1), 77},
    DwordCase{"two_byte_dword", REG_DWORD, std::string("\x05\x01", 2), 77},
    DwordCase{"three_byte_dword", REG_DWORD, std::string("\x05\x01\x02", 3), 77},
    DwordCase{"empty_dword", REG_DWORD, std::string(), 77},
    DwordCase{"string", REG_SZ, std::string("1\0\0\0", 4), 77},
    DwordCase{"binary", REG_BINARY, std::string("\x01\x00\x00\x00", 4), 77}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Registry, ReadsStringsWholeAndTheDefaultValue) {
    // Longer than MAX_PATH, so a reader with a fixed buffer of that size would cut it short.
    std::wstring long_text(300, L'x');
    test_registry::set_string(sub, L"Long", long_text);
    test_registry::set_string(sub, L"", L"default value");
    test_registry::set_raw(sub, L"Empty", REG_SZ, nullptr, 0);
    test_registry::set_dword(sub, L"Number", 1);

    std::wstring text;
    EXPECT_TRUE(os::registry_read_string(key, L"Long", text));
    EXPECT_EQ(text, long_text);
    EXPECT_TRUE(os::registry_read_string(key, L"", text));
    EXPECT_EQ(text, L"default value");
    EXPECT_TRUE(os::registry_read_string(key, L"Empty", text));
    EXPECT_EQ(text, L"");
    // Set anew so that the two failing reads can be seen to leave the target untouched.
    text = L"kept";
    EXPECT_FALSE(os::registry_read_string(key, L"Number", text));
    EXPECT_FALSE(os::registry_read_string(key, L"Missing", text));
    EXPECT_EQ(text, L"kept");
}

TEST_F(Registry, StringWithoutTerminatorStopsAtItsData) {
    const wchar_t data[] = {L'a', L'b'};
    // Stores four bytes with no terminator; the registry keeps them as given, so the reader has to
    // go by the size.
    test_registry::set_raw(sub, L"Raw", REG_SZ, data, sizeof data);
    std::wstring text;
    EXPECT_TRUE(os::registry_read_string(key, L"Raw", text));
    EXPECT_EQ(text, L"ab");
}

TEST_F(Registry, EnumeratesSubKeysWithoutCreatingAMissingKey) {
    EXPECT_TRUE(os::registry_enum_keys(key).empty());
    EXPECT_FALSE(test_registry::key_exists(sub));

    test_registry::set_dword(sub + L"\\alpha", L"v", 1);
    test_registry::set_dword(sub + L"\\beta", L"v", 1);
    auto names = os::registry_enum_keys(key);
    // The registry promises no order for the names it lists.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"alpha", L"beta"}));
}

TEST_F(Registry, RootNamesMustMatchExactly) {
    test_registry::set_dword(sub, L"V", 5);
    std::uint32_t value = 0;
    // The value exists and holds 5, so a root name compared without regard to case would succeed
    // here and change the target.
    EXPECT_FALSE(os::registry_read_dword(L"hkey_current_user\\" + sub, L"V", value));
    EXPECT_FALSE(os::registry_read_dword(L"HKEY_CURRENT_CONFIG\\Software", L"V", value));
    EXPECT_EQ(value, 0u);
    std::wstring text;
    EXPECT_FALSE(os::registry_read_string(L"Software\\" + sub, L"V", text));
    EXPECT_TRUE(os::registry_enum_keys(L"HKEY_CURRENT_CONFIG\\Software").empty());

    void* root = nullptr;
    std::wstring rest;
    ASSERT_TRUE(os::registry_split(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\QORN", root, rest));
    EXPECT_EQ(root, static_cast<void*>(HKEY_LOCAL_MACHINE));
    EXPECT_EQ(rest, L"SOFTWARE\\QORN");
}

}
