/*
 * Supplies the raw publisher key from an in-process override or, when that is empty, by decoding
 * the configured hex text anew on each call.
 */
#include "updater/core/PublisherKey.h"

#include <mutex>

#include "platform/ProductConfig.h"

namespace tessaly::updater {

namespace {

std::mutex& keyMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& overriddenKey() {
    static std::string key;
    return key;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string bytesFromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return {};
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return {};
        // "3f" gives 3 * 16 + 15 = 63.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string publisherPublicKey() {
    {
        std::lock_guard<std::mutex> lock(keyMutex());
        // The returned copy is made while the lock is held; the inner scope releases it before the
        // configuration is loaded.
        if (!overriddenKey().empty()) return overriddenKey();
    }
    const std::string key = bytesFromHex(platform::loadProductConfig().publisherKey);
    // Takes exactly 64 hex digits; malformed hex has decoded to an empty string and fails here
    // too.
    return key.size() == kPublicKeyBytes ? key : std::string();
}

void overridePublisherPublicKeyForTesting(std::string rawKey) {
    std::lock_guard<std::mutex> lock(keyMutex());
    overriddenKey() = std::move(rawKey);
}

}  // namespace tessaly::updater
