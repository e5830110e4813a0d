/*
 * Plants skin and language files, runs the finders and checks which paths come back, how often and
 * in what order. The skin tests create the simulated device and call reset_device_tests before any
 * search. Files and registry keys must be in place before a finder runs, since its result is taken
 * once and then only examined. Paths are compared as exact strings, so the separators in the
 * expected values matter.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "SkinFinder.h"
#include "os/Path.h"
#include "skinner/platform/Platform.h"
#include "support/PlantedFiles.h"
#include "support/SimulatedDevice.h"
#include "support/SkinSources.h"
#include "support/TempFolder.h"

namespace {

// Has the kind and the screen that the tests ask for. The two unfitting skins below each differ
// from it in one point only, so each rejection has a single cause.
const char* const fitting = "kind Telvaro_2.0\nscreen 240 320\n";

// Compiles the source first, so the planted file holds a skin and not its text. A failed write is
// recorded but does not stop the test.
void plant_skin(PlantedFiles& planted, const std::wstring& path, const std::string& source,
                const std::wstring& remove = std::wstring()) {
    EXPECT_TRUE(planted.write(path, skin_sources::as_string(skin_sources::compile(source)), remove));
}

const wchar_t registered_key[] = L"SOFTWARE\\QORN\\Telvaro2\\skins";

// Gives the list's size for a missing path, which then seems to come after everything found. The
// order checks therefore rely on the count checks made before them.
std::size_t position(const std::vector<std::wstring>& list, const std::wstring& path) {
    return std::find(list.begin(), list.end(), path) - list.begin();
}

}

TEST(SkinFinder, SearchesTheSkinsFolderTheWindowsFolderAndRegisteredFolders) {
    SimulatedDevice device(device::Profile::smartphone(240, 320));
    skinner::reset_device_tests();
    PlantedFiles planted;
    plant_skin(planted, L"%app_path%/skins/default/Default.skin", fitting, L"%app_path%/skins");
    plant_skin(planted, L"%app_path%/skins/a/b/deep.skin", fitting);
    plant_skin(planted, L"%app_path%/skins/top.skin", fitting);
    plant_skin(planted, L"%app_path%/skins/other-kind.skin", "kind Other\nscreen 240 320\n");
    plant_skin(planted, L"%app_path%/skins/other-screen.skin", "kind Telvaro_2.0\nscreen 320 240\n");
    // Written without compiling, so the file has the skin extension but no skin in it.
    planted.write(L"%app_path%/skins/broken.skin", "no skin");
    plant_skin(planted, L"%windows%/telvaro-test-direct.skin", fitting);
    // Fits in kind and screen but lies one folder down, so only its place can exclude it. The
    // skins folder is different: deep.skin is found two levels down.
    plant_skin(planted, L"%windows%/telvaro-test-folder/below.skin", fitting, L"%windows%/telvaro-test-folder");

    TempFolder pack;
    pack.write(L"one.skin", skin_sources::as_string(skin_sources::compile(fitting)));
    pack.write(L"inner/two.skin", skin_sources::as_string(skin_sources::compile(fitting)));
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(registered_key) + L"\\Pack").c_str(), 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The empty name sets the key's default value, which is where the pack's folder is registered.
    // The size is in bytes and includes the terminator: a path of 20 characters gives 42.
    RegSetValueExW(key, L"", 0, REG_SZ, reinterpret_cast<const BYTE*>(pack.path().c_str()),
                   static_cast<DWORD>((pack.path().size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    // A key without a folder must add nothing and must not stop the search.
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, (std::wstring(registered_key) + L"\\NoFolder").c_str(), 0, nullptr, 0,
                    KEY_WRITE, nullptr, &key, nullptr);
    RegCloseKey(key);

    const std::vector<std::wstring> skins = find_skins();
    // The result is already held in skins, so the keys can go before the checks and do not stay
    // behind for later tests.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\QORN\\Telvaro2");

    // The root keeps its forward slash and what the search appends is joined with backslashes,
    // hence the mixed separators.
    const std::wstring top = L"%app_path%/skins\\top.skin";
    const std::wstring deep = L"%app_path%/skins\\a\\b\\deep.skin";
    const std::wstring standard = L"%app_path%/skins\\default\\Default.skin";
    const std::wstring windows = L"%windows%\\telvaro-test-direct.skin";
    const std::wstring one = pack.path() + L"\\one.skin", two = pack.path() + L"\\inner\\two.skin";
    for (const std::wstring& path : {top, deep, standard, windows, one, two})
        EXPECT_EQ(std::count(skins.begin(), skins.end(), path), 1) << std::string(path.begin(), path.end());
    // Three from the skins folder, one from the Windows folder and two from the pack. With each
    // counted once above, a total of six rules out any other path.
    EXPECT_EQ(skins.size(), 6u) << "other kinds, other screens, broken files and Windows sub-folders are left out";
    EXPECT_LT(position(skins, top), position(skins, deep)) << "a folder's files before its sub-folders";
    for (const std::wstring& path : {top, deep, standard}) EXPECT_LT(position(skins, path), position(skins, windows));
    EXPECT_LT(position(skins, windows), position(skins, one));
    EXPECT_LT(position(skins, one), position(skins, two));
    EXPECT_TRUE(os::path_equal(standard, L"%app_path%/skins/default/Default.skin"));
}

TEST(SkinFinder, AFileGivenAsTheFolderIsCheckedItself) {
    SimulatedDevice device(device::Profile::smartphone(240, 320));
    skinner::reset_device_tests();
    TempFolder folder;
    folder.write(L"only.skin", skin_sources::as_string(skin_sources::compile(fitting)));
    // The registry key is one this test does not create, so the entry has to come from the first
    // argument. It is listed under the path as given, with nothing appended.
    SkinFinder finder(folder.file(L"only.skin"), L"Telvaro_2.0", skinner::Point(240, 320), L"HKEY_LOCAL_MACHINE\\SOFTWARE\\QORN\\None");
    EXPECT_EQ(std::count(finder.entries.begin(), finder.entries.end(), folder.file(L"only.skin")), 1);
    // Naming the file directly does not bypass the check of its kind.
    SkinFinder other_kind(folder.file(L"only.skin"), L"Telvaro_3.0", skinner::Point(240, 320), L"HKEY_LOCAL_MACHINE\\SOFTWARE\\QORN\\None");
    EXPECT_EQ(std::count(other_kind.entries.begin(), other_kind.entries.end(), folder.file(L"only.skin")), 0);
}

TEST(LanguageFinder, ListsLanguageFilesDirectlyInTheProgramsFolder) {
    PlantedFiles planted;
    planted.write(L"%app_path%/Telvaro-test-a.lng", "A a\n");
    planted.write(L"%app_path%/Telvaro-test-b.lng", "B b\n");
    planted.write(L"%app_path%/telvaro-test-languages/c.lng", "C c\n", L"%app_path%/telvaro-test-languages");
    const std::vector<std::wstring> languages = find_languages();
    EXPECT_EQ(std::count(languages.begin(), languages.end(), L"%app_path%\\Telvaro-test-a.lng"), 1);
    EXPECT_EQ(std::count(languages.begin(), languages.end(), L"%app_path%\\Telvaro-test-b.lng"), 1);
    // Looks at every path instead of the total, so other language files in the folder do not
    // disturb the test.
    for (const std::wstring& path : languages) EXPECT_EQ(path.find(L"c.lng"), std::wstring::npos);
}
