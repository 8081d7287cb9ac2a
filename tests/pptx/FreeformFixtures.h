#pragma once
// Hand-made freeform geometry for the slide-writing tests.

#include <vector>

#include "pptx/KSPPTXFreeform.h"

namespace tessaly::pptx::testing {

// The closed path of an axis-aligned rectangle, clockwise from its top-left corner (points).
inline std::vector<FreeformPoint> rectanglePoints(float x, float y, float width, float height) {
    return {{x, y, true, false}, {x + width, y}, {x + width, y + height}, {x, y + height, false, true}};
}

}  // namespace tessaly::pptx::testing
