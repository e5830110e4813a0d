#include <gtest/gtest.h>

#include "liba/Gluck.h"
#include "skinner/HDCSelector.h"
#include "skinner/ScreenDC.h"
#include "support/ChildProcess.h"

TEST(HDCSelector, HoldsTheBitmapForItsScope) {
    skinner::ScreenDC screen;
    EXPECT_EQ(nullptr, skinner::HDCSelector(screen, nullptr).get()) << "no bitmap, no context";
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    {
        skinner::HDCSelector selected(screen, bitmap);
        ASSERT_NE(nullptr, selected.get());
        EXPECT_EQ(bitmap, GetCurrentObject(selected, OBJ_BITMAP));
        SetPixel(selected, 1, 1, RGB(9, 8, 7));
    }
    {
        skinner::HDCSelector again(screen, bitmap);  // released, so it can be selected again
        EXPECT_EQ(RGB(9, 8, 7), GetPixel(again, 1, 1));
    }
    DeleteObject(bitmap);
}

TEST(HDCSelector, ABitmapThatCannotBeSelectedIsFatal) {
    ChildProcess child(L"hdc_selector_child.exe");
    ASSERT_TRUE(child.finish());
    ASSERT_TRUE(child.reported) << "no message box";
    EXPECT_EQ(L"HDCSelector::HDCSelector", child.report_caption);
    EXPECT_EQ(L"Failed to select bitmap into context", child.report_text);
    EXPECT_EQ(liba::gluck_exit_code, child.exit_code);
}
