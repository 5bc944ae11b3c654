#include "Tournament.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "ClockStepper.h"
#include "GameDice.h"
#include "gfx/Director.h"
#include "gfx/Paths.h"
#include "gfx/Ref.h"
#include "gfx/Scene.h"
#include "gfx/SettingsStore.h"
#include "gfx/Texture.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"
#include "table/GameObserver.h"
#include "table/GameScene.h"

namespace {

namespace fs = std::filesystem;

// A turn that has not ended after this many timed steps never will (a real turn takes a few
// dozen); a game whose turns all end always finishes.
constexpr long kFramesPerTurn = 20000;
// Engine objects a finished game may leave alive beyond the first one's (banners still
// fading and the like); a leak grows without bound.
constexpr long kLiveObjectSlack = 200;

// Passes the table's reports on to statistics it does not own. `over` is raised here but lowered
// only by the game loop, which must do so before each game.
class StatsObserver : public GameObserver {
  public:
    explicit StatsObserver(TournamentStats* stats) : stats_(stats) {}
    void onRollJudged(int seat, int diceRolled, bool farkle) override {
        stats_->rollJudged(diceRolled, farkle);
    }
    void onTurnRecorded(int seat, int round, int result) override { stats_->turnRecorded(result); }
    void onGameOver(int winner, int winnerTotal, int rounds) override {
        stats_->gameOver(winner, rounds);
        over = true;
    }
    bool over = false;

  private:
    TournamentStats* stats_;
};

// A new directory for the tournament's own settings store: in memory (/dev/shm) where there is
// one, since the table writes its saved game at every change of turn.
std::string makeTempDir() {
    const char* tmp = std::getenv("TMPDIR");
    for (const char* base : {"/dev/shm", tmp, "/tmp"}) {
        // TMPDIR may be unset, which gives null, or empty; either way the next base is tried.
        if (!base || !*base || !fs::is_directory(base)) continue;
        std::string pattern = std::string(base) + "/farkle-simulate-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern then holds the real name.
        if (mkdtemp(pattern.data())) return pattern + "/";
    }
    return {};
}

}  // namespace

void storeTournamentRules(const SimulateOptions& o) {
    GameSettings::setPlayersCount(o.seats);
    for (int seat = 0; seat < o.seats; ++seat) GameSettings::setIsDevice(seat, true);
    GameSettings::storeDeviceNames();
    const std::vector<int> wanted = o.variationIndexes();
    for (int k = 0; k < GameSettings::variationCount; ++k) GameSettings::setVariation(k, wanted[k]);
}

namespace {

// A new table running alone in a new scene, its faces from `dice`; null when it cannot be built.
GameScene* newTable(StatsObserver* observer, GameDice* dice) {
    gfx::Scene* scene = gfx::Scene::create();
    GameScene* table = GameScene::create(false, [dice] { return dice->face(); });
    if (!scene || !table) return nullptr;
    scene->addChild(table);
    gfx::Director& director = gfx::Director::instance();
    if (director.runningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    table->setObserver(observer);
    return table;
}

std::string where(const GameScene* table) {
    return "round " + std::to_string(table->getRound() + 1) + ", seat " +
           std::to_string(table->getCurrentPlayer() + 1);
}

}  // namespace

bool runTournament(const SimulateOptions& o, TournamentStats* stats, TournamentResult* result,
                   std::string* error) {
    const std::string dir = makeTempDir();
    if (dir.empty()) {
        *error = "cannot create a temporary directory for the settings store";
        return false;
    }
    gfx::Paths::setWritableDir(dir);
    storeTournamentRules(o);
    SoundPlayer::enabled = false;
    result->seed = o.seedGiven ? o.seed : long(std::time(nullptr));
    // Spots and tilts from the one sequence; each game's faces from its own seed, as on the
    // game model.
    srand48(result->seed);
    GameDice dice(result->seed, 1);

    const long liveAtStart = gfx::Ref::liveCount();
    gfx::Director& director = gfx::Director::instance();
    director.setDesignResolution(1024, 600);
    director.setFrameSize(1024, 600);

    StatsObserver observer(stats);
    GameScene* table = newTable(&observer, &dice);
    bool ok = table != nullptr;
    if (!ok) *error = "cannot build the play table (is the game's content there?)";

    long liveAfterFirst = -1;
    const auto start = std::chrono::steady_clock::now();
    for (long game = 1; ok && game <= o.games; ++game) {
        observer.over = false;
        long turnsSeen = stats->turns(), framesInTurn = 0;
        const StepOutcome outcome = stepUntil(
            [&] {
                if (stats->turns() != turnsSeen) {
                    turnsSeen = stats->turns();
                    framesInTurn = 0;
                }
                return observer.over || ++framesInTurn > kFramesPerTurn;
            },
            std::numeric_limits<long>::max());
        dice = GameDice(result->seed, game + 1);
        if (outcome == StepOutcome::Done && observer.over) {
            table->restart();
        } else {
            result->problems.push_back(
                "game " + std::to_string(game) + " stuck in " + where(table) +
                (outcome == StepOutcome::NothingPending ? ": nothing left to happen"
                                                        : ": the turn does not end"));
            table = newTable(&observer, &dice);
            ok = table != nullptr;
        }
        gfx::AutoreleasePool::instance().drain();
        const long live = gfx::Ref::liveCount();
        if (liveAfterFirst < 0) liveAfterFirst = live;
        if (live > liveAfterFirst + kLiveObjectSlack) {
            result->problems.push_back("game " + std::to_string(game) + " left " +
                                       std::to_string(live - liveAfterFirst) +
                                       " more engine objects alive than the first");
            liveAfterFirst = live;  // report each further growth once
        }
    }
    stats->setSeconds(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

    director.reset();
    gfx::TextureCache::instance().shutdown();
    gfx::TextureCache::instance().clear();
    gfx::AutoreleasePool::instance().drain();
    gfx::SettingsStore::instance().close();
    if (gfx::Ref::liveCount() != liveAtStart)
        result->problems.push_back(std::to_string(gfx::Ref::liveCount() - liveAtStart) +
                                   " engine objects still alive after the tournament");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok;
}
