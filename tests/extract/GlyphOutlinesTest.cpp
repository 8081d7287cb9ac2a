// Fonts whose glyphs are drawings (TeX's extension and picture-mode fonts): the drawing device
// draws their glyphs' outlines as freeforms, and the text collector writes no text for them.
// The fixture embeds a Type 1 font program of the system under such a name.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "extract/TextCollector.h"
#include "tests/extract/ImageCollectorSupport.h"

namespace tessaly {
namespace {

using testing::PdfBuilder;

using GlyphOutlinesTest = testing::ImageCollectorFixture;

constexpr const char* kTypeOneProgram = "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1";

std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "F1": the Type 1 program embedded under the name `baseFont`, in its built-in encoding.
void addEmbeddedFont(PdfBuilder& pdf, const std::string& baseFont) {
    const std::string program = fileBytes(kTypeOneProgram);
    ASSERT_FALSE(program.empty()) << kTypeOneProgram;
    const int file =
        pdf.addStream("<< /Length1 " + std::to_string(program.size()) + " /Length2 0 /Length3 0 >>", program);
    const int descriptor = pdf.addObject("<< /Type /FontDescriptor /FontName /" + baseFont +
                                         " /Flags 4 /FontBBox [0 -250 1000 900] /ItalicAngle 0 /Ascent 900 "
                                         "/Descent -250 /CapHeight 700 /StemV 80 /FontFile " +
                                         std::to_string(file) + " 0 R >>");
    const int font = pdf.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont + " /FontDescriptor " +
                                   std::to_string(descriptor) + " 0 R >>");
    pdf.addFontObject("F1", font);
}

TEST_F(GlyphOutlinesTest, GlyphsOfAPictureFontAreDrawnAsOutlinesAndNotWritten) {
    PdfBuilder pdf;
    addEmbeddedFont(pdf, "CMEX10");
    pdf.addPage("0 0 1 rg BT /F1 100 Tf 100 500 Td (I) Tj ET");
    render(pdf);
    ASSERT_EQ(collector.records().size(), 1u);
    const CKS_ImageInfo& glyph = *collector.records()[0];
    EXPECT_EQ(glyph.kind, CKS_ImageInfo::kFreeform);
    // The capital I of the program: a stem about 0.3 em wide standing on the baseline, about
    // 0.66 em tall, in the text's colour.
    EXPECT_NEAR(glyph.boxX, 100 + 2, 10);
    EXPECT_NEAR(glyph.boxWidth, 30, 6);
    EXPECT_NEAR(glyph.boxY + glyph.boxHeight, 792 - 500, 2);
    EXPECT_NEAR(glyph.boxHeight, 66, 6);
    EXPECT_EQ(glyph.filled, 1);
    EXPECT_EQ(glyph.fillRGB, (std::array<std::uint8_t, 3>{0, 0, 255}));

    TextCollector text;
    open(pdf);
    ASSERT_TRUE(document());
    document()->displayPage(&text, 1, 72, 72, 0, false, true, false);
    EXPECT_TRUE(text.records().empty());
}

TEST_F(GlyphOutlinesTest, GlyphsOfOtherFontsAreLeftToTheText) {
    PdfBuilder pdf;
    addEmbeddedFont(pdf, "NimbusRoman-Regular");
    pdf.addPage("BT /F1 100 Tf 100 500 Td (I) Tj ET");
    render(pdf);
    EXPECT_TRUE(collector.records().empty());
}

}  // namespace
}  // namespace tessaly
