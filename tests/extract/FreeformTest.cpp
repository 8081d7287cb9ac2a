// Freeform records and clip recording on hand-made elements: trimming rules, the box, the line
// width rule, and the capacity and flattening of recorded clip subpaths.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "extract/ClipPaths.h"
#include "extract/Freeform.h"
#include "foundation/KSTrace.h"

namespace tessaly {
namespace {

// Builds path element lists by hand, passes them with a style to buildFreeform, and checks the
// record that comes back. Trimming marks elements as dropped instead of erasing them, so the tests
// compare one flag per element, and the box then shows which elements still count. Coordinates are
// page points with y growing downwards. The later tests leave the fixture aside: they check the
// line width rule alone, then the clip route, where path elements are flattened to point lists and
// RecordedClipPaths stores such lists and copies them into a record.
constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr std::array<std::uint8_t, 3> kWhite{255, 255, 255};
constexpr std::array<std::uint8_t, 3> kBlue{0, 0, 255};

// Sets no closed or clip mark; callers set those afterwards on the element that needs them.
PathElement point(int kind, float x, float y) {
    PathElement e;
    e.elementKind = kind;
    e.pointCount = 1;
    e.points[0] = {x, y};
    return e;
}

// The start point is not stored: a curve begins where the element before it ended, so it can't
// come first in a list.
PathElement curve(PathPoint c1, PathPoint c2, PathPoint end) {
    PathElement e;
    e.elementKind = PathElement::kCurveTo;
    e.pointCount = 3;
    e.points[0] = c1;
    e.points[1] = c2;
    e.points[2] = end;
    return e;
}

// The four elements a rectangle gives: moveTo, three lineTos, the last closed.
std::vector<PathElement> rectangle(float x, float y, float w, float h, bool clip = false) {
    std::vector<PathElement> r{point(PathElement::kMoveTo, x, y), point(PathElement::kLineTo, x + w, y),
                               point(PathElement::kLineTo, x + w, y + h), point(PathElement::kLineTo, x, y + h)};
    r.back().closed = 1;
    // The mark goes on the last of the four elements. The prefix rule drops everything up to the
    // last mark, so a mark here takes the whole rectangle with it.
    r.back().clipMark = clip ? 1 : 0;
    return r;
}

// Spans x 10 to 50 and y 10 to 40, which is where the 40 x 30 box in the tests comes from. It has
// three elements, so the rectangle rules don't apply to it.
std::vector<PathElement> triangle() {
    std::vector<PathElement> t{point(PathElement::kMoveTo, 10, 10), point(PathElement::kLineTo, 50, 10),
                               point(PathElement::kLineTo, 30, 40)};
    t.back().closed = 1;
    return t;
}

std::vector<PathElement> concat(std::vector<PathElement> a, const std::vector<PathElement>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fill defaults to blue because a white fill sets off the background rules; tests of those
// rules pass kWhite themselves.
FreeformStyle style(bool filled, bool stroked, std::array<std::uint8_t, 3> fill = kBlue) {
    FreeformStyle s;
    s.filled = filled;
    s.stroked = stroked;
    s.fillRGB = fill;
    s.pageWidth = kPageWidth;
    s.pageHeight = kPageHeight;
    return s;
}

std::vector<int> droppedFlags(const CKS_ImageInfo& record) {
    std::vector<int> flags;
    for (const PathElement& e : record.elements) flags.push_back(e.dropped);
    return flags;
}

// Keeps each record that build() returns and releases it after the test, so a test may build
// several and must not release them itself.
class FreeformTest : public ::testing::Test {
protected:
    void SetUp() override { KSSetTraceEnabled(false); }
    void TearDown() override {
        for (CKS_ImageInfo* record : made) record->release();
        KSSetTraceEnabled(false);
    }
    // A null result means the whole path was dropped. It goes back to the test as it is, and only
    // real records are kept for release.
    CKS_ImageInfo* build(const FreeformStyle& s, const std::vector<PathElement>& elements) {
        CKS_ImageInfo* record = buildFreeform(s, elements);
        if (record) made.push_back(record);
        return record;
    }
    std::vector<CKS_ImageInfo*> made;
};

TEST_F(FreeformTest, WhiteFilledRectanglesAreDroppedButOutlinesAreKept) {
    // The same page-sized rectangle is built in white and in blue, so the colour decides here and
    // not the size.
    EXPECT_EQ(build(style(true, false, kWhite), rectangle(0, 0, 612, 792)), nullptr);
    EXPECT_NE(build(style(true, false, kBlue), rectangle(0, 0, 612, 792)), nullptr);
    // A stroked rectangle shows its outline whatever the fill colour is.
    EXPECT_NE(build(style(false, true, kWhite), rectangle(10, 10, 100, 50)), nullptr);
    EXPECT_NE(build(style(true, true, kWhite), rectangle(10, 10, 100, 50)), nullptr);
}

TEST_F(FreeformTest, ClipPrefixIsDroppedUpToTheLastClipMark) {
    // Elements 0 to 3 are the rectangle, with the mark on 3, and 4 to 6 are the triangle. The box
    // must cover the kept triangle alone; with the rectangle it would reach x 300.
    CKS_ImageInfo* record = build(style(true, false), concat(rectangle(100, 100, 200, 50, true), triangle()));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(droppedFlags(*record), (std::vector<int>{1, 1, 1, 1, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(record->boxX, 10);
    EXPECT_DOUBLE_EQ(record->boxY, 10);
    EXPECT_DOUBLE_EQ(record->boxWidth, 40);
    EXPECT_DOUBLE_EQ(record->boxHeight, 30);

    // A clip mark on element 0 drops nothing.
    std::vector<PathElement> elements = concat(triangle(), triangle());
    elements[0].clipMark = 1;
    record = build(style(true, false), elements);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(droppedFlags(*record), (std::vector<int>(6, 0)));
}

TEST_F(FreeformTest, RectanglesInsideTheListAreDroppedWhenClipsOrWhiteFills) {
    // triangle, clip rectangle, triangle: the clip prefix rule takes everything up to the clip.
    std::vector<PathElement> elements = concat(concat(triangle(), rectangle(0, 0, 5, 5, true)), triangle());
    CKS_ImageInfo* record = build(style(true, false), elements);
    ASSERT_NE(record, nullptr);
    // The mark sits on index 6, after three triangle elements and three of the rectangle, so the
    // first triangle goes too although it is no clip.
    EXPECT_EQ(droppedFlags(*record), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 0, 0}));

    // triangle then a plain rectangle in a white fill: the rectangle is a background patch.
    record = build(style(true, false, kWhite), concat(triangle(), rectangle(200, 200, 10, 10)));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(droppedFlags(*record), (std::vector<int>{0, 0, 0, 1, 1, 1, 1}));
    // 50 - 10 for the triangle alone; counting the dropped patch would give 210 - 10 = 200.
    EXPECT_DOUBLE_EQ(record->boxWidth, 40);
}

// Each edge is clamped to the page: 500 + 300 = 800 is cut to 612, leaving a width of 112. A path
// wholly outside collapses to a zero-sized box on the nearest edges but still gives a record. For
// the curve, the control points at y 0 must not count: at its middle y is 100/8 + 100/8 = 25.
TEST_F(FreeformTest, BoxIsLimitedToThePage) {
    const struct {
        std::vector<PathElement> elements;
        double x, y, width, height, tolerance;
    } cases[] = {
        {rectangle(500, 100, 300, 50), 500, 100, 112, 50, 1e-3},  // partly right of the page
        {rectangle(-300, -200, 100, 100), 0, 0, 0, 0, 1e-3},      // entirely above and left
        {rectangle(700, 900, 10, 10), 612, 792, 0, 0, 1e-3},      // entirely right and below
        // The curve's top is at y 25; its 32 samples come within 0.1 of it.
        {{point(PathElement::kMoveTo, 100, 100), curve({100, 0}, {200, 0}, {200, 100})}, 100, 25, 100, 75, 0.1},
    };
    for (const auto& c : cases) {
        CKS_ImageInfo* record = build(style(true, false), c.elements);
        ASSERT_NE(record, nullptr);
        EXPECT_NEAR(record->boxX, c.x, c.tolerance);
        EXPECT_NEAR(record->boxY, c.y, c.tolerance);
        EXPECT_NEAR(record->boxWidth, c.width, c.tolerance);
        EXPECT_NEAR(record->boxHeight, c.height, c.tolerance);
    }
}

TEST_F(FreeformTest, CopiesTheStyleAndAtMost128DashLengths) {
    FreeformStyle s = style(false, true);
    s.dash.assign(130, 2.5);
    // Index 127 is the last one that fits, so this odd value shows that copying runs right up to
    // the limit.
    s.dash[127] = 9;
    s.dashPhase = 1.5;
    s.lineCap = 2;
    s.lineJoin = 1;
    s.miterLimit = 4;
    s.lineWidth = 3;
    s.ctm = {2, 0, 0, -2, 0, 792};
    s.strokeRGB = {1, 2, 3};
    s.strokeOpacity = 0.5;
    s.pageNumber = 7;
    CKS_ImageInfo* record = build(s, triangle());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, CKS_ImageInfo::kFreeform);
    EXPECT_EQ(record->dashCount, CKS_ImageInfo::kMaxDashCount);
    EXPECT_EQ(record->dashArray[127], 9);
    EXPECT_EQ(record->dashPhase, 1.5);
    EXPECT_EQ(record->lineCap, 2);
    EXPECT_EQ(record->lineJoin, 1);
    EXPECT_EQ(record->miterLimit, 4);
    // The width 3 is scaled by the matrix's factor 2. The negative d, which only turns y round,
    // must not make the width negative.
    EXPECT_DOUBLE_EQ(record->lineWidth, 6);
    EXPECT_EQ(record->strokeRGB, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(record->strokeOpacity, 0.5);
    EXPECT_EQ(record->pageNumber, 7);
    EXPECT_EQ(record->pathCtm[3], -2);
    EXPECT_EQ(record->elements.size(), 3u);
}

TEST(DeviceLineWidth, LargeWidthsAreTakenAsSlideUnits) {
    const std::array<double, 6> identity{1, 0, 0, 1, 0, 0};
    EXPECT_DOUBLE_EQ(deviceLineWidth(200, identity), 200);
    // 300 is divided by 12700 and becomes about 0.024, while 200 above passes unchanged, so the
    // switch lies between these two values.
    EXPECT_DOUBLE_EQ(deviceLineWidth(300, identity), 300 / 12700.0);
    EXPECT_DOUBLE_EQ(deviceLineWidth(1.5, {1, 0, 0, -1, 0, 792}), 1.5);
    EXPECT_DOUBLE_EQ(deviceLineWidth(1, {3, 0, 0, 3, 0, 0}), 3);
}

TEST(RecordedClipPaths, KeepsWhatFitsAndNothingMore) {
    RecordedClipPaths clips;
    const std::vector<PathPoint> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < RecordedClipPaths::kMaxSubpaths; ++i) EXPECT_TRUE(clips.addSubpath(square));
    // A full store refuses the subpath and says so through its return value; the count stays where
    // it was.
    EXPECT_FALSE(clips.addSubpath(square));
    EXPECT_EQ(clips.count(), RecordedClipPaths::kMaxSubpaths);

    // A subpath longer than a slot is simplified, never cut short: 200 points on one line keep
    // its two ends.
    RecordedClipPaths longOne;
    std::vector<PathPoint> many;
    for (int i = 0; i < 200; ++i) many.push_back({float(i), 0});
    EXPECT_TRUE(longOne.addSubpath(many));
    KSSetTraceEnabled(false);
    auto record = std::make_unique<CKS_ImageInfo>();
    longOne.copyTo(*record);
    EXPECT_EQ(record->clipPathCount, 1);
    ASSERT_EQ(record->clipPathPointCounts[0], 2);
    EXPECT_EQ(record->clipPathPoints[0][0].x, 0);
    EXPECT_EQ(record->clipPathPoints[0][1].x, 199);
    record.reset();
    KSSetTraceEnabled(false);
}

TEST(RecordedClipPaths, CurvesAreFlattenedToFitTheCapacity) {
    // One curve: its 31 samples after the start point.
    std::vector<PathElement> oneCurve{point(PathElement::kMoveTo, 0, 0), curve({0, 10}, {10, 10}, {10, 0})};
    auto flat = flattenForClipRecording(oneCurve);
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].size(), 32u);
    EXPECT_FLOAT_EQ(flat[0].back().x, 10);
    // The height is 30 * t * (1 - t), which peaks at 7.5 halfway, while the control points lie at
    // y 10.
    EXPECT_GT(flat[0][16].y, 5);  // a point on the curve, not its control polygon's corner

    // Ten curves share the 128 points; each still ends at its end point; two subpaths stay apart.
    std::vector<PathElement> tenCurves{point(PathElement::kMoveTo, 0, 0)};
    // At 31 samples each, ten curves would need 311 points with the start, so each must get fewer.
    // The last curve ends at (10, 0), and that point has to survive the thinning.
    for (int i = 0; i < 10; ++i) tenCurves.push_back(curve({float(i), 5}, {float(i) + 1, 5}, {float(i) + 1, 0}));
    tenCurves.push_back(point(PathElement::kMoveTo, 50, 50));
    tenCurves.push_back(point(PathElement::kLineTo, 60, 50));
    flat = flattenForClipRecording(tenCurves);
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_LE(flat[0].size(), static_cast<size_t>(RecordedClipPaths::kMaxPoints));
    EXPECT_FLOAT_EQ(flat[0].back().x, 10);
    EXPECT_FLOAT_EQ(flat[0].back().y, 0);
    // The second moveTo starts a list of its own, so the crowded first subpath takes no points
    // from this one.
    EXPECT_EQ(flat[1].size(), 2u);
}

}  // namespace
}  // namespace tessaly
