#pragma once
// PDF files for the window program's tests: plain documents of a given page count and size, documents
// padded to an exact file length, and encrypted copies made with qpdf.

#include <cstdint>
#include <string>

namespace tessaly::testing {

// A document of `pages` pages of width x height points, each filled with one colour ("r g b").
bool writeTestPdf(const std::string& path, int pages, double width = 200, double height = 100,
                  const std::string& rgb = "1 0 0");
// A one-page document exactly `bytes` long (a comment line takes the padding).
bool writePdfOfSize(const std::string& path, std::int64_t bytes);
// Encrypts `plain` into `encrypted` (AES-256). An empty user password gives an owner-only file.
bool encryptPdf(const std::string& plain, const std::string& encrypted, const std::string& user,
                const std::string& owner);

}  // namespace tessaly::testing
