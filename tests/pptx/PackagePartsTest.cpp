/*
 * Checks the parts of a presentation package that do not depend on slide content. Single part
 * writers are run on a temporary folder and their files compared with exact text;
 * writePackageParts() is run as a whole to check which files appear and how it stops when one
 * cannot be written. The writers return false on failure and put the path and the reason in a
 * string, which the tests either print or compare. The thumbnail bitmap is also checked field by
 * field in memory.
 */
#include "pptx/PackageParts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "pptx/Thumbnail.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/PptxTestSupport.h"

namespace tessaly::pptx {
namespace {

using testing::readFileBytes;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

class PackagePartsTest : public ::testing::Test {
protected:
    // Takes a path relative to the package folder. Pass `exists` where a missing file must be told
    // from an empty one, since the returned string alone does not show the difference.
    std::string read(const std::string& relativePath, bool* exists = nullptr) {
        return readFileBytes(folder_.file(relativePath), exists);
    }
    // The folder's path ends in a slash; the test on the trailing slash removes it to cover the
    // other form.
    KSString packageFolder() const { return KSString(folder_.path().c_str()); }

    tessaly::testing::TempFolder folder_;
    std::string failure_;
};

// The search resumes one character after each hit, not after the whole needle, so overlapping hits
// would count too.
std::size_t countOf(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// Targets here are relative to the package root and have no leading slash, unlike the part names
// in [Content_Types].xml, which begin with one. The ids and their order are part of the expected
// text, so adding a relationship means updating it.
TEST_F(PackagePartsTest, PackageRelationshipsPointAtTheFourTopLevelParts) {
    ASSERT_TRUE(writePackageRelationships(packageFolder(), failure_)) << failure_;
    EXPECT_EQ(read("_rels/.rels"),
              kDeclaration +
                  "\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "\n\t<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/officeDocument\" Target=\"ppt/presentation.xml\"/>"
                  "\n\t<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
                  "relationships/metadata/thumbnail\" Target=\"docProps/thumbnail.jpeg\"/>"
                  "\n\t<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/package/2006/"
                  "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
                  "\n\t<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
                  "\n</Relationships>");
}

TEST_F(PackagePartsTest, ContentTypesListLayoutsThenEverySlide) {
    PresentationInfo info;
    info.slideCount = 3;
    ASSERT_TRUE(writeContentTypes(packageFolder(), info, failure_)) << failure_;
    const std::string types = read("[Content_Types].xml");
    // Only the head and the tail of the file are compared literally. The overrides between them
    // depend on the slide count and are collected by the expression below.
    EXPECT_TRUE(types.starts_with(
        kDeclaration +
        "\n<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "\n\t<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "\n\t<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
        "\n\t<Default Extension=\"jpg\" ContentType=\"image/jpg\"/>"
        "\n\t<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "\n\t<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "\n\t<Override PartName=\"/ppt/presentation.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"))
        << types;

    // The fixed overrides in their order, then the 11 layouts, the properties and slides 1 to 3.
    std::vector<std::string> partNames;
    // The first group captures the part name and the second the content type; "[^\"]+" stops at
    // the closing quote, so one match cannot run on into the next element. The matches come in
    // file order, which lets the comparison below check order as well as presence.
    const std::regex override("<Override PartName=\"([^\"]+)\" ContentType=\"([^\"]+)\"/>");
    for (auto it = std::sregex_iterator(types.begin(), types.end(), override); it != std::sregex_iterator(); ++it) {
        partNames.push_back((*it)[1]);
    }
    std::vector<std::string> expected = {"/ppt/presentation.xml", "/ppt/slideMasters/slideMaster1.xml",
                                         "/ppt/presProps.xml",    "/ppt/viewProps.xml",
                                         "/ppt/theme/theme1.xml", "/ppt/tableStyles.xml"};
    for (int n = 1; n <= 11; ++n) {
        expected.push_back("/ppt/slideLayouts/slideLayout" + std::to_string(n) + ".xml");
    }
    expected.insert(expected.end(), {"/docProps/core.xml", "/docProps/app.xml", "/ppt/slides/slide1.xml",
                                     "/ppt/slides/slide2.xml", "/ppt/slides/slide3.xml"});
    EXPECT_EQ(partNames, expected);
    // The needles run up to the closing quote and name the full type. "presentationml.slide+xml"
    // therefore does not match the slideLayout or slideMaster types, which have more letters
    // before the plus sign.
    EXPECT_EQ(
        countOf(types, "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\""),
        11u);
    EXPECT_EQ(countOf(types, "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\""),
              3u);
    EXPECT_TRUE(types.ends_with("/>\n</Types>"));
}

// The numbers in the two vectors belong together. HeadingPairs has size 4 because it holds two
// pairs of a name and a count, and the counts, 1 and 1, add up to the 2 entries of TitlesOfParts.
// A change to one list has to be carried into the other.
TEST_F(PackagePartsTest, AppPropertiesCountTheSlides) {
    PresentationInfo info;
    info.slideCount = 3;
    ASSERT_TRUE(writeAppProperties(packageFolder(), info, failure_)) << failure_;
    EXPECT_EQ(read("docProps/app.xml"),
              kDeclaration +
                  "\n<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\""
                  " xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                  "\n\t<TotalTime>7</TotalTime>"
                  "\n\t<Words>0</Words>"
                  "\n\t<Application>Microsoft Office PowerPoint</Application>"
                  "\n\t<PresentationFormat>On-screen Show (4:3)</PresentationFormat>"
                  "\n\t<Paragraphs>0</Paragraphs>"
                  "\n\t<Slides>3</Slides>"
                  "\n\t<Notes>0</Notes>"
                  "\n\t<HiddenSlides>0</HiddenSlides>"
                  "\n\t<MMClips>0</MMClips>"
                  "\n\t<ScaleCrop>false</ScaleCrop>"
                  "\n\t<HeadingPairs>"
                  "\n\t\t<vt:vector size=\"4\" baseType=\"variant\">"
                  "\n\t\t\t<vt:variant>\n\t\t\t\t<vt:lpstr>Theme</vt:lpstr>\n\t\t\t</vt:variant>"
                  "\n\t\t\t<vt:variant>\n\t\t\t\t<vt:i4>1</vt:i4>\n\t\t\t</vt:variant>"
                  "\n\t\t\t<vt:variant>\n\t\t\t\t<vt:lpstr>Slide Titles</vt:lpstr>\n\t\t\t</vt:variant>"
                  "\n\t\t\t<vt:variant>\n\t\t\t\t<vt:i4>1</vt:i4>\n\t\t\t</vt:variant>"
                  "\n\t\t</vt:vector>"
                  "\n\t</HeadingPairs>"
                  "\n\t<TitlesOfParts>"
                  "\n\t\t<vt:vector size=\"2\" baseType=\"lpstr\">"
                  "\n\t\t\t<vt:lpstr>Office Theme</vt:lpstr>"
                  "\n\t\t\t<vt:lpstr>Slide 1</vt:lpstr>"
                  "\n\t\t</vt:vector>"
                  "\n\t</TitlesOfParts>"
                  "\n\t<Company/>"
                  "\n\t<LinksUpToDate>false</LinksUpToDate>"
                  "\n\t<SharedDoc>false</SharedDoc>"
                  "\n\t<HyperlinksChanged>false</HyperlinksChanged>"
                  "\n\t<AppVersion>12.0000</AppVersion>"
                  "\n</Properties>");
}

// The time is passed in rather than read from the clock, so the whole file can be compared. With
// empty properties the title falls back to "Slide 1", the creator is an empty element, subject and
// keywords are left out, and the creation time takes the value of the stamp.
TEST_F(PackagePartsTest, CorePropertiesDeclareFiveNamespacesAndStampUtcTime) {
    // 2024-01-05 09:30:12 UTC
    const std::time_t stamp = 1704447012;
    ASSERT_TRUE(writeCoreProperties(packageFolder(), DocumentProperties{}, stamp, failure_)) << failure_;
    EXPECT_EQ(read("docProps/core.xml"),
              kDeclaration +
                  "\n<cp:coreProperties"
                  " xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
                  " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                  " xmlns:dcterms=\"http://purl.org/dc/terms/\""
                  " xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\""
                  " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                  "\n\t<dc:title>Slide 1</dc:title>"
                  "\n\t<dc:creator/>"
                  "\n\t<cp:lastModifiedBy>Tessaly</cp:lastModifiedBy>"
                  "\n\t<cp:revision>3</cp:revision>"
                  "\n\t<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-01-05T09:30:12Z</dcterms:created>"
                  "\n\t<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2024-01-05T09:30:12Z</dcterms:modified>"
                  "\n</cp:coreProperties>");
}

// With the properties set, the creation time comes from the document while the modification time
// stays that of the conversion. Subject and keywords now appear, each at a fixed place in the
// order, and markup characters in the title are escaped.
TEST_F(PackagePartsTest, CorePropertiesCarryTheDocumentsTitleAuthorSubjectKeywordsAndCreationTime) {
    const std::time_t stamp = 1704447012;  // 2024-01-05 09:30:12 UTC, the conversion
    DocumentProperties properties;
    properties.title = "Annual report <2023> & outlook";
    properties.author = "Jane Roe";
    properties.subject = "Finance";
    properties.keywords = "budget; forecast";
    properties.created = 1262304000;  // 2010-01-01 00:00:00 UTC
    ASSERT_TRUE(writeCoreProperties(packageFolder(), properties, stamp, failure_)) << failure_;
    const std::string core = read("docProps/core.xml");
    // Skips the declaration and the namespaces, which the test before this one compares. If no
    // title were written, find() would return npos and substr() would throw, which fails the test.
    const std::string body = core.substr(core.find("\n\t<dc:title>"));
    EXPECT_EQ(body,
              "\n\t<dc:title>Annual report &lt;2023&gt; &amp; outlook</dc:title>"
              "\n\t<dc:subject>Finance</dc:subject>"
              "\n\t<dc:creator>Jane Roe</dc:creator>"
              "\n\t<cp:keywords>budget; forecast</cp:keywords>"
              "\n\t<cp:lastModifiedBy>Tessaly</cp:lastModifiedBy>"
              "\n\t<cp:revision>3</cp:revision>"
              "\n\t<dcterms:created xsi:type=\"dcterms:W3CDTF\">2010-01-01T00:00:00Z</dcterms:created>"
              "\n\t<dcterms:modified xsi:type=\"dcterms:W3CDTF\">2024-01-05T09:30:12Z</dcterms:modified>"
              "\n</cp:coreProperties>");
}

// The size follows from the layout: 256 * 192 pixels of 3 bytes are 147,456 bytes, and the 54
// bytes of headers make 147,510. A row takes 768 bytes, already a multiple of 4, so the rows need
// no padding. The size is asserted first because the reads below index the vector without a bounds
// check.
TEST(Thumbnail, IsTheDescribedWhiteBitmap) {
    const std::vector<unsigned char> bitmap = makeThumbnailBitmap();
    ASSERT_EQ(bitmap.size(), 147510u);
    // Both readers take the lowest byte first. The file size is stored as 36 40 02 00 in hex: the
    // low half reads as 0x4036, the high half as 0x0002, and together they give 0x24036, or
    // 147510. u16 yields an int, so u32 converts to unsigned before shifting by 16 to keep large
    // values out of the sign bit.
    const auto u16 = [&](std::size_t at) { return bitmap[at] | bitmap[at + 1] << 8; };
    const auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    };
    EXPECT_EQ(bitmap[0], 'B');
    EXPECT_EQ(bitmap[1], 'M');
    EXPECT_EQ(u32(2), 147510u);  // file size
    EXPECT_EQ(u32(10), 54u);     // pixel data offset
    EXPECT_EQ(u32(14), 40u);     // info header size
    EXPECT_EQ(u32(18), 256u);    // width
    EXPECT_EQ(u32(22), 192u);    // height, positive: bottom-up rows
    EXPECT_EQ(u16(26), 1);       // planes
    EXPECT_EQ(u16(28), 24);      // bits per pixel
    EXPECT_EQ(u32(30), 0u);      // uncompressed
    EXPECT_EQ(u32(38), 3780u);   // pixels per metre, x
    EXPECT_EQ(u32(42), 3780u);   // pixels per metre, y
    // ASSERT ends the test at the first wrong byte; EXPECT could print a message for each of the
    // 147,456 bytes.
    for (std::size_t i = 54; i < bitmap.size(); ++i) {
        ASSERT_EQ(bitmap[i], 0xFF) << "pixel byte " << i;
    }
}

// A default PresentationInfo has no slides. The package must still be complete, so the list names
// parts from each folder, with the eleventh layout standing for the end of the layout series.
TEST_F(PackagePartsTest, WithoutSlidesEveryPackagePartIsStillWritten) {
    PresentationInfo info;
    ASSERT_TRUE(writePackageParts(packageFolder(), info, failure_)) << failure_;
    for (const char* part :
         {"_rels/.rels", "[Content_Types].xml", "docProps/app.xml", "docProps/core.xml", "docProps/thumbnail.jpeg",
          "ppt/_rels/presentation.xml.rels", "ppt/presentation.xml", "ppt/presProps.xml",
          "ppt/slideMasters/slideMaster1.xml", "ppt/slideMasters/_rels/slideMaster1.xml.rels",
          "ppt/slideLayouts/slideLayout11.xml", "ppt/slideLayouts/_rels/slideLayout11.xml.rels", "ppt/tableStyles.xml",
          "ppt/theme/theme1.xml", "ppt/viewProps.xml"}) {
        bool exists = false;
        EXPECT_FALSE(read(part, &exists).empty()) << part;
        EXPECT_TRUE(exists) << part;
    }
    // The slash after "slides" matters: it keeps the search from depending on the layouts and
    // masters, whose folders also begin with "slide".
    EXPECT_EQ(read("[Content_Types].xml").find("/ppt/slides/"), std::string::npos);
    EXPECT_NE(read("docProps/app.xml").find("<Slides>0</Slides>"), std::string::npos);
    EXPECT_EQ(read("docProps/thumbnail.jpeg").size(), 147510u);
    // The core properties carry the time of writing.
    const std::string core = read("docProps/core.xml");
    // The match holds iterators into `core`, so that string has to stay alive and unchanged while
    // match[1] is used.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(core, match,
                                  std::regex("<dcterms:created xsi:type=\"dcterms:W3CDTF\">"
                                             "([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z)<")));
    std::tm parsed{};
    ASSERT_NE(strptime(match[1].str().c_str(), "%Y-%m-%dT%H:%M:%SZ", &parsed), nullptr);
    // timegm() reads the fields as UTC, so the local time zone of the machine does not shift the
    // result. The minute of tolerance covers the time between writing the part and reading the
    // clock here.
    EXPECT_LE(std::abs(std::difftime(timegm(&parsed), std::time(nullptr))), 60.0);
    // No creation time was given, so both elements must carry the same stamp, down to the second.
    EXPECT_NE(core.find("<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + match[1].str() + "<"), std::string::npos);
}

TEST_F(PackagePartsTest, PackageFolderWithoutTrailingSlashIsTheSameFolder) {
    PresentationInfo info;
    std::string path = folder_.path();
    path.pop_back();
    ASSERT_TRUE(writePackageRelationships(KSString(path.c_str()), failure_)) << failure_;
    bool exists = false;
    read("_rels/.rels", &exists);
    EXPECT_TRUE(exists);
}

// Under a file-size limit of 64 KiB every part fits but the 147,510-byte thumbnail: its write comes
// up short, the package fails with the thumbnail's path, and the parts after it are not written.
TEST_F(PackagePartsTest, APartCutShortIsReportedWithItsPathAndEndsTheWork) {
    constexpr std::uint64_t kLimit = 64 * 1024;
    // The limit applies to the process that sets it, so the work runs in a child and the other
    // tests keep writing freely. The child's outcome comes back as strings and is checked here in
    // the parent.
    const std::vector<std::string> result = testing::runInChildProcess([&] {
        // One string instead of two tells the parent that the limit could not be set; the size
        // check after the call then fails and prints it.
        if (!testing::limitFileSize(kLimit)) return std::vector<std::string>{"no limit"};
        PresentationInfo info;
        std::string failure;
        const bool written = writePackageParts(packageFolder(), info, failure);
        return std::vector<std::string>{written ? "written" : "failed", failure};
    });
    ASSERT_EQ(result.size(), 2u) << (result.empty() ? "" : result[0]);
    EXPECT_EQ(result[0], "failed");
    EXPECT_EQ(result[1], folder_.file("docProps/thumbnail.jpeg") + ": " + testing::systemText(EFBIG));
    // The part that was cut short stays on disk with the 65,536 bytes that fitted; it is not
    // removed after the failure.
    EXPECT_EQ(read("docProps/thumbnail.jpeg").size(), kLimit);
    bool exists = false;
    read("docProps/core.xml", &exists);
    // The core properties are written before the thumbnail and the presentation relationships
    // after it, so one must be there and the other must not.
    EXPECT_TRUE(exists);
    read("ppt/_rels/presentation.xml.rels", &exists);
    EXPECT_FALSE(exists);
}

// A folder in a part's place: the part cannot be created, the failure names it and the work ends
// there (the part written next in the documented order is missing).
TEST(PackageParts, APartThatCannotBeCreatedIsReportedAndEndsTheWork) {
    struct Case {
        const char* blocked;
        const char* next;
    };
    // Each pair names two neighbours in the order in which writePackageParts() works, so a change
    // to that order has to be followed here. For instance, a layout's relationships come before
    // the layout itself, and the table styles come right after the slide master.
    const Case cases[] = {
        {"_rels/.rels", "[Content_Types].xml"},
        {"docProps/core.xml", "docProps/thumbnail.jpeg"},
        {"ppt/presentation.xml", "ppt/presProps.xml"},
        {"ppt/slideLayouts/_rels/slideLayout5.xml.rels", "ppt/slideLayouts/slideLayout5.xml"},
        {"ppt/slideMasters/slideMaster1.xml", "ppt/tableStyles.xml"},
        {"ppt/theme/theme1.xml", "ppt/viewProps.xml"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, since parts left by an earlier case would make the check for
        // the missing next part fail.
        tessaly::testing::TempFolder folder;
        // Creates the whole path as folders, the last one bearing the part's own name. The parent
        // folders then exist, so the failure comes from opening the part and not from a missing
        // folder.
        ASSERT_TRUE(platform::makeDirectories(folder.file(c.blocked)));
        PresentationInfo info;
        info.slideCount = 2;
        std::string failure;
        EXPECT_FALSE(writePackageParts(KSString(folder.path().c_str()), info, failure)) << c.blocked;
        // The reason is the system's text for opening a directory for writing, joined to the path
        // by a colon and a space as in the other failures.
        EXPECT_EQ(failure, folder.file(c.blocked) + ": Is a directory");
        EXPECT_FALSE(platform::fileExists(folder.file(c.next))) << c.next;
    }
}

}  // namespace
}  // namespace tessaly::pptx
