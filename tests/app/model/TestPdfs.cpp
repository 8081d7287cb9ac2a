/*
 * Makes PDF fixtures on disk, each function reporting success as a bool. Pages of solid colour go
 * through PdfBuilder, while a document of an exact length is assembled by hand, because there each
 * byte has to be accounted for. Encrypted copies come from running the external qpdf tool on a
 * document that already exists.
 */
#include "tests/app/model/TestPdfs.h"

#include <cstdio>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly::testing {

namespace {

// std::to_string writes a double with six decimals and no exponent, which PDF numbers do not
// allow: 200 becomes 200.000000.
std::string fillContent(double width, double height, const std::string& rgb) {
    return rgb + " rg 0 0 " + std::to_string(width) + " " + std::to_string(height) + " re f";
}

// A minimal one-page document with a comment line of `padding` bytes before its cross-reference table.
std::string buildPadded(size_t padding) {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (const char* body : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>"}) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    }
    // The percent sign and the line feed count towards `padding`, so 2 is the shortest possible
    // line.
    if (padding >= 2) pdf += "%" + std::string(padding - 2, 'x') + "\n";
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace

bool writeTestPdf(const std::string& path, int pages, double width, double height, const std::string& rgb) {
    PdfBuilder builder;
    for (int page = 0; page < pages; ++page) builder.addPage(fillContent(width, height, rgb), width, height);
    return builder.writeTo(path);
}

bool writePdfOfSize(const std::string& path, std::int64_t bytes) {
    // The padding's own length digits change the overhead, so settle it in a few rounds.
    size_t padding = 0;
    // For 10000 bytes, the first round measures 329 unpadded and asks for 9671. The startxref
    // value then grows from 186 to 9857, one digit more, so the length is 10001 and the next round
    // settles on 9670.
    for (int round = 0; round < 8; ++round) {
        const std::string pdf = buildPadded(padding);
        const auto length = static_cast<std::int64_t>(pdf.size());
        if (length == bytes) return platform::writeFile(path, pdf);
        const std::int64_t next = static_cast<std::int64_t>(padding) + bytes - length;
        if (next < 2) return false;  // smaller than the minimal document with its padding line
        padding = static_cast<size_t>(next);
    }
    // Reached when no padding fits: for 1143 bytes it swings between 813 and 814.
    return false;
}

bool encryptPdf(const std::string& plain, const std::string& encrypted, const std::string& user,
                const std::string& owner) {
    return runCommand("qpdf --encrypt '" + user + "' '" + owner + "' 256 -- '" + plain + "' '" + encrypted + "'") == 0;
}

}  // namespace tessaly::testing
