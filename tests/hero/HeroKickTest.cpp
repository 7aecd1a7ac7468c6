// The kick's sweep against what decides it beyond reach and sector: a guard's
// kick chance against the game's draw, and a wall between the hero and the NPC.
#include <gtest/gtest.h>

#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/HumanState.h"
#include "Game.h"
#include "Level/Level.h"
#include "NpcLifeSupport.h"
#include "NpcWorld.h"

using qvtest::NpcWorld;
using datakit::Metres;
typedef ZabrinState Z;
typedef ZabrinAnim A;
typedef HumanState H;

namespace {

const int HERO_X = 1000, HERO_Y = 1000; // cm

// The hero at (HERO_X, HERO_Y) facing heading 0, in the kick's fifth frame.
void Kicking(NpcWorld& w)
{
    w.Place(HERO_X * 65536 / 100, HERO_Y * 65536 / 100, 0, 0);
    w.hero->SetAnim(A::KICK_C, CActor::ANIM_MODE);
    w.hero->SetState(Z::KICK);
    w.hero->m_pAnimation->SetFrame(5 << CAniMgr::FRAME_SHIFT);
}

// An idle NPC of `wpType` that can be pushed, in the sector of that frame.
CActorHuman* InTheSweep(NpcWorld& w, int wpType)
{
    CActorHuman* n = w.AddNpc(wpType, 0);
    if (!n)
        return nullptr;
    n->position.Init(HERO_X + 120, HERO_Y - 10, 0);
    n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    n->SetHealthPoints(100);
    n->SetState(H::IDLE);
    return n;
}

} // namespace

// A guard is kicked when the draw (0..1000) is within its kick chance (a
// captain's is 400 in 1000).
TEST(HeroKickSweep, AGuardIsKickedWithinItsKickChance)
{
    for (int over = 0; over < 2; ++over) {
        SCOPED_TRACE(over ? "draw over the chance" : "draw at the chance");
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        Kicking(w);
        CActorHuman* g = InTheSweep(w, CActorHuman::WP_GUARD);
        ASSERT_NE(g, nullptr);
        g->m_category = 2;
        ASSERT_TRUE(g->CanBePushed());
        const int chance = g->GetGuardInfo(-1)->m_kick_chance;
        ASSERT_EQ(chance, 400);
        qvtest::SeedNextDraw(w.game(), 0, 1000, chance + over);
        w.ClearSounds();
        w.hero->KickPushEnnemiesAway(false);
        EXPECT_EQ(g->GetState(), over ? H::IDLE : H::COMBAT_HIT);
        EXPECT_EQ(w.PendingSounds(), over ? std::vector<int>() : std::vector<int>{89});
    }
}

// A wall between the two at 150 cm keeps the NPC out of the kick.
TEST(HeroKickSweep, AWallBetweenSparesTheNpc)
{
    for (int walled = 0; walled < 2; ++walled) {
        SCOPED_TRACE(walled);
        datakit::CollisionWorldData world = qvtest::LevelWorldMission::FloorWorld();
        if (walled) {
            datakit::CollisionBox wall;
            wall.minX = Metres(10.5);
            wall.maxX = Metres(10.7);
            wall.minY = Metres(9.0);
            wall.maxY = Metres(11.0);
            wall.minZ = 0;
            wall.maxZ = Metres(3);
            world.boxes.push_back(wall);
            datakit::SortCollisionWorld(world);
        }
        NpcWorld w(nullptr, world);
        ASSERT_TRUE(w.ok());
        Kicking(w);
        CActorHuman* n = InTheSweep(w, CActorHuman::WP_CIVILIAN2);
        ASSERT_NE(n, nullptr);
        w.ClearSounds();
        w.hero->KickPushEnnemiesAway(false);
        EXPECT_EQ(n->GetState(), walled ? H::IDLE : H::COMBAT_HIT);
        EXPECT_EQ(w.PendingSounds().size(), walled ? 0u : 1u);
    }
}
