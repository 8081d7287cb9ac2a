/*
 * Checks how an update manifest is turned into four values: version, installer address, executable
 * address and release notes. readManifestText takes them from the children of the first element
 * below the root, readManifestFile must reach the same verdict for text stored on disk, and
 * notesForDisplay breaks the notes into lines. A failed read has to leave the values empty, so
 * several tests fill them with "stale" first to show that old content does not survive.
 */
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "tests/fixtures/TempFolder.h"
#include "updater/core/Manifest.h"

namespace tessaly::updater {
namespace {

TEST(Manifest, ValuesAreFoundByPositionWhateverTheNames) {
    ManifestValues values;
    ASSERT_TRUE(readManifestText(R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- update feed -->
<feed>
  <!-- the release comes first -->
  <r>
    <a>1.2.0.0</a>
    <!-- comments between elements are not positions -->
    <b>https://h/setup.run</b>
    text between elements
    <c>https://h/tessaly</c>
    <d>fixed a>improved b</d>
    <e>a fifth element is ignored</e>
  </r>
  <other><x>9.9</x></other>
</feed>)",
                                 values));
    // The first four child elements of <r> fill the fields in order. The comment after <a> and the
    // loose text after <b> take no position, so <c> is still the third value.
    EXPECT_EQ(values, (ManifestValues{"1.2.0.0", "https://h/setup.run", "https://h/tessaly", "fixed a>improved b"}));
}

TEST(Manifest, MissingElementsOrTextsFailAndLeaveValuesEmpty) {
    // Each text breaks a single rule. In the fifth, <b> does contain "x", but inside another
    // element, and only a direct text counts as a value.
    const char* const broken[] = {
        "",                                                             // no document
        "<feed/>",                                                      // no release element
        "<feed><r><a>1</a><b>x</b><c>y</c></r></feed>",                 // three children only
        "<feed><r><a>1</a><b>x</b><c></c><d>n</d></r></feed>",          // an empty value
        "<feed><r><a>1</a><b><i>x</i></b><c>y</c><d>n</d></r></feed>",  // first child not a text
        "<feed><r><a>1</a><b>x</b><c>y</c><d>n</d></r>",                // not well-formed
    };
    for (const char* text : broken) {
        ManifestValues values{"stale", "stale", "stale", "stale"};
        EXPECT_FALSE(readManifestText(text, values)) << text;
        EXPECT_EQ(values, ManifestValues{}) << text;
    }
}

TEST(Manifest, ReadsFilesAndTurnsInvalidBytesIntoReplacementCharacters) {
    tessaly::testing::TempFolder temp;
    const std::string path = temp.file("App_Update.xml");
    ASSERT_TRUE(platform::writeFile(
        path, "<f><r><v>1.1</v><i>https://h/i</i><e>https://h/e</e><n>caf\xC3\xA9 \xFF!</n></r></f>"));
    ManifestValues values;
    ASSERT_TRUE(readManifestFile(path, values));
    // The valid two-byte sequence C3 A9 is kept, while the lone byte FF becomes EF BF BD, the
    // UTF-8 form of U+FFFD. One bad byte in the notes therefore does not cost the whole manifest.
    EXPECT_EQ(values.releaseNotes, "caf\xC3\xA9 \xEF\xBF\xBD!");
    EXPECT_FALSE(readManifestFile(temp.file("missing.xml"), values));
}

// TinyXML parses nested elements recursively: a manifest nested deeply enough would overflow the
// stack, so size and element count are checked before it parses anything.
TEST(Manifest, ATooLargeOrTooDeepManifestIsRefusedBeforeParsing) {
    const std::string head = "<f><r><a>1.1</a><b>https://h/i</b><c>https://h/e</c><d>n</d></r>";
    // The elements f, r, a, b, c and d that head already contains; they count towards
    // kMaxManifestElements and must be updated together with head.
    const std::size_t headElements = 6;
    auto withExtraElements = [&](std::size_t count) {
        std::string text = head;
        for (std::size_t i = 0; i < count; ++i) text += "<x/>";
        return text + "</f>";
    };
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    // Padding with spaces changes only the size, so the limit can be met exactly: valid.size()
    // bytes plus kMaxManifestBytes - valid.size() spaces still reads.
    const std::string valid = withExtraElements(0);

    const struct {
        const char* name;
        std::string text;
        bool read;
    } cases[] = {
        {"nested 100000 deep", deep, false},
        {"a valid manifest padded beyond the size limit", valid + std::string(kMaxManifestBytes, ' '), false},
        {"a valid manifest at the size limit", valid + std::string(kMaxManifestBytes - valid.size(), ' '), true},
        {"as many elements as allowed", withExtraElements(kMaxManifestElements - headElements), true},
        {"one element more", withExtraElements(kMaxManifestElements - headElements + 1), false},
        {"declarations, comments and end tags do not count",
         "<?xml version=\"1.0\"?><!DOCTYPE f><!-- feed -->" + withExtraElements(kMaxManifestElements - headElements) +
             "<!-- end -->",
         true},
    };
    tessaly::testing::TempFolder temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManifestValues values{"stale", "stale", "stale", "stale"};
        EXPECT_EQ(readManifestText(c.text, values), c.read);
        EXPECT_EQ(values.releaseVersion, c.read ? "1.1" : "");
        const std::string path = temp.file("App_Update.xml");
        ASSERT_TRUE(platform::writeFile(path, c.text));
        EXPECT_EQ(readManifestFile(path, values), c.read);
    }
}

TEST(Manifest, NotesStartANewLineAtEveryGreaterThanSign) {
    EXPECT_EQ(notesForDisplay("fixed a>improved b"), "fixed a\r\n>improved b");
    // The break goes in front of the sign, which stays in the text. A sign at the very start and
    // two in a row each get their own break, so ">>" gives a line holding only ">".
    EXPECT_EQ(notesForDisplay(">one>>two"), "\r\n>one\r\n>\r\n>two");
    EXPECT_EQ(notesForDisplay("no marks"), "no marks");
}

}  // namespace
}  // namespace tessaly::updater
