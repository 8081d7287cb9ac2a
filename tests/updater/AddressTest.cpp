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
    EXPECT_EQ(normaliseAddress("HTTPS://h/x/../y.xml"), "https://h/y.xml");
    EXPECT_FALSE(normaliseAddress("file:///tmp/App_Update.xml"));
    EXPECT_FALSE(normaliseAddress("ftp://h/App_Update.xml"));
    EXPECT_FALSE(normaliseAddress("not an address"));
}

TEST(Address, SignatureLiesAtTheFileAddressPlusSig) {
    EXPECT_EQ(signatureAddressFor("https://h/release/tessaly"), "https://h/release/tessaly.sig");
    EXPECT_EQ(signatureAddressFor("https://h/release/setup.run?build=7"), "https://h/release/setup.run.sig?build=7");
    EXPECT_FALSE(signatureAddressFor("file:///tmp/tessaly"));
}

}  // namespace
}  // namespace tessaly::updater
