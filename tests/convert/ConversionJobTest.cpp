/*
 * Drives a conversion job as a caller does: open, then for each page set the page and slide
 * numbers, render and process, and last finish, which gives the path of the package. The tests
 * build their PDFs in a temporary folder and judge the job by its return values and by what lies
 * on disk afterwards, including files of the user that must stay as they were. Probing and
 * password checks run on the same kinds of input, because they use the same PDF core. Some tests
 * call qpdf, unzip and grep through the shell and need those tools installed.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "convert/ConversionJob.h"
#include "convert/DocumentProbe.h"
#include "convert/JobWorkspace.h"
#include "extract/PageWorkBudget.h"
#include "foundation/KSTrace.h"
#include "platform/FileSystem.h"
#include "platform/ImageFiles.h"
#include "platform/ImageSurface.h"
#include "tests/fixtures/FifoGuard.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

using testing::PdfBuilder;
using testing::TempFolder;

// Both passwords are put between single quotes in a shell command, so neither may contain a single
// quote.
constexpr const char* kUserPassword = "open sesame";
constexpr const char* kOwnerPassword = "owner-secret";

// Gives the bytes of a PDF whose pages each hold one line, "Page 1" to "Page N", so that a caller
// can write them whole or cut them short.
std::string textPdf(int pages) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    for (int i = 0; i < pages; ++i)
        builder.addPage("BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET");
    return builder.build();
}

class ConversionJobTest : public ::testing::Test {
protected:
    // The trace switch outlives a single test, so it is set to off on both sides of each one. If
    // plain.pdf cannot be written, the fatal failure here makes GoogleTest skip the test body.
    void SetUp() override {
        KSSetTraceEnabled(false);
        ASSERT_TRUE(platform::writeFile(temp.file("plain.pdf"), textPdf(3)));
    }
    // A test that stops at a failed ASSERT with the trace on would otherwise leave it on for the
    // next one.
    void TearDown() override { KSSetTraceEnabled(false); }

    // Encrypts plain.pdf with qpdf (AES-256); an empty user password gives an owner-only file.
    std::string encrypted(const std::string& name, const std::string& user) {
        const std::string out = temp.file(name);
        const std::string command = "qpdf --encrypt '" + user + "' '" + kOwnerPassword + "' 256 -- '" +
                                    temp.file("plain.pdf") + "' '" + out + "'";
        // This has to be an EXPECT, since the function returns a value; the command is printed so
        // that a failure can be repeated by hand.
        EXPECT_EQ(testing::runCommand(command), 0) << command;
        return out;
    }

    // Passes a page count of 3 whatever the PDF holds. A job that opens returns the count it was
    // given, and one that fails returns -1. The CMap path leads nowhere, and opening must succeed
    // all the same.
    int openJob(ConversionJob& job, const std::string& source, const std::string& password = "") {
        return job.open(KSString(source.c_str()), 3, KSString("/nonexistent/CMAP/cmapfile"),
                        KSString(temp.file("out").c_str()), KSString(password.c_str()));
    }

    TempFolder temp;
};

TEST_F(ConversionJobTest, OpensMakesFoldersAndRendersEachPage) {
    ConversionJob job;
    ASSERT_EQ(openJob(job, temp.file("plain.pdf")), 3);
    EXPECT_TRUE(job.isOpen());
    // The document folder is named after the PDF without its extension.
    EXPECT_STREQ(job.basePath().c_str(), temp.file("out/plain").c_str());
    // The job works in a private folder inside the document folder until its package is made.
    EXPECT_TRUE(platform::isDirectory(job.packageFolder().c_str()));
    EXPECT_TRUE(platform::isDirectory(job.imageFolder().c_str()));
    // The folder with the fixed name must not be there yet; finish is what brings the parts into
    // it, as the check of the slides below shows.
    EXPECT_FALSE(platform::isDirectory(temp.file("out/plain/~TessalyFiles")));
    for (int page = 1; page <= 3; ++page) {
        job.setPageNumber(page);
        job.setSlideNumber(page);
        EXPECT_TRUE(job.renderPage());
        EXPECT_TRUE(job.processPage());
    }
    EXPECT_EQ(job.slidesWritten(), 3);
    job.setPageNumber(4);  // outside the document
    EXPECT_FALSE(job.renderPage());

    // The text is copied in the same statement, so the test keeps no pointer into what finish
    // returned.
    const std::string pptx = job.finish().c_str();
    ASSERT_FALSE(pptx.empty());
    for (int slide = 1; slide <= 3; ++slide)
        EXPECT_TRUE(platform::fileExists(
            temp.file("out/plain/~TessalyFiles/ppt/slides/slide" + std::to_string(slide) + ".xml")));
    EXPECT_EQ(testing::validatePptx(pptx), "");
}

TEST_F(ConversionJobTest, BadInputFailsToOpenWritesNothingAndRendersNothing) {
    ASSERT_TRUE(platform::writeFile(temp.file("notes.pdf"), "PK\x03\x04 this is a zip, not a PDF"));
    const std::string good = textPdf(3);
    // A PDF keeps its cross-reference table and trailer at the end, so the first third of the file
    // has neither.
    ASSERT_TRUE(platform::writeFile(temp.file("truncated.pdf"), good.substr(0, good.size() / 3)));
    ASSERT_TRUE(platform::writeFile(temp.file("empty.pdf"), ""));
    const std::string locked = encrypted("locked.pdf", kUserPassword);

    struct Case {
        std::string path;
        std::string password;
    };
    // The encrypted file comes twice, without a password and with a wrong one; both must fail like
    // a damaged file.
    const Case cases[] = {
        {temp.file("missing.pdf"), ""},
        {temp.file("notes.pdf"), ""},
        {temp.file("truncated.pdf"), ""},
        {temp.file("empty.pdf"), ""},
        {locked, ""},
        {locked, "wrong"},
    };
    for (const auto& c : cases) {
        ConversionJob job;
        EXPECT_EQ(openJob(job, c.path, c.password), -1) << c.path;
        EXPECT_FALSE(job.isOpen());
        // Page calls on a job that did not open must return false and write nothing, so a caller
        // that missed the -1 gets no slide.
        job.setPageNumber(1);
        EXPECT_FALSE(job.renderPage()) << c.path;
        EXPECT_FALSE(job.processPage()) << c.path;
        EXPECT_EQ(job.slidesWritten(), 0);
        // The cases share one output folder, so its absence after each case shows that none so far
        // has written there.
        EXPECT_FALSE(platform::isDirectory(temp.file("out"))) << c.path;
    }
}

TEST_F(ConversionJobTest, OnlyAPlainFileIsHandedToThePdfCore) {
    // Opening a pipe for reading waits until something writes to it, and /dev/zero has no end.
    // Each path must therefore be refused for its file type before anything reads its content.
    testing::FifoGuard pipe(temp.file("pipe.pdf"));
    ASSERT_TRUE(pipe.created());
    ASSERT_TRUE(platform::makeDirectories(temp.file("folder.pdf")));
    ASSERT_EQ(::symlink("/dev/zero", temp.file("zero.pdf").c_str()), 0);
    for (const char* name : {"pipe.pdf", "folder.pdf", "zero.pdf"}) {
        const std::string path = temp.file(name);
        ConversionJob job;
        EXPECT_EQ(openJob(job, path), -1) << name;
        EXPECT_EQ(job.openFailure(), JobOpenFailure::NotPlainFile) << name;
        const ProbeResult probe = probeDocument(path);
        EXPECT_FALSE(probe.opened) << name;
        EXPECT_EQ(probe.errorCode, kCoreErrorOpenFile) << name;
        // No document has -7 pages, so finding it unchanged shows that a failed check leaves the
        // caller's count alone.
        int pageCount = -7;
        EXPECT_EQ(checkDocumentPassword(path, "", pageCount), kCoreErrorOpenFile) << name;
        EXPECT_EQ(pageCount, -7) << name;
    }
    // Checked after the job, the probe and the password check have all met the pipe, so it speaks
    // for the three of them.
    EXPECT_FALSE(pipe.releasedAReader());
    EXPECT_FALSE(platform::isDirectory(temp.file("out")));
}

TEST_F(ConversionJobTest, AWorkingFolderThatIsALinkRefusesTheJobAndKeepsTheLinkedFiles) {
    ASSERT_TRUE(platform::makeDirectories(temp.file("user")));
    ASSERT_TRUE(platform::writeFile(temp.file("user/precious.txt"), "user data"));
    ASSERT_TRUE(platform::makeDirectories(temp.file("out/plain")));
    // The link sits where finish would put the package's parts, so following it would mean writing
    // into, or clearing, the user's folder.
    ASSERT_EQ(::symlink(temp.file("user").c_str(), temp.file("out/plain/~TessalyFiles").c_str()), 0);

    ConversionJob job;
    EXPECT_EQ(openJob(job, temp.file("plain.pdf")), -1);
    EXPECT_EQ(job.openFailure(), JobOpenFailure::LinkedFolder);
    // The job reports the path of the link itself and not the folder it leads to, so the user can
    // be told what to remove.
    EXPECT_EQ(job.linkedFolder(), temp.file("out/plain/~TessalyFiles"));
    EXPECT_FALSE(job.isOpen());
    std::string contents;
    ASSERT_TRUE(platform::readFile(temp.file("user/precious.txt"), contents));
    EXPECT_EQ(contents, "user data");
    // Every Office package has a part of this name, so finding it here would mean that the job
    // wrote through the link.
    EXPECT_FALSE(platform::fileExists(temp.file("user/[Content_Types].xml")));
    // The link stays as well: the job refuses to run rather than replace it.
    EXPECT_TRUE(platform::isSymbolicLink(temp.file("out/plain/~TessalyFiles")));
}

TEST_F(ConversionJobTest, OpensEncryptedDocumentsWithTheirPassword) {
    const std::string locked = encrypted("locked.pdf", kUserPassword);
    // Either password opens the file. Each round has its own job, which is destroyed before the
    // next one opens the same document folder.
    for (const char* password : {kUserPassword, kOwnerPassword}) {
        ConversionJob job;
        EXPECT_EQ(openJob(job, locked, password), 3) << password;
        job.setPageNumber(2);
        EXPECT_TRUE(job.renderPage());
    }
}

TEST_F(ConversionJobTest, FinishDeliversAValidPackageAndNeverReplacesAnEarlierOne) {
    std::string first, second;
    for (std::string* result : {&first, &second}) {
        ConversionJob job;  // an empty page list still makes a package without slides
        // With a page count of 0 a successful open returns 0, so callers must test for -1 and not
        // for zero. The output path ends in a slash here, and the package must still land in
        // out/plain.
        ASSERT_EQ(job.open(KSString(temp.file("plain.pdf").c_str()), 0, KSString(""),
                           KSString(temp.file("out/").c_str()), KSString()),
                  0);
        *result = job.finish().c_str();
    }
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Both jobs convert the same PDF one right after the other, so only a different name keeps the
    // first package from being replaced.
    EXPECT_NE(first, second);
    const std::string stem = temp.file("out/plain/plain_");
    // rfind with position 0 matches at the start of the string alone, which makes this a test for
    // the prefix.
    ASSERT_EQ(first.rfind(stem, 0), 0u) << first;
    const std::string stamp = first.substr(stem.size());
    // Only the length is compared: 14 characters of stamp and 5 of ".pptx" make 19.
    EXPECT_EQ(stamp.size(), std::string("20240105093012.pptx").size()) << first;
    EXPECT_TRUE(platform::fileExists(first));
    EXPECT_TRUE(platform::fileExists(second));
    EXPECT_FALSE(platform::fileExists(temp.file("out/plain/ziptest.zip")));
    EXPECT_EQ(testing::validatePptx(first), "");
}

TEST_F(ConversionJobTest, StalePartsOfAnEarlierRunAreNotPackagedAgain) {
    ASSERT_TRUE(platform::makeDirectories(temp.file("out/plain/~TessalyFiles/ppt/slides")));
    ASSERT_TRUE(platform::writeFile(temp.file("out/plain/~TessalyFiles/ppt/slides/slide9.xml"), "<stale/>"));
    ConversionJob job;
    ASSERT_EQ(openJob(job, temp.file("plain.pdf")), 3);
    const std::string package = job.finish().c_str();
    ASSERT_FALSE(package.empty());
    // The status of a pipeline is that of its last command, and grep -q gives 1 when nothing
    // matches, so 1 means that slide9 is not in the package.
    EXPECT_EQ(testing::runCommand("unzip -l '" + package + "' | grep -q slide9"), 1);
    // The old folder is replaced and not merged into: its slide is gone while the new
    // presentation.xml is there.
    EXPECT_FALSE(platform::fileExists(temp.file("out/plain/~TessalyFiles/ppt/slides/slide9.xml")));
    EXPECT_TRUE(platform::fileExists(temp.file("out/plain/~TessalyFiles/ppt/presentation.xml")));
}

// A link planted where the job will write a picture (an archive unpacked beside the PDF is enough)
// must not let the PDF's bytes overwrite the file it points at.
TEST_F(ConversionJobTest, ALinkPlantedBelowTheWorkingFoldersIsNeverWrittenThrough) {
    const auto bytesOf = [](const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(platform::readFile(path, bytes)) << path;
        return bytes;
    };
    const platform::ImageSurface source(platform::PixelFormat::Rgb24, 16, 8);
    const std::string jpegPath = temp.file("source.jpg");
    ASSERT_TRUE(platform::saveJpeg(source, jpegPath, 90));
    PdfBuilder builder;
    // The JPEG goes into the PDF unchanged under DCTDecode, so the picture the job writes can be
    // compared with the source byte for byte.
    builder.addImage("Photo", 16, 8, 8, "/DeviceRGB", bytesOf(jpegPath), "/Filter /DCTDecode");
    builder.addPage("q 160 0 0 80 10 10 cm /Photo Do Q");
    ASSERT_TRUE(builder.writeTo(temp.file("photo.pdf")));
    ASSERT_TRUE(platform::writeFile(temp.file("notes.txt"), "the user's notes"));
    ASSERT_TRUE(platform::makeDirectories(temp.file("out/photo/PdfImages/Page1")));
    // The link has the exact name the job gives to the first picture of page 1. If that naming
    // changes, this path must change with it, or the link is no longer in the way.
    ASSERT_EQ(::symlink(temp.file("notes.txt").c_str(), temp.file("out/photo/PdfImages/Page1/page1-Image-000.jpg").c_str()),
              0);

    ConversionJob job;
    ASSERT_EQ(job.open(KSString(temp.file("photo.pdf").c_str()), 1, KSString(""), KSString(temp.file("out").c_str()),
                       KSString()),
              1);
    job.setPageNumber(1);
    job.setSlideNumber(1);
    ASSERT_TRUE(job.renderPage());
    ASSERT_TRUE(job.processPage());
    job.clearPage();
    const std::string package = job.finish().c_str();
    ASSERT_FALSE(package.empty());

    std::string notes;
    ASSERT_TRUE(platform::readFile(temp.file("notes.txt"), notes));
    EXPECT_EQ(notes, "the user's notes");
    // The link must have given way to a real file that holds the picture, while the notes it
    // pointed at are untouched.
    EXPECT_FALSE(platform::isSymbolicLink(temp.file("out/photo/PdfImages/Page1/page1-Image-000.jpg")));
    EXPECT_EQ(bytesOf(temp.file("out/photo/PdfImages/Page1/page1-Image-000.jpg")), bytesOf(jpegPath));
    EXPECT_EQ(testing::validatePptx(package), "");
}

// A job waiting for another conversion of its document folder must not hold the PDF core's lock
// meanwhile: the window probes added files under that lock and may wait for only a page.
TEST_F(ConversionJobTest, WaitingForTheDocumentFolderKeepsTheCoreFreeForProbes) {
    // Holds the same document folder the job will ask for. It lives on the heap so that reset can
    // release it at a chosen moment in the middle of the test.
    auto holder = std::make_unique<JobWorkspace>();
    ASSERT_TRUE(holder->open(computeJobFolders(temp.file("plain.pdf"), temp.file("out"))));
    std::thread waiting([this] {
        ConversionJob job;
        EXPECT_EQ(openJob(job, temp.file("plain.pdf")), 3);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the job is waiting by now
    // launch::async gives the probe a thread of its own; a deferred call would not start until get
    // and would never be ready in time.
    auto probe = std::async(std::launch::async, [this] { return probeDocument(temp.file("plain.pdf")).opened; });
    // Ten seconds is far more than a probe of three pages needs, so running out of time means that
    // it was blocked.
    const bool probedWhileWaiting = probe.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    holder.reset();  // lets the job go on in any case, so that a failure cannot hang the suite
    waiting.join();
    // The result is checked only after the join. A fatal assertion earlier would leave the test
    // with a joinable thread, whose destructor ends the whole program.
    EXPECT_TRUE(probedWhileWaiting);
    EXPECT_TRUE(probe.get());
}

TEST_F(ConversionJobTest, ANameThatGivesNoPackageIsRefusedBeforeAnyPage) {
    // Without ".pdf" this name is "..", which as a document folder would be the parent of the
    // output folder. The PDF itself is sound, so the name alone causes the refusal.
    ASSERT_TRUE(platform::writeFile(temp.file("...pdf"), textPdf(1)));
    ConversionJob job;
    EXPECT_EQ(openJob(job, temp.file("...pdf")), -1);
    EXPECT_EQ(job.openFailure(), JobOpenFailure::BadName);
    EXPECT_NE(job.openProblem().find("no folder name"), std::string::npos) << job.openProblem();
    EXPECT_FALSE(platform::isDirectory(temp.file("out")));
}

TEST_F(ConversionJobTest, ObjectsBeyondTheImageLimitsAreLeftOutReportedAndTraced) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addOversizedImageMask("Big");
    builder.addPage("BT /F1 24 Tf 72 700 Td (Plain) Tj ET");
    // The mask is drawn twice on this page, and each drawing must give a reason of its own.
    builder.addPage("BT /F1 24 Tf 72 700 Td (Huge) Tj ET q 50 0 0 50 10 10 cm /Big Do Q q 9 0 0 9 99 9 cm /Big Do Q");
    builder.addPage("BT /F1 24 Tf 72 700 Td (Plain again) Tj ET");
    ASSERT_TRUE(builder.writeTo(temp.file("huge.pdf")));

    ConversionJob job;
    ASSERT_EQ(openJob(job, temp.file("huge.pdf")), 3);
    std::string trace;
    for (int page = 1; page <= 3; ++page) {
        job.setPageNumber(page);
        job.setSlideNumber(page);
        // The trace is on only while the page renders, which is when the lines about left-out
        // objects are written.
        KSSetTraceEnabled(true);
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(job.renderPage());
        trace += ::testing::internal::GetCapturedStderr();
        KSSetTraceEnabled(false);
        EXPECT_TRUE(job.processPage());
        job.clearPage();
    }
    // Only pages that lost something have an entry, so three pages give one entry, for page 2,
    // with two reasons.
    ASSERT_EQ(job.leftOut().size(), 1u);
    EXPECT_EQ(job.leftOut()[0].pageNumber, 2);
    ASSERT_EQ(job.leftOut()[0].reasons.size(), 2u);
    EXPECT_EQ(job.objectsLeftOut(), 2);
    EXPECT_NE(trace.find("page 2: left out image mask: 100000 x 100000 pixels"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("page 1: left out"), std::string::npos);
    // Page 2 still counts as a slide, since its text was kept.
    EXPECT_EQ(job.slidesWritten(), 3);
    const std::string pptx = job.finish().c_str();
    ASSERT_FALSE(pptx.empty());
    EXPECT_EQ(testing::validatePptx(pptx), "");
}

// Pages past the work limits of a page: the rest of each is left out, with its reason for each
// display pass, and the document goes on with the next page. A string of 5 MB costs little memory:
// without the limit its text, shaped for the slide, took over 300 MB.
TEST_F(ConversionJobTest, PagesPastTheWorkLimitsAreCutShortAndTheDocumentGoesOn) {
    // getrusage reports ru_maxrss in KiB on Linux, so this is 128 MiB.
    constexpr long kMemoryLimitKiB = 128 * 1024;
    // More operators than a page may run, in q Q pairs: 2.4 million, of which the abort check
    // counts ten in eleven.
    std::string operators;
    // With the limit at 2,000,000 this makes 1,200,000 pairs. Ten in eleven of their 2,400,000
    // operators are about 2,180,000, still past the limit; a factor of 5 / 10 would stay below it.
    for (long long i = 0; i < kMaxContentOperators * 6 / 10; ++i) operators += "q Q ";
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    // 5 << 20 is 5,242,880 characters in a single string, so the limit of 200,000 has to take
    // effect inside one operator.
    builder.addPage("BT /F1 10 Tf 72 700 Td (" + std::string(5 << 20, 'A') + ") Tj ET");
    // "Before" comes ahead of the long run and must be kept; "After" and the rectangle come behind
    // it and must both be missing.
    builder.addPage("BT /F1 24 Tf 72 700 Td (Before) Tj ET " + operators +
                    "BT /F1 24 Tf 72 600 Td (After) Tj ET 0 0 1 rg 100 100 50 50 re f");
    builder.addPage("BT /F1 24 Tf 72 700 Td (Plain) Tj ET");
    ASSERT_TRUE(builder.writeTo(temp.file("busy.pdf")));
    operators.clear();

    ConversionJob job;
    ASSERT_EQ(openJob(job, temp.file("busy.pdf")), 3);
    rusage before{};
    // ru_maxrss is the peak of the process so far, so the difference taken after page 1 is how far
    // that page raised it.
    getrusage(RUSAGE_SELF, &before);
    for (int page = 1; page <= 3; ++page) {
        job.setPageNumber(page);
        job.setSlideNumber(page);
        EXPECT_TRUE(job.renderPage());
        EXPECT_TRUE(job.processPage());
        job.clearPage();
        if (page == 1) {
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            EXPECT_LT(after.ru_maxrss - before.ru_maxrss, kMemoryLimitKiB);
        }
    }
    ASSERT_EQ(job.leftOut().size(), 2u);
    EXPECT_EQ(job.leftOut()[0].pageNumber, 1);
    // One reason only: the text limit ends the text of the page but not its graphics, whereas the
    // operator limit on page 2 stops both.
    EXPECT_EQ(job.leftOut()[0].reasons,
              std::vector<std::string>{"the rest of the page's text: more than 200,000 text characters"});
    EXPECT_EQ(job.leftOut()[1].pageNumber, 2);
    EXPECT_EQ(job.leftOut()[1].reasons,
              (std::vector<std::string>{"the rest of the page's text: more than 2,000,000 content operators",
                                        "the rest of the page's graphics: more than 2,000,000 content operators"}));
    // Pages that were cut short keep their entry, so the index is still the slide number minus 1.
    ASSERT_EQ(job.slideContents().size(), 3u);
    EXPECT_EQ(job.slideContents()[1].textBoxes, 1);  // "Before" alone
    EXPECT_EQ(job.slideContents()[1].freeforms, 0);
    // The limits count for each page anew: page 3 loses nothing after two pages that ran past
    // them.
    EXPECT_TRUE(job.slideContents()[2].leftOut.empty());
    EXPECT_EQ(job.slideContents()[2].textBoxes, 1);
    const std::string pptx = job.finish().c_str();
    ASSERT_FALSE(pptx.empty());
    EXPECT_EQ(testing::validatePptx(pptx), "");
}

// Page geometry is clamped to what the format can hold: however large the page, the package is
// valid and its slide as large as the format allows (the sanitizer build also checks that no
// conversion on the way overflows).
TEST_F(ConversionJobTest, PagesOfAnySizeGiveAValidPackageWithTheLargestSlide) {
    // 51206400 EMU are 56 inches at 914400 EMU an inch.
    constexpr const char* kLargestSlide = "<p:sldSz cx=\"51206400\" cy=\"51206400\"";
    // 1e9 points fit in 32 bits but not once multiplied by 12700 EMU a point; 1e20 points do not
    // fit even in 64 bits.
    for (const double side : {1e9, 1e20}) {
        SCOPED_TRACE(side);
        PdfBuilder builder;
        builder.addFont("F1", "Helvetica");
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end.
        builder.addImage("Im", 2, 2, 8, "/DeviceGray", std::string("\x00\xff\xff\x00", 4));
        char half[64];
        std::snprintf(half, sizeof half, "%.0f", side / 2);  // a PDF number has no exponent
        const std::string page = half;
        // Text, a rectangle, a line, a clipped picture and a picture half as wide as the page each
        // take a coordinate or size through the clamping, at the scale of the page or close to its
        // origin.
        builder.addPage(
            "BT /F1 24 Tf 72 700 Td (Top) Tj 0 -30 Td (Next line) Tj ET "
            "BT /F1 12 Tf 400 " +
                page +
                " Td (Middle) Tj ET "
                "q 0 0 1 rg 100 100 " +
                page + " 500 re f 1 0 0 RG 0 0 m " + page + " " + page +
                " l S Q "
                "q 10 10 200 200 re W n 100 0 0 100 50 50 cm /Im Do Q "
                "q " +
                page + " 0 0 " + page + " 0 0 cm /Im Do Q",
            side, side);
        // The names become page9 and page20, so each size has its own document folder.
        const std::string name = "page" + std::to_string(static_cast<int>(std::log10(side)));
        ASSERT_TRUE(builder.writeTo(temp.file(name + ".pdf")));
        ConversionJob job;
        // The 3 is the count openJob passes in; this PDF has a single page, and only that one is
        // converted.
        ASSERT_EQ(openJob(job, temp.file(name + ".pdf")), 3);
        job.setPageNumber(1);
        job.setSlideNumber(1);
        ASSERT_TRUE(job.renderPage());
        ASSERT_TRUE(job.processPage());
        const std::string pptx = job.finish().c_str();
        ASSERT_FALSE(pptx.empty());
        EXPECT_EQ(testing::validatePptx(pptx), "");
        std::string presentation;
        // finish has to come first, since it is what puts presentation.xml in this folder.
        ASSERT_TRUE(platform::readFile(temp.file("out/" + name + "/~TessalyFiles/ppt/presentation.xml"), presentation));
        EXPECT_NE(presentation.find(kLargestSlide), std::string::npos);
    }
}

TEST_F(ConversionJobTest, ProbeReportsEncryptionAndPageCount) {
    const ProbeResult plain = probeDocument(temp.file("plain.pdf"));
    EXPECT_TRUE(plain.opened);
    EXPECT_FALSE(plain.encrypted);
    EXPECT_EQ(plain.pageCount, 3);

    const ProbeResult locked = probeDocument(encrypted("locked.pdf", kUserPassword));
    // "opened" is true although no password was given, so callers must look at "encrypted" as well
    // before they treat the file as ready to convert.
    EXPECT_TRUE(locked.opened);
    EXPECT_TRUE(locked.encrypted);

    // Only an owner password: it opens without one, yet still counts as encrypted.
    const ProbeResult ownerOnly = probeDocument(encrypted("owner-only.pdf", ""));
    EXPECT_TRUE(ownerOnly.opened);
    EXPECT_TRUE(ownerOnly.encrypted);

    ASSERT_TRUE(platform::writeFile(temp.file("text.pdf"), "just text"));
    const ProbeResult bad = probeDocument(temp.file("text.pdf"));
    EXPECT_FALSE(bad.opened);
    EXPECT_FALSE(probeDocument(temp.file("missing.pdf")).opened);
}

TEST_F(ConversionJobTest, PasswordCheckGivesPageCountOrTheEncryptedError) {
    const std::string locked = encrypted("locked.pdf", kUserPassword);
    int pageCount = -7;
    EXPECT_EQ(checkDocumentPassword(locked, "wrong", pageCount), kCoreErrorEncrypted);
    // The count is written only on success; a wrong password leaves it as it was.
    EXPECT_EQ(pageCount, -7);
    EXPECT_EQ(checkDocumentPassword(locked, kUserPassword, pageCount), kCoreErrorNone);
    EXPECT_EQ(pageCount, 3);
    // Set back so that the 3 from the user password cannot pass for the owner password's result.
    pageCount = -7;
    EXPECT_EQ(checkDocumentPassword(locked, kOwnerPassword, pageCount), kCoreErrorNone);
    EXPECT_EQ(pageCount, 3);
    const int missing = checkDocumentPassword(temp.file("missing.pdf"), "x", pageCount);
    // A missing file gives neither success nor the encrypted error, so a caller does not ask for
    // another password when the file cannot be read.
    EXPECT_NE(missing, kCoreErrorNone);
    EXPECT_NE(missing, kCoreErrorEncrypted);
}

}  // namespace
}  // namespace tessaly
