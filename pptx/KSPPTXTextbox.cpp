#include "pptx/KSPPTXTextbox.h"

#include <algorithm>
#include <cmath>

#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

namespace {

// Limits of the schema's value types: a client rejects a slide with a value outside them.
constexpr double kMinFontSizeHundredths = 100;     // ST_TextFontSize: 1 point
constexpr double kMaxFontSizeHundredths = 400000;  // 4000 points
constexpr int kMaxSpacingHundredths = 158400;      // ST_TextSpacingPoint: 1584 points
constexpr int kMaxCharacterSpacing = 400000;       // ST_TextPoint: 4000 points either way
constexpr const char* kCalibri = "Calibri";
constexpr const char* kCalibriPitchFamily = "34";

std::string spacingText(int hundredths) { return std::to_string(std::clamp(hundredths, 0, kMaxSpacingHundredths)); }

// sz in hundredths of a point, kept inside the schema's range (a damaged or odd PDF can give
// sizes below one point, above 4000 points or not finite at all).
std::string fontSizeText(float points) {
    double size = static_cast<float>(points * kHundredthsPerPoint);
    if (!std::isfinite(size)) size = kMinFontSizeHundredths;
    return formatWhole(std::clamp(size, kMinFontSizeHundredths, kMaxFontSizeHundredths));
}

}  // namespace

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
    writeEmpty(body.growWithText ? "a:spAutoFit" : "a:noAutofit");
    w->writeEndElement();
    writeEmpty("a:lstStyle");
    for (const KSPPTXParagraph& paragraph : paragraphs) writeParagraph(paragraph);
    w->writeEndElement();
}

void KSPPTXTextbox::writeParagraph(const KSPPTXParagraph& paragraph) {
    if (paragraph.runs.empty()) return;
    KSXMLFileWriter* w = writer();
    w->writeStartElement("a:p");
    w->writeStartElement("a:pPr");
    if (paragraph.leftMargin != 0)
        w->writeAttribute("marL", formatWithin(paragraph.leftMargin * kEmuPerPoint, 0, kMaxTextMarginEmu).c_str());
    w->writeStartElement("a:lnSpc");
    writeEmpty("a:spcPts", {{"val", spacingText(paragraph.lineSpacing)}});
    w->writeEndElement();
    if (paragraph.spaceBefore >= 0) {
        w->writeStartElement("a:spcBef");
        writeEmpty("a:spcPts", {{"val", spacingText(paragraph.spaceBefore)}});
        w->writeEndElement();
    }
    w->writeEndElement();
    for (const KSPPTXRun& run : paragraph.runs) writeRun(run);
    w->writeEndElement();
}

void KSPPTXTextbox::writeRun(const KSPPTXRun& run) {
    KSXMLFileWriter* w = writer();
    w->writeStartElement("a:r");
    w->writeStartElement("a:rPr");
    w->writeAttribute("sz", fontSizeText(run.fontSize).c_str());
    w->writeAttribute("dirty", run.dirty ? "1" : "0");
    w->writeAttribute("b", run.bold ? "1" : "0");
    w->writeAttribute("i", run.italic ? "1" : "0");
    if (run.kernedAtAllSizes) w->writeAttribute("kern", "0");
    if (run.characterSpacing)
        w->writeAttribute(
            "spc",
            std::to_string(std::clamp(*run.characterSpacing, -kMaxCharacterSpacing, kMaxCharacterSpacing)).c_str());
    if (!run.colour.isEmpty()) {
        KSString colour(run.colour);
        colour.replace("#", "");
        w->writeStartElement("a:solidFill");
        writeEmpty("a:srgbClr", {{"val", colour.c_str()}});
        w->writeEndElement();
    }
    w->writeStartElement("a:latin");
    w->writeAttribute("typeface", run.latinTypeface);
    if (run.latinTypeface == kCalibri) w->writeAttribute("pitchFamily", kCalibriPitchFamily);
    w->writeEndElement();
    if (!run.eastAsianTypeface.isEmpty()) writeEmpty("a:ea", {{"typeface", run.eastAsianTypeface.c_str()}});
    writeEmpty("a:cs", {{"typeface", run.complexScriptTypeface.c_str()}});
    w->writeEndElement();
    w->writeStartElement("a:t");
    w->writeString(run.text);
    w->writeEndElement();
    w->writeEndElement();
}

}  // namespace tessaly::pptx
