/*
 * Checks the file, folder, link, environment and clock helpers mostly against the real file
 * system: a test builds its case below a TempFolder, calls the helper and then looks at the disk
 * again. The removal tests share a fixture that puts a folder of files beside the tree to be
 * removed and checks it afterwards, so a removal that follows a link shows up as a lost file.
 * Tests that depend on environment variables replace them through a scoped guard, which puts the
 * former state back when its scope ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly::platform {
namespace {

using tessaly::testing::TempFolder;

TEST(FileSystem, MakeDirectoriesCreatesAllParentsAndAcceptsExisting) {
    TempFolder temp;
    const std::string deep = temp.file("a/b/c/");
    EXPECT_TRUE(makeDirectories(deep));
    EXPECT_TRUE(isDirectory(temp.file("a/b/c")));
    EXPECT_TRUE(makeDirectories(temp.file("a/b")));  // already there
    ASSERT_TRUE(writeFile(temp.file("a/file"), "x"));
    EXPECT_FALSE(makeDirectories(temp.file("a/file/sub")));  // a file is in the way
}

TEST(FileSystem, CopyFileReplacesTargetAndReportsMissingSource) {
    TempFolder temp;
    // The length of 8 keeps the zero byte inside the string. Without it the constructor would stop
    // at "new", and a copy that ends at the first zero byte would go unnoticed.
    ASSERT_TRUE(writeFile(temp.file("src"), std::string("new\0data", 8)));
    // These 28 bytes outnumber the 8 of the source, so a copy that overwrote the target without
    // truncating it would leave 20 old bytes at the end.
    ASSERT_TRUE(writeFile(temp.file("dst"), "old contents that are longer"));
    EXPECT_TRUE(copyFile(temp.file("src"), temp.file("dst")));
    std::string copied;
    ASSERT_TRUE(readFile(temp.file("dst"), copied));
    EXPECT_EQ(copied, std::string("new\0data", 8));
    EXPECT_FALSE(copyFile(temp.file("missing"), temp.file("dst2")));
    // A failed copy must not leave an empty target, as it would if the target were created before
    // the source was opened.
    EXPECT_FALSE(fileExists(temp.file("dst2")));
}

// A folder "keep" outside the tree with a file in it, which no removal may touch.
class FolderRemoval : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no removal is tried without the
    // files that would reveal a followed link.
    void SetUp() override {
        ASSERT_TRUE(makeDirectories(temp.file("keep/inner")));
        ASSERT_TRUE(writeFile(temp.file("keep/precious"), "user data"));
        ASSERT_TRUE(writeFile(temp.file("keep/inner/also"), "more user data"));
    }
    // Both names are taken below the temp folder. symlink does not look at the target, so a name
    // that does not exist gives a dangling link. A failed ASSERT ends this helper alone, not the
    // test that called it.
    void link(const std::string& target, const std::string& at) {
        ASSERT_EQ(::symlink(temp.file(target).c_str(), temp.file(at).c_str()), 0) << at;
    }
    void expectKeepUntouched() {
        EXPECT_TRUE(fileExists(temp.file("keep/precious")));
        EXPECT_TRUE(fileExists(temp.file("keep/inner/also")));
    }
    // The link check catches a dangling link that was left behind: it leads to neither a file nor
    // a folder, yet its name is still taken.
    bool exists(const std::string& name) {
        const std::string path = temp.file(name);
        return isDirectory(path) || fileExists(path) || isSymbolicLink(path);
    }

    TempFolder temp;
};

TEST_F(FolderRemoval, TreesGoWithTheLinksInThemButNeverALinksTarget) {
    ASSERT_TRUE(makeDirectories(temp.file("tree/sub/deeper")));
    ASSERT_TRUE(writeFile(temp.file("tree/sub/deeper/f"), "1"));
    ASSERT_TRUE(writeFile(temp.file("tree/g"), "2"));
    link("keep", "tree/folder-link");
    link("keep/precious", "tree/sub/file-link");
    // Looking through this link finds nothing, so the removal has to act on the link's own entry
    // or the tree cannot be emptied.
    link("missing", "tree/dangling");

    EXPECT_TRUE(removeFolderRecursive(temp.file("tree")));
    EXPECT_FALSE(exists("tree"));
    expectKeepUntouched();
    EXPECT_FALSE(removeFolderRecursive(temp.file("tree")));  // gone: reported as failure
}

TEST_F(FolderRemoval, AFolderThatIsALinkIsRemovedItselfWithOrWithoutTrailingSlash) {
    // The slash matters because path resolution follows a final link when a slash comes after it:
    // "working/" names the folder keep, "working" the link. The second pass makes the same links
    // again, which works only if the first pass removed them.
    for (const char* suffix : {"", "/"}) {
        link("keep", "working");
        EXPECT_TRUE(removeFolderRecursive(temp.file("working") + suffix)) << suffix;
        EXPECT_FALSE(exists("working")) << suffix;
        link("keep", "copies");
        EXPECT_TRUE(removeFolderOfFiles(temp.file("copies") + suffix)) << suffix;
        EXPECT_FALSE(exists("copies")) << suffix;
        expectKeepUntouched();
    }
}

TEST_F(FolderRemoval, APlainFileIsNotAFolderToRemove) {
    ASSERT_TRUE(writeFile(temp.file("file"), "x"));
    EXPECT_FALSE(removeFolderRecursive(temp.file("file")));
    EXPECT_FALSE(removeFolderOfFiles(temp.file("file")));
    EXPECT_TRUE(fileExists(temp.file("file")));
}

TEST_F(FolderRemoval, AFolderOfFilesLosesItsFilesAndLinksButStopsAtASubfolder) {
    ASSERT_TRUE(makeDirectories(temp.file("copies")));
    ASSERT_TRUE(writeFile(temp.file("copies/a.pdf"), "a"));
    // A link to a folder counts as a link here, not as a subfolder, so it does not stop the
    // removal.
    link("keep", "copies/folder-link");
    link("keep/precious", "copies/file-link");
    EXPECT_TRUE(removeFolderOfFiles(temp.file("copies/")));
    EXPECT_FALSE(exists("copies"));
    expectKeepUntouched();

    ASSERT_TRUE(makeDirectories(temp.file("mixed/sub")));
    ASSERT_TRUE(writeFile(temp.file("mixed/sub/f"), "f"));
    // The only entry in mixed is a folder, so the refusal must come without descending into it;
    // the file one level down is the proof.
    EXPECT_FALSE(removeFolderOfFiles(temp.file("mixed")));
    EXPECT_TRUE(fileExists(temp.file("mixed/sub/f")));
}

TEST_F(FolderRemoval, AWorkingFolderMustNotBeALink) {
    EXPECT_TRUE(makeWorkingFolder(temp.file("out/work/")));
    EXPECT_TRUE(makeWorkingFolder(temp.file("out/work")));  // already there
    link("keep", "out/linked");
    EXPECT_FALSE(makeWorkingFolder(temp.file("out/linked/")));
    // With the slash left on, the system would follow the link and report a folder, so a true
    // result needs the slash taken off first.
    EXPECT_TRUE(isSymbolicLink(temp.file("out/linked/")));
    // A link further up is the user's choice of where the folder lies.
    EXPECT_TRUE(makeWorkingFolder(temp.file("out/linked/work")));
    // The new folder was made through the link: out/linked leads to keep, so out/linked/work is
    // keep/work.
    EXPECT_TRUE(isDirectory(temp.file("keep/work")));
}

TEST_F(FolderRemoval, ListingPlainFilesLeavesOutLinksPipesAndTheExcepted) {
    ASSERT_TRUE(makeDirectories(temp.file("package/ppt/slides")));
    ASSERT_TRUE(writeFile(temp.file("package/a.xml"), "a"));
    ASSERT_TRUE(writeFile(temp.file("package/ppt/slides/slide1.xml"), "s"));
    ASSERT_TRUE(writeFile(temp.file("package/self.zip"), "z"));
    link("keep", "package/ppt/folder-link");
    link("keep/precious", "package/file-link");
    // Nothing writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(temp.file("package/pipe").c_str(), 0600), 0);

    std::vector<std::string> files = listPlainFiles(temp.file("package/"), temp.file("package/self.zip"));
    // Directory entries come in no fixed order. The names are relative to the listed folder, while
    // the excepted file was given by its full path.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"a.xml", "ppt/slides/slide1.xml"}));

    // The listing refuses to start at a link, even though this one leads to a folder in which two
    // files were just found.
    link("package", "package-link");
    EXPECT_TRUE(listPlainFiles(temp.file("package-link")).empty());
    EXPECT_TRUE(listPlainFiles(temp.file("package-link/")).empty());
}

// POSIX rename() silently replaces an existing target, so the refusal has to be shown by the old
// contents of b as well as by the result.
TEST(FileSystem, RenameNeverReplacesAnExistingFile) {
    TempFolder temp;
    ASSERT_TRUE(writeFile(temp.file("a"), "first"));
    ASSERT_TRUE(writeFile(temp.file("b"), "second"));
    EXPECT_FALSE(renameNoReplace(temp.file("a"), temp.file("b")));
    std::string contents;
    ASSERT_TRUE(readFile(temp.file("b"), contents));
    EXPECT_EQ(contents, "second");
    EXPECT_TRUE(renameNoReplace(temp.file("a"), temp.file("c")));
    EXPECT_FALSE(fileExists(temp.file("a")));
    EXPECT_TRUE(fileExists(temp.file("c")));
}

// The two parts join to the input again: "/x/y/" and "z.pdf", or an empty folder and "z.pdf" when
// the path has no slash.
TEST(FileSystem, PathParts) {
    EXPECT_EQ(parentFolder("/x/y/z.pdf"), "/x/y/");
    EXPECT_EQ(fileNameOf("/x/y/z.pdf"), "z.pdf");
    EXPECT_EQ(parentFolder("z.pdf"), "");
    EXPECT_EQ(fileNameOf("z.pdf"), "z.pdf");
}

// Sets a variable, or unsets it for a null value, until the object goes out of scope. The
// environment belongs to the whole process, so guards for the same name have to end in reverse
// order of their creation, as nested scopes do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The text is copied because setenv may invalidate the pointer from getenv. The flag tells
        // a variable that was set but empty from one that was not set.
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadOld_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(Folders, FollowTheXdgVariablesWithHomeFallbacks) {
    TempFolder temp;
    ScopedEnv home("HOME", temp.path().c_str());
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(localAppDataFolder(), temp.path() + ".local/share/");
    }
    {
        // The value has no slash at its end, but the folder returned does.
        ScopedEnv data("XDG_DATA_HOME", "/data/here");
        EXPECT_EQ(localAppDataFolder(), "/data/here/");
    }
    // Without this variable the settings are looked for in .config below HOME, which is the temp
    // folder here. Until the file is written, the fallback is Documents.
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(documentsFolder(), temp.path() + "Documents/");
    ASSERT_TRUE(makeDirectories(temp.file(".config")));
    ASSERT_TRUE(writeFile(temp.file(".config/user-dirs.dirs"), "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"));
    EXPECT_EQ(documentsFolder(), temp.path() + "Papers/");
}

TEST(Folders, ProgramFolderHoldsTheRunningExecutable) {
    const std::string folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(isDirectory(folder));
}

TEST(Folders, PrivateTempFolderIsOwnerOnly) {
    const std::string folder = makePrivateTempFolder("tessaly-check-");
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string second = makePrivateTempFolder("tessaly-check-");
    EXPECT_NE(folder, second);
    // These folders do not lie in a TempFolder, so the test has to remove them itself.
    removeFolderRecursive(folder);
    removeFolderRecursive(second);
}

TEST(Clock, FormatsLocalTime) {
    // Local time depends on the machine's zone; UTC makes the expected text the same everywhere,
    // once tzset has made the C library read the variable again.
    ScopedEnv tz("TZ", "UTC");
    ::tzset();
    // 2024-01-05 09:30:12 UTC
    EXPECT_EQ(formatLocalTime("_%Y%m%d%H%M%S", 1704447012), "_20240105093012");
    EXPECT_EQ(formatUtcTime("%H:%M", 1704447012), "09:30");
}

}  // namespace
}  // namespace tessaly::platform
