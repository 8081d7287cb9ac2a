// KSObject: root of the reference-counted KS object family.
//
// Ownership rule: whoever creates an object with `new`, or calls `retain` on
// it, owns one reference and gives it up with `release` (or hands it to the
// shared pool with `autorelease`). The object deletes itself when its count
// drops to zero. Objects may also live in automatic storage or as members;
// such instances are never released to zero and die with their scope.
//
// The virtual operations keep a fixed slot order (destructor, copy, retain,
// decrementRetainCount, autorelease, release, retainCount, typeName,
// className, isKindOfClassNamed, description, descriptionWithIndent,
// isEqual); subclasses add their own virtual operations only after these.
//
// Not thread-safe: an object is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class KSObject {
public:
    // Retain count 1, no description, not autoreleased.
    // Trace: "14:00:09 [KSFoundation] KSObject KSObject()\n".
    KSObject();

    // Trace: "14:00:09 [KSFoundation] KSObject ~KSObject()\n"; the count reads 0
    // and the autoreleased flag false afterwards; frees the description buffer.
    virtual ~KSObject();

    // Slot 1: a new object of the same class with retain count 1 that the
    // caller owns. A plain KSObject copies nothing else.
    virtual KSObject* copy() const;

    // Slot 2: adds one to the retain count; returns this object.
    virtual KSObject* retain();

    // Slot 3: subtracts one from the retain count; never destroys.
    virtual void decrementRetainCount();

    // Slot 4: hands one reference to the shared pool (KSGarbager).
    // - If the object is already pooled, it is taken out of the pool and
    //   released once right away (so a second autorelease releases at once
    //   instead of at the next drain); returns true. Two autoreleases of the
    //   same object therefore give up one reference in total: do not
    //   autorelease an object twice before the pool is drained.
    // - Otherwise, if the count is above 0, the pool takes over one reference
    //   (the count is unchanged) and the object is flagged autoreleased;
    //   returns true.
    // - Otherwise (count 0 or less) does nothing and returns false.
    // Caution: in the first case the object may have been destroyed on return.
    virtual bool autorelease();

    // Slot 5: subtracts one; destroys the object when the count is then 0 or
    // less. Returns true when it destroyed the object.
    // Trace: "... KSObject - release\n", and "... KSObject - delete\n" before
    // destroying.
    virtual bool release();

    // Slot 6.
    virtual int retainCount() const;

    // Slot 7: the compiler's run-time type name (typeid(...).name()) of the
    // class that implements this slot. Classes that do not override it
    // (KSRectF, page records) answer with KSObject's name.
    virtual const char* typeName() const;

    // Slot 8: the class name, "KSObject" here.
    virtual const char* className() const;

    // Slot 9: true when `name` equals className() byte for byte, or when both
    // are null; false when only one of them is null.
    virtual bool isKindOfClassNamed(const char* name) const;

    // Slot 10: descriptionWithIndent(0).
    virtual const char* description();

    // Slot 11: builds the printable form into this object's description
    // buffer and returns it (valid until the next description call or the
    // object's destruction). KSObject: 4 x level spaces followed by "null".
    virtual const char* descriptionWithIndent(int level);

    // Slot 12: true only when `other` is this very object.
    virtual bool isEqual(const KSObject* other) const;

    // True once autorelease has handed the object to the pool.
    bool isAutoreleased() const { return autoreleased_; }

protected:
    // A copied object is a new object: count 1, no description, not
    // autoreleased (the source's bookkeeping is never copied). Protected so a
    // derived value cannot be sliced into a plain KSObject.
    KSObject(const KSObject& other);
    // Assignment copies no bookkeeping: the target keeps its own count.
    KSObject& operator=(const KSObject& other);

    // Replaces the description buffer with `text` (plus a terminating zero)
    // and returns the buffer.
    const char* storeDescription(std::string_view text);

    // Number of spaces per indentation level in descriptions.
    static constexpr int kIndentWidth = 4;

private:
    friend class KSGarbager;

    std::unique_ptr<char[]> descriptionBuffer_;  // last description; may be null
    int32_t retainCount_;                        // 1 after construction
    bool autoreleased_;                          // set by autorelease
};
