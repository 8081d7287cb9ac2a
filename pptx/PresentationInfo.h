#pragma once
// What the package writer needs to know about the presentation as a whole.

#include <vector>

#include "foundation/KSString.h"

namespace tessaly::pptx {

struct PresentationInfo {
    // Relationship ids of the slides ("rId6", ...). Filled by writePresentationRelationships and
    // emptied again by writePresentation, which lists the slides with them; empty otherwise.
    std::vector<KSString> slideEntries;
    // Number of slide parts written (slides 1 to slideCount).
    int slideCount = 0;
    // Slide size in points (1/72 inch); 0 means "not known", which gives the default 4:3 size.
    float slideWidth = 0.0f;
    float slideHeight = 0.0f;
};

}  // namespace tessaly::pptx
