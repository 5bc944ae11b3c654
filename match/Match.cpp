/*
 * Keeps the state of one game: score sheet, dice, current turn and the last-chance round. A turn
 * goes from waiting through roll() to holding dice, then to a bank or a farkle, and endTurn()
 * enters its result and hands over to the next seat. Each die carries the line, meaning the roll
 * of the present set, on which it was set aside, and the scoring of a selection rests on that.
 * Running values such as totals, earlier farkles and turn points are kept up to date rather than
 * recomputed, so code that changes the sheet must change them too. The computer's path through a
 * turn avoids allocation and defers scoring until someone asks.
 */
#include "match/Match.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

// A plain farkle is marked in the sheet by a value that must not reach the totals. A penalty is an
// ordinary negative entry and does count: entries 300, kFarkle and -500 add up to -200.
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

// Leaves the game before its first turn: with seat and round at -1 and the phase TurnOver, the
// next endTurn() enters nothing and opens round 0 for seat 0.
void Match::newGame() {
    while (!scores_.empty()) {
        // Rows are put by rather than freed, so that endTurn and playFrom can reuse their memory.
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
    prevFarkles_ = 0;
    turnRolls_.clear();
    turnScore_ = baseScore_ = 0;
    line_ = -1;
    clearDice();
}

// An assignment that reuses the score rows already allocated. `position` must be another Match,
// since this one's rows are taken away before those of `position` are read. A member added to the
// class must be added here as well.
void Match::playFrom(const Match& position) {
    while (!scores_.empty()) {
        spareRows_.push_back(std::move(scores_.back()));
        scores_.pop_back();
    }
    for (const std::vector<int>& row : position.scores_) {
        if (spareRows_.empty()) {
            scores_.push_back(row);
            continue;
        }
        scores_.push_back(std::move(spareRows_.back()));
        spareRows_.pop_back();
        // Copies into a row that already has its storage, so a row of the usual size needs no
        // allocation.
        scores_.back() = row;
    }
    turnRolls_ = position.turnRolls_;
    endedTurnRolls_ = position.endedTurnRolls_;
    // Every other member, as the copy constructor would.
    rules_ = position.rules_;
    phase_ = position.phase_;
    computerMoved_ = position.computerMoved_;
    held_ = position.held_;
    prevFarkles_ = position.prevFarkles_;
    playersCount_ = position.playersCount_;
    currentPlayer_ = position.currentPlayer_;
    round_ = position.round_;
    line_ = position.line_;
    diceRolled_ = position.diceRolled_;
    baseScore_ = position.baseScore_;
    turnScore_ = position.turnScore_;
    lastChance_ = position.lastChance_;
    selection_ = position.selection_;
    selectionStale_ = position.selectionStale_;
    lineHeld_ = position.lineHeld_;
    rolledFarkle_ = position.rolledFarkle_;
    for (int seat = 0; seat < kMaxSeats; ++seat) {
        devices_[seat] = position.devices_[seat];
        hadLastChance_[seat] = position.hadLastChance_[seat];
        totals_[seat] = position.totals_[seat];
    }
    for (int die = 0; die < kDice; ++die) {
        faces_[die] = position.faces_[die];
        rows_[die] = position.rows_[die];
    }
}

// Sets up the start of `currentPlayer`'s turn in `round`. `scores` needs one row for each round
// begun, the present one included, hence round + 1 rows.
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
    // Needs the round, the seat and the sheet, so it comes after all three are set.
    countPrevFarkles();
    for (const std::vector<int>& row : scores_)
        for (int seat = 0; seat < kMaxSeats && seat < int(row.size()); ++seat)
            totals_[seat] += counted(row[seat]);

    // Replay the turns already played, in order, as endTurn saw them end.
    int running[kMaxSeats] = {};
    // Finds who has had a last chance. With three seats and seat 1 reaching the goal in round 5,
    // seats 1 and 2 are marked in that round and seat 0 only after its turn in round 6. Once
    // begun, the last chance stays, even if a penalty takes the total below the goal again.
    for (int r = 0; r <= round_; ++r) {
        for (int seat = 0; seat < playersCount_; ++seat) {
            // In the present round only the seats before the current one have played.
            if (r == round_ && seat >= currentPlayer_) break;
            running[seat] += counted(scores_[r][seat]);
            if (running[seat] >= rules_.goal) lastChance_ = true;
            if (lastChance_) hadLastChance_[seat] = true;
        }
    }
}

// Frees all dice but leaves their faces as they were; whether a die is free is told by `rows_`
// alone.
void Match::clearDice() {
    computerMoved_ = false;
    held_ = 0;
    lineHeld_ = 0;
    for (int die = 0; die < kDice; ++die) rows_[die] = kFree;
    selection_ = Selection();
    selectionStale_ = false;
}

// `counts` needs seven places, as it is indexed by the face itself and place 0 is there only to
// keep that simple.
int Match::scoreFaces(int* counts, const int* faces, int n, bool* straight,
                      bool* threePairs) const {
    for (int f = 0; f <= 6; ++f) counts[f] = 0;
    for (int i = 0; i < n; ++i) ++counts[faces[i]];
    return scoreCounts(counts, rules_.scoring, straight, threePairs);
}

// Only free dice take the faces given; a die set aside keeps its own, whatever `faces` holds for
// it. A refused roll changes nothing.
bool Match::roll(const int faces[kDice]) {
    if (mayRoll() != MayRoll::Roll) return false;
    // The faces checked before anything changes. No branch on which dice lie free: which do is
    // as random as the dice.
    bool wrongFace = false;
    for (int die = 0; die < kDice; ++die)
        wrongFace |= rows_[die] == kFree && (faces[die] < 1 || faces[die] > 6);
    if (wrongFace) return false;
    // Written in place, die by die: a copy of a record just written would be read back wider
    // than it was written, and wait for the writes to land.
    turnRolls_.emplace_back();
    TurnRoll& record = turnRolls_.back();
    uint32_t counts = 0;  // the free faces' counts, packed (countFace)
    int rolled = 0;
    for (int die = 0; die < kDice; ++die) {
        const bool free = rows_[die] == kFree;
        const int given = faces[die], kept = faces_[die];
        const int face = free ? given : kept;
        faces_[die] = record.faces[die] = face;
        counts += countFace(face, free);
        rolled += free;
    }
    phase_ = Phase::Rolled;
    computerMoved_ = false;
    ++line_;
    // Points up to this roll are fixed here. Each later change of the selection is scored on top
    // of this base, not on top of turnScore_.
    baseScore_ = turnScore_;
    diceRolled_ = rolled;
    rolledFarkle_ = scoresNothing(counts, rolled);
    // Nothing is held after this roll yet: an empty selection, worked out when asked for.
    selectionStale_ = true;
    lineHeld_ = 0;
    return true;
}

// Brings a turn to where `rolls` left it, or returns false and changes nothing: all the work is
// done on a copy, which replaces this game only if each step was accepted and the points agree.
bool Match::replayTurn(const std::vector<TurnRoll>& rolls, int points) {
    // Only a turn not yet begun will do. After hot dice the phase and line look the same, and the
    // recorded rolls tell the two apart.
    if (phase_ != Phase::WaitingToRoll || line_ != -1 || !turnRolls_.empty()) return false;
    Match trial = *this;
    for (size_t k = 0; k < rolls.size(); ++k) {
        const TurnRoll& r = rolls[k];
        // endTurn returns early on hot dice, before it clears the turn's rolls, so the trial's own
        // record runs on across sets.
        if (k > 0 && trial.mayRoll() == MayRoll::HotDice && trial.endTurn().step != Step::HotDice)
            return false;
        for (int die = 0; die < kDice; ++die)
            if (trial.isHeld(die) && trial.face(die) != r.faces[die]) return false;
        if (!trial.roll(r.faces)) return false;
        const Judgement j = trial.judgeRoll();
        if (j.farkle) {
            // A farkle ends the turn, so it must be the last roll and set nothing aside.
            if (k + 1 != rolls.size() || r.held != 0) return false;
            break;
        }
        int dice[kDice], count = 0;
        for (int die = 0; die < kDice; ++die)
            if (r.held >> die & 1) dice[count++] = die;
        // Bits above the six dice would be silently lost in the loop above, so they are refused
        // here.
        if (r.held >> kDice != 0 || !trial.holdDice(dice, count)) return false;
        // A computer's set-aside is its keep-set, taken as it is (playComputerMove).
        trial.computerMoved_ = trial.isDeviceTurn();
        // Between two rolls the set-aside must allow play to go on; after the last roll it need
        // not.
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

// Judges the face within the whole free roll: a lone 4 scores nothing by itself, but does in a
// straight.
bool Match::FreeRoll::scores(int face) const {
    return FarkleAI::dieScores(face, counts, straight, threePairs);
}

// On every roll of a game, from the face counts alone: a roll scores with a 1 or a 5, three of
// a kind, or six dice in three pairs (a straight holds a 1).
bool Match::isFarkle() const {
    uint32_t counts = 0;
    int n = 0;
    for (int die = 0; die < kDice; ++die) {
        const bool free = rows_[die] == kFree;
        counts += countFace(faces_[die], free);
        n += free;
    }
    return scoresNothing(counts, n);
}

// Each face's count sits in its own four bits, face f at bit 4 * f, so two 3s put a 2 at bit 12.
// `n` is the number of dice counted.
bool Match::scoresNothing(uint32_t counts, int n) {
    auto count = [counts](int face) { return counts >> (4 * face) & 0xf; };
    if (count(1) != 0 || count(5) != 0) return false;
    int pairs = 0;
    for (int face : {2, 3, 4, 6}) {
        if (count(face) >= 3) return false;
        pairs += count(face) == 2;
    }
    // Three pairs need all six dice: 2 2 3 3 4 4 scores, while 2 2 3 3 from four dice is a farkle.
    return !(n == kDice && pairs == 3);
}

unsigned Match::scoringFreeDice() const {
    const FreeRoll roll = freeRoll();
    unsigned scoring = 0;
    for (int die = 0; die < kDice; ++die)
        if (rows_[die] == kFree && roll.scores(faces_[die])) scoring |= 1u << die;
    return scoring;
}

// Accepts a die that scores nothing: the selection marks it as wrong, and mayBank() refuses until
// that is put right.
bool Match::hold(int die) {
    if (phase_ != Phase::Holding || die < 0 || die >= kDice || rows_[die] != kFree) return false;
    rows_[die] = line_;
    ++held_;
    rescore();
    return true;
}

bool Match::release(int die) {
    // Only dice held on the present roll can go back; those of earlier rolls carry another line
    // number and stay.
    if (phase_ != Phase::Holding || die < 0 || die >= kDice || rows_[die] != line_) return false;
    rows_[die] = kFree;
    --held_;
    rescore();
    return true;
}

// Returns the dice as a bit mask, or kRefused if one is out of range, not free or listed twice.
// For {0, 0} the second 0 finds its bit already in `listed` and the whole list is refused.
unsigned Match::listedFreeDice(const int* dice, int count) const {
    if (count < 0 || count > kDice) return kRefused;
    // Accumulated without a branch per die: the dice a computer holds are as random as the roll.
    unsigned free = 0;
    for (int die = 0; die < kDice; ++die) free |= unsigned(rows_[die] == kFree) << die;
    unsigned listed = 0;
    bool refused = false;
    for (int k = 0; k < count; ++k) {
        // The mask keeps the shift in range for a bad index, which the next line refuses anyway; a
        // negative index turns into a huge unsigned number there.
        const unsigned bit = 1u << (dice[k] & 31);
        refused |= unsigned(dice[k]) >= unsigned(kDice) || !(free & bit) || (listed & bit);
        listed |= bit;
    }
    return refused ? kRefused : listed;
}

// Needs a mask that listedFreeDice accepted, with `count` its number of dice: nothing is checked
// here, and a wrong count would upset `held_`.
void Match::holdListed(unsigned listed, int count) {
    for (int die = 0; die < kDice; ++die) {
        const int row = rows_[die];
        rows_[die] = listed >> die & 1 ? line_ : row;
    }
    held_ += count;
}

// All or nothing: the whole list is checked before the first die is held. An empty list is
// accepted.
bool Match::holdDice(const int* dice, int count) {
    if (phase_ != Phase::Holding) return false;
    const unsigned listed = listedFreeDice(dice, count);
    if (listed == kRefused) return false;
    holdListed(listed, count);
    rescore();
    return true;
}

// Worked out at the first request after a roll or a computer's move and kept from then on. The
// reference is to that kept value, so it changes when dice are held or released.
const Match::Selection& Match::selection() const {
    if (selectionStale_) {
        selection_ = scoredSelection();
        selectionStale_ = false;
    }
    return selection_;
}

// Must follow each change of the dice held on this roll. It sets the points and the recorded mask
// afresh instead of adding to them, so calling it twice does no harm.
void Match::rescore() {
    selection_ = scoredSelection();
    selectionStale_ = false;
    lineHeld_ = selection_.count;
    if (!turnRolls_.empty()) {
        unsigned held = 0;
        for (int k = 0; k < selection_.count; ++k) held |= 1u << selection_.order[k];
        turnRolls_.back().held = held;
    }
    turnScore_ = baseScore_ + selection_.points;
}

// Scores the dice of the present roll only; earlier ones are already in baseScore_, and
// combinations do not reach across rolls.
Match::Selection Match::scoredSelection() const {
    Selection s;
    for (int die = 0; die < kDice; ++die) {
        if (line_ < 0 || rows_[die] != line_) continue;
        // Inserted in order: ascending face, and a later die before an earlier one of the same
        // face (IndexedValue::comparePredicate's order).
        const int face = faces_[die];
        // With faces 5, 1, 5 on dice 0 to 2: die 0 goes first, die 1 moves ahead of it, and die 2
        // stops behind the 1 but ahead of the equal 5. The order is dice 1, 2, 0.
        int at = s.count++;
        for (; at > 0 && faces_[s.order[at - 1]] >= face; --at) s.order[at] = s.order[at - 1];
        s.order[at] = die;
        ++s.counts[face];
    }
    s.points = scoreCounts(s.counts, rules_.scoring, &s.straight, &s.threePairs);
    for (int k = 0; k < s.count; ++k) {
        const int die = s.order[k];
        const int face = faces_[die];
        // FarkleAI::dieScores, here where every set-aside is scored.
        s.wrong[die] =
            !(s.straight || s.threePairs || face == 1 || face == 5 || s.counts[face] > 2);
        s.wrongDice = s.wrongDice || s.wrong[die];
    }
    // `held_` counts the dice of all rolls of the set, so the last free die completes it even when
    // this selection is that die alone.
    s.hotDice = held_ == kDice && !s.wrongDice;
    return s;
}

// Tells an unfinished selection from a hopeless one. With a single 2 held and 2, 2, 4 free, adding
// both 2s makes three of a kind, so the answer is true.
bool Match::wrongDiceMayStillScore() const {
    const Selection& held = selection();
    if (phase_ != Phase::Holding || !held.wrongDice) return false;
    int free[kDice], n = 0;
    for (int die = 0; die < kDice; ++die)
        if (rows_[die] == kFree) free[n++] = die;
    // Each value of `more` is one non-empty choice among the free dice, at most 31 with one die
    // held, so trying them all is cheap.
    for (unsigned more = 1; more < (1u << n); ++more) {
        int counts[7];
        for (int f = 0; f <= 6; ++f) counts[f] = held.counts[f];
        for (int k = 0; k < n; ++k)
            if (more >> k & 1) ++counts[faces_[free[k]]];
        bool straight = false, threePairs = false;
        scoreCounts(counts, rules_.scoring, &straight, &threePairs);
        bool allScore = true;
        // Only the dice already held must score; the added ones are not judged, because any choice
        // that rescues the held dice is enough.
        for (int k = 0; k < held.count; ++k) {
            const int face = faces_[held.order[k]];
            allScore =
                allScore && (straight || threePairs || face == 1 || face == 5 || counts[face] > 2);
        }
        if (allScore) return true;
    }
    return false;
}

// At least one point is needed even when the rules set no minimum, so an empty selection on a
// fresh turn cannot be banked.
bool Match::mayBank() const {
    return phase_ == Phase::Holding && !isDeviceTurn() &&
           turnScore_ >= std::max(rules_.minBankScore, 1) && !selection().wrongDice;
}

bool Match::bank() {
    if (!mayBank()) return false;
    phase_ = Phase::Banked;
    return true;
}

// Only chooses and changes nothing; playComputerMove carries the move out. Outside the holding
// phase the move comes back empty.
Match::ComputerMove Match::computerMove(const ComputerMoves& moves) const {
    ComputerMove move;
    if (phase_ != Phase::Holding) return move;
    int faces[kDice], free[kDice];
    int n = 0;
    for (int die = 0; die < kDice; ++die) {
        // Written always, kept when free: no branch on which dice lie free.
        faces[n] = faces_[die];
        free[n] = die;
        n += rows_[die] == kFree;
    }
    const ComputerMoves::Move chosen = moves.choose(faces, n, baseScore_, prevFarkles(), deficit());
    move.bank = chosen.bank;
    move.points = chosen.points;
    // The chosen bits count places among the free dice, not dice. With dice 1, 3 and 4 free,
    // binary 101 means dice 1 and 4.
    for (int i = 0; i < n; ++i) {
        move.dice[move.count] = free[i];
        move.count += chosen.held >> i & 1;
    }
    return move;
}

bool Match::playComputerMove(const ComputerMove& move) {
    // Negative points mean the move brings no score of its own. Dice already held on this roll
    // also need the full scoring, as the points given are for the move's dice alone and may differ
    // once combined.
    if (move.points < 0 || lineHeld_ != 0) {
        if (!holdDice(move.dice, move.count)) return false;
    } else {
        // The move table scored its keep-set: the dice are held and the turn's points follow
        // without scoring them again; the selection is worked out if anyone asks.
        if (phase_ != Phase::Holding) return false;
        const unsigned listed = listedFreeDice(move.dice, move.count);
        if (listed == kRefused) return false;
        holdListed(listed, move.count);
        lineHeld_ += move.count;
        // The short way does by hand what rescore() would do: the line's count, the recorded mask
        // and the turn's points. Leaving one out would put the record out of step with the dice.
        if (!turnRolls_.empty()) turnRolls_.back().held |= listed;
        turnScore_ += move.points;
        selectionStale_ = true;
    }
    computerMoved_ = true;
    // With all six set aside a bank needs the extra word `bankHotDice`; otherwise the phase stays
    // Holding and endTurn() grants the hot dice.
    if (move.bank && (totalHoldCount() != kDice || move.bankHotDice)) phase_ = Phase::Banked;
    return true;
}

// The least bank the computer should aim for. In the last chance that is the first multiple of the
// step above the deficit: with a step of 50 and a deficit of 300, 300 / 50 + 1 is 7, giving 350.
int Match::bankFloor() const {
    int floor = rules_.minBankScore;
    if (lastChance_) {
        const int beatLeader = (deficit() / TurnSolver::step + 1) * TurnSolver::step;
        floor = std::max(floor, beatLeader);
    }
    return floor;
}

// Points `seat` must bank to lead the table as it stands; 0 when no last chance is running or the
// seat has had its own.
int Match::pointsToWin(int seat) const {
    if (!lastChance_ || phase_ == Phase::GameOver || seat < 0 || seat >= playersCount_ ||
        hadLastChance_[seat])
        return 0;
    int needed = 0;  // the total that wins
    // winner() gives a tie to the lower seat, so a lower seat must be beaten by one point while a
    // higher one need only be equalled.
    for (int other = 0; other < playersCount_; ++other)
        if (other != seat) needed = std::max(needed, totals_[other] + (other < seat ? 1 : 0));
    // Every turn total is a multiple of the step: the least one that gets there.
    const int step = TurnSolver::step;
    // Rounds up to the step. With 9000 against 10000 of a lower seat and a step of 50, the 1001
    // needed become 1050; against a higher seat 1000 are enough.
    const int reach = (std::max(needed - totals_[seat], 1) + step - 1) / step * step;
    return std::max(reach, rules_.minBankScore);
}

// A warning, not a refusal: bank() still accepts. Outside the last chance pointsToWin is 0 and
// this is false.
bool Match::bankCannotWin() const {
    return mayBank() && turnScore_ < pointsToWin(currentPlayer_);
}

// Zero or negative: what a farkle now would enter as a penalty, which needs two farkles in a row
// before it.
int Match::farkleCost() const {
    return prevFarkles() == 2 && rules_.threeFarklesPenalty != 0 ? -rules_.threeFarklesPenalty : 0;
}

// Meant for the moment after a farkle and before endTurn() enters it: one farkle already in the
// sheet plus this one make two, so the seat's next would cost the penalty.
int Match::nextFarkleCost() const {
    const bool secondFarkle = phase_ == Phase::TurnOver && turnScore_ == kFarkle &&
                              currentPlayer_ >= 0 && prevFarkles() == 1;
    return secondFarkle ? -rules_.threeFarklesPenalty : 0;
}

TurnRules Match::turnRules() const {
    TurnRules rules;
    rules.scoring = rules_.scoring;
    rules.minBank = bankFloor();
    rules.farklePoints = farkleCost();
    return rules;
}

// Ends the turn, or only the set when hot dice are due; the caller must look at `step` to know
// which. With `record` false play moves on and the sheet and totals stay as they were.
Match::TurnEnd Match::endTurn(bool record) {
    TurnEnd end;
    if (phase_ == Phase::Holding && mayRoll() == MayRoll::HotDice) {
        end.step = Step::HotDice;
        // The points are carried into the new set as its base, and seat, round and the turn's
        // rolls stay.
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
        // The old entry is taken out as the new one goes in, so the total stays the sum of the
        // sheet even if the entry was not 0.
        totals_[currentPlayer_] += counted(turnScore_) - counted(entry);
        entry = turnScore_;
        end.recorded = true;
        end.seat = currentPlayer_;
        end.round = round_;
        end.result = turnScore_;
    }
    // No division: it would stand in the way of every turn of a rollout.
    const int next = currentPlayer_ + 1 < playersCount_ ? currentPlayer_ + 1 : 0;
    // The next seat has had its last chance, so the game stops here. Seat, round and turn points
    // are left as the last turn had them, and the round count of a finished game relies on that.
    if (lastChance_ && hadLastChance_[next]) {
        end.step = Step::GameOver;
        phase_ = Phase::GameOver;
        return end;
    }
    // Before the first turn there is no seat, and -1 must not index the totals.
    if (currentPlayer_ >= 0) {
        if (totals_[currentPlayer_] >= rules_.goal) {
            end.lastChanceBegins = !lastChance_;
            lastChance_ = true;
        }
        // The seat that reaches the goal is marked too, so the game ends when the turn would come
        // back to it.
        if (lastChance_) hadLastChance_[currentPlayer_] = true;
    }
    turnScore_ = baseScore_ = 0;
    clearDice();
    line_ = -1;
    currentPlayer_ = next;
    if (currentPlayer_ == 0) {
        // The round and its row grow together, keeping one row per round begun; the sheet is
        // indexed by `round_` without further checks.
        ++round_;
        if (spareRows_.empty()) {
            scores_.emplace_back(kMaxSeats, 0);
        } else {
            scores_.push_back(std::move(spareRows_.back()));
            spareRows_.pop_back();
            // A reused row still holds an earlier game's entries, so it is filled with zeros.
            scores_.back().assign(kMaxSeats, 0);
        }
        end.newRound = true;
    }
    // Must come after the seat and round have moved on, since it counts for the seat about to
    // play.
    countPrevFarkles();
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

// Starts from 0, so when all totals are negative the answer is 0 and not the best of them.
int Match::maxScore() const {
    int best = 0;
    for (int seat = 0; seat < playersCount_; ++seat) best = std::max(best, totals_[seat]);
    return best;
}

int Match::prevFarkles() const {
    return prevFarkles_;
}

// Counts the seat's unbroken farkles back from the round before this one, up to two. A penalty is
// entered as its own amount, not as kFarkle, so it breaks the run and the count starts again after
// it.
void Match::countPrevFarkles() {
    prevFarkles_ = 0;
    if (currentPlayer_ < 0) return;
    for (int r = round_ - 1; r >= 0 && prevFarkles_ < 2; --r) {
        if (scores_[r][currentPlayer_] != kFarkle) break;
        ++prevFarkles_;
    }
}

// Points behind the leader, and 0 for the leader. Outside the last chance it is 0 for all, so the
// computer's choice ignores the gap until then.
int Match::deficit() const {
    return lastChance_ ? maxScore() - totalScore(currentPlayer_) : 0;
}

int Match::winner() const {
    int seat = 0;
    // Strictly greater, so among equal totals the lowest seat wins; pointsToWin depends on this
    // rule.
    for (int s = 1; s < playersCount_; ++s)
        if (totals_[s] > totals_[seat]) seat = s;
    return seat;
}

int Match::winnerTotal() const {
    return totals_[winner()];
}

// True when another seat has the winning total and lost only by seat order.
bool Match::winnerTied() const {
    const int winning = winner();
    for (int seat = 0; seat < playersCount_; ++seat)
        if (seat != winning && totals_[seat] == totals_[winning]) return true;
    return false;
}
