/*
 * Drives the real play table through simulated taps and clock steps, with the game's own dialogs
 * and menu scene recorded on their way to the tests. A test stores seats and rules with configure,
 * queues faces if it wants them, and then calls open, which sets the table pointer that nearly all
 * the other helpers read. Queued faces form one first-in, first-out list shared by all rolls, so
 * any left over from one roll go to the next. Turn helpers are built from the smaller ones: roll,
 * hold by face, bank, with clock steps between them to let the table act.
 */
#include "TableFixture.h"

#include <cstdlib>
#include <filesystem>

#include "framework/NotificationManager.h"
#include "framework/PlayServices.h"
#include "frontend/GameFrontEnd.h"
#include "gfx/AudioPlayer.h"
#include "gfx/BMFont.h"
#include "gfx/BitmapFontLabel.h"
#include "gfx/Director.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "gfx/PushButton.h"
#include "gfx/Scene.h"
#include "gfx/SettingsStore.h"
#include "gfx/Sprite.h"
#include "gfx/TextNode.h"
#include "settings/GameSettings.h"
#include "settings/SoundPlayer.h"
#include "table/Cube.h"
#include "table/Random.h"

using namespace gfx;

namespace table_test {

bv::BVBaseDialog* RecordingFrontEnd::createConfirmDialog(Layer* parent, const std::string& text,
                                                         const std::string& first,
                                                         const std::string& second,
                                                         const std::string& detail) {
    questions.push_back(text);
    details.push_back(detail);
    // A plain pointer, unlike lastHelp: recording a question does not keep its dialog alive.
    lastQuestion =
        GameFrontEnd::instance().createConfirmDialog(parent, text, first, second, detail);
    return lastQuestion;
}

bv::BVBaseDialog* RecordingFrontEnd::createHelpDialog(Layer* parent) {
    lastHelp = GameFrontEnd::instance().createHelpDialog(parent);
    return lastHelp.get();
}

Scene* RecordingFrontEnd::createMenuScene() {
    ++menuScenes;
    return GameFrontEnd::instance().createMenuScene();
}

void TableTest::SetUp() {
    // The main menu the table returns to uses the process-wide games services and
    // notification manager, which live until the process ends: made before the fixture counts
    // the live objects.
    bv::NotificationManager::instance();
    bv::PlayServices::instance();
    HeadlessSceneTest::SetUp();
    Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
    ASSERT_TRUE(data.ok());
    Paths::setWritableDir(dataDir);
    setLogQuiet(true);
    // Dice not queued draw from the one random sequence, which a menu built by an earlier test
    // seeds from the clock: every test starts it afresh, so that it plays the same whatever ran
    // before it.
    srand48(1);
    // Effects are counted from the audio player's record, so sound is switched on whatever an
    // earlier test left.
    SoundPlayer::enabled = true;
    GameSettings::storeDeviceNames();
    GameScene::setFrontEnd(&frontEnd);
}

// The frame is saved while the host still exists. The front end is a member of this fixture, so
// the table's pointer to it is cleared before the fixture goes, and the kept help is released
// before the base class finishes its teardown.
void TableTest::TearDown() {
    saveFrameIfFailed();
    GameScene::setFrontEnd(nullptr);
    frontEnd.lastHelp.reset();
    host.reset();
    table = nullptr;
    scene = nullptr;
    BMFont::clearCache();
    SettingsStore::instance().close();
    setLogQuiet(false);
    HeadlessSceneTest::TearDown();
}

void TableTest::configure(const std::vector<bool>& devices, const Rules& rules) {
    GameSettings::setPlayersCount(int(devices.size()));
    for (int seat = 0; seat < int(devices.size()); ++seat)
        GameSettings::setIsDevice(seat, devices[seat]);
    SettingsStore& store = SettingsStore::instance();
    store.setInt("KEY0", rules.goalIndex);
    store.setInt("KEY1", rules.minBankIndex);
    store.setInt("KEY5", rules.penaltyIndex);
    store.setInt("KEY_SPEED", rules.speed);
    store.flush();
    GameSettings::setHintsOn(rules.hints);
}

GameScene* TableTest::open(bool resume) {
    // The generator reads the queue at each call, so faces queued after opening still count. With
    // {1, 5} queued, a roll of six dice gets 1, 5 and four random faces.
    table = GameScene::create(resume, [this] {
        if (faces.empty()) return table::randomFace();
        int f = faces.front();
        faces.pop_front();
        return f;
    });
    scene->addChild(table);
    host->step(1.0f / 60);
    return table;
}

void TableTest::tapRoll() {
    host->tap(925, 100);
}

// Half the content size is a point in the node's own space; toWorld then applies its position and
// scale. A node of 200 by 80 gives (100, 40) before conversion.
Vec2 TableTest::middleOf(const Node* node) {
    const Size s = node->contentSize();
    return node->toWorld(Vec2(s.width / 2, s.height / 2));
}

// A failed assertion leaves only this helper, so the missing label is not dereferenced but the
// calling test runs on.
void TableTest::tapLabel(const std::string& text) {
    Node* label = host->findLabel(text);
    ASSERT_NE(label, nullptr) << text;
    const Vec2 p = middleOf(label);
    host->tap(p.x, p.y);
}

void TableTest::tapBank() {
    const Vec2 p = middleOf(table->getBankButton());
    host->tap(p.x, p.y);
}

void TableTest::rollWith(const std::vector<int>& f) {
    queueFaces(f);
    tapRoll();
    host->step(1.0f);
    host->step(0.5f);
}

void TableTest::tapDie(int index) {
    const Vec2 p = table->getCube(index)->position();
    host->tap(p.x, p.y);
    host->step(0.25f);
}

std::vector<int> TableTest::diceShowing(int face) const {
    std::vector<int> found;
    for (int i = 0; i < 6; ++i) {
        Cube* c = table->getCube(i);
        if (!c->isHolded() && c->isVisible() && c->value == face) found.push_back(i);
    }
    return found;
}

// The free dice are searched afresh for each face, because the tap before has held one. For {1, 1,
// 5} the second 1 therefore finds another die instead of releasing the first.
void TableTest::holdFaces(const std::vector<int>& keep) {
    for (int face : keep) {
        std::vector<int> dice = diceShowing(face);
        ASSERT_FALSE(dice.empty()) << "no free die shows " << face;
        tapDie(dice.front());
    }
}

void TableTest::farkleTurn() {
    // No 1, no 5 and no face three times: nothing here scores.
    rollWith({2, 3, 4, 6, 6, 3});
    host->step(2.0f);
    // Longer while announcements before the banner hold it back.
    runSteps([this] { return table->getMatch().phase() != Match::Phase::TurnOver; });
}

void TableTest::bankTurn(const std::vector<int>& f, const std::vector<int>& keep) {
    rollWith(f);
    holdFaces(keep);
    tapBank();
    // The question exists only in some turns, so its button is tapped only when the table reports
    // one.
    if (table->getBankQuestion()) {
        host->step(0.5f);
        tapLabel("Bank");
    }
    host->step(0.2f);
}

std::string TableTest::savedGame() const {
    std::string bytes;
    if (!Paths::readFile(getSavedGamePath(), &bytes)) return "";
    return bytes;
}

bool TableTest::haveSavedGame() const {
    return GameSettings::haveSavedGame();
}

int TableTest::effectsPlayed(const std::string& path) const {
    int n = 0;
    for (const AudioEvent& e : AudioPlayer::instance().recorded())
        if (e.kind == AudioEvent::Kind::PlayEffect && e.path == path) ++n;
    return n;
}

std::string TableTest::lineText(int round) const {
    // at() throws for a round that has no line yet, where [] would read past the end.
    Sprite* line = table->getScoreLines().at(round);
    return static_cast<TextNode*>(line->childByTag(170))->text();
}

std::string TableTest::tabTotal(int seat) const {
    return static_cast<TextNode*>(table->getTab(seat)->childByTag(204))->text();
}

}  // namespace table_test
