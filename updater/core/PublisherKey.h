#pragma once
// The publisher's Ed25519 public key: every downloaded executable or installer must carry a detached
// signature made with its private half before it may run. The key is a setting of the program, not a
// secret; tests that sign their own files put their key in its place for the running process.

#include <string>

namespace tessaly::updater {

// Raw key bytes (32), the test key when one was set.
std::string publisherPublicKey();

// Replaces the key for the running process; an empty key brings the built-in one back.
void overridePublisherPublicKeyForTesting(std::string rawKey);

// Bytes from hexadecimal text ("" when the text is not an even number of hex digits).
std::string bytesFromHex(const std::string& hex);

}  // namespace tessaly::updater
