#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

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
    ASSERT_TRUE(writeFile(temp.file("src"), std::string("new\0data", 8)));
    ASSERT_TRUE(writeFile(temp.file("dst"), "old contents that are longer"));
    EXPECT_TRUE(copyFile(temp.file("src"), temp.file("dst")));
    std::string copied;
    ASSERT_TRUE(readFile(temp.file("dst"), copied));
    EXPECT_EQ(copied, std::string("new\0data", 8));
    EXPECT_FALSE(copyFile(temp.file("missing"), temp.file("dst2")));
    EXPECT_FALSE(fileExists(temp.file("dst2")));
}

TEST(FileSystem, RemoveFolderRecursiveDeletesTreeButNotLinkTargets) {
    TempFolder temp;
    ASSERT_TRUE(makeDirectories(temp.file("keep")));
    ASSERT_TRUE(writeFile(temp.file("keep/precious"), "user data"));
    ASSERT_TRUE(makeDirectories(temp.file("tree/sub/deeper")));
    ASSERT_TRUE(writeFile(temp.file("tree/sub/deeper/f"), "1"));
    ASSERT_TRUE(writeFile(temp.file("tree/g"), "2"));
    ASSERT_EQ(::symlink(temp.file("keep").c_str(), temp.file("tree/link").c_str()), 0);

    EXPECT_TRUE(removeFolderRecursive(temp.file("tree")));
    EXPECT_FALSE(isDirectory(temp.file("tree")));
    EXPECT_TRUE(fileExists(temp.file("keep/precious")));
    EXPECT_FALSE(removeFolderRecursive(temp.file("tree")));  // gone: reported as failure
}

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

TEST(FileSystem, PathParts) {
    EXPECT_EQ(parentFolder("/x/y/z.pdf"), "/x/y/");
    EXPECT_EQ(fileNameOf("/x/y/z.pdf"), "z.pdf");
    EXPECT_EQ(parentFolder("z.pdf"), "");
    EXPECT_EQ(fileNameOf("z.pdf"), "z.pdf");
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadOld_) ::setenv(name_, old_.c_str(), 1); else ::unsetenv(name_);
    }
private:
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
        ScopedEnv data("XDG_DATA_HOME", "/data/here");
        EXPECT_EQ(localAppDataFolder(), "/data/here/");
    }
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
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string second = makePrivateTempFolder("tessaly-check-");
    EXPECT_NE(folder, second);
    removeFolderRecursive(folder);
    removeFolderRecursive(second);
}

TEST(Clock, FormatsLocalTime) {
    ScopedEnv tz("TZ", "UTC");
    ::tzset();
    // 2024-01-05 09:30:12 UTC
    EXPECT_EQ(formatLocalTime("_%Y%m%d%H%M%S", 1704447012), "_20240105093012");
    EXPECT_EQ(formatUtcTime("%H:%M", 1704447012), "09:30");
}

}  // namespace
}  // namespace tessaly::platform
