#include "foundation/KSTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// On by default: the window program keeps its trace lines.
std::atomic<bool> traceEnabled{true};

}  // namespace

void KSSetTraceEnabled(bool on)
{
    traceEnabled.store(on, std::memory_order_relaxed);
}

bool KSTraceEnabled()
{
    return traceEnabled.load(std::memory_order_relaxed);
}

void KSTraceLine(const char* line)
{
    if (line == nullptr || !KSTraceEnabled()) {
        return;
    }
    std::fputs(line, stderr);
}

void KSTraceFormat(const char* format, ...)
{
    if (format == nullptr || !KSTraceEnabled()) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void KSFailAllocation()
{
    std::fputs("Bogus memory allocation size\n", stderr);
    std::exit(1);
}
