// crash_writer DIR: from the state it finds in DIR, writes step after step for ever, each step
// a settings commit ("counter" and "text" together) and then a saved game, and reports on
// standard output "S <step>" once the commit has been flushed and "G <step>" once the game
// has been saved. The crash test kills it with SIGKILL at random moments.
#include <unistd.h>

#include <string>

#include "CrashState.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/SettingsStore.h"
#include "settings/GameSettings.h"

namespace {

void report(char what, long step) {
    std::string line = std::string(1, what) + " " + std::to_string(step) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) _exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    gfx::setLogQuiet(true);
    gfx::Paths::setWritableDir(argv[1]);
    gfx::SettingsStore& store = gfx::SettingsStore::instance();
    for (long step = store.getInt("counter", 0) + 1;; ++step) {
        store.setInt("counter", int(step));
        store.setString("text", crashtest::textFor(step));
        if (!store.flush()) return 1;
        report('S', step);
        SavedGameData game = crashtest::gameFor(step);
        if (!GameSettings::save(game.round, game.currentPlayer, game.playersCount, game.scores))
            return 1;
        report('G', step);
    }
}
