#pragma once
// A link over an area of the slide that holds no text of it (a linked picture, a drawn button,
// the dots of a navigation bar): a rectangle without outline, filled fully transparent, that
// opens the link when clicked. A fill, however transparent, makes its whole area clickable;
// viewers click through an unfilled shape's inside.

#include "pptx/Hyperlink.h"
#include "pptx/KSPPTXShape.h"

namespace tessaly::pptx {

class KSPPTXLinkArea : public KSPPTXShape {
public:
    static constexpr int kLinkArea = 5;

    explicit KSPPTXLinkArea(int shapeNumber) : KSPPTXShape(shapeNumber, kLinkArea) {}

    void writeNonVisualProperties() override;
    void writeShapeProperties() override;
    Box box() const override { return {x, y, width, height}; }

    float x = 0, y = 0, width = 0, height = 0;  // points
    Hyperlink link;
};

}  // namespace tessaly::pptx
