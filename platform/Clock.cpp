/*
 * Breaks a time down into a std::tm on the stack, local or UTC, and formats it through one
 * strftime helper; a failed conversion gives an empty string.
 */
#include "platform/Clock.h"

namespace tessaly::platform {

namespace {

constexpr size_t kMaxFormattedBytes = 256;  // ample for every time format the program uses

std::string format(const char* fmt, const std::tm& tm) {
    char buffer[kMaxFormattedBytes];
    // Returns 0, hence an empty string, when the text and its terminator exceed the buffer.
    const size_t n = std::strftime(buffer, sizeof buffer, fmt, &tm);
    return std::string(buffer, n);
}

}  // namespace

std::string formatLocalTime(const char* fmt, std::time_t t) {
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return {};
    return format(fmt, tm);
}

std::string formatUtcTime(const char* fmt, std::time_t t) {
    std::tm tm{};
    if (!::gmtime_r(&t, &tm)) return {};
    return format(fmt, tm);
}

}  // namespace tessaly::platform
