#pragma once
// What the table says (gfx/Speech.h), short and in the order a player needs it: the lines made
// from the game as it stands, for a player who cannot see the screen. Dice are numbers and are
// said in the order given (the table gives them left to right, the order the keys walk them);
// nothing said needs the picture. Pure functions of the game: the table decides when to say them.
// The lines that have a shown twin (a computer's turn, the standings) are in table/TableText.h.

#include <string>
#include <vector>

class Match;

namespace tablespeech {

// Seat names, by seat.
using Names = std::vector<std::string>;

// "Round 2, Ann's turn", with ", last chance, 1050 points to win" in the last-chance round
// (Match::pointsToWin); a human's turn in the first round adds ". Enter rolls", and one whose
// farkle would cost the penalty ". One more farkle costs 500".
std::string turnStart(const Match& match, const Names& names);
// The roll just judged (`match` as it was before the judging), free dice in `order`: "Rolled
// 1 3 3 5 6 2, scoring 1 5", or "Rolled 2 3 4 6, farkle! 350 points lost" ("... farkle! The
// turn ends" when nothing was set aside yet, with ". Third farkle in a row: minus 500" when
// the farkle costs the penalty).
std::string roll(const Match& match, const std::vector<int>& order, int farkleMarker);
// A die set aside or put back by the player, with the turn's points and the dice that score
// nothing (notScoring): "5 set aside, 350 points", "5 put back, 300 points", "3 set aside, 300
// points, not scoring: 3", "2 set aside, 0 points, not scoring yet: 2".
std::string hold(const Match& match, int die);
// The set-aside's dice that score nothing, shown as said: "Not scoring: 3 4", or "Not scoring
// yet: 2" when more dice set aside would make them score (Match::wrongDiceMayStillScore).
std::string notScoring(const Match& match);
// After "Wrong dice!": notScoring and how to mend it: "Not scoring: 3 4; put them back to roll".
std::string wrongDice(const Match& match);
// After "Select dice!": how to choose.
std::string selectDice();
// "Hot dice! 600 points so far; Enter rolls six fresh dice".
std::string hotDice(const Match& match);
// Bank accepted, before the turn is recorded: "Banked 450, total 1350".
std::string bank(const Match& match);
// The seat that just played reached the goal first: "Ann reached 10250: last-chance round, every
// other player has one more turn".
std::string lastChanceBegins(const Match& match, const Names& names, int seat);
// On request.
// "On the table: 1 3 5; set aside: 5 5 5", or "No dice rolled yet this turn".
std::string dice(const Match& match, const std::vector<int>& order);
// "Ann 1350, Megabot 2450; goal 10000", and ", last-chance round" when it runs.
std::string totals(const Match& match, const Names& names);
// "350 points set aside this turn", or "No points set aside yet this turn".
std::string points(const Match& match);
// The die under the keyboard's highlight, `place` (from 1) of the `count` dice the keys walk:
// "5, die 3 of 6, on the table, scores", "2, die 1 of 6, on the table", "5, die 2 of 6, set
// aside".
std::string highlightedDie(const Match& match, int die, int place, int count);

}  // namespace tablespeech
