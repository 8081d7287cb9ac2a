/*
 * Checks KSString from construction to destruction: the bytes it holds, who owns each object, and
 * the trace lines it writes. Many tests run a table of inputs through one method and compare bytes
 * by explicit length, so embedded zeros count. Objects made with new, initWithFormat or copy are
 * released by the test, while pooled results are only read. Calls measured with traceOf hold just
 * the step under test, because a stray string created or destroyed inside would add lines.
 */
#include <functional>
#include <string>

#include "FoundationTestSupport.h"

using namespace kstest;

namespace {

using StringTest = FoundationTest;

// Copies by the view's length, so zero bytes inside the text survive, where building from c_str()
// would stop at the first one.
std::string bytesOf(const KSString& text) { return std::string(text.view()); }

TEST_F(StringTest, EachConstructorWritesItsOwnLinesAfterTheBaseLine) {
    const KSString source("ab");
    const struct {
        const char* line;
        std::function<KSString*()> make;
    } cases[] = {
        {"14:00:09 [KSFoundation] KSString KSString()\n", [] { return new KSString(); }},
        {"14:00:09 [KSFoundation] KSString KSString()-Chars-Length\n", [] { return new KSString("ab", 2); }},
        {"14:00:09 [KSFoundation] KSString KSString()-Chars-Length\n", [] { return new KSString("ab"); }},
        {"14:00:09 [KSFoundation] KSString KSString()-Format\n", [] { return new KSString(KSFormat, "%d", 1); }},
        {"14:00:09 [KSFoundation] KSString KSString()-Format\n", [] { return KSString::initWithFormat("x"); }},
        {"14:00:09 [KSFoundation] KSString KSString()-KSString\n", [&] { return new KSString(source); }},
    };
    for (const auto& c : cases) {
        // Declared outside the measured lambda so the object outlives it; the release below then
        // stays out of the trace being compared.
        KSString* made = nullptr;
        EXPECT_EQ(traceOf([&] { made = c.make(); }), joined({kObjectBorn, c.line, kStringSetup})) << c.line;
        made->release();
    }
}

TEST_F(StringTest, DestructorNamesTheTextBeforeTheBaseLine) {
    // The percent sign must reach the trace as it is: if the text were used as a format, %s would
    // read an argument that doesn't exist.
    auto* text = new KSString("a%sb");
    EXPECT_EQ(traceOf([&] { text->release(); }),
              joined({kRelease, kDelete, "14:00:09 [KSFoundation] KSString ~KSString(a%sb)\n", kObjectDied}));

    auto* empty = new KSString();
    EXPECT_EQ(traceOf([&] { empty->release(); }),
              joined({kRelease, kDelete, "14:00:09 [KSFoundation] KSString ~KSString((null))\n", kObjectDied}));
}

TEST_F(StringTest, SecretStringsAndWhatIsMadeOfThemAreTracedAsSecret) {
    auto* password = new KSString("hunter2");
    password->markSecret();
    KSString copied(*password);
    KSString assigned("x");
    assigned = *password;
    KSString appended("prefix:");
    // One secret part is enough to make the whole result secret, here with a plain prefix in front
    // and below with a plain suffix behind.
    appended.append(*password);
    const KSString joinedText = *password + "-suffix";
    for (const KSString* made : std::initializer_list<const KSString*>{&copied, &assigned, &appended, &joinedText})
        EXPECT_TRUE(made->isSecret());
    EXPECT_EQ(copied, "hunter2");  // the bytes themselves are untouched while alive
    EXPECT_FALSE(KSString("plain").isSecret());

    // Only the heap object dies inside the measured call; the four strings derived from it live
    // until the end of the test and add no lines here.
    const std::string trace = traceOf([&] { password->release(); });
    EXPECT_EQ(trace,
              joined({kRelease, kDelete, "14:00:09 [KSFoundation] KSString ~KSString(<secret>)\n", kObjectDied}));
}

TEST_F(StringTest, FormatConstruction) {
    KSString id(KSFormat, "rId%d", 3);
    EXPECT_EQ(bytesOf(id), "rId3");
    EXPECT_EQ(id.length(), 4);

    // 2.25 is exactly halfway between 2.2 and 2.3 and is rounded to the even digit, 2.2; the width
    // of 5 then pads it with zeros to 002.2.
    KSString mixed(KSFormat, "%s-%05.1f-%x", "pt", 2.25, 255u);
    EXPECT_EQ(bytesOf(mixed), "pt-002.2-ff");

    KSString* owned = KSString::initWithFormat("slide%d.xml", 12);
    EXPECT_EQ(bytesOf(*owned), "slide12.xml");
    EXPECT_EQ(owned->retainCount(), 1);
    EXPECT_FALSE(owned->isAutoreleased());
    owned->release();

    // The count is 1 here as well, but that one belongs to the pool, so the test must not release
    // it as it did the object from initWithFormat.
    KSString* pooled = KSString::stringWithFormat("%s/%s", "ppt", "slides");
    EXPECT_EQ(bytesOf(*pooled), "ppt/slides");
    EXPECT_EQ(pooled->retainCount(), 1);
    EXPECT_TRUE(pooled->isAutoreleased());
    EXPECT_EQ(KSGarbager::ShareGarbager()->objectCount(), 1);
}

// One formatting call yields at most kMaxFormattedLength bytes, and a longer result is cut, not
// refused: limit + 1 loses one byte.
TEST_F(StringTest, FormattedResultsAreCutToTheWorkArea) {
    const int limit = KSString::kMaxFormattedLength;
    const struct {
        int produced;
        int kept;
    } cases[] = {
        {limit - 1, limit - 1},
        {limit, limit},
        {limit + 1, limit},
        {3 * limit, limit},
    };
    for (const auto& c : cases) {
        std::string long_text(static_cast<size_t>(c.produced), 'x');
        KSString formatted(KSFormat, "%s", long_text.c_str());
        EXPECT_EQ(formatted.length(), c.kept) << c.produced;

        KSString appended("ab");
        appended.appendFormat("%s", long_text.c_str());
        // The cut applies to the formatted piece and not to the whole string, so the two bytes
        // already there come on top: 2 + limit for the longest inputs.
        EXPECT_EQ(appended.length(), 2 + c.kept) << c.produced;
        EXPECT_EQ(appended.view().substr(0, 3), "abx");

        KSString* made = KSString::initWithFormat("%s", long_text.c_str());
        EXPECT_EQ(made->length(), c.kept);
        made->release();
    }
}

TEST_F(StringTest, PlainAppendAndConcatenationAreUnlimited) {
    // Each block is three times the size of the format area, so an append that went through that
    // area couldn't keep it whole.
    const int large = 3 * KSString::kFormatAreaSize;
    std::string block(static_cast<size_t>(large), 'y');
    KSString text;
    text.append(block.c_str());
    text.append(block.c_str());
    EXPECT_EQ(text.length(), 2 * large);

    KSString sum = text + text;
    EXPECT_EQ(sum.length(), 4 * large);
}

TEST_F(StringTest, ConcatenationKeepsEveryByte) {
    KSString folder("/home/u/100% sure/");
    KSString name("a%d%s%%b.pptx");
    // Joining copies bytes and interprets nothing: %d, %s and %% in either part must come out as
    // written.
    KSString path = folder + name;
    EXPECT_EQ(bytesOf(path), "/home/u/100% sure/a%d%s%%b.pptx");

    KSString withZero("a\0b", 3);
    KSString joinedText = withZero + withZero;
    EXPECT_EQ(joinedText.length(), 6);
    EXPECT_EQ(bytesOf(joinedText), std::string("a\0ba\0b", 6));

    EXPECT_EQ(bytesOf(folder + "x%n"), "/home/u/100% sure/x%n");
    EXPECT_EQ(bytesOf(folder), "/home/u/100% sure/");
}

TEST_F(StringTest, BytesConstructorCopiesExactlyTheGivenBytes) {
    KSString withZero("a\0b\0", 4);
    EXPECT_EQ(withZero.length(), 4);
    EXPECT_EQ(bytesOf(withZero), std::string("a\0b\0", 4));
    // The terminator sits at index length(), after the last given byte, even when that byte is
    // itself a zero.
    EXPECT_EQ(withZero.c_str()[4], '\0');

    KSString prefix("abcdef", 3);
    EXPECT_EQ(bytesOf(prefix), "abc");

    KSString fromNull(nullptr, 5);
    KSString negative("abc", -1);
    EXPECT_EQ(fromNull.length(), 0);
    EXPECT_EQ(negative.length(), 0);
}

TEST_F(StringTest, EmptyStringReadsAsEmptyText) {
    KSString empty;
    ASSERT_NE(empty.c_str(), nullptr);
    EXPECT_STREQ(empty.c_str(), "");
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.characterCount(), 0);
    EXPECT_EQ(empty.find("a"), -1);
    EXPECT_TRUE(empty.substring(0).isEmpty());
    EXPECT_TRUE(empty.right(3).isEmpty());
    EXPECT_EQ(empty.compare(""), 0);
    // Lowercasing an empty string gives no object at all, so callers have to check for null before
    // using the result.
    EXPECT_EQ(empty.lowercaseString(), nullptr);
    empty.trim();
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(StringTest, ValueCopiesAreIndependent) {
    KSString original("alpha");
    // Raises the count to 2, so the check below can tell a fresh count of 1 in the copy from a
    // count taken over with the bytes.
    original.retain();
    KSString copy(original);
    EXPECT_EQ(copy.retainCount(), 1);
    copy.append("-beta");
    EXPECT_EQ(bytesOf(original), "alpha");
    EXPECT_EQ(bytesOf(copy), "alpha-beta");

    KSString assigned;
    assigned = copy;
    assigned.append("!");
    EXPECT_EQ(bytesOf(copy), "alpha-beta");
    EXPECT_EQ(bytesOf(assigned), "alpha-beta!");
    EXPECT_EQ(assigned.retainCount(), 1);

    // Assignment keeps the target's own count.
    original = assigned;
    EXPECT_EQ(original.retainCount(), 2);

    KSString* heapCopy = copy.copy();
    EXPECT_EQ(bytesOf(*heapCopy), "alpha-beta");
    EXPECT_EQ(heapCopy->retainCount(), 1);
    heapCopy->release();
}

TEST_F(StringTest, AppendAndAssignMayReadFromTheStringItself) {
    KSString text("abc");
    text.append(text);
    EXPECT_EQ(bytesOf(text), "abcabc");
    // The argument points into the buffer that is being enlarged, so its bytes must be read before
    // that buffer is given up. Lengths run 6, 11, 21, 41, 81, 161, 321.
    for (int i = 0; i < 6; ++i) {
        text.append(text.c_str() + 1);  // grows the buffer while reading it
    }
    EXPECT_EQ(text.length(), 321);  // each pass: 2 x length - 1, from 6
    EXPECT_EQ(bytesOf(text.left(11)), "abcabcbcabc");

    text.assign(text.c_str() + 3);
    EXPECT_EQ(bytesOf(text.left(5)), "abcbc");
    text = text;
    EXPECT_EQ(bytesOf(text.left(5)), "abcbc");

    KSString formatted("xy");
    // The argument is the string's own text, so formatting must be finished before the buffer
    // changes; xy is read whole and gives [xy].
    formatted.appendFormat("[%s]", formatted.c_str());
    EXPECT_EQ(bytesOf(formatted), "xy[xy]");

    formatted.assign("plain");
    EXPECT_EQ(bytesOf(formatted), "plain");
    formatted.assign(static_cast<const char*>(nullptr));
    EXPECT_TRUE(formatted.isEmpty());
}

// A negative start counts as 0, and a start at or past the end finds nothing. An empty needle
// gives -1, unlike std::string::find, which would report the start position.
TEST_F(StringTest, Find) {
    const struct {
        const char* haystack;
        const char* needle;
        int start;
        int expected;
    } cases[] = {
        {"abcb", "b", 2, 3},    {"abcb", "b", 0, 1},  {"abcb", "", 0, -1},  {"abcb", "b", 4, -1},
        {"abcb", "b", 9, -1},   {"abcb", "b", -3, 1}, {"abcb", "cb", 0, 2}, {"abcb", "x", 0, -1},
        {"abc", "abcd", 0, -1}, {"abcb", "b", 3, 3},  {"aaa", "aa", 1, 1},
    };
    for (const auto& c : cases) {
        KSString haystack(c.haystack);
        EXPECT_EQ(haystack.find(c.needle, c.start), c.expected) << c.haystack << " / " << c.needle << " @" << c.start;
        EXPECT_EQ(haystack.find(KSString(c.needle), c.start), c.expected);
    }
    // The needle begins with a zero byte, so this works only if both lengths come from the objects
    // and not from a terminator.
    KSString withZero("a\0b", 3);
    EXPECT_EQ(withZero.find(KSString("\0b", 2)), 1);
}

// The members differ on odd arguments. For substring a count of -1 means up to the end, but a
// negative start or a count of -2 gives nothing. mid moves a start of -1 to 0 and still takes two
// bytes, ab, while its count of -1 gives nothing. Counts past the end are cut: substring(4, 10)
// returns ef.
TEST_F(StringTest, SubstringFamilyNeverReadsPastTheEnd) {
    const KSString text("abcdef");
    const struct {
        const char* call;
        KSString result;
        const char* expected;
    } cases[] = {
        {"substring(2, -1)", text.substring(2, -1), "cdef"},
        {"substring(2)", text.substring(2), "cdef"},
        {"substring(-1, 2)", text.substring(-1, 2), ""},
        {"substring(1, -2)", text.substring(1, -2), ""},
        {"substring(1, 3)", text.substring(1, 3), "bcd"},
        {"substring(4, 10)", text.substring(4, 10), "ef"},
        {"substring(6, 1)", text.substring(6, 1), ""},
        {"substring(0, 0)", text.substring(0, 0), ""},
        {"mid(-1, 2)", text.mid(-1, 2), "ab"},
        {"mid(4, 10)", text.mid(4, 10), "ef"},
        {"mid(10, 2)", text.mid(10, 2), ""},
        {"mid(2, -1)", text.mid(2, -1), ""},
        {"left(2)", text.left(2), "ab"},
        {"left(10)", text.left(10), "abcdef"},
        {"left(-1)", text.left(-1), ""},
        {"right(2)", text.right(2), "ef"},
        {"right(10)", text.right(10), "abcdef"},
        {"right(0)", text.right(0), ""},
        {"from(3)", text.from(3), "def"},
        {"from(-2)", text.from(-2), "abcdef"},
        {"from(9)", text.from(9), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytesOf(c.result), c.expected) << c.call;
    }
}

TEST_F(StringTest, SubstringOfLongTextsIsNotLimited) {
    std::string source(250000, 'a');
    source.replace(200000, 3, "xyz");
    KSString text(source.c_str(), static_cast<int>(source.size()));
    EXPECT_EQ(bytesOf(text.substring(200000, 3)), "xyz");
    EXPECT_EQ(text.substring(150000).length(), 100000);
}

// A limit of -1 replaces every match, 0 none, and 5 on a.b.c just the two there are. Matches are
// taken from the left without overlap, so aa in aaa is replaced once and leaves xa. An empty old
// text matches nothing.
TEST_F(StringTest, Replace) {
    const struct {
        const char* text;
        const char* oldText;
        const char* newText;
        int limit;
        const char* expected;
        int replaced;
    } cases[] = {
        {"#FF00A0", "#", "", -1, "FF00A0", 1}, {"aaa", "a", "bb", -1, "bbbbbb", 3}, {"aaaa", "aa", "b", -1, "bb", 2},
        {"aaa", "aa", "x", -1, "xa", 1},       {"a.b.c", ".", "/", 1, "a/b.c", 1},  {"a.b.c", ".", "/", 0, "a.b.c", 0},
        {"a.b.c", ".", "/", 5, "a/b/c", 2},    {"abc", "", "x", -1, "abc", 0},      {"abc", "x", "y", -1, "abc", 0},
        {"abab", "ab", "%s", -1, "%s%s", 2},   {"", "a", "b", -1, "", 0},
    };
    for (const auto& c : cases) {
        KSString text(c.text);
        EXPECT_EQ(text.replace(c.oldText, c.newText, c.limit), c.replaced) << c.text << " " << c.oldText;
        EXPECT_EQ(bytesOf(text), c.expected) << c.text << " " << c.oldText;

        KSString viaObjects(c.text);
        viaObjects.replace(KSString(c.oldText), KSString(c.newText), c.limit);
        EXPECT_EQ(bytesOf(viaObjects), c.expected);
    }

    KSString self("abc");
    // The pattern is the very object being rewritten, so its bytes must not be lost before the
    // search is over.
    EXPECT_EQ(self.replace(self, KSString("<>")), 1);
    EXPECT_EQ(bytesOf(self), "<>");
}

// Reduces a comparison result to -1, 0 or 1, since the tests rely on its sign and not on its size.
int sign(int value) { return (value > 0) - (value < 0); }

// Bytes count as signed, so \x80 (-128) sorts before a (97) and before \xFF (-1); strcmp would put
// both after a. Length decides only when the shorter text is a prefix: ab comes before abc, yet
// also before b.
TEST_F(StringTest, CompareUsesSignedBytesThenLength) {
    const struct {
        const char* left;
        const char* right;
        int expected;
    } cases[] = {
        {"a", "b", -1}, {"abc", "abc", 0}, {"ab", "abc", -1}, {"abc", "ab", 1},    {"", "", 0},    {"", "a", -1},
        {"b", "a", 1},  {"\x80", "a", -1}, {"a", "\xFF", 1},  {"\xFF", "\x80", 1}, {"B", "a", -1}, {"ab", "b", -1},
    };
    for (const auto& c : cases) {
        KSString left(c.left);
        EXPECT_EQ(sign(left.compare(KSString(c.right))), c.expected) << c.left << " vs " << c.right;
        EXPECT_EQ(sign(left.compare(c.right)), c.expected);
    }
    EXPECT_EQ(KSString("").compare(nullptr), 0);
    EXPECT_EQ(sign(KSString("a\0b", 3).compare(KSString("a\0c", 3))), -1);
}

// A lead byte absorbs the continuation bytes it announces and stops early at anything else; a
// stray continuation byte counts as one character. Of the seven 80 bytes after FE it takes six,
// and the seventh makes the second character.
TEST_F(StringTest, CharacterCount) {
    const struct {
        // Some literals below are split before the letter a, because the hex escape would
        // otherwise take it in as another digit.
        std::string bytes;
        int expected;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xC3\xA9", 1},  // é
        {"\x80", 1},      // stray continuation byte
        {"\x80\x80", 2},
        {"\xE6\x97\xA5\xE6\x9C\xAC", 2},  // 日本
        {"\xF0\x9F\x98\x80", 1},          // emoji, four bytes
        {"\xC3", 1},                      // lead byte cut at the end
        {"\xC3"
         "a",
         2},  // lead byte followed by ASCII
        {"\xE6\x97"
         "a",
         2},
        {"\xC3\xA9\xA9", 2},                      // a two-byte character absorbs only one
        {"\xFE\x80\x80\x80\x80\x80\x80\x80", 2},  // 0xFE spans seven bytes
        {std::string("a\0b", 3), 3},
    };
    for (const auto& c : cases) {
        KSString text(c.bytes.data(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(text.characterCount(), c.expected) << testing::PrintToString(c.bytes);
    }
}

// The result must fit in the source's byte length, or null comes back. \xC4\xB0 has two bytes but
// its lower case takes three. In A\x80 the bad byte becomes the three bytes of U+FFFD, making four
// against two, while the cut emoji of three bytes just fits its replacement.
TEST_F(StringTest, LowercaseString) {
    const struct {
        const char* source;
        const char* expected;  // null: no result
    } cases[] = {
        {"ABC xyz 123-_", "abc xyz 123-_"},
        {"I", "i"},                                                                // no Turkish rule in the default
        {"\xC3\x80\xC3\x89\xC3\x8E", "\xC3\xA0\xC3\xA9\xC3\xAE"},                  // ÀÉÎ
        {"\xC3\x85NGSTR\xC3\x96M", "\xC3\xA5ngstr\xC3\xB6m"},                      // ÅNGSTRÖM
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // ΟΔΟΣ -> final sigma
        {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                                  // ΣΑ -> σα
        {"\xC3\x9F", "\xC3\x9F"},                                                  // ß unchanged
        {"\xCF\x82", "\xCF\x82"},                                                  // ς unchanged
        {"\xC7\x85", "\xC7\x86"},                                                  // ǅ -> ǆ
        {"\xE2\x84\xAA", "k"},                                                     // Kelvin sign shrinks to one byte
        {"\xF0\x9F\x98", "\xEF\xBF\xBD"},                                          // cut sequence -> U+FFFD
        {"\xC4\xB0", nullptr},                                                     // İ needs three bytes
        {"A\xC4\xB0", nullptr},
        {"A\x80", nullptr},  // U+FFFD outgrows the source
        {"", nullptr},
    };
    for (const auto& c : cases) {
        KSString text(c.source);
        KSString* lower = text.lowercaseString();
        if (c.expected == nullptr) {
            EXPECT_EQ(lower, nullptr) << testing::PrintToString(std::string(c.source));
            continue;
        }
        ASSERT_NE(lower, nullptr) << testing::PrintToString(std::string(c.source));
        EXPECT_EQ(bytesOf(*lower), c.expected) << testing::PrintToString(std::string(c.source));
        EXPECT_TRUE(lower->isAutoreleased());
        EXPECT_EQ(bytesOf(text), c.source);
    }
}

// Only the space character is trimmed. In the tab and newline case just the last space goes,
// because the newline before it ends the trimming.
TEST_F(StringTest, TrimRemovesOnlyOuterSpaces) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"  a b  ", "a b"}, {"   ", ""}, {"\ta \n ", "\ta \n"}, {"", ""}, {"abc", "abc"}, {" x", "x"},
    };
    for (const auto& c : cases) {
        KSString text(c.text);
        text.trim();
        EXPECT_EQ(bytesOf(text), c.expected) << '"' << c.text << '"';
        // The text gets shorter, so the terminator has to follow to the new end, or c_str() would
        // still show the removed trailing spaces.
        EXPECT_EQ(text.c_str()[text.length()], '\0');
    }
}

TEST_F(StringTest, DescriptionIsTheBytesWithoutIndentation) {
    KSString text("word");
    EXPECT_STREQ(text.description(), "word");
    EXPECT_STREQ(text.descriptionWithIndent(3), "word");
    KSString empty;
    EXPECT_STREQ(empty.description(), "");
}

}  // namespace
