// The update check against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <optional>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/updater/support/LocalHttpServer.h"
#include "tests/updater/support/TestSigningKey.h"
#include "updater/core/CUpdrifter.h"
#include "updater/core/Signature.h"

namespace tessaly::updater {
namespace {

using testing::HttpResponse;
using testing::LocalHttpServer;
using testing::TestSigningKey;

const char* const kManifestPath = "/release/tessaly-windows/App_Update.xml";
// A host on another machine; the tests reach it, if at all, only through their own loopback proxy.
const char* const kElsewhere = "http://updates.tessaly.test/App_Update.xml";

// Builds a complete manifest whose four values stand in the expected order; only the version
// varies. The notes hold &gt;, which the parser turns back into a plain > before the tests compare
// them.
std::string manifest(const std::string& version) {
    return "<?xml version=\"1.0\"?><update><release><version>" + version +
           "</version><installer>http://127.0.0.1/setup.run</installer><executable>http://127.0.0.1/tessaly</"
           "executable>"
           "<notes>fixed a&gt;improved b</notes></release></update>";
}

// Each test gets its own folder, server, key pair and engine. A test publishes responses on
// server_, calls check() and then looks at the result, at the engine's state and at the requests
// the server recorded.
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.listening()); }

    // The engine takes the file name before the address; this helper swaps them so that the file
    // name can have a default.
    UpdateCheckResult check(const std::string& installed, const std::string& address,
                            const std::string& fileName = "App_Update.xml") {
        return engine_.check(installed, fileName, address);
    }

    // Serves a manifest with its signature by the publisher's key.
    std::string serveSigned(const std::string& path, const std::string& contents) {
        server_.set(path, {200, contents});
        // The signature is expected at the manifest's address with ".sig" appended and covers
        // exactly the bytes in contents. Tests that need a special response have to set both paths
        // themselves.
        server_.set(path + ".sig", {200, key_.signBase64(contents)});
        return server_.address(path);
    }

    tessaly::testing::TempFolder folder_;
    LocalHttpServer server_;
    TestSigningKey key_;
    // Declared last because its initializer uses folder_ and key_, and members are constructed in
    // the order of their declaration.
    CUpdrifter engine_{folder_.path(), key_.publicKey()};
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
        serveSigned(kManifestPath, manifest(c.release));
        EXPECT_EQ(check(c.installed, server_.address(kManifestPath)), c.expected) << c.release << " vs " << c.installed;
        // The manifest values are available whatever the comparison gave, even for a malformed
        // release or without an installed version.
        EXPECT_EQ(engine_.manifest().releaseVersion, c.release);
    }
    EXPECT_EQ(engine_.manifest().installerAddress, "http://127.0.0.1/setup.run");
    EXPECT_EQ(engine_.manifest().executableAddress, "http://127.0.0.1/tessaly");
    EXPECT_EQ(engine_.manifest().releaseNotes, "fixed a>improved b");
}

// Covers what a successful check leaves behind: an empty failure text, a stored file with exactly
// the served bytes, and two requests.
TEST_F(UpdateCheck, StoresTheManifestPrivatelyAndAsksForAFreshCopyOfItAndItsSignature) {
    serveSigned(kManifestPath, manifest("1.1"));
    ASSERT_EQ(check("1.0.0.1", server_.address(kManifestPath)), UpdateCheckResult::ReleaseUpdate);
    EXPECT_EQ(engine_.failure(), "");
    EXPECT_EQ(engine_.storedManifestPath(), folder_.file("App_Update.xml"));
    std::string stored;
    ASSERT_TRUE(platform::readFile(engine_.storedManifestPath(), stored));
    EXPECT_EQ(stored, manifest("1.1"));
    struct stat st {};
    ASSERT_EQ(::stat(engine_.storedManifestPath().c_str(), &st), 0);
    // The mask 0077 covers the read, write and execute bits of group and others; all of them must
    // be clear.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the stored manifest is readable by others";

    const auto requests = server_.requests();
    // Exactly one request for the manifest and then one for its signature, both with the same
    // headers. A cached copy of either one could fail to match a fresh copy of the other.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, kManifestPath);
    EXPECT_EQ(requests[1].path, std::string(kManifestPath) + ".sig");
    for (const auto& request : requests) {
        EXPECT_EQ(request.headers.at("user-agent"), "UpdriftAgent");
        EXPECT_EQ(request.headers.at("cache-control"), "no-cache");
    }
}

TEST_F(UpdateCheck, AnInstallationWithoutAnUpdateAddressIsNotConfiguredAndAsksNoServer) {
    // Besides the empty address, hosts under the reserved example names count as not configured.
    // The last address is also plain http to another machine, which would otherwise give
    // CannotOpen, so this test has to come before the one for plain http.
    for (const char* address : {"", "https://update.kestrane.example/release/tessaly-windows/App_Update.xml",
                                "http://example.com/App_Update.xml"}) {
        EXPECT_EQ(check("1.0.0.1", address), UpdateCheckResult::NotConfigured) << address;
        EXPECT_EQ(engine_.storedManifestPath(), "") << address;
    }
    EXPECT_TRUE(server_.requests().empty());
}

// CannotOpen covers an HTTP error status, a refused connection and a scheme that is not a web
// address.
TEST_F(UpdateCheck, AnAddressThatCannotBeOpenedGivesTwo) {
    EXPECT_EQ(check("1.0.0.1", server_.address("/missing.xml")), UpdateCheckResult::CannotOpen);  // 404
    // The error response carries a well-formed manifest for 9.0, so the status alone has to rule
    // it out.
    server_.set("/broken.xml", {500, manifest("9.0")});
    EXPECT_EQ(check("1.0.0.1", server_.address("/broken.xml")), UpdateCheckResult::CannotOpen);
    // A port on which nothing listens, so connecting fails at once; 0 means that no such port
    // could be found.
    const int closedPort = testing::unusedLoopbackPort();
    ASSERT_NE(closedPort, 0);
    EXPECT_EQ(check("1.0.0.1", "http://127.0.0.1:" + std::to_string(closedPort) + "/App_Update.xml"),
              UpdateCheckResult::CannotOpen);
    EXPECT_EQ(check("1.0.0.1", "file:///etc/hostname"), UpdateCheckResult::CannotOpen);
    EXPECT_EQ(engine_.manifest(), ManifestValues{});
}

TEST_F(UpdateCheck, AManifestThatCannotBeStoredOrReadGivesFour) {
    // Signed correctly, so the signature is not what fails: the release has three values instead
    // of four. The HTML page below is signed too and fails because it is not well-formed.
    serveSigned("/short.xml", "<update><release><v>1.1</v><i>x</i><e>y</e></release></update>");
    EXPECT_EQ(check("1.0.0.1", server_.address("/short.xml")), UpdateCheckResult::ManifestUnreadable);
    serveSigned("/html", "<html><body>maintenance");
    EXPECT_EQ(check("1.0.0.1", server_.address("/html")), UpdateCheckResult::ManifestUnreadable);
    // The body breaks off before its announced length.
    HttpResponse cut{200, manifest("1.1")};
    // Only 40 bytes are sent although the announced length is that of the whole manifest. The
    // signature below fits the complete text, so a check that ignored the missing rest would be
    // left with bytes that do not match it.
    cut.sendOnly = 40;
    server_.set("/cut.xml", cut);
    server_.set("/cut.xml.sig", {200, key_.signBase64(manifest("1.1"))});
    EXPECT_EQ(check("1.0.0.1", server_.address("/cut.xml")), UpdateCheckResult::ManifestUnreadable);
    // A manifest file name that would leave the private folder is refused before anything is fetched.
    serveSigned(kManifestPath, manifest("1.1"));
    // Counted after the responses are set up, so that the comparison below shows that none of the
    // five names caused a request. The address itself is valid and signed, which leaves the name
    // as the only reason to refuse.
    const auto before = server_.requests().size();
    for (const char* name : {"../App_Update.xml", "a/b.xml", "..", ".", ""})
        EXPECT_EQ(check("1.0.0.1", server_.address(kManifestPath), name), UpdateCheckResult::ManifestUnreadable)
            << name;
    EXPECT_EQ(server_.requests().size(), before);
}

TEST_F(UpdateCheck, AManifestWithoutContentLengthIsReadToTheEnd) {
    HttpResponse response{200, manifest("1.0.0.2")};
    // Without an announced length the end of the body is the end of the connection, so a missing
    // Content-Length must not be mistaken for a body that broke off.
    response.withContentLength = false;
    server_.set(kManifestPath, response);
    server_.set(std::string(kManifestPath) + ".sig", {200, key_.signBase64(manifest("1.0.0.2"))});
    EXPECT_EQ(check("1.0.0.1", server_.address(kManifestPath)), UpdateCheckResult::BuildUpdate);
}

TEST_F(UpdateCheck, FollowsRedirectsToWebAddressesOnly) {
    serveSigned(kManifestPath, manifest("1.1"));
    HttpResponse moved{302, ""};
    // The Location is only a path, so it has to be resolved against the server that sent it.
    moved.headers = {{"Location", kManifestPath}};
    server_.set("/old.xml", moved);
    // This redirect has a body of its own. If "moved" were taken along with the text from the new
    // address, the signature would no longer verify.
    HttpResponse signatureMoved{302, "moved"};
    signatureMoved.headers = {{"Location", std::string(kManifestPath) + ".sig"}};
    server_.set("/old.xml.sig", signatureMoved);
    EXPECT_EQ(check("1.0.0.1", server_.address("/old.xml")), UpdateCheckResult::ReleaseUpdate);
    HttpResponse toFile{302, ""};
    // The first address is allowed and only the target is not, so the scheme has to be checked
    // again for each redirect.
    toFile.headers = {{"Location", "file:///etc/hostname"}};
    server_.set("/to-file.xml", toFile);
    EXPECT_EQ(check("1.0.0.1", server_.address("/to-file.xml")), UpdateCheckResult::CannotOpen);
}

// Plain http only reaches this machine: a manifest anyone on the way could change is never asked for.
// A proxy on 127.0.0.1 stands in for the other machine and would answer with a valid, signed offer.
TEST_F(UpdateCheck, PlainHttpToAnotherMachineIsRefusedBeforeConnecting) {
    LocalHttpServer proxy;
    ASSERT_TRUE(proxy.listening());
    // A request through an HTTP proxy carries the full address rather than just a path, so the
    // responses are stored under complete URLs. If the refusal did not work, the check would find
    // version 9.0 here with a valid signature and report an update.
    proxy.set(kElsewhere, {200, manifest("9.0")});
    proxy.set(std::string(kElsewhere) + ".sig", {200, key_.signBase64(manifest("9.0"))});
    testing::HttpProxyOverride throughProxy(proxy);
    HttpResponse moved{302, ""};
    moved.headers = {{"Location", kElsewhere}};
    server_.set("/moved.xml", moved);

    const struct {
        const char* name;
        std::string address;
        std::size_t loopbackRequests;  // requests the loopback server itself answers
    } cases[] = {
        {"plain http to another machine", kElsewhere, 0},
        {"a loopback server redirects to plain http on another machine", server_.address("/moved.xml"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server_.requests().size();
        EXPECT_EQ(check("1.0.0.1", c.address), UpdateCheckResult::CannotOpen);
        // CannotOpen alone could also come from a failed connection; the word "refused" in the
        // failure text tells the two apart.
        EXPECT_NE(engine_.failure().find("refused"), std::string::npos) << engine_.failure();
        EXPECT_EQ(engine_.manifest(), ManifestValues{});
        // In the redirect case the loopback server answers only /moved.xml. One request also means
        // that no signature is asked for once the manifest has been refused.
        EXPECT_EQ(server_.requests().size() - before, c.loopbackRequests);
    }
    // The message is evaluated only when the expectation fails, so requests()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(proxy.requests().empty()) << "a request went out in plain http: " << proxy.requests()[0].path;
}

// The manifest decides what is offered: without the publisher's signature over its exact bytes an
// older signed build could be offered as a newer one.
TEST_F(UpdateCheck, OnlyAManifestSignedByThePublisherIsRead) {
    const std::string offer = manifest("1.0.0.2");
    TestSigningKey stranger;
    const std::string signature = key_.signBase64(offer);
    // One and the same offer is served in every case, and only the signature file differs. The 84
    // characters are 21 whole groups of base64, which decode to 63 bytes, so that case is about a
    // signature that is too short and not about broken encoding. The last two cases show that line
    // breaks inside and after the base64 text are accepted.
    const struct {
        const char* name;
        std::optional<std::string> signatureFile;  // nothing: none is served (404)
        UpdateCheckResult expected;
    } cases[] = {
        {"no signature", std::nullopt, UpdateCheckResult::ManifestUnreadable},
        {"signed by another key", stranger.signBase64(offer), UpdateCheckResult::ManifestUnreadable},
        {"the signature of a different manifest", key_.signBase64(manifest("0.9")),
         UpdateCheckResult::ManifestUnreadable},
        {"raw signature bytes instead of base64", key_.sign(offer), UpdateCheckResult::ManifestUnreadable},
        {"not base64", std::string("not a signature"), UpdateCheckResult::ManifestUnreadable},
        {"the signature cut short", signature.substr(0, 84), UpdateCheckResult::ManifestUnreadable},
        {"longer than any signature", std::string(kMaxSignatureBytes + 1, 'A'), UpdateCheckResult::ManifestUnreadable},
        {"base64 on one line", signature, UpdateCheckResult::BuildUpdate},
        {"base64 in lines of 64 with a final line break", signature.substr(0, 64) + "\n" + signature.substr(64) + "\n",
         UpdateCheckResult::BuildUpdate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case, found by pointer subtraction, gives each case its own address.
        // The case without a signature thus really gets a 404 and not a signature left by another
        // case.
        const std::string path = std::string("/signed/") + std::to_string(&c - cases) + ".xml";
        server_.set(path, {200, offer});
        if (c.signatureFile) server_.set(path + ".sig", {200, *c.signatureFile});
        EXPECT_EQ(check("1.0.0.1", server_.address(path)), c.expected);
        if (c.expected == UpdateCheckResult::ManifestUnreadable) {
            // A failed signature check leaves no values at all, so nothing from an unverified
            // manifest can be shown or compared.
            EXPECT_EQ(engine_.manifest(), ManifestValues{});
            EXPECT_NE(engine_.failure().find("signature"), std::string::npos) << engine_.failure();
        } else {
            EXPECT_EQ(engine_.manifest().releaseVersion, "1.0.0.2");
        }
    }
}

TEST_F(UpdateCheck, AManifestTooDeepOrTooLargeIsRefusedWithoutParsing) {
    const std::size_t kDepth = 100000;
    std::string deep;
    for (std::size_t i = 0; i < kDepth; ++i) deep += "<a>";
    for (std::size_t i = 0; i < kDepth; ++i) deep += "</a>";
    // The nested text is 100000 * (3 + 4) = 700000 bytes. It must fit the size limit, otherwise
    // the case would be refused for its size and would say nothing about the limit on elements.
    ASSERT_LE(deep.size(), kMaxManifestBytes);
    const std::string padded = manifest("1.1") + std::string(kMaxManifestBytes, ' ');

    // All three texts are signed by the right key, so only the limits can refuse them. Without
    // Content-Length the size is not known in advance, and the limit has to hold while the body is
    // being received.
    const struct {
        const char* name;
        std::function<void(const std::string&)> serve;
    } cases[] = {
        {"nested 100000 deep", [&](const std::string& path) { serveSigned(path, deep); }},
        {"larger than a manifest may be", [&](const std::string& path) { serveSigned(path, padded); }},
        {"larger, without Content-Length",
         [&](const std::string& path) {
             HttpResponse response{200, padded};
             response.withContentLength = false;
             server_.set(path, response);
             server_.set(path + ".sig", {200, key_.signBase64(padded)});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/bounds/") + std::to_string(&c - cases) + ".xml";
        c.serve(path);
        EXPECT_EQ(check("1.0.0.1", server_.address(path)), UpdateCheckResult::ManifestUnreadable);
        EXPECT_EQ(engine_.manifest(), ManifestValues{});
    }
}

}  // namespace
}  // namespace tessaly::updater
