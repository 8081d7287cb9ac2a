/*
 * Each PdfCoreLock holds the same function-local mutex, created thread-safely on first use, until
 * destroyed.
 */
#include "convert/PdfCoreLock.h"

namespace tessaly {

namespace {

std::recursive_mutex& coreMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace

PdfCoreLock::PdfCoreLock() : lock_(coreMutex()) {}

PdfCoreLock::~PdfCoreLock() = default;

}  // namespace tessaly
