// KSDictionary: a map from KSString keys to KS objects.
//
// Keys and values are retained by the dictionary; a stored key must not be
// modified. Entries stay in insertion order until a lookup finds 32 or more
// unsorted entries: then they are sorted by key (signed byte order, shorter
// prefix first) and looked up by binary search. A newly added key clears the
// sorted state again. Smaller unsorted dictionaries are searched from the
// last entry to the first.
//
// Running out of memory, or growing past kMaxCapacity entries, ends the
// process with "Bogus memory allocation size" (see KSFailAllocation).
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/KSObject.h"

class KSString;

class KSDictionary : public KSObject {
public:
    // Entry count from which an unsorted dictionary is sorted at lookup.
    static constexpr int kSortThreshold = 32;
    // Entries allocated at the first insertion; doubled when full.
    static constexpr int kInitialCapacity = 8;

    // No entries, capacity 0, not sorted. Writes only the KSObject line.
    KSDictionary();
    // Trace: "14:00:09 [KSFoundation] KSDictionary ~KSDictionary()\n", then
    // releases, entry by entry in storage order, the key and then the value.
    ~KSDictionary() override;

    // Use copy() to duplicate a dictionary.
    KSDictionary(const KSDictionary&) = delete;
    KSDictionary& operator=(const KSDictionary&) = delete;

    // Slot overrides (same slot order as KSObject).
    // Same entries (each key and value retained again), same sorted state,
    // capacity equal to the count.
    KSDictionary* copy() const override;
    const char* typeName() const override;
    const char* className() const override;  // "KSDictionary"
    // "{\n", then per entry in storage order: the indentation, four spaces,
    // the key's bytes, " = ", the value's description at level + 1, ";\n";
    // then the indentation and "}".
    const char* descriptionWithIndent(int level) override;

    // A null value removes the key. An existing key gets the new value (the
    // old one is released, the new one retained); a new key is appended with
    // key and value retained, and the sorted state is cleared. A null key is
    // ignored.
    void setObject(KSObject* value, KSString* key);
    // Same, with a key made from `key` (null is ignored).
    void setObject(KSObject* value, const char* key);
    // Same, with a KSString made from `value` (null removes the key).
    void setObject(const char* value, const char* key);

    // The stored value, not retained, or null. May sort the entries.
    KSObject* objectForKey(const KSString* key);
    KSObject* objectForKey(const char* key);

    // Removes the entry and releases its key and value; nothing when absent.
    void removeObjectForKey(const KSString* key);
    void removeObjectForKey(const char* key);

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    bool isSorted() const { return sorted_; }
    // Entries in storage order, not retained; null outside 0..count-1.
    KSString* keyAtIndex(int index) const;
    KSObject* valueAtIndex(int index) const;

private:
    struct Entry {
        KSString* key;    // retained
        KSObject* value;  // retained
    };

public:
    // Largest number of entries: the entry table must stay within a signed
    // 32-bit byte size.
    static constexpr int kMaxCapacity = static_cast<int>(0x7FFFFFFF / sizeof(Entry));

private:
    // Index of the entry with `key`, or -1. Sorts first when due.
    int indexOfKey(std::string_view key);
    int binarySearch(std::string_view key) const;
    void sortIfDue();
    void appendEntry(KSString* key, KSObject* value);
    // Removal looks up without sorting: binary search when sorted, else the
    // first match from the front, whose place the last entry then takes.
    void removeEntryWithKey(std::string_view key);

    bool sorted_;                       // entries ascending by key; binary search
    std::unique_ptr<Entry[]> entries_;  // insertion order until sorted
    int32_t capacity_;                  // entries allocated
    int32_t count_;                     // entries in use
};
