#pragma once
// The rules as the help panel prints them under the points table, paragraph by paragraph: the
// one text both the printed rules and the spoken ones are made from.

struct RulesParagraph {
    const char* title;
    const char* body;
};

inline constexpr RulesParagraph kRulesParagraphs[] = {
    {"Aim",
     "Be the first to reach the goal score. When someone gets there, every other "
     "player has one last chance turn, and the highest total wins. A tie goes to "
     "the tied player who comes first in the turn order."},
    {"Your turn",
     "Roll all six dice. Touch the scoring dice you want to keep; they move "
     "to your row. Then roll the rest again to add more, or press Bank It! "
     "to add the turn's points to your total."},
    {"Scoring",
     "Each 1 and each 5 scores on its own. Three or more of a kind, a "
     "straight and three pairs score as in the table above."},
    {"Farkle",
     "A roll with no scoring dice is a farkle: the turn ends and its points "
     "are lost. Three farkles in a row can also cost a penalty."},
    {"Hot dice",
     "When all six dice have scored, you may roll all six again and keep "
     "building the same turn."},
    {"Winbot",
     "In a game of two, a computer seat can be Winbot, which plays for the best chance "
     "to win, and the coach then names the choice that wins most often. Both read a "
     "table of every position of the game. With three or four players that table "
     "would be far too large to work out, so Winbot is not offered and the coach "
     "goes by the points a turn can be expected to make."},
    {"Good to know",
     "Only dice from the same roll combine. A minimum score to bank, the "
     "goal and several scores can be changed under Scoring Variations."},
};

// The heading over the points table.
inline constexpr const char* kRulesTableTitle = "Points for dice set aside in one roll";
