#include <gtest/gtest.h>

#include <optional>

#include "convert/ConversionJob.h"
#include "convert/JobFolders.h"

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
        {"/docs/Report.pdf", "/out/", "Report", "/out/Report"},       // one trailing '/' removed
        {"/docs/Report.pdf", "", "Report", "/docs/Report"},           // beside the source
        {"/docs/Report.PDF", "/out", "Report.PDF", "/out/Report.PDF"},  // only ".pdf" is cut
        {"/docs/v1.2.notes.pdf", "/out", "v1.2.notes", "/out/v1.2.notes"},
        {"/docs/100%.pdf", "/o%s", "100%", "/o%s/100%"},              // '%' is an ordinary byte
        {"Report.pdf", "", "Report", "./Report"},                    // never the file-system root
    };
    for (const auto& c : cases) {
        const JobFolders folders = computeJobFolders(c.source, c.root);
        EXPECT_EQ(folders.name, c.name) << c.source << " | " << c.root;
        EXPECT_EQ(folders.basePath, c.basePath) << c.source << " | " << c.root;
        EXPECT_EQ(folders.packageFolder, std::string(c.basePath) + "/~TessalyFiles/");
        EXPECT_EQ(folders.imageFolder, std::string(c.basePath) + "/PdfImages/");
    }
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
