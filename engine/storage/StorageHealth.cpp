/*
 * Tracks which paths have a failed write outstanding, and holds one pending warning that names the
 * path which began the current run of failures. A single mutex guards all of this state.
 */
#include "gfx/StorageHealth.h"

#include <mutex>
#include <set>

namespace gfx {
namespace {

struct HealthState {
    std::mutex mutex;
    std::set<std::string> failing;
    bool warningArmed = false;
    std::string firstFailure;
    StorageHealth::WriteObserver observer = nullptr;
};

HealthState& state() {
    // Never freed, so writes reported during static destruction still find it alive.
    static HealthState* s = new HealthState();
    return *s;
}

}  // namespace

void StorageHealth::reportWrite(const std::string& path, bool written) {
    HealthState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (written) {
        s.failing.erase(path);
        const WriteObserver observer = s.observer;
        // std::mutex is not recursive; unlocking first lets the observer call back into this
        // class.
        lock.unlock();
        if (observer) observer(path);
        return;
    }
    // If a fails and then b, one warning names a. Re-arming needs the set to become empty again.
    if (s.failing.empty()) {
        s.warningArmed = true;
        s.firstFailure = path;
    }
    s.failing.insert(path);
}

bool StorageHealth::takeWarning(std::string* path) {
    HealthState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.warningArmed) return false;
    s.warningArmed = false;
    if (path) *path = s.firstFailure;
    return true;
}

bool StorageHealth::failing() {
    HealthState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return !s.failing.empty();
}

void StorageHealth::setWriteObserver(WriteObserver observer) {
    HealthState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.observer = observer;
}

void StorageHealth::reset() {
    HealthState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The observer survives a reset.
    s.failing.clear();
    s.warningArmed = false;
    s.firstFailure.clear();
}

}  // namespace gfx
