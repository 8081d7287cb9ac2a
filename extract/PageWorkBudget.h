#pragma once
// The work one page may cause while the PDF core displays it. A file of a few kilobytes can ask for
// work without end: forms that each draw the next one twice double the page with every level, and
// one content stream can hold millions of paths or a single string of millions of characters. Every
// display of a page (the two collectors' passes, the raster devices drawing pattern cells and
// scanned pages) counts what the page costs as it goes; past any limit the core stops interpreting
// the page, the rest of it is left out and the reason is kept.
//
// What is counted, and how it reaches the budget:
//  - content operators: the core calls its abort check (abortCheck) after every tenth or eleventh
//    operator of each content stream it runs, the page's own and those of forms, patterns and glyph
//    procedures; every call counts kOperatorsPerAbortCheck;
//  - forms drawn: each form XObject the core expands (the same form drawn twice counts twice) and
//    each annotation appearance (annotationCheck); a form of fewer than ten operators never reaches
//    the abort check, so this count is what bounds nested forms;
//  - what the page's records hold: the paths taken from the core (painted and clip paths), the path
//    elements kept (a freeform keeps its own copy of the clip elements pending before it), the
//    pictures made (each a file, and a record of up to 128 KiB with its clip paths), the shown
//    strings and their characters (Type 3 glyphs drawn as graphics included).
//
// Once spent the budget stays spent until the next page: the abort check ends every content stream
// at its next call, the devices draw no further form (useDrawForm) and their callbacks add nothing.
// The limits are far above what real pages need (bench_page_work measures a set of files).

#include <array>
#include <string>

class Annot;

namespace tessaly {

enum class PageWork {
    ContentOperators,
    FormsDrawn,
    Paths,
    PathElements,
    Pictures,
    TextStrings,
    TextCharacters,
};
inline constexpr int kPageWorkKinds = 7;

// The core calls the abort check after at least this many operators of one content stream (the
// first call after the tenth, then after every eleventh): counting ten a call never overstates.
inline constexpr long long kOperatorsPerAbortCheck = 10;

// Limits of one page, per display pass. The largest pages of the 684 pages of the test corpus (its
// encrypted files opened with their passwords), as bench_page_work measured them, are given with
// each: every limit is at least eight times the largest page.
//
// Operators: the corpus's largest page runs 36,551 (a poster); the interpreter runs two million in
// about a second.
inline constexpr long long kMaxContentOperators = 2'000'000;
// Forms: the corpus's largest page draws 321 (a page of mesh shadings in groups); forms that each
// draw the next one twice reach 2^20 expansions at twenty levels.
inline constexpr long long kMaxFormsDrawn = 10'000;
// Paths: the corpus's largest page takes 6,130. Each painted path becomes a freeform record of
// about 2 KB; the slide writer's work grows faster than the number of freeforms, and 50,000 are far
// more shapes than a slide can show.
inline constexpr long long kMaxPaths = 50'000;
// Path elements kept: the corpus's largest page keeps 32,716. An element takes 148 bytes, so the
// limit holds a page's path elements to about 74 MB.
inline constexpr long long kMaxPathElements = 500'000;
// Pictures: the corpus's largest page makes 386 (mesh shadings and images); each is a file written,
// and a record of up to 128 KiB with its clip paths.
inline constexpr long long kMaxPictures = 5'000;
// Strings: the corpus's largest page shows 2,136; each record takes about 600 bytes.
inline constexpr long long kMaxTextStrings = 50'000;
// Characters: the corpus's largest page shows 7,202. The core's text page keeps about 64 bytes for
// each character drawn, up to twice that while a word grows, so the limit holds it to some 25 MB
// (one string of 5 MB took 333 MB).
inline constexpr long long kMaxTextCharacters = 200'000;

class PageWorkBudget {
public:
    // Starts a page: every count 0, nothing spent.
    void startPage();

    // Counts `amount` of `work`. False when the page is spent: now or before.
    bool take(PageWork work, long long amount = 1);
    bool spent() const { return spent_; }
    // What spent the page, as "more than 20,000 forms drawn"; empty while it is not spent.
    const std::string& reason() const { return reason_; }

    long long count(PageWork work) const { return counts_[static_cast<size_t>(work)]; }
    static long long limit(PageWork work);
    // "content operators", "forms drawn", ...
    static const char* nameOf(PageWork work);

    // The core's abort check (PDFDoc::displayPage, Gfx), with a PageWorkBudget as its data: counts
    // the operators run since the last call; true, which ends the content stream being run, once
    // the page is spent.
    static bool abortCheck(void* budget);
    // The core's annotation decision (PDFDoc::displayPage), with a PageWorkBudget as its data: an
    // annotation's appearance counts as a form drawn; none is drawn once the page is spent.
    static bool annotationCheck(Annot* annotation, void* budget);

private:
    std::array<long long, kPageWorkKinds> counts_{};
    bool spent_ = false;
    std::string reason_;
};

}  // namespace tessaly
