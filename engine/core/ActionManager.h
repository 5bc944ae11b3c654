#pragma once
// Runs actions on nodes; owned by the Director. Node::runAction and friends are the usual way
// in. Actions are retained while they run. During a step the node and the action are held, so
// a completion callback may stop actions, run new ones or remove (and so destroy) the node.
// Actions started during a frame are first stepped in the next frame.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gfx {

class Action;
class IntervalAction;
class Node;

class ActionManager {
  public:
    void add(Action* action, Node* target, bool paused);
    void remove(Action* action);
    void removeAllFor(Node* target);
    void removeByTag(int tag, Node* target);
    Action* findByTag(int tag, const Node* target) const;
    size_t countFor(const Node* target) const;
    void setPaused(Node* target, bool paused);
    // Whether an action of a target that is not paused is running (the next step moves it).
    bool hasRunning() const;
    void update(float dt);
    void clear();

  private:
    struct Slot {
        Action* action;        // null: removed
        IntervalAction* leaf;  // action->runningLeaf() as of the action's last start or step
    };
    struct Entry {
        Node* target;
        std::vector<Slot> actions;
        size_t due = 0;  // how many of `actions` step `dueStep` advances
        uint64_t dueStep = 0;
        bool paused = false;
        bool dead = false;
    };
    Entry* find(const Node* target) const;
    // Fixes the entry's `due` for the current step before its first change or visit in it.
    void settleDue(Entry& e) {
        if (e.dueStep == step_) return;
        e.dueStep = step_;
        e.due = e.actions.size();
    }
    void detach(Entry& e, size_t i);
    // Drops removed slots and dead entries in one pass. Removals leave them behind for the
    // next update, or for the removal that makes them half of all entries and slots, so that
    // tearing down a scene of many animated nodes costs a pass or two, not one per node.
    void compact();
    void compactIfPiledUp();
    static constexpr size_t kMinGarbage = 64;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    std::vector<Action*> stepReleases_;  // references of actions detached during the step
    uint64_t step_ = 0;                  // updates begun
    bool updating_ = false;
    size_t garbage_ = 0;  // removed slots and dead entries awaiting compact()
    size_t slots_ = 0;    // over all entries, removed ones included
};

}  // namespace gfx
