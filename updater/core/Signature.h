#pragma once
// Detached Ed25519 signatures (RFC 8032) checked with OpenSSL. The signature of a downloaded file
// holds the 64 raw signature bytes over the whole file; the manifest's holds them in base64, as
// `openssl pkeyutl -sign -rawin ... | base64` writes them. The public key is 32 raw bytes.

#include <optional>
#include <string>
#include <string_view>

namespace tessaly::updater {

inline constexpr std::size_t kEd25519PublicKeyBytes = 32;
inline constexpr std::size_t kEd25519SignatureBytes = 64;
// A signature file is 64 bytes, or 88 characters in base64; anything much longer is not one.
inline constexpr std::size_t kMaxSignatureBytes = 1024;

// True when `signature` is a valid signature of `data` by the holder of `publicKey`.
bool verifySignature(std::string_view data, std::string_view signature, std::string_view publicKey);

// The same for the contents of a file; false when the file cannot be read.
bool verifyFileSignature(const std::string& path, std::string_view signature, std::string_view publicKey);

// The bytes of base64 text (RFC 4648, with its '=' padding; line breaks and spaces are skipped), or
// nothing when the text is not base64.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace tessaly::updater
