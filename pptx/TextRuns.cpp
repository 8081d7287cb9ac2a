#include "pptx/TextRuns.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "pptx/KSPPTXShape.h"
#include "platform/FontMetrics.h"
#include "platform/TextConvert.h"
#include "records/EastAsianText.h"

namespace tessaly::pptx {

namespace {

// Font sizes a run may be written with (ST_TextFontSize: 1 to 4000 points).
constexpr double kMinRunFontSize = 1;
constexpr double kMaxRunFontSize = 4000;
// ST_TextPoint: character spacing within 4000 points either way, in hundredths.
constexpr double kMaxSpacingHundredths = 400000;
// A run counts as drawn at its page width when the spacing brings it this close, in points on
// top of the relative tolerance (the spacing is written in whole hundredths of a point).
constexpr double kFitSlack = 0.5;
// How far a record inside a run may land from its page position before the run is split there,
// in em of the run's size (a quarter em: a word that far off still reads in place; closer
// tolerances split text set in a face of other widths at nearly every word), and never less
// than this many points.
constexpr double kAnchorToleranceInEm = 0.25;
constexpr double kMinAnchorTolerance = 0.5;
// Letter spacing that a reader notices, in em: a run that must grow more than this per letter
// and has spaces widens its spaces instead.
constexpr double kVisibleLetterSpacingInEm = 0.05;

// The size viewers draw the lower-case letters of a small-capitals run at, as capitals, in parts
// of the run's size (LibreOffice's small capitals are 80% high).
constexpr double kSmallCapitalsScale = 0.8;

// Control characters (C0, DEL, C1) that a PDF font maps some glyphs to: in a run a viewer would
// take a line feed as a line break, breaking the line's one paragraph, and a tab as a tab stop.
bool isControl(char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); }

// A record's text as a slide shows it: a tab is a space, other control characters are left out
// (they draw nothing), and so are U+FFFE and U+FFFF, which XML forbids even as characters.
std::u16string shownText(const std::u16string& text) {
    std::u16string shown;
    shown.reserve(text.size());
    for (char16_t unit : text) {
        if (unit == u'\t')
            shown += u' ';
        else if (!isControl(unit) && unit != 0xFFFE && unit != 0xFFFF)
            shown += unit;
    }
    return shown;
}

std::string slideText(const std::u16string& text) { return platform::utf16ToUtf8(shownText(text)); }

bool sameRunProperties(const CKS_TextFontInfo& a, const CKS_TextFontInfo& b) {
    return a.fontName == b.fontName && a.fontSize == b.fontSize && a.colorRed == b.colorRed &&
           a.colorGreen == b.colorGreen && a.colorBlue == b.colorBlue && a.bold == b.bold && a.italic == b.italic &&
           a.smallCaps == b.smallCaps;
}

bool isSpace(char16_t unit) { return unit == u' ' || unit == 0x00A0; }

double writtenSize(double fontSize) {
    return std::isfinite(fontSize) ? std::clamp(fontSize, kMinRunFontSize, kMaxRunFontSize) : kMinRunFontSize;
}

// The width a run covers on the page: from its first record's start to where the next run
// starts, or for the line's last run to its last record's end.
double pageSpan(const TextLine& line, size_t first, size_t next, double lineEnd) {
    const CKS_TextFontInfo& start = *line[first];
    if (next < line.size()) return line[next]->x - start.x;
    const CKS_TextFontInfo& last = *line[next - 1];
    return std::min(last.x + last.width, lineEnd) - start.x;
}

KSPPTXRun runOf(const CKS_TextFontInfo& first, const std::u16string& text) {
    KSPPTXRun run;
    run.text = slideText(text).c_str();
    run.fontSize = static_cast<float>(first.fontSize);
    run.colour = colourText(first.colorRed, first.colorGreen, first.colorBlue).c_str();
    const std::string typeface = slideText(first.fontName);
    run.latinTypeface = typeface.c_str();
    run.complexScriptTypeface = typeface.c_str();
    if (std::any_of(text.begin(), text.end(), isEastAsian)) run.eastAsianTypeface = typeface.c_str();
    run.bold = first.bold != 0;
    run.italic = first.italic != 0;
    run.smallCaps = first.smallCaps != 0;
    run.dirty = false;
    return run;
}

// Lower-case letters that small capitals draw as capitals of the same length (ASCII and Latin-1,
// without ß, whose capital is two letters).
bool isSmallCapital(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7);
}

// The run's text measured as viewers draw it: small capitals as capitals at their smaller size.
std::optional<platform::TextMeasure> measureRun(platform::FontMetrics& metrics, const KSPPTXRun& run, double size,
                                                const std::u16string& text) {
    const char* typeface = run.latinTypeface.c_str();
    if (!run.smallCaps || std::none_of(text.begin(), text.end(), isSmallCapital))
        return metrics.measure(typeface, run.bold, run.italic, size, text);
    platform::TextMeasure whole;
    whole.offsets.push_back(0);
    for (size_t from = 0; from < text.size();) {
        const bool small = isSmallCapital(text[from]);
        size_t to = from + 1;
        while (to < text.size() && isSmallCapital(text[to]) == small) ++to;
        std::u16string part = text.substr(from, to - from);
        if (small)
            for (char16_t& unit : part) unit = static_cast<char16_t>(unit - (u'a' - u'A'));
        const std::optional<platform::TextMeasure> measured =
            metrics.measure(typeface, run.bold, run.italic, small ? size * kSmallCapitalsScale : size, part);
        if (!measured) return std::nullopt;
        for (size_t k = 1; k < measured->offsets.size(); ++k)
            whole.offsets.push_back(whole.width + measured->offsets[k]);
        whole.width += measured->width;
        whole.characters += measured->characters;
        from = to;
    }
    return whole;
}

// Where a record of a run starts: its index in the run's text and its page x from the run's start.
struct Anchor {
    size_t index;
    double page;
    bool recordEnd = false;  // where a record's text ends (less exact than where the next one starts)
};

// Fits the parts of one run to their page widths. The run's text is measured once; its records'
// starts are anchors whose page positions are known. A part between two anchors gets one
// spacing (its letters spread evenly, or, when it must grow visibly and has spaces, its spaces
// widened as justified text and word spacing widen them); where that leaves an anchor off its
// page position by more than the tolerance, the part is split there and each side fitted alone.
class RunFitter {
public:
    RunFitter(const KSPPTXRun& base, const std::u16string& text, const platform::TextMeasure& natural, double size,
              std::vector<KSPPTXRun>& out)
        : base_(base), text_(text), natural_(natural), size_(size), out_(out) {}

    // Fits text[from, to) to the page span [pageFrom, pageTo]; `anchors` lie strictly inside.
    void fit(size_t from, size_t to, double pageFrom, double pageTo, const std::vector<Anchor>& anchors) {
        const Spacing spacing = chooseSpacing(from, to, pageTo - pageFrom);
        size_t worst = anchors.size();
        double worstError = std::max(kMinAnchorTolerance, kAnchorToleranceInEm * size_);
        for (size_t k = 0; k < anchors.size(); ++k) {
            const double error = std::fabs(drawnOffset(from, anchors[k].index, spacing) - (anchors[k].page - pageFrom));
            if (error > worstError) {
                worstError = error;
                worst = k;
            }
        }
        if (worst == anchors.size()) {
            emit(from, to, pageTo - pageFrom, spacing);
            return;
        }
        const Anchor split = anchors[worst];
        fit(from, split.index, pageFrom, split.page, {anchors.begin(), anchors.begin() + static_cast<long>(worst)});
        fit(split.index, to, split.page, pageTo, {anchors.begin() + static_cast<long>(worst) + 1, anchors.end()});
    }

    // Points by which a viewer may draw the parts wider than their page widths: where the spacing
    // limits could not bring them to it, and a condensed part's last spacing.
    double overflow() const { return overflow_; }

private:
    enum class Kind { none, letters, spaces };
    struct Spacing {
        Kind kind = Kind::none;
        double points = 0;  // added after each letter, or after each space
    };

    double naturalWidth(size_t from, size_t to) const { return natural_.offsets[to] - natural_.offsets[from]; }

    int characters(size_t from, size_t to) const {
        int count = 0;
        for (size_t i = from; i < to; ++i)
            if (i == from || natural_.offsets[i] > natural_.offsets[i - 1]) ++count;
        return count;
    }

    long spaces(size_t from, size_t to) const {
        return std::count_if(text_.begin() + static_cast<long>(from), text_.begin() + static_cast<long>(to), isSpace);
    }

    Spacing chooseSpacing(size_t from, size_t to, double pageWidth) const {
        const double natural = naturalWidth(from, to);
        const double difference = pageWidth - natural;
        const int count = characters(from, to);
        if (count == 0 || std::fabs(difference) <= kWidthFitTolerance * std::max(pageWidth, 0.0) + kFitSlack) return {};
        const long spaceCount = spaces(from, to);
        // Only spaces: the gap between two words or records, however wide.
        if (spaceCount == static_cast<long>(to - from))
            return {Kind::spaces, difference / static_cast<double>(spaceCount)};
        if (difference / count > kVisibleLetterSpacingInEm * size_ && spaceCount > 0)
            return {Kind::spaces, difference / static_cast<double>(spaceCount)};
        const double perLetter =
            std::clamp(difference / count, -kMaxCondensationInEm * size_, kMaxExpansionInEm * size_);
        return {Kind::letters, perLetter};
    }

    double drawnOffset(size_t from, size_t at, const Spacing& spacing) const {
        double offset = naturalWidth(from, at);
        if (spacing.kind == Kind::letters) offset += spacing.points * characters(from, at);
        if (spacing.kind == Kind::spaces) offset += spacing.points * static_cast<double>(spaces(from, at));
        return offset;
    }

    static std::optional<int> hundredths(double points) {
        const double value = std::clamp(std::round(points * 100), -kMaxSpacingHundredths, kMaxSpacingHundredths);
        if (value == 0 || std::isnan(value)) return std::nullopt;
        return static_cast<int>(value);
    }

    void emit(size_t from, size_t to, double pageWidth, const Spacing& spacing) {
        const std::u16string part = text_.substr(from, to - from);
        KSPPTXRun run = base_;
        run.text = slideText(part).c_str();
        if (spacing.kind == Kind::spaces) {
            // Words as they are, each space widened.
            size_t start = 0;
            while (start < part.size()) {
                const bool blank = isSpace(part[start]);
                size_t end = start;
                while (end < part.size() && isSpace(part[end]) == blank) ++end;
                KSPPTXRun piece = base_;
                piece.text = slideText(part.substr(start, end - start)).c_str();
                if (blank) piece.characterSpacing = hundredths(spacing.points);
                out_.push_back(std::move(piece));
                start = end;
            }
        } else {
            if (spacing.kind == Kind::letters) run.characterSpacing = hundredths(spacing.points);
            out_.push_back(std::move(run));
        }
        const double drawn = drawnOffset(from, to, spacing);
        if (drawn - pageWidth > kWidthFitTolerance * std::max(pageWidth, 0.0) + kFitSlack)
            overflow_ += drawn - pageWidth;
        // LibreOffice leaves out a negative spacing after the last character of a run (measured: a
        // one-letter run is not condensed at all), so it may draw the part that much wider.
        if (spacing.points < 0) overflow_ -= spacing.points;
    }

    const KSPPTXRun& base_;
    const std::u16string& text_;
    const platform::TextMeasure& natural_;
    double size_;
    std::vector<KSPPTXRun>& out_;
    double overflow_ = 0;
};

// Appends the run of records [first, next) of the line, fitted to its page width where its
// typeface has metrics. Returns by how many points it will be drawn wider than on the page, or
// nothing when its width is not known.
std::optional<double> appendFitted(std::vector<KSPPTXRun>& runs, const TextLine& line, size_t first, size_t next,
                                   const std::u16string& text, double lineEnd, platform::FontMetrics* metrics) {
    KSPPTXRun run = runOf(*line[first], text);
    const double size = writtenSize(run.fontSize);
    const std::u16string& shown = text;  // already as shown (buildLineRuns)
    const std::optional<platform::TextMeasure> natural =
        metrics ? measureRun(*metrics, run, size, shown) : std::nullopt;
    if (!natural) {
        runs.push_back(std::move(run));
        return std::nullopt;
    }
    run.kernedAtAllSizes = true;
    // Anchors: where each record starts, and where its own text ends. A record's width covers its
    // text as shown; a space that the layout appended to separate it from the next word lies
    // beyond, so the end is before the trailing spaces when that matches the width better.
    std::vector<Anchor> anchors;
    const auto& at = natural->offsets;
    size_t index = 0;
    for (size_t r = first; r < next; ++r) {
        const CKS_TextFontInfo& record = *line[r];
        const double start = record.x - line[first]->x;
        if (r > first && index > 0 && index < text.size()) anchors.push_back({index, start});
        const size_t end = index + shownText(record.text).size();
        size_t trimmed = end;
        while (trimmed > index && isSpace(shown[trimmed - 1])) --trimmed;
        const size_t ending =
            std::fabs(at[trimmed] - at[index] - record.width) < std::fabs(at[end] - at[index] - record.width) ? trimmed
                                                                                                              : end;
        if (r + 1 < next && ending > index && ending < text.size() && std::isfinite(record.width))
            anchors.push_back({ending, start + record.width, true});
        index = end;
    }
    // In text order; where a record's end coincides with the next one's start, the start stays.
    std::stable_sort(anchors.begin(), anchors.end(), [](const Anchor& a, const Anchor& b) {
        return a.index != b.index ? a.index < b.index : (!a.recordEnd && b.recordEnd);
    });
    anchors.erase(std::unique(anchors.begin(), anchors.end(),
                              [](const Anchor& a, const Anchor& b) { return a.index == b.index; }),
                  anchors.end());
    RunFitter fitter(run, shown, *natural, size, runs);
    fitter.fit(0, text.size(), 0, pageSpan(line, first, next, lineEnd), anchors);
    return fitter.overflow();
}

}  // namespace

LineRuns buildLineRuns(const TextLine& line, platform::FontMetrics* metrics, double lineEnd,
                       const RecordLinks& linkOf) {
    auto linkOfRecord = [&](const CKS_TextFontInfo& record) -> const Hyperlink* {
        return linkOf ? linkOf(record) : nullptr;
    };
    LineRuns result;
    const PageLine page = pageLineOf(line);
    std::u16string lineText;
    for (const CKS_TextFontInfo* record : line) lineText += record->text;
    size_t i = 0;
    while (i < line.size()) {
        const CKS_TextFontInfo& first = *line[i];
        std::u16string text = shownText(first.text);
        size_t next = i + 1;
        const Hyperlink* link = linkOfRecord(first);
        while (next < line.size() && sameRunProperties(first, *line[next]) && linkOfRecord(*line[next]) == link)
            text += shownText(line[next++]->text);
        if (text.empty()) {  // only control characters: nothing to show
            i = next;
            continue;
        }
        const size_t firstRun = result.runs.size();
        const std::optional<double> overflow = appendFitted(result.runs, line, i, next, text, lineEnd, metrics);
        if (link)
            for (size_t k = firstRun; k < result.runs.size(); ++k) result.runs[k].link = *link;
        if (!overflow) {
            const double span = pageSpan(line, i, next, lineEnd);
            result.unmeasuredWidth += std::max(0.0, std::isfinite(span) ? span : 0.0);
        } else {
            result.overflow += *overflow;
        }
        i = next;
    }
    result.widthMargin = result.overflow + kUnmeasuredWidthMargin * result.unmeasuredWidth +
                         kEastAsianLatinGapInEm * page.largestFontSize * eastAsianLatinBoundaries(lineText);
    return result;
}

KSPPTXRun gapRun(const KSPPTXRun& like, double gap, platform::FontMetrics* metrics) {
    constexpr double kSpaceInEmEstimate = 0.25;  // a space's width where the typeface has no metrics here
    KSPPTXRun run = like;
    run.text = " ";
    const double size = writtenSize(like.fontSize);
    const std::optional<platform::TextMeasure> natural =
        metrics ? metrics->measure(like.latinTypeface.c_str(), like.bold, like.italic, size, u" ") : std::nullopt;
    run.kernedAtAllSizes = natural.has_value();
    const double space = natural ? natural->width : kSpaceInEmEstimate * size;
    const double spacing =
        std::clamp(std::round((std::max(0.0, gap) - space) * 100), -kMaxSpacingHundredths, kMaxSpacingHundredths);
    run.characterSpacing.reset();
    if (spacing != 0) run.characterSpacing = static_cast<int>(spacing);
    return run;
}

std::vector<KSPPTXRun> buildRuns(const TextLine& line) {
    return buildLineRuns(line, nullptr, std::numeric_limits<double>::infinity()).runs;
}

PageLine pageLineOf(const TextLine& line) {
    PageLine page;
    const CKS_TextFontInfo& head = *line.front();
    page.lineSpacing = std::fabs(head.lineBottom - head.lineTop);
    page.baseline = head.baseline;
    double widest = -1;
    for (const CKS_TextFontInfo* record : line) {
        double width = 0;
        for (const CKS_TextFontInfo* other : line)
            if (other->baseline == record->baseline) width += std::max(0.0, other->width);
        if (width > widest) {
            widest = width;
            page.baseline = record->baseline;
        }
        page.largestFontSize = std::max(page.largestFontSize, writtenSize(record->fontSize));
    }
    return page;
}

}  // namespace tessaly::pptx
