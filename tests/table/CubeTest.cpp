#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "HeadlessSceneTest.h"
#include "gfx/AudioPlayer.h"
#include "gfx/Layer.h"
#include "gfx/Log.h"
#include "gfx/Paths.h"
#include "rules/GameInterface.h"
#include "settings/SoundPlayer.h"
#include "table/Cube.h"
#include "table/Placement.h"

namespace {

using gfx::AudioEvent;
using gfx::AudioPlayer;
using gfx::Vec2;

// The part of the table a die talks to: the current roll, whose turn it is, free spots, and a
// re-evaluation that lays the held dice out in face order the way the table does.
class TableDouble : public GameInterface {
  public:
    // Plain pointers in index order: the layout below looks a die up by its own index, so dice[i]
    // must be the die created with index i.
    std::vector<Cube*> dice;
    // The hold row of the current roll. A die whose row is lower was held after an earlier roll.
    int line = 0;
    bool deviceTurn = false;
    int reorders = 0;

    // Every die counts as an obstacle, the one asking for a spot included, so a released die
    // cannot be sent back to where it is.
    Vec2 getFreePoint() override {
        std::vector<Vec2> spots;
        for (Cube* c : dice) spots.push_back(c->position());
        return placement::freePoint(spots);
    }
    void roll(float) override {}
    bool isDeviceTurn() override { return deviceTurn; }
    int getPlayersCount() override { return 1; }
    int getLine() override { return line; }
    bool haveAnimatedCube() override { return false; }
    std::vector<IndexedValue> getCubeValues() override { return {}; }
    void holdCubes(bool, std::vector<int>) override {}
    // Collects the dice just picked or already in the current row, sorts them and gives them
    // columns from 0 up. Running it again after a release closes the gap, because columns are
    // dealt out afresh each time.
    void reorderHoldCubes() override {
        ++reorders;
        std::vector<IndexedValue> held;
        for (Cube* c : dice) {
            // The flag doubles as a mark for this pass: cleared here, set for the dice given a
            // slot, and read by the last loop to find the others.
            c->inSelection = false;
            if (c->holdRow == Cube::kPicked || c->holdRow == line)
                held.push_back(IndexedValue(c->index, c->value));
        }
        std::sort(held.begin(), held.end(), [](const IndexedValue& a, const IndexedValue& b) {
            // Equal faces go by falling index, which also makes the order definite: with fives on
            // dice 0 and 1, die 1 takes column 0 and die 0 column 1.
            return a.value != b.value ? a.value < b.value : a.index > b.index;
        });
        for (size_t k = 0; k < held.size(); ++k) {
            dice[held[k].index]->setHoldPosition(line, int(k));
            dice[held[k].index]->inSelection = true;
        }
        for (Cube* c : dice)
            if (!c->inSelection) c->setHoldPosition(-1, -1);
    }
};

class CubeTest : public gfx::test::HeadlessSceneTest {
  protected:
    // The base fixture goes first because the dice need its running scene.
    void SetUp() override {
        HeadlessSceneTest::SetUp();
        gfx::Paths::addAssetDir(std::string(FARKLE_ASSET_DIR) + "/");
        SoundPlayer::enabled = true;
        srand48(42);
        scene->addChild(gfx::LayerColor::create(gfx::Color4B(22, 92, 52, 255)));
        for (int i = 0; i < 6; ++i) {
            Cube* c = Cube::create("game/cube/1.1.png", i);
            ASSERT_NE(c, nullptr);
            // Dice start hidden and unrolled; a test makes one visible by throwing it.
            c->setVisible(false);
            c->setScale(Cube::kCreatedScale);
            c->setGameListener(&table);
            scene->addChild(c);
            table.dice.push_back(c);
        }
        // Drops whatever was recorded during the set-up, so that sound counts start from zero.
        AudioPlayer::instance().clearRecorded();
    }
    // The list goes before the base tears down the scene whose children the dice are, leaving no
    // stale pointers in the double.
    void TearDown() override {
        table.dice.clear();
        HeadlessSceneTest::TearDown();
    }

    // Rolls die `i` to `spot` showing `face` and lets it land.
    Cube* landed(int i, Vec2 spot, int face) {
        Cube* c = table.dice[i];
        c->setPosition(spot);
        c->rollTo(spot, face);
        // The extra 0.05 s carries the clock past the end of the flight, so the landing has been
        // handled when the die is returned.
        host->step(Cube::kFlightTime + 0.05f);
        return c;
    }
    // Counts since the set-up, so a test with several taps sees the running total.
    int swooshes() const {
        int n = 0;
        for (const AudioEvent& e : AudioPlayer::instance().recorded())
            if (e.kind == AudioEvent::Kind::PlayEffect && e.path == "sounds/swoosh.wav") ++n;
        return n;
    }
    void tapDie(const Cube* c) { host->tap(c->position().x, c->position().y); }
    // Saves a picture of the dice when FARKLE_SHOT_DIR names a directory.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("FARKLE_SHOT_DIR"))
            host->screenshot(std::string(dir) + "/" + name + ".png");
    }

    TableDouble table;
};

TEST_F(CubeTest, ARollFliesFromTheThrowingSpotTumblingAndLandsOnItsSpotShowingItsFace) {
    Cube* c = table.dice[2];
    const Vec2 spot(700, 400);
    c->setPosition(spot);
    c->setLightVisibility(true);
    c->rollTo(spot, 4);
    // Starting a roll switches the light off, so a hint meant for the new face has to be set after
    // rollTo, as the next line does.
    EXPECT_FALSE(c->light->isVisible());
    c->setLightVisibility(true);  // the table's hint, right after the roll starts
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->position(), Cube::kThrowSpot);
    EXPECT_FLOAT_EQ(c->scale(), Cube::kTableScale);
    // Switched on but still fully transparent: the light must not show while the die is in the
    // air.
    EXPECT_EQ(c->light->opacity(), 0);
    EXPECT_GE(c->restAngle, -20);
    EXPECT_LT(c->restAngle, 20);
    host->step(0.1f);
    // rfind with position 0 is a prefix test: the picture is one of the tumbling frames, whichever
    // the animation has reached.
    EXPECT_EQ(c->pictureName().rfind("game/roll/", 0), 0u) << c->pictureName();
    // The throwing spot lies to the right of the target, so a die in mid-flight has an x between
    // the two.
    EXPECT_GT(c->position().x, spot.x);
    EXPECT_LT(c->position().x, Cube::kThrowSpot.x);
    // Together with the 0.1 s above this ends 0.02 s after the landing.
    host->step(Cube::kFlightTime - 0.1f + 0.02f);
    EXPECT_FALSE(c->hasRunningActions());
    EXPECT_EQ(c->position(), spot);
    EXPECT_FLOAT_EQ(c->rotation(), c->restAngle);
    EXPECT_EQ(c->value, 4);
    EXPECT_EQ(c->pictureName(), "game/cube/4.1.png");
    // The landed face must show its whole picture, with no rectangle left over from the tumbling
    // frames.
    EXPECT_EQ(c->textureRect().size, c->texture()->size());
    EXPECT_EQ(c->holdRow, -1);
    // The light fades in after the landing; it shows because the table switched it on.
    host->step(Cube::kLightFadeTime);
    EXPECT_EQ(c->light->opacity(), 255);
    EXPECT_TRUE(c->light->isVisible());
}

TEST_F(CubeTest, TouchingALandedDieHoldsItWithATwistIntoTheHoldRow) {
    Cube* c = landed(1, Vec2(650, 420), 5);
    const float rest = c->restAngle;
    c->setLightVisibility(true);
    tapDie(c);
    EXPECT_EQ(swooshes(), 1);
    EXPECT_EQ(table.reorders, 1);
    EXPECT_EQ(c->holdRow, 0);
    EXPECT_TRUE(c->isHolded());
    EXPECT_TRUE(c->inSelection);
    EXPECT_FLOAT_EQ(c->rotation(), rest - 45);
    EXPECT_EQ(c->light->opacity(), 0);
    EXPECT_EQ(c->pictureName(), "game/cube/5_2.png");
    EXPECT_FALSE(c->toggled);
    host->step(Cube::kPlaceTime + 0.02f);
    EXPECT_EQ(c->position(), placement::holdSlot(0));
    EXPECT_FLOAT_EQ(c->rotation(), 0);
    EXPECT_FLOAT_EQ(c->scale(), Cube::kHeldScale);
}

TEST_F(CubeTest, ReleasingADieOfTheCurrentRollSendsItBackWhereItLayAndTheRowClosesUp) {
    Cube* five = landed(0, Vec2(520, 450), 5);
    Cube* one = landed(3, Vec2(800, 300), 1);
    tapDie(five);
    host->step(0.3f);
    tapDie(one);
    host->step(0.3f);
    EXPECT_EQ(one->position(), placement::holdSlot(0));  // face order: the 1 first
    EXPECT_EQ(five->position(), placement::holdSlot(1));
    shot("dice-held");

    tapDie(one);
    EXPECT_EQ(swooshes(), 3);
    EXPECT_EQ(one->holdRow, -1);
    EXPECT_FLOAT_EQ(one->rotation(), -45);
    EXPECT_EQ(one->pictureName(), "game/cube/1.1.png");
    host->step(Cube::kPlaceTime + 0.02f);
    EXPECT_EQ(one->position(), Vec2(800, 300));
    EXPECT_FLOAT_EQ(one->rotation(), one->restAngle);
    EXPECT_FLOAT_EQ(one->scale(), Cube::kTableScale);
    EXPECT_EQ(five->position(), placement::holdSlot(0));
    EXPECT_FLOAT_EQ(five->rotation(), 0);  // slid over without a twist
    shot("dice-released");
}

TEST_F(CubeTest, ADieHeldAfterAnEarlierRollSwooshesButStaysHeld) {
    Cube* c = landed(4, Vec2(600, 400), 1);
    tapDie(c);
    host->step(0.3f);
    // A new roll has begun, so the die in row 0 no longer belongs to the current row and can't be
    // released.
    table.line = 1;
    const int reorders = table.reorders;
    tapDie(c);
    EXPECT_EQ(swooshes(), 2);
    EXPECT_EQ(table.reorders, reorders);
    EXPECT_EQ(c->holdRow, 0);
    EXPECT_FALSE(c->hasRunningActions());
}

TEST_F(CubeTest, DiceRefuseTouchesWhileMovingDuringAComputerTurnHiddenOrSwitchedOff) {
    Cube* c = table.dice[5];
    c->setPosition(700, 350);
    c->rollTo(Vec2(700, 350), 2);
    // The tap follows at the die's current position, so it does hit the die; being in motion is
    // what makes it refuse.
    host->step(0.02f);
    tapDie(c);  // flying and tumbling
    EXPECT_EQ(swooshes(), 0);
    EXPECT_EQ(c->holdRow, -1);
    host->step(Cube::kFlightTime);

    table.deviceTurn = true;
    tapDie(c);
    table.deviceTurn = false;
    c->setTouchEnabled(false);
    tapDie(c);
    c->setTouchEnabled(true);
    EXPECT_EQ(swooshes(), 0);
    EXPECT_EQ(c->holdRow, -1);

    // Cleared dice rest hidden at the origin; a touch there reaches none of them.
    for (Cube* d : table.dice) d->clear();
    host->tap(1, 1);
    host->tap(20, 20);
    EXPECT_EQ(swooshes(), 0);
    EXPECT_EQ(table.reorders, 0);
    for (Cube* d : table.dice) EXPECT_EQ(d->holdRow, -1);
}

TEST_F(CubeTest, TheTouchAreaFollowsTheDiesScaleAndTilt) {
    Cube* c = landed(0, Vec2(700, 350), 3);
    // Set after the landing, which turns the die to its random resting angle.
    c->setRotation(45);
    const float half = c->contentSize().width * Cube::kTableScale / 2;
    // Tilted by 45 degrees the die is a diamond: it no longer covers the corners of its upright
    // square, and it reaches farther along the axes.
    host->tap(700 + half * 0.9f, 350 + half * 0.9f);
    EXPECT_EQ(c->holdRow, -1);
    EXPECT_EQ(swooshes(), 0);
    // Measured along the tilted sides, this point is 1.3 x 0.71 = 0.92 of the half side out on
    // both, so inside. The corner tapped before was 0.9 x 1.41 = 1.27 out on one of them, so
    // outside.
    host->tap(700 + half * 1.3f, 350);
    EXPECT_EQ(c->holdRow, 0);
}

TEST_F(CubeTest, ACancelledTouchChangesNothing) {
    Cube* c = landed(0, Vec2(700, 350), 3);
    host->touchBegin(700, 350);
    gfx::Director::instance().touchDispatcher().cancelAll();
    // The finger still lifts after the cancel, and that late end must not count as a tap.
    host->touchEnd(700, 350);
    EXPECT_EQ(swooshes(), 0);
    EXPECT_EQ(c->holdRow, -1);
}

TEST_F(CubeTest, AComputerHoldWaitsForTheTablesSingleReevaluation) {
    Cube* a = landed(0, Vec2(520, 450), 5);
    Cube* b = landed(1, Vec2(800, 300), 5);
    a->hold(false);
    b->hold(false);
    EXPECT_EQ(table.reorders, 0);
    EXPECT_EQ(a->holdRow, Cube::kPicked);
    EXPECT_TRUE(a->isHolded());
    table.reorderHoldCubes();
    host->step(0.3f);
    // Equal faces: the later die first.
    EXPECT_EQ(b->position(), placement::holdSlot(0));
    EXPECT_EQ(a->position(), placement::holdSlot(1));
    EXPECT_EQ(swooshes(), 0);
}

TEST_F(CubeTest, AHeldDieIsNotRolledAndAClearedDieParksHiddenAtTheOrigin) {
    Cube* c = landed(0, Vec2(520, 450), 5);
    tapDie(c);
    host->step(0.3f);
    c->rollTo(Vec2(800, 300), 2);
    EXPECT_EQ(c->value, 5);
    EXPECT_EQ(c->position(), placement::holdSlot(0));
    c->clear();
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->position(), Vec2(0, 0));
    EXPECT_EQ(c->holdRow, -1);
}

// A face that cannot be loaded is left out: the die is made and draws nothing, so that the
// table never meets a null die.
TEST_F(CubeTest, ADieWhosePictureIsMissingIsMadeWithoutIt) {
    gfx::setLogQuiet(true);
    Cube* c = Cube::create("game/cube/none.png", 0);
    gfx::setLogQuiet(false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->texture(), nullptr);
    EXPECT_EQ(c->contentSize(), gfx::Size());
}

TEST_F(CubeTest, DiceDrawTheirFacesOnTheTable) {
    const int faces[6] = {1, 2, 3, 4, 5, 6};
    // As the table rolls: every die is put at its spot first, so later spots keep clear of it,
    // and only then thrown there.
    std::vector<Vec2> spots;
    for (Cube* c : table.dice) {
        c->setPosition(table.getFreePoint());
        spots.push_back(c->position());
    }
    for (int i = 0; i < 6; ++i) {
        Cube* c = table.dice[i];
        c->rollTo(c->position(), faces[i]);
        c->setLightVisibility(faces[i] == 1 || faces[i] == 5);
    }
    host->step(0.05f);
    shot("dice-flying");
    host->step(0.7f);
    shot("dice-landed");
    // pixelAt reads the last drawn frame, so one is drawn with the dice at rest.
    host->drawFrame();
    for (Cube* c : table.dice) {
        EXPECT_EQ(c->position(), spots[c->index]);
        // The ivory body covers the die's centre (the felt is dark green).
        const uint32_t p = pixelAt(c->position().x + 12, c->position().y + 12);
        // The felt has a red value of 22, so more than 150 can't be the table showing through.
        EXPECT_GT(gfx::test::red(p), 150) << c->index;
    }
}

}  // namespace
