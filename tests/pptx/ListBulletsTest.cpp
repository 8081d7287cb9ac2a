/*
 * Checks how a line's records are recognised as a list item: lineBullet() finds the bullet and the
 * start of its text, itemTextOf() gives the line without the bullet, and followsTextOnItsRow()
 * tells a bullet from a character inside a formula. LineRecords builds the lines and owns their
 * records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/KSTrace.h"
#include "platform/TextConvert.h"
#include "pptx/ListBullets.h"
#include "tests/pptx/TableFixtures.h"

namespace tessaly::pptx {
namespace {

// Records of one line, released with the test.
class LineRecords {
public:
    LineRecords() { KSSetTraceEnabled(false); }
    ~LineRecords() {
        for (CKS_TextFontInfo* record : line) record->release();
    }
    // The returned record stays owned by this object, so a test may change it but must not release
    // it.
    CKS_TextFontInfo* add(const char* text, double x, double width, double size = 12, double top = 100) {
        line.push_back(testing::lineRecord(platform::utf8ToUtf16(text), x, top, width, u"Arial", size));
        return line.back();
    }
    TextLine line;
};

// Offsets count UTF-16 units, so a bullet of three UTF-8 bytes counts as one. With bullet and text
// in one record, the bullet and two spaces come before "Item", giving offset 3 of 7 characters. No
// character starts are set, so the expected x shares the width of 10 evenly: 72 + 10 * 3 / 7,
// about 76.29.
TEST(ListBullets, ABulletSetApartFromItsTextStartsAListItem) {
    const struct {
        const char* what;
        std::vector<std::pair<const char*, double>> records;  // text and x; each 10 points wide
        bool bullet;
        size_t textRecord, textOffset;
        double textX;
    } cases[] = {
        {"a bullet record, a gap filler, the text", {{"\xE2\x80\xA2", 72}, {"   ", 82}, {"Item", 90}}, true, 2, 0, 90},
        {"a bullet and its text in one record", {{"\xE2\x97\x8F  Item", 72}}, true, 0, 3, 72 + 10 * 3.0 / 7},
        {"a bullet touching its text is none", {{"\xE2\x80\xA2Item", 72}}, false, 0, 0, 0},
        {"a bullet with no text after it is none", {{"\xE2\x80\xA2", 72}, {"  ", 82}}, false, 0, 0, 0},
        {"a number stays typed", {{"1.", 72}, {"Item", 90}}, false, 0, 0, 0},
        {"a dash is not a bullet", {{"\xE2\x80\x93", 72}, {"Item", 90}}, false, 0, 0, 0},
        {"text that starts inside the bullet is none", {{"\xE2\x80\xA2", 72}, {"Item", 75}}, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        LineRecords records;
        for (const auto& [text, x] : c.records) records.add(text, x, 10);
        const std::optional<LineBullet> found = lineBullet(records.line);
        ASSERT_EQ(found.has_value(), c.bullet) << c.what;
        if (!found) continue;
        EXPECT_EQ(found->record, records.line.front()) << c.what;
        EXPECT_EQ(found->textRecord, c.textRecord) << c.what;
        EXPECT_EQ(found->textOffset, c.textOffset) << c.what;
        EXPECT_NEAR(found->textX, c.textX, 1e-9) << c.what;
    }
}

TEST(ListBullets, TheItemTextStartsWhereTheRecordsPlaceIt) {
    LineRecords records;
    // Seven values serve six characters; the last is the end of the text. The trimmed width is
    // therefore 102 - 80 = 22.
    CKS_TextFontInfo* shared = records.add("\xE2\x80\xA2 Item", 72, 30);
    // Where each character starts: the bullet, the space, then "Item" from 80 to 102.
    shared->characterStarts = {72, 76, 80, 86, 90, 96, 102};
    const std::optional<LineBullet> bullet = lineBullet(records.line);
    ASSERT_TRUE(bullet);
    EXPECT_DOUBLE_EQ(bullet->textX, 80);
    // The returned line points at this object, so it has to outlive the line.
    CKS_TextFontInfo trimmed;
    const TextLine item = itemTextOf(records.line, *bullet, trimmed);
    ASSERT_EQ(item.size(), 1u);
    EXPECT_EQ(item.front(), &trimmed);
    EXPECT_EQ(trimmed.text, u"Item");
    EXPECT_DOUBLE_EQ(trimmed.x, 80);
    EXPECT_DOUBLE_EQ(trimmed.width, 22);
    EXPECT_EQ(trimmed.characterStarts, (std::vector<float>{80, 86, 90, 96, 102}));
    EXPECT_EQ(shared->text, u"\u2022 Item");  // the page's record is not changed
}

TEST(ListBullets, ABulletRightAfterTextOnItsRowIsACharacterOfThatLine) {
    // "F ∘ G": the circle starts a line part of its own after "F", a quarter em on. The same
    // circle two ems after the end of a column of other text starts an item.
    LineRecords formula;
    // "F" ends at 90 + 7 = 97, 3 points before the circle at 100, while the far column ends at 20
    // + 56 = 76, 24 points before it. The bullet's own line is in both lists and does not count as
    // text before it.
    formula.add("\xE2\x97\xA6", 100, 6);
    formula.add("G", 110, 8);
    LineRecords before;
    before.add("F", 90, 7);
    LineRecords farColumn;
    farColumn.add("left column", 20, 56);
    const std::optional<LineBullet> bullet = lineBullet(formula.line);
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(followsTextOnItsRow(*bullet, {&formula.line, &before.line}));
    EXPECT_FALSE(followsTextOnItsRow(*bullet, {&formula.line, &farColumn.line}));
}

}  // namespace
}  // namespace tessaly::pptx
