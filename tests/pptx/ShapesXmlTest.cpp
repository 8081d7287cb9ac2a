/*
 * Checks the XML that text boxes, link areas, pictures, freeforms and tables write for themselves.
 * A test sets up a shape and hands it to xmlOf, which sends it through a KSXMLFileWriter into a
 * temporary file and returns the text. That text is compared whole, or searched for fragments
 * where only one rule matters. Table tests begin a step earlier: they fill a PageTable and let
 * tableShapeOf make the shape. Line breaks and tabs are part of the expected text, so a change of
 * nesting depth shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "foundation/KSTrace.h"
#include "platform/FileSystem.h"
#include "pptx/KSPPTXFreeform.h"
#include "pptx/KSPPTXLinkArea.h"
#include "pptx/KSPPTXPicture.h"
#include "pptx/KSPPTXTable.h"
#include "pptx/KSPPTXTextbox.h"
#include "pptx/KSXMLFileWriter.h"
#include "pptx/TableLayout.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/TableFixtures.h"

namespace tessaly::pptx {
namespace {

// Writes one shape with a fresh writer at depth 0 and returns the bytes.
std::string xmlOf(KSPPTXShape& shape) {
    KSSetTraceEnabled(false);
    tessaly::testing::TempFolder temp;
    // The path and the writer are created with new and given up with release(), one release for
    // each new.
    KSString* path = new KSString(temp.file("shape.xml").c_str());
    KSXMLFileWriter* writer = new KSXMLFileWriter();
    writer->setPath(path);
    path->release();
    // The path has to be set before the file is opened. EXPECT is used because ASSERT works only
    // in functions that return void, and this one returns the text.
    EXPECT_TRUE(writer->openFile());
    shape.write(writer);
    // Closed before the file is read back, so that the text is complete, and while `temp` still
    // keeps the folder.
    writer->close();
    writer->release();
    std::string text;
    EXPECT_TRUE(platform::readFile(temp.file("shape.xml"), text));
    KSSetTraceEnabled(false);
    return text;
}

// Sets the Latin and the complex script typeface to the same name, so both a:latin and a:cs are
// written. The East Asian one stays unset, and no a:ea appears unless a test sets it.
KSPPTXRun run(const char* text, float size, const char* typeface, const char* colour = "1F497D") {
    KSPPTXRun r;
    r.text = text;
    r.fontSize = size;
    r.latinTypeface = typeface;
    r.complexScriptTypeface = typeface;
    r.colour = colour;
    return r;
}

TEST(ShapesXml, TextBoxWithOneParagraph) {
    // The constructor argument is an index and the shape id is that index plus 2, here 2. The name
    // of a text box counts from 1 instead, hence "TextBox 1".
    KSPPTXTextbox box(0);
    box.bodyProperties().wrap = "square";
    // Positions and sizes are in points and are written in EMU, 12700 to the point: 72 gives
    // 914400, 36 gives 457200, 200 gives 2540000 and 14.5 gives 184150.
    box.x = 72;
    box.y = 36;
    box.width = 200;
    box.height = 14.5f;
    KSPPTXParagraph paragraph;
    // Spacing is already in hundredths of a point, so 1200 means 12 points and is written
    // unchanged.
    paragraph.lineSpacing = 1200;
    // Zero is a real value and is written as a:spcBef; a negative value leaves the element out.
    paragraph.spaceBefore = 0;
    // The font size is in points and written in hundredths, 10.5 as 1050. The ampersand must be
    // escaped, and the exact name "Calibri" adds pitchFamily to a:latin.
    paragraph.runs.push_back(run("A&B", 10.5f, "Calibri"));
    paragraph.runs.back().bold = true;
    box.paragraphs.push_back(paragraph);
    box.paragraphs.push_back(KSPPTXParagraph{});  // no runs: not written

    EXPECT_EQ(xmlOf(box),
              "\n<p:sp>"
              "\n\t<p:nvSpPr>"
              "\n\t\t<p:cNvPr id=\"2\" name=\"TextBox 1\"/>"
              "\n\t\t<p:cNvSpPr txBox=\"1\"/>"
              "\n\t\t<p:nvPr/>"
              "\n\t</p:nvSpPr>"
              "\n\t<p:spPr>"
              "\n\t\t<a:xfrm>"
              "\n\t\t\t<a:off x=\"914400\" y=\"457200\"/>"
              "\n\t\t\t<a:ext cx=\"2540000\" cy=\"184150\"/>"
              "\n\t\t</a:xfrm>"
              "\n\t\t<a:prstGeom prst=\"rect\">"
              "\n\t\t\t<a:avLst/>"
              "\n\t\t</a:prstGeom>"
              "\n\t\t<a:noFill/>"
              "\n\t</p:spPr>"
              "\n\t<p:txBody>"
              "\n\t\t<a:bodyPr wrap=\"square\" lIns=\"0\" tIns=\"0\" rIns=\"0\" bIns=\"0\" rtlCol=\"0\">"
              "\n\t\t\t<a:spAutoFit/>"
              "\n\t\t</a:bodyPr>"
              "\n\t\t<a:lstStyle/>"
              "\n\t\t<a:p>"
              "\n\t\t\t<a:pPr>"
              "\n\t\t\t\t<a:lnSpc>"
              "\n\t\t\t\t\t<a:spcPts val=\"1200\"/>"
              "\n\t\t\t\t</a:lnSpc>"
              "\n\t\t\t\t<a:spcBef>"
              "\n\t\t\t\t\t<a:spcPts val=\"0\"/>"
              "\n\t\t\t\t</a:spcBef>"
              "\n\t\t\t</a:pPr>"
              "\n\t\t\t<a:r>"
              "\n\t\t\t\t<a:rPr sz=\"1050\" dirty=\"0\" b=\"1\" i=\"0\">"
              "\n\t\t\t\t\t<a:solidFill>"
              "\n\t\t\t\t\t\t<a:srgbClr val=\"1F497D\"/>"
              "\n\t\t\t\t\t</a:solidFill>"
              "\n\t\t\t\t\t<a:latin typeface=\"Calibri\" pitchFamily=\"34\"/>"
              "\n\t\t\t\t\t<a:cs typeface=\"Calibri\"/>"
              "\n\t\t\t\t</a:rPr>"
              "\n\t\t\t\t<a:t>A&amp;B</a:t>"
              "\n\t\t\t</a:r>"
              "\n\t\t</a:p>"
              "\n\t</p:txBody>"
              "\n</p:sp>");
}

// Viewers normally show a link underlined and in the theme's link colour. u="none" takes away the
// underline, and the hlinkClr extension with the value "tx" asks for the run's own text colour.
TEST(ShapesXml, ALinkedRunKeepsItsColourWithoutUnderlineAndASlideJumpSaysSo) {
    const struct {
        bool jumpsToSlide;
        const char* linkStart;
    } cases[] = {
        {false, "<a:hlinkClick r:id=\"rId3\">"},
        {true, "<a:hlinkClick r:id=\"rId3\" action=\"ppaction://hlinksldjump\">"},
    };
    for (const auto& c : cases) {
        KSPPTXTextbox box(0);
        KSPPTXParagraph paragraph;
        paragraph.runs.push_back(run("see page 12", 10, "Arial", "000000"));
        // The link holds the relationship id and whether it jumps to a slide. The target itself is
        // in the slide's relationships; only a jump adds the action attribute.
        paragraph.runs.back().link = {KSString("rId3"), c.jumpsToSlide};
        box.paragraphs.push_back(paragraph);
        const std::string xml = xmlOf(box);
        const std::size_t at = xml.find("<a:rPr");
        ASSERT_NE(at, std::string::npos);
        // The box has a single run, so the first a:rPr is the one to check. The text stops just
        // before its end tag, which is why the expected string ends in a newline and tabs. The
        // link element follows the typefaces, as the schema's order demands.
        EXPECT_EQ(xml.substr(at, xml.find("</a:rPr>") - at),
                  std::string("<a:rPr sz=\"1000\" dirty=\"0\" b=\"0\" i=\"0\" u=\"none\">"
                              "\n\t\t\t\t\t<a:solidFill>"
                              "\n\t\t\t\t\t\t<a:srgbClr val=\"000000\"/>"
                              "\n\t\t\t\t\t</a:solidFill>"
                              "\n\t\t\t\t\t<a:latin typeface=\"Arial\"/>"
                              "\n\t\t\t\t\t<a:cs typeface=\"Arial\"/>"
                              "\n\t\t\t\t\t") +
                      c.linkStart +
                      "\n\t\t\t\t\t\t<a:extLst>"
                      "\n\t\t\t\t\t\t\t<a:ext uri=\"{A12FA001-AC4F-418D-AE19-62706E023703}\">"
                      "\n\t\t\t\t\t\t\t\t<ahyp:hlinkClr xmlns:ahyp=\"http://schemas.microsoft.com/office/drawing/2018/"
                      "hyperlinkcolor\" val=\"tx\"/>"
                      "\n\t\t\t\t\t\t\t</a:ext>"
                      "\n\t\t\t\t\t\t</a:extLst>"
                      "\n\t\t\t\t\t</a:hlinkClick>"
                      "\n\t\t\t\t");
    }
}

TEST(ShapesXml, AListItemHangsItsBulletBeforeItsText) {
    KSPPTXTextbox box(0);
    KSPPTXParagraph paragraph;
    // The margin moves all lines of the item in by 17 points, and the negative indent takes the
    // first line back by the same amount. The bullet therefore stands at 0 and the text at 17;
    // both are written as 215900 EMU, the indent with a minus sign.
    paragraph.leftMargin = 17;
    paragraph.indent = -17;
    paragraph.lineSpacing = 1900;
    // The fields are the character, its typeface, its size and its colour. The size is in
    // thousandths of a percent, so 45000 is 45% of the text size.
    paragraph.bullet =
        ParagraphBullet{KSString("\xE2\x97\x8F"), KSString("Segoe UI Symbol"), 45000, KSString("3465A4")};
    paragraph.runs.push_back(run("Item", 16, "Arial"));
    box.paragraphs.push_back(paragraph);
    const std::string xml = xmlOf(box);
    const std::size_t at = xml.find("<a:pPr");
    ASSERT_NE(at, std::string::npos);
    // The schema fixes the order of the bullet elements as colour, size, typeface, character,
    // which is not the order of the fields. The space before was not set and is written as its
    // default of 0.
    EXPECT_EQ(xml.substr(at, xml.find("</a:pPr>") - at),
              "<a:pPr marL=\"215900\" indent=\"-215900\">"
              "\n\t\t\t\t<a:lnSpc>"
              "\n\t\t\t\t\t<a:spcPts val=\"1900\"/>"
              "\n\t\t\t\t</a:lnSpc>"
              "\n\t\t\t\t<a:spcBef>"
              "\n\t\t\t\t\t<a:spcPts val=\"0\"/>"
              "\n\t\t\t\t</a:spcBef>"
              "\n\t\t\t\t<a:buClr>"
              "\n\t\t\t\t\t<a:srgbClr val=\"3465A4\"/>"
              "\n\t\t\t\t</a:buClr>"
              "\n\t\t\t\t<a:buSzPct val=\"45000\"/>"
              "\n\t\t\t\t<a:buFont typeface=\"Segoe UI Symbol\"/>"
              "\n\t\t\t\t<a:buChar char=\"\xE2\x97\x8F\"/>"
              "\n\t\t\t");
}

TEST(ShapesXml, ALinkAreaIsAnInvisibleButClickableRectangle) {
    // Index 3 gives the id 5, which is also the number in the name "Link 5".
    KSPPTXLinkArea area(3);
    area.x = 10;
    area.y = 20;
    area.width = 5;
    area.height = 4;
    // Here the link belongs to the shape, inside p:cNvPr, and not to a run of text. It needs no
    // colour extension, since there is no text to colour.
    area.link = {KSString("rId2"), true};
    // The area is filled with white at alpha 0 instead of having no fill: nothing shows, yet there
    // is still a filled surface that takes the click. The outline is switched off explicitly.
    EXPECT_EQ(xmlOf(area),
              "\n<p:sp>"
              "\n\t<p:nvSpPr>"
              "\n\t\t<p:cNvPr id=\"5\" name=\"Link 5\">"
              "\n\t\t\t<a:hlinkClick r:id=\"rId2\" action=\"ppaction://hlinksldjump\"/>"
              "\n\t\t</p:cNvPr>"
              "\n\t\t<p:cNvSpPr/>"
              "\n\t\t<p:nvPr/>"
              "\n\t</p:nvSpPr>"
              "\n\t<p:spPr>"
              "\n\t\t<a:xfrm>"
              "\n\t\t\t<a:off x=\"127000\" y=\"254000\"/>"
              "\n\t\t\t<a:ext cx=\"63500\" cy=\"50800\"/>"
              "\n\t\t</a:xfrm>"
              "\n\t\t<a:prstGeom prst=\"rect\">"
              "\n\t\t\t<a:avLst/>"
              "\n\t\t</a:prstGeom>"
              "\n\t\t<a:solidFill>"
              "\n\t\t\t<a:srgbClr val=\"FFFFFF\">"
              "\n\t\t\t\t<a:alpha val=\"0\"/>"
              "\n\t\t\t</a:srgbClr>"
              "\n\t\t</a:solidFill>"
              "\n\t\t<a:ln>"
              "\n\t\t\t<a:noFill/>"
              "\n\t\t</a:ln>"
              "\n\t</p:spPr>"
              "\n</p:sp>");
}

TEST(ShapesXml, PictureRotatedAndFlipped) {
    KSPPTXPicture picture(1);
    picture.x = 10;
    picture.y = 20;
    picture.width = 30;
    picture.height = 40;
    // Degrees are written in sixtieths of a thousandth, so 90 becomes 90 * 60000 = 5400000.
    picture.rotation = 90;
    // Only a flip that is set appears as an attribute, so flipH must be missing from the expected
    // a:xfrm.
    picture.flipV = true;
    // Written as r:embed, the reference through which the slide's relationships lead to the image
    // part.
    picture.relationshipId = "rId2";
    EXPECT_EQ(xmlOf(picture),
              "\n<p:pic>"
              "\n\t<p:nvPicPr>"
              "\n\t\t<p:cNvPr id=\"3\" name=\"Picture3\"/>"
              "\n\t\t<p:cNvPicPr>"
              "\n\t\t\t<a:picLocks/>"
              "\n\t\t</p:cNvPicPr>"
              "\n\t\t<p:nvPr/>"
              "\n\t</p:nvPicPr>"
              "\n\t<p:blipFill>"
              "\n\t\t<a:blip r:embed=\"rId2\" cstate=\"print\"/>"
              "\n\t\t<a:srcRect/>"
              "\n\t\t<a:stretch>"
              "\n\t\t\t<a:fillRect/>"
              "\n\t\t</a:stretch>"
              "\n\t</p:blipFill>"
              "\n\t<p:spPr bwMode=\"auto\">"
              "\n\t\t<a:xfrm rot=\"5400000\" flipV=\"1\">"
              "\n\t\t\t<a:off x=\"127000\" y=\"254000\"/>"
              "\n\t\t\t<a:ext cx=\"381000\" cy=\"508000\"/>"
              "\n\t\t</a:xfrm>"
              "\n\t\t<a:prstGeom prst=\"rect\">"
              "\n\t\t\t<a:avLst/>"
              "\n\t\t</a:prstGeom>"
              "\n\t\t<a:noFill/>"
              "\n\t</p:spPr>"
              "\n</p:pic>");
}

TEST(ShapesXml, ClosedTriangleFreeform) {
    KSPPTXFreeform freeform(2);
    freeform.x = 10;
    freeform.y = 10;
    freeform.width = 20;
    freeform.height = 20;
    // Each point has x, y, a flag that starts a subpath and a flag that closes it. Coordinates are
    // those of the page, and the path is written relative to the shape's corner at (10, 10): (20,
    // 30) becomes (10, 20), or 127000 and 254000 EMU.
    freeform.points = {{10, 10, true, false}, {30, 10, false, false}, {20, 30, false, true}};
    freeform.filled = true;
    // Green and blue stay at their default of 0, so the colour is FF0000. The opacity of 0.5 is
    // written as 50000, in thousandths of a percent.
    freeform.fillRed = 255;
    freeform.fillOpacity = 0.5f;
    freeform.stroked = true;
    // A width of 1.5 points is 19050 EMU. The outline colour and opacity are not set and appear as
    // black at 100000, fully opaque.
    freeform.lineWidth = 1.5f;
    freeform.lineCap = 3;  // not a PDF cap: no cap attribute
    // The number of dash entries picks a preset: 2 gives "dash" here, while the cases further down
    // expect "dashDot" for 4 and "lgDashDotDot" for 6.
    freeform.dashEntryCount = 2;
    // Closing the path is written as a fourth point, a line back to the start at (0, 0), and not
    // as a close element. The path commands start at the left edge whatever their depth and have
    // spaces around the equals signs, so searches for a point must use that spelling.
    EXPECT_EQ(xmlOf(freeform),
              "\n<p:sp>"
              "\n\t<p:nvSpPr>"
              "\n\t\t<p:cNvPr id=\"4\" name=\"Freeform4\"/>"
              "\n\t\t<p:cNvSpPr/>"
              "\n\t\t<p:nvPr/>"
              "\n\t</p:nvSpPr>"
              "\n\t<p:spPr>"
              "\n\t\t<a:xfrm>"
              "\n\t\t\t<a:off x=\"127000\" y=\"127000\"/>"
              "\n\t\t\t<a:ext cx=\"254000\" cy=\"254000\"/>"
              "\n\t\t</a:xfrm>"
              "\n\t\t<a:custGeom>"
              "\n\t\t\t<a:avLst/>"
              "\n\t\t\t<a:gdLst></a:gdLst>"
              "\n\t\t\t<a:ahLst/>"
              "\n\t\t\t<a:cxnLst></a:cxnLst>"
              "\n\t\t\t<a:rect l=\"l\" t=\"t\" r=\"r\" b=\"b\"/>"
              "\n\t\t\t<a:pathLst>"
              "\n\t\t\t\t<a:path w=\"254000\" h=\"254000\">"
              "\n<a:moveTo>\n\t<a:pt x = \"0\" y = \"0\"/>\n</a:moveTo>"
              "\n<a:lnTo>\n\t<a:pt x = \"254000\" y = \"0\"/>\n</a:lnTo>"
              "\n<a:lnTo>\n\t<a:pt x = \"127000\" y = \"254000\"/>\n</a:lnTo>"
              "\n<a:lnTo>\n\t<a:pt x = \"0\" y = \"0\"/>\n</a:lnTo>\n"
              "\n\t\t\t\t</a:path>"
              "\n\t\t\t</a:pathLst>"
              "\n\t\t</a:custGeom>"
              "\n\t\t<a:solidFill>"
              "\n\t\t\t<a:srgbClr val=\"FF0000\">"
              "\n\t\t\t\t<a:alpha val=\"50000\"/>"
              "\n\t\t\t</a:srgbClr>"
              "\n\t\t</a:solidFill>"
              "\n\t\t<a:ln w=\"19050\">"
              "\n\t\t\t<a:solidFill>"
              "\n\t\t\t\t<a:srgbClr val=\"000000\">"
              "\n\t\t\t\t\t<a:alpha val=\"100000\"/>"
              "\n\t\t\t\t</a:srgbClr>"
              "\n\t\t\t</a:solidFill>"
              "\n\t\t\t<a:prstDash val=\"dash\"/>"
              "\n\t\t</a:ln>"
              "\n\t</p:spPr>"
              "\n\t<p:txBody>"
              "\n\t\t<a:bodyPr/>"
              "\n\t\t<a:lstStyle/>"
              "\n\t\t<a:p>"
              "\n\t\t\t<a:pPr/>"
              "\n\t\t\t<a:r>"
              "\n\t\t\t\t<a:rPr sz=\"1200\" dirty=\"0\" b=\"0\" i=\"0\"/>"
              "\n\t\t\t\t<a:t/>"
              "\n\t\t\t</a:r>"
              "\n\t\t</a:p>"
              "\n\t\t<a:p>"
              "\n\t\t\t<a:endParaRPr sz=\"1200\" dirty=\"0\" b=\"0\" i=\"0\"/>"
              "\n\t\t</a:p>"
              "\n\t</p:txBody>"
              "\n</p:sp>");
}

// One rule about attributes or elements, checked through fragments so that a case need not spell
// out the whole shape.
struct FragmentCase {
    const char* name;
    // Builds the shape when the case runs. It returns a pointer to the base class, so text boxes,
    // pictures and freeforms fit in one table.
    std::function<std::unique_ptr<KSPPTXShape>()> make;
    std::vector<std::string> present;
    // Looked for in the whole XML of the shape, so a fragment must be one that nothing else in the
    // output contains.
    std::vector<std::string> absent;
};

std::unique_ptr<KSPPTXTextbox> textBoxWith(KSPPTXParagraph paragraph) {
    auto box = std::make_unique<KSPPTXTextbox>(0);
    box->paragraphs.push_back(std::move(paragraph));
    return box;
}

// The left margin is in points and the space before in hundredths of a point, the units in which
// the paragraph keeps them.
KSPPTXParagraph paragraphWith(KSPPTXRun r, float leftMargin = 0, int spaceBefore = 0) {
    KSPPTXParagraph paragraph;
    paragraph.leftMargin = leftMargin;
    paragraph.spaceBefore = spaceBefore;
    paragraph.runs.push_back(std::move(r));
    return paragraph;
}

// Each case checks one rule for leaving out, converting or limiting a value. Optional attributes
// appear only when they say something, and numbers that are out of range or no numbers at all must
// still give valid XML.
TEST(ShapesXml, AttributeRules) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const FragmentCase cases[] = {
        {"typeface that merely begins with Calibri",
         [] { return textBoxWith(paragraphWith(run("x", 12, "Calibri Light"))); },
         {"<a:latin typeface=\"Calibri Light\"/>"},
         {"pitchFamily"}},
        {"empty colour",
         [] { return textBoxWith(paragraphWith(run("x", 12, "Arial", ""))); },
         {"<a:latin"},
         {"a:solidFill"}},
        {"colour with #",
         [] { return textBoxWith(paragraphWith(run("x", 12, "Arial", "#FF00A0"))); },
         {"<a:srgbClr val=\"FF00A0\"/>"},
         {"#"}},
        {"left margin and negative space before",
         [] { return textBoxWith(paragraphWith(run("x", 12, "Arial"), 10, -1)); },
         {"<a:pPr marL=\"127000\">"},
         {"a:spcBef"}},
        {"spacing in hundredths of a point, the largest the schema allows at most",
         [] {
             // 1234567 hundredths exceed the schema's maximum of 158400, which is 1584 points, and
             // are cut to it. The line spacing of 1383 lies within the range and must not change.
             KSPPTXParagraph paragraph = paragraphWith(run("x", 12, "Arial"), 0, 1234567);
             paragraph.lineSpacing = 1383;
             return textBoxWith(paragraph);
         },
         {"<a:lnSpc>\n\t\t\t\t\t<a:spcPts val=\"1383\"/>", "<a:spcBef>\n\t\t\t\t\t<a:spcPts val=\"158400\"/>"},
         {}},
        {"run fitted to its page width",
         [] {
             // Spacing is in hundredths of a point, so -35 draws the characters 0.35 points closer
             // together. kern="0" turns kerning on from size 0 upwards. Without these settings
             // neither attribute may appear, as the natural width case shows.
             KSPPTXRun fitted = run("x", 12, "Arial");
             fitted.characterSpacing = -35;
             fitted.kernedAtAllSizes = true;
             return textBoxWith(paragraphWith(fitted));
         },
         {"<a:rPr sz=\"1200\" dirty=\"0\" b=\"0\" i=\"0\" kern=\"0\" spc=\"-35\">"},
         {}},
        {"small capitals, the text in its real case",
         [] {
             // The look comes from cap="small" alone; the text keeps its upper and lower case, so
             // copying or searching it finds "Xy". The attributes are expected in the order kern,
             // cap, spc.
             KSPPTXRun smallCaps = run("Xy", 12, "Cambria");
             smallCaps.smallCaps = true;
             smallCaps.kernedAtAllSizes = true;
             smallCaps.characterSpacing = 10;
             return textBoxWith(paragraphWith(smallCaps));
         },
         {"<a:rPr sz=\"1200\" dirty=\"0\" b=\"0\" i=\"0\" kern=\"0\" cap=\"small\" spc=\"10\">", "<a:t>Xy</a:t>"},
         {}},
        {"run at its natural width",
         [] { return textBoxWith(paragraphWith(run("x", 12, "Arial"))); },
         {},
         {"spc=", "kern="}},
        {"East Asian typeface between the Latin and the complex script one",
         [] {
             // run() leaves the East Asian typeface empty, so it is set here. The fragment runs
             // across all three elements because the schema requires the order latin, ea, cs.
             KSPPTXRun cjk = run("\u5b8b", 12, "\u5b8b\u4f53");
             cjk.eastAsianTypeface = "\u5b8b\u4f53";
             return textBoxWith(paragraphWith(cjk));
         },
         {"<a:latin typeface=\"\u5b8b\u4f53\"/>\n\t\t\t\t\t<a:ea typeface=\"\u5b8b\u4f53\"/>\n\t\t\t\t\t<a:cs "},
         {}},
        {"font size below the schema's minimum",
         [] { return textBoxWith(paragraphWith(run("x", 0.2f, "Arial"))); },
         {"sz=\"100\""},
         {"sz=\"20\""}},
        {"font size not a number",
         [] { return textBoxWith(paragraphWith(run("x", kNaN, "Arial"))); },
         {"sz=\"100\""},
         {"nan"}},
        {"text with markup and a percent sign",
         [] { return textBoxWith(paragraphWith(run("<b> \"q\" 50%s 'a'", 12, "Arial"))); },
         {"<a:t>&lt;b&gt; &quot;q&quot; 50%s 'a'</a:t>"},
         {}},
        {"picture rotated by -30 degrees",
         [] {
             // -30 * 60000 = -1800000: a negative angle keeps its sign and is not turned into 330
             // degrees.
             auto picture = std::make_unique<KSPPTXPicture>(0);
             picture->rotation = -30;
             picture->width = picture->height = 1;
             return std::unique_ptr<KSPPTXShape>(std::move(picture));
         },
         {"<a:xfrm rot=\"-1800000\">"},
         {"flip"}},
        {"picture not rotated",
         [] {
             // A rotation of 0 writes no rot attribute, while the flip beside it is still written.
             auto picture = std::make_unique<KSPPTXPicture>(0);
             picture->flipH = true;
             return std::unique_ptr<KSPPTXShape>(std::move(picture));
         },
         {"<a:xfrm flipH=\"1\">"},
         {"rot="}},
        {"freeform without points still has fill and outline",
         [] {
             // With no points there is no path to describe, so a:custGeom is left out, but fill,
             // cap and dash must still be written.
             auto freeform = std::make_unique<KSPPTXFreeform>(0);
             freeform->filled = freeform->stroked = true;
             freeform->lineCap = 1;
             freeform->dashEntryCount = 6;
             return std::unique_ptr<KSPPTXShape>(std::move(freeform));
         },
         {"<a:solidFill>", "cap=\"rnd\"", "lgDashDotDot"},
         {"a:custGeom"}},
        {"freeform with coordinates that are not numbers",
         [] {
             // A position that is not a number is written as 0. The absent list rules out the
             // usual printed forms of such values and a negative zero, none of which belongs in a
             // coordinate attribute.
             auto freeform = std::make_unique<KSPPTXFreeform>(0);
             freeform->x = kNaN;
             freeform->width = std::numeric_limits<float>::infinity();
             freeform->points = {{kNaN, 5, true, false}, {-0.2f, 0.2f, false, false}};
             freeform->stroked = true;
             freeform->dashEntryCount = 4;
             freeform->lineCap = 2;
             return std::unique_ptr<KSPPTXShape>(std::move(freeform));
         },
         {"<a:off x=\"0\"", "dashDot", "cap=\"sq\""},
         {"nan", "inf", "\"-0\""}},
        // Geometry of a page far larger than any slide stays within the schema's EMU types:
        // ST_Coordinate for offsets and points, ST_PositiveCoordinate for extents, ST_TextMargin.
        {"text box far beyond the largest slide",
         [] {
             // Offsets are limited at both ends, to 27273042316900 and -27273042329600, and the
             // two limits are not mirror images. Extents may not be negative, so a height of -1e12
             // becomes 0. The margin stops at 51206400, which is 4032 points.
             auto box = textBoxWith(paragraphWith(run("x", 12, "Arial"), 1e9f));
             box->x = 1e12f;
             box->y = -1e12f;
             box->width = 3e38f;  // its EMU product overflows a float
             box->height = -1e12f;
             return std::unique_ptr<KSPPTXShape>(std::move(box));
         },
         {"<a:off x=\"27273042316900\" y=\"-27273042329600\"/>", "<a:ext cx=\"27273042316900\" cy=\"0\"/>",
          "marL=\"51206400\""},
         {}},
        {"picture far beyond the largest slide",
         [] {
             // Pictures follow the same limits as text boxes: offsets are cut at either end and
             // extents at the upper one.
             auto picture = std::make_unique<KSPPTXPicture>(0);
             picture->x = -1e300;
             picture->y = 1e15;
             picture->width = picture->height = 1e20;
             return std::unique_ptr<KSPPTXShape>(std::move(picture));
         },
         {"<a:off x=\"-27273042329600\" y=\"27273042316900\"/>",
          "<a:ext cx=\"27273042316900\" cy=\"27273042316900\"/>"},
         {}},
        {"freeform far beyond the largest slide",
         [] {
             // The path's w and h are limited like extents and its points like offsets. The second
             // point is in range and must come through untouched: (1, 2) gives 12700 and 25400, as
             // the shape's corner is at (0, 0).
             auto freeform = std::make_unique<KSPPTXFreeform>(0);
             freeform->width = freeform->height = 1e12f;
             freeform->points = {{1e12f, -1e12f, true, false}, {1, 2, false, true}};
             return std::unique_ptr<KSPPTXShape>(std::move(freeform));
         },
         {"<a:path w=\"27273042316900\" h=\"27273042316900\">",
          "<a:pt x = \"27273042316900\" y = \"-27273042329600\"/>", "<a:pt x = \"12700\" y = \"25400\"/>"},
         {}},
    };
    for (const auto& c : cases) {
        auto shape = c.make();
        const std::string xml = xmlOf(*shape);
        // The loop continues after a failure, so the message names both the case and the fragment.
        for (const auto& text : c.present) EXPECT_NE(xml.find(text), std::string::npos) << c.name << ": " << text;
        for (const auto& text : c.absent) EXPECT_EQ(xml.find(text), std::string::npos) << c.name << ": " << text;
    }
}

// Guards against a path being cut short, for example by a buffer of fixed size: all 1300 points
// and the exact last one must be there.
TEST(ShapesXml, LongPathIsWrittenWhole) {
    KSPPTXFreeform freeform(0);
    freeform.width = freeform.height = 1000;
    // x runs from 0 to 999 and starts again, while y goes up by one for each thousand points. Only
    // the first point starts a subpath and none closes it, so no extra point for a closing line is
    // added to the count.
    for (int i = 0; i < 1300; ++i) freeform.points.push_back({float(i % 1000), float(i / 1000), i == 0, false});
    const std::string xml = xmlOf(freeform);
    size_t count = 0;
    // The space after a:pt keeps the search to point elements, and each one found is counted once.
    for (size_t at = xml.find("<a:pt "); at != std::string::npos; at = xml.find("<a:pt ", at + 1)) ++count;
    EXPECT_EQ(count, 1300u);
    EXPECT_NE(xml.find("<a:pt x = \"3797300\" y = \"12700\"/>"), std::string::npos);  // the last point: (299, 1)
}

TEST(ShapesXml, ParagraphAlignmentIsWrittenOnlyWhenNotLeft) {
    // Left is the default and gets no algn attribute. The expected tags include their closing
    // bracket, so an attribute too many would fail as well.
    const struct {
        ParagraphAlignment alignment;
        const char* properties;
    } cases[] = {{ParagraphAlignment::kLeft, "<a:pPr marL=\"127000\">"},
                 {ParagraphAlignment::kCentre, "<a:pPr marL=\"127000\" algn=\"ctr\">"},
                 {ParagraphAlignment::kRight, "<a:pPr marL=\"127000\" algn=\"r\">"}};
    for (const auto& c : cases) {
        KSPPTXParagraph paragraph = paragraphWith(run("x", 12, "Arial"), 10);
        paragraph.alignment = c.alignment;
        // The temporary text box lives until the end of this statement, long enough for xmlOf to
        // write it.
        const std::string xml = xmlOf(*textBoxWith(paragraph));
        EXPECT_NE(xml.find(std::string(c.properties) + "\n"), std::string::npos) << c.properties << "\n" << xml;
    }
}

// The a:tc elements of a table's XML, in order, each from its start tag to its end tag.
std::vector<std::string> tableCellsOf(const std::string& xml) {
    std::vector<std::string> cells;
    // The search text is also the start of a:tcPr, so the hits need sorting out below.
    for (size_t at = xml.find("<a:tc"); at != std::string::npos; at = xml.find("<a:tc", at + 1)) {
        // Compares six characters, enough to tell the cell properties from a cell with or without
        // attributes.
        if (xml.compare(at, 6, "<a:tcP") == 0) continue;
        const size_t end = xml.find("</a:tc>", at);
        // A cell without an end tag ends the search. The result is then shorter, which the callers
        // notice through their check of the size.
        if (end == std::string::npos) break;
        // The 7 is the length of the end tag, which belongs to the cell's text.
        cells.push_back(xml.substr(at, end + 7 - at));
        // Continues behind this cell, so what is inside it is not searched again.
        at = end;
    }
    return cells;
}

// The start tag of an a:tc element.
std::string startTagOf(const std::string& cell) { return cell.substr(0, cell.find('>') + 1); }

// An a:tc at a row's depth without text: one empty paragraph with an end mark of `size`
// hundredths, then the cell properties `properties` (one line per element, at depth 7).
std::string emptyCellXml(const std::string& size, const std::string& properties, const char* startTag = "<a:tc>") {
    // A cell without text still needs a paragraph. Its end mark carries a size, because an empty
    // line takes its height from there and could otherwise stretch the row.
    return std::string(startTag) +
           "\n\t\t\t\t\t\t<a:txBody>"
           "\n\t\t\t\t\t\t\t<a:bodyPr/>"
           "\n\t\t\t\t\t\t\t<a:lstStyle/>"
           "\n\t\t\t\t\t\t\t<a:p>"
           "\n\t\t\t\t\t\t\t\t<a:endParaRPr sz=\"" +
           size +
           "\" dirty=\"0\"/>"
           "\n\t\t\t\t\t\t\t</a:p>"
           "\n\t\t\t\t\t\t</a:txBody>" +
           properties + "\n\t\t\t\t\t</a:tc>";
}

// The properties of a cell without text, rule or fill: no margins, anchored at the top, and closed
// at once because there is nothing to nest.
const char* const kNoMarginsProperties =
    "\n\t\t\t\t\t\t<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\" anchor=\"t\"/>";

TEST(ShapesXml, TableWithOneRuleAndOneFillDrawsNothingElse) {
    // The lists are the edges of columns and rows in points, one more than there are columns or
    // rows. Here they give two columns of 72 points (914400 EMU) and two rows of 18 points (228600
    // EMU).
    PageTable table = testing::tableWithGrid({72, 144, 216}, {72, 90, 108});
    // The rule belongs to this cell only. The cell below must not repeat it as a top line, which
    // the comparison of the whole table makes sure of.
    testing::addCell(table, 0, 0).bottom = testing::rule(0.5);
    testing::addCell(table, 0, 1);
    testing::addCell(table, 1, 0);
    // The reference is used before any further cell is added, so the test does not depend on
    // references staying valid while the table grows.
    TableCell& filled = testing::addCell(table, 1, 1);
    filled.filled = true;
    filled.fillRGB = {0xD9, 0xE1, 0xF2};
    std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
    // Stops here when no shape was made, since the shape is dereferenced below.
    ASSERT_TRUE(shape);

    // The width of 0.5 points appears as 6350 EMU. Only a:lnB is present: sides without a rule are
    // left out.
    const std::string ruled =
        "\n\t\t\t\t\t\t<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\" anchor=\"t\">"
        "\n\t\t\t\t\t\t\t<a:lnB w=\"6350\" cap=\"flat\" cmpd=\"sng\">"
        "\n\t\t\t\t\t\t\t\t<a:solidFill>"
        "\n\t\t\t\t\t\t\t\t\t<a:srgbClr val=\"000000\"/>"
        "\n\t\t\t\t\t\t\t\t</a:solidFill>"
        "\n\t\t\t\t\t\t\t</a:lnB>"
        "\n\t\t\t\t\t\t</a:tcPr>";
    // A fill takes the same place among the properties as a rule would, and its three bytes are
    // written as one hexadecimal colour.
    const std::string fill =
        "\n\t\t\t\t\t\t<a:tcPr marL=\"0\" marR=\"0\" marT=\"0\" marB=\"0\" anchor=\"t\">"
        "\n\t\t\t\t\t\t\t<a:solidFill>"
        "\n\t\t\t\t\t\t\t\t<a:srgbClr val=\"D9E1F2\"/>"
        "\n\t\t\t\t\t\t\t</a:solidFill>"
        "\n\t\t\t\t\t\t</a:tcPr>";
    // The frame covers the whole grid, 144 x 36 points or 1828800 x 457200 EMU, placed at its
    // first edges. a:tblPr is empty, so no table style adds lines or banding of its own.
    EXPECT_EQ(xmlOf(*shape),
              "\n<p:graphicFrame>"
              "\n\t<p:nvGraphicFramePr>"
              "\n\t\t<p:cNvPr id=\"2\" name=\"Table 2\"/>"
              "\n\t\t<p:cNvGraphicFramePr>"
              "\n\t\t\t<a:graphicFrameLocks noGrp=\"1\"/>"
              "\n\t\t</p:cNvGraphicFramePr>"
              "\n\t\t<p:nvPr/>"
              "\n\t</p:nvGraphicFramePr>"
              "\n\t<p:xfrm>"
              "\n\t\t<a:off x=\"914400\" y=\"914400\"/>"
              "\n\t\t<a:ext cx=\"1828800\" cy=\"457200\"/>"
              "\n\t</p:xfrm>"
              "\n\t<a:graphic>"
              "\n\t\t<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">"
              "\n\t\t\t<a:tbl>"
              "\n\t\t\t\t<a:tblPr/>"
              "\n\t\t\t\t<a:tblGrid>"
              "\n\t\t\t\t\t<a:gridCol w=\"914400\"/>"
              "\n\t\t\t\t\t<a:gridCol w=\"914400\"/>"
              "\n\t\t\t\t</a:tblGrid>"
              "\n\t\t\t\t<a:tr h=\"228600\">"
              "\n\t\t\t\t\t" +
                  emptyCellXml("1000", ruled) + "\n\t\t\t\t\t" + emptyCellXml("1000", kNoMarginsProperties) +
                  "\n\t\t\t\t</a:tr>"
                  "\n\t\t\t\t<a:tr h=\"228600\">"
                  "\n\t\t\t\t\t" +
                  emptyCellXml("1000", kNoMarginsProperties) + "\n\t\t\t\t\t" + emptyCellXml("1000", fill) +
                  "\n\t\t\t\t</a:tr>"
                  "\n\t\t\t</a:tbl>"
                  "\n\t\t</a:graphicData>"
                  "\n\t</a:graphic>"
                  "\n</p:graphicFrame>");
}

TEST(ShapesXml, LongTableRowsAreWholeHundredthsOfAMillimetreThatAddUpToThePage) {
    // Forty rows 9.66 pt high (a size that is no whole number of hundredths of a millimetre): each
    // height is, so a viewer keeping tables in that unit cuts nothing, and every row's bottom stays
    // within half a hundredth of a millimetre of its place on the page.
    const double kRowHeight = 9.66, kTop = 100;
    const int kRows = 40;
    std::vector<double> rowEdges;
    // Runs to kRows inclusive because 40 rows have 41 edges.
    for (int row = 0; row <= kRows; ++row) rowEdges.push_back(kTop + row * kRowHeight);
    PageTable table = testing::tableWithGrid({72, 172}, rowEdges);
    for (int row = 0; row < kRows; ++row) testing::addCell(table, row, 0);
    std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
    ASSERT_TRUE(shape);
    const std::string xml = xmlOf(*shape);

    // The x value is fixed by the first column edge, 72 points. Searching with it makes sure that
    // the number after it is the y offset of the frame.
    const std::string offset = "<a:off x=\"914400\" y=\"";
    const size_t at = xml.find(offset);
    ASSERT_NE(at, std::string::npos);
    // stod stops at the closing quote. The sum starts from the offset as written, so any rounding
    // of the top edge counts towards the error of each row.
    double bottom = std::stod(xml.substr(at + offset.size()));
    int rows = 0;
    for (size_t from = xml.find("<a:tr h=\""); from != std::string::npos; from = xml.find("<a:tr h=\"", from + 1)) {
        // The 9 is the length of the search text, so the number starts right behind the opening
        // quote.
        const double height = std::stod(xml.substr(from + 9));
        // A hundredth of a millimetre is 360 EMU. The true height, 122682 EMU, is about 340.8 of
        // them, so rows have to vary in height.
        EXPECT_EQ(std::fmod(height, 360.0), 0.0) << "row " << rows;
        bottom += height;
        ++rows;
        // The bottom is compared, not the height, to catch errors that build up. If each row were
        // rounded to 341 units by itself, it would be 78 EMU too high, and after three rows the
        // 234 EMU would exceed the 180 allowed.
        EXPECT_LE(std::abs(bottom - (kTop + rows * kRowHeight) * 12700), 180.0) << "row " << rows;
    }
    // Without this, a table whose rows were not found would pass, as the loop would have checked
    // nothing.
    EXPECT_EQ(rows, kRows);
}

TEST(ShapesXml, MergedCellsSpanTheirAnchorAndMarkEveryPositionTheyCover) {
    // A label two rows high beside a header two columns wide over two sub-headers, and a row of
    // figures; the header is ruled below and on its right, the label on its right and below.
    // Each rule of a merged cell is written on its top-left position (where LibreOffice reads all
    // four sides of a merged cell) and on the positions along that side.
    testing::TableRecords records;
    // Three columns and three rows make nine positions. Each needs an a:tc element, including the
    // two that lie under a merged cell.
    PageTable table = testing::tableWithGrid({0, 100, 200, 300}, {0, 20, 40, 60});
    // The last two arguments are the rows and columns the cell spans, 2 and 1 here and 1 and 2 for
    // the header.
    TableCell& label = testing::addCell(table, 0, 0, 2, 1);
    label.lines.push_back(records.line("Region", 4, 15, 30));
    label.centredOnItsRows = true;
    label.right = testing::rule(1);
    label.bottom = testing::rule(2);
    TableCell& header = testing::addCell(table, 0, 1, 1, 2);
    header.lines.push_back(records.line("Sales", 104, 4, 25));
    header.bottom = testing::rule(0.5);
    header.right = testing::rule(2);
    const char* const texts[] = {"2023", "2024", "North", "7", "9"};
    // Row and column of each text in the list above. The positions left out, (0, 0), (0, 1), (0,
    // 2) and (1, 0), belong to the label and the header.
    const int positions[][2] = {{1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    for (int k = 0; k < 5; ++k) {
        const int row = positions[k][0], column = positions[k][1];
        // Puts each text 4 points in from the left and top edges of its position. "7" in row 2,
        // column 1 stands at x 104, y 44.
        testing::addCell(table, row, column)
            .lines.push_back(records.line(texts[k], 100.0 * column + 4, 20.0 * row + 4, 20));
    }
    std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
    ASSERT_TRUE(shape);
    const std::string xml = xmlOf(*shape);
    const std::vector<std::string> cells = tableCellsOf(xml);
    // Must hold before the loop, which uses the same index for the cells and the expected list.
    ASSERT_EQ(cells.size(), 9u);

    // In the order of the file, row by row. The second row therefore starts with the position the
    // label covers, marked vMerge, and the first ends with the one the header covers, marked
    // hMerge. Rule widths are in EMU: 0.5, 1 and 2 points are 6350, 12700 and 25400.
    const struct {
        const char* startTag;
        const char* text;  // the cell's text, or nullptr for an empty paragraph
        std::vector<const char*> rules;
    } expected[] = {
        {"<a:tc rowSpan=\"2\">", "Region", {"<a:lnR w=\"12700\"", "<a:lnB w=\"25400\""}},
        {"<a:tc gridSpan=\"2\">", "Sales", {"<a:lnR w=\"25400\"", "<a:lnB w=\"6350\""}},
        {"<a:tc hMerge=\"1\">", nullptr, {"<a:lnR w=\"25400\"", "<a:lnB w=\"6350\""}},
        {"<a:tc vMerge=\"1\">", nullptr, {"<a:lnR w=\"12700\"", "<a:lnB w=\"25400\""}},
        {"<a:tc>", "2023", {}},
        {"<a:tc>", "2024", {}},
        {"<a:tc>", "North", {}},
        {"<a:tc>", "7", {}},
        {"<a:tc>", "9", {}},
    };
    for (size_t k = 0; k < cells.size(); ++k) {
        const std::string& cell = cells[k];
        EXPECT_EQ(startTagOf(cell), expected[k].startTag) << k;
        if (expected[k].text) {
            EXPECT_NE(cell.find(std::string("<a:t>") + expected[k].text + "</a:t>"), std::string::npos) << cell;
            // A paragraph with a run has no end mark here; the end mark is what an empty cell has
            // in place of a run.
            EXPECT_EQ(cell.find("a:endParaRPr"), std::string::npos) << cell;
        } else {
            EXPECT_EQ(cell.find("<a:r>"), std::string::npos) << cell;
            EXPECT_NE(cell.find("<a:endParaRPr sz=\"1000\" dirty=\"0\"/>"), std::string::npos) << cell;
        }
        size_t lines = 0;
        // Counts the border elements. Line spacing, a:lnSpc, starts with the same letters and has
        // to be taken out, or each cell with text would appear to have one line more.
        for (size_t at = cell.find("<a:ln"); at != std::string::npos; at = cell.find("<a:ln", at + 1))
            if (cell.compare(at, 8, "<a:lnSpc") != 0) ++lines;
        // The equal count together with the search for each expected rule means that a cell has
        // these lines and no others.
        EXPECT_EQ(lines, expected[k].rules.size()) << cell;
        for (const char* line : expected[k].rules) EXPECT_NE(cell.find(line), std::string::npos) << cell;
    }
    // The label centred on its two rows is centred by its anchor, without a top margin; the
    // header keeps its place by its margin.
    EXPECT_NE(cells[0].find("<a:tcPr marL=\"50800\" marR=\"0\" marT=\"0\" marB=\"0\" anchor=\"ctr\">"),
              std::string::npos)
        << cells[0];
    // The header's text starts 4 points below the top of its row, which gives the top margin of
    // 50800 EMU.
    EXPECT_NE(cells[1].find("marT=\"50800\" marB=\"0\" anchor=\"t\">"), std::string::npos) << cells[1];
}

TEST(ShapesXml, TableCellTextKeepsItsPlaceOnThePageThroughItsMargins) {
    // A left-aligned cell of two lines, the second indented, and a right-aligned figure; the rows
    // start 3 points above the text.
    testing::TableRecords records;
    // Two columns of 100 points each and a single row from y 50 to y 80.
    PageTable table = testing::tableWithGrid({100, 200, 300}, {50, 80});
    TableCell& name = testing::addCell(table, 0, 0);
    // The numbers after the text are its left edge, its top and its width in points, so this line
    // begins 6 points inside the cell and 3 below its top.
    name.lines.push_back(records.line("Total", 106, 53, 25));
    name.lines.push_back(records.line("net", 112, 65, 15));
    TableCell& figure = testing::addCell(table, 0, 1);
    // Turns the margins round: the distance to the right edge is kept and the left margin is 0, so
    // that the end of the figure holds its place.
    figure.alignment = CellAlignment::kRight;
    // The figure ends at 270 + 25 = 295, 5 points before the column's edge at 300, which gives
    // marR 63500.
    figure.lines.push_back(records.line("1,234", 270, 53, 25));
    std::unique_ptr<KSPPTXTable> shape = tableShapeOf(table, 0, nullptr);
    ASSERT_TRUE(shape);
    const std::vector<std::string> cells = tableCellsOf(xmlOf(*shape));
    ASSERT_EQ(cells.size(), 2u);

    // Inset 6 points from the left, 3 from the top; the second line 6 points further in, its
    // baseline 12 points below the first (a 10-point line and 2 points before it).
    const std::string& left = cells[0];
    EXPECT_NE(left.find("<a:tcPr marL=\"76200\" marR=\"0\" marT=\"38100\" marB=\"0\" anchor=\"t\"/>"),
              std::string::npos)
        << left;
    // The first line has no margin of its own, since the margin of the cell already puts it in
    // place.
    EXPECT_NE(left.find("<a:pPr>\n\t\t\t\t\t\t\t\t\t<a:lnSpc>\n\t\t\t\t\t\t\t\t\t\t<a:spcPts val=\"1000\"/>"),
              std::string::npos)
        << left;
    // The paragraph margin is added to the cell's: 6 points each bring "net" from x 100 to x 112.
    // The fragment covers margin, line spacing and space before in one piece, so all three must
    // belong to the same paragraph.
    EXPECT_NE(left.find("<a:pPr marL=\"76200\">\n\t\t\t\t\t\t\t\t\t<a:lnSpc>\n\t\t\t\t\t\t\t\t\t\t<a:spcPts "
                        "val=\"1000\"/>\n\t\t\t\t\t\t\t\t\t</a:lnSpc>\n\t\t\t\t\t\t\t\t\t<a:spcBef>"
                        "\n\t\t\t\t\t\t\t\t\t\t<a:spcPts val=\"200\"/>"),
              std::string::npos)
        << left;

    // Right-aligned: inset 5 points from the right (the figure ends at 295), none from the left.
    EXPECT_EQ(cells[1],
              "<a:tc>"
              "\n\t\t\t\t\t\t<a:txBody>"
              "\n\t\t\t\t\t\t\t<a:bodyPr/>"
              "\n\t\t\t\t\t\t\t<a:lstStyle/>"
              "\n\t\t\t\t\t\t\t<a:p>"
              "\n\t\t\t\t\t\t\t\t<a:pPr algn=\"r\">"
              "\n\t\t\t\t\t\t\t\t\t<a:lnSpc>"
              "\n\t\t\t\t\t\t\t\t\t\t<a:spcPts val=\"1000\"/>"
              "\n\t\t\t\t\t\t\t\t\t</a:lnSpc>"
              "\n\t\t\t\t\t\t\t\t\t<a:spcBef>"
              "\n\t\t\t\t\t\t\t\t\t\t<a:spcPts val=\"0\"/>"
              "\n\t\t\t\t\t\t\t\t\t</a:spcBef>"
              "\n\t\t\t\t\t\t\t\t</a:pPr>"
              "\n\t\t\t\t\t\t\t\t<a:r>"
              "\n\t\t\t\t\t\t\t\t\t<a:rPr sz=\"1000\" dirty=\"0\" b=\"0\" i=\"0\">"
              "\n\t\t\t\t\t\t\t\t\t\t<a:solidFill>"
              "\n\t\t\t\t\t\t\t\t\t\t\t<a:srgbClr val=\"000000\"/>"
              "\n\t\t\t\t\t\t\t\t\t\t</a:solidFill>"
              "\n\t\t\t\t\t\t\t\t\t\t<a:latin typeface=\"Arial\"/>"
              "\n\t\t\t\t\t\t\t\t\t\t<a:cs typeface=\"Arial\"/>"
              "\n\t\t\t\t\t\t\t\t\t</a:rPr>"
              "\n\t\t\t\t\t\t\t\t\t<a:t>1,234</a:t>"
              "\n\t\t\t\t\t\t\t\t</a:r>"
              "\n\t\t\t\t\t\t\t</a:p>"
              "\n\t\t\t\t\t\t</a:txBody>"
              "\n\t\t\t\t\t\t<a:tcPr marL=\"0\" marR=\"63500\" marT=\"38100\" marB=\"0\" anchor=\"t\"/>"
              "\n\t\t\t\t\t</a:tc>");
}

}  // namespace
}  // namespace tessaly::pptx
