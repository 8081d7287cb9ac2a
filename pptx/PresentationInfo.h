#pragma once
// What the package writer needs to know about the presentation as a whole.

#include <string>
#include <vector>

#include "foundation/KSString.h"
#include "records/DocumentProperties.h"

namespace tessaly::pptx {

// A named run of slides: the slides firstSlide to firstSlide + slideCount - 1 (1-based).
struct SlideSection {
    std::string name;
    int firstSlide = 1;
    int slideCount = 0;
};

struct PresentationInfo {
    // Relationship ids of the slides ("rId6", ...). Filled by writePresentationRelationships and
    // emptied again by writePresentation, which lists the slides with them; empty otherwise.
    std::vector<KSString> slideEntries;
    // Number of slide parts written (slides 1 to slideCount).
    int slideCount = 0;
    // Slide size in points (1/72 inch); 0 means "not known", which gives the default 4:3 size.
    float slideWidth = 0.0f;
    float slideHeight = 0.0f;
    // The source document's title, author, subject, keywords and creation time, for the core
    // properties; empty fields keep the package's defaults.
    DocumentProperties properties;
    // Sections, in slide order, covering every slide once; none when empty.
    std::vector<SlideSection> sections;
};

}  // namespace tessaly::pptx
