#pragma once
// Detached Ed25519 signatures (RFC 8032) checked with OpenSSL. A signature file holds the 64 raw
// signature bytes over the whole signed file; the public key is 32 raw bytes.

#include <string>
#include <string_view>

namespace tessaly::updater {

inline constexpr std::size_t kEd25519PublicKeyBytes = 32;
inline constexpr std::size_t kEd25519SignatureBytes = 64;

// True when `signature` is a valid signature of `data` by the holder of `publicKey`.
bool verifySignature(std::string_view data, std::string_view signature, std::string_view publicKey);

// The same for the contents of a file; false when the file cannot be read.
bool verifyFileSignature(const std::string& path, std::string_view signature, std::string_view publicKey);

}  // namespace tessaly::updater
