/*
 * Selects a bitmap into a context for one scope, draws a pixel through it, and finds the pixel
 * again through a second selector. The other test starts a child program whose selection fails and
 * compares its fatal report.
 */
#include <gtest/gtest.h>

#include "liba/Gluck.h"
#include "skinner/drawing/HDCSelector.h"
#include "skinner/drawing/ScreenDC.h"
#include "support/FatalReport.h"

TEST(HDCSelector, HoldsTheBitmapForItsScope) {
    skinner::ScreenDC screen;
    EXPECT_EQ(nullptr, skinner::HDCSelector(screen, nullptr).get()) << "no bitmap, no context";
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    {
        // GDI lets a bitmap be in one context at a time, hence the scopes.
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
    expect_fatal_report(L"hdc_selector_child.exe", L"", L"HDCSelector::HDCSelector",
                        L"Failed to select bitmap into context");
}
