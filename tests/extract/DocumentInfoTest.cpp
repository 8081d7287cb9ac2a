// What a PDF says about itself: the properties of its information dictionary, XMP metadata where
// that has none, dates in either form, text cleaned for the package; and its outline's top level.

#include "extract/DocumentInfo.h"

#include "extract/DocumentOutline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GlobalParams.h"
#include "PDFDoc.h"
#include "goo/GooString.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

using testing::PdfBuilder;
using testing::TempFolder;

constexpr std::time_t k20240102T030405Z = 1704164645;

TEST(DocumentInfo, PropertyTextLosesControlCharactersAndIsCapped) {
    const struct {
        const char* name;
        std::u32string text;
        std::string expected;
    } cases[] = {
        {"plain", U"Annual report", "Annual report"},
        {"line breaks and tabs read as spaces, runs of them as one", U"Annual\r\n\treport \x7f  2023", "Annual report 2023"},
        {"no space at either end", U"  \u0001Title\n", "Title"},
        {"non-Latin text kept", U"\u4e2d\u6587 \U0001d539", "\u4e2d\u6587 \U0001d539"},
        {"surrogates and non-characters dropped", U"a\xd800\xfffe" U"b", "a b"},
        {"only control characters: nothing", U"\u0001\u0002", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanPropertyText(c.text), c.expected) << c.name;

    std::string thousand;
    for (std::size_t i = 0; i < kMaxPropertyCharacters; ++i) thousand += "\u00e9";
    EXPECT_EQ(cleanPropertyText(std::u32string(5000, U'\u00e9')), thousand);
}

TEST(DocumentInfo, DatesInEitherFormAreReadAsUtc) {
    EXPECT_EQ(timeOfPdfDate("D:20240102030405Z"), k20240102T030405Z);
    EXPECT_EQ(timeOfPdfDate("D:20240102040405+01'00'"), k20240102T030405Z);
    EXPECT_EQ(timeOfPdfDate("D:20240101223405-04'30'"), k20240102T030405Z);
    EXPECT_EQ(timeOfPdfDate("D:20240102"), k20240102T030405Z - 3 * 3600 - 4 * 60 - 5);
    EXPECT_EQ(timeOfXmpDate("2024-01-02T03:04:05Z"), k20240102T030405Z);
    EXPECT_EQ(timeOfXmpDate("2024-01-02T04:04:05.250+01:00"), k20240102T030405Z);
    EXPECT_EQ(timeOfXmpDate("2024-01-02"), k20240102T030405Z - 3 * 3600 - 4 * 60 - 5);
    for (const char* notADate : {"", "yesterday", "D:20241302030405Z", "D:20240102030405+99'00'"})
        EXPECT_FALSE(timeOfPdfDate(notADate)) << notADate;
    for (const char* notADate : {"", "yesterday", "2024-1-2", "2024-13-02", "2024-01-02T25:00"})
        EXPECT_FALSE(timeOfXmpDate(notADate)) << notADate;
}

// An XMP packet as PDF writers make it: the title as a language alternative, the authors as a
// sequence, keywords and creation date as attributes of a description.
const char* const kXmp =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
    "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
    "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" pdf:Keywords=\"rice; milling\" "
    "xmp:CreateDate=\"2024-01-02T04:04:05+01:00\"/>"
    "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
    "<dc:title><rdf:Alt><rdf:li xml:lang=\"de\">Bericht</rdf:li>"
    "<rdf:li xml:lang=\"x-default\">Report &amp; outlook</rdf:li></rdf:Alt></dc:title>"
    "<dc:creator><rdf:Seq><rdf:li>Jane Roe</rdf:li><rdf:li>John Doe</rdf:li></rdf:Seq></dc:creator>"
    "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";

TEST(DocumentInfo, XmpGivesTitleAuthorsKeywordsAndCreationDate) {
    const DocumentProperties found = propertiesOfXmp(kXmp);
    EXPECT_EQ(found.title, "Report & outlook");
    EXPECT_EQ(found.author, "Jane Roe; John Doe");
    EXPECT_EQ(found.keywords, "rice; milling");
    EXPECT_EQ(found.subject, "");
    EXPECT_EQ(found.created, k20240102T030405Z);

    const DocumentProperties broken = propertiesOfXmp("<x:xmpmeta><dc:title>");
    EXPECT_EQ(broken.title, "");
    EXPECT_FALSE(broken.created);

    // Elements nested 300,000 deep (within the size a packet may have) are not read at all: the
    // reader would go down one call per level until the stack ran out.
    std::string deep;
    for (int k = 0; k < 300000; ++k) deep += "<a>";
    deep += "<dc:title>Deep</dc:title>";
    EXPECT_EQ(propertiesOfXmp(deep).title, "");
    // Nesting as real packets have it, with '>' and "/>" in comments and quoted values, is read.
    EXPECT_EQ(propertiesOfXmp("<!-- a > b --><x:xmpmeta a=\"/>\"><rdf:RDF><rdf:Description>"
                              "<dc:title>Kept</dc:title></rdf:Description></rdf:RDF></x:xmpmeta>")
                  .title,
              "Kept");
}

class DocumentInfoFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    }
    std::unique_ptr<PDFDoc> open(const PdfBuilder& pdf) {
        const std::string path = temp.file("info-" + std::to_string(++files_) + ".pdf");
        EXPECT_TRUE(pdf.writeTo(path));
        auto document = std::make_unique<PDFDoc>(std::make_unique<GooString>(path.c_str()));
        EXPECT_TRUE(document->isOk());
        return document;
    }
    DocumentProperties read(const PdfBuilder& pdf) { return readDocumentProperties(*open(pdf)); }
    TempFolder temp;
    int files_ = 0;
};

TEST_F(DocumentInfoFile, TheInformationDictionaryComesFirstAndXmpFillsWhatItLacks) {
    PdfBuilder pdf;
    pdf.addPage("");
    pdf.setInfoTitle("Rice \\(paddy\\) processing");
    // A UTF-16 author with a line break in it, and the creation date.
    pdf.setInfoEntries(" /Author <FEFF004A0061006E0065000A0052006F0065> /CreationDate (D:20240102030405Z)");
    pdf.setMetadata(kXmp);
    const DocumentProperties found = read(pdf);
    EXPECT_EQ(found.title, "Rice (paddy) processing");
    EXPECT_EQ(found.author, "Jane Roe");
    EXPECT_EQ(found.keywords, "rice; milling");  // from the XMP
    EXPECT_EQ(found.created, k20240102T030405Z);
}

TEST_F(DocumentInfoFile, ADocumentThatNamesNothingGivesNothing) {
    PdfBuilder pdf;
    pdf.addPage("");
    const DocumentProperties found = read(pdf);
    EXPECT_EQ(found.title, "");
    EXPECT_EQ(found.author, "");
    EXPECT_FALSE(found.created);
}

TEST_F(DocumentInfoFile, TheOutlinesTopLevelGivesEachEntrysTitleAndPage) {
    // Three pages; four top-level entries: a page destination, a named destination with a UTF-16
    // title, a web link (no page) and a destination past the last page. The first has a child,
    // which is not read.
    PdfBuilder pdf;
    for (int k = 0; k < 3; ++k) pdf.addPage("");
    const int root = pdf.nextObjectNumber();
    const int first = root + 1;
    pdf.addObject("<< /Type /Outlines /First " + std::to_string(first) + " 0 R /Last " + std::to_string(first + 3) +
                  " 0 R /Count 4 >>");
    auto item = [&](int k, const std::string& body) {
        std::string links = " /Parent " + std::to_string(root) + " 0 R";
        if (k > 0) links += " /Prev " + std::to_string(first + k - 1) + " 0 R";
        if (k < 3) links += " /Next " + std::to_string(first + k + 1) + " 0 R";
        pdf.addObject("<< " + body + links + " >>");
    };
    const int child = first + 4;
    item(0, "/Title (Intro\\nduction) /Dest [1 /Fit] /First " + std::to_string(child) + " 0 R /Last " +
                std::to_string(child) + " 0 R /Count 1");
    item(1, "/Title <FEFF004D00E90074006800F6006400650073> /A << /S /GoTo /D (methods) >>");
    item(2, "/Title (Web) /A << /S /URI /URI (https://example.org/) >>");
    item(3, "/Title (Lost) /Dest [7 /Fit]");
    pdf.addObject("<< /Title (Child) /Parent " + std::to_string(first) + " 0 R /Dest [2 /Fit] >>");
    pdf.setCatalogEntries(" /Outlines " + std::to_string(root) + " 0 R /Dests << /methods [2 /Fit] >>");

    const std::unique_ptr<PDFDoc> document = open(pdf);
    const std::vector<OutlineEntry> entries = readTopLevelOutline(*document);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].title, "Intro duction");
    EXPECT_EQ(entries[0].page, 2);
    EXPECT_EQ(entries[1].title, "M\u00e9th\u00f6des");
    EXPECT_EQ(entries[1].page, 3);
    EXPECT_EQ(entries[2].page, 0);
    EXPECT_EQ(entries[3].page, 0);
}

TEST_F(DocumentInfoFile, ADocumentWithoutAnOutlineHasNoEntries) {
    PdfBuilder pdf;
    pdf.addPage("");
    EXPECT_TRUE(readTopLevelOutline(*open(pdf)).empty());
}

}  // namespace
}  // namespace tessaly
