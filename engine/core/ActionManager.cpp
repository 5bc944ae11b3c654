#include "core/ActionManager.h"

#include <algorithm>

#include "gfx/Action.h"
#include "gfx/Node.h"

namespace gfx {

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::add(Action* action, Node* target, bool paused) {
    assert(action && target);
    Entry* e = find(target);
    if (!e) {
        entries_.push_back(std::make_unique<Entry>());
        e = entries_.back().get();
        e->target = target;
        e->paused = paused;
        // Room for the usual few actions next to the entry, so that the step finds both in
        // neighbouring cache lines rather than the slots wherever a later growth put them.
        e->actions.reserve(4);
        byTarget_[target] = e;
    }
    action->addRef();
    if (updating_) settleDue(*e);
    // start() runs no callbacks (see Action), so it cannot touch the list.
    action->start(target);
    e->actions.push_back(Slot{action, action->runningLeaf()});
    ++slots_;
}

void ActionManager::detach(Entry& e, size_t i) {
    Action* a = e.actions[i].action;
    if (!a) return;
    e.actions[i] = Slot{nullptr, nullptr};
    ++garbage_;
    a->stop();
    // During a step the action may be the one advancing: let it go once the step is over.
    if (updating_)
        stepReleases_.push_back(a);
    else
        a->release();
}

void ActionManager::remove(Action* action) {
    if (!action) return;
    Entry* e = find(action->target());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i].action == action) {
            detach(*e, i);
            break;
        }
    compactIfPiledUp();
}

void ActionManager::removeAllFor(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) detach(*e, i);
    // A node made later at the same address must get an entry of its own.
    e->dead = true;
    byTarget_.erase(target);
    ++garbage_;
    compactIfPiledUp();
}

void ActionManager::removeByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i].action && e->actions[i].action->tag() == tag) {
            detach(*e, i);
            break;
        }
    compactIfPiledUp();
}

Action* ActionManager::findByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->actions)
        if (s.action && s.action->tag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::countFor(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    size_t n = 0;
    for (const Slot& s : e->actions)
        if (s.action && !s.action->isDone()) ++n;
    return n;
}

bool ActionManager::hasRunning() const {
    for (const auto& e : entries_) {
        if (e->dead || e->paused) continue;
        for (const Slot& s : e->actions)
            if (s.action && !s.action->isDone()) return true;
    }
    return false;
}

void ActionManager::setPaused(Node* target, bool paused) {
    if (Entry* e = find(target)) e->paused = paused;
}

void ActionManager::update(float dt) {
    compact();
    updating_ = true;
    ++step_;
    // Actions added from here on, to any node, wait for the next step: an entry's `due` is
    // its count of actions as the step began (see settleDue), and entries made during the
    // step lie past `count`.
    size_t count = entries_.size();
    for (size_t k = 0; k < count; ++k) {
        Entry* e = entries_[k].get();
        settleDue(*e);
        const size_t due = e->due;
        if (due == 0 || e->dead || e->paused) continue;
        Node* target = e->target;
        // Held so that a callback removing the node cannot destroy it under our feet.
        target->addRef();
        // During a step `actions` only grows (removals leave null slots), so i stays in range.
        for (size_t i = 0; i < due; ++i) {
            Action* a = e->actions[i].action;
            if (!a) continue;
            // Nearly every step of nearly every action: its running part goes on.
            IntervalAction* leaf = e->actions[i].leaf;
            if (leaf && leaf->advanceWithin(dt)) {
                if (e->dead) break;
                continue;
            }
            a->advance(dt);
            // The step may have removed it (stopAllActions in a callback).
            if (e->actions[i].action == a) {
                if (a->isDone())
                    detach(*e, i);
                else
                    e->actions[i].leaf = a->runningLeaf();
            }
            if (e->dead) break;
        }
        target->release();  // may destroy the node; its destructor marks the entry dead
    }
    updating_ = false;
    // May destroy actions, and nodes their callbacks held; nothing is deferred from here on.
    for (size_t i = 0; i < stepReleases_.size(); ++i) stepReleases_[i]->release();
    stepReleases_.clear();
}

void ActionManager::compactIfPiledUp() {
    // Compacting costs a pass over every entry and slot: at most twice the garbage it drops.
    if (!updating_ && garbage_ >= kMinGarbage && 2 * garbage_ >= entries_.size() + slots_)
        compact();
}

void ActionManager::compact() {
    if (garbage_ == 0) return;
    garbage_ = 0;
    const auto drop = [this](const std::unique_ptr<Entry>& owned) {
        Entry* e = owned.get();
        const size_t before = e->actions.size();
        e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(),
                                        [](const Slot& s) { return s.action == nullptr; }),
                         e->actions.end());
        slots_ -= before - e->actions.size();
        if (!e->dead && !e->actions.empty()) return false;
        auto m = byTarget_.find(e->target);
        if (m != byTarget_.end() && m->second == e) byTarget_.erase(m);
        slots_ -= e->actions.size();
        return true;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), drop), entries_.end());
}

void ActionManager::clear() {
    for (auto& e : entries_) {
        for (size_t i = 0; i < e->actions.size(); ++i) detach(*e, i);
        e->dead = true;
        ++garbage_;
    }
    byTarget_.clear();
    if (!updating_) compact();
}

}  // namespace gfx
