/*
 * Turns byte counts and elapsed times into the short texts shown during a download. The text
 * functions keep no state; SpeedMeter does, adding up blocks until a stretch is complete, and that
 * stretch supplies the bytes and milliseconds that speedText and the longer remainingTimeText
 * take.
 */
#include "updater/core/DownloadTexts.h"

#include <cstdio>

namespace tessaly::updater {

namespace {

constexpr double kBytesPerKilobyte = 1024.0;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kSecondsPerHour = 3600;
constexpr std::int64_t kSecondsPerMinute = 60;
// Beyond ten days the estimate says nothing useful.
constexpr std::int64_t kLongestShownHours = 240;
constexpr const char* kUnknownTime = "-- --";

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Two digits (more for hours above 99) of a count.
std::string digits(std::int64_t value) { return std::to_string(value / 10) + std::to_string(value % 10); }

}  // namespace

double megabytes(std::int64_t bytes) { return static_cast<double>(bytes) / kBytesPerKilobyte / kBytesPerKilobyte; }

std::string percentText(std::int64_t downloaded, std::int64_t total) {
    if (total <= 0) return {};
    // The cast rounds down, so 999 of 1000 bytes show as 99%.
    const int percent = static_cast<int>(megabytes(downloaded) / megabytes(total) * 100.0);
    return std::to_string(percent) + "%";
}

// Leaves the bracket open for totalText to close: 1572864 of 3145728 bytes read "(1.50MB" and
// "/3.00MB)".
std::string downloadedText(std::int64_t downloaded) { return format("(%.2lf", megabytes(downloaded)) + "MB"; }

std::string totalText(std::int64_t total) {
    if (total <= 0) return ")";
    return "/" + format("%.2lf", megabytes(total)) + "MB)";
}

std::string speedText(std::int64_t bytesSinceLast, std::int64_t elapsedMilliseconds) {
    if (elapsedMilliseconds <= 0) return "0KB/s";
    // For example, 1572864 bytes in 2000 ms are 1536 KB, giving "768.00KB/s".
    const double kilobytesPerSecond =
        static_cast<double>(bytesSinceLast / 1024) * kMillisecondsPerSecond / static_cast<double>(elapsedMilliseconds);
    if (kilobytesPerSecond < kBytesPerKilobyte) return format("%.2lfKB/s", kilobytesPerSecond);
    return format("%.2lfMB/s", kilobytesPerSecond / kBytesPerKilobyte);
}

std::string remainingTimeText(std::int64_t seconds) {
    if (seconds < 0) return kUnknownTime;
    // For example, 3725 seconds split into 1, 2 and 5 and read "01 hours 02 minutes 05 seconds".
    const std::int64_t hours = seconds / kSecondsPerHour;
    const std::int64_t minutes = seconds % kSecondsPerHour / kSecondsPerMinute;
    const std::int64_t secs = seconds % kSecondsPerMinute;
    // Compares whole hours, so times up to 240:59:59 are still shown.
    if (hours > kLongestShownHours) return kUnknownTime;
    if (hours >= 1) return digits(hours) + " hours " + digits(minutes) + " minutes " + digits(secs) + " seconds";
    if (minutes >= 1) return digits(minutes) + " minutes " + digits(secs) + " seconds";
    if (secs >= 1) return digits(secs) + " seconds";
    return {};
}

std::string remainingTimeText(std::int64_t total, std::int64_t downloaded, std::int64_t bytesSinceLast,
                              std::int64_t elapsedMilliseconds) {
    // Whole division: fewer bytes than milliseconds give a rate of 0, which the next line must
    // catch before it is used as a divisor.
    const std::int64_t bytesPerMillisecond = elapsedMilliseconds > 0 ? bytesSinceLast / elapsedMilliseconds : 0;
    if (bytesPerMillisecond <= 0 || total <= 0) return kUnknownTime;
    // Held at 0, since a negative rest could come out as an unknown time instead of an empty text.
    const std::int64_t left = total > downloaded ? total - downloaded : 0;
    return remainingTimeText(left / bytesPerMillisecond / kMillisecondsPerSecond);
}

bool SpeedMeter::add(std::int64_t bytes, std::int64_t nowMilliseconds, Stretch& stretch) {
    stretchBytes_ += bytes;
    const std::int64_t elapsed = nowMilliseconds - stretchStart_;
    // Exactly 1000 ms is not enough. Starting at 0 with blocks at 400, 1000 and 1300, the report
    // comes at 1300 and covers all three blocks. `stretch` is left untouched until then.
    if (elapsed <= kIntervalMilliseconds) return false;
    stretch = {stretchBytes_, elapsed};
    stretchStart_ = nowMilliseconds;
    stretchBytes_ = 0;
    return true;
}

}  // namespace tessaly::updater
