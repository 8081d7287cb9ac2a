// Whole packages written by writePackageParts and zipFolder, checked against the Office Open XML
// schemas with the shared validator (every XML part, skipped parts counted as failures).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "pptx/PackageParts.h"
#include "pptx/PresentationParts.h"
#include "pptx/ZipFolder.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/PptxTestSupport.h"

namespace tessaly::pptx {
namespace {

using tessaly::testing::validatePptx;
using testing::readZip;
using testing::ZipEntry;

// A slide with an empty shape tree on layout 2, standing in for the slide writer's parts.
const char* const kEmptySlide =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
    "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
    "<p:grpSpPr/></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
const char* const kEmptySlideRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout\""
    " Target=\"../slideLayouts/slideLayout2.xml\"/></Relationships>";

class PackageValidationTest : public ::testing::Test {
protected:
    std::string packageFolder() const { return folder_.file("~TessalyFiles/"); }

    void writeSlides(int count) {
        for (int n = 1; n <= count; ++n) {
            const std::string slides = packageFolder() + "ppt/slides/";
            ASSERT_TRUE(platform::makeDirectories(slides + "_rels/"));
            ASSERT_TRUE(platform::writeFile(slides + "slide" + std::to_string(n) + ".xml", kEmptySlide));
            ASSERT_TRUE(platform::writeFile(slides + "_rels/slide" + std::to_string(n) + ".xml.rels",
                                            kEmptySlideRelationships));
        }
    }

    // Writes the package parts, zips them and returns the archive's path.
    std::string buildPackage(PresentationInfo& info) {
        std::string failure;
        EXPECT_TRUE(writePackageParts(KSString(packageFolder().c_str()), info, failure)) << failure;
        const std::string zipPath = folder_.file("ziptest.zip");
        EXPECT_TRUE(zipFolder(KSString(zipPath.c_str()), KSString(packageFolder().c_str()), failure)) << failure;
        return zipPath;
    }

    tessaly::testing::TempFolder folder_;
};

TEST_F(PackageValidationTest, PackageWithoutSlidesIsValid) {
    PresentationInfo info;
    const std::string zipPath = buildPackage(info);
    EXPECT_EQ(validatePptx(zipPath), "");

    std::vector<ZipEntry> entries;
    ASSERT_TRUE(readZip(zipPath, entries));
    std::vector<std::string> names;
    for (const ZipEntry& entry : entries) {
        names.push_back(entry.name);
    }
    // 5 package-level parts; the presentation part, its relationships and presProps; 11 layouts
    // with their relationships; the master with its relationships; table styles, theme, viewProps.
    EXPECT_EQ(names.size(), 5u + 3u + 22u + 2u + 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "[Content_Types].xml"), names.end());
    for (const std::string& name : names) {
        EXPECT_EQ(name.find('\\'), std::string::npos) << name;
        EXPECT_NE(name.front(), '/') << name;
    }
}

TEST_F(PackageValidationTest, PackageWithSlidesAndALetterSizeIsValid) {
    PresentationInfo info;
    info.slideCount = 3;
    info.slideWidth = 612.0f;
    info.slideHeight = 792.0f;
    writeSlides(info.slideCount);
    const std::string zipPath = buildPackage(info);
    EXPECT_EQ(validatePptx(zipPath), "");
}

TEST_F(PackageValidationTest, OversizedPageStillGivesAValidSlideSize) {
    PresentationInfo info;
    info.slideCount = 1;
    info.slideWidth = 14400.0f;  // a 200-inch poster
    info.slideHeight = 50.0f;
    writeSlides(info.slideCount);
    EXPECT_EQ(validatePptx(buildPackage(info)), "");
}

// A strict reader opens the package: LibreOffice converts it to PDF. Runs only where LibreOffice
// is installed.
TEST_F(PackageValidationTest, LibreOfficeOpensThePackage) {
    if (tessaly::testing::runCommand("command -v soffice >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    }
    PresentationInfo info;
    info.slideCount = 2;
    writeSlides(info.slideCount);
    const std::string zipPath = buildPackage(info);
    const std::string deck = folder_.file("deck.pptx");
    ASSERT_TRUE(platform::copyFile(zipPath, deck));
    const std::string profile = folder_.file("lo-profile");
    const std::string command = "soffice -env:UserInstallation=file://" + profile +
                                " --headless --convert-to pdf --outdir '" + folder_.path() + "' '" + deck +
                                "' >/dev/null 2>&1";
    EXPECT_EQ(tessaly::testing::runCommand(command), 0);
    const std::string pdf = folder_.file("deck.pdf");
    ASSERT_GT(platform::fileSize(pdf), 0);
    // One page per slide (pdfinfo comes with the test tools).
    EXPECT_EQ(tessaly::testing::runCommand("pdfinfo '" + pdf + "' | grep -q '^Pages: *2$'"), 0);
}

}  // namespace
}  // namespace tessaly::pptx
