/*
 * Keeps object pointers in one contiguous block, with one reference held for each used slot. Every
 * addition ends in appendRetained, which makes room through growIfFull before it writes; removals
 * close the gap and let shrinkIfSparse give slots back. Both resize through reallocate, which
 * moves the raw pointers and leaves the reference counts alone. Slots 0 to count_ - 1 are the
 * valid ones, so count_ must stay at or below capacity_.
 */
#include "foundation/KSArray.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <typeinfo>

#include "foundation/KSNumber.h"
#include "foundation/KSString.h"
#include "foundation/KSTrace.h"

// A negative step is clamped to 0 and so means doubling. count_ has to be 0 before reallocate
// runs, because that many pointers are copied out of the old block.
KSArray::KSArray(int growthStep) : capacity_(0), count_(0), growthStep_(std::max(growthStep, 0)) {
    KSTraceLine("14:00:10 [KSFoundation] KSArray KSArray()\n");
    reallocate(kInitialCapacity);
}

KSArray::~KSArray() {
    KSTraceLine("14:00:10 [KSFoundation] KSArray ~KSArray()\n");
    for (int i = 0; i < count_; ++i) {
        items_[i]->release();
    }
    count_ = 0;
    capacity_ = 0;
    items_.reset();
}

KSArray* KSArray::copy() const {
    auto* duplicate = new KSArray(growthStep_);
    duplicate->addObjectsFromArray(this);
    return duplicate;
}

const char* KSArray::typeName() const { return typeid(KSArray).name(); }

const char* KSArray::className() const { return "KSArray"; }

const char* KSArray::descriptionWithIndent(int level) {
    std::string indent(static_cast<size_t>(level > 0 ? level * kIndentWidth : 0), ' ');
    std::string text = "(\n";
    for (int i = 0; i < count_; ++i) {
        if (i > 0) {
            text += ",\n";
        }
        text += indent;
        text.append(static_cast<size_t>(kIndentWidth), ' ');
        const char* item = items_[i]->descriptionWithIndent(level + 1);
        text += item ? item : "";
    }
    text += "\n";
    text += indent;
    text += ")";
    return storeDescription(text);
}

void KSArray::addObject(KSObject* object) {
    KSTraceLine("14:00:10 [KSFoundation] KSArray addObject()\n");
    if (object == nullptr) {
        return;
    }
    appendRetained(object);
}

void KSArray::addObject(const char* text) {
    KSTraceLine("14:00:10 [KSFoundation] KSArray addObject()-Char*\n");
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    auto* string = new KSString(text);
    addObject(string);
    // The new string starts with one reference and addObject takes a second; this drops the
    // creator's and leaves the array's.
    string->release();
}

void KSArray::addObject(int32_t value) {
    KSTraceLine("14:00:10 [KSFoundation] KSArray addObject()-Int\n");
    auto* number = new KSNumber(value);
    addObject(number);
    number->release();
}

void KSArray::addObject(bool value) {
    KSTraceLine("14:00:10 [KSFoundation] KSArray addObject()-Int\n");
    auto* number = new KSNumber(value);
    addObject(number);
    number->release();
}

void KSArray::addObjectsFromArray(const KSArray* other) {
    if (other == nullptr) {
        return;
    }
    // Counted first: `other` may be this array.
    int total = other->count_;
    for (int i = 0; i < total; ++i) {
        // The pointer is read from the current block on each pass, so growing halfway through
        // appending the array to itself does no harm.
        appendRetained(other->items_[i]);
    }
}

KSObject* KSArray::objectAtIndex(int index) const {
    if (index < 0 || index >= count_) {
        return nullptr;
    }
    return items_[index];
}

KSObject* KSArray::lastObject() const { return count_ > 0 ? items_[count_ - 1] : nullptr; }

int KSArray::indexOfObjectIdenticalTo(const KSObject* object) const {
    for (int i = 0; i < count_; ++i) {
        if (items_[i] == object) {
            return i;
        }
    }
    return -1;
}

void KSArray::removeObjectAtIndex(int index) {
    if (index < 0 || index >= count_) {
        return;
    }
    KSObject* removed = items_[index];
    // With 5 objects and index 1, three pointers move down; for the last object the length is 0.
    std::memmove(&items_[index], &items_[index + 1], sizeof(KSObject*) * static_cast<size_t>(count_ - index - 1));
    --count_;
    shrinkIfSparse();
    // Released last, with the array consistent again: the object's destructor
    // may reach this array (for example through the autorelease pool).
    removed->release();
}

void KSArray::removeLastObject() { removeObjectAtIndex(count_ - 1); }

void KSArray::removeAllObjects() {
    // When doubling is in use, 8 objects in 8 slots pass through 4, 2 and 1 slots; the last slot
    // stays because half of 1 rounds to 0.
    while (count_ > 0) {
        removeLastObject();
    }
}

void KSArray::appendRetained(KSObject* object) {
    growIfFull();
    items_[count_] = object;
    ++count_;
    object->retain();
}

void KSArray::growIfFull() {
    if (count_ < capacity_) {
        return;
    }
    // 64 bits wide so that a large step can't overflow before the limit check. Doubling from 8
    // reaches 268,435,456 slots; the next doubling, 536,870,912, is 2 over the limit.
    int64_t grown;
    if (growthStep_ > 0) {
        grown = static_cast<int64_t>(capacity_) + growthStep_;
    } else {
        grown = capacity_ == 0 ? kInitialCapacity : static_cast<int64_t>(capacity_) * 2;
    }
    if (grown > kMaxCapacity) {
        KSFailAllocation();
    }
    reallocate(static_cast<int>(grown));
}

void KSArray::shrinkIfSparse() {
    int freeSlots = capacity_ - count_;
    int shrinkBy = growthStep_ > 0 ? growthStep_ : capacity_ / 2;
    // Taking away no more than the free slots keeps room for count_ objects. A call shrinks once
    // at most: 8 slots with 4 objects become 4 full slots.
    if (shrinkBy > 0 && freeSlots >= shrinkBy) {
        reallocate(capacity_ - shrinkBy);
    }
}

// newCapacity must be at least count_, since that many pointers are copied into the new block
// before the old one is freed.
void KSArray::reallocate(int newCapacity) {
    if (newCapacity == 0) {
        items_.reset();
        capacity_ = 0;
        return;
    }
    std::unique_ptr<KSObject*[]> storage(new (std::nothrow) KSObject*[static_cast<size_t>(newCapacity)]);
    if (!storage) {
        KSFailAllocation();
    }
    if (count_ > 0) {
        std::memcpy(storage.get(), items_.get(), sizeof(KSObject*) * static_cast<size_t>(count_));
    }
    items_ = std::move(storage);
    capacity_ = newCapacity;
}
