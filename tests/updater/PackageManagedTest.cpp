// A program of the system's package manager is never replaced by the updater.
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "updater/core/PackageManaged.h"

namespace tessaly::updater {
namespace {

// Either reason is enough on its own: a folder that cannot be written, or the path on the package
// list. A missing list counts as no entry, and an empty path is not managed.
TEST(PackageManaged, AProgramInAFolderThatCannotBeWrittenOrOnThePackageListBelongsToThePackageManager) {
    tessaly::testing::TempFolder folder;
    const std::string program = folder.file("tessaly");
    ASSERT_TRUE(platform::writeFile(program, "the installed program"));
    ASSERT_TRUE(platform::writeFile(folder.file("listed"), "/usr\n/usr/bin\n" + program + "\n/usr/bin/updrift\n"));
    // Near misses: the same file name in another folder, and a longer path that begins with the
    // program's path. Only a whole line equal to the path may match.
    ASSERT_TRUE(platform::writeFile(folder.file("other"), "/usr/bin/tessaly\n" + program + ".old\n"));

    // The unwritable folder is one that does not exist, so the case also holds when the tests run
    // as root.
    const struct {
        const char* name;
        std::string path;
        std::string list;
        bool managed;
    } cases[] = {
        {"own folder, no package", program, folder.file("missing-list"), false},
        {"own folder, another package's files", program, folder.file("other"), false},
        {"listed by the package manager", program, folder.file("listed"), true},
        {"folder that cannot be written", "/nonexistent-folder/bin/tessaly", folder.file("missing-list"), true},
        {"no path", "", folder.file("listed"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(installedByPackageManager(c.path, c.list), c.managed) << c.name;
}

}  // namespace
}  // namespace tessaly::updater
