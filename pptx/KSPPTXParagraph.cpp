/*
 * Writes paragraphs of text as DrawingML: paragraph properties first, then each run with its own
 * properties and text. writeParagraph handles paragraphs that have runs, and writeEmptyParagraph
 * writes blank lines. Sizes, spacings and margins are clamped on the way out, so odd input changes
 * the look rather than making the slide unreadable. The order of the calls is the schema's order
 * of attributes and children, and has to stay so for the elements.
 */
#include "pptx/KSPPTXParagraph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "pptx/KSPPTXShape.h"
#include "pptx/KSXMLFileWriter.h"

namespace tessaly::pptx {

namespace {

// Limits of the schema's value types: a client rejects a slide with a value outside them.
constexpr double kMinFontSizeHundredths = 100;     // ST_TextFontSize: 1 point
constexpr double kMaxFontSizeHundredths = 400000;  // 4000 points
constexpr int kMaxSpacingHundredths = 158400;      // ST_TextSpacingPoint: 1584 points
constexpr int kMaxCharacterSpacing = 400000;       // ST_TextPoint: 4000 points either way
constexpr int kMinBulletSize = 25000;              // ST_TextBulletSizePercent: 25% ...
constexpr int kMaxBulletSize = 400000;             // ... to 400%
constexpr const char* kCalibri = "Calibri";
constexpr const char* kCalibriPitchFamily = "34";
// A negative spacing becomes 0; 1450 stands for 14.5 points.
std::string spacingText(int hundredths) { return std::to_string(std::clamp(hundredths, 0, kMaxSpacingHundredths)); }

// sz in hundredths of a point, kept inside the schema's range (a damaged or odd PDF can give
// sizes below one point, above 4000 points or not finite at all).
std::string fontSizeText(float points) {
    // 10.5 points gives 1050, and 0.4 points is raised to 100. NaN and both infinities also end at
    // the minimum, because this test comes before the clamp.
    double size = static_cast<float>(points * kHundredthsPerPoint);
    if (!std::isfinite(size)) size = kMinFontSizeHundredths;
    return formatWhole(std::clamp(size, kMinFontSizeHundredths, kMaxFontSizeHundredths));
}

const char* alignmentText(ParagraphAlignment alignment) {
    switch (alignment) {
        case ParagraphAlignment::kCentre: return "ctr";
        case ParagraphAlignment::kRight: return "r";
        // Left is the default alignment, so it returns null and the attribute is left out.
        case ParagraphAlignment::kLeft: break;
    }
    return nullptr;
}

void writeRun(KSXMLFileWriter& w, const KSPPTXRun& run) {
    w.writeStartElement("a:r");
    w.writeStartElement("a:rPr");
    w.writeAttribute("sz", fontSizeText(run.fontSize).c_str());
    w.writeAttribute("dirty", run.dirty ? "1" : "0");
    w.writeAttribute("b", run.bold ? "1" : "0");
    w.writeAttribute("i", run.italic ? "1" : "0");
    // Viewers underline a link unless told not to; the page's own underline is a shape of its own.
    if (!run.link.isEmpty()) w.writeAttribute("u", "none");
    // The value is the smallest font size that is kerned, so 0 turns kerning on for every size.
    if (run.kernedAtAllSizes) w.writeAttribute("kern", "0");
    if (run.smallCaps) w.writeAttribute("cap", "small");
    // Tests whether a spacing was set, not its value: a spacing of 0 is still written. Negative
    // values pull the characters together.
    if (run.characterSpacing)
        w.writeAttribute(
            "spc",
            std::to_string(std::clamp(*run.characterSpacing, -kMaxCharacterSpacing, kMaxCharacterSpacing)).c_str());
    if (!run.colour.isEmpty()) {
        // Works on a copy since the run is const. The schema wants bare hex digits, so "#1A2B3C"
        // is written as "1A2B3C".
        KSString colour(run.colour);
        colour.replace("#", "");
        w.writeStartElement("a:solidFill");
        writeEmptyElement(w, "a:srgbClr", {{"val", colour.c_str()}});
        w.writeEndElement();
    }
    w.writeStartElement("a:latin");
    w.writeAttribute("typeface", run.latinTypeface);
    if (run.latinTypeface == kCalibri) w.writeAttribute("pitchFamily", kCalibriPitchFamily);
    w.writeEndElement();
    // Left out when empty, unlike the Latin and complex script typefaces, which are written in
    // every case.
    if (!run.eastAsianTypeface.isEmpty()) writeEmptyElement(w, "a:ea", {{"typeface", run.eastAsianTypeface.c_str()}});
    writeEmptyElement(w, "a:cs", {{"typeface", run.complexScriptTypeface.c_str()}});
    // Has to follow the typefaces in a:rPr. Passing true keeps the run's own colour instead of the
    // theme's link colour.
    if (!run.link.isEmpty()) writeHyperlinkClick(w, run.link, true);
    w.writeEndElement();
    w.writeStartElement("a:t");
    w.writeString(run.text);
    w.writeEndElement();
    w.writeEndElement();
}

// a:buClr, a:buSzPct, a:buFont and a:buChar, in the schema's order.
void writeBullet(KSXMLFileWriter& w, const ParagraphBullet& bullet) {
    // Written as it stands, with no "#" removed as for a run, so the bullet's colour must already
    // be bare hex digits. Without one, no colour element is written.
    if (!bullet.colour.isEmpty()) {
        w.writeStartElement("a:buClr");
        writeEmptyElement(w, "a:srgbClr", {{"val", bullet.colour.c_str()}});
        w.writeEndElement();
    }
    writeEmptyElement(w, "a:buSzPct",
                      {{"val", std::to_string(std::clamp(bullet.sizePercent, kMinBulletSize, kMaxBulletSize))}});
    writeEmptyElement(w, "a:buFont", {{"typeface", bullet.typeface.c_str()}});
    writeEmptyElement(w, "a:buChar", {{"char", bullet.character.c_str()}});
}

}  // namespace

void writeParagraph(KSXMLFileWriter& w, const KSPPTXParagraph& paragraph) {
    // Writes nothing at all, not even an empty a:p; a blank line needs writeEmptyParagraph.
    if (paragraph.runs.empty()) return;
    w.writeStartElement("a:p");
    w.writeStartElement("a:pPr");
    if (paragraph.leftMargin != 0)
        w.writeAttribute("marL", formatWithin(paragraph.leftMargin * kEmuPerPoint, 0, kMaxTextMarginEmu).c_str());
    // May be negative, unlike the margin: a left margin of 18 with an indent of -18 starts the
    // first line at 0 and the following lines at 18, as a hanging bullet needs.
    if (paragraph.indent != 0)
        w.writeAttribute("indent",
                         formatWithin(paragraph.indent * kEmuPerPoint, -kMaxTextMarginEmu, kMaxTextMarginEmu).c_str());
    if (const char* alignment = alignmentText(paragraph.alignment)) w.writeAttribute("algn", alignment);
    w.writeStartElement("a:lnSpc");
    // An exact distance in points rather than a percentage, so the line pitch does not depend on
    // the font a viewer uses.
    writeEmptyElement(w, "a:spcPts", {{"val", spacingText(paragraph.lineSpacing)}});
    w.writeEndElement();
    // A negative value means that no spacing is set; 0 is written as an explicit zero.
    if (paragraph.spaceBefore >= 0) {
        w.writeStartElement("a:spcBef");
        writeEmptyElement(w, "a:spcPts", {{"val", spacingText(paragraph.spaceBefore)}});
        w.writeEndElement();
    }
    if (paragraph.bullet) writeBullet(w, *paragraph.bullet);
    w.writeEndElement();
    for (const KSPPTXRun& run : paragraph.runs) writeRun(w, run);
    w.writeEndElement();
}

void writeEmptyParagraph(KSXMLFileWriter& w, float fontSize) {
    w.writeStartElement("a:p");
    // With no run to carry a size, the end-of-paragraph properties set the height of the blank
    // line.
    w.writeStartElement("a:endParaRPr");
    w.writeAttribute("sz", fontSizeText(fontSize).c_str());
    w.writeAttribute("dirty", "0");
    w.writeEndElement();
    w.writeEndElement();
}

}  // namespace tessaly::pptx
