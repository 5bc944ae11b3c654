/*
 * Turns finished games into text, reads that text back, and proves a record by playing it again. A
 * record is opened with startingAt, given one addTurn for each turn the model enters, and closed
 * with finish; formatGameRecords then writes it. parseGameRecords checks only form and ranges,
 * line by line, so that array indexes and sums stay in bounds. Whether the play was legal is left
 * to checkGameRecord, which feeds the recorded rolls to a fresh Match and compares what the model
 * enters with what the record says.
 */
#include "match/GameRecord.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

// Written at the head of each record and demanded by the parser, so raising it makes texts written
// before unreadable unless the parser learns to take both.
constexpr int kFormat = 1;
// Far beyond any game (the saved game's limit); a record claiming more is damaged.
constexpr int kMaxRounds = 10000;
// Bounds the roll lines that one turn line may announce, and with them the loop that reads them.
constexpr int kMaxRollsPerTurn = 1000;
// Goals, rule values and totals stay within this (the game's own reach far below), so that no
// sum of a replay overflows.
constexpr int kMaxPoints = 100000000;

std::string text(int n) {
    return std::to_string(n);
}

// One line's words after its keyword, read as numbers one by one.
class Line {
  public:
    // `keyword` is the length of the keyword just matched, so reading starts at the blank after
    // it, or at the line's end.
    Line(const std::string& line, size_t keyword) : line_(line), pos_(keyword) {}
    // Takes exactly one blank, an optional minus and one to ten digits. Two blanks, a plus sign or
    // a tab make it fail. On failure `out` is untouched but the position may have moved, so the
    // line cannot be read further.
    bool number(int* out) {
        if (pos_ >= line_.size() || line_[pos_] != ' ') return false;
        const size_t start = ++pos_;
        if (pos_ < line_.size() && line_[pos_] == '-') ++pos_;
        const size_t digits = pos_;
        while (pos_ < line_.size() && line_[pos_] >= '0' && line_[pos_] <= '9') ++pos_;
        // Ten digits are enough for each 32-bit value and always fit a long long, so the range
        // test below sees the true number: 2147483648 has ten digits, gets here and is refused
        // there.
        if (pos_ == digits || pos_ - digits > 10) return false;
        // strtoll sets errno only on failure, so a value left from an earlier call would look like
        // an error here.
        errno = 0;
        const long long v = std::strtoll(line_.c_str() + start, nullptr, 10);
        if (errno != 0 || v < -2147483648LL || v > 2147483647LL) return false;
        *out = static_cast<int>(v);
        return true;
    }
    // `out` needs room for `n` numbers; when a later one fails, the earlier ones have already been
    // written.
    bool numbers(int* out, int n) {
        for (int i = 0; i < n; ++i)
            if (!number(&out[i])) return false;
        return true;
    }
    // The rest of the line after one blank.
    bool rest(std::string* out) {
        // "seat" with nothing after it fails here, while "seat " succeeds with an empty rest.
        if (pos_ >= line_.size() || line_[pos_] != ' ') return false;
        *out = line_.substr(pos_ + 1);
        pos_ = line_.size();
        return true;
    }
    // Callers ask this after the last number, so that trailing words or a trailing blank make the
    // line wrong.
    bool done() const { return pos_ == line_.size(); }

  private:
    // A reference, not a copy: the string must outlive the Line. The parser's lines stay unchanged
    // once split, so its short-lived readers are fine.
    const std::string& line_;
    size_t pos_;
};

// The keyword of `line` when it is `word`: the position after it, else npos.
size_t keyword(const std::string& line, const char* word) {
    const std::string w(word);
    if (line.compare(0, w.size(), w) != 0) return std::string::npos;
    // The word must end here: without this test "rolls 1" would pass as "roll".
    if (line.size() > w.size() && line[w.size()] != ' ') return std::string::npos;
    return w.size();
}

}  // namespace

// Call it before the first turn to be recorded is played: the entries copied here are the position
// from which the replay resumes.
GameRecord GameRecord::startingAt(const Match& game, std::vector<Seat> seats) {
    GameRecord record;
    record.rules = game.rules();
    record.seats = std::move(seats);
    record.startRound = game.round();
    record.startSeat = game.currentPlayer();
    record.startEntries = game.scores();
    return record;
}

void GameRecord::addTurn(const Match& game, const Match::TurnEnd& end) {
    // endTurn also returns for hot dice, for a refusal and for the call that opens a new game;
    // none of these enters a result, so none is a turn of the record.
    if (!end.recorded) return;
    // The ended turn's rolls stay available only until the next turn ends, so this has to follow
    // each endTurn directly.
    turns.push_back({end.seat, end.round, end.result, game.endedTurnRolls()});
}

void GameRecord::finish(const Match& game) {
    winner = game.winner();
    winnerTotal = game.winnerTotal();
    // round() counts from 0 and stays on the last round when the game ends: a game over in round
    // index 7 has begun 8 rounds.
    rounds = game.round() + 1;
    totals.clear();
    for (int seat = 0; seat < game.playersCount(); ++seat) totals.push_back(game.totalScore(seat));
}

// The order of the items is the one the parser demands; a change here needs the same change there.
std::string formatGameRecords(const std::vector<GameRecord>& games) {
    std::string out;
    for (const GameRecord& g : games) {
        out += "game " + text(kFormat) + "\n";
        const MatchRules& r = g.rules;
        out += "rules " + text(r.goal) + " " + text(r.minBankScore) + " " +
               text(r.threeFarklesPenalty) + " " + text(r.scoring.threePairs) + " " +
               text(r.scoring.straight) + " " + (r.scoring.doubling ? "1" : "0") + "\n";
        // The name comes last on its line because it may hold blanks; the parser takes everything
        // after the kind as the name.
        for (const GameRecord::Seat& seat : g.seats)
            out +=
                std::string("seat ") + (seat.computer ? "computer " : "human ") + seat.name + "\n";
        out += "start " + text(g.startRound) + " " + text(g.startSeat) + "\n";
        // One line per round begun, startRound + 1 in all; the parser counts them from the start
        // line, as no number of rows is written.
        for (const std::vector<int>& row : g.startEntries) {
            out += "entries";
            for (int entry : row) out += " " + text(entry);
            out += "\n";
        }
        for (const GameRecord::Turn& t : g.turns) {
            // The number of rolls goes first, so the parser knows how many roll lines belong to
            // this turn.
            out += "turn " + text(t.seat) + " " + text(t.round) + " " + text(t.result) + " " +
                   text(int(t.rolls.size())) + "\n";
            for (const Match::TurnRoll& roll : t.rolls) {
                out += "roll";
                for (int face : roll.faces) out += " " + text(face);
                out += " " + text(int(roll.held)) + "\n";
            }
        }
        out += "winner " + text(g.winner) + " " + text(g.winnerTotal) + " " + text(g.rounds) + "\n";
        out += "totals";
        for (int total : g.totals) out += " " + text(total);
        out += "\nend\n";
    }
    return out;
}

// `games` is emptied first and gets a record only once its "end" line was read, so after a failure
// it holds just the whole records before the bad one.
bool parseGameRecords(const std::string& input, std::vector<GameRecord>* games,
                      std::string* error) {
    games->clear();
    std::vector<std::string> lines;
    for (size_t at = 0; at < input.size();) {
        size_t end = input.find('\n', at);
        // The last line may lack its newline. A newline at the very end adds no empty line, since
        // the loop stops at the input's size.
        if (end == std::string::npos) end = input.size();
        lines.push_back(input.substr(at, end - at));
        at = end + 1;
    }
    size_t n = 0;
    // `n` is the index of the line being read, and the message counts from 1. When the text ends
    // too early, `n` equals the number of lines and the message names the line after the last.
    auto fail = [&](const std::string& why) {
        *error = "line " + text(int(n) + 1) + ": " + why;
        return false;
    };
    // The next line, which must start with `word`.
    auto expect = [&](const char* word, size_t* after) {
        // Tested before lines[n] is touched, so running out of lines reads as a missing keyword.
        if (n >= lines.size()) return false;
        *after = keyword(lines[n], word);
        return *after != std::string::npos;
    };
    // Each pass reads a whole record and moves `n` on by itself; it leaves `n` on the "end" line,
    // and the loop's own step goes past it.
    for (; n < lines.size(); ++n) {
        // Skipped only between records: inside one, a blank line or a comment is an unexpected
        // keyword.
        if (lines[n].empty() || lines[n][0] == '#') continue;
        size_t at = 0;
        int format = 0;
        if (!expect("game", &at)) return fail("a record starts with \"game\"");
        if (Line l(lines[n], at); !l.number(&format) || !l.done() || format != kFormat)
            return fail("a record of format 1 expected");
        GameRecord g;
        g.seats.clear();
        ++n;
        // Shared by the lines below; the longest reads six numbers into it.
        int v[7];
        if (!expect("rules", &at)) return fail("\"rules\" expected");
        // The goal must be at least 1, the others may be 0. The penalty is given as a positive
        // number and the model subtracts it.
        if (Line l(lines[n], at); !l.numbers(v, 6) || !l.done() || v[0] < 1 || v[0] > kMaxPoints ||
                                  v[1] < 0 || v[1] > kMaxPoints || v[2] < 0 || v[2] > kMaxPoints ||
                                  v[3] < 0 || v[3] > kMaxPoints || v[4] < 0 || v[4] > kMaxPoints ||
                                  (v[5] != 0 && v[5] != 1))
            return fail("rules: goal, minimum bank, penalty, three pairs, straight, doubling");
        g.rules.goal = v[0];
        g.rules.minBankScore = v[1];
        g.rules.threeFarklesPenalty = v[2];
        g.rules.scoring = {v[3], v[4], v[5] == 1};
        // Runs until a line that is no seat, leaving `n` on it for the next check. The 4 below is
        // the length of "seat", already matched here.
        for (++n; n < lines.size() && keyword(lines[n], "seat") != std::string::npos; ++n) {
            Line l(lines[n], 4);
            std::string kind;
            if (!l.rest(&kind)) return fail("seat: human or computer and a name");
            // With no blank, `blank` is npos: substr then takes the whole text as the kind, and
            // the name becomes empty. "computer Big Al" splits at its first blank into "computer"
            // and "Big Al".
            const size_t blank = kind.find(' ');
            const std::string what = kind.substr(0, blank);
            if (what != "human" && what != "computer")
                return fail("seat: human or computer and a name");
            g.seats.push_back(
                {what == "computer", blank == std::string::npos ? "" : kind.substr(blank + 1)});
        }
        const int seats = int(g.seats.size());
        // Checked before `seats` bounds the seat numbers of the start, turn and winner lines.
        if (seats < 1 || seats > Match::kMaxSeats) return fail("one to four seats expected");
        if (!expect("start", &at)) return fail("\"start\" expected");
        if (Line l(lines[n], at); !l.numbers(v, 2) || !l.done() || v[0] < 0 || v[0] >= kMaxRounds ||
                                  v[1] < 0 || v[1] >= seats)
            return fail("start: a round and a seat in play");
        g.startRound = v[0];
        g.startSeat = v[1];
        // A fresh record already holds one row of zeros, which would stand as an extra round
        // before those read.
        g.startEntries.clear();
        // Wider than int, so that adding one arbitrary int to a sum within the limit cannot
        // overflow before it is tested.
        long long sums[Match::kMaxSeats] = {};
        for (int r = 0; r <= g.startRound; ++r) {
            ++n;
            if (!expect("entries", &at)) return fail("\"entries\" expected");
            Line l(lines[n], at);
            std::vector<int> row(Match::kMaxSeats);
            if (!l.numbers(row.data(), Match::kMaxSeats) || !l.done())
                return fail("entries: four turn results");
            // All four columns are tested, even with fewer seats, because Match::resume adds up
            // all four. It counts a farkle as 0 where this sum takes -1, which over 10000 rounds
            // shifts a total by 10000 at most.
            for (int seat = 0; seat < Match::kMaxSeats; ++seat) {
                sums[seat] += row[size_t(seat)];
                if (sums[seat] < -kMaxPoints || sums[seat] > kMaxPoints)
                    return fail("entries: totals out of range");
            }
            g.startEntries.push_back(std::move(row));
        }
        // `n` stands on the last entries line, so it steps on first. No turn at all reads well
        // here, but the replay then finds that the game does not end.
        for (++n; n < lines.size() && keyword(lines[n], "turn") != std::string::npos; ++n) {
            Line l(lines[n], 4);
            if (!l.numbers(v, 4) || !l.done() || v[0] < 0 || v[0] >= seats || v[1] < 0 ||
                v[1] >= kMaxRounds || v[3] < 1 || v[3] > kMaxRollsPerTurn)
                return fail("turn: seat, round, result and a number of rolls");
            // The result v[2] is taken as it stands; checkGameRecord compares it with what the
            // model enters.
            GameRecord::Turn t{v[0], v[1], v[2], {}};
            // v[3] stays the bound throughout, as the roll lines are read into `roll` and `held`
            // and leave `v` alone.
            for (int k = 0; k < v[3]; ++k) {
                ++n;
                if (!expect("roll", &at)) return fail("\"roll\" expected");
                Line rl(lines[n], at);
                Match::TurnRoll roll;
                int held = 0;
                if (!rl.numbers(roll.faces, Match::kDice) || !rl.number(&held) || !rl.done())
                    return fail("roll: six faces and the dice set aside");
                for (int face : roll.faces)
                    if (face < 1 || face > 6) return fail("roll: a face is 1 to 6");
                // Six dice give six bits, so 63 is all of them set aside.
                if (held < 0 || held > 63) return fail("roll: the dice set aside are 0 to 63");
                roll.held = unsigned(held);
                t.rolls.push_back(roll);
            }
            g.turns.push_back(std::move(t));
        }
        if (!expect("winner", &at)) return fail("\"turn\" or \"winner\" expected");
        if (Line l(lines[n], at); !l.numbers(v, 3) || !l.done() || v[0] < 0 || v[0] >= seats)
            return fail("winner: a seat in play, its total and the rounds");
        g.winner = v[0];
        g.winnerTotal = v[1];
        g.rounds = v[2];
        ++n;
        if (!expect("totals", &at)) return fail("\"totals\" expected");
        {
            Line l(lines[n], at);
            // Sized before reading, since numbers() writes straight into it.
            g.totals.assign(size_t(seats), 0);
            if (!l.numbers(g.totals.data(), seats) || !l.done())
                return fail("totals: one per seat");
        }
        ++n;
        // "end" must stand alone: the position after the keyword has to be the line's end.
        if (!expect("end", &at) || at != lines[n].size()) return fail("\"end\" expected");
        games->push_back(std::move(g));
    }
    return true;
}

// Works on a record from any source, so it repeats the checks that the model's constructor and
// resume() only assert. `seen` hears steps while the replay runs, so it may have heard many before
// a failure is found.
bool checkGameRecord(const GameRecord& g, std::string* error,
                     const std::function<void(const ReplayStep&)>& seen) {
    const int seats = int(g.seats.size());
    if (seats < 1 || seats > Match::kMaxSeats || g.startRound < 0 || g.startSeat < 0 ||
        g.startSeat >= seats) {
        *error = "no game: one to four seats and a start among them expected";
        return false;
    }
    for (const std::vector<int>& row : g.startEntries)
        if (row.size() != size_t(Match::kMaxSeats)) {
            *error = "the entries are four a round";
            return false;
        }
    // All four are set, because the Match constructor copies four whatever the number of seats.
    bool devices[Match::kMaxSeats] = {};
    for (int seat = 0; seat < seats; ++seat) devices[seat] = g.seats[size_t(seat)].computer;
    Match m(g.rules, seats, devices);
    if (int(g.startEntries.size()) != g.startRound + 1) {
        *error = "the entries do not match the start";
        return false;
    }
    // Leaves the model waiting for the start seat's first roll, with totals, farkles and last
    // chances worked out from the entries.
    m.resume(g.startRound, g.startSeat, seats, g.startEntries);
    size_t k = 0;
    auto fail = [&](const std::string& why) {
        // Where the recorded turn says it was played.
        const bool inRecord = k < g.turns.size();
        *error = "turn " + text(int(k) + 1) + " (round " +
                 text((inRecord ? g.turns[k].round : m.round()) + 1) + ", seat " +
                 text((inRecord ? g.turns[k].seat : m.currentPlayer()) + 1) + "): " + why;
        return false;
    };
    bool over = false;
    for (; k < g.turns.size(); ++k) {
        const GameRecord::Turn& t = g.turns[k];
        if (over) return fail("played after the game was over");
        if (t.seat != m.currentPlayer() || t.round != m.round()) return fail("out of turn");
        // Asked before the turn is played, because endTurn moves on to the next seat.
        const bool computer = m.isDeviceTurn();
        bool farkled = false;
        for (size_t r = 0; r < t.rolls.size(); ++r) {
            const Match::TurnRoll& roll = t.rolls[r];
            const bool last = r + 1 == t.rolls.size();
            // endTurn frees all six dice and keeps the points. It must come before the comparison
            // below, or the dice of the last set would count as still set aside.
            if (r > 0 && m.mayRoll() == Match::MayRoll::HotDice &&
                m.endTurn().step != Match::Step::HotDice)
                return fail("hot dice refused");
            // Match::roll ignores the faces given for dice set aside, so a record that changes one
            // would otherwise pass unnoticed.
            for (int die = 0; die < Match::kDice; ++die)
                if (m.isHeld(die) && m.face(die) != roll.faces[die])
                    return fail("roll " + text(int(r) + 1) + ": a die set aside changed its face");
            ReplayStep step;
            step.turn = int(k);
            step.seat = t.seat;
            step.round = t.round;
            for (int die = 0; die < Match::kDice; ++die)
                if (!m.isHeld(die)) step.rolled.push_back(roll.faces[die]);
            if (!m.roll(roll.faces)) return fail("roll " + text(int(r) + 1) + " refused");
            // roll() leaves the phase Rolled, and holding is refused there, so the judgement has
            // to come between the two.
            const Match::Judgement j = m.judgeRoll();
            if (j.farkle) {
                if (!last || roll.held != 0) return fail("play goes on after a farkle");
                farkled = true;
                step.farkle = true;
                step.points = m.turnScore();
                if (seen) seen(step);
                // Nothing is set aside or banked on a farkle; the turn goes straight to endTurn
                // below.
                break;
            }
            Match::ComputerMove move;
            move.bank = last;
            // A turn whose last roll sets every die aside banked them (Winbot may): the plain
            // computer goes on with hot dice, so its turns never end so.
            move.bankHotDice = last;
            // Bit i stands for die index i: `held` 5 is binary 101 and lists dice 0 and 2.
            for (int die = 0; die < Match::kDice; ++die)
                if (roll.held >> die & 1) move.dice[move.count++] = die;
            // A computer's bank is part of its move, made on the last roll; a human's is the
            // separate bank() after the loop, which refuses computer turns.
            const bool held =
                computer ? m.playComputerMove(move) : m.holdDice(move.dice, move.count);
            if (!held) return fail("roll " + text(int(r) + 1) + ": these dice cannot be set aside");
            // The selection's order is by ascending face, not by die as in `rolled`.
            for (int i = 0; i < m.selection().count; ++i)
                step.setAside.push_back(m.face(m.selection().order[i]));
            step.points = m.turnScore();
            step.hotDice = m.totalHoldCount() == Match::kDice;
            if (seen) seen(step);
        }
        if (!farkled && !computer && !m.bank()) return fail("the bank is refused");
        if (!farkled && computer && m.phase() != Match::Phase::Banked)
            return fail("the computer's bank is refused");
        const Match::TurnEnd end = m.endTurn();
        if (!end.recorded) return fail("the turn does not end");
        // Keeps the totals small enough that the next turn's points can be added without overflow.
        if (m.totalScore(end.seat) < -kMaxPoints || m.totalScore(end.seat) > kMaxPoints)
            return fail("a total out of range");
        if (end.result != t.result)
            return fail("enters " + text(end.result) + ", recorded " + text(t.result));
        // Another turn after this one is an error, and so is a last turn that leaves this false.
        over = end.step == Match::Step::GameOver;
        if (seen) {
            ReplayStep step;
            step.turnEnd = true;
            step.turn = int(k);
            step.seat = t.seat;
            step.round = t.round;
            step.result = end.result;
            step.total = m.totalScore(end.seat);
            seen(step);
        }
    }
    // A record without turns fails here too, as nothing has set `over`.
    if (!over) {
        *error = "the game does not end with its last turn";
        return false;
    }
    if (m.winner() != g.winner || m.winnerTotal() != g.winnerTotal || m.round() + 1 != g.rounds) {
        *error = "the game ends with seat " + text(m.winner() + 1) + " winning on " +
                 text(m.winnerTotal()) + " in " + text(m.round() + 1) + " rounds, recorded seat " +
                 text(g.winner + 1) + " on " + text(g.winnerTotal) + " in " + text(g.rounds);
        return false;
    }
    // The size is tested first, as a record that was not parsed may hold fewer totals than seats.
    for (int seat = 0; seat < seats; ++seat)
        if (size_t(seat) >= g.totals.size() || m.totalScore(seat) != g.totals[size_t(seat)]) {
            *error = "seat " + text(seat + 1) + " ends on " + text(m.totalScore(seat)) +
                     ", recorded " +
                     (size_t(seat) < g.totals.size() ? text(g.totals[size_t(seat)]) : "nothing");
            return false;
        }
    return true;
}
