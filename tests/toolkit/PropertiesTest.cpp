/*
 * Exercises Properties, through which a program reads typed values, pictures, fonts and translated
 * texts from a skin and a language. The fixture supplies a 480 x 640 Smartphone, on which 240 x
 * 320 skins show at scale 2, and a temporary folder for the skins, languages and images. A
 * replacement goes through load_checked_skin or load_language: on success the new data takes over
 * and the form reloader is called, on failure the old data stays and nothing is reloaded. The
 * reloader is set for the whole class, so the tests that set it clear it again.
 */
#include <gtest/gtest.h>

#include "skinner/pictures/PictureRep.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"
#include "support/BmpFile.h"
#include "support/SimulatedDevice.h"
#include "support/SkinSources.h"
#include "support/TempFolder.h"

using namespace skinner;

namespace {

// Ok has no properties of its own, so reads from it fall back to defaults. Cursor and Pointer
// differ only in the letter case of their value, which shows that cursor names have case.
const char* const scaled_skin =
    "kind Telvaro_2.0\nscreen 240 320\n"
    "form Main\nint Id 7\npoint Size 200 100\n"
    "control Title Auto.Frame\nint Margin 3\nstring Text AppTitle\nstring Plain \"Not a key\"\nstring Cursor hand\n"
    "string Pointer HAND\nend\n"
    "control Ok Auto.Button\nend\n"
    "end\n"
    "style Auto.Button\npoint Size 30 -10\nend\n";

// Each test gets a fresh object with its own device and folder. SetUp runs after the members are
// made and TearDown before they are destroyed, so the device tests are reset while the profile is
// in place.
struct PropertiesFixture : ::testing::Test {
    SimulatedDevice device{device::Profile::smartphone(480, 640)};
    TempFolder folder;
    void SetUp() override { reset_device_tests(); }
    void TearDown() override { reset_device_tests(); }
    // Two skins that must exist side by side in one test need different names, because a second
    // one with the default name would take the place of the first.
    std::wstring skin(const std::string& text, const std::wstring& name = L"test.skin") {
        return skin_sources::write_skin(folder, name, text);
    }
    // The skin of the source applied through the check, which it must pass.
    void apply(Properties& properties, const std::string& text, const std::wstring& name = L"test.skin") {
        // ASSERT_TRUE returns from this helper only and the calling test goes on, so a test that
        // depends on the skin has to look at it again itself. The empty list means that no
        // sections are required.
        ASSERT_TRUE(properties.load_checked_skin(skin(text, name), get_screen_size(), {})) << "skin " << name;
    }
    // Each line is a key, a space and the text, which may hold further spaces: "AppTitle My phone"
    // translates AppTitle to "My phone".
    std::wstring language(const std::string& lines, const std::wstring& name = L"English.lng") {
        folder.write(name, lines);
        return folder.file(name);
    }
};

// The reloader is a plain function and can't capture anything, so the count lives outside the
// tests. It carries over from one test to the next and has to be set to 0 before use.
int reloads = 0;
void count_reload(Properties&) { ++reloads; }

}

TEST_F(PropertiesFixture, TypedReadsScaleTranslateAndDefault) {
    Properties properties;
    apply(properties, scaled_skin);
    ASSERT_TRUE(properties.skin().valid());
    ASSERT_EQ(properties.skin().scale(), 2);
    ASSERT_TRUE(properties.load_language(language("AppTitle My phone\nOk Fine\n")));

    // get_metric multiplies the stored 3 by the scale, while get_int returns it as written. The
    // default of 3 below comes back unchanged, so a caller must pass defaults in screen pixels.
    EXPECT_EQ(properties.get_metric(L"Main", L"Title", L"Margin", 5), 6);
    EXPECT_EQ(properties.get_metric(L"Main", L"Title", L"Missing", 3), 3) << "a default is not scaled";
    EXPECT_EQ(properties.get_int(L"Main", L"Title", L"Margin", 5), 3);
    EXPECT_EQ(properties.get_string(L"Main", L"Title", L"Text", L"x"), L"My phone");
    EXPECT_EQ(properties.get_string(L"Main", L"Title", L"Plain", L"x"), L"Not a key");
    // The language does have an entry for Ok, so a translated default would show up as "Fine".
    EXPECT_EQ(properties.get_string(L"Main", L"Title", L"Missing", L"Ok"), L"Ok") << "a default is not translated";
    EXPECT_EQ(properties.get_point(L"", L"Auto.Button", L"Size", Point(1, 1)), Point(60, -20));
    // With both names empty there is no section to read and the default is returned.
    EXPECT_EQ(properties.get_point(L"", L"", L"Size", Point(1, 1)), Point(1, 1));
    EXPECT_EQ(properties.get_color(L"Main", L"Ok", L"Text", Color(1, 2, 3, 4)), Color(1, 2, 3, 4));
    EXPECT_EQ(properties.get_form_int(L"Main", L"Id", 0), 7);
    // The form's size of 200 x 100 is doubled like other points.
    EXPECT_EQ(properties.get_form_point(L"Main", L"Size", Point()), Point(400, 200));

    Cursor fallback;
    // The lowercase name is not known, so the fallback comes back, and its handle is null.
    EXPECT_EQ(properties.get_cursor(L"Main", L"Title", L"Cursor", fallback).handle(), nullptr) << "names have case";
    EXPECT_NE(properties.get_cursor(L"Main", L"Title", L"Pointer", fallback).handle(), nullptr);
    EXPECT_EQ(properties.translate(L"Ok"), L"Fine");
    EXPECT_EQ(properties.translate(L"Cancel"), L"Cancel");
    // Without a second argument a missing key is returned as its own text; with one, that text is
    // used instead.
    EXPECT_EQ(properties.translate(L"Cancel", L"No"), L"No");

    ASSERT_EQ(properties.get_control_count(L"Main"), 2);
    EXPECT_EQ(properties.get_control(L"Main", 0), std::make_pair(std::wstring(L"Title"), std::wstring(L"Auto.Frame")));
    EXPECT_EQ(properties.get_control(L"Main", 1), std::make_pair(std::wstring(L"Ok"), std::wstring(L"Auto.Button")));
    // The index just past the last control gives a pair of empty names and no error.
    EXPECT_EQ(properties.get_control(L"Main", 2), std::make_pair(std::wstring(), std::wstring()));
}

TEST_F(PropertiesFixture, LanguageAndSkinReplacements) {
    reloads = 0;
    Properties::set_form_reloader(&count_reload);
    Properties properties;
    EXPECT_FALSE(properties.skin().valid());
    // A language can be loaded before there is a skin, and it already counts as one reload.
    ASSERT_TRUE(properties.load_language(language("AppTitle First\n")));
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(properties.load_language(folder.file(L"missing.lng")));
    EXPECT_EQ(properties.translate(L"AppTitle"), L"First") << "a failed load keeps the language";
    EXPECT_EQ(reloads, 1);

    std::wstring good = skin(scaled_skin, L"good.skin");
    EXPECT_TRUE(properties.load_checked_skin(good, get_screen_size(), {}));
    EXPECT_TRUE(properties.skin().valid());
    EXPECT_EQ(reloads, 2);
    EXPECT_FALSE(properties.load_checked_skin(folder.file(L"missing.skin"), get_screen_size(), {}));
    EXPECT_EQ(properties.skin().path(), good) << "a skin that does not load is never applied";
    EXPECT_EQ(reloads, 2);
    // The reloader belongs to the class and outlives this object, so later tests would go on
    // counting through it.
    Properties::set_form_reloader(nullptr);
}

// A skin chosen by the user is checked whole before it replaces the current
// one: description, images and the sections the program needs.
TEST_F(PropertiesFixture, CheckedSkinReplacesOnlyWhenWhole) {
    // The three forms of a section: a form alone, a control in a form, and a style, whose form
    // name is empty.
    const std::vector<SkinSection> needed = {{L"Main", L""}, {L"Main", L"Ok"}, {L"", L"Auto.Button"}};
    // Each refused row breaks one thing: in the last, Ok and the style are present, but 999 x 999
    // is larger than the 480 x 640 screen. Where garbage is true the source is ignored and the
    // path names a file that was never written.
    const struct {
        const char* name;
        std::string source;
        bool garbage;
        bool accepted;
    } cases[] = {
        {"whole", scaled_skin, false, true},
        {"no such file", "", true, false},
        {"lacks a control", "kind k\nform Main\ncontrol Title Auto.Frame\nend\nend\nstyle Auto.Button\nend\n", false, false},
        {"lacks a style", "kind k\nform Main\ncontrol Ok Auto.Button\nend\nend\n", false, false},
        {"no variant fits", "kind k\nform Main\npoint Size 999 999\ncontrol Ok K\nend\nend\nstyle Auto.Button\nend\n", false, false},
    };
    Properties::set_form_reloader(&count_reload);
    for (const auto& c : cases) {
        Properties properties;
        apply(properties, scaled_skin, L"current.skin");
        std::wstring path = c.garbage ? folder.file(L"nothing.skin") : skin(c.source, L"candidate.skin");
        // Set to 0 only after apply, because loading the current skin is a reload too.
        reloads = 0;
        EXPECT_EQ(properties.load_checked_skin(path, get_screen_size(), needed), c.accepted) << c.name;
        EXPECT_EQ(properties.skin().path(), c.accepted ? path : folder.file(L"current.skin")) << c.name;
        EXPECT_TRUE(properties.skin().valid()) << c.name;
        EXPECT_EQ(reloads, c.accepted ? 1 : 0) << c.name << ": only a replacement rebuilds the forms";
    }
    Properties::set_form_reloader(nullptr);
}

TEST_F(PropertiesFixture, CheckVersion) {
    // The screen must be an exact multiple of a listed size: 640 x 480 is twice 320 x 240, while
    // 480 x 700 is twice 240 in width but not twice 320 in height. A skin without a screen line is
    // accepted on that same screen, and an empty kind accepts any kind.
    const struct {
        const char* name;
        std::string source;
        const wchar_t* kind;
        device::Profile profile;
        bool accepted;
    } cases[] = {
        {"fits", "kind Telvaro_2.0\nscreen 240 320\n", L"Telvaro_2.0", device::Profile::smartphone(240, 320), true},
        {"any kind asked", "kind Other\nscreen 240 320\n", L"", device::Profile::smartphone(240, 320), true},
        {"another kind", "kind Other\nscreen 240 320\n", L"Telvaro_2.0", device::Profile::smartphone(240, 320), false},
        {"Pocket PC skin on a Smartphone", "kind Telvaro_2.0\ndevices P\n", L"Telvaro_2.0", device::Profile::smartphone(), false},
        {"Smartphone skin on a Pocket PC", "kind Telvaro_2.0\ndevices S\n", L"Telvaro_2.0", device::Profile::pocket_pc(5), false},
        {"portrait only on landscape", "kind Telvaro_2.0\nscreen 240 320\n", L"Telvaro_2.0", device::Profile::smartphone(320, 240), false},
        {"both orientations at scale 2", "kind Telvaro_2.0\nscreen 240 320\nscreen 320 240\n", L"Telvaro_2.0",
         device::Profile::pocket_pc(5, 640, 480), true},
        {"no exact multiple", "kind Telvaro_2.0\nscreen 240 320\n", L"Telvaro_2.0", device::Profile::smartphone(480, 700), false},
        {"any screen", "kind Telvaro_2.0\n", L"Telvaro_2.0", device::Profile::smartphone(480, 700), true},
    };
    for (const auto& c : cases) {
        SimulatedDevice on(c.profile);
        // Needed in each row because the table moves between Smartphones and Pocket PCs and the
        // kind is remembered.
        reset_device_tests();
        std::wstring path = skin(c.source, L"check.skin");
        EXPECT_EQ(Properties::check_version(path, c.kind, get_screen_size()), c.accepted) << c.name;
    }
    {
        // The same skin and screen that check_version refuses above. Constructing PropertiesImpl
        // does not ask for an exact multiple: 480 x 640 fits into 480 x 700 and 60 rows remain.
        SimulatedDevice on(device::Profile::smartphone(480, 700));
        reset_device_tests();
        std::wstring path = skin("kind Telvaro_2.0\nscreen 240 320\n", L"direct.skin");
        EXPECT_EQ(PropertiesImpl(path, get_screen_size()).scale(), 2) << "loaded directly it shows at scale 2";
    }
    EXPECT_FALSE(Properties::check_version(folder.file(L"missing.skin"), L"", Point()));
}

TEST_F(PropertiesFixture, PicturesAndFontsComeFromTheTables) {
    // The images have to be in the folder before the skin is applied, since a skin with a missing
    // image is invalid.
    skin_sources::write_good_images(folder);
    Properties properties;
    apply(properties, skin_sources::source("good.txt"));
    ASSERT_TRUE(properties.skin().valid());
    ASSERT_EQ(properties.skin().scale(), 2);

    Picture pressed = properties.get_picture(L"Main", L"Ok", L"Pressed", Picture());
    ASSERT_NE(pressed.rep(), nullptr);
    EXPECT_TRUE(pressed.rep()->is_loaded());
    // Coordinates are in scaled pixels. The piece runs from 32 to 64 across, with a border of 8 on
    // each side: 32 + 8 = 40 and 64 - 8 = 56.
    EXPECT_EQ(pressed.source_origin(), Point(32, 0));
    EXPECT_EQ(pressed.inner_begin(), Point(40, 8));
    EXPECT_EQ(pressed.inner_end(), Point(56, 24));
    EXPECT_EQ(pressed.source_end(), Point(64, 32));
    EXPECT_TRUE(pressed.stretch());
    Picture normal = properties.get_picture(L"Main", L"Ok", L"Normal", Picture());
    EXPECT_EQ(normal.rep(), pressed.rep()) << "one image for both";
    EXPECT_FALSE(normal.stretch());
    EXPECT_EQ(properties.get_picture(L"Main", L"Ok", L"Missing", Picture()).rep(), nullptr);
    EXPECT_NE(properties.get_form_picture(L"Main", L"Background", Picture()).rep(), nullptr);

    Font title = properties.get_font(L"Main", L"Title", L"Text", Font());
    ASSERT_NE(title.rep(), nullptr);
    // The size stays as the skin gives it and the scale travels beside it, so the factor of 2 is
    // not yet applied to the 9.
    EXPECT_EQ(title.desc().size(), 9);
    EXPECT_TRUE(title.desc().bold());
    EXPECT_FALSE(title.desc().italic());
    EXPECT_EQ(title.desc().face(), L"Segoe UI");
    EXPECT_EQ(title.desc().scale(), 2);
    EXPECT_EQ(properties.get_font(L"", L"Auto.Button", L"Text", Font()).desc().face(), L"Tahoma");
    EXPECT_EQ(properties.get_font(L"Main", L"Grid", L"Text", Font()).rep(), nullptr);
}

TEST_F(PropertiesFixture, OneMissingImageMakesTheSkinInvalid) {
    // Only one of the two images the skin uses is written at first, so the skin text is right and
    // the load still fails.
    folder.write(L"back.bmp", bmp_file(TestImage(16, 16, 0x336699)));
    std::wstring path = skin(skin_sources::source("good.txt"));
    EXPECT_FALSE(PropertiesImpl(path, get_screen_size()).valid());
    folder.write(L"button.bmp", bmp_file(TestImage(32, 16, 0xCC0000)));
    EXPECT_TRUE(PropertiesImpl(path, get_screen_size()).valid()) << "images beside the skin serve too";

    Properties properties;
    // Needs a name of its own: with the default name it would overwrite the skin that path points
    // to.
    apply(properties, scaled_skin, L"current.skin");
    // Now the image file exists but is empty. The skin that was valid a moment ago is refused, and
    // the current one stays.
    folder.write(L"button.bmp", "");
    EXPECT_FALSE(properties.load_checked_skin(path, get_screen_size(), {}));
    EXPECT_EQ(properties.skin().path(), folder.file(L"current.skin"));
}
