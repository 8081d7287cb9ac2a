#include "updater/core/PublisherKey.h"

#include <mutex>

namespace tessaly::updater {

namespace {

// The publisher's release-signing key (Ed25519, raw public key in hexadecimal: the last 32 bytes of
// `openssl pkey -in KEY.pem -pubout -outform DER`). A release file is signed with
// `openssl pkeyutl -sign -rawin -inkey KEY.pem -in FILE -out FILE.sig` and FILE.sig is published beside it.
constexpr const char* kPublisherPublicKeyHex = "f1dfeaa4672cf7b8e88d2d7db99bc85f6b0ee2b2c6ef0a6be56e965627bb7a65";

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
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string publisherPublicKey() {
    std::lock_guard<std::mutex> lock(keyMutex());
    return overriddenKey().empty() ? bytesFromHex(kPublisherPublicKeyHex) : overriddenKey();
}

void overridePublisherPublicKeyForTesting(std::string rawKey) {
    std::lock_guard<std::mutex> lock(keyMutex());
    overriddenKey() = std::move(rawKey);
}

}  // namespace tessaly::updater
