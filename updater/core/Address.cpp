/*
 * Examines and rewrites web addresses with libcurl's URL parser, and decides which transport may
 * be used for them. Nearly every public function starts with parseWebAddress(), so an address that
 * cannot be parsed, or is neither http nor https, ends as an empty result or as Refused.
 * transportFor() lets plain http through only to a loopback host, and redirectAllowed() builds on
 * its answer for both ends of a redirect.
 */
#include "updater/core/Address.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace tessaly::updater {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// Gives nothing when the address lacks the part or libcurl fails.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags) {
    char* raw = nullptr;
    if (curl_url_get(url, which, &raw, flags) != CURLUE_OK || !raw) return std::nullopt;
    // Takes ownership before the copy is made, so the text is freed even if the string's
    // constructor throws.
    std::unique_ptr<char, CurlTextDeleter> owned(raw);
    return std::string(raw);
}

// A parsed http or https address, or null.
UrlHandle parseWebAddress(const std::string& address) {
    UrlHandle url(curl_url());
    // Spaces are accepted and percent-encoded. No default scheme is supplied, so a bare
    // "host/file" fails to parse.
    if (!url ||
        curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_ALLOW_SPACE | CURLU_URLENCODE) != CURLUE_OK)
        return nullptr;
    const auto scheme = part(url.get(), CURLUPART_SCHEME, 0);
    if (!scheme || (*scheme != "http" && *scheme != "https")) return nullptr;
    return url;
}

std::string lowerCase(std::string text) {
    // The unsigned char parameter matters: std::tolower() is undefined for the negative values
    // that a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The first byte of the IPv4 loopback network 127.0.0.0/8.
constexpr unsigned kLoopbackNetwork = 127;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> normaliseAddress(const std::string& address) {
    UrlHandle url = parseWebAddress(address);
    if (!url) return std::nullopt;
    return part(url.get(), CURLUPART_URL, CURLU_URLENCODE);
}

std::string percentDecode(const std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hexadecimal, else the percent sign is kept as it is, as in
        // "100%". "%41" gives 4 * 16 + 1 = 65, the letter A. The text is decoded once only, so
        // "%2541" becomes "%41".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::optional<std::string> fileNameFromAddress(const std::string& address) {
    UrlHandle url = parseWebAddress(address);
    if (!url) return std::nullopt;
    const auto path = part(url.get(), CURLUPART_PATH, 0);
    if (!path) return std::nullopt;
    // The name is cut out before decoding, so "/a/b%20c.zip" gives "b c.zip". An encoded slash in
    // the last segment turns into a real one only now, and the test below must come after that to
    // catch it.
    const std::string name = percentDecode(path->substr(path->rfind('/') + 1));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return std::nullopt;
    return name;
}

bool isLoopbackHost(const std::string& host) {
    const std::string name = lowerCase(host);
    if (name == "localhost") return true;
    // An IPv6 host carries brackets in an address: "[::1]" is stripped to "::1" and compared in
    // binary form, so longer spellings of the same address match too.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
        in6_addr address{};
        const std::string literal = name.substr(1, name.size() - 2);
        return ::inet_pton(AF_INET6, literal.c_str(), &address) == 1 &&
               std::memcmp(&address, &in6addr_loopback, sizeof address) == 0;
    }
    in_addr address{};
    return ::inet_pton(AF_INET, name.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == kLoopbackNetwork;
}

Transport transportFor(const std::string& address) {
    UrlHandle url = parseWebAddress(address);
    if (!url) return Transport::Refused;
    if (part(url.get(), CURLUPART_SCHEME, 0) == "https") return Transport::Https;
    const auto host = part(url.get(), CURLUPART_HOST, 0);
    return host && isLoopbackHost(*host) ? Transport::LoopbackHttp : Transport::Refused;
}

bool redirectAllowed(const std::string& from, const std::string& to) {
    const Transport target = transportFor(to);
    if (target == Transport::Refused) return false;
    // A step down from https to plain http is refused even on the loopback host, while loopback
    // http may go on to https.
    return !(transportFor(from) == Transport::Https && target == Transport::LoopbackHttp);
}

std::optional<std::string> signatureAddressFor(const std::string& address) {
    UrlHandle url = parseWebAddress(address);
    if (!url) return std::nullopt;
    const auto path = part(url.get(), CURLUPART_PATH, 0);
    // The suffix goes on the path, not on the end of the address, so a query stays behind it:
    // "/a.zip?v=1" becomes "/a.zip.sig?v=1".
    if (!path || curl_url_set(url.get(), CURLUPART_PATH, (*path + ".sig").c_str(), 0) != CURLUE_OK) return std::nullopt;
    return part(url.get(), CURLUPART_URL, 0);
}

}  // namespace tessaly::updater
