#pragma once
// Button pictures shared by the image families: one picture per state.

#include <functional>
#include <string>

#include "skin/Canvas.h"

namespace skin {

// Draws an icon into the square (x, y, size) in a colour.
using IconDrawer = std::function<void(cairo_t*, double x, double y, double size, Rgb color)>;

const char* stateFile(State state);  // "normal.png", "hover.png", "down.png", "disable.png"

// A framed push button with an optional icon and a label, centred.
void drawBarButton(cairo_t* cr, State state, int width, int height, const IconDrawer& icon, const std::string& label);
// Width that fits the icon and the label with even margins.
int barButtonWidth(bool withIcon, const std::string& label);

// An accent button (orange fill, white bold label).
void drawAccentButton(cairo_t* cr, State state, int width, int height, const std::string& label, Rgb base);

// A check box or option circle followed by a label; the Down picture is the checked one.
void drawCheckLabel(cairo_t* cr, State state, bool round, const std::string& label, int height);
int checkLabelWidth(const std::string& label);

// Writes the four (or three) state pictures of a button into folder + stateFile(state).
int writeStates(const std::string& folder, bool withDisabled, int width, int height,
                const std::function<void(cairo_t*, State)>& draw);

}  // namespace skin
