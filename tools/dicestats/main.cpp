// farkle-dice-stats: the fair-dice record of a data directory (the rolls and farkles of every
// game played there, by dice rolled, beside the chance of fair dice), for `farkle-cli
// dice-stats`. It reads the settings store, which farkle-cli does not link.
// It only reads: a store is never created, set aside or changed.
// Exit status: 0 printed, 1 a store that cannot be read or output that cannot be written, 2 bad
// options or a data directory that does not exist.
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolArgs.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "settings/GameSettings.h"

namespace {

const char kPrefix[] = "farkle-cli dice-stats";

const char kUsage[] =
    "usage: farkle-cli dice-stats [--data-dir DIR] [--json]\n"
    "\n"
    "The farkle rate of every roll recorded by the game, by the number of dice rolled, beside\n"
    "the exact chance for fair dice.\n"
    "  --data-dir DIR   the game's data directory (default: $FARKLE_HOME, else\n"
    "                   $XDG_DATA_HOME/farkle/ or ~/.local/share/farkle/)\n"
    "  --json           one JSON object: {\"dice\":[{\"dice\":1,\"rolls\":R,\"farkles\":F,\n"
    "                   \"rate\":F/R or null,\"fair\":P},...]}\n";

int fail(const std::string& message) {
    return usageError(kPrefix, message);
}

// Everything printed must reach its reader: a full disk or a closed standard output is status 1
// with a message, never a silent success.
int finish(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        int err = errno;
        std::fprintf(stderr, "%s: cannot write the output: %s\n", kPrefix,
                     std::strerror(err ? err : EIO));
        return 1;
    }
    return status;
}

void printJson(const std::array<GameSettings::RollCount, 6>& counts) {
    std::printf("{\"dice\":[");
    for (int n = 1; n <= 6; ++n) {
        const GameSettings::RollCount& c = counts[n - 1];
        std::printf("%s{\"dice\":%d,\"rolls\":%d,\"farkles\":%d,\"rate\":", n > 1 ? "," : "", n,
                    c.rolls, c.farkles);
        if (c.rolls > 0)
            std::printf("%.6f", c.farkleRate());
        else
            std::printf("null");
        std::printf(",\"fair\":%.6f}", GameSettings::fairFarkleChance[n - 1]);
    }
    std::printf("]}\n");
}

void printTable(const std::array<GameSettings::RollCount, 6>& counts) {
    std::printf("dice    rolls  farkles    rate    fair\n");
    for (int n = 1; n <= 6; ++n) {
        const GameSettings::RollCount& c = counts[n - 1];
        char rate[16] = "      -";
        if (c.rolls > 0) std::snprintf(rate, sizeof rate, "%6.2f%%", 100 * c.farkleRate());
        std::printf("%4d %8d %8d %s %6.2f%%\n", n, c.rolls, c.farkles, rate,
                    100 * GameSettings::fairFarkleChance[n - 1]);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ignoreBrokenPipes();
    std::string dataDir;
    bool json = false;
    const std::vector<std::string> words(argv + 1, argv + argc);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--help" || words[i] == "-h") {
            std::fputs(kUsage, stdout);
            return finish(0);
        }
        if (words[i] == "--json") {
            json = true;
        } else if (words[i] == "--data-dir") {
            if (i + 1 >= words.size() || words[i + 1].empty()) return fail("--data-dir needs DIR");
            dataDir = words[++i];
        } else {
            return fail("unknown option '" + words[i] + "'");
        }
    }
    // The store's own complaints make the one "cannot read" line below; a stored figure the
    // game refuses (and reads as none) is said as a warning of the report's.
    gfx::setLogQuiet(true);
    gfx::setLogSink([](const gfx::LogLine& line) {
        static const std::string from = "GameSettings: ";
        if (line.level >= gfx::LogLevel::Warning && line.text.rfind(from, 0) == 0)
            std::fprintf(stderr, "%s: warning: %s\n", kPrefix, line.text.c_str() + from.size());
    });
    std::array<GameSettings::RollCount, 6> counts{};
    if (!dataDir.empty()) {
        std::error_code error;
        if (!std::filesystem::is_directory(dataDir, error))
            return fail("no data directory " + dataDir);
        gfx::Paths::setWritableDir(dataDir);
    } else {
        gfx::Paths::configure("farkle", "FARKLE_HOME");
    }
    // A directory where no game has stored anything yet holds no rolls. Anything else at the
    // store's path must read as a store, or the report says why it cannot be made.
    const std::string db = gfx::Paths::writableDir() + "settings.db";
    struct stat st;
    if (lstat(db.c_str(), &st) == 0) {
        gfx::SettingsStore& store = gfx::SettingsStore::instance();
        store.setReadOnly();
        std::string why;
        if (store.canRead(&why)) counts = GameSettings::getRollCounts();
        if (why.empty() && !store.canRead(&why)) why = db + ": damaged";
        store.close();
        if (!why.empty()) {
            std::fprintf(stderr, "%s: cannot read %s\n", kPrefix, why.c_str());
            return 1;
        }
    }
    if (json)
        printJson(counts);
    else
        printTable(counts);
    return finish(0);
}
