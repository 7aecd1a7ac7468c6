// The guards' yard as the game draws it: each NPC kind, seen from in front, is a
// figure of a body's size drawn in its own colour, and no two kinds share one; a
// guard's blow moves his arm.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "SampleLevel.h"
#include "SampleWorld.h"
#include "SceneObject.h"

using qvtest::GlTestContext;
using qvtest::Rgba;
using qvtest::SampleWorld;

namespace {

const int EYE_DISTANCE_CM = 500, EYE_HEIGHT_CM = 150, CHEST_CM = 100;
enum { W = GlTestContext::WIDTH, H = GlTestContext::HEIGHT, SETTLE_FRAMES = 3, MIN_COLOUR_DISTANCE = 90, SAME_HUE_DISTANCE = 30 };

int YardMission()
{
    for (int m = 0; m < mkdata::SAMPLE_MISSIONS; ++m)
        if (std::strcmp(mkdata::SampleMissionData(m).title[0], "The guards' yard") == 0)
            return m;
    return -1;
}

// The colour scaled so that its brightest channel is full.
Rgba Hue(const Rgba& c)
{
    const int top = std::max(1, std::max((int)c.r, std::max((int)c.g, (int)c.b)));
    Rgba h = c;
    h.r = (uint8_t)(c.r * 255 / top);
    h.g = (uint8_t)(c.g * 255 / top);
    h.b = (uint8_t)(c.b * 255 / top);
    return h;
}

int Distance(const Rgba& a, const Rgba& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class SampleGuardsView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        const int mission = YardMission();
        ASSERT_GE(mission, 0);
        world = new SampleWorld(true);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(mission), 0);
        ASSERT_EQ(world->InitMission(), 0);
        level = world->level;
        lib = level->pLib3D;
        ASSERT_NE(lib, nullptr);
    }
    void TearDown() override { delete world; }

    // The NPC alone on a black screen, seen from 5 m in front of it (-y) or from
    // its side (-x), as the whole view read back.
    std::vector<Rgba> View(CActorHuman* npc, bool fromSide = false)
    {
        const Vector3d& p = npc->position;
        lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
        lib->getCamera()->setPos(p.x - (fromSide ? EYE_DISTANCE_CM : 0), p.y - (fromSide ? 0 : EYE_DISTANCE_CM),
                                 p.z + EYE_HEIGHT_CM, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->lookAt(p.x, p.y, p.z + CHEST_CM, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->updateMatrix();
        lib->BeginRendering(480, 320, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        npc->Render(lib);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        return qvtest::ReadRegion(0, 0, W, H);
    }

    SampleWorld* world = nullptr;
    Level* level = nullptr;
    CLib3D* lib = nullptr;
};

TEST_F(SampleGuardsView, EveryKindIsDrawnAsAFigureInAColourOfItsOwn)
{
    const int n = level->nb_of_actors[ACTOR_TYPE_HUMAN];
    ASSERT_GT(n, 0);
    // A few frames as the game runs them: the NPCs near the hero live and take their poses.
    for (int f = 0; f < SETTLE_FRAMES; ++f) {
        for (int i = 0; i < n; ++i)
            static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i])->m_IsVisible = 1;
        level->update();
    }
    std::map<int, Rgba> colourOfRole; // kind * 16 + behaviour
    for (int i = 0; i < n; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
        const int behaviour = npc->m_CurrentBehaviour ? npc->m_CurrentBehaviour->GetBehaviourType() : 0;
        SCOPED_TRACE(testing::Message() << "NPC " << i << " kind " << npc->m_actorType << " behaviour " << behaviour);
        const std::vector<Rgba> seen = View(npc);
        // The figure's rows through its middle column.
        int top = H, bottom = -1;
        for (int y = 0; y < H; ++y) {
            const Rgba& c = seen[(size_t)y * W + W / 2];
            if (c.r + c.g + c.b > 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        ASSERT_GE(bottom, 0) << "nothing drawn";
        // A standing body: from 5 m, 1.8 m is more than half the view's height.
        EXPECT_GT(bottom - top, H / 2);
        // Its colour at the chest, brightened to full: the side it shows is lit
        // more or less, its hue stays.
        const Rgba chest = Hue(seen[(size_t)(top + (bottom - top) * 3 / 10) * W + W / 2]);
        const int role = npc->m_actorType * 16 + behaviour;
        auto known = colourOfRole.find(role);
        if (known != colourOfRole.end()) {
            // Alike NPCs look alike.
            EXPECT_LE(Distance(known->second, chest), SAME_HUE_DISTANCE);
            continue;
        }
        // Every other kind's colour is plainly another one.
        for (const auto& other : colourOfRole)
            EXPECT_GT(Distance(other.second, chest), MIN_COLOUR_DISTANCE) << "looks like role " << other.first;
        colourOfRole[role] = chest;
    }
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

// The first blow of a guard's sword chain, at its start and wound up a third of
// the way in: the figure's upper half (his arms) lies elsewhere, his legs less so.
TEST_F(SampleGuardsView, AGuardsBlowMovesHisArm)
{
    CActorHuman* guard = nullptr;
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN] && !guard; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
        if (npc->m_actorType == NPC_KIND_GUARD)
            guard = npc;
    }
    ASSERT_NE(guard, nullptr);
    guard->m_IsVisible = 1;
    level->update();
    guard->SetAnim(ZabrinAnim::SW_IDLE_TO_SW_AT1, CActorHuman::ANIM_ONCE);
    const int frames = guard->m_pAnimation->GetFramesCount();
    std::vector<Rgba> seen[2];
    for (int k = 0; k < 2; ++k) {
        guard->m_pAnimation->SetFrame(k * frames / 3);
        seen[k] = View(guard, true);
    }
    int top = H, bottom = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (seen[0][(size_t)y * W + x].r + seen[0][(size_t)y * W + x].g + seen[0][(size_t)y * W + x].b > 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(bottom - top, H / 3) << "the guard stands in view";
    // Pixels covered in one look and not in the other, above and below the waist.
    const int waist = top + (bottom - top) / 2;
    int upper = 0, lower = 0, area = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const size_t i = (size_t)y * W + x;
            const bool a = seen[0][i].r + seen[0][i].g + seen[0][i].b > 0;
            const bool b = seen[1][i].r + seen[1][i].g + seen[1][i].b > 0;
            area += a;
            (y < waist ? upper : lower) += a != b;
        }
    EXPECT_GT(upper, area / 10);
    EXPECT_GT(upper, lower);
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

} // namespace
