#pragma once
// Contents of "game.txt" that must never be taken for a saved game: the settings code refuses to
// load them and the table starts a new game in their place.

namespace test {

inline constexpr const char* kDamagedSavedGames[] = {
    "",                                               // empty
    "1 0 2\n10 20 30 40 \n",                          // a round line missing
    "1 1 3\n300 -1 500 0 \n",                         // a round line short, three seats
    "0 2 2\n0 0 0 0 \n",                              // seat beyond the count
    "0 3 3\n0 0 0 0 \n",                              // seat beyond the count, three seats
    "0 0 5\n0 0 0 0 \n",                              // too many seats
    "-1 0 2\n",                                       // negative round
    "2147483647 0 2\n1 2 3 4 \n",                     // absurd round count
    "0 0 2\n1 2 x 4 \n",                              // not a number
    "0 0 2\n0 0 x 0 \n",                              // not a number, among zeros
    "1 0 2\n2000000000 0 0 0 \n2000000000 0 0 0 \n",  // a total past int
};

}  // namespace test
