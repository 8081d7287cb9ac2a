#pragma once
// A picture: one image file of the package's media folder, placed, rotated and flipped.

#include "pptx/KSPPTXShape.h"

namespace tessaly::pptx {

class KSPPTXPicture : public KSPPTXShape {
public:
    explicit KSPPTXPicture(int shapeNumber) : KSPPTXShape(shapeNumber, kPicture) {}

    // Writes one complete p:pic element.
    void write(KSXMLFileWriter* writer) override;
    void writeShapeProperties() override;

    double x = 0, y = 0, width = 0, height = 0;  // points; the unrotated box
    float rotation = 0;                          // degrees clockwise
    bool flipH = false;
    bool flipV = false;
    KSString relationshipId;  // "rId" and a number
};

}  // namespace tessaly::pptx
