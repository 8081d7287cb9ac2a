// Opening files for reading without ever waiting: what counts as a plain file, what each other kind
// of file gives, and opening below a folder without following links.
#include "platform/InputFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/FileSystem.h"
#include "tests/fixtures/FifoGuard.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly::platform {
namespace {

using tessaly::testing::FifoGuard;
using tessaly::testing::TempFolder;

// Lays out one example of each kind of file. All the names end in .pdf, so the kind can be told
// only by asking the system, not from the name.
class InputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(makeDirectories(temp.file("folder.pdf")));
        ASSERT_TRUE(writeFile(temp.file("plain.pdf"), "%PDF-1.4 plain"));
        // The pipe is made while the members are initialised, before SetUp runs, so this is the
        // first place where a failure can stop the test.
        ASSERT_TRUE(fifo.created());
        ASSERT_EQ(::symlink(temp.file("plain.pdf").c_str(), temp.file("link.pdf").c_str()), 0);
        // This device never comes to an end, so reading it like a file would go on until memory
        // ran out.
        ASSERT_EQ(::symlink("/dev/zero", temp.file("zero.pdf").c_str()), 0);
    }

    TempFolder temp;
    // Must stay below temp: members are initialised in the order of declaration, and this one
    // needs the folder to exist. It is also destroyed first, while the folder is still there.
    FifoGuard fifo{temp.file("pipe.pdf")};
};

TEST_F(InputFileTest, OnlyPlainFilesOpenAndNothingWaits) {
    const struct {
        const char* name;
        InputFailure failure;
        // Stays 0 where the file was refused for its kind and no system error is reported; a
        // folder gives EISDIR all the same.
        int errorNumber;
    } cases[] = {
        {"plain.pdf", InputFailure::None, 0},
        {"link.pdf", InputFailure::None, 0},  // a link to a plain file is followed
        {"folder.pdf", InputFailure::Folder, EISDIR},
        {"pipe.pdf", InputFailure::NotPlainFile, 0},
        {"zero.pdf", InputFailure::NotPlainFile, 0},  // a link to a device
        {"missing.pdf", InputFailure::System, ENOENT},
    };
    for (const auto& c : cases) {
        InputFile file;
        EXPECT_EQ(file.open(temp.file(c.name)), c.failure == InputFailure::None) << c.name;
        EXPECT_EQ(file.failure(), c.failure) << c.name;
        EXPECT_EQ(file.errorNumber(), c.errorNumber) << c.name;
        EXPECT_EQ(isPlainFile(temp.file(c.name)), c.failure == InputFailure::None) << c.name;
        std::string contents;
        InputFailure whyNot = InputFailure::None;
        EXPECT_EQ(readPlainFile(temp.file(c.name), contents, &whyNot), c.failure == InputFailure::None) << c.name;
        EXPECT_EQ(whyNot, c.failure) << c.name;
        // A failed read leaves the text empty, so a caller never sees part of a file that was
        // refused.
        EXPECT_EQ(contents, c.failure == InputFailure::None ? "%PDF-1.4 plain" : "") << c.name;
    }
    EXPECT_FALSE(copyFile(fifo.path(), temp.file("copy.pdf")));
    // Asked last, so that it covers the opens in the loop as well as the copy.
    EXPECT_FALSE(fifo.releasedAReader());
}

TEST_F(InputFileTest, ReadsFillTheBufferUntilTheEndAndGiveSizeAndTime) {
    InputFile file;
    ASSERT_TRUE(file.open(temp.file("plain.pdf")));
    EXPECT_EQ(file.size(), 14);
    EXPECT_EQ(file.modificationTime(), modificationTime(temp.file("plain.pdf")));
    // Smaller than the 14 bytes of the file, so reading takes two calls: 10 bytes, then the
    // remaining 4. After that 0 marks the end, while -1 means a failed read, here because the file
    // was closed.
    char buffer[10];
    EXPECT_EQ(file.read(buffer, sizeof buffer), 10);
    EXPECT_EQ(std::string(buffer, 10), "%PDF-1.4 p");
    EXPECT_EQ(file.read(buffer, sizeof buffer), 4);
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0);
    file.close();
    EXPECT_EQ(file.read(buffer, sizeof buffer), -1);
}

TEST_F(InputFileTest, OpeningBelowAFolderFollowsNoLink) {
    ASSERT_TRUE(makeDirectories(temp.file("package/ppt")));
    ASSERT_TRUE(writeFile(temp.file("package/ppt/part.xml"), "<part/>"));
    ASSERT_EQ(::symlink(temp.file("plain.pdf").c_str(), temp.file("package/ppt/link.xml").c_str()), 0);
    ASSERT_EQ(::symlink(temp.file("package/ppt").c_str(), temp.file("package/linked").c_str()), 0);
    ASSERT_EQ(::symlink(temp.file("package").c_str(), temp.file("package-link").c_str()), 0);
    // A link in the last place is reported as not a plain file, but a link on the way or as the
    // starting folder is a system failure. A doubled slash counts as one. The path with ".." would
    // lead back to a part.xml that exists, so it is refused for the step upwards and not because
    // the file is missing.
    const struct {
        const char* folder;
        const char* relative;
        InputFailure failure;
    } cases[] = {
        {"package", "ppt/part.xml", InputFailure::None},
        {"package/", "ppt//part.xml", InputFailure::None},
        {"package", "ppt/link.xml", InputFailure::NotPlainFile},  // a link to a file
        {"package", "linked/part.xml", InputFailure::System},     // a link to a folder on the way
        {"package-link", "ppt/part.xml", InputFailure::System},   // the folder itself is a link
        {"package-link/", "ppt/part.xml", InputFailure::System},
        {"package/ppt", "../ppt/part.xml", InputFailure::System},  // never above the folder
        {"package", "ppt", InputFailure::Folder},
    };
    for (const auto& c : cases) {
        InputFile file;
        EXPECT_EQ(file.openBelow(temp.file(c.folder), c.relative), c.failure == InputFailure::None)
            << c.folder << " " << c.relative;
        EXPECT_EQ(file.failure(), c.failure) << c.folder << " " << c.relative;
    }
}

}  // namespace
}  // namespace tessaly::platform
