/*
 * Checks which receivers are offered a touch, in what order, and who hears the rest of it, and
 * then how layers take touches and the back key. The host turns taps and drags into calls on the
 * Director's dispatcher, and Recorder logs every call it gets. A new touch is offered from the
 * lowest priority number upwards; a receiver that returns true claims it and gets its moves and
 * end, and if it swallows, the offer stops there. Several tests change the registrations inside a
 * callback, while the dispatcher is still going through them.
 */
#include <string>
#include <vector>

#include "TestSupport.h"
#include "gfx/Layer.h"
#include "gfx/Touch.h"

namespace gfx::test {
namespace {

// Logs first, then runs its hook, and reads claim last, so a hook can still change the answer. It
// does not own the log.
struct Recorder : TouchReceiver {
    std::string name;
    std::vector<std::string>* log;
    bool claim = true;
    std::function<void()> onBegan, onEnded;
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    bool touchBegan(const Touch&) override {
        log->push_back(name + ":began");
        if (onBegan) onBegan();
        return claim;
    }
    void touchMoved(const Touch& t) override { log->push_back(name + ":moved"); }
    void touchEnded(const Touch&) override {
        log->push_back(name + ":ended");
        if (onEnded) onEnded();
    }
};

class TouchDispatch : public EngineUnitTest {
  protected:
    TouchDispatcher& d() { return Director::instance().touchDispatcher(); }
    std::vector<std::string> log;
};

TEST_F(TouchDispatch, LowerPriorityFirstAndSwallowingStopsTheRest) {
    Recorder menu("menu", &log), die("die", &log), modal("modal", &log), early("early", &log);
    d().addReceiver(&early, 0, true);
    d().addReceiver(&die, 0, true);  // same priority, registered later: asked first
    d().addReceiver(&menu, kMenuTouchPriority, true);
    d().addReceiver(&modal, kModalTouchPriority, true);
    // Declining lets the offer go on to die, which claims and swallows, so early is never asked.
    // Having declined, modal and menu do not hear the end either.
    modal.claim = false;
    menu.claim = false;
    host->tap(10, 10);
    EXPECT_EQ(log,
              (std::vector<std::string>{"modal:began", "menu:began", "die:began", "die:ended"}));
}

TEST_F(TouchDispatch, NewestFirstAmongEqualPrioritiesAlsoForThoseAddedDuringADispatch) {
    Recorder first("first", &log), second("second", &log), third("third", &log);
    // With nobody claiming, every tap asks all three and the log shows the complete order.
    for (Recorder* r : {&first, &second, &third}) r->claim = false;
    d().addReceiver(&first, 0, true);
    bool added = false;
    first.onBegan = [&] {
        // Without this guard each later tap would register the two again and change the order
        // being checked.
        if (added) return;
        added = true;
        d().addReceiver(&second, 0, true);
        d().addReceiver(&third, 0, true);
    };
    host->tap(0, 0);
    // The first tap only served to add the other two; whether they already heard it is not
    // checked.
    log.clear();
    host->tap(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"third:began", "second:began", "first:began"}));
    // Registering again makes a receiver the newest.
    d().addReceiver(&first, 0, true);
    log.clear();
    host->tap(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"first:began", "third:began", "second:began"}));
}

TEST_F(TouchDispatch, CancelledTouchIsNeverTakenForItsEnd) {
    Recorder tapper("tapper", &log);  // handles touchEnded only
    d().addReceiver(&tapper, 0, true);
    host->touchBegin(10, 10);
    // Sent straight to the dispatcher; the 0 has to be the id of the touch that the host began.
    d().touchCancelled(0, Vec2(10, 10));
    host->touchEnd(10, 10);  // the touch is gone: nobody hears this
    // The recorder does not handle a cancel. If a cancel were passed on as an end, "tapper:ended"
    // would show up here.
    EXPECT_EQ(log, std::vector<std::string>{"tapper:began"});
}

TEST_F(TouchDispatch, NonSwallowingClaimLetsOthersClaimToo) {
    Recorder a("a", &log), b("b", &log);
    d().addReceiver(&a, 0, false);
    d().addReceiver(&b, 1, true);
    host->touchBegin(1, 1);
    host->touchMove(2, 2);
    host->touchEnd(3, 3);
    // a claims without swallowing, so b is asked as well. Each later step then reaches both before
    // the next one begins.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "a:moved", "b:moved", "a:ended",
                                             "b:ended"}));
}

TEST_F(TouchDispatch, ClaimedTouchGetsItsMovesAndEndWhereverTheFingerGoes) {
    struct Where : TouchReceiver {
        std::vector<Vec2> seen;
        bool touchBegan(const Touch& t) override {
            seen.push_back(t.location);
            return true;
        }
        void touchMoved(const Touch& t) override { seen.push_back(t.location); }
        void touchEnded(const Touch& t) override {
            seen.push_back(t.location);
            // The start point stays where the touch began, however far it has moved.
            EXPECT_EQ(t.start, Vec2(100, 100));
        }
    } w;
    d().addReceiver(&w, 0, true);
    // 0.05 s is three frames of 1/60 s, with one move in each.
    host->drag(100, 100, 400, 100, 0.05f);
    ASSERT_EQ(w.seen.size(), 5u);  // began, 3 moves, ended
    EXPECT_EQ(w.seen.back(), Vec2(400, 100));
}

TEST_F(TouchDispatch, ReceiversRemovedDuringDispatchAreNotCalledAgain) {
    Recorder first("first", &log), second("second", &log);
    first.claim = false;
    // second comes later in the order and has not been asked yet. As first declines, only the
    // removal can keep the offer from reaching it.
    first.onBegan = [&] { d().removeReceiver(&second); };
    d().addReceiver(&first, 0, true);
    d().addReceiver(&second, 1, true);
    host->tap(0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"first:began"});
}

TEST_F(TouchDispatch, TakesTouchesOnlyWhileEnabledWithALiveReceiver) {
    EXPECT_FALSE(d().takesTouches());
    Recorder only("only", &log), late("late", &log);
    d().addReceiver(&only, 0, true);
    EXPECT_TRUE(d().takesTouches());
    d().setEnabled(false);  // a transition runs
    EXPECT_FALSE(d().takesTouches());
    // Switching back on is enough: the receiver stayed registered while the dispatcher was
    // disabled.
    d().setEnabled(true);
    // Removed inside a dispatch (only marked dead then); one added there counts at once.
    only.onBegan = [&] {
        d().removeReceiver(&only);
        EXPECT_FALSE(d().takesTouches());
        d().addReceiver(&late, 0, true);
        EXPECT_TRUE(d().takesTouches());
        d().removeReceiver(&late);
    };
    // The checks inside the hook run during this tap. Afterwards both receivers are gone.
    host->tap(0, 0);
    EXPECT_FALSE(d().takesTouches());
}

TEST_F(TouchDispatch, ReceiverDestroyedWhileHoldingATouchGetsNothingMore) {
    // On the heap so that it can be destroyed between two steps of a touch it has claimed.
    auto* doomed = new Recorder("doomed", &log);
    Recorder other("other", &log);
    // Neither receiver swallows, so both hold the touch, and other shows that it carries on
    // without the destroyed one.
    d().addReceiver(doomed, 0, false);
    d().addReceiver(&other, 1, false);
    host->touchBegin(5, 5);
    delete doomed;  // its destructor unregisters it
    host->touchMove(6, 6);
    host->touchEnd(7, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"doomed:began", "other:began", "other:moved",
                                             "other:ended"}));
}

TEST_F(TouchDispatch, ReceiverMayUnregisterItselfAndAddAnotherInsideItsEnd) {
    Recorder self("self", &log), added("added", &log);
    self.onEnded = [&] {
        d().removeReceiver(&self);
        // The new receiver would come first by priority, but it did not claim the current touch,
        // so it hears only the second tap.
        d().addReceiver(&added, -5, true);
    };
    d().addReceiver(&self, 0, true);
    host->tap(0, 0);
    host->tap(0, 0);
    EXPECT_EQ(log,
              (std::vector<std::string>{"self:began", "self:ended", "added:began", "added:ended"}));
    d().removeReceiver(&added);
}

TEST_F(TouchDispatch, LayerRemovedFromTheSceneInItsTouchEndIsSafe) {
    struct Closing : Layer {
        int ends = 0;
        bool touchBegan(const Touch&) override { return true; }
        void touchEnded(const Touch&) override {
            ++ends;
            // The dispatcher is still inside its call to this layer, so it must keep the object
            // alive or not use it afterwards. Nothing here may use a member after this line.
            removeFromParent();  // destroys this layer
        }
    };
    auto* l = new Closing;
    l->init();
    l->autorelease();
    scene->addChild(l);
    l->setTouchEnabled(true);
    host->step(0.1f);  // the pool no longer holds it: the scene is its only owner
    host->tap(1, 1);
    EXPECT_TRUE(scene->children().empty());
    host->tap(1, 1);  // nobody left; nothing happens
}

TEST_F(TouchDispatch, BackKeyGoesToTheNewestEnabledLayerOnly) {
    struct Back : Layer {
        // Unset until make() fills it in, which has to happen before a back key arrives.
        std::vector<std::string>* log;
        std::string name;
        void backKeyPressed() override { log->push_back(name); }
    };
    auto make = [&](const std::string& name) {
        auto* b = new Back;
        b->init();
        b->autorelease();
        b->log = &log;
        b->name = name;
        return b;
    };
    Back* menu = make("menu");
    Back* dialog = make("dialog");
    scene->addChild(menu);
    menu->setBackKeyEnabled(true);
    scene->addChild(dialog);
    dialog->setBackKeyEnabled(true);
    // True means that some layer took the key. With both enabled it goes to the dialog, which was
    // enabled last.
    EXPECT_TRUE(host->backKey());
    dialog->setBackKeyEnabled(false);
    host->backKey();
    // Enabled again so that the next key reaches the menu because the dialog left the stage, not
    // because its switch was off.
    dialog->setBackKeyEnabled(true);
    dialog->removeFromParent();  // leaving the stage unregisters it
    host->backKey();
    menu->removeFromParent();
    EXPECT_FALSE(host->backKey());
    EXPECT_EQ(log, (std::vector<std::string>{"dialog", "menu", "menu"}));
}

TEST_F(TouchDispatch, LayerTouchFollowsTheStageAndTheSwitch) {
    struct Counting : Layer {
        int began = 0;
        bool touchBegan(const Touch&) override {
            ++began;
            // Declining keeps the layer from claiming the touch, so each tap adds exactly one when
            // the layer is asked.
            return false;
        }
    };
    auto* l = new Counting;
    l->init();
    l->autorelease();
    // Keeps the layer alive off stage, before it is added and after it is removed, so that its
    // count can still be read.
    RefPtr<Counting> hold(l);
    // The switch is remembered while the layer is off stage and takes effect once it is added.
    l->setTouchEnabled(true);
    host->tap(1, 1);
    EXPECT_EQ(l->began, 0);  // not on stage yet
    scene->addChild(l);
    host->tap(1, 1);
    EXPECT_EQ(l->began, 1);
    l->setTouchEnabled(false);
    host->tap(1, 1);
    EXPECT_EQ(l->began, 1);
    // Turned on before the removal, so the last tap tests leaving the stage and not the switch.
    l->setTouchEnabled(true);
    l->removeFromParent();
    host->tap(1, 1);
    EXPECT_EQ(l->began, 1);
}

}  // namespace
}  // namespace gfx::test
