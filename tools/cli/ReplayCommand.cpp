/*
 * Reads a games file whole, parses it into records, picks one game and replays it through the
 * game's own logic before showing it as text or JSON. The replay hands over a flat list of steps
 * in which the rolls of a turn are followed by one turn-end step; both printers depend on that
 * order to open and close turns. The game is printed only after the whole replay has agreed with
 * the record, so a bad one leaves standard output empty. Wrong arguments give status 2, and a file
 * or game that fails gives status 1.
 */
#include "ReplayCommand.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ToolArgs.h"
#include "match/GameRecord.h"

namespace {

const char kProgram[] = "farkle-cli replay";

const char kUsage[] =
    "usage: farkle-cli replay FILE [--game N] [--json]\n"
    "\n"
    "Prints game N of FILE (a games file: \"games.txt\" in the game's data folder keeps the\n"
    "last 100 finished games; 1 is the oldest, the last by default) turn by turn, after\n"
    "replaying every roll, set-aside, bank and farkle through the game and checking that they\n"
    "give the recorded totals and winner.\n"
    "  --json   one JSON object instead of the text\n"
    "A file that does not read or a game that does not replay as recorded: a message on\n"
    "standard error and status 1. Bad arguments: status 2.\n";

std::string faces(const std::vector<int>& f) {
    std::string out;
    for (int face : f) out += (out.empty() ? "" : " ") + std::to_string(face);
    return out;
}

std::string jsonList(const std::vector<int>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
    return out + "]";
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// -1 marks a farkle without penalty, so it is tested before the other negative results, which are
// the penalty itself: -500 reads "farkle, third in a row: -500". Zero counts as a bank.
std::string resultText(int result) {
    if (result == -1) return "farkle";
    if (result < 0) return "farkle, third in a row: " + std::to_string(result);
    return "banks " + std::to_string(result);
}

int failure(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, oneLine(message).c_str());
    return 1;
}

}  // namespace

// Skips the program name and the word replay, so argc must be at least 2; main has compared
// argv[1] before it calls this.
int replayCommand(int argc, char** argv) {
    std::vector<std::string> words(argv + 2, argv + argc);
    // --help is looked for first, so it wins even beside wrong arguments. The two flags are taken
    // out of the list here, because the loop below rejects a leftover word that starts with '-'
    // unless it is --game.
    if (takeFlag(&words, "--help")) {
        std::fputs(kUsage, stdout);
        return finishOutput(kProgram, 0);
    }
    const bool json = takeFlag(&words, "--json");
    long wanted = 0;  // 0: the last
    std::string file, error;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--game") {
            if (!takeRangedNumber(words, &i, 1, 1000000, &wanted, &error))
                return usageError(kProgram, error);
        } else if (!words[i].empty() && words[i][0] == '-') {
            return usageError(kProgram, "unknown option " + words[i]);
        } else if (file.empty()) {
            file = words[i];
        } else {
            return usageError(kProgram, "one games file expected, got " + words[i] + " too");
        }
    }
    if (file.empty()) return usageError(kProgram, "the games file to replay is missing");

    std::ifstream in(file, std::ios::binary);
    if (!in) return failure(file + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<GameRecord> games;
    if (!parseGameRecords(text.str(), &games, &error)) return failure(file + ": " + error);
    if (games.empty()) return failure(file + ": no game recorded");
    // The upper limit is known only once the file is parsed, so this check cannot join the one in
    // the loop. It still counts as a bad argument, status 2.
    if (wanted > long(games.size()))
        return usageError(kProgram, "--game " + std::to_string(wanted) + " but " + file +
                                        " holds " + std::to_string(games.size()) + " games");
    // With 7 games and no --game this is 7, the last one, at index 6. The empty list was turned
    // away above, so the index cannot fall below 0.
    const int number = wanted > 0 ? int(wanted) : int(games.size());
    const GameRecord& game = games[size_t(number - 1)];

    // The steps are kept until the check is over, because a mismatch may show only at the end,
    // when part of the game would already have been printed.
    std::vector<ReplayStep> steps;
    if (!checkGameRecord(game, &error, [&steps](const ReplayStep& s) { steps.push_back(s); }))
        return failure(file + ": game " + std::to_string(number) + " does not replay: " + error);

    const MatchRules& r = game.rules;
    if (json) {
        std::string out =
            "{\"game\":" + std::to_string(number) + ",\"games\":" + std::to_string(games.size()) +
            ",\"rules\":{\"goal\":" + std::to_string(r.goal) +
            ",\"minBank\":" + std::to_string(r.minBankScore) +
            ",\"penalty\":" + std::to_string(r.threeFarklesPenalty) +
            ",\"threePairs\":" + std::to_string(r.scoring.threePairs) +
            ",\"straight\":" + std::to_string(r.scoring.straight) +
            ",\"doubling\":" + (r.scoring.doubling ? "true" : "false") + "},\"seats\":[";
        for (size_t s = 0; s < game.seats.size(); ++s)
            out += std::string(s ? "," : "") + "{\"name\":" + jsonString(game.seats[s].name) +
                   ",\"computer\":" + (game.seats[s].computer ? "true" : "false") + "}";
        out += "],\"start\":{\"round\":" + std::to_string(game.startRound + 1) +
               ",\"seat\":" + std::to_string(game.startSeat + 1) + "},\"turns\":[";
        // firstRoll is true until a turn's first roll is written: that roll opens the turn object
        // and its rolls array, and the turn-end step closes both and sets the flag again. A turn
        // therefore needs at least one roll step before its end step. firstTurn only keeps the
        // comma away from the first turn.
        bool firstTurn = true, firstRoll = true;
        for (const ReplayStep& s : steps) {
            if (s.turnEnd) {
                out += "],\"result\":" + std::to_string(s.result) +
                       ",\"total\":" + std::to_string(s.total) + "}";
                firstRoll = true;
                continue;
            }
            if (firstRoll) {
                out += std::string(firstTurn ? "" : ",") +
                       "{\"seat\":" + std::to_string(s.seat + 1) +
                       ",\"round\":" + std::to_string(s.round + 1) + ",\"rolls\":[";
                firstTurn = false;
            }
            out += std::string(firstRoll ? "" : ",") + "{\"rolled\":" + jsonList(s.rolled) +
                   ",\"setAside\":" + jsonList(s.setAside) +
                   ",\"points\":" + std::to_string(s.points) +
                   ",\"farkle\":" + (s.farkle ? "true" : "false") +
                   ",\"hotDice\":" + (s.hotDice ? "true" : "false") + "}";
            firstRoll = false;
        }
        out += "],\"winner\":" + std::to_string(game.winner + 1) +
               ",\"winnerTotal\":" + std::to_string(game.winnerTotal) +
               ",\"rounds\":" + std::to_string(game.rounds) +
               ",\"totals\":" + jsonList(game.totals) + ",\"replayed\":true}\n";
        std::fputs(out.c_str(), stdout);
        return finishOutput(kProgram, 0);
    }

    std::printf("Game %d of %zu:", number, games.size());
    for (size_t s = 0; s < game.seats.size(); ++s)
        std::printf("%s %s (%s)", s ? "," : "", game.seats[s].name.c_str(),
                    game.seats[s].computer ? "computer" : "human");
    std::printf(
        "\nPlay to %d, minimum bank %d, three-farkles penalty %d, three pairs %d, "
        "straight %d, four to six of a kind %s\n",
        r.goal, r.minBankScore, r.threeFarklesPenalty, r.scoring.threePairs, r.scoring.straight,
        r.scoring.doubling ? "doubling" : "adding");
    if (game.startRound > 0 || game.startSeat > 0)
        std::printf("Recorded from round %d, seat %d's turn (a resumed game)\n",
                    game.startRound + 1, game.startSeat + 1);
    // No round has this number, so the first step prints its heading even in round 0, shown as
    // "Round 1".
    int round = -1;
    std::string line;
    for (const ReplayStep& s : steps) {
        if (s.round != round) {
            round = s.round;
            std::printf("Round %d\n", round + 1);
        }
        if (s.turnEnd) {
            std::printf("  %s: %s%s; total %d\n", game.seats[size_t(s.seat)].name.c_str(),
                        line.c_str(), resultText(s.result).c_str(), s.total);
            line.clear();
            continue;
        }
        line += "rolls " + faces(s.rolled);
        // The fragment stops at the comma and the turn-end step supplies the word, which gives
        // "rolls 2 3 4, farkle; total 0". Other rolls end in "; " so that the next roll or the
        // result can follow.
        if (s.farkle) {
            line += ", ";
            continue;
        }
        line += s.setAside.empty()
                    ? ", sets nothing aside"
                    : ", sets aside " + faces(s.setAside) + " (" + std::to_string(s.points) + ")";
        line += s.hotDice ? ", hot dice; " : "; ";
    }
    std::printf(
        "%s wins with %d points after %d rounds. Replayed through the game: the totals "
        "and the winner agree.\n",
        game.seats[size_t(game.winner)].name.c_str(), game.winnerTotal, game.rounds);
    return finishOutput(kProgram, 0);
}
