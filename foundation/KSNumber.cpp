/*
 * Stores an integer or a bool as a double, along with its original integer form and a kind mark,
 * and prints it with six decimals. Copying carries all three into an object with its own reference
 * count.
 */
#include "foundation/KSNumber.h"

#include <cstdio>
#include <string>
#include <typeinfo>

#include "foundation/KSTrace.h"

KSNumber::KSNumber(int32_t value) : value_(value), originalValue_(value), kind_(Kind::Int) {
    KSTraceLine("14:00:09 [KSFoundation] KSNumber KSNumber()\n");
}

KSNumber::KSNumber(bool value) : value_(value ? 1.0 : 0.0), originalValue_(value ? 1 : 0), kind_(Kind::Bool) {
    KSTraceLine("14:00:09 [KSFoundation] KSNumber KSNumber()\n");
}

KSNumber::KSNumber(const KSNumber& other)
    : KSObject(other), value_(other.value_), originalValue_(other.originalValue_), kind_(other.kind_) {
    KSTraceLine("14:00:09 [KSFoundation] KSNumber KSNumber()\n");
}

// The KSObject part is left alone, so the target keeps its own retain count.
KSNumber& KSNumber::operator=(const KSNumber& other) {
    value_ = other.value_;
    originalValue_ = other.originalValue_;
    kind_ = other.kind_;
    return *this;
}

KSNumber::~KSNumber() { KSTraceLine("14:00:09 [KSFoundation] KSNumber ~KSNumber()\n"); }

KSNumber* KSNumber::copy() const {
    // The value is copied exactly (every 32-bit integer is exact in a double).
    return new KSNumber(*this);
}

const char* KSNumber::typeName() const { return typeid(KSNumber).name(); }

const char* KSNumber::className() const { return "KSNumber"; }

const char* KSNumber::descriptionWithIndent(int level) {
    std::string indent(static_cast<size_t>(level > 0 ? level * kIndentWidth : 0), ' ');
    // The first pass only measures: level 1 and value 5 give four spaces, 5.000000 and a newline,
    // 13 characters.
    int size = std::snprintf(nullptr, 0, "%s%f\n", indent.c_str(), value_);
    std::string text(static_cast<size_t>(size), '\0');
    // The extra byte lets the terminating zero land on the string's own.
    std::snprintf(text.data(), text.size() + 1, "%s%f\n", indent.c_str(), value_);
    return storeDescription(text);
}
