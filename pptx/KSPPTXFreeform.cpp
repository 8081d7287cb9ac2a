/*
 * Writes a freeform's parts as DrawingML: its identity, its geometry with fill and outline, and a
 * text body without text. Points are held in page space and become EMU relative to the shape's box
 * only while the path text is built. Each path gets an a:path element of its own under one shared
 * fill and outline. Numbers that could be out of range or not finite are brought into range before
 * they are written, and elements follow the order the schema demands.
 */
#include "pptx/KSPPTXFreeform.h"

#include <algorithm>
#include <cmath>

#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

namespace {

// 1584 points at 12700 EMU each.
constexpr double kMaxLineWidthEmu = 20116800;  // ST_LineWidth: the widest line a client accepts

// An unknown cap gives null, and the caller then leaves the attribute out.
const char* capName(int lineCap) {
    switch (lineCap) {
        case 0: return "flat";
        case 1: return "rnd";
        case 2: return "sq";
        default: return nullptr;
    }
}

// Chooses a preset by the number of dash entries alone; their lengths play no part. Counts without
// a case of their own, such as 1 or 4, give "dashDot".
const char* dashName(int dashEntryCount) {
    switch (dashEntryCount) {
        case 0: return "solid";
        case 2: return "dash";
        case 6: return "lgDashDotDot";
        default: return "dashDot";
    }
}

std::string opacityText(float opacity) {
    double value = static_cast<float>(opacity * kOpacityUnitsPerWhole);
    // Has to come before the clamp, which would pass a NaN through. An opacity that is not finite
    // counts as fully opaque.
    if (!std::isfinite(value)) value = kOpacityUnitsPerWhole;
    return formatWhole(std::clamp(value, 0.0, static_cast<double>(kOpacityUnitsPerWhole)));
}

void appendPoint(std::string& text, float px, float py) {
    text += "\t<a:pt x = \"";
    text += coordinateText(px * kEmuPerPoint);
    text += "\" y = \"";
    text += coordinateText(py * kEmuPerPoint);
    text += "\"/>\n";
}

}  // namespace

void KSPPTXFreeform::writeNonVisualProperties() {
    KSXMLFileWriter* w = writer();
    const std::string id = std::to_string(shapeId());
    w->writeStartElement("p:nvSpPr");
    writeEmpty("p:cNvPr", {{"id", id}, {"name", "Freeform" + id}});
    writeEmpty("p:cNvSpPr");
    // A plain shape, not a placeholder: a client that meets p:ph takes the layout's body
    // placeholder for it and draws a rectangle instead of the custom geometry.
    writeEmpty("p:nvPr");
    w->writeEndElement();
}

void KSPPTXFreeform::writeShapeProperties() {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("p:spPr");
    writeBoxTransform(x, y, width, height);
    // With no points the geometry is left out, morePaths included, so a shape's first path belongs
    // in points.
    if (!points.empty()) writeCustomGeometry();
    if (filled) {
        w->writeStartElement("a:solidFill");
        writeColour(fillRed, fillGreen, fillBlue, fillOpacity);
        w->writeEndElement();
    }
    if (stroked) {
        w->writeStartElement("a:ln");
        // A width of 1.5 points gives 19050. One that is not finite becomes 0, and a negative one
        // is clamped to 0.
        double widthEmu = static_cast<float>(lineWidth * kEmuPerPoint);
        if (!std::isfinite(widthEmu)) widthEmu = 0;
        w->writeAttribute("w", formatWhole(std::clamp(widthEmu, 0.0, kMaxLineWidthEmu)).c_str());
        if (const char* cap = capName(lineCap)) w->writeAttribute("cap", cap);
        w->writeStartElement("a:solidFill");
        writeColour(outlineRed, outlineGreen, outlineBlue, outlineOpacity);
        w->writeEndElement();
        writeEmpty("a:prstDash", {{"val", dashName(dashEntryCount)}});
        w->writeEndElement();
    }
    w->writeEndElement();
}

void KSPPTXFreeform::writeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, float opacity) {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("a:srgbClr");
    w->writeAttribute("val", colourText(red, green, blue).c_str());
    writeEmpty("a:alpha", {{"val", opacityText(opacity)}});
    w->writeEndElement();
}

// The schema fixes the order of these children, so the lists without entries keep their place
// before a:pathLst. The rect names the shape's own edges, which makes the whole box the text area.
void KSPPTXFreeform::writeCustomGeometry() {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("a:custGeom");
    writeEmpty("a:avLst");
    w->writeStartElement("a:gdLst");
    w->writeString("");
    w->writeEndElement();
    writeEmpty("a:ahLst");
    w->writeStartElement("a:cxnLst");
    w->writeString("");
    w->writeEndElement();
    writeEmpty("a:rect", {{"l", "l"}, {"t", "t"}, {"r", "r"}, {"b", "b"}});
    w->writeStartElement("a:pathLst");
    writePath(points);
    for (const auto& path : morePaths) writePath(path);
    w->writeEndElement();
    w->writeEndElement();
}

// The path's w and h set its coordinate space. They equal the shape's own extent, so one path unit
// is one EMU on the slide. Every path uses the full box, even if it fills only a corner of it,
// which keeps the paths in place relative to each other.
void KSPPTXFreeform::writePath(const std::vector<FreeformPoint>& path) {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("a:path");
    w->writeAttribute("w", extentText(width * kEmuPerPoint).c_str());
    w->writeAttribute("h", extentText(height * kEmuPerPoint).c_str());
    writePathPoints(path);
    w->writeEndElement();
}

void KSPPTXFreeform::writePathPoints(const std::vector<FreeformPoint>& path) {
    KSXMLFileWriter* w = writer();
    // The points go out as raw text, so the start tag of a:path has to be ended first.
    w->closeStartTag();
    std::string text = "\n";
    // Declared outside the loop because a subpath can run across several pieces of text. A path is
    // expected to begin with a move: until one is met, the start is the box's top left corner.
    float startX = 0, startY = 0;
    size_t pending = 0;
    for (const FreeformPoint& point : path) {
        const float px = point.x - x;
        const float py = point.y - y;
        if (point.isMove) {
            startX = px;
            startY = py;
        }
        const char* element = point.isMove ? "a:moveTo" : "a:lnTo";
        text += "<";
        text += element;
        text += ">\n";
        appendPoint(text, px, py);
        text += "</";
        text += element;
        text += ">\n";
        // A triangle of move A, line B and line C with closeAfter is written as moveTo A, then
        // lnTo B, C and A.
        if (point.closeAfter) {
            // The subpath is closed with an explicit line back to its start.
            text += "<a:lnTo>\n";
            appendPoint(text, startX, startY);
            text += "</a:lnTo>\n";
        }
        // Limits how much text is held at once. A path of 1200 points goes out as 501, 501 and
        // 198, the last by the call after the loop.
        if (++pending == kPointsPerWrite) {
            w->writeRaw(text);
            text.clear();
            pending = 0;
        }
    }
    w->writeRaw(text);
}

void KSPPTXFreeform::writeTextBody() {
    KSXMLFileWriter* w = writer();
    // The list's backing array lives as long as this local, so both paragraphs can use it. The
    // size is in hundredths of a point: 1200 is 12 points.
    const std::initializer_list<std::pair<const char*, std::string>> runProperties = {
        {"sz", "1200"}, {"dirty", "0"}, {"b", "0"}, {"i", "0"}};
    w->writeStartElement("p:txBody");
    writeEmpty("a:bodyPr");
    writeEmpty("a:lstStyle");
    w->writeStartElement("a:p");
    writeEmpty("a:pPr");
    w->writeStartElement("a:r");
    writeEmpty("a:rPr", runProperties);
    writeEmpty("a:t");
    w->writeEndElement();
    w->writeEndElement();
    w->writeStartElement("a:p");
    writeEmpty("a:endParaRPr", runProperties);
    w->writeEndElement();
    w->writeEndElement();
}

}  // namespace tessaly::pptx
