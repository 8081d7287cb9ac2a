#include "pptx/Namespaces.h"
#include "pptx/SlideWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <regex>
#include <set>

#include "pptx/HiddenShapes.h"
#include "pptx/KSPPTXFreeform.h"
#include "pptx/KSPPTXGroup.h"
#include "pptx/KSPPTXLinkArea.h"
#include "pptx/KSPPTXPicture.h"
#include "pptx/KSPPTXTable.h"
#include "pptx/KSPPTXTextbox.h"
#include "pptx/KSXMLFileWriter.h"
#include "pptx/LinkRuns.h"
#include "pptx/ListBullets.h"
#include "pptx/PaintedOverlap.h"
#include "pptx/PartFiles.h"
#include "pptx/RuleLines.h"
#include "pptx/TableLayout.h"
#include "pptx/TextBoxLayout.h"
#include "pptx/TextRuns.h"
#include "records/Bezier.h"
#include "platform/FileSystem.h"
#include "platform/FontMetrics.h"
#include "platform/TextConvert.h"

namespace tessaly::pptx {

namespace {

constexpr const char* kSlideLayoutTarget = "../slideLayouts/slideLayout2.xml";

constexpr float kSearchStartMinimum = 999999;
// A slide keeps at most this many objects at its top level; beyond, its graphics are grouped.
constexpr size_t kMaxTopLevelShapes = 300;
// Graphics on one slide (shapes) beyond which rules give up their own rectangles and become lines
// that share freeforms: the same bound a person can still pick through.
constexpr size_t kMaxShapesWithOwnRules = kMaxTopLevelShapes;
// Points a freeform takes at most when paths of the same look are joined into it.
constexpr size_t kMaxMergedPathPoints = 5000;
// Shapes a path looks back over for a freeform of the same look to join: bounds the overlap tests
// on slides of thousands of paths.
constexpr size_t kMaxMergeLookBack = 400;
// The non-visual id of the shape numbered 0 (id 1 is the slide's shape tree).
constexpr int kFirstShapeId = 2;
// Text counts as a link's when the middle of its em box lies within this many points of the
// link's area: areas are drawn around the words, sometimes a hair short of them.
constexpr double kLinkSlack = 1.0;

bool sameLook(const KSPPTXFreeform& a, const KSPPTXFreeform& b) {
    return a.filled == b.filled && a.stroked == b.stroked &&
           (!a.filled || (a.fillRed == b.fillRed && a.fillGreen == b.fillGreen && a.fillBlue == b.fillBlue &&
                          a.fillOpacity == b.fillOpacity)) &&
           (!a.stroked ||
            (a.outlineRed == b.outlineRed && a.outlineGreen == b.outlineGreen && a.outlineBlue == b.outlineBlue &&
             a.outlineOpacity == b.outlineOpacity && a.lineWidth == b.lineWidth && a.lineCap == b.lineCap &&
             a.dashEntryCount == b.dashEntryCount));
}

size_t pointCount(const KSPPTXFreeform& freeform) {
    size_t count = freeform.points.size();
    for (const auto& path : freeform.morePaths) count += path.size();
    return count;
}

// Adds `other`'s path to `into` and grows `into`'s box over both.
void absorb(KSPPTXFreeform& into, KSPPTXFreeform&& other) {
    const float right = std::max(into.x + into.width, other.x + other.width);
    const float bottom = std::max(into.y + into.height, other.y + other.height);
    into.x = std::min(into.x, other.x);
    into.y = std::min(into.y, other.y);
    into.width = right - into.x;
    into.height = bottom - into.y;
    into.morePaths.push_back(std::move(other.points));
}

// The group's box: the union of its children's boxes.
void fitGroupBox(KSPPTXGroup& group) {
    float left = std::numeric_limits<float>::max(), top = left, right = std::numeric_limits<float>::lowest(),
          bottom = right;
    for (const auto& child : group.children) {
        const KSPPTXShape::Box b = child->box();
        if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) || !std::isfinite(b.height)) continue;
        left = std::min(left, b.x);
        top = std::min(top, b.y);
        right = std::max(right, b.x + b.width);
        bottom = std::max(bottom, b.y + b.height);
    }
    if (left > right) return;
    group.x = left;
    group.y = top;
    group.width = right - left;
    group.height = bottom - top;
}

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

// The graphic records that no writable table takes over, in their order.
std::vector<CKS_ImageInfo*> graphicsNotTaken(const std::vector<CKS_ImageInfo*>& records,
                                             const std::vector<PageTable>& tables) {
    std::vector<bool> taken(records.size(), false);
    bool any = false;
    for (const PageTable& table : tables) {
        if (!table.hasUsableGrid()) continue;
        for (const size_t index : table.takenGraphics) {
            if (index < taken.size()) taken[index] = any = true;
        }
    }
    if (!any) return records;
    std::vector<CKS_ImageInfo*> kept;
    for (size_t k = 0; k < records.size(); ++k)
        if (!taken[k]) kept.push_back(records[k]);
    return kept;
}

}  // namespace

SlideWriter::SlideWriter(int pageNumber, int slideNumber, std::string packageFolder)
    : pageNumber_(pageNumber),
      slideNumber_(slideNumber),
      packageFolder_(std::move(packageFolder)),
      metrics_(&platform::FontMetrics::shared()) {}

SlideWriter::~SlideWriter() = default;

void SlideWriter::writeSlide(const std::vector<TextSection>& sections, const std::vector<CKS_ImageInfo*>& records,
                             const std::vector<TextLine*>&, const std::vector<TurnedTextBlock>& turned,
                             const std::vector<PageTable>& tables) {
    addGraphics(graphicsNotTaken(records, tables));
    const size_t graphics = shapes_.size();
    addTables(tables);
    addTextBoxes(sections);
    addTurnedTextBoxes(turned);
    addLinkAreas();
    groupGraphicsInRuns(graphics);
    numberGroups();
    // The media folder was made (or failed) with the graphics; each step stops at a failure.
    const bool written = writeFailure_.empty() && copyMedia() && writeSlidePart();
    relationships_.push_back({kSlideLayoutRelationship, kSlideLayoutTarget});
    if (written) writeRelationshipsPart();
}

void SlideWriter::addGraphics(const std::vector<CKS_ImageInfo*>& records) {
    if (records.empty()) return;
    makeFolder(partPath(KSString(packageFolder_.c_str()), "ppt/media/"), writeFailure_);
    // Rules stay the rectangles the page fills, which viewers draw as PDF viewers do, unless that
    // leaves more shapes than a person can pick through (a ruled grid or a form); then the
    // graphics are made again with the rules as lines that share freeforms.
    if (!placeGraphics(records, RuleShapes::kOwnRectangles)) {
        shapes_.clear();
        extents_.clear();
        relationships_.clear();
        mediaCopies_.clear();
        leafShapes_ = 0;
        placeGraphics(records, RuleShapes::kSharedLines);
    }
    removeHiddenFreeforms(shapes_, extents_);
    extents_.clear();
    groupDrawings();
}

bool SlideWriter::placeGraphics(const std::vector<CKS_ImageInfo*>& records, RuleShapes rules) {
    bool ownRules = false;
    // Pictures and freeforms share one counter, so media names can skip numbers.
    int imageCounter = 1;
    for (const CKS_ImageInfo* record : records) {
        if (record->kind == CKS_ImageInfo::kFreeform) {
            // A negative box (or one that is not a number) marks a path with nothing to draw.
            if (!(record->boxX >= 0 && record->boxY >= 0 && record->boxWidth >= 0 && record->boxHeight >= 0)) continue;
            if (!std::isfinite(record->boxWidth) || !std::isfinite(record->boxHeight)) continue;
            if (addFreeform(*record, rules)) ownRules = true;
            ++imageCounter;
        } else if (record->kind == CKS_ImageInfo::kPicture) {
            if (record->maskPairFlag != 0 || record->width == 0 || record->height == 0) continue;
            if (!isFinite(record->x, record->y, record->width, record->height)) continue;
            addPicture(*record, imageCounter);
            ++imageCounter;
        }
        // The shapes only grow: once too many, with a rule among them, the rest need not be made.
        if (ownRules && shapes_.size() > kMaxShapesWithOwnRules) return false;
    }
    return true;
}

bool SlideWriter::addFreeform(const CKS_ImageInfo& record, RuleShapes rules) {
    auto freeform = std::make_unique<KSPPTXFreeform>(leafShapes_);
    freeform->drawing = record.drawing;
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
            freeform->points.push_back(
                {std::min(point.x, maxX), std::min(point.y, maxY), element.elementKind == PathElement::kMoveTo, false});
            current = point;
        }
        freeform->points.back().closeAfter = element.closed != 0;
    }
    if (rules == RuleShapes::kOwnRectangles)
        freeform->keepsOwnShape = isRule(*freeform);
    else
        drawAsRule(*freeform);
    const bool ownRule = freeform->keepsOwnShape;
    // A path joins the latest freeform of the same look in its drawing, as a path of its own, when
    // it shares no paint with the shapes drawn since: below them it looks the same.
    std::vector<PathExtent> extents = pathExtents(*freeform);
    if (const std::optional<size_t> k = freeformToJoin(*freeform, extents)) {
        auto& into = static_cast<KSPPTXFreeform&>(*shapes_[*k]);
        const size_t path = into.morePaths.size() + 1;
        absorb(into, std::move(*freeform));
        for (PathExtent& extent : extents) extent.path = path;
        extents_[*k].insert(extents_[*k].end(), extents.begin(), extents.end());
        return false;
    }
    shapes_.push_back(std::move(freeform));
    extents_.push_back(std::move(extents));
    ++leafShapes_;
    return ownRule;
}

std::optional<size_t> SlideWriter::freeformToJoin(const KSPPTXFreeform& freeform,
                                                  const std::vector<PathExtent>& extents) const {
    // The nearest earlier freeform of the same look in the same drawing, with nothing but
    // freeforms since.
    if (freeform.keepsOwnShape) return std::nullopt;
    std::optional<size_t> found;
    size_t looked = 0;
    for (size_t k = shapes_.size(); k-- > 0 && looked++ < kMaxMergeLookBack;) {
        const auto* earlier = dynamic_cast<const KSPPTXFreeform*>(shapes_[k].get());
        // Pictures stay above the paths drawn after them.
        if (!earlier || earlier->drawing != freeform.drawing) break;
        if (earlier->keepsOwnShape) continue;
        if (sameLook(*earlier, freeform)) {
            if (pointCount(*earlier) + freeform.points.size() <= kMaxMergedPathPoints) found = k;
            break;
        }
    }
    if (!found) return std::nullopt;
    // Below the freeforms drawn since, the path must not share paint with any of them.
    for (size_t k = *found + 1; k < shapes_.size(); ++k)
        if (paintOverlaps(freeform, extents, static_cast<const KSPPTXFreeform&>(*shapes_[k]), extents_[k]))
            return std::nullopt;
    return found;
}

void SlideWriter::groupDrawings() {
    // Consecutive shapes of one drawing go into one group.
    std::vector<std::unique_ptr<KSPPTXShape>> grouped;
    for (auto& shape : shapes_) {
        auto* group = grouped.empty() ? nullptr : dynamic_cast<KSPPTXGroup*>(grouped.back().get());
        const int drawing = shape->drawing;
        if (drawing != 0 && !grouped.empty() && grouped.back()->drawing == drawing) {
            if (!group) {
                auto made = std::make_unique<KSPPTXGroup>(0);
                made->drawing = drawing;
                made->children.push_back(std::move(grouped.back()));
                grouped.back() = std::move(made);
                group = static_cast<KSPPTXGroup*>(grouped.back().get());
            }
            group->children.push_back(std::move(shape));
        } else {
            grouped.push_back(std::move(shape));
        }
    }
    shapes_ = std::move(grouped);
    for (auto& shape : shapes_)
        if (auto* group = dynamic_cast<KSPPTXGroup*>(shape.get())) fitGroupBox(*group);
}

void SlideWriter::groupGraphicsInRuns(size_t graphics) {
    // A slide whose top level is still long gets its consecutive graphics grouped in runs, so that
    // a viewer's selection and layer list stay usable. The tables and text boxes stay at the top
    // level.
    if (shapes_.size() <= kMaxTopLevelShapes || graphics < 2) return;
    const size_t texts = shapes_.size() - graphics;
    const size_t runCount = texts + 1 < kMaxTopLevelShapes ? kMaxTopLevelShapes - texts : 1;
    const size_t perRun = (graphics + runCount - 1) / runCount;
    std::vector<std::unique_ptr<KSPPTXShape>> runs;
    for (size_t i = 0; i < graphics; i += perRun) {
        const size_t end = std::min(graphics, i + perRun);
        if (end - i == 1) {
            runs.push_back(std::move(shapes_[i]));
            continue;
        }
        auto made = std::make_unique<KSPPTXGroup>(0);
        for (size_t j = i; j < end; ++j) made->children.push_back(std::move(shapes_[j]));
        fitGroupBox(*made);
        runs.push_back(std::move(made));
    }
    for (size_t k = graphics; k < shapes_.size(); ++k) runs.push_back(std::move(shapes_[k]));
    shapes_ = std::move(runs);
}

void SlideWriter::numberGroups() {
    // Leaf shapes keep the numbers they got when made; groups take the ids after them.
    int nextId = leafShapes_ + kFirstShapeId;
    std::function<void(std::unique_ptr<KSPPTXShape>&)> number = [&](std::unique_ptr<KSPPTXShape>& shape) {
        auto* group = dynamic_cast<KSPPTXGroup*>(shape.get());
        if (!group) return;
        auto renumbered = std::make_unique<KSPPTXGroup>(nextId++);
        renumbered->drawing = group->drawing;
        renumbered->x = group->x;
        renumbered->y = group->y;
        renumbered->width = group->width;
        renumbered->height = group->height;
        renumbered->children = std::move(group->children);
        for (auto& child : renumbered->children) number(child);
        shape = std::move(renumbered);
    };
    for (auto& shape : shapes_) number(shape);
}

void SlideWriter::addPicture(const CKS_ImageInfo& record, int imageCounter) {
    char mediaName[64];
    std::snprintf(mediaName, sizeof mediaName, "Page%d-Image%d", pageNumber_, imageCounter);
    const std::string media = std::string(mediaName) + "." + extensionOf(record.filePath);
    mediaCopies_.push_back({record.filePath, media});

    auto picture = std::make_unique<KSPPTXPicture>(leafShapes_);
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
    extents_.emplace_back();
    ++leafShapes_;
}

void SlideWriter::addTables(const std::vector<PageTable>& tables) {
    for (const PageTable& table : tables) {
        std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, leafShapes_, metrics_);
        if (!shape) continue;
        shapes_.push_back(std::move(shape));
        ++leafShapes_;
    }
}

void SlideWriter::addTextBoxes(const std::vector<TextSection>& sections) {
    for (const TextSection& section : sections)
        for (const TextColumn& column : section) pageLines_.insert(pageLines_.end(), column.begin(), column.end());
    for (const TextSection& section : sections) {
        for (const TextColumn& column : section) {
            if (column.empty()) continue;
            std::unique_ptr<KSPPTXTextbox> box = textBoxOf(column, false);
            if (box->paragraphs.empty()) continue;  // nothing to show in the whole column
            shapes_.push_back(std::move(box));
            ++leafShapes_;
        }
    }
}

void SlideWriter::addTurnedTextBoxes(const std::vector<TurnedTextBlock>& blocks) {
    for (const TurnedTextBlock& block : blocks) {
        if (block.column.empty()) continue;
        std::unique_ptr<KSPPTXTextbox> box = textBoxOf(block.column, true);
        if (box->paragraphs.empty()) continue;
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
        ++leafShapes_;
    }
}

std::unique_ptr<KSPPTXTextbox> SlideWriter::textBoxOf(const TextColumn& column, bool keepLinesWhole) {
    auto box = std::make_unique<KSPPTXTextbox>(leafShapes_);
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
    box->height =
        static_cast<float>(textBoxHeight(head.lineEmTop, column.back()->front()->lineBottom, head.pageHeight));

    // How far right a viewer may draw the lines: as on the page where widths are known, wider by
    // each line's margin where they are not.
    double neededRight = maxRight;
    // Turned text's records lie in the text's own frame, not the page's, where links are not: a
    // link over turned text gets a link area instead.
    RecordLinks recordLinks;
    if (!keepLinesWhole) recordLinks = [this](const CKS_TextFontInfo& record) { return linkOf(record); };
    std::vector<PageLine> pageLines;
    for (const std::vector<const TextLine*>& parts : linesOnOneBaseline(column)) {
        KSPPTXParagraph paragraph;
        PageLine page = pageLineOf(*parts.front());
        double partEnd = 0;           // where the previous part's text ends on the page
        bool endDrawnAsOnPage = true;  // whether a viewer ends the previous part there too
        for (size_t j = 0; j < parts.size(); ++j) {
            const CKS_TextFontInfo& r = *parts[j]->front();
            const double limit =
                j + 1 < parts.size() ? parts[j + 1]->front()->x : std::numeric_limits<double>::infinity();
            // A list item's bullet becomes the paragraph's bullet; its runs hold the item's text.
            std::optional<LineBullet> bullet;
            if (paragraph.runs.empty() && (bullet = lineBullet(*parts[j])) && followsTextOnItsRow(*bullet, pageLines_))
                bullet.reset();
            const ListItemText item(*parts[j], bullet);
            LineRuns lineRuns = buildLineRuns(item.line(), metrics_, limit, recordLinks);
            if (lineRuns.runs.empty()) continue;  // nothing to show
            // A part after one that a viewer may draw wider than the page (runs without metrics,
            // spacing at Chinese, Japanese or Korean text) cannot be placed by a gap from it: it
            // keeps a paragraph of its own at its own place.
            if (!paragraph.runs.empty() && !endDrawnAsOnPage) {
                box->paragraphs.push_back(std::move(paragraph));
                pageLines.push_back(page);
                paragraph = KSPPTXParagraph();
                page = pageLineOf(*parts[j]);
            }
            endDrawnAsOnPage = !(lineRuns.widthMargin > 0);
            if (paragraph.runs.empty()) {
                paragraph.leftMargin = static_cast<float>(item.textX() - minX);
                item.placeBullet(paragraph, lineRuns.runs.front());
            } else {
                paragraph.runs.push_back(gapRun(paragraph.runs.back(), r.x - partEnd, metrics_));
                page.largestFontSize = std::max(page.largestFontSize, pageLineOf(*parts[j]).largestFontSize);
            }
            paragraph.runs.insert(paragraph.runs.end(), lineRuns.runs.begin(), lineRuns.runs.end());
            // From its last record: a line split off a longer one keeps that line's summed width.
            const CKS_TextFontInfo& last = *parts[j]->back();
            partEnd = std::min(last.x + last.width, limit);
            neededRight = std::max(neededRight, r.x + r.lineWidth + lineRuns.widthMargin);
        }
        if (paragraph.runs.empty()) continue;  // no paragraph, no line box
        box->paragraphs.push_back(std::move(paragraph));
        pageLines.push_back(page);
    }
    for (KSPPTXParagraph& p : box->paragraphs) arrangeLinkRuns(p.runs);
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

bool SlideWriter::copyMedia() {
    const KSString folder(packageFolder_.c_str());
    for (const MediaCopy& copy : mediaCopies_) {
        const std::string target = "ppt/media/" + copy.mediaName;
        if (!copyIntoPart(copy.source, partPath(folder, target.c_str()), writeFailure_)) return false;
    }
    return true;
}

bool SlideWriter::writeSlidePart() {
    const KSString folder(packageFolder_.c_str());
    if (!makeFolder(partPath(folder, "ppt/_rels/"), writeFailure_) ||
        !makeFolder(partPath(folder, "ppt/slides/"), writeFailure_))
        return false;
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
    return part.finish(writeFailure_);
}

void SlideWriter::setLinks(std::vector<PageLink> links, std::map<int, int> slideOfPage) {
    links_ = std::move(links);
    slideOfPage_ = std::move(slideOfPage);
    hyperlinks_.clear();
    hyperlinks_.resize(links_.size());
}

const Hyperlink* SlideWriter::hyperlinkOf(size_t index) {
    if (hyperlinks_[index]) return &*hyperlinks_[index];
    const PageLink& link = links_[index];
    Hyperlink made;
    if (link.kind == PageLink::Kind::kWeb) {
        relationships_.push_back({kHyperlinkRelationship, link.uri, true});
    } else {
        const auto slide = slideOfPage_.find(link.page);
        if (slide == slideOfPage_.end()) return nullptr;  // a page that is not converted
        relationships_.push_back({kSlideRelationship, "slide" + std::to_string(slide->second) + ".xml"});
        made.jumpsToSlide = true;
    }
    made.relationshipId = KSString(KSFormat, "rId%d", static_cast<int>(relationships_.size()));
    hyperlinks_[index] = std::move(made);
    return &*hyperlinks_[index];
}

const Hyperlink* SlideWriter::linkOf(const CKS_TextFontInfo& record) {
    // Text belongs to a link when the middle of its em box lies in the link's area.
    const double x = record.x + record.width / 2, y = (record.emTop + record.emBottom) / 2;
    for (size_t k = 0; k < links_.size(); ++k) {
        const PageLink& link = links_[k];
        if (x >= link.left - kLinkSlack && x <= link.right + kLinkSlack && y >= link.top - kLinkSlack &&
            y <= link.bottom + kLinkSlack)
            return hyperlinkOf(k);
    }
    return nullptr;
}

void SlideWriter::addLinkAreas() {
    // The links that no run of a text box carries: over pictures and drawings, or over text that
    // is not in a text box of its own (table cells, turned text).
    std::set<std::string> onRuns;
    for (const auto& shape : shapes_)
        if (const auto* box = dynamic_cast<const KSPPTXTextbox*>(shape.get()))
            for (const KSPPTXParagraph& paragraph : box->paragraphs)
                for (const KSPPTXRun& run : paragraph.runs)
                    if (!run.link.isEmpty()) onRuns.insert(run.link.relationshipId.c_str());
    for (size_t k = 0; k < links_.size(); ++k) {
        const PageLink& area = links_[k];
        if (!(area.right > area.left && area.bottom > area.top)) continue;  // nothing to click (or not a number)
        const Hyperlink* link = hyperlinkOf(k);
        if (!link || onRuns.count(link->relationshipId.c_str())) continue;
        auto shape = std::make_unique<KSPPTXLinkArea>(leafShapes_);
        shape->x = static_cast<float>(area.left);
        shape->y = static_cast<float>(area.top);
        shape->width = static_cast<float>(area.right - area.left);
        shape->height = static_cast<float>(area.bottom - area.top);
        shape->link = *link;
        shapes_.push_back(std::move(shape));
        ++leafShapes_;
    }
}

bool keepSlideJumpsWithin(const std::string& packageFolder, int slideNumber, int slideCount, std::string& failure) {
    const std::string path =
        partPath(KSString(packageFolder.c_str()), KSString(KSFormat, "ppt/slides/_rels/slide%d.xml.rels", slideNumber).c_str())
            .c_str();
    std::string rels;
    if (!platform::readFile(path, rels)) {
        failure = "cannot read " + path;
        return false;
    }
    // Only this writer's own relationships: Target="slideN.xml", N a decimal slide number.
    static const std::regex kSlideTarget("Target=\"slide([0-9]+)\\.xml\"");
    const std::string home = "Target=\"slide" + std::to_string(slideNumber) + ".xml\"";
    std::string mended;
    auto from = rels.cbegin();
    for (std::sregex_iterator at(rels.begin(), rels.end(), kSlideTarget), end; at != end; ++at) {
        const std::smatch& match = *at;
        const bool beyond = match[1].length() > 9 || std::stoi(match[1].str()) > slideCount;
        mended.append(from, match[0].first);
        mended += beyond ? home : match[0].str();
        from = match[0].second;
    }
    mended.append(from, rels.cend());
    if (mended == rels) return true;
    if (!platform::writeFile(path, mended)) {
        failure = "cannot write " + path;
        return false;
    }
    return true;
}

bool SlideWriter::writeRelationshipsPart() {
    const KSString folder(packageFolder_.c_str());
    if (!makeFolder(partPath(folder, "ppt/slides/_rels/"), writeFailure_)) return false;
    XMLPartFile part(partPath(folder, KSString(KSFormat, "ppt/slides/_rels/slide%d.xml.rels", slideNumber_).c_str()));
    KSXMLFileWriter& w = part.writer();
    w.writeStartElement("Relationships");
    w.writeAttribute("xmlns", kRelationshipsNamespace);
    for (size_t i = 0; i < relationships_.size(); ++i) {
        const KSString id(KSFormat, "rId%d", static_cast<int>(i + 1));
        writeRelationship(w, id.c_str(), relationships_[i].type.c_str(), relationships_[i].target.c_str(),
                          relationships_[i].external);
    }
    return part.finish(writeFailure_);
}

}  // namespace tessaly::pptx
