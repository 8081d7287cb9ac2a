/*
 * Pins down the shared pool behind autorelease: an object passes one reference to it, and the pool
 * gives that reference up when it is cleaned or destroyed. ShareGarbager creates the pool on the
 * first request and DestroySharedGarbager takes it away, so a later request builds a new one. The
 * first test expects the creation lines and therefore needs to start without a pool. Tests that
 * compare trace lines request the pool beforehand where its creation would otherwise appear among
 * them. The remaining tests watch retain counts, pool size and the order of destruction.
 */
#include "FoundationTestSupport.h"

using namespace kstest;

namespace {

// Autoreleases another object from its destructor, as an object that owns
// pooled helpers may do while the pool is being drained.
class ChainingProbe : public DestructionProbe {
public:
    // The next object is not retained: the caller's reference passes to this probe, which hands it
    // on to the pool when it dies.
    ChainingProbe(std::vector<std::string>& log, std::string name, KSObject* next)
        : DestructionProbe(log, std::move(name)), next_(next) {}
    // Runs before the base class destructor, so the next object is already in the pool while this
    // one is still being destroyed.
    ~ChainingProbe() override { next_->autorelease(); }

private:
    KSObject* next_;
};

using GarbagerTest = FoundationTest;

TEST_F(GarbagerTest, SharedPoolIsCreatedOnceAndEveryRequestIsTraced) {
    KSGarbager* first = nullptr;
    std::string creation = traceOf([&] { first = KSGarbager::ShareGarbager(); });
    // The last two lines belong to the array in which the pool keeps its objects.
    EXPECT_EQ(creation, joined({kPoolShared, kPoolBorn, kObjectBorn, kArrayBorn}));

    KSGarbager* second = nullptr;
    // A repeated request writes its own line but creates nothing.
    EXPECT_EQ(traceOf([&] { second = KSGarbager::ShareGarbager(); }), kPoolShared);
    EXPECT_EQ(first, second);
}

TEST_F(GarbagerTest, AutoreleaseHandsTheReferenceToThePool) {
    // Creates the pool in advance, which keeps its creation lines out of the captured trace.
    KSGarbager::ShareGarbager();
    auto* object = new KSObject();
    bool pooled = false;
    std::string lines = traceOf([&] { pooled = object->autorelease(); });

    EXPECT_TRUE(pooled);
    // The pool's array retains the object, giving 2, and the pool then releases it once. The count
    // is back at 1, and that reference now belongs to the pool.
    EXPECT_EQ(object->retainCount(), 1);
    EXPECT_TRUE(object->isAutoreleased());
    EXPECT_EQ(KSGarbager::ShareGarbager()->objectCount(), 1);
    // Not yet pooled: the look-up comes first, then both add lines (the
    // object's and the pool's), the array's, and the pool's release.
    EXPECT_EQ(lines, joined({kAutorelease, kPoolShared, kPoolRemove, kPoolAdd, kPoolAdd, kArrayAdd, kRelease}));
}

TEST_F(GarbagerTest, CleanReleasesPooledObjectsOnce) {
    auto* object = new KSObject();
    object->autorelease();
    KSGarbager* pool = KSGarbager::ShareGarbager();

    bool hadObjects = false;
    std::string lines = traceOf([&] { hadObjects = pool->clean(); });
    EXPECT_TRUE(hadObjects);
    // The pool held the only reference, so its single release also deletes the object.
    EXPECT_EQ(lines, joined({kPoolClean, kPoolRemoveAll, kRelease, kDelete, kObjectDied}));
    EXPECT_EQ(pool->objectCount(), 0);
}

TEST_F(GarbagerTest, CleanKeepsObjectsThatHaveOtherOwners) {
    std::vector<std::string> log;
    auto* kept = new DestructionProbe(log, "kept");
    // Raises the count to 2. The autorelease passes one of them to the pool, so cleaning leaves
    // the other.
    kept->retain();
    kept->autorelease();
    EXPECT_TRUE(KSGarbager::ShareGarbager()->clean());
    EXPECT_EQ(kept->retainCount(), 1);
    EXPECT_TRUE(log.empty());
    kept->release();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(GarbagerTest, CleanReleasesTheMostRecentObjectFirst) {
    std::vector<std::string> log;
    for (const char* name : {"first", "second", "third"}) {
        (new DestructionProbe(log, name))->autorelease();
    }
    KSGarbager::ShareGarbager()->clean();
    // The pool is emptied from its end, so an object pooled later is gone before those pooled
    // earlier.
    EXPECT_EQ(log, (std::vector<std::string>{"third", "second", "first"}));
}

TEST_F(GarbagerTest, CleanOnAnEmptyPoolWritesItsLinesAndReportsFalse) {
    KSGarbager* pool = KSGarbager::ShareGarbager();
    // Starts as true so that the false checked below can only come from the call.
    bool hadObjects = true;
    EXPECT_EQ(traceOf([&] { hadObjects = pool->clean(); }), joined({kPoolClean, kPoolRemoveAll}));
    EXPECT_FALSE(hadObjects);
    EXPECT_FALSE(pool->removeAllObjects());
}

TEST_F(GarbagerTest, SecondAutoreleaseTakesTheObjectOutAndReleasesItAtOnce) {
    std::vector<std::string> log;
    auto* probe = new DestructionProbe(log, "probe");
    // The second reference keeps the probe alive through the second autorelease, so its count can
    // still be read.
    probe->retain();
    ASSERT_TRUE(probe->autorelease());

    KSGarbager* pool = KSGarbager::ShareGarbager();
    bool result = false;
    std::string lines = traceOf([&] { result = probe->autorelease(); });
    EXPECT_TRUE(result);
    // No add line appears: an object that is found in the pool is taken out and released instead
    // of being entered twice.
    EXPECT_EQ(lines, joined({kAutorelease, kPoolShared, kPoolRemove, kRelease, kPoolRemove}));
    // The first autorelease left the count at 2 and the second released one reference. Cleaning
    // must not release another, which the empty pool ensures.
    EXPECT_EQ(probe->retainCount(), 1);
    EXPECT_EQ(pool->objectCount(), 0);

    EXPECT_FALSE(pool->clean());
    EXPECT_TRUE(log.empty());
    probe->release();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(GarbagerTest, SecondAutoreleaseOfASingleReferenceDestroysWithoutLeavingItPooled) {
    std::vector<std::string> log;
    auto* probe = new DestructionProbe(log, "probe");
    probe->autorelease();
    // The pool's reference is the last one, so this call destroys the probe and still returns
    // true. The pointer must not be used afterwards.
    EXPECT_TRUE(probe->autorelease());
    EXPECT_EQ(log.size(), 1u);
    // The pool holds no dangling reference: draining touches nothing.
    EXPECT_FALSE(KSGarbager::ShareGarbager()->clean());
}

TEST_F(GarbagerTest, RemoveObjectFindsAnyElementByIdentity) {
    std::vector<std::string> log;
    auto* first = new DestructionProbe(log, "first");
    auto* second = new DestructionProbe(log, "second");
    auto* third = new DestructionProbe(log, "third");
    for (KSObject* object :
         {static_cast<KSObject*>(first), static_cast<KSObject*>(second), static_cast<KSObject*>(third)}) {
        // With a second reference, each probe outlives its removal from the pool, and its count
        // can be checked.
        object->retain();
        object->autorelease();
    }
    KSGarbager* pool = KSGarbager::ShareGarbager();

    // Finds the oldest element, not just the newest. Taking it out releases the pool's reference,
    // so the count goes from 2 to 1.
    EXPECT_TRUE(pool->removeObject(first));
    EXPECT_EQ(first->retainCount(), 1);
    EXPECT_EQ(pool->objectCount(), 2);
    // The probe is alive but no longer pooled, so nothing is released and the result is false.
    EXPECT_FALSE(pool->removeObject(first));
    EXPECT_TRUE(pool->removeObject(third));
    EXPECT_FALSE(pool->removeObject(nullptr));
    EXPECT_EQ(pool->objectCount(), 1);

    first->release();
    third->release();
    // The pool still holds a reference to the second probe, so this release does not destroy it;
    // the cleaning below does.
    second->release();
    pool->clean();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "second"}));
}

TEST_F(GarbagerTest, AddingNullOrAutoreleasingADeadCountDoesNothing) {
    KSGarbager* pool = KSGarbager::ShareGarbager();
    pool->addObject(nullptr);
    EXPECT_EQ(pool->objectCount(), 0);

    std::vector<std::string> log;
    auto* probe = new DestructionProbe(log, "probe");
    // Brings the count to 0 without destroying the probe, which leaves no reference that could be
    // passed to the pool.
    probe->decrementRetainCount();
    EXPECT_FALSE(probe->autorelease());
    EXPECT_FALSE(probe->isAutoreleased());
    EXPECT_EQ(pool->objectCount(), 0);
    // A release at 0 still destroys the object, so the probe is freed here.
    probe->release();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(GarbagerTest, ObjectsPooledWhileDrainingAreDrainedToo) {
    std::vector<std::string> log;
    auto* inner = new DestructionProbe(log, "inner");
    (new ChainingProbe(log, "outer", inner))->autorelease();

    // Destroying outer puts inner into the pool during the cleaning. The loop must go on until the
    // pool is empty, because a count taken at the start would leave inner behind.
    EXPECT_TRUE(KSGarbager::ShareGarbager()->clean());
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(KSGarbager::ShareGarbager()->objectCount(), 0);
}

TEST_F(GarbagerTest, ObjectsPooledWhileThePoolIsDestroyedAreReleasedWithIt) {
    std::vector<std::string> log;
    auto* inner = new DestructionProbe(log, "inner");
    (new ChainingProbe(log, "outer", inner))->autorelease();

    // Inner asks for the pool while that pool is being torn down. It must be released before this
    // call returns; had it landed in a new pool, the last check would find one object.
    KSGarbager::DestroySharedGarbager();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(KSGarbager::ShareGarbager()->objectCount(), 0);
}

TEST_F(GarbagerTest, DestroyingTheSharedPoolReleasesEverythingThenTheArray) {
    (new KSObject())->autorelease();
    std::string lines = traceOf([] { KSGarbager::DestroySharedGarbager(); });
    // The pool announces its end first, then releases its objects and finally the array that held
    // them.
    EXPECT_EQ(lines, joined({kPoolDied, kRelease, kDelete, kObjectDied,      // the pooled object
                             kRelease, kDelete, kArrayDied, kObjectDied}));  // the pool's array

    // Asking again gives a new, empty pool.
    EXPECT_EQ(KSGarbager::ShareGarbager()->objectCount(), 0);
    // The pool made by the check above is empty, so only its array is released. The second call
    // finds no pool and writes nothing.
    EXPECT_EQ(traceOf([] {
                  KSGarbager::DestroySharedGarbager();
                  KSGarbager::DestroySharedGarbager();
              }),
              joined({kPoolDied, kRelease, kDelete, kArrayDied, kObjectDied}));
}

}  // namespace
