// Painted paths through the PDF core into the image collector: which operators make freeforms,
// with which flags, elements, box and line style.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/extract/ImageCollectorSupport.h"

namespace tessaly {
namespace {

using testing::PdfBuilder;

// PDF user space has y running up, the records have it running down, so expected tops are written
// as 792 minus the highest user y: a rectangle from y 100 with height 50 has its top at 792 - 150
// = 642.
constexpr double kPageHeight = 792;
constexpr double kPosition = 1e-3;

using PathHooksTest = testing::ImageCollectorFixture;

// Elements marked as dropped stay in the record's list, so its size alone would overstate the
// shape; this counts only the unmarked ones.
int keptElements(const CKS_ImageInfo& record) {
    int kept = 0;
    for (const PathElement& element : record.elements) kept += element.dropped ? 0 : 1;
    return kept;
}

// One page content and the freeform it should leave. With freeforms at 0 the later fields are not
// checked, so those cases fill them with false and 0.
struct PaintCase {
    const char* name;
    const char* content;
    int freeforms;
    bool filled;
    bool stroked;
    int keptElements;
    // Top left corner and size in device points, y measured from the top of the page.
    double boxX, boxY, boxWidth, boxHeight;
};

class PaintOperatorTest : public PathHooksTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintOperatorTest, MakesTheExpectedFreeform) {
    const PaintCase& c = GetParam();
    PdfBuilder pdf;
    pdf.addPage(c.content);
    render(pdf);
    const auto freeforms = recordsOfKind(CKS_ImageInfo::kFreeform);
    // Fatal on purpose: with a wrong count, back() below could be called on an empty vector.
    ASSERT_EQ(static_cast<int>(freeforms.size()), c.freeforms);
    if (c.freeforms == 0) return;
    const CKS_ImageInfo& record = *freeforms.back();
    // The record's flags are integers; comparing with 0 turns them into the bools of the case.
    EXPECT_EQ(record.filled != 0, c.filled);
    EXPECT_EQ(record.stroked != 0, c.stroked);
    EXPECT_EQ(keptElements(record), c.keptElements);
    EXPECT_NEAR(record.boxX, c.boxX, kPosition);
    EXPECT_NEAR(record.boxY, c.boxY, kPosition);
    EXPECT_NEAR(record.boxWidth, c.boxWidth, kPosition);
    EXPECT_NEAR(record.boxHeight, c.boxHeight, kPosition);
    EXPECT_EQ(record.pageNumber, 1);
}

// A white fill alone makes no freeform, but the same fill with an outline does. Closing a path
// adds no element: a triangle counts 3 with h or without. A clip path's elements do not leak into
// the next painted path. A path running off the right edge keeps its elements while its box ends
// at the page: from x 500 to 700 on a 612-point page the width is 612 - 500 = 112.
INSTANTIATE_TEST_SUITE_P(
    Operators, PaintOperatorTest,
    ::testing::Values(
        PaintCase{"FilledRectangle", "0 0 1 rg 100 100 200 50 re f", 1, true, false, 4, 100, kPageHeight - 150, 200,
                  50},
        PaintCase{"WhiteRectangle", "1 g 100 100 200 50 re f", 0, false, false, 0, 0, 0, 0, 0},
        PaintCase{"WhitePageBackground", "1 1 1 rg 0 0 612 792 re f", 0, false, false, 0, 0, 0, 0, 0},
        PaintCase{"ClipThenTriangle", "100 100 200 50 re W n 0 0 1 rg 10 10 m 50 10 l 30 40 l h f", 1, true, false, 3,
                  10, kPageHeight - 40, 40, 30},
        PaintCase{"EvenOddFill", "0 1 0 rg 10 10 m 50 10 l 30 40 l h f*", 1, true, false, 3, 10, kPageHeight - 40, 40,
                  30},
        PaintCase{"StrokedLine", "1 0 0 RG 10 10 m 100 10 l S", 1, false, true, 2, 10, kPageHeight - 10, 90, 0},
        PaintCase{"CloseStroke", "10 10 m 100 10 l 100 100 l s", 1, false, true, 3, 10, kPageHeight - 100, 90, 90},
        PaintCase{"FillStroke", "0 0 1 rg 1 0 0 RG 100 100 200 50 re B", 1, true, true, 4, 100, kPageHeight - 150, 200,
                  50},
        PaintCase{"CloseFillStroke", "0 0 1 rg 10 10 m 50 10 l 30 40 l b", 1, true, true, 3, 10, kPageHeight - 40, 40,
                  30},
        PaintCase{"EvenOddFillStroke", "0 0 1 rg 10 10 m 50 10 l 30 40 l h B*", 1, true, true, 3, 10, kPageHeight - 40,
                  40, 30},
        PaintCase{"WhiteFilledRectangleWithOutline", "1 g 0 G 100 100 200 50 re B", 1, true, true, 4, 100,
                  kPageHeight - 150, 200, 50},
        PaintCase{"StrokedRectangleWithWhiteFillColour", "1 g 0 G 100 100 200 50 re S", 1, false, true, 4, 100,
                  kPageHeight - 150, 200, 50},
        PaintCase{"PathPartlyRightOfThePage", "0 g 500 100 m 700 100 l 700 200 l h f", 1, true, false, 3, 500,
                  kPageHeight - 200, 112, 100},
        PaintCase{"EndedWithoutPainting", "0 g 10 10 m 50 10 l 30 40 l n", 0, false, false, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.name); });

// The second path is there to show state carried over from B: a leftover element or stroke flag
// would turn up in the triangle.
TEST_F(PathHooksTest, FillAndStrokeMakeOneFreeformAndLeaveNothingPending) {
    PdfBuilder pdf;
    pdf.addPage("0 0 1 rg 1 0 0 RG 3 w 100 100 200 50 re B 0 1 0 rg 10 10 m 50 10 l 30 40 l h f");
    render(pdf);
    const auto freeforms = recordsOfKind(CKS_ImageInfo::kFreeform);
    ASSERT_EQ(freeforms.size(), 2u);
    const CKS_ImageInfo& box = *freeforms[0];
    EXPECT_EQ(box.fillRGB, (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(box.strokeRGB, (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_DOUBLE_EQ(box.lineWidth, 3);
    ASSERT_EQ(box.elements.size(), 4u);
    // The rectangle is a moveTo and three lineTos; its fourth side exists only as the closed flag
    // on the last element.
    EXPECT_EQ(box.elements[3].closed, 1);
    // The triangle carries only its own elements.
    EXPECT_EQ(freeforms[1]->elements.size(), 3u);
    // The red stroke colour is still set when the triangle is filled, yet only a stroking operator
    // may set this flag.
    EXPECT_EQ(freeforms[1]->stroked, 0);
}

// The v operator takes the current point as its first control point, and y uses its end point as
// the second, so each has an equal c form. Both spellings are rendered and compared point by
// point.
TEST_F(PathHooksTest, VAndYCurvesEqualTheirSpelledOutForm) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"10 10 m 20 30 40 50 v S", "10 10 m 10 10 20 30 40 50 c S"},
        {"10 10 m 20 30 40 50 y S", "10 10 m 20 30 40 50 40 50 c S"},
    };
    for (const auto& [shortForm, longForm] : pairs) {
        std::vector<std::vector<PathElement>> results;
        for (const std::string& content : {shortForm, longForm}) {
            PdfBuilder pdf;
            pdf.addPage(content);
            render(pdf);
            const auto freeforms = recordsOfKind(CKS_ImageInfo::kFreeform);
            ASSERT_EQ(freeforms.size(), 1u) << content;
            // Copies the elements, since the records are cleared before the other spelling is
            // rendered.
            results.push_back(freeforms[0]->elements);
            EXPECT_EQ(freeforms[0]->lastSegmentKind, 2);
            // Both spellings go into the same collector; without this the second pass would find
            // two freeforms.
            collector.clearRecords();
        }
        ASSERT_EQ(results[0].size(), 2u);
        ASSERT_EQ(results[1].size(), 2u);
        EXPECT_EQ(results[0][1].elementKind, PathElement::kCurveTo);
        // A curve element holds three points: two control points and the end.
        for (int p = 0; p < 3; ++p) {
            EXPECT_FLOAT_EQ(results[0][1].points[p].x, results[1][1].points[p].x) << shortForm;
            EXPECT_FLOAT_EQ(results[0][1].points[p].y, results[1][1].points[p].y) << shortForm;
        }
    }
}

TEST_F(PathHooksTest, RecordsTheLineStyleAndOpacities) {
    PdfBuilder pdf;
    pdf.addExtGState("GS0", "<< /CA 0.5 /ca 0.25 >>");
    // The scale comes before the line style, so it is in force when the path is stroked.
    pdf.addPage("q 2 0 0 2 0 0 cm /GS0 gs 4 w [3 2] 1 d 1 J 2 j 7 M 1 0.5 0 RG 0 0 1 rg 10 10 m 100 10 l S Q");
    render(pdf);
    const auto freeforms = recordsOfKind(CKS_ImageInfo::kFreeform);
    ASSERT_EQ(freeforms.size(), 1u);
    const CKS_ImageInfo& record = *freeforms[0];
    EXPECT_DOUBLE_EQ(record.lineWidth, 8);  // 4 user units at a scale of 2
    ASSERT_EQ(record.dashCount, 2);
    // Dash lengths and phase stay in user units, unlike the line width: still 3, 2 and 1 at a
    // scale of 2.
    EXPECT_EQ(record.dashArray[0], 3);
    EXPECT_EQ(record.dashArray[1], 2);
    EXPECT_EQ(record.dashPhase, 1);
    EXPECT_EQ(record.lineCap, 1);
    EXPECT_EQ(record.lineJoin, 2);
    EXPECT_EQ(record.miterLimit, 7);
    // Colour parts are rounded to bytes: 0.5 becomes 128.
    EXPECT_EQ(record.strokeRGB, (std::array<std::uint8_t, 3>{255, 128, 0}));
    // The fill colour is recorded even though S only strokes.
    EXPECT_EQ(record.fillRGB, (std::array<std::uint8_t, 3>{0, 0, 255}));
    // CA is the stroke opacity and ca the fill opacity; different values reveal a swap.
    EXPECT_DOUBLE_EQ(record.strokeOpacity, 0.5);
    EXPECT_DOUBLE_EQ(record.fillOpacity, 0.25);
    EXPECT_EQ(record.pathCtm[0], 2);
    // Negative because device y runs down the page.
    EXPECT_EQ(record.pathCtm[3], -2);
    // Device points: the scale and the page's y flip are applied.
    EXPECT_FLOAT_EQ(record.elements[1].points[0].x, 200);
    // User y 10 doubles to 20 and is then measured from the top: 792 - 20 = 772.
    EXPECT_FLOAT_EQ(record.elements[1].points[0].y, kPageHeight - 20);
}

TEST_F(PathHooksTest, FreeformsAndPicturesKeepTheirDrawingOrder) {
    PdfBuilder pdf;
    pdf.addImage("Im0", 1, 1, 8, "/DeviceGray", std::string("\x80", 1));
    pdf.addPage("0 g 10 10 50 50 re f q 20 0 0 20 100 100 cm /Im0 Do Q 1 0 0 RG 10 10 m 90 90 l S");
    render(pdf);
    // Checks the whole record list, since picking out one kind would lose how freeforms and
    // pictures interleave.
    ASSERT_EQ(collector.records().size(), 3u);
    EXPECT_EQ(collector.records()[0]->kind, CKS_ImageInfo::kFreeform);
    EXPECT_EQ(collector.records()[1]->kind, CKS_ImageInfo::kPicture);
    EXPECT_EQ(collector.records()[2]->kind, CKS_ImageInfo::kFreeform);
}

// Clip paths whose coordinates are beyond an int, infinite (a number of 400 digits) or not a
// number once transformed (infinity times zero) are recorded or passed over without an undefined
// conversion, and the page's next path is still a freeform.
TEST_F(PathHooksTest, ClipsWithCoordinatesBeyondAnyRangeAreHandled) {
    // The largest double is about 1.8e308, so 400 nines overflow it.
    const std::string infinite(400, '9');
    const struct {
        const char* name;
        std::string clip;
    } cases[] = {
        {"beyond an int", "0 0 16000000000 16000000000 re W n"},
        {"infinite", "0 0 m " + infinite + " 0 l " + infinite + " " + infinite + " l h W n"},
        {"not a number", infinite + " 0 0 " + infinite + " 0 0 cm 0 0 m 1 0 l 1 1 l 0 1 l h W n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one collector, and each expects exactly one freeform.
        collector.clearRecords();
        PdfBuilder pdf;
        // The q and Q pair confines the clip and any matrix to the case, so the blue rectangle is
        // drawn with the page's own state.
        pdf.addPage("q " + c.clip + " Q 0 0 1 rg 10 10 50 50 re f");
        render(pdf);
        EXPECT_EQ(recordsOfKind(CKS_ImageInfo::kFreeform).size(), 1u);
    }
}

}  // namespace
}  // namespace tessaly
