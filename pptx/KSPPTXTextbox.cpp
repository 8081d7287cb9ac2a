/*
 * Supplies the parts of a p:sp element that make it a text box, called in turn by the base class's
 * write(), which has stored the writer by then. The frame is an unfilled rectangle, and the text
 * follows as one a:p for each paragraph that has runs.
 */
#include "pptx/KSPPTXTextbox.h"

#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

void KSPPTXTextbox::writeNonVisualProperties() {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("p:nvSpPr");
    writeEmpty("p:cNvPr", {{"id", std::to_string(shapeId())}, {"name", "TextBox 1"}});
    writeEmpty("p:cNvSpPr", {{"txBox", "1"}});
    writeEmpty("p:nvPr");
    w->writeEndElement();
}

void KSPPTXTextbox::writeShapeProperties() {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("p:spPr");
    writeBoxTransform(x, y, width, height, rotation, flipH);
    writeRectangleGeometry();
    writeEmpty("a:noFill");
    w->writeEndElement();
}

void KSPPTXTextbox::writeTextBody() {
    KSXMLFileWriter* w = writer();
    BodyProperties& body = bodyProperties();
    w->writeStartElement("p:txBody");
    w->writeStartElement("a:bodyPr");
    w->writeAttribute("wrap", body.wrap);
    w->writeAttribute("lIns", std::to_string(body.leftInset).c_str());
    w->writeAttribute("tIns", std::to_string(body.topInset).c_str());
    w->writeAttribute("rIns", std::to_string(body.rightInset).c_str());
    w->writeAttribute("bIns", std::to_string(body.bottomInset).c_str());
    w->writeAttribute("rtlCol", body.rtlCol ? "1" : "0");
    // This child closes the a:bodyPr start tag, so a further attribute has to be written above it;
    // writeAttribute would drop it silently from here on.
    writeEmpty(body.growWithText ? "a:spAutoFit" : "a:noAutofit");
    w->writeEndElement();
    writeEmpty("a:lstStyle");
    for (const KSPPTXParagraph& paragraph : paragraphs) writeParagraph(*w, paragraph);
    w->writeEndElement();
}

}  // namespace tessaly::pptx
