#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "convert/ConversionJob.h"
#include "convert/JobFolders.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

struct FolderCase {
    const char* source;
    const char* root;
    const char* name;
    const char* basePath;
};

TEST(JobFolders, NamesAndBasePaths) {
    const FolderCase cases[] = {
        {"/docs/Report.pdf", "/out", "Report", "/out/Report"},
        {"/docs/Report.pdf", "/out/", "Report", "/out/Report"},         // one trailing '/' removed
        {"/docs/Report.pdf", "", "Report", "/docs/Report"},             // beside the source
        {"/docs/Report.PDF", "/out", "Report.PDF", "/out/Report.PDF"},  // only ".pdf" is cut
        {"/docs/v1.2.notes.pdf", "/out", "v1.2.notes", "/out/v1.2.notes"},
        {"/docs/100%.pdf", "/o%s", "100%", "/o%s/100%"},  // '%' is an ordinary byte
        {"Report.pdf", "", "Report", "./Report"},         // never the file-system root
    };
    for (const auto& c : cases) {
        const JobFolders folders = computeJobFolders(c.source, c.root);
        EXPECT_EQ(folders.name, c.name) << c.source << " | " << c.root;
        EXPECT_EQ(folders.basePath, c.basePath) << c.source << " | " << c.root;
        EXPECT_EQ(folders.packageFolder, std::string(c.basePath) + "/~TessalyFiles/");
        EXPECT_EQ(folders.imageFolder, std::string(c.basePath) + "/PdfImages/");
    }
}

// The working folders of Report.pdf converted into out/, and a folder of the user's beside them.
class PreparedFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::makeDirectories(temp.file("user/inner")));
        ASSERT_TRUE(platform::writeFile(temp.file("user/precious.txt"), "user data"));
        ASSERT_TRUE(platform::writeFile(temp.file("user/inner/also.txt"), "more user data"));
        ASSERT_TRUE(platform::makeDirectories(folders.basePath));
    }
    void linkUserFolderAt(const std::string& path) {
        std::string at = path;
        if (at.back() == '/') at.pop_back();
        ASSERT_EQ(::symlink(temp.file("user").c_str(), at.c_str()), 0) << at;
    }
    void expectUserFolderUntouched() {
        EXPECT_TRUE(platform::fileExists(temp.file("user/precious.txt")));
        EXPECT_TRUE(platform::fileExists(temp.file("user/inner/also.txt")));
        EXPECT_FALSE(platform::isDirectory(temp.file("user/PdfImages")));
    }

    testing::TempFolder temp;
    JobFolders folders = computeJobFolders(temp.file("Report.pdf"), temp.file("out"));
};

TEST_F(PreparedFolders, AWorkingFolderThatIsALinkIsRefusedAndLeftAlone) {
    for (const std::string* working : {&folders.packageFolder, &folders.imageFolder}) {
        ASSERT_TRUE(platform::removeFolderRecursive(folders.basePath));
        ASSERT_TRUE(platform::makeDirectories(folders.basePath));
        linkUserFolderAt(*working);
        std::string linked;
        EXPECT_FALSE(prepareJobFolders(folders, linked)) << *working;
        EXPECT_EQ(linked + "/", *working);
        EXPECT_TRUE(platform::isSymbolicLink(*working));
        expectUserFolderUntouched();
    }
}

TEST_F(PreparedFolders, EmptyingThePackageFolderRemovesALinkInItNotItsTarget) {
    ASSERT_TRUE(platform::makeDirectories(folders.packageFolder + "ppt/slides"));
    ASSERT_TRUE(platform::writeFile(folders.packageFolder + "ppt/slides/slide9.xml", "<stale/>"));
    linkUserFolderAt(folders.packageFolder + "ppt/media");
    std::string linked = "not cleared";
    EXPECT_TRUE(prepareJobFolders(folders, linked));
    EXPECT_EQ(linked, "");
    EXPECT_FALSE(platform::isSymbolicLink(folders.packageFolder + "ppt/media"));
    EXPECT_FALSE(platform::fileExists(folders.packageFolder + "ppt/slides/slide9.xml"));
    EXPECT_TRUE(platform::isDirectory(folders.packageFolder));
    EXPECT_TRUE(platform::isDirectory(folders.imageFolder));
    expectUserFolderUntouched();
}

TEST(SlideSize, LargestWidthAndHeightTakenSeparately) {
    int width = 0, height = 0;
    growSlideSize(width, height, std::nullopt, std::nullopt);  // an empty page changes nothing
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    growSlideSize(width, height, PageSize{595.9, 842.2}, PageSize{1000, 1000});
    EXPECT_EQ(width, 595);  // truncated toward zero; the image record is not consulted
    EXPECT_EQ(height, 842);
    growSlideSize(width, height, PageSize{792, 612}, std::nullopt);
    EXPECT_EQ(width, 792);
    EXPECT_EQ(height, 842);
    growSlideSize(width, height, std::nullopt, PageSize{2000, 2000});  // only used while both are 0
    EXPECT_EQ(width, 792);
}

TEST(SlideSize, ImageRecordUsedWhenNoTextSetTheSize) {
    int width = 0, height = 0;
    growSlideSize(width, height, std::nullopt, PageSize{400, 300});
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

}  // namespace
}  // namespace tessaly
