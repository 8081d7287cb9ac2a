/*
 * Writes a clickable rectangle: the link sits in the shape's non-visual properties, and the shape
 * properties give it an area that cannot be seen. The owner sets the box and the link before
 * writing, as neither is checked here.
 */
#include "pptx/KSPPTXLinkArea.h"

#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

namespace {
constexpr const char* kInvisibleFill = "FFFFFF";  // any colour: its alpha is 0
}  // namespace

void KSPPTXLinkArea::writeNonVisualProperties() {
    KSXMLFileWriter* w = writer();
    const std::string id = std::to_string(shapeId());
    w->writeStartElement("p:nvSpPr");
    w->writeStartElement("p:cNvPr");
    w->writeAttribute("id", id.c_str());
    w->writeAttribute("name", ("Link " + id).c_str());
    // Follows the id and name because it adds a child element, after which the start tag takes no
    // more attributes. There is no text whose colour needs keeping, hence false.
    writeHyperlinkClick(*w, link, false);
    w->writeEndElement();
    writeEmpty("p:cNvSpPr");
    writeEmpty("p:nvPr");
    w->writeEndElement();
}

void KSPPTXLinkArea::writeShapeProperties() {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("p:spPr");
    writeBoxTransform(x, y, width, height);
    writeRectangleGeometry();
    w->writeStartElement("a:solidFill");
    w->writeStartElement("a:srgbClr");
    w->writeAttribute("val", kInvisibleFill);
    writeEmpty("a:alpha", {{"val", "0"}});
    w->writeEndElement();
    w->writeEndElement();
    w->writeStartElement("a:ln");
    writeEmpty("a:noFill");
    w->writeEndElement();
    w->writeEndElement();
}

}  // namespace tessaly::pptx
