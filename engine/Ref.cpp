/*
 * Carries an object from its last release to its deletion on the main thread. The release that
 * takes the count from 1 to 0 calls destroy(), which either deletes at once or queues the object
 * until DeferredDeleteQueue::drain() runs. Autoreleased objects reach the same path when the pool
 * drains. The queue has a mutex; the pool has none.
 */
#include "engine/Ref.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "engine/Log.h"

namespace engine {
namespace {

std::atomic<bool> g_mainSet{false};
std::thread::id g_mainThread;
std::mutex g_mainMutex;

struct Deferred {
    std::mutex mutex;
    std::vector<Ref*> objects;
};

Deferred& deferred() {
    static Deferred* d = new Deferred;  // must outlive workers that end at exit
    return *d;
}

}  // namespace

void markMainThread() {
    std::lock_guard<std::mutex> lock(g_mainMutex);
    g_mainThread = std::this_thread::get_id();
    g_mainSet.store(true, std::memory_order_release);
}

bool isMainThread() {
    if (!g_mainSet.load(std::memory_order_acquire)) markMainThread();
    std::lock_guard<std::mutex> lock(g_mainMutex);
    return std::this_thread::get_id() == g_mainThread;
}

Ref::~Ref() = default;

void Ref::retainAction() { _referenceCount.fetch_add(1, std::memory_order_relaxed); }

void Ref::releaseAction() {
    // Acquire-release ordering makes every other holder's earlier writes visible to the thread
    // that destroys the object.
    unsigned before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 0) {
        // The subtraction has wrapped 0 to the largest unsigned value, so the count is put back
        // and no destroy follows.
        _referenceCount.store(0);
        logError("engine", "release of an object that has no reference left");
        return;
    }
    if (before == 1) destroy(this);
}

void Ref::autoreleaseAction() { PoolManager::getInstance()->addObject(this); }

void Ref::destroy(Ref* obj) {
    if (!obj) return;
    if (isMainThread())
        delete obj;
    else
        DeferredDeleteQueue::push(obj);
}

PoolManager* PoolManager::getInstance() {
    static PoolManager pool;
    return &pool;
}

void PoolManager::addObject(Ref* obj) {
    if (obj) _objects.push_back(obj);
}

void PoolManager::drain() {
    std::vector<Ref*> objects;
    // A release may run a destructor that autoreleases something; with the list swapped out, that
    // push_back cannot invalidate this loop.
    objects.swap(_objects);
    for (Ref* obj : objects) obj->release();
}

bool PoolManager::contains(const Ref* obj) const {
    return std::find(_objects.begin(), _objects.end(), obj) != _objects.end();
}

void DeferredDeleteQueue::push(Ref* obj) {
    Deferred& d = deferred();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.objects.push_back(obj);
}

void DeferredDeleteQueue::drain() {
    Deferred& d = deferred();
    for (;;) {
        std::vector<Ref*> objects;
        {
            // The lock covers only the swap, so workers can push while destructors run; the next
            // round collects what they added.
            std::lock_guard<std::mutex> lock(d.mutex);
            objects.swap(d.objects);
        }
        if (objects.empty()) return;
        for (Ref* obj : objects) delete obj;
    }
}

size_t DeferredDeleteQueue::size() {
    Deferred& d = deferred();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.objects.size();
}

}  // namespace engine
