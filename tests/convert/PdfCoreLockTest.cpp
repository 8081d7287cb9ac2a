// The window program probes files on its interface thread while the batch worker converts on
// another; both use the PDF core's process-wide state, which the conversion job replaces when it
// opens. Run under ThreadSanitizer, this test shows whether those uses are ordered.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "convert/ConversionJob.h"
#include "convert/DocumentProbe.h"
#include "foundation/KSString.h"
#include "foundation/KSTrace.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

std::string textPdf(int pages) {
    testing::PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    for (int i = 0; i < pages; ++i)
        builder.addPage("BT /F1 18 Tf 72 700 Td (Page " + std::to_string(i + 1) + " of a document) Tj ET");
    return builder.build();
}

TEST(PdfCoreLock, ProbesWhileAJobConvertsSeeConsistentDocuments) {
    KSSetTraceEnabled(false);
    testing::TempFolder temp;
    const std::string converted = temp.file("converted.pdf");
    const std::string probed = temp.file("probed.pdf");
    ASSERT_TRUE(platform::writeFile(converted, textPdf(12)));
    ASSERT_TRUE(platform::writeFile(probed, textPdf(3)));

    std::atomic<bool> done{false};
    std::string package;
    std::thread worker([&] {
        // Several jobs one after the other: each replaces the core's parameters when it opens and
        // drops them when it ends.
        for (int round = 0; round < 3; ++round) {
            ConversionJob job;
            ASSERT_GE(job.open(KSString(converted.c_str()), 12, KSString("/nonexistent/CMAP/cmapfile"),
                               KSString(temp.file("out").c_str()), KSString()),
                      0);
            for (int page = 1; page <= 12; ++page) {
                job.setPageNumber(page);
                job.setSlideNumber(page);
                job.renderPage();
                job.processPage();
                job.clearPage();
            }
            package = job.finish().c_str();
        }
        done = true;
    });
    int probes = 0;
    while (!done || probes == 0) {
        const ProbeResult probe = probeDocument(probed);
        EXPECT_TRUE(probe.opened);
        EXPECT_EQ(probe.pageCount, 3);
        int pages = 0;
        EXPECT_EQ(checkDocumentPassword(probed, "", pages), kCoreErrorNone);
        EXPECT_EQ(pages, 3);
        ++probes;
    }
    worker.join();
    EXPECT_FALSE(package.empty());
    EXPECT_TRUE(platform::fileExists(package));
}

}  // namespace
}  // namespace tessaly
