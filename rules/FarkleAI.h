#pragma once

#include <vector>

#include "rules/IndexedValue.h"

// The rule book for points and the computer player's choice.
class FarkleAI {
  public:
    // Rule values of the current game screen; written only through setRules
    // (the game loads them from its stored variations, tools from options).
    static int threePairsScore;
    static int straightScore;
    static bool doubling;  // four to six of a kind double (true) or add (false)

    // Points for three pairs and for a six-dice straight, and whether four to
    // six of a kind double (true) or add (false).
    static void setRules(int threePairs, int straight, bool doubling);
    // The rule values of the default variations (three pairs 750, straight
    // 1500, adding): a fresh install's, and those the strategy tables are
    // computed under.
    static constexpr int defaultThreePairsScore = 750;
    static constexpr int defaultStraightScore = 1500;
    static void useDefaultRules();

    // Points of `dice` dice (0 to 6) all showing `face`: 1s and 5s alone below three, three or
    // more of a kind, whose fourth to sixth die double the points (`doubling`) or add the
    // three's points once more each.
    static int sameFacePoints(int dice, int face, bool doubling);
    // Points of the whole set `dice` (faces 1 to 6, at most six). Fills
    // counts[0..6] with the number of dice of each face (counts[0] = 0) and sets
    // `straight` / `threePairs` when the set is six dice of that pattern.
    static int getFarkleScore(int* counts, std::vector<int> dice, bool& straight, bool& threePairs);
    // The same for the `n` faces at `faces`, without a vector.
    static int scoreFaces(int* counts, const int* faces, int n, bool& straight, bool& threePairs);
    // Whether a die showing `face` scores within the set that getFarkleScore described by
    // `counts`, `straight` and `threePairs`: a 1 or a 5, one of three or more of a kind, or part
    // of a straight or three pairs. A roll none of whose dice score is a farkle; a held die that
    // does not score is a wrong die.
    static bool dieScores(int face, const int* counts, bool straight, bool threePairs);

    // The computer's move for the free dice: fills `indexes` with the dice to
    // hold and returns true to bank (or, when every free die is held, to go on
    // with hot dice) and false to roll on. `deficit` is the points lacking to
    // the highest total during the last-chance round, else 0.
    bool evaluateNextMove(std::vector<IndexedValue> dice, std::vector<int>* indexes, int baseScore,
                          int prevFarkles, int deficit);
    // The same for the `n` free dice at `dice` (at most six), without a vector: the dice to hold
    // go to hold[0 .. *holdCount - 1]. Allocates nothing.
    bool chooseMove(const IndexedValue* dice, int n, int* hold, int* holdCount, int baseScore,
                    int prevFarkles, int deficit) const;
};

// Keep-sets of one roll in a fixed buffer: entry i is faces[i][0 .. size[i] - 1].
struct CandidateList {
    static constexpr int kMax = 64;  // above the most any roll of six dice gives
    int count = 0;
    int size[kMax];
    int faces[kMax][6];
};

// enumerateSimpleScores for the `n` faces at `dice`, appended to `list`.
void appendSimpleScores(const int* dice, int n, CandidateList* list);
// enumerateScoring for the `n` faces at `dice` (at most six), replacing `list`.
void listScoring(const int* dice, int n, CandidateList* list);

// Appends every non-empty selection of the 1s and 5s of `dice`, built from the
// last die towards the first; each entry lists its faces from the later die to
// the earlier. Does not clear `list`.
void enumerateSimpleScores(std::vector<int>* dice, std::vector<std::vector<int>>* list);

// Replaces `list` with the keep-sets the computer weighs for one roll, in
// their fixed order: whole-set entries, simple selections, each simple
// selection with the lowest triple, the triple alone.
void enumerateScoring(std::vector<int>* dice, std::vector<std::vector<int>>* list);
