#include "extract/TextRecordBuilder.h"

#include <algorithm>
#include <cmath>

#include "extract/FontMapping.h"
#include "extract/TexFontNames.h"

namespace tessaly {

namespace {

constexpr std::uint32_t kLigatureFi = 0xFB01;
constexpr std::uint32_t kLastBmpValue = 0xFFFF;
constexpr std::uint32_t kLastUnicodeValue = 0x10FFFF;
constexpr std::uint32_t kFirstSurrogate = 0xD800;
constexpr std::uint32_t kLastSurrogate = 0xDFFF;
constexpr char16_t kCarriageReturn = u'\r';

constexpr int kColorShift = 16;                  // core colour components are 16.16 fixed point
constexpr std::int64_t kColorRounding = 0x8000;  // one half in 16.16
constexpr int kMaxColorByte = 255;


// Producers mark some control strings with a leading zero byte followed by 0x80-0x8F; they draw
// nothing readable.
bool isMarkerString(const std::string& bytes) {
    if (bytes.size() < 2 || bytes[0] != '\0') return false;
    const auto second = static_cast<unsigned char>(bytes[1]);
    return second >= 0x80 && second <= 0x8F;
}

// Single bytes that stand for a space in the fonts that draw them: a carriage return and a few
// punctuation codes that such fonts map to nothing (or to the punctuation itself, for '!' and '$').
bool becomesSpace(const std::string& bytes, const std::u16string& text) {
    if (bytes.size() != 1) return false;
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (text.empty()) return byte == 0x0D || byte == 0x21 || byte == 0x22 || byte == 0x24 || byte == 0x25;
    return (byte == 0x21 && text == u"!") || (byte == 0x24 && text == u"$");
}

// Rounds to single precision and back. Kept out of line: GCC 12 at -O2 vectorises stores of
// such values and can then store the unrounded double instead (seen with two fields taking the
// same rounded value).
[[gnu::noinline]] double toFloat(double value) { return static_cast<float>(value); }

PlanePoint roundedToFloat(PlanePoint p) { return {toFloat(p.x), toFloat(p.y)}; }

// Text placed wholly outside the page (producers park hidden overlay text there) cannot be seen
// and does not belong on the slide.
bool liesOffThePage(const CKS_TextFontInfo& r) {
    const double left = std::min(r.x, r.x + r.width), right = std::max(r.x, r.x + r.width);
    const double top = std::min({r.top, r.emTop, r.baseline}), bottom = std::max({r.bottom, r.baseline});
    return right < 0 || left > r.pageWidth || bottom < 0 || top > r.pageHeight;
}

}  // namespace

void WordBox::add(double x0, double y0, double x1, double y1) {
    const double minX = std::min(x0, x1), maxX = std::max(x0, x1);
    const double minY = std::min(y0, y1), maxY = std::max(y0, y1);
    if (empty) {
        left = minX;
        right = maxX;
        top = minY;
        bottom = maxY;
        empty = false;
        return;
    }
    left = std::min(left, minX);
    right = std::max(right, maxX);
    top = std::min(top, minY);
    bottom = std::max(bottom, maxY);
}

void appendDecodedCharacter(std::u16string& text, const std::uint32_t* unicode, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t value = unicode[i];
        if (value == kLigatureFi) {
            text += u"fi";
        } else if (value > kLastUnicodeValue || (value >= kFirstSurrogate && value <= kLastSurrogate)) {
            continue;
        } else if (value > kLastBmpValue) {
            const std::uint32_t offset = value - 0x10000;
            text += static_cast<char16_t>(0xD800 + (offset >> 10));
            text += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        } else {
            text += static_cast<char16_t>(value);
        }
    }
}

int colorByte(int component) {
    const std::int64_t value = (static_cast<std::int64_t>(component) * kMaxColorByte + kColorRounding) >> kColorShift;
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, kMaxColorByte));
}

TextDirection textDirection(const AffineMatrix& textMatrix, const AffineMatrix& ctm) {
    const AffineMatrix m = compose(textMatrix, ctm);
    const PlanePoint p0 = roundedToFloat(applyToPoint(m, 0, 0));
    const PlanePoint p1 = roundedToFloat(applyToPoint(m, 1, 0));
    const PlanePoint p2 = roundedToFloat(applyToPoint(m, 1, 1));
    TextDirection direction;
    direction.rotation = degreesFromRadians(std::atan2(p1.y - p0.y, p1.x - p0.x));
    if (direction.rotation < 0) direction.rotation += kFullTurnDegrees;
    if (direction.rotation >= kFullTurnDegrees) direction.rotation -= kFullTurnDegrees;
    if (direction.rotation == 0) direction.rotation = 0;  // no negative zero
    direction.mirrored = (p2.y - p1.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p2.x - p1.x) > 0;
    return direction;
}

CKS_TextFontInfo* buildTextRecord(const StringCapture& capture, const ShownStringState& state) {
    if (isMarkerString(capture.bytes)) return nullptr;
    std::u16string text = capture.text;
    if (becomesSpace(capture.bytes, text)) text.assign(1, u' ');
    if (text.size() == 1 && text[0] == kCarriageReturn) return nullptr;

    // Geometry in user space. The vertical extents hang off the text position after the string,
    // scaled by the font size and the text matrix's vertical scale.
    const double emScale = state.fontSize * state.textMatrix[3];
    const double userX = capture.startX;
    const double userBaseline = capture.startY;
    const double userEmTop = capture.endY + emScale;
    const double userTop = capture.endY + state.ascent * emScale;
    const double userBottom = capture.endY + state.descent * emScale;

    auto* record = new CKS_TextFontInfo();
    record->text = std::move(text);
    record->colorRed = state.red;
    record->colorGreen = state.green;
    record->colorBlue = state.blue;
    record->fontSize = state.transformedFontSize;
    record->height = state.transformedFontSize * (std::fabs(state.descent) + std::fabs(state.ascent));
    record->pageWidth = state.pageWidth;
    record->pageHeight = state.pageHeight;
    record->ctm = state.ctm;
    record->textMatrix = state.textMatrix;

    record->bold = state.forceBold ? 1 : 0;
    record->italic = state.italic ? 1 : 0;
    const NormalizedFontName normalized =
        normalizeFontName(decodeFontNameBytes(state.fontName, state.fontTraits.collection));
    if (normalized.boldFromName) record->bold = 1;
    if (normalized.italicFromName) record->italic = 1;
    const FontNameStyleWords words = styleWordsOf(normalized.name);
    if (words.bold) record->bold = 1;
    if (words.italic) record->italic = 1;
    FontTraits traits = state.fontTraits;
    // TeX fonts give their weight and shape as a code in the name ("SFBX1095", "cmti10"), and
    // whether they are sans serif or typewriter faces, which their descriptors seldom say.
    const std::optional<TexFontStyle> tex = texFontStyle(normalized.name);
    if (tex) {
        if (tex->bold) record->bold = 1;
        if (tex->italic) record->italic = 1;
        if (tex->smallCaps) record->smallCaps = 1;
        traits.serif = !tex->sans && !tex->typewriter;
        traits.fixedPitch = tex->typewriter;
    } else if (state.heavyWeight) {
        record->bold = 1;  // the descriptor's weight, for names that do not spell it
    }
    // The mapped name may still be a PostScript name no viewer has; the slide names a family
    // that viewers have.
    record->fontName = resolveViewerFamily(mapFontFamily(normalized.name), traits, record->text);
    record->fixedPitch = traits.fixedPitch || isFixedPitchFamily(record->fontName) ? 1 : 0;

    // Device space: every value through the CTM, each y with the start point's x, stored in
    // single precision.
    const AffineMatrix& m = state.ctm;
    auto deviceY = [&](double userY) { return toFloat(m[1] * userX + m[3] * userY + m[5]); };
    record->x = toFloat(m[0] * userX + m[2] * userBaseline + m[4]);
    record->baseline = deviceY(userBaseline);
    record->emTop = deviceY(userEmTop);
    record->top = deviceY(userTop);
    record->bottom = record->emBottom = deviceY(userBottom);
    record->width = toFloat(capture.advance * m[0]);
    record->startX = record->x;
    record->startY = record->baseline;
    record->advance = std::hypot(capture.deviceAdvanceX, capture.deviceAdvanceY);

    const TextDirection direction = textDirection(state.textMatrix, state.ctm);
    record->rotation = direction.rotation;
    record->mirrored = direction.mirrored ? 1 : 0;

    // Text whose advance does not run along the device x axis (a page turned by its own rotation,
    // text drawn right to left) takes its box from the glyphs instead.
    const WordBox& box = capture.wordBox;
    if (record->width <= 0) {
        record->x = box.left;
        record->top = record->emTop = box.top;
        record->bottom = record->emBottom = box.bottom;
        record->width = box.right - box.left;
        record->height = box.bottom - box.top;
    }
    // Where each character starts along the advance, for text measured by it.
    if (record->width > 0 && m[0] > 0 && record->rotation == 0 && !record->mirrored && record->text == capture.text &&
        capture.unitAdvances.size() == record->text.size()) {
        record->characterStarts.reserve(record->text.size() + 1);
        double advanced = capture.leadingAdvance;
        for (const double unitAdvance : capture.unitAdvances) {
            record->characterStarts.push_back(toFloat(record->x + advanced * m[0]));
            advanced += unitAdvance;
        }
        record->characterStarts.push_back(toFloat(record->x + advanced * m[0]));
    }
    if ((record->width <= 0 && box.isPoint()) || liesOffThePage(*record)) {
        record->release();
        return nullptr;
    }
    return record;
}

}  // namespace tessaly
