#pragma once
// The record of a finished game: its seats, its rules, every turn with every roll's faces and
// the dice set aside after it, and the result, as the text of the games file ("games.txt" in
// the data folder, the last games one after the other), and the check that replays a record
// through the model.
//
// The text, one item a line, numbers separated by single blanks:
//   game 1                                   a record begins (1: this format)
//   rules GOAL MINBANK PENALTY THREEPAIRS STRAIGHT DOUBLING(0|1)
//   seat human|computer NAME                 one per seat, in seat order; NAME to the line's end
//   start ROUND SEAT                         the first turn recorded (0-based): 0 0 for a game
//                                            played from its start, later for a resumed one
//   entries E1 E2 E3 E4                      ROUND + 1 lines: the rounds as they stood then,
//                                            four turn results each (as in the saved game)
//   turn SEAT ROUND RESULT ROLLS             each turn after it, in play order: the result
//                                            entered (points banked, -1 a farkle, minus the
//                                            penalty on a third farkle) and ROLLS lines
//   roll F1 F2 F3 F4 F5 F6 HELD              the six faces after the roll (dice set aside
//                                            earlier keep theirs) and the dice set aside after
//                                            it, bit i for die i + 1; a roll after one that
//                                            set the last free dice aside is hot dice; a turn
//                                            ending on a farkle ends on a roll that sets
//                                            nothing aside, any other turn was banked
//   winner SEAT TOTAL ROUNDS                 the winning seat, its total, the rounds begun
//   totals T1 .. Tn                          every seat's total
//   end                                      the record ends
// Blank lines and lines starting with '#' are ignored between records.

#include <functional>
#include <string>
#include <vector>

#include "match/Match.h"

struct GameRecord {
    struct Seat {
        bool computer = false;
        std::string name;
    };
    struct Turn {
        int seat = 0;
        int round = 0;
        int result = 0;
        std::vector<Match::TurnRoll> rolls;
    };
    MatchRules rules;
    std::vector<Seat> seats;
    int startRound = 0;
    int startSeat = 0;
    std::vector<std::vector<int>> startEntries = {std::vector<int>(Match::kMaxSeats, 0)};
    std::vector<Turn> turns;
    int winner = -1;
    int winnerTotal = 0;
    int rounds = 0;
    std::vector<int> totals;

    // A record of `game` from where it stands (the start of a turn), with these seats.
    static GameRecord startingAt(const Match& game, std::vector<Seat> seats);
    // Adds the turn `game` just ended (its endedTurnRolls) as `end` entered it.
    void addTurn(const Match& game, const Match::TurnEnd& end);
    // The game is over: its winner, totals and rounds.
    void finish(const Match& game);
};

// The records' text, one after the other.
std::string formatGameRecords(const std::vector<GameRecord>& games);

// Reads the records of `text` into `games`. False at the first line that does not read, with
// `error` saying which ("line 12: ..."); `games` then holds the records before it.
bool parseGameRecords(const std::string& text, std::vector<GameRecord>* games, std::string* error);

// What the replay saw, step by step: each roll and each turn's end.
struct ReplayStep {
    bool turnEnd = false;  // else a roll
    int turn = 0;          // 0-based, in the record
    int seat = 0;
    int round = 0;  // 0-based
    // A roll: the faces of the dice rolled (in die order), those set aside after it, the turn's
    // points then, and whether it was a farkle or set the last dice aside (hot dice).
    std::vector<int> rolled, setAside;
    int points = 0;
    bool farkle = false;
    bool hotDice = false;
    // A turn's end: the result entered and the seat's total after it.
    int result = 0;
    int total = 0;
};

// Replays `record` through the model from its start: every roll, judgement, set-aside, hot
// dice, bank and farkle must be taken as recorded, each turn must enter its recorded result,
// and the game must end with the recorded winner and totals. False with `error` saying where
// it does not. `seen`, when given, hears every step as it is replayed.
bool checkGameRecord(const GameRecord& record, std::string* error,
                     const std::function<void(const ReplayStep&)>& seen = nullptr);
