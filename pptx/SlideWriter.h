#pragma once
// Writes one page as one slide part: its pictures and freeforms in drawing order, then its tables,
// then one text box per text column, the slide XML and its relationships, and the picture copies
// in the package's media folder.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/CKS_ImageInfo.h"
#include "records/PageLink.h"
#include "records/PageTable.h"
#include "records/TextGroups.h"
#include "records/TurnedTextBlock.h"
#include "pptx/KSPPTXShape.h"
#include "pptx/PaintedOverlap.h"
#include "pptx/TextRuns.h"

namespace tessaly::platform {
class FontMetrics;
}

namespace tessaly::pptx {

class KSPPTXTextbox;
class KSPPTXFreeform;

struct SlideRelationship {
    std::string type;
    std::string target;
    bool external = false;  // a target outside the package (a web or mail address)
};

// A conversion that stops early makes fewer slides than its links were written for: the links of
// slide `slideNumber` to slides after `slideCount` would name parts the package lacks, so they are
// pointed at the slide they are on. False, with `failure` set, when its relationships cannot be
// read or written again.
bool keepSlideJumpsWithin(const std::string& packageFolder, int slideNumber, int slideCount, std::string& failure);

class SlideWriter {
public:
    // `packageFolder` ends with '/'.
    SlideWriter(int pageNumber, int slideNumber, std::string packageFolder);
    ~SlideWriter();
    SlideWriter(const SlideWriter&) = delete;
    SlideWriter& operator=(const SlideWriter&) = delete;

    // Builds the shapes and writes ppt/slides/slide<n>.xml, its relationships part and the copies
    // of its pictures in ppt/media/. The inputs are borrowed for the call; `lines` are not used for
    // output. Turned text blocks become turned text boxes, after the upright ones. Each table
    // becomes a table shape above the graphics and below the text boxes, never put into a group;
    // the graphic records it takes over (indices into `records`) are not written. A table whose
    // grid is not usable (see PageTable::hasUsableGrid) is not written and takes no graphics. The first
    // folder, copy or part that cannot be written completely ends the writing: writeFailure() then
    // names it.
    void writeSlide(const std::vector<TextSection>& sections, const std::vector<CKS_ImageInfo*>& records,
                    const std::vector<TextLine*>& lines, const std::vector<TurnedTextBlock>& turned = {},
                    const std::vector<PageTable>& tables = {});

    // After writeSlide: "" when the slide's files were all written, else "PATH: reason" for the
    // first that was not (the slide part, its relationships, a media copy or their folders).
    const std::string& writeFailure() const { return writeFailure_; }

    // The shapes made by writeSlide, bottom first, and the relationship entries (entry i has the
    // id "rId" i + 1). Both stay until the writer is destroyed.
    const std::vector<std::unique_ptr<KSPPTXShape>>& shapes() const { return shapes_; }
    const std::vector<SlideRelationship>& relationships() const { return relationships_; }

    // The page's links, in the device space of its records, and the slide of each page of the
    // document that is converted. Text that lies in a link becomes a run that links there; a link
    // to a page that is not converted links nowhere. Call before writeSlide.
    void setLinks(std::vector<PageLink> links, std::map<int, int> slideOfPage);

    // The font metrics that fit run widths (the process-wide instance by default); nullptr writes
    // every run at its natural width.
    void setFontMetrics(platform::FontMetrics* metrics) { metrics_ = metrics; }

private:
    // How rules (thin filled rectangles) are written: each as a rectangle of its own, or as lines
    // that may share freeforms.
    enum class RuleShapes { kOwnRectangles, kSharedLines };

    void addGraphics(const std::vector<CKS_ImageInfo*>& records);
    // Makes the pictures and freeforms of `records` in drawing order. With rules as rectangles of
    // their own it stops, and returns false, once the slide holds such a rule and more than
    // kMaxShapesWithOwnRules shapes.
    bool placeGraphics(const std::vector<CKS_ImageInfo*>& records, RuleShapes rules);
    // A path joins an earlier freeform of the same look when nothing drawn since shares its paint.
    // Returns whether the path was a rule kept as a rectangle of its own.
    bool addFreeform(const CKS_ImageInfo& record, RuleShapes rules);
    // The index in shapes_ of the freeform that a new path of `freeform`'s look joins, if any.
    std::optional<size_t> freeformToJoin(const KSPPTXFreeform& freeform, const std::vector<PathExtent>& extents) const;
    // Puts consecutive graphics of one drawing into groups.
    void groupDrawings();
    // Puts runs of the first `graphics` shapes (the graphics, before the tables and text boxes) into groups
    // when the slide's top level would otherwise hold more than kMaxTopLevelShapes objects.
    void groupGraphicsInRuns(size_t graphics);
    // Gives the groups their ids, after those of the leaf shapes.
    void numberGroups();
    // Makes the picture's shape and relationship; its file is copied into the package by
    // copyMedia once the shapes are final.
    void addPicture(const CKS_ImageInfo& record, int imageCounter);
    void addTables(const std::vector<PageTable>& tables);
    void addTextBoxes(const std::vector<TextSection>& sections);
    void addTurnedTextBoxes(const std::vector<TurnedTextBlock>& blocks);
    // The text box of one column: one paragraph per line (lines on one baseline share one), runs
    // fitted to their page widths, baselines in place. `keepLinesWhole` turns wrapping off and
    // gives the box its text's width exactly.
    std::unique_ptr<KSPPTXTextbox> textBoxOf(const TextColumn& column, bool keepLinesWhole);
    // Each returns false, with writeFailure_ set, when a file or folder cannot be written.
    bool copyMedia();
    bool writeSlidePart();
    bool writeRelationshipsPart();
    // Link `index` of the page, its relationship made when first asked for; nullptr for a link to
    // a page that is not converted.
    const Hyperlink* hyperlinkOf(size_t index);
    // The link `record`'s text lies in; nullptr for text in no link.
    const Hyperlink* linkOf(const CKS_TextFontInfo& record);
    // A link area over each link that no text box's run carries.
    void addLinkAreas();

    // A picture file to copy into ppt/media/ under the name its relationship gives it.
    struct MediaCopy {
        std::string source;
        std::string mediaName;
    };

    int pageNumber_;
    int slideNumber_;
    std::string packageFolder_;
    std::vector<SlideRelationship> relationships_;
    std::vector<const TextLine*> pageLines_;  // the lines of every text box of the page
    std::vector<PageLink> links_;
    std::map<int, int> slideOfPage_;
    std::vector<std::optional<Hyperlink>> hyperlinks_;  // one per link, made when first used
    std::vector<MediaCopy> mediaCopies_;
    std::string writeFailure_;
    std::vector<std::unique_ptr<KSPPTXShape>> shapes_;
    // While the graphics are added: the extent of each path of each shape in shapes_ (none for
    // pictures), for the overlap tests of joining paths.
    std::vector<std::vector<PathExtent>> extents_;
    int leafShapes_ = 0;  // shapes made so far that are not groups: the next one's number
    platform::FontMetrics* metrics_;
};

}  // namespace tessaly::pptx
