/*
 * Checks that a number gives back the integer or bool it was made from, that a copy loses neither
 * precision nor the bool mark, and how the value is printed.
 */
#include <climits>

#include "FoundationTestSupport.h"

using namespace kstest;

namespace {

using NumberTest = FoundationTest;

TEST_F(NumberTest, ValuesFromIntegersAndBools) {
    const struct {
        KSNumber* number;
        double asDouble;
        int asInt;
        bool asBool;
        // Tells true from 1 and false from 0, which agree in the other three columns.
        bool madeFromBool;
    } cases[] = {
        {new KSNumber(42), 42.0, 42, true, false}, {new KSNumber(-7), -7.0, -7, true, false},
        {new KSNumber(0), 0.0, 0, false, false},   {new KSNumber(INT32_MAX), 2147483647.0, INT32_MAX, true, false},
        {new KSNumber(true), 1.0, 1, true, true},  {new KSNumber(false), 0.0, 0, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.number->doubleValue(), c.asDouble);
        EXPECT_EQ(c.number->intValue(), c.asInt);
        EXPECT_EQ(c.number->boolValue(), c.asBool);
        EXPECT_EQ(c.number->isBool(), c.madeFromBool);
        c.number->release();
    }
}

TEST_F(NumberTest, CopyKeepsTheExactValue) {
    // 16777217 is the first integer a float cannot hold.
    for (int32_t value : {16777217, -16777219, INT32_MIN, 3}) {
        // A copy that went through a float would turn 16777217 into 16777216, as a float has 24
        // significant bits.
        KSNumber original(value);
        KSNumber* duplicate = original.copy();
        EXPECT_EQ(duplicate->intValue(), value);
        EXPECT_EQ(duplicate->retainCount(), 1);
        duplicate->release();
    }
    KSNumber flag(true);
    KSNumber* flagCopy = flag.copy();
    EXPECT_TRUE(flagCopy->isBool());
    flagCopy->release();
}

TEST_F(NumberTest, DescriptionIsIndentedFixedPointWithNewline) {
    KSNumber number(5);
    KSNumber negative(-12);
    EXPECT_STREQ(number.description(), "5.000000\n");
    // Two levels of four spaces each. The newline is part of the text, so containers that print a
    // number get it too.
    EXPECT_STREQ(number.descriptionWithIndent(2), "        5.000000\n");
    EXPECT_STREQ(negative.descriptionWithIndent(1), "    -12.000000\n");
}

}  // namespace
