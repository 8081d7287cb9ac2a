#pragma once
// What the PDF core's shadings look like, in the terms of the shade fill pictures: the colour
// stops of axial and radial shadings, Cairo mesh patterns for function-based, triangle-mesh and
// patch-mesh shadings (types 1, 4 to 7), and one colour standing for a whole shading, for outlines
// and text painted with it.

#include <cairo.h>

#include <array>
#include <cstdint>
#include <vector>

#include "extract/ShadeFill.h"

class GfxShading;
class GfxUnivariateShading;

namespace tessaly {

// The colours of an axial or radial shading along its span: evenly spaced samples, offset 0 being
// the shading's first point (function domain start t0) and offset 1 its second (t1).
std::vector<GradientStop> gradientStops(GfxUnivariateShading* shading);

// A Cairo mesh pattern, in shading space, for a shading of type 1, 4, 5, 6 or 7; nullptr for other
// types or a shading without triangles or patches. The caller destroys it.
cairo_pattern_t* meshPatternOf(GfxShading* shading);

// The device-space box of a mesh pattern's patches (their outlines and control points, taken
// through `ctm`), intersected with `box`: a mesh drawn without a clip paints only where it lies.
ShadeBox meshBoxWithin(cairo_pattern_t* mesh, const std::array<double, 6>& ctm, const ShadeBox& box);

// The colour in the middle of a shading: the middle of an axial or radial shading's span, the
// middle of a function-based shading's domain, the average of a mesh's vertex colours.
std::array<std::uint8_t, 3> middleColorOf(GfxShading* shading);

}  // namespace tessaly
