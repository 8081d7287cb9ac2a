/*
 * Makes an Ed25519 key pair, signs with it, and supplies base64 text and repeatable filler bytes.
 * If key generation fails, key_ stays null and publicKey(), sign() and signBase64() return empty
 * strings.
 */
#include "tests/updater/support/TestSigningKey.h"

#include <openssl/evp.h>

#include <memory>

#include "updater/core/PublisherKey.h"

namespace tessaly::updater::testing {

TestSigningKey::TestSigningKey() {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (context && EVP_PKEY_keygen_init(context) == 1) EVP_PKEY_keygen(context, &key_);
    EVP_PKEY_CTX_free(context);
}

TestSigningKey::~TestSigningKey() { EVP_PKEY_free(key_); }

std::string TestSigningKey::publicKey() const {
    std::string raw(32, '\0');
    std::size_t length = raw.size();
    if (!key_ || EVP_PKEY_get_raw_public_key(key_, reinterpret_cast<unsigned char*>(raw.data()), &length) != 1)
        return {};
    raw.resize(length);
    return raw;
}

std::string TestSigningKey::sign(std::string_view data) const {
    std::string signature(64, '\0');
    std::size_t length = signature.size();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 hashes internally, so no digest is named and the data is signed in one call.
    const bool ok = context && key_ && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_) == 1 &&
                    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                                   reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
    EVP_MD_CTX_free(context);
    return ok ? signature : std::string();
}

std::string TestSigningKey::signBase64(std::string_view data) const { return base64(sign(data)); }

std::string base64(std::string_view bytes) {
    // Each started group of 3 bytes gives 4 characters, and EVP_EncodeBlock adds a NUL: a 64-byte
    // signature needs 4 * 22 + 1 = 89, and the resize below leaves 88.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return text;
}

PublisherKeyOverride::PublisherKeyOverride(const TestSigningKey& key) {
    overridePublisherPublicKeyForTesting(key.publicKey());
}

// Passes an empty key, not the one set before, so overrides do not nest.
PublisherKeyOverride::~PublisherKeyOverride() { overridePublisherPublicKeyForTesting({}); }

std::string patternBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        // Unsigned overflow wraps by definition, so a seed gives the same bytes on each run. Seed
        // 0 starts at state 1; the next state, 1103527590, gives the byte 0xC6 from bits 16 to 23.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

}  // namespace tessaly::updater::testing
