// The rooftops' yard drawn with the prints the hero leaves walking into it, on
// the headless surface and read back: each print darkens the ground in the shape
// of its sole and leaves the rest of its square as the ground was.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "Actors/Hero/CActorHero.h"
#include "Effects/FootPrints.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "Lib3DGL/Lib3DGL.h"
#include "RooftopsPlayer.h"

using qvtest::Rgba;

namespace {

enum { YARD_ENTRY_X = 8420, LANE_Y = 300, TO_GATE = 1024, WALK_FRAMES = 24 };
enum { EYE_BEHIND_CM = 500, EYE_HEIGHT_CM = 350, LOOK_BEHIND_CM = 150 };
// Brightness (r + g + b) a print takes from the ground it lies on, at least.
enum { DARKER = 30 };

bool GlReady()
{
    qvtest::PrepareGl();
    return !::testing::Test::HasFatalFailure();
}

class SampleFootprintsGl : public qvtest::RooftopsPlayer {
protected:
    SampleFootprintsGl() : RooftopsPlayer(GlReady()) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        ASSERT_NO_FATAL_FAILURE(RooftopsPlayer::SetUp());
    }

    // The scene as the frame draws it, without advancing the world.
    std::vector<Rgba> Drawn()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        g_lib3DGL->ClearQuads();
        CLib3D* lib = level->pLib3D;
        lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
        // Above and behind the hero, looking down at the ground he walked.
        const Vector3d& at = hero->position;
        lib->getCamera()->setPos(at.x - EYE_BEHIND_CM, at.y, at.z + EYE_HEIGHT_CM, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->lookAt(at.x - LOOK_BEHIND_CM, at.y, at.z, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->updateMatrix();
        game->drawScene3D(false);
        g_lib3DGL->Flush2D();
        return qvtest::ReadRegion(0, 0, qvtest::GlTestContext::WIDTH, qvtest::GlTestContext::HEIGHT);
    }
};

int Brightness(const Rgba& p)
{
    return p.r + p.g + p.b;
}

TEST_F(SampleFootprintsGl, PrintsInTheYardAreDrawnDarkerThanTheGroundTheyLieOn)
{
    const int ground = qvtest::ToCm(
        level->getTerrainHeightGFixed(qvtest::ToFixed(YARD_ENTRY_X), qvtest::ToFixed(LANE_Y), qvtest::ToFixed(3000)));
    StandBefore(YARD_ENTRY_X + 1, LANE_Y, TO_GATE, 1, ground);
    const int key = KeyToward(TO_GATE);
    ASSERT_NE(key, 0);
    for (int f = 0; f < WALK_FRAMES; ++f)
        Frame(key);
    FootPrints* prints = level->m_pFootPrints;
    ASSERT_NE(prints, nullptr);
    int live = 0;
    for (const FOOTPRINT& p : prints->m_pPrints)
        live += p.life > 0;
    ASSERT_GT(live, 0) << "no prints in the yard";

    // The same view with the prints, then with them gone.
    FOOTPRINT kept[FootPrints::MAX_PRINTS];
    std::copy(std::begin(prints->m_pPrints), std::end(prints->m_pPrints), kept);
    const std::vector<Rgba> with = Drawn();
    for (FOOTPRINT& p : prints->m_pPrints)
        p.life = 0;
    const std::vector<Rgba> without = Drawn();
    std::copy(std::begin(kept), std::end(kept), prints->m_pPrints);

    // The lower half of the view holds the first print, alone.
    const int W = qvtest::GlTestContext::WIDTH, H = qvtest::GlTestContext::HEIGHT;
    int darker = 0, lighter = 0, first = 0, x0 = W, y0 = H, x1 = 0, y1 = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (size_t)y * W + x;
            const int d = Brightness(without[i]) - Brightness(with[i]);
            darker += d > DARKER;
            lighter += d < -DARKER;
            if (d > DARKER && y >= H / 2) {
                ++first;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
            }
        }
    EXPECT_GT(darker, 40) << "the prints darken too little of the ground";
    EXPECT_EQ(lighter, 0) << "a print lightens the ground";
    // A sole, not its whole square: the ground shows between toes, ball and heel.
    ASSERT_GT(first, 0) << "no print near the eye";
    EXPECT_LT(first * 4, (x1 - x0) * (y1 - y0) * 3) << "the print fills its square";
}

} // namespace
