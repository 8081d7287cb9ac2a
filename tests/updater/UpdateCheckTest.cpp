// The update check against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/updater/support/LocalHttpServer.h"
#include "updater/core/CUpdrifter.h"

namespace tessaly::updater {
namespace {

using testing::HttpResponse;
using testing::LocalHttpServer;

const char* const kManifestPath = "/release/tessaly-windows/App_Update.xml";

std::string manifest(const std::string& version) {
    return "<?xml version=\"1.0\"?><update><release><version>" + version +
           "</version><installer>http://127.0.0.1/setup.run</installer><executable>http://127.0.0.1/tessaly</"
           "executable>"
           "<notes>fixed a&gt;improved b</notes></release></update>";
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.listening()); }

    UpdateCheckResult check(const std::string& installed, const std::string& address,
                            const std::string& fileName = "App_Update.xml") {
        return engine_.check(installed, fileName, address);
    }

    tessaly::testing::TempFolder folder_;
    LocalHttpServer server_;
    CUpdrifter engine_{folder_.path()};
};

TEST_F(UpdateCheck, ComparesTheServedReleaseWithTheInstalledVersion) {
    struct Case {
        const char* release;
        const char* installed;
        UpdateCheckResult expected;
    };
    for (const Case& c : {Case{"1.0.0.2", "1.0.0.1", UpdateCheckResult::BuildUpdate},
                          Case{"1.1", "1.0.0.1", UpdateCheckResult::ReleaseUpdate},
                          Case{"1.0.0.1", "1.0.0.1", UpdateCheckResult::NotNewer},
                          Case{"0.9.9.9", "1.0.0.1", UpdateCheckResult::NotNewer},
                          Case{"1.0.0.1", "1.0", UpdateCheckResult::BuildUpdate},
                          Case{"1.0.0.2b", "1.0.0.1", UpdateCheckResult::NotNewer},
                          Case{"1.0.0.0.1", "1.0.0.1", UpdateCheckResult::NotNewer},
                          Case{"1.1", "", UpdateCheckResult::NoInstalledVersion}}) {
        server_.set(kManifestPath, {200, manifest(c.release)});
        EXPECT_EQ(check(c.installed, server_.address(kManifestPath)), c.expected) << c.release << " vs " << c.installed;
        EXPECT_EQ(engine_.manifest().releaseVersion, c.release);
    }
    EXPECT_EQ(engine_.manifest().installerAddress, "http://127.0.0.1/setup.run");
    EXPECT_EQ(engine_.manifest().executableAddress, "http://127.0.0.1/tessaly");
    EXPECT_EQ(engine_.manifest().releaseNotes, "fixed a>improved b");
}

TEST_F(UpdateCheck, StoresTheManifestPrivatelyAndAsksForAFreshCopy) {
    server_.set(kManifestPath, {200, manifest("1.1")});
    ASSERT_EQ(check("1.0.0.1", server_.address(kManifestPath)), UpdateCheckResult::ReleaseUpdate);
    EXPECT_EQ(engine_.storedManifestPath(), folder_.file("App_Update.xml"));
    std::string stored;
    ASSERT_TRUE(platform::readFile(engine_.storedManifestPath(), stored));
    EXPECT_EQ(stored, manifest("1.1"));
    struct stat st {};
    ASSERT_EQ(::stat(engine_.storedManifestPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the stored manifest is readable by others";

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, kManifestPath);
    EXPECT_EQ(requests[0].headers.at("user-agent"), "UpdriftAgent");
    EXPECT_EQ(requests[0].headers.at("cache-control"), "no-cache");
}

TEST_F(UpdateCheck, AnInstallationWithoutAnUpdateAddressIsNotConfiguredAndAsksNoServer) {
    for (const char* address : {"", "https://update.kestrane.example/release/tessaly-windows/App_Update.xml",
                                "http://example.com/App_Update.xml"}) {
        EXPECT_EQ(check("1.0.0.1", address), UpdateCheckResult::NotConfigured) << address;
        EXPECT_EQ(engine_.storedManifestPath(), "") << address;
    }
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(UpdateCheck, AnAddressThatCannotBeOpenedGivesTwo) {
    EXPECT_EQ(check("1.0.0.1", server_.address("/missing.xml")), UpdateCheckResult::CannotOpen);  // 404
    server_.set("/broken.xml", {500, manifest("9.0")});
    EXPECT_EQ(check("1.0.0.1", server_.address("/broken.xml")), UpdateCheckResult::CannotOpen);
    const int closedPort = testing::unusedLoopbackPort();
    ASSERT_NE(closedPort, 0);
    EXPECT_EQ(check("1.0.0.1", "http://127.0.0.1:" + std::to_string(closedPort) + "/App_Update.xml"),
              UpdateCheckResult::CannotOpen);
    EXPECT_EQ(check("1.0.0.1", "file:///etc/hostname"), UpdateCheckResult::CannotOpen);
    EXPECT_EQ(engine_.manifest(), ManifestValues{});
}

TEST_F(UpdateCheck, AManifestThatCannotBeStoredOrReadGivesFour) {
    server_.set("/short.xml", {200, "<update><release><v>1.1</v><i>x</i><e>y</e></release></update>"});
    EXPECT_EQ(check("1.0.0.1", server_.address("/short.xml")), UpdateCheckResult::ManifestUnreadable);
    server_.set("/html", {200, "<html><body>maintenance"});
    EXPECT_EQ(check("1.0.0.1", server_.address("/html")), UpdateCheckResult::ManifestUnreadable);
    // The body breaks off before its announced length.
    HttpResponse cut{200, manifest("1.1")};
    cut.sendOnly = 40;
    server_.set("/cut.xml", cut);
    EXPECT_EQ(check("1.0.0.1", server_.address("/cut.xml")), UpdateCheckResult::ManifestUnreadable);
    // Far too big for a manifest: not stored.
    server_.set("/huge.xml", {200, std::string(kMaxManifestBytes + 1, ' ')});
    EXPECT_EQ(check("1.0.0.1", server_.address("/huge.xml")), UpdateCheckResult::ManifestUnreadable);
    // A manifest file name that would leave the private folder is refused before anything is fetched.
    server_.set(kManifestPath, {200, manifest("1.1")});
    const auto before = server_.requests().size();
    for (const char* name : {"../App_Update.xml", "a/b.xml", "..", ".", ""})
        EXPECT_EQ(check("1.0.0.1", server_.address(kManifestPath), name), UpdateCheckResult::ManifestUnreadable)
            << name;
    EXPECT_EQ(server_.requests().size(), before);
}

TEST_F(UpdateCheck, AManifestWithoutContentLengthIsReadToTheEnd) {
    HttpResponse response{200, manifest("1.0.0.2")};
    response.withContentLength = false;
    server_.set(kManifestPath, response);
    EXPECT_EQ(check("1.0.0.1", server_.address(kManifestPath)), UpdateCheckResult::BuildUpdate);
}

TEST_F(UpdateCheck, FollowsRedirectsToWebAddressesOnly) {
    server_.set(kManifestPath, {200, manifest("1.1")});
    HttpResponse moved{302, ""};
    moved.headers = {{"Location", kManifestPath}};
    server_.set("/old.xml", moved);
    EXPECT_EQ(check("1.0.0.1", server_.address("/old.xml")), UpdateCheckResult::ReleaseUpdate);
    HttpResponse toFile{302, ""};
    toFile.headers = {{"Location", "file:///etc/hostname"}};
    server_.set("/to-file.xml", toFile);
    EXPECT_EQ(check("1.0.0.1", server_.address("/to-file.xml")), UpdateCheckResult::CannotOpen);
}

}  // namespace
}  // namespace tessaly::updater
