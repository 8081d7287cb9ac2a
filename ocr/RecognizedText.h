#pragma once
// What text recognition found on a rendered page: lines of words with their pixel boxes, the
// line's baseline and letter heights, and the recogniser's confidence per word. Plain data, so the
// steps after recognition (records, colours, the cleaned background) can be driven with lines made
// by hand.
//
// Pixel coordinates of the rendered page: origin at the top-left corner, y downward; a box's right
// and bottom edges are exclusive.

#include <string>
#include <vector>

namespace tessaly::ocr {

struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
};

// One character of a word as the recogniser segmented it (a ligature can be two).
struct RecognizedSymbol {
    std::string text;  // UTF-8
    PixelBox box;
};

struct RecognizedWord {
    std::string text;  // UTF-8
    PixelBox box;
    std::vector<RecognizedSymbol> symbols;  // its characters in reading order; empty when not given
    double confidence = 0.0;                // 0 to 100
    bool serif = false;                     // typeface traits, when the recogniser reports them
    bool monospace = false;
    bool bold = false;
    bool italic = false;
    // The text was read from the shape of the ink (a bullet, a dash's length) rather than taken
    // from the recogniser, whose confidence then says nothing about it.
    bool readFromShape = false;
    // Colour of the word's ink (sampleInkColours), 0-255 each; black until sampled.
    int inkRed = 0;
    int inkGreen = 0;
    int inkBlue = 0;
};

struct RecognizedLine {
    PixelBox box;
    double baseline = 0.0;        // y of the baseline at the line's horizontal centre
    double ascenderHeight = 0.0;  // height of ascenders (and capitals) above the baseline, 0 when unknown
    double descenderDepth = 0.0;  // depth of descenders below the baseline, 0 when unknown
    int block = 0;                // running number of the text block the line belongs to
    std::vector<RecognizedWord> words;
};

}  // namespace tessaly::ocr
