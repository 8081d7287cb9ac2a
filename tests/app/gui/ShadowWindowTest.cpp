// A shadow strip on the virtual display: placed where asked, shown and hidden, and transparent to
// the pointer (an empty input shape), so clicks reach the windows below it.
// GoogleTest first: the X11 headers define None as a macro.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "tests/fixtures/XSession.h"
#include "ui/ShadowWindow.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly::testing {
namespace {

constexpr Milliseconds kTimeout{10000};

// Lets GTK handle what is pending, until `condition` holds.
template <class Condition>
bool pumpUntil(Condition condition) {
    return waitUntil(
        [&] {
            while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
            return condition();
        },
        kTimeout);
}

TEST(ShadowWindowOnDisplay, IsPlacedWhereAskedAndLetsClicksThrough) {
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
    TempFolder temp;
    const std::string png = temp.file("strip.png");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 12);
    ASSERT_EQ(cairo_surface_write_to_png(surface, png.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);

    tessaly::ui::ShadowWindow strip(png);
    EXPECT_EQ(strip.imageSize(), (tessaly::ui::Size{40, 12}));
    strip.place({100, 50, 40, 12});
    strip.setVisible(true);
    GdkWindow* gdkWindow = nullptr;
    ASSERT_TRUE(pumpUntil(
        [&] { return (gdkWindow = gtk_widget_get_window(strip.gtk())) && gdk_window_is_viewable(gdkWindow); }));

    Display* display = GDK_WINDOW_XDISPLAY(gdkWindow);
    const Window xid = GDK_WINDOW_XID(gdkWindow);
    XWindowAttributes attributes{};
    ASSERT_TRUE(pumpUntil([&] {
        XGetWindowAttributes(display, xid, &attributes);
        return attributes.x == 100 && attributes.y == 50;
    }));
    EXPECT_EQ(attributes.width, 40);
    EXPECT_EQ(attributes.height, 12);
    EXPECT_TRUE(attributes.override_redirect);  // a popup: no frame, never moved by a window manager

    int count = -1, ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display, xid, ShapeInput, &count, &ordering);
    if (rectangles) XFree(rectangles);
    EXPECT_EQ(count, 0) << "the strip would catch pointer events";

    strip.setVisible(false);
    EXPECT_TRUE(pumpUntil([&] { return !gdk_window_is_viewable(gdkWindow); }));
    EXPECT_FALSE(strip.isVisible());
}

}  // namespace
}  // namespace tessaly::testing
