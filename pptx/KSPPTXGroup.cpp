#include "pptx/KSPPTXGroup.h"

#include <algorithm>

#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

void KSPPTXGroup::write(KSXMLFileWriter* writer) {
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
    const std::string offX = formatWhole(x * kEmuPerPoint), offY = formatWhole(y * kEmuPerPoint);
    const std::string extX = formatWhole(std::max(0.0f, width * kEmuPerPoint));
    const std::string extY = formatWhole(std::max(0.0f, height * kEmuPerPoint));
    writeOffsetAndExtent(offX, offY, extX, extY);
    writeEmpty("a:chOff", {{"x", offX}, {"y", offY}});
    writeEmpty("a:chExt", {{"cx", extX}, {"cy", extY}});
    writer->writeEndElement();
    writer->writeEndElement();
    for (const auto& child : children) child->write(writer);
    writer->writeEndElement();
}

}  // namespace tessaly::pptx
