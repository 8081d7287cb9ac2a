#include <gtest/gtest.h>

#include <cmath>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/KSTrace.h"
#include "platform/FileSystem.h"
#include "platform/FontMetrics.h"
#include "pptx/KSPPTXFreeform.h"
#include "pptx/KSPPTXGroup.h"
#include "pptx/KSPPTXLinkArea.h"
#include "pptx/KSPPTXPicture.h"
#include "pptx/KSPPTXTable.h"
#include "pptx/KSPPTXTextbox.h"
#include "pptx/PackageParts.h"
#include "pptx/SlideWriter.h"
#include "pptx/TextRuns.h"
#include "pptx/ZipFolder.h"
#include "records/CKS_ImageInfo.h"
#include "records/CKS_TextFontInfo.h"
#include "records/TextGroups.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/pptx/PptxTestSupport.h"
#include "tests/pptx/TableFixtures.h"

namespace tessaly::pptx {
namespace {

using tessaly::testing::TempFolder;

// Owns hand-made records for one page and releases them like the collectors do.
class PageRecords {
public:
    ~PageRecords() {
        for (auto* record : images) record->release();
        for (auto* record : texts) record->release();
    }

    CKS_ImageInfo* picture(const std::string& file, double x, double y, double w, double h) {
        auto* record = new CKS_ImageInfo();
        record->kind = CKS_ImageInfo::kPicture;
        record->filePath = file;
        record->x = x;
        record->y = y;
        record->width = w;
        record->height = h;
        images.push_back(record);
        return record;
    }

    CKS_ImageInfo* freeform(double boxX, double boxY, double boxW, double boxH) {
        auto* record = new CKS_ImageInfo();
        record->kind = CKS_ImageInfo::kFreeform;
        record->boxX = boxX;
        record->boxY = boxY;
        record->boxWidth = boxW;
        record->boxHeight = boxH;
        record->pageWidth = 612;
        record->pageHeight = 792;
        record->filled = 1;
        record->fillOpacity = 1;
        PathElement move, line;
        move.elementKind = PathElement::kMoveTo;
        move.points[0] = {float(boxX), float(boxY)};
        move.pointCount = line.pointCount = 1;
        line.elementKind = PathElement::kLineTo;
        line.points[0] = {float(boxX + boxW), float(boxY + boxH)};
        line.closed = 1;
        record->elements = {move, line};
        images.push_back(record);
        return record;
    }

    // A filled rectangle in one colour.
    CKS_ImageInfo* rectangle(double x, double y, double w, double h, std::uint8_t red, std::uint8_t blue) {
        CKS_ImageInfo* record = freeform(x, y, w, h);
        record->fillRGB[0] = red;
        record->fillRGB[2] = blue;
        record->elements.clear();
        const PathPoint corners[] = {
            {float(x), float(y)}, {float(x + w), float(y)}, {float(x + w), float(y + h)}, {float(x), float(y + h)}};
        for (const PathPoint& corner : corners) {
            PathElement element;
            element.elementKind = record->elements.empty() ? PathElement::kMoveTo : PathElement::kLineTo;
            element.points[0] = corner;
            element.pointCount = 1;
            record->elements.push_back(element);
        }
        record->elements.back().closed = 1;
        return record;
    }

    // A text record that starts a line (its line fields set as the layout would).
    CKS_TextFontInfo* text(const std::u16string& text, double x, double top, double width,
                           const std::u16string& font = u"Arial", double size = 12) {
        texts.push_back(testing::lineRecord(text, x, top, width, font, size));
        return texts.back();
    }

    std::vector<CKS_ImageInfo*> images;
    std::vector<CKS_TextFontInfo*> texts;
};

class SlideWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        KSSetTraceEnabled(false);
        package = temp.file("pkg/");
        ASSERT_TRUE(platform::writeFile(temp.file("a.png"), "png bytes"));
        ASSERT_TRUE(platform::writeFile(temp.file("b.jpg"), "jpeg bytes"));
    }
    void TearDown() override { KSSetTraceEnabled(false); }

    std::string slideXml(int slide = 1) {
        std::string text;
        EXPECT_TRUE(platform::readFile(package + "ppt/slides/slide" + std::to_string(slide) + ".xml", text));
        return text;
    }
    std::string relsXml(int slide = 1) {
        std::string text;
        EXPECT_TRUE(platform::readFile(package + "ppt/slides/_rels/slide" + std::to_string(slide) + ".xml.rels", text));
        return text;
    }

    TempFolder temp;
    std::string package;
    PageRecords page;
};

TEST_F(SlideWriterTest, PicturesAndFreeformsShareNumbersAndCounter) {
    page.picture(temp.file("a.png"), 10, 10, 100, 50);
    page.freeform(0, 0, 50, 60);
    page.picture(temp.file("b.jpg"), 10, 200, 80, 40);
    SlideWriter writer(3, 1, package);
    writer.writeSlide({}, page.images, {});
    EXPECT_EQ(writer.writeFailure(), "");

    ASSERT_EQ(writer.shapes().size(), 3u);
    EXPECT_EQ(writer.shapes()[0]->shapeKind(), KSPPTXShape::kPicture);
    EXPECT_EQ(writer.shapes()[1]->shapeKind(), KSPPTXShape::kFreeform);
    EXPECT_EQ(writer.shapes()[2]->shapeKind(), KSPPTXShape::kPicture);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(writer.shapes()[i]->shapeNumber(), i);

    ASSERT_EQ(writer.relationships().size(), 3u);
    EXPECT_EQ(writer.relationships()[0].target, "../media/Page3-Image1.png");
    EXPECT_EQ(writer.relationships()[1].target, "../media/Page3-Image3.jpg");
    EXPECT_EQ(writer.relationships()[2].target, "../slideLayouts/slideLayout2.xml");
    std::string copied;
    ASSERT_TRUE(platform::readFile(package + "ppt/media/Page3-Image3.jpg", copied));
    EXPECT_EQ(copied, "jpeg bytes");

    const std::string slide = slideXml();
    EXPECT_NE(slide.find("r:embed=\"rId1\""), std::string::npos);
    EXPECT_NE(slide.find("r:embed=\"rId2\""), std::string::npos);
    EXPECT_LT(slide.find("Picture2"), slide.find("Freeform3"));
    EXPECT_LT(slide.find("Freeform3"), slide.find("Picture4"));
    const std::string rels = relsXml();
    EXPECT_NE(rels.find("<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                        "2006/relationships/slideLayout\" Target=\"../slideLayouts/slideLayout2.xml\"/>"),
              std::string::npos);
}

TEST_F(SlideWriterTest, PathsOfOneLookJoinAnEarlierFreeformWhenTheyOverlapNothingDrawnSince) {
    // A row of tiles that only touch: red, blue, red, blue.
    page.rectangle(0, 0, 10, 10, 255, 0);
    page.rectangle(10, 0, 10, 10, 0, 255);
    page.rectangle(20, 0, 10, 10, 255, 0);
    page.rectangle(30, 0, 10, 10, 0, 255);
    page.rectangle(35, 5, 10, 10, 255, 0);  // red over the last blue tile: it must stay above it
    page.rectangle(60, 0, 10, 10, 0, 255);  // blue, clear of that red square
    page.picture(temp.file("a.png"), 100, 100, 10, 10);
    page.rectangle(80, 0, 10, 10, 255, 0);               // red, but a picture was drawn since
    page.rectangle(0, 20, 10, 10, 255, 0)->drawing = 7;  // red, in another drawing
    SlideWriter writer(1, 1, package);
    writer.writeSlide({}, page.images, {});

    const auto& shapes = writer.shapes();
    ASSERT_EQ(shapes.size(), 6u);
    const auto freeform = [&](size_t i) { return dynamic_cast<const KSPPTXFreeform*>(shapes[i].get()); };
    struct Expected {
        size_t shape;
        std::uint8_t red;
        size_t paths;
        float left, right;  // the box, grown over the joined paths
    } expected[] = {
        {0, 255, 2, 0, 30}, {1, 0, 3, 10, 70}, {2, 255, 1, 35, 45}, {4, 255, 1, 80, 90}, {5, 255, 1, 0, 10}};
    for (const Expected& e : expected) {
        const KSPPTXFreeform* shape = freeform(e.shape);
        ASSERT_NE(shape, nullptr) << e.shape;
        EXPECT_EQ(shape->fillRed, e.red) << e.shape;
        EXPECT_EQ(shape->morePaths.size() + 1, e.paths) << e.shape;
        EXPECT_FLOAT_EQ(shape->x, e.left) << e.shape;
        EXPECT_FLOAT_EQ(shape->x + shape->width, e.right) << e.shape;
    }
    EXPECT_EQ(shapes[3]->shapeKind(), KSPPTXShape::kPicture);
    for (size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(shapes[i]->shapeNumber(), int(i));
}

TEST_F(SlideWriterTest, ALongSlideGroupsItsGraphicsInRunsAndKeepsItsTextBoxesAtTheTopLevel) {
    // 290 squares, each over the one before and smaller, so that none joins another or hides it,
    // and 20 text boxes: at most 300 objects at the top level, the text boxes among them.
    for (int i = 0; i < 290; ++i) {
        const double side = 100 - 0.3 * i;
        page.rectangle(0, 0, side, side, i % 2 ? 255 : 0, i % 2 ? 0 : 255);
    }
    std::vector<TextLine> lines;
    lines.reserve(20);
    for (int i = 0; i < 20; ++i) lines.push_back({page.text(u"Label", 120, 20.0 * i, 30)});
    std::vector<TextSection> sections;
    for (TextLine& line : lines) sections.push_back(TextSection{TextColumn{&line}});
    SlideWriter writer(1, 1, package);
    writer.writeSlide(sections, page.images, {});

    const auto& shapes = writer.shapes();
    ASSERT_LE(shapes.size(), 300u);
    size_t leaves = 0, textBoxes = 0;
    std::function<void(const KSPPTXShape&)> count = [&](const KSPPTXShape& shape) {
        if (const auto* group = dynamic_cast<const KSPPTXGroup*>(&shape)) {
            for (const auto& child : group->children) count(*child);
            return;
        }
        ++leaves;
    };
    for (const auto& shape : shapes) {
        count(*shape);
        if (dynamic_cast<const KSPPTXTextbox*>(shape.get())) ++textBoxes;
    }
    EXPECT_EQ(leaves, 310u);
    EXPECT_EQ(textBoxes, 20u);
    EXPECT_TRUE(dynamic_cast<const KSPPTXTextbox*>(shapes.back().get()));
}

TEST_F(SlideWriterTest, RulesStayRectanglesOfTheirOwnThatNothingJoins) {
    page.rectangle(10, 10, 200, 0.5, 0, 0);  // a table's rules, black
    page.rectangle(10, 30, 200, 0.5, 0, 0);
    page.rectangle(10, 50, 200, 20, 0, 0);  // a black box: not a rule, and it joins neither
    SlideWriter writer(1, 1, package);
    writer.writeSlide({}, page.images, {});

    const auto& shapes = writer.shapes();
    ASSERT_EQ(shapes.size(), 3u);
    for (const auto& shape : shapes) {
        const auto* freeform = dynamic_cast<const KSPPTXFreeform*>(shape.get());
        ASSERT_TRUE(freeform);
        EXPECT_TRUE(freeform->filled && !freeform->stroked);
        EXPECT_TRUE(freeform->morePaths.empty());
    }
    EXPECT_FLOAT_EQ(static_cast<const KSPPTXFreeform&>(*shapes[1]).height, 0.5f);
}

TEST_F(SlideWriterTest, ASlideTooFullForRulesOfTheirOwnGetsThemAsLinesThatJoin) {
    // A picture, then rules 2 points apart: up to 300 shapes each rule keeps its rectangle; one
    // more, and the rules become lines in one freeform, the picture written once.
    struct Case {
        int rules;
        size_t shapes;
        bool lines;
    };
    for (const Case c : {Case{299, 300, false}, Case{300, 2, true}}) {
        PageRecords records;
        records.picture(temp.file("a.png"), 300, 300, 10, 10);
        for (int i = 0; i < c.rules; ++i) records.rectangle(10, 10 + 2.0 * i, 200, 0.5, 0, 0);
        SlideWriter writer(1, 1, package);
        writer.writeSlide({}, records.images, {});

        const auto& shapes = writer.shapes();
        ASSERT_EQ(shapes.size(), c.shapes) << c.rules;
        EXPECT_EQ(writer.relationships().size(), 2u) << c.rules;  // the picture and the layout
        EXPECT_EQ(static_cast<const KSPPTXPicture&>(*shapes[0]).relationshipId.view(), "rId1") << c.rules;
        const auto& rules = static_cast<const KSPPTXFreeform&>(*shapes[1]);
        EXPECT_EQ(rules.stroked, c.lines) << c.rules;
        if (!c.lines) continue;
        EXPECT_FLOAT_EQ(rules.lineWidth, 0.5f);
        ASSERT_EQ(rules.morePaths.size(), size_t(c.rules - 1));
        EXPECT_FLOAT_EQ(rules.morePaths[0][0].y, 12.25f);
        EXPECT_EQ(rules.shapeNumber(), 1);
    }
}

TEST_F(SlideWriterTest, SkipsPicturesWithoutAreaOrPairedAndFreeformsWithNegativeBoxes) {
    page.picture(temp.file("a.png"), 0, 0, 10, 0);                     // no height
    page.picture(temp.file("a.png"), 0, 0, 10, 10)->maskPairFlag = 1;  // still paired with its mask
    page.freeform(-1, 0, 10, 10);                                      // negative box: skipped, no count
    page.freeform(5, 5, 0, 10);                                        // zero width: kept
    page.picture(temp.file("b.jpg"), 0, 0, 10, 10);
    SlideWriter writer(1, 1, package);
    writer.writeSlide({}, page.images, {});
    ASSERT_EQ(writer.shapes().size(), 2u);
    EXPECT_EQ(writer.shapes()[0]->shapeKind(), KSPPTXShape::kFreeform);
    EXPECT_EQ(writer.relationships()[0].target, "../media/Page1-Image2.jpg");
    EXPECT_FALSE(platform::fileExists(package + "ppt/media/Page1-Image1.png"));
}

TEST_F(SlideWriterTest, EmptyPageHasOnlyTheGroupAndTheLayoutRelationship) {
    SlideWriter writer(1, 4, package);
    writer.writeSlide({}, {}, {});
    const std::string slide = slideXml(4);
    EXPECT_EQ(slide,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"
              "\n<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
              "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
              "\n\t<p:cSld>\n\t\t<p:spTree>\n\t\t\t<p:nvGrpSpPr>\n\t\t\t\t<p:cNvPr id=\"1\" name=\"\"/>"
              "\n\t\t\t\t<p:cNvGrpSpPr/>\n\t\t\t\t<p:nvPr/>\n\t\t\t</p:nvGrpSpPr>"
              "\n\t\t\t<p:grpSpPr>\n\t\t\t\t<a:xfrm>\n\t\t\t\t\t<a:off x=\"0\" y=\"0\"/>\n\t\t\t\t\t<a:ext cx=\"0\" "
              "cy=\"0\"/>"
              "\n\t\t\t\t\t<a:chOff x=\"0\" y=\"0\"/>\n\t\t\t\t\t<a:chExt cx=\"0\" cy=\"0\"/>\n\t\t\t\t</a:xfrm>"
              "\n\t\t\t</p:grpSpPr>\n\t\t</p:spTree>\n\t</p:cSld>\n\t<p:clrMapOvr>\n\t\t<a:masterClrMapping/>"
              "\n\t</p:clrMapOvr>\n</p:sld>");
    ASSERT_EQ(writer.relationships().size(), 1u);
    EXPECT_FALSE(platform::isDirectory(package + "ppt/media"));
}

TEST_F(SlideWriterTest, TextBoxesPerColumnWithSpacingAndRuns) {
    page.freeform(0, 0, 10, 10);
    // Left column: two lines; the second starts 3.75 points above the first one's bottom.
    CKS_TextFontInfo* a = page.text(u"Left one", 72, 100, 80);
    CKS_TextFontInfo* b = page.text(u"Left two", 80, 108.25, 60);
    // Right column: one line of three records: two alike, one in another typeface.
    CKS_TextFontInfo* c = page.text(u"Right", 300, 100, 30);
    CKS_TextFontInfo* d = page.text(u" side", 330, 100, 30);
    CKS_TextFontInfo* e = page.text(u"!", 360, 100, 5, u"Times New Roman");
    c->lineWidth = 65;
    c->bold = d->bold = e->bold = 1;
    c->colorRed = d->colorRed = e->colorRed = 0x1F;
    TextLine lineA{a}, lineB{b}, lineC{c, d, e};
    TextSection section{TextColumn{&lineA, &lineB}, TextColumn{&lineC}};
    SlideWriter writer(1, 1, package);
    writer.setFontMetrics(nullptr);  // widths unknown: every run at its natural width
    writer.writeSlide({section}, page.images, {&lineA, &lineB, &lineC});

    ASSERT_EQ(writer.shapes().size(), 3u);
    const auto* left = dynamic_cast<const KSPPTXTextbox*>(writer.shapes()[1].get());
    const auto* right = dynamic_cast<const KSPPTXTextbox*>(writer.shapes()[2].get());
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->shapeNumber(), 1);
    EXPECT_EQ(right->shapeNumber(), 2);

    EXPECT_FLOAT_EQ(left->x, 72);
    EXPECT_FLOAT_EQ(left->y, 100);
    // Widths unknown: a viewer may draw the lines a fifth wider (at most 152 + 16), which the
    // 50 points of slack past the widest line (152 - 72) still hold.
    EXPECT_FLOAT_EQ(left->width, 80 + 50);
    EXPECT_STREQ(left->bodyProperties().wrap.c_str(), "square");
    EXPECT_FLOAT_EQ(left->height, 120.25f - 100 + 5);  // last line's bottom - first line's top, plus 5
    ASSERT_EQ(left->paragraphs.size(), 2u);
    // Baselines 109.6 and 117.85: the first line box (12 points, baseline 0.2 em above its
    // bottom) puts the first in place; the second line lies 3.75 points into the first one's box,
    // so its space before is 0 and its own box shrinks by the difference.
    EXPECT_EQ(left->paragraphs[0].spaceBefore, 0);
    EXPECT_EQ(left->paragraphs[0].lineSpacing, 1200);
    EXPECT_EQ(left->paragraphs[1].spaceBefore, 0);
    EXPECT_EQ(left->paragraphs[1].lineSpacing, 825);
    EXPECT_FLOAT_EQ(left->paragraphs[1].leftMargin, 8);

    ASSERT_EQ(right->paragraphs.size(), 1u);
    const auto& runs = right->paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_STREQ(runs[0].text.c_str(), "Right side");
    EXPECT_STREQ(runs[0].colour.c_str(), "1F0000");
    EXPECT_STREQ(runs[0].latinTypeface.c_str(), "Arial");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_STREQ(runs[1].text.c_str(), "!");
    EXPECT_STREQ(runs[1].complexScriptTypeface.c_str(), "Times New Roman");
}

TEST_F(SlideWriterTest, RunsInTypefacesWithMetricsSpanTheirPageWidth) {
    platform::FontMetrics& metrics = platform::FontMetrics::shared();
    auto width = [&](const std::u16string& text, double size) {
        const auto measure = metrics.measure("Times New Roman", false, false, size, text);
        EXPECT_TRUE(measure) << "the Liberation fonts are a dependency of the program";
        return measure ? measure->width : 0.0;
    };
    // On the page: two words set a quarter wider (justified), a word 6% wider and one 5% narrower, each
    // in a size of its own so that each makes a run.
    const double words = width(u"Widths fitted", 10), wide = width(u"Stretched", 11), narrow = width(u"tail", 12);
    CKS_TextFontInfo* a = page.text(u"Widths fitted", 72, 100, words * 1.25, u"Times New Roman", 10);
    CKS_TextFontInfo* b = page.text(u"Stretched", a->x + a->width, 100, wide * 1.06, u"Times New Roman", 11);
    CKS_TextFontInfo* c = page.text(u"tail", b->x + b->width, 100, narrow * 0.95, u"Times New Roman", 12);
    a->lineWidth = c->x + c->width - a->x;
    TextLine line{a, b, c};
    const LineRuns built = buildLineRuns(line, &metrics);
    EXPECT_EQ(built.unmeasuredWidth, 0);
    const auto& runs = built.runs;
    ASSERT_EQ(runs.size(), 5u);
    // The wider justified words keep their letters and widen their space.
    EXPECT_STREQ(runs[0].text.c_str(), "Widths");
    EXPECT_FALSE(runs[0].characterSpacing);
    EXPECT_STREQ(runs[1].text.c_str(), " ");
    ASSERT_TRUE(runs[1].characterSpacing);
    EXPECT_NEAR(words + *runs[1].characterSpacing / 100.0, a->width, 0.01);
    EXPECT_STREQ(runs[2].text.c_str(), "fitted");
    // A single word spreads the difference over its letters, wider or narrower.
    ASSERT_TRUE(runs[3].characterSpacing && runs[4].characterSpacing);
    EXPECT_NEAR(wide + *runs[3].characterSpacing / 100.0 * 9, b->width, 0.05);
    EXPECT_NEAR(narrow + *runs[4].characterSpacing / 100.0 * 4, c->width, 0.05);
    for (const KSPPTXRun& run : runs) EXPECT_TRUE(run.kernedAtAllSizes);

    // In a slide, fitted widths let the box keep wrapping with its slack.
    TextSection section{TextColumn{&line}};
    SlideWriter writer(1, 1, package);
    writer.writeSlide({section}, {}, {&line});
    const auto* box = dynamic_cast<const KSPPTXTextbox*>(writer.shapes()[0].get());
    ASSERT_TRUE(box);
    EXPECT_STREQ(box->bodyProperties().wrap.c_str(), "square");
    EXPECT_FLOAT_EQ(box->width, static_cast<float>(a->lineWidth + 50));
}

TEST_F(SlideWriterTest, SmallCapitalsAreMeasuredAsTheCapitalsViewersDraw) {
    platform::FontMetrics& metrics = platform::FontMetrics::shared();
    auto width = [&](const std::u16string& text, double size) {
        const auto measure = metrics.measure("Times New Roman", false, false, size, text);
        EXPECT_TRUE(measure);
        return measure ? measure->width : 0.0;
    };
    // "Hello" in small capitals spans an H and ELLO at four fifths of the size: written at its
    // natural width; measured as lower case it would be stretched.
    const double drawn = width(u"H", 10) + width(u"ELLO", 8);
    ASSERT_GT(std::fabs(drawn - width(u"Hello", 10)), 1.0);
    CKS_TextFontInfo* word = page.text(u"Hello", 72, 100, drawn, u"Times New Roman", 10);
    word->smallCaps = 1;
    TextLine line{word};
    const LineRuns built = buildLineRuns(line, &metrics);
    ASSERT_EQ(built.runs.size(), 1u);
    EXPECT_TRUE(built.runs[0].smallCaps);
    EXPECT_STREQ(built.runs[0].text.c_str(), "Hello");
    EXPECT_LE(std::abs(built.runs[0].characterSpacing.value_or(0)), 1);
}

TEST_F(SlideWriterTest, RecordsOfARunLandWhereThePageHasThem) {
    platform::FontMetrics& metrics = platform::FontMetrics::shared();
    auto width = [&](const std::u16string& text) {
        const auto measure = metrics.measure("Arial", false, false, 10, text);
        EXPECT_TRUE(measure);
        return measure ? measure->width : 0.0;
    };
    // One run of three records; only the first one's space is 20 points wider than natural (a tab
    // stop, say). Widening both spaces alike would put "big" 10 points off, so the run is split
    // at "big" and each side fitted on its own.
    CKS_TextFontInfo* a = page.text(u"Hello ", 72, 100, width(u"Hello ") + 20, u"Arial", 10);
    CKS_TextFontInfo* b = page.text(u"big ", a->x + a->width, 100, width(u"big "), u"Arial", 10);
    CKS_TextFontInfo* c = page.text(u"world", b->x + b->width, 100, width(u"world"), u"Arial", 10);
    TextLine line{a, b, c};
    const LineRuns built = buildLineRuns(line, &metrics);
    ASSERT_EQ(built.runs.size(), 3u);
    EXPECT_STREQ(built.runs[0].text.c_str(), "Hello");
    EXPECT_STREQ(built.runs[1].text.c_str(), " ");
    EXPECT_EQ(built.runs[1].characterSpacing, 2000);
    EXPECT_STREQ(built.runs[2].text.c_str(), "big world");
    EXPECT_FALSE(built.runs[2].characterSpacing);
    EXPECT_EQ(built.unmeasuredWidth, 0);
}

TEST_F(SlideWriterTest, BoxWhoseLinesCouldWrapKeepsThemWhole) {
    // A line in a typeface without metrics here, ending 20 points before the page's edge: a viewer
    // may draw it a fifth (80 points) wider, beyond any slack the page leaves.
    CKS_TextFontInfo* line1 = page.text(u"Wide line in Georgia", 192, 100, 400, u"Georgia", 10);
    TextLine line{line1};
    TextSection section{TextColumn{&line}};
    SlideWriter writer(1, 1, package);
    writer.writeSlide({section}, {}, {&line});
    const auto* box = dynamic_cast<const KSPPTXTextbox*>(writer.shapes()[0].get());
    ASSERT_TRUE(box);
    EXPECT_STREQ(box->bodyProperties().wrap.c_str(), "none");
    EXPECT_FALSE(box->bodyProperties().growWithText);
    EXPECT_FLOAT_EQ(box->width, 400);
}

TEST_F(SlideWriterTest, LinesOnOneBaselineOfAColumnShareAParagraph) {
    // A table row whose cells became two lines of one column: the second is drawn on the first's
    // line, starting where the page has it, instead of a line lower. The gap runs from where the
    // first cell's text ends, also when its line was split off a longer one and still carries
    // that line's summed width.
    platform::FontMetrics& metrics = platform::FontMetrics::shared();
    const auto left = metrics.measure("Arial", false, false, 10, u"Drug name");
    const auto space = metrics.measure("Arial", false, false, 10, u" ");
    ASSERT_TRUE(left && space);
    for (const double firstLineWidth : {left->width, 260.0}) {
        CKS_TextFontInfo* cell1 = page.text(u"Drug name", 72, 100, left->width, u"Arial", 10);
        cell1->lineWidth = firstLineWidth;
        CKS_TextFontInfo* cell2 = page.text(u"Schedule II", 300, 100, 50, u"Arial", 10);
        CKS_TextFontInfo* next = page.text(u"Next row", 72, 112, 40, u"Arial", 10);
        TextLine line1{cell1}, line2{cell2}, line3{next};
        TextSection section{TextColumn{&line1, &line2, &line3}};
        SlideWriter writer(1, 1, package);
        writer.writeSlide({section}, {}, {&line1, &line2, &line3});

        const auto* box = dynamic_cast<const KSPPTXTextbox*>(writer.shapes()[0].get());
        ASSERT_TRUE(box);
        ASSERT_EQ(box->paragraphs.size(), 2u);
        const auto& runs = box->paragraphs[0].runs;
        ASSERT_GE(runs.size(), 3u);
        EXPECT_STREQ(runs[1].text.c_str(), " ");
        ASSERT_TRUE(runs[1].characterSpacing) << "line width " << firstLineWidth;
        EXPECT_NEAR(left->width + space->width + *runs[1].characterSpacing / 100.0, 300 - 72, 0.01)
            << "line width " << firstLineWidth;
        EXPECT_STREQ(box->paragraphs[1].runs[0].text.c_str(), "Next row");
    }
}

TEST_F(SlideWriterTest, APartAfterTextAViewerMayDrawWiderKeepsAParagraphOfItsOwn) {
    // A contents line in Japanese and Latin, then its page number on the same baseline: viewers
    // add space between the scripts, so the number cannot be placed by a gap after the title.
    CKS_TextFontInfo* title = page.text(u"\u30a4\u30f3\u30b9\u30c8\u30fc\u30eb USB", 72, 100, 80, u"Arial", 10);
    CKS_TextFontInfo* number = page.text(u"36", 300, 100, 10, u"Arial", 10);
    TextLine line1{title}, line2{number};
    TextSection section{TextColumn{&line1, &line2}};
    SlideWriter writer(1, 1, package);
    writer.writeSlide({section}, {}, {&line1, &line2});

    const auto* box = dynamic_cast<const KSPPTXTextbox*>(writer.shapes()[0].get());
    ASSERT_TRUE(box);
    ASSERT_EQ(box->paragraphs.size(), 2u);
    ASSERT_FALSE(box->paragraphs[1].runs.empty());
    EXPECT_STREQ(box->paragraphs[1].runs[0].text.c_str(), "36");
    EXPECT_FLOAT_EQ(box->paragraphs[1].leftMargin, 300 - 72);
}

TEST_F(SlideWriterTest, TurnedTextBecomesATurnedBoxCoveringItsPlace) {
    // A label running up the page from (40, 500), 60 points long: laid out in its frame (x up the
    // page, y to the right), its box turned by 270 degrees must cover it on the page.
    TurnedTextBlock block;
    block.rotation = 270;
    block.originX = 40;
    block.originY = 500;
    block.xAxisX = 0;
    block.xAxisY = -1;
    block.yAxisX = 1;
    block.yAxisY = 0;
    CKS_TextFontInfo* label = page.text(u"Axis label", 0, -10, 60, u"Arial", 10);
    label->retain();
    block.records.list.push_back(label);
    block.lines.push_back(std::make_unique<TextLine>(TextLine{label}));
    block.column.push_back(block.lines.back().get());
    std::vector<TurnedTextBlock> blocks;
    blocks.push_back(std::move(block));
    SlideWriter turnedWriter(1, 2, package);
    turnedWriter.writeSlide({}, {}, {}, blocks);

    ASSERT_EQ(turnedWriter.shapes().size(), 1u);
    const auto* box = dynamic_cast<const KSPPTXTextbox*>(turnedWriter.shapes()[0].get());
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->rotation, 270);
    EXPECT_FLOAT_EQ(box->width, 60);  // as long as its text: no slack along turned text
    // The box's centre is the frame box's centre carried onto the page.
    const double frameCentreX = 30, frameCentreY = -10 + box->height / 2.0;
    EXPECT_NEAR(box->x + box->width / 2.0, 40 + frameCentreY, 1e-3);
    EXPECT_NEAR(box->y + box->height / 2.0, 500 - frameCentreX, 1e-3);
    EXPECT_NE(slideXml(2).find("<a:xfrm rot=\"16200000\">"), std::string::npos);
}

TEST_F(SlideWriterTest, TextInALinkBecomesARunThatLinksThereAndOtherTextDoesNot) {
    // One line of four records: a web address, plain text, a link to page 7 (slide 3 of this
    // conversion) and a link to page 9, which is not converted.
    CKS_TextFontInfo* a = page.text(u"example.org", 72, 100, 60);
    CKS_TextFontInfo* b = page.text(u" and ", 132, 100, 25);
    CKS_TextFontInfo* c = page.text(u"page 7", 157, 100, 30);
    CKS_TextFontInfo* d = page.text(u" page 9", 187, 100, 35);
    a->lineWidth = 150;
    TextLine line{a, b, c, d};
    TextSection section{TextColumn{&line}};
    PageLink web;
    web.left = 71, web.top = 99, web.right = 133, web.bottom = 113;
    web.uri = "https://example.org/?a=1&b=2";
    PageLink toSeven;
    toSeven.kind = PageLink::Kind::kPage;
    toSeven.page = 7;
    toSeven.left = 156, toSeven.top = 99, toSeven.right = 188, toSeven.bottom = 113;
    PageLink toNine = toSeven;
    toNine.page = 9;
    toNine.left = 188, toNine.right = 222;
    SlideWriter writer(1, 1, package);
    writer.setFontMetrics(nullptr);
    writer.setLinks({web, toSeven, toNine}, {{1, 1}, {4, 2}, {7, 3}});
    writer.writeSlide({section}, {}, {&line});

    const std::string slide = slideXml();
    EXPECT_NE(slide.find("<a:hlinkClick r:id=\"rId1\">"), std::string::npos) << slide;
    EXPECT_NE(slide.find("<a:hlinkClick r:id=\"rId2\" action=\"ppaction://hlinksldjump\">"), std::string::npos);
    EXPECT_EQ(slide.find("rId3"), std::string::npos);  // rId3 is the layout: page 9 links nowhere
    const std::string rels = relsXml();
    EXPECT_NE(
        rels.find("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                  "relationships/hyperlink\" Target=\"https://example.org/?a=1&amp;b=2\" TargetMode=\"External\"/>"),
        std::string::npos)
        << rels;
    EXPECT_NE(rels.find("<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/slide\" Target=\"slide3.xml\"/>"),
              std::string::npos)
        << rels;
    // Four runs: the linked ones apart from the rest.
    const auto* box = dynamic_cast<const KSPPTXTextbox*>(writer.shapes().back().get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->paragraphs.size(), 1u);
    ASSERT_EQ(box->paragraphs[0].runs.size(), 4u);
    EXPECT_EQ(std::string(box->paragraphs[0].runs[1].text.c_str()), " and ");
    EXPECT_TRUE(box->paragraphs[0].runs[1].link.isEmpty());
    EXPECT_TRUE(box->paragraphs[0].runs[3].link.isEmpty());
}

TEST_F(SlideWriterTest, AConversionStoppedEarlyPointsLinksToSlidesItDidNotMakeAtTheirOwnSlide) {
    // Slide 1 links to slide 2 and slide 3; the conversion stops after two slides.
    CKS_TextFontInfo* a = page.text(u"two", 72, 100, 20);
    CKS_TextFontInfo* b = page.text(u" and ", 92, 100, 25);
    CKS_TextFontInfo* c = page.text(u"three", 117, 100, 25);
    a->lineWidth = 70;
    TextLine line{a, b, c};
    TextSection section{TextColumn{&line}};
    PageLink toTwo;
    toTwo.kind = PageLink::Kind::kPage;
    toTwo.page = 2;
    toTwo.left = 70, toTwo.top = 99, toTwo.right = 93, toTwo.bottom = 113;
    PageLink toThree = toTwo;
    toThree.page = 3;
    toThree.left = 116, toThree.right = 143;
    SlideWriter writer(1, 1, package);
    writer.setFontMetrics(nullptr);
    writer.setLinks({toTwo, toThree}, {{1, 1}, {2, 2}, {3, 3}});
    writer.writeSlide({section}, {}, {&line});
    ASSERT_NE(relsXml().find("Target=\"slide3.xml\""), std::string::npos);

    std::string failure;
    ASSERT_TRUE(keepSlideJumpsWithin(package, 1, 3, failure)) << failure;
    EXPECT_NE(relsXml().find("Target=\"slide3.xml\""), std::string::npos);  // all made: unchanged
    ASSERT_TRUE(keepSlideJumpsWithin(package, 1, 2, failure)) << failure;
    const std::string rels = relsXml();
    EXPECT_NE(rels.find("Target=\"slide2.xml\""), std::string::npos) << rels;
    EXPECT_EQ(rels.find("Target=\"slide3.xml\""), std::string::npos) << rels;
    EXPECT_NE(rels.find("Target=\"slide1.xml\""), std::string::npos) << rels;
    EXPECT_NE(rels.find("Target=\"../slideLayouts/slideLayout"), std::string::npos) << rels;
    EXPECT_FALSE(keepSlideJumpsWithin(package, 4, 2, failure));  // no such slide
    EXPECT_FALSE(failure.empty());
}

TEST_F(SlideWriterTest, ALinkOverNoTextOfATextBoxBecomesALinkAreaOnTop) {
    // A link over a word, one over an empty part of the page (a drawn button) and one to a page
    // that is not converted: only the second needs an area of its own, drawn above the text.
    CKS_TextFontInfo* word = page.text(u"Contents", 72, 100, 40);
    TextLine line{word};
    TextSection section{TextColumn{&line}};
    PageLink onText;
    onText.kind = PageLink::Kind::kPage;
    onText.page = 2;
    onText.left = 70, onText.top = 99, onText.right = 114, onText.bottom = 113;
    PageLink button = onText;
    button.left = 300, button.top = 400, button.right = 320, button.bottom = 410;
    PageLink nowhere = button;
    nowhere.page = 9;
    SlideWriter writer(1, 1, package);
    writer.setFontMetrics(nullptr);
    writer.setLinks({onText, button, nowhere}, {{1, 1}, {2, 2}});
    writer.writeSlide({section}, {}, {&line});

    ASSERT_EQ(writer.shapes().size(), 2u);
    EXPECT_EQ(writer.shapes()[0]->shapeKind(), KSPPTXShape::kTextBox);
    const auto* area = dynamic_cast<const KSPPTXLinkArea*>(writer.shapes()[1].get());
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->x, 300);
    EXPECT_FLOAT_EQ(area->y, 400);
    EXPECT_FLOAT_EQ(area->width, 20);
    EXPECT_FLOAT_EQ(area->height, 10);
    EXPECT_TRUE(area->link.jumpsToSlide);
    EXPECT_EQ(std::string(area->link.relationshipId.c_str()), "rId2");
    const std::string rels = relsXml();
    EXPECT_NE(rels.find("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                        "slide\" Target=\"slide2.xml\""),
              std::string::npos)
        << rels;
    EXPECT_EQ(rels.find("rId4"), std::string::npos) << rels;  // rId3 is the layout; page 9 has none
}

TEST_F(SlideWriterTest, AListItemGetsAParagraphBulletWhereThePageSetsItAndItsTextWithoutIt) {
    // A blue 6-point bullet at x 72 and the 12-point item 18 points further, a gap filler between;
    // the item's second line at the text's indent; a numbered line stays as it is.
    CKS_TextFontInfo* bullet = page.text(u"\u25CF", 72, 100, 4, u"Arial", 6);
    bullet->colorBlue = 255;
    bullet->lineWidth = 100;
    CKS_TextFontInfo* filler = page.text(u"       ", 76, 100, 14, u"Calibri", 8);
    CKS_TextFontInfo* item = page.text(u"First item", 90, 100, 60);
    TextLine first{bullet, filler, item};
    CKS_TextFontInfo* wrapped = page.text(u"goes on", 90, 114, 40);
    TextLine second{wrapped};
    CKS_TextFontInfo* numbered = page.text(u"2. Second", 72, 128, 60);
    TextLine third{numbered};
    TextSection section{TextColumn{&first, &second, &third}};
    SlideWriter writer(1, 1, package);
    writer.setFontMetrics(nullptr);
    writer.writeSlide({section}, {}, {});

    const auto* box = dynamic_cast<const KSPPTXTextbox*>(writer.shapes().back().get());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->paragraphs.size(), 3u);
    const KSPPTXParagraph& listItem = box->paragraphs[0];
    ASSERT_TRUE(listItem.bullet);
    EXPECT_EQ(std::string(listItem.bullet->character.c_str()), "\u25CF");
    EXPECT_EQ(std::string(listItem.bullet->colour.c_str()), "0000FF");
    EXPECT_EQ(listItem.bullet->sizePercent, 50000);
    EXPECT_FLOAT_EQ(listItem.leftMargin, 18);
    EXPECT_FLOAT_EQ(listItem.indent, -18);
    ASSERT_EQ(listItem.runs.size(), 1u);
    EXPECT_EQ(std::string(listItem.runs[0].text.c_str()), "First item");
    EXPECT_FALSE(box->paragraphs[1].bullet);
    EXPECT_FLOAT_EQ(box->paragraphs[1].leftMargin, 18);
    EXPECT_FALSE(box->paragraphs[2].bullet);
    EXPECT_EQ(std::string(box->paragraphs[2].runs[0].text.c_str()), "2. Second");
    EXPECT_NE(slideXml().find("<a:buChar char=\"\u25CF\"/>"), std::string::npos);
}

TEST_F(SlideWriterTest, AColumnWithNothingToShowMakesNoTextBox) {
    CKS_TextFontInfo* control = page.text(u"\r\n", 72, 100, 10);
    TextLine line{control};
    TextSection section{TextColumn{&line}};
    SlideWriter writer(1, 1, package);
    writer.writeSlide({section}, {}, {&line});
    EXPECT_TRUE(writer.shapes().empty());
    EXPECT_EQ(slideXml().find("p:txBody"), std::string::npos);
}

TEST_F(SlideWriterTest, ControlCharactersDoNotBreakTheLine) {
    // A font that maps glyphs to a tab and a line feed: the run must not make the viewer break the
    // line (the line feed draws nothing and is left out; the tab separates words).
    platform::FontMetrics& metrics = platform::FontMetrics::shared();
    const auto natural = metrics.measure("Arial", false, false, 10, u"Clinical Guidance");
    ASSERT_TRUE(natural);
    CKS_TextFontInfo* title = page.text(u"Clinical\tGuidance\n", 72, 100, natural->width, u"Arial", 10);
    TextLine line{title};
    const LineRuns built = buildLineRuns(line, &metrics);
    ASSERT_EQ(built.runs.size(), 1u);
    EXPECT_STREQ(built.runs[0].text.c_str(), "Clinical Guidance");
    EXPECT_TRUE(built.runs[0].kernedAtAllSizes);  // measured like any space
}

TEST_F(SlideWriterTest, ViewersMayWidenLinesMixingEastAsianAndLatinText) {
    CKS_TextFontInfo* mixed = page.text(u"\u6570\u636e\u5e93(database)\u3001", 72, 100, 80, u"\u5b8b\u4f53", 10);
    TextLine line{mixed};
    const LineRuns built = buildLineRuns(line, nullptr);
    // Two boundaries between Han and Latin characters, a quarter em each, and the unmeasured run.
    EXPECT_DOUBLE_EQ(built.widthMargin, 2 * 0.25 * 10 + kUnmeasuredWidthMargin * 80);
}

TEST_F(SlideWriterTest, LongTextAndTypefacesComeOutWhole) {
    std::u16string longText;
    for (int i = 0; i < 3000; ++i) longText += static_cast<char16_t>(i % 2 ? u'\u4E2D' : u'a');
    const std::u16string longFont(2000, u'F');
    CKS_TextFontInfo* record = page.text(longText, 10, 10, 100, longFont);
    TextLine line{record};
    const auto runs = buildRuns(line);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text.length(), 1500 * 1 + 1500 * 3);
    EXPECT_EQ(runs[0].latinTypeface.length(), 2000);
}

TEST_F(SlideWriterTest, PackageWithHandMadeRecordsValidates) {
    page.picture(temp.file("a.png"), 10, 10, 100, 50);
    page.freeform(20, 20, 50, 60);
    page.picture(temp.file("b.jpg"), 10, 200, 80, 40)->rotation = 90;
    CKS_TextFontInfo* a = page.text(u"Caf\u00e9 & \"friends\" <tag>", 72, 100, 80);
    CKS_TextFontInfo* b = page.text(u"second line", 72, 120, 60);
    CKS_TextFontInfo* c = page.text(u"\u53f3\u5074", 300, 100, 30, u"SimSun", 0.3);
    TextLine lineA{a}, lineB{b}, lineC{c};
    TextSection section{TextColumn{&lineA, &lineB}, TextColumn{&lineC}};
    SlideWriter writer(1, 1, package);
    writer.writeSlide({section}, page.images, {&lineA, &lineB, &lineC});
    ASSERT_EQ(writer.writeFailure(), "");

    PresentationInfo info;
    info.slideCount = 1;
    info.slideWidth = 612;
    info.slideHeight = 792;
    std::string failure;
    ASSERT_TRUE(writePackageParts(KSString(package.c_str()), info, failure)) << failure;
    const std::string deck = temp.file("deck.pptx");
    ASSERT_TRUE(zipFolder(KSString(deck.c_str()), KSString(package.c_str()), failure)) << failure;
    EXPECT_EQ(tessaly::testing::validatePptx(deck), "");
}

// The first file of a slide that cannot be written completely ends the slide's writing and is named
// by writeFailure(): the slide part cut short by the file-size limit, a picture whose file is gone,
// a picture copy cut short, a media folder that cannot be made. The slide's own parts are then
// missing or short, never silently complete-looking.
TEST_F(SlideWriterTest, TheFirstFileThatCannotBeWrittenIsNamed) {
    constexpr std::uint64_t kNoLimit = 0;
    struct Case {
        const char* name;
        std::uint64_t fileSizeLimit;
        std::function<void(PageRecords&, const std::string& package)> setUp;
        std::function<std::string(const std::string& package)> failure;
        bool slidePartWritten;
    };
    const std::string efbig = ": " + testing::systemText(EFBIG);
    const Case cases[] = {
        {"slide part cut short", 4096,
         [&](PageRecords& records, const std::string&) {
             for (int i = 0; i < 20; ++i) records.picture(temp.file("a.png"), 10, 10 + i, 100, 50);
         },
         [&](const std::string& package) { return package + "ppt/slides/slide1.xml" + efbig; }, true},
        {"picture file gone", kNoLimit,
         [&](PageRecords& records, const std::string&) { records.picture(temp.file("gone.png"), 10, 10, 100, 50); },
         [&](const std::string&) { return temp.file("gone.png") + ": No such file or directory"; }, false},
        {"picture copy cut short", 64 * 1024,
         [&](PageRecords& records, const std::string&) {
             ASSERT_TRUE(platform::writeFile(temp.file("big.png"), std::string(100 * 1024, 'p')));
             records.picture(temp.file("big.png"), 10, 10, 100, 50);
         },
         [&](const std::string& package) { return package + "ppt/media/Page1-Image1.png" + efbig; }, false},
        {"media folder blocked", kNoLimit,
         [&](PageRecords& records, const std::string& package) {
             ASSERT_TRUE(platform::makeDirectories(package + "ppt/"));
             ASSERT_TRUE(platform::writeFile(package + "ppt/media", ""));
             records.picture(temp.file("a.png"), 10, 10, 100, 50);
         },
         [&](const std::string& package) { return package + "ppt/media/: Not a directory"; }, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string folder = temp.file("failing" + std::to_string(++number) + "/");
        PageRecords records;
        c.setUp(records, folder);
        const std::vector<std::string> result = testing::runInChildProcess([&] {
            if (c.fileSizeLimit != kNoLimit && !testing::limitFileSize(c.fileSizeLimit))
                return std::vector<std::string>{"no limit"};
            SlideWriter writer(1, 1, folder);
            writer.writeSlide({}, records.images, {});
            return std::vector<std::string>{writer.writeFailure()};
        });
        ASSERT_EQ(result.size(), 1u) << c.name;
        EXPECT_EQ(result[0], c.failure(folder)) << c.name;
        EXPECT_EQ(platform::fileExists(folder + "ppt/slides/slide1.xml"), c.slidePartWritten) << c.name;
        EXPECT_FALSE(platform::fileExists(folder + "ppt/slides/_rels/slide1.xml.rels")) << c.name;
    }
}

// A one-row table from x 10 to 210 whose cells hold "Name" and "Value", taking over `taken`.
PageTable nameValueTable(testing::TableRecords& records, double top, std::vector<size_t> taken) {
    PageTable table = testing::tableWithGrid({10, 110, 210}, {top, top + 20});
    testing::addCell(table, 0, 0).lines.push_back(records.line("Name", 14, top + 4, 30));
    testing::addCell(table, 0, 1).lines.push_back(records.line("Value", 114, top + 4, 30));
    table.takenGraphics = std::move(taken);
    return table;
}

TEST_F(SlideWriterTest, ATableTakesOverItsRulesAndLiesBetweenTheGraphicsAndTheTextBoxes) {
    page.rectangle(10, 10, 200, 0.5, 0, 0);    // the table's rules: taken over
    page.rectangle(300, 300, 50, 50, 255, 0);  // a red square of the page's own
    page.rectangle(10, 30, 200, 0.5, 0, 0);
    TextLine caption{page.text(u"Caption", 10, 400, 40)};
    const std::vector<TextSection> sections{TextSection{TextColumn{&caption}}};
    testing::TableRecords records;
    std::vector<PageTable> tables;
    tables.push_back(nameValueTable(records, 10, {0, 2, 99}));  // 99: no such record, ignored
    SlideWriter writer(1, 1, package);
    writer.writeSlide(sections, page.images, {}, {}, tables);
    EXPECT_EQ(writer.writeFailure(), "");

    const auto& shapes = writer.shapes();
    ASSERT_EQ(shapes.size(), 3u);
    const int kinds[] = {KSPPTXShape::kFreeform, KSPPTXShape::kTable, KSPPTXShape::kTextBox};
    for (size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(shapes[i]->shapeKind(), kinds[i]) << i;
        EXPECT_EQ(shapes[i]->shapeNumber(), int(i)) << i;
    }
    EXPECT_EQ(static_cast<const KSPPTXFreeform&>(*shapes[0]).fillRed, 255);

    const std::string slide = slideXml();
    const size_t freeform = slide.find("name=\"Freeform2\""), table = slide.find("<p:graphicFrame>"),
                 textBox = slide.find("<p:cNvSpPr txBox=\"1\"/>");
    ASSERT_NE(table, std::string::npos);
    EXPECT_LT(freeform, table);
    EXPECT_LT(table, textBox);
    EXPECT_NE(slide.find("name=\"Table 3\""), std::string::npos);
    size_t plainShapes = 0;  // the freeform and the text box
    for (size_t at = slide.find("<p:sp>"); at != std::string::npos; at = slide.find("<p:sp>", at + 1)) ++plainShapes;
    EXPECT_EQ(plainShapes, 2u);
    EXPECT_NE(slide.find("<a:t>Value</a:t>"), std::string::npos);
}

TEST_F(SlideWriterTest, ATableThatCannotBeWrittenTakesNothingOver) {
    page.rectangle(10, 10, 200, 0.5, 0, 0);
    page.rectangle(10, 30, 200, 0.5, 0, 0);
    testing::TableRecords records;
    std::vector<PageTable> tables;
    tables.push_back(nameValueTable(records, 10, {0, 1}));
    tables.back().rowEdges = {30, 10};  // upside down
    SlideWriter writer(1, 1, package);
    writer.writeSlide({}, page.images, {}, {}, tables);

    ASSERT_EQ(writer.shapes().size(), 2u);
    for (const auto& shape : writer.shapes()) EXPECT_EQ(shape->shapeKind(), KSPPTXShape::kFreeform);
    EXPECT_EQ(slideXml().find("graphicFrame"), std::string::npos);
}

TEST_F(SlideWriterTest, TablesStayAtTheTopLevelOfALongSlide) {
    // 299 squares as in the text box case above and three tables: more than 300 objects, so the
    // graphics are grouped in runs, and the tables must not go into those groups.
    for (int i = 0; i < 299; ++i) {
        const double side = 100 - 0.3 * i;
        page.rectangle(0, 0, side, side, i % 2 ? 255 : 0, i % 2 ? 0 : 255);
    }
    testing::TableRecords records;
    std::vector<PageTable> tables;
    for (int i = 0; i < 3; ++i) tables.push_back(nameValueTable(records, 200 + 30.0 * i, {}));
    SlideWriter writer(1, 1, package);
    writer.writeSlide({}, page.images, {}, {}, tables);

    const auto& shapes = writer.shapes();
    ASSERT_LE(shapes.size(), 300u);
    ASSERT_GE(shapes.size(), 3u);
    for (size_t i = shapes.size() - 3; i < shapes.size(); ++i) EXPECT_EQ(shapes[i]->shapeKind(), KSPPTXShape::kTable);
    for (size_t i = 0; i + 3 < shapes.size(); ++i) EXPECT_NE(shapes[i]->shapeKind(), KSPPTXShape::kTable);
}

}  // namespace
}  // namespace tessaly::pptx
