#pragma once

#include "rules/FarkleAI.h"

// Scoring rule values passed explicitly, for code that must not read or write the process-wide
// values of FarkleAI (a solver kept per rule set, a worker thread).
struct ScoringRules {
    int threePairs = FarkleAI::defaultThreePairsScore;  // points for three pairs
    int straight = FarkleAI::defaultStraightScore;      // points for a six-dice straight
    bool doubling = false;  // four to six of a kind double (true) or add (false)

    // The values FarkleAI holds now (the game's, or farkle-cli's options).
    static ScoringRules current() {
        return {FarkleAI::threePairsScore, FarkleAI::straightScore, FarkleAI::doubling};
    }

    bool operator==(const ScoringRules& o) const {
        return threePairs == o.threePairs && straight == o.straight && doubling == o.doubling;
    }
    bool operator<(const ScoringRules& o) const {
        if (threePairs != o.threePairs) return threePairs < o.threePairs;
        if (straight != o.straight) return straight < o.straight;
        return doubling < o.doubling;
    }
};

// Points of a set of dice given by its face counts (counts[1..6], at most six dice in all;
// counts[0] is ignored). `straight` / `threePairs` come back true when the set is six dice of
// that pattern. The one scoring rule: FarkleAI::scoreFaces and getFarkleScore are this under
// FarkleAI's values.
int scoreCounts(const int* counts, const ScoringRules& rules, bool* straight, bool* threePairs);

// Whether every die of a set aside (given by its face counts and the flags scoreCounts gave
// it) scores in it (FarkleAI::dieScores).
bool everyDieScores(const int* counts, bool straight, bool threePairs);
