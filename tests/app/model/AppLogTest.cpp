/*
 * Checks AppLog against real files in a temporary folder. The tests call prepare() with a folder
 * and a time, write entries, and then look at the file or read it back with linesOf(). Together
 * they pin down when an old log is deleted, the form of a line, the span between prepare() and
 * release() in which entries are kept, and writing from several threads.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "app/model/AppLog.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"

namespace {

using tessaly::platform::fileExists;
using tessaly::platform::readFile;
using tessaly::platform::writeFile;
using tessaly::testing::TempFolder;

constexpr std::time_t kOneDay = 24 * 60 * 60;

// A final newline adds no empty element, so the size equals the number of lines written.
std::vector<std::string> linesOf(const std::string& path) {
    std::string text;
    readFile(path, text);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AppLog, ALogCreatedTodayStaysAndOneFromAnotherDayIsDeleted) {
    TempFolder temp;
    const std::string path = temp.file("Tessaly.log");
    ASSERT_TRUE(writeFile(path, "earlier line\n"));
    // The file's own creation time serves as "now", and the later day is made by shifting that
    // value, so no waiting or clock change is needed.
    const std::time_t created = fileCreationTime(path);
    ASSERT_GT(created, 0);

    AppLog log;
    log.prepare(temp.path(), created);
    EXPECT_TRUE(fileExists(path));
    EXPECT_EQ(log.path(), path);

    log.prepare(temp.path(), created + kOneDay);
    EXPECT_FALSE(fileExists(path));
}

TEST(AppLog, PrepareCreatesTheFolder) {
    TempFolder temp;
    AppLog log;
    // Neither "a" nor "a/b" exists yet, so both levels have to be created.
    log.prepare(temp.file("a/b"), std::time(nullptr));
    log.write(LogCategory::Info, "hello");
    EXPECT_TRUE(fileExists(temp.file("a/b/Tessaly.log")));
}

TEST(AppLog, EachEntryIsOneTimeStampedLine) {
    TempFolder temp;
    AppLog log;
    log.prepare(temp.path(), std::time(nullptr));
    log.write(LogCategory::Info, "Tessaly started");
    // The line break must become a space, or the file would hold four lines instead of three.
    log.write(LogCategory::Error, "two\nlines");
    log.write(LogCategory::Conversion, "converted /tmp/a.pdf");
    const auto lines = linesOf(log.path());
    ASSERT_EQ(lines.size(), 3u);
    // Category names are padded to five characters, so "INFO" is followed by two spaces and
    // "ERROR" by one.
    const std::regex stamped(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} (INFO |ERROR|CONV ) .+)");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
    EXPECT_NE(lines[0].find("INFO  Tessaly started"), std::string::npos);
    EXPECT_NE(lines[1].find("ERROR two lines"), std::string::npos);
    EXPECT_NE(lines[2].find("CONV  converted /tmp/a.pdf"), std::string::npos);
}

TEST(AppLog, NothingIsWrittenBeforePrepareOrAfterRelease) {
    TempFolder temp;
    AppLog log;
    log.write(LogCategory::Info, "too early");
    log.prepare(temp.path(), std::time(nullptr));
    log.write(LogCategory::Info, "kept");
    log.release();
    log.write(LogCategory::Info, "too late");
    const auto lines = linesOf(temp.file("Tessaly.log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("kept"), std::string::npos);
}

TEST(AppLog, WritersOnManyThreadsNeverMixTheirLines) {
    TempFolder temp;
    AppLog log;
    log.prepare(temp.path(), std::time(nullptr));
    constexpr int kThreads = 6, kLinesEach = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&log, t] {
            // Each thread repeats its own letter, 'a' to 'f', 100 times.
            const std::string payload(100, static_cast<char>('a' + t));
            for (int i = 0; i < kLinesEach; ++i) log.write(LogCategory::Conversion, payload);
        });
    for (std::thread& writer : writers) writer.join();
    const auto lines = linesOf(log.path());
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
    // One captured letter plus 99 repeats of it makes 100, so a line mixing two threads' text
    // cannot match.
    const std::regex whole(R"(\S+ \S+ CONV  ([a-f])\1{99})");
    for (const std::string& line : lines) ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

}  // namespace
