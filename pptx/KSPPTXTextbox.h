#pragma once
// A text box: one column of a page's text, one paragraph per line, runs of equal properties.

#include <vector>

#include "pptx/KSPPTXParagraph.h"
#include "pptx/KSPPTXShape.h"

namespace tessaly::pptx {

class KSPPTXTextbox : public KSPPTXShape {
public:
    explicit KSPPTXTextbox(int shapeNumber) : KSPPTXShape(shapeNumber, kTextBox) {}

    void writeNonVisualProperties() override;
    Box box() const override { return {x, y, width, height}; }
    void writeShapeProperties() override;
    void writeTextBody() override;

    std::vector<KSPPTXParagraph> paragraphs;
    float x = 0, y = 0, width = 0, height = 0;  // points
    // Turned text: the box is turned clockwise by `rotation` degrees about its centre, and
    // mirrored left to right when `flipH` is set.
    float rotation = 0;
    bool flipH = false;
};

}  // namespace tessaly::pptx
