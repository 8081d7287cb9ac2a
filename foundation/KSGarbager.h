// KSGarbager: the process-wide autorelease pool of the KS object family.
//
// The pool holds, in a KSArray, one reference to every object handed to it by
// KSObject::autorelease. `clean` releases them all (the last one first); it is
// called at the end of every conversion job. The pool itself is destroyed at
// program end with DestroySharedGarbager().
//
// Not a KSObject. Not thread-safe: used by one thread at a time.
#pragma once

class KSArray;
class KSObject;

class KSGarbager {
public:
    // Returns the shared pool, creating it on the first call (and again after
    // DestroySharedGarbager). Trace: "14:00:09 [KSFoundation] KSGarbager
    // ShareGarbager\n" on every call.
    static KSGarbager* ShareGarbager();

    // Destroys the shared pool if it exists: every pooled object is released
    // (last one first), then the pool goes. Call once at program end.
    static void DestroySharedGarbager();

    // Trace: "... KSGarbager KSGarbager\n"; creates the empty array.
    KSGarbager();
    // Trace: "... KSGarbager ~KSGarbager\n"; releases all pooled objects as
    // removeAllObjects does, then releases the array.
    ~KSGarbager();

    KSGarbager(const KSGarbager&) = delete;
    KSGarbager& operator=(const KSGarbager&) = delete;

    // Takes over the caller's reference to `object`: the array retains it,
    // then the object is released once, so its count is unchanged.
    // A null object is ignored. Trace: "... KSGarbager - addObject\n".
    void addObject(KSObject* object);

    // Looks `object` up by identity from the first element on; when found,
    // removes it (releasing it once) and returns true, else false.
    // Trace: "... KSGarbager - removeObject\n".
    bool removeObject(KSObject* object);

    // Removes and releases every pooled object, the most recently added one
    // first. Objects pooled while draining are drained too. Returns true when
    // the pool was not empty.
    bool removeAllObjects();

    // Trace: "... KSGarbager - clean ------------------------>\n" and
    // "... KSGarbager - removeAllObjects\n", then removeAllObjects().
    bool clean();

    // Number of references the pool holds.
    int objectCount() const;

private:
    KSArray* objects_;  // pooled objects, each retained once by the array
};
