#pragma once
// The colours around and inside recognised words on a rendered page, and the painting out of the
// words, so that the page picture can stay behind editable text without showing the text twice.
// Plain functions over bitmaps.

#include <vector>

#include "ocr/RecognizedText.h"
#include "platform/ImageSurface.h"

namespace tessaly::ocr {

// Width of the ring of pixels around a word whose median is the paper's colour, in pixels of a
// 300 dpi rendering (0.25 mm): wide enough to outvote a stray dot, narrow enough to stay out of
// the neighbouring words.
inline constexpr int kPaperRingPixels = 3;
// Pixels added around a word's box before it is painted out, at 300 dpi (0.17 mm): the box is
// traced along the ink, and anti-aliased edges lie just outside it.
inline constexpr int kEraseMarginPixels = 2;

// `box` grown by `by` pixels on every side and cut to the surface.
PixelBox grownBox(const PixelBox& box, int by, int surfaceWidth, int surfaceHeight);

// The median colour, channel by channel, of the pixels in a ring `ring` pixels wide just outside
// `box` (inside the surface). White when the ring holds no pixel.
platform::Rgba paperColour(const platform::ImageSurface& page, const PixelBox& box, int ring = kPaperRingPixels);

// The colour of the ink inside `box` on paper of colour `paper`: the mean of the pixels that
// differ most from the paper (within the quarter of the range nearest the strongest difference).
// Black when the box holds no pixel that differs from the paper.
platform::Rgba inkColour(const platform::ImageSurface& page, const PixelBox& box, platform::Rgba paper);

// Fills `box` (cut to the surface) with `colour`.
void fillBox(platform::ImageSurface& page, const PixelBox& box, platform::Rgba colour);

// Sets each word's ink colour from the page, then paints every word out with the colour of the
// paper around it (its box grown by kEraseMarginPixels). All colours are sampled before anything
// is painted, so neighbouring words do not see each other's fill.
void sampleInkAndPaintOut(platform::ImageSurface& page, std::vector<RecognizedLine>& lines);

}  // namespace tessaly::ocr
