/*
 * Draws push buttons and check labels with cairo and writes one PNG for each state. The width
 * functions add up the same constants and font size that the matching draw functions use, so a
 * picture of that width holds its content; a change to one side needs the same change on the
 * other. writeStates calls the given drawing function once per state.
 */
#include "app/skin/Buttons.h"

#include <cmath>

namespace skin {

namespace {

constexpr double kLabelPoints = 9;  // button labels use the dialog's 9-point font
constexpr int kSidePadding = 12;    // pixels left and right of a bar button's content
constexpr int kIconSize = 16;
constexpr int kIconGap = 6;    // pixels between icon and label
constexpr int kCheckBox = 14;  // side of a check box or option circle
constexpr int kCheckGap = 6;

struct Look {
    Rgb fill, border, content;
};

Look barLook(State state) {
    switch (state) {
        case State::Hover: return {rgb(246, 250, 254), rgb(120, 170, 222), palette::kText};
        case State::Down: return {rgb(222, 234, 247), rgb(86, 140, 200), palette::kText};
        case State::Disabled: return {rgb(244, 245, 246), rgb(222, 225, 228), palette::kDisabled};
        case State::Normal: break;
    }
    return {palette::kWhite, rgb(196, 201, 206), palette::kText};
}

// Moves each channel from a towards b: t = 0 gives a, t = 1 gives b, and 0.15 goes 15% of the way.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

}  // namespace

const char* stateFile(State state) {
    switch (state) {
        case State::Hover: return "hover.png";
        case State::Down: return "down.png";
        case State::Disabled: return "disable.png";
        case State::Normal: break;
    }
    return "normal.png";
}

int barButtonWidth(bool withIcon, const std::string& label) {
    const double text = label.empty() ? 0 : measure(label, kLabelPoints, false).width;
    // With an icon and a label 40.3 pixels wide this is 24 + 16 + 6 + 40.3 = 86.3, rounded up to
    // 87 so the text is not cut.
    return static_cast<int>(
        std::ceil(2 * kSidePadding + (withIcon ? kIconSize : 0) + (withIcon && !label.empty() ? kIconGap : 0) + text));
}

void drawBarButton(cairo_t* cr, State state, int width, int height, const IconDrawer& icon, const std::string& label) {
    const Look look = barLook(state);
    // The half-pixel offset centres the 1-pixel border on pixel centres, which keeps the straight
    // edges sharp, and the reduced size keeps it inside the picture.
    roundedRect(cr, 0.5, 0.5, width - 1, height - 1, 4);
    setColor(cr, look.fill);
    // The path is preserved because the border stroke below uses it again.
    cairo_fill_preserve(cr);
    setColor(cr, look.border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double text = label.empty() ? 0 : measure(label, kLabelPoints, false).width;
    const double content = (icon ? kIconSize : 0) + (icon && !label.empty() ? kIconGap : 0) + text;
    double x = std::floor((width - content) / 2);
    // A pressed button moves its content one pixel right and down while the frame stays put.
    const double shift = state == State::Down ? 1 : 0;
    if (icon) {
        icon(cr, x + shift, (height - kIconSize) / 2.0 + shift, kIconSize, look.content);
        x += kIconSize + kIconGap;
    }
    if (!label.empty()) skin::text(cr, label, kLabelPoints, false, look.content, x + shift, height / 2.0 + shift);
}

void drawAccentButton(cairo_t* cr, State state, int width, int height, const std::string& label, Rgb base) {
    Rgb fill = base;
    Rgb content = palette::kWhite;
    if (state == State::Hover) fill = mix(base, palette::kWhite, 0.15);
    if (state == State::Down) fill = mix(base, rgb(0, 0, 0), 0.12);
    if (state == State::Disabled) {
        fill = mix(base, palette::kWhite, 0.55);
        content = rgb(252, 252, 252);
    }
    roundedRect(cr, 0, 0, width, height, 5);
    setColor(cr, fill);
    cairo_fill(cr);
    // Size and weight must match those in the text call below, or the label would be off centre.
    const TextSize size = measure(label, 10, true);
    const double shift = state == State::Down ? 1 : 0;
    skin::text(cr, label, 10, true, content, std::floor((width - size.width) / 2) + shift, height / 2.0 + shift);
}

int checkLabelWidth(const std::string& label) {
    // Box, offset and gap add up to 22, the x where drawCheckLabel starts its text; the last 2 are
    // spare room on the right.
    return static_cast<int>(std::ceil(kCheckBox + 2 + kCheckGap + measure(label, kLabelPoints, false).width + 2));
}

void drawCheckLabel(cairo_t* cr, State state, bool round, const std::string& label, int height) {
    const double top = (height - kCheckBox) / 2.0;
    const bool checked = state == State::Down;
    Rgb border = rgb(150, 156, 162), fill = palette::kWhite, content = palette::kText;
    if (state == State::Hover) border = palette::kBlue;
    if (checked) border = fill = palette::kBlue;
    // Tested last so that its colours replace those chosen above. A disabled picture has no mark,
    // since `checked` holds only for Down.
    if (state == State::Disabled) {
        border = rgb(206, 210, 214);
        fill = rgb(244, 245, 246);
        content = palette::kDisabled;
    }
    // Both shapes span x from 1.5 to 14.5, so circles and boxes line up in a column.
    if (round)
        cairo_arc(cr, 1 + kCheckBox / 2.0, top + kCheckBox / 2.0, kCheckBox / 2.0 - 0.5, 0, 2 * kPi);
    else
        roundedRect(cr, 1.5, top + 0.5, kCheckBox - 1, kCheckBox - 1, 2.5);
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, border);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (checked && round) {
        cairo_arc(cr, 1 + kCheckBox / 2.0, top + kCheckBox / 2.0, kCheckBox / 5.0, 0, 2 * kPi);
        setColor(cr, palette::kWhite);
        cairo_fill(cr);
    } else if (checked) {
        // The tick's points are fixed pixel positions for a 14-pixel box and do not follow
        // kCheckBox. At height 20, top is 3 and the tick runs (4.5, 10.5), (7, 13), (12, 7.5).
        cairo_move_to(cr, 4.5, top + 7.5);
        cairo_line_to(cr, 7, top + 10);
        cairo_line_to(cr, 12, top + 4.5);
        setColor(cr, palette::kWhite);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    skin::text(cr, label, kLabelPoints, false, content, kCheckBox + 2 + kCheckGap, height / 2.0);
}

int writeStates(const std::string& folder, bool withDisabled, int width, int height,
                const std::function<void(cairo_t*, State)>& draw) {
    int failures = 0;
    for (State state : {State::Normal, State::Hover, State::Down, State::Disabled}) {
        if (state == State::Disabled && !withDisabled) continue;
        // The file name is appended directly, so `folder` must end in '/'. A failed picture is
        // counted and the remaining states are still written.
        if (!writePng(folder + stateFile(state), width, height, [&](cairo_t* cr) { draw(cr, state); })) ++failures;
    }
    return failures;
}

}  // namespace skin
