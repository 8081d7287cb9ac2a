#pragma once
// Reading paths and colours out of the PDF core's graphics state, in the form the records use.

#include <array>
#include <cstdint>
#include <vector>

#include "records/PathElement.h"

class GfxState;
class GfxPath;
class GfxColorSpace;
struct GfxColor;

namespace tessaly {

// The elements of a path in device space, transformed by `ctm` ([a b c d e f]: (x, y) becomes
// (a x + c y + e, b x + d y + f), computed in double and stored as float). Each subpath starts with
// a moveTo; a closed subpath marks its last element `closed` (the closing line the core adds back
// to the start point is not an element of its own, so a rectangle is four elements).
std::vector<PathElement> pathElementsOf(const GfxPath* path, const double* ctm);
// The state's current path.
std::vector<PathElement> pathElementsOf(GfxState* state);

// A colour as RGB bytes through its colour space: each component c (65536 = 1.0) becomes
// (c * 255 + 32768) >> 16. A pattern colour space gives black.
std::array<std::uint8_t, 3> colorBytes(GfxColorSpace* space, const GfxColor* color);
std::array<std::uint8_t, 3> fillColorBytes(GfxState* state);
std::array<std::uint8_t, 3> strokeColorBytes(GfxState* state);

}  // namespace tessaly
