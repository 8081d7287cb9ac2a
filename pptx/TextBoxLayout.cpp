/*
 * Turns page positions into the spacings, widths and box sizes a slide viewer needs to reproduce
 * them. Vertical placement works in whole hundredths of a point and carries a running cursor from
 * one paragraph to the next, so lines must come in drawing order. Run fitting and the box's frame
 * and height are separate calculations in floating-point points, and no function here keeps state
 * between calls.
 */
#include "pptx/TextBoxLayout.h"

#include <algorithm>
#include <cmath>

namespace tessaly::pptx {

namespace {

constexpr double kHundredths = 100;
constexpr long long kMaxSpacingHundredths = 158400;  // ST_TextSpacingPoint: 1584 points
constexpr long long kMaxCharacterSpacing = 400000;   // ST_TextPoint: 4000 points either way

long long toHundredths(double points) {
    // The cast below is undefined for NaN or values beyond long long, hence this test and the
    // clamp.
    if (!std::isfinite(points)) return 0;
    const double value = std::round(points * kHundredths);
    return static_cast<long long>(std::clamp(value, -1e15, 1e15));
}

long long viewerDescent(double largestFontSize) {
    return toHundredths(kViewerDescentInEm * std::max(0.0, largestFontSize));
}

}  // namespace

std::vector<ParagraphSpacing> placeParagraphs(double boxTop, const std::vector<PageLine>& lines) {
    std::vector<ParagraphSpacing> spacings;
    spacings.reserve(lines.size());
    // Everything in whole hundredths of a point, so the cursor is exactly where the viewer's sum
    // of the written values puts it.
    long long cursor = toHundredths(boxTop);
    for (size_t k = 0; k < lines.size(); ++k) {
        const PageLine& line = lines[k];
        long long lineSpacing = std::clamp(toHundredths(std::fabs(line.lineSpacing)), 0LL, kMaxSpacingHundredths);
        long long spaceBefore = 0;
        // Distance from the line box's top to where the baseline must land.
        const long long wanted = toHundredths(line.baseline) - cursor;
        // With a 12 point line, a 10 point font and wanted at 1600, reach is 1200 - 200 = 1000, so
        // the 600 missing becomes space before.
        const long long reach = lineSpacing - viewerDescent(line.largestFontSize);
        const long long missing = wanted - reach;
        if (k == 0 || missing < 0) {
            const long long least = toHundredths(kMinLineSpacingInEm * std::max(0.0, line.largestFontSize));
            // The inner min keeps the lower bound from passing the upper one, which std::clamp
            // does not allow.
            lineSpacing =
                std::clamp(lineSpacing + missing, std::min(least, kMaxSpacingHundredths), kMaxSpacingHundredths);
        } else {
            spaceBefore = std::min(missing, kMaxSpacingHundredths);
        }
        // Advancing by the clamped values lets the next line make up for a baseline that missed
        // its place.
        cursor += spaceBefore + lineSpacing;
        spacings.push_back({static_cast<int>(lineSpacing), static_cast<int>(spaceBefore)});
    }
    return spacings;
}

std::vector<double> viewerBaselines(double boxTop, const std::vector<ParagraphSpacing>& spacings,
                                    const std::vector<double>& largestFontSizes) {
    std::vector<double> baselines;
    long long cursor = toHundredths(boxTop);
    for (size_t k = 0; k < spacings.size(); ++k) {
        // The first paragraph's space before is skipped, as viewers ignore it.
        if (k > 0) cursor += spacings[k].spaceBefore;
        const double size = k < largestFontSizes.size() ? largestFontSizes[k] : 0;
        baselines.push_back(static_cast<double>(cursor + spacings[k].lineSpacing - viewerDescent(size)) / kHundredths);
        cursor += spacings[k].lineSpacing;
    }
    return baselines;
}

std::optional<int> fittedCharacterSpacing(double naturalWidth, int characters, double pageWidth, double fontSize) {
    if (characters <= 0 || !std::isfinite(naturalWidth) || !std::isfinite(pageWidth) || !std::isfinite(fontSize))
        return std::nullopt;
    if (naturalWidth <= 0 || pageWidth <= 0 || fontSize <= 0) return std::nullopt;
    if (std::fabs(naturalWidth - pageWidth) <= kWidthFitTolerance * pageWidth) return std::nullopt;
    // 100 points natural against 95 on the page over 10 characters gives -0.5 points each, written
    // as -50.
    double perCharacter = (pageWidth - naturalWidth) / characters;
    perCharacter = std::clamp(perCharacter, -kMaxCondensationInEm * fontSize, kMaxExpansionInEm * fontSize);
    const long long spacing = std::clamp(toHundredths(perCharacter), -kMaxCharacterSpacing, kMaxCharacterSpacing);
    if (spacing == 0) return std::nullopt;
    return static_cast<int>(spacing);
}

TextBoxFrame textBoxFrame(double left, double right, double pageWidth, double neededRight) {
    TextBoxFrame frame;
    frame.x = left;
    const double textWidth = std::max(0.0, right - left);
    double slack = kTextBoxExtraWidth;
    if (pageWidth > 0) slack = std::clamp(pageWidth - right, 0.0, kTextBoxExtraWidth);
    // With right at 500 on a 540 point page, slack is 40: a neededRight of 530 keeps wrapping (540
    // >= 532), 539 turns it off.
    if (std::isfinite(neededRight) && right + slack >= std::max(neededRight, right) + kMinimumWrapSlack) {
        frame.width = textWidth + slack;
    } else {
        // Text that runs past the page's edge (the page clips it) is drawn past the box's edge too.
        frame.width = pageWidth > 0 ? std::clamp(pageWidth - left, 0.0, textWidth) : textWidth;
        frame.noWrap = true;
    }
    return frame;
}

double textBoxHeight(double top, double bottom, double pageHeight) {
    const double textHeight = std::max(0.0, bottom - top);
    double height = textHeight + kTextBoxExtraHeight;
    // Lines from 500 to 538 on a 540 point page get height 40 instead of 43.
    if (pageHeight > 0 && top + height > pageHeight) height = std::max(textHeight, pageHeight - top);
    return height;
}

}  // namespace tessaly::pptx
