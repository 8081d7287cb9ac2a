/*
 * Checks how a PDF path and an output root become a job's folder names, how a workspace builds a
 * conversion privately inside those folders, and how the slide size grows from page to page. The
 * path tests compare computed strings, while the workspace tests act on real files, links and
 * locks under a temporary folder. There the order is to open a workspace, write into its private
 * folders and archive, then deliver. Destroying the workspace ends its hold on the base folder, so
 * a test that opens another on the same folder lets the earlier one go first or expects a wait.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>
#include <string>

#include "convert/ConversionJob.h"
#include "convert/JobFolders.h"
#include "convert/JobWorkspace.h"
#include "platform/FolderLock.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

// The source and root are the inputs; name and basePath are the expected results.
struct FolderCase {
    const char* source;
    const char* root;
    const char* name;
    const char* basePath;
};

TEST(JobFolders, NamesAndBasePaths) {
    const FolderCase cases[] = {
        {"/docs/Report.pdf", "/out", "Report", "/out/Report"},
        {"/docs/Report.pdf", "/out/", "Report", "/out/Report"},         // one trailing '/' removed
        {"/docs/Report.pdf", "", "Report", "/docs/Report"},             // beside the source
        {"/docs/Report.PDF", "/out", "Report.PDF", "/out/Report.PDF"},  // only ".pdf" is cut
        {"/docs/v1.2.notes.pdf", "/out", "v1.2.notes", "/out/v1.2.notes"},
        {"/docs/100%.pdf", "/o%s", "100%", "/o%s/100%"},  // '%' is an ordinary byte
        {"Report.pdf", "", "Report", "./Report"},         // never the file-system root
    };
    for (const auto& c : cases) {
        const JobFolders folders = computeJobFolders(c.source, c.root);
        EXPECT_EQ(folders.name, c.name) << c.source << " | " << c.root;
        EXPECT_EQ(folders.basePath, c.basePath) << c.source << " | " << c.root;
        // Both working folders hang off the base path and end in '/', so callers append relative
        // names directly: "/out/Report" gives "/out/Report/PdfImages/".
        EXPECT_EQ(folders.packageFolder, std::string(c.basePath) + "/~TessalyFiles/");
        EXPECT_EQ(folders.imageFolder, std::string(c.basePath) + "/PdfImages/");
    }
}

TEST(JobFolders, NamesThatGiveNoPackageAreFoundBeforeAnyWork) {
    testing::TempFolder temp;
    // This file has to exist on disk, because the IsAFile row depends on finding a file where the
    // job's folder would go.
    ASSERT_TRUE(platform::writeFile(temp.file("Scan.PDF"), "%PDF-1.4"));
    // The time suffix and extension take 20 characters, so this name plus the suffix is exactly
    // kLongestFileName long. It is the last one accepted, and one more 'n' is TooLong.
    const std::string longest(kLongestFileName - std::string("_YYYYmmddHHMMSS.pptx").size(), 'n');
    struct NameCase {
        std::string source;
        std::string root;
        JobNameProblem problem;
    };
    // The three NoName rows lose their ".pdf" and leave "..", "." and an empty name. The two
    // Scan.PDF rows differ only in the root: the uppercase extension is kept, so with no root the
    // base path equals the source path.
    const NameCase cases[] = {
        {temp.file("Report.pdf"), temp.file("out"), JobNameProblem::None},
        {temp.file("...pdf"), temp.file("out"), JobNameProblem::NoName},  // ".." would be the output's parent
        {temp.file("..pdf"), temp.file("out"), JobNameProblem::NoName},
        {temp.file(".pdf"), temp.file("out"), JobNameProblem::NoName},
        {temp.file(longest + ".pdf"), temp.file("out"), JobNameProblem::None},
        {temp.file(longest + "n.pdf"), temp.file("out"), JobNameProblem::TooLong},
        {temp.file("Scan.PDF"), "", JobNameProblem::IsAFile},  // its folder would be the PDF itself
        {temp.file("Scan.PDF"), temp.file("out"), JobNameProblem::None},
    };
    for (const NameCase& c : cases) {
        const JobFolders folders = computeJobFolders(c.source, c.root);
        EXPECT_EQ(checkJobFolders(folders), c.problem) << c.source;
    }
    const JobFolders scan = computeJobFolders(temp.file("Scan.PDF"), "");
    EXPECT_NE(describeJobNameProblem(JobNameProblem::IsAFile, scan, temp.file("Scan.PDF")).find("the file itself"),
              std::string::npos);
}

// The folders of Report.pdf converted into out/, and a folder of the user's beside them.
class Workspace : public ::testing::Test {
protected:
    void SetUp() override {
        // The user's folder sits beside out/, not in it, so clearing out/ between passes must
        // leave it whole even when a link in out/ points to it.
        ASSERT_TRUE(platform::makeDirectories(temp.file("user/inner")));
        ASSERT_TRUE(platform::writeFile(temp.file("user/precious.txt"), "user data"));
    }
    void linkUserFolderAt(const std::string& path) {
        std::string at = path;
        // The working folder paths end in '/', but the link has to be created under the bare name,
        // and its parent must exist first.
        if (at.back() == '/') at.pop_back();
        ASSERT_TRUE(platform::makeDirectories(platform::parentFolder(at)));
        ASSERT_EQ(::symlink(temp.file("user").c_str(), at.c_str()), 0) << at;
    }
    void expectUserFolderUntouched() {
        std::string contents;
        EXPECT_TRUE(platform::readFile(temp.file("user/precious.txt"), contents));
        EXPECT_EQ(contents, "user data");
        EXPECT_EQ(platform::folderEntries(temp.file("user")).size(), 2u);  // precious.txt and inner
    }
    // Writes an archive and delivers it as Report_<time>.pptx.
    std::string deliver(JobWorkspace& workspace, const std::string& time = "_20240105093012") {
        // The archive has to be at archivePath() before deliver() is called. EXPECT is used
        // because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(platform::writeFile(workspace.archivePath(), "PK archive"));
        std::string failure;
        const std::string delivered = workspace.deliver(folders.name, time, failure);
        EXPECT_EQ(failure, "");
        return delivered;
    }

    // Must stay declared before folders, whose initializer calls temp.file(); members are
    // initialized in declaration order.
    testing::TempFolder temp;
    JobFolders folders = computeJobFolders(temp.file("Report.pdf"), temp.file("out"));
};

TEST_F(Workspace, LinksAtTheDocumentOrAWorkingFolderAreRefusedAndLeftAlone) {
    // Pointers rather than copies, so that the check below can tell by identity which of the three
    // paths is being tried.
    for (const std::string* linked : {&folders.basePath, &folders.packageFolder, &folders.imageFolder}) {
        // Removes the link of the previous pass, so that each pass has exactly one link in place.
        platform::removeFolderRecursive(temp.file("out"));
        linkUserFolderAt(*linked);
        JobWorkspace workspace;
        EXPECT_FALSE(workspace.open(folders)) << *linked;
        EXPECT_EQ(workspace.failure(), WorkspaceFailure::LinkedFolder);
        // failedPath() comes without a trailing '/', while the two working folders carry one and
        // basePath does not.
        EXPECT_EQ(workspace.failedPath() + (linked == &folders.basePath ? "" : "/"), *linked);
        std::string target = *linked;
        // With a trailing '/' the path would resolve through the link to the directory behind it,
        // and the link itself would not be seen.
        if (target.back() == '/') target.pop_back();
        EXPECT_TRUE(platform::isSymbolicLink(target));
        expectUserFolderUntouched();
    }
}

TEST_F(Workspace, WorkIsPrivateUntilDeliveredAndReplacesWhatAnEarlierRunLeft) {
    // An earlier run's working folders, with a link planted deep inside one of them, and a file of
    // the user's that happens to bear the archive's name.
    ASSERT_TRUE(platform::makeDirectories(folders.packageFolder + "ppt/slides"));
    ASSERT_TRUE(platform::writeFile(folders.packageFolder + "ppt/slides/slide9.xml", "<stale/>"));
    linkUserFolderAt(folders.imageFolder + "Page1");
    ASSERT_TRUE(platform::writeFile(folders.basePath + "/ziptest.zip", "the user's own"));

    JobWorkspace workspace;
    ASSERT_TRUE(workspace.open(folders));
    // rfind with position 0 is a starts-with test: the work goes into a prefixed folder inside the
    // base path, not into the final package folder.
    EXPECT_EQ(workspace.packageFolder().rfind(folders.basePath + "/" + JobWorkspace::kPrivatePrefix, 0), 0u);
    EXPECT_TRUE(platform::isDirectory(workspace.packageFolder()));
    EXPECT_TRUE(platform::isDirectory(workspace.imageFolder()));
    EXPECT_TRUE(platform::isDirectory(workspace.imageFolder()));
    // The same name as the link planted in the old image folder, so delivery has to put a real
    // folder where that link stood.
    ASSERT_TRUE(platform::makeDirectories(workspace.imageFolder() + "Page1"));
    ASSERT_TRUE(platform::writeFile(workspace.imageFolder() + "Page1/page1-Image-000.jpg", "picture"));

    const std::string package = deliver(workspace);
    EXPECT_EQ(package, folders.basePath + "/Report_20240105093012.pptx");
    EXPECT_TRUE(platform::fileExists(package));
    EXPECT_TRUE(platform::fileExists(folders.imageFolder + "Page1/page1-Image-000.jpg"));
    EXPECT_FALSE(platform::isSymbolicLink(folders.imageFolder + "Page1"));
    // Nothing was written to the new package folder, so the stale slide can only be gone if the
    // old folder was replaced whole rather than merged.
    EXPECT_FALSE(platform::fileExists(folders.packageFolder + "ppt/slides/slide9.xml"));
    std::string own;
    ASSERT_TRUE(platform::readFile(folders.basePath + "/ziptest.zip", own));
    EXPECT_EQ(own, "the user's own");
    // The workspace is still alive here, so delivery itself must have cleared the private folder,
    // not the destructor.
    for (const std::string& entry : platform::folderEntries(folders.basePath))
        EXPECT_NE(entry.rfind(JobWorkspace::kPrivatePrefix, 0), 0u) << entry;
    expectUserFolderUntouched();
}

TEST_F(Workspace, APackageNeverReplacesAnotherOfTheSameSecond) {
    std::vector<std::string> made;
    for (int run = 0; run < 3; ++run) {
        // Scoped to the loop body, so each run lets go of the base folder before the next one
        // opens it. All three use the same time, and the numbering starts at -2 for the second.
        JobWorkspace workspace;
        ASSERT_TRUE(workspace.open(folders));
        made.push_back(deliver(workspace));
    }
    EXPECT_EQ(made[0], folders.basePath + "/Report_20240105093012.pptx");
    EXPECT_EQ(made[1], folders.basePath + "/Report_20240105093012-2.pptx");
    EXPECT_EQ(made[2], folders.basePath + "/Report_20240105093012-3.pptx");
}

TEST_F(Workspace, WorkNotDeliveredLeavesNothingAndStaleWorkIsCleared) {
    {
        JobWorkspace workspace;
        ASSERT_TRUE(workspace.open(folders));
        ASSERT_TRUE(platform::writeFile(workspace.packageFolder() + "part.xml", "<half/>"));
    }  // abandoned: the folder it made goes too
    EXPECT_FALSE(platform::isDirectory(folders.basePath));

    // A private folder of a conversion that was killed is cleared by the next one.
    ASSERT_TRUE(platform::makeDirectories(folders.basePath + "/" + JobWorkspace::kPrivatePrefix + "abc123/x"));
    JobWorkspace workspace;
    ASSERT_TRUE(workspace.open(folders));
    std::vector<std::string> entries = platform::folderEntries(folders.basePath);
    // The single entry left is the new workspace's own private folder, which the next check
    // confirms by finding its name right after basePath and the '/'.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(workspace.packageFolder().find(entries[0]), folders.basePath.size() + 1);
}

// The second waits whether the first delivers or gives up; one that gives up removes the folder it
// made, and the second must then make it again rather than fail.
TEST_F(Workspace, ASecondWorkspaceOnTheSameFolderWaitsForTheFirst) {
    for (const bool firstDelivers : {true, false}) {
        platform::removeFolderRecursive(temp.file("out"));
        // Held by pointer so that the first workspace can be destroyed at a chosen moment while
        // the second thread is waiting.
        auto first = std::make_unique<JobWorkspace>();
        ASSERT_TRUE(first->open(folders));
        platform::FolderLock probe;
        EXPECT_FALSE(probe.tryLock(folders.basePath));  // held: another process or thread would wait
        // Tells a lock that is held apart from a failure for some other reason, such as a missing
        // folder.
        EXPECT_EQ(probe.errorNumber(), EWOULDBLOCK);

        // Atomic because this thread reads it while the other may be writing. The plain string
        // secondFailure is read only after join().
        std::atomic<bool> secondOpened{false};
        std::string secondFailure;
        std::thread second([&] {
            JobWorkspace workspace;
            secondOpened = workspace.open(folders);
            if (!secondOpened) secondFailure = workspace.failedPath() + ": " + std::strerror(workspace.errorNumber());
        });
        // Gives the second thread time to reach open(). If it starts late the flag is still false,
        // so slowness cannot fail the check.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(secondOpened);
        if (firstDelivers) deliver(*first);
        // Must come before join(): when nothing was delivered, this is what ends the wait, and
        // joining first would hang.
        first.reset();
        second.join();
        EXPECT_TRUE(secondOpened) << (firstDelivers ? "after delivery: " : "after giving up: ") << secondFailure;
    }
}

TEST(SlideSize, LargestWidthAndHeightTakenSeparately) {
    int width = 0, height = 0;
    growSlideSize(width, height, std::nullopt, std::nullopt);  // an empty page changes nothing
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    growSlideSize(width, height, PageSize{595.9, 842.2}, PageSize{1000, 1000});
    EXPECT_EQ(width, 595);  // truncated toward zero; the image record is not consulted
    EXPECT_EQ(height, 842);
    // Each dimension keeps its own maximum: 792 beats 595, but 612 does not beat 842, so the
    // result matches neither page.
    growSlideSize(width, height, PageSize{792, 612}, std::nullopt);
    EXPECT_EQ(width, 792);
    EXPECT_EQ(height, 842);
    growSlideSize(width, height, std::nullopt, PageSize{2000, 2000});  // only used while both are 0
    EXPECT_EQ(width, 792);
}

TEST(SlideSize, ImageRecordUsedWhenNoTextSetTheSize) {
    int width = 0, height = 0;
    // Both dimensions are still 0 and there is no text size, so the image record is taken.
    growSlideSize(width, height, std::nullopt, PageSize{400, 300});
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

}  // namespace
}  // namespace tessaly
