// crash_writer DIR: from the state it finds in DIR, writes step after step for ever, each step
// a settings commit ("counter" and "text" together) and then a saved game, and reports on
// standard output "S <step>" once the commit has been flushed and "G <step>" once the game
// has been saved. The crash test kills it with SIGKILL at random moments.
//
// crash_writer --games DIR: plays games for ever as the table does (CrashState.h): resumes
// the saved game when there is one to resume, else starts the next; saves at every turn,
// and at the end records the statistics, reports "E <game>" and, once a byte arrives on
// standard input (the end-of-game dialog is up until then), removes the saved game.
#include <unistd.h>

#include <string>
#include <vector>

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

int playGames(const char* dir) {
    gfx::Paths::setWritableDir(dir);
    for (;;) {
        int* played = GameSettings::getStats(false);
        long game = played[0] + 1;
        delete[] played;
        int turn = 0;
        int round, current, seats;
        std::vector<std::vector<int>> scores;
        if (GameSettings::load(round, current, seats, scores)) {
            game = scores[0][0];
            turn = round;
        }
        for (; turn < crashtest::kTurnsPerGame; ++turn) {
            SavedGameData saved = crashtest::turnOf(game, turn);
            if (!GameSettings::save(saved.round, saved.currentPlayer, saved.playersCount,
                                    saved.scores))
                return 1;
        }
        GameSettings::setStats(1, 0, int(game), 0, 0);
        report('E', game);
        char answer;
        if (::read(STDIN_FILENO, &answer, 1) != 1) return 0;
        GameSettings::removeSavedGame();
    }
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--games") {
        gfx::setLogQuiet(true);
        return playGames(argv[2]);
    }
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
