/*
 * Appends the outlines of glyphs from embedded fonts to a path, by way of FreeType. appendOutline
 * gets the font's face from faceOf, looks the glyph up by name, and has FreeType walk its outline
 * through the callbacks here, which share one OutlineSink. Faces are cached by the embedded font's
 * object number and own the bytes FreeType reads. They depend on the library handle, so they must
 * go before it does.
 */
#include "extract/GlyphOutlines.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <optional>

#include "GfxFont.h"
#include "GfxState.h"
#include "records/Geometry.h"

namespace tessaly {

namespace {

// Font programs larger than this are not read for outlines (bytes; TeX's picture and extension
// fonts are a few tens of kilobytes).
constexpr size_t kMaxFontProgramBytes = size_t{8} << 20;
constexpr CharCode kSimpleFontCodes = 256;

FT_Library asLibrary(void* library) { return static_cast<FT_Library>(library); }

// Collects an outline into a path through FreeType's decomposition, in em units.
struct OutlineSink {
    GfxPath& path;
    const AffineMatrix& placement;
    double unitsPerEm;
    // Kept unplaced, because conicTo computes its control points in font units before cubicTo maps
    // them.
    double lastX = 0, lastY = 0;  // the current point, in font units
    bool open = false;

    // In a font of 1000 units per em, x = 500 becomes 0.5 before the placement matrix is applied.
    void place(double x, double y, double& ux, double& uy) const {
        const PlanePoint p = applyToPoint(placement, x / unitsPerEm, y / unitsPerEm);
        ux = p.x;
        uy = p.y;
    }
};

OutlineSink& sinkOf(void* user) { return *static_cast<OutlineSink*>(user); }

// FreeType does not announce the end of a contour, so the start of the next one closes it;
// appendOutline closes the last. Returning 0 lets the decomposition go on, while another value
// would stop it.
int moveTo(const FT_Vector* to, void* user) {
    OutlineSink& sink = sinkOf(user);
    if (sink.open) sink.path.close();
    double x, y;
    sink.place(to->x, to->y, x, y);
    sink.path.moveTo(x, y);
    sink.lastX = to->x;
    sink.lastY = to->y;
    sink.open = true;
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    OutlineSink& sink = sinkOf(user);
    double x, y;
    sink.place(to->x, to->y, x, y);
    sink.path.lineTo(x, y);
    sink.lastX = to->x;
    sink.lastY = to->y;
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    OutlineSink& sink = sinkOf(user);
    double x1, y1, x2, y2, x3, y3;
    sink.place(c1->x, c1->y, x1, y1);
    sink.place(c2->x, c2->y, x2, y2);
    sink.place(to->x, to->y, x3, y3);
    sink.path.curveTo(x1, y1, x2, y2, x3, y3);
    sink.lastX = to->x;
    sink.lastY = to->y;
    return 0;
}

// A quadratic segment as the cubic that draws it.
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    // Each cubic control point lies two thirds of the way from an end point to the quadratic one.
    // From (0, 0) through (30, 60) to (60, 0), they are (20, 40) and (40, 40). The casts cut
    // fractions off, to whole font units.
    OutlineSink& sink = sinkOf(user);
    const FT_Vector c1{static_cast<FT_Pos>(sink.lastX + 2.0 / 3.0 * (control->x - sink.lastX)),
                       static_cast<FT_Pos>(sink.lastY + 2.0 / 3.0 * (control->y - sink.lastY))};
    const FT_Vector c2{static_cast<FT_Pos>(to->x + 2.0 / 3.0 * (control->x - to->x)),
                       static_cast<FT_Pos>(to->y + 2.0 / 3.0 * (control->y - to->y))};
    return cubicTo(&c1, &c2, to, user);
}

}  // namespace

// The destructor's body runs before the members are destroyed, so the face is closed while its
// program bytes still exist.
struct GlyphOutlines::Face {
    std::vector<unsigned char> program;  // FreeType reads the face from this memory
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

// If FreeType does not start, library_ stays null and faceOf finds no face for any font.
GlyphOutlines::GlyphOutlines() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) library_ = library;
}

GlyphOutlines::~GlyphOutlines() {
    // FT_Done_FreeType also destroys the faces still open, so closing them afterwards would touch
    // freed memory.
    faces_.clear();
    if (library_) FT_Done_FreeType(asLibrary(library_));
}

void GlyphOutlines::clear() { faces_.clear(); }

// Null means there is no library, xref or embedded font. A font that was tried but could not be
// opened gives a Face whose inner face is null, so callers must test both.
GlyphOutlines::Face* GlyphOutlines::faceOf(GfxFont& font, XRef* xref) {
    Ref id;
    if (!library_ || !xref || !font.getEmbeddedFontID(&id)) return nullptr;
    const std::pair<int, int> key{id.num, id.gen};
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second.get();
    auto face = std::make_unique<Face>();
    std::optional<std::vector<unsigned char>> program = font.readEmbFontFile(xref);
    if (program && !program->empty() && program->size() <= kMaxFontProgramBytes) {
        // The bytes move to their final place before the face is opened, since FreeType keeps
        // pointing into them and makes no copy.
        face->program = std::move(*program);
        if (FT_New_Memory_Face(asLibrary(library_), face->program.data(), static_cast<FT_Long>(face->program.size()), 0,
                               &face->face) != 0)
            face->face = nullptr;
    }
    // A font FreeType cannot read is remembered as such, so it is not read again for every glyph.
    return faces_.emplace(key, std::move(face)).first->second.get();
}

// Every check before the decomposition returns false with the path untouched.
bool GlyphOutlines::appendOutline(GfxFont& font, XRef* xref, CharCode code, const AffineMatrix& placement,
                                  GfxPath& path) {
    // Ruling out CID fonts is also what makes the cast to Gfx8BitFont below valid.
    if (font.isCIDFont() || code >= kSimpleFontCodes) return false;
    Face* face = faceOf(font, xref);
    if (!face || !face->face || face->face->units_per_EM == 0) return false;
    const char* name = static_cast<Gfx8BitFont&>(font).getCharName(static_cast<int>(code));
    // Index 0 is the missing-glyph entry and also what FT_Get_Name_Index returns for an unknown
    // name, so it stands for not found in both cases.
    FT_UInt glyph = 0;
    if (name && FT_HAS_GLYPH_NAMES(face->face)) glyph = FT_Get_Name_Index(face->face, name);
    if (glyph == 0) return false;
    // FT_LOAD_NO_SCALE delivers coordinates in font units, which the sink's division by
    // units_per_EM relies on.
    if (FT_Load_Glyph(face->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->face->glyph;
    // A glyph without points, such as a space, counts as having no outline.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return false;
    OutlineSink sink{path, placement, static_cast<double>(face->face->units_per_EM)};
    // The two zeros are shift and delta: the coordinates reach the callbacks unchanged.
    const FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    if (FT_Outline_Decompose(&slot->outline, &funcs, &sink) != 0) return false;
    if (sink.open) path.close();
    return true;
}

}  // namespace tessaly
