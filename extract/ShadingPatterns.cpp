/*
 * Turns the PDF core's shadings into what Cairo can paint: sampled colour stops, mesh patterns, a
 * mesh's device box and one representative colour. The shading's type number steers everything:
 * meshPatternOf uses it to pick one of three helpers, each of which appends finished patches to
 * the same pattern. Colours come out of the core as 8-bit RGB through colorBytes and are scaled
 * for Cairo only when a patch corner is set. For types 4 to 7 middleColorOf builds that same
 * pattern, reads its corner colours back and averages them, so a change to how patches are built
 * also changes that colour.
 */
#include "extract/ShadingPatterns.h"

#include <algorithm>
#include <cmath>

#include "GfxState.h"
#include "extract/PathGeometry.h"
#include "records/Geometry.h"

namespace tessaly {

namespace {

// Samples of a gradient's colour function: enough for a stitched function of a few pieces to keep
// its bends, few enough to keep the stop list small.
constexpr int kGradientSamples = 33;
// Cells a function-based shading's domain is cut into each way; each cell is a patch whose corner
// colours are the function's, blended between them.
constexpr int kFunctionCells = 32;
// Converts between colour bytes and Cairo's 0 to 1 channels, in both directions: 51 becomes 0.2,
// and 0.2 read back becomes 51.
constexpr double kChannelScale = 255.0;
constexpr double kMiddle = 0.5;

// Call only between a patch's begin and end, as Cairo rejects corner colours outside an open
// patch. Corners are numbered 0 to 3 in the order the outline visits them.
void setCornerColor(cairo_pattern_t* mesh, unsigned corner, const std::array<std::uint8_t, 3>& rgb) {
    cairo_mesh_pattern_set_corner_color_rgb(mesh, corner, rgb[0] / kChannelScale, rgb[1] / kChannelScale,
                                            rgb[2] / kChannelScale);
}

// Colour bytes of a vertex colour of a mesh shading: a function parameter when the mesh is
// parameterized, colour components otherwise.
template <typename Shading>
std::array<std::uint8_t, 3> vertexColor(Shading* shading, const double* components) {
    GfxColor color = {};
    if (shading->isParameterized()) {
        // Only the first component is read here, which lets addTriangles pass a pointer to a
        // single parameter. The other branch reads one value per colour component, so its caller
        // must supply that many.
        shading->getParameterizedColor(components[0], &color);
    } else {
        // The clamp keeps the loop inside the fixed array of GfxColor; components beyond the count
        // stay zero from the initialisation.
        const int n = std::clamp(shading->getColorSpace()->getNComps(), 0, gfxColorMaxComps);
        // The core keeps a mesh's colour components as colour values already, in doubles.
        for (int i = 0; i < n; ++i) color.c[i] = static_cast<GfxColorComp>(components[i]);
    }
    return colorBytes(shading->getColorSpace(), &color);
}

// The point is in the function's domain, before the shading's matrix is applied.
std::array<std::uint8_t, 3> functionColor(GfxFunctionShading* shading, double x, double y) {
    GfxColor color = {};
    shading->getColor(x, y, &color);
    return colorBytes(shading->getColorSpace(), &color);
}

// Returns an array so that callers can unpack the point with a structured binding.
std::array<double, 2> apply(const double* m, double x, double y) {
    const PlanePoint p = applyToPoint(m, x, y);
    return {p.x, p.y};
}

// Each triangle becomes one Cairo patch. The core has two getTriangle forms, one giving a function
// parameter per vertex and one giving full colours, and the mesh's kind decides which is called;
// both end as three RGB triples.
void addTriangles(cairo_pattern_t* mesh, GfxGouraudTriangleShading* shading) {
    for (int i = 0; i < shading->getNTriangles(); ++i) {
        std::array<double, 3> x{}, y{};
        std::array<std::array<std::uint8_t, 3>, 3> rgb{};
        if (shading->isParameterized()) {
            std::array<double, 3> t{};
            shading->getTriangle(i, &x[0], &y[0], &t[0], &x[1], &y[1], &t[1], &x[2], &y[2], &t[2]);
            for (size_t v = 0; v < 3; ++v) rgb[v] = vertexColor(shading, &t[v]);
        } else {
            std::array<GfxColor, 3> colors{};
            shading->getTriangle(i, &x[0], &y[0], &colors[0], &x[1], &y[1], &colors[1], &x[2], &y[2], &colors[2]);
            for (size_t v = 0; v < 3; ++v) rgb[v] = colorBytes(shading->getColorSpace(), &colors[v]);
        }
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, x[0], y[0]);
        cairo_mesh_pattern_line_to(mesh, x[1], y[1]);
        cairo_mesh_pattern_line_to(mesh, x[2], y[2]);
        // Cairo takes an unset corner of a coloured patch as transparent black, so all four
        // corners need a colour even though a triangle has three.
        for (unsigned v = 0; v < 3; ++v) setCornerColor(mesh, v, rgb[v]);
        // The closing side is of zero length at the first vertex: its corner takes that colour.
        setCornerColor(mesh, 3, rgb[0]);
        cairo_mesh_pattern_end_patch(mesh);
    }
}

void addPatches(cairo_pattern_t* mesh, GfxPatchMeshShading* shading) {
    for (int i = 0; i < shading->getNPatches(); ++i) {
        const GfxPatch* p = shading->getPatch(i);
        // The boundary runs through the corners 00, 03, 33, 30; the four inner points are the
        // tensor's (for Coons patches the core has worked them out from the boundary).
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, p->x[0][0], p->y[0][0]);
        cairo_mesh_pattern_curve_to(mesh, p->x[0][1], p->y[0][1], p->x[0][2], p->y[0][2], p->x[0][3], p->y[0][3]);
        cairo_mesh_pattern_curve_to(mesh, p->x[1][3], p->y[1][3], p->x[2][3], p->y[2][3], p->x[3][3], p->y[3][3]);
        cairo_mesh_pattern_curve_to(mesh, p->x[3][2], p->y[3][2], p->x[3][1], p->y[3][1], p->x[3][0], p->y[3][0]);
        cairo_mesh_pattern_curve_to(mesh, p->x[2][0], p->y[2][0], p->x[1][0], p->y[1][0], p->x[0][0], p->y[0][0]);
        // Cairo's inner point n belongs to corner n, so these follow the outline's order round the
        // patch: 11 beside 00, 12 beside 03, 22 beside 33, 21 beside 30.
        cairo_mesh_pattern_set_control_point(mesh, 0, p->x[1][1], p->y[1][1]);
        cairo_mesh_pattern_set_control_point(mesh, 1, p->x[1][2], p->y[1][2]);
        cairo_mesh_pattern_set_control_point(mesh, 2, p->x[2][2], p->y[2][2]);
        cairo_mesh_pattern_set_control_point(mesh, 3, p->x[2][1], p->y[2][1]);
        // The colours are a two by two grid indexed by corner, so going round the outline reads
        // 00, 01, 11, 10; the last two are not in row order.
        setCornerColor(mesh, 0, vertexColor(shading, p->color[0][0].c));
        setCornerColor(mesh, 1, vertexColor(shading, p->color[0][1].c));
        setCornerColor(mesh, 2, vertexColor(shading, p->color[1][1].c));
        setCornerColor(mesh, 3, vertexColor(shading, p->color[1][0].c));
        cairo_mesh_pattern_end_patch(mesh);
    }
}

void addFunctionCells(cairo_pattern_t* mesh, GfxFunctionShading* shading) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    shading->getDomain(&x0, &y0, &x1, &y1);
    const double* m = shading->getMatrix();  // domain space to shading space
    for (int row = 0; row < kFunctionCells; ++row) {
        for (int column = 0; column < kFunctionCells; ++column) {
            // Edges are computed from the index, not by adding up a step, so a cell's right edge
            // equals its neighbour's left edge and no seam opens. With a domain of 0 to 1, column
            // 8 runs from 0.25 to 0.28125.
            const double xa = x0 + (x1 - x0) * column / kFunctionCells;
            const double xb = x0 + (x1 - x0) * (column + 1) / kFunctionCells;
            const double ya = y0 + (y1 - y0) * row / kFunctionCells;
            const double yb = y0 + (y1 - y0) * (row + 1) / kFunctionCells;
            const std::array<std::array<double, 2>, 4> corners = {{{xa, ya}, {xb, ya}, {xb, yb}, {xa, yb}}};
            cairo_mesh_pattern_begin_patch(mesh);
            for (size_t c = 0; c < corners.size(); ++c) {
                // Only the position goes through the matrix; the colour below is looked up at the
                // untransformed domain point.
                const auto [px, py] = apply(m, corners[c][0], corners[c][1]);
                if (c == 0)
                    cairo_mesh_pattern_move_to(mesh, px, py);
                else
                    cairo_mesh_pattern_line_to(mesh, px, py);
            }
            for (unsigned c = 0; c < corners.size(); ++c)
                setCornerColor(mesh, c, functionColor(shading, corners[c][0], corners[c][1]));
            // Three sides have been drawn; ending the patch adds the fourth, straight back to the
            // first corner.
            cairo_mesh_pattern_end_patch(mesh);
        }
    }
}

template <typename Sum>
std::array<std::uint8_t, 3> averageOf(const Sum& sum, int count) {
    // Nothing to average gives black and avoids dividing by zero.
    if (count <= 0) return {0, 0, 0};
    std::array<std::uint8_t, 3> rgb{};
    // Halves round up: 255 and 0 average to 127.5, which gives 128. A mean of channel values stays
    // within 0 to 255, so the cast keeps it.
    for (size_t c = 0; c < rgb.size(); ++c) rgb[c] = static_cast<std::uint8_t>(std::lround(sum[c] / count));
    return rgb;
}

}  // namespace

std::vector<GradientStop> gradientStops(GfxUnivariateShading* shading) {
    std::vector<GradientStop> stops;
    const double t0 = shading->getDomain0();
    const double t1 = shading->getDomain1();
    for (int i = 0; i < kGradientSamples; ++i) {
        // Dividing by one less than the sample count puts the last stop at exactly 1; sample 8 of
        // 33 lies at 0.25.
        const double offset = static_cast<double>(i) / (kGradientSamples - 1);
        GfxColor color = {};
        // For a domain of 0.2 to 0.6, offset 0.25 asks for the colour at 0.3. A domain that runs
        // downwards works the same way.
        shading->getColor(t0 + (t1 - t0) * offset, &color);
        stops.push_back(GradientStop{offset, colorBytes(shading->getColorSpace(), &color)});
    }
    return stops;
}

cairo_pattern_t* meshPatternOf(GfxShading* shading) {
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    // The casts are unchecked: the type number alone vouches for the shading's class. Axial and
    // radial shadings (2 and 3) add no patch and so end as nullptr below.
    switch (shading->getType()) {
        case 1: addFunctionCells(mesh, static_cast<GfxFunctionShading*>(shading)); break;
        case 4:
        case 5: addTriangles(mesh, static_cast<GfxGouraudTriangleShading*>(shading)); break;
        case 6:
        case 7: addPatches(mesh, static_cast<GfxPatchMeshShading*>(shading)); break;
        default: break;
    }
    unsigned int patches = 0;
    if (cairo_mesh_pattern_get_patch_count(mesh, &patches) != CAIRO_STATUS_SUCCESS || patches == 0) {
        cairo_pattern_destroy(mesh);
        return nullptr;
    }
    return mesh;
}

ShadeBox meshBoxWithin(cairo_pattern_t* mesh, const std::array<double, 6>& ctm, const ShadeBox& box) {
    unsigned int patches = 0;
    if (cairo_mesh_pattern_get_patch_count(mesh, &patches) != CAIRO_STATUS_SUCCESS || patches == 0) return box;
    // Starting inside out means that if no point is read, the extents stay inverted and the final
    // test returns an empty box.
    double xMin = HUGE_VAL, yMin = HUGE_VAL, xMax = -HUGE_VAL, yMax = -HUGE_VAL;
    for (unsigned int p = 0; p < patches; ++p) {
        cairo_path_t* path = cairo_mesh_pattern_get_path(mesh, p);
        if (path->status == CAIRO_STATUS_SUCCESS) {
            // Cairo stores each path element as a header followed by its points, and the header's
            // length counts itself: a curve has length 4 and points at 1 to 3. Curve control
            // points are included, so the box holds the whole outline without solving for the
            // curve's extremes.
            for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
                for (int k = 1; k < path->data[i].header.length; ++k) {
                    const auto [x, y] = apply(ctm.data(), path->data[i + k].point.x, path->data[i + k].point.y);
                    xMin = std::min(xMin, x);
                    xMax = std::max(xMax, x);
                    yMin = std::min(yMin, y);
                    yMax = std::max(yMax, y);
                }
            }
        }
        // The path is owned here and is released whether or not it could be read.
        cairo_path_destroy(path);
    }
    // Whole points outward, as the clip box is.
    xMin = std::max(box.x, std::floor(xMin));
    yMin = std::max(box.y, std::floor(yMin));
    xMax = std::min(box.x + box.width, std::ceil(xMax));
    yMax = std::min(box.y + box.height, std::ceil(yMax));
    // Written as negated comparisons so that a NaN also counts as empty. For a box from 10 to 110,
    // points from 12.3 to 140.2 give 12 to 110, a width of 98.
    if (!(xMax > xMin) || !(yMax > yMin)) return ShadeBox{box.x, box.y, 0, 0};
    return ShadeBox{xMin, yMin, xMax - xMin, yMax - yMin};
}

std::array<std::uint8_t, 3> middleColorOf(GfxShading* shading) {
    switch (shading->getType()) {
        case 1: {
            auto* function = static_cast<GfxFunctionShading*>(shading);
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            function->getDomain(&x0, &y0, &x1, &y1);
            // No matrix is needed, since only the colour at the domain's centre is wanted and not
            // its place.
            return functionColor(function, x0 + (x1 - x0) * kMiddle, y0 + (y1 - y0) * kMiddle);
        }
        case 2:
        case 3: {
            auto* univariate = static_cast<GfxUnivariateShading*>(shading);
            GfxColor color = {};
            univariate->getColor(
                univariate->getDomain0() + (univariate->getDomain1() - univariate->getDomain0()) * kMiddle, &color);
            return colorBytes(shading->getColorSpace(), &color);
        }
        case 4:
        case 5:
        case 6:
        case 7: {
            // The mean of the mesh's vertex colours, read back from the mesh pattern.
            cairo_pattern_t* mesh = meshPatternOf(shading);
            // A mesh without patches has no colour to average and gives black.
            if (!mesh) return {0, 0, 0};
            std::array<double, 3> sum{};
            int count = 0;
            unsigned int patches = 0;
            cairo_mesh_pattern_get_patch_count(mesh, &patches);
            // A triangle's fourth corner repeats its first.
            const unsigned int corners = shading->getType() <= 5 ? 3 : 4;
            for (unsigned int p = 0; p < patches; ++p) {
                for (unsigned int corner = 0; corner < corners; ++corner) {
                    double r = 0, g = 0, b = 0, a = 0;
                    if (cairo_mesh_pattern_get_corner_color_rgba(mesh, p, corner, &r, &g, &b, &a) !=
                        CAIRO_STATUS_SUCCESS)
                        continue;
                    sum[0] += r * kChannelScale;
                    sum[1] += g * kChannelScale;
                    sum[2] += b * kChannelScale;
                    // Only corners actually read are counted, so a skipped one does not darken the
                    // mean. A vertex shared by several patches counts once for each of them.
                    ++count;
                }
            }
            cairo_pattern_destroy(mesh);
            return averageOf(sum, count);
        }
        default: return {0, 0, 0};
    }
}

}  // namespace tessaly
