#pragma once
// Conversion of dialog-template units to pixels. One factor pair serves every template: it turns the
// option panel's 156 units into its 249 pixels and the caption and status bars' 26 and 25 units into
// 48 and 47 pixels, which leaves the list area its 477 pixels of height in a 572-pixel client.

namespace tessaly::ui {

// Pixels per horizontal dialog unit, as a fraction (8/5 = 1.6).
constexpr int kDialogUnitXNumerator = 8;
constexpr int kDialogUnitXDenominator = 5;
// Pixels per vertical dialog unit, as a fraction (47/25 = 1.88).
constexpr int kDialogUnitYNumerator = 47;
constexpr int kDialogUnitYDenominator = 25;

// Pixels are truncated, as the template conversion does.
constexpr int dialogUnitsToPixelsX(int units) { return units * kDialogUnitXNumerator / kDialogUnitXDenominator; }
constexpr int dialogUnitsToPixelsY(int units) { return units * kDialogUnitYNumerator / kDialogUnitYDenominator; }

static_assert(dialogUnitsToPixelsX(156) == 249, "option panel width");
static_assert(dialogUnitsToPixelsY(26) == 48, "caption bar height");
static_assert(dialogUnitsToPixelsY(25) == 47, "status bar height");

}  // namespace tessaly::ui
