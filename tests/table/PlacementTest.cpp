#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "table/Geom.h"
#include "table/Placement.h"

namespace {

using gfx::Vec2;

float nearest(const Vec2& p, const std::vector<Vec2>& dice) {
    float best = std::numeric_limits<float>::infinity();
    for (const Vec2& d : dice) best = std::fmin(best, (d - p).length());
    return best;
}

// The state of lrand48, to replay a search.
struct RandomState {
    unsigned short x[3];
    static RandomState save() {
        unsigned short probe[3] = {0, 0, 0};
        RandomState s;
        const unsigned short* now = seed48(probe);
        for (int i = 0; i < 3; ++i) s.x[i] = now[i];
        seed48(s.x);
        return s;
    }
    void restore() { seed48(x); }
};

// Whether some candidate of one full search from `state` would have been clear of `dice`.
bool searchHadAClearSpot(RandomState state, const std::vector<Vec2>& dice) {
    state.restore();
    bool found = false;
    for (int i = 0; i < placement::kMaxDraws; ++i) {
        const double u = lrand48() / 2147483648.0, v = lrand48() / 2147483648.0;
        const Vec2 p(float(445 + 525 * u), float(225 + 285 * v));
        if (Geom::IsPointInPolygon(placement::kArea, p) && placement::isClear(p, dice))
            found = true;
    }
    return found;
}

// Places dice `from`..5 one after the other, as the table does for a roll; counts the searches
// that found no clear spot after checking that a full search indeed had none.
int placeDice(std::vector<Vec2>& dice, int from) {
    int fallbacks = 0;
    for (int i = from; i < 6; ++i) {
        const RandomState before = RandomState::save();
        const Vec2 p = placement::freePoint(dice);
        EXPECT_TRUE(Geom::IsPointInPolygon(placement::kArea, p)) << p.x << "," << p.y;
        EXPECT_TRUE(p.x >= 445 && p.x < 970 && p.y >= 225 && p.y < 510) << p.x << "," << p.y;
        if (!placement::isClear(p, dice)) {
            ++fallbacks;
            RandomState after = RandomState::save();
            EXPECT_FALSE(searchHadAClearSpot(before, dice));
            after.restore();
        }
        dice[i] = p;
    }
    return fallbacks;
}

TEST(Placement, HumanRollsLandInsideTheAreaApartUnlessNoDrawWasClear) {
    srand48(20261223);
    int fallbacks = 0;
    const int rolls = 6000;
    for (int trial = 0; trial < rolls; ++trial) {
        // The rolled dice were cleared to the origin; the held ones sit in hold rows.
        const int held = trial % 6;
        std::vector<Vec2> dice(6, Vec2(0, 0));
        for (int i = 0; i < held; ++i) dice[i] = placement::holdSlot(i);
        fallbacks += placeDice(dice, held);
        if (HasFailure()) return;
    }
    // Random greedy placement jams about once in a thousand six-dice rolls.
    EXPECT_LT(fallbacks, rolls / 100);
}

TEST(Placement, ComputerRollsAlsoKeepClearOfWhereTheRolledDiceLay) {
    srand48(7);
    int fallbacks = 0;
    const int rolls = 2000;
    for (int trial = 0; trial < rolls; ++trial) {
        std::vector<Vec2> dice(6, Vec2(0, 0));
        placeDice(dice, 0);
        // Nothing is cleared before a computer's next roll: the old spots still block.
        fallbacks += placeDice(dice, trial % 6);
        if (HasFailure()) return;
    }
    // Six fresh spots among six old ones jam a few times in a hundred rolls, so the replayed
    // check of the fallback above runs here.
    EXPECT_GT(fallbacks, 0);
    EXPECT_LT(fallbacks, rolls / 10);
}

TEST(Placement, TheFirstCandidateInsideTheAreaWinsWhenNothingBlocks) {
    srand48(99);
    Vec2 expected;
    for (;;) {
        const double u = lrand48() / 2147483648.0, v = lrand48() / 2147483648.0;
        expected = Vec2(float(445 + 525 * u), float(225 + 285 * v));
        if (Geom::IsPointInPolygon(placement::kArea, expected)) break;
    }
    srand48(99);
    const Vec2 got = placement::freePoint({});
    EXPECT_NEAR(got.x, expected.x, 1e-3);
    EXPECT_NEAR(got.y, expected.y, 1e-3);
}

TEST(Placement, AFullTableGivesTheDrawnSpotFarthestFromEveryDieAfterBoundedDraws) {
    // Dice every 90 units over the whole area: no spot keeps 100 clear in x or y of all.
    std::vector<Vec2> dice;
    for (float x = 400; x <= 970; x += 90)
        for (float y = 225; y <= 510; y += 90) dice.push_back(Vec2(x, y));
    srand48(5);
    const Vec2 p = placement::freePoint(dice);
    EXPECT_TRUE(Geom::IsPointInPolygon(placement::kArea, p));
    // A spot in the middle of a grid cell is about 64 from the nearest die; a random spot is
    // about 34 on average.
    EXPECT_GT(nearest(p, dice), 55);
    // The search stopped after its bound: two draws per candidate.
    srand48(5);
    for (int i = 0; i < 2 * placement::kMaxDraws; ++i) lrand48();
    const long next = lrand48();
    srand48(5);
    placement::freePoint(dice);
    EXPECT_EQ(lrand48(), next);
}

TEST(Placement, EverySetAsideDieLiesInTheTrayLeftToRight) {
    EXPECT_EQ(placement::holdSlot(0), Vec2(336, 108));
    EXPECT_EQ(placement::holdSlot(5), Vec2(336 + 77 * 5, 108));
    // The tray drawn on the felt, and a held die's half width (game/cube/N_2.png at rest).
    const gfx::Rect tray(292, 67, 473, 81);
    for (int place = 0; place < 6; ++place) {
        const Vec2 spot = placement::holdSlot(place);
        EXPECT_GE(spot.x - 35, tray.minX()) << place;
        EXPECT_LE(spot.x + 35, tray.maxX()) << place;
        EXPECT_GE(spot.y - 35, tray.minY()) << place;
        EXPECT_LE(spot.y + 35, tray.maxY()) << place;
    }
}

}  // namespace
