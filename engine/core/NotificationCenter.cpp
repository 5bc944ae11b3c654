/*
 * Delivers named notifications synchronously to observers in the order they registered. depth_
 * counts nested posts: while it is above zero, removals only mark entries dead, and the outermost
 * post erases them, so the indices in running loops stay valid.
 */
#include "gfx/NotificationCenter.h"

#include <algorithm>

namespace gfx {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter* center = new NotificationCenter;  // outlives static destructors
    return *center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Observer fn) {
    // Registering twice under one name gives two entries and two calls per post.
    entries_.push_back(Entry{owner, name, std::move(fn), false, nextId_++});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (auto& e : entries_)
        if (e.owner == owner && e.name == name) e.dead = true;
    if (depth_ == 0)
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
            entries_.end());
}

void NotificationCenter::removeAllObservers(const void* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.dead = true;
    if (depth_ == 0)
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
            entries_.end());
}

void NotificationCenter::post(const std::string& name, Ref* object) {
    ++depth_;
    // Observers added during this post get ids from here on. With nextId_ at 7, a new one gets 7
    // and is skipped, as 7 >= 7.
    unsigned long long last = nextId_;
    // Index loop: observers added meanwhile are appended (and skipped by id), removed ones
    // are only marked until the outermost post returns.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead || entries_[i].id >= last || entries_[i].name != name) continue;
        Observer fn = entries_[i].fn;  // the entry may move if observers are added
        fn(object);
    }
    if (--depth_ == 0)
        entries_.erase(
            std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
            entries_.end());
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    size_t n = 0;
    // Dead entries can still be in the list while a post is running.
    for (auto& e : entries_)
        if (!e.dead && e.name == name) ++n;
    return n;
}

}  // namespace gfx
