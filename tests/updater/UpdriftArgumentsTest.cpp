/*
 * Checks how the updater's command line becomes named fields. readUpdriftArguments expects the
 * whole argument list with the program name first, and gives no result when the list is too short.
 * trimQuotationMarks and executableFileName are the small steps for quoted values and for the name
 * at the end of a path.
 */
#include <gtest/gtest.h>

#include "updater/core/UpdriftArguments.h"

namespace tessaly::updater {
namespace {

TEST(UpdriftArguments, ReadsTheSevenArgumentsOfTheWindowProgram) {
    const auto arguments = readUpdriftArguments({"tessaly", "1.0.0.1", "\"/opt/Tessaly/tessaly\"",
                                                 "https://updates.example/release/tessaly-windows/App_Update.xml",
                                                 "App_Update.xml", "\"Tessaly\"", "1"});
    ASSERT_TRUE(arguments);
    EXPECT_EQ(arguments->installedVersion, "1.0.0.1");
    EXPECT_EQ(arguments->installedPath, "/opt/Tessaly/tessaly");
    EXPECT_EQ(executableFileName(arguments->installedPath), "tessaly");
    EXPECT_EQ(arguments->manifestAddress, "https://updates.example/release/tessaly-windows/App_Update.xml");
    EXPECT_EQ(arguments->manifestFileName, "App_Update.xml");
    EXPECT_EQ(arguments->productName, "Tessaly");
    EXPECT_TRUE(arguments->manualCheck);
}

// The program name is counted, so six entries are the minimum. Only the seventh, the manual flag,
// may be left out.
TEST(UpdriftArguments, FiveArgumentsOrFewerAreNotACommandLine) {
    EXPECT_FALSE(readUpdriftArguments({}));
    EXPECT_FALSE(readUpdriftArguments({"tessaly", "1.0.0.1", "/opt/tessaly", "http://h/m.xml", "m.xml"}));
    EXPECT_TRUE(readUpdriftArguments({"tessaly", "1.0.0.1", "/opt/tessaly", "http://h/m.xml", "m.xml", "Tessaly"}));
}

TEST(UpdriftArguments, ManualFlagIsDecimalAndMissingCountsAsZero) {
    const std::vector<std::string> base = {"tessaly", "", "/opt/tessaly", "http://h/m.xml", "m.xml", "Tessaly"};
    struct FlagCase {
        const char* flag;  // nullptr: argument missing
        bool manual;
    };
    // The flag is read as a leading decimal number, and any value other than 0 means a manual
    // check: "1x" reads as 1 and is true, while "x" and the empty text have no digits and count as
    // 0.
    for (const FlagCase& c : {FlagCase{nullptr, false}, FlagCase{"0", false}, FlagCase{"1", true}, FlagCase{"2", true},
                              FlagCase{"x", false}, FlagCase{"", false}, FlagCase{"1x", true}}) {
        std::vector<std::string> argv = base;
        if (c.flag) argv.push_back(c.flag);
        const auto arguments = readUpdriftArguments(argv);
        ASSERT_TRUE(arguments);
        EXPECT_EQ(arguments->manualCheck, c.manual) << (c.flag ? c.flag : "(missing)");
        EXPECT_EQ(arguments->installedVersion, "");  // an empty version passes as it is
    }
}

// A quotation mark inside the text stays, because it can be part of a file name. A pair with
// nothing between gives an empty text, and a path without a slash is already the file name.
TEST(UpdriftArguments, TrimsQuotationMarksAtBothEndsOnly) {
    EXPECT_EQ(trimQuotationMarks("\"/a b/c\""), "/a b/c");
    EXPECT_EQ(trimQuotationMarks("/a\"b"), "/a\"b");
    EXPECT_EQ(trimQuotationMarks("\"\""), "");
    EXPECT_EQ(executableFileName("tessaly"), "tessaly");
}

}  // namespace
}  // namespace tessaly::updater
