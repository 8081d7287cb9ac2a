// Prints what the text collector and the page layout make of one page, for checking the layout
// against the page by eye or against another implementation of the same rules.
//
//   bench_text_layout FILE.pdf PAGE
//   bench_text_layout --turned FILE.pdf
//   bench_text_layout --baselines FILE.pdf
//
// Output of the first form, tab-separated, one item per line:
//   R  index text x baseline top bottom emTop emBottom width height fontSize rotation mirrored
//      every record in drawing order, before the layout changes any of them
//   S  section number
//   C  column number within the section
//   L  one line of that column: its first record's x, emTop and lineWidth, then its text (the
//      records joined, fillers included)
// Numbers are printed with 9 significant digits, enough to restore the single-precision values
// the layout compares exactly.
//
// The second form prints, per page, "page upright turned": how many records with visible text
// are upright and how many are rotated or mirrored (text that belongs to no line and so reaches
// no slide). Fidelity figures over the upright pages leave out the pages that have turned text.
//
// The third form prints every upright record with visible text of every page, tab-separated:
//   B  page x baseline width text
// bench/baseline-check reads it from a PDF and from a viewer's rendering of its slides, to see
// where the viewer puts each line.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Error.h"
#include "convert/CoreData.h"
#include "PDFDoc.h"
#include "extract/TextCollector.h"
#include "extract/TextLayout.h"
#include "foundation/KSTrace.h"
#include "goo/GooString.h"
#include "platform/TextConvert.h"

using tessaly::CKS_TextFontInfo;
using tessaly::PageTextLayout;
using tessaly::TextCollector;
using tessaly::TextRecordList;
using tessaly::TextSection;
namespace platform = tessaly::platform;

namespace {

constexpr double kDpi = 72;
constexpr bool kUseMediaBox = false;  // as a conversion does: the crop box
constexpr bool kClipToCropBox = true;
constexpr bool kPrinting = false;

void quietErrors(ErrorCategory, Goffset, const char*) {}

// Tabs and line breaks inside a record's text would break the line format.
std::string printable(const std::u16string& text) {
    std::string utf8 = platform::utf16ToUtf8(text);
    for (char& c : utf8)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return utf8;
}

void printRecords(const TextRecordList& records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CKS_TextFontInfo* r = records[i];
        std::printf("R\t%zu\t%s\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%.9g\t%d\n", i,
                    printable(r->text).c_str(), r->x, r->baseline, r->top, r->bottom, r->emTop, r->emBottom, r->width,
                    r->height, r->fontSize, r->rotation, r->mirrored);
    }
}

void printSections(const PageTextLayout& layout) {
    for (std::size_t s = 0; s < layout.sections.size(); ++s) {
        std::printf("S\t%zu\n", s);
        const TextSection& section = layout.sections[s];
        for (std::size_t c = 0; c < section.size(); ++c) {
            std::printf("C\t%zu\n", c);
            for (const tessaly::TextLine* line : section[c]) {
                std::u16string text;
                for (const CKS_TextFontInfo* record : *line) text += record->text;
                const CKS_TextFontInfo* first = line->front();
                std::printf("L\t%.9g\t%.9g\t%.9g\t%s\n", first->x, first->emTop, first->lineWidth,
                            printable(text).c_str());
            }
        }
    }
}

bool hasVisibleText(const CKS_TextFontInfo* record) {
    return record->text.find_first_not_of(u' ') != std::u16string::npos;
}

int printTurnedTextPerPage(PDFDoc& document) {
    for (int page = 1; page <= document.getNumPages(); ++page) {
        TextCollector collector;
        document.displayPage(&collector, page, kDpi, kDpi, 0, kUseMediaBox, kClipToCropBox, kPrinting);
        int upright = 0, turned = 0;
        for (const CKS_TextFontInfo* record : collector.records()) {
            if (!hasVisibleText(record)) continue;
            if (record->rotation > 0 || record->mirrored == 1)
                ++turned;
            else
                ++upright;
        }
        std::printf("%d %d %d\n", page, upright, turned);
        collector.Clear();
    }
    return 0;
}

int printBaselinesPerPage(PDFDoc& document) {
    for (int page = 1; page <= document.getNumPages(); ++page) {
        TextCollector collector;
        document.displayPage(&collector, page, kDpi, kDpi, 0, kUseMediaBox, kClipToCropBox, kPrinting);
        for (const CKS_TextFontInfo* record : collector.records()) {
            if (!hasVisibleText(record) || record->rotation > 0 || record->mirrored == 1) continue;
            std::printf("B\t%d\t%.9g\t%.9g\t%.9g\t%s\n", page, record->x, record->baseline, record->width,
                        printable(record->text).c_str());
        }
        collector.Clear();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool turnedMode = argc == 3 && std::string(argv[1]) == "--turned";
    const bool baselineMode = argc == 3 && std::string(argv[1]) == "--baselines";
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE.pdf PAGE\n       %s --turned FILE.pdf\n       %s --baselines FILE.pdf\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    const char* path = (turnedMode || baselineMode) ? argv[2] : argv[1];
    KSSetTraceEnabled(false);
    tessaly::setUpCoreData("");
    setErrorCallback(quietErrors);
    PDFDoc document(std::make_unique<GooString>(path));
    if (!document.isOk()) {
        std::fprintf(stderr, "cannot open %s\n", path);
        return 1;
    }
    if (turnedMode) return printTurnedTextPerPage(document);
    if (baselineMode) return printBaselinesPerPage(document);
    const int page = std::atoi(argv[2]);
    if (page < 1 || page > document.getNumPages()) {
        std::fprintf(stderr, "%s has no page %s\n", argv[1], argv[2]);
        return 1;
    }
    TextCollector collector;
    document.displayPage(&collector, page, kDpi, kDpi, 0, kUseMediaBox, kClipToCropBox, kPrinting);
    printRecords(collector.records());
    const PageTextLayout layout = layoutPage(collector.records());
    printSections(layout);
    collector.Clear();
    return 0;
}
