#pragma once
// The one rule for recognising a PDF file by its first bytes: the signature "%PDF", which PDF
// readers look for within the file's first kilobyte (some producers put bytes before it).

#include <cstddef>
#include <string_view>

namespace tessaly::platform {

inline constexpr std::string_view kPdfSignature = "%PDF";
// Bytes of the file's start in which the signature is looked for.
inline constexpr std::size_t kPdfHeaderSearchLength = 1024;

// Where the signature starts in `start` (a file's first bytes), or npos when it is not within
// the first kPdfHeaderSearchLength bytes.
inline std::size_t pdfHeaderOffset(std::string_view start) {
    return start.substr(0, kPdfHeaderSearchLength).find(kPdfSignature);
}

}  // namespace tessaly::platform
