#pragma once
// The computer player's pick among the keep-sets of one roll, shared by FarkleAI's choice and
// the same choice worked out in advance (ComputerMoves), so that the two cannot differ.

// One keep-set of a roll as the computer weighs it.
struct KeepOption {
    int points;  // of the dice kept, under the rules in force
    int used;    // dice kept
};

struct KeepChoice {
    int index = 0;      // of the keep-set picked
    bool bank = false;  // bank, or, when it keeps every free die, go on with hot dice
};

// Rates each of the `count` keep-sets (count >= 1, in the computer's order) of a roll of
// `freeDice` dice by the strategy tables at (prevFarkles, baseScore + points, dice left, six
// after hot dice) and picks the best-valued, the first of equals; in the last-chance round
// (`deficit` not 0) a keep-set reaching the deficit beats any that does not. It banks as the
// decision table says, but never short of the deficit, and always goes on when it keeps every
// die.
KeepChoice chooseKeep(const KeepOption* options, int count, int freeDice, int baseScore,
                      int prevFarkles, int deficit);
