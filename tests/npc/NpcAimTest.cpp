// Turning toward the hero: the archer's aim that leads a moving hero, and the
// facing of a placed NPC toward the hero or a facing waypoint.
#include <gtest/gtest.h>

#include <climits>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameResource.h"
#include "MissionResourceWriter.h"
#include "NpcWorld.h"

using qvtest::NpcWorld;
typedef ZabrinState Z;

TEST(NpcAim, LeadsAMovingHeroByTheArrowFlight)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    w.Place(1000 * 65536 / 100, 1000 * 65536 / 100, 0, 0);
    CActorHuman* archer = w.AddNpc(CActorHuman::WP_ARCHER, 0);
    archer->position.Init(1000, 1500, 0);
    archer->m_target_actor = w.hero;

    // Standing: at the hero, 120 cm up, and turned to him (north).
    w.hero->SetState(Z::IDLE);
    w.hero->m_vSpd = G3DXVECTOR3(65536, 0, 0);
    archer->LockOnHeroTarget(CActorDummy::ARROW_IMPULSE_H);
    EXPECT_EQ(archer->m_target_pos.x, 1000);
    EXPECT_EQ(archer->m_target_pos.y, 1000);
    EXPECT_EQ(archer->m_target_pos.z, 120);
    EXPECT_EQ(archer->dir, 0);

    // Running east at 1 m a frame: 500 cm take 5 m / 2.4 m = 2.08 frames of
    // flight, so the aim is 3.08 m ahead of him.
    w.hero->SetState(Z::RUN);
    archer->LockOnHeroTarget(CActorDummy::ARROW_IMPULSE_H);
    const long long t = ((long long)(500 * 65536 / 100) << 16) / CActorDummy::ARROW_IMPULSE_H + 65536;
    EXPECT_EQ(archer->m_target_pos.x, (int)((((1000LL * 65536 / 100) + t) * 100) >> 16));
    EXPECT_NEAR(archer->m_target_pos.x, 1308, 1);
    EXPECT_EQ(archer->m_target_pos.y, 1000);
    EXPECT_EQ(archer->m_target_pos.z, 120);
    EXPECT_GT(archer->dir, 0);
    EXPECT_LT(archer->dir, 1024);
    // A speed of 0 gives no lead rather than a division by zero.
    archer->LockOnHeroTarget(0);
    EXPECT_EQ(archer->m_target_pos.x, 1000);
}

TEST(NpcAim, PlacedNpcFacesTheHeroOrAFacingWaypoint)
{
    datakit::MissionResource res;
    datakit::ResWaypoint stand, off, face, anywhere;
    stand.id = 0;
    stand.x = 1000;
    stand.y = 1000;
    stand.links = {1, 2};
    off.id = 1;
    off.type = 1;
    off.flags = 1;
    off.x = 1000;
    off.y = 500;
    face.id = 2;
    face.type = 1;
    face.x = 1300;
    face.y = 1000;
    anywhere.id = 3;
    anywhere.type = 1;
    anywhere.flags = 2;
    anywhere.x = 600;
    anywhere.y = 1000;
    res.waypoints = {stand, off, face, anywhere};
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    w.Place(1000 * 65536 / 100, 1400 * 65536 / 100, 0, 0);
    CActorHuman* n = w.AddNpc(CActorHuman::WP_GUARD, 0);
    n->position.Init(1000, 1000, 0);

    n->wID = 0;
    n->RotateToTarget(0);
    ASSERT_NE(n->targetWP, nullptr);
    EXPECT_EQ(n->targetWP->x, 1300);
    EXPECT_NEAR(n->targetDist, 300, 1); // the table square root
    EXPECT_EQ(n->dir, 1024);

    // Off the linked waypoints: the first mission-wide facing.
    n->wID = -1;
    n->RotateToTarget(0);
    ASSERT_NE(n->targetWP, nullptr);
    EXPECT_EQ(n->targetWP->x, 600);
    EXPECT_NEAR(n->targetDist, 400, 1);
    EXPECT_EQ(n->dir, 3072);

    n->RotateToTarget(1);
    EXPECT_EQ(n->dir, 2048);
    // A script-held NPC keeps its facing.
    n->m_ai_state = 1;
    n->RotateToTarget(0);
    EXPECT_EQ(n->dir, 2048);
}

TEST(NpcAim, NoFacingWaypointLeavesTheHeading)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(CActorHuman::WP_GUARD, 0);
    n->dir = 700;
    n->wID = 12345;
    n->targetWP = nullptr;
    n->targetDist = 5;
    n->RotateToTarget(0);
    EXPECT_EQ(n->dir, 700);
    EXPECT_EQ(n->targetWP, nullptr);
    EXPECT_EQ(n->targetDist, 5);
}
