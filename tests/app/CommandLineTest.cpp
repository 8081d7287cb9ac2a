/*
 * Pins how command-line arguments become a list of files and a trace switch. Each helper turns
 * strings into a C-style argv and calls a static function of CTessalyApp. Argument 0 is the
 * program name and yields no file. For both functions "--" ends the options, so what follows it is
 * a file name even with a leading dash.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CTessalyApp.h"

namespace {

std::vector<std::string> filesOf(std::vector<std::string> arguments, const std::string& folder) {
    std::vector<char*> argv;
    // By reference, because argv must point into the strings of `arguments`, which live until the
    // call returns.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    return CTessalyApp::filesFromCommandLine(static_cast<int>(argv.size()), argv.data(), folder);
}

TEST(CommandLine, NamedFilesBecomeAbsolutePathsInOrder) {
    const auto files = filesOf({"tessaly", "b.pdf", "/data/a.pdf", "sub/c d.PDF"}, "/home/me");
    const std::vector<std::string> expected = {"/home/me/b.pdf", "/data/a.pdf", "/home/me/sub/c d.PDF"};
    EXPECT_EQ(files, expected);
}

TEST(CommandLine, OptionsAreSkippedUntilDoubleDash) {
    // The folder's trailing slash must not be doubled in the results.
    const auto files = filesOf({"tessaly", "--verbose", "a.pdf", "--", "-odd.pdf"}, "/w/");
    const std::vector<std::string> expected = {"/w/a.pdf", "/w/-odd.pdf"};
    EXPECT_EQ(files, expected);
}

TEST(CommandLine, NoFilesGiveAnEmptyList) { EXPECT_TRUE(filesOf({"tessaly"}, "/w").empty()); }

}  // namespace

namespace {

bool traceOf(std::vector<std::string> arguments, const char* environment) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    return CTessalyApp::traceRequested(static_cast<int>(argv.size()), argv.data(), environment);
}

TEST(CommandLine, TraceOnlyWhenAskedFor) {
    EXPECT_FALSE(traceOf({"tessaly", "a.pdf"}, nullptr));
    EXPECT_FALSE(traceOf({"tessaly"}, ""));
    EXPECT_FALSE(traceOf({"tessaly"}, "0"));
    EXPECT_FALSE(traceOf({"tessaly", "--", "--trace"}, nullptr));  // a file named --trace
    EXPECT_TRUE(traceOf({"tessaly", "--trace", "a.pdf"}, nullptr));
    EXPECT_TRUE(traceOf({"tessaly"}, "1"));
}

}  // namespace
