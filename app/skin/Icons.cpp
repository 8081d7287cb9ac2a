/*
 * Draws the skin's icons as cairo vector paths. Most take the corner and side of a square and
 * place their points as fractions of that side, so one drawing serves different sizes. Each builds
 * a path and then strokes or fills it, which also empties the path; parts that differ in colour,
 * width or painting are painted one after another, later ones on top. The current path should be
 * empty on entry, because an arc is joined by a line to any point left there. Colours and line
 * settings stay in the context afterwards.
 */
#include "app/skin/Icons.h"

#include <algorithm>
#include <cmath>

namespace skin::icons {

namespace {

// Paints and consumes the whole current path, so all its sub-paths share one colour and width. The
// round caps and joins remain set for later strokes on the same context.
void stroke(cairo_t* cr, Rgb color, double width) {
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

double lineFor(double size) { return std::max(1.5, size / 9.0); }

}  // namespace

void plus(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x + s / 2, y + s * 0.15);
    cairo_line_to(cr, x + s / 2, y + s * 0.85);
    cairo_move_to(cr, x + s * 0.15, y + s / 2);
    cairo_line_to(cr, x + s * 0.85, y + s / 2);
    stroke(cr, c, lineFor(s) * 1.2);
}

// Uses the same bar and width as the horizontal arm of plus, so the two icons match side by side.
void minus(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x + s * 0.15, y + s / 2);
    cairo_line_to(cr, x + s * 0.85, y + s / 2);
    stroke(cr, c, lineFor(s) * 1.2);
}

// The lid, its handle, the open-topped can and the two ribs are separate sub-paths painted by a
// single stroke.
void trash(cairo_t* cr, double x, double y, double s, Rgb c) {
    const double w = lineFor(s);
    cairo_move_to(cr, x + s * 0.12, y + s * 0.24);
    cairo_line_to(cr, x + s * 0.88, y + s * 0.24);
    cairo_move_to(cr, x + s * 0.38, y + s * 0.24);
    cairo_line_to(cr, x + s * 0.40, y + s * 0.10);
    cairo_line_to(cr, x + s * 0.60, y + s * 0.10);
    cairo_line_to(cr, x + s * 0.62, y + s * 0.24);
    cairo_move_to(cr, x + s * 0.22, y + s * 0.30);
    cairo_line_to(cr, x + s * 0.28, y + s * 0.90);
    cairo_line_to(cr, x + s * 0.72, y + s * 0.90);
    cairo_line_to(cr, x + s * 0.78, y + s * 0.30);
    cairo_move_to(cr, x + s * 0.42, y + s * 0.42);
    cairo_line_to(cr, x + s * 0.42, y + s * 0.78);
    cairo_move_to(cr, x + s * 0.58, y + s * 0.42);
    cairo_line_to(cr, x + s * 0.58, y + s * 0.78);
    stroke(cr, c, w);
}

void globe(cairo_t* cr, double x, double y, double s, Rgb c) {
    const double cx = x + s / 2, cy = y + s / 2, r = s * 0.42;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 0.45, 1.0);
    // Starts the ellipse apart from the circle; otherwise a line would join the circle's end to
    // it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    // The points are already transformed when added, so only the ellipse is narrowed. Restoring
    // before the stroke keeps the pen round instead of squeezing it to 45% sideways.
    cairo_restore(cr);
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx + r, cy);
    // At half the radius above or below the centre the circle is about 0.87 r wide on each side,
    // so 0.85 r ends the line just inside the outline.
    cairo_move_to(cr, cx - r * 0.85, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.85, cy - r * 0.5);
    cairo_move_to(cr, cx - r * 0.85, cy + r * 0.5);
    cairo_line_to(cr, cx + r * 0.85, cy + r * 0.5);
    stroke(cr, c, lineFor(s) * 0.8);
}

void sidePanel(cairo_t* cr, double x, double y, double s, Rgb c) {
    const double w = lineFor(s);
    roundedRect(cr, x + s * 0.1, y + s * 0.18, s * 0.8, s * 0.64, s * 0.08);
    stroke(cr, c, w);
    // The filled part reaches from 0.58 to 0.90 of the side, ending on the centre line of the
    // frame's right edge. It is a path of its own because the frame is stroked only.
    cairo_rectangle(cr, x + s * 0.58, y + s * 0.18, s * 0.32, s * 0.64);
    setColor(cr, c);
    cairo_fill(cr);
}

void hamburger(cairo_t* cr, double x, double y, double s, Rgb c) {
    for (double f : {0.28, 0.5, 0.72}) {
        cairo_move_to(cr, x + s * 0.2, y + s * f);
        cairo_line_to(cr, x + s * 0.8, y + s * f);
    }
    stroke(cr, c, lineFor(s));
}

void minimize(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x + s * 0.22, y + s * 0.55);
    cairo_line_to(cr, x + s * 0.78, y + s * 0.55);
    stroke(cr, c, lineFor(s));
}

void maximize(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_rectangle(cr, x + s * 0.24, y + s * 0.24, s * 0.52, s * 0.52);
    stroke(cr, c, lineFor(s));
}

// The line width comes from the caller and does not grow with s, unlike in the icons that use
// lineFor.
void cross(cairo_t* cr, double x, double y, double s, Rgb c, double lineWidth) {
    cairo_move_to(cr, x + s * 0.25, y + s * 0.25);
    cairo_line_to(cr, x + s * 0.75, y + s * 0.75);
    cairo_move_to(cr, x + s * 0.75, y + s * 0.25);
    cairo_line_to(cr, x + s * 0.25, y + s * 0.75);
    stroke(cr, c, lineWidth);
}

void gear(cairo_t* cr, double x, double y, double s, Rgb c) {
    const double cx = x + s / 2, cy = y + s / 2;
    const int teeth = 8;
    const double outer = s * 0.46, inner = s * 0.34;
    // Sixteen steps of 22.5 degrees alternate between the outer and the inner radius. Each step
    // adds its start and end point, and the line from one step's end to the next one's start forms
    // the side of a tooth. With s = 100 the radii are 46 and 34.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * kPi / teeth, a1 = (i + 1) * kPi / teeth;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        else
            cairo_line_to(cr, cx + r * std::cos(a0), cy + r * std::sin(a0));
        cairo_line_to(cr, cx + r * std::cos(a1), cy + r * std::sin(a1));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, s * 0.15, 2 * kPi, 0);
    // Under the even-odd rule the inner circle, lying within the outline, becomes a hole that
    // shows the background.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c);
    cairo_fill(cr);
    // The fill rule stays in the context, so cairo's default is put back for the drawings that
    // follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void eye(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
    const double cx = x + w / 2, cy = y + h / 2;
    cairo_move_to(cr, x + w * 0.04, cy);
    // The control points lie 5% of the height outside the box, but such a curve covers only three
    // quarters of the way to them. For h = 48 the lid peaks 19.8 above the centre, which is 4.2
    // below the top edge.
    cairo_curve_to(cr, x + w * 0.3, y - h * 0.05, x + w * 0.7, y - h * 0.05, x + w * 0.96, cy);
    cairo_curve_to(cr, x + w * 0.7, y + h * 1.05, x + w * 0.3, y + h * 1.05, x + w * 0.04, cy);
    cairo_close_path(cr);
    stroke(cr, c, std::max(2.0, h / 12));
    cairo_arc(cr, cx, cy, h * 0.26, 0, 2 * kPi);
    setColor(cr, c);
    cairo_fill(cr);
    // The small highlight, up and left of the centre, must come after the pupil or it would be
    // covered.
    cairo_arc(cr, cx - h * 0.08, cy - h * 0.08, h * 0.07, 0, 2 * kPi);
    setColor(cr, palette::kWhite);
    cairo_fill(cr);
}

void book(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x + s / 2, y + s * 0.25);
    cairo_curve_to(cr, x + s * 0.35, y + s * 0.15, x + s * 0.2, y + s * 0.15, x + s * 0.08, y + s * 0.2);
    cairo_line_to(cr, x + s * 0.08, y + s * 0.82);
    cairo_curve_to(cr, x + s * 0.2, y + s * 0.77, x + s * 0.35, y + s * 0.77, x + s / 2, y + s * 0.87);
    cairo_curve_to(cr, x + s * 0.65, y + s * 0.77, x + s * 0.8, y + s * 0.77, x + s * 0.92, y + s * 0.82);
    cairo_line_to(cr, x + s * 0.92, y + s * 0.2);
    cairo_curve_to(cr, x + s * 0.8, y + s * 0.15, x + s * 0.65, y + s * 0.15, x + s / 2, y + s * 0.25);
    // The outline has come back to the top of the spine here, so this last line draws the spine
    // down to the bottom.
    cairo_line_to(cr, x + s / 2, y + s * 0.87);
    stroke(cr, c, lineFor(s));
}

void envelope(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_rectangle(cr, x + s * 0.1, y + s * 0.22, s * 0.8, s * 0.56);
    cairo_move_to(cr, x + s * 0.1, y + s * 0.24);
    cairo_line_to(cr, x + s / 2, y + s * 0.55);
    cairo_line_to(cr, x + s * 0.9, y + s * 0.24);
    stroke(cr, c, lineFor(s));
}

void refresh(cairo_t* cr, double x, double y, double s, Rgb c) {
    const double cx = x + s / 2, cy = y + s / 2, r = s * 0.32;
    // The arc runs from -63 to 252 degrees. Angles grow clockwise on the screen, so the 45-degree
    // gap lies at the top.
    cairo_arc(cr, cx, cy, r, -kPi * 0.35, kPi * 1.4);
    stroke(cr, c, lineFor(s));
    // This is the arc's starting point, where the arrow head has its tip. The angle is repeated
    // from the arc above, so both must change together.
    const double ax = cx + r * std::cos(-kPi * 0.35), ay = cy + r * std::sin(-kPi * 0.35);
    cairo_move_to(cr, ax + s * 0.14, ay - s * 0.04);
    cairo_line_to(cr, ax, ay);
    cairo_line_to(cr, ax - s * 0.02, ay - s * 0.16);
    stroke(cr, c, lineFor(s));
}

void heart(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x + s / 2, y + s * 0.86);
    // The second control point is higher than the notch at 0.3, which lifts the lobe above it; the
    // next curve is the mirror image.
    cairo_curve_to(cr, x + s * 0.05, y + s * 0.55, x + s * 0.05, y + s * 0.12, x + s / 2, y + s * 0.3);
    cairo_curve_to(cr, x + s * 0.95, y + s * 0.12, x + s * 0.95, y + s * 0.55, x + s / 2, y + s * 0.86);
    setColor(cr, c);
    cairo_fill(cr);
}

void info(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_arc(cr, x + s / 2, y + s / 2, s * 0.42, 0, 2 * kPi);
    // Stroked before the dot is added, because a fill with the ring still in the path would paint
    // the whole disc.
    stroke(cr, c, lineFor(s));
    cairo_arc(cr, x + s / 2, y + s * 0.3, s * 0.06, 0, 2 * kPi);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_move_to(cr, x + s / 2, y + s * 0.45);
    cairo_line_to(cr, x + s / 2, y + s * 0.72);
    stroke(cr, c, lineFor(s));
}

void power(cairo_t* cr, double x, double y, double s, Rgb c) {
    // Leaves 72 degrees open at the top, from 234 to 306 degrees, for the upright bar drawn next.
    cairo_arc(cr, x + s / 2, y + s * 0.54, s * 0.34, -kPi * 0.3, kPi * 1.3);
    stroke(cr, c, lineFor(s));
    cairo_move_to(cr, x + s / 2, y + s * 0.1);
    cairo_line_to(cr, x + s / 2, y + s * 0.5);
    stroke(cr, c, lineFor(s));
}

void folder(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x + s * 0.08, y + s * 0.22);
    cairo_line_to(cr, x + s * 0.38, y + s * 0.22);
    cairo_line_to(cr, x + s * 0.46, y + s * 0.32);
    cairo_line_to(cr, x + s * 0.92, y + s * 0.32);
    cairo_line_to(cr, x + s * 0.92, y + s * 0.8);
    cairo_line_to(cr, x + s * 0.08, y + s * 0.8);
    // Closing the path, rather than drawing a line back, gives the first corner a proper join.
    cairo_close_path(cr);
    stroke(cr, c, lineFor(s));
}

void chevronDown(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x + s * 0.28, y + s * 0.4);
    cairo_line_to(cr, x + s * 0.5, y + s * 0.62);
    cairo_line_to(cr, x + s * 0.72, y + s * 0.4);
    stroke(cr, c, lineFor(s) * 1.1);
}

void checkMark(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_move_to(cr, x + s * 0.22, y + s * 0.52);
    cairo_line_to(cr, x + s * 0.42, y + s * 0.72);
    cairo_line_to(cr, x + s * 0.78, y + s * 0.3);
    // Heavier than lineFor: at size 16 it is about 2.3 instead of 1.8.
    stroke(cr, c, std::max(1.8, s / 7));
}

void magnifier(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_arc(cr, x + s * 0.42, y + s * 0.42, s * 0.26, 0, 2 * kPi);
    stroke(cr, c, lineFor(s) * 1.1);
    // The lens edge lies at about 0.60 on the diagonal, so the handle starts just outside it. Its
    // thicker line needs a stroke of its own.
    cairo_move_to(cr, x + s * 0.62, y + s * 0.62);
    cairo_line_to(cr, x + s * 0.86, y + s * 0.86);
    stroke(cr, c, lineFor(s) * 1.6);
}

void clock(cairo_t* cr, double x, double y, double s, Rgb c) {
    cairo_arc(cr, x + s / 2, y + s / 2, s * 0.42, 0, 2 * kPi);
    stroke(cr, c, lineFor(s));
    cairo_move_to(cr, x + s / 2, y + s * 0.24);
    cairo_line_to(cr, x + s / 2, y + s / 2);
    cairo_line_to(cr, x + s * 0.7, y + s * 0.62);
    stroke(cr, c, lineFor(s));
}

void padlock(cairo_t* cr, double x, double y, double s, Rgb c) {
    // From kPi to 2 * kPi is the upper half circle, ending on the right; the next line continues
    // it down as the right leg, and the left leg is a separate sub-path.
    cairo_arc(cr, x + s / 2, y + s * 0.4, s * 0.22, kPi, 2 * kPi);
    cairo_line_to(cr, x + s * 0.72, y + s * 0.48);
    cairo_move_to(cr, x + s * 0.28, y + s * 0.48);
    cairo_line_to(cr, x + s * 0.28, y + s * 0.4);
    stroke(cr, c, s * 0.08);
    // The body starts at 0.46, above the ends of the legs at 0.48, and is painted later, so it
    // covers them.
    roundedRect(cr, x + s * 0.16, y + s * 0.46, s * 0.68, s * 0.46, s * 0.07);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_arc(cr, x + s / 2, y + s * 0.64, s * 0.06, 0, 2 * kPi);
    // Circle and slot overlap and are filled together. With the winding rule the overlap is
    // painted too; with even-odd it would be left out.
    cairo_rectangle(cr, x + s * 0.475, y + s * 0.64, s * 0.05, s * 0.14);
    setColor(cr, palette::kWhite);
    cairo_fill(cr);
}

void busyRing(cairo_t* cr, double x, double y, double s, Rgb faint, Rgb bright, double turn) {
    const double cx = x + s / 2, cy = y + s / 2, r = s * 0.36;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    stroke(cr, faint, lineFor(s) * 1.3);
    // `turn` counts whole turns clockwise from the top: 0 starts the bright arc at twelve o'clock,
    // 0.25 at three. The arc is 108 degrees long and covers part of the faint ring.
    const double start = -kPi / 2 + turn * 2 * kPi;
    cairo_arc(cr, cx, cy, r, start, start + kPi * 0.6);
    stroke(cr, bright, lineFor(s) * 1.3);
}

void presentationFile(cairo_t* cr, double x, double y, double s) {
    roundedRect(cr, x + s * 0.1, y + s * 0.05, s * 0.8, s * 0.9, s * 0.12);
    setColor(cr, rgb(208, 74, 36));
    cairo_fill(cr);
    text(cr, "P", s * 0.45, true, palette::kWhite, x + s * 0.3, y + s * 0.5);
}

// x and y are the page's corner, but the red label begins a tenth of the width further left, so
// the caller must leave room there. With w = 100 and h = 120 the label covers x - 10 to x + 68 and
// y + 72 to y + 100.8.
void pdfDocument(cairo_t* cr, double x, double y, double w, double h) {
    const double fold = w * 0.28;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w - fold, y);
    cairo_line_to(cr, x + w, y + fold);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    setColor(cr, rgb(250, 251, 252));
    cairo_fill_preserve(cr);
    setColor(cr, rgb(190, 196, 202));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x + w - fold, y);
    cairo_line_to(cr, x + w - fold, y + fold);
    cairo_line_to(cr, x + w, y + fold);
    setColor(cr, rgb(222, 226, 230));
    // The fill closes the corner's triangle by itself, while the stroke draws just the two fold
    // lines, since the path is left open. The line width of 2 still holds from the page outline.
    cairo_fill_preserve(cr);
    setColor(cr, rgb(190, 196, 202));
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {  // text lines
        // The fourth line is shorter, like the end of a paragraph. The thickness of 2.5 is in
        // pixels and does not scale with the page.
        cairo_rectangle(cr, x + w * 0.16, y + h * (0.22 + 0.09 * i), w * (i == 3 ? 0.4 : 0.56), 2.5);
    }
    setColor(cr, rgb(206, 211, 216));
    cairo_fill(cr);
    roundedRect(cr, x - w * 0.1, y + h * 0.6, w * 0.78, h * 0.24, 4);
    setColor(cr, rgb(222, 60, 48));
    cairo_fill(cr);
    const TextSize size = measure("PDF", h * 0.11, true);
    text(cr, "PDF", h * 0.11, true, palette::kWhite, x - w * 0.1 + (w * 0.78 - size.width) / 2, y + h * 0.72);
}

// Draws from the origin and not at a given corner, so a caller wanting it elsewhere has to
// translate the context first.
void application(cairo_t* cr, double s) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, s);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.96, 0.66, 0.12);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.85, 0.50, 0.0);
    roundedRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context holds its own reference while the gradient is its source; this releases the one
    // from the creation.
    cairo_pattern_destroy(gradient);
    // A slide with a title bar and two content blocks.
    roundedRect(cr, s * 0.2, s * 0.28, s * 0.6, s * 0.44, s * 0.05);
    setColor(cr, palette::kWhite);
    cairo_fill(cr);
    // The title bar spans 0.27 to 0.73, the outer edges of the blocks below it, so changing one
    // width means changing the other.
    cairo_rectangle(cr, s * 0.27, s * 0.35, s * 0.46, s * 0.07);
    setColor(cr, palette::kOrange);
    cairo_fill(cr);
    cairo_rectangle(cr, s * 0.27, s * 0.47, s * 0.2, s * 0.18);
    cairo_rectangle(cr, s * 0.52, s * 0.47, s * 0.21, s * 0.05);
    cairo_rectangle(cr, s * 0.52, s * 0.56, s * 0.21, s * 0.05);
    setColor(cr, rgb(120, 128, 136));
    cairo_fill(cr);
}

}  // namespace skin::icons
