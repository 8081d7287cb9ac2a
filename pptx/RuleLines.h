#pragma once
// Rules: table borders, underlines and separators that a page fills as thin rectangles. On the
// slide they become lines along the rectangle's middle, as wide as the rectangle is thick: the
// same area, but a viewer draws a thin line at least a pixel wide as PDF viewers draw such rules,
// where a sliver of fill can fade to nothing, and the user gets a line to edit.

#include "pptx/KSPPTXFreeform.h"

namespace tessaly::pptx {

// Rectangles thinner than this (points) are rules; a thicker one is a bar or a box.
inline constexpr float kThickestRule = 1.5f;

// Rewrites `freeform` as a flat-capped line along its middle when it is one filled, unstroked,
// axis-aligned rectangle thinner than kThickestRule (and not empty); says whether it did.
bool drawAsRule(KSPPTXFreeform& freeform);

}  // namespace tessaly::pptx
