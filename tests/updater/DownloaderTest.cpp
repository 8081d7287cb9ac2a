// Downloads from a real HTTP server on 127.0.0.1, with the signature check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/updater/support/LocalHttpServer.h"
#include "tests/updater/support/TestSigningKey.h"
#include "updater/core/DownloadTexts.h"
#include "updater/core/Downloader.h"
#include "updater/core/Signature.h"

namespace tessaly::updater {
namespace {

using testing::HttpResponse;
using testing::LocalHttpServer;
using testing::TestSigningKey;

constexpr std::size_t kFiveMegabytes = 5 * 1024 * 1024;

// Keeps what the download reports.
class RecordingObserver : public DownloadObserver {
public:
    void onStarted(std::int64_t total) override {
        ++starts;
        this->total = total;
    }
    // The first argument is a running sum, so its difference from the previous call is the size of
    // the newest block. Raising the cancel flag here places the cancellation in the middle of a
    // transfer, with some bytes already received.
    void onProgress(std::int64_t downloaded, std::int64_t) override {
        if (cancelAtFirstBlock) *cancelAtFirstBlock = true;
        largestStep = std::max(largestStep, downloaded - last);
        last = downloaded;
        ++blocks;
    }
    void onSpeed(const std::string& speed, const std::string& remaining) override {
        speeds.push_back(speed);
        remainings.push_back(remaining);
    }

    std::atomic<bool>* cancelAtFirstBlock = nullptr;  // set when the first block arrives
    int starts = 0;
    // Starts at -1 because 0 is a real report: it means the server gave no length.
    std::int64_t total = -1;
    std::int64_t last = 0;
    std::int64_t largestStep = 0;
    int blocks = 0;
    std::vector<std::string> speeds, remainings;
};

// Joins a local server, a fresh signing key and a downloader that is given that key's public half.
// key_ has to stay declared before downloader_: members are built in declaration order, and
// downloader_ reads key_ in its initialiser.
class Download : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // server.
    void SetUp() override { ASSERT_TRUE(server_.listening()); }

    // Serves a file and its signature.
    std::string serve(const std::string& path, const std::string& contents, bool withContentLength = true) {
        HttpResponse file{200, contents};
        file.withContentLength = withContentLength;
        server_.set(path, file);
        // The signature covers exactly the served bytes and lies where the downloader looks for
        // it. Tests that need a bad one call serve() first and then overwrite this entry.
        server_.set(path + ".sig", {200, key_.sign(contents)});
        return server_.address(path);
    }

    DownloadResult download(const std::string& address, const std::string& target) {
        return downloader_.download(address, target, observer_);
    }

    std::string contentsOf(const std::string& path) {
        std::string contents;
        EXPECT_TRUE(platform::readFile(path, contents));
        return contents;
    }

    tessaly::testing::TempFolder folder_;
    LocalHttpServer server_;
    TestSigningKey key_;
    Downloader downloader_{key_.publicKey()};
    RecordingObserver observer_;
};

TEST_F(Download, FiveMegabytesWithTheirTotalInBlocksOfTenKilobytes) {
    const std::string contents = testing::patternBytes(kFiveMegabytes, 1);
    const std::string target = folder_.file("tessaly.new");
    const DownloadResult result = download(serve("/release/tessaly", contents), target);
    ASSERT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(result.bytes, static_cast<std::int64_t>(kFiveMegabytes));
    EXPECT_EQ(result.signature, key_.sign(contents));
    EXPECT_EQ(observer_.starts, 1);
    EXPECT_EQ(observer_.total, static_cast<std::int64_t>(kFiveMegabytes));
    EXPECT_EQ(totalText(observer_.total), "/5.00MB)");
    EXPECT_EQ(observer_.last, static_cast<std::int64_t>(kFiveMegabytes));
    // The two block checks belong together: no step may exceed the block size, and the number of
    // reports must then reach at least the total divided by it. A larger read buffer would break
    // the first, skipped reports the second.
    EXPECT_LE(observer_.largestStep, static_cast<std::int64_t>(kDownloadBlockBytes));
    EXPECT_GE(observer_.blocks, static_cast<int>(kFiveMegabytes / kDownloadBlockBytes));
    EXPECT_EQ(contentsOf(target), contents);

    const auto requests = server_.requests();
    // Exactly two requests, in this order: the file first, then its signature. A repeated or
    // additional request would fail here.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].headers.at("user-agent"), "Updrift");
    EXPECT_EQ(requests[1].path, "/release/tessaly.sig");
}

TEST_F(Download, WithoutContentLengthTheTotalIsUnknownAndTheFileComplete) {
    const std::string contents = testing::patternBytes(300 * 1024, 2);
    const std::string target = folder_.file("setup.run");
    const DownloadResult result = download(serve("/setup.run", contents, false), target);
    ASSERT_TRUE(result.ok()) << result.detail;
    // 0 is how an unknown total is passed on; percentText answers it with an empty text instead of
    // dividing by it.
    EXPECT_EQ(observer_.total, 0);
    EXPECT_EQ(percentText(observer_.last, observer_.total), "");
    EXPECT_EQ(contentsOf(target), contents);
}

TEST_F(Download, ReportsSpeedAndRemainingTimeFromItsClock) {
    // Every block "takes" 300 ms on the test clock: a report comes after every fourth block.
    std::int64_t now = 0;
    // Each reading moves the clock on by 300 ms. Three steps make 900 ms, not yet over a second,
    // and the fourth makes 1200. The lambda refers to a local variable, so downloader_ may run
    // only while this test body does.
    downloader_.setClock([&now] { return now += 300; });
    const std::string contents = testing::patternBytes(200 * 1024, 3);
    ASSERT_TRUE(download(serve("/f", contents), folder_.file("f")).ok());
    ASSERT_FALSE(observer_.speeds.empty());
    EXPECT_EQ(observer_.speeds.size(), observer_.remainings.size());
    // A report covers more than 1000 ms of test time and the whole file is 200 KB, so no speed can
    // reach 1024 KB/s, where the text changes to MB/s.
    for (const std::string& speed : observer_.speeds) EXPECT_NE(speed.find("KB/s"), std::string::npos) << speed;
}

TEST_F(Download, A404CreatesNothingAndFails) {
    const std::string target = folder_.file("tessaly.new");
    const DownloadResult result = download(server_.address("/nothing"), target);
    EXPECT_EQ(result.failure, DownloadFailure::Transfer);
    EXPECT_NE(result.detail.find("404"), std::string::npos) << result.detail;
    // The status is judged before the start is reported, so the observer hears nothing of a
    // download that has no file.
    EXPECT_EQ(observer_.starts, 0);
    EXPECT_FALSE(platform::fileExists(target));
}

// The cases share one target, so each existence check also confirms that the next case starts
// without a leftover file. A transfer that succeeded still counts as failed, with Signature as the
// reason, when the signature does not fit.
TEST_F(Download, AWrongOrMissingSignatureDeletesTheFile) {
    const std::string contents = testing::patternBytes(64 * 1024, 4);
    const std::string target = folder_.file("tessaly.new");

    serve("/wrong", contents);
    // The right key, but over contents one byte longer: a well-formed signature of something else.
    server_.set("/wrong.sig", {200, key_.sign(contents + "x")});
    EXPECT_EQ(download(server_.address("/wrong"), target).failure, DownloadFailure::Signature);
    EXPECT_FALSE(platform::fileExists(target));

    TestSigningKey stranger;  // signed, but not by the publisher
    serve("/stranger", contents);
    server_.set("/stranger.sig", {200, stranger.sign(contents)});
    EXPECT_EQ(download(server_.address("/stranger"), target).failure, DownloadFailure::Signature);
    EXPECT_FALSE(platform::fileExists(target));

    // No ".sig" entry is set, so the signature request finds nothing. That counts as Signature and
    // not Transfer, because the file itself arrived.
    server_.set("/unsigned", {200, contents});
    EXPECT_EQ(download(server_.address("/unsigned"), target).failure, DownloadFailure::Signature);
    EXPECT_FALSE(platform::fileExists(target));

    serve("/long-signature", contents);
    // One character above the limit, the smallest signature reply that is too long.
    server_.set("/long-signature.sig", {200, std::string(kMaxSignatureBytes + 1, 'A')});
    EXPECT_EQ(download(server_.address("/long-signature"), target).failure, DownloadFailure::Signature);
    EXPECT_FALSE(platform::fileExists(target));
}

TEST_F(Download, ABrokenTransferFails) {
    HttpResponse cut{200, testing::patternBytes(100 * 1024, 5)};
    // The server stops after 30 of the 100 KB, so the client sees the connection end too early.
    cut.sendOnly = 30 * 1024;
    server_.set("/cut", cut);
    EXPECT_EQ(download(server_.address("/cut"), folder_.file("cut")).failure, DownloadFailure::Transfer);
    // Nothing listens on this port, so the connection itself fails, before there is a reply to
    // judge.
    const int closedPort = testing::unusedLoopbackPort();
    EXPECT_EQ(download("http://127.0.0.1:" + std::to_string(closedPort) + "/f", folder_.file("g")).failure,
              DownloadFailure::Transfer);
    // The scheme is refused from the address alone, which has a failure value of its own, so the
    // caller can tell it from a network problem.
    EXPECT_EQ(download("file:///etc/hostname", folder_.file("h")).failure, DownloadFailure::BadAddress);
}

TEST_F(Download, ReplacesAnOldFileAndNeverFollowsALinkAtTheTarget) {
    const std::string contents = testing::patternBytes(20 * 1024, 6);
    const std::string address = serve("/tessaly", contents);
    const std::string target = folder_.file("tessaly.new");
    // 100 KB of old bytes against 20 KB of new ones: writing over them without truncating would
    // leave an 80 KB tail, and the comparison below would fail.
    ASSERT_TRUE(platform::writeFile(target, std::string(100 * 1024, 'o')));  // an older, longer attempt
    ASSERT_TRUE(download(address, target).ok());
    EXPECT_EQ(contentsOf(target), contents);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // Masks the bits for group and others: the fetched file is accessible to its owner alone.
    EXPECT_EQ(st.st_mode & 0077, 0u);

    // A link put at the target is replaced by the file; what it pointed to stays untouched.
    const std::string victim = folder_.file("victim");
    ASSERT_TRUE(platform::writeFile(victim, "keep"));
    // symlink() fails when the name already exists, so the file from the first download has to go
    // first.
    ASSERT_EQ(::unlink(target.c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), target.c_str()), 0);
    ASSERT_TRUE(download(address, target).ok());
    EXPECT_EQ(contentsOf(victim), "keep");
    // lstat looks at the name itself. stat would follow a link that was still there and report the
    // victim, which is a regular file too.
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(Download, ACancelledDownloadStops) {
    // Set before the call, so the download has to notice it without any change during the
    // transfer. Cancelling is reported as Transfer, the same value as a broken connection.
    std::atomic<bool> cancel{true};
    serve("/big", testing::patternBytes(kFiveMegabytes, 7));
    const DownloadResult result =
        downloader_.download(server_.address("/big"), folder_.file("big"), observer_, &cancel);
    EXPECT_EQ(result.failure, DownloadFailure::Transfer);
}

// Whatever stops a download, the file it wrote is gone: nothing partial or unchecked is left where the
// update is looked for.
TEST_F(Download, EveryFailureLeavesNoFileBehind) {
    constexpr std::int64_t kLimit = 8 * 1024 * 1024;  // this test's size limit, in place of kMaxBodyBytes
    downloader_.httpOptions().maxBodyBytes = kLimit;
    const std::string contents = testing::patternBytes(256 * 1024, 21);
    const std::string elsewhere = "http://updates.tessaly.test/tessaly";
    // The proxy's entries are full addresses, the form in which a client names its target to an
    // HTTP proxy. A plain http request that did go out would thus get a correctly signed file and
    // show up in proxy.requests(), so a failed host name lookup cannot pass for a refusal.
    LocalHttpServer proxy;  // stands in for the other machine; it would serve a signed file
    ASSERT_TRUE(proxy.listening());
    proxy.set(elsewhere, {200, contents});
    proxy.set(elsewhere + ".sig", {200, key_.sign(contents)});
    // Declared after proxy and therefore destroyed before it, so the override does not outlast the
    // server it refers to.
    testing::HttpProxyOverride throughProxy(proxy);

    // Serves `response` at `path` with a valid signature of `signed`.
    auto serveResponse = [&](const std::string& path, HttpResponse response, const std::string& signedBytes) {
        server_.set(path, std::move(response));
        server_.set(path + ".sig", {200, key_.sign(signedBytes)});
        return server_.address(path);
    };
    struct Case {
        const char* name;
        std::function<std::string(const std::string& path)> serve;  // returns the address to download
        DownloadFailure failure;
        bool cancelAtFirstBlock = false;
    };
    const Case cases[] = {
        {"cut off before its Content-Length",
         [&](const std::string& path) {
             HttpResponse cut{200, contents};
             cut.sendOnly = contents.size() / 2;
             return serveResponse(path, cut, contents);
         },
         DownloadFailure::Transfer},
        {"answered 404", [&](const std::string& path) { return server_.address(path); }, DownloadFailure::Transfer},
        {"cancelled during the transfer",
         [&](const std::string& path) {
             const std::string big = testing::patternBytes(5 * 1024 * 1024, 22);
             return serveResponse(path, {200, big}, big);
         },
         DownloadFailure::Transfer, true},
        {"a server that does not stop sending",
         [&](const std::string& path) {
             HttpResponse endless{200, contents};
             // Without an announced length there is nothing to refuse up front. 4 * 8 MB = 32 MB
             // are on offer, so the limit has to be applied to the bytes as they arrive.
             endless.withContentLength = false;
             endless.streamBytes = 4 * kLimit;
             return serveResponse(path, endless, contents);
         },
         DownloadFailure::TooLarge},
        {"a body longer than its Content-Length",
         [&](const std::string& path) {
             HttpResponse longer{200, contents};
             // The header announces 1000 bytes while the chunked body carries 262,144. The
             // received count must be held against the announced length too, since the body is far
             // below the size limit of 8 MB.
             longer.withContentLength = false;
             longer.chunked = true;
             longer.headers = {{"Content-Length", "1000"}};
             return serveResponse(path, longer, contents);
         },
         DownloadFailure::TooLarge},
        {"a Content-Length beyond the limit",
         [&](const std::string& path) {
             // 8,388,609 bytes, one more than the limit allows. The signature is valid, so only
             // the size can be the reason for the failure.
             const std::string big = testing::patternBytes(kLimit + 1, 23);
             return serveResponse(path, {200, big}, big);
         },
         DownloadFailure::TooLarge},
        {"signed by nobody",
         [&](const std::string& path) {
             server_.set(path, {200, contents});
             return server_.address(path);
         },
         DownloadFailure::Signature},
        {"plain http to another machine", [&](const std::string&) { return elsewhere; },
         DownloadFailure::InsecureAddress},
        {"redirected to plain http on another machine",
         [&](const std::string& path) {
             // The first address is on loopback and allowed, so the refusal has to happen when the
             // redirect is judged, before it is followed.
             HttpResponse moved{302, ""};
             moved.headers = {{"Location", elsewhere}};
             server_.set(path, moved);
             return server_.address(path);
         },
         DownloadFailure::InsecureAddress},
    };
    // Shared by all rows, so the same name is checked after every kind of failure.
    const std::string target = folder_.file("tessaly.new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new flag and observer for each row: the cancelling row raises its flag, and a shared
        // one would stop the rows after it.
        std::atomic<bool> cancel{false};
        RecordingObserver observer;
        if (c.cancelAtFirstBlock) observer.cancelAtFirstBlock = &cancel;
        // The distance from the start of the array is the row's index, giving "/failing/0",
        // "/failing/1" and so on. This needs the loop to take c by reference, because a copy would
        // not lie within the array.
        const std::string address = c.serve("/failing/" + std::to_string(&c - cases));
        const DownloadResult result = downloader_.download(address, target, observer, &cancel);
        EXPECT_EQ(result.failure, c.failure) << result.detail;
        EXPECT_FALSE(result.detail.empty());
        // Holds for the oversized rows as well: bytes beyond the limit are not counted as
        // received.
        EXPECT_LE(result.bytes, kLimit);
        EXPECT_FALSE(platform::fileExists(target)) << "a failed download left its file";
    }
    // The streamed message is evaluated only when the check fails, so requests()[0] is not read
    // from an empty list.
    EXPECT_TRUE(proxy.requests().empty()) << "a request went out in plain http: " << proxy.requests()[0].path;
}

}  // namespace
}  // namespace tessaly::updater
