#pragma once
// Rules: table borders, underlines and separators that a page fills as thin rectangles. A viewer
// snaps a lone thin rectangle to whole pixels as PDF viewers do, so a rule normally stays a
// rectangle of its own. Among the other paths of a freeform it is not snapped and can fade at small
// zoom; a rule that has to share a freeform therefore becomes a line along the rectangle's middle,
// as wide as the rectangle is thick: the same area, drawn at least a pixel wide.

#include "pptx/KSPPTXFreeform.h"

namespace tessaly::pptx {

// Rectangles thinner than this (points) are rules; a thicker one is a bar or a box.
inline constexpr float kThickestRule = 1.5f;

// Whether `freeform` is one filled, unstroked, axis-aligned rectangle thinner than kThickestRule
// (and not empty).
bool isRule(const KSPPTXFreeform& freeform);

// Rewrites `freeform` as a flat-capped line along its middle when it is one filled, unstroked,
// axis-aligned rectangle thinner than kThickestRule (and not empty); says whether it did.
bool drawAsRule(KSPPTXFreeform& freeform);

}  // namespace tessaly::pptx
