/*
 * Maps string keys to retained objects in one flat table of entries. Lookups go through
 * indexOfKey, which first lets sortIfDue order a table that has reached the sort threshold, then
 * searches by halves if the table is sorted and entry by entry if not. Adding a new key appends it
 * and clears sorted_, so the next lookup in a large enough table sorts again. Because lookups can
 * reorder entries, an index for keyAtIndex or valueAtIndex holds only until the next lookup,
 * addition or removal.
 */
#include "foundation/KSDictionary.h"

#include <algorithm>
#include <new>
#include <string>
#include <typeinfo>

#include "foundation/KSString.h"
#include "foundation/KSTrace.h"

KSDictionary::KSDictionary() : sorted_(false), capacity_(0), count_(0) {}

KSDictionary::~KSDictionary() {
    KSTraceLine("14:00:09 [KSFoundation] KSDictionary ~KSDictionary()\n");
    for (int i = 0; i < count_; ++i) {
        entries_[i].key->release();
        entries_[i].value->release();
    }
    count_ = 0;
    capacity_ = 0;
    entries_.reset();
}

KSDictionary* KSDictionary::copy() const {
    auto* duplicate = new KSDictionary();
    if (count_ > 0) {
        // The copy gets exactly as many slots as there are entries: with 5 entries its capacity is
        // 5, and its first new key grows it to 10. A copy of an empty dictionary has no storage
        // until a key is added.
        duplicate->entries_.reset(new (std::nothrow) Entry[static_cast<size_t>(count_)]);
        if (!duplicate->entries_) {
            KSFailAllocation();
        }
        duplicate->capacity_ = count_;
        for (int i = 0; i < count_; ++i) {
            entries_[i].key->retain();
            entries_[i].value->retain();
            duplicate->entries_[i] = entries_[i];
        }
        duplicate->count_ = count_;
    }
    // The entries were copied in the same order, so the flag holds for the duplicate too.
    duplicate->sorted_ = sorted_;
    return duplicate;
}

const char* KSDictionary::typeName() const { return typeid(KSDictionary).name(); }

const char* KSDictionary::className() const { return "KSDictionary"; }

// Entries appear in their current table order, which a lookup or removal may have changed since
// they were added.
const char* KSDictionary::descriptionWithIndent(int level) {
    std::string indent(static_cast<size_t>(level > 0 ? level * kIndentWidth : 0), ' ');
    std::string text = "{\n";
    for (int i = 0; i < count_; ++i) {
        text += indent;
        text.append(static_cast<size_t>(kIndentWidth), ' ');
        text += entries_[i].key->c_str();
        text += " = ";
        const char* value = entries_[i].value->descriptionWithIndent(level + 1);
        text += value ? value : "";
        text += ";\n";
    }
    text += indent;
    text += "}";
    return storeDescription(text);
}

void KSDictionary::setObject(KSObject* value, KSString* key) {
    if (key == nullptr) {
        return;
    }
    if (value == nullptr) {
        removeObjectForKey(key);
        return;
    }
    // When an equal key is present, the stored key object stays and only the value changes, so the
    // order, and with it sorted_, remains valid. The key passed in is not retained in that case.
    int index = indexOfKey(key->view());
    if (index >= 0) {
        // Retain first: the new value may be the old one.
        value->retain();
        KSObject* old = entries_[index].value;
        entries_[index].value = value;
        old->release();
        return;
    }
    // appendEntry takes over these two references and retains nothing itself.
    key->retain();
    value->retain();
    appendEntry(key, value);
    sorted_ = false;
}

void KSDictionary::setObject(KSObject* value, const char* key) {
    if (key == nullptr) {
        return;
    }
    if (value == nullptr) {
        removeObjectForKey(key);
        return;
    }
    auto* keyString = new KSString(key);
    setObject(value, keyString);
    keyString->release();
}

void KSDictionary::setObject(const char* value, const char* key) {
    if (key == nullptr) {
        return;
    }
    if (value == nullptr) {
        removeObjectForKey(key);
        return;
    }
    auto* valueString = new KSString(value);
    auto* keyString = new KSString(key);
    setObject(valueString, keyString);
    valueString->release();
    keyString->release();
}

KSObject* KSDictionary::objectForKey(const KSString* key) {
    if (key == nullptr) {
        return nullptr;
    }
    int index = indexOfKey(key->view());
    return index >= 0 ? entries_[index].value : nullptr;
}

KSObject* KSDictionary::objectForKey(const char* key) {
    if (key == nullptr) {
        return nullptr;
    }
    // The text is searched as a view, so no KSString is made for the lookup.
    int index = indexOfKey(key);
    return index >= 0 ? entries_[index].value : nullptr;
}

void KSDictionary::removeObjectForKey(const KSString* key) {
    if (key != nullptr) {
        removeEntryWithKey(key->view());
    }
}

void KSDictionary::removeObjectForKey(const char* key) {
    if (key != nullptr) {
        removeEntryWithKey(key);
    }
}

KSString* KSDictionary::keyAtIndex(int index) const {
    return index >= 0 && index < count_ ? entries_[index].key : nullptr;
}

KSObject* KSDictionary::valueAtIndex(int index) const {
    return index >= 0 && index < count_ ? entries_[index].value : nullptr;
}

int KSDictionary::indexOfKey(std::string_view key) {
    sortIfDue();
    if (sorted_) {
        return binarySearch(key);
    }
    // Newest first: of two equal keys the most recently added one wins.
    for (int i = count_ - 1; i >= 0; --i) {
        if (KSString::compareBytes(key, entries_[i].key->view()) == 0) {
            return i;
        }
    }
    return -1;
}

int KSDictionary::binarySearch(std::string_view key) const {
    int low = 0;
    int high = count_ - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        // This has to be the same comparison as in sortIfDue; if the two orders differed, keys
        // that are present would be missed.
        int order = KSString::compareBytes(key, entries_[middle].key->view());
        if (order < 0) {
            high = middle - 1;
        } else if (order > 0) {
            low = middle + 1;
        } else {
            return middle;
        }
    }
    return -1;
}

// Once set, sorted_ outlasts removals that bring the count below the threshold, as removal keeps a
// sorted table in order.
void KSDictionary::sortIfDue() {
    if (sorted_ || count_ < kSortThreshold) {
        return;
    }
    std::sort(entries_.get(), entries_.get() + count_,
              [](const Entry& a, const Entry& b) { return KSString::compareBytes(a.key->view(), b.key->view()) < 0; });
    sorted_ = true;
}

void KSDictionary::appendEntry(KSString* key, KSObject* value) {
    if (count_ == capacity_) {
        int64_t grown = capacity_ == 0 ? kInitialCapacity : static_cast<int64_t>(capacity_) * 2;
        if (grown > kMaxCapacity) {
            KSFailAllocation();
        }
        std::unique_ptr<Entry[]> storage(new (std::nothrow) Entry[static_cast<size_t>(grown)]);
        if (!storage) {
            KSFailAllocation();
        }
        // Entries move as plain pointers, so the reference counts stay as they are.
        std::copy(entries_.get(), entries_.get() + count_, storage.get());
        entries_ = std::move(storage);
        capacity_ = static_cast<int32_t>(grown);
    }
    entries_[count_] = Entry{key, value};
    ++count_;
}

// Searches the table as it stands, without sorting it first. The view may point at the bytes of
// the stored key itself, for example one got from keyAtIndex, so it must not be read after the
// releases at the end. The storage keeps its capacity.
void KSDictionary::removeEntryWithKey(std::string_view key) {
    int index = -1;
    if (sorted_) {
        index = binarySearch(key);
    } else {
        for (int i = 0; i < count_; ++i) {
            if (KSString::compareBytes(key, entries_[i].key->view()) == 0) {
                index = i;
                break;
            }
        }
    }
    if (index < 0) {
        return;
    }
    Entry removed = entries_[index];
    if (sorted_) {
        // Keep the order: later entries move down one place.
        std::copy(entries_.get() + index + 1, entries_.get() + count_, entries_.get() + index);
    } else {
        // An unsorted table needs no shifting, so the last entry fills the hole: removing B from
        // A, B, C, D leaves A, D, C, where the sorted branch leaves A, C, D.
        entries_[index] = entries_[count_ - 1];
    }
    --count_;
    // Released once the table is consistent again.
    removed.key->release();
    removed.value->release();
}
