#include <gtest/gtest.h>

#include "platform/TextConvert.h"

namespace tessaly::platform {
namespace {

TEST(TextConvert, RoundTripsEveryPlane) {
    const std::string text = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // A é 中 😀 z
    const std::u16string wide = utf8ToUtf16(text);
    EXPECT_EQ(wide, (std::u16string{u'A', 0x00E9, 0x4E2D, 0xD83D, 0xDE00, u'z'}));
    EXPECT_EQ(utf16ToUtf8(wide), text);
    EXPECT_TRUE(isValidUtf8(text));
}

struct InvalidCase {
    std::string bytes;
    std::u16string expected;
};

TEST(TextConvert, InvalidSequencesBecomeReplacementCharacters) {
    const InvalidCase cases[] = {
        {"a\x80z", u"a\uFFFDz"},          // stray continuation byte
        {"a\xC3", u"a\uFFFD"},            // truncated at the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong lead byte, then a stray continuation
        {"\xED\xA0\x80", u"\uFFFD"},      // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // above U+10FFFF
        {"\xE4\xB8z", u"\uFFFDz"},        // sequence cut short by an ASCII byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.bytes), c.expected) << "bytes of length " << c.bytes.size();
        EXPECT_FALSE(isValidUtf8(c.bytes));
        EXPECT_TRUE(isValidUtf8(utf16ToUtf8(utf8ToUtf16(c.bytes))));
    }
    EXPECT_TRUE(isValidUtf8("\xEF\xBF\xBD"));  // a real U+FFFD is valid
}

TEST(TextConvert, LoneSurrogatesInUtf16BecomeReplacementCharacters) {
    EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xDC00}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tessaly::platform
