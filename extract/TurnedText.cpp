#include "extract/TurnedText.h"
#include "records/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly {

namespace {

// Records whose directions differ by less than this many degrees run the same way.
constexpr double kSameDirectionDegrees = 0.5;
// Records of one line: their baselines lie within this many font sizes of the line's first one
// (sub- and superscripts included; the next line lies a whole line height away).
constexpr double kSameBaselineInEm = 0.3;
// A gap along the text wider than this many font sizes starts another line: labels set apart on
// one axis are separate texts.
constexpr double kLineBreakGapInEm = 4.0;
// Lines whose baselines lie further apart than this many font sizes start another block.
constexpr double kBlockSpacingInEm = 2.0;
// The glyph extents a frame record gets above and below its baseline, in font sizes (a record
// keeps only its total height on the page, and across the text its page box is not its frame box).
constexpr double kFrameAscentInEm = 0.8;
constexpr double kFrameDescentInEm = 0.2;
// A record drawn again by a later one of the same text less than half its advance along the text
// and less than this many font sizes across it is a shadow or fake bold copy.
constexpr double kCopyShiftInEm = 0.2;
constexpr double kCopyShiftInAdvances = 0.5;

bool isTurned(const CKS_TextFontInfo* record) { return record->rotation > 0 || record->mirrored == 1; }

bool hasVisibleText(const CKS_TextFontInfo* record) {
    return record->text.find_first_not_of(u' ') != std::u16string::npos;
}

double angleBetween(double a, double b) {
    const double difference = std::fabs(a - b);
    return std::min(difference, kFullTurnDegrees - difference);
}

// A turned record in the frame of its direction.
struct Placed {
    const CKS_TextFontInfo* record;
    double along;   // x in the frame: along the text
    double across;  // y in the frame: across the text, downward as the text reads
};

struct Direction {
    double rotation;
    bool mirrored;
    double originX, originY;
    double dx, dy;  // unit vector along the text
    double nx, ny;  // unit vector across it
    std::vector<Placed> placed;
};

double sizeOf(const Placed& p) { return std::max(p.record->fontSize, 1e-3); }

// Drops the records that a later record of the same text repeats almost on top of them.
std::vector<Placed> withoutCopies(const std::vector<Placed>& placed) {
    std::vector<Placed> kept;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        const bool copied = std::any_of(placed.begin() + static_cast<long>(i) + 1, placed.end(), [&](const Placed& q) {
            return q.record->text == p.record->text &&
                   std::fabs(q.along - p.along) < kCopyShiftInAdvances * std::max(p.record->advance, 0.0) &&
                   std::fabs(q.across - p.across) < kCopyShiftInEm * sizeOf(p);
        });
        if (!copied) kept.push_back(p);
    }
    return kept;
}

// Lines of placed records: by baseline, then along the text, split at wide gaps.
std::vector<std::vector<Placed>> linesOf(std::vector<Placed> placed) {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.across < b.across; });
    std::vector<std::vector<Placed>> bands;
    for (const Placed& p : placed) {
        if (bands.empty() ||
            std::fabs(p.across - bands.back().front().across) >= kSameBaselineInEm * sizeOf(bands.back().front()))
            bands.emplace_back();
        bands.back().push_back(p);
    }
    std::vector<std::vector<Placed>> lines;
    for (std::vector<Placed>& band : bands) {
        std::stable_sort(band.begin(), band.end(), [](const Placed& a, const Placed& b) { return a.along < b.along; });
        lines.emplace_back();
        for (size_t i = 0; i < band.size(); ++i) {
            if (i > 0) {
                const Placed& previous = band[i - 1];
                const double gap = band[i].along - previous.along - std::max(previous.record->advance, 0.0);
                if (gap > kLineBreakGapInEm * std::max(sizeOf(previous), sizeOf(band[i]))) lines.emplace_back();
            }
            lines.back().push_back(band[i]);
        }
    }
    return lines;
}

double lineStart(const std::vector<Placed>& line) { return line.front().along; }
double lineEnd(const std::vector<Placed>& line) {
    const Placed& last = line.back();
    return last.along + std::max(last.record->advance, 0.0);
}
double lineSize(const std::vector<Placed>& line) {
    double size = 0;
    for (const Placed& p : line) size = std::max(size, sizeOf(p));
    return size;
}

// A copy of the record in the frame, upright, on the line's baseline.
CKS_TextFontInfo* frameRecord(const Placed& p, double baseline) {
    auto* record = new CKS_TextFontInfo(*p.record);
    const double size = record->fontSize;
    record->x = p.along;
    record->baseline = baseline;
    record->width = std::max(p.record->advance, 0.0);
    record->emTop = baseline - size;
    record->top = baseline - kFrameAscentInEm * size;
    record->bottom = record->emBottom = baseline + kFrameDescentInEm * size;
    record->height = (kFrameAscentInEm + kFrameDescentInEm) * size;
    record->rotation = 0;
    record->mirrored = 0;
    record->pageWidth = 0;  // the frame has no page edges
    record->pageHeight = 0;
    record->sectionStart = 0;
    record->columnCount = 1;
    return record;
}

TurnedTextBlock blockOf(const Direction& direction, const std::vector<std::vector<Placed>>& lines) {
    TurnedTextBlock block;
    block.rotation = direction.rotation;
    block.mirrored = direction.mirrored;
    block.originX = direction.originX;
    block.originY = direction.originY;
    block.xAxisX = direction.dx;
    block.xAxisY = direction.dy;
    block.yAxisX = direction.nx;
    block.yAxisY = direction.ny;
    for (const std::vector<Placed>& placedLine : lines) {
        auto line = std::make_unique<TextLine>();
        const double baseline = placedLine.front().across;
        double summedWidth = 0;
        for (const Placed& p : placedLine) {
            CKS_TextFontInfo* record = frameRecord(p, baseline);
            block.records.list.push_back(record);
            line->push_back(record);
            summedWidth += record->width;
        }
        line->front()->lineWidth = summedWidth;
        block.lines.push_back(std::move(line));
    }
    measureLines(block.lines);
    separateWords(block.lines);
    insertGapFillers(block.lines, block.records.list);
    for (const auto& line : block.lines) block.column.push_back(line.get());
    return block;
}

}  // namespace

std::vector<TurnedTextBlock> layoutTurnedText(const TextRecordList& records) {
    std::vector<Direction> directions;
    for (const CKS_TextFontInfo* record : records) {
        if (!isTurned(record) || !hasVisibleText(record)) continue;
        if (!std::isfinite(record->startX) || !std::isfinite(record->startY) || !std::isfinite(record->rotation))
            continue;
        auto found = std::find_if(directions.begin(), directions.end(), [&](const Direction& d) {
            return d.mirrored == (record->mirrored == 1) &&
                   angleBetween(d.rotation, record->rotation) < kSameDirectionDegrees;
        });
        if (found == directions.end()) {
            const double radians = radiansFromDegrees(record->rotation);
            const double dx = std::cos(radians), dy = std::sin(radians);
            directions.push_back(
                {record->rotation, record->mirrored == 1, record->startX, record->startY, dx, dy, -dy, dx, {}});
            found = directions.end() - 1;
        }
        const double ox = record->startX - found->originX, oy = record->startY - found->originY;
        found->placed.push_back({record, ox * found->dx + oy * found->dy, ox * found->nx + oy * found->ny});
    }

    std::vector<TurnedTextBlock> blocks;
    for (const Direction& direction : directions) {
        // Each line joins the first block whose last line lies close above it and overlaps it
        // along the text; lines come top to bottom, so a block's lines stay in order.
        std::vector<std::vector<std::vector<Placed>>> groups;
        for (const std::vector<Placed>& line : linesOf(withoutCopies(direction.placed))) {
            auto joined =
                std::find_if(groups.begin(), groups.end(), [&](const std::vector<std::vector<Placed>>& group) {
                    const std::vector<Placed>& previous = group.back();
                    const bool close = line.front().across - previous.front().across <=
                                       kBlockSpacingInEm * std::max(lineSize(previous), lineSize(line));
                    const bool overlapping =
                        lineStart(line) <= lineEnd(previous) && lineStart(previous) <= lineEnd(line);
                    return close && overlapping;
                });
            if (joined == groups.end())
                groups.push_back({line});
            else
                joined->push_back(line);
        }
        for (const auto& group : groups) blocks.push_back(blockOf(direction, group));
    }
    return blocks;
}

}  // namespace tessaly
