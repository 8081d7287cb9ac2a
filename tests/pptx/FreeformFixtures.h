#pragma once
// Hand-made freeform geometry for the slide-writing tests.

#include <vector>

#include "pptx/KSPPTXFreeform.h"

namespace tessaly::pptx::testing {

// The closed path of an axis-aligned rectangle, clockwise from its top-left corner (points).
inline std::vector<FreeformPoint> rectanglePoints(float x, float y, float width, float height) {
    return {{x, y, true, false}, {x + width, y}, {x + width, y + height}, {x, y + height, false, true}};
}

// Gives `freeform` the path and the box of that rectangle.
inline void shapeAsRectangle(KSPPTXFreeform& freeform, float x, float y, float width, float height) {
    freeform.points = rectanglePoints(x, y, width, height);
    freeform.x = x;
    freeform.y = y;
    freeform.width = width;
    freeform.height = height;
}

}  // namespace tessaly::pptx::testing
