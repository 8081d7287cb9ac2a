#pragma once
// Time formatting with strftime-style formats.

#include <ctime>
#include <string>

namespace tessaly::platform {

// The time t in the local time zone, formatted with an strftime format ("_%Y%m%d%H%M%S").
std::string formatLocalTime(const char* format, std::time_t t);
// The same in UTC.
std::string formatUtcTime(const char* format, std::time_t t);

}  // namespace tessaly::platform
