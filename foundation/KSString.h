// KSString: the family's 8-bit byte string.
//
// Holds arbitrary bytes (zero bytes included, through the bytes+length
// constructor) followed by a terminating zero. Slide and document text is
// UTF-8; paths are in the system's multibyte encoding (UTF-8 on Linux).
//
// A KSString is both a reference-counted object (new/retain/release, usable
// in KSArray and KSDictionary) and a plain value: it may live in automatic
// storage or as a member, be copied with the copy constructor and assigned.
// Copying never copies the retain count.
//
// Formatted construction: the format constructor takes the tag `KSFormat`
// first, so it can never be confused with the (bytes, length) constructor:
//     KSString id(KSFormat, "rId%d", 3);     // "rId3"
//     KSString raw("ab\0cd", 5);             // five bytes
//     KSString text("100%");                 // plain text, '%' kept
// Formatting follows printf and works in a 102,400-byte area: a formatted
// result keeps at most kMaxFormattedLength bytes. Plain appends and
// concatenation have no such limit.
//
// Positions and counts are byte offsets. No operation reads past the end of
// the text.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "foundation/KSObject.h"

// Tag selecting the printf-style constructor of KSString.
struct KSFormatTag {
    explicit KSFormatTag() = default;
};
inline constexpr KSFormatTag KSFormat{};

class KSString : public KSObject {
public:
    // Size of the formatting work area in bytes; a formatted result keeps at
    // most this minus one byte (room for the terminating zero).
    static constexpr int kFormatAreaSize = 102400;
    static constexpr int kMaxFormattedLength = kFormatAreaSize - 1;

    // Empty string without a buffer.
    // Trace: "... KSString KSString()\n" then "... KSString setup()\n".
    KSString();

    // Copies exactly `length` bytes and appends a zero. A null `bytes` or a
    // negative `length` gives an empty string.
    // Trace: "... KSString KSString()-Chars-Length\n" then the setup line.
    KSString(const char* bytes, int length);

    // Copies a zero-terminated text (null gives an empty string); same trace
    // lines as the (bytes, length) constructor.
    explicit KSString(const char* text);

    // printf-style construction (see the class comment).
    // Trace: "... KSString KSString()-Format\n" then the setup line.
    KSString(KSFormatTag, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // Copies the bytes; the copy is a new object with retain count 1.
    // Trace: "... KSString KSString()-KSString\n" then the setup line.
    KSString(const KSString& other);

    // Replaces the bytes with those of `other` (same as assign); the retain
    // count is kept.
    KSString& operator=(const KSString& other);
    KSString& operator=(const char* text);

    // Trace: "... KSString ~KSString(<text>)\n" ("(null)" for an absent buffer),
    // then the KSObject line.
    ~KSString() override;

    // Slot overrides (same slot order as KSObject).
    KSString* copy() const override;  // a new KSString with the same bytes
    const char* typeName() const override;
    const char* className() const override;  // "KSString"
    // The bytes themselves (up to the first zero byte), no indentation.
    const char* descriptionWithIndent(int level) override;

    // Class operations. stringWithFormat returns a new, already autoreleased
    // string; initWithFormat returns one with retain count 1 that the caller
    // releases. Both keep at most kMaxFormattedLength bytes.
    static KSString* stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static KSString* initWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static KSString* initWithFormatV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

    // Read access. c_str() never returns null ("" for an absent buffer).
    int length() const { return length_; }
    bool isEmpty() const { return length_ == 0; }
    const char* c_str() const { return chars_ ? chars_.get() : ""; }
    std::string_view view() const { return std::string_view(c_str(), static_cast<size_t>(length_)); }

    // Appending. append(const char*) takes a zero-terminated text (null adds
    // nothing); append(KSString) and append(bytes, length) take all bytes.
    // Appending a string to itself is allowed.
    void append(const char* text);
    void append(const char* bytes, int length);
    void append(const KSString& other);
    void appendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void appendFormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    KSString& operator+=(const KSString& other) {
        append(other);
        return *this;
    }
    KSString& operator+=(const char* text) {
        append(text);
        return *this;
    }

    // Empties the string, then appends.
    void assign(const KSString& other);
    void assign(const char* text);

    // Concatenation: the first operand's bytes followed by the second's,
    // copied as they are ('%' is an ordinary character).
    friend KSString operator+(const KSString& left, const KSString& right);
    friend KSString operator+(const KSString& left, const char* right);

    // Position of the first occurrence of `needle` beginning at or after
    // `start`; -1 when there is none, when the needle is empty or when
    // `start` is at or beyond the end. A negative start counts as 0.
    int find(const KSString& needle, int start = 0) const;
    int find(const char* needle, int start = 0) const;

    // `count` bytes from `position`; a count of -1 takes everything to the
    // end, a count past the end is cut at the end. Empty when the position is
    // negative or at/after the end, or the count is below -1.
    KSString substring(int position, int count = -1) const;
    // Clamps position to 0..length and count to what is left (a negative
    // count takes nothing), then takes the substring.
    KSString mid(int position, int count) const;
    KSString left(int count) const;     // first `count` bytes (clamped)
    KSString right(int count) const;    // last `count` bytes (clamped)
    KSString from(int position) const;  // everything from `position` on (clamped)

    // Replaces, scanning left to right, non-overlapping occurrences of
    // `oldText` by `newText`, at most `limit` of them (a negative limit means
    // all). An empty `oldText` replaces nothing. Returns the number replaced.
    int replace(const KSString& oldText, const KSString& newText, int limit = -1);
    int replace(const char* oldText, const char* newText, int limit = -1);

    // Byte order as signed 8-bit values over the common length; a prefix is
    // smaller than the longer text. Negative, zero or positive.
    int compare(const KSString& other) const;
    int compare(const char* text) const;
    // The same order on two byte texts (used for dictionary keys).
    static int compareBytes(std::string_view left, std::string_view right);
    bool operator==(const KSString& other) const { return compare(other) == 0; }
    bool operator==(const char* text) const { return compare(text) == 0; }

    // Number of UTF-8 characters, counted by lead bytes: 0xC0-0xDF start 2
    // bytes, 0xE0-0xEF 3, 0xF0-0xF7 4, 0xF8-0xFB 5, 0xFC-0xFD 6, 0xFE-0xFF 7,
    // every other byte 1; a character absorbs following 0x80-0xBF bytes up to
    // its length. A stray continuation byte counts as one character.
    int characterCount() const;

    // A new, autoreleased string holding the Unicode default lowercase form
    // (with special casing) of the UTF-8 text; malformed sequences become
    // U+FFFD. Null when the text is empty, when conversion fails, or when the
    // lowercase form needs more bytes than the text has.
    KSString* lowercaseString() const;

    // Removes leading and trailing spaces (0x20 only) in place.
    void trim();

    // Marks the string as holding a secret (a password): its trace lines show "<secret>" instead
    // of its bytes, and its bytes are wiped when it is destroyed. Copies of a secret string, and
    // strings assigned from one, are secret too; the mark is never taken away.
    void markSecret() { secret_ = true; }
    bool isSecret() const { return secret_; }

private:
    // Tag of the private va_list constructor behind the format class operations.
    struct FormatListTag {};
    KSString(FormatListTag, const char* format, va_list args) __attribute__((format(printf, 3, 0)));

    // Makes room for `extra` more bytes plus the terminating zero.
    void reserveForAppend(int extra);
    void appendFormatted(const char* format, va_list args);
    int findBytes(std::string_view needle, int start) const;
    int replaceBytes(const std::string& oldText, const std::string& newText, int limit);

    int32_t length_ = 0;             // bytes, not counting the terminating zero
    std::unique_ptr<char[]> chars_;  // bytes + zero; null only when freshly empty
    int32_t capacity_ = 0;           // bytes allocated in chars_ (including the zero)
    bool secret_ = false;            // see markSecret
};
