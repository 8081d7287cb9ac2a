/*
 * Counts references and destroys an object when release brings its count to 0 or less. An object
 * starts with one reference, which its owner gives up directly or hands to the shared pool, to be
 * released when the pool is drained. Printable forms live in a buffer the object owns, so building
 * a new one ends the life of the text returned before.
 */
#include "foundation/KSObject.h"

#include <cstring>
#include <string>
#include <typeinfo>

#include "foundation/KSGarbager.h"
#include "foundation/KSTrace.h"

KSObject::KSObject() : retainCount_(1), autoreleased_(false) {
    KSTraceLine("14:00:09 [KSFoundation] KSObject KSObject()\n");
}

KSObject::KSObject(const KSObject&) : KSObject() {}

KSObject& KSObject::operator=(const KSObject&) { return *this; }

KSObject::~KSObject() {
    KSTraceLine("14:00:09 [KSFoundation] KSObject ~KSObject()\n");
    retainCount_ = 0;
    autoreleased_ = false;
    descriptionBuffer_.reset();
}

KSObject* KSObject::copy() const { return new KSObject(); }

KSObject* KSObject::retain() {
    ++retainCount_;
    return this;
}

void KSObject::decrementRetainCount() { --retainCount_; }

bool KSObject::autorelease() {
    KSTraceLine("14:00:09 [KSFoundation] KSObject - autorelease\n");
    KSGarbager* pool = KSGarbager::ShareGarbager();
    if (pool->removeObject(this)) {
        // Already pooled: the pool's reference has just been released, and
        // this object may be gone. Touch no member from here on.
        KSTraceLine("14:00:09 [KSFoundation] KSGarbager - removeObject\n");
        return true;
    }
    if (retainCount_ > 0) {
        KSTraceLine("14:00:09 [KSFoundation] KSGarbager - addObject\n");
        autoreleased_ = true;
        // The pool's array retains the object and addObject then releases it, so a count of 1 goes
        // to 2 and back to 1.
        pool->addObject(this);
        return true;
    }
    return false;
}

bool KSObject::release() {
    KSTraceLine("14:00:09 [KSFoundation] KSObject - release\n");
    // From 2 the count drops to 1 and the object lives on; from 1 it drops to 0 and the object is
    // deleted, so a caller that gets true must not use it again.
    --retainCount_;
    if (retainCount_ > 0) {
        return false;
    }
    KSTraceLine("14:00:09 [KSFoundation] KSObject - delete\n");
    delete this;
    return true;
}

int KSObject::retainCount() const { return retainCount_; }

const char* KSObject::typeName() const { return typeid(KSObject).name(); }

const char* KSObject::className() const { return "KSObject"; }

bool KSObject::isKindOfClassNamed(const char* name) const {
    const char* own = className();
    if (name == nullptr || own == nullptr) {
        // At least one pointer is null here, so they are equal when both are.
        return name == own;
    }
    return std::strcmp(name, own) == 0;
}

const char* KSObject::description() { return descriptionWithIndent(0); }

const char* KSObject::descriptionWithIndent(int level) {
    std::string text(static_cast<size_t>(level > 0 ? level * kIndentWidth : 0), ' ');
    text += "null";
    return storeDescription(text);
}

bool KSObject::isEqual(const KSObject* other) const { return other == this; }

const char* KSObject::storeDescription(std::string_view text) {
    auto buffer = std::make_unique<char[]>(text.size() + 1);
    // Copied before the old buffer is replaced, so the text may lie in that buffer.
    std::memcpy(buffer.get(), text.data(), text.size());
    buffer[text.size()] = '\0';
    descriptionBuffer_ = std::move(buffer);
    return descriptionBuffer_.get();
}
