/*
 * Runs compareVersions over a table of version pairs, one test per row. Each row gives the
 * release, the installed version and the expected order, seen from the release.
 */
#include <gtest/gtest.h>

#include <optional>

#include "updater/core/VersionCompare.h"

namespace tessaly::updater {
namespace {

struct VersionCase {
    const char* release;
    const char* installed;
    // Empty when either text is not a valid version, which is different from Equal or Older.
    std::optional<VersionOrder> expected;
};

class VersionComparison : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionComparison, ComparesPartByPart) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(compareVersions(c.release, c.installed), c.expected) << c.release << " against " << c.installed;
}

// The first part that differs decides: parts one and two give NewerRelease, parts three and four
// NewerBuild. The 20-digit parts exceed 64 bits, so they cannot be compared as built-in integers.
// Signs, spaces, empty parts and a fifth part make a version invalid on either side.
INSTANTIATE_TEST_SUITE_P(
    Table, VersionComparison,
    ::testing::Values(
        VersionCase{"1.0.0.2", "1.0.0.1", VersionOrder::NewerBuild},
        VersionCase{"1.0.1", "1.0.0.9", VersionOrder::NewerBuild},
        VersionCase{"1.1", "1.0.0.1", VersionOrder::NewerRelease},
        VersionCase{"2", "1.9.9.9", VersionOrder::NewerRelease}, VersionCase{"1.0.0.1", "1.0.0.1", VersionOrder::Equal},
        VersionCase{"1.0", "1.0.0.0", VersionOrder::Equal},  // missing parts count as 0
        VersionCase{"0.9.9.9", "1.0.0.1", VersionOrder::Older}, VersionCase{"1.0.0.1", "1.0", VersionOrder::NewerBuild},
        VersionCase{"1.10", "1.9", VersionOrder::NewerRelease},  // numbers, not text
        VersionCase{"1.02", "1.2", VersionOrder::Equal},         // leading zeros
        VersionCase{"1.0.0.99999999999999999999", "1.0.0.99999999999999999998", VersionOrder::NewerBuild},
        VersionCase{"1.0.0.2b", "1.0.0.1", std::nullopt},   // a letter
        VersionCase{"1.0.0.0.1", "1.0.0.1", std::nullopt},  // a fifth part
        VersionCase{"1.0.0.1", "1.0.0.0.1", std::nullopt}, VersionCase{"", "1.0.0.1", std::nullopt},
        VersionCase{"1.0.0.2", "", std::nullopt}, VersionCase{"1..2", "1.0", std::nullopt},  // an empty part
        VersionCase{"1.0.", "1.0", std::nullopt}, VersionCase{"-1.0", "1.0", std::nullopt},
        VersionCase{" 1.1", "1.0", std::nullopt}, VersionCase{"1.+1", "1.0", std::nullopt}));

}  // namespace
}  // namespace tessaly::updater
