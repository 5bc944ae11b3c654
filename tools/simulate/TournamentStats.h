#pragma once
// Figures of a bot tournament, gathered from the table's reports and printed as text or JSON.

#include <string>
#include <vector>

class TournamentStats {
  public:
    explicit TournamentStats(int seats);

    // A roll of `diceRolled` dice (1 to 6) was judged.
    void rollJudged(int diceRolled, bool farkle);
    // A turn's result as the table records it: points banked (0 or more), -1 a plain farkle,
    // any other negative value minus the penalty.
    void turnRecorded(int result);
    // A game ended; `rounds` counts every round begun.
    void gameOver(int winner, int rounds);
    void setSeconds(double seconds) { seconds_ = seconds; }
    // Adds the figures of `other` (the same number of seats), as if its games had been played
    // here: sums, so the order of the parts never changes the result.
    void add(const TournamentStats& other);

    long games() const { return games_; }
    const std::vector<long>& wins() const { return wins_; }
    long turns() const { return turns_; }
    double roundsPerGame() const;
    // The sum of every turn's result (a plain farkle 0, a penalty farkle minus the penalty)
    // over the number of turns.
    double pointsPerTurn() const;
    // Rolls of `dice` dice (1 to 6) and the share of them that scored nothing (0 without rolls).
    long rolls(int dice) const { return rolls_[dice - 1]; }
    double farkleRate(int dice) const;
    double gamesPerSecond() const;

    // {"games":..,"wins":[..],"rounds":..,"pointsPerTurn":..,"farkleRate":[6],"rolls":[6],
    //  "gamesPerSecond":..}
    std::string json() const;
    // A few aligned lines for a person.
    std::string text() const;
    // What `farkle-cli simulate` prints: the JSON object and a line feed, or the text and the
    // seed the dice came from.
    std::string report(bool asJson, long seed) const;

  private:
    long games_ = 0;
    std::vector<long> wins_;
    long rounds_ = 0;
    long turns_ = 0;
    long long points_ = 0;
    long rolls_[6] = {};
    long farkles_[6] = {};
    double seconds_ = 0;
};
