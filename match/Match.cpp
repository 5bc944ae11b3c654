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
    // Room for the rolls of any usual turn: the turn flow allocates nothing.
    turnRolls_.reserve(8);
    endedTurnRolls_.reserve(8);
}

Match::Match() : playersCount_(1) {
    turnRolls_.reserve(8);
    endedTurnRolls_.reserve(8);
}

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
    phase_ = Phase::TurnOver;
    turnRolls_.clear();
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
    phase_ = Phase::WaitingToRoll;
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
    computerMoved_ = false;
    for (int die = 0; die < kDice; ++die) rows_[die] = kFree;
    selection_ = Selection();
}

int Match::scoreFaces(int* counts, const int* faces, int n, bool* straight,
                      bool* threePairs) const {
    for (int f = 0; f <= 6; ++f) counts[f] = 0;
    for (int i = 0; i < n; ++i) ++counts[faces[i]];
    return scoreCounts(counts, rules_.scoring, straight, threePairs);
}

Match::MayRoll Match::mayRoll() const {
    if (phase_ == Phase::WaitingToRoll) return MayRoll::Roll;
    if (phase_ != Phase::Holding) return MayRoll::NotNow;
    if (holdCount() == 0) return MayRoll::NothingHeld;
    // A computer's keep-set is taken as it is, even one a human could not set aside (four of a
    // kind and a pair, listed among its three-pairs sets): the computer plays on from it.
    if (selection_.wrongDice && !computerMoved_) return MayRoll::WrongDice;
    if (totalHoldCount() == kDice) return MayRoll::HotDice;
    return MayRoll::Roll;
}

bool Match::roll(const int faces[kDice]) {
    if (mayRoll() != MayRoll::Roll) return false;
    for (int die = 0; die < kDice; ++die)
        if (rows_[die] == kFree && (faces[die] < 1 || faces[die] > 6)) return false;
    phase_ = Phase::Rolled;
    computerMoved_ = false;
    ++line_;
    baseScore_ = turnScore_;
    diceRolled_ = 0;
    for (int die = 0; die < kDice; ++die) {
        if (rows_[die] != kFree) continue;
        faces_[die] = faces[die];
        ++diceRolled_;
    }
    selection_ = Selection();
    TurnRoll record;
    for (int die = 0; die < kDice; ++die) record.faces[die] = faces_[die];
    turnRolls_.push_back(record);
    return true;
}

bool Match::replayTurn(const std::vector<TurnRoll>& rolls, int points) {
    if (phase_ != Phase::WaitingToRoll || line_ != -1 || !turnRolls_.empty()) return false;
    Match trial = *this;
    for (size_t k = 0; k < rolls.size(); ++k) {
        const TurnRoll& r = rolls[k];
        if (k > 0 && trial.mayRoll() == MayRoll::HotDice && trial.endTurn().step != Step::HotDice)
            return false;
        for (int die = 0; die < kDice; ++die)
            if (trial.isHeld(die) && trial.face(die) != r.faces[die]) return false;
        if (!trial.roll(r.faces)) return false;
        const Judgement j = trial.judgeRoll();
        if (j.farkle) {
            if (k + 1 != rolls.size() || r.held != 0) return false;
            break;
        }
        int dice[kDice], count = 0;
        for (int die = 0; die < kDice; ++die)
            if (r.held >> die & 1) dice[count++] = die;
        if (r.held >> kDice != 0 || !trial.holdDice(dice, count)) return false;
        // A computer's set-aside is its keep-set, taken as it is (playComputerMove).
        trial.computerMoved_ = trial.isDeviceTurn();
        if (k + 1 < rolls.size() && trial.mayRoll() != MayRoll::Roll &&
            trial.mayRoll() != MayRoll::HotDice)
            return false;
    }
    if (trial.turnScore() != points) return false;
    *this = std::move(trial);
    return true;
}

Match::FreeRoll Match::freeRoll() const {
    FreeRoll roll;
    for (int die = 0; die < kDice; ++die)
        if (rows_[die] == kFree) roll.faces[roll.count++] = faces_[die];
    scoreFaces(roll.counts, roll.faces, roll.count, &roll.straight, &roll.threePairs);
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
    if (phase_ != Phase::Rolled) return j;
    j.accepted = true;
    j.diceRolled = diceRolled_;
    j.farkle = isFarkle();
    phase_ = j.farkle ? Phase::TurnOver : Phase::Holding;
    if (j.farkle) {
        j.marker = farkleCost() != 0 ? farkleCost() : kFarkle;
        turnScore_ = baseScore_ = j.marker;
    }
    return j;
}

bool Match::hold(int die) {
    if (phase_ != Phase::Holding || die < 0 || die >= kDice || rows_[die] != kFree) return false;
    rows_[die] = line_;
    rescore();
    return true;
}

bool Match::release(int die) {
    if (phase_ != Phase::Holding || die < 0 || die >= kDice || rows_[die] != line_) return false;
    rows_[die] = kFree;
    rescore();
    return true;
}

bool Match::holdDice(const int* dice, int count) {
    if (phase_ != Phase::Holding || count < 0 || count > kDice) return false;
    unsigned listed = 0;
    for (int k = 0; k < count; ++k) {
        if (dice[k] < 0 || dice[k] >= kDice || rows_[dice[k]] != kFree) return false;
        if (listed >> dice[k] & 1) return false;  // a die listed twice
        listed |= 1u << dice[k];
    }
    for (int k = 0; k < count; ++k) rows_[dice[k]] = line_;
    rescore();
    return true;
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
    s.points = scoreFaces(s.counts, faces, s.count, &s.straight, &s.threePairs);
    for (int k = 0; k < s.count; ++k) {
        const int die = s.order[k];
        s.wrong[die] = !FarkleAI::dieScores(faces_[die], s.counts, s.straight, s.threePairs);
        s.wrongDice = s.wrongDice || s.wrong[die];
    }
    s.hotDice = totalHoldCount() == kDice && !s.wrongDice;
    selection_ = s;
    if (!turnRolls_.empty()) {
        unsigned held = 0;
        for (int k = 0; k < s.count; ++k) held |= 1u << s.order[k];
        turnRolls_.back().held = held;
    }
    turnScore_ = baseScore_ + s.points;
}

bool Match::mayBank() const {
    return phase_ == Phase::Holding && !isDeviceTurn() &&
           turnScore_ >= std::max(rules_.minBankScore, 1) && !selection_.wrongDice;
}

bool Match::bank() {
    if (!mayBank()) return false;
    phase_ = Phase::Banked;
    return true;
}

Match::ComputerMove Match::computerMove(const ComputerMoves& moves) const {
    ComputerMove move;
    if (phase_ != Phase::Holding) return move;
    int faces[kDice], free[kDice];
    int n = 0;
    for (int die = 0; die < kDice; ++die) {
        if (rows_[die] != kFree) continue;
        faces[n] = faces_[die];
        free[n++] = die;
    }
    const ComputerMoves::Move chosen = moves.choose(faces, n, baseScore_, prevFarkles(), deficit());
    move.bank = chosen.bank;
    for (int i = 0; i < n; ++i)
        if (chosen.held >> i & 1) move.dice[move.count++] = free[i];
    return move;
}

bool Match::playComputerMove(const ComputerMove& move) {
    if (!holdDice(move.dice, move.count)) return false;
    computerMoved_ = true;
    if (move.bank && totalHoldCount() != kDice) phase_ = Phase::Banked;
    return true;
}

int Match::bankFloor() const {
    int floor = rules_.minBankScore;
    if (lastChance_) {
        const int beatLeader = (deficit() / TurnSolver::step + 1) * TurnSolver::step;
        floor = std::max(floor, beatLeader);
    }
    return floor;
}

int Match::farkleCost() const {
    return prevFarkles() == 2 && rules_.threeFarklesPenalty != 0 ? -rules_.threeFarklesPenalty : 0;
}

TurnRules Match::turnRules() const {
    TurnRules rules;
    rules.scoring = rules_.scoring;
    rules.minBank = bankFloor();
    rules.farklePoints = farkleCost();
    return rules;
}

Match::TurnEnd Match::endTurn(bool record) {
    TurnEnd end;
    if (phase_ == Phase::Holding && mayRoll() == MayRoll::HotDice) {
        end.step = Step::HotDice;
        baseScore_ = turnScore_;
        clearDice();
        line_ = -1;
        phase_ = Phase::WaitingToRoll;
        return end;
    }
    if (phase_ != Phase::Banked && phase_ != Phase::TurnOver) {
        end.step = Step::Refused;
        return end;
    }
    // Swapped, not copied: the turn flow allocates nothing.
    endedTurnRolls_.swap(turnRolls_);
    turnRolls_.clear();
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
        phase_ = Phase::GameOver;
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
    phase_ = Phase::WaitingToRoll;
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
