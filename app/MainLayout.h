#pragma once
// Geometry of the main window: where the caption bar, status bar, option panel and list area go,
// where the caption and status bar buttons sit, which font face the panels use, and where the
// shadow strips go around the window. Pure functions of sizes, so they are tested without a display.

#include <string>

#include "ui/Geometry.h"

using tessaly::ui::Point;
using tessaly::ui::Rect;
using tessaly::ui::Size;

// Sizes measured when the panels are created.
struct MainMetrics {
    Size full;                                                    // client size of the main dialog's template (W, H)
    int optionWidth = 0;                                          // option panel client width (wo)
    int captionHeight = 0;                                        // hc
    int statusHeight = 0;                                         // hs
    int narrowWidth() const { return full.width - optionWidth; }  // Wn
};

// The main window's height is the template's minus this many pixels.
constexpr int kMainHeightTrim = 12;

struct MainLayout {
    Size window;  // (Ww, Hw)
    Rect caption;
    Rect status;
    Rect option;  // meaningful while the option panel is shown
    bool optionVisible = false;
    Rect listArea;  // the list, or the empty-list panel in its place
};

MainLayout computeMainLayout(const MainMetrics& metrics, bool optionPanelShown);

// Caption bar buttons: close at the right edge (its right side at width - 1), minimize and the menu
// button to its left, each step one close-button width.
struct CaptionButtonPlaces {
    Rect close, minimize, menu;
};
CaptionButtonPlaces placeCaptionButtons(int barWidth, Size buttonSize, int top);

// Status bar: the option-panel toggle 10 pixels from the right edge, the convert button ending 10
// pixels left of the toggle.
struct StatusButtonPlaces {
    Rect toggle, convert;
};
StatusButtonPlaces placeStatusButtons(int barWidth, int barHeight, Size toggleSize, Size convertSize);

// The four shadow strips around a client area at screen position `topLeft`.
struct ShadowPlaces {
    Rect top, bottom, left, right;
};
ShadowPlaces placeShadows(Point topLeft, Size client, int leftWidth, int rightWidth, int topHeight, int bottomHeight);

// Font face choice by the system version string ("%d.%d"): "5.1" gives flag 1, "6.1" flag 3, every
// other version keeps the default flag 1. Flag 1 selects "Tahoma", any other the YaHei face.
int osFontFlagForVersion(const std::string& version);
std::string faceForFontFlag(int flag);
