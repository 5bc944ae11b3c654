#include "settings/GameSettings.h"

#include <unistd.h>

#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "rules/FarkleAI.h"

namespace {

gfx::SettingsStore& store() {
    return gfx::SettingsStore::instance();
}

std::string format(const char* fmt, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

// Entries of each option list. Variation 1 holds one text more than can be
// chosen; it is read only when the store holds that index.
const int listLengths[GameSettings::variationCount] = {5, 4, 5, 4, 2, 3};

bool validSeat(int seat) {
    assert(seat >= 0 && seat < 4);
    return seat >= 0 && seat < 4;
}

void addTo(const char* key, int amount) {
    store().setInt(key, store().getInt(key, 0) + amount);
}

}  // namespace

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

int GameSettings::getIndex(int k) {
    assert(k >= 0 && k < variationCount);
    if (k < 0 || k >= variationCount) return 0;
    int index = store().getInt(format("KEY%d", k), defs[k]);
    if (index < 0 || index >= listLengths[k]) return defs[k];
    return index;
}

int GameSettings::getValue(std::string* list, int k) {
    if (!list || k < 0 || k >= variationCount) return 0;
    return std::atoi(list[getIndex(k)].c_str());
}

bool GameSettings::isDoubling() {
    return getIndex(4) == 1;
}

void GameSettings::loadRules() {
    FarkleAI::setRules(getValue(listThreepairScore, 2), getValue(listStraightScore, 3),
                       isDoubling());
    gfx::log("SCORE %d %d %d", FarkleAI::threePairsScore, FarkleAI::straightScore,
             FarkleAI::doubling ? 1 : 0);
}

void GameSettings::nextVariation(int k) {
    if (k < 0 || k >= variationCount) return;
    store().setInt(format("KEY%d", k), (getIndex(k) + 1) % sizes[k]);
    removeSavedGame();
    store().flush();
}

int GameSettings::getPlayersCount() {
    int count = store().getInt("KEY_PLAYRES", 2);
    return (count >= 1 && count <= 4) ? count : 2;
}

void GameSettings::setPlayersCount(int count) {
    store().setInt("KEY_PLAYRES", count);
    store().flush();
}

bool GameSettings::isDevice(int seat) {
    if (!validSeat(seat)) return false;
    return store().getBool(format("KEY_IS_DEVICE_%d", seat), seat == 1);
}

void GameSettings::setIsDevice(int seat, bool device) {
    if (!validSeat(seat)) return;
    store().setBool(format("KEY_IS_DEVICE_%d", seat), device);
    store().flush();
}

std::string GameSettings::getPlayerName(int seat, bool raw) {
    if (!validSeat(seat)) return "";
    std::string key =
        (isDevice(seat) ? format("KEY_PLAYER_DEVICE_%d", seat) : format("KEY_PLAYER_%d", seat));
    std::string name = store().getString(key, "");
    if (raw) return name;
    size_t begin = 0;
    size_t end = name.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(name[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(name[end - 1]))) --end;
    if (begin == end) return format("Player %d", seat + 1);
    return name.substr(begin, end - begin);
}

void GameSettings::setPlayerName(int seat, std::string name) {
    if (!validSeat(seat)) return;
    store().setString(format("KEY_PLAYER_%d", seat), name);
    store().flush();
}

void GameSettings::storeDeviceNames() {
    for (int seat = 0; seat < 4; ++seat)
        store().setString(format("KEY_PLAYER_DEVICE_%d", seat), deviceNames[seat]);
    store().flush();
}

bool GameSettings::isFirstStart() {
    return store().getBool("KEY_FIRST_START", true);
}

void GameSettings::setFirstStart(bool first) {
    store().setBool("KEY_FIRST_START", first);
    store().flush();
}

bool GameSettings::isSoundOn() {
    return store().getBool("KEY_SOUND", true);
}

void GameSettings::setSoundOn(bool on) {
    store().setBool("KEY_SOUND", on);
    store().flush();
}

bool GameSettings::isMusicOn() {
    return store().getBool("KEY_MUSIC", true);
}

void GameSettings::setMusicOn(bool on) {
    store().setBool("KEY_MUSIC", on);
    store().flush();
}

bool GameSettings::isHintsOn() {
    return store().getBool("KEY_HINTS", true);
}

void GameSettings::setHintsOn(bool on) {
    store().setBool("KEY_HINTS", on);
    store().flush();
}

int GameSettings::getSpeed() {
    int speed = store().getInt("KEY_SPEED", 1);
    return (speed >= 0 && speed <= 2) ? speed : 1;
}

int GameSettings::nextSpeed() {
    int speed = (getSpeed() + 1) % 3;
    store().setInt("KEY_SPEED", speed);
    store().flush();
    return speed;
}

void GameSettings::setStats(int humanSeats, int deviceSeats, int humanTotal, int deviceTotal,
                            int winner) {
    addTo("KEY_GAMES_PLAYED_PLAYER", humanSeats);
    addTo("KEY_GAMES_PLAYED_DEVICE", deviceSeats);
    addTo("KEY_TOTAL_SCORE_PLAYER", humanTotal);
    addTo("KEY_TOTAL_SCORE_DEVICE", deviceTotal);
    addTo(isDevice(winner) ? "KEY_WINS_DEVICE" : "KEY_WINS_PLAYER", 1);
    store().flush();
}

int* GameSettings::getStats(bool device) {
    const char* group = device ? "DEVICE" : "PLAYER";
    int* figures = new int[4];
    figures[0] = store().getInt(std::string("KEY_GAMES_PLAYED_") + group, 0);
    figures[1] = store().getInt(std::string("KEY_WINS_") + group, 0);
    figures[2] = store().getInt(std::string("KEY_TOTAL_SCORE_") + group, 0);
    figures[3] = figures[0] != 0 ? figures[2] / figures[0] : 0;
    return figures;
}

void GameSettings::resetStats() {
    for (const char* key : {"KEY_GAMES_PLAYED_PLAYER", "KEY_GAMES_PLAYED_DEVICE", "KEY_WINS_PLAYER",
                            "KEY_WINS_DEVICE", "KEY_TOTAL_SCORE_PLAYER", "KEY_TOTAL_SCORE_DEVICE"})
        store().setInt(key, 0);
    store().flush();
}

const double GameSettings::fairFarkleChance[6] = {2.0 / 3,      4.0 / 9,      60.0 / 216,
                                                  204.0 / 1296, 600.0 / 7776, 1080.0 / 46656};

void GameSettings::recordRoll(int diceRolled, bool farkle) {
    if (diceRolled < 1 || diceRolled > 6) {
        gfx::logAt(gfx::LogLevel::Warning, nullptr, "roll of %d dice not counted", diceRolled);
        return;
    }
    addTo(format("KEY_ROLLS_%d", diceRolled).c_str(), 1);
    if (farkle) addTo(format("KEY_ROLL_FARKLES_%d", diceRolled).c_str(), 1);
}

std::array<GameSettings::RollCount, 6> GameSettings::getRollCounts() {
    std::array<RollCount, 6> counts;
    for (int n = 1; n <= 6; ++n) {
        counts[n - 1].rolls = store().getInt(format("KEY_ROLLS_%d", n), 0);
        counts[n - 1].farkles = store().getInt(format("KEY_ROLL_FARKLES_%d", n), 0);
    }
    return counts;
}

void GameSettings::resetRollCounts() {
    for (int n = 1; n <= 6; ++n) {
        store().setInt(format("KEY_ROLLS_%d", n), 0);
        store().setInt(format("KEY_ROLL_FARKLES_%d", n), 0);
    }
    store().flush();
}

std::string getSavedGamePath() {
    return gfx::Paths::writableDir() + "game.txt";
}

bool GameSettings::haveSavedGame() {
    std::ifstream in(getSavedGamePath());
    return in.is_open();
}

void GameSettings::removeSavedGame() {
    ::unlink(getSavedGamePath().c_str());
}

void GameSettings::save(int round, int currentPlayer, int playersCount,
                        std::vector<std::vector<int>> scores) {
    std::string text = std::to_string(round) + " " + std::to_string(currentPlayer) + " " +
                       std::to_string(playersCount) + "\n";
    for (const std::vector<int>& line : scores) {
        for (int entry : line) text += std::to_string(entry) + " ";
        text += "\n";
    }
    gfx::Paths::writeFileAtomically(getSavedGamePath(), text);
    store().flush();
}

bool GameSettings::load(int& round, int& currentPlayer, int& playersCount,
                        std::vector<std::vector<int>>& scores) {
    std::ifstream in(getSavedGamePath());
    if (!in.is_open()) return false;
    int r = 0, current = 0, count = 0;
    bool ok = static_cast<bool>(in >> r >> current >> count);
    ok = ok && r >= 0 && count >= 1 && count <= 4 && current >= 0 && current < count;
    std::vector<std::vector<int>> rounds;
    // Lines are read one by one so a huge round number in a short file costs nothing.
    for (int i = 0; ok && i <= r; ++i) {
        std::vector<int> line(4);
        for (int& entry : line) ok = ok && static_cast<bool>(in >> entry);
        if (ok) rounds.push_back(line);
    }
    if (!ok) {
        gfx::log("GameSettings: saved game %s is damaged, not resumed", getSavedGamePath().c_str());
        return false;
    }
    round = r;
    currentPlayer = current;
    playersCount = count;
    scores = std::move(rounds);
    return true;
}

std::string toString(int value) {
    return format(" %d ", value);
}
