#pragma once
// The engine's actions, made by factory functions in gfx::act. Every factory returns an
// autoreleased action that Node::runAction (or a composite) then owns.
//
//   node->runAction(act::sequence({act::delay(1.0f), act::moveTo(0.3f, {10, 20}),
//                                  act::callback([] { ... })}));
//
// Rotation angles are degrees clockwise; rotateTo turns the short way round. Fades act on the
// node's own opacity (0-255). repeatForever never finishes; its node keeps a running action
// until stopped.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "gfx/Action.h"
#include "gfx/Geometry.h"

namespace gfx {

class SpriteFrame;

namespace act {

IntervalAction* moveTo(float duration, Vec2 position);
IntervalAction* moveBy(float duration, Vec2 delta);
IntervalAction* rotateTo(float duration, float degrees);
IntervalAction* rotateBy(float duration, float degrees);
IntervalAction* scaleTo(float duration, float scale);
IntervalAction* scaleTo(float duration, float scaleX, float scaleY);
IntervalAction* scaleBy(float duration, float factor);
IntervalAction* fadeIn(float duration);   // from the current opacity to 255
IntervalAction* fadeOut(float duration);  // from the current opacity to 0
IntervalAction* fadeTo(float duration, uint8_t opacity);
IntervalAction* delay(float duration);
// Shows `frames` in turn on a Sprite, `frameDelay` seconds each, `loops` times over.
IntervalAction* animateFrames(const std::vector<SpriteFrame*>& frames, float frameDelay,
                              int loops = 1);

IntervalAction* callback(std::function<void()> fn);
IntervalAction* callbackWithNode(std::function<void(Node*)> fn);
IntervalAction* show();
IntervalAction* hide();
// Removes the node from its parent with clean-up; safe as the last step of its own sequence.
IntervalAction* removeSelf();

// Runs the parts one after another; its duration is their sum. Null parts are skipped.
Action* sequence(std::initializer_list<Action*> parts);
Action* sequence(const std::vector<Action*>& parts);
// Runs the parts together; it ends with its longest part.
Action* spawn(std::initializer_list<Action*> parts);
Action* spawn(const std::vector<Action*>& parts);
Action* repeat(Action* action, int times);
Action* repeatForever(Action* action);

// Easing wrappers for interval actions (the wrapped action is owned by the wrapper).
IntervalAction* ease(IntervalAction* action, EasingFn fn, float param = 0);
IntervalAction* easeBackOut(IntervalAction* action);
IntervalAction* easeSineOut(IntervalAction* action);
IntervalAction* easeOut(IntervalAction* action, float rate);
IntervalAction* easeIn(IntervalAction* action, float rate);
IntervalAction* easeExponentialOut(IntervalAction* action);

}  // namespace act
}  // namespace gfx
