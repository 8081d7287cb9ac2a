// Status bar, empty-list panel, option panel and preferences dialog.
#include <algorithm>
#include <cmath>

#include "app/skin/Buttons.h"
#include "app/skin/Families.h"
#include "app/skin/Icons.h"

namespace skin {

namespace {

// Default height in writeBar, and the height of the two status bar buttons whose widths are fixed.
constexpr int kBarButtonHeight = 30;    // status bar buttons
constexpr int kSmallButtonHeight = 26;  // option panel and dialog buttons
constexpr int kCheckHeight = 18;        // check boxes with their labels

// An empty drawer converts to false, which is how writeBar tells a button without an icon; here it
// serves the OK button.
IconDrawer none() { return {}; }

int writeBar(const std::string& folder, bool withDisabled, const IconDrawer& icon, const std::string& label,
             int height = kBarButtonHeight) {
    // The width follows from the label and from whether there is an icon. It is computed once and
    // given to both the image and the painter, so all states of a button have the same size.
    const int width = barButtonWidth(static_cast<bool>(icon), label);
    return writeStates(folder, withDisabled, width, height,
                       [&](cairo_t* cr, State s) { drawBarButton(cr, s, width, height, icon, label); });
}

int writeCheck(const std::string& folder, bool round, const std::string& label) {
    const int width = checkLabelWidth(label);
    // The lambda refers to this function's parameters and its local width, so it is valid only
    // while this call runs.
    return writeStates(folder, true, width, kCheckHeight,
                       [&](cairo_t* cr, State s) { drawCheckLabel(cr, s, round, label, kCheckHeight); });
}

}  // namespace

int writeStatusBar(const std::string& res) {
    const std::string folder = res + "Status/";
    int failures = 0;
    failures += writeStates(folder + "SuperLink/", false, 30, kBarButtonHeight, [](cairo_t* cr, State s) {
        // Any state other than Normal and Hover takes the darkest blue. This button is written
        // without a disabled picture.
        Rgb color = s == State::Normal ? rgb(96, 128, 170) : (s == State::Hover ? palette::kBlue : rgb(20, 80, 150));
        icons::globe(cr, 5, 5, 20, color);
    });
    // Add Files gets no disabled picture, while Remove and Clean All do.
    failures += writeBar(folder + "AddFiles/", false, icons::plus, "Add Files");
    failures += writeBar(folder + "Remove/", true, icons::minus, "Remove");
    failures += writeBar(folder + "CleanAll/", true, icons::trash, "Clean All");
    // Being constexpr, these can be read inside the lambdas below without a capture. The Convert
    // states and the cancel picture share them and so come out equally large.
    constexpr int kConvertWidth = 104, kConvertHeight = 32;
    failures += writeStates(folder + "Convert/", true, kConvertWidth, kConvertHeight, [](cairo_t* cr, State s) {
        drawAccentButton(cr, s, kConvertWidth, kConvertHeight, "Convert", palette::kOrange);
    });
    // A single picture in the Normal look, stored among the Convert states. writePng returns true
    // on success, so the result is inverted before it is added to the count.
    failures +=
        writePng(folder + "Convert/cancel.png", kConvertWidth, kConvertHeight,
                 [](cairo_t* cr) {
                     drawAccentButton(cr, State::Normal, kConvertWidth, kConvertHeight, "Cancel", rgb(214, 84, 56));
                 })
            ? 0
            : 1;
    // With an empty label there is no text to measure, so the width is fixed at 34 pixels.
    failures += writeStates(folder + "OptionPanel/", true, 34, kBarButtonHeight, [](cairo_t* cr, State s) {
        drawBarButton(cr, s, 34, kBarButtonHeight, icons::sidePanel, "");
    });
    return failures;
}

int writeEmptyList(const std::string& res) {
    const std::string folder = res + "NoItemUI/";
    int failures = 0;
    failures +=
        writePng(folder + "default_pdf.png", 96, 112, [](cairo_t* cr) { icons::pdfDocument(cr, 14, 4, 74, 100); }) ? 0
                                                                                                                   : 1;
    // The 60 x 32 eye sits in the middle of the image, with 2 pixels free at the sides and 4 above
    // and below.
    failures += writePng(folder + "default_eye.png", 64, 40,
                         [](cairo_t* cr) { icons::eye(cr, 2, 4, 60, 32, rgb(176, 180, 184)); })
                    ? 0
                    : 1;
    // "Add files..." as a link in the empty-list panel's 11-point text.
    const std::string label = "Add files...";
    constexpr double kPoints = 11;
    const TextSize size = measure(label, kPoints, false);
    // The measured size is fractional, so it is rounded up to avoid clipping. The 4 extra pixels
    // are 2 on each side, matching the text's start at x = 2: a text 70.3 wide gives 71 + 4 = 75.
    const int width = static_cast<int>(std::ceil(size.width)) + 4;
    const int height = static_cast<int>(std::ceil(size.height)) + 2;
    // One row for each picture of the link; the underline appears only on hover and press. All
    // three share one size, so the text does not move when the state changes.
    const struct {
        const char* file;
        Rgb color;
        bool underline;
    } states[] = {{"normal_2.png", palette::kBlue, false},
                  {"hover_2.png", rgb(20, 100, 190), true},
                  {"down_2.png", rgb(12, 70, 140), true}};
    for (const auto& state : states)
        failures += writePng(folder + "AddFiles/" + state.file, width, height,
                             [&](cairo_t* cr) {
                                 // Text top at the image's top, so the link lines up with the label beside it.
                                 text(cr, label, kPoints, false, state.color, 2, size.height / 2.0);
                                 if (state.underline) {
                                     // Rounding down puts the line on a whole pixel row, which
                                     // keeps it sharp: a text height of 16.4 gives row 14. It
                                     // starts at the text's left edge and is as wide as the text.
                                     cairo_rectangle(cr, 2, std::floor(size.height) - 2, size.width, 1);
                                     setColor(cr, state.color);
                                     cairo_fill(cr);
                                 }
                             })
                        ? 0
                        : 1;
    return failures;
}

int writeOptionPanel(const std::string& res) {
    const std::string folder = res + "Option/";
    int failures = 0;
    // The two page choices pass true for the round mark, Apply to All passes false.
    failures += writeCheck(folder + "All Pages/", true, "All Pages");
    failures += writeCheck(folder + "Custom/", true, "Custom");
    failures += writeCheck(folder + "Apply to All/", false, "Apply to All");
    failures += writeStates(folder + "Preference/", true, 24, 24, [](cairo_t* cr, State s) {
        // Hover and Down share the blue, so pressing the gear does not change its picture.
        const Rgb color = s == State::Disabled ? palette::kDisabled
                          : s == State::Normal ? palette::kIcon
                                               : palette::kBlue;
        icons::gear(cr, 3, 3, 18, color);
    });
    // Both buttons take the width of the wider one, so their pictures are the same size. With
    // widths of 92 and 80, both would be 92.
    const int browseWidth = std::max(barButtonWidth(true, "Browse..."), barButtonWidth(true, "Reveal"));
    failures += writeStates(folder + "Brown/", true, browseWidth, kSmallButtonHeight, [&](cairo_t* cr, State s) {
        drawBarButton(cr, s, browseWidth, kSmallButtonHeight, icons::folder, "Browse...");
    });
    failures += writeStates(folder + "Reveal/", true, browseWidth, kSmallButtonHeight, [&](cairo_t* cr, State s) {
        drawBarButton(cr, s, browseWidth, kSmallButtonHeight, icons::globe, "Reveal");
    });

    const std::string combo = folder + "ComboBox/";
    // Strokes only the outline and leaves the inside unpainted. The half-pixel inset keeps the
    // 1-pixel line sharp and within the 20-pixel image.
    auto frame = [&](const std::string& name, Rgb border) {
        failures += writePng(combo + name, 20, 20,
                             [&](cairo_t* cr) {
                                 roundedRect(cr, 0.5, 0.5, 19, 19, 3);
                                 setColor(cr, border);
                                 cairo_set_line_width(cr, 1);
                                 cairo_stroke(cr);
                             })
                        ? 0
                        : 1;
    };
    frame("frameBorderEffect_normalDraw.png", rgb(196, 201, 206));
    frame("frameBorderEffect_mouseDownDraw.png", palette::kBlue);
    // One row for each state of the drop-down button. Highlight and down differ only in their
    // fill, since both use the blue arrow.
    const struct {
        const char* file;
        Rgb fill, arrow;
    } buttons[] = {{"inputbtn_normal.png", palette::kWhite, palette::kIcon},
                   {"inputbtn_highlight.png", rgb(232, 241, 251), palette::kBlue},
                   {"inputbtn_down.png", rgb(214, 230, 247), palette::kBlue},
                   {"inputbtn_disable.png", rgb(246, 246, 246), palette::kDisabled}};
    for (const auto& button : buttons)
        failures += writePng(combo + button.file, 20, 20,
                             [&](cairo_t* cr) {
                                 cairo_rectangle(cr, 0, 0, 20, 20);
                                 setColor(cr, button.fill);
                                 cairo_fill(cr);
                                 // A separator along the left edge, 14 pixels high, which stops 3
                                 // pixels short of the top and the bottom.
                                 cairo_rectangle(cr, 0, 3, 1, 14);
                                 setColor(cr, palette::kBorder);
                                 cairo_fill(cr);
                                 icons::chevronDown(cr, 2, 2, 16, button.arrow);
                             })
                        ? 0
                        : 1;
    failures +=
        writePng(combo + "xlsx.png", 16, 16, [](cairo_t* cr) { icons::presentationFile(cr, 0, 0, 16); }) ? 0 : 1;
    return failures;
}

int writeSettings(const std::string& res) {
    const std::string folder = res + "Settings/";
    int failures = 0;
    // The empty label leaves just the box, drawn at 16 pixels instead of the option panel's 18.
    failures += writeStates(folder + "check/", true, 16, 16,
                            [](cairo_t* cr, State s) { drawCheckLabel(cr, s, false, "", 16); });
    constexpr int kOkWidth = 84;
    // These states go straight into the Settings folder, beside the check subfolder. The width is
    // fixed rather than derived from the label.
    failures += writeStates(folder, true, kOkWidth, 28,
                            [](cairo_t* cr, State s) { drawBarButton(cr, s, kOkWidth, 28, none(), "OK"); });
    return failures;
}

}  // namespace skin
