#include "extract/TextCollector.h"

#include <cmath>

#include "GfxFont.h"
#include "GfxState.h"
#include "extract/PatternCells.h"
#include "extract/TexGlyphNames.h"
#include "goo/GooString.h"

namespace tessaly {

namespace {

constexpr bool kPhysicalLayout = false;
constexpr double kFixedPitch = 0;
constexpr bool kRawOrder = false;
constexpr bool kAppend = false;

// The core's stand-ins when a font gives no metrics (fractions of the em).
constexpr double kDefaultAscent = 0.95;
constexpr double kDefaultDescent = -0.35;

constexpr CharCode kSpaceCode = 0x20;

// The characters that end a word in the core's text page: Unicode white space.
bool isUnicodeWhiteSpace(Unicode u) {
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0x85 || u == 0xA0 || u == 0x1680 ||
           (u >= 0x2000 && u <= 0x200A) || u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

// Direction in which the glyphs of a font advance on the device, in quarter turns as the core's
// text page counts them: 0 left to right, 1 top to bottom, 2 right to left, 3 bottom to top.
int quarterTurns(const GfxState* state) {
    double m[4];
    state->getFontTransMat(&m[0], &m[1], &m[2], &m[3]);
    const std::shared_ptr<GfxFont>& font = state->getFont();
    if (font && font->getType() == fontType3) {
        const double* fm = font->getFontMatrix();
        const double t[4] = {fm[0] * m[0] + fm[1] * m[2], fm[0] * m[1] + fm[1] * m[3], fm[2] * m[0] + fm[3] * m[2],
                             fm[2] * m[1] + fm[3] * m[3]};
        for (int i = 0; i < 4; ++i) m[i] = t[i];
    }
    int turns;
    if (std::fabs(m[0] * m[3]) > std::fabs(m[1] * m[2]))
        turns = (m[0] > 0 || m[3] < 0) ? 0 : 2;
    else
        turns = (m[2] > 0) ? 1 : 3;
    if (font && font->getWMode()) turns = (turns + 1) & 3;  // vertical writing turns the lines
    return turns;
}

double fontAscent(const GfxState* state) {
    const std::shared_ptr<GfxFont>& font = state->getFont();
    return font ? font->getAscent() : kDefaultAscent;
}

double fontDescent(const GfxState* state) {
    const std::shared_ptr<GfxFont>& font = state->getFont();
    return font ? font->getDescent() : kDefaultDescent;
}

// The core's text page files its words by baseline in an array with one slot for every 4 points
// between the lowest and the highest baseline of the page, so text spread over a huge page (a
// billion points) would make it allocate gigabytes. A character farther than this from the page's
// origin is not handed to it; the text page's words are never read (the records are built from
// the callbacks), and the core itself drops every character off the page. 1e6 points is 70 times
// the largest page the PDF format provides for (14400 points).
constexpr double kTextPageReach = 1e6;

bool withinTextPageReach(const GfxState* state, double x, double y) {
    double deviceX = 0, deviceY = 0;
    state->transform(x, y, &deviceX, &deviceY);
    return std::fabs(deviceX) <= kTextPageReach && std::fabs(deviceY) <= kTextPageReach;
}

AffineMatrix toMatrix(const double* values) {
    AffineMatrix m;
    for (int i = 0; i < 6; ++i) m[i] = values[i];
    return m;
}

}  // namespace

TextCollector::TextCollector() : TextOutputDev(nullptr, kPhysicalLayout, kFixedPitch, kRawOrder, kAppend) {}

TextCollector::~TextCollector() { Clear(); }

void TextCollector::startPage(int pageNum, GfxState* state, XRef* xref) {
    TextOutputDev::startPage(pageNum, state, xref);
    workBudget_.startPage();
    leftOut_.clear();
    inString_ = false;
}

void TextCollector::endPage() {
    TextOutputDev::endPage();
    joinNegationSlashes(records_);
    glyphRules_.reset();  // no font is held past its page
    if (!workBudget_.spent()) return;
    try {
        leftOut_.push_back("the rest of the page's text: " + workBudget_.reason());
    } catch (...) {
        // Memory too short for the reason: the rest of the page is left out all the same.
    }
}

void TextCollector::beginForm(Ref) {
    // Every form drawn counts, however often the same form is drawn: the core expands each time.
    workBudget_.take(PageWork::FormsDrawn);
}

void TextCollector::beginString(GfxState* state, const GooString* s) {
    TextOutputDev::beginString(state, s);
    inString_ = false;
    if (!workBudget_.take(PageWork::TextStrings)) return;
    capture_ = StringCapture();
    if (s) capture_.bytes.assign(s->c_str(), static_cast<std::size_t>(s->getLength()));
    double riseX = 0, riseY = 0;
    state->textTransformDelta(0, state->getRise(), &riseX, &riseY);
    capture_.startX = state->getCurX() + riseX;
    capture_.startY = state->getCurY() + riseY;
    // The strings of a font that draws pictures are drawn by the drawing device, not written.
    inString_ = !glyphRules(state).drawsPictures();
}

const FontGlyphRules& TextCollector::glyphRules(GfxState* state) {
    const std::shared_ptr<GfxFont>& font = state->getFont();
    if (!glyphRules_ || glyphRules_->font() != font) glyphRules_.emplace(font);
    return *glyphRules_;
}

void TextCollector::drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                             CharCode code, int nBytes, const Unicode* u, int uLen) {
    // Past the budget no character reaches the core's text page (about 60 bytes each) or a record.
    if (!workBudget_.take(PageWork::TextCharacters)) return;
    if (withinTextPageReach(state, x, y))
        TextOutputDev::drawChar(state, x, y, dx, dy, originX, originY, code, nBytes, u, uLen);
    if (!inString_) return;
    capture_.advance += std::fabs(dx);
    double deviceDx = 0, deviceDy = 0;
    state->transformDelta(dx, dy, &deviceDx, &deviceDy);
    if (std::isfinite(deviceDx) && std::isfinite(deviceDy)) {
        capture_.deviceAdvanceX += deviceDx;
        capture_.deviceAdvanceY += deviceDy;
    }
    const std::size_t unitsBefore = capture_.text.size();
    const FontGlyphRules::GlyphReading reading = glyphRules(state).read(code);
    if (reading.drawn) {
        capture_.drawnGlyphs = true;  // the drawing device draws it: no text
    } else if (reading.text.empty()) {
        appendDecodedCharacter(capture_.text, u, uLen);
    } else {
        for (const char32_t value : reading.text) {
            const auto unicode = static_cast<std::uint32_t>(value);
            appendDecodedCharacter(capture_.text, &unicode, 1);
        }
    }
    for (std::size_t unit = unitsBefore; unit < capture_.text.size(); ++unit)
        capture_.unitAdvances.push_back(unit == unitsBefore ? std::fabs(dx) : 0.0);
    if (capture_.text.size() == unitsBefore) {
        if (capture_.unitAdvances.empty())
            capture_.leadingAdvance += std::fabs(dx);
        else
            capture_.unitAdvances.back() += std::fabs(dx);
    }
    addToWordBox(state, x, y, dx, dy, code, u, uLen);
}

void TextCollector::endString(GfxState* state) {
    TextOutputDev::endString(state);
    if (!inString_) return;
    inString_ = false;
    capture_.endY = state->getCurY();
    if (capture_.drawnGlyphs && capture_.text.empty()) return;  // only glyphs drawn as shapes
    if (CKS_TextFontInfo* record = buildTextRecord(capture_, captureState(state))) records_.push_back(record);
}

bool carriesText(const Unicode* u, int uLen) {
    return !(uLen <= 0 || !u || (uLen == 1 && (isUnicodeWhiteSpace(u[0]) || u[0] == 0)));
}

// The glyph box of one character as the core's text page places it in a word: along the
// advance (without character and word spacing) and across it from the descent to the ascent
// line. White space and characters without a mapping add nothing; neither do characters that
// lie off the page.
void TextCollector::addToWordBox(GfxState* state, double x, double y, double dx, double dy, CharCode code,
                                 const Unicode* u, int uLen) {
    if (!carriesText(u, uLen)) return;

    double spacing = state->getCharSpace();
    if (code == kSpaceCode) spacing += state->getWordSpace();
    double spacingX = 0, spacingY = 0;
    state->textTransformDelta(spacing * state->getHorizScaling(), 0, &spacingX, &spacingY);
    double x1 = 0, y1 = 0, w1 = 0, h1 = 0;
    state->transformDelta(dx - spacingX, dy - spacingY, &w1, &h1);
    state->transform(x, y, &x1, &y1);
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(w1) || std::isnan(h1)) return;
    if (x1 + w1 < 0 || x1 > state->getPageWidth() || y1 + h1 < 0 || y1 > state->getPageHeight()) return;

    const double fontSize = state->getTransformedFontSize();
    const double ascent = fontAscent(state) * fontSize;
    const double descent = fontDescent(state) * fontSize;
    switch (quarterTurns(state)) {
        case 0: capture_.wordBox.add(x1, y1 - ascent, x1 + w1, y1 - descent); break;
        case 1: capture_.wordBox.add(x1 + descent, y1, x1 + ascent, y1 + h1); break;
        case 2: capture_.wordBox.add(x1 + w1, y1 + descent, x1, y1 + ascent); break;
        default: capture_.wordBox.add(x1 - ascent, y1 + h1, x1 - descent, y1); break;
    }
}

ShownStringState TextCollector::captureState(GfxState* state) {
    ShownStringState shown;
    shown.fontSize = state->getFontSize();
    shown.transformedFontSize = state->getTransformedFontSize();
    shown.ascent = fontAscent(state);
    shown.descent = fontDescent(state);
    shown.ctm = toMatrix(state->getCTM());
    shown.textMatrix = toMatrix(state->getTextMat());
    shown.pageWidth = state->getPageWidth();
    shown.pageHeight = state->getPageHeight();
    // Text painted with a pattern takes one colour standing for it (black would hide it on the
    // dark backgrounds such text is often set on).
    GfxColorSpace* space = state->getFillColorSpace();
    if (space && space->getMode() == csPattern) {
        const std::array<std::uint8_t, 3> rgb = solidFillColor(document_, state, workBudget_);
        shown.red = rgb[0];
        shown.green = rgb[1];
        shown.blue = rgb[2];
    } else {
        GfxRGB rgb{};
        if (space) state->getFillRGB(&rgb);
        shown.red = colorByte(rgb.r);
        shown.green = colorByte(rgb.g);
        shown.blue = colorByte(rgb.b);
    }
    if (const std::shared_ptr<GfxFont>& font = state->getFont()) {
        shown.forceBold = font->isBold();
        shown.italic = font->isItalic();
        shown.heavyWeight = font->getWeight() >= GfxFont::W600;
        if (font->getName()) shown.fontName = *font->getName();
        shown.fontTraits.fixedPitch = font->isFixedWidth();
        shown.fontTraits.serif = font->isSerif();
        shown.fontTraits.symbolic = font->isSymbolic();
        if (font->isCIDFont()) {
            if (const GooString* collection = static_cast<const GfxCIDFont*>(font.get())->getCollection())
                shown.fontTraits.collection = collection->toStr();
        }
    }
    return shown;
}

bool TextCollector::firstRecordPageSize(double& width, double& height) const {
    if (records_.empty()) return false;
    width = records_.front()->pageWidth;
    height = records_.front()->pageHeight;
    return true;
}

void TextCollector::Clear() {
    for (CKS_TextFontInfo* record : records_) record->release();
    records_.clear();
}

}  // namespace tessaly
