#pragma once
// Touch and back-key dispatch.
//
// Touch contract (targeted handlers):
// - A receiver registers with a priority; lower values see touches first (menus use
//   kMenuTouchPriority, modal dialogs go lower still). Among equal priorities the most recent
//   registration is asked first, so what opened last answers first: the menu of a dialog
//   before the menu of the screen beneath, a scroll view before an older receiver under it.
//   A receiver may take back the place of an earlier registration (addReceiver's `place`):
//   a node whose touch is switched off and on again, or given a new priority, keeps its
//   place; a node that leaves the running scene gives it up.
// - On a touch's begin, receivers are asked in order; one that returns true from touchBegan
//   claims the touch and later gets its moves and its end (or cancel), wherever the finger is.
//   If it swallows, no later receiver sees the begin.
// - Receivers may register or unregister any receiver (themselves included) from inside a
//   callback; a receiver registered during a dispatch takes part from the next touch. A
//   receiver destroyed or unregistered while it holds a claimed touch simply gets nothing more.
//   TouchReceiver's destructor unregisters it.
// - A cancel (the platform took the touch away, the scene changed, a scroll view took the
//   drag over) never acts as a tap: touchCancelled does nothing by default, and a receiver that
//   shows a press drops it there without firing.
// Locations are design points (origin lower left).
//
// Back key: only the newest registered, enabled receiver gets it. Other keys (Keys.h) go the
// same way, to the same receiver: the newest one's keyPressed, and nobody else even when it
// declines.

#include <climits>
#include <cstdint>
#include <vector>

#include "gfx/Geometry.h"
#include "gfx/Keys.h"

namespace gfx {

constexpr int kMenuTouchPriority = -128;
constexpr int kModalTouchPriority = -INT_MAX;
// Design units a finger may travel from where it went down and still make a tap; past it the
// touch is a drag (a scroll view takes it over from the widget it began on).
constexpr float kDragThreshold = 10.0f;

struct Touch {
    int id = 0;
    Vec2 location;  // now
    Vec2 previous;  // at the previous event of this touch
    Vec2 start;     // where it began
};

class TouchReceiver {
  public:
    virtual ~TouchReceiver();
    // Return true to claim the touch.
    virtual bool touchBegan(const Touch& touch) { return false; }
    virtual void touchMoved(const Touch& touch) {}
    virtual void touchEnded(const Touch& touch) {}
    virtual void touchCancelled(const Touch& touch) {}
    // A mouse wheel turned `notches` at `location`, positive towards the user (the view
    // should show what lies further down). Offered in the order of touches; return true to
    // take it, which ends the offer. A receiver that swallows touches there (a modal
    // dialog outside its box) takes it too, doing nothing.
    virtual bool wheelScrolled(const Vec2& location, float notches) { return false; }
};

// A receiver's registration with the Director's touch dispatcher, held while the owner wants
// touches (a node: while it runs). Changing the priority or swallowing while registered
// registers again at once, in the same place among equal priorities; so does enter() after
// suspend(). leave() gives the place up: the next enter() is the most recent registration.
class TouchRegistration {
  public:
    TouchRegistration(TouchReceiver* receiver, int priority, bool swallows)
        : receiver_(receiver), priority_(priority), swallows_(swallows) {}
    ~TouchRegistration() { leave(); }
    TouchRegistration(const TouchRegistration&) = delete;
    TouchRegistration& operator=(const TouchRegistration&) = delete;

    void enter();
    void suspend();
    void leave();
    void setPriority(int priority);
    int priority() const { return priority_; }
    void setSwallows(bool swallows);
    bool swallows() const { return swallows_; }
    bool isRegistered() const { return registered_; }

  private:
    void renew();
    TouchReceiver* receiver_;
    int priority_;
    bool swallows_;
    bool registered_ = false;
    uint64_t place_ = 0;  // 0: none kept
};

class TouchDispatcher {
  public:
    // Returns the receiver's place among equal priorities; passing a place returned earlier
    // (instead of 0) takes that place back instead of the most recent one.
    uint64_t addReceiver(TouchReceiver* receiver, int priority, bool swallows, uint64_t place = 0);
    void removeReceiver(TouchReceiver* receiver);
    bool hasReceiver(const TouchReceiver* receiver) const;
    // True when a touch beginning now would be offered to some receiver.
    bool takesTouches() const;
    // Moves the touch `id` in progress from one claimant to another receiver (a scroll view
    // taking over a drag that began on a widget inside it): `from` gets touchCancelled and
    // nothing more of it; `to` gets its later moves and its end, without a touchBegan. False
    // (and nothing happens) when `from` does not hold that touch.
    bool handOver(int id, TouchReceiver* from, TouchReceiver* to);

    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // True when a receiver took the wheel (TouchReceiver::wheelScrolled).
    bool wheelScrolled(const Vec2& location, float notches);
    // Cancels every touch in progress (used when the scene changes).
    void cancelAll();

    // While disabled (scene transitions), new touches are ignored.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    struct Entry {
        TouchReceiver* receiver;
        int priority;
        bool swallows;
        bool dead;
        uint64_t place;  // higher: more recent
    };
    struct Active {
        Touch touch;
        std::vector<TouchReceiver*> claimedBy;  // in priority order
    };
    Active* findActive(int id);
    void finish(int id, const Vec2& location, bool cancelled);
    void compact();
    void insert(const Entry& e);

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    std::vector<Active> active_;
    int depth_ = 0;
    bool enabled_ = true;
    uint64_t lastPlace_ = 0;
};

class BackKeyReceiver {
  public:
    virtual ~BackKeyReceiver();
    virtual void backKeyPressed() = 0;
    // True when the key did something.
    virtual bool keyPressed(const KeyEvent& event) { return false; }
};

class KeyDispatcher {
  public:
    void addBackKeyReceiver(BackKeyReceiver* receiver);
    void removeBackKeyReceiver(BackKeyReceiver* receiver);
    bool hasBackKeyReceiver(const BackKeyReceiver* receiver) const;
    // Delivers the back key to the newest receiver; false when there is none.
    bool backKey();
    // Delivers a key to the newest receiver; true when it acted on it.
    bool key(const KeyEvent& event);

  private:
    std::vector<BackKeyReceiver*> receivers_;
};

}  // namespace gfx
