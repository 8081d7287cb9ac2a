#pragma once
// Readings that the shape of the ink settles better than the recogniser does. The recogniser has
// no class for round bullets and reads them as "e", "¢" or "©", often with a low confidence; and
// it tells dashes apart by their context rather than their length, so that en dashes come out as
// hyphens or em dashes. Both are measured on the rendered page instead. Plain functions over
// bitmaps and recognised lines.

#include <optional>
#include <string>
#include <vector>

#include "ocr/RecognizedText.h"
#include "platform/ImageSurface.h"

namespace tessaly::ocr {

// Dashes by the length of their ink, in ems of the line's text. A hyphen's ink is 0.23 to 0.38 em
// long in the common typefaces (typewriter ones included), an en dash's 0.48 to 0.55 em and an em
// dash's 0.9 to 1 em; the bounds lie between them, with room for the error of an em measured from
// the line's height.
inline constexpr double kShortestEnDashInEm = 0.44;
inline constexpr double kShortestEmDashInEm = 0.75;
// A dash's stroke is at most this thick (ems; 0.07 to 0.11 measured). A thicker box is the
// recogniser's cut running into a neighbouring letter, whose length says nothing about the dash.
inline constexpr double kThickestDashInEm = 0.2;

// A filled round bullet: its ink fills nearly all of the disk inscribed in its box and little of
// the box's corners outside it (anti-aliased edges reach a little into them). The letters the
// recogniser mistakes it for ("e", "o", "©", "@", "¢") leave much of the disk empty; a square
// bullet fills the corners. Ink is what differs from the paper around the box by more than half
// the strongest difference in it (darker, or lighter for light text on dark slides).
inline constexpr double kMinDiskInkInside = 0.85;
inline constexpr double kMaxDiskInkInCorners = 0.4;
// A disk's box is square; a bullet's may be a little off from anti-aliasing and the grid.
inline constexpr double kMaxDiskAspect = 1.3;
// Ink and paper must differ by this many grey levels (of 255) for a box to hold ink at all.
inline constexpr int kMinInkContrast = 48;
// A disk at least this wide (ems) is the large black circle (0.6 to 0.75 em in the fonts that
// have it); a narrower one the text bullet (0.3 to 0.45 em).
inline constexpr double kSmallestLargeBulletInEm = 0.5;

// The dash ("-", "–" or "—", UTF-8) whose ink box is `box` in text of em `em` pixels; nothing when
// the box is too thick to be a dash's.
const char* dashForBox(const PixelBox& box, double em);

// Whether `text` is one of the dashes the recogniser confuses: hyphen, en dash, em dash.
bool isDashText(const std::string& text);

// How much of the disk inscribed in `box`, and of the corners outside it, is ink (0 to 1 each).
struct DiskInk {
    double inside = 0;
    double corners = 0;
};
DiskInk diskInk(const platform::ImageSurface& page, const PixelBox& box);

// The bullet ("•" or "●") whose ink fills `box`, when that ink is a filled disk; nothing otherwise.
std::optional<std::string> diskBullet(const platform::ImageSurface& page, const PixelBox& box, double em);

// Rewrites the words of `lines` that are one filled disk as bullets, and every dash in a word as
// the dash its length says; such words are marked readFromShape. Reads `page` before it is
// painted out.
void readSymbolShapes(const platform::ImageSurface& page, std::vector<RecognizedLine>& lines);

}  // namespace tessaly::ocr
