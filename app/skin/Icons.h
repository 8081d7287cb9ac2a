#pragma once
// Vector icons of the skin, each drawn into the square (x, y, size) in one colour (the application
// icon and the document pictures carry their own colours).

#include "skin/Canvas.h"

namespace skin::icons {

void plus(cairo_t* cr, double x, double y, double size, Rgb color);
void minus(cairo_t* cr, double x, double y, double size, Rgb color);
void trash(cairo_t* cr, double x, double y, double size, Rgb color);
void globe(cairo_t* cr, double x, double y, double size, Rgb color);
void sidePanel(cairo_t* cr, double x, double y, double size, Rgb color);
void hamburger(cairo_t* cr, double x, double y, double size, Rgb color);
void minimize(cairo_t* cr, double x, double y, double size, Rgb color);
void maximize(cairo_t* cr, double x, double y, double size, Rgb color);
void cross(cairo_t* cr, double x, double y, double size, Rgb color, double lineWidth);
void gear(cairo_t* cr, double x, double y, double size, Rgb color);
void eye(cairo_t* cr, double x, double y, double width, double height, Rgb color);
void book(cairo_t* cr, double x, double y, double size, Rgb color);
void envelope(cairo_t* cr, double x, double y, double size, Rgb color);
void refresh(cairo_t* cr, double x, double y, double size, Rgb color);
void heart(cairo_t* cr, double x, double y, double size, Rgb color);
void info(cairo_t* cr, double x, double y, double size, Rgb color);
void power(cairo_t* cr, double x, double y, double size, Rgb color);
void folder(cairo_t* cr, double x, double y, double size, Rgb color);
void chevronDown(cairo_t* cr, double x, double y, double size, Rgb color);
void checkMark(cairo_t* cr, double x, double y, double size, Rgb color);
void magnifier(cairo_t* cr, double x, double y, double size, Rgb color);
void clock(cairo_t* cr, double x, double y, double size, Rgb color);
// A closed padlock, filled.
void padlock(cairo_t* cr, double x, double y, double size, Rgb color);
// A busy ring: a faint circle with a bright arc starting at `turn` (0..1 of a full turn).
void busyRing(cairo_t* cr, double x, double y, double size, Rgb faint, Rgb bright, double turn);

// A slide-presentation file: an orange sheet with a white "P".
void presentationFile(cairo_t* cr, double x, double y, double size);
// A PDF document with a folded corner and a red band, in the box (x, y, w, h).
void pdfDocument(cairo_t* cr, double x, double y, double w, double h);
// The application's icon: an orange rounded square with a white slide and a page turning into it.
void application(cairo_t* cr, double size);

}  // namespace skin::icons
