// Passwords typed with characters outside ASCII, against files encrypted by qpdf with the older
// handlers (revision 3, which stores Latin-1 bytes) and the current one (revision 6, UTF-8).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/DocumentProbe.h"
#include "convert/PasswordEncodings.h"
#include "platform/FileSystem.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/TempFolder.h"

namespace tessaly {
namespace {

TEST(PasswordEncodings, CandidatesInTheOrderTheyAreTried) {
    struct Case {
        const char* typed;
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {"", {""}},
        {"secret", {"secret"}},
        {"caf\u00e9", {"caf\u00e9", "caf\xE9"}},                 // UTF-8, then Latin-1 (= PDFDocEncoding)
        {"cafe\u0301", {"cafe\u0301", "caf\u00e9", "caf\xE9"}},  // typed decomposed: composed, then Latin-1
        {"\u043f\u0430\u0440\u043e\u043b\u044c", {"\u043f\u0430\u0440\u043e\u043b\u044c"}},  // no Latin-1 form
        {"\u20ac5",
         {"\u20ac5",
          "\xA0"
          "5"}},                     // the euro sign is 0xA0 in PDFDocEncoding only
        {"\xFF\xFE", {"\xFF\xFE"}},  // not UTF-8: only as it is
    };
    for (const Case& c : cases) EXPECT_EQ(passwordCandidates(c.typed), c.candidates) << c.typed;
}

TEST(PasswordEncodings, TypedPasswordsOpenFilesOfEveryRevision) {
    testing::TempFolder temp;
    testing::PdfBuilder builder;
    builder.addFont("F1", "Helvetica");
    builder.addPage("BT /F1 24 Tf 72 700 Td (Locked) Tj ET");
    const std::string plain = temp.file("plain.pdf");
    ASSERT_TRUE(platform::writeFile(plain, builder.build()));

    struct Case {
        const char* name;
        const char* password;
        const char* qpdfOptions;  // revision 3 (RC4, 128 bits) or 6 (AES, 256 bits)
    };
    const Case cases[] = {
        {"r3-latin", "caf\u00e9", "--allow-weak-crypto --encrypt '%s' owner 128 --use-aes=n"},
        {"r3-utf8-bytes", "\u043f\u0430\u0440\u043e\u043b\u044c",
         "--allow-weak-crypto --password-mode=bytes --encrypt '%s' owner 128 --use-aes=n"},
        {"r6", "caf\u00e9", "--encrypt '%s' owner 256"},
        {"r6-han", "\u5bc6\u7801", "--encrypt '%s' owner 256"},
    };
    for (const Case& c : cases) {
        const std::string locked = temp.file(std::string(c.name) + ".pdf");
        char options[256];
        std::snprintf(options, sizeof options, c.qpdfOptions, c.password);
        ASSERT_EQ(testing::runCommand("qpdf " + std::string(options) + " -- '" + plain + "' '" + locked + "'"), 0)
            << c.name;
        int pages = 0;
        EXPECT_EQ(checkDocumentPassword(locked, c.password, pages), kCoreErrorNone) << c.name;
        EXPECT_EQ(pages, 1) << c.name;
        EXPECT_EQ(checkDocumentPassword(locked, "wrong", pages), kCoreErrorEncrypted) << c.name;
    }
}

}  // namespace
}  // namespace tessaly
