#include "pptx/ZipFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <string>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/PptxTestSupport.h"

namespace tessaly::pptx {
namespace {

using testing::readZip;
using testing::ZipEntry;

class ZipFolderTest : public ::testing::Test {
protected:
    void SetUp() override { packageFolder_ = folder_.file("package/"); }

    void addFile(const std::string& relativePath, const std::string& contents) {
        const std::string path = packageFolder_ + relativePath;
        ASSERT_TRUE(platform::makeDirectories(platform::parentFolder(path)));
        ASSERT_TRUE(platform::writeFile(path, contents));
    }

    bool zip(const std::string& zipPath) {
        return zipFolder(KSString(zipPath.c_str()), KSString(packageFolder_.c_str()));
    }

    std::map<std::string, ZipEntry> entriesOf(const std::string& zipPath) {
        std::vector<ZipEntry> entries;
        EXPECT_TRUE(readZip(zipPath, entries));
        std::map<std::string, ZipEntry> byName;
        for (ZipEntry& entry : entries) {
            EXPECT_EQ(byName.count(entry.name), 0u) << "duplicate entry " << entry.name;
            byName[entry.name] = std::move(entry);
        }
        return byName;
    }

    tessaly::testing::TempFolder folder_;
    std::string packageFolder_;
};

TEST_F(ZipFolderTest, EveryFileBecomesADeflatedEntryNamedRelativeToTheFolder) {
    std::mt19937 random(7);
    std::string large(100000, '\0');  // several 16 KiB copy blocks, not a multiple of the block size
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
    ASSERT_EQ(symlink(folder_.file("outside").c_str(), (packageFolder_ + "ppt/media").c_str()), 0);
    ASSERT_EQ(symlink(folder_.file("outside/secret.txt").c_str(), (packageFolder_ + "ppt/secret.xml").c_str()), 0);
    const std::string zipPath = folder_.file("out.zip");
    ASSERT_TRUE(zip(zipPath));
    const auto entries = entriesOf(zipPath);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.count("ppt/slides/slide1.xml"), 1u);

    // A package folder that is itself a link is not entered.
    ASSERT_EQ(symlink(packageFolder_.c_str(), folder_.file("linked").c_str()), 0);
    packageFolder_ = folder_.file("linked/");
    ASSERT_TRUE(zip(zipPath));
    EXPECT_EQ(testing::readFileBytes(zipPath), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST_F(ZipFolderTest, FolderPathWithoutTrailingSlashGivesTheSameNames) {
    addFile("ppt/presentation.xml", "p");
    std::string folder = packageFolder_;
    folder.pop_back();
    const std::string zipPath = folder_.file("out.zip");
    ASSERT_TRUE(zipFolder(KSString(zipPath.c_str()), KSString(folder.c_str())));
    EXPECT_EQ(entriesOf(zipPath).count("ppt/presentation.xml"), 1u);
}

TEST_F(ZipFolderTest, AnEmptyOrMissingFolderGivesAnEmptyArchive) {
    const std::string zipPath = folder_.file("out.zip");
    packageFolder_ = folder_.file("missing/");
    ASSERT_TRUE(zip(zipPath));
    // Only the end-of-central-directory record, counting no entries (minizip's reader refuses
    // to open such an archive, so it is checked by its bytes).
    EXPECT_EQ(testing::readFileBytes(zipPath), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
}

TEST_F(ZipFolderTest, FailsWhenTheArchiveCannotBeCreated) {
    addFile("part.xml", "p");
    EXPECT_FALSE(zip(folder_.file("no-such-folder/out.zip")));
}

}  // namespace
}  // namespace tessaly::pptx
