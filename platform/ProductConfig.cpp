/*
 * Reads the "key = value" settings files into a ProductConfig and tells placeholder addresses from
 * real ones. loadProductConfig starts from empty settings and applies each file of
 * productConfigFiles in turn, so the order of that list decides which value wins. Parsing works on
 * views into the current line and copies text only when a value is stored. isPlaceholderAddress is
 * independent of the files: it extracts the host and compares it with the reserved names.
 */
#include "platform/ProductConfig.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string_view>

#include "platform/Folders.h"

namespace tessaly::platform {

namespace {

// '\r' is included so that files with Windows line ends leave no stray character on the value.
constexpr std::string_view kSpaces = " \t\r";

// Returns a view into `text`, valid only as long as the text behind it.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kSpaces);
    return text.substr(first, last - first + 1);
}

// Points into `config`, or is null for an unknown key, which the reader then skips.
std::string* fieldFor(ProductConfig& config, std::string_view key) {
    if (key == "product-page") return &config.productPage;
    if (key == "social-page") return &config.socialPage;
    if (key == "support-email") return &config.supportEmail;
    if (key == "update-manifest") return &config.updateManifest;
    if (key == "publisher-key") return &config.publisherKey;
    return nullptr;
}

// The host of a web address ("scheme://[user@]host[:port][/...]") or of a mailbox ("[mailto:]name@host"),
// in lower case; "" when there is none.
std::string hostOf(std::string_view address) {
    const auto scheme = address.find("://");
    if (scheme != std::string_view::npos) {
        address.remove_prefix(scheme + 3);
        address = address.substr(0, address.find_first_of("/?#"));
        const auto user = address.rfind('@');
        if (user != std::string_view::npos) address.remove_prefix(user + 1);
        if (!address.empty() && address.front() == '[') return {};  // an IPv6 literal: never a placeholder name
        address = address.substr(0, address.find(':'));
    } else {
        const auto at = address.rfind('@');
        if (at == std::string_view::npos) return {};
        // This also drops a leading "mailto:", which stands before the '@'.
        address.remove_prefix(at + 1);
        address = address.substr(0, address.find_first_of("?#"));
    }
    std::string host(address);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    while (!host.empty() && host.back() == '.') host.pop_back();  // "example.com." is the same host
    return host;
}

bool isOrUnder(const std::string& host, std::string_view domain) {
    if (host == domain) return true;
    // The dot keeps lookalikes out: for "example.com", "docs.example.com" has '.' at index 16 - 11
    // - 1 = 4 and matches, while "myexample.com" has 'y' at index 1 and does not.
    return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

bool readProductConfig(const std::string& path, ProductConfig& config) {
    std::ifstream in(path);
    if (!in) return false;
    // Work goes into a copy, so a read error halfway leaves `config` as it was.
    ProductConfig read = config;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        // A repeated key keeps its last value, and a key with nothing after '=' clears the earlier
        // one.
        if (std::string* field = fieldFor(read, trimmed(text.substr(0, equals))))
            *field = std::string(trimmed(text.substr(equals + 1)));
    }
    // getline stops alike at the end of the file and on a read error; bad() tells them apart.
    if (in.bad()) return false;
    config = std::move(read);
    return true;
}

std::vector<std::string> productConfigFiles() {
    std::vector<std::string> files;
    const std::string data = resourceFolder();
    if (!data.empty()) files.push_back(data + kProductConfigFileName);
    files.push_back(systemConfigFolder() + kProductConfigFileName);
    return files;
}

ProductConfig loadProductConfig() {
    ProductConfig config;
    // The result is ignored on purpose: a file that cannot be read leaves the settings gathered so
    // far.
    for (const std::string& file : productConfigFiles()) readProductConfig(file, config);
    return config;
}

bool isPlaceholderAddress(const std::string& address) {
    if (trimmed(address).empty()) return true;
    // Text with neither "://" nor '@' yields an empty host, which matches no reserved name.
    const std::string host = hostOf(trimmed(address));
    constexpr std::array<std::string_view, 5> kReserved = {"example", "example.com", "example.net", "example.org",
                                                           "invalid"};
    return std::any_of(kReserved.begin(), kReserved.end(),
                       [&](std::string_view domain) { return isOrUnder(host, domain); });
}

}  // namespace tessaly::platform
