#pragma once
// A text box: one column of a page's text, one paragraph per line, runs of equal properties.

#include <optional>
#include <vector>

#include "pptx/KSPPTXShape.h"

namespace tessaly::pptx {

struct KSPPTXRun {
    KSString text;       // UTF-8
    float fontSize = 0;  // points
    bool dirty = false;
    KSString colour;  // six upper-case hex digits RRGGBB, or empty
    KSString latinTypeface{"Times New Roman"};
    KSString complexScriptTypeface{"Times New Roman"};
    KSString eastAsianTypeface;  // written (a:ea) only when set: runs with Chinese, Japanese or Korean text
    bool bold = false;
    bool italic = false;
    // Hundredths of a point added after every character, so that the run spans the width it
    // spans on the page; nothing when the run is written at its natural width.
    std::optional<int> characterSpacing;
    // The run's width was measured with pair kerning, so viewers are told to kern it at every
    // size (kern="0"), as the measurement did.
    bool kernedAtAllSizes = false;
};

struct KSPPTXParagraph {
    float leftMargin = 0;  // points
    int lineSpacing = 0;   // exact line spacing, hundredths of a point
    int spaceBefore = 0;   // hundredths of a point; written only when 0 or more
    std::vector<KSPPTXRun> runs;
};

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

private:
    void writeParagraph(const KSPPTXParagraph& paragraph);
    void writeRun(const KSPPTXRun& run);
};

}  // namespace tessaly::pptx
