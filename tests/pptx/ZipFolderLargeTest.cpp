// Archives of more entries than a classic zip counts. Tens of thousands of files make this suite
// slow (some 10 to 20 seconds on two shared cores): it runs with the release tests, not in the
// unit suites.
#include "pptx/ZipFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/PptxTestSupport.h"

namespace tessaly::pptx {
namespace {

// More entries than the classic end record counts (a package of some 32,750 slides): the archive
// carries the Zip64 end records with the true count, and readers take it whole.
TEST(ZipFolderLarge, MoreEntriesThanAClassicArchiveCountsGiveAValidArchive) {
    tessaly::testing::TempFolder folder;
    const std::string packageFolder = folder.file("package/");
    constexpr int kEntries = 70000;
    constexpr int kPerFolder = 1000;
    for (int group = 0; group * kPerFolder < kEntries; ++group) {
        const std::string path = packageFolder + "ppt/s" + std::to_string(group) + "/";
        ASSERT_TRUE(platform::makeDirectories(path));
        for (int i = 0; i < kPerFolder && group * kPerFolder + i < kEntries; ++i) {
            ASSERT_TRUE(platform::writeFile(path + std::to_string(i) + ".xml", "<p:sld/>"));
        }
    }
    const std::string zipPath = folder.file("many.zip");
    std::string failure;
    ASSERT_TRUE(zipFolder(KSString(zipPath.c_str()), KSString(packageFolder.c_str()), failure)) << failure;

    const testing::ZipEndRecords records = testing::zipEndRecords(zipPath);
    EXPECT_TRUE(records.found);
    EXPECT_EQ(records.classicEntries, 0xFFFFu);
    EXPECT_TRUE(records.zip64);
    EXPECT_EQ(records.zip64Entries, static_cast<std::uint64_t>(kEntries));
    std::vector<testing::ZipEntry> entries;
    ASSERT_TRUE(testing::readZip(zipPath, entries));
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(kEntries));
    EXPECT_EQ(entries.back().contents, "<p:sld/>");
    // Info-ZIP's unzip checks every entry against the central directory (installed with the
    // project's dependencies; without it the records above are the check).
    if (tessaly::testing::runCommand("command -v unzip >/dev/null 2>&1") == 0) {
        EXPECT_EQ(tessaly::testing::runCommand("unzip -tqq '" + zipPath + "' >/dev/null 2>&1"), 0);
    }
}

}  // namespace
}  // namespace tessaly::pptx
