// The page records: initial values, copying, and ownership through retain, release and the
// shared autorelease pool.

#include <gtest/gtest.h>

#include <algorithm>

#include "records/CKS_ImageInfo.h"
#include "records/CKS_TextFontInfo.h"
#include "foundation/KSGarbager.h"
#include "foundation/KSTrace.h"

namespace tessaly {
namespace {

// Keeps the family's trace lines out of the test output and gives every test a fresh pool.
class PageRecordsTest : public ::testing::Test {
protected:
    // The pool is shared by the whole process, so objects left in it by an earlier test would
    // otherwise still be there when this one looks at the object count.
    void SetUp() override {
        KSSetTraceEnabled(false);
        KSGarbager::DestroySharedGarbager();
    }
    void TearDown() override {
        KSGarbager::DestroySharedGarbager();
        KSSetTraceEnabled(false);
    }
};

// Records that count their destructions, so a double release or a leak shows as a wrong count.
template <typename Record>
class CountedRecord : public Record {
public:
    // Only a reference to the counter is kept, so the int must outlive the record. The tests
    // declare it before creating the record and can still read it once the record is gone.
    explicit CountedRecord(int& destroyed) : destroyed_(destroyed) {}
    ~CountedRecord() override { ++destroyed_; }

private:
    int& destroyed_;
};

// A text record whose every field differs from the initial value and from the other fields.
void fillDistinct(CKS_TextFontInfo& record) {
    // Used with expectSameContents: a field that a copy skips keeps its initial value and shows up
    // there as a difference. A field added to the record needs a line in both functions.
    record.text = u"Hello \u4e16\u754c";
    record.fontName = u"Times New Roman";
    record.colorRed = 10;
    record.colorGreen = 20;
    record.colorBlue = 30;
    record.fontSize = 11.5;
    record.bold = 1;
    record.italic = 1;
    record.x = 72.25;
    record.baseline = 100.5;
    record.top = 90.0;
    record.bottom = 103.0;
    record.emTop = 89.0;
    record.emBottom = 103.5;
    record.width = 40.75;
    record.height = 14.0;
    record.pageWidth = 612.0;
    record.pageHeight = 792.0;
    // Turns y up into y down for the page height of 792 set above: y = 700 becomes 792 - 700 = 92.
    record.ctm = {1, 0, 0, -1, 0, 792};
    record.textMatrix = {12, 0, 0, 12, 72, 700};
    record.rotation = 270.0;
    record.mirrored = 1;
    record.lineWidth = 300.0;
    record.lineTop = 88.0;
    record.lineBottom = 104.0;
    record.lineEmTop = 87.0;
    record.lineEmBottom = 105.0;
    record.sectionStart = 1;
    // A new record already has one column, so 1 would not reveal a field that was not copied.
    record.columnCount = 3;
    for (int i = 0; i < CKS_TextFontInfo::kMaxColumnRects; ++i) {
        // Slot 0 gets 1, 2, 3, 4 and slot 2 gets 21, 22, 23, 24, so no two numbers are alike and a
        // shifted or swapped slot is noticed. All slots are filled, not just the three that
        // columnCount names.
        const float base = static_cast<float>(i * 10);
        record.columnRects[static_cast<size_t>(i)] = {base + 1, base + 2, base + 3, base + 4};
    }
}

// Compares field by field with EXPECT, so one run reports every field that differs. The retain
// count is left out on purpose: it belongs to the object and not to its contents, and the tests
// check it separately.
void expectSameContents(const CKS_TextFontInfo& a, const CKS_TextFontInfo& b) {
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.fontName, b.fontName);
    EXPECT_EQ(a.colorRed, b.colorRed);
    EXPECT_EQ(a.colorGreen, b.colorGreen);
    EXPECT_EQ(a.colorBlue, b.colorBlue);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.bold, b.bold);
    EXPECT_EQ(a.italic, b.italic);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.baseline, b.baseline);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.bottom, b.bottom);
    EXPECT_EQ(a.emTop, b.emTop);
    EXPECT_EQ(a.emBottom, b.emBottom);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.pageWidth, b.pageWidth);
    EXPECT_EQ(a.pageHeight, b.pageHeight);
    EXPECT_EQ(a.ctm, b.ctm);
    EXPECT_EQ(a.textMatrix, b.textMatrix);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.mirrored, b.mirrored);
    EXPECT_EQ(a.lineWidth, b.lineWidth);
    EXPECT_EQ(a.lineTop, b.lineTop);
    EXPECT_EQ(a.lineBottom, b.lineBottom);
    EXPECT_EQ(a.lineEmTop, b.lineEmTop);
    EXPECT_EQ(a.lineEmBottom, b.lineEmBottom);
    EXPECT_EQ(a.sectionStart, b.sectionStart);
    EXPECT_EQ(a.columnCount, b.columnCount);
    // Goes through all the slots whatever columnCount says, as fillDistinct fills them all.
    for (size_t i = 0; i < a.columnRects.size(); ++i) {
        EXPECT_EQ(a.columnRects[i].x, b.columnRects[i].x) << "rect " << i;
        EXPECT_EQ(a.columnRects[i].y, b.columnRects[i].y) << "rect " << i;
        EXPECT_EQ(a.columnRects[i].width, b.columnRects[i].width) << "rect " << i;
        EXPECT_EQ(a.columnRects[i].height, b.columnRects[i].height) << "rect " << i;
    }
}

TEST_F(PageRecordsTest, NewTextRecordHasOneColumnAndEverythingElseEmpty) {
    // The creator holds the first reference, so the single release at the end must report that the
    // record is gone.
    auto* record = new CKS_TextFontInfo();
    EXPECT_EQ(record->retainCount(), 1);
    // The records answer with the name of their base class, not with their own type name.
    EXPECT_STREQ(record->className(), "KSObject");
    EXPECT_TRUE(record->isKindOfClassNamed("KSObject"));

    EXPECT_EQ(record->columnCount, 1);
    EXPECT_TRUE(record->text.empty());
    EXPECT_TRUE(record->fontName.empty());
    EXPECT_EQ(record->bold, 0);
    EXPECT_EQ(record->sectionStart, 0);
    EXPECT_EQ(record->lineWidth, 0.0);
    EXPECT_EQ(record->rotation, 0.0);
    EXPECT_TRUE(std::all_of(record->ctm.begin(), record->ctm.end(), [](double v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(record->columnRects.begin(), record->columnRects.end(),
                            [](const ColumnRect& r) { return r.x == 0 && r.y == 0 && r.width == 0 && r.height == 0; }));
    EXPECT_TRUE(record->release());
}

TEST_F(PageRecordsTest, NewImageRecordIsAZeroFilledPicture) {
    auto* record = new CKS_ImageInfo();
    EXPECT_EQ(record->retainCount(), 1);
    EXPECT_STREQ(record->className(), "KSObject");

    EXPECT_EQ(record->kind, CKS_ImageInfo::kPicture);
    EXPECT_EQ(record->maskPairFlag, 0);
    EXPECT_EQ(record->placed, 0);
    EXPECT_TRUE(record->filePath.empty());
    EXPECT_TRUE(record->elements.empty());
    EXPECT_EQ(record->clipPathCount, 0);
    EXPECT_EQ(record->rotation, 0.0f);
    EXPECT_EQ(record->dashCount, 0);
    EXPECT_EQ(record->fillRGB, (std::array<std::uint8_t, 3>{0, 0, 0}));
    // ASSERT ends the test at the first slot with a point other than zero, instead of repeating
    // the failure for each later slot.
    for (const auto& slot : record->clipPathPoints) {
        ASSERT_TRUE(std::all_of(slot.begin(), slot.end(), [](const PathPoint& p) { return p.x == 0 && p.y == 0; }));
    }
    EXPECT_TRUE(std::all_of(record->clipPathPointCounts.begin(), record->clipPathPointCounts.end(),
                            [](int n) { return n == 0; }));
    EXPECT_TRUE(std::all_of(record->dashArray.begin(), record->dashArray.end(), [](double v) { return v == 0; }));
    EXPECT_TRUE(record->release());
}

TEST_F(PageRecordsTest, CopiedTextRecordHasEveryFieldAndItsOwnStrings) {
    auto* original = new CKS_TextFontInfo();
    fillDistinct(*original);
    original->retain();  // the copy must not inherit the source's count

    CKS_TextFontInfo* copied = original->copy();
    EXPECT_EQ(copied->retainCount(), 1);
    expectSameContents(*copied, *original);

    // One string is replaced and the other extended in place, so storage shared with the source
    // would show in either case.
    copied->text = u"changed";
    copied->fontName += u" Bold";
    EXPECT_EQ(original->text, u"Hello \u4e16\u754c");
    EXPECT_EQ(original->fontName, u"Times New Roman");

    // The copy outlives its source.
    original->release();
    // The source held two references, one from new and one from retain, so this second release
    // destroys it. The copy's text is read afterwards to show that it does not depend on the
    // source.
    original->release();
    EXPECT_EQ(copied->text, u"changed");
    copied->release();
}

TEST_F(PageRecordsTest, AssigningTextRecordsSwapsContentsButKeepsEachCount) {
    // The layout exchanges two records' contents in place while both stay in the collector's
    // list, so each keeps its own retain count.
    auto* left = new CKS_TextFontInfo();
    auto* right = new CKS_TextFontInfo();
    fillDistinct(*left);
    right->text = u"right";
    right->x = 5.0;
    // Brings left to 2 while right stays at 1. With equal counts, an assignment that carried the
    // count along would go unnoticed.
    left->retain();

    // A local record that is never retained or released; it simply ends with the scope. It holds
    // left's contents while left is overwritten.
    CKS_TextFontInfo saved(*left);
    *left = *right;
    *right = saved;

    EXPECT_EQ(left->retainCount(), 2);
    EXPECT_EQ(right->retainCount(), 1);
    EXPECT_EQ(left->text, u"right");
    EXPECT_EQ(left->x, 5.0);
    // left had 3 columns from fillDistinct; the 1 is right's initial value, so fields that were
    // never set on right are carried over too.
    EXPECT_EQ(left->columnCount, 1);
    expectSameContents(*right, saved);

    // Two releases for left and one for right, matching the counts checked above.
    left->release();
    left->release();
    right->release();
}

TEST_F(PageRecordsTest, CopiedImageRecordHasItsOwnPathAndElements) {
    auto* original = new CKS_ImageInfo();
    original->kind = CKS_ImageInfo::kFreeform;
    original->filePath = "/tmp/Page1-Image1.png";
    original->clipPathCount = 1;
    original->clipPathPointCounts[0] = 2;
    original->clipPathPoints[0][1] = {3.5f, 4.5f};
    // Lies far outside the one path that clipPathCount announces, so a copy limited to the used
    // part of the table would lose it. The dash entry below does the same with dashCount still 0.
    original->clipPathPoints[127][127] = {9.0f, 8.0f};
    original->dashArray[127] = 6.0;
    PathElement curve;
    curve.elementKind = PathElement::kCurveTo;
    curve.pointCount = 3;
    curve.points[2] = {7.0f, 8.0f};
    // The list stores the element by value, so the local curve plays no further part.
    original->elements.push_back(curve);

    CKS_ImageInfo* copied = original->copy();
    EXPECT_EQ(copied->retainCount(), 1);
    EXPECT_EQ(copied->kind, CKS_ImageInfo::kFreeform);
    EXPECT_EQ(copied->filePath, "/tmp/Page1-Image1.png");
    EXPECT_EQ(copied->clipPathPointCounts[0], 2);
    EXPECT_EQ(copied->clipPathPoints[0][1].y, 4.5f);
    EXPECT_EQ(copied->clipPathPoints[127][127].x, 9.0f);
    EXPECT_EQ(copied->dashArray[127], 6.0);
    ASSERT_EQ(copied->elements.size(), 1u);
    EXPECT_EQ(copied->elements[0].points[2].x, 7.0f);

    // Emptying the source before releasing it would also empty the copy if the two shared their
    // path or elements.
    original->filePath.clear();
    original->elements.clear();
    original->release();
    EXPECT_EQ(copied->filePath, "/tmp/Page1-Image1.png");
    EXPECT_EQ(copied->elements.size(), 1u);
    copied->release();
}

// Runs the same ownership tests for both record types. Deriving from PageRecordsTest gives each
// run a fresh pool, which the object count at the end relies on.
template <typename Record>
class RecordOwnershipTest : public PageRecordsTest {};

using RecordTypes = ::testing::Types<CKS_TextFontInfo, CKS_ImageInfo>;
TYPED_TEST_SUITE(RecordOwnershipTest, RecordTypes);

TYPED_TEST(RecordOwnershipTest, DestroyedOnceWhenTheLastReferenceGoes) {
    int destroyed = 0;
    auto* record = new CountedRecord<TypeParam>(destroyed);
    // retain returns the record itself, so a caller can take a reference and pass the pointer on
    // in one expression.
    EXPECT_EQ(record->retain(), record);
    EXPECT_EQ(record->retainCount(), 2);

    // The result tells whether this call dropped the last reference: the count goes from 2 to 1
    // here and to 0 in the next release, after which the pointer must not be used.
    EXPECT_FALSE(record->release());
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(record->release());
    EXPECT_EQ(destroyed, 1);
}

TYPED_TEST(RecordOwnershipTest, AutoreleasedRecordDiesWhenThePoolIsCleaned) {
    int destroyed = 0;
    auto* record = new CountedRecord<TypeParam>(destroyed);
    record->retain();
    EXPECT_TRUE(record->autorelease());
    // autorelease leaves the count alone and hands one of the existing references to the pool. new
    // and retain made 2, the owner's release leaves 1, and cleaning the pool takes the last.
    EXPECT_EQ(record->retainCount(), 2);

    EXPECT_FALSE(record->release());  // the owner's reference
    EXPECT_EQ(destroyed, 0);
    KSGarbager::ShareGarbager()->clean();  // the pool's reference
    EXPECT_EQ(destroyed, 1);
    // The cleaned pool no longer lists the record, so destroying the pool in TearDown finds
    // nothing left to release.
    EXPECT_EQ(KSGarbager::ShareGarbager()->objectCount(), 0);
}

}  // namespace
}  // namespace tessaly
