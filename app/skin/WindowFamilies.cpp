// Shadows, caption bar, caption menu and application icons.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/skin/Buttons.h"
#include "app/skin/Families.h"
#include "app/skin/Icons.h"

namespace skin {

namespace {

// Shadow depth in pixels: the strips are this wide or high.
constexpr int kShadowDepth = 24;
// Opacity of the shadow right at the window's edge.
constexpr double kShadowEdgeAlpha = 0.22;
// Main client sizes the shadows surround: 786 x 572 with the option panel, 537 wide without it.
constexpr int kClientWidth = 786;
constexpr int kNarrowClientWidth = 537;
// Used for the left and right strips alone; the strips above and below depend on the widths.
constexpr int kClientHeight = 572;

// Each pixel's opacity falls off with its distance from the window rectangle (given in the
// strip's own coordinates; it may extend beyond the strip).
int writeShadow(const std::string& path, int width, int height, double left, double top, double right, double bottom) {
    return writePng(path, width, height,
                    [&](cairo_t* cr) {
                        // The pixels are computed directly in the surface's memory, which needs an
                        // image surface with 32-bit pixels and alpha in the top byte. The flush
                        // comes first so that pending cairo drawing is finished before the memory
                        // is touched.
                        cairo_surface_t* surface = cairo_get_target(cr);
                        cairo_surface_flush(surface);
                        unsigned char* data = cairo_image_surface_get_data(surface);
                        const int stride = cairo_image_surface_get_stride(surface);
                        for (int y = 0; y < height; ++y) {
                            // The stride counts bytes and can be larger than width * 4, so the row
                            // offset is added to the byte pointer before the cast to 32-bit
                            // pixels.
                            auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
                            for (int x = 0; x < width; ++x) {
                                // Distances are taken from the pixel's centre, so the first pixel
                                // outside an edge is 0.5 away, not 0.
                                const double px = x + 0.5, py = y + 0.5;
                                // Between the two edges the distance along an axis is 0, so beside
                                // the window only the other axis counts. Past a corner both count,
                                // which rounds the shadow there.
                                const double dx = px < left ? left - px : (px > right ? px - right : 0);
                                const double dy = py < top ? top - py : (py > bottom ? py - bottom : 0);
                                const double distance = std::sqrt(dx * dx + dy * dy);
                                // The clamp has to come before the squaring: beyond 24 pixels the
                                // value is negative, and its square would make the shadow grow
                                // again.
                                const double fade = std::max(0.0, 1.0 - distance / kShadowDepth);
                                const double alpha = kShadowEdgeAlpha * fade * fade;
                                // Half a pixel from the edge this gives 54, at 12 pixels (fade
                                // 0.5) it gives 14, and from 24 pixels on it gives 0. The largest
                                // possible value is 56, so it fits into the top byte.
                                const auto a = static_cast<uint32_t>(std::lround(alpha * 255));
                                row[x] = a << 24;  // black, premultiplied
                            }
                        }
                        // Tells cairo that the memory was changed behind its back, so that it does
                        // not go on using older contents.
                        cairo_surface_mark_dirty(surface);
                    })
               ? 0
               : 1;
}

void captionButton(cairo_t* cr, State state, int width, int height, bool close,
                   const std::function<void(cairo_t*, double, double, double, Rgb)>& icon) {
    Rgb content = palette::kIcon;
    if (state == State::Hover || state == State::Down) {
        // The close button turns red and lighter when pressed, the others turn grey and darker
        // when pressed. Normal and Disabled get no fill at all.
        Rgb fill = close ? (state == State::Hover ? rgb(232, 17, 35) : rgb(241, 112, 122))
                         : (state == State::Hover ? rgb(222, 225, 228) : rgb(204, 208, 212));
        cairo_rectangle(cr, 0, 0, width, height);
        setColor(cr, fill);
        cairo_fill(cr);
        if (close) content = palette::kWhite;
    }
    if (state == State::Disabled) content = palette::kDisabled;
    const double size = 20;
    // In a 44 x 46 button the icon starts at (12, 13). Since size is a double, an odd width gives
    // a half-pixel position instead of a truncated one.
    icon(cr, (width - size) / 2, (height - size) / 2, size, content);
}

}  // namespace

int writeShadows(const std::string& res) {
    const std::string folder = res + "Shadow/";
    const int d = kShadowDepth;
    int failures = 0;
    // Strips above and below span the window plus both side strips.
    failures += writeShadow(folder + "up.png", kClientWidth + 2 * d, d, d, d, d + kClientWidth, d + 1e6);
    // An edge set to 1e6 or -1e6 lies so far outside the strip that it never adds to a distance.
    // Here the window's bottom edge is at y = 0, so the shadow fades downwards; its sides at 24
    // and 810 of the 834 pixels leave room for both corners.
    failures += writeShadow(folder + "down.png", kClientWidth + 2 * d, d, d, -1e6, d + kClientWidth, 0);
    // The window's top edge equals the strip's height, so the window begins right below the last
    // row. The width is 537 + 48 = 585.
    failures +=
        writeShadow(folder + "up_min.png", kNarrowClientWidth + 2 * d, d, d, d, d + kNarrowClientWidth, d + 1e6);
    failures += writeShadow(folder + "down_min.png", kNarrowClientWidth + 2 * d, d, d, -1e6, d + kNarrowClientWidth, 0);
    // With top and bottom far away every row is the same, darkest at the right end next to the
    // window. The corners belong to the strips above and below, and as no client width enters,
    // these side strips have no narrow variant.
    failures += writeShadow(folder + "left.png", d, kClientHeight, d, -1e6, d + 1e6, 1e6);
    failures += writeShadow(folder + "right.png", d, kClientHeight, -1e6, -1e6, 0, 1e6);
    return failures;
}

int writeCaption(const std::string& res) {
    const std::string folder = res + "Caption/";
    constexpr int kWidth = 44, kHeight = 46;  // caption buttons fill the 48-pixel bar inside its frame
    int failures = 0;
    failures += writeStates(folder + "Option/", false, kWidth, kHeight, [](cairo_t* cr, State s) {
        captionButton(cr, s, kWidth, kHeight, false, icons::hamburger);
    });
    failures += writeStates(folder + "Min/", false, kWidth, kHeight, [](cairo_t* cr, State s) {
        captionButton(cr, s, kWidth, kHeight, false, icons::minimize);
    });
    // Of the four caption buttons only this one gets a disabled picture.
    failures += writeStates(folder + "Max/", true, kWidth, kHeight, [](cairo_t* cr, State s) {
        captionButton(cr, s, kWidth, kHeight, false, icons::maximize);
    });
    failures += writeStates(folder + "Exit/", false, kWidth, kHeight, [](cairo_t* cr, State s) {
        // cross takes a line width that the other icons do not have, so the lambda supplies it and
        // matches the signature captionButton expects.
        captionButton(cr, s, kWidth, kHeight, true, [](cairo_t* c, double x, double y, double size, Rgb color) {
            icons::cross(c, x, y, size, color, 1.6);
        });
    });
    return failures;
}

int writeCaptionMenu(const std::string& res) {
    const std::string folder = res + "Caption/menu/";
    int failures = 0;
    // The border colour is read only when framed is true, so the unframed calls pass an empty one.
    auto plain = [&](const std::string& name, int w, int h, Rgb fill, Rgb border, bool framed) {
        failures += writePng(folder + name, w, h,
                             [&](cairo_t* cr) {
                                 cairo_rectangle(cr, 0, 0, w, h);
                                 setColor(cr, fill);
                                 cairo_fill(cr);
                                 if (framed) {
                                     roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 2);
                                     setColor(cr, border);
                                     cairo_set_line_width(cr, 1);
                                     cairo_stroke(cr);
                                 }
                             })
                        ? 0
                        : 1;
    };
    plain("menu_left_bg.png", 30, 12, rgb(243, 244, 245), {}, false);
    plain("menu_right_bg.png", 12, 12, palette::kWhite, {}, false);
    plain("menu_selected.png", 12, 12, rgb(228, 240, 252), rgb(150, 190, 232), true);
    failures += writePng(folder + "menu_separtor.png", 12, 3,
                         [](cairo_t* cr) {
                             cairo_rectangle(cr, 0, 1, 12, 1);
                             setColor(cr, palette::kBorder);
                             cairo_fill(cr);
                         })
                    ? 0
                    : 1;
    // Pairs a file name with the function that draws it. This works because the listed icons share
    // one signature; an icon with further parameters would need a lambda around it.
    struct Entry {
        const char* name;
        std::function<void(cairo_t*, double, double, double, Rgb)> draw;
    };
    const Entry entries[] = {
        {"advanced.png", icons::gear},  {"manual.png", icons::book},   {"feedback.png", icons::envelope},
        {"update.png", icons::refresh}, {"website.png", icons::globe}, {"followus.png", icons::heart},
        {"about.png", icons::info},     {"quit.png", icons::power},
    };
    for (const Entry& entry : entries)
        failures +=
            writePng(folder + entry.name, 16, 16, [&](cairo_t* cr) { entry.draw(cr, 0, 0, 16, palette::kIcon); }) ? 0
                                                                                                                  : 1;
    return failures;
}

int writeIcons(const std::string& res) {
    int failures = 0;
    // Icon 128 is the window icon, icon 157 the caption bar's; "DEFAULT" is the about box picture.
    failures += writePng(res + "Icons/128.png", 64, 64, [](cairo_t* cr) { icons::application(cr, 64); }) ? 0 : 1;
    // The icon is drawn anew at 24 pixels rather than scaled down from the 64-pixel picture.
    failures += writePng(res + "Icons/157.png", 24, 24, [](cairo_t* cr) { icons::application(cr, 24); }) ? 0 : 1;
    failures += writePng(res + "Images/DEFAULT.png", 64, 64, [](cairo_t* cr) { icons::application(cr, 64); }) ? 0 : 1;
    return failures;
}

// themeFolder must be empty or end in a slash, which main ensures.
int writeThemeIcons(const std::string& themeFolder, const std::string& iconName) {
    // The sizes desktops ask an icon theme for: menus and panels (16 to 32), launchers and file
    // managers (48 to 256).
    constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    int failures = 0;
    for (int size : kThemeSizes) {
        const std::string edge = std::to_string(size);
        // Each size has its own folder: size 48 with the folder "theme/" and the name "app" gives
        // "theme/48x48/apps/app.png".
        const std::string path = themeFolder + edge + "x" + edge + "/apps/" + iconName + ".png";
        failures += writePng(path, size, size, [size](cairo_t* cr) { icons::application(cr, size); }) ? 0 : 1;
    }
    return failures;
}

}  // namespace skin
