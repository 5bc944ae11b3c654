/*
 * Turns the table's calls into a computer seat's moves: roll at once, or ask the AI and hold its
 * choice.
 */
#include "rules/Player.h"

#include "rules/GameInterface.h"

void PlayerDevice::doRoll(GameInterface* game) {
    game->roll(0);
}

void PlayerDevice::doChoise(GameInterface* game, int baseScore, int prevFarkles, int deficit) {
    std::vector<int> indexes;
    bool bank =
        ai.evaluateNextMove(game->getCubeValues(), &indexes, baseScore, prevFarkles, deficit);
    game->holdCubes(bank, indexes);
}
