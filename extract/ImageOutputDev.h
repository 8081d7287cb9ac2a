#pragma once
// The image collector: the second device into which the conversion job displays each page. It
// turns the page's images into picture files and records, its filled and stroked paths into
// freeform records and its axial shadings into gradient pictures, all in one list whose order is
// the slide's z-order.
//
// The PDF core is used unmodified; everything hangs on the device's callbacks:
//  - images and image masks: drawImage, drawImageMask, drawMaskedImage, drawSoftMaskedImage
//    (ImageExport.cpp);
//  - paths: fill, eoFill, stroke rebuild the path's elements from the state; a fill followed by a
//    stroke of the same path (B, b and their even-odd forms) becomes one freeform (PathHooks.cpp);
//  - clip paths: clip and eoClip record the clip subpaths for the next picture and keep the clip's
//    elements pending for the next freeform and shade fill; both are saved and restored with the
//    graphics state (ClipPaths.cpp, PathHooks.cpp);
//  - shadings: every shading type becomes one picture of its area cut to the clip shape, so the
//    core never paints one through the fill callback as hundreds of small paths: axial and radial
//    shadings as gradients, the others as mesh pictures (ShadingHooks.cpp);
//  - tiling patterns: the pattern cell is rendered by the core's Splash device and tiled over the
//    fill's area into one picture (TilingPattern.cpp);
//  - drawings: the records of one form XObject or transparency group share a drawing id, so
//    that the slide writer groups them (DrawingIds.cpp).
//
// Each page is held to a work budget (PageWorkBudget): the forms drawn, the paths taken and the
// path elements kept, the pictures made and the Type 3 glyphs drawn are counted here, the content
// operators by the core's abort check, which the conversion job hands to the core with
// workBudget(). Once the page is spent nothing more is drawn and leftOutObjects() says why.

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "OutputDev.h"
#include "records/CKS_ImageInfo.h"
#include "extract/ClipPaths.h"
#include "extract/Freeform.h"
#include "extract/FontGlyphRules.h"
#include "extract/GlyphCanvas.h"
#include "extract/GlyphOutlines.h"
#include "records/PathElement.h"
#include "extract/PageWorkBudget.h"
#include "extract/PictureCaches.h"
#include "extract/PictureFiles.h"
#include "extract/ShadeFill.h"
#include "platform/ImageFiles.h"

class GfxPath;
class GfxImageColorMap;
class GfxShading;
class GfxUnivariateShading;
class PDFDoc;

namespace tessaly {

class ImageOutputDev : public OutputDev {
public:
    explicit ImageOutputDev(const char* fileRoot);
    ~ImageOutputDev() override;
    ImageOutputDev(const ImageOutputDev&) = delete;
    ImageOutputDev& operator=(const ImageOutputDev&) = delete;

    // False when creation failed (no PNG encoder in the image library).
    bool isOk() const { return ok_; }

    // Looks an encoder of the image library up by its format word ("PNG", "jpg", ...).
    static bool findImageEncoder(const char* formatWord, platform::ImageEncoderId& encoder);

    // Settings made by the conversion job after creation. The images folder receives one
    // "Page<n>/" folder per page; the page number is also taken from the core at each page start.
    // Also the parent of the folder where placed pictures are kept for later pages.
    void setImagesFolder(const std::string& folder);
    const std::string& imagesFolder() const { return imagesFolder_; }
    void setPageNumber(int pageNumber) { pageNumber_ = pageNumber; }
    int pageNumber() const { return pageNumber_; }
    void setPngEncoder(platform::ImageEncoderId encoder) { pngEncoder_ = encoder; }
    // The document being displayed, whose pattern cells the core's raster device draws; without
    // one, tiling patterns give no picture.
    void setDocument(PDFDoc* document) { document_ = document; }
    platform::ImageEncoderId pngEncoder() const { return pngEncoder_; }
    const std::string& fileRoot() const { return fileRoot_; }
    // Running number of image and mask files of the document.
    int imageCounter() const { return imageCounter_; }

    // The objects of the current page that were left out, one reason each: an image or mask whose
    // declared size is beyond the bitmap limits (platform::surfaceSizeAllowed), an object whose
    // conversion failed with an exception (which never passes through the PDF core), or the rest
    // of a page past its work budget ("the rest of the page's graphics: more than 10,000 forms
    // drawn"). Emptied at each page start.
    const std::vector<std::string>& leftOutObjects() const { return leftOut_; }

    // The page's work budget: started at each page start, counted by the callbacks. The conversion
    // job displays each page with PageWorkBudget::abortCheck and annotationCheck on it.
    PageWorkBudget& workBudget() { return workBudget_; }

    // The first picture file of the document that could not be written, as "PATH: reason" (disk
    // full, file size limit, ...); empty while every picture was written. Kept for the whole
    // document: clearing a page's records leaves it. Such a picture is missing from its slide.
    const std::string& writeFailure() const { return writeFailures_.first(); }
    // Where the picture writers of this collector note their failures; the conversion job hands it
    // to the soft-mask merge, which rewrites picture files after the page.
    PictureWriteFailures& pictureWriteFailures() { return writeFailures_; }

    // The page's graphic records in drawing order (owned by the collector).
    const std::vector<CKS_ImageInfo*>& records() const { return records_; }
    // Page size of the page's first graphic record, when the page has one.
    bool firstRecordPageSize(double& width, double& height) const;
    // Releases every record of the page and empties the list.
    void clearRecords();
    // Appends a record; the collector takes over the caller's reference.
    void appendRecord(CKS_ImageInfo* record);
    // Releases the records of the given kind (CKS_ImageInfo::kPicture or kFreeform), keeping the
    // order of the others; for conversions that leave pictures or freeforms out.
    void removeRecordsOfKind(int kind);

    // ----- core queries
    bool upsideDown() override { return true; }
    // Characters reach drawChar, which draws the glyphs that are drawings (FontGlyphRules; their
    // text is not written) and ignores every other.
    bool useDrawChar() override { return true; }
    // Type 3 glyphs that carry no text are drawn through the path and image hooks; the others are
    // the text collector's.
    bool interpretType3Chars() override { return true; }
    bool needNonText() override { return true; }
    bool useTilingPatternFill() override { return true; }
    bool useShadedFills(int type) override;
    // Once the page's work budget is spent the core hands every form to drawForm, which draws
    // nothing.
    bool useDrawForm() override { return workBudget_.spent(); }

    // ----- page and state
    void startPage(int pageNum, GfxState* state, XRef* xref) override;
    void endPage() override;
    void saveState(GfxState* state) override;
    void restoreState(GfxState* state) override;
    void beginStringOp(GfxState* state) override;
    void endStringOp(GfxState* state) override;
    bool beginType3Char(GfxState* state, double x, double y, double dx, double dy, CharCode code, const Unicode* u,
                        int uLen) override;
    void endType3Char(GfxState* state) override;
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override;

    // ----- paths (PathHooks.cpp)
    void stroke(GfxState* state) override;
    void fill(GfxState* state) override;
    void eoFill(GfxState* state) override;
    void clip(GfxState* state) override;
    void eoClip(GfxState* state) override;
    void clipToStrokePath(GfxState* state) override;

    // ----- drawings (DrawingIds.cpp)
    void beginForm(Ref id) override;
    void endForm(Ref id) override;
    void beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* blendingColorSpace, bool isolated,
                                bool knockout, bool forSoftMask) override;
    void endTransparencyGroup(GfxState* state) override;

    // ----- patterns and shadings (ShadingHooks.cpp, TilingPattern.cpp)
    bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* catalog, GfxTilingPattern* pattern, const double* matrix,
                           int x0, int y0, int x1, int y1, double xStep, double yStep) override;
    bool axialShadedFill(GfxState* state, GfxAxialShading* shading, double tMin, double tMax) override;
    bool functionShadedFill(GfxState* state, GfxFunctionShading* shading) override;
    bool radialShadedFill(GfxState* state, GfxRadialShading* shading, double sMin, double sMax) override;
    bool gouraudTriangleShadedFill(GfxState* state, GfxGouraudTriangleShading* shading) override;
    bool patchMeshShadedFill(GfxState* state, GfxPatchMeshShading* shading) override;

    // ----- images (ImageExport.cpp)
    void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                       bool inlineImg) override;
    void setSoftMaskFromImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert,
                                  bool inlineImg, double* baseMatrix) override;
    void unsetSoftMaskFromImageMask(GfxState* state, double* baseMatrix) override;
    void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                   bool interpolate, const int* maskColors, bool inlineImg) override;
    void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                         bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                         bool maskInterpolate) override;
    void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height,
                             GfxImageColorMap* colorMap, bool interpolate, Stream* maskStr, int maskWidth,
                             int maskHeight, GfxImageColorMap* maskColorMap, bool maskInterpolate) override;

private:
    // Notes an object left out of the page, as "<object>: <why>". Never throws: when memory is
    // too short for the whole reason, the object's name alone is kept.
    void leaveOut(const char* object, const char* why) noexcept;

    // Runs one callback's work. An exception it throws (memory exhausted, a size a container
    // cannot hold) leaves `object` out of the page instead of unwinding through the PDF core.
    template <typename Work>
    void guarded(const char* object, Work&& work) noexcept {
        try {
            work();
        } catch (const std::exception& e) {
            leaveOut(object, e.what());
        } catch (...) {
            leaveOut(object, "unknown error");
        }
    }
    // Runs a drawing callback's work as `guarded` does, unless the page's work budget is spent.
    template <typename Work>
    void guardedDrawing(const char* object, Work&& work) noexcept {
        if (!workBudget_.spent()) guarded(object, std::forward<Work>(work));
    }
    // Counts a clip path taken from the core, and its elements kept pending, against the work
    // budget; false when the page is spent. (A painted path counts its elements with the pending
    // ones that its freeform copies.)
    bool takeClipPath(const std::vector<PathElement>& path);

    // A path whose outline is painted with a shading pattern: the core clips to the stroke and
    // then paints the shading, which is drawn as an outline in the gradient's middle colour.
    struct StrokeClip {
        FreeformStyle style;
        std::vector<PathElement> path;
    };

    // What travels with the graphics state besides the core's own fields.
    struct StateExtras {
        RecordedClipPaths clipPaths;           // handed to the next picture
        std::vector<PathElement> pending;      // clip paths since the last painted path
        std::optional<StrokeClip> strokeClip;  // set between a pattern stroke's clip and its restore
        size_t lastClipSize = 0;               // elements of the last clip path, at the end of `pending`
    };

    // A fill waiting to see whether the same path is stroked next (B, b).
    struct DeferredFill {
        FreeformStyle style;
        std::vector<PathElement> pending;  // pending clip elements, then the path
        std::vector<PathElement> path;     // the filled path alone, to recognise its stroke
    };

    // PathHooks.cpp
    void paintPath(GfxState* state, bool fillPath, bool strokePath);
    void recordClip(GfxState* state);
    void flushDeferredFill();
    FreeformStyle styleOf(GfxState* state, bool filled, bool stroked) const;
    void takeStrokeStyle(FreeformStyle& style, GfxState* state) const;
    void appendFreeform(const FreeformStyle& style, const std::vector<PathElement>& pending);
    // Takes the last clip path in place of a filled rectangle that covers the clip's whole box.
    void fillClipInsteadOfBox(GfxState* state, std::vector<PathElement>& path);

    // ShadingHooks.cpp
    ShadeBox clipBoxOf(GfxState* state) const;
    // False when the shading gives no picture here: inside text or a stencil mask, or for a stroke
    // (which then becomes an outline in the shading's middle colour).
    bool beginShadeFill(GfxState* state, GfxShading* shading);
    void strokeWithColor(GfxState* state, const std::array<std::uint8_t, 3>& rgb);
    std::string nextShadeFillPath();
    // Appends the picture record of a shade fill written to `path` (`pixelsPerPoint` pixels to
    // each point of the box), cut to the pending clip.
    void placeShadeFill(GfxState* state, const ShadeBox& box, const std::string& path, double pixelsPerPoint = 1);
    // What a shade fill's record takes from the graphics state, kept for pictures placed later.
    struct ShadePage {
        double width = 0;
        double height = 0;
        int rotate = 0;
        std::array<double, 6> ctm{};
    };
    static ShadePage shadePageOf(GfxState* state);
    // `cutToClip` false places the picture as it is, leaving the recorded clip paths for the next.
    void placeShadeFill(const ShadePage& page, const ShadeBox& box, const std::string& path, double pixelsPerPoint,
                        bool cutToClip = true);
    // Draws `pattern` (destroyed here) over `box` into the next shade-fill picture and places it;
    // a file that cannot be written is reported on the core's error channel and left out.
    void placePatternPicture(GfxState* state, const ShadeBox& box, const std::array<double, 6>& toDevice,
                             cairo_pattern_t* pattern, double pixelsPerPoint = 1);
    void drawGradient(GfxState* state, GfxUnivariateShading* shading, GradientFill::Shape shape);
    void drawMeshShading(GfxState* state, GfxShading* shading);

    // TilingPattern.cpp
    void drawTilingPattern(GfxState* state, Gfx* gfx, GfxTilingPattern* pattern, const double* matrix);

    // DrawingIds.cpp
    // The drawing of records made now: the outermost open form or group; 0 for none.
    int currentDrawing() const;
    void openDrawing();
    void closeDrawing();

    // ImageExport.cpp
    // False, with the object noted as left out, when an image (or its mask) of this size is
    // beyond the bitmap limits. Nothing of a refused image is read: for an inline image the core
    // then finds the image's end by its EI marker, so a size that overstates the data does not
    // swallow the rest of the page.
    bool acceptImageSize(const char* object, int width, int height);
    std::string nextImagePath(bool jpeg);
    // The stencil's samples painted in the fill colour (with its opacity), transparent elsewhere.
    platform::ImageSurface stencilSurface(GfxState* state, Stream* str, int width, int height, bool invert);
    bool writeStencil(GfxState* state, Stream* str, int width, int height, bool invert, const std::string& path);
    // Places the bitmap glyphs gathered so far as one picture (each glyph already cut to its clip's
    // box) and empties the canvas. Runs before anything else is drawn, so the glyphs keep their
    // place in the drawing order.
    void flushGlyphCanvas();
    // The glyph bitmaps gathered for one picture take at most this many bytes (16 MiB).
    static constexpr std::size_t kMaxGlyphCanvasBytes = std::size_t{16} << 20;
    // flushGlyphCanvas (unless inside a glyph), then flushDeferredFill.
    void flushPending();
    bool writeImage(Stream* str, int width, int height, GfxImageColorMap* colorMap, const int* maskColors,
                    Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert, const std::string& path);
    bool addPicture(GfxState* state, const std::string& path, int pixelWidth, int pixelHeight, double bitsPerComponent,
                    bool clearClipPaths);
    void drawImageWithMask(GfxState* state, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                           const int* maskColors, bool inlineImg, Stream* maskStr, int maskWidth, int maskHeight,
                           bool maskInvert);

    // Below the images folder, beside the "Page<n>" folders: the placement cache's own copies.
    static constexpr const char* kPlacedPicturesFolder = "PlacedPictures/";

    std::string fileRoot_;
    int imageCounter_ = 0;
    bool ok_ = false;
    std::vector<CKS_ImageInfo*> records_;
    std::string imagesFolder_;
    platform::ImageEncoderId pngEncoder_ = platform::ImageEncoderId::Png;
    int pageNumber_ = 0;
    int maskPairFlag_ = 0;
    bool keepClipPaths_ = false;
    PlacedPictureCache placedPictures_;  // pictures cut to clips and page edges so far in this document

    StateExtras extras_;
    std::vector<StateExtras> savedExtras_;
    std::optional<DeferredFill> deferredFill_;
    int lastSegmentKind_ = 1;
    int shadeFillCounter_ = 0;
    bool inStringOp_ = false;
    int type3GlyphDepth_ = 0;  // Type 3 glyphs being drawn (they can nest through forms)
    GlyphCanvas glyphCanvas_;  // bitmap glyphs of strings without text, drawn since the last flush
    std::optional<FontGlyphRules> glyphRules_;  // of the font of the last character drawn
    GlyphOutlines glyphOutlines_;               // font programs of the glyphs drawn as outlines
    XRef* xref_ = nullptr;                      // the page's document, for its font programs
    ShadePage glyphPage_;      // the state of the first of them
    bool inPatternImageMask_ = false;
    std::vector<std::string> leftOut_;
    PDFDoc* document_ = nullptr;
    int drawingCounter_ = 0;
    std::vector<int> openDrawings_;  // forms and transparency groups being drawn, outermost first
    PageWorkBudget workBudget_;
    PictureWriteFailures writeFailures_;  // for the whole document
};

}  // namespace tessaly
