// The text collector on fixture PDFs displayed through the PDF core, as the conversion job does:
// 72 dpi, crop box, no extra rotation. Each test checks one behaviour end to end, up to the
// layout where the behaviour shows there.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <vector>

#include "GlobalParams.h"
#include "PDFDoc.h"
#include "extract/TextCollector.h"
#include "extract/TextLayout.h"
#include "foundation/KSTrace.h"
#include "goo/GooString.h"
#include "tests/extract/TextRecordsSupport.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

using testing::lineText;
using testing::PdfBuilder;
using testing::TempFolder;
using testing::utf8;

constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kPosition = 1e-3;  // points; positions are stored in single precision

class TextCollectorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    }
    void SetUp() override { KSSetTraceEnabled(false); }
    void TearDown() override {
        collector.Clear();
        KSSetTraceEnabled(false);
    }

    // Displays `page` (1-based) of the built document into the collector.
    TextRecordList& collect(const PdfBuilder& builder, int page = 1) {
        const std::string path = temp.file("fixture" + std::to_string(++documents) + ".pdf");
        EXPECT_TRUE(builder.writeTo(path));
        PDFDoc document(std::make_unique<GooString>(path));
        EXPECT_TRUE(document.isOk());
        collector.setDocument(&document);
        if (document.isOk()) document.displayPage(&collector, page, 72, 72, 0, false, true, false);
        collector.setDocument(nullptr);
        return collector.records();
    }

    static std::vector<std::string> texts(const TextRecordList& records) {
        std::vector<std::string> result;
        for (const CKS_TextFontInfo* record : records) result.push_back(utf8(record->text));
        return result;
    }

    static std::vector<std::string> lineTexts(const PageTextLayout& layout) {
        std::vector<std::string> result;
        for (const auto& line : layout.lines) result.push_back(lineText(*line));
        return result;
    }

    TempFolder temp;
    TextCollector collector;
    int documents = 0;
};

TEST_F(TextCollectorTest, EachStringOfATJArrayIsOneRecordAndKerningOnlyMovesStartPoints) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage("BT /F1 10 Tf 72 700 Td [(Hel) 50 (lo) -333 (world)] TJ ET");
    const TextRecordList& records = collect(builder);

    ASSERT_EQ(texts(records), (std::vector<std::string>{"Hel", "lo", "world"}));
    const double kern = 50 / 1000.0 * 10;
    const double space = 333 / 1000.0 * 10;
    EXPECT_NEAR(records[0]->x, 72, kPosition);
    EXPECT_NEAR(records[1]->x, records[0]->x + records[0]->width - kern, kPosition);
    EXPECT_NEAR(records[2]->x, records[1]->x + records[1]->width + space, kPosition);
    for (const CKS_TextFontInfo* record : records) {
        EXPECT_NEAR(record->baseline, kPageHeight - 700, kPosition);
        EXPECT_GT(record->width, 0);
    }

    // The kerned word space reaches the slide as a space; the kerning inside "Hello" does not.
    TextRecordList& list = collector.records();
    const PageTextLayout layout = layoutPage(list);
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"Hello world"}));
}

TEST_F(TextCollectorTest, WordsSeparatedByMovesOfTheTextPositionGetASpace) {
    PdfBuilder builder;
    builder.addFont("F1", "Times-Roman");
    // TeX style: every word placed on its own, the interword space being the move between them.
    builder.addPage("BT /F1 10 Tf 72 700 Td (Three) Tj 26 0 Td (words) Tj 28 0 Td (here) Tj ET");
    collect(builder);
    const PageTextLayout layout = layoutPage(collector.records());
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"Three words here"}));
}

TEST_F(TextCollectorTest, RecordsCarryDeviceGeometryStyleAndColour) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica-BoldOblique");
    builder.addPage("BT 1 0.5 0 rg /F1 12 Tf 2 0 0 2 100 500 Tm (Styled) Tj ET");
    const TextRecordList& records = collect(builder);

    ASSERT_EQ(records.size(), 1u);
    const CKS_TextFontInfo& r = *records[0];
    EXPECT_EQ(utf8(r.text), "Styled");
    EXPECT_EQ(utf8(r.fontName), "Arial");
    EXPECT_EQ(r.bold, 1);    // from the name
    EXPECT_EQ(r.italic, 0);  // "Oblique" is no style word
    EXPECT_EQ(r.colorRed, 255);
    EXPECT_EQ(r.colorGreen, 128);
    EXPECT_EQ(r.colorBlue, 0);
    EXPECT_DOUBLE_EQ(r.fontSize, 24);  // 12 pt scaled by the text matrix

    EXPECT_NEAR(r.x, 100, kPosition);
    EXPECT_NEAR(r.baseline, kPageHeight - 500, kPosition);
    EXPECT_NEAR(r.emTop, r.baseline - 24, kPosition);
    EXPECT_LT(r.emTop, r.top + kPosition);
    EXPECT_LT(r.top, r.baseline);
    EXPECT_GT(r.bottom, r.baseline);
    EXPECT_EQ(r.emBottom, r.bottom);
    for (double stored : {r.x, r.baseline, r.emTop, r.top, r.bottom, r.emBottom, r.width})
        EXPECT_EQ(static_cast<double>(static_cast<float>(stored)), stored) << "kept in single precision";
    EXPECT_NEAR(r.bottom - r.top, r.height, kPosition);

    EXPECT_DOUBLE_EQ(r.pageWidth, kPageWidth);
    EXPECT_DOUBLE_EQ(r.pageHeight, kPageHeight);
    EXPECT_EQ(r.ctm, (AffineMatrix{1, 0, 0, -1, 0, kPageHeight}));
    EXPECT_EQ(r.textMatrix, (AffineMatrix{2, 0, 0, 2, 100, 500}));
    EXPECT_EQ(r.rotation, 0);
    EXPECT_EQ(r.mirrored, 0);

    double width = 0, height = 0;
    ASSERT_TRUE(collector.firstRecordPageSize(width, height));
    EXPECT_EQ(width, kPageWidth);
    EXPECT_EQ(height, kPageHeight);
}

TEST_F(TextCollectorTest, TextPaintedWithAPatternTakesOneColourOfIt) {
    struct Case {
        const char* name;
        std::string (*pattern)(PdfBuilder&);  // adds the pattern; returns the colour setting
        int r, g, b;
    };
    const Case cases[] = {
        {"axial shading: its middle",
         [](PdfBuilder& pdf) {
             pdf.addPattern("P0", pdf.addObject("<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
                                                "/Coords [0 0 100 0] /Function << /FunctionType 2 /Domain [0 1] "
                                                "/C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >>"));
             return std::string("/Pattern cs /P0 scn");
         },
         128, 0, 128},
        {"uncoloured tiling: the colour set with it",
         [](PdfBuilder& pdf) {
             pdf.addPattern("P0", pdf.addStream("<< /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] "
                                                "/XStep 10 /YStep 10 /Resources << >> >>",
                                                "0 0 5 5 re f"));
             pdf.addColorSpace("Cs0", "[/Pattern /DeviceRGB]");
             return std::string("/Cs0 cs 0 0.5 1 /P0 scn");
         },
         0, 128, 255},
        {"coloured tiling: the average of its cell's paint",
         [](PdfBuilder& pdf) {
             pdf.addPattern("P0", pdf.addStream("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                                                "/XStep 10 /YStep 10 /Resources << >> >>",
                                                "1 0 0 rg 0 0 10 5 re f 0 0 1 rg 0 5 10 5 re f"));
             return std::string("/Pattern cs /P0 scn");
         },
         128, 0, 128},
    };
    for (const Case& c : cases) {
        PdfBuilder builder;
        builder.addFont("F1", "Helvetica");
        const std::string colour = c.pattern(builder);
        builder.addPage("BT " + colour + " /F1 12 Tf 100 500 Td (Patterned) Tj ET");
        const TextRecordList& records = collect(builder);
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_NEAR(records[0]->colorRed, c.r, 2) << c.name;
        EXPECT_NEAR(records[0]->colorGreen, c.g, 2) << c.name;
        EXPECT_NEAR(records[0]->colorBlue, c.b, 2) << c.name;
        collector.Clear();
    }
}

TEST_F(TextCollectorTest, RotatedAndMirroredTextMakesRecordsButReachesNoLine) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage(
        "BT /F1 10 Tf 72 700 Td (Upright) Tj ET "
        "BT /F1 10 Tf 0 1 -1 0 40 300 Tm (Margin) Tj ET "
        "BT /F1 10 Tf 1 0 0 -1 200 400 Tm (Flipped) Tj ET");
    const TextRecordList& records = collect(builder);

    ASSERT_EQ(texts(records), (std::vector<std::string>{"Upright", "Margin", "Flipped"}));
    EXPECT_EQ(records[1]->rotation, 270);  // up the page
    EXPECT_EQ(records[1]->mirrored, 0);
    EXPECT_EQ(records[2]->rotation, 0);
    EXPECT_EQ(records[2]->mirrored, 1);

    const PageTextLayout layout = layoutPage(collector.records());
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"Upright"}));
}

TEST_F(TextCollectorTest, TextOnAPageTurnedByItsRotationIsUprightAndReachesTheSlide) {
    // The same text on a plain page and on a page turned a quarter clockwise whose content
    // draws the text up the page, so that it reads left to right once turned.
    PdfBuilder plain;
    plain.addFont("F1", "Helvetica");
    plain.addPage("BT /F1 10 Tf 72 700 Td (Turned page) Tj ET");
    const double plainWidth = collect(plain).at(0)->width;
    collector.Clear();

    PdfBuilder turned;
    turned.addFont("F1", "Helvetica");
    const int page = turned.addPage("BT /F1 10 Tf 0 1 -1 0 300 100 Tm (Turned page) Tj ET");
    turned.setRotate(page, 90);
    const TextRecordList& records = collect(turned);

    ASSERT_EQ(records.size(), 1u);
    const CKS_TextFontInfo& r = *records[0];
    EXPECT_EQ(r.rotation, 0);
    EXPECT_EQ(r.mirrored, 0);
    EXPECT_DOUBLE_EQ(r.pageWidth, kPageHeight);
    EXPECT_DOUBLE_EQ(r.pageHeight, kPageWidth);
    EXPECT_NEAR(r.width, plainWidth, kPosition);  // the glyph box stands in for the advance
    EXPECT_NEAR(r.x, 100, kPosition);
    EXPECT_LT(r.top, r.baseline);
    EXPECT_GT(r.bottom, r.baseline);

    const PageTextLayout layout = layoutPage(collector.records());
    ASSERT_EQ(layout.sections.size(), 1u);
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"Turned page"}));
}

TEST_F(TextCollectorTest, TextDrawnTwiceForFakeBoldIsConvertedOnce) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage("BT /F1 12 Tf 72 700 Td (Heavy) Tj ET BT /F1 12 Tf 72.4 700 Td (Heavy) Tj ET");
    EXPECT_EQ(collect(builder).size(), 2u);

    const PageTextLayout layout = layoutPage(collector.records());
    EXPECT_EQ(lineTexts(layout), (std::vector<std::string>{"Heavy"}));
}

TEST_F(TextCollectorTest, ControlStringsAndSpecialSingleBytes) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    // Each string on a line of its own so that every record can be told apart.
    builder.addPage(
        "BT /F1 10 Tf 72 700 Td (A) Tj 0 -14 Td <0085> Tj 0 -14 Td (!) Tj 0 -14 Td ($) Tj "
        "0 -14 Td (!!) Tj 0 -14 Td (\\r) Tj 0 -14 Td () Tj ET");
    // The marker string, the lone carriage return (no glyph, no box) and the empty string make
    // no record; a lone '!' or '$' stands for a space.
    EXPECT_EQ(texts(collect(builder)), (std::vector<std::string>{"A", " ", " ", "!!"}));
}

TEST_F(TextCollectorTest, TextPlacedOffThePageIsNotRecorded) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage(
        "BT /F1 10 Tf 72 700 Td (Visible) Tj ET BT /F1 10 Tf 2000 -1800 Td (Parked overlay) Tj ET "
        "BT /F1 10 Tf -300 400 Td (Left of the page) Tj ET BT /F1 10 Tf 600 400 Td (Edge) Tj ET");
    // Text that only starts on the page, or only ends on it, is kept.
    EXPECT_EQ(texts(collect(builder)), (std::vector<std::string>{"Visible", "Edge"}));
}

TEST_F(TextCollectorTest, DecodesLigaturesMultiCharacterMappingsAndSupplementaryPlanes) {
    const std::string toUnicode =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Fixture def /CMapType 2 def\n"
        "1 begincodespacerange <00> <FF> endcodespacerange\n"
        "3 beginbfchar <01> <FB01> <02> <00660066> <03> <D835DC00> endbfchar\n"
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    PdfBuilder builder;
    const int map = builder.addStream("<< >>", toUnicode);
    builder.addFontObject("F1", builder.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                                  "/Encoding /WinAnsiEncoding /ToUnicode " +
                                                  std::to_string(map) + " 0 R >>"));
    builder.addPage("BT /F1 10 Tf 72 700 Td (\\001nd) Tj 0 -14 Td (o\\002) Tj 0 -14 Td (\\003) Tj ET");
    const TextRecordList& records = collect(builder);

    // U+FB01 becomes "fi"; a mapping to several characters keeps all of them; U+1D400 becomes a
    // surrogate pair.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->text, u"find");
    EXPECT_EQ(records[1]->text, u"off");
    EXPECT_EQ(records[2]->text, u"\U0001D400");
}

TEST_F(TextCollectorTest, ChineseTextDecodesThroughTheCoreResources) {
    PdfBuilder builder;
    const int descriptor = builder.addObject(
        "<< /Type /FontDescriptor /FontName /STSong-Light /Flags 262150 /FontBBox [0 -200 1000 900] "
        "/ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >>");
    const int cidFont = builder.addObject(
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> /FontDescriptor " +
        std::to_string(descriptor) + " 0 R /DW 1000 >>");
    builder.addFontObject("F1", builder.addObject("<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light "
                                                  "/Encoding /UniGB-UCS2-H /DescendantFonts [" +
                                                  std::to_string(cidFont) + " 0 R] >>"));
    builder.addPage("BT /F1 12 Tf 72 700 Td <4E2D658765875B57> Tj ET");
    const TextRecordList& records = collect(builder);

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->text, u"中文文字");
    EXPECT_EQ(records[0]->bold, 1);  // the descriptor's ForceBold flag
    EXPECT_NEAR(records[0]->width, 4 * 12, kPosition);
}

TEST_F(TextCollectorTest, WideGapsAreFilledAndKernedLettersStayTogether) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage("BT /F1 10 Tf 72 700 Td [(Na) 20 (me) -3000 (Value)] TJ ET");
    collect(builder);
    const PageTextLayout layout = layoutPage(collector.records());

    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = *layout.lines[0];
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(utf8(line[0]->text) + utf8(line[1]->text), "Name");
    EXPECT_EQ(line[2]->fontName, u"Calibri");
    EXPECT_EQ(line[2]->text, std::u16string(16, u' '));  // 30 points / 1.84
    EXPECT_EQ(utf8(line[3]->text), "Value");
    EXPECT_EQ(collector.records().size(), 4u);  // the filler belongs to the collector
}

TEST_F(TextCollectorTest, TwoColumnsAtTheSameHeightsAndAHeadingUnderThem) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    std::string content = "BT /F1 10 Tf 14 TL 50 700 Td";
    for (const char* text : {"Left column line one", "Left column line two", "Left column line three"})
        content += std::string(" (") + text + ") '";
    content += " ET BT /F1 10 Tf 14 TL 320 700 Td";
    for (const char* text : {"Right column line one", "Right column line two", "Right column line three"})
        content += std::string(" (") + text + ") '";
    content += " ET BT /F1 14 Tf 50 620 Td (A heading that runs across both of the columns above it) Tj ET";
    builder.addPage(content);
    collect(builder);
    const PageTextLayout layout = layoutPage(collector.records());

    ASSERT_EQ(layout.sections.size(), 2u);
    ASSERT_EQ(layout.sections[0].size(), 2u);
    EXPECT_EQ(lineText(*layout.sections[0][0].front()), "Left column line one");
    EXPECT_EQ(lineText(*layout.sections[0][1].back()), "Right column line three");
    EXPECT_EQ(layout.sections[0][0].front()->front()->columnCount, 2);
    ASSERT_EQ(layout.sections[1].size(), 1u);
    EXPECT_EQ(lineText(*layout.sections[1][0].front()), "A heading that runs across both of the columns above it");
}

TEST_F(TextCollectorTest, ClearDestroysThePageRecords) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage("BT /F1 10 Tf 72 700 Td (First page) Tj ET");
    builder.addPage("BT /F1 10 Tf 72 200 Td (Second page) Tj ET", 400, 300);
    collect(builder, 1);
    ASSERT_EQ(collector.records().size(), 1u);

    collector.Clear();
    double width = 0, height = 0;
    EXPECT_TRUE(collector.records().empty());
    EXPECT_FALSE(collector.firstRecordPageSize(width, height));

    EXPECT_EQ(texts(collect(builder, 2)), (std::vector<std::string>{"Second page"}));
    ASSERT_TRUE(collector.firstRecordPageSize(width, height));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

TEST_F(TextCollectorTest, APageWithoutTextGivesNoRecordsLinesOrSections) {
    PdfBuilder builder;
    builder.addPage("0 0 1 rg 72 72 200 100 re f");
    EXPECT_TRUE(collect(builder).empty());
    const PageTextLayout layout = layoutPage(collector.records());
    EXPECT_TRUE(layout.lines.empty());
    EXPECT_TRUE(layout.sections.empty());
}

// A TeX maths font as pdfTeX writes it without a Unicode map: glyph names the core does not know,
// in slots whose codes are letters and digits.
void addTexSymbolFont(PdfBuilder& builder, const std::string& resource, const std::string& baseFont) {
    const int font = builder.addObject(
        "<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont +
        " /Encoding << /Type /Encoding /Differences [50 /element 54 /negationslash 65 /A /B 104 /angbracketleft "
        "/angbracketright] >> >>");
    builder.addFontObject(resource, font);
}

TEST_F(TextCollectorTest, TexMathsGlyphsAreReadByTheirNames) {
    PdfBuilder builder;
    addTexSymbolFont(builder, "S", "CMSY10");
    addTexSymbolFont(builder, "B", "MSBM10");
    builder.addFont("R", "Times-Roman");
    builder.addPage(
        // The brackets, and a calligraphic and a blackboard capital.
        "BT /S 10 Tf 72 700 Td (hAi) Tj ET BT /B 10 Tf 72 680 Td (B) Tj ET "
        // Negation slashes: before a symbol of another font, inside a string, and over nothing.
        "BT /S 10 Tf 72 660 Td (6) Tj /R 10 Tf (=) Tj ET BT /S 10 Tf 72 640 Td (62) Tj ET "
        "BT /S 10 Tf 72 620 Td (6) Tj ET BT /R 10 Tf 300 620 Td (x) Tj ET");
    const TextRecordList& records = collect(builder);
    EXPECT_EQ(texts(records), (std::vector<std::string>{"⟨𝒜⟩", "𝔹", "≠", "∉", "/", "x"}));
}

// Text spread over a page a billion points tall: every string still gives its record, and the
// core's text page (whose index grows with the spread of the baselines) is not given the
// characters far out, so the pass takes little memory. Run alone (as CTest does), the peak
// resident size of the process shows it.
TEST_F(TextCollectorTest, TextSpreadOverAHugePageGivesItsRecordsInLittleMemory) {
    constexpr double kSide = 1e9;
    constexpr long kMemoryBudgetKiB = 256 * 1024;  // the unguarded text page takes about 1 GiB here
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage(
        "BT /F1 12 Tf 72 10 Td (Low) Tj ET BT /F1 12 Tf 72 500000000 Td (Middle) Tj ET "
        "BT /F1 12 Tf 72 999999000 Td (High) Tj ET",
        kSide, kSide);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const TextRecordList& records = collect(builder);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(texts(records), (std::vector<std::string>{"Low", "Middle", "High"}));
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, kMemoryBudgetKiB);
}

}  // namespace
}  // namespace tessaly
