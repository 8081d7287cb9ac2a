// KSArray: an ordered list of KS objects, each retained once by the array.
//
// Storage starts with 8 slots. When full it doubles (or, with a positive
// growth step, grows by that many slots); after each removal it halves while
// at least half the slots are free (or shrinks by the step while that many
// are free). Growing past kMaxCapacity slots, or running out of memory, ends
// the process with "Bogus memory allocation size" (see KSFailAllocation).
#pragma once

#include "foundation/KSObject.h"

class KSArray : public KSObject {
public:
    // Slots allocated by a new array.
    static constexpr int kInitialCapacity = 8;
    // Largest number of slots the array may grow to.
    static constexpr int kMaxCapacity = 0x1FFFFFFE;

    // Capacity 8, count 0. `growthStep` 0 (the only value the program uses)
    // grows by doubling and shrinks by halving; a positive step grows and
    // shrinks by that many slots. Trace: "14:00:10 [KSFoundation] KSArray
    // KSArray()\n" after the KSObject line.
    explicit KSArray(int growthStep = 0);
    // Trace: "14:00:10 [KSFoundation] KSArray ~KSArray()\n"; releases every
    // object from the first to the last.
    ~KSArray() override;

    // Use copy() to duplicate an array.
    KSArray(const KSArray&) = delete;
    KSArray& operator=(const KSArray&) = delete;

    // Slot overrides (same slot order as KSObject).
    KSArray* copy() const override;  // same objects, each retained again
    const char* typeName() const override;
    const char* className() const override;  // "KSArray"
    // "(\n", the objects' descriptions at level + 1 (each preceded by the
    // indentation and four spaces, separated by ",\n"), "\n", the indentation
    // and ")".
    const char* descriptionWithIndent(int level) override;

    // Stores and retains `object`; a null object is ignored.
    // Trace: "14:00:10 [KSFoundation] KSArray addObject()\n".
    void addObject(KSObject* object);
    // Stores a new KSString holding `text` (the array holds its only
    // reference); a null or empty text adds nothing.
    // Trace: "14:00:10 [KSFoundation] KSArray addObject()-Char*\n".
    void addObject(const char* text);
    // Store a new KSNumber (the array holds its only reference).
    // Trace: "14:00:10 [KSFoundation] KSArray addObject()-Int\n".
    void addObject(int32_t value);
    void addObject(bool value);
    // Appends all objects of `other`, retaining each. Null is ignored.
    void addObjectsFromArray(const KSArray* other);

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    // The object at `index`, not retained. An index outside 0..count-1 is a
    // caller error and returns null.
    KSObject* objectAtIndex(int index) const;
    // The last object, or null when empty.
    KSObject* lastObject() const;
    // Index of `object` compared by identity from the first element on, or -1.
    int indexOfObjectIdenticalTo(const KSObject* object) const;

    // Removes the object at `index` (later objects move down one place),
    // possibly shrinks the storage, then releases the object. An index out of
    // range does nothing.
    void removeObjectAtIndex(int index);
    void removeLastObject();
    // Removes and releases the objects from the last to the first.
    void removeAllObjects();

private:
    void growIfFull();
    void shrinkIfSparse();
    void reallocate(int newCapacity);
    void appendRetained(KSObject* object);

    std::unique_ptr<KSObject*[]> items_;  // stored objects, each retained once
    int32_t capacity_;                    // slots allocated
    int32_t count_;                       // slots in use
    int32_t growthStep_;                  // 0: double/halve; > 0: grow/shrink by it
};
