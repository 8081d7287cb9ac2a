/*
 * Zips package folders built on disk and reads the archives back, entry by entry through readZip
 * or as raw bytes where the exact layout counts. Each test gets its own temporary folder from the
 * fixture, fills the package folder in it and then zips it, so files have to be added before the
 * zip call. Two failure tests call zipFolder in a child process, because dropped privileges, a
 * file-size limit and a redirected standard output would otherwise stay in force for the tests
 * that follow.
 */
#include "pptx/ZipFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/PptxTestSupport.h"

namespace tessaly::pptx {
namespace {

using testing::readZip;
using testing::ZipEntry;

// The user and group "nobody": a user without any right to the test's files.
constexpr unsigned kUnprivilegedId = 65534;

class ZipFolderTest : public ::testing::Test {
protected:
    void SetUp() override { packageFolder_ = folder_.file("package/"); }

    // Creates the parent folders first, so a test can name a nested file at once. A failed ASSERT
    // here leaves only this helper; the test body keeps running, already marked as failed.
    void addFile(const std::string& relativePath, const std::string& contents) {
        const std::string path = packageFolder_ + relativePath;
        ASSERT_TRUE(platform::makeDirectories(platform::parentFolder(path)));
        ASSERT_TRUE(platform::writeFile(path, contents));
    }

    // Clears the message first, so a text left by an earlier call in the same test cannot pass for
    // this one's.
    bool zip(const std::string& zipPath) {
        failure_.clear();
        return zipFolder(KSString(zipPath.c_str()), KSString(packageFolder_.c_str()), failure_);
    }

    // Indexes the entries by name, which drops their order in the archive; a test about order has
    // to call readZip itself. The checks are EXPECT because ASSERT needs a void function, so after
    // a failed read the caller still gets a map, and at() on an absent name throws.
    std::map<std::string, ZipEntry> entriesOf(const std::string& zipPath) {
        std::vector<ZipEntry> entries;
        EXPECT_TRUE(readZip(zipPath, entries));
        std::map<std::string, ZipEntry> byName;
        for (ZipEntry& entry : entries) {
            EXPECT_EQ(byName.count(entry.name), 0u) << "duplicate entry " << entry.name;
            // std::move only casts, so the name is still whole when it is copied as the key; the
            // move itself happens in the assignment.
            byName[entry.name] = std::move(entry);
        }
        return byName;
    }

    tessaly::testing::TempFolder folder_;
    std::string packageFolder_;
    std::string failure_;
};

TEST_F(ZipFolderTest, EveryFileBecomesADeflatedEntryNamedRelativeToTheFolder) {
    std::mt19937 random(7);
    std::string large(100000, '\0');  // several 16 KiB copy blocks, not a multiple of the block size
    // Seven letters, a to g, from a fixed seed: the same data in each run, and easy to compress.
    // 100,000 bytes are six blocks of 16,384 and a rest of 1,696, so the last block is a partial
    // one.
    std::generate(large.begin(), large.end(), [&] { return static_cast<char>(random() % 7 + 'a'); });
    addFile("[Content_Types].xml", "<Types/>");
    addFile("_rels/.rels", "<Relationships/>");
    addFile("ppt/slides/slide1.xml", "<p:sld/>");
    addFile("ppt/media/big.bin", large);
    addFile("docProps/empty.txt", "");

    const std::string zipPath = folder_.file("out.zip");
    ASSERT_TRUE(zip(zipPath));
    const auto entries = entriesOf(zipPath);
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.at("[Content_Types].xml").contents, "<Types/>");
    EXPECT_EQ(entries.at("_rels/.rels").contents, "<Relationships/>");
    EXPECT_EQ(entries.at("ppt/slides/slide1.xml").contents, "<p:sld/>");
    EXPECT_TRUE(entries.at("ppt/media/big.bin").contents == large);
    EXPECT_EQ(entries.at("docProps/empty.txt").contents, "");
    for (const auto& [name, entry] : entries) {
        EXPECT_EQ(entry.compressionMethod, 8) << name;  // deflate
    }
}

TEST_F(ZipFolderTest, FilesOfASubfolderFollowEachOtherWhereTheSubfolderIsListed) {
    addFile("a/b/one.xml", "1");
    addFile("a/b/two.xml", "2");
    addFile("a/three.xml", "3");
    addFile("four.xml", "4");
    const std::string zipPath = folder_.file("out.zip");
    ASSERT_TRUE(zip(zipPath));
    // Read as a list, since the map of entriesOf would sort the names and lose the archive order.
    std::vector<ZipEntry> entries;
    ASSERT_TRUE(readZip(zipPath, entries));
    std::vector<std::string> names;
    for (const ZipEntry& entry : entries) {
        names.push_back(entry.name);
    }
    ASSERT_EQ(names.size(), 4u);
    // Depth first: the files below a/ form one block, and within it the files of a/b/ are adjacent.
    const auto position = [&](const std::string& name) {
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const int one = position("a/b/one.xml");
    const int two = position("a/b/two.xml");
    const int three = position("a/three.xml");
    EXPECT_EQ(std::abs(one - two), 1);
    // Three entries in a row span a distance of 2: positions 1, 2 and 3 give 3 - 1 = 2, while
    // four.xml among them would make it 3. The order of siblings is left open, because a folder
    // listing promises none.
    EXPECT_EQ(std::max({one, two, three}) - std::min({one, two, three}), 2);
}

TEST_F(ZipFolderTest, EntryTimeIsTheFilesModificationTimeInLocalTime) {
    addFile("stamped.xml", "x");
    const std::time_t stamp = 1704447012;  // 2024-01-05 09:30:12 UTC
    const struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (packageFolder_ + "stamped.xml").c_str(), times, 0), 0);
    const std::string zipPath = folder_.file("out.zip");
    ASSERT_TRUE(zip(zipPath));
    const ZipEntry entry = entriesOf(zipPath).at("stamped.xml");
    std::tm local{};
    ASSERT_NE(localtime_r(&stamp, &local), nullptr);
    EXPECT_EQ(entry.year, local.tm_year + 1900);
    // Both sides count months from 0, so January is 0 here and no 1 is added, unlike the year,
    // where tm_year counts from 1900.
    EXPECT_EQ(entry.month, local.tm_mon);
    EXPECT_EQ(entry.day, local.tm_mday);
    EXPECT_EQ(entry.hour, local.tm_hour);
    EXPECT_EQ(entry.minute, local.tm_min);
    EXPECT_EQ(entry.second / 2, local.tm_sec / 2);  // zip times have two-second steps
}

TEST_F(ZipFolderTest, AnExistingFileAtTheZipPathIsReplaced) {
    addFile("new.xml", "new");
    const std::string zipPath = folder_.file("ziptest.zip");
    ASSERT_TRUE(platform::writeFile(zipPath, "not a zip archive at all"));
    ASSERT_TRUE(zip(zipPath));
    const auto entries = entriesOf(zipPath);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at("new.xml").contents, "new");
}

TEST_F(ZipFolderTest, AnArchiveInsideTheFolderDoesNotContainItself) {
    addFile("part.xml", "p");
    const std::string zipPath = packageFolder_ + "inner.zip";
    ASSERT_TRUE(zip(zipPath));
    const auto entries = entriesOf(zipPath);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.count("part.xml"), 1u);
}

TEST_F(ZipFolderTest, LinksArePackagedNeitherAsFilesNorAsFolders) {
    addFile("ppt/slides/slide1.xml", "<p:sld/>");
    ASSERT_TRUE(platform::makeDirectories(folder_.file("outside")));
    ASSERT_TRUE(platform::writeFile(folder_.file("outside/secret.txt"), "not for the package"));
    // One link to a folder and one to a file, both leading outside the package: following either
    // would add secret.txt to the archive, under ppt/media/ or as ppt/secret.xml.
    ASSERT_EQ(symlink(folder_.file("outside").c_str(), (packageFolder_ + "ppt/media").c_str()), 0);
    ASSERT_EQ(symlink(folder_.file("outside/secret.txt").c_str(), (packageFolder_ + "ppt/secret.xml").c_str()), 0);
    const std::string zipPath = folder_.file("out.zip");
    ASSERT_TRUE(zip(zipPath));
    const auto entries = entriesOf(zipPath);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.count("ppt/slides/slide1.xml"), 1u);

    // A package folder that is itself a link is not entered.
    ASSERT_EQ(symlink(packageFolder_.c_str(), folder_.file("linked").c_str()), 0);
    // With the slash at the end, a plain lstat of this path would resolve the link and report a
    // folder, so the link has to be recognised in spite of the slash.
    packageFolder_ = folder_.file("linked/");
    ASSERT_TRUE(zip(zipPath));
    // 22 bytes: the four-byte signature, then zeros for the disk numbers, entry counts, directory
    // size and offset, and comment length.
    EXPECT_EQ(testing::readFileBytes(zipPath), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST_F(ZipFolderTest, FolderPathWithoutTrailingSlashGivesTheSameNames) {
    addFile("ppt/presentation.xml", "p");
    std::string folder = packageFolder_;
    // zip() passes packageFolder_ with its slash, hence the direct call below. A prefix length off
    // by one would show as "/ppt/..." or "pt/..." in the entry name.
    folder.pop_back();
    const std::string zipPath = folder_.file("out.zip");
    ASSERT_TRUE(zipFolder(KSString(zipPath.c_str()), KSString(folder.c_str()), failure_)) << failure_;
    EXPECT_EQ(entriesOf(zipPath).count("ppt/presentation.xml"), 1u);
}

TEST_F(ZipFolderTest, AnEmptyOrMissingFolderGivesAnEmptyArchive) {
    const std::string zipPath = folder_.file("out.zip");
    // A folder that is not there counts as one without files: the call succeeds, so its result
    // alone does not tell a caller that the path was wrong.
    packageFolder_ = folder_.file("missing/");
    ASSERT_TRUE(zip(zipPath));
    // Only the end-of-central-directory record, counting no entries (minizip's reader refuses
    // to open such an archive, so it is checked by its bytes).
    EXPECT_EQ(testing::readFileBytes(zipPath), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST_F(ZipFolderTest, FailsWhenTheArchiveCannotBeCreated) {
    addFile("part.xml", "p");
    EXPECT_FALSE(zip(folder_.file("no-such-folder/out.zip")));
    EXPECT_EQ(failure_, folder_.file("no-such-folder/out.zip") + ": No such file or directory");
}

TEST_F(ZipFolderTest, ASmallArchiveHasOnlyTheClassicEndRecord) {
    addFile("a.xml", "a");
    addFile("b/c.xml", "c");
    const std::string zipPath = folder_.file("out.zip");
    ASSERT_TRUE(zip(zipPath)) << failure_;
    const testing::ZipEndRecords records = testing::zipEndRecords(zipPath);
    EXPECT_EQ(records.classicEntries, 2u);
    EXPECT_FALSE(records.zip64);
}

// In a child process, as a user who may not read the file when the tests run as root (root reads
// anything): a package file that cannot be opened fails the zip, is named in the failure, and the
// partial archive is removed. Nothing is printed.
TEST_F(ZipFolderTest, AFileThatCannotBeReadFailsTheZipAndLeavesNoArchive) {
    addFile("ppt/slides/slide1.xml", "<p:sld/>");
    addFile("ppt/slides/slide2.xml", "<p:sld/>");
    const std::string unreadable = packageFolder_ + "ppt/slides/slide2.xml";
    ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
    ASSERT_EQ(chmod(folder_.path().c_str(), 0777), 0);  // the archive and the output capture go here
    const std::string zipPath = folder_.file("out.zip");
    const std::string printed = folder_.file("stdout.txt");
    const std::vector<std::string> result = testing::runInChildProcess([&] {
        // The group goes first: after setuid the process no longer has the right to change it.
        if (geteuid() == 0 && (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0))
            return std::vector<std::string>{"cannot drop privileges"};
        if (!testing::redirectStandardOutput(printed)) return std::vector<std::string>{"cannot capture stdout"};
        std::string failure;
        const bool zipped = zipFolder(KSString(zipPath.c_str()), KSString(packageFolder_.c_str()), failure);
        // Flushes buffered output into the capture file, so that text printed through stdio cannot
        // be lost before the parent checks that the file is empty.
        std::fflush(stdout);
        return std::vector<std::string>{zipped ? "zipped" : "failed", failure};
    });
    if (result.size() == 1 && result[0] == "cannot drop privileges") GTEST_SKIP() << result[0];
    // Two strings mean the child got as far as the zip; one string names the setup step that
    // failed.
    ASSERT_EQ(result.size(), 2u) << (result.empty() ? "" : result[0]);
    EXPECT_EQ(result[0], "failed");
    EXPECT_EQ(result[1], unreadable + ": Permission denied");
    EXPECT_FALSE(platform::fileExists(zipPath));
    EXPECT_EQ(testing::readFileBytes(printed), "");
}

// Under a file-size limit the archive cannot be written whole: the zip fails naming the archive,
// its reason and the file being added, removes the partial archive and prints nothing.
TEST_F(ZipFolderTest, AnArchiveCutShortFailsAndIsRemoved) {
    std::mt19937 random(11);
    std::string noise(200 * 1024, '\0');  // does not compress below the limit
    std::generate(noise.begin(), noise.end(), [&] { return static_cast<char>(random()); });
    // Written here in the parent, where the limit does not apply; at 200 KiB the file is itself
    // above the child's 64 KiB.
    addFile("ppt/media/Page1-Image1.png", noise);
    const std::string zipPath = folder_.file("out.zip");
    const std::string printed = folder_.file("stdout.txt");
    const std::vector<std::string> result = testing::runInChildProcess([&] {
        if (!testing::limitFileSize(64 * 1024)) return std::vector<std::string>{"no limit"};
        if (!testing::redirectStandardOutput(printed)) return std::vector<std::string>{"cannot capture stdout"};
        std::string failure;
        const bool zipped = zipFolder(KSString(zipPath.c_str()), KSString(packageFolder_.c_str()), failure);
        std::fflush(stdout);
        return std::vector<std::string>{zipped ? "zipped" : "failed", failure};
    });
    ASSERT_EQ(result.size(), 2u) << (result.empty() ? "" : result[0]);
    EXPECT_EQ(result[0], "failed");
    EXPECT_EQ(result[1], zipPath + ": " + testing::systemText(EFBIG) + " (adding " + packageFolder_ +
                             "ppt/media/Page1-Image1.png)");
    EXPECT_FALSE(platform::fileExists(zipPath));
    EXPECT_EQ(testing::readFileBytes(printed), "");
}

}  // namespace
}  // namespace tessaly::pptx
