#include "foundation/KSGarbager.h"

#include "foundation/KSArray.h"
#include "foundation/KSTrace.h"

namespace {

// The process-wide pool; created on demand, destroyed at program end.
KSGarbager* sharedGarbager = nullptr;

}  // namespace

KSGarbager* KSGarbager::ShareGarbager() {
    KSTraceLine("14:00:09 [KSFoundation] KSGarbager ShareGarbager\n");
    if (sharedGarbager == nullptr) {
        sharedGarbager = new KSGarbager();
    }
    return sharedGarbager;
}

void KSGarbager::DestroySharedGarbager() {
    // The pointer is cleared only afterwards: an object released while the
    // pool drains may autorelease others, which must land in this pool (and
    // be drained with it) rather than in a new one.
    delete sharedGarbager;
    sharedGarbager = nullptr;
}

KSGarbager::KSGarbager() {
    KSTraceLine("14:00:09 [KSFoundation] KSGarbager KSGarbager\n");
    objects_ = new KSArray();
}

KSGarbager::~KSGarbager() {
    KSTraceLine("14:00:09 [KSFoundation] KSGarbager ~KSGarbager\n");
    removeAllObjects();
    objects_->release();
    objects_ = nullptr;
}

void KSGarbager::addObject(KSObject* object) {
    KSTraceLine("14:00:09 [KSFoundation] KSGarbager - addObject\n");
    if (object == nullptr) {
        return;
    }
    objects_->addObject(object);
    object->release();
}

bool KSGarbager::removeObject(KSObject* object) {
    KSTraceLine("14:00:09 [KSFoundation] KSGarbager - removeObject\n");
    int index = objects_->indexOfObjectIdenticalTo(object);
    if (index < 0) {
        return false;
    }
    objects_->removeObjectAtIndex(index);
    return true;
}

bool KSGarbager::removeAllObjects() {
    bool hadObjects = objects_->count() > 0;
    // Releasing an object may pool further objects (from its destructor);
    // keep draining until the pool is really empty.
    while (objects_->count() > 0) {
        objects_->removeLastObject();
    }
    return hadObjects;
}

bool KSGarbager::clean() {
    KSTraceLine("14:00:09 [KSFoundation] KSGarbager - clean ------------------------>\n");
    KSTraceLine("14:00:09 [KSFoundation] KSGarbager - removeAllObjects\n");
    return removeAllObjects();
}

int KSGarbager::objectCount() const { return objects_->count(); }
