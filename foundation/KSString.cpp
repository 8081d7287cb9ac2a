/*
 * Implements a growable byte string that keeps a terminating zero behind its text. Construction
 * from text, formatting, assignment and replacement all end in one append routine, which makes
 * room first and then moves the bytes in, so growth, size limits and text taken from the string's
 * own buffer are handled in one place. Positions and lengths count bytes; just the character count
 * and the lowercase conversion look at the text as UTF-8. A secret mark travels with copies and
 * appended strings, and makes the destructor hide the text in its trace and wipe the buffer.
 */
#include "foundation/KSString.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include <unicode/ustring.h>

#include "foundation/KSTrace.h"

namespace {

// Smallest buffer allocated for a non-empty string, in bytes; avoids a run
// of tiny reallocations when a string is built by many short appends.
constexpr int64_t kMinimumCapacity = 16;

// Stack area tried first when formatting, in bytes; most formatted texts
// (ids, numbers, short paths) fit without a heap allocation.
constexpr int kSmallFormatArea = 512;

void traceSetup() { KSTraceLine("14:00:09 [KSFoundation] KSString setup()\n"); }

bool isPointerInside(const char* pointer, const char* begin, int32_t size) {
    if (pointer == nullptr || begin == nullptr) {
        return false;
    }
    // Compared as integers, since ordering pointers into unrelated buffers has no specified
    // result. The end is exclusive: begin + size is outside.
    auto address = reinterpret_cast<uintptr_t>(pointer);
    auto start = reinterpret_cast<uintptr_t>(begin);
    return address >= start && address < start + static_cast<uintptr_t>(size);
}

// Formats into `out` with the printf rules, keeping at most
// KSString::kMaxFormattedLength bytes. Returns false on an encoding error.
bool formatBounded(std::string& out, const char* format, va_list args) {
    char small[kSmallFormatArea];
    va_list firstPass;
    // Formatting uses up a va_list, so each pass works on its own copy and args stays usable for
    // the second.
    va_copy(firstPass, args);
    int needed = std::vsnprintf(small, sizeof small, format, firstPass);
    va_end(firstPass);
    if (needed < 0) {
        return false;
    }
    // The returned length leaves out the terminating zero: 511 bytes still fit the 512-byte area,
    // 512 need the second pass.
    if (needed < static_cast<int>(sizeof small)) {
        out.assign(small, static_cast<size_t>(needed));
        return true;
    }
    int kept = std::min(needed, KSString::kMaxFormattedLength);
    // One byte more than is kept, for the zero that vsnprintf writes; it is cut off again below.
    out.resize(static_cast<size_t>(kept) + 1);
    va_list secondPass;
    va_copy(secondPass, args);
    std::vsnprintf(out.data(), out.size(), format, secondPass);
    va_end(secondPass);
    out.resize(static_cast<size_t>(kept));
    return true;
}

std::string_view viewOf(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// Number of bytes a UTF-8 character starting with `lead` may span.
int sequenceLength(unsigned char lead) {
    if (lead >= 0xC0 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xF8 && lead <= 0xFB) return 5;
    if (lead == 0xFC || lead == 0xFD) return 6;
    if (lead >= 0xFE) return 7;
    // ASCII bytes and stray continuation bytes (0x80 to 0xBF) stand alone.
    return 1;
}

bool isContinuationByte(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

KSString::KSString() {
    KSTraceLine("14:00:09 [KSFoundation] KSString KSString()\n");
    traceSetup();
}

KSString::KSString(const char* bytes, int length) {
    KSTraceLine("14:00:09 [KSFoundation] KSString KSString()-Chars-Length\n");
    traceSetup();
    append(bytes, length < 0 ? 0 : length);
}

KSString::KSString(const char* text) {
    KSTraceLine("14:00:09 [KSFoundation] KSString KSString()-Chars-Length\n");
    traceSetup();
    append(text);
}

KSString::KSString(KSFormatTag, const char* format, ...) {
    KSTraceLine("14:00:09 [KSFoundation] KSString KSString()-Format\n");
    traceSetup();
    va_list args;
    va_start(args, format);
    appendFormatted(format, args);
    va_end(args);
}

KSString::KSString(FormatListTag, const char* format, va_list args) {
    KSTraceLine("14:00:09 [KSFoundation] KSString KSString()-Format\n");
    traceSetup();
    appendFormatted(format, args);
}

KSString::KSString(const KSString& other) : KSObject(other) {
    KSTraceLine("14:00:09 [KSFoundation] KSString KSString()-KSString\n");
    traceSetup();
    // Copied here as well, because append, which also passes the mark on, is skipped for a source
    // without a buffer.
    secret_ = other.secret_;
    // append allocates a buffer even for an empty text, so a source without one is left out.
    if (other.chars_) {
        append(other);
    }
}

KSString& KSString::operator=(const KSString& other) {
    assign(other);
    return *this;
}

KSString& KSString::operator=(const char* text) {
    assign(text);
    return *this;
}

KSString::~KSString() {
    const char* shown = secret_ ? "<secret>" : chars_ ? chars_.get() : "(null)";
    KSTraceFormat("14:00:09 [KSFoundation] KSString ~KSString(%s)\n", shown);
    if (secret_ && chars_) {
        // Wiped through a volatile pointer, so the stores are not dropped as dead.
        volatile char* bytes = chars_.get();
        // Runs over the whole capacity, not just the length: bytes behind the end may remain from
        // an earlier, longer text.
        for (int32_t i = 0; i < capacity_; ++i) bytes[i] = 0;
    }
    chars_.reset();
    length_ = 0;
    capacity_ = 0;
}

KSString* KSString::copy() const { return new KSString(*this); }

const char* KSString::typeName() const { return typeid(KSString).name(); }

const char* KSString::className() const { return "KSString"; }

const char* KSString::descriptionWithIndent(int) { return storeDescription(view()); }

KSString* KSString::stringWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    KSString* result = initWithFormatV(format, args);
    va_end(args);
    // The pool takes over the one reference from construction; a caller that needs the string
    // after the next drain must retain it.
    result->autorelease();
    return result;
}

KSString* KSString::initWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    KSString* result = initWithFormatV(format, args);
    va_end(args);
    return result;
}

KSString* KSString::initWithFormatV(const char* format, va_list args) {
    return new KSString(FormatListTag{}, format, args);
}

// Makes room for the current text, extra more bytes and the terminating zero, and ends the process
// when that is impossible. Afterwards chars_ is not null, even for extra 0. A pointer into the old
// buffer may be invalid after this call.
void KSString::reserveForAppend(int extra) {
    // Summed in 64 bits, so that a length near the 32-bit limit cannot overflow before the check.
    int64_t needed = static_cast<int64_t>(length_) + extra + 1;
    if (needed > std::numeric_limits<int32_t>::max()) {
        KSFailAllocation();
    }
    if (chars_ && needed <= capacity_) {
        return;
    }
    // Doubling keeps the number of reallocations low. With length 10 and capacity 16, 10 more
    // bytes need 21 and get 32; a first append of 3 bytes needs 4 and gets 16; an empty text needs
    // and gets 1.
    int64_t grown = std::max<int64_t>(needed, static_cast<int64_t>(capacity_) * 2);
    if (needed > 1) {
        grown = std::max(grown, kMinimumCapacity);
    }
    // Doubling a capacity above 1 GiB would exceed the 32-bit field; needed itself has already
    // been checked against this limit.
    grown = std::min<int64_t>(grown, std::numeric_limits<int32_t>::max());
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[static_cast<size_t>(grown)]);
    if (!buffer) {
        KSFailAllocation();
    }
    if (chars_) {
        std::memcpy(buffer.get(), chars_.get(), static_cast<size_t>(length_));
    }
    // The copy above leaves the terminator out, so it is written anew here.
    buffer[length_] = '\0';
    chars_ = std::move(buffer);
    capacity_ = static_cast<int32_t>(grown);
}

void KSString::append(const char* text) {
    size_t size = text ? std::strlen(text) : 0;
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        KSFailAllocation();
    }
    append(text, static_cast<int>(size));
}

void KSString::append(const char* bytes, int length) {
    // Null bytes or a negative length append nothing, but the steps below still provide a buffer
    // and a terminator.
    if (bytes == nullptr || length < 0) {
        length = 0;
    }
    // The source may lie inside this string's own buffer (appending a string
    // to itself); find it again after the buffer has moved.
    bool inside = isPointerInside(bytes, chars_.get(), capacity_);
    // The offset must be taken before reserveForAppend, which frees the old buffer when it grows.
    ptrdiff_t offset = inside ? bytes - chars_.get() : 0;
    reserveForAppend(length);
    if (inside) {
        bytes = chars_.get() + offset;
    }
    if (length > 0) {
        // memmove, not memcpy: a source inside this buffer may overlap the target, as when a
        // string is assigned its own tail.
        std::memmove(chars_.get() + length_, bytes, static_cast<size_t>(length));
    }
    length_ += length;
    chars_[length_] = '\0';
}

void KSString::append(const KSString& other) {
    // The mark is only added here, not cleared: one secret part makes the whole string secret.
    secret_ = secret_ || other.secret_;
    append(other.c_str(), other.length());
}

void KSString::appendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatted(format, args);
    va_end(args);
}

void KSString::appendFormatV(const char* format, va_list args) { appendFormatted(format, args); }

void KSString::appendFormatted(const char* format, va_list args) {
    // Formatted into a separate area first: an argument may point into this
    // string's own buffer, which appending can move.
    std::string formatted;
    // A null format or an encoding error leaves the area empty, and then nothing is appended.
    if (format != nullptr) {
        formatBounded(formatted, format, args);
    }
    append(formatted.data(), static_cast<int>(formatted.size()));
}

void KSString::assign(const KSString& other) {
    if (&other == this) {
        return;
    }
    // Drops the text but keeps the buffer for reuse. The secret mark stays too, so a secret string
    // remains secret after taking an ordinary text.
    length_ = 0;
    append(other);
}

void KSString::assign(const char* text) {
    // `text` may point into this string; append moves the bytes with memmove
    // and the buffer does not need to grow for them.
    length_ = 0;
    append(text);
}

KSString operator+(const KSString& left, const KSString& right) {
    KSString result(left.c_str(), left.length());
    // The constructor from bytes knows nothing of the mark, so the left side's is set by hand; the
    // right side's arrives through append.
    result.secret_ = left.secret_;
    result.append(right);
    return result;
}

KSString operator+(const KSString& left, const char* right) {
    KSString result(left.c_str(), left.length());
    result.secret_ = left.secret_;
    result.append(right);
    return result;
}

int KSString::find(const KSString& needle, int start) const { return findBytes(needle.view(), start); }

int KSString::find(const char* needle, int start) const { return findBytes(viewOf(needle), start); }

int KSString::findBytes(std::string_view needle, int start) const {
    // A negative start counts as 0. The result is counted from the beginning of the string, not
    // from start: looking for "c" in "abcabc" from 3 gives 5. An empty needle is not found
    // anywhere.
    start = std::max(start, 0);
    if (needle.empty() || start >= length_) {
        return -1;
    }
    size_t position = view().find(needle, static_cast<size_t>(start));
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

KSString KSString::substring(int position, int count) const {
    // Unlike mid, an invalid position gives an empty string instead of being clamped. For "hello",
    // (1, -1) gives "ello", (3, 10) gives "lo" and (5, 1) gives an empty string.
    if (position < 0 || count < -1 || position >= length_) {
        return KSString(c_str(), 0);
    }
    int available = length_ - position;
    int taken = count == -1 ? available : std::min(count, available);
    return KSString(c_str() + position, taken);
}

KSString KSString::mid(int position, int count) const {
    // The position is clamped first, so that the upper bound for count cannot be negative. For
    // "hello", (3, 10) becomes (3, 2) and gives "lo", while (-2, 3) becomes (0, 3) and gives
    // "hel".
    position = std::clamp(position, 0, length_);
    count = std::clamp(count, 0, length_ - position);
    return KSString(c_str() + position, count);
}

KSString KSString::left(int count) const { return mid(0, count); }

KSString KSString::right(int count) const {
    count = std::clamp(count, 0, length_);
    // For "hello" and count 2 this is mid(3, 2), "lo".
    return mid(length_ - count, count);
}

// length_ is at least as long as any remainder; mid cuts it down.
KSString KSString::from(int position) const { return mid(position, length_); }

int KSString::replace(const KSString& oldText, const KSString& newText, int limit) {
    // Copies: either text may be this string itself.
    return replaceBytes(std::string(oldText.view()), std::string(newText.view()), limit);
}

int KSString::replace(const char* oldText, const char* newText, int limit) {
    return replaceBytes(std::string(viewOf(oldText)), std::string(viewOf(newText)), limit);
}

int KSString::replaceBytes(const std::string& oldText, const std::string& newText, int limit) {
    if (oldText.empty() || limit == 0) {
        return 0;
    }
    // A view of this string's own buffer, so the buffer must stay untouched until the result is
    // complete.
    std::string_view source = view();
    std::string result;
    int replaced = 0;
    size_t scan = 0;
    // A negative limit replaces every occurrence.
    while (limit < 0 || replaced < limit) {
        // The search runs over the source, not the result, so inserted text is not searched again:
        // replacing "a" by "aa" in "aba" gives "aabaa" and 2 replacements.
        size_t hit = source.find(oldText, scan);
        if (hit == std::string_view::npos) {
            break;
        }
        result.append(source.substr(scan, hit - scan));
        result.append(newText);
        scan = hit + oldText.size();
        ++replaced;
    }
    if (replaced == 0) {
        return 0;
    }
    // The rest behind the last hit, also when the limit ended the loop early.
    result.append(source.substr(scan));
    // One byte below the 32-bit maximum, because reserveForAppend adds the terminating zero.
    if (result.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1)) {
        KSFailAllocation();
    }
    length_ = 0;
    append(result.data(), static_cast<int>(result.size()));
    return replaced;
}

// Signed 8-bit byte order; a prefix sorts before the longer text.
int KSString::compareBytes(std::string_view left, std::string_view right) {
    size_t common = std::min(left.size(), right.size());
    for (size_t i = 0; i < common; ++i) {
        // As signed values, bytes from 0x80 up are negative and sort before ASCII: 0xC3 is -61 and
        // comes before "a", 97.
        int a = static_cast<signed char>(left[i]);
        int b = static_cast<signed char>(right[i]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    if (left.size() == right.size()) {
        return 0;
    }
    // All common bytes are equal here, so "ab" sorts before "abc".
    return left.size() < right.size() ? -1 : 1;
}

int KSString::compare(const KSString& other) const { return compareBytes(view(), other.view()); }

int KSString::compare(const char* text) const { return compareBytes(view(), viewOf(text)); }

int KSString::characterCount() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(c_str());
    int count = 0;
    int index = 0;
    while (index < length_) {
        int span = sequenceLength(bytes[index]);
        ++index;
        // Takes in continuation bytes up to the span the lead byte announces, but stops early at
        // any other byte or at the end. The bytes E2 82 41 count as two characters: E2 takes in
        // 82, then 41 stands alone. Malformed text is therefore counted rather than refused.
        for (int absorbed = 1; absorbed < span && index < length_ && isContinuationByte(bytes[index]); ++absorbed) {
            ++index;
        }
        ++count;
    }
    return count;
}

// Works in three steps, UTF-8 to UTF-16, lowercase, and back to UTF-8. Returns a pooled string the
// caller does not own, or null for an empty text, a failed conversion or a result that is too
// long, so callers must check for null.
KSString* KSString::lowercaseString() const {
    if (length_ == 0) {
        return nullptr;
    }
    // UTF-8 -> UTF-16, every maximal malformed subsequence becoming U+FFFD.
    constexpr UChar32 kReplacementCharacter = 0xFFFD;
    UErrorCode status = U_ZERO_ERROR;
    int32_t wideLength = 0;
    // Without a target this call only measures; the overflow error is then the expected outcome
    // and not a failure.
    u_strFromUTF8WithSub(nullptr, 0, &wideLength, c_str(), length_, kReplacementCharacter, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return nullptr;
    }
    std::vector<UChar> wide(static_cast<size_t>(wideLength) + 1);
    // Must be reset, since ICU functions return at once when the status passed in is already a
    // failure.
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(wide.data(), wideLength + 1, &wideLength, c_str(), length_, kReplacementCharacter, nullptr,
                         &status);
    if (U_FAILURE(status)) {
        return nullptr;
    }

    // Default (root locale) full lowercase mapping with special casing.
    status = U_ZERO_ERROR;
    // Measured separately, because lowercasing can change the length: U+0130 becomes "i" plus
    // U+0307, two units instead of one.
    int32_t lowerLength = u_strToLower(nullptr, 0, wide.data(), wideLength, "", &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return nullptr;
    }
    std::vector<UChar> lower(static_cast<size_t>(lowerLength) + 1);
    status = U_ZERO_ERROR;
    lowerLength = u_strToLower(lower.data(), lowerLength + 1, wide.data(), wideLength, "", &status);
    if (U_FAILURE(status)) {
        return nullptr;
    }

    // Back to UTF-8 into an area the size of the source text: a lowercase
    // form that needs more bytes is refused.
    std::vector<char> bytes(static_cast<size_t>(length_));
    int32_t byteLength = 0;
    status = U_ZERO_ERROR;
    // A text of just U+0130 has 2 bytes, but its lowercase form needs 3, so the result is null. A
    // form that fills the area exactly leaves no room for a terminator, which ICU reports as a
    // warning, not a failure; byteLength then gives the size.
    u_strToUTF8(bytes.data(), length_, &byteLength, lower.data(), lowerLength, &status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    auto* result = new KSString(bytes.data(), byteLength);
    result->autorelease();
    return result;
}

// Removes spaces at both ends, in place; tabs and line breaks stay. The capacity does not change.
void KSString::trim() {
    if (!chars_) {
        return;
    }
    int begin = 0;
    while (begin < length_ && chars_[begin] == ' ') {
        ++begin;
    }
    int end = length_;
    // Stopping at begin keeps the length from going negative when the text is all spaces: three
    // spaces give begin 3 and end 3, an empty string.
    while (end > begin && chars_[end - 1] == ' ') {
        --end;
    }
    length_ = end - begin;
    // The two ranges may overlap. For two spaces, "ab" and one space, begin is 2 and end is 4, so
    // two bytes move to the front.
    std::memmove(chars_.get(), chars_.get() + begin, static_cast<size_t>(length_));
    chars_[length_] = '\0';
}
