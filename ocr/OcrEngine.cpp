#include "ocr/OcrEngine.h"

#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace tessaly::ocr {

namespace {

// Grey levels from RGB with the Rec. 601 luma weights, in integer arithmetic (weights / 1024).
constexpr int kRedWeight = 306;
constexpr int kGreenWeight = 601;
constexpr int kBlueWeight = 117;
constexpr int kWeightShift = 10;

// The grey levels are darkened by this power (levels as fractions of white) before recognition:
// the recogniser's global threshold otherwise puts light grey text (a slide's muted notes, #999)
// on the paper's side and never sees it, while white paper stays white and the noise of a scan's
// paper (above 90% white) stays above the threshold.
constexpr double kDarkeningPower = 2.5;

// One byte a pixel, rows without padding: what the recogniser reads.
std::vector<unsigned char> greyPixels(const platform::ImageSurface& page) {
    std::array<unsigned char, 256> darkened{};
    for (int level = 0; level < 256; ++level)
        darkened[static_cast<std::size_t>(level)] =
            static_cast<unsigned char>(std::lround(255.0 * std::pow(level / 255.0, kDarkeningPower)));
    const int width = page.width(), height = page.height();
    std::vector<unsigned char> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = page.row(y);
        unsigned char* out = grey.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const platform::Rgba c = platform::unpackPixel(page.format(), row[x]);
            out[x] = darkened[static_cast<std::size_t>((kRedWeight * c.r + kGreenWeight * c.g + kBlueWeight * c.b) >>
                                                       kWeightShift)];
        }
    }
    return grey;
}

// The text of the iterator's current element, or "" (the recogniser hands out new[] arrays).
std::string elementText(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level) {
    std::unique_ptr<char[]> text(it.GetUTF8Text(level));
    return text ? std::string(text.get()) : std::string();
}

PixelBox elementBox(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level) {
    PixelBox box;
    if (!it.BoundingBox(level, &box.left, &box.top, &box.right, &box.bottom)) return PixelBox();
    return box;
}

// The characters of the word the iterator is at, with their boxes.
std::vector<RecognizedSymbol> wordSymbols(const tesseract::ResultIterator& wordIt) {
    std::vector<RecognizedSymbol> symbols;
    tesseract::ResultIterator it(wordIt);
    do {
        RecognizedSymbol symbol{elementText(it, tesseract::RIL_SYMBOL), elementBox(it, tesseract::RIL_SYMBOL)};
        if (!symbol.text.empty()) symbols.push_back(std::move(symbol));
    } while (!it.IsAtFinalElement(tesseract::RIL_WORD, tesseract::RIL_SYMBOL) && it.Next(tesseract::RIL_SYMBOL));
    return symbols;
}

RecognizedLine startLine(const tesseract::ResultIterator& it, int block) {
    RecognizedLine line;
    line.block = block;
    line.box = elementBox(it, tesseract::RIL_TEXTLINE);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (it.Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2)) {
        const double centre = (line.box.left + line.box.right) / 2.0;
        line.baseline = x2 != x1 ? y1 + (y2 - y1) * (centre - x1) / static_cast<double>(x2 - x1) : (y1 + y2) / 2.0;
    } else {
        line.baseline = line.box.bottom;
    }
    // The row's full height runs from the descender line to the ascender line; descenders are
    // given as a negative offset from the baseline.
    float rowHeight = 0, descenders = 0, ascenders = 0;
    it.RowAttributes(&rowHeight, &descenders, &ascenders);
    if (std::isfinite(rowHeight) && std::isfinite(descenders) && rowHeight > 0) {
        line.ascenderHeight = rowHeight + std::min(descenders, 0.0f);
        line.descenderDepth = -std::min(descenders, 0.0f);
    }
    // A baseline fitted to a few letters can run far off; it lies within the line's box.
    if (!(line.baseline >= line.box.top && line.baseline <= line.box.bottom))
        line.baseline = line.box.bottom - line.descenderDepth;
    return line;
}

}  // namespace

bool wellFormedLanguages(const std::string& languages) {
    if (languages.empty()) return false;
    bool codeStarted = false;
    for (const char c : languages) {
        if (c == '+') {
            if (!codeStarted) return false;
            codeStarted = false;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
            codeStarted = true;
        } else {
            return false;
        }
    }
    return codeStarted;
}

OcrEngine::OcrEngine(std::string languages) : languages_(std::move(languages)) {}

OcrEngine::~OcrEngine() {
    if (api_) api_->End();
}

bool OcrEngine::start() {
    if (api_) return true;
    if (tried_) return false;
    tried_ = true;
    if (!wellFormedLanguages(languages_)) {
        failure_ = "the language list \"" + languages_ + "\" is not well formed";
        return false;
    }
    // The recogniser's parallel loops would start a team of threads for every line, which spin
    // while waiting and compete with the other conversions the -j budget runs: on two cores a
    // page took about four times as long. Recognition stays on the thread that asked for it.
    omp_set_max_active_levels(0);
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // Tesseract's own diagnostics would go to standard error between the progress lines.
    api->SetVariable("debug_file", "/dev/null");
    if (api->Init(nullptr, languages_.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        failure_ = "no recognition data for \"" + languages_ + "\"";
        return false;
    }
    api->SetPageSegMode(tesseract::PSM_AUTO);
    api_ = std::move(api);
    return true;
}

std::optional<std::vector<RecognizedLine>> OcrEngine::recognise(const platform::ImageSurface& page, int dpi) {
    if (!page.valid() || !start()) return std::nullopt;
    const std::vector<unsigned char> grey = greyPixels(page);
    api_->SetImage(grey.data(), page.width(), page.height(), 1, page.width());
    api_->SetSourceResolution(dpi);
    if (api_->Recognize(nullptr) != 0) {
        api_->Clear();
        return std::nullopt;
    }
    std::vector<RecognizedLine> lines;
    std::unique_ptr<tesseract::ResultIterator> it(api_->GetIterator());
    int block = -1;
    if (it) {
        it->Begin();
        do {
            if (it->Empty(tesseract::RIL_WORD)) continue;
            if (it->IsAtBeginningOf(tesseract::RIL_BLOCK)) ++block;
            if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) lines.push_back(startLine(*it, block));
            RecognizedWord word;
            word.text = elementText(*it, tesseract::RIL_WORD);
            word.box = elementBox(*it, tesseract::RIL_WORD);
            word.confidence = it->Confidence(tesseract::RIL_WORD);
            word.symbols = wordSymbols(*it);
            bool underlined = false, smallCaps = false;
            int pointSize = 0, fontId = 0;
            it->WordFontAttributes(&word.bold, &word.italic, &underlined, &word.monospace, &word.serif, &smallCaps,
                                   &pointSize, &fontId);
            if (word.text.empty() || word.box.empty()) continue;
            lines.back().words.push_back(std::move(word));
        } while (it->Next(tesseract::RIL_WORD));
    }
    api_->Clear();
    std::erase_if(lines, [](const RecognizedLine& line) { return line.words.empty(); });
    return lines;
}

}  // namespace tessaly::ocr
