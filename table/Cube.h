#pragma once
// One die of the play table: a sprite showing a face, with a hint glow as its child, the
// animations of a roll, of being set aside into a hold row and of going back onto the table,
// and its own touch handling by which a human holds and releases it.
//
// A die knows the table only through GameInterface (not owned; the table outlives its dice).
// Positions are design points of the die's centre; angles are degrees clockwise.

#include "gfx/Sprite.h"
#include "gfx/Touch.h"
#include "rules/GameInterface.h"

class Cube : public gfx::Sprite, public gfx::TouchReceiver {
  public:
    // `holdRow` of a die just picked by touch or by the computer, before the table places it.
    static constexpr int kPicked = 170;
    static constexpr float kTableScale = 0.75f;
    static constexpr float kHeldScale = 0.65f;
    static constexpr float kCreatedScale = 0.84f;
    // Where every roll starts: the lower right, beside the Roll button.
    static constexpr gfx::Vec2 kThrowSpot{900, 135};
    // Durations in seconds.
    static constexpr float kFlightTime = 0.3f;
    static constexpr float kTumbleFrameTime = 0.05f;
    static constexpr float kPlaceTime = 0.2f;
    static constexpr float kLightFadeTime = 0.3f;

    // A die showing `file`, numbered `index` (0-5); null when the picture cannot be loaded.
    static Cube* create(const char* file, int index);

    Cube();
    ~Cube() override;

    // The picture plus the hidden hint light.
    bool initWithFile(const std::string& file) override;
    void setGameListener(GameInterface* listener) { gameListener = listener; }

    // Flies from the throwing spot to `point` (taken by value: the table passes the die's own
    // position), tumbling, and lands showing `value`. Nothing
    // for a held die.
    void rollTo(gfx::Vec2 point, int value);
    // Lies at `point` showing `value`, free and at rest, with no flight: a die put back where a
    // resumed turn left it.
    void placeAt(gfx::Vec2 point, int value);
    // End of the tumble: shows the face and fades the light in.
    void actionCallback();
    void setLightVisibility(bool visible);

    // Marks the die as picked; with `notify` the table re-evaluates the held dice.
    void hold(bool notify);
    // Releases the die when it was held after the current roll; otherwise nothing.
    void unhold();
    void toggle();
    // place >= 0: animateHold(row, place); place < 0: animateUnhold().
    void setHoldPosition(int row, int place);
    // Held after roll `row`, to its `place` in the tray (placement::holdSlot).
    void animateHold(int row, int place);
    // Back to the spot it was rolled to, only for a die just released; otherwise nothing.
    void animateUnhold();
    // Off the table: free, hidden, parked at the origin.
    void clear();

    // The table may refuse touches for a while (a roll pending or being judged); on by default.
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // A touch or a key may hold or release the die now: shown at rest, taking touches, outside
    // a computer turn.
    bool canBePressed() const;
    // What a tap on the die does: the swoosh, then toggle().
    void press();

    bool isHolded() const { return holdRow >= 0; }
    bool isOneOrFive() const { return value == 1 || value == 5; }

    // Touch receiver: priority 0, swallowing, registered while the die runs. A touch is claimed
    // only on a visible die at rest, outside a computer turn, while the layer holding it takes
    // touches (no dialog is up over the table), inside its rotated and scaled rectangle; its
    // end plays the swoosh and toggles the die, unless the die was hidden or its touches
    // switched off since the touch began.
    bool touchBegan(const gfx::Touch& touch) override;
    void touchEnded(const gfx::Touch& touch) override;

    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "Cube"; }

    int value = 1;
    bool inSelection = false;
    int holdRow = -1;
    bool toggled = false;
    int index = 0;
    GameInterface* gameListener = nullptr;
    float restAngle = 0;
    // Where the die came to rest on the felt (rolled or placed): a die put back returns here.
    gfx::Vec2 tableSpot;
    gfx::Sprite* light = nullptr;  // child of the die

  private:
    void showFace(const char* format);

    bool touchEnabled_ = true;
    gfx::TouchRegistration touchRegistration_;
};
