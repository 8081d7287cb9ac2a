#pragma once
// Web addresses of the update server, parsed and normalised with curl's URL parser. Only http and
// https addresses are accepted; every other scheme (file, ftp, ...) is refused. Of those, the updater
// fetches https addresses, and plain http only from this machine's loopback address: whoever can
// alter a response in plain http on the way could otherwise hold back or swap what the server sent.

#include <optional>
#include <string>

namespace tessaly::updater {

// The address in curl's normal form (spaces and other unsafe bytes percent-encoded, dot segments
// resolved), or nothing when it is not an http or https address.
std::optional<std::string> normaliseAddress(const std::string& address);

// The file name an address names: the last segment of its path (query and fragment left out),
// percent-decoded. Nothing when that segment is empty, "." or "..", or holds a '/' or a NUL byte
// once decoded, so the name can never reach outside the folder it is put in.
std::optional<std::string> fileNameFromAddress(const std::string& address);

// The address of a file's detached signature: the same address with ".sig" after its path.
std::optional<std::string> signatureAddressFor(const std::string& address);

// How the updater may reach an address.
enum class Transport {
    Refused,       // not an http or https address, or plain http to another machine
    Https,         // https, with the server's certificate and name verified
    LoopbackHttp,  // plain http to 127.0.0.0/8, localhost or [::1]: tests and mirrors on this machine
};
Transport transportFor(const std::string& address);

// Whether a redirect from `from` to `to` may be followed: `to` must be reachable (transportFor), and
// a redirect never leaves https for plain http, not even to a loopback address.
bool redirectAllowed(const std::string& from, const std::string& to);

// A host part (as curl gives it: an IPv6 literal in brackets) that names this machine's loopback
// interface: an IPv4 address in 127.0.0.0/8, "localhost" or [::1].
bool isLoopbackHost(const std::string& host);

// Percent-decoding of one path segment; a '%' not followed by two hexadecimal digits stays as it is.
std::string percentDecode(const std::string& text);

}  // namespace tessaly::updater
