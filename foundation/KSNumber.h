// KSNumber: an immutable number object, made from a 32-bit integer or a bool.
#pragma once

#include "foundation/KSObject.h"

class KSNumber : public KSObject {
public:
    // The value is the integer. Trace: "... KSNumber KSNumber()\n" after the
    // KSObject line.
    explicit KSNumber(int32_t value);
    // The value is 1.0 for true, 0.0 for false. Same trace line.
    explicit KSNumber(bool value);
    KSNumber(const KSNumber& other);
    KSNumber& operator=(const KSNumber& other);
    // Trace: "... KSNumber ~KSNumber()\n", then the KSObject line.
    ~KSNumber() override;

    // Slot overrides (same slot order as KSObject).
    KSNumber* copy() const override;  // a new KSNumber with the same value
    const char* typeName() const override;
    const char* className() const override;  // "KSNumber"
    // 4 x level spaces, the value formatted as "%f", and a newline.
    const char* descriptionWithIndent(int level) override;

    double doubleValue() const { return value_; }
    // The value truncated toward zero.
    int intValue() const { return static_cast<int>(value_); }
    bool boolValue() const { return value_ != 0.0; }
    // True when the number was made from a bool.
    bool isBool() const { return kind_ == Kind::Bool; }

private:
    enum class Kind : uint8_t { Int, Bool };

    double value_;
    int32_t originalValue_;  // the integer, or 0/1 for a bool
    Kind kind_;
};
