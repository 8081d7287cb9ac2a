/*
 * Turns numbers into the texts slide XML accepts and writes the fragments that shapes share.
 * write() lays down the p:sp frame and calls four virtual parts in a fixed order, which a shape
 * overrides as it needs. The member helpers write through the stored writer, so write(), or
 * setWriter() in a shape that replaces write(), has to run before them.
 */
#include "pptx/KSPPTXShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

std::string formatWhole(double value) {
    if (!std::isfinite(value)) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%0.0f", value);
    // A value of -0.4 prints as "-0" and becomes "0" here, while -0.6 prints as "-1" and passes.
    if (buffer[0] == '-' && buffer[1] == '0' && buffer[2] == '\0') return "0";
    return buffer;
}

std::string formatWithin(double value, double low, double high) {
    if (std::isnan(value)) return "0";
    // The clamp comes first so that infinity turns into the nearest limit; formatWhole alone would
    // write it as 0.
    return formatWhole(std::clamp(value, low, high));
}

std::string coordinateText(double emu) { return formatWithin(emu, kMinCoordinateEmu, kMaxCoordinateEmu); }

std::string extentText(double emu) { return formatWithin(emu, 0, kMaxCoordinateEmu); }

std::string colourText(int red, int green, int blue) {
    char buffer[16];
    // The masks keep two digits per channel: 255, 128, 0 gives FF8000, and 256 would wrap to 00.
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", red & 0xFF, green & 0xFF, blue & 0xFF);
    return buffer;
}

void KSPPTXShape::write(KSXMLFileWriter* writer) {
    writer_ = writer;
    writer_->writeStartElement("p:sp");
    writeNonVisualProperties();
    writeShapeProperties();
    writeStyle();
    writeTextBody();
    writer_->writeEndElement();
}

void writeEmptyElement(KSXMLFileWriter& writer, const char* name,
                       std::initializer_list<std::pair<const char*, std::string>> attributes) {
    writer.writeStartElement(name);
    for (const auto& [attribute, value] : attributes) writer.writeAttribute(attribute, value.c_str());
    writer.writeEndElement();
}

void KSPPTXShape::writeEmpty(const char* name, std::initializer_list<std::pair<const char*, std::string>> attributes) {
    writeEmptyElement(*writer_, name, attributes);
}

void KSPPTXShape::writeOffsetAndExtent(const std::string& x, const std::string& y, const std::string& cx,
                                       const std::string& cy) {
    writeEmpty("a:off", {{"x", x}, {"y", y}});
    writeEmpty("a:ext", {{"cx", cx}, {"cy", cy}});
}

void KSPPTXShape::writeBoxTransform(float x, float y, float width, float height, float rotation, bool flipH) {
    writer_->writeStartElement("a:xfrm");
    // A rotation that is not finite leaves the attribute out, just as 0 does.
    if (std::isfinite(rotation) && rotation != 0)
        writer_->writeAttribute("rot", formatWhole(rotation * kRotationUnitsPerDegree).c_str());
    if (flipH) writer_->writeAttribute("flipH", "1");
    writeOffsetAndExtent(coordinateText(x * kEmuPerPoint), coordinateText(y * kEmuPerPoint),
                         extentText(width * kEmuPerPoint), extentText(height * kEmuPerPoint));
    writer_->writeEndElement();
}

void KSPPTXShape::writeRectangleGeometry() {
    writer_->writeStartElement("a:prstGeom");
    writer_->writeAttribute("prst", "rect");
    writeEmpty("a:avLst");
    writer_->writeEndElement();
}

}  // namespace tessaly::pptx
