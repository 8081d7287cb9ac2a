/*
 * Writes a group element with its box, then its children in order through the same writer. A child
 * may itself be a group, since write is virtual. The box is taken as the owner set it and is not
 * recomputed from the children.
 */
#include "pptx/KSPPTXGroup.h"

#include <algorithm>

#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

void KSPPTXGroup::write(KSXMLFileWriter* writer) {
    // Comes first because the inherited helpers called below are given no writer.
    setWriter(writer);
    const std::string id = std::to_string(shapeId());
    writer->writeStartElement("p:grpSp");
    writer->writeStartElement("p:nvGrpSpPr");
    writeEmpty("p:cNvPr", {{"id", id}, {"name", "Group " + id}});
    writeEmpty("p:cNvGrpSpPr");
    writeEmpty("p:nvPr");
    writer->writeEndElement();
    writer->writeStartElement("p:grpSpPr");
    writer->writeStartElement("a:xfrm");
    const std::string offX = coordinateText(x * kEmuPerPoint), offY = coordinateText(y * kEmuPerPoint);
    const std::string extX = extentText(width * kEmuPerPoint), extY = extentText(height * kEmuPerPoint);
    writeOffsetAndExtent(offX, offY, extX, extY);
    // The child space repeats the group's own offset and extent, so the mapping is the identity: a
    // child at 100 points stays there wherever the group begins.
    writeEmpty("a:chOff", {{"x", offX}, {"y", offY}});
    writeEmpty("a:chExt", {{"cx", extX}, {"cy", extY}});
    writer->writeEndElement();
    writer->writeEndElement();
    for (const auto& child : children) child->write(writer);
    writer->writeEndElement();
}

}  // namespace tessaly::pptx
