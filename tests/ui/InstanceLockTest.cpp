/*
 * Checks that one lock file admits a single holder, that the hold ends with release() or with the
 * object, and where the lock file lies. The locking tests use a file in a temporary folder, so a
 * running application is not disturbed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "ui/SingleInstance.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"

namespace {

using tessaly::testing::TempFolder;
using tessaly::ui::InstanceLock;

TEST(InstanceLock, OnlyOneHolderAtATime) {
    TempFolder temp;
    const std::string path = temp.file("Tessaly.lock");
    // Both objects live in one process, so the lock has to exclude by open file, as flock does;
    // fcntl record locks would let the second in.
    InstanceLock first, second;
    EXPECT_EQ(first.acquire(path), InstanceLock::Result::Acquired);
    EXPECT_EQ(second.acquire(path), InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(second.held());
    first.release();
    EXPECT_EQ(second.acquire(path), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, ALockEndsWithItsObject) {
    TempFolder temp;
    const std::string path = temp.file("Tessaly.lock");
    {
        InstanceLock scoped;
        ASSERT_EQ(scoped.acquire(path), InstanceLock::Result::Acquired);
    }
    InstanceLock next;
    EXPECT_EQ(next.acquire(path), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, ASymbolicLinkIsNotFollowed) {
    TempFolder temp;
    ASSERT_TRUE(tessaly::platform::writeFile(temp.file("victim"), "data"));
    ASSERT_EQ(::symlink(temp.file("victim").c_str(), temp.file("Tessaly.lock").c_str()), 0);
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(temp.file("Tessaly.lock")), InstanceLock::Result::Unavailable);
    std::string contents;
    ASSERT_TRUE(tessaly::platform::readFile(temp.file("victim"), contents));
    EXPECT_EQ(contents, "data");
}

TEST(InstanceLock, PathFollowsTheRuntimeFolder) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because the pointer from getenv may not outlast the setenv call.
    const std::string restore = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    EXPECT_EQ(tessaly::ui::instanceLockPath("Tessaly"), "/run/user/1234/Tessaly.lock");
    ::unsetenv("XDG_RUNTIME_DIR");
    // /tmp is shared by all users, so the user id keeps their lock files apart.
    EXPECT_EQ(tessaly::ui::instanceLockPath("Tessaly"), "/tmp/Tessaly-" + std::to_string(::getuid()) + ".lock");
    if (saved) ::setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
}

}  // namespace
