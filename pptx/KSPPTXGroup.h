#pragma once
// A group shape: the shapes of one drawing (a figure's many paths), kept together so that the
// drawing moves as one object and the slide's top level stays short. Its children keep their
// slide coordinates: the group's child space is the slide's own.

#include <memory>
#include <vector>

#include "pptx/KSPPTXShape.h"

namespace tessaly::pptx {

class KSPPTXGroup : public KSPPTXShape {
public:
    static constexpr int kGroup = 3;

    // `id` is the group's non-visual id (shape ids count the leaf shapes first).
    explicit KSPPTXGroup(int id) : KSPPTXShape(id - 2, kGroup) {}

    Box box() const override { return {x, y, width, height}; }

    // Writes p:grpSp with its box (the union of its children's boxes) and the children in order.
    void write(KSXMLFileWriter* writer) override;

    // The box of the group in points; set by the owner from its children.
    float x = 0, y = 0, width = 0, height = 0;
    std::vector<std::unique_ptr<KSPPTXShape>> children;
};

}  // namespace tessaly::pptx
