// The stylus on the real main form of the shipped skin: a result opens its
// actions, an action row carries its action out and returns to the list, a
// tap on the actions list below its rows does nothing, and the erase button
// empties the search text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainFormFixture.h"
#include "device/Journal.h"
#include "toolkit/FormFixture.h"

namespace {

using main_form_test::centre;
using main_form_test::row_centre;
using main_form_test::ShippedMainForm;

// The pixels of a control's rectangle as the form's back buffer holds them.
std::vector<std::uint32_t> pixels_of(skinner::Form& form, const skinner::Control& control) {
    const form_test::BackBuffer buffer(form);
    std::vector<std::uint32_t> pixels;
    if (!buffer.valid()) return pixels;
    const skinner::Point p = control.get_position(), size = control.get_size();
    for (int y = p.y; y < p.y + size.y; ++y)
        for (int x = p.x; x < p.x + size.x; ++x) pixels.push_back(buffer.pixel(x, y));
    return pixels;
}

class MainFormStylus : public testing::TestWithParam<device::Profile> {
protected:
    void SetUp() override {
        ASSERT_TRUE(shipped.loaded);
        shipped.add_contact(L"Anna", L"Berg", L"+491701234567");
        shipped.add_contact(L"Ben", L"Miller", L"+15550100");
        shipped.start();
        journal_start = device::read_journal().size();
    }

    // The device's journal since the test began.
    std::vector<std::wstring> journal() const {
        const std::vector<std::wstring> all = device::read_journal();
        return std::vector<std::wstring>(all.begin() + std::min(journal_start, all.size()), all.end());
    }

    ShippedMainForm shipped{GetParam()};
    std::size_t journal_start = 0;
};

TEST_P(MainFormStylus, AnActionRowCarriesItsActionOutAndReturnsToTheList) {
    MainForm& form = *shipped.form;
    shipped.tap(row_centre(shipped.results(), 0));
    ASSERT_TRUE(form.in_actions_mode());
    EXPECT_EQ(form.actions_panel().get_contact().display_name, L"Anna Berg");
    EXPECT_FALSE(shipped.results().is_enabled());
    EXPECT_TRUE(form.wants_end_key);
    const std::vector<std::uint32_t> with_actions = pixels_of(form, form.actions_panel());

    // Call, SMS, edit, delete; below the last of them the list is empty.
    ActionsGrid& list = shipped.actions();
    ASSERT_EQ(list.get_row_count(), 4);
    const skinner::Point below = row_centre(list, list.get_row_count() - 1) + skinner::Point(0, list.get_item_height(0));
    ASSERT_LT(below.y, list.get_painter().get_position().y + list.get_painter().get_size().y)
        << "the skin leaves room below the rows";
    shipped.tap(below);
    EXPECT_TRUE(form.in_actions_mode()) << "a tap below the last row is no action";
    EXPECT_EQ(journal(), std::vector<std::wstring>());
    EXPECT_EQ(pixels_of(form, form.actions_panel()), with_actions);

    shipped.tap(row_centre(list, 0));
    EXPECT_FALSE(form.in_actions_mode());
    EXPECT_EQ(journal(), std::vector<std::wstring>{L"call +491701234567"});
    EXPECT_TRUE(shipped.results().is_enabled());
    EXPECT_TRUE(form.get_current_panel()->is_enabled());
    EXPECT_EQ(form.wants_end_key, form.get_current_panel()->wants_end_key());
    EXPECT_NE(pixels_of(form, form.actions_panel()), with_actions) << "the list is drawn where the actions were";
}

TEST_P(MainFormStylus, TheEraseButtonEmptiesTheSearchText) {
    MainForm& form = *shipped.form;
    const skinner::Control& status = form.result_panel().tools().status_frame();
    const std::vector<std::uint32_t> empty = pixels_of(form, status);
    shipped.document.set_filter(L"BE");
    ASSERT_NE(pixels_of(form, status), empty) << "the text is drawn";

    shipped.tap(centre(shipped.erase_button()));
    EXPECT_EQ(shipped.document.filter_text(), L"");
    EXPECT_TRUE(form.result_panel().is_status_selected());
    EXPECT_EQ(shipped.results().get_row_count(), 2);
    EXPECT_EQ(pixels_of(form, status), empty);
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, MainFormStylus,
                         testing::Values(device::Profile::smartphone(), device::Profile::pocket_pc(5)),
                         [](const auto& info) { return info.index == 0 ? "Smartphone" : "PocketPC"; });

}
