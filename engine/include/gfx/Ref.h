#pragma once
// Intrusive reference counting.
//
// Contract: a new Ref starts with one reference owned by whoever called `new`. The engine's
// `create()` functions call autorelease() before returning, so the object belongs to the current
// autorelease pool and is released when the pool drains (once per frame, at the end of
// Director::runFrame). Whoever keeps an object past the frame takes a reference with addRef()
// (a parent does this for its children, the action manager for running actions) and gives it
// back with release(). Main thread only.

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace gfx {

class Ref {
  public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void addRef() {
        assert(refCount_ > 0);
        ++refCount_;
    }
    // Destroys the object when the last reference goes.
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    // Hands one reference to the current autorelease pool. Returns this.
    Ref* autorelease();
    int refCount() const { return refCount_; }

    // Number of Ref objects alive in the process (tests use it to find leaks).
    static long liveCount();

  private:
    int refCount_ = 1;
};

// The pool of deferred releases. There is one pool per process; drain() releases every object
// handed to it since the last drain (an object handed over twice is released twice).
class AutoreleasePool {
  public:
    static AutoreleasePool& instance();
    void add(Ref* object) { objects_.push_back(object); }
    void drain();
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// Owning smart pointer for Ref objects (addRef on copy-in, release on reset).
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT: implicit on purpose
        if (p_) p_->addRef();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { reset(); }
    RefPtr& operator=(const RefPtr& o) {
        RefPtr tmp(o);
        std::swap(p_, tmp.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        T* p = p_;
        p_ = nullptr;
        if (p) p->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

// The usual body of a static create(): runs `init` on a new T and returns it autoreleased, or
// destroys it and returns null when init fails.
template <typename T, typename Init>
T* createWith(T* object, Init&& init) {
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace gfx
