// The scoring variations' option lists and the computer names: plain data, kept apart from the
// settings store so that tools which only check a rule value against its options (farkle-cli's
// tournaments) link no store.
#include <cassert>

#include "settings/GameSettings.h"

std::string GameSettings::listPlayTo[] = {"1000", "3000", "5000", "10000", "20000"};
std::string GameSettings::listMinBankScore[] = {"0", "100", "300", "500"};
std::string GameSettings::listThreepairScore[] = {"500", "600", "750", "1000", "1500"};
std::string GameSettings::listStraightScore[] = {"1000", "1200", "1500", "2500"};
std::string GameSettings::list46Kind[] = {"Adding", "Doubling"};
std::string GameSettings::listThreeFarklesPenalty[] = {"0", "500", "1000"};
int GameSettings::sizes[GameSettings::variationCount] = {5, 3, 5, 4, 2, 3};
int GameSettings::defs[GameSettings::variationCount] = {3, 0, 2, 2, 0, 1};
const char* GameSettings::deviceNames[4] = {"Megabot", "Superbot", "Dreambot", "Spiderbot"};

std::string* GameSettings::listOf(int k) {
    static std::string* lists[variationCount] = {listPlayTo,         listMinBankScore,
                                                 listThreepairScore, listStraightScore,
                                                 list46Kind,         listThreeFarklesPenalty};
    assert(k >= 0 && k < variationCount);
    return (k >= 0 && k < variationCount) ? lists[k] : nullptr;
}
