// The work budget of a page, in both collectors, on fixture PDFs displayed as the conversion job
// displays them: pages that ask for work without end (forms that double at every level, paths and
// characters by the hundred thousand) stop at the budget, keep what came before it and say why,
// and an ordinary page is counted and left whole.
//
// Forms that double at every level would run for hours without the budget: CTest's time-out for
// this suite fails such a run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/PageWorkBudget.h"
#include "extract/TextCollector.h"
#include "platform/TextConvert.h"
#include "tests/extract/ImageCollectorSupport.h"

namespace tessaly {
namespace {

using testing::PdfBuilder;

constexpr double kPageHeight = 792;
constexpr double kPosition = 1e-3;  // points; boxes are computed from single-precision corners

// Forms L0 ... L(levels - 1): each draws the next one twice, the last fills a small rectangle.
// Returns the number of the first form.
int addDoublingForms(PdfBuilder& pdf, int levels) {
    int next = pdf.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] >>", "0 0 1 rg 300 300 2 2 re f");
    for (int level = levels - 2; level >= 0; --level)
        next = pdf.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /N " +
                                 std::to_string(next) + " 0 R >> >> >>",
                             "/N Do /N Do");
    return next;
}

class PageWorkBudgetTest : public testing::ImageCollectorFixture {
protected:
    void TearDown() override {
        text.Clear();
        ImageCollectorFixture::TearDown();
    }

    // Displays page `pageNumber` of the document rendered last into the text collector.
    void collectText(int pageNumber = 1) {
        text.setDocument(document());
        document()->displayPage(&text, pageNumber, 72, 72, 0, false, true, false, PageWorkBudget::abortCheck,
                                &text.workBudget(), PageWorkBudget::annotationCheck, &text.workBudget());
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const CKS_TextFontInfo* record : text.records()) out.push_back(platform::utf16ToUtf8(record->text));
        return out;
    }

    TextCollector text;
};

TEST_F(PageWorkBudgetTest, FormsThatDoubleAtEveryLevelStopAtTheBudgetAndKeepWhatCameBefore) {
    constexpr int kLevels = 25;  // 2^25 expansions of the last form without a budget
    PdfBuilder pdf;
    pdf.addFont("F1", "Helvetica");
    pdf.addXObject("L0", addDoublingForms(pdf, kLevels));
    pdf.addPage(
        "BT /F1 12 Tf 72 700 Td (Before) Tj ET 1 0 0 rg 10 10 20 20 re f /L0 Do "
        "BT /F1 12 Tf 72 600 Td (After) Tj ET 0 1 0 rg 400 400 20 20 re f");
    render(pdf);
    collectText();

    // The graphics run out of path elements first: each last form's rectangle keeps the clip
    // elements of the bounding boxes of all the forms it is drawn in.
    EXPECT_EQ(collector.leftOutObjects(),
              std::vector<std::string>{"the rest of the page's graphics: more than 500,000 path elements"});
    EXPECT_LE(collector.workBudget().count(PageWork::FormsDrawn), kMaxFormsDrawn);
    const std::vector<CKS_ImageInfo*> freeforms = recordsOfKind(CKS_ImageInfo::kFreeform);
    ASSERT_FALSE(freeforms.empty());
    // The rectangle drawn before the forms comes first; the one after them is left out.
    EXPECT_EQ(freeforms.front()->fillRGB, (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_NEAR(freeforms.front()->boxX, 10, kPosition);
    EXPECT_NEAR(freeforms.front()->boxY, kPageHeight - 30, kPosition);
    for (const CKS_ImageInfo* freeform : freeforms) EXPECT_NE(freeform->fillRGB[1], 255) << "the green rectangle";
    EXPECT_LE(freeforms.size(), static_cast<size_t>(kMaxFormsDrawn));

    EXPECT_EQ(texts(), std::vector<std::string>{"Before"});
    EXPECT_EQ(text.leftOutObjects(),
              std::vector<std::string>{"the rest of the page's text: more than 10,000 forms drawn"});
    EXPECT_EQ(text.workBudget().count(PageWork::FormsDrawn), kMaxFormsDrawn + 1);
}

// The same forms in a tiling pattern's cell, which the core's raster device draws for the image
// collector: the cell counts against the page's budget.
TEST_F(PageWorkBudgetTest, FormsThatDoubleInAPatternCellStopAtThePagesBudget) {
    constexpr int kLevels = 25;
    PdfBuilder pdf;
    const int forms = addDoublingForms(pdf, kLevels);
    pdf.addPattern("P0", pdf.addStream("<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 "
                                       "/YStep 10 /Resources << /XObject << /L0 " +
                                           std::to_string(forms) + " 0 R >> >> >>",
                                       "/L0 Do"));
    pdf.addPage("1 0 0 rg 10 10 20 20 re f /Pattern cs /P0 scn 100 100 200 200 re f");
    render(pdf);

    EXPECT_EQ(collector.leftOutObjects(),
              std::vector<std::string>{"the rest of the page's graphics: more than 10,000 forms drawn"});
    // The rectangle before the pattern is kept; the pattern's picture is not made.
    ASSERT_EQ(collector.records().size(), 1u);
    EXPECT_EQ(collector.records()[0]->kind, CKS_ImageInfo::kFreeform);
    EXPECT_EQ(collector.records()[0]->fillRGB, (std::array<std::uint8_t, 3>{255, 0, 0}));
}

// Paths by the tens of thousands, or a few paths of a hundred thousand elements: the first ones
// are kept, in order, and the rest of the page is left out.
TEST_F(PageWorkBudgetTest, PathsPastTheBudgetAreLeftOutAfterTheFirstOnes) {
    struct Case {
        const char* name;
        long long paths;
        long long elementsPerPath;  // a moveTo and lineTos, stroked
        long long kept;
        const char* reason;
    };
    constexpr long long kLongPath = 100'000;
    const Case cases[] = {
        {"many paths", kMaxPaths + 20, 2, kMaxPaths, "more than 50,000 paths"},
        {"long paths", kMaxPathElements / kLongPath + 1, kLongPath, kMaxPathElements / kLongPath,
         "more than 500,000 path elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        collector.clearRecords();
        std::string content = "0 0 1 RG ";
        for (long long i = 0; i < c.paths; ++i) {
            // Path i starts at a place of its own, so that the kept ones can be told apart.
            content += std::to_string(10 + i % 500) + " " + std::to_string(10 + i / 500) + " m";
            for (long long e = 1; e < c.elementsPerPath; ++e) content += " " + std::to_string(20 + e % 400) + " 700 l";
            content += " S\n";
        }
        PdfBuilder pdf;
        pdf.addPage(content);
        render(pdf);

        EXPECT_EQ(collector.leftOutObjects(),
                  std::vector<std::string>{std::string("the rest of the page's graphics: ") + c.reason});
        const std::vector<CKS_ImageInfo*> freeforms = recordsOfKind(CKS_ImageInfo::kFreeform);
        ASSERT_EQ(static_cast<long long>(freeforms.size()), c.kept);
        for (long long i : {0LL, c.kept - 1}) {
            const PathPoint start = freeforms[static_cast<size_t>(i)]->elements.front().points[0];
            EXPECT_NEAR(start.x, 10 + i % 500, kPosition) << "path " << i;
            EXPECT_NEAR(start.y, kPageHeight - 10 - i / 500, kPosition) << "path " << i;
        }
    }
}

// A string of 5 MB (as one hostile file holds) and strings by the ten thousand: the characters and
// strings up to the budget are kept, the rest of the page's text is left out.
TEST_F(PageWorkBudgetTest, TextPastTheBudgetIsLeftOutAfterTheFirstCharactersAndStrings) {
    struct Case {
        const char* name;
        std::string shown;  // the text showing operators before "(After) Tj"
        std::vector<std::string> kept;
        const char* reason;
    };
    const std::string longString(5 << 20, 'A');
    std::string manyStrings;
    // Each string shown at the line's start (0 0 Td), so that none runs off the page.
    for (long long i = 0; i <= kMaxTextStrings; ++i) manyStrings += "(B) Tj 0 0 Td ";
    const Case cases[] = {
        {"one long string",
         "(" + longString + ") Tj ",
         {std::string(kMaxTextCharacters, 'A')},
         "more than 200,000 text characters"},
        {"many strings", manyStrings, std::vector<std::string>(kMaxTextStrings, "B"), "more than 50,000 text strings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text.Clear();
        PdfBuilder pdf;
        pdf.addFont("F1", "Helvetica");
        pdf.addPage("BT /F1 10 Tf 72 700 Td " + c.shown + "(After) Tj ET");
        render(pdf);
        collectText();

        EXPECT_TRUE(texts() == c.kept) << texts().size() << " records";
        EXPECT_EQ(text.leftOutObjects(),
                  std::vector<std::string>{std::string("the rest of the page's text: ") + c.reason});
    }
}

// An ordinary page (text, painted and clip paths, a picture, a form drawn twice) is counted as it
// goes and converted whole.
TEST_F(PageWorkBudgetTest, APageWithinTheBudgetIsCountedAndLeftWhole) {
    PdfBuilder pdf;
    pdf.addFont("F1", "Helvetica");
    pdf.addImage("Im0", 2, 2, 8, "/DeviceGray", "\x00\x40\x80\xc0");
    pdf.addXObject(
        "Fm0", pdf.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] >>", "0 0 1 rg 10 10 30 30 re f"));
    pdf.addPage(
        "BT /F1 24 Tf 72 700 Td (Title) Tj ET BT /F1 10 Tf 72 650 Td (Body text here) Tj ET "
        "1 0 0 rg 50 50 100 100 re f 0 0 0 RG 50 300 m 200 300 l S "
        "q 300 300 100 100 re W n q 50 0 0 50 310 310 cm /Im0 Do Q Q "
        "q 1 0 0 1 400 100 cm /Fm0 Do Q q 1 0 0 1 400 200 cm /Fm0 Do Q");
    render(pdf);
    collectText();

    for (PageWorkBudget* budget : {&collector.workBudget(), &text.workBudget()}) {
        EXPECT_FALSE(budget->spent());
        EXPECT_EQ(budget->count(PageWork::FormsDrawn), 2);
        // The page's own stream runs more than ten operators, so the abort check counted some.
        EXPECT_GT(budget->count(PageWork::ContentOperators), 0);
    }
    EXPECT_TRUE(collector.leftOutObjects().empty());
    EXPECT_TRUE(text.leftOutObjects().empty());
    // Painted: the rectangle, the line and the form's rectangle twice. Clipped: the rectangle
    // before the picture, and each form's bounding box, which the core clips to.
    EXPECT_EQ(collector.workBudget().count(PageWork::Paths), 4 + 3);
    EXPECT_EQ(collector.workBudget().count(PageWork::Pictures), 1);
    EXPECT_EQ(recordsOfKind(CKS_ImageInfo::kFreeform).size(), 4u);
    EXPECT_EQ(recordsOfKind(CKS_ImageInfo::kPicture).size(), 1u);
    EXPECT_EQ(text.workBudget().count(PageWork::TextStrings), 2);
    EXPECT_EQ(text.workBudget().count(PageWork::TextCharacters), 5 + 14);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Title", "Body text here"}));
}

}  // namespace
}  // namespace tessaly
