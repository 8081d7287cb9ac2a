#pragma once
// What a click on a run or a shape opens (a:hlinkClick): a web or mail address, or another slide
// of the presentation, both held by a relationship of the slide.

#include "foundation/KSString.h"

class KSXMLFileWriter;

namespace tessaly::pptx {

struct Hyperlink {
    KSString relationshipId;    // the slide relationship that holds the target; none when empty
    bool jumpsToSlide = false;  // the target is a slide of the presentation

    bool isEmpty() const { return relationshipId.isEmpty(); }
    bool operator==(const Hyperlink& other) const {
        return relationshipId == other.relationshipId && jumpsToSlide == other.jumpsToSlide;
    }
};

// Writes a:hlinkClick. `keepTextColour`: a run's link is drawn in the run's own colour rather
// than the theme's link colour (an extension that PowerPoint 2019 and later and LibreOffice read).
void writeHyperlinkClick(KSXMLFileWriter& writer, const Hyperlink& link, bool keepTextColour);

}  // namespace tessaly::pptx
