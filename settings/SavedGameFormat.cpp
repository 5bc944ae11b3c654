/*
 * Turns a game's state into whitespace-separated numbers and back. Reading passes one cursor from
 * number to number through the header, the score lines and the optional turn, and checks each
 * count before a vector is sized by it. The parsers fill a local object and move it out only at
 * the end, which is how a refused text leaves the caller's data alone. A bad header or score
 * refuses the whole text, a bad turn costs just the turn. Writing checks no limits.
 */
#include "settings/SavedGameFormat.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Reads the next whitespace-separated integer that fits an int.
bool nextInt(const std::string& text, size_t* pos, int* out) {
    size_t i = *pos;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    size_t start = i;
    if (i < text.size() && text[i] == '-') ++i;
    size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // Ten digits are enough for 2147483647 and keep strtoll from overflowing. Leading zeros count
    // too, so 00000000001 is refused, and a lone "-" fails for having no digits.
    if (i == digits || i - digits > 10) return false;
    // The number must end at whitespace or at the end of the text: "12x" is refused, not read as
    // 12.
    if (i < text.size() && !(text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) return false;
    long long v = std::strtoll(text.substr(start, i - start).c_str(), nullptr, 10);
    if (v < -2147483648LL || v > 2147483647LL) return false;
    *out = static_cast<int>(v);
    *pos = i;
    return true;
}

// The optional turn lines from `pos` on; false (and `out` untouched) when they do not read.
bool parseTurn(const std::string& text, size_t pos, SavedTurn* out) {
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
        ++pos;
    static const std::string kTurn = "turn";
    // At the end of the text this compares an empty rest with "turn" and fails, which is how a
    // file without turn lines reads.
    if (text.compare(pos, kTurn.size(), kTurn) != 0) return false;
    pos += kTurn.size();
    int rolls = 0;
    SavedTurn turn;
    if (!nextInt(text, &pos, &rolls) || !nextInt(text, &pos, &turn.points)) return false;
    // Checked before the resize, so that a damaged count cannot ask for a huge vector.
    if (rolls < 1 || rolls > maxSavedTurnRolls) return false;
    turn.rolls.resize(static_cast<size_t>(rolls));
    for (SavedRoll& roll : turn.rolls) {
        for (int& face : roll.faces)
            if (!nextInt(text, &pos, &face) || face < 1 || face > 6) return false;
        // One bit for each of six dice: 63 has all six set aside.
        if (!nextInt(text, &pos, &roll.held) || roll.held < 0 || roll.held > 63) return false;
    }
    *out = std::move(turn);
    return true;
}

}  // namespace

bool parseSavedGame(const std::string& text, SavedGameData* out) {
    if (text.size() > maxSavedGameBytes) return false;
    size_t pos = 0;
    SavedGameData game;
    if (!nextInt(text, &pos, &game.round) || !nextInt(text, &pos, &game.currentPlayer) ||
        !nextInt(text, &pos, &game.playersCount))
        return false;
    if (game.round < 0 || game.round >= maxSavedRounds || game.playersCount < 1 ||
        game.playersCount > 4 || game.currentPlayer < 0 || game.currentPlayer >= game.playersCount)
        return false;
    long long totals[4] = {0, 0, 0, 0};
    game.scores.reserve(static_cast<size_t>(game.round) + 1);
    for (int r = 0; r <= game.round; ++r) {
        std::vector<int> line(4);
        for (int seat = 0; seat < 4; ++seat) {
            int& entry = line[seat];
            if (!nextInt(text, &pos, &entry)) return false;
            if (entry < -maxSavedPenalty || entry > maxSavedTotal) return false;
            totals[seat] += entry;
            // Tested after each entry, so 1000000 followed by 1 is refused even if a later penalty
            // would bring the total down again.
            if (totals[seat] > maxSavedTotal) return false;
        }
        game.scores.push_back(std::move(line));
    }
    if (!parseTurn(text, pos, &game.turn)) game.turn = SavedTurn();
    *out = std::move(game);
    return true;
}

std::string formatSavedGame(const SavedGameData& game) {
    std::string text = std::to_string(game.round) + " " + std::to_string(game.currentPlayer) + " " +
                       std::to_string(game.playersCount) + "\n";
    for (const std::vector<int>& line : game.scores) {
        for (int entry : line) text += std::to_string(entry) + " ";
        text += "\n";
    }
    // No turn line is written for an empty turn, as parseTurn() refuses a count below 1.
    if (!game.turn.rolls.empty()) {
        text += "turn " + std::to_string(game.turn.rolls.size()) + " " +
                std::to_string(game.turn.points) + "\n";
        for (const SavedRoll& roll : game.turn.rolls) {
            for (int face : roll.faces) text += std::to_string(face) + " ";
            text += std::to_string(roll.held) + "\n";
        }
    }
    return text;
}
