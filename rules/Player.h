#pragma once

#include <string>

#include "rules/FarkleAI.h"

class GameInterface;

// One seat's player. The table calls doRoll when a turn (or a hot-dice
// continuation) starts and doChoise after every roll that scores.
class Player {
  public:
    Player() = default;
    explicit Player(std::string name_) : name(std::move(name_)) {}
    virtual ~Player() = default;

    // Both do nothing: a human acts through the table's buttons and the dice.
    virtual void doRoll(GameInterface* game) {}
    // baseScore: turn points secured before this roll; prevFarkles: 0 to 2;
    // deficit: points lacking to the highest total in the last-chance round, else 0.
    virtual void doChoise(GameInterface* game, int baseScore, int prevFarkles, int deficit) {}

    std::string name;
};

// A human seat.
class PlayerUser : public Player {
  public:
    explicit PlayerUser(std::string name_) : Player(std::move(name_)) {}
};

// A computer seat: rolls at once and answers every scoring roll through
// GameInterface::holdCubes.
class PlayerDevice : public Player {
  public:
    explicit PlayerDevice(std::string name_) : Player(std::move(name_)) {}
    void doRoll(GameInterface* game) override;
    void doChoise(GameInterface* game, int baseScore, int prevFarkles, int deficit) override;

  private:
    FarkleAI ai;
};
