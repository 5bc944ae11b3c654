// Scoring and candidate enumeration. Kept apart from the rest of FarkleAI so
// that the strategy-table generator can build on exactly these rules.
#include <algorithm>
#include <cassert>

#include "rules/FarkleAI.h"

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
        if (face >= 1 && face <= 6) ++counts[face];
    }
    straight = threePairs = (n == 6);
    int points = 0;
    for (int f = 1; f <= 6; ++f) {
        int c = counts[f];
        if (c != 1) straight = false;
        if (c == 1 || c > 2) threePairs = false;
        points += sameFacePoints(c, f, doubling);
    }
    if (straight) points = straightScore;
    if (threePairs) points = threePairsScore;
    return points;
}

void enumerateSimpleScores(std::vector<int>* dice, std::vector<std::vector<int>>* list) {
    std::vector<std::vector<int>> built;
    for (int j = static_cast<int>(dice->size()) - 1; j >= 0; --j) {
        int face = (*dice)[j];
        if (face != 1 && face != 5) continue;
        size_t before = built.size();
        for (size_t e = 0; e < before; ++e) {
            std::vector<int> extended = built[e];
            extended.push_back(face);
            built.push_back(std::move(extended));
        }
        built.push_back({face});
    }
    list->insert(list->end(), built.begin(), built.end());
}

void enumerateScoring(std::vector<int>* dice, std::vector<std::vector<int>>* list) {
    list->clear();
    const int n = static_cast<int>(dice->size());
    if (n == 0) return;
    std::vector<int> s = *dice;
    std::sort(s.begin(), s.end());
    if (n == 6) {
        if (s[0] == s[5]) {
            list->push_back(*dice);
            return;
        }
        bool isStraight = true;
        for (int i = 0; i < 6; ++i) isStraight = isStraight && s[i] == i + 1;
        if (isStraight) {
            list->push_back(*dice);
            return;
        }
        if (s[0] == s[1] && s[1] == s[2] && s[3] == s[4] && s[4] == s[5]) list->push_back(*dice);
        if (s[0] == s[1] && s[2] == s[3] && s[4] == s[5]) list->push_back(*dice);
    }
    int triple = 0;
    std::vector<int> rest = s;
    for (int i = 0; i + 2 < n; ++i) {
        if (s[i] == s[i + 1] && s[i + 1] == s[i + 2]) {
            triple = s[i];
            rest.erase(rest.begin() + i, rest.begin() + i + 3);
            break;
        }
    }
    std::vector<std::vector<int>> simple;
    enumerateSimpleScores(&rest, &simple);
    list->insert(list->end(), simple.begin(), simple.end());
    if (triple != 0) {
        for (const std::vector<int>& entry : simple) {
            std::vector<int> withTriple = entry;
            withTriple.insert(withTriple.end(), {triple, triple, triple});
            list->push_back(std::move(withTriple));
        }
        list->push_back({triple, triple, triple});
    }
}
