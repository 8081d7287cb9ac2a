/*
 * Checks the main window's geometry as plain arithmetic, with no window opened. Fixed skin sizes
 * go into the layout functions, and the rectangles that come back are compared with exact pixel
 * values, for the window with its option panel (786 wide) and without it (537 wide). A last test
 * maps system version strings to a font face.
 */
#include <gtest/gtest.h>

#include "app/MainLayout.h"
#include "ui/DialogUnits.h"

namespace {

MainMetrics skinMetrics() {
    MainMetrics metrics;
    metrics.full = {786, 584};
    // The tests below expect these dialog units to come out as 249, 48 and 47 pixels, so a change
    // in the conversion shifts their rectangles too.
    metrics.optionWidth = tessaly::ui::dialogUnitsToPixelsX(156);
    metrics.captionHeight = tessaly::ui::dialogUnitsToPixelsY(26);
    metrics.statusHeight = tessaly::ui::dialogUnitsToPixelsY(25);
    return metrics;
}

TEST(MainLayout, WithTheOptionPanelTheWindowIs786By572) {
    const MainLayout layout = computeMainLayout(skinMetrics(), true);
    EXPECT_EQ(layout.window, (Size{786, 572}));
    EXPECT_TRUE(layout.optionVisible);
    EXPECT_EQ(layout.caption, (Rect{0, 0, 786, 48}));
    EXPECT_EQ(layout.status, (Rect{0, 525, 786, 47}));
    // The panel takes what the other parts leave: x is 786 - 249 = 537, and the height is 525 - 48
    // = 477, between caption and status bar.
    EXPECT_EQ(layout.option, (Rect{537, 48, 249, 477}));
    EXPECT_EQ(layout.listArea, Rect::fromEdges(1, 48, 536, 525));
}

TEST(MainLayout, WithoutTheOptionPanelTheWindowIs537By572) {
    const MainLayout layout = computeMainLayout(skinMetrics(), false);
    EXPECT_EQ(layout.window, (Size{537, 572}));
    EXPECT_FALSE(layout.optionVisible);
    EXPECT_EQ(layout.caption.width, 537);
    EXPECT_EQ(layout.status, (Rect{0, 525, 537, 47}));
    // Same list area as with the panel shown, so toggling the panel must not move or resize the
    // list.
    EXPECT_EQ(layout.listArea, Rect::fromEdges(1, 48, 536, 525));
}

TEST(MainLayout, CaptionButtonsRunLeftFromTheRightEdge) {
    const CaptionButtonPlaces places = placeCaptionButtons(786, {44, 46}, 1);
    // x is 786 - 1 - 44 = 741; the other two buttons then touch without a gap.
    EXPECT_EQ(places.close, (Rect{741, 1, 44, 46}));
    EXPECT_EQ(places.close.right(), 785);
    EXPECT_EQ(places.minimize.right(), places.close.x);
    EXPECT_EQ(places.menu.right(), places.minimize.x);
}

TEST(MainLayout, ToggleAndConvertKeepTenPixelGaps) {
    const StatusButtonPlaces places = placeStatusButtons(537, 47, {34, 30}, {104, 32});
    EXPECT_EQ(places.toggle.right(), 537 - 10);
    EXPECT_EQ(places.convert.right(), places.toggle.x - 10);
    // Integer division rounds the odd pixel down: 17 / 2 gives 8, and 15 / 2 below gives 7.
    EXPECT_EQ(places.toggle.y, (47 - 30) / 2);
    EXPECT_EQ(places.convert.y, (47 - 32) / 2);
}

TEST(MainLayout, ShadowsSurroundTheClientArea) {
    const ShadowPlaces wide = placeShadows({100, 200}, {786, 572}, 24, 24, 24, 24);
    // The top and bottom strips own the corners: x is 100 - 24 = 76 and the width 786 + 2 * 24 =
    // 834, while the side strips span just the client height.
    EXPECT_EQ(wide.top, (Rect{76, 176, 834, 24}));
    EXPECT_EQ(wide.bottom, (Rect{76, 772, 834, 24}));
    EXPECT_EQ(wide.left, (Rect{76, 200, 24, 572}));
    EXPECT_EQ(wide.right, (Rect{886, 200, 24, 572}));
    const ShadowPlaces narrow = placeShadows({100, 200}, {537, 572}, 24, 24, 24, 24);
    EXPECT_EQ(narrow.top.width, 585);
    EXPECT_EQ(narrow.right.x, 637);
}

TEST(MainLayout, FontFaceFollowsTheSystemVersion) {
    // The neighbours 6.0 and 6.2 show that 6.1 is matched exactly, not as a lower bound; an empty
    // version falls back to Tahoma.
    const std::pair<const char*, const char*> cases[] = {{"6.1", "微软雅黑"}, {"5.1", "Tahoma"},  {"6.0", "Tahoma"},
                                                         {"6.2", "Tahoma"},   {"10.0", "Tahoma"}, {"", "Tahoma"}};
    for (const auto& [version, face] : cases)
        EXPECT_EQ(faceForFontFlag(osFontFlagForVersion(version)), face) << version;
}

}  // namespace
