// Scoring and candidate enumeration. Kept apart from the rest of FarkleAI so
// that the strategy-table generator can build on exactly these rules.
#include <algorithm>
#include <cassert>

#include "rules/FarkleAI.h"

// Until setRules or useDefaultRules has run, a straight and three pairs score 0.
int FarkleAI::threePairsScore = 0;
int FarkleAI::straightScore = 0;
bool FarkleAI::doubling = false;

void FarkleAI::setRules(int threePairs, int straight, bool doublingKinds) {
    threePairsScore = threePairs;
    straightScore = straight;
    doubling = doublingKinds;
}

void FarkleAI::useDefaultRules() {
    setRules(defaultThreePairsScore, defaultStraightScore, false);
}

int FarkleAI::sameFacePoints(int dice, int face, bool doublingKinds) {
    assert(dice >= 0 && dice <= 6 && face >= 1 && face <= 6);
    if (dice < 3) return face == 1 ? 100 * dice : face == 5 ? 50 * dice : 0;
    const int kind = face == 1 ? 1000 : 100 * face;
    // Both modes give four 2s 400 points; they part at the fifth die, with 200 << 2 = 800 doubling
    // against 200 * 3 = 600 adding.
    return doublingKinds ? kind << (dice - 3) : kind * (dice - 2);
}

int FarkleAI::getFarkleScore(int* counts, std::vector<int> dice, bool& straight, bool& threePairs) {
    return scoreFaces(counts, dice.data(), static_cast<int>(dice.size()), straight, threePairs);
}

bool FarkleAI::dieScores(int face, const int* counts, bool straight, bool threePairs) {
    return straight || threePairs || face == 1 || face == 5 || counts[face] > 2;
}

int FarkleAI::scoreFaces(int* counts, const int* faces, int n, bool& straight, bool& threePairs) {
    for (int f = 0; f <= 6; ++f) counts[f] = 0;
    for (int i = 0; i < n; ++i) {
        const int face = faces[i];
        assert(face >= 1 && face <= 6);
        // The assert stops a debug build on a face out of range; with asserts off such a die is
        // left uncounted, which keeps the write inside counts.
        if (face >= 1 && face <= 6) ++counts[face];
    }
    // Both patterns need six dice, so the flags start from that and the loop can only clear them.
    // A straight survives if each face shows once, three pairs if each count is 0 or 2; four 3s
    // and two 4s therefore are not three pairs.
    straight = threePairs = (n == 6);
    int points = 0;
    for (int f = 1; f <= 6; ++f) {
        int c = counts[f];
        if (c != 1) straight = false;
        if (c == 1 || c > 2) threePairs = false;
        points += sameFacePoints(c, f, doubling);
    }
    // A pattern's value replaces the sum of its dice: 1 1 2 2 5 5 scores 750 under the default
    // rules, not 200 + 100. The two patterns exclude each other, so the order of these lines does
    // not matter.
    if (straight) points = straightScore;
    if (threePairs) points = threePairsScore;
    return points;
}

namespace {

// Adds one entry: the n faces, then `times` copies of `extra`. `faces` may point at an earlier
// entry of the same list, since the new one goes into an unused slot, and may be null when n is 0.
void append(CandidateList* list, const int* faces, int n, int extra = 0, int times = 0) {
    assert(list->count < CandidateList::kMax && n + times <= 6);
    int* entry = list->faces[list->count];
    for (int i = 0; i < n; ++i) entry[i] = faces[i];
    for (int i = 0; i < times; ++i) entry[n + i] = extra;
    list->size[list->count++] = n + times;
}

std::vector<std::vector<int>> toVectors(const CandidateList& list) {
    std::vector<std::vector<int>> out;
    out.reserve(size_t(list.count));
    for (int i = 0; i < list.count; ++i)
        out.emplace_back(list.faces[i], list.faces[i] + list.size[i]);
    return out;
}

}  // namespace

void appendSimpleScores(const int* dice, int n, CandidateList* list) {
    // Entries already in the list, such as whole-set ones, lie before this mark and are not
    // combined with single dice.
    const int first = list->count;
    for (int j = n - 1; j >= 0; --j) {
        const int face = dice[j];
        if (face != 1 && face != 5) continue;
        // The end is fixed before the loop appends, or the same die would be added again to the
        // entries it has just made. For 1 1 5 the list grows from 1 to 3 to 7 entries; equal
        // selections made from different dice are kept.
        const int before = list->count;
        for (int e = first; e < before; ++e) append(list, list->faces[e], list->size[e], face, 1);
        append(list, &face, 1);
    }
}

void listScoring(const int* dice, int n, CandidateList* list) {
    list->count = 0;
    assert(n >= 0 && n <= 6);
    if (n <= 0) return;
    // A sorted copy: insertion sort, the quickest for six numbers.
    int s[6];
    for (int i = 0; i < n; ++i) {
        int j = i;
        for (; j > 0 && s[j - 1] > dice[i]; --j) s[j] = s[j - 1];
        s[j] = dice[i];
    }
    if (n == 6) {
        // Six of a kind, like the straight below, offers only the whole set, so no smaller
        // keep-set is weighed.
        if (s[0] == s[5]) {
            append(list, dice, n);
            return;
        }
        bool isStraight = true;
        for (int i = 0; i < 6; ++i) isStraight = isStraight && s[i] == i + 1;
        if (isStraight) {
            append(list, dice, n);
            return;
        }
        // Two triples are offered whole, yet the listing goes on: 2 2 2 4 4 4 also gives the
        // triple of 2s alone.
        if (s[0] == s[1] && s[1] == s[2] && s[3] == s[4] && s[4] == s[5]) append(list, dice, n);
        if (s[0] == s[1] && s[2] == s[3] && s[4] == s[5]) append(list, dice, n);
    }
    int triple = 0;
    int rest[6];
    int restCount = 0;
    int tripleAt = -1;
    // Equal faces are neighbours in the sorted copy, so the first hit is the lowest triple. With
    // fewer than three dice the loop does not run.
    for (int i = 0; i + 2 < n; ++i) {
        if (s[i] == s[i + 1] && s[i + 1] == s[i + 2]) {
            triple = s[i];
            tripleAt = i;
            break;
        }
    }
    // Only three dice leave with the triple. A fourth 1 stays in rest, so 1 1 1 1 gives the single
    // 1, all four and the triple.
    for (int i = 0; i < n; ++i)
        if (tripleAt < 0 || i < tripleAt || i > tripleAt + 2) rest[restCount++] = s[i];
    const int simpleFirst = list->count;
    appendSimpleScores(rest, restCount, list);
    // Fixed here so that the loop below extends the simple selections only, not the entries it
    // appends. For 1 3 3 3 5 there are three of them, then the same three with the 3s, then the 3s
    // alone: seven in all.
    const int simpleEnd = list->count;
    if (triple != 0) {
        for (int e = simpleFirst; e < simpleEnd; ++e)
            append(list, list->faces[e], list->size[e], triple, 3);
        append(list, nullptr, 0, triple, 3);
    }
}

void enumerateSimpleScores(std::vector<int>* dice, std::vector<std::vector<int>>* list) {
    // A list of its own, so the caller's existing entries are not combined with these dice.
    CandidateList simple;
    appendSimpleScores(dice->data(), static_cast<int>(dice->size()), &simple);
    const std::vector<std::vector<int>> built = toVectors(simple);
    list->insert(list->end(), built.begin(), built.end());
}

void enumerateScoring(std::vector<int>* dice, std::vector<std::vector<int>>* list) {
    CandidateList candidates;
    listScoring(dice->data(), static_cast<int>(dice->size()), &candidates);
    *list = toVectors(candidates);
}
