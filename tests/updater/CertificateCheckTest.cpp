// https addresses: a server whose certificate nobody vouches for is never talked to.
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/updater/support/SelfSignedTlsServer.h"
#include "tests/updater/support/TestSigningKey.h"
#include "updater/core/CUpdrifter.h"
#include "updater/core/Downloader.h"

namespace tessaly::updater {
namespace {

// Fills the observer parameter that download() requires. The test judges by the result, the target
// file and the server's counters, so the reports are dropped.
class NoProgress : public DownloadObserver {
public:
    void onStarted(std::int64_t) override {}
    void onProgress(std::int64_t, std::int64_t) override {}
    void onSpeed(const std::string&, const std::string&) override {}
};

TEST(CertificateCheck, AnUntrustedServerCertificateStopsCheckAndDownload) {
    // The server has a filled-in update document ready, so CannotOpen below has to come from the
    // connection and not from an empty reply.
    testing::SelfSignedTlsServer server(
        "<update><release><v>9.0</v><i>https://127.0.0.1/s.run</i><e>https://127.0.0.1/t</e><n>n</n></release></"
        "update>");
    ASSERT_TRUE(server.listening());
    tessaly::testing::TempFolder folder;

    testing::TestSigningKey key;
    CUpdrifter engine(folder.path(), key.publicKey());
    EXPECT_EQ(engine.check("1.0.0.1", "App_Update.xml", server.address("/App_Update.xml")),
              UpdateCheckResult::CannotOpen);

    Downloader downloader(key.publicKey());
    NoProgress observer;
    const std::string target = folder.file("tessaly.new");
    EXPECT_EQ(downloader.download(server.address("/tessaly"), target, observer).failure, DownloadFailure::Transfer);
    EXPECT_FALSE(platform::fileExists(target));

    // Read after both client calls, so the counters cover the check and the download. Zero
    // handshakes shows that the client gave up while the TLS session was still being set up,
    // before a request could be sent.
    EXPECT_EQ(server.handshakes(), 0) << "a connection was completed with an untrusted certificate";
    EXPECT_EQ(server.served(), 0);
}

}  // namespace
}  // namespace tessaly::updater
