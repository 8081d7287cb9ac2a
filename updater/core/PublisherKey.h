#pragma once
// The publisher's Ed25519 public key: every downloaded executable or installer must carry a detached
// signature made with its private half before it may run. The key is a setting of the program, not a
// secret; tests that sign their own files put their key in its place for the running process.

#include <cstddef>
#include <string>

namespace tessaly::updater {

// Bytes of an Ed25519 public key.
inline constexpr std::size_t kPublicKeyBytes = 32;

// Raw key bytes, the test key when one was set; "" when the configured key is missing or is no
// Ed25519 public key.
std::string publisherPublicKey();

// Replaces the key for the running process; an empty key brings the configured one back.
void overridePublisherPublicKeyForTesting(std::string rawKey);

// Bytes from hexadecimal text ("" when the text is not an even number of hex digits).
std::string bytesFromHex(const std::string& hex);

}  // namespace tessaly::updater
