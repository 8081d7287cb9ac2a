#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "convert/BatchWorker.h"
#include "convert/JobWorkspace.h"
#include "foundation/KSTrace.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/ScannedPdf.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

using testing::PdfBuilder;
using testing::TempFolder;

std::string textPdf(int pages) {
    PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    for (int i = 0; i < pages; ++i)
        builder.addPage("BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) + ") Tj ET");
    return builder.build();
}

struct TestRow {
    BatchRowInput input;
    std::string status = "Ready!";
    std::string indicator;
    std::string convertedPath;
};

const char* statusText(BatchRowStatus status) {
    switch (status) {
        case BatchRowStatus::Converting: return "Converting";
        case BatchRowStatus::Success: return "Success!";
        case BatchRowStatus::Ready: return "Ready!";
        case BatchRowStatus::Failed: return "Failed!";
    }
    return "";
}

// A list of rows with the host's stop flags. `onIndicator` runs after each indicator write, when a
// page is about to be converted: tests request stops or remove rows from there, as the user would
// while that page converts.
class TestHost : public BatchHost {
public:
    std::vector<TestRow> rows;
    bool exit = false;
    bool cancel = false;
    std::vector<int> removedIds;
    std::vector<std::string> announced;
    std::vector<std::string> logLines;
    std::vector<int> startedIds;
    std::function<void(int taskId, const std::string& indicator)> onIndicator;

    std::map<int, std::string> passwords;  // by task id

    std::vector<int> taskIds() override {
        std::vector<int> ids;
        for (const TestRow& row : rows) ids.push_back(row.input.taskId);
        return ids;
    }
    std::optional<BatchRowInput> readTask(int taskId) override {
        if (TestRow* row = find(taskId)) return row->input;
        return std::nullopt;
    }
    std::string password(int taskId) override { return passwords.count(taskId) ? passwords[taskId] : std::string(); }
    void setStatus(int taskId, BatchRowStatus status) override {
        if (TestRow* row = find(taskId)) row->status = statusText(status);
    }
    void setIndicator(int taskId, const std::string& indicator) override {
        if (TestRow* row = find(taskId)) row->indicator = indicator;
        if (onIndicator) onIndicator(taskId, indicator);
    }
    void setConvertedPath(int taskId, const std::string& path) override {
        if (TestRow* row = find(taskId)) row->convertedPath = path;
    }
    void rowStarted(int taskId) override { startedIds.push_back(taskId); }
    void announceConverted(const std::string& path) override { announced.push_back(path); }
    void log(const std::string& message) override { logLines.push_back(message); }
    bool exitRequested() override { return exit; }
    bool cancelRequested() override { return cancel; }
    bool takeRemovedTask(int taskId) override {
        for (auto it = removedIds.begin(); it != removedIds.end(); ++it) {
            if (*it == taskId) {
                removedIds.erase(it);
                return true;
            }
        }
        return false;
    }

    // Removes the row as the list does while it converts.
    void removeRow(int taskId) {
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            if (it->input.taskId == taskId) {
                rows.erase(it);
                removedIds.push_back(taskId);
                return;
            }
        }
    }
    TestRow* find(int taskId) {
        for (TestRow& row : rows)
            if (row.input.taskId == taskId) return &row;
        return nullptr;
    }
    bool logMentions(const std::string& text) const {
        for (const std::string& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

class BatchWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { KSSetTraceEnabled(false); }
    void TearDown() override { KSSetTraceEnabled(false); }

    // Writes a PDF of `pages` pages and lists it as a row.
    void addRow(const std::string& name, int pages, const std::string& range = "All Pages") {
        const std::string path = temp.file(name + ".pdf");
        ASSERT_TRUE(platform::writeFile(path, textPdf(pages)));
        host.rows.push_back({{path, pages, range, nextTaskId++}, "Ready!", "", ""});
    }

    BatchEnd runBatch(const OcrSettings& ocr = {}) {
        BatchWorker worker(host, {"/nonexistent/CMAP/cmapfile", temp.file("out/"), ocr});
        return worker.run();
    }

    // Every .pptx below the output folder.
    std::vector<std::string> packagesWritten() {
        const std::string list = temp.file("packages.txt");
        testing::runCommand("find '" + temp.file("out") + "' -name '*.pptx' > '" + list + "' 2>/dev/null");
        std::ifstream in(list);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);) found.push_back(line);
        return found;
    }

    int slideCount(const std::string& package) {
        const std::string count = temp.file("slides.txt");
        testing::runCommand("unzip -Z1 '" + package + "' | grep -c '^ppt/slides/slide[0-9]*\\.xml$' > '" + count + "'");
        std::ifstream in(count);
        int slides = -1;
        in >> slides;
        return slides;
    }

    std::string slideXml(const std::string& package, int slide) {
        const std::string xml = temp.file("slide.xml");
        testing::runCommand("unzip -p '" + package + "' ppt/slides/slide" + std::to_string(slide) + ".xml > '" + xml +
                            "'");
        std::string text;
        EXPECT_TRUE(platform::readFile(xml, text));
        return text;
    }

    TempFolder temp;
    TestHost host;
    int nextTaskId = 1;
};

TEST_F(BatchWorkerTest, ConvertsEachRowAndSkipsARejectedRange) {
    addRow("first", 2);
    addRow("second", 3, "Error Page!");
    addRow("third", 3, "2-3");

    EXPECT_EQ(runBatch(), BatchEnd::Completed);

    EXPECT_EQ(host.startedIds, (std::vector<int>{1, 3}));
    for (int index : {0, 2}) {
        const TestRow& row = host.rows[static_cast<size_t>(index)];
        EXPECT_EQ(row.status, "Success!") << index;
        ASSERT_TRUE(platform::fileExists(row.convertedPath)) << row.convertedPath;
        EXPECT_EQ(testing::validatePptx(row.convertedPath), "") << row.convertedPath;
    }
    EXPECT_EQ(host.rows[0].indicator, "2/2");
    EXPECT_EQ(host.rows[2].indicator, "3/3");
    EXPECT_EQ(slideCount(host.rows[0].convertedPath), 2);
    EXPECT_EQ(slideCount(host.rows[2].convertedPath), 2);
    // The rejected row is left exactly as it was.
    EXPECT_EQ(host.rows[1].status, "Ready!");
    EXPECT_EQ(host.rows[1].indicator, "");
    EXPECT_EQ(host.rows[1].convertedPath, "");
    EXPECT_EQ(host.announced, (std::vector<std::string>{host.rows[0].convertedPath, host.rows[2].convertedPath}));
}

TEST_F(BatchWorkerTest, CancelOnPageFiveOfTenWritesNoPackage) {
    addRow("long", 10);
    addRow("next", 2);
    host.onIndicator = [this](int, const std::string& indicator) {
        if (indicator == "5/10") host.cancel = true;
    };

    EXPECT_EQ(runBatch(), BatchEnd::Cancelled);

    EXPECT_EQ(host.rows[0].status, "Ready!");
    EXPECT_EQ(host.rows[0].indicator, "5/10");  // page 5 was completed, page 6 never began
    EXPECT_EQ(host.rows[0].convertedPath, "");
    EXPECT_TRUE(packagesWritten().empty());
    EXPECT_TRUE(host.announced.empty());
    // Nothing of the cancelled conversion is left (not even its folder); the next row was never started.
    EXPECT_FALSE(platform::isDirectory(temp.file("out/long")));
    EXPECT_EQ(host.rows[1].status, "Ready!");
    EXPECT_EQ(host.startedIds, (std::vector<int>{1}));
}

TEST_F(BatchWorkerTest, ExitOnPageFiveOfTenWritesThePagesDone) {
    addRow("long", 10);
    addRow("next", 2);
    host.onIndicator = [this](int, const std::string& indicator) {
        if (indicator == "5/10") host.exit = true;
    };

    EXPECT_EQ(runBatch(), BatchEnd::Exited);

    const std::vector<std::string> packages = packagesWritten();
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(testing::validatePptx(packages[0]), "");
    EXPECT_EQ(slideCount(packages[0]), 5);
    EXPECT_EQ(host.rows[1].status, "Ready!");
    EXPECT_EQ(host.startedIds, (std::vector<int>{1}));
}

// The converting row is removed while one of its pages converts: its package with the pages done
// is still written and announced, and the rows that moved up are converted into their own rows.
TEST_F(BatchWorkerTest, RemovedConvertingRowIsFinishedAndAnnounced) {
    struct Case {
        const char* removeAt;  // indicator shown when the row is removed
        int slides;            // pages done by then
    };
    for (const Case& c : {Case{"3/6", 3}, Case{"6/6", 6}}) {
        SCOPED_TRACE(c.removeAt);
        host = TestHost{};
        nextTaskId = 1;
        addRow("removed", 6);
        addRow("moved_up", 2);
        addRow("last", 2);
        std::vector<std::string> writesAfterRemoval;
        bool removed = false;
        host.onIndicator = [&](int taskId, const std::string& indicator) {
            if (removed && taskId == 1) writesAfterRemoval.push_back(indicator);
            if (taskId == 1 && indicator == c.removeAt) {
                host.removeRow(1);
                removed = true;
            }
        };

        EXPECT_EQ(runBatch(), BatchEnd::Completed);

        EXPECT_TRUE(writesAfterRemoval.empty());
        ASSERT_EQ(host.rows.size(), 2u);
        ASSERT_EQ(host.announced.size(), 3u);
        const std::string& removedPackage = host.announced[0];
        EXPECT_NE(removedPackage.find("removed_"), std::string::npos) << removedPackage;
        EXPECT_EQ(slideCount(removedPackage), c.slides);
        EXPECT_TRUE(host.logMentions(removedPackage));
        for (const TestRow& row : host.rows) {
            EXPECT_EQ(row.status, "Success!") << row.input.sourcePath;
            EXPECT_EQ(row.indicator, "2/2") << row.input.sourcePath;
            EXPECT_NE(row.convertedPath, removedPackage);
            EXPECT_EQ(testing::validatePptx(row.convertedPath), "") << row.convertedPath;
        }
        EXPECT_TRUE(host.removedIds.empty());
        testing::runCommand("rm -rf '" + temp.file("out") + "'");
    }
}

// While the first row converts the user removes the second (waiting) row and edits the third's
// page range: exactly the first and third rows are converted, each with its own options, and rows
// added meanwhile wait for the next batch.
TEST_F(BatchWorkerTest, RowsRemovedOrEditedBeforeTheirTurnAffectOnlyThemselves) {
    addRow("first", 3, "1-2");
    addRow("waiting", 4);
    addRow("third", 5);
    host.onIndicator = [this](int taskId, const std::string& indicator) {
        if (taskId != 1 || indicator != "1/3") return;
        host.rows.erase(host.rows.begin() + 1);  // removed while waiting: no removal record
        host.find(3)->input.pageRange = "4-5";   // edited before its turn
        addRow("added", 2);                      // listed after the batch began
    };

    EXPECT_EQ(runBatch(), BatchEnd::Completed);

    EXPECT_EQ(host.startedIds, (std::vector<int>{1, 3}));
    ASSERT_EQ(host.announced.size(), 2u);
    EXPECT_EQ(slideCount(host.find(1)->convertedPath), 2);
    EXPECT_EQ(slideCount(host.find(3)->convertedPath), 2);
    EXPECT_NE(host.find(3)->convertedPath.find("third_"), std::string::npos);
    EXPECT_EQ(host.find(4)->status, "Ready!");
}

// The password reaches the job but never the trace, even with the trace on.
TEST_F(BatchWorkerTest, PasswordNeverReachesTheTrace) {
    addRow("plain", 1);
    host.passwords[1] = "s3cr3t-caf\u00e9";
    KSSetTraceEnabled(true);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runBatch(), BatchEnd::Completed);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    KSSetTraceEnabled(false);
    EXPECT_EQ(host.rows[0].status, "Success!");
    EXPECT_EQ(trace.find("s3cr3t"), std::string::npos);
    EXPECT_NE(trace.find("KSString ~KSString(<secret>)"), std::string::npos);
}

TEST_F(BatchWorkerTest, DocumentThatFailsToOpenIsMarkedFailed) {
    const std::string broken = temp.file("broken.pdf");
    ASSERT_TRUE(platform::writeFile(broken, "%PDF-1.4\nthis is no document\n"));
    host.rows.push_back({{broken, 3, "All Pages", nextTaskId++}, "Ready!", "", ""});
    // A working folder that is a link to a folder of the user's.
    addRow("linked", 2);
    ASSERT_TRUE(platform::makeDirectories(temp.file("out/linked")));
    ASSERT_TRUE(platform::makeDirectories(temp.file("user")));
    ASSERT_EQ(::symlink(temp.file("user").c_str(), temp.file("out/linked/PdfImages").c_str()), 0);
    addRow("good", 2);

    EXPECT_EQ(runBatch(), BatchEnd::Completed);

    EXPECT_EQ(host.rows[0].status, "Failed!");
    EXPECT_EQ(host.rows[0].convertedPath, "");
    EXPECT_TRUE(host.logMentions(broken));
    EXPECT_EQ(host.rows[1].status, "Failed!");
    EXPECT_TRUE(host.logMentions("the working folder " + temp.file("out/linked/PdfImages") + " is a symbolic link"));
    EXPECT_TRUE(platform::isSymbolicLink(temp.file("out/linked/PdfImages")));
    EXPECT_EQ(host.rows[2].status, "Success!");
    EXPECT_EQ(host.announced, (std::vector<std::string>{host.rows[2].convertedPath}));
}

TEST_F(BatchWorkerTest, PackageThatCannotBeWrittenIsMarkedFailed) {
    addRow("blocked", 2);
    addRow("good", 2);
    // A folder where the job zips the package (in its private folder) makes the zip, and so the
    // package, impossible.
    host.onIndicator = [this](int taskId, const std::string& indicator) {
        if (taskId == 1 && indicator == "2/2") {
            for (const std::string& entry : platform::folderEntries(temp.file("out/blocked"))) {
                if (entry.rfind(JobWorkspace::kPrivatePrefix, 0) == 0) {
                    ASSERT_TRUE(platform::makeDirectories(temp.file("out/blocked/" + entry + "/ziptest.zip/x")));
                }
            }
        }
    };

    EXPECT_EQ(runBatch(), BatchEnd::Completed);

    EXPECT_EQ(host.rows[0].status, "Failed!");
    EXPECT_EQ(host.rows[0].convertedPath, "");
    EXPECT_TRUE(host.logMentions(host.rows[0].input.sourcePath));
    EXPECT_FALSE(platform::isDirectory(temp.file("out/blocked")));  // nothing of it is left
    EXPECT_EQ(host.rows[1].status, "Success!");
    EXPECT_EQ(host.announced, (std::vector<std::string>{host.rows[1].convertedPath}));
}

TEST_F(BatchWorkerTest, EmptyPageCountWithAllPagesGivesAPackageWithoutSlides) {
    addRow("unknown", 3);
    host.rows[0].input.pageCount = 0;  // what an empty or "0" page count column reads as

    EXPECT_EQ(runBatch(), BatchEnd::Completed);

    EXPECT_EQ(host.rows[0].status, "Success!");
    EXPECT_EQ(host.rows[0].indicator, "");
    ASSERT_TRUE(platform::fileExists(host.rows[0].convertedPath));
    EXPECT_EQ(testing::validatePptx(host.rows[0].convertedPath), "");
    EXPECT_EQ(slideCount(host.rows[0].convertedPath), 0);
}

// The batch's recognition settings reach each row's conversion: the words of a scanned page become
// slide text only with recognition on, in languages whose data is installed.
TEST_F(BatchWorkerTest, ScannedPagesAreRecognisedAsTheBatchSettingsSay) {
    const std::string scan = temp.file("scan.pdf");
    ASSERT_TRUE(testing::writeScannedPdf(scan));
    const struct {
        OcrSettings ocr;
        bool words;
    } cases[] = {{{true, "eng"}, true}, {{false, "eng"}, false}, {{true, "xx_nodata"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ocr.languages + (c.ocr.enabled ? " on" : " off"));
        host = TestHost{};
        host.rows.push_back({{scan, 1, "All Pages", nextTaskId++}, "Ready!", "", ""});

        EXPECT_EQ(runBatch(c.ocr), BatchEnd::Completed);

        ASSERT_EQ(host.rows[0].status, "Success!");
        const std::string xml = slideXml(host.rows[0].convertedPath, 1);
        EXPECT_NE(xml.find("<p:pic>"), std::string::npos);
        for (const std::string& word : testing::scannedPageWords())
            EXPECT_EQ(xml.find(word) != std::string::npos, c.words) << word;
    }
}

}  // namespace
}  // namespace tessaly
