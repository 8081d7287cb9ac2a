#pragma once
// The texts the download shows: percentage, megabytes so far and in total, speed and remaining time.
// Byte counts are 64-bit; megabytes are bytes / 1024 / 1024.

#include <cstdint>
#include <string>

namespace tessaly::updater {

double megabytes(std::int64_t bytes);

// "%d%" of downloaded / total * 100; "" when the total is unknown (0).
std::string percentText(std::int64_t downloaded, std::int64_t total);
// "(%.2lfMB" of the megabytes downloaded so far.
std::string downloadedText(std::int64_t downloaded);
// "/%.2lfMB)" of the total; ")" alone when the total is unknown (0), so the line reads "(1.23MB)".
std::string totalText(std::int64_t total);

// Speed from the bytes received since the last measurement and the milliseconds that took:
// k = (bytes / 1024, rounded down) * 1000 / milliseconds kilobytes per second, shown as "%.2lfKB/s"
// below 1024 and as "%.2lfMB/s" of k / 1024 from there; "0KB/s" when no time has passed.
std::string speedText(std::int64_t bytesSinceLast, std::int64_t elapsedMilliseconds);

// Remaining time at the measured rate (whole bytes per millisecond): "-- --" when the rate is 0, the
// total is unknown or it is more than 240 hours; else "HH hours MM minutes SS seconds" with the
// leading units left out while they are 0 (two digits each), and "" when nothing remains.
std::string remainingTimeText(std::int64_t total, std::int64_t downloaded, std::int64_t bytesSinceLast,
                              std::int64_t elapsedMilliseconds);
// The same text for a number of seconds.
std::string remainingTimeText(std::int64_t seconds);

// Measures the speed: fed with every block and the time it arrived, it reports when more than the
// measuring interval has passed since the last report, with the bytes and milliseconds of that stretch.
class SpeedMeter {
public:
    // Longest stretch between two reports, milliseconds (a report comes once more than this passed).
    static constexpr std::int64_t kIntervalMilliseconds = 1000;

    struct Stretch {
        std::int64_t bytes = 0;
        std::int64_t milliseconds = 0;
    };

    explicit SpeedMeter(std::int64_t startMilliseconds) : stretchStart_(startMilliseconds) {}

    // True when the stretch is complete; `stretch` then holds it and a new stretch begins.
    bool add(std::int64_t bytes, std::int64_t nowMilliseconds, Stretch& stretch);

private:
    std::int64_t stretchStart_;
    std::int64_t stretchBytes_ = 0;
};

}  // namespace tessaly::updater
