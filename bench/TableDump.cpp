// Prints the tables found on the pages of PDF files: what the detection says of each candidate,
// and every table's rows with their cells' text, for checking the detection against the pages by
// eye and against hand-labelled rows.
//
//   bench_table_dump [--graphics] FILE.pdf [PAGE...]
//
// Output, one item per line:
//   N  page note           a table found or a candidate refused, with its place and reason
//   T  page rows columns left top right bottom
//                          a table (its box in points), then one line per row:
//   R  cell|cell|...       its cells' text (a cell's lines joined by a space, or by " / " when
//                          TABLE_DUMP_LINES is set), '|' between cells, a merged cell once
// With --graphics, every freeform of the page first:
//   G  page index filled stroked lineWidth x y width height

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PDFDoc.h"
#include "convert/ConversionJob.h"
#include "convert/CoreData.h"
#include "extract/ImageOutputDev.h"
#include "extract/TableDetection.h"
#include "extract/TextCollector.h"
#include "platform/TextConvert.h"

using namespace tessaly;

namespace {

std::string cellText(const TableCell& cell) {
    std::u16string text;
    for (const auto& line : cell.lines) {
        if (!text.empty()) text += std::getenv("TABLE_DUMP_LINES") ? u" / " : u" ";
        for (const CKS_TextFontInfo* r : *line) text += r->text;
    }
    std::string utf8 = platform::utf16ToUtf8(text);
    while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
    return utf8;
}

void printTables(int page, const PageTables& found) {
    for (const std::string& note : found.notes) std::printf("N\t%d\t%s\n", page, note.c_str());
    for (const PageTable& table : found.tables) {
        std::printf("T\t%d\t%d\t%d\t%.1f\t%.1f\t%.1f\t%.1f\n", page, table.rowCount(), table.columnCount(),
                    table.columnEdges.front(), table.rowEdges.front(), table.columnEdges.back(), table.rowEdges.back());
        for (int row = 0; row < table.rowCount(); ++row) {
            std::string line;
            bool first = true;
            for (const TableCell& cell : table.cells) {
                if (cell.row != row) continue;
                line += (first ? "" : "|") + cellText(cell);
                first = false;
            }
            std::printf("R\t%s\n", line.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    const bool graphics = arg < argc && std::string(argv[arg]) == "--graphics";
    if (graphics) ++arg;
    if (arg >= argc) {
        std::fprintf(stderr, "usage: bench_table_dump [--graphics] FILE.pdf [PAGE...]\n");
        return 2;
    }
    const std::string file = argv[arg++];
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "tessaly-table-dump";
    std::filesystem::create_directories(work);
    ConversionJob job;
    const std::string config = coreConfigurationFile();
    if (job.open(KSString(file.c_str()), 0, KSString(config.c_str()), KSString(work.c_str()), KSString()) < 0) {
        std::fprintf(stderr, "%s: cannot be opened\n", file.c_str());
        return 1;
    }
    std::vector<int> pages;
    for (; arg < argc; ++arg) pages.push_back(std::atoi(argv[arg]));
    if (pages.empty())
        for (int p = 1; p <= job.document()->getNumPages(); ++p) pages.push_back(p);
    for (int page : pages) {
        job.setPageNumber(page);
        if (!job.renderPage()) continue;
        const std::vector<CKS_ImageInfo*>& records = job.imageCollector()->records();
        if (graphics)
            for (std::size_t i = 0; i < records.size(); ++i) {
                const CKS_ImageInfo& r = *records[i];
                if (r.kind != CKS_ImageInfo::kFreeform) continue;
                std::printf("G\t%d\t%zu\t%d\t%d\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\n", page, i, r.filled, r.stroked,
                            r.lineWidth, r.boxX, r.boxY, r.boxWidth, r.boxHeight);
            }
        const PageTables found = detectTables(job.textCollector()->records(), records);
        printTables(page, found);
        // The collector owns the pieces of split strings like its own records.
        job.textCollector()->records().insert(job.textCollector()->records().end(), found.madeRecords.begin(),
                                              found.madeRecords.end());
        job.clearPage();
    }
    return 0;
}
