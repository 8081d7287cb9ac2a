/*
 * Pins the texts shown during a download to the character, along with SpeedMeter, which decides
 * when a new speed is due. The size line is put together from two parts: downloadedText opens the
 * bracket and totalText closes it, even when the total is unknown. SpeedMeter hands out a stretch
 * of bytes and milliseconds, the same pair that speedText and the four-argument remainingTimeText
 * take.
 */
#include <gtest/gtest.h>

#include "updater/core/DownloadTexts.h"

namespace tessaly::updater {
namespace {

constexpr std::int64_t kKilobyte = 1024;
constexpr std::int64_t kMegabyte = 1024 * 1024;

TEST(DownloadTexts, SizesAndPercentage) {
    struct Case {
        std::int64_t downloaded, total;
        const char *percent, *downloadedText, *totalText;
    };
    // Sizes are rounded to two decimals: one byte short of a megabyte is 0.999999 MB and reads
    // 1.00MB. The 8192 MB total is 8,589,934,592 bytes, more than 32 bits hold, so that row fails
    // if the arithmetic is narrowed.
    for (const Case& c : {Case{0, 5 * kMegabyte, "0%", "(0.00MB", "/5.00MB)"},
                          Case{5 * kMegabyte / 2, 5 * kMegabyte, "50%", "(2.50MB", "/5.00MB)"},
                          Case{5 * kMegabyte, 5 * kMegabyte, "100%", "(5.00MB", "/5.00MB)"},
                          Case{kMegabyte - 1, 3 * kMegabyte, "33%", "(1.00MB", "/3.00MB)"},
                          Case{6 * kMegabyte + 1, 8 * kMegabyte * 1024, "0%", "(6.00MB", "/8192.00MB)"},
                          // No Content-Length: no percentage, the line reads "(1.50MB)".
                          Case{3 * kMegabyte / 2, 0, "", "(1.50MB", ")"}}) {
        EXPECT_EQ(percentText(c.downloaded, c.total), c.percent) << c.downloaded << "/" << c.total;
        EXPECT_EQ(downloadedText(c.downloaded), c.downloadedText);
        EXPECT_EQ(totalText(c.total), c.totalText);
    }
}

TEST(DownloadTexts, Speed) {
    struct Case {
        std::int64_t bytes, milliseconds;
        const char* text;
    };
    // Rates are scaled to one second: 1500 KB in 1500 ms gives 1000 KB/s. Bytes are cut to whole
    // kilobytes before the division, so 1023 bytes count as 0. Zero milliseconds gives a fixed
    // text instead of a division by zero.
    for (const Case& c :
         {Case{512 * kKilobyte, 1000, "512.00KB/s"}, Case{2 * kMegabyte, 1000, "2.00MB/s"},
          Case{1023 * kKilobyte, 1000, "1023.00KB/s"}, Case{kMegabyte, 1000, "1.00MB/s"},  // 1024 KB/s switches to MB/s
          Case{1500 * kKilobyte, 1500, "1000.00KB/s"}, Case{1023, 1000, "0.00KB/s"},       // whole kilobytes only
          Case{3 * kKilobyte, 1001, "3.00KB/s"},                                           // 2.997 shown rounded
          Case{kMegabyte, 0, "0KB/s"}}) {
        EXPECT_EQ(speedText(c.bytes, c.milliseconds), c.text) << c.bytes << " bytes in " << c.milliseconds << " ms";
    }
}

TEST(DownloadTexts, RemainingTimeFromSeconds) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // 3725 is 1 * 3600 + 2 * 60 + 5. Leading units that are zero are left out, but those after the
    // first one shown stay, so 60 reads "01 minutes 00 seconds". Anything within the 240th hour is
    // still written out; at 241 hours the placeholder takes over.
    for (const Case& c :
         {Case{3725, "01 hours 02 minutes 05 seconds"}, Case{59, "59 seconds"}, Case{0, ""}, Case{1, "01 seconds"},
          Case{60, "01 minutes 00 seconds"}, Case{3599, "59 minutes 59 seconds"},
          Case{3600, "01 hours 00 minutes 00 seconds"}, Case{99 * 3600 + 61, "99 hours 01 minutes 01 seconds"},
          Case{240 * 3600 + 3599, "240 hours 59 minutes 59 seconds"}, Case{241 * 3600, "-- --"}}) {
        EXPECT_EQ(remainingTimeText(c.seconds), c.text) << c.seconds;
    }
}

TEST(DownloadTexts, RemainingTimeFromTheMeasuredRate) {
    // 100 bytes per millisecond, 5,900,000 bytes left: 59 seconds.
    EXPECT_EQ(remainingTimeText(6'000'000, 100'000, 100'000, 1000), "59 seconds");
    // Below one byte per millisecond the rate counts as 0.
    EXPECT_EQ(remainingTimeText(6'000'000, 100, 999, 1000), "-- --");
    // With no time measured there is no rate to divide by, and the placeholder is shown.
    EXPECT_EQ(remainingTimeText(6'000'000, 100, 5000, 0), "-- --");
    // Unknown total.
    EXPECT_EQ(remainingTimeText(0, 100'000, 100'000, 1000), "-- --");
    // Everything is there (or more than announced): nothing is shown.
    EXPECT_EQ(remainingTimeText(5000, 5000, 5000, 1000), "");
    EXPECT_EQ(remainingTimeText(5000, 9000, 5000, 1000), "");
}

// The meter is given clock readings, not durations: it starts at 10,000, and 11,001 is the first
// reading more than 1000 ms later. Bytes from calls that return false are kept, which is why the
// report holds all three blocks.
TEST(SpeedMeter, ReportsOnceMoreThanASecondHasPassed) {
    SpeedMeter meter(10'000);
    SpeedMeter::Stretch stretch;
    EXPECT_FALSE(meter.add(10240, 10'400, stretch));
    EXPECT_FALSE(meter.add(10240, 11'000, stretch));  // exactly one second: not yet
    ASSERT_TRUE(meter.add(10240, 11'001, stretch));
    EXPECT_EQ(stretch.bytes, 3 * 10240);
    EXPECT_EQ(stretch.milliseconds, 1001);
    // The next stretch starts at the report.
    EXPECT_FALSE(meter.add(100, 12'000, stretch));
    // The stretch began at 11,001, so 12,000 was only 999 ms in and its 100 bytes waited for this
    // call: 12,500 - 11,001 = 1499.
    ASSERT_TRUE(meter.add(100, 12'500, stretch));
    EXPECT_EQ(stretch.bytes, 200);
    EXPECT_EQ(stretch.milliseconds, 1499);
}

}  // namespace
}  // namespace tessaly::updater
