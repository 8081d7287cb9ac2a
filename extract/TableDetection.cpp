#include "extract/TableDetection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <functional>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "records/BulletCharacters.h"
#include "records/EastAsianText.h"

namespace tessaly {

namespace {

// ---- Thresholds -------------------------------------------------------------------------------

// Rules, rule ends and cell edges this close (points) are at one place: the half-point slack of a
// PDF producer's rounding, with room for rules drawn as strokes whose ends stick out by half their
// width.
constexpr double kSamePlace = 2.0;
// Filled rectangles thinner than this (points) are rules (the slide writer's rule threshold);
// stroked segments are rules up to this width.
constexpr double kThickestRule = 1.5;
constexpr double kThickestStrokedRule = 3.0;
// Text on one row further apart than this many font sizes is in two cells: word spaces stay below
// 0.6 em even in justified lines, and columns of a table are set at least an em apart.
constexpr double kCellGapInEm = 1.0;
// Two records are on one text row when their em boxes overlap by this share of the smaller one:
// sub- and superscripts and symbols set over each other overlap their line by about three
// quarters; a larger line beside a paragraph's lines can overlap two of them by half each.
constexpr double kSameRowOverlap = 0.65;
// A table without rules needs this many columns and rows: two columns are a list, a form or two
// columns of prose as often as they are a table.
constexpr int kMinUnruledColumns = 3;
constexpr int kMinUnruledRows = 3;
// Text set apart inside a ruled column of a grid makes columns of its own when this many rows at
// least show them, as many rows as an unruled table needs.
constexpr int kMinSubColumnRows = kMinUnruledRows;
// A table with horizontal rules only needs this many columns when it has only two rules (a top and a
// bottom rule could just as well frame a figure or a quotation).
constexpr int kMinColumnsWithTwoRules = 3;
// The rules of a table hug its rows: a band between two rules whose text starts further below the
// upper rule, or ends further above the lower one, than this many font sizes is no band of a table
// (a heading underlined by a rule the width of the page, under the running head's rule).
constexpr double kMaxRulePaddingInEm = 1.5;
// Rows of a table without rules follow each other within this many font sizes, baseline to baseline.
constexpr double kMaxRowPitchInEm = 2.5;
// From this code point on (CJK radicals, kana, ideographs, Hangul and the rest of the BMP) letters
// have no capitals: a wrapped line of such text may start with any of them.
constexpr char16_t kFirstCaselessScript = 0x2E80;
// Font sizes closer than this (points) are one size.
constexpr double kSameSizeSlack = 0.5;
// Rows of a table without rules lie at least this many font sizes apart, baseline to baseline.
constexpr double kMinRowPitchInEm = 1.0;
// A cell of more words than this is prose: a page of prose columns is not a table.
constexpr int kMaxWordsInCell = 8;
// Every column of a table without rules holds text in at least this share of its rows.
constexpr double kMinColumnFill = 0.5;
// Text is centred in its cell when the room on its two sides differs by at most this share of
// their mean (or by kSamePlace).
constexpr double kCentreSlackShare = 0.2;
// A grid of rules holds text in at least this share of its cells.
constexpr double kMinTextCellShare = 0.25;
// A graphic overlapping the table by more than this (points, on both axes) sits in it: the table
// stays text boxes and shapes.
constexpr double kObstacleOverlap = 1.0;
// Text spans every column that holds this share of its width (a header centred over several
// columns). Text reaching into the next column by kSamePlace at most stays in its own; reaching
// further, it spans that column too, for a cell holds its text on one line.
constexpr double kSpanShare = 0.25;
// A text row reaching up into the row above by more than this (points), with text in columns that
// row has none in, shares its table row: the lines of different columns interleave, and a row
// cut between them would be lower than a line.
constexpr double kInterleavedRowOverlap = 1.0;
// Lines of one paragraph lie at most this many font sizes apart, baseline to baseline (single to
// one-and-a-half spacing): in a grid, text in boxes one above the other that reads on like this is
// one cell's.
constexpr double kParagraphLinePitchInEm = 1.6;
// Words further apart than this many font sizes are two phrases, which may lie in two cells:
// words of a label or a header lie a word space apart (about 0.25 to 0.33 em outside justified
// text), while headers set side by side over their columns lie further apart.
constexpr double kPhraseGapInEm = 0.4;
// A record overlapping the one before it by more than this share of the narrower one's width, on a
// baseline more than this many font sizes away, is set over it: a glyph of its own (a relation
// drawn as two symbols), unless one of them is a mark set on the other (below).
constexpr double kStackedShare = 0.5;
constexpr double kStackedShift = 0.1;
// A piece of text this short set before a label in the same column (a bullet, a dash, a mark)
// belongs to the label's cell.
constexpr std::size_t kMaxMarkCharacters = 2;
// A rule draws a cell's side when it covers this share of the side.
constexpr double kBorderCoverage = 0.8;
// A filled rectangle fills a cell when it covers this share of the cell's area.
constexpr double kFillCoverage = 0.9;
// Rules beyond this many on a page are not looked at for grids: they bound the work on pages of
// hatching or drawings made of thousands of strokes (such pages are not tables).
constexpr std::size_t kMaxRules = 2000;
// Filled rectangles looked at as cell fills; more are taken as drawings (they bound the fills'
// work per cell the same way kMaxRules bounds the rules').
constexpr std::size_t kMaxFills = 2000;
// A candidate of more grid cells than this is not made into a table: it bounds the work of the
// cells' borders and merges (each looks through the page's rules) on hostile grids; the largest
// tables of real documents hold a few hundred cells.
constexpr std::size_t kMaxTableCells = 5000;
// Leader dots: a cell of this many dots or more in a row marks a table of contents or a form.
constexpr int kMinLeaderDots = 4;

// ---- Page geometry gathered from the records ---------------------------------------------------

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

bool overlaps(const Box& a, const Box& b, double by) {
    return std::min(a.right, b.right) - std::max(a.left, b.left) > by &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > by;
}

bool inside(const Box& inner, const Box& outer, double slack) {
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack && inner.top >= outer.top - slack &&
           inner.bottom <= outer.bottom + slack;
}

// A horizontal or vertical rule: along `from`..`to` at `at` (y for a horizontal one, x otherwise).
struct Rule {
    bool horizontal = true;
    double at = 0, from = 0, to = 0;
    double width = 0;
    std::array<std::uint8_t, 3> rgb{};
    std::size_t record = 0;
};

struct FillBox {
    Box box;
    std::array<std::uint8_t, 3> rgb{};
    std::size_t record = 0;
};

struct PageGraphics {
    std::vector<Rule> rules;
    std::vector<FillBox> fills;
    std::vector<Box> obstacles;  // pictures and paths that are neither rules nor rectangles
    // For each graphic record, how many rules and fills it gave, and whether it drew anything else.
    std::vector<int> partsOfRecord;
    std::vector<bool> recordHasOther;
};

// The subpaths of a freeform as point lists, with whether each one closes and holds only lines.
struct Subpath {
    std::vector<PathPoint> points;
    bool closed = false;
    bool straight = true;
    bool finite = true;  // every point a number: a damaged path's others are left alone
};

std::vector<Subpath> subpathsOf(const CKS_ImageInfo& record) {
    std::vector<Subpath> paths;
    for (const PathElement& element : record.elements) {
        if (element.dropped) continue;
        if (element.elementKind == PathElement::kMoveTo || paths.empty()) paths.emplace_back();
        for (int k = 0; k < std::min(element.pointCount, PathElement::kMaxPoints); ++k)
            if (!std::isfinite(element.points[k].x) || !std::isfinite(element.points[k].y)) paths.back().finite = false;
        Subpath& path = paths.back();
        if (element.elementKind == PathElement::kCurveTo) {
            path.straight = false;
            path.points.push_back(element.points[2]);
        } else {
            path.points.push_back(element.points[0]);
        }
        if (element.closed) path.closed = true;
    }
    return paths;
}

constexpr double kAxisSlack = 0.1;  // points: a segment this far off an axis still runs along it

// The box of a subpath that is an axis-aligned rectangle (four corners, or five returning to the
// first), if it is one.
std::optional<Box> rectangleOf(const Subpath& path) {
    std::vector<PathPoint> corners = path.points;
    if (corners.size() == 5 && std::fabs(corners[0].x - corners[4].x) <= kAxisSlack &&
        std::fabs(corners[0].y - corners[4].y) <= kAxisSlack)
        corners.pop_back();
    if (!path.straight || corners.size() != 4) return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i) {
        const PathPoint& a = corners[i];
        const PathPoint& b = corners[(i + 1) % 4];
        const PathPoint& c = corners[(i + 2) % 4];
        const bool horizontal = std::fabs(a.y - b.y) <= kAxisSlack, vertical = std::fabs(a.x - b.x) <= kAxisSlack;
        const bool nextHorizontal = std::fabs(b.y - c.y) <= kAxisSlack;
        if (horizontal == vertical || horizontal == nextHorizontal) return std::nullopt;
    }
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const PathPoint& p : corners) {
        box.left = std::min<double>(box.left, p.x);
        box.right = std::max<double>(box.right, p.x);
        box.top = std::min<double>(box.top, p.y);
        box.bottom = std::max<double>(box.bottom, p.y);
    }
    return box;
}

void addStrokedSegments(const Subpath& path, const CKS_ImageInfo& record, std::size_t index, PageGraphics& page) {
    const double width = std::max(record.lineWidth, 0.0);
    std::vector<PathPoint> points = path.points;
    if (path.closed && points.size() > 2) points.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const PathPoint& a = points[i];
        const PathPoint& b = points[i + 1];
        Rule rule;
        rule.width = width;
        rule.rgb = record.strokeRGB;
        rule.record = index;
        if (std::fabs(a.y - b.y) <= kAxisSlack && std::fabs(a.x - b.x) > kAxisSlack) {
            rule.horizontal = true;
            rule.at = (a.y + b.y) / 2.0;
            rule.from = std::min(a.x, b.x);
            rule.to = std::max(a.x, b.x);
        } else if (std::fabs(a.x - b.x) <= kAxisSlack && std::fabs(a.y - b.y) > kAxisSlack) {
            rule.horizontal = false;
            rule.at = (a.x + b.x) / 2.0;
            rule.from = std::min(a.y, b.y);
            rule.to = std::max(a.y, b.y);
        } else {
            if (std::fabs(a.x - b.x) > kAxisSlack || std::fabs(a.y - b.y) > kAxisSlack) page.recordHasOther[index] = true;
            continue;
        }
        page.rules.push_back(rule);
        ++page.partsOfRecord[index];
    }
}

PageGraphics gatherGraphics(const std::vector<CKS_ImageInfo*>& graphics) {
    PageGraphics page;
    page.partsOfRecord.assign(graphics.size(), 0);
    page.recordHasOther.assign(graphics.size(), false);
    for (std::size_t index = 0; index < graphics.size(); ++index) {
        const CKS_ImageInfo& record = *graphics[index];
        if (record.kind == CKS_ImageInfo::kPicture) {
            if (record.maskPairFlag != 0 || !(record.width > 0) || !(record.height > 0)) continue;
            if (std::isfinite(record.x) && std::isfinite(record.y) && std::isfinite(record.width) &&
                std::isfinite(record.height))
                page.obstacles.push_back({record.x, record.y, record.x + record.width, record.y + record.height});
            page.recordHasOther[index] = true;
            continue;
        }
        if (record.kind != CKS_ImageInfo::kFreeform) continue;
        const Box extent{record.boxX, record.boxY, record.boxX + record.boxWidth, record.boxY + record.boxHeight};
        for (const Subpath& path : subpathsOf(record)) {
            if (path.points.size() < 2 || !path.finite) continue;
            const std::optional<Box> rectangle = rectangleOf(path);
            const bool lineStroke = record.stroked && path.straight && record.lineWidth <= kThickestStrokedRule;
            if (record.filled && rectangle) {
                const double thickness = std::min(rectangle->width(), rectangle->height());
                if (thickness > 0 && thickness < kThickestRule && !record.stroked) {
                    Rule rule;
                    rule.horizontal = rectangle->width() >= rectangle->height();
                    rule.at = rule.horizontal ? (rectangle->top + rectangle->bottom) / 2
                                              : (rectangle->left + rectangle->right) / 2;
                    rule.from = rule.horizontal ? rectangle->left : rectangle->top;
                    rule.to = rule.horizontal ? rectangle->right : rectangle->bottom;
                    rule.width = thickness;
                    rule.rgb = record.fillRGB;
                    rule.record = index;
                    page.rules.push_back(rule);
                    ++page.partsOfRecord[index];
                    continue;
                }
                if (thickness > 0 && record.fillOpacity >= 1.0 && page.fills.size() < kMaxFills) {
                    page.fills.push_back({*rectangle, record.fillRGB, index});
                    ++page.partsOfRecord[index];
                    if (lineStroke) addStrokedSegments(path, record, index, page);
                    else if (record.stroked) page.recordHasOther[index] = true;
                    continue;
                }
            }
            if (lineStroke && !record.filled) {
                addStrokedSegments(path, record, index, page);
                continue;
            }
            page.recordHasOther[index] = true;
        }
        const bool finiteExtent = std::isfinite(extent.left) && std::isfinite(extent.top) &&
                                  std::isfinite(extent.right) && std::isfinite(extent.bottom);
        if (page.recordHasOther[index] && finiteExtent) page.obstacles.push_back(extent);
    }
    return page;
}

// ---- Text rows and cells -----------------------------------------------------------------------

bool isBlank(const CKS_TextFontInfo* r) {
    return std::all_of(r->text.begin(), r->text.end(), [](char16_t c) { return c == u' ' || c == u'\u00a0'; });
}

bool isUpright(const CKS_TextFontInfo* r) { return r->rotation == 0 && r->mirrored == 0; }

// Text drawn in one piece on a row: records closer than a cell gap.
struct Chunk {
    double left = 0, right = 0;
    std::vector<CKS_TextFontInfo*> records;  // left to right
    int words = 0;
    bool leaders = false;  // a run of leader dots
};

// Records whose em boxes overlap, left to right in chunks.
struct TextRow {
    double top = 0, bottom = 0, baseline = 0;
    double spaceWidth = 0;  // the width of the row's space records, 0 when it has none
    double fontSize = 0;  // the largest
    std::vector<CKS_TextFontInfo*> records;
    std::vector<Chunk> chunks;
};

int wordsIn(const std::u16string& text) {
    int words = 0;
    bool inWord = false;
    for (char16_t c : text) {
        const bool space = c == u' ' || c == u'\u00a0' || c == u'\t';
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

int leaderDotsIn(const std::u16string& text) {
    int dots = 0, best = 0;
    for (char16_t c : text) {
        if (c == u'.' || c == u'\u2026' || c == u'\u00b7') best = std::max(best, ++dots);
        else if (c != u' ') dots = 0;
    }
    return best;
}

// Where a record's visible characters lie: a record can begin or end with spaces that the page
// widens (word spacing), which belong to no cell. The row's own space records give their width;
// without them the other characters are taken to be half an em wide.
struct Span {
    double left = 0, right = 0;
};

constexpr double kGlyphWidthInEm = 0.5;
constexpr double kPlainSpaceInEm = 0.25;  // a space the page does not widen

// Whether the record knows where each of its characters starts (see characterStarts).
bool startsKnown(const CKS_TextFontInfo* r) {
    const std::vector<float>& starts = r->characterStarts;
    if (starts.size() != r->text.size() + 1) return false;
    for (std::size_t k = 0; k < starts.size(); ++k)
        if (!std::isfinite(starts[k]) || (k > 0 && starts[k] < starts[k - 1])) return false;
    return true;
}

// The width of one space of a record that holds `spaces` of them: the row's own space records' when
// it has any, else what the record's width leaves after its other characters (at least a plain
// space), and never more than the record's width shared among its spaces.
double spaceWidthOf(const CKS_TextFontInfo* r, std::size_t spaces, double rowSpaceWidth) {
    double space = rowSpaceWidth;
    if (!(space > 0))
        space = std::max(kPlainSpaceInEm * r->fontSize,
                         (r->width - kGlyphWidthInEm * r->fontSize * static_cast<double>(r->text.size() - spaces)) /
                             static_cast<double>(spaces));
    return std::min(space, r->width / static_cast<double>(spaces));
}

Span visibleSpan(const CKS_TextFontInfo* r, double rowSpaceWidth) {
    const Span whole{r->x, r->x + r->width};
    const std::u16string& text = r->text;
    const std::size_t first = text.find_first_not_of(u' '), last = text.find_last_not_of(u' ');
    if (first == std::u16string::npos || (first == 0 && last + 1 == text.size())) return whole;
    if (startsKnown(r)) return {r->characterStarts[first], r->characterStarts[last + 1]};
    const double space =
        spaceWidthOf(r, static_cast<std::size_t>(std::count(text.begin(), text.end(), u' ')), rowSpaceWidth);
    const Span visible{r->x + first * space, r->x + r->width - (text.size() - 1 - last) * space};
    return visible.right > visible.left ? visible : whole;
}

// Whether a record holds spaces as wide as a gap between cells inside its text: one string the page
// draws over several cells.
bool holdsCellGap(const CKS_TextFontInfo* r, double rowSpaceWidth) {
    if (startsKnown(r)) return false;  // such strings were split at their wide gaps
    const std::u16string& text = r->text;
    const std::size_t first = text.find_first_not_of(u' '), last = text.find_last_not_of(u' ');
    if (first == std::u16string::npos) return false;
    const auto inner = std::count(text.begin() + static_cast<std::ptrdiff_t>(first),
                                  text.begin() + static_cast<std::ptrdiff_t>(last), u' ');
    if (inner == 0) return false;
    const auto spaces = static_cast<std::size_t>(std::count(text.begin(), text.end(), u' '));
    return spaceWidthOf(r, spaces, rowSpaceWidth) >= kCellGapInEm * r->fontSize;
}

void buildChunks(TextRow& row) {
    std::sort(row.records.begin(), row.records.end(),
              [](const CKS_TextFontInfo* a, const CKS_TextFontInfo* b) { return a->x < b->x; });
    for (CKS_TextFontInfo* r : row.records) {
        const Span span = visibleSpan(r, row.spaceWidth);
        const double gap = row.chunks.empty() ? 0 : span.left - row.chunks.back().right;
        const double size = std::max(r->fontSize, row.chunks.empty() ? 0.0 : row.chunks.back().records.back()->fontSize);
        if (row.chunks.empty() || gap > kCellGapInEm * size) row.chunks.push_back({span.left, span.right, {}, 0, false});
        Chunk& chunk = row.chunks.back();
        chunk.records.push_back(r);
        chunk.right = std::max(chunk.right, span.right);
    }
    for (Chunk& chunk : row.chunks) {
        std::u16string text;
        for (const CKS_TextFontInfo* r : chunk.records) text += r->text + u' ';
        chunk.words = wordsIn(text);
        chunk.leaders = leaderDotsIn(text) >= kMinLeaderDots;
    }
}

// Pieces of strings that the page draws over several cells, split at their wide gaps. The pieces
// are new records: the detection hands those of its tables to the caller and releases the rest.
struct SplitStrings {
    std::vector<CKS_TextFontInfo*> pieces;
    std::unordered_map<const CKS_TextFontInfo*, CKS_TextFontInfo*> originalOf;

    SplitStrings() = default;
    SplitStrings(const SplitStrings&) = delete;
    SplitStrings& operator=(const SplitStrings&) = delete;
    ~SplitStrings() {
        for (CKS_TextFontInfo* piece : pieces)
            if (piece) piece->release();
    }

    // The pieces of `r` between runs of spaces as wide as a cell gap, or nothing when it has none.
    std::vector<CKS_TextFontInfo*> split(CKS_TextFontInfo* r) {
        std::vector<CKS_TextFontInfo*> made;
        if (!startsKnown(r)) return made;
        const std::u16string& text = r->text;
        const std::vector<float>& starts = r->characterStarts;
        std::vector<std::pair<std::size_t, std::size_t>> parts;  // [from, to) of non-space text
        std::size_t from = text.find_first_not_of(u' ');
        while (from != std::u16string::npos) {
            std::size_t to = from;
            for (;;) {
                const std::size_t space = text.find(u' ', to);
                if (space == std::u16string::npos) {
                    to = text.find_last_not_of(u' ') + 1;
                    break;
                }
                const std::size_t next = text.find_first_not_of(u' ', space);
                if (next == std::u16string::npos) {
                    to = space;
                    break;
                }
                if (starts[next] - starts[space] >= kCellGapInEm * r->fontSize) {
                    to = space;
                    break;
                }
                to = next;
            }
            parts.push_back({from, to});
            from = text.find_first_not_of(u' ', to);
        }
        if (parts.size() < 2) return made;
        for (const auto& [a, b] : parts) {
            CKS_TextFontInfo* piece = r->copy();
            piece->text = text.substr(a, b - a);
            piece->x = piece->startX = starts[a];
            piece->width = piece->advance = starts[b] - starts[a];
            piece->characterStarts.assign(starts.begin() + static_cast<std::ptrdiff_t>(a),
                                          starts.begin() + static_cast<std::ptrdiff_t>(b) + 1);
            pieces.push_back(piece);
            originalOf[piece] = r;
            made.push_back(piece);
        }
        return made;
    }
};

// The page's upright, non-blank records in rows, top to bottom; strings that run over several cells
// are taken as their pieces.
std::vector<TextRow> textRowsOf(const std::vector<CKS_TextFontInfo*>& records, SplitStrings& split) {
    std::vector<CKS_TextFontInfo*> upright, spaces;
    for (CKS_TextFontInfo* r : records)
        if (isUpright(r) && r->text == u" " && r->width > 0 && std::isfinite(r->baseline)) spaces.push_back(r);
    for (CKS_TextFontInfo* r : records)
        if (isUpright(r) && !isBlank(r) && r->fontSize > 0 && std::isfinite(r->fontSize) && std::isfinite(r->x) &&
            std::isfinite(r->baseline) && std::isfinite(r->width) && std::isfinite(r->emTop) &&
            std::isfinite(r->emBottom) && r->emBottom > r->emTop) {
            const std::vector<CKS_TextFontInfo*> pieces = split.split(r);
            if (pieces.empty()) upright.push_back(r);
            else upright.insert(upright.end(), pieces.begin(), pieces.end());
        }
    std::sort(upright.begin(), upright.end(), [](const CKS_TextFontInfo* a, const CKS_TextFontInfo* b) {
        return a->baseline < b->baseline || (a->baseline == b->baseline && a->x < b->x);
    });
    std::vector<TextRow> rows;
    const CKS_TextFontInfo* reference = nullptr;  // the largest record of the current row
    for (CKS_TextFontInfo* r : upright) {
        bool joins = false;
        if (reference) {
            const double overlap = std::min(r->emBottom, reference->emBottom) - std::max(r->emTop, reference->emTop);
            const double smaller = std::min(r->emBottom - r->emTop, reference->emBottom - reference->emTop);
            joins = overlap >= kSameRowOverlap * smaller;
        }
        if (!joins) {
            rows.emplace_back();
            rows.back().top = r->emTop;
            rows.back().bottom = r->emBottom;
            reference = nullptr;
        }
        TextRow& row = rows.back();
        row.records.push_back(r);
        row.top = std::min(row.top, r->emTop);
        row.bottom = std::max(row.bottom, r->emBottom);
        if (!reference || r->fontSize > reference->fontSize) {
            reference = r;
            row.baseline = r->baseline;
            row.fontSize = r->fontSize;
        }
    }
    // Each row's space records, found by their baselines.
    std::sort(spaces.begin(), spaces.end(),
              [](const CKS_TextFontInfo* a, const CKS_TextFontInfo* b) { return a->baseline < b->baseline; });
    for (TextRow& row : rows) {
        std::vector<double> widths;
        auto space = std::lower_bound(spaces.begin(), spaces.end(), row.top,
                                      [](const CKS_TextFontInfo* r, double top) { return r->baseline < top; });
        for (; space != spaces.end() && (*space)->baseline <= row.bottom; ++space) widths.push_back((*space)->width);
        if (!widths.empty()) {
            std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
            row.spaceWidth = widths[widths.size() / 2];
        }
        buildChunks(row);
    }
    return rows;
}

// The rows' parts that lie inside `region` (by the middle of each record), as rows of their own.
std::vector<TextRow> rowsInside(const std::vector<TextRow>& rows, const Box& region) {
    std::vector<TextRow> inner;
    for (const TextRow& row : rows) {
        TextRow part;
        part.spaceWidth = row.spaceWidth;
        for (CKS_TextFontInfo* r : row.records) {
            const Span span = visibleSpan(r, row.spaceWidth);
            const double middleX = (span.left + span.right) / 2, middleY = (r->emTop + r->emBottom) / 2;
            if (middleX > region.left && middleX < region.right && middleY > region.top && middleY < region.bottom)
                part.records.push_back(r);
        }
        if (part.records.empty()) continue;
        part.top = part.records.front()->emTop;
        part.bottom = part.records.front()->emBottom;
        for (const CKS_TextFontInfo* r : part.records) {
            part.top = std::min(part.top, r->emTop);
            part.bottom = std::max(part.bottom, r->emBottom);
            if (r->fontSize > part.fontSize) {
                part.fontSize = r->fontSize;
                part.baseline = r->baseline;
            }
        }
        buildChunks(part);
        inner.push_back(std::move(part));
    }
    return inner;
}

std::string placeText(const Box& box) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f,%.0f", box.left, box.top);
    return text;
}

// The trace's words for a candidate of `kind` at `region` that is not a table, and why.
std::string refusalNote(const Box& region, const std::string& kind, const std::string& reason) {
    return "not a table at " + placeText(region) + " (" + kind + "): " + reason;
}

// ---- Building a table from a region, its columns and its row bands ------------------------------

// Clusters sorted values closer than kSamePlace into their mean.
std::vector<double> clustered(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::vector<double> result;
    std::vector<double> group;
    auto flush = [&] {
        if (!group.empty()) result.push_back(std::accumulate(group.begin(), group.end(), 0.0) / group.size());
        group.clear();
    };
    for (double v : values) {
        if (!group.empty() && v - group.back() > kSamePlace) flush();
        group.push_back(v);
    }
    flush();
    return result;
}

// The grid lines at `lines` (sorted, clustered), with the region's outer sides `low` and `high` added
// where no line lies: a rule drawn along the side is the edge, at its middle, so the border drawn
// on that edge covers the rule; the other rules' ends reach past it by half its width.
std::vector<double> withOuterEdges(std::vector<double> lines, double low, double high) {
    if (lines.empty() || lines.front() - low > kSamePlace) lines.insert(lines.begin(), low);
    if (high - lines.back() > kSamePlace) lines.push_back(high);
    return lines;
}

// Which column a page x falls in (the edges are increasing); -1 outside.
int columnAt(const std::vector<double>& edges, double x) {
    for (std::size_t c = 0; c + 1 < edges.size(); ++c)
        if (x >= edges[c] && x < edges[c + 1]) return static_cast<int>(c);
    return -1;
}

struct Candidate {
    Box region;
    std::vector<double> columnEdges;
    std::vector<double> ruleRows;  // y of the rules that bound row bands, top to bottom (may be empty)
    bool gridRows = false;         // every row is bounded by rules: bands are rows
    bool ruledColumns = false;     // columns come from vertical rules: text must not cross a drawn one
    int minRows = 2;
    std::string kind;
};

// Whether a vertical rule is drawn at x between top and bottom.
bool verticalRuleAt(const std::vector<Rule>& rules, double x, double top, double bottom) {
    for (const Rule& rule : rules)
        if (!rule.horizontal && std::fabs(rule.at - x) <= kSamePlace && rule.from < bottom - kSamePlace &&
            rule.to > top + kSamePlace)
            return true;
    return false;
}

// The rules covering a cell side: the widest one covering at least kBorderCoverage of it.
CellBorder borderAlong(const std::vector<Rule>& rules, bool horizontal, double at, double from, double to) {
    CellBorder border;
    const double length = to - from;
    if (!(length > 0)) return border;
    double covered = 0;
    const Rule* widest = nullptr;
    for (const Rule& rule : rules) {
        if (rule.horizontal != horizontal || std::fabs(rule.at - at) > kSamePlace) continue;
        const double overlap = std::min(rule.to, to) - std::max(rule.from, from);
        if (overlap <= 0) continue;
        covered += overlap;
        if (!widest || rule.width > widest->width) widest = &rule;
    }
    if (widest && covered >= kBorderCoverage * length) {
        border.width = widest->width > 0 ? widest->width : 0.5;  // a zero-width stroke is a hairline
        border.rgb = widest->rgb;
    }
    return border;
}

bool isWhiteSpace16(char16_t c) { return c == u' ' || c == u'\u00a0' || c == u'\t'; }

// Whether a record is a lone mark that belongs to the glyph it is set on: an accent drawn as a
// glyph of its own over a letter (a ring over A), or a point set under a raised unit (hours
// written 12h.5 with the point under the h). The page's words keep them with their letter.
bool isAccentMark(const CKS_TextFontInfo* record) {
    const std::u16string& text = record->text;
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos || text.find_first_not_of(u' ', first + 1) != std::u16string::npos) return false;
    const char16_t c = text[first];
    const bool spacingAccent = c == u'`' || c == u'^' || c == u'~' || c == u'\u00a8' || c == u'\u00af' ||
                               c == u'\u00b4' || c == u'\u00b8' || (c >= u'\u02b0' && c <= u'\u02ff');
    return c == u'.' || spacingAccent;
}

// The cell's text as lines: one per text row, left to right, copies drawn for fake bold left out of
// the line, words drawn apart separated by a space, line fields set on each first record.
std::vector<std::unique_ptr<TextLine>> cellLines(const std::vector<std::vector<CKS_TextFontInfo*>>& rows,
                                                 const std::unordered_map<const CKS_TextFontInfo*, double>& spaceWidths) {
    std::vector<std::unique_ptr<TextLine>> lines;
    for (const auto& rowRecords : rows) {
        if (rowRecords.empty()) continue;
        auto line = std::make_unique<TextLine>();
        for (CKS_TextFontInfo* r : rowRecords) {
            const bool copy = !line->empty() && line->back()->text == r->text &&
                              std::fabs(line->back()->x - r->x) < 0.5 * std::max(line->back()->width, 0.1);
            if (!copy) line->push_back(r);
        }
        // The spaces a line begins or ends with belong to the gap between cells, not to the cell.
        for (CKS_TextFontInfo* r : {line->front(), line->back()}) {
            const auto known = spaceWidths.find(r);
            const Span span = visibleSpan(r, known == spaceWidths.end() ? 0.0 : known->second);
            const std::size_t first = r->text.find_first_not_of(u' '), last = r->text.find_last_not_of(u' ');
            if (first == std::u16string::npos) continue;
            const bool keepStart = r != line->front(), keepEnd = r != line->back();
            const std::size_t from = keepStart ? 0 : first, to = keepEnd ? r->text.size() : last + 1;
            if (from == 0 && to == r->text.size()) continue;
            const double left = keepStart ? r->x : span.left, right = keepEnd ? r->x + r->width : span.right;
            r->text = r->text.substr(from, to - from);
            r->x = left;
            r->width = right - left;
        }
        for (std::size_t j = 0; j + 1 < line->size(); ++j) {
            CKS_TextFontInfo* r = (*line)[j];
            const CKS_TextFontInfo* s = (*line)[j + 1];
            if (r->text.empty() || s->text.empty()) continue;
            // Glyphs set over each other on baselines of their own (a relation drawn as two
            // symbols, one above the other) are two words, as they were two lines of text.
            const double overlap = r->x + r->width - s->x;
            const bool stacked = !isAccentMark(r) && !isAccentMark(s) &&
                                 overlap > kStackedShare * std::min(r->width, s->width) &&
                                 std::fabs(r->baseline - s->baseline) > kStackedShift * r->fontSize;
            if (!stacked && !(s->x - r->x - r->width > kWordSpaceInEm * r->fontSize)) continue;
            if (isWhiteSpace16(r->text.back()) || isWhiteSpace16(s->text.front())) continue;
            r->text += u' ';
        }
        CKS_TextFontInfo* first = line->front();
        const CKS_TextFontInfo* last = line->back();
        first->lineWidth = last->x + last->width - first->x;
        lines.push_back(std::move(line));
    }
    measureLines(lines);
    return lines;
}

// Whether text with `before` points of room on one side and `after` on the other is centred
// between them: the two differ by at most kCentreSlackShare of their mean (or by kSamePlace).
bool centredBetween(double before, double after) {
    return std::fabs(before - after) <= std::max(kSamePlace, kCentreSlackShare * (before + after) / 2);
}

// `columnAlignment` is what the cell's column agrees on; nullptr when it agrees on nothing.
CellAlignment alignmentOf(double textLeft, double textRight, double cellLeft, double cellRight,
                          const CellAlignment* columnAlignment) {
    const double leftSlack = textLeft - cellLeft, rightSlack = cellRight - textRight;
    if (columnAlignment) {
        if (*columnAlignment == CellAlignment::kRight && rightSlack <= kSamePlace) return CellAlignment::kRight;
        if (*columnAlignment == CellAlignment::kLeft && leftSlack <= kSamePlace) return CellAlignment::kLeft;
    }
    if (centredBetween(leftSlack, rightSlack)) {
        if (columnAlignment) return *columnAlignment;
        return leftSlack <= kSamePlace ? CellAlignment::kLeft : CellAlignment::kCentre;
    }
    return leftSlack < rightSlack ? CellAlignment::kLeft : CellAlignment::kRight;
}

// What a column's single-column cells agree on: their right ends (numbers), their left starts, or
// their middles; nothing when they agree on none.
std::optional<CellAlignment> columnAlignmentOf(const std::vector<std::pair<double, double>>& extents) {
    if (extents.size() < 2) return std::nullopt;
    auto spread = [&](auto value) {
        double low = value(extents.front()), high = low;
        for (const auto& e : extents) {
            low = std::min(low, value(e));
            high = std::max(high, value(e));
        }
        return high - low;
    };
    const double lefts = spread([](const auto& e) { return e.first; });
    const double rights = spread([](const auto& e) { return e.second; });
    const double middles = spread([](const auto& e) { return (e.first + e.second) / 2; });
    if (lefts <= kSamePlace && lefts <= rights) return CellAlignment::kLeft;
    if (rights <= kSamePlace) return CellAlignment::kRight;
    if (middles <= kSamePlace) return CellAlignment::kCentre;
    return std::nullopt;
}

// The placed text of one table row: which records go to which column span.
struct PlacedChunk {
    int firstColumn = 0, lastColumn = 0;
    std::vector<CKS_TextFontInfo*> records;
    double left = 0, right = 0;
};

struct PlacedRow {
    double top = 0, bottom = 0;
    std::vector<std::vector<PlacedChunk>> lines;  // the text rows of the table row, top to bottom
};

// Whether the chunks of `line` lie in none of the columns of the chunks of `other`.
bool inOtherColumns(const std::vector<PlacedChunk>& line, const std::vector<PlacedChunk>& other) {
    for (const PlacedChunk& a : line)
        for (const PlacedChunk& b : other)
            if (a.firstColumn <= b.lastColumn && b.firstColumn <= a.lastColumn) return false;
    return true;
}

// Whether `next`, alone on its text row, is the rest of a cell's text that the line above wrapped:
// the line above in its column ends so near the column's end that the next line's first word
// would not have fitted after it.
bool wrapsFrom(const std::vector<PlacedChunk>& above, const PlacedChunk& next, const std::vector<double>& columns) {
    // Only running words wrap: a line going on starts with a small letter; numbers, capitals and
    // marks below a line start rows of their own.
    const std::u16string& start = next.records.front()->text;
    const std::size_t first = start.find_first_not_of(u' ');
    if (first == std::u16string::npos) return false;
    const char16_t c = start[first];
    // Scripts without capitals (Chinese, Japanese, Korean) go on with any character.
    const bool goesOn = c >= kFirstCaselessScript || std::iswlower(static_cast<wint_t>(c)) != 0;
    if (!goesOn) return false;
    for (const PlacedChunk& chunk : above) {
        if (chunk.firstColumn != next.firstColumn || chunk.lastColumn != next.lastColumn) continue;
        const CKS_TextFontInfo* first = next.records.front();
        // A line in another face (a bold header above the body) is not the same text going on.
        const CKS_TextFontInfo* last = chunk.records.back();
        if (first->bold != last->bold || first->italic != last->italic ||
            std::fabs(first->fontSize - last->fontSize) > kSameSizeSlack)
            return false;
        const std::u16string& text = first->text;
        const std::size_t start = text.find_first_not_of(u' ');
        const std::size_t end = start == std::u16string::npos ? std::u16string::npos : text.find(u' ', start);
        double word = next.right - next.left;
        if (end != std::u16string::npos && !text.empty())
            word = std::min(word, first->width * static_cast<double>(end - start) / static_cast<double>(text.size()));
        const double limit = columns[static_cast<std::size_t>(chunk.lastColumn) + 1] - kSamePlace;
        return chunk.right + word > limit;
    }
    return false;
}

// Whether half the rows or more lie closer than an em to the row above: the stacked parts of a
// formula (limits, fractions, matrices). A table's sub- and superscripts set on rows of their own
// make a few such pairs only.
bool stackedLikeAFormula(const std::vector<TextRow>& rows) {
    std::size_t close = 0;
    for (std::size_t k = 1; k < rows.size(); ++k)
        if (rows[k].baseline - rows[k - 1].baseline < kMinRowPitchInEm * std::max(rows[k].fontSize, rows[k - 1].fontSize))
            ++close;
    return rows.size() > 1 && 2 * close >= rows.size() - 1;
}

// The cell whose top-left grid position is (row, column), or end().
std::vector<TableCell>::iterator cellStartingAt(std::vector<TableCell>& cells, int row, int column) {
    return std::find_if(cells.begin(), cells.end(), [&](const TableCell& c) { return c.row == row && c.column == column; });
}

void sortCells(std::vector<TableCell>& cells) {
    std::sort(cells.begin(), cells.end(), [](const TableCell& a, const TableCell& b) {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    });
}

// The left and right ends of a cell's text.
Span textSpanOf(const TableCell& cell) {
    Span span{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const auto& line : cell.lines)
        for (const CKS_TextFontInfo* r : *line) {
            span.left = std::min(span.left, r->x);
            span.right = std::max(span.right, r->x + r->width);
        }
    return span;
}

// Whether the text of `upper` and then of `lower` reads as one paragraph: the first line of the
// lower follows the last line of the upper at a line's distance.
bool continuesDown(const TableCell& upper, const TableCell& lower) {
    if (upper.lines.empty() || lower.lines.empty()) return true;
    const CKS_TextFontInfo* last = upper.lines.back()->front();
    const CKS_TextFontInfo* next = lower.lines.front()->front();
    return next->baseline - last->baseline <= kParagraphLinePitchInEm * std::max(last->fontSize, next->fontSize);
}

// Merges the single cells along each row of a ruled table that no drawn rule divides (none reaches
// into the row), in runs holding one text: a header centred over columns whose rules start below it.
void mergeAlongUndrawnRules(PageTable& table, const std::vector<Rule>& rules) {
    const int rowCount = table.rowCount(), columnCount = table.columnCount();
    std::vector<TableCell>& cells = table.cells;
    for (int r = 0; r < rowCount; ++r) {
        const double top = table.rowEdges[static_cast<std::size_t>(r)], bottom = table.rowEdges[static_cast<std::size_t>(r) + 1];
        int c = 0;
        while (c < columnCount) {
            auto first = cellStartingAt(cells, r, c);
            if (first == cells.end() || first->columnSpan != 1) {
                c = first == cells.end() ? c + 1 : c + first->columnSpan;
                continue;
            }
            int end = c;
            while (end + 1 < columnCount &&
                   !verticalRuleAt(rules, table.columnEdges[static_cast<std::size_t>(end) + 1], top, bottom)) {
                auto next = cellStartingAt(cells, r, end + 1);
                if (next == cells.end() || next->columnSpan != 1) break;
                ++end;
            }
            int withText = 0;
            for (int k = c; k <= end; ++k) withText += cellStartingAt(cells, r, k)->lines.empty() ? 0 : 1;
            if (end > c && withText == 1) {
                TableCell merged;
                merged.row = r;
                merged.column = c;
                merged.columnSpan = end - c + 1;
                for (int k = c; k <= end; ++k) {
                    auto cell = cellStartingAt(cells, r, k);
                    if (!cell->lines.empty()) merged.lines = std::move(cell->lines);
                    cells.erase(cell);
                }
                const Span text = textSpanOf(merged);
                merged.alignment = alignmentOf(text.left, text.right, table.columnEdges[static_cast<std::size_t>(c)],
                                               table.columnEdges[static_cast<std::size_t>(end) + 1], nullptr);
                cells.push_back(std::move(merged));
            }
            c = end + 1;
        }
    }
    sortCells(cells);
}

// Whether the text of the single cells of column `c` from row `first` to `last` lies in the middle
// between the top of `first` and the bottom of `last`.
bool centredOnRows(const PageTable& table, std::vector<TableCell>& cells, int c, int first, int last) {
    double textTop = std::numeric_limits<double>::infinity(), textBottom = -textTop;
    for (int k = first; k <= last; ++k) {
        auto cell = cellStartingAt(cells, k, c);
        if (cell == cells.end()) continue;
        for (const auto& line : cell->lines) {
            textTop = std::min(textTop, line->front()->lineEmTop);
            textBottom = std::max(textBottom, line->front()->lineEmBottom);
        }
    }
    const double above = textTop - table.rowEdges[static_cast<std::size_t>(first)];
    const double below = table.rowEdges[static_cast<std::size_t>(last) + 1] - textBottom;
    if (!std::isfinite(above) || !std::isfinite(below) || above < 0 || below < 0) return false;
    return centredBetween(above, below);
}

// Merges the single cells down each column of a grid whose rows are all ruled that no drawn rule
// divides, in runs whose texts read as one paragraph: a label beside several rows, or wrapped
// over them.
void mergeDownUndrawnRules(PageTable& table, const std::vector<Rule>& rules) {
    const int rowCount = table.rowCount(), columnCount = table.columnCount();
    std::vector<TableCell>& cells = table.cells;
    for (int c = 0; c < columnCount; ++c) {
        const double left = table.columnEdges[static_cast<std::size_t>(c)], right = table.columnEdges[static_cast<std::size_t>(c) + 1];
        int r = 0;
        while (r < rowCount) {
            // The run of rows from r down that no rule in this column divides, of single cells
            // whose texts read on from one to the next.
            auto first = cellStartingAt(cells, r, c);
            if (first == cells.end() || first->columnSpan != 1 || first->rowSpan != 1) {
                ++r;
                continue;
            }
            int end = r;
            const TableCell* lastText = first->lines.empty() ? nullptr : &*first;
            while (end + 1 < rowCount &&
                   borderAlong(rules, true, table.rowEdges[static_cast<std::size_t>(end) + 1], left, right).width == 0) {
                auto next = cellStartingAt(cells, end + 1, c);
                if (next == cells.end() || next->columnSpan != 1) break;
                if (!next->lines.empty()) {
                    if (lastText && !continuesDown(*lastText, *next)) break;
                    lastText = &*next;
                }
                ++end;
            }
            if (end > r) {
                TableCell merged;
                merged.row = r;
                merged.column = c;
                merged.rowSpan = end - r + 1;
                merged.centredOnItsRows = centredOnRows(table, cells, c, r, end);
                bool aligned = false;
                for (int k = r; k <= end; ++k) {
                    auto cell = cellStartingAt(cells, k, c);
                    if (!cell->lines.empty() && !aligned) {
                        merged.alignment = cell->alignment;
                        aligned = true;
                    }
                    for (auto& line : cell->lines) merged.lines.push_back(std::move(line));
                    cells.erase(cell);
                }
                cells.push_back(std::move(merged));
            }
            r = end + 1;
        }
    }
    sortCells(cells);
}

// Builds the table from a candidate, or says why not.
std::optional<PageTable> buildTable(const Candidate& candidate, const std::vector<TextRow>& pageRows,
                                    const PageGraphics& graphics, const std::vector<CKS_TextFontInfo*>& turned,
                                    std::string& refusal, std::vector<const CKS_TextFontInfo*>& takenText) {
    const Box& region = candidate.region;
    const std::vector<double>& columns = candidate.columnEdges;
    const int columnCount = static_cast<int>(columns.size()) - 1;
    if (static_cast<std::size_t>(columnCount) * std::max<std::size_t>(candidate.ruleRows.size(), 1) > kMaxTableCells) {
        refusal = "it has too many cells";
        return std::nullopt;
    }
    for (const Box& obstacle : graphics.obstacles)
        if (overlaps(obstacle, region, kObstacleOverlap)) {
            refusal = "a picture or a drawing lies in it";
            return std::nullopt;
        }
    for (const CKS_TextFontInfo* r : turned)
        if (overlaps({r->x, r->top, r->x + r->width, r->bottom}, region, kObstacleOverlap)) {
            refusal = "it holds turned text";
            return std::nullopt;
        }
    std::vector<TextRow> rows = rowsInside(pageRows, region);
    if (rows.empty()) {
        refusal = "it holds no text";
        return std::nullopt;
    }

    // Each text row's chunks placed in columns. A chunk crossing a drawn vertical rule is not a cell.
    struct RowPlacement {
        const TextRow* row;
        std::vector<PlacedChunk> chunks;
    };
    std::vector<RowPlacement> placements;
    for (const TextRow& row : rows) {
        RowPlacement placement{&row, {}};
        for (const Chunk& chunk : row.chunks) {
            if (chunk.leaders) {
                refusal = "it holds leader dots (a table of contents or a form)";
                return std::nullopt;
            }
            PlacedChunk placed;
            placed.records = chunk.records;
            placed.left = chunk.left;
            placed.right = chunk.right;
            if (candidate.ruledColumns) {
                // Records go to the column of their middle; a record crossing a drawn rule refuses.
                for (CKS_TextFontInfo* r : chunk.records) {
                    const Span span = visibleSpan(r, row.spaceWidth);
                    if (holdsCellGap(r, row.spaceWidth) && columnAt(columns, span.left) != columnAt(columns, span.right)) {
                        refusal = "one string of the page runs over several of its cells";
                        return std::nullopt;
                    }
                    for (std::size_t e = 1; e + 1 < columns.size(); ++e)
                        if (span.left < columns[e] - kSamePlace && span.right > columns[e] + kSamePlace &&
                            verticalRuleAt(graphics.rules, columns[e], row.top, row.bottom)) {
                            refusal = "text crosses one of its vertical rules";
                            return std::nullopt;
                        }
                }
                // A chunk spans the columns between the ones of its ends (text that crosses an
                // undrawn column edge spans it); a chunk whose pieces sit in ruled cells is split.
                const std::size_t firstPlaced = placement.chunks.size();
                int current = -1;
                for (CKS_TextFontInfo* r : chunk.records) {
                    const Span span = visibleSpan(r, row.spaceWidth);
                    const int c = columnAt(columns, (span.left + span.right) / 2);
                    if (c < 0) continue;
                    if (c != current) {
                        // Text that runs on over an edge no rule is drawn at spans it: a record
                        // reaching past the edge, or the next piece of a word drawn in pieces.
                        const bool runsOn = !placement.chunks.empty() &&
                                            (placement.chunks.back().right > columns[c] - kSamePlace ||
                                             span.left - placement.chunks.back().right <= kWordSpaceInEm * r->fontSize);
                        if (runsOn && current >= 0 && c == current + 1 &&
                            !verticalRuleAt(graphics.rules, columns[c], row.top, row.bottom)) {
                            placement.chunks.back().lastColumn = c;
                        } else {
                            placement.chunks.push_back({c, c, {}, span.left, span.right});
                        }
                        current = c;
                    }
                    PlacedChunk& into = placement.chunks.back();
                    into.records.push_back(r);
                    into.left = std::min(into.left, span.left);
                    into.right = std::max(into.right, span.right);
                }
                // Text wider than its column (a header centred over columns whose rules start
                // below it) spans the columns it reaches over; drawn rules it crosses refused above.
                for (std::size_t k = firstPlaced; k < placement.chunks.size(); ++k) {
                    PlacedChunk& placed = placement.chunks[k];
                    while (placed.firstColumn > 0 &&
                           placed.left < columns[static_cast<std::size_t>(placed.firstColumn)] - kSamePlace)
                        --placed.firstColumn;
                    while (placed.lastColumn + 1 < columnCount &&
                           placed.right > columns[static_cast<std::size_t>(placed.lastColumn) + 1] + kSamePlace)
                        ++placed.lastColumn;
                }
            } else {
                // Pieces of the chunk whose records lie in different columns (headers wider than
                // their columns can run together) are placed apart; a piece spans every column that
                // holds a good share of it (a header centred over several columns).
                std::vector<PlacedChunk> pieces;
                int current = -2;
                for (CKS_TextFontInfo* r : chunk.records) {
                    const Span span = visibleSpan(r, row.spaceWidth);
                    const int c = columnAt(columns, (span.left + span.right) / 2);
                    // Pieces part only between phrases: a phrase (and a word drawn in several
                    // strings) stays whole.
                    const bool phraseGap =
                        !pieces.empty() && span.left - pieces.back().right > kPhraseGapInEm * r->fontSize;
                    if (pieces.empty() || (c != current && phraseGap)) pieces.push_back({0, 0, {}, span.left, span.right});
                    current = c;
                    PlacedChunk& piece = pieces.back();
                    piece.records.push_back(r);
                    piece.left = std::min(piece.left, span.left);
                    piece.right = std::max(piece.right, span.right);
                }
                for (PlacedChunk& piece : pieces) {
                    for (const CKS_TextFontInfo* r : piece.records) {
                        const Span span = visibleSpan(r, row.spaceWidth);
                        if (holdsCellGap(r, row.spaceWidth) && columnAt(columns, span.left) != columnAt(columns, span.right)) {
                            refusal = "one string of the page runs over several of its cells";
                            return std::nullopt;
                        }
                    }
                    const double width = std::max(piece.right - piece.left, kSamePlace);
                    piece.firstColumn = -1;
                    for (int c = 0; c < columnCount; ++c) {
                        const double share = std::min(piece.right, columns[static_cast<std::size_t>(c) + 1]) -
                                             std::max(piece.left, columns[static_cast<std::size_t>(c)]);
                        if (share < kSpanShare * width) continue;
                        if (piece.firstColumn < 0) piece.firstColumn = c;
                        piece.lastColumn = c;
                    }
                    if (piece.firstColumn < 0) {
                        const int c = columnAt(columns, (piece.left + piece.right) / 2);
                        piece.firstColumn = piece.lastColumn = c < 0 ? 0 : c;
                    }
                    while (piece.firstColumn > 0 &&
                           piece.left < columns[static_cast<std::size_t>(piece.firstColumn)] - kSamePlace)
                        --piece.firstColumn;
                    while (piece.lastColumn + 1 < columnCount &&
                           piece.right > columns[static_cast<std::size_t>(piece.lastColumn) + 1] + kSamePlace)
                        ++piece.lastColumn;
                    placement.chunks.push_back(std::move(piece));
                }
            }
        }
        // Two chunks in one column of a row: the column's gap is not clear there, unless one of them
        // spans columns and gives up the one they share.
        for (std::size_t k = 1; k < placement.chunks.size(); ++k) {
            PlacedChunk& before = placement.chunks[k - 1];
            PlacedChunk& after = placement.chunks[k];
            if (after.firstColumn <= before.lastColumn && before.lastColumn > before.firstColumn &&
                after.firstColumn > before.firstColumn)
                before.lastColumn = after.firstColumn - 1;
            if (after.firstColumn <= before.lastColumn && after.lastColumn > after.firstColumn &&
                before.lastColumn < after.lastColumn)
                after.firstColumn = before.lastColumn + 1;
        }
        for (std::size_t k = 1; k < placement.chunks.size(); ++k)
            if (placement.chunks[k].firstColumn <= placement.chunks[k - 1].lastColumn) {
                const PlacedChunk& mark = placement.chunks[k - 1];
                std::size_t markLength = 0;
                for (const CKS_TextFontInfo* r : mark.records) markLength += r->text.size();
                // In a ruled cell, text set apart is still the cell's; so is a bullet or a dash set
                // before a label.
                if (candidate.ruledColumns || (markLength <= kMaxMarkCharacters && mark.firstColumn == mark.lastColumn)) {
                    PlacedChunk& before = placement.chunks[k - 1];
                    before.records.insert(before.records.end(), placement.chunks[k].records.begin(),
                                          placement.chunks[k].records.end());
                    before.right = std::max(before.right, placement.chunks[k].right);
                    before.lastColumn = std::max(before.lastColumn, placement.chunks[k].lastColumn);
                    placement.chunks.erase(placement.chunks.begin() + static_cast<long>(k));
                    --k;
                    continue;
                }
                refusal = "its column gaps are not clear on every row";
                return std::nullopt;
            }
        placements.push_back(std::move(placement));
    }

    // Chinese, Japanese or Korean text mixed with Latin text that fills its cells on the page
    // would wrap in LibreOffice, which adds space where the two scripts meet, and its row would
    // grow and move every row below it; as text boxes, which widen instead, it keeps its place.
    for (const RowPlacement& p : placements)
        for (const PlacedChunk& chunk : p.chunks) {
            std::u16string text;
            double size = 0;
            for (const CKS_TextFontInfo* r : chunk.records) {
                text += r->text;
                size = std::max(size, r->fontSize);
            }
            const int boundaries = eastAsianLatinBoundaries(text);
            if (boundaries == 0) continue;
            const double needed = chunk.right - chunk.left + kEastAsianLatinGapInEm * size * boundaries;
            const double room = columns[static_cast<std::size_t>(chunk.lastColumn) + 1] -
                                columns[static_cast<std::size_t>(chunk.firstColumn)];
            if (needed > room) {
                refusal = "its lines of East Asian and Latin text would not fit their cells in a viewer";
                return std::nullopt;
            }
        }

    // Rows: the bands between rules; in a grid each band is a row, otherwise each text row that
    // has text in two columns or in the first starts a row, and the others continue the row above.
    std::vector<double> bandEdges = candidate.ruleRows;
    if (bandEdges.empty() || bandEdges.front() > region.top + kSamePlace) bandEdges.insert(bandEdges.begin(), region.top);
    if (bandEdges.back() < region.bottom - kSamePlace) bandEdges.push_back(region.bottom);
    std::vector<PlacedRow> tableRows;
    for (std::size_t b = 0; b + 1 < bandEdges.size(); ++b) {
        const double bandTop = bandEdges[b], bandBottom = bandEdges[b + 1];
        std::vector<const RowPlacement*> inBand;
        for (const RowPlacement& p : placements) {
            const double middle = (p.row->top + p.row->bottom) / 2;
            if (middle >= bandTop && middle < bandBottom) inBand.push_back(&p);
        }
        const std::size_t firstOfBand = tableRows.size();
        for (const RowPlacement* p : inBand) {
            // A text row continues the row above when all its text is what the line above wrapped,
            // when it holds text in one column only and not in the first (a cell's second line), or
            // when it reaches up into the row's text from columns the row has no text in (lines of
            // different columns interleaved).
            bool continues = false;
            if (tableRows.size() > firstOfBand && !p->chunks.empty()) {
                const std::vector<PlacedChunk>& above = tableRows.back().lines.back();
                continues = std::all_of(p->chunks.begin(), p->chunks.end(),
                                        [&](const PlacedChunk& chunk) { return wrapsFrom(above, chunk, columns); }) ||
                            (p->chunks.size() == 1 && p->chunks.front().firstColumn > 0) ||
                            (p->row->top < tableRows.back().bottom - kInterleavedRowOverlap &&
                             std::all_of(tableRows.back().lines.begin(), tableRows.back().lines.end(),
                                         [&](const std::vector<PlacedChunk>& line) { return inOtherColumns(p->chunks, line); }));
            }
            const bool startsRow = tableRows.size() == firstOfBand || (!candidate.gridRows && !continues);
            if (startsRow) {
                tableRows.push_back({p->row->top, p->row->bottom, {}});
            }
            PlacedRow& row = tableRows.back();
            row.lines.push_back(p->chunks);
            row.top = std::min(row.top, p->row->top);
            row.bottom = std::max(row.bottom, p->row->bottom);
        }
        if (tableRows.size() == firstOfBand) {
            // A band without text is an empty row between rules (a grid row left blank).
            if (candidate.gridRows && bandBottom - bandTop > kSamePlace) tableRows.push_back({bandTop, bandBottom, {}});
            continue;
        }
        tableRows[firstOfBand].top = bandTop;  // row edges: the band's rules outside, midpoints inside
        tableRows.back().bottom = bandBottom;
    }
    // Row edges between rows of one band: midway between their text.
    PageTable table;
    table.columnEdges = columns;
    table.rowEdges.push_back(tableRows.empty() ? region.top : tableRows.front().top);
    for (std::size_t k = 0; k + 1 < tableRows.size(); ++k) {
        const double edge = tableRows[k].bottom <= tableRows[k + 1].top + kSamePlace &&
                                    std::find(bandEdges.begin(), bandEdges.end(), tableRows[k + 1].top) != bandEdges.end()
                                ? tableRows[k + 1].top
                                : (tableRows[k].bottom + tableRows[k + 1].top) / 2;
        table.rowEdges.push_back(std::max(edge, table.rowEdges.back()));
    }
    table.rowEdges.push_back(std::max(tableRows.empty() ? region.bottom : tableRows.back().bottom, table.rowEdges.back()));
    const int rowCount = static_cast<int>(tableRows.size());
    if (static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnCount) > kMaxTableCells) {
        refusal = "it has too many cells";
        return std::nullopt;
    }
    if (rowCount < candidate.minRows || columnCount < 2) {
        refusal = "it has too few rows or columns";
        return std::nullopt;
    }
    // Text reaching beyond its row (a damaged font's descent) or edges that are no numbers leave
    // rows or columns of no size: such a grid cannot be written.
    if (!table.hasUsableGrid()) {
        refusal = "its rows or columns have no size";
        return std::nullopt;
    }
    // A grid of rules with text in few of its cells is a chart, a drawing or a form, not a table.
    // Text counts in the cell of its middle only: labels reaching over a chart's gridlines span
    // several cells but fill one.
    if (candidate.ruledColumns) {
        std::vector<bool> holdsText(static_cast<std::size_t>(rowCount * columnCount), false);
        for (int r = 0; r < rowCount; ++r)
            for (const auto& line : tableRows[static_cast<std::size_t>(r)].lines)
                for (const PlacedChunk& chunk : line) {
                    const int c = columnAt(columns, (chunk.left + chunk.right) / 2);
                    if (c >= 0) holdsText[static_cast<std::size_t>(r * columnCount + c)] = true;
                }
        const auto withText = std::count(holdsText.begin(), holdsText.end(), true);
        if (static_cast<double>(withText) < kMinTextCellShare * static_cast<double>(holdsText.size())) {
            refusal = "most of its cells are empty";
            return std::nullopt;
        }
    }
    // From here on the table is made: its records get their cell lines.

    // Every record placed in a row is the table's, copies left out of a cell's line too.
    std::unordered_map<const CKS_TextFontInfo*, double> spaceWidths;  // of each record's row
    for (const RowPlacement& p : placements)
        for (const PlacedChunk& chunk : p.chunks)
            for (const CKS_TextFontInfo* r : chunk.records) spaceWidths[r] = p.row->spaceWidth;
    for (const PlacedRow& row : tableRows)
        for (const auto& line : row.lines)
            for (const PlacedChunk& chunk : line) takenText.insert(takenText.end(), chunk.records.begin(), chunk.records.end());

    // Column alignments from the cells of one column.
    std::vector<std::vector<std::pair<double, double>>> extents(static_cast<std::size_t>(columnCount));
    for (const PlacedRow& row : tableRows)
        for (const auto& line : row.lines)
            for (const PlacedChunk& chunk : line)
                if (chunk.firstColumn == chunk.lastColumn)
                    extents[static_cast<std::size_t>(chunk.firstColumn)].push_back({chunk.left, chunk.right});
    std::vector<std::optional<CellAlignment>> columnAlignments;
    for (const auto& e : extents) columnAlignments.push_back(columnAlignmentOf(e));
    // Each column's text from its leftmost start to its rightmost end (its edges when it has none).
    std::vector<std::pair<double, double>> textExtents;
    for (int c = 0; c < columnCount; ++c) {
        const auto& e = extents[static_cast<std::size_t>(c)];
        std::pair<double, double> extent{columns[static_cast<std::size_t>(c)], columns[static_cast<std::size_t>(c) + 1]};
        if (!e.empty()) {
            extent = e.front();
            for (const auto& [left, right] : e) extent = {std::min(extent.first, left), std::max(extent.second, right)};
        }
        textExtents.push_back(extent);
    }

    // Cells: one per chunk span of a row (the row's lines gathered), empty cells elsewhere. A row's
    // lines whose spans differ are joined into the widest span that holds them.
    std::vector<std::vector<int>> owner(static_cast<std::size_t>(rowCount), std::vector<int>(columnCount, -1));
    for (int r = 0; r < rowCount; ++r) {
        const PlacedRow& row = tableRows[static_cast<std::size_t>(r)];
        struct Span {
            int first, last;
            std::vector<std::vector<CKS_TextFontInfo*>> lines;
            double left, right;
        };
        std::vector<Span> spans;
        for (const auto& line : row.lines)
            for (const PlacedChunk& chunk : line) {
                Span* into = nullptr;
                for (Span& s : spans)
                    if (chunk.firstColumn <= s.last && chunk.lastColumn >= s.first) into = &s;
                if (!into) {
                    spans.push_back({chunk.firstColumn, chunk.lastColumn, {}, chunk.left, chunk.right});
                    into = &spans.back();
                } else {
                    into->first = std::min(into->first, chunk.firstColumn);
                    into->last = std::max(into->last, chunk.lastColumn);
                    into->left = std::min(into->left, chunk.left);
                    into->right = std::max(into->right, chunk.right);
                }
                into->lines.push_back(chunk.records);
            }
        // Spans that grew into each other are one.
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
        for (std::size_t k = 1; k < spans.size(); ++k)
            if (spans[k].first <= spans[k - 1].last) {
                spans[k - 1].last = std::max(spans[k - 1].last, spans[k].last);
                spans[k - 1].left = std::min(spans[k - 1].left, spans[k].left);
                spans[k - 1].right = std::max(spans[k - 1].right, spans[k].right);
                for (auto& l : spans[k].lines) spans[k - 1].lines.push_back(std::move(l));
                spans.erase(spans.begin() + static_cast<long>(k));
                --k;
            }
        for (Span& span : spans) {
            TableCell cell;
            cell.row = r;
            cell.column = span.first;
            cell.columnSpan = span.last - span.first + 1;
            // Lines of one text row that landed in one span join into one line, left to right.
            std::vector<std::vector<CKS_TextFontInfo*>> lines;
            for (auto& l : span.lines) {
                if (!lines.empty() && !l.empty() && !lines.back().empty() &&
                    std::fabs(l.front()->baseline - lines.back().front()->baseline) < 0.5 * l.front()->fontSize)
                    lines.back().insert(lines.back().end(), l.begin(), l.end());
                else
                    lines.push_back(l);
            }
            for (auto& l : lines)
                std::stable_sort(l.begin(), l.end(),
                                 [](const CKS_TextFontInfo* a, const CKS_TextFontInfo* b) { return a->x < b->x; });
            cell.lines = cellLines(lines, spaceWidths);
            const std::optional<CellAlignment>& ofColumn = columnAlignments[static_cast<std::size_t>(span.first)];
            const CellAlignment* columnAlignment = cell.columnSpan == 1 && ofColumn ? &*ofColumn : nullptr;
            // Ruled cells align between their rules; cells of columns set apart by gaps between the
            // ends of their columns' text.
            double cellLeft = columns[static_cast<std::size_t>(span.first)];
            double cellRight = columns[static_cast<std::size_t>(span.last + 1)];
            if (!candidate.ruledColumns) {
                cellLeft = textExtents[static_cast<std::size_t>(span.first)].first;
                cellRight = textExtents[static_cast<std::size_t>(span.last)].second;
            }
            cell.alignment = alignmentOf(span.left, span.right, cellLeft, cellRight, columnAlignment);
            for (int c = span.first; c <= span.last; ++c) owner[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 1;
            table.cells.push_back(std::move(cell));
        }
        for (int c = 0; c < columnCount; ++c)
            if (owner[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] < 0) {
                TableCell empty;
                empty.row = r;
                empty.column = c;
                table.cells.push_back(std::move(empty));
            }
    }
    sortCells(table.cells);

    // In a grid, positions no rule divides are one box on the page, and one cell: a header over
    // several columns whose rules start below it, a label beside several rows.
    if (candidate.ruledColumns) mergeAlongUndrawnRules(table, graphics.rules);
    if (candidate.gridRows) mergeDownUndrawnRules(table, graphics.rules);

    // Borders and fills.
    for (TableCell& cell : table.cells) {
        const double left = columns[static_cast<std::size_t>(cell.column)];
        const double right = columns[static_cast<std::size_t>(cell.column + cell.columnSpan)];
        const double top = table.rowEdges[static_cast<std::size_t>(cell.row)];
        const double bottom = table.rowEdges[static_cast<std::size_t>(cell.row + cell.rowSpan)];
        cell.left = borderAlong(graphics.rules, false, left, top, bottom);
        cell.right = borderAlong(graphics.rules, false, right, top, bottom);
        cell.top = borderAlong(graphics.rules, true, top, left, right);
        cell.bottom = borderAlong(graphics.rules, true, bottom, left, right);
        const Box cellBox{left, top, right, bottom};
        for (const FillBox& fill : graphics.fills) {
            const double w = std::min(fill.box.right, right) - std::max(fill.box.left, left);
            const double h = std::min(fill.box.bottom, bottom) - std::max(fill.box.top, top);
            if (w > 0 && h > 0 && w * h >= kFillCoverage * cellBox.width() * cellBox.height() &&
                inside(fill.box, region, kSamePlace)) {
                cell.filled = true;
                cell.fillRGB = fill.rgb;
            }
        }
    }

    // Graphics taken over: every rule of the record lies on a grid line inside the table, and every
    // fill of it covers whole cells. Inside the table as built, not the candidate's region: rows
    // the table leaves out (ruled rows without text below it) keep their rules as shapes.
    const Box extent{table.columnEdges.front(), table.rowEdges.front(), table.columnEdges.back(), table.rowEdges.back()};
    auto onGrid = [&](const Rule& rule) {
        const std::vector<double>& edges = rule.horizontal ? table.rowEdges : table.columnEdges;
        const double low = rule.horizontal ? extent.left : extent.top, high = rule.horizontal ? extent.right : extent.bottom;
        const bool atEdge = std::any_of(edges.begin(), edges.end(), [&](double e) { return std::fabs(e - rule.at) <= kSamePlace; });
        return atEdge && rule.from >= low - kSamePlace && rule.to <= high + kSamePlace;
    };
    auto coversCells = [&](const FillBox& fill) {
        if (!inside(fill.box, extent, kSamePlace)) return false;
        auto near = [](const std::vector<double>& edges, double v) {
            return std::any_of(edges.begin(), edges.end(), [&](double e) { return std::fabs(e - v) <= kSamePlace; });
        };
        return near(table.columnEdges, fill.box.left) && near(table.columnEdges, fill.box.right) &&
               near(table.rowEdges, fill.box.top) && near(table.rowEdges, fill.box.bottom);
    };
    std::vector<int> used(graphics.partsOfRecord.size(), 0);
    for (const Rule& rule : graphics.rules)
        if (onGrid(rule)) ++used[rule.record];
    for (const FillBox& fill : graphics.fills)
        if (coversCells(fill)) ++used[fill.record];
    for (std::size_t index = 0; index < used.size(); ++index)
        if (used[index] > 0 && used[index] == graphics.partsOfRecord[index] && !graphics.recordHasOther[index])
            table.takenGraphics.push_back(index);
    // A fill the table does not take over stays a shape below it: the cells it reaches stay clear.
    for (TableCell& cell : table.cells) {
        if (!cell.filled) continue;
        const bool taken = std::any_of(graphics.fills.begin(), graphics.fills.end(), [&](const FillBox& fill) {
            return fill.rgb == cell.fillRGB &&
                   std::find(table.takenGraphics.begin(), table.takenGraphics.end(), fill.record) !=
                       table.takenGraphics.end();
        });
        if (!taken) cell.filled = false;
    }
    return table;
}

// ---- Finding candidates ------------------------------------------------------------------------

// Whether a vertical `rule` meets text of `region` along its length (on text rows reaching into
// it): text on both sides of it, or text running across it (which refuses the grid later).
bool meetsText(const std::vector<TextRow>& rows, const Rule& rule, const Box& region) {
    bool left = false, right = false;
    for (const TextRow& row : rows) {
        if (row.bottom <= rule.from || row.top >= rule.to) continue;
        for (const CKS_TextFontInfo* r : row.records) {
            const Span span = visibleSpan(r, row.spaceWidth);
            const double middle = (span.left + span.right) / 2;
            if (middle <= region.left || middle >= region.right) continue;
            if (span.left < rule.at - kSamePlace && span.right > rule.at + kSamePlace) return true;
            left = left || span.right <= rule.at + kSamePlace;
            right = right || span.left >= rule.at - kSamePlace;
        }
        if (left && right) return true;
    }
    return false;
}

// Groups of rules that touch or cross (a grid and its frame).
std::vector<std::vector<std::size_t>> connectedRules(const std::vector<Rule>& rules) {
    std::vector<std::size_t> parent(rules.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::function<std::size_t(std::size_t)> find = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (std::size_t i = 0; i < rules.size(); ++i)
        for (std::size_t j = i + 1; j < rules.size(); ++j) {
            const Rule& a = rules[i];
            const Rule& b = rules[j];
            bool touch;
            if (a.horizontal != b.horizontal)
                touch = b.at >= a.from - kSamePlace && b.at <= a.to + kSamePlace && a.at >= b.from - kSamePlace &&
                        a.at <= b.to + kSamePlace;
            else
                touch = std::fabs(a.at - b.at) <= kSamePlace && b.from <= a.to + kSamePlace && a.from <= b.to + kSamePlace;
            if (touch) parent[find(i)] = find(j);
        }
    std::vector<std::vector<std::size_t>> groups(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) groups[find(i)].push_back(i);
    std::vector<std::vector<std::size_t>> result;
    for (auto& g : groups)
        if (!g.empty()) result.push_back(std::move(g));
    return result;
}

// Column edges from the gaps that stay clear on the rows: the spans of text projected on x.
std::vector<double> columnsFromGaps(const std::vector<TextRow>& rows, double left, double right) {
    struct ColumnSpan {
        double left, right;
        bool bullets;  // every chunk in it is a lone bullet
    };
    std::vector<ColumnSpan> spans;
    // Rows with the most chunks give the columns; wider rows (spanning headers) are placed in them.
    std::size_t most = 0;
    for (const TextRow& row : rows) most = std::max(most, row.chunks.size());
    for (const TextRow& row : rows)
        if (row.chunks.size() == most)
            for (const Chunk& chunk : row.chunks) {
                std::u16string text;
                for (const CKS_TextFontInfo* r : chunk.records) text += r->text;
                spans.push_back({chunk.left, chunk.right, isLoneBullet(text)});
            }
    std::sort(spans.begin(), spans.end(), [](const ColumnSpan& a, const ColumnSpan& b) {
        return a.left < b.left || (a.left == b.left && a.right < b.right);
    });
    // A column of nothing but bullets is no column of its own: the bullets mark the items of the
    // column after them, whose cells they join.
    std::vector<ColumnSpan> joined;
    for (const ColumnSpan& span : spans) {
        if (joined.empty()) {
            joined.push_back(span);
            continue;
        }
        ColumnSpan& last = joined.back();
        if (span.left <= last.right) {  // spans that overlap are one column
            last.right = std::max(last.right, span.right);
            last.bullets = last.bullets && span.bullets;
        } else if (last.bullets && !span.bullets) {
            last.right = std::max(last.right, span.right);
            last.bullets = false;
        } else {
            joined.push_back(span);
        }
    }
    std::vector<std::pair<double, double>> merged;
    for (const ColumnSpan& span : joined) merged.push_back({span.left, span.right});
    // Each edge lies in the middle of the gap that stays clear between its two columns on every
    // row. A phrase of another row (see kPhraseGapInEm) that reaches into a gap from the
    // column on one side, aligned with that column as its text is (the same left end, right end or
    // middle), narrows the gap: a header wider than the figures under it. Other phrases over a gap
    // (a header centred over two columns) span the columns and do not move the edge.
    std::vector<std::pair<double, double>> gaps;
    for (std::size_t k = 1; k < merged.size(); ++k) gaps.push_back({merged[k - 1].second, merged[k].first});
    auto alignedWith = [](const Span& phrase, const std::pair<double, double>& column) {
        return std::fabs(phrase.left - column.first) <= kSamePlace || std::fabs(phrase.right - column.second) <= kSamePlace ||
               std::fabs((phrase.left + phrase.right) - (column.first + column.second)) / 2 <= kSamePlace;
    };
    auto narrow = [&](const Span& phrase) {
        for (std::size_t k = 0; k < gaps.size(); ++k) {
            auto& [gapLeft, gapRight] = gaps[k];
            if (phrase.left < gapLeft && phrase.right > gapLeft && phrase.right < gapRight && alignedWith(phrase, merged[k]))
                gapLeft = phrase.right;
            if (phrase.right > gapRight && phrase.left < gapRight && phrase.left > gapLeft &&
                alignedWith(phrase, merged[k + 1]))
                gapRight = phrase.left;
        }
    };
    for (const TextRow& row : rows)
        for (const Chunk& chunk : row.chunks) {
            std::optional<Span> phrase;
            for (const CKS_TextFontInfo* r : chunk.records) {
                const Span span = visibleSpan(r, row.spaceWidth);
                if (phrase && span.left - phrase->right <= kPhraseGapInEm * r->fontSize) {
                    phrase->right = std::max(phrase->right, span.right);
                    continue;
                }
                if (phrase) narrow(*phrase);
                phrase = span;
            }
            if (phrase) narrow(*phrase);
        }
    std::vector<double> edges{left};
    for (const auto& [gapLeft, gapRight] : gaps) edges.push_back((gapLeft + gapRight) / 2);
    edges.push_back(right);
    return edges;
}

bool isProse(const TextRow& row) {
    return std::any_of(row.chunks.begin(), row.chunks.end(), [](const Chunk& c) { return c.words > kMaxWordsInCell; });
}

// The columns (between `edges`) whose cells hold more than kMaxWordsInCell words on average, counted
// over the text that lies in one column.
int proseColumns(const std::vector<TextRow>& rows, const std::vector<double>& edges) {
    const std::size_t columns = edges.size() - 1;
    std::vector<int> words(columns, 0), cells(columns, 0);
    for (const TextRow& row : rows)
        for (const Chunk& chunk : row.chunks) {
            const int first = columnAt(edges, chunk.left + kSamePlace), last = columnAt(edges, chunk.right - kSamePlace);
            if (first < 0 || first != last) continue;
            words[static_cast<std::size_t>(first)] += chunk.words;
            ++cells[static_cast<std::size_t>(first)];
        }
    int prose = 0;
    for (std::size_t c = 0; c < columns; ++c)
        if (cells[c] > 0 && words[c] > kMaxWordsInCell * cells[c]) ++prose;
    return prose;
}

bool hasLeaders(const TextRow& row) {
    return std::any_of(row.chunks.begin(), row.chunks.end(), [](const Chunk& c) { return c.leaders; });
}

// The edges of a ruled grid with, inside each of its ruled columns, the columns its text sets apart
// there (figures under a header whose sub-columns have no rules of their own): where at least
// kMinSubColumnRows rows have the column's most pieces of text, none of them prose or leaders.
std::vector<double> withSubColumns(const std::vector<TextRow>& rows, const std::vector<double>& edges,
                                   const Box& region) {
    std::vector<double> refined{edges.front()};
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const std::vector<TextRow> inColumn = rowsInside(rows, {edges[k], region.top, edges[k + 1], region.bottom});
        std::size_t most = 0;
        for (const TextRow& row : inColumn) most = std::max(most, row.chunks.size());
        const auto fullRows = std::count_if(inColumn.begin(), inColumn.end(),
                                            [&](const TextRow& row) { return row.chunks.size() == most; });
        const bool setApart = most >= 2 && fullRows >= kMinSubColumnRows &&
                              std::none_of(inColumn.begin(), inColumn.end(), [](const TextRow& row) { return hasLeaders(row); });
        if (setApart) {
            const std::vector<double> sub = columnsFromGaps(inColumn, edges[k], edges[k + 1]);
            if (sub.size() > 2 && proseColumns(inColumn, sub) == 0) refined.insert(refined.end(), sub.begin() + 1, sub.end() - 1);
        }
        refined.push_back(edges[k + 1]);
    }
    return refined;
}


Box textBoxOfRows(const std::vector<TextRow>& rows, std::size_t first, std::size_t last) {
    Box box{1e18, 1e18, -1e18, -1e18};
    for (std::size_t k = first; k <= last; ++k)
        for (const Chunk& chunk : rows[k].chunks) {
            box.left = std::min(box.left, chunk.left);
            box.right = std::max(box.right, chunk.right);
            box.top = std::min(box.top, rows[k].top);
            box.bottom = std::max(box.bottom, rows[k].bottom);
        }
    return box;
}

bool isMonospaced(const CKS_TextFontInfo* r) {
    return r->fontName.find(u"Mono") != std::u16string::npos || r->fontName.find(u"Courier") != std::u16string::npos ||
           r->fontName.find(u"Consolas") != std::u16string::npos;
}

// Why rows of aligned text between `edges` are not a table, or "" when they may be one.
std::string unruledRefusal(const std::vector<TextRow>& block, const std::vector<double>& edges) {
    const int columnCount = static_cast<int>(edges.size()) - 1;
    if (columnCount < kMinUnruledColumns) return "fewer than three columns";
    if (block.size() * static_cast<std::size_t>(columnCount) > kMaxTableCells) return "it has too many cells";
    // The column each chunk's middle lies in, row by row.
    std::vector<std::vector<const Chunk*>> cells(block.size(), std::vector<const Chunk*>(columnCount, nullptr));
    int characters = 0, monospaced = 0;
    for (std::size_t k = 0; k < block.size(); ++k)
        for (const Chunk& chunk : block[k].chunks) {
            const int c = columnAt(edges, (chunk.left + chunk.right) / 2);
            if (c >= 0) cells[k][static_cast<std::size_t>(c)] = &chunk;
            for (const CKS_TextFontInfo* r : chunk.records) {
                characters += static_cast<int>(r->text.size());
                if (isMonospaced(r)) monospaced += static_cast<int>(r->text.size());
            }
        }
    // Text set in a typewriter face with spaces for alignment is a code listing or program output.
    if (2 * monospaced > characters) return "its text is monospaced (a listing)";
    if (stackedLikeAFormula(block)) return "its rows lie closer than an em (a formula)";
    // Rows with text in every column: a table has several; text that merely lines up has few.
    int fullRows = 0;
    for (const auto& row : cells)
        fullRows += std::all_of(row.begin(), row.end(), [](const Chunk* c) { return c != nullptr; }) ? 1 : 0;
    if (fullRows < kMinUnruledRows) return "too few of its rows hold text in every column";
    for (int c = 0; c < columnCount; ++c) {
        int rowsWithText = 0;
        for (std::size_t k = 0; k < block.size(); ++k) {
            const Chunk* chunk = cells[k][static_cast<std::size_t>(c)];
            if (!chunk) continue;
            ++rowsWithText;
            // A bold line in a column below a gap in it heads that column's next part: a list set
            // in columns, whose rows do not belong together.
            if (c > 0 && k > 0 && !cells[k - 1][static_cast<std::size_t>(c)] &&
                std::all_of(chunk->records.begin(), chunk->records.end(), [](const CKS_TextFontInfo* r) { return r->bold; }))
                return "a column holds headings of its own (a list set in columns)";
        }
        if (rowsWithText < kMinColumnFill * static_cast<double>(block.size())) return "a column is mostly empty";
    }
    return "";
}

bool overlapsAny(const Box& box, const std::vector<PageTable>& tables) {
    for (const PageTable& t : tables) {
        const Box other{t.columnEdges.front(), t.rowEdges.front(), t.columnEdges.back(), t.rowEdges.back()};
        if (overlaps(box, other, 0)) return true;
    }
    return false;
}

}  // namespace

PageTables detectTables(const TextRecordList& records, const std::vector<CKS_ImageInfo*>& graphics) {
    PageTables found;
    SplitStrings split;
    const std::vector<TextRow> pageRows = textRowsOf(records, split);
    if (pageRows.size() < 2) return found;
    std::vector<CKS_TextFontInfo*> turned;
    for (CKS_TextFontInfo* r : records)
        if (!isUpright(r) && !isBlank(r)) turned.push_back(r);
    const PageGraphics page = gatherGraphics(graphics);

    std::vector<Candidate> candidates;
    if (page.rules.size() <= kMaxRules) {
        std::vector<std::size_t> lone;  // horizontal rules that meet no vertical one
        for (const std::vector<std::size_t>& group : connectedRules(page.rules)) {
            std::vector<double> xs, ys;
            Box region{1e18, 1e18, -1e18, -1e18};
            for (std::size_t i : group) {
                const Rule& rule = page.rules[i];
                (rule.horizontal ? ys : xs).push_back(rule.at);
                if (rule.horizontal) {
                    region.left = std::min(region.left, rule.from);
                    region.right = std::max(region.right, rule.to);
                    region.top = std::min(region.top, rule.at);
                    region.bottom = std::max(region.bottom, rule.at);
                } else {
                    region.top = std::min(region.top, rule.from);
                    region.bottom = std::max(region.bottom, rule.to);
                    region.left = std::min(region.left, rule.at);
                    region.right = std::max(region.right, rule.at);
                }
            }
            // An inner vertical rule divides columns only where it meets text: a connector drawn
            // from a box, or a tick, divides nothing.
            xs.clear();
            for (std::size_t i : group) {
                const Rule& rule = page.rules[i];
                if (rule.horizontal) continue;
                const bool outer = rule.at - region.left <= kSamePlace || region.right - rule.at <= kSamePlace;
                if (outer || meetsText(pageRows, rule, region)) xs.push_back(rule.at);
            }
            if (xs.empty()) {
                for (std::size_t i : group) lone.push_back(i);
                continue;
            }
            const std::vector<double> columnXs = clustered(xs), rowYs = clustered(ys);
            if (rowYs.size() < 2 || region.width() <= kSamePlace || region.height() <= kSamePlace) continue;
            Candidate grid;
            grid.region = region;
            const std::vector<double> ruledColumns = withOuterEdges(columnXs, region.left, region.right);
            if (ruledColumns.size() < 3) continue;  // a box, not a grid
            grid.columnEdges = withSubColumns(rowsInside(pageRows, region), ruledColumns, region);
            grid.ruleRows = withOuterEdges(rowYs, region.top, region.bottom);
            grid.ruledColumns = true;
            // A grid whose rows are all drawn: every band between rules holds one row of text.
            grid.gridRows = columnXs.size() >= 2 && rowYs.size() >= 3;
            grid.kind = "ruled grid";
            if ((grid.columnEdges.size() - 1) * (grid.ruleRows.size() - 1) > kMaxTableCells) {
                found.notes.push_back(refusalNote(region, "ruled grid", "it has too many cells"));
                continue;
            }
            if (grid.gridRows) {
                for (std::size_t b = 0; b + 1 < grid.ruleRows.size() && grid.gridRows; ++b) {
                    const std::vector<TextRow> band =
                        rowsInside(pageRows, {region.left, grid.ruleRows[b], region.right, grid.ruleRows[b + 1]});
                    int rowsWithTwoCells = 0;
                    for (const TextRow& row : band) rowsWithTwoCells += row.chunks.size() >= 2 ? 1 : 0;
                    if (rowsWithTwoCells >= 2) grid.gridRows = false;  // rows of text inside a band: open rows
                }
            }
            candidates.push_back(std::move(grid));
        }
        // Horizontal rules of one width, one above the other, around text in columns: a table ruled
        // with horizontal lines only. Shorter rules between them (under a spanning header) join it.
        // Pieces of one rule drawn cell by cell (touching, on one line) are one rule here.
        std::sort(lone.begin(), lone.end(), [&](std::size_t a, std::size_t b) {
            const Rule& x = page.rules[a];
            const Rule& y = page.rules[b];
            return x.at < y.at || (x.at == y.at && x.from < y.from);
        });
        std::vector<Rule> lines;
        for (std::size_t index : lone) {
            const Rule& rule = page.rules[index];
            if (!lines.empty() && std::fabs(rule.at - lines.back().at) <= kSamePlace &&
                rule.from <= lines.back().to + kSamePlace)
                lines.back().to = std::max(lines.back().to, rule.to);
            else
                lines.push_back(rule);
        }
        std::sort(lines.begin(), lines.end(), [](const Rule& a, const Rule& b) { return a.at < b.at; });
        std::vector<bool> used(lines.size(), false);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (used[i]) continue;
            const Rule& top = lines[i];
            std::vector<double> full{top.at};
            std::vector<double> partial;
            std::vector<std::size_t> members{i};  // the lines that the table takes
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const Rule& r = lines[j];
                if (std::fabs(r.from - top.from) <= kSamePlace && std::fabs(r.to - top.to) <= kSamePlace) {
                    if (r.at - full.back() <= kSamePlace) {
                        members.push_back(j);
                        continue;
                    }
                    // A line of prose between two rules (a paragraph, a caption) ends the table:
                    // the next rule starts another one.
                    const std::vector<TextRow> band = rowsInside(pageRows, {top.from, full.back(), top.to, r.at});
                    if (std::any_of(band.begin(), band.end(),
                                    [](const TextRow& row) { return row.chunks.size() == 1 && isProse(row); }))
                        break;
                    if (!band.empty() &&
                        (band.front().top - full.back() > kMaxRulePaddingInEm * band.front().fontSize ||
                         r.at - band.back().bottom > kMaxRulePaddingInEm * band.back().fontSize))
                        break;
                    full.push_back(r.at);
                    members.push_back(j);
                } else if (r.from >= top.from - kSamePlace && r.to <= top.to + kSamePlace) {
                    partial.push_back(r.at);
                    members.push_back(j);
                }
            }
            if (full.size() < 2) continue;
            for (std::size_t j : members)
                if (lines[j].at <= full.back() + kSamePlace) used[j] = true;
            Candidate booktabs;
            booktabs.region = {top.from, full.front(), top.to, full.back()};
            std::vector<double> rowsY = full;
            for (double y : partial)
                if (y > full.front() && y < full.back()) rowsY.push_back(y);
            booktabs.ruleRows = clustered(rowsY);
            const std::vector<TextRow> inner = rowsInside(pageRows, booktabs.region);
            if (inner.size() < 2) continue;
            // Rules under form fields frame labels one per line: a table has rows of two cells or more.
            if (std::count_if(inner.begin(), inner.end(), [](const TextRow& row) { return row.chunks.size() >= 2; }) < 2)
                continue;
            booktabs.columnEdges = columnsFromGaps(inner, top.from, top.to);
            const int columnCount = static_cast<int>(booktabs.columnEdges.size()) - 1;
            if (columnCount < 2 || (full.size() == 2 && columnCount < kMinColumnsWithTwoRules)) continue;
            if (stackedLikeAFormula(inner)) {
                found.notes.push_back(
                    refusalNote(booktabs.region, "horizontal rules", "its rows lie closer than an em (a formula)"));
                continue;
            }
            if (proseColumns(inner, booktabs.columnEdges) >= 2) {
                found.notes.push_back(
                    refusalNote(booktabs.region, "horizontal rules", "two or more of its columns hold prose"));
                continue;
            }
            booktabs.kind = "horizontal rules";
            candidates.push_back(std::move(booktabs));
        }
    }

    // Makes a candidate a table of the page, or notes why it is none; says whether it is one.
    auto consider = [&](const Candidate& candidate) {
        std::string refusal;
        std::vector<const CKS_TextFontInfo*> text;
        std::optional<PageTable> table = buildTable(candidate, pageRows, page, turned, refusal, text);
        if (!table) {
            found.notes.push_back(refusalNote(candidate.region, candidate.kind, refusal));
            return false;
        }
        char where[160];
        std::snprintf(where, sizeof where, "table at %s (%d rows x %d columns, %s)", placeText(candidate.region).c_str(),
                      table->rowCount(), table->columnCount(), candidate.kind.c_str());
        found.notes.push_back(where);
        found.tables.push_back(std::move(*table));
        found.tableText.insert(found.tableText.end(), text.begin(), text.end());
        return true;
    };

    // The places of candidates refused: their text is not looked at again as a table without rules.
    std::vector<Box> refused;
    for (const Candidate& candidate : candidates) {
        if (overlapsAny(candidate.region, found.tables)) continue;
        if (!consider(candidate)) refused.push_back(candidate.region);
    }

    // Tables without rules: runs of rows of short cells, three or more of them in three or more
    // columns, with no leader dots and no prose.
    std::size_t start = 0;
    while (start < pageRows.size()) {
        auto tabular = [&](std::size_t k) {
            const TextRow& row = pageRows[k];
            return row.chunks.size() >= 2 && !isProse(row) && !hasLeaders(row);
        };
        if (!tabular(start)) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end + 1 < pageRows.size() && tabular(end + 1) &&
               pageRows[end + 1].baseline - pageRows[end].baseline <=
                   kMaxRowPitchInEm * std::max(pageRows[end].fontSize, pageRows[end + 1].fontSize))
            ++end;
        const std::size_t rowCount = end - start + 1;
        const Box box = textBoxOfRows(pageRows, start, end);
        const bool inRefused =
            std::any_of(refused.begin(), refused.end(), [&](const Box& r) { return overlaps(box, r, 0); });
        if (rowCount >= static_cast<std::size_t>(kMinUnruledRows) && !overlapsAny(box, found.tables) && !inRefused) {
            const std::vector<TextRow> block(pageRows.begin() + static_cast<long>(start),
                                             pageRows.begin() + static_cast<long>(end) + 1);
            Candidate unruled;
            unruled.region = {box.left - kSamePlace, box.top, box.right + kSamePlace, box.bottom};
            unruled.columnEdges = columnsFromGaps(block, unruled.region.left, unruled.region.right);
            unruled.kind = "aligned text";
            unruled.minRows = kMinUnruledRows;
            const std::string refusal = unruledRefusal(block, unruled.columnEdges);
            if (!refusal.empty() && static_cast<int>(unruled.columnEdges.size()) - 1 >= kMinUnruledColumns)
                found.notes.push_back(refusalNote(unruled.region, unruled.kind, refusal));
            if (refusal.empty()) consider(unruled);
        }
        start = end + 1;
    }
    std::sort(found.tables.begin(), found.tables.end(),
              [](const PageTable& a, const PageTable& b) { return a.rowEdges.front() < b.rowEdges.front(); });

    // A string split for a table leaves the page's text for its pieces: those in cells, and the
    // others, which the page layout takes instead of the string. Pieces of strings no table took
    // are let go.
    const std::unordered_set<const CKS_TextFontInfo*> inTables(found.tableText.begin(), found.tableText.end());
    std::unordered_set<const CKS_TextFontInfo*> splitForTables;
    for (CKS_TextFontInfo* piece : split.pieces)
        if (inTables.count(piece)) splitForTables.insert(split.originalOf.at(piece));
    for (CKS_TextFontInfo*& piece : split.pieces) {
        if (!splitForTables.count(split.originalOf.at(piece))) continue;
        found.madeRecords.push_back(piece);
        if (!inTables.count(piece)) found.piecesOutside.push_back({split.originalOf.at(piece), piece});
        piece = nullptr;  // the caller owns it now
    }
    found.tableText.insert(found.tableText.end(), splitForTables.begin(), splitForTables.end());
    return found;
}

TextRecordList recordsOutsideTables(const TextRecordList& records, const PageTables& tables) {
    const std::unordered_set<const CKS_TextFontInfo*> inCells(tables.tableText.begin(), tables.tableText.end());
    std::unordered_set<const CKS_TextFontInfo*> placedPieces;  // given the place of their string
    for (const auto& entry : tables.piecesOutside) placedPieces.insert(entry.second);
    TextRecordList outside;
    for (CKS_TextFontInfo* r : records) {
        if (placedPieces.count(r)) continue;
        if (!inCells.count(r)) {
            outside.push_back(r);
            continue;
        }
        for (const auto& [string, piece] : tables.piecesOutside)
            if (string == r) outside.push_back(piece);
    }
    return outside;
}

}  // namespace tessaly
