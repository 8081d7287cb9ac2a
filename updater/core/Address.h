#pragma once
// Web addresses of the update server, parsed and normalised with curl's URL parser. Only http and
// https addresses are accepted; every other scheme (file, ftp, ...) is refused.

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

// Percent-decoding of one path segment; a '%' not followed by two hexadecimal digits stays as it is.
std::string percentDecode(const std::string& text);

}  // namespace tessaly::updater
