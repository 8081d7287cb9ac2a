/*
 * Checks the address rules the updater relies on: the file name an address yields, its normalised
 * form, where its signature lies, and which transports and redirects are allowed. The tests start
 * no server and compare only return values, mostly row by row from tables. An empty optional
 * stands for a refused address or name, so callers have to test the result before using it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "updater/core/Address.h"

namespace tessaly::updater {
namespace {

struct NameCase {
    const char* address;
    std::optional<std::string> name;
};

class InstallerFileName : public ::testing::TestWithParam<NameCase> {};

// The installer's file name comes from the last path segment only and can never leave its folder.
TEST_P(InstallerFileName, IsTheDecodedLastPathSegmentOrNothing) {
    EXPECT_EQ(fileNameFromAddress(GetParam().address), GetParam().name) << GetParam().address;
}

// The path is split at '/' before the last segment is decoded. "..%2F..%2Fetc%2Fpasswd" is
// therefore one segment whose decoded form holds slashes, and it is refused; decoding first would
// have yielded "passwd". Query and fragment are cut off beforehand, so "?token=1#top" does not
// reach the name.
INSTANTIATE_TEST_SUITE_P(
    Table, InstallerFileName,
    ::testing::Values(NameCase{"https://h/release/Tessaly-2.0-setup.run", "Tessaly-2.0-setup.run"},
                      NameCase{"https://h/a/Tessaly%20Setup.run?token=1#top", "Tessaly Setup.run"},
                      NameCase{"https://h/a%2Fb/setup.run", "setup.run"},
                      NameCase{"https://h/release/", std::nullopt},  // empty
                      NameCase{"https://h", std::nullopt},
                      NameCase{"https://h/a/%2e%2e", std::nullopt},                  // ".." once decoded
                      NameCase{"https://h/a/%2E", std::nullopt},                     // "."
                      NameCase{"https://h/a/..%2F..%2Fetc%2Fpasswd", std::nullopt},  // '/' once decoded
                      NameCase{"https://h/a/evil%00.run", std::nullopt},             // NUL
                      NameCase{"https://h/a/%zz.run", "%zz.run"},                    // not an escape: kept
                      NameCase{"file:///etc/passwd", std::nullopt},                  // not a web address
                      NameCase{"ftp://h/setup.run", std::nullopt}, NameCase{"setup.run", std::nullopt}));

TEST(Address, NormalisesWebAddressesAndRefusesOtherSchemes) {
    EXPECT_EQ(normaliseAddress("http://127.0.0.1:8080/a b/App_Update.xml"),
              "http://127.0.0.1:8080/a%20b/App_Update.xml");
    // The scheme is lowercased and dot segments are resolved: "/x/../y.xml" loses "x" and becomes
    // "/y.xml".
    EXPECT_EQ(normaliseAddress("HTTPS://h/x/../y.xml"), "https://h/y.xml");
    EXPECT_FALSE(normaliseAddress("file:///tmp/App_Update.xml"));
    EXPECT_FALSE(normaliseAddress("ftp://h/App_Update.xml"));
    EXPECT_FALSE(normaliseAddress("not an address"));
}

TEST(Address, SignatureLiesAtTheFileAddressPlusSig) {
    EXPECT_EQ(signatureAddressFor("https://h/release/tessaly"), "https://h/release/tessaly.sig");
    // The suffix belongs to the path and goes in front of the query. Added at the very end it
    // would turn the query into "build=7.sig" and leave the path naming the file itself.
    EXPECT_EQ(signatureAddressFor("https://h/release/setup.run?build=7"), "https://h/release/setup.run.sig?build=7");
    EXPECT_FALSE(signatureAddressFor("file:///tmp/tessaly"));
}

// https everywhere; plain http only to this machine, which nobody on the way can answer for.
TEST(Address, PlainHttpReachesOnlyTheLoopbackAddress) {
    const struct {
        const char* address;
        Transport transport;
    } cases[] = {
        {"https://update.kestrane.test/App_Update.xml", Transport::Https},
        {"HTTPS://h/x", Transport::Https},
        {"https://127.0.0.1/x", Transport::Https},
        {"http://127.0.0.1:8080/App_Update.xml", Transport::LoopbackHttp},
        {"http://127.255.0.9/x", Transport::LoopbackHttp},
        {"http://localhost/x", Transport::LoopbackHttp},
        {"http://LocalHost:81/x", Transport::LoopbackHttp},
        {"http://[::1]:8080/x", Transport::LoopbackHttp},
        {"http://update.kestrane.test/App_Update.xml", Transport::Refused},
        {"http://128.0.0.1/x", Transport::Refused},
        {"http://10.0.0.1/x", Transport::Refused},
        {"http://127.0.0.1.nip.test/x", Transport::Refused},  // a name, not the address
        {"http://localhost.kestrane.test/x", Transport::Refused},
        {"http://[::2]/x", Transport::Refused},
        {"http://[::ffff:10.0.0.1]/x", Transport::Refused},
        {"ftp://127.0.0.1/x", Transport::Refused},
        {"file:///etc/passwd", Transport::Refused},
        {"not an address", Transport::Refused},
    };
    for (const auto& c : cases) EXPECT_EQ(transportFor(c.address), c.transport) << c.address;
}

TEST(Address, ARedirectNeverLeavesHttpsNorReachesPlainHttpElsewhere) {
    const struct {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"https://a.test/x", "https://b.test/y", true},    {"http://127.0.0.1/x", "http://127.0.0.1:81/y", true},
        {"http://127.0.0.1/x", "https://b.test/y", true},  {"https://a.test/x", "http://a.test/y", false},
        {"https://a.test/x", "http://127.0.0.1/y", false},  // from https to plain http, even locally
        {"http://127.0.0.1/x", "http://b.test/y", false},  {"http://127.0.0.1/x", "file:///etc/passwd", false},
        {"https://a.test/x", "ftp://b.test/y", false},
    };
    for (const auto& c : cases) EXPECT_EQ(redirectAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

}  // namespace
}  // namespace tessaly::updater
