#pragma once
// Reference-counted base of every engine object.
//
// Every change of the count goes through the three virtual operations
// retainAction, releaseAction and autoreleaseAction; retain, release and
// autorelease only call them, and every engine container, the scheduler and
// the action manager use retain/release, so a class that overrides the three
// sees every change. The count is atomic.
//
// The default rules: a new object has a count of 1; autorelease hands that
// reference to the release pool, which releases it at the end of the frame;
// when a release takes the count to 0 the object is destroyed through
// Ref::destroy: at once on the main thread, and through the deferred-delete
// queue (drained by the main thread every frame and at shutdown) on any
// other thread.

#include <atomic>
#include <cstddef>
#include <new>  // std::nothrow, for the create() factories
#include <vector>

namespace engine {

class Ref {
public:
    void retain() { retainAction(); }
    void release() { releaseAction(); }
    Ref* autorelease() {
        autoreleaseAction();
        return this;
    }
    unsigned getReferenceCount() const { return _referenceCount.load(std::memory_order_acquire); }

    // Destroys obj now on the main thread, later (by the main thread) on any
    // other thread. For classes that override releaseAction.
    static void destroy(Ref* obj);

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

protected:
    friend class DeferredDeleteQueue;
    Ref() = default;
    virtual ~Ref();

    virtual void retainAction();
    virtual void releaseAction();
    virtual void autoreleaseAction();

    std::atomic<unsigned> _referenceCount{1};
};

// Finishes a create() factory: obj is the new object (null when the
// allocation failed), initialized whether its init succeeded. A ready object
// goes to the release pool; a failed one is freed and the result is null.
//   auto* node = new (std::nothrow) MyNode;
//   return finishCreate(node, node && node->init());
template <class T>
T* finishCreate(T* obj, bool initialized) {
    if (!obj) return nullptr;
    if (!initialized) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

// Adds one reference for as long as the holder lives.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {  // NOLINT: implicit on purpose
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() {
        if (_p) _p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        T* t = _p;
        _p = o._p;
        o._p = t;
        return *this;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const T* p) const { return _p == p; }
    bool operator!=(const T* p) const { return _p != p; }
    void reset() { *this = RefPtr(); }

private:
    T* _p = nullptr;
};

// The release pool: objects handed to it are released once when it drains,
// at the end of every frame.
class PoolManager {
public:
    static PoolManager* getInstance();
    void addObject(Ref* obj);
    // Releases everything added so far (objects added while draining wait
    // for the next drain).
    void drain();
    bool contains(const Ref* obj) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// Objects whose last reference went on a worker thread.
class DeferredDeleteQueue {
public:
    static void push(Ref* obj);  // any thread
    static void drain();         // main thread
    static size_t size();
};

// The main thread is the one that first asked; the host may set it.
void markMainThread();
bool isMainThread();

}  // namespace engine
