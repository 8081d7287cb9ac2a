/*
 * Checks how a version, a program path and a manifest address become the updater's path and its
 * argument list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model/UpdaterLaunch.h"

namespace {

TEST(UpdaterLaunch, VersionArgumentFollowsTheFourPartRule) {
    const struct {
        const char* version;
        const char* argument;
    } cases[] = {
        {"1.0.0.1", "1.0.0.1"}, {"2.3.0.0", "2.3"},         {"0.0.0.0", ""},
        {"0.0.1.0", "0.0.1.0"}, {"65535.1.0.0", "65535.1"}, {"65536.0.0.0", ""},
        {"1.2.3", ""},          {"1.2.3.4.5", ""},          {"", ""},
        {"1.x.0.0", ""},        {"-1.0.0.0", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(updaterVersionArgument(c.version), c.argument) << c.version;
}

TEST(UpdaterLaunch, SevenArgumentsWithTheUpdaterBesideTheProgram) {
    const std::string exe = "/opt/kestrane/tessaly with space/tessaly";
    EXPECT_EQ(updaterPathFor(exe), "/opt/kestrane/tessaly with space/updrift");
    const std::string manifest = "https://updates.test/release/tessaly-windows/App_Update.xml";
    const std::vector<std::string> expected = {"tessaly", "1.0.0.1", exe, manifest, "App_Update.xml", "Tessaly", "1"};
    EXPECT_EQ(updaterArguments("1.0.0.1", exe, manifest), expected);
    // An unreadable version and an unset address are passed on as empty arguments, never dropped.
    EXPECT_EQ(updaterArguments("", exe, "").size(), 7u);
}

}  // namespace
