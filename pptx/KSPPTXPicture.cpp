#include "pptx/KSPPTXPicture.h"

#include <algorithm>

#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

void KSPPTXPicture::write(KSXMLFileWriter* w) {
    setWriter(w);
    const std::string id = std::to_string(shapeId());
    w->writeStartElement("p:pic");

    w->writeStartElement("p:nvPicPr");
    writeEmpty("p:cNvPr", {{"id", id}, {"name", "Picture" + id}});
    w->writeStartElement("p:cNvPicPr");
    writeEmpty("a:picLocks");
    w->writeEndElement();
    writeEmpty("p:nvPr");
    w->writeEndElement();

    w->writeStartElement("p:blipFill");
    writeEmpty("a:blip", {{"r:embed", relationshipId.c_str()}, {"cstate", "print"}});
    writeEmpty("a:srcRect");
    w->writeStartElement("a:stretch");
    writeEmpty("a:fillRect");
    w->writeEndElement();
    w->writeEndElement();

    writeShapeProperties();
    w->writeEndElement();
}

void KSPPTXPicture::writeShapeProperties() {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("p:spPr");
    w->writeAttribute("bwMode", "auto");
    w->writeStartElement("a:xfrm");
    if (rotation != 0) w->writeAttribute("rot", formatWhole(rotation * kRotationUnitsPerDegree).c_str());
    if (flipH) w->writeAttribute("flipH", "1");
    if (flipV) w->writeAttribute("flipV", "1");
    writeOffsetAndExtent(formatWhole(x * kEmuPerPoint), formatWhole(y * kEmuPerPoint),
                         formatWhole(std::max(0.0, width * kEmuPerPoint)),
                         formatWhole(std::max(0.0, height * kEmuPerPoint)));
    w->writeEndElement();
    writeRectangleGeometry();
    writeEmpty("a:noFill");
    w->writeEndElement();
}

}  // namespace tessaly::pptx
