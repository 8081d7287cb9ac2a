#pragma once
// The settings an installation may change without a rebuild: the addresses the menu opens, the
// update manifest the updater reads and the publisher's key that every download must be signed
// with. The programs read "tessaly.conf" from their data folder (shipped with them), then the same
// name in the system configuration folder (/etc/tessaly/), whose values replace the shipped ones
// key by key.
//
// File format: one "key = value" a line; blank lines and lines starting with '#' are skipped,
// spaces around the key and the value do not count, unknown keys are ignored (an older program
// reads a newer file).

#include <string>
#include <vector>

namespace tessaly::platform {

inline constexpr const char* kProductConfigFileName = "tessaly.conf";

struct ProductConfig {
    std::string productPage;     // product-page: the product's web page
    std::string socialPage;      // social-page: the maker's social page
    std::string supportEmail;    // support-email: the support mailbox (without "mailto:")
    std::string updateManifest;  // update-manifest: address of the update manifest
    std::string publisherKey;    // publisher-key: the publisher's Ed25519 public key, 64 hex digits
};

// Reads one file over `config`: only the keys it sets change. False (and `config` unchanged) when
// the file cannot be read.
bool readProductConfig(const std::string& path, ProductConfig& config);

// The files the programs read, in order: the data folder's, then the system configuration folder's.
std::vector<std::string> productConfigFiles();

// Every file of productConfigFiles() read in order over empty settings.
ProductConfig loadProductConfig();

// True when an address cannot be meant for use: it is empty, or its host is one reserved for
// examples and documentation (example, example.com/.net/.org and their subdomains, .example,
// .invalid). Works for web addresses and for mailboxes ("name@host").
bool isPlaceholderAddress(const std::string& address);

}  // namespace tessaly::platform
