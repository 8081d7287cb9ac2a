// File list rows, their context menu, and the password dialog.
#include <cmath>

#include "app/skin/Buttons.h"
#include "app/skin/Families.h"
#include "app/skin/Icons.h"

namespace skin {

namespace {

// Row icon sizes in pixels; the list rows are 53 pixels high.
constexpr int kRemoveIcon = 16;
// The document is taller than the other row pictures; writeRowIcons insets it so that the hover
// backdrop shows around it.
constexpr int kPdfIconWidth = 28;
constexpr int kPdfIconHeight = 34;
constexpr int kOutputIcon = 20;  // output-file and reveal icons
constexpr int kStatusIcon = 16;  // status icons and animation frames
constexpr int kMenuIcon = 16;
// This is also the divisor of the ring's turn, so a change here alters both the number of frame
// files and the angle between two frames.
constexpr int kAnimationFrames = 7;

// The password dialog: 300 x 132 dialog units (480 x 248 pixels); its buttons are 69 x 14 units.
constexpr int kDialogWidth = 480;
constexpr int kDialogHeight = 248;
constexpr int kDialogButtonWidth = 110;
constexpr int kDialogButtonHeight = 26;

constexpr Rgb kRed = rgb(222, 60, 48);
constexpr Rgb kGreen = rgb(46, 160, 67);

// Turns writePng's success flag into a failure count, so that results can be summed and a total of
// 0 means every picture was written.
int ok(bool written) { return written ? 0 : 1; }

// Hover and down pictures of a row icon sit on a soft rounded backdrop.
void backdrop(cairo_t* cr, State state, double width, double height) {
    // Normal and Disabled get no backdrop, so a painter can call this first for whatever state it
    // is given and then draw its icon on top.
    if (state != State::Hover && state != State::Down) return;
    roundedRect(cr, 0, 0, width, height, 3);
    setColor(cr, state == State::Hover ? rgb(228, 240, 252) : rgb(204, 224, 246));
    cairo_fill(cr);
}

Rgb iconColor(State state) {
    switch (state) {
        case State::Hover: return palette::kBlue;
        case State::Down: return rgb(20, 80, 150);
        case State::Disabled: return rgb(200, 204, 208);
        // Normal leaves the switch for the return below it, which also covers a value outside the
        // listed cases.
        case State::Normal: break;
    }
    return palette::kIcon;
}

int writeRowIcons(const std::string& folder) {
    int failures = 0;
    // Results of writeStates are added as they are, while single writePng results go through ok()
    // first.
    failures += writeStates(folder + "remove/", false, kRemoveIcon, kRemoveIcon, [](cairo_t* cr, State s) {
        // Only Normal and Hover are tested; any other state gets the dark red.
        const Rgb fill = s == State::Normal ? rgb(160, 166, 172) : (s == State::Hover ? kRed : rgb(170, 40, 30));
        // Centre 8 and radius 7.5 keep half a pixel free on each side, so the smoothed rim is not
        // cut off by the 16-pixel image.
        cairo_arc(cr, kRemoveIcon / 2.0, kRemoveIcon / 2.0, kRemoveIcon / 2.0 - 0.5, 0, 2 * kPi);
        setColor(cr, fill);
        cairo_fill(cr);
        icons::cross(cr, 2, 2, kRemoveIcon - 4, palette::kWhite, 1.8);
    });
    failures += writeStates(folder + "pdf/", false, kPdfIconWidth, kPdfIconHeight, [](cairo_t* cr, State s) {
        backdrop(cr, s, kPdfIconWidth, kPdfIconHeight);
        // The document measures 20 x 30 pixels here, which leaves 5 pixels on the left, 3 on the
        // right and 2 above and below.
        icons::pdfDocument(cr, 5, 2, kPdfIconWidth - 8, kPdfIconHeight - 4);
    });
    failures += writeStates(folder + "doc/", true, kOutputIcon, kOutputIcon, [](cairo_t* cr, State s) {
        backdrop(cr, s, kOutputIcon, kOutputIcon);
        // presentationFile takes no colour, so the grey version is put together here. The return
        // at the end of the branch keeps the orange sheet from being painted over it.
        if (s == State::Disabled) {
            roundedRect(cr, 3, 2, kOutputIcon - 6, kOutputIcon - 4, 2);
            setColor(cr, rgb(214, 217, 220));
            cairo_fill(cr);
            text(cr, "P", 8, true, palette::kWhite, 7, kOutputIcon / 2.0);
            return;
        }
        icons::presentationFile(cr, 2, 2, kOutputIcon - 4);
    });
    failures += writeStates(folder + "search/", true, kOutputIcon, kOutputIcon, [](cairo_t* cr, State s) {
        backdrop(cr, s, kOutputIcon, kOutputIcon);
        icons::magnifier(cr, 2, 2, kOutputIcon - 4, iconColor(s));
    });

    const std::string status = folder + "status/";
    failures += ok(writePng(status + "waiting.png", kStatusIcon, kStatusIcon,
                            [](cairo_t* cr) { icons::clock(cr, 0, 0, kStatusIcon, rgb(96, 128, 170)); }));
    failures += ok(writePng(status + "success.png", kStatusIcon, kStatusIcon, [](cairo_t* cr) {
        cairo_arc(cr, kStatusIcon / 2.0, kStatusIcon / 2.0, kStatusIcon / 2.0 - 0.5, 0, 2 * kPi);
        setColor(cr, kGreen);
        cairo_fill(cr);
        icons::checkMark(cr, 1, 1, kStatusIcon - 2, palette::kWhite);
    }));
    for (int frame = 1; frame <= kAnimationFrames; ++frame)
        failures +=
            ok(writePng(status + std::to_string(frame) + ".png", kStatusIcon, kStatusIcon, [frame](cairo_t* cr) {
                // The turn is 0 for frame 1, 3/7 for frame 4 and 6/7 for frame 7. One more step
                // would be a full turn, which equals frame 1, so the animation loops without a
                // jump. The cast to double matters: integer division would give 0 for every frame.
                icons::busyRing(cr, 0, 0, kStatusIcon, palette::kLightBlue, palette::kOrange,
                                double(frame - 1) / kAnimationFrames);
            }));

    // The selected row's background, stretched with 2-pixel edges.
    failures += ok(writePng(folder + "bk/item_bg_selected.png", 12, 12, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 12, 12);
        setColor(cr, rgb(232, 243, 254));
        cairo_fill(cr);
        // A 1-pixel pen centred on half-pixel coordinates covers exactly the outermost ring of
        // pixels; on whole coordinates it would blur across two. The ring also stays inside the
        // 2-pixel edges.
        cairo_rectangle(cr, 0.5, 0.5, 11, 11);
        setColor(cr, rgb(164, 204, 244));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }));
    return failures;
}

int writeRowMenu(const std::string& folder) {
    int failures = 0;
    // Adds to the failure count through the captured reference, so its callers have no result to
    // collect.
    auto plain = [&](const std::string& name, int w, int h, Rgb fill, bool framed) {
        failures += ok(writePng(folder + name, w, h, [&](cairo_t* cr) {
            cairo_rectangle(cr, 0, 0, w, h);
            setColor(cr, fill);
            cairo_fill(cr);
            if (!framed) return;
            // The fill before this covers the whole rectangle, so the pixels outside the frame's
            // rounded corners keep the fill colour.
            roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 2);
            setColor(cr, rgb(150, 190, 232));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }));
    };
    plain("menu_left_bg.png", 30, 12, rgb(243, 244, 245), false);
    plain("menu_right_bg.png", 12, 12, palette::kWhite, false);
    plain("menu_selected.png", 12, 12, rgb(228, 240, 252), true);
    failures += ok(writePng(folder + "menu_separtor.png", 12, 3, [](cairo_t* cr) {
        // Only the middle one of the three rows is painted; the other two act as spacing.
        cairo_rectangle(cr, 0, 1, 12, 1);
        setColor(cr, palette::kBorder);
        cairo_fill(cr);
    }));
    failures += ok(writePng(folder + "delete.png", kMenuIcon, kMenuIcon,
                            [](cairo_t* cr) { icons::trash(cr, 0, 0, kMenuIcon, kRed); }));
    failures += ok(writePng(folder + "pdf.png", kMenuIcon, kMenuIcon,
                            [](cairo_t* cr) { icons::pdfDocument(cr, 3, 1, kMenuIcon - 5, kMenuIcon - 2); }));
    failures += ok(writePng(folder + "dir.png", kMenuIcon, kMenuIcon,
                            [](cairo_t* cr) { icons::folder(cr, 0, 0, kMenuIcon, rgb(196, 140, 20)); }));
    failures += ok(writePng(folder + "xlsx.png", kMenuIcon, kMenuIcon,
                            [](cairo_t* cr) { icons::presentationFile(cr, 0, 0, kMenuIcon); }));
    return failures;
}

}  // namespace

// The folder names are appended directly, so res must already end in a slash; main sees to that.
int writeFileList(const std::string& res) {
    const std::string folder = res + "ListCtrl/";
    return writeRowIcons(folder) + writeRowMenu(folder + "Menu/");
}

int writePasswordDialog(const std::string& res) {
    const std::string folder = res + "decrypt/";
    int failures = 0;
    // The background carries the dialog's fixed picture and texts; the file name and size are drawn
    // over it at (180, 40) and (180, 64), the password box sits at (195, 127).
    failures += ok(writePng(folder + "bk.png", kDialogWidth, kDialogHeight, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, kDialogWidth, kDialogHeight);
        setColor(cr, palette::kWhite);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 0, kDialogWidth, 6);
        setColor(cr, palette::kOrange);
        cairo_fill(cr);
        icons::pdfDocument(cr, 78, 28, 62, 80);
        // The order matters: the white disc cuts into the document's lower right corner at (140,
        // 108), and the padlock then lands on the cleared spot, its box centred at (140, 94).
        cairo_arc(cr, 140, 96, 20, 0, 2 * kPi);
        setColor(cr, palette::kWhite);
        cairo_fill(cr);
        icons::padlock(cr, 122, 76, 36, rgb(84, 88, 92));
        text(cr, "This file is protected by a password.", 9, false, palette::kText, 180, 99);
        // The label is measured to align it on the right: it ends at x = 181 whatever its width,
        // 14 pixels before the password box. A 60-pixel label would start at 121.
        const TextSize label = measure("Password:", 9, true);
        text(cr, "Password:", 9, true, palette::kText, 187 - label.width - 6, 138);
        cairo_rectangle(cr, 20, 190, kDialogWidth - 40, 1);
        setColor(cr, palette::kBorder);
        cairo_fill(cr);
        // Drawn last so that the outline also runs over the ends of the orange band.
        cairo_rectangle(cr, 0.5, 0.5, kDialogWidth - 1, kDialogHeight - 1);
        setColor(cr, rgb(196, 201, 206));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }));
    // The empty icon argument makes this a text-only button. Cancel is written without a disabled
    // picture, Finish with one.
    failures += writeStates(
        folder + "Cancel/", false, kDialogButtonWidth, kDialogButtonHeight,
        [](cairo_t* cr, State s) { drawBarButton(cr, s, kDialogButtonWidth, kDialogButtonHeight, {}, "Cancel"); });
    failures +=
        writeStates(folder + "Finish/", true, kDialogButtonWidth, kDialogButtonHeight, [](cairo_t* cr, State s) {
            drawAccentButton(cr, s, kDialogButtonWidth, kDialogButtonHeight, "Finish", palette::kOrange);
        });
    return failures;
}

}  // namespace skin
