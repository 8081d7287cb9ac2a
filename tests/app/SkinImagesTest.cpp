/*
 * Checks the generated skin pictures on disk against what the windows need from them. Paths are
 * built relative to the Res folder fixed at compile time, and each picture is loaded through
 * Image::load, so a missing or unreadable file shows up as an empty image. Beyond presence, the
 * tests compare sizes with the window's measurements and between button states, and read raw alpha
 * values to check how the shadow fades.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/Image.h"

namespace {

using tessaly::ui::Image;

#ifndef TESSALY_RES_DIR
#error "TESSALY_RES_DIR must name the generated Res folder"
#endif

// The relative part carries no leading slash; folder names in the tables below end with one, so
// that a file name can be appended directly.
std::string res(const std::string& relative) { return std::string(TESSALY_RES_DIR) + "/" + relative; }

// Every image the main window and the preferences dialog load exists and is a readable PNG.
TEST(SkinImages, EveryImageTheWindowsLoadExists) {
    // A new button needs a row here to be covered. The second string decides whether disable.png
    // is demanded as well.
    const char* const folders[][2] = {
        // folder, states ("3": normal, hover, down; "4": also disable)
        {"Caption/Option/", "3"},     {"Caption/Min/", "3"},      {"Caption/Exit/", "3"},
        {"Caption/Max/", "4"},        {"Status/SuperLink/", "3"}, {"Status/AddFiles/", "3"},
        {"Status/Remove/", "4"},      {"Status/CleanAll/", "4"},  {"Status/Convert/", "4"},
        {"Status/OptionPanel/", "4"}, {"Settings/check/", "4"},   {"Settings/", "4"},
        {"Option/All Pages/", "4"},   {"Option/Custom/", "4"},    {"Option/Apply to All/", "4"},
        {"Option/Preference/", "4"},  {"Option/Brown/", "4"},     {"Option/Reveal/", "4"},
    };
    for (const auto& [folder, states] : folders) {
        for (const char* state : {"normal.png", "hover.png", "down.png", "disable.png"}) {
            // Folders marked "3" have no disabled state to look for. The comparison goes through
            // std::string because comparing the char pointers would compare addresses, not text.
            if (std::string(state) == "disable.png" && std::string(states) == "3") continue;
            // EXPECT rather than ASSERT keeps the loop going, so one run names each picture that
            // fails to load.
            EXPECT_FALSE(Image::load(res(std::string(folder) + state)).empty()) << folder << state;
        }
    }
    // Pictures that do not follow the folder and state naming above, so their paths are spelled
    // out in full.
    const char* const singles[] = {
        "Status/Convert/cancel.png",
        "NoItemUI/default_pdf.png",
        "NoItemUI/default_eye.png",
        "NoItemUI/AddFiles/normal_2.png",
        "NoItemUI/AddFiles/hover_2.png",
        "NoItemUI/AddFiles/down_2.png",
        "Option/ComboBox/frameBorderEffect_normalDraw.png",
        "Option/ComboBox/frameBorderEffect_mouseDownDraw.png",
        "Option/ComboBox/inputbtn_normal.png",
        "Option/ComboBox/inputbtn_highlight.png",
        "Option/ComboBox/inputbtn_down.png",
        "Option/ComboBox/inputbtn_disable.png",
        "Option/ComboBox/xlsx.png",
        "Caption/menu/menu_left_bg.png",
        "Caption/menu/menu_right_bg.png",
        "Caption/menu/menu_selected.png",
        "Caption/menu/menu_separtor.png",
        "Caption/menu/advanced.png",
        "Caption/menu/quit.png",
        "Icons/128.png",
        "Icons/157.png",
    };
    for (const char* single : singles) EXPECT_FALSE(Image::load(res(single)).empty()) << single;
}

TEST(SkinImages, ShadowsHaveTheSizesOfTheWindowTheySurround) {
    // The sizes follow from the window plus a 24-pixel strip on either side: 786 + 48 = 834 with
    // the option panel, 537 + 48 = 585 for the _min pictures without it. The side strips serve
    // both widths because the window height stays 572.
    const struct {
        const char* file;
        int width, height;
    } shadows[] = {{"Shadow/up.png", 834, 24},    {"Shadow/down.png", 834, 24},   {"Shadow/left.png", 24, 572},
                   {"Shadow/right.png", 24, 572}, {"Shadow/up_min.png", 585, 24}, {"Shadow/down_min.png", 585, 24}};
    for (const auto& shadow : shadows) {
        const Image image = Image::load(res(shadow.file));
        EXPECT_EQ(image.width(), shadow.width) << shadow.file;
        EXPECT_EQ(image.height(), shadow.height) << shadow.file;
    }
}

// The shadow is darkest next to the window and fades to nothing at the strip's outer edge.
TEST(SkinImages, ShadowsFadeAwayFromTheWindow) {
    const Image up = Image::load(res("Shadow/up.png"));
    ASSERT_FALSE(up.empty());
    cairo_surface_t* surface = up.surface();
    // Pending drawing has to reach the pixel memory before it is read directly below.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The alpha value sits in the top byte of each 32-bit pixel, hence the shift by 24; the stride
    // is in bytes, so it is applied before the cast.
    auto alpha = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24; };
    const int middle = up.width() / 2;
    // This strip lies above the window, so its last row touches the window and row 0 is the outer
    // edge.
    EXPECT_GT(alpha(middle, up.height() - 1), 30u);
    EXPECT_EQ(alpha(middle, 0), 0u);
    // Equal neighbours are allowed, since the fade may hold a value over several rows; only a drop
    // on the way towards the window fails.
    for (int y = 1; y < up.height(); ++y) EXPECT_GE(alpha(middle, y), alpha(middle, y - 1)) << y;
    EXPECT_LT(alpha(0, up.height() - 1), alpha(middle, up.height() - 1));  // the corner fades too
}

// Buttons sit where the layout expects them: the caption buttons fill the bar inside its frame,
// and every state picture of a button has the size of its normal picture.
TEST(SkinImages, StatePicturesOfAButtonShareOneSize) {
    // Swapping state pictures of different sizes would make a button jump or change its area under
    // the pointer, so hover and down are held to the normal picture's size.
    for (const char* folder :
         {"Caption/Exit/", "Status/AddFiles/", "Status/Convert/", "Option/All Pages/", "Settings/"}) {
        const Image normal = Image::load(res(std::string(folder) + "normal.png"));
        for (const char* state : {"hover.png", "down.png"})
            EXPECT_EQ(Image::load(res(std::string(folder) + state)).size(), normal.size()) << folder << state;
    }
    // The convert button also cancels a running batch, so the cancel picture has to fit the same
    // place.
    EXPECT_EQ(Image::load(res("Status/Convert/cancel.png")).size(),
              Image::load(res("Status/Convert/normal.png")).size());
    // 46 is the button height the layout test uses: placed 1 pixel from the top, it ends at 47 in
    // a 48-pixel caption bar.
    EXPECT_EQ(Image::load(res("Caption/Exit/normal.png")).height(), 46);
}

}  // namespace
