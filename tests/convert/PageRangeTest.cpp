/*
 * Runs the page range parser over a table of texts and page counts, comparing both the result code
 * and the page list. Each row becomes its own test through the parameterized fixture, and the
 * output vector starts with a stale entry to show that it is replaced on acceptance and emptied on
 * rejection. A separate test pins down a doubled comma in front of a range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/PageRange.h"

namespace tessaly {
namespace {

struct RangeCase {
    const char* text;
    int pageCount;
    int expectedResult;
    std::vector<int> expectedPages;
};

class PageRangeCases : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PageRangeCases, ParsesAsSpecified) {
    const RangeCase& c = GetParam();
    std::vector<int> pages{99};  // stale content must never survive
    EXPECT_EQ(parsePageRange(c.text, c.pageCount, pages), c.expectedResult) << "text: '" << c.text << "'";
    EXPECT_EQ(pages, c.expectedPages) << "text: '" << c.text << "'";
}

// Expected for every rejected row, and for "All Pages" on a document without pages, which is still
// accepted.
const std::vector<int> kNone;

// Accepted pages come out sorted and without duplicates: in "1,5,3-12" the 5 appears once. Blanks
// around numbers are tolerated, but not inside the list or before "All Pages". A range needs its
// start below its end, so "5-5" fails, and one bad piece rejects the whole text.
INSTANTIATE_TEST_SUITE_P(
    Table, PageRangeCases,
    ::testing::Values(
        RangeCase{"All Pages", 3, kPageRangeAccepted, {1, 2, 3}}, RangeCase{"All Pages", 0, kPageRangeAccepted, kNone},
        RangeCase{"all pages", 3, kPageRangeRejected, kNone}, RangeCase{" All Pages", 3, kPageRangeRejected, kNone},
        RangeCase{"1,5,3-12", 12, kPageRangeAccepted, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        RangeCase{"3", 2, kPageRangeRejected, kNone}, RangeCase{"2", 2, kPageRangeAccepted, {2}},
        RangeCase{"0", 5, kPageRangeRejected, kNone}, RangeCase{"2,2,1", 5, kPageRangeAccepted, {1, 2}},
        RangeCase{"1, 5", 5, kPageRangeRejected, kNone}, RangeCase{"  1,5 \t", 5, kPageRangeAccepted, {1, 5}},
        RangeCase{"1,,3", 5, kPageRangeAccepted, {1}}, RangeCase{"-5", 5, kPageRangeAccepted, {5}},
        RangeCase{"5-", 5, kPageRangeRejected, kNone}, RangeCase{"5-5", 5, kPageRangeRejected, kNone},
        RangeCase{"12-3", 12, kPageRangeRejected, kNone},
        RangeCase{"1-3,0", 5, kPageRangeRejected, kNone},  // the piece 0 has a = b = 0
        RangeCase{"1-3,5", 5, kPageRangeAccepted, {1, 2, 3, 5}},
        RangeCase{"4-6,1-2", 6, kPageRangeAccepted, {1, 2, 4, 5, 6}}, RangeCase{"2-4", 3, kPageRangeRejected, kNone},
        RangeCase{"Error Page!", 5, kPageRangeRejected, kNone}, RangeCase{"", 5, kPageRangeRejected, kNone},
        RangeCase{"   ", 5, kPageRangeRejected, kNone}, RangeCase{",", 5, kPageRangeRejected, kNone},
        RangeCase{"1-99999999999999999999", 5, kPageRangeRejected, kNone},
        RangeCase{"99999999999999999999", 5, kPageRangeRejected, kNone},
        RangeCase{"1-3-5", 5, kPageRangeAccepted, {1, 2, 3}}));

// The pieces after a doubled comma: ",3-4" splits at its dash into ",3" (value 0) and "4",
// so it contributes 4 alone; this is what the comma search from two places on produces.
TEST(PageRange, DoubledCommaBeforeARange) {
    std::vector<int> pages;
    ASSERT_EQ(parsePageRange("1,,3-4", 5, pages), kPageRangeAccepted);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(pages, (std::vector<int>{1, 4}));
}

}  // namespace
}  // namespace tessaly
