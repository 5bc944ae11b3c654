/*
 * Delivers touches, wheel steps and keys to registered receivers. touchBegan offers a new touch to
 * entries_ in order and records the claimers in active_; later events of that touch go to those
 * claimers alone. Callbacks may add or remove receivers, so depth_ counts the deliveries in
 * progress: while it is above zero, removal only marks entries dead and additions wait in
 * pending_, and compact settles both afterwards. TouchRegistration remembers a receiver's place,
 * so it can step out and return to the same rank. Keys go to the receiver added last.
 */
#include "gfx/Touch.h"

#include <algorithm>

#include "gfx/Director.h"

namespace gfx {

TouchReceiver::~TouchReceiver() {
    TouchDispatcher& d = Director::instance().touchDispatcher();
    if (d.hasReceiver(this)) d.removeReceiver(this);
}

void TouchRegistration::enter() {
    if (registered_) return;
    // A place kept from an earlier registration is passed back in, so a suspended receiver returns
    // to its old rank among equal priorities.
    place_ =
        Director::instance().touchDispatcher().addReceiver(receiver_, priority_, swallows_, place_);
    registered_ = true;
}

void TouchRegistration::suspend() {
    if (!registered_) return;
    Director::instance().touchDispatcher().removeReceiver(receiver_);
    registered_ = false;
}

void TouchRegistration::leave() {
    suspend();
    // Zero makes addReceiver hand out a new, highest place, so the next enter() goes in front of
    // its equals.
    place_ = 0;
}

void TouchRegistration::renew() {
    // The dispatcher holds copies of the priority and the swallow flag, so a change reaches it
    // only by registering again. The place survives this.
    if (!registered_) return;
    suspend();
    enter();
}

void TouchRegistration::setPriority(int priority) {
    if (priority == priority_) return;
    priority_ = priority;
    renew();
}

void TouchRegistration::setSwallows(bool swallows) {
    if (swallows == swallows_) return;
    swallows_ = swallows;
    renew();
}

uint64_t TouchDispatcher::addReceiver(TouchReceiver* receiver, int priority, bool swallows,
                                      uint64_t place) {
    assert(receiver);
    // A receiver has at most one live registration; adding it again replaces the earlier one.
    if (hasReceiver(receiver)) removeReceiver(receiver);
    Entry e{receiver, priority, swallows, false, place ? place : ++lastPlace_};
    // Inserting during a delivery would shift the entries under the index loops in touchBegan and
    // wheelScrolled.
    if (depth_ > 0)
        pending_.push_back(e);
    else
        insert(e);
    return e.place;
}

void TouchDispatcher::insert(const Entry& e) {
    // Lower priorities first; among equal ones the most recent place first.
    auto pos =
        std::lower_bound(entries_.begin(), entries_.end(), e, [](const Entry& a, const Entry& b) {
            // With priority 0 at places 7 and 3, a new entry of priority 0 and place 5 lands
            // between them.
            return a.priority < b.priority || (a.priority == b.priority && a.place > b.place);
        });
    entries_.insert(pos, e);
}

void TouchDispatcher::removeReceiver(TouchReceiver* receiver) {
    for (auto& e : entries_)
        if (e.receiver == receiver) e.dead = true;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Entry& e) { return e.receiver == receiver; }),
                   pending_.end());
    // Claims are nulled, not erased, because touchMoved and finish match receivers by their index
    // in this list. The receiver gets no touchCancelled for the touches it drops this way.
    for (auto& a : active_)
        for (auto& r : a.claimedBy)
            if (r == receiver) r = nullptr;
    if (depth_ == 0) compact();
}

bool TouchDispatcher::hasReceiver(const TouchReceiver* receiver) const {
    for (auto& e : entries_)
        if (e.receiver == receiver && !e.dead) return true;
    for (auto& e : pending_)
        if (e.receiver == receiver) return true;
    return false;
}

bool TouchDispatcher::takesTouches() const {
    if (!enabled_) return false;
    for (auto& e : entries_)
        if (!e.dead) return true;
    return !pending_.empty();
}

bool TouchDispatcher::handOver(int id, TouchReceiver* from, TouchReceiver* to) {
    assert(from && to);
    Active* a = findActive(id);
    if (!a || !from || !to) return false;
    auto held = std::find(a->claimedBy.begin(), a->claimedBy.end(), from);
    if (held == a->claimedBy.end()) return false;
    // If the new holder already has a claim, the old slot becomes null, so it does not get every
    // event twice: handing A's claim to B turns {A, B} into {null, B}.
    const bool alreadyClaimed =
        std::find(a->claimedBy.begin(), a->claimedBy.end(), to) != a->claimedBy.end();
    *held = alreadyClaimed ? nullptr : to;
    // The claim has changed hands before the callback runs. The touch is copied because the
    // callback may alter active_ and leave `a` dangling.
    const Touch touch = a->touch;
    ++depth_;
    from->touchCancelled(touch);
    --depth_;
    compact();
    return true;
}

TouchDispatcher::Active* TouchDispatcher::findActive(int id) {
    for (auto& a : active_)
        if (a.touch.id == id) return &a;
    return nullptr;
}

void TouchDispatcher::touchBegan(int id, const Vec2& location) {
    // An id that begins again while still active has its old touch cancelled first, so ids stay
    // unique in active_.
    if (findActive(id)) finish(id, location, true);
    if (!enabled_) return;
    Active a;
    a.touch.id = id;
    a.touch.location = a.touch.previous = a.touch.start = location;
    active_.push_back(a);
    ++depth_;
    Touch touch = a.touch;
    // entries_ neither grows nor shrinks while depth_ is above zero, so this count and the indices
    // hold through all callbacks.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries_[i].dead) continue;
        TouchReceiver* r = entries_[i].receiver;
        bool swallows = entries_[i].swallows;
        if (!r->touchBegan(touch)) continue;
        // The receiver may have unregistered itself inside touchBegan.
        if (entries_[i].dead) continue;
        // Looked up again because the callback may have ended this touch, or moved the records by
        // starting another.
        if (Active* act = findActive(id)) act->claimedBy.push_back(r);
        if (swallows) break;
    }
    --depth_;
    compact();
    // Nobody claimed it: forget it.
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const Active& x) { return x.touch.id == id; });
    if (it != active_.end() && it->claimedBy.empty()) active_.erase(it);
}

bool TouchDispatcher::wheelScrolled(const Vec2& location, float notches) {
    if (!enabled_) return false;
    ++depth_;
    bool taken = false;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && !taken; ++i)
        if (!entries_[i].dead) taken = entries_[i].receiver->wheelScrolled(location, notches);
    --depth_;
    compact();
    return taken;
}

void TouchDispatcher::touchMoved(int id, const Vec2& location) {
    Active* a = findActive(id);
    if (!a) return;
    a->touch.previous = a->touch.location;
    a->touch.location = location;
    Touch touch = a->touch;
    // The copy fixes who is due this move. A receiver that newly takes over a later slot during
    // the loop differs from the copy and gets its first move with the next event.
    std::vector<TouchReceiver*> claimed = a->claimedBy;
    ++depth_;
    for (size_t i = 0; i < claimed.size(); ++i) {
        // Re-check: an earlier receiver's callback may have removed this one.
        Active* now = findActive(id);
        if (!claimed[i] || !now || i >= now->claimedBy.size() || now->claimedBy[i] != claimed[i])
            continue;
        claimed[i]->touchMoved(touch);
    }
    --depth_;
    compact();
}

void TouchDispatcher::touchEnded(int id, const Vec2& location) {
    finish(id, location, false);
}

void TouchDispatcher::touchCancelled(int id, const Vec2& location) {
    finish(id, location, true);
}

void TouchDispatcher::finish(int id, const Vec2& location, bool cancelled) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const Active& x) { return x.touch.id == id; });
    if (it == active_.end()) return;
    Active a = *it;
    active_.erase(it);
    a.touch.previous = a.touch.location;
    a.touch.location = location;
    // Receivers removed from here on are nulled in `removed` by removeReceiver's scan of
    // active_, so keep the list there while delivering.
    Active& live = (active_.push_back(a), active_.back());
    // The mapping turns 0 into -1 and 5 into -6, so ids from 0 up become negative, which cancelAll
    // uses to skip touches already being finished.
    live.touch.id = -1 - id;  // a private id so that a new touch with `id` does not collide
    int privateId = live.touch.id;
    ++depth_;
    for (size_t i = 0; i < a.claimedBy.size(); ++i) {
        // `live` may dangle once a callback adds to active_, so the record is found by id each
        // time round.
        Active* now = findActive(privateId);
        if (!now || !now->claimedBy[i]) continue;
        if (cancelled)
            now->claimedBy[i]->touchCancelled(a.touch);
        else
            now->claimedBy[i]->touchEnded(a.touch);
    }
    --depth_;
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [&](const Active& x) { return x.touch.id == privateId; }),
                  active_.end());
    compact();
}

void TouchDispatcher::cancelAll() {
    // finish edits active_, so the ids are collected first. If a callback finishes one of them
    // early, the later finish call finds no record and returns.
    std::vector<std::pair<int, Vec2>> ids;
    for (auto& a : active_)
        if (a.touch.id >= 0) ids.emplace_back(a.touch.id, a.touch.location);
    for (auto& p : ids) finish(p.first, p.second, true);
}

void TouchDispatcher::compact() {
    // Deliveries can nest, and only the outermost one may tidy up, since the outer loops still
    // hold indices into entries_.
    if (depth_ > 0) return;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
        entries_.end());
    std::vector<Entry> pending;
    pending.swap(pending_);
    for (const Entry& e : pending) insert(e);
}

BackKeyReceiver::~BackKeyReceiver() {
    KeyDispatcher& k = Director::instance().keyDispatcher();
    if (k.hasBackKeyReceiver(this)) k.removeBackKeyReceiver(this);
}

void KeyDispatcher::addBackKeyReceiver(BackKeyReceiver* receiver) {
    // Adding a receiver again moves it to the end, where it gets the keys.
    removeBackKeyReceiver(receiver);
    receivers_.push_back(receiver);
}

void KeyDispatcher::removeBackKeyReceiver(BackKeyReceiver* receiver) {
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver), receivers_.end());
}

bool KeyDispatcher::hasBackKeyReceiver(const BackKeyReceiver* receiver) const {
    return std::find(receivers_.begin(), receivers_.end(), receiver) != receivers_.end();
}

bool KeyDispatcher::backKey() {
    if (receivers_.empty()) return false;
    // Only the last receiver is told, and the list is not touched after the call, so the receiver
    // may remove itself in it.
    receivers_.back()->backKeyPressed();
    return true;
}

bool KeyDispatcher::key(const KeyEvent& event) {
    return !receivers_.empty() && receivers_.back()->keyPressed(event);
}

}  // namespace gfx
