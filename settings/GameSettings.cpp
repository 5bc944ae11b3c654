#include "settings/GameSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "gfx/StorageHealth.h"
#include "gfx/Utf8.h"
#include "settings/SavedGameFormat.h"
#include "settings/SoundPlayer.h"

namespace {

gfx::SettingsStore& store() {
    return gfx::SettingsStore::instance();
}

// The result is cut at 63 characters, which the short keys and labels built here stay well below.
std::string format(const char* fmt, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

// Entries of each option list. Variation 1 holds one text more than can be
// chosen; it is read only when the store holds that index.
const int listLengths[GameSettings::variationCount] = {5, 4, 5, 4, 2, 3};

// The assert stops a debug build; with asserts compiled out, the returned false lets callers back
// out before a key is built for a seat that does not exist.
bool validSeat(int seat) {
    assert(seat >= 0 && seat < 4);
    return seat >= 0 && seat < 4;
}

// Added by the store inside its transaction, so that two copies of the game on one data
// directory add up; lifetime figures stop at the ends of int instead of wrapping.
void addTo(const char* key, int amount) {
    store().add(key, amount);
}

// Writes one switch and flushes it to disk at once.
void storeFlag(const char* key, bool on) {
    store().setBool(key, on);
    store().flush();
}

// A stored value outside what the game itself writes (the store edited, damaged, or written by
// another program) reads as its default; each key is warned about once per run.
void refuseStored(const std::string& key, const char* what) {
    static std::set<std::string> warned;
    if (warned.insert(key).second)
        gfx::warn("GameSettings: stored %s is %s; the default is used", key.c_str(), what);
}

bool isBlank(unsigned char c) {
    return std::isspace(c) != 0;
}

// Why a stored name is not one the new-game dialog could have stored, or null when it is: its
// blanks trimmed, at most maxNameLength characters of valid UTF-8 with no control character.
const char* badName(const std::string& raw) {
    if (raw.size() > GameSettings::maxNameBytes) return "too long";
    if (!gfx::utf8::isValid(raw)) return "not valid UTF-8";
    size_t begin = 0, end = raw.size();
    while (begin < end && isBlank(raw[begin])) ++begin;
    while (end > begin && isBlank(raw[end - 1])) --end;
    const std::string shown = raw.substr(begin, end - begin);
    if (gfx::utf8::length(shown) > size_t(GameSettings::maxNameLength)) return "too long";
    for (char32_t c : gfx::utf8::decode(shown))
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) return "holding a control character";
    return nullptr;
}

// Set when the saved game on disk is older than the game in play and could not be removed
// (a read-only directory): it must not be resumed in this run.
bool savedGameStale = false;

// The statistics of a finished game and the saved game they counted are one step: the stamp
// of "game.txt" is stored in the same commit as the figures, and a saved game bearing that
// stamp is never resumed (a kill before the file was removed would count the game twice).
const char* const kCountedGameKey = "KEY_COUNTED_GAME";

// The saved game's text and its stamp (the bytes' hash with the file's inode, modification
// time and size: every save makes a new file, so a later game with the same scores differs),
// when it is a regular file no larger than any game could write. It is opened without
// blocking, so that a FIFO in its place is refused instead of waited on. `opened` tells a file
// that could not be opened (none, most often) from one that is not a saved game.
bool readSavedGameFile(std::string* text, std::string* stamp, bool* opened = nullptr) {
    int fd = ::open(getSavedGamePath().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (opened) *opened = fd >= 0;
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<unsigned long long>(st.st_size) <= maxSavedGameBytes;
    if (ok) {
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0 && text->size() <= maxSavedGameBytes)
            text->append(buf, static_cast<size_t>(n));
        ok = n == 0;
    }
    ::close(fd);
    if (!ok) return false;
    unsigned long long hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : *text) hash = (hash ^ c) * 1099511628211ull;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%016llx-%llu-%lld.%09ld-%lld", hash,
                  static_cast<unsigned long long>(st.st_ino),
                  static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec),
                  static_cast<long long>(st.st_size));
    *stamp = buf;
    return true;
}

// The file this copy of the game last wrote or resumed, by path and stamp: another copy on the
// same directory shares the one slot, and what it wrote there is never taken for this copy's.
struct OwnSavedGame {
    std::string path, stamp;
};
OwnSavedGame ownSavedGame;

// The stamp of the saved game on disk when it is one load() would take (not counted), else "".
std::string liveSavedGameStamp() {
    std::string text, stamp;
    SavedGameData game;
    if (!readSavedGameFile(&text, &stamp) || stamp == store().getString(kCountedGameKey, "") ||
        !parseSavedGame(text, &game))
        return "";
    return stamp;
}

bool isOwnSavedGame(const std::string& stamp) {
    return !stamp.empty() && ownSavedGame.path == getSavedGamePath() && ownSavedGame.stamp == stamp;
}

// Told once through takeStorageWarning.
std::string savedGameNotice;
bool savedGameNoticeGiven = false;

bool readSavedGame(SavedGameData* game, std::string* stampOut = nullptr) {
    std::string path = getSavedGamePath();
    std::string text, stamp;
    bool opened = false;
    bool ok = readSavedGameFile(&text, &stamp, &opened);
    if (!opened) return false;
    if (ok && stamp == store().getString(kCountedGameKey, "")) {
        gfx::log("GameSettings: saved game %s was already counted as finished; removed",
                 path.c_str());
        ::unlink(path.c_str());
        return false;
    }
    if (ok) ok = parseSavedGame(text, game);
    if (!ok) gfx::warn("GameSettings: saved game %s is damaged, not resumed", path.c_str());
    if (ok && stampOut) *stampOut = stamp;
    return ok;
}

}  // namespace

int GameSettings::getIndex(int k) {
    assert(k >= 0 && k < variationCount);
    if (k < 0 || k >= variationCount) return 0;
    int index = store().getInt(format("KEY%d", k), defs[k]);
    // The limit is the full list length, not sizes[k], so a stored index 3 for variation 1 is kept
    // and reads as "500".
    if (index < 0 || index >= listLengths[k]) return defs[k];
    return index;
}

// The list must be the one belonging to k, because the index is looked up and range-checked by k
// alone. A text without leading digits, such as "Adding", yields 0.
int GameSettings::getValue(std::string* list, int k) {
    if (!list || k < 0 || k >= variationCount) return 0;
    return std::atoi(list[getIndex(k)].c_str());
}

bool GameSettings::isDoubling() {
    // Variation 4 holds words, so its index is compared instead of a parsed value.
    return getIndex(4) == 1;
}

GameSettings::Variations GameSettings::getVariations() {
    Variations v;
    v.goal = getValue(listOf(0), 0);
    v.minBankScore = getValue(listOf(1), 1);
    v.threePairsScore = getValue(listOf(2), 2);
    v.straightScore = getValue(listOf(3), 3);
    v.doubling = isDoubling();
    v.threeFarklesPenalty = getValue(listOf(5), 5);
    return v;
}

void GameSettings::nextVariation(int k) {
    if (k < 0 || k >= variationCount) return;
    setVariation(k, (getIndex(k) + 1) % sizes[k]);
}

void GameSettings::setVariation(int k, int index) {
    if (k < 0 || k >= variationCount || index < 0 || index >= sizes[k]) return;
    store().setInt(format("KEY%d", k), index);
    removeSavedGame();
    store().flush();
}

int GameSettings::getPlayersCount() {
    // The key's spelling is part of the stored data; changing it would leave counts already saved
    // unread. The setter stores any number, so the range of 1 to 4 is enforced here.
    int count = store().getInt("KEY_PLAYRES", 2);
    return (count >= 1 && count <= 4) ? count : 2;
}

void GameSettings::setPlayersCount(int count) {
    store().setInt("KEY_PLAYRES", count);
    store().flush();
}

bool GameSettings::isDevice(int seat) {
    if (!validSeat(seat)) return false;
    // Without a stored choice, seat 1 is a computer and the other seats are human.
    return store().getBool(format("KEY_IS_DEVICE_%d", seat), seat == 1);
}

void GameSettings::setIsDevice(int seat, bool device) {
    if (!validSeat(seat)) return;
    store().setBool(format("KEY_IS_DEVICE_%d", seat), device);
    store().flush();
}

bool GameSettings::playsToWin(int seat) {
    if (!validSeat(seat)) return false;
    return isDevice(seat) && getPlayersCount() == 2 &&
           store().getBool(format("KEY_PLAYS_TO_WIN_%d", seat), false);
}

void GameSettings::setPlaysToWin(int seat, bool toWin) {
    if (!validSeat(seat)) return;
    store().setBool(format("KEY_PLAYS_TO_WIN_%d", seat), toWin);
    store().flush();
}

std::string GameSettings::getPlayerName(int seat, bool raw) {
    if (!validSeat(seat)) return "";
    if (playsToWin(seat)) return winbotName;
    std::string key =
        (isDevice(seat) ? format("KEY_PLAYER_DEVICE_%d", seat) : format("KEY_PLAYER_%d", seat));
    std::string name = store().getString(key, "");
    if (const char* why = badName(name)) {
        refuseStored(key, why);
        name.clear();
    }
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
    // Writes the human name even while the seat is a computer; it shows once the seat is human
    // again.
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
    storeFlag("KEY_FIRST_START", first);
}

bool GameSettings::isSoundOn() {
    return store().getBool("KEY_SOUND", true);
}

void GameSettings::setSoundOn(bool on) {
    storeFlag("KEY_SOUND", on);
    SoundPlayer::enabled = on;
}

bool GameSettings::isMusicOn() {
    return store().getBool("KEY_MUSIC", true);
}

void GameSettings::setMusicOn(bool on) {
    storeFlag("KEY_MUSIC", on);
}

bool GameSettings::isHintsOn() {
    return store().getBool("KEY_HINTS", true);
}

void GameSettings::setHintsOn(bool on) {
    storeFlag("KEY_HINTS", on);
}

bool GameSettings::isCoachOn() {
    return store().getBool("KEY_COACH", false);
}

void GameSettings::setCoachOn(bool on) {
    storeFlag("KEY_COACH", on);
}

bool GameSettings::isSpeechOn() {
    return store().getBool("KEY_SPEECH", false);
}

void GameSettings::setSpeechOn(bool on) {
    storeFlag("KEY_SPEECH", on);
}

int GameSettings::getSpeed() {
    int speed = store().getInt("KEY_SPEED", 1);
    // Any stored value outside 0 to 2 reads as 1, so nextSpeed always steps from a valid speed.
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
    // Only this copy's own game is marked: another copy's, saved since, plays on.
    std::string text, stamp;
    if (readSavedGameFile(&text, &stamp) && isOwnSavedGame(stamp))
        store().setString(kCountedGameKey, stamp);
    store().flush();
}

// A group's figures are taken together or not at all: games and wins non-negative, no more wins
// than games, and a total that games of that many seats can reach (between minus the largest
// penalty a seat can lose a round and the highest total a saved game holds, per seat-game).
int* GameSettings::getStats(bool device) {
    const std::string group = device ? "DEVICE" : "PLAYER";
    const std::string gamesKey = "KEY_GAMES_PLAYED_" + group, winsKey = "KEY_WINS_" + group,
                      totalKey = "KEY_TOTAL_SCORE_" + group;
    int* figures = new int[4]{0, 0, 0, 0};
    const long long games = store().getInt(gamesKey, 0);
    const long long wins = store().getInt(winsKey, 0);
    const long long total = store().getInt(totalKey, 0);
    const char* why = nullptr;
    if (games < 0 || wins < 0)
        why = "negative";
    else if (wins > games)
        why = "more wins than games";
    else if (total < -games * maxSavedRounds * maxSavedPenalty || total > games * maxSavedTotal)
        why = "a total no games could reach";
    if (why) {
        refuseStored("KEY_*_" + group, why);
        return figures;
    }
    figures[0] = int(games);
    figures[1] = int(wins);
    figures[2] = int(total);
    figures[3] = games != 0 ? int(total / games) : 0;
    return figures;
}

void GameSettings::resetStats() {
    // These are the keys setStats adds to; the roll counts have their own reset.
    for (const char* key : {"KEY_GAMES_PLAYED_PLAYER", "KEY_GAMES_PLAYED_DEVICE", "KEY_WINS_PLAYER",
                            "KEY_WINS_DEVICE", "KEY_TOTAL_SCORE_PLAYER", "KEY_TOTAL_SCORE_DEVICE"})
        store().setInt(key, 0);
    store().flush();
}

const char* GameSettings::storageWarningText =
    "Your settings and game cannot be saved right now. Play goes on.";

void GameSettings::flush() {
    store().flush();
}

void GameSettings::retryDeferredWrites() {
    store().retryDeferred();
}

std::string GameSettings::takeStorageWarning() {
    if (gfx::StorageHealth::takeWarning()) return storageWarningText;
    std::string notice;
    notice.swap(savedGameNotice);
    return notice;
}

const char* GameSettings::replacedGameText =
    "Another copy of the game saved its game here. This game now takes its place.";

// Entry n - 1 belongs to n dice. With three dice, 4 * 4 * 4 = 64 rolls lack 1s and 5s, and the 4
// triples among them score, leaving 60 of 216. For six dice, rolls of three pairs are also left
// out.
const double GameSettings::fairFarkleChance[6] = {2.0 / 3,      4.0 / 9,      60.0 / 216,
                                                  204.0 / 1296, 600.0 / 7776, 1080.0 / 46656};

void GameSettings::recordRoll(int diceRolled, bool farkle) {
    if (diceRolled < 1 || diceRolled > 6) {
        gfx::logAt(gfx::LogLevel::Warning, nullptr, "roll of %d dice not counted", diceRolled);
        return;
    }
    // The farkle count is a subset of the rolls, so both use the same dice number. Neither is
    // flushed here; save does that at the change of turn.
    addTo(format("KEY_ROLLS_%d", diceRolled).c_str(), 1);
    if (farkle) addTo(format("KEY_ROLL_FARKLES_%d", diceRolled).c_str(), 1);
}

std::array<GameSettings::RollCount, 6> GameSettings::getRollCounts() {
    std::array<RollCount, 6> counts;
    for (int n = 1; n <= 6; ++n) {
        const std::string rollsKey = format("KEY_ROLLS_%d", n);
        RollCount c;
        c.rolls = store().getInt(rollsKey, 0);
        c.farkles = store().getInt(format("KEY_ROLL_FARKLES_%d", n), 0);
        // No more farkles than rolls, neither negative; else both read as none.
        if (c.rolls < 0 || c.farkles < 0 || c.farkles > c.rolls) {
            refuseStored(rollsKey, "inconsistent with its farkles");
            c = RollCount();
        }
        counts[n - 1] = c;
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
    // Joined without a separator, so the directory has to end in one.
    return gfx::Paths::writableDir() + "game.txt";
}

bool GameSettings::haveSavedGame() {
    SavedGameData game;
    // The file is read and parsed in full, so a damaged game counts as none.
    return !savedGameStale && readSavedGame(&game);
}

void GameSettings::removeSavedGame() {
    std::string path = getSavedGamePath();
    ownSavedGame = OwnSavedGame();
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        savedGameStale = false;
        return;
    }
    gfx::warn("GameSettings: cannot remove %s: %s", path.c_str(), std::strerror(errno));
    savedGameStale = true;
}

void GameSettings::removeFinishedGame() {
    const std::string stamp = liveSavedGameStamp();
    if (stamp.empty() || isOwnSavedGame(stamp)) {
        removeSavedGame();
        return;
    }
    gfx::log("GameSettings: %s holds another copy's game since this one's last turn; kept",
             getSavedGamePath().c_str());
    ownSavedGame = OwnSavedGame();
}

// When the file cannot be written, the older turn it holds is removed (or, failing that,
// ignored for the rest of the run): resuming it would replay turns already played. The next
// change of turn writes the whole game again.
bool GameSettings::save(int round, int currentPlayer, int playersCount,
                        std::vector<std::vector<int>> scores, const SavedTurn& turn) {
    SavedGameData game;
    game.turn = turn;
    game.round = round;
    game.currentPlayer = currentPlayer;
    game.playersCount = playersCount;
    game.scores = std::move(scores);
    std::string path = getSavedGamePath();
    // The one rule of the format on the writing side too: a game it would refuse is not written
    // (and the older turn on disk goes, as when a write fails).
    const std::string text = formatSavedGame(game);
    SavedGameData check;
    if (!parseSavedGame(text, &check)) {
        gfx::warn("GameSettings: the game (round %d) is past what %s can hold; not saved",
                  round + 1, path.c_str());
        removeSavedGame();
        return false;
    }
    // A game another copy saved since this copy's last turn is replaced (the newer turn wins
    // the one slot), and the player is told once.
    if (!ownSavedGame.stamp.empty() && ownSavedGame.path == path) {
        const std::string stamp = liveSavedGameStamp();
        if (!stamp.empty() && !isOwnSavedGame(stamp)) {
            gfx::warn("GameSettings: %s held another copy's game; replaced by this one",
                      path.c_str());
            if (!savedGameNoticeGiven) savedGameNotice = replacedGameText;
            savedGameNoticeGiven = true;
        }
    }
    // A new game: the finished one's mark goes first, so that its file can never pass for it.
    if (!store().getString(kCountedGameKey, "").empty()) {
        store().remove(kCountedGameKey);
        store().flush();
    }
    bool written = gfx::Paths::writeFileAtomically(path, text);
    gfx::StorageHealth::reportWrite(path, written);
    store().flush();  // the turn's roll counts
    if (written) {
        savedGameStale = false;
        std::string read, stamp;
        ownSavedGame = OwnSavedGame();
        if (readSavedGameFile(&read, &stamp)) ownSavedGame = {path, stamp};
        return true;
    }
    gfx::warn("GameSettings: the game could not be saved in %s", path.c_str());
    removeSavedGame();
    if (!savedGameStale) savedGameStale = ::access(path.c_str(), F_OK) == 0;
    return false;
}

bool GameSettings::load(int& round, int& currentPlayer, int& playersCount,
                        std::vector<std::vector<int>>& scores, SavedTurn* turn) {
    SavedGameData game;
    std::string stamp;
    if (savedGameStale || !readSavedGame(&game, &stamp)) return false;
    ownSavedGame = {getSavedGamePath(), stamp};
    if (turn) *turn = game.turn;
    round = game.round;
    currentPlayer = game.currentPlayer;
    playersCount = game.playersCount;
    scores = std::move(game.scores);
    return true;
}

std::string toString(int value) {
    // The number gets a space on each side: 5 becomes " 5 ".
    return format(" %d ", value);
}
