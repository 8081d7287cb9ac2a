#pragma once
// A freeform: a page's filled and/or stroked path as a shape with custom geometry.

#include <cstdint>
#include <vector>

#include "pptx/KSPPTXShape.h"

namespace tessaly::pptx {

struct FreeformPoint {
    float x = 0, y = 0;       // page space, points
    bool isMove = false;      // a move starts a subpath; every other point is a line
    bool closeAfter = false;  // the subpath closes after this point
};

class KSPPTXFreeform : public KSPPTXShape {
public:
    // Points of the path text written per piece.
    static constexpr size_t kPointsPerWrite = 501;

    explicit KSPPTXFreeform(int shapeNumber) : KSPPTXShape(shapeNumber, kFreeform) {}

    void writeNonVisualProperties() override;
    Box box() const override { return {x, y, width, height}; }
    void writeShapeProperties() override;
    void writeTextBody() override;

    float x = 0, y = 0, width = 0, height = 0;  // box, points, page space
    std::vector<FreeformPoint> points;
    // Further paths of the same look, each written as a path of its own (filled and stroked on its
    // own, so that overlapping paths do not cut holes into each other).
    std::vector<std::vector<FreeformPoint>> morePaths;
    bool filled = false;
    std::uint8_t fillRed = 0, fillGreen = 0, fillBlue = 0;
    float fillOpacity = 1.0f;
    bool stroked = false;
    std::uint8_t outlineRed = 0, outlineGreen = 0, outlineBlue = 0;
    float outlineOpacity = 1.0f;
    float lineWidth = 0;  // points
    int lineCap = 0;      // 0 flat, 1 round, 2 square
    int dashEntryCount = 0;
    // A rule kept as the rectangle the page fills: no other path joins it, nor it another.
    bool keepsOwnShape = false;

private:
    void writeCustomGeometry();
    void writePath(const std::vector<FreeformPoint>& path);
    void writePathPoints(const std::vector<FreeformPoint>& path);
    void writeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, float opacity);
};

}  // namespace tessaly::pptx
