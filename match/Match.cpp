#include "match/Match.h"

#include <algorithm>
#include <cassert>

int Match::counted(int entry) {
    return entry == kFarkle ? 0 : entry;
}

Match::Match(const MatchRules& rules, int playersCount, const bool devices[kMaxSeats])
    : rules_(rules), playersCount_(playersCount) {
    assert(playersCount >= 1 && playersCount <= kMaxSeats);
    for (int seat = 0; seat < kMaxSeats; ++seat) devices_[seat] = devices[seat];
}

Match::Match() : playersCount_(1) {}

void Match::newGame() {
    while (!scores_.empty()) {
        spareRows_.push_back(std::move(scores_.back()));
        scores_.pop_back();
    }
    for (int seat = 0; seat < kMaxSeats; ++seat) {
        hadLastChance_[seat] = false;
        totals_[seat] = 0;
    }
    round_ = currentPlayer_ = -1;
    lastChance_ = false;
    banked_ = false;
    turnScore_ = baseScore_ = 0;
    line_ = -1;
    clearDice();
}

void Match::resume(int round, int currentPlayer, int playersCount,
                   std::vector<std::vector<int>> scores) {
    newGame();
    assert(playersCount >= 1 && playersCount <= kMaxSeats);
    assert(round >= 0 && round + 1 == int(scores.size()));
    assert(currentPlayer >= 0 && currentPlayer < playersCount);
    playersCount_ = playersCount;
    round_ = round;
    currentPlayer_ = currentPlayer;
    scores_ = std::move(scores);
    for (const std::vector<int>& row : scores_)
        for (int seat = 0; seat < kMaxSeats && seat < int(row.size()); ++seat)
            totals_[seat] += counted(row[seat]);

    // Replay the turns already played, in order, as endTurn saw them end.
    int running[kMaxSeats] = {};
    for (int r = 0; r <= round_; ++r) {
        for (int seat = 0; seat < playersCount_; ++seat) {
            if (r == round_ && seat >= currentPlayer_) break;
            running[seat] += counted(scores_[r][seat]);
            if (running[seat] >= rules_.goal) lastChance_ = true;
            if (lastChance_) hadLastChance_[seat] = true;
        }
    }
}

void Match::clearDice() {
    for (int die = 0; die < kDice; ++die) rows_[die] = kFree;
    selection_ = Selection();
}

void Match::roll(const int faces[kDice]) {
    ++line_;
    baseScore_ = turnScore_;
    diceRolled_ = 0;
    for (int die = 0; die < kDice; ++die) {
        if (rows_[die] != kFree) continue;
        assert(faces[die] >= 1 && faces[die] <= 6);
        faces_[die] = faces[die];
        ++diceRolled_;
    }
    selection_ = Selection();
}

Match::FreeRoll Match::freeRoll() const {
    FreeRoll roll;
    for (int die = 0; die < kDice; ++die)
        if (rows_[die] == kFree) roll.faces[roll.count++] = faces_[die];
    FarkleAI::scoreFaces(roll.counts, roll.faces, roll.count, roll.straight, roll.threePairs);
    return roll;
}

bool Match::FreeRoll::scores(int face) const {
    return FarkleAI::dieScores(face, counts, straight, threePairs);
}

// On every roll of a game: it stops at the first die that scores.
bool Match::isFarkle() const {
    const FreeRoll roll = freeRoll();
    return std::none_of(roll.faces, roll.faces + roll.count,
                        [&roll](int face) { return roll.scores(face); });
}

unsigned Match::scoringFreeDice() const {
    const FreeRoll roll = freeRoll();
    unsigned scoring = 0;
    for (int die = 0; die < kDice; ++die)
        if (rows_[die] == kFree && roll.scores(faces_[die])) scoring |= 1u << die;
    return scoring;
}

Match::Judgement Match::judgeRoll() {
    Judgement j;
    j.diceRolled = diceRolled_;
    j.farkle = isFarkle();
    if (j.farkle) {
        j.marker = prevFarkles() == 2 && rules_.threeFarklesPenalty != 0
                       ? -rules_.threeFarklesPenalty
                       : kFarkle;
        turnScore_ = baseScore_ = j.marker;
    }
    return j;
}

bool Match::hold(int die) {
    if (line_ < 0 || rows_[die] != kFree) return false;
    rows_[die] = line_;
    rescore();
    return true;
}

bool Match::release(int die) {
    if (line_ < 0 || rows_[die] != line_) return false;
    rows_[die] = kFree;
    rescore();
    return true;
}

void Match::holdDice(const int* dice, int count) {
    for (int k = 0; k < count; ++k) {
        if (line_ < 0 || rows_[dice[k]] != kFree) continue;
        rows_[dice[k]] = line_;
    }
    rescore();
}

void Match::rescore() {
    Selection s;
    int faces[kDice];
    for (int die = 0; die < kDice; ++die) {
        if (line_ < 0 || rows_[die] != line_) continue;
        faces[s.count] = faces_[die];
        s.order[s.count++] = die;
    }
    std::sort(s.order, s.order + s.count, [this](int a, int b) {
        return IndexedValue::comparePredicate(IndexedValue(a, faces_[a]),
                                              IndexedValue(b, faces_[b]));
    });
    int counts[7];
    bool straight = false, threePairs = false;
    s.points = FarkleAI::scoreFaces(counts, faces, s.count, straight, threePairs);
    for (int k = 0; k < s.count; ++k) {
        const int die = s.order[k];
        s.wrong[die] = !FarkleAI::dieScores(faces_[die], counts, straight, threePairs);
        s.wrongDice = s.wrongDice || s.wrong[die];
    }
    s.hotDice = totalHoldCount() == kDice && !s.wrongDice;
    selection_ = s;
    turnScore_ = baseScore_ + s.points;
}

bool Match::mayBank() const {
    return !isDeviceTurn() && turnScore_ >= std::max(rules_.minBankScore, 1) &&
           !selection_.wrongDice;
}

bool Match::bank() {
    if (!mayBank()) return false;
    banked_ = true;
    return true;
}

void Match::bankHotDice() {
    banked_ = true;
}

Match::ComputerMove Match::computerMove(const FarkleAI& ai) const {
    IndexedValue free[kDice];
    int n = 0;
    for (int die = 0; die < kDice; ++die)
        if (rows_[die] == kFree) free[n++] = IndexedValue(die, faces_[die]);
    ComputerMove move;
    move.bank =
        ai.chooseMove(free, n, move.dice, &move.count, baseScore_, prevFarkles(), deficit());
    return move;
}

Match::TurnEnd Match::endTurn(bool record) {
    TurnEnd end;
    if (totalHoldCount() == kDice && !banked_) {
        end.step = Step::HotDice;
        baseScore_ = turnScore_;
        clearDice();
        line_ = -1;
        return end;
    }
    banked_ = false;
    if (round_ >= 0 && record) {
        int& entry = scores_[round_][currentPlayer_];
        totals_[currentPlayer_] += counted(turnScore_) - counted(entry);
        entry = turnScore_;
        end.recorded = true;
        end.seat = currentPlayer_;
        end.round = round_;
        end.result = turnScore_;
    }
    const int next = (currentPlayer_ + 1) % playersCount_;
    if (lastChance_ && hadLastChance_[next]) {
        end.step = Step::GameOver;
        return end;
    }
    if (currentPlayer_ >= 0) {
        if (totals_[currentPlayer_] >= rules_.goal) {
            end.lastChanceBegins = !lastChance_;
            lastChance_ = true;
        }
        if (lastChance_) hadLastChance_[currentPlayer_] = true;
    }
    turnScore_ = baseScore_ = 0;
    clearDice();
    line_ = -1;
    currentPlayer_ = next;
    if (currentPlayer_ == 0) {
        ++round_;
        if (spareRows_.empty()) {
            scores_.emplace_back(kMaxSeats, 0);
        } else {
            scores_.push_back(std::move(spareRows_.back()));
            spareRows_.pop_back();
            scores_.back().assign(kMaxSeats, 0);
        }
        end.newRound = true;
    }
    end.step = Step::NextTurn;
    return end;
}

bool Match::isDevice(int seat) const {
    return seat >= 0 && seat < playersCount_ && devices_[seat];
}

bool Match::hadLastChance(int seat) const {
    return seat >= 0 && seat < kMaxSeats && hadLastChance_[seat];
}

int Match::holdCount() const {
    if (line_ < 0) return 0;
    int n = 0;
    for (int die = 0; die < kDice; ++die) n += rows_[die] == line_;
    return n;
}

int Match::totalHoldCount() const {
    int n = 0;
    for (int die = 0; die < kDice; ++die) n += rows_[die] != kFree;
    return n;
}

std::vector<IndexedValue> Match::freeDice() const {
    std::vector<IndexedValue> free;
    free.reserve(kDice);
    for (int die = 0; die < kDice; ++die)
        if (rows_[die] == kFree) free.emplace_back(die, faces_[die]);
    return free;
}

int Match::totalScore(int seat) const {
    return seat >= 0 && seat < kMaxSeats ? totals_[seat] : 0;
}

int Match::maxScore() const {
    int best = 0;
    for (int seat = 0; seat < playersCount_; ++seat) best = std::max(best, totals_[seat]);
    return best;
}

int Match::prevFarkles() const {
    int n = 0;
    for (int r = round_ - 1; r >= 0 && n < 2; --r) {
        if (scores_[r][currentPlayer_] != kFarkle) break;
        ++n;
    }
    return n;
}

int Match::deficit() const {
    return lastChance_ ? maxScore() - totalScore(currentPlayer_) : 0;
}

int Match::winner() const {
    int best = 0, seat = 0;
    for (int s = 0; s < playersCount_; ++s) {
        if (totals_[s] > best) {
            best = totals_[s];
            seat = s;
        }
    }
    return seat;
}

int Match::winnerTotal() const {
    return maxScore();
}
