#pragma once

#include <vector>

#include "gfx/Geometry.h"
#include "rules/IndexedValue.h"

// What the play table offers to the seats' player objects and to the dice.
// The table outlives every holder of this pointer.
class GameInterface {
  public:
    virtual ~GameInterface() = default;

    // A free spot where a rolled die may land, in design units.
    virtual gfx::Vec2 getFreePoint() = 0;
    // Rolls every die that is not held; `dt` is a scheduler delta and carries no meaning.
    virtual void roll(float dt) = 0;
    // True while the seat whose turn it is is a computer player.
    virtual bool isDeviceTurn() = 0;
    virtual int getPlayersCount() = 0;
    // The roll within the turn, i.e. the hold row dice held now join; -1 before the first roll.
    virtual int getLine() = 0;
    virtual bool haveAnimatedCube() = 0;
    // Every die not held, as (index, face), in die order.
    virtual std::vector<IndexedValue> getCubeValues() = 0;
    // A computer's decision: holds the listed dice in list order, then banks
    // (true) or rolls on (false) after the computer's pacing delay.
    virtual void holdCubes(bool bank, std::vector<int> indexes) = 0;
    // Re-scores the dice held after the current roll, lays them out in their
    // hold row and updates the turn score.
    virtual void reorderHoldCubes() = 0;
};
