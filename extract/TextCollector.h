#pragma once
// The text collector: the PDF core's text device, created without an output file, into which the
// conversion job displays each page first. It needs no non-text drawing, so the image and path
// hooks stay silent during its pass.
//
// On top of the core's own text page (which still runs, except that characters farther than a
// million points from the page's origin are kept from it: its memory grows with the spread of the
// text) it builds one text record per shown string: the string's bytes are taken when the string
// begins, the decoded text, the summed advance and the glyph box as each character is drawn, and
// the record at the string's end. The records stay in the collector's list, in drawing order,
// until Clear. Glyphs are decoded by their names where the font has no Unicode map and the core
// does not know the names (TeX's maths fonts), and the strings of fonts whose glyphs are drawings
// make no record (FontGlyphRules).
//
// Each page is held to a work budget (PageWorkBudget): the forms drawn and the strings and
// characters shown are counted here, the content operators by the core's abort check, which the
// conversion job hands to the core with workBudget(). Once the page is spent no further character
// is taken (a string cut short keeps what it showed before) and leftOutObjects() says why.

#include <optional>
#include <string>
#include <vector>

#include "TextOutputDev.h"
#include "extract/FontGlyphRules.h"
#include "extract/PageWorkBudget.h"
#include "extract/TextLayout.h"
#include "extract/TextRecordBuilder.h"

class PDFDoc;

namespace tessaly {

// Whether a character adds to the page's text: false for one without a Unicode mapping, for U+0000
// and for white space. The glyphs of Type 3 fonts that add nothing are drawn as graphics instead
// (hatching and symbols set as characters).
bool carriesText(const Unicode* u, int uLen);

class TextCollector : public TextOutputDev {
public:
    TextCollector();
    // Releases the records still in the list.
    ~TextCollector() override;
    TextCollector(const TextCollector&) = delete;
    TextCollector& operator=(const TextCollector&) = delete;

    bool needNonText() override { return false; }
    // Once the page's work budget is spent the core hands every form to drawForm, which draws
    // nothing.
    bool useDrawForm() override { return workBudget_.spent(); }
    void beginForm(Ref id) override;

    void startPage(int pageNum, GfxState* state, XRef* xref) override;
    void endPage() override;

    void beginString(GfxState* state, const GooString* s) override;
    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                  CharCode code, int nBytes, const Unicode* u, int uLen) override;
    void endString(GfxState* state) override;

    // The page's text records in drawing order (the layout appends its gap fillers here, so the
    // collector owns them too).
    TextRecordList& records() { return records_; }
    const TextRecordList& records() const { return records_; }

    // Page size of the page's first text record, when the page has one.
    bool firstRecordPageSize(double& width, double& height) const;

    // Destroys every record of the page.
    void Clear();

    // The page's work budget: started at each page start, counted by the callbacks. The conversion
    // job displays each page with PageWorkBudget::abortCheck and annotationCheck on it.
    PageWorkBudget& workBudget() { return workBudget_; }
    // What the current page's text was converted without, one reason each: the rest of a page past
    // its work budget ("the rest of the page's text: more than 500,000 text characters"). Emptied
    // at each page start.
    const std::vector<std::string>& leftOutObjects() const { return leftOut_; }

    // The document being displayed: text painted with a coloured tiling pattern takes the average
    // colour of the pattern's cell, which the core draws from the document's resources.
    void setDocument(PDFDoc* document) { document_ = document; }

private:
    void addToWordBox(GfxState* state, double x, double y, double dx, double dy, CharCode code, const Unicode* u,
                      int uLen);
    ShownStringState captureState(GfxState* state);
    // The glyph rules of the state's font (made once for each font in turn).
    const FontGlyphRules& glyphRules(GfxState* state);

    TextRecordList records_;
    StringCapture capture_;
    bool inString_ = false;
    std::optional<FontGlyphRules> glyphRules_;
    PDFDoc* document_ = nullptr;
    PageWorkBudget workBudget_;
    std::vector<std::string> leftOut_;
};

}  // namespace tessaly
