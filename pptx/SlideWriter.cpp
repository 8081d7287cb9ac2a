#include "pptx/SlideWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "pptx/KSPPTXFreeform.h"
#include "pptx/KSPPTXPicture.h"
#include "pptx/KSPPTXTextbox.h"
#include "pptx/KSXMLFileWriter.h"
#include "pptx/PartFiles.h"
#include "pptx/TextBoxLayout.h"
#include "pptx/TextRuns.h"
#include "extract/Bezier.h"
#include "platform/FileSystem.h"
#include "platform/FontMetrics.h"
#include "platform/TextConvert.h"

namespace tessaly::pptx {

namespace {

constexpr const char* kImageRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* kLayoutRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
constexpr const char* kSlideLayoutTarget = "../slideLayouts/slideLayout2.xml";

constexpr float kSearchStartMinimum = 999999;
// Lines of a column whose baselines lie this close, in points, are one line of the page.
constexpr double kSameBaselineTolerance = 0.5;

// Truncates toward zero like a C cast, but a value that is not finite or does not fit becomes 0
// or the nearest int instead of undefined behaviour.
int truncateToInt(double value) {
    if (!std::isfinite(value)) return 0;
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool isFinite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

std::string extensionOf(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

// An element with attributes only, written as an empty-element tag.
void writeElementWithAttributes(KSXMLFileWriter* w, const char* name,
                                std::initializer_list<std::pair<const char*, const char*>> attributes) {
    w->writeStartElement(name);
    for (const auto& [attribute, value] : attributes) w->writeAttribute(attribute, value);
    w->writeEndElement();
}

// The column's upright lines as the lines a viewer draws: a line the page sets on the baseline of
// the one before it, to its right (the next cell of a table row, an equation's number), joins that
// line, since a paragraph of its own could only go below it.
std::vector<std::vector<const TextLine*>> linesOnOneBaseline(const TextColumn& column) {
    std::vector<std::vector<const TextLine*>> grouped;
    double lastBaseline = 0, lastStart = 0;
    for (const TextLine* line : column) {
        const CKS_TextFontInfo& r = *line->front();
        if (r.rotation > 0) continue;
        const double baseline = pageLineOf(*line).baseline;
        if (!grouped.empty() && std::fabs(baseline - lastBaseline) <= kSameBaselineTolerance && r.x > lastStart) {
            grouped.back().push_back(line);
        } else {
            grouped.push_back({line});
            lastBaseline = baseline;
        }
        lastStart = r.x;
    }
    return grouped;
}

}  // namespace

SlideWriter::SlideWriter(int pageNumber, int slideNumber, std::string packageFolder)
    : pageNumber_(pageNumber),
      slideNumber_(slideNumber),
      packageFolder_(std::move(packageFolder)),
      metrics_(&platform::FontMetrics::shared()) {}

SlideWriter::~SlideWriter() = default;

void SlideWriter::writeSlide(const std::vector<TextSection>& sections, const std::vector<CKS_ImageInfo*>& records,
                             const std::vector<TextLine*>&, const std::vector<TurnedTextBlock>& turned) {
    addGraphics(records);
    addTextBoxes(sections);
    addTurnedTextBoxes(turned);
    writeSlidePart();
    relationships_.push_back({kLayoutRelationship, kSlideLayoutTarget});
    writeRelationshipsPart();
}

void SlideWriter::addGraphics(const std::vector<CKS_ImageInfo*>& records) {
    if (records.empty()) return;
    platform::makeDirectories(packageFolder_ + "ppt/media/");
    // Pictures and freeforms share one counter, so media names can skip numbers.
    int imageCounter = 1;
    for (const CKS_ImageInfo* record : records) {
        if (record->kind == CKS_ImageInfo::kFreeform) {
            // A negative box (or one that is not a number) marks a path with nothing to draw.
            if (!(record->boxX >= 0 && record->boxY >= 0 && record->boxWidth >= 0 && record->boxHeight >= 0)) continue;
            if (!std::isfinite(record->boxWidth) || !std::isfinite(record->boxHeight)) continue;
            addFreeform(*record);
            ++imageCounter;
        } else if (record->kind == CKS_ImageInfo::kPicture) {
            if (record->maskPairFlag != 0 || record->width == 0 || record->height == 0) continue;
            if (!isFinite(record->x, record->y, record->width, record->height)) continue;
            addPicture(*record, imageCounter);
            ++imageCounter;
        }
    }
}

void SlideWriter::addFreeform(const CKS_ImageInfo& record) {
    auto freeform = std::make_unique<KSPPTXFreeform>(static_cast<int>(shapes_.size()));
    freeform->x = static_cast<float>(record.boxX);
    freeform->y = static_cast<float>(record.boxY);
    freeform->width = static_cast<float>(record.boxWidth);
    freeform->height = static_cast<float>(record.boxHeight);
    freeform->filled = record.filled != 0;
    freeform->fillRed = record.fillRGB[0];
    freeform->fillGreen = record.fillRGB[1];
    freeform->fillBlue = record.fillRGB[2];
    freeform->fillOpacity = static_cast<float>(record.fillOpacity);
    freeform->stroked = record.stroked != 0;
    freeform->outlineRed = record.strokeRGB[0];
    freeform->outlineGreen = record.strokeRGB[1];
    freeform->outlineBlue = record.strokeRGB[2];
    freeform->outlineOpacity = static_cast<float>(record.strokeOpacity);
    freeform->lineWidth = static_cast<float>(record.lineWidth);
    freeform->lineCap = truncateToInt(record.lineCap);
    freeform->dashEntryCount = record.dashCount;

    const float maxX = static_cast<float>(record.pageWidth);
    const float maxY = static_cast<float>(record.pageHeight);
    PathPoint current{0, 0};
    for (const PathElement& element : record.elements) {
        if (element.dropped) continue;
        if (element.elementKind == PathElement::kCurveTo) {
            for (const PathPoint& sample :
                 sampleBezier(current, element.points[0], element.points[1], element.points[2]))
                freeform->points.push_back({sample.x, sample.y, false, false});
            current = element.points[2];
        } else {
            const PathPoint& point = element.points[0];
            // Moves and lines are kept on the page; curve samples are not.
            freeform->points.push_back({std::min(point.x, maxX), std::min(point.y, maxY),
                                        element.elementKind == PathElement::kMoveTo, false});
            current = point;
        }
        freeform->points.back().closeAfter = element.closed != 0;
    }
    shapes_.push_back(std::move(freeform));
}

void SlideWriter::addPicture(const CKS_ImageInfo& record, int imageCounter) {
    char mediaName[64];
    std::snprintf(mediaName, sizeof mediaName, "Page%d-Image%d", pageNumber_, imageCounter);
    const std::string media = std::string(mediaName) + "." + extensionOf(record.filePath);
    // A failed copy leaves the media part missing; the shape and relationship are still written.
    platform::copyFile(record.filePath, packageFolder_ + "ppt/media/" + media);

    auto picture = std::make_unique<KSPPTXPicture>(static_cast<int>(shapes_.size()));
    picture->x = record.x;
    picture->y = record.y;
    picture->width = record.width;
    picture->height = record.height;
    picture->rotation = std::isfinite(record.rotation) ? record.rotation : 0.0f;
    picture->flipH = record.flipH != 0;
    picture->flipV = record.flipV != 0;
    relationships_.push_back({kImageRelationship, "../media/" + media});
    picture->relationshipId = KSString(KSFormat, "rId%d", static_cast<int>(relationships_.size()));
    shapes_.push_back(std::move(picture));
}

void SlideWriter::addTextBoxes(const std::vector<TextSection>& sections) {
    for (const TextSection& section : sections)
        for (const TextColumn& column : section)
            if (!column.empty()) shapes_.push_back(textBoxOf(column, false));
}

void SlideWriter::addTurnedTextBoxes(const std::vector<TurnedTextBlock>& blocks) {
    for (const TurnedTextBlock& block : blocks) {
        if (block.column.empty()) continue;
        std::unique_ptr<KSPPTXTextbox> box = textBoxOf(block.column, true);
        // The box was laid out in the text's frame; its centre goes where the frame puts it on the
        // page, and the box turns about its centre.
        const double centreX = box->x + box->width / 2.0, centreY = box->y + box->height / 2.0;
        const double pageX = block.originX + centreX * block.xAxisX + centreY * block.yAxisX;
        const double pageY = block.originY + centreX * block.xAxisY + centreY * block.yAxisY;
        if (!std::isfinite(pageX) || !std::isfinite(pageY)) continue;
        box->x = static_cast<float>(pageX - box->width / 2.0);
        box->y = static_cast<float>(pageY - box->height / 2.0);
        box->rotation = static_cast<float>(block.rotation);
        box->flipH = block.mirrored;
        shapes_.push_back(std::move(box));
    }
}

std::unique_ptr<KSPPTXTextbox> SlideWriter::textBoxOf(const TextColumn& column, bool keepLinesWhole) {
    auto box = std::make_unique<KSPPTXTextbox>(static_cast<int>(shapes_.size()));
    box->bodyProperties().wrap = "square";

    float minX = kSearchStartMinimum, minY = kSearchStartMinimum, maxRight = 0;
    for (const TextLine* line : column) {
        const CKS_TextFontInfo& r = *line->front();
        minX = std::min(minX, static_cast<float>(r.x));
        minY = std::min(minY, static_cast<float>(r.lineEmTop));
        maxRight = std::max(maxRight, static_cast<float>(r.x + r.lineWidth));
    }
    const CKS_TextFontInfo& head = *column.front()->front();
    box->y = minY;
    box->height = static_cast<float>(textBoxHeight(head.lineEmTop, column.back()->front()->lineBottom, head.pageHeight));

    // How far right a viewer may draw the lines: as on the page where widths are known, wider by
    // each line's margin where they are not.
    double neededRight = maxRight;
    std::vector<PageLine> pageLines;
    for (const std::vector<const TextLine*>& parts : linesOnOneBaseline(column)) {
        KSPPTXParagraph paragraph;
        PageLine page = pageLineOf(*parts.front());
        double partEnd = 0;  // where the previous part's text ends on the page
        for (size_t j = 0; j < parts.size(); ++j) {
            const CKS_TextFontInfo& r = *parts[j]->front();
            const double limit = j + 1 < parts.size() ? parts[j + 1]->front()->x : std::numeric_limits<double>::infinity();
            LineRuns lineRuns = buildLineRuns(*parts[j], metrics_, limit);
            if (lineRuns.runs.empty()) continue;  // nothing to show
            if (paragraph.runs.empty()) {
                paragraph.leftMargin = static_cast<float>(r.x - minX);
            } else {
                paragraph.runs.push_back(gapRun(paragraph.runs.back(), r.x - partEnd, metrics_));
                page.largestFontSize = std::max(page.largestFontSize, pageLineOf(*parts[j]).largestFontSize);
            }
            paragraph.runs.insert(paragraph.runs.end(), lineRuns.runs.begin(), lineRuns.runs.end());
            partEnd = std::min(r.x + r.lineWidth, limit);
            neededRight = std::max(neededRight, r.x + r.lineWidth + lineRuns.widthMargin);
        }
        if (paragraph.runs.empty()) continue;  // no paragraph, no line box
        box->paragraphs.push_back(std::move(paragraph));
        pageLines.push_back(page);
    }
    const std::vector<ParagraphSpacing> spacings = placeParagraphs(box->y, pageLines);
    for (size_t k = 0; k < spacings.size(); ++k) {
        box->paragraphs[k].lineSpacing = spacings[k].lineSpacing;
        box->paragraphs[k].spaceBefore = spacings[k].spaceBefore;
    }

    // Turned text keeps its lines whole and its box as long as its text: there is no page edge
    // along it to cut slack at, and slack would move the turned box's centre.
    const TextBoxFrame frame = keepLinesWhole ? TextBoxFrame{minX, maxRight - minX, true}
                                              : textBoxFrame(minX, maxRight, head.pageWidth, neededRight);
    box->x = static_cast<float>(frame.x);
    box->width = static_cast<float>(frame.width);
    if (frame.noWrap) {
        box->bodyProperties().wrap = "none";
        box->bodyProperties().growWithText = false;
    }
    return box;
}

void SlideWriter::writeSlidePart() {
    const KSString folder(packageFolder_.c_str());
    makeFolder(partPath(folder, "ppt/_rels/"));
    makeFolder(partPath(folder, "ppt/slides/"));
    XMLPartFile part(partPath(folder, KSString(KSFormat, "ppt/slides/slide%d.xml", slideNumber_).c_str()));
    KSXMLFileWriter* w = &part.writer();
    w->writeStartElement("p:sld");
    w->writeAttribute("xmlns:a", kDrawingMLNamespace);
    w->writeAttribute("xmlns:r", kRelationshipIdNamespace);
    w->writeAttribute("xmlns:p", kPresentationMLNamespace);
    w->writeStartElement("p:cSld");
    w->writeStartElement("p:spTree");

    w->writeStartElement("p:nvGrpSpPr");
    writeElementWithAttributes(w, "p:cNvPr", {{"id", "1"}, {"name", ""}});
    w->writeEmptyElement("p:cNvGrpSpPr");
    w->writeEmptyElement("p:nvPr");
    w->writeEndElement();

    w->writeStartElement("p:grpSpPr");
    w->writeStartElement("a:xfrm");
    writeElementWithAttributes(w, "a:off", {{"x", "0"}, {"y", "0"}});
    writeElementWithAttributes(w, "a:ext", {{"cx", "0"}, {"cy", "0"}});
    writeElementWithAttributes(w, "a:chOff", {{"x", "0"}, {"y", "0"}});
    writeElementWithAttributes(w, "a:chExt", {{"cx", "0"}, {"cy", "0"}});
    w->writeEndElement();
    w->writeEndElement();

    for (const auto& shape : shapes_) shape->write(w);

    w->writeEndElement();  // p:spTree
    w->writeEndElement();  // p:cSld
    w->writeStartElement("p:clrMapOvr");
    w->writeEmptyElement("a:masterClrMapping");
    w->writeEndElement();
}

void SlideWriter::writeRelationshipsPart() {
    const KSString folder(packageFolder_.c_str());
    makeFolder(partPath(folder, "ppt/slides/_rels/"));
    XMLPartFile part(
        partPath(folder, KSString(KSFormat, "ppt/slides/_rels/slide%d.xml.rels", slideNumber_).c_str()));
    KSXMLFileWriter& w = part.writer();
    w.writeStartElement("Relationships");
    w.writeAttribute("xmlns", kRelationshipsNamespace);
    for (size_t i = 0; i < relationships_.size(); ++i) {
        const KSString id(KSFormat, "rId%d", static_cast<int>(i + 1));
        writeRelationship(w, id.c_str(), relationships_[i].type.c_str(), relationships_[i].target.c_str());
    }
}

}  // namespace tessaly::pptx
