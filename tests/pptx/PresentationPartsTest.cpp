/*
 * Runs the writers of the presentation-level parts against a temporary package folder and compares
 * the XML they leave on disk with the expected bytes. PresentationInfo carries state from one
 * writer to the next: writePresentationRelationships fills slideEntries with relationship ids, and
 * writePresentation turns them into the slide list, so a test with slides calls the two in that
 * order. Masters, layouts, theme and the small property parts need no such input and are checked
 * against literals or the template files. Slide sizes are tested on slideExtentEmu directly, and
 * the last test gives the writers a folder that cannot exist.
 */
#include "pptx/PresentationParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <string>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/PptxTestSupport.h"

namespace tessaly::pptx {
namespace {

using testing::readFileBytes;

// The space before the closing ?> belongs to the expected bytes. Whole-part comparisons add this
// string, then a newline and the root element.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
// Ends in a slash so that a type such as "slide" or "theme" can be appended as it stands.
const std::string kRelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// GoogleTest builds a new fixture object for each test, so a test starts with its own folder and
// an empty failure text.
class PresentationPartsTest : public ::testing::Test {
protected:
    // A missing file reads as "" here because the `exists` result is dropped. A test that expects
    // some text to be absent therefore has to check first that the part is not empty.
    std::string read(const std::string& relativePath) { return readFileBytes(folder_.file(relativePath)); }
    KSString packageFolder() const { return KSString(folder_.path().c_str()); }

    // read() and packageFolder() both go through this one folder, so a part is read back from
    // where the writer put it.
    tessaly::testing::TempFolder folder_;
    // Passed to the writers for their error text. The assertions evaluate the write first and
    // stream this afterwards, so the message belongs to the call that failed.
    std::string failure_;
};

// The five fixed parts take rId1 to rId5, so slide n gets rId(5 + n): slide 1 is rId6 and slide 2
// is rId7.
TEST_F(PresentationPartsTest, TwoSlidesAreRelatedAfterTheFixedPartsAndListedInOrder) {
    PresentationInfo info;
    info.slideCount = 2;
    ASSERT_TRUE(writePresentationRelationships(packageFolder(), info, failure_)) << failure_;
    // Must stop the test on a mismatch, since the next two lines index the entries.
    ASSERT_EQ(info.slideEntries.size(), 2u);
    EXPECT_STREQ(info.slideEntries[0].c_str(), "rId6");
    EXPECT_STREQ(info.slideEntries[1].c_str(), "rId7");

    const std::string rels = read("ppt/_rels/presentation.xml.rels");
    // The stretch both slide relationships share, from the quote that closes the Id up to the
    // slide number. "rId6" + slide + "1.xml" gives Id rId6 with the target slides/slide1.xml.
    const std::string slide = "\" Type=\"" + kRelationshipType + "slide\" Target=\"slides/slide";
    EXPECT_EQ(rels, kDeclaration +
                        "\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "\n\t<Relationship Id=\"rId1\" Type=\"" +
                        kRelationshipType +
                        "slideMaster\" Target=\"slideMasters/slideMaster1.xml\"/>"
                        "\n\t<Relationship Id=\"rId2\" Type=\"" +
                        kRelationshipType +
                        "presProps\" Target=\"presProps.xml\"/>"
                        "\n\t<Relationship Id=\"rId3\" Type=\"" +
                        kRelationshipType +
                        "viewProps\" Target=\"viewProps.xml\"/>"
                        "\n\t<Relationship Id=\"rId4\" Type=\"" +
                        kRelationshipType +
                        "theme\" Target=\"theme/theme1.xml\"/>"
                        "\n\t<Relationship Id=\"rId5\" Type=\"" +
                        kRelationshipType +
                        "tableStyles\" Target=\"tableStyles.xml\"/>"
                        "\n\t<Relationship Id=\"rId6" +
                        slide +
                        "1.xml\"/>"
                        "\n\t<Relationship Id=\"rId7" +
                        slide +
                        "2.xml\"/>"
                        "\n</Relationships>");

    // Takes the same `info` as the relationships, because the ids to list are in its slideEntries.
    ASSERT_TRUE(writePresentation(packageFolder(), info, failure_)) << failure_;
    // Writing the presentation uses the entries up. A second write from the same `info` would
    // start without ids unless the relationships are written again first.
    EXPECT_TRUE(info.slideEntries.empty());
    const std::string presentation = read("ppt/presentation.xml");
    // Slide ids count up from 256, the lowest value the schema allows, in step with the
    // relationship ids. The opening of p:sldSz at the end of the text pins the list directly
    // before the slide size.
    EXPECT_NE(presentation.find("\n\t<p:sldIdLst>"
                                "\n\t\t<p:sldId id=\"256\" r:id=\"rId6\"/>"
                                "\n\t\t<p:sldId id=\"257\" r:id=\"rId7\"/>"
                                "\n\t</p:sldIdLst>\n\t<p:sldSz "),
              std::string::npos)
        << presentation;
}

TEST_F(PresentationPartsTest, SectionsListTheirSlidesInTheExtensionListAfterTheTextStyle) {
    PresentationInfo info;
    info.slideCount = 3;
    ASSERT_TRUE(writePresentationRelationships(packageFolder(), info, failure_)) << failure_;
    // Each section gives its name, its first slide counted from 1, and its number of slides.
    // {"Results", 2, 2} covers slides 2 and 3, which have the ids 257 and 258.
    info.sections = {{"Intro & aims", 1, 1}, {"Results", 2, 2}};
    ASSERT_TRUE(writePresentation(packageFolder(), info, failure_)) << failure_;
    const std::string presentation = read("ppt/presentation.xml");
    const std::size_t at = presentation.find("\n\t</p:defaultTextStyle>");
    // Without this stop, substr would throw when the end tag is missing.
    ASSERT_NE(at, std::string::npos);
    // Compares everything up to the end of the part, so nothing may follow the extension list but
    // the root's end tag. The section ids differ only in their last digits, which hold the
    // section's number from 1, and the ampersand in the name must come out escaped.
    EXPECT_EQ(presentation.substr(at),
              "\n\t</p:defaultTextStyle>"
              "\n\t<p:extLst>"
              "\n\t\t<p:ext uri=\"{521415D9-36F7-43E2-AB2F-B90AF26B5E84}\">"
              "\n\t\t\t<p14:sectionLst xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\">"
              "\n\t\t\t\t<p14:section name=\"Intro &amp; aims\" id=\"{5EC7104E-0000-4000-8000-000000000001}\">"
              "\n\t\t\t\t\t<p14:sldIdLst>"
              "\n\t\t\t\t\t\t<p14:sldId id=\"256\"/>"
              "\n\t\t\t\t\t</p14:sldIdLst>"
              "\n\t\t\t\t</p14:section>"
              "\n\t\t\t\t<p14:section name=\"Results\" id=\"{5EC7104E-0000-4000-8000-000000000002}\">"
              "\n\t\t\t\t\t<p14:sldIdLst>"
              "\n\t\t\t\t\t\t<p14:sldId id=\"257\"/>"
              "\n\t\t\t\t\t\t<p14:sldId id=\"258\"/>"
              "\n\t\t\t\t\t</p14:sldIdLst>"
              "\n\t\t\t\t</p14:section>"
              "\n\t\t\t</p14:sectionLst>"
              "\n\t\t</p:ext>"
              "\n\t</p:extLst>"
              "\n</p:presentation>");
}

TEST_F(PresentationPartsTest, RelationshipsStartANewSlideList) {
    PresentationInfo info;
    // Stands for an entry left over from earlier use of the same `info`. If the writer appended
    // instead of starting again, there would be two entries and the first would not be rId6.
    info.slideEntries.emplace_back("stale");
    info.slideCount = 1;
    ASSERT_TRUE(writePresentationRelationships(packageFolder(), info, failure_)) << failure_;
    ASSERT_EQ(info.slideEntries.size(), 1u);
    EXPECT_STREQ(info.slideEntries[0].c_str(), "rId6");
}

// A default PresentationInfo has no slides and a size of 9144000 x 6858000 EMU, which is 720 x 540
// points.
TEST_F(PresentationPartsTest, WithoutSlidesThereIsNoSlideRelationshipAndNoSlideList) {
    PresentationInfo info;
    ASSERT_TRUE(writePresentationRelationships(packageFolder(), info, failure_)) << failure_;
    ASSERT_TRUE(writePresentation(packageFolder(), info, failure_)) << failure_;
    // The slash matters: "slides/" occurs in slide targets but not in "slideMasters/".
    EXPECT_EQ(read("ppt/_rels/presentation.xml.rels").find("slides/"), std::string::npos);
    const std::string presentation = read("ppt/presentation.xml");
    // Keeps the next check meaningful, since a part that could not be read would contain no slide
    // list either.
    ASSERT_FALSE(presentation.empty());
    // The master list does not match this text, because its element is spelled sldMasterIdLst.
    EXPECT_EQ(presentation.find("sldIdLst"), std::string::npos);
    EXPECT_NE(presentation.find("<p:sldSz cx=\"9144000\" cy=\"6858000\" type=\"screen4x3\"/>"), std::string::npos);
}

TEST_F(PresentationPartsTest, PresentationPartOpensWithItsNamespacesAndEndsWithTheTextStyle) {
    PresentationInfo info;
    // One point is 12700 EMU, so 612 x 792 points must appear as 7772400 x 10058400. The type
    // attribute stays screen4x3 for this portrait page too.
    info.slideWidth = 612.0f;
    info.slideHeight = 792.0f;
    // No relationships are needed beforehand because `info` has no slides. The slide size then
    // follows the master list directly.
    ASSERT_TRUE(writePresentation(packageFolder(), info, failure_)) << failure_;
    const std::string presentation = read("ppt/presentation.xml");
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means the part starts with this text.
    EXPECT_EQ(presentation.rfind(kDeclaration +
                                     "\n<p:presentation"
                                     " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                                     " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                                     " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\""
                                     " saveSubsetFonts=\"1\">"
                                     "\n\t<p:sldMasterIdLst>"
                                     "\n\t\t<p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
                                     "\n\t</p:sldMasterIdLst>"
                                     "\n\t<p:sldSz cx=\"7772400\" cy=\"10058400\" type=\"screen4x3\"/>"
                                     "\n\t<p:notesSz cx=\"6858000\" cy=\"9144000\"/>"
                                     "\n\t<p:defaultTextStyle>"
                                     "\n\t\t<a:defPPr>"
                                     "\n\t\t\t<a:defRPr lang=\"en-US\"/>"
                                     "\n\t\t</a:defPPr>"
                                     "\n\t\t<a:lvl1pPr marL=\"0\" algn=\"l\"",
                                 0),
              0u)
        << presentation;
    // Nine levels, each half an inch further in, each with the same run defaults.
    for (int level = 1; level <= 9; ++level) {
        // The margin is (level - 1) * 457200 EMU: 0 for level 1, 457200 for level 2 and 3657600
        // for level 9. The level number is in the start and the end tag, so one level's text
        // cannot match another's.
        const std::string start = "<a:lvl" + std::to_string(level) + "pPr marL=\"" +
                                  std::to_string((level - 1) * 457200) +
                                  "\" algn=\"l\" defTabSz=\"914400\" rtl=\"0\" eaLnBrk=\"1\" latinLnBrk=\"0\""
                                  " hangingPunct=\"1\">"
                                  "\n\t\t\t<a:defRPr sz=\"1800\" kern=\"1200\">"
                                  "\n\t\t\t\t<a:solidFill>"
                                  "\n\t\t\t\t\t<a:schemeClr val=\"tx1\"/>"
                                  "\n\t\t\t\t</a:solidFill>"
                                  "\n\t\t\t\t<a:latin typeface=\"+mn-lt\"/>"
                                  "\n\t\t\t\t<a:ea typeface=\"+mn-ea\"/>"
                                  "\n\t\t\t\t<a:cs typeface=\"+mn-cs\"/>"
                                  "\n\t\t\t</a:defRPr>"
                                  "\n\t\t</a:lvl" +
                                  std::to_string(level) + "pPr>";
        EXPECT_NE(presentation.find(start), std::string::npos) << "level " << level;
    }
    // Without sections there is no extension list, so the ninth level closes the style and the
    // style closes the part.
    EXPECT_TRUE(presentation.ends_with("</a:lvl9pPr>\n\t</p:defaultTextStyle>\n</p:presentation>"));
}

// One row of the size table: an extent in points, the default for that direction, and the EMU
// value expected.
struct SlideSizeCase {
    const char* name;
    float points;
    // The result for an extent of zero or for one that is not a number. Width and height have
    // different defaults, hence a value per row.
    std::int64_t defaultEmu;
    std::int64_t expected;
};

class SlideExtentTest : public ::testing::TestWithParam<SlideSizeCase> {};

// Results are kept between 914400 and 51206400 EMU, 1 and 56 inches. 36 points would be 457200 and
// are raised to the lower limit; 5000 points would be 63500000 and are cut to the upper one. 4032
// points give exactly the upper limit.
TEST_P(SlideExtentTest, PointsBecomeTruncatedEmuWithinTheSlideRange) {
    const SlideSizeCase& c = GetParam();
    EXPECT_EQ(slideExtentEmu(c.points, c.defaultEmu), c.expected);
}

// The A4 row tells the order of operations apart: the product 7560309.84 cut off gives 7560309,
// while rounding it to a float first would give 7560310.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SlideExtentTest,
    ::testing::Values(SlideSizeCase{"Letter width", 612.0f, 9144000, 7772400},
                      SlideSizeCase{"Letter height", 792.0f, 6858000, 10058400},
                      SlideSizeCase{"Zero width default", 0.0f, 9144000, 9144000},
                      SlideSizeCase{"Zero height default", 0.0f, 6858000, 6858000},
                      // 595.29998779... x 12700 = 7560309.84...: truncated, and not first rounded to a float.
                      SlideSizeCase{"A4 width truncated", 595.3f, 9144000, 7560309},
                      SlideSizeCase{"Below one inch", 36.0f, 9144000, 914400},
                      SlideSizeCase{"Above 56 inches", 5000.0f, 9144000, 51206400},
                      SlideSizeCase{"Exactly 56 inches", 4032.0f, 9144000, 51206400},
                      SlideSizeCase{"Not a number", std::numeric_limits<float>::quiet_NaN(), 6858000, 6858000}),
    [](const ::testing::TestParamInfo<SlideSizeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique. "Above 56 inches" becomes "Above56inches", so two rows must differ in more
        // than spaces or punctuation.
        return std::regex_replace(info.param.name, std::regex("[^A-Za-z0-9]"), "");
    });

// Both parts are a single empty root element, so its attributes are all there is to compare. The
// table styles declare only the drawing namespace, the one their root uses.
TEST_F(PresentationPartsTest, SmallPropertyPartsCarryTheirNamespacesOnTheRoot) {
    ASSERT_TRUE(writePresentationProperties(packageFolder(), failure_)) << failure_;
    ASSERT_TRUE(writeTableStyles(packageFolder(), failure_)) << failure_;
    EXPECT_EQ(read("ppt/presProps.xml"),
              kDeclaration +
                  "\n<p:presentationPr xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                  " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                  " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>");
    EXPECT_EQ(read("ppt/tableStyles.xml"),
              kDeclaration +
                  "\n<a:tblStyleLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                  " def=\"{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}\"/>");
}

TEST_F(PresentationPartsTest, ViewPropertiesFollowTheSchemaOrder) {
    ASSERT_TRUE(writeViewProperties(packageFolder(), failure_)) << failure_;
    // The schema defines these children as a sequence, so an element in the wrong place would make
    // the part invalid. Comparing the whole text holds both the order and the values.
    EXPECT_EQ(read("ppt/viewProps.xml"),
              kDeclaration +
                  "\n<p:viewPr xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
                  " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
                  " xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                  "\n\t<p:normalViewPr showOutlineIcons=\"0\">"
                  "\n\t\t<p:restoredLeft sz=\"15620\"/>"
                  "\n\t\t<p:restoredTop sz=\"94660\"/>"
                  "\n\t</p:normalViewPr>"
                  "\n\t<p:slideViewPr>"
                  "\n\t\t<p:cSldViewPr>"
                  "\n\t\t\t<p:cViewPr varScale=\"1\">"
                  "\n\t\t\t\t<p:scale>"
                  "\n\t\t\t\t\t<a:sx n=\"100\" d=\"100\"/>"
                  "\n\t\t\t\t\t<a:sy n=\"100\" d=\"100\"/>"
                  "\n\t\t\t\t</p:scale>"
                  "\n\t\t\t\t<p:origin x=\"-252\" y=\"-84\"/>"
                  "\n\t\t\t</p:cViewPr>"
                  "\n\t\t\t<p:guideLst>"
                  "\n\t\t\t\t<p:guide orient=\"horz\" pos=\"2160\"/>"
                  "\n\t\t\t\t<p:guide pos=\"2880\"/>"
                  "\n\t\t\t</p:guideLst>"
                  "\n\t\t</p:cSldViewPr>"
                  "\n\t</p:slideViewPr>"
                  "\n\t<p:notesTextViewPr>"
                  "\n\t\t<p:cViewPr>"
                  "\n\t\t\t<p:scale>"
                  "\n\t\t\t\t<a:sx n=\"100\" d=\"100\"/>"
                  "\n\t\t\t\t<a:sy n=\"100\" d=\"100\"/>"
                  "\n\t\t\t</p:scale>"
                  "\n\t\t\t<p:origin x=\"0\" y=\"0\"/>"
                  "\n\t\t</p:cViewPr>"
                  "\n\t</p:notesTextViewPr>"
                  "\n\t<p:gridSpacing cx=\"78028800\" cy=\"78028800\"/>"
                  "\n</p:viewPr>");
}

TEST_F(PresentationPartsTest, LayoutsAndMasterAreRelatedBothWays) {
    // Each side of the relation comes from a different writer: this one writes the layouts' links
    // to the master, the next one the master's links to the layouts. Both have to run before the
    // loop.
    ASSERT_TRUE(writeSlideLayouts(packageFolder(), failure_)) << failure_;
    ASSERT_TRUE(writeSlideMaster(packageFolder(), failure_)) << failure_;
    const std::string masterRels = read("ppt/slideMasters/_rels/slideMaster1.xml.rels");
    for (int n = 1; n <= kSlideLayoutCount; ++n) {
        const std::string layout = std::to_string(n);
        // A target is resolved from the folder of the part that owns it, so "../slideMasters/"
        // leads from ppt/slideLayouts to ppt/slideMasters.
        EXPECT_EQ(read("ppt/slideLayouts/_rels/slideLayout" + layout + ".xml.rels"),
                  kDeclaration +
                      "\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "\n\t<Relationship Id=\"rId1\" Type=\"" +
                      kRelationshipType +
                      "slideMaster\" Target=\"../slideMasters/slideMaster1.xml\"/>"
                      "\n</Relationships>");
        // The master refers to layout n as rId n. The lookup accepts the entries in any order
        // among themselves.
        EXPECT_NE(masterRels.find("\n\t<Relationship Id=\"rId" + layout + "\" Type=\"" + kRelationshipType +
                                  "slideLayout\" Target=\"../slideLayouts/slideLayout" + layout + ".xml\"/>"),
                  std::string::npos)
            << "layout " << n;
    }
    // The theme comes last, with the id after the layouts. The number is written out here, so a
    // change of kSlideLayoutCount has to be carried over by hand.
    EXPECT_TRUE(masterRels.ends_with("\n\t<Relationship Id=\"rId12\" Type=\"" + kRelationshipType +
                                     "theme\" Target=\"../theme/theme1.xml\"/>\n</Relationships>"));
}

TEST_F(PresentationPartsTest, FixedPartsAreWrittenByteForByteFromTheTemplates) {
    ASSERT_TRUE(writeSlideLayouts(packageFolder(), failure_)) << failure_;
    ASSERT_TRUE(writeSlideMaster(packageFolder(), failure_)) << failure_;
    ASSERT_TRUE(writeTheme(packageFolder(), failure_)) << failure_;
    // The templates are read from the source tree while the test runs, so the build must define
    // TESSALY_SOURCE_DIR as a string and the sources must be present.
    const std::string templates = std::string(TESSALY_SOURCE_DIR) + "/pptx/templates/";
    // A failed ASSERT leaves only the lambda, so the remaining parts are still compared. The texts
    // are compared inside EXPECT_TRUE to keep whole parts out of the failure message.
    const auto expectSame = [&](const std::string& written, const std::string& source) {
        // Needed because a missing template and a missing written part would both read as "" and
        // count as equal.
        bool exists = false;
        const std::string expected = readFileBytes(templates + source, &exists);
        ASSERT_TRUE(exists) << source;
        EXPECT_TRUE(read(written) == expected) << written << " differs from " << source;
    };
    expectSame("ppt/slideMasters/slideMaster1.xml", "slideMaster1.xml");
    expectSame("ppt/theme/theme1.xml", "theme1.xml");
    for (int n = 1; n <= kSlideLayoutCount; ++n) {
        const std::string name = "slideLayout" + std::to_string(n) + ".xml";
        expectSame("ppt/slideLayouts/" + name, name);
    }
}

TEST_F(PresentationPartsTest, AFolderThatCannotBeCreatedIsReportedWithItsPath) {
    const std::string blocker = folder_.file("blocker");
    ASSERT_TRUE(platform::writeFile(blocker, ""));
    // The writers build paths such as "blocker/ppt/" below a regular file, which the system
    // refuses with "Not a directory".
    const KSString folder((blocker + "/").c_str());  // a file, not a folder
    // Pairs a writer with the folder its error text should name. The common signature lets writers
    // with and without a PresentationInfo share one loop.
    struct Case {
        const char* subfolder;
        std::function<bool(PresentationInfo&, std::string&)> write;
    };
    const Case cases[] = {
        {"ppt/_rels/", [&](PresentationInfo& info, std::string& failure) {
             return writePresentationRelationships(folder, info, failure);
         }},
        {"ppt/", [&](PresentationInfo& info, std::string& failure) { return writePresentation(folder, info, failure); }},
        {"ppt/theme/", [&](PresentationInfo&, std::string& failure) { return writeTheme(folder, failure); }},
        {"ppt/slideLayouts/_rels/", [&](PresentationInfo&, std::string& failure) {
             return writeSlideLayouts(folder, failure);
         }},
    };
    for (const Case& c : cases) {
        // Both are new for each case, so neither an error text nor slide entries can carry over
        // from the case before.
        PresentationInfo info;
        info.slideCount = 1;
        std::string failure;
        EXPECT_FALSE(c.write(info, failure)) << c.subfolder;
        // The text is the full path of the folder, a colon and the system's message. The
        // relationship writer, for one, reports ".../blocker/ppt/_rels/: Not a directory".
        EXPECT_EQ(failure, blocker + "/" + c.subfolder + ": Not a directory");
        // One slide was asked for, yet a failed write may not leave ids that point into a
        // relationships part nobody wrote.
        EXPECT_TRUE(info.slideEntries.empty()) << c.subfolder;
    }
    // The file in the way must survive the attempts, still there and still empty.
    EXPECT_EQ(platform::fileSize(blocker), 0);
}

}  // namespace
}  // namespace tessaly::pptx
