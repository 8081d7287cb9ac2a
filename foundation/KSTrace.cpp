#include "foundation/KSTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// Off unless a program is asked to trace: the lines carry the text of every string made, and
// writing them costs more than a conversion.
std::atomic<bool> traceEnabled{false};

// Buffered mode collects lines and writes them in blocks: one unbuffered write per line costs
// more than the conversion itself (about a dozen lines per XML element of a slide).
std::atomic<bool> traceBuffered{false};
constexpr size_t kTraceBufferBytes = 64 * 1024;

std::mutex& bufferMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& buffer() {
    static std::string* text = new std::string();  // never destroyed: flushed from atexit
    return *text;
}

void writeBuffered(const char* text, size_t length) {
    std::lock_guard<std::mutex> lock(bufferMutex());
    std::string& pending = buffer();
    pending.append(text, length);
    if (pending.size() >= kTraceBufferBytes) {
        std::fwrite(pending.data(), 1, pending.size(), stderr);
        pending.clear();
    }
}

void write(const char* text, size_t length) {
    if (traceBuffered.load(std::memory_order_relaxed)) {
        writeBuffered(text, length);
    } else {
        std::fwrite(text, 1, length, stderr);
    }
}

}  // namespace

void KSSetTraceBuffered(bool on) {
    static std::once_flag registered;
    if (on) std::call_once(registered, [] { std::atexit(KSTraceFlush); });
    if (!on) KSTraceFlush();
    traceBuffered.store(on, std::memory_order_relaxed);
}

void KSTraceFlush() {
    std::lock_guard<std::mutex> lock(bufferMutex());
    std::string& pending = buffer();
    if (!pending.empty()) {
        std::fwrite(pending.data(), 1, pending.size(), stderr);
        pending.clear();
    }
    std::fflush(stderr);
}

void KSSetTraceEnabled(bool on) { traceEnabled.store(on, std::memory_order_relaxed); }

bool KSTraceEnabled() { return traceEnabled.load(std::memory_order_relaxed); }

void KSTraceLine(const char* line) {
    if (line == nullptr || !KSTraceEnabled()) {
        return;
    }
    write(line, std::char_traits<char>::length(line));
}

void KSTraceFormat(const char* format, ...) {
    if (format == nullptr || !KSTraceEnabled()) {
        return;
    }
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        std::string text(static_cast<size_t>(length) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, args);
        write(text.data(), static_cast<size_t>(length));
    }
    va_end(args);
}

void KSFailAllocation() {
    KSTraceFlush();
    std::fputs("Bogus memory allocation size\n", stderr);
    std::exit(1);
}
