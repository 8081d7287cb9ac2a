#pragma once
// A fresh Ed25519 key pair for one test: signs the files the test serves and stands in for the
// publisher's key.

#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace tessaly::updater::testing {

class TestSigningKey {
public:
    TestSigningKey();
    ~TestSigningKey();
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    // Raw public key (32 bytes).
    std::string publicKey() const;
    // Raw signature (64 bytes) of the data.
    std::string sign(std::string_view data) const;
    // The same in base64, as a manifest's signature file holds it.
    std::string signBase64(std::string_view data) const;

private:
    EVP_PKEY* key_ = nullptr;
};

// Makes the key the publisher's key while the object lives.
class PublisherKeyOverride {
public:
    explicit PublisherKeyOverride(const TestSigningKey& key);
    ~PublisherKeyOverride();
};

// Base64 of the bytes (RFC 4648, padded, on one line).
std::string base64(std::string_view bytes);

// Deterministic bytes for a served file.
std::string patternBytes(std::size_t size, unsigned seed);

}  // namespace tessaly::updater::testing
