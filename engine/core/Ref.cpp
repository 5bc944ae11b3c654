#include "gfx/Ref.h"

#include <atomic>

namespace gfx {

namespace {
std::atomic<long> liveRefs{0};
}

Ref::Ref() {
    ++liveRefs;
}

Ref::~Ref() {
    --liveRefs;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

long Ref::liveCount() {
    return liveRefs.load();
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others; those land in the
    // fresh list and are drained in the next round.
    while (!objects_.empty()) {
        draining_.swap(objects_);
        for (Ref* r : draining_) r->release();
        draining_.clear();
    }
}

}  // namespace gfx
