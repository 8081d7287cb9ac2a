// The links of a page: web and mail links and links to pages, placed in the records' device space;
// links that would run something or open what a viewer should not are left out with a reason.

#include "extract/PageLinks.h"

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

TEST(PageLinks, OnlyWebMailAndFileTransferAddressesMayBeOpened) {
    const struct {
        const char* uri;
        bool openable;
    } cases[] = {
        {"https://example.org/a?b=c#d", true},
        {"HTTP://EXAMPLE.ORG", true},
        {"mailto:jane@example.org", true},
        {"ftp://ftp.example.org/file.txt", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"smb://server/share", false},
        {"example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"", false},
    };
    // The case's address goes into the failure message, since a bare true/false mismatch would not
    // tell which row failed.
    for (const auto& c : cases) EXPECT_EQ(isOpenableAddress(c.uri), c.openable) << c.uri;
    // Apart from its length this address is formed like the openable https ones, with plain
    // letters after the host. At 3020 characters it has to be refused for its length alone.
    EXPECT_FALSE(isOpenableAddress("https://example.org/" + std::string(3000, 'a')));
}

class PageLinksFile : public ::testing::Test {
protected:
    // Poppler reads the process-wide globalParams while it opens a document, so it must exist
    // before the first PDFDoc. The check leaves an instance set up by another suite in place.
    static void SetUpTestSuite() {
        if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    }
    // Writes the built file to the temporary folder, opens it and returns the links of one page.
    // `page` counts from 1, whereas the builder calls in these tests count pages from 0. The
    // checks are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    PageLinks read(const PdfBuilder& pdf, int page = 1) {
        const std::string path = temp.file("links.pdf");
        EXPECT_TRUE(pdf.writeTo(path));
        document_ = std::make_unique<PDFDoc>(std::make_unique<GooString>(path.c_str()));
        EXPECT_TRUE(document_->isOk());
        return readPageLinks(*document_, page);
    }
    // A link annotation over (x1 y1 x2 y2) in PDF user space doing `action`.
    static int addLink(PdfBuilder& pdf, const std::string& rect, const std::string& action) {
        // The returned object number is all the caller gets: the annotation belongs to a page only
        // once "<number> 0 R" stands in that page's /Annots.
        return pdf.addObject("<< /Type /Annot /Subtype /Link /Rect [" + rect + "] " + action + " >>");
    }
    TempFolder temp;

private:
    // Declared after temp and therefore destroyed before it, so the document is gone before its
    // folder object is.
    std::unique_ptr<PDFDoc> document_;
};

TEST_F(PageLinksFile, WebAndPageLinksAreKeptInDeviceSpaceAndTheOthersLeftOutWithTheirReason) {
    PdfBuilder pdf;
    pdf.addPage("", 200, 100);
    pdf.addPage("", 200, 100);
    std::string annots;
    // The order matters: the expected links and the expected reasons below follow the order of
    // these rows. Destinations count pages from 0, so [1 /Fit] is the second page, and [9 /Fit]
    // points past the two pages of this file.
    for (const auto& [rect, action] : std::initializer_list<std::pair<const char*, const char*>>{
             {"10 10 50 30", "/A << /S /URI /URI (https://example.org/) >>"},
             {"60 70 90 80", "/Dest [1 /Fit]"},
             {"0 0 5 5", "/A << /S /Launch /F (calc.exe) >>"},
             {"0 0 5 5", "/A << /S /JavaScript /JS (app.alert\\(1\\)) >>"},
             {"0 0 5 5", "/A << /S /URI /URI (file:///etc/passwd) >>"},
             {"0 0 5 5", "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>"},
             {"0 0 5 5", "/Dest [9 /Fit]"},
         })
        annots += std::to_string(addLink(pdf, rect, action)) + " 0 R ";
    pdf.setPageEntries(0, " /Annots [" + annots + "]");

    const PageLinks found = read(pdf);
    // ASSERT, because the lines below index both links.
    ASSERT_EQ(found.links.size(), 2u);
    const PageLink& web = found.links[0];
    EXPECT_EQ(web.kind, PageLink::Kind::kWeb);
    EXPECT_EQ(web.uri, "https://example.org/");
    EXPECT_DOUBLE_EQ(web.left, 10);
    EXPECT_DOUBLE_EQ(web.right, 50);
    // The page is 100 high, so the upper edge y = 30 becomes 100 - 30 = 70 and the lower edge y =
    // 10 becomes 90.
    EXPECT_DOUBLE_EQ(web.top, 70);  // y down from the page's top
    EXPECT_DOUBLE_EQ(web.bottom, 90);
    EXPECT_EQ(found.links[1].kind, PageLink::Kind::kPage);
    // Destination index 1 is reported as page 2, counted from 1.
    EXPECT_EQ(found.links[1].page, 2);
    EXPECT_EQ(found.leftOut, (std::vector<std::string>{"a link that runs a program", "a link that runs a script",
                                                       "a link to an address a viewer should not open",
                                                       "a link to another file", "a link to no page of the document"}));
}

TEST_F(PageLinksFile, ALinkOnATurnedPageIsTurnedWithIt) {
    // A page 200 wide and 100 high shown turned a quarter clockwise: 100 wide and 200 high.
    PdfBuilder pdf;
    pdf.addPage("", 200, 100);
    pdf.setRotate(0, 90);
    const int link = addLink(pdf, "10 10 50 30", "/A << /S /URI /URI (https://example.org/) >>");
    pdf.setPageEntries(0, " /Annots [" + std::to_string(link) + " 0 R]");
    const PageLinks found = read(pdf);
    ASSERT_EQ(found.links.size(), 1u);
    // The quarter turn brings the page's lower left corner to the top left, so user x runs down
    // and user y runs right. The rectangle's y range 10 to 30 becomes left and right, and its x
    // range 10 to 50 becomes top and bottom.
    EXPECT_DOUBLE_EQ(found.links[0].left, 10);
    EXPECT_DOUBLE_EQ(found.links[0].right, 30);
    EXPECT_DOUBLE_EQ(found.links[0].top, 10);
    EXPECT_DOUBLE_EQ(found.links[0].bottom, 50);
}

}  // namespace
}  // namespace tessaly
