/*
 * Writes a picture as a p:pic element: its identity, the reference to its image, then its
 * placement. The image is only named by relationshipId, so a relationship with that id has to
 * exist for the slide. Unlike the text box, the picture replaces write() as a whole, so it has to
 * call setWriter() itself before a helper of the base class runs.
 */
#include "pptx/KSPPTXPicture.h"

#include <cstdint>
#include <limits>

#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

namespace {
// ST_Angle is a 32-bit integer (60000ths of a degree).
constexpr double kMinAngle = std::numeric_limits<std::int32_t>::min();
constexpr double kMaxAngle = std::numeric_limits<std::int32_t>::max();
}  // namespace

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
    // A quarter turn gives 90 * 60000 = 5400000. These attributes come before a:off and a:ext,
    // since the first child closes the a:xfrm start tag and later attributes are dropped.
    if (rotation != 0)
        w->writeAttribute("rot", formatWithin(rotation * kRotationUnitsPerDegree, kMinAngle, kMaxAngle).c_str());
    if (flipH) w->writeAttribute("flipH", "1");
    if (flipV) w->writeAttribute("flipV", "1");
    writeOffsetAndExtent(coordinateText(x * kEmuPerPoint), coordinateText(y * kEmuPerPoint),
                         extentText(width * kEmuPerPoint), extentText(height * kEmuPerPoint));
    w->writeEndElement();
    writeRectangleGeometry();
    writeEmpty("a:noFill");
    w->writeEndElement();
}

}  // namespace tessaly::pptx
