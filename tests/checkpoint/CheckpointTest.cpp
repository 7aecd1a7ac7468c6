// The checkpoint of a running mission: the full save restored into a fresh run of
// the same mission saves again byte for byte; the header-only forms; refused
// saves; the box switches replayed; links into the pools after the orbs; and the
// profile's continue queries on a cleared checkpoint.
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CheckpointWorld.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"
#include "Storage/StorageMgr.h"

using namespace qvtest;

namespace {

// Scales the box's centre from cm by 65536/100, as PlayAWhile does for m_vPos; BOX_X 550 gives
// 550*65536/100 = 360448.
G3DXVECTOR3 BoxPoint() { return G3DXVECTOR3(BOX_X * 65536 / 100, BOX_Y * 65536 / 100, BOX_Z * 65536 / 100); }

// True only when no active box holds the point and a disabled one does, so a box that is missing
// altogether does not count as switched off.
bool BoxDisabled(Level* level)
{
    return level->pRigidWorld->GetAABox(BoxPoint()) == nullptr &&
           level->pRigidWorld->GetDisabledAABox(BoxPoint()) != nullptr;
}

// A mission part-way through: the hero moved and hurt, a box switched off, an
// objective set, waypoints used, the camera retuned and following the hero, and
// the hero carrying the first stone of the pools.
void PlayAWhile(CheckpointWorld& w)
{
    Level* level = w.level;
    CActorHero* hero = w.hero;
    hero->position = Vector3d(250, 320, 0);
    // The cm position and the scaled m_vPos are set to agree, and each is checked after the load.
    hero->m_vPos = G3DXVECTOR3(250 * 65536 / 100, 320 * 65536 / 100, 0);
    hero->m_dir = hero->dir = 1024;
    // Half health, so a load that leaves health at its maximum would show.
    hero->SetHealthPoints(hero->GetMaxHealthPoints() / 2);
    hero->m_weaponNumUses[0] = 7;
    hero->m_state = ZabrinState::WALK;
    // Attaching the first pool stone puts a link into list 3 into the save; after the load it must
    // point at the fresh run's own stone.
    hero->m_attachedObject = level->actors[ACTOR_TYPE_LEVEL_OBJECT][level->m_stone_index_0];
    ASSERT_TRUE(level->ToggleCollisionBox(BOX_X, BOX_Y, BOX_Z, false));
    level->nObjectives = 1;
    // After the load only the id is read back, and it is expected to be 7.
    level->objectives[0] = {1, 1, 150, 1, 0, 2, 3, 40, 50, 7, 0};
    level->m_gameResource.m_waypoints[1].flags |= 0x1;
    level->m_gameResource.m_waypoints[0].timer = 33;
    level->m_cameraType = 1;
    level->m_cameraCenterX = 1200;
    // The followed actor is a link, and it is checked against the new run's hero.
    level->m_camera_actor_follow = hero;
    level->m_change_camera = 4;
    level->m_ambient_r = 128;
    level->m_det_alm_script = 3;
    level->m_nUpScreenTimer = 90;
    level->m_escape_timer = 12;
}

} // namespace

TEST(Checkpoint, RestoredIntoAFreshRunSavesAgainByteForByte)
{
    // Declared outside the first world's scope, so the bytes outlive that run and can be put into
    // the second.
    std::vector<uint8_t> first;
    {
        CheckpointWorld w;
        ASSERT_TRUE(w.ok());
        PlayAWhile(w);
        // SaveGame returns 1 for a kept save and starts the saved banner with SAVED_BANNER_FRAMES.
        EXPECT_EQ(w.level->SaveGame(0, 0), 1);
        EXPECT_EQ(w.level->m_savedMissionTimer, Level::SAVED_BANNER_FRAMES);
        EXPECT_FALSE(w.level->m_bCheckpointOverflowed);
        first = w.StoredPack0();
        // More than 100 stored bytes shows that a body was written after the header.
        ASSERT_GT(first.size(), 100u);
        EXPECT_TRUE(w.game->m_pPlayerProfile->CanContinue());
    }
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    // The raw pack goes in before LoadGame, into a world built afresh from the same mission.
    w.PutStoredPack0(first);
    ASSERT_TRUE(w.game->m_pPlayerProfile->CanContinue());
    // The box is still active before the load, so its disabled state afterwards can only come from
    // the save.
    EXPECT_FALSE(BoxDisabled(w.level));
    ASSERT_EQ(w.level->LoadGame(), 1);

    EXPECT_TRUE(BoxDisabled(w.level)) << "the switched box is switched again";
    EXPECT_EQ(w.hero->position.x, 250);
    EXPECT_EQ(w.hero->m_vPos.y, 320 * 65536 / 100);
    EXPECT_EQ(w.hero->m_state, ZabrinState::WALK);
    EXPECT_EQ(w.hero->GetHealthPoints(), w.hero->GetMaxHealthPoints() / 2);
    EXPECT_EQ(w.hero->m_weaponNumUses[0], 7);
    EXPECT_EQ(w.hero->m_attachedObject, w.level->actors[ACTOR_TYPE_LEVEL_OBJECT][w.level->m_stone_index_0]);
    EXPECT_EQ(w.level->nObjectives, 1);
    EXPECT_EQ(w.level->objectives[0].id, 7);
    EXPECT_EQ(w.level->m_gameResource.m_waypoints[1].flags & 0x1, 0x1);
    EXPECT_EQ(w.level->m_gameResource.m_waypoints[0].timer, 33);
    EXPECT_EQ(w.level->m_camera_actor_follow, w.hero);
    EXPECT_EQ(w.level->m_cameraCenterX, 1200);
    EXPECT_EQ(w.level->m_ambient_r, 128);
    EXPECT_EQ(w.level->m_escape_timer, 12);

    // Saving the restored run must give the same stored bytes, length included, so every field
    // that is saved is also restored.
    w.level->SaveGame(0, 0);
    EXPECT_EQ(w.StoredPack0(), first);
}

TEST(Checkpoint, PoolLinksFollowTheOrbsOfTheMission)
{
    // Orbs placed from waypoints come before the pools, so the pools' indices
    // shift with them; the same mission lays them out the same way again.
    std::vector<uint8_t> saved;
    int stone = -1;
    {
        // Five orbs come before the pools, which is why the first stone sits at index 5.
        CheckpointWorld w(CheckpointWorld::DefaultMission(), 5);
        ASSERT_TRUE(w.ok());
        // The second stone, index 6, so the link is not simply the first pool slot.
        stone = w.level->m_stone_index_0 + 1;
        EXPECT_EQ(w.level->m_stone_index_0, 5);
        w.hero->m_attachedObject = w.level->actors[ACTOR_TYPE_LEVEL_OBJECT][stone];
        w.level->SaveGame(0, 0);
        saved = w.StoredPack0();
    }
    // The same orb count is needed again; otherwise index 6 would name a different object.
    CheckpointWorld w(CheckpointWorld::DefaultMission(), 5);
    ASSERT_TRUE(w.ok());
    w.PutStoredPack0(saved);
    ASSERT_EQ(w.level->LoadGame(), 1);
    EXPECT_EQ(w.hero->m_attachedObject, w.level->actors[ACTOR_TYPE_LEVEL_OBJECT][stone]);
}

TEST(Checkpoint, HeaderOnlyForms)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    w.game->nCurrentMission = 0;

    // A minimal save: the header with both flags, then the trailer (its last
    // byte is held back by the coder and never stored).
    w.level->SaveGame(1, 0);
    // The decoded content, without the two length bytes, is compared whole against the expected
    // bytes.
    std::vector<uint8_t> d = w.DecodedPack0();
    const std::vector<uint8_t> minimal = {0x44, 0x33, 0x22, 0x11, 0, 1, 1, 1, 0x11, 0x11, 0x11, 0x11,
                                          0x44, 0x33, 0x22, 0x11, 0x22, 0x22, 0x22};
    EXPECT_EQ(d, minimal);
    EXPECT_FALSE(w.game->m_pPlayerProfile->CanContinue());

    // The cleared continue point keeps the mission's level and mission.
    w.level->ClearContinueInfo();
    d = w.DecodedPack0();
    // ClearContinueInfo rewrites pack 0 as a header alone, shorter than the minimal save, and
    // CanContinue stays false for it.
    EXPECT_EQ(d, std::vector<uint8_t>({0x44, 0x33, 0x22, 0x11, 0, 1, 0}));
    EXPECT_FALSE(w.game->m_pPlayerProfile->CanContinue());
    EXPECT_EQ(w.level->LoadGame(), 1) << "a header without a body restores nothing and is ours";

    // After ClearGame the profile reports level 1 and mission 0, the same values that an all-zero
    // block gives.
    w.level->ClearGame();
    EXPECT_FALSE(w.game->m_pPlayerProfile->CanContinue());
    EXPECT_EQ(w.game->m_pPlayerProfile->GetContinueLevel(), 1);
    EXPECT_EQ(w.game->m_pPlayerProfile->GetContinueMission(), 0);
}

TEST(Checkpoint, RefusedWhileTheHeroDiesAndAboveTheBlock)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    w.level->ClearContinueInfo();
    // The cleared pack is the baseline that each refused save must leave untouched.
    const std::vector<uint8_t> cleared = w.StoredPack0();

    w.hero->SetHealthPoints(0);
    w.hero->m_state = ZabrinState::DYING;
    ASSERT_TRUE(w.hero->IsDying());
    // A refused save still returns 1, so the return value alone does not show that anything was
    // stored.
    EXPECT_EQ(w.level->SaveGame(0, 0), 1);
    EXPECT_EQ(w.StoredPack0(), cleared) << "a refused save leaves the previous checkpoint";

    // No hero: refused too.
    w.level->nb_of_actors[ACTOR_TYPE_HERO] = 0;
    EXPECT_EQ(w.level->SaveGame(0, 0), 1);
    EXPECT_EQ(w.StoredPack0(), cleared);
    w.level->nb_of_actors[ACTOR_TYPE_HERO] = 1;
}

TEST(Checkpoint, TooLargeForTheBlockIsReportedAndLeavesNoContinuePoint)
{
    datakit::MissionResource r = CheckpointWorld::DefaultMission();
    // 3000 copies of waypoint 0, renumbered 0 to 2999 so that each id is distinct.
    r.waypoints.resize(3000, r.waypoints[0]);
    for (size_t i = 0; i < r.waypoints.size(); i++)
        r.waypoints[i].id = (int16_t)i;
    CheckpointWorld w(r);
    ASSERT_TRUE(w.ok());
    // Waypoint states that the run-length code cannot shorten: 6 bytes each.
    for (int i = 0; i < w.level->m_gameResource.m_nWaypoints; i++) {
        // Multiplying by an odd constant makes the flags differ from one waypoint to the next,
        // with bit 0 kept clear; at 6 bytes each, 3000 waypoints need about 18000 bytes.
        w.level->m_gameResource.m_waypoints[i].flags = (s32)(i * 2654435761u) & ~0x1;
        w.level->m_gameResource.m_waypoints[i].timer = (s16)(i * 40503u);
    }
    // A sentinel, so the test can see that the overflowing save left the banner timer alone.
    w.level->m_savedMissionTimer = -1;
    // Overflow returns 0, unlike the refused saves, which return 1.
    EXPECT_EQ(w.level->SaveGame(0, 0), 0);
    EXPECT_TRUE(w.level->m_bCheckpointOverflowed);
    EXPECT_EQ(w.level->m_savedMissionTimer, -1) << "no saved banner";
    // Pack size 0: no partial checkpoint is kept.
    EXPECT_EQ(w.storage->PackSize(0), 0);
    EXPECT_FALSE(w.game->m_pPlayerProfile->CanContinue());

    // A checkpoint that fits again is kept.
    for (int i = 0; i < w.level->m_gameResource.m_nWaypoints; i++)
        w.level->m_gameResource.m_waypoints[i].flags = w.level->m_gameResource.m_waypoints[i].timer = 0;
    EXPECT_EQ(w.level->SaveGame(0, 0), 1);
    EXPECT_FALSE(w.level->m_bCheckpointOverflowed);
    EXPECT_TRUE(w.game->m_pPlayerProfile->CanContinue());
}

TEST(Checkpoint, SnapSavesTheHeroIdleAtTheWaypointAndPutsItBack)
{
    std::vector<uint8_t> saved;
    {
        CheckpointWorld w;
        ASSERT_TRUE(w.ok());
        w.hero->position = Vector3d(900, 900, 0);
        w.hero->m_vPos = G3DXVECTOR3(900 * 65536 / 100, 900 * 65536 / 100, 0);
        // A speed, a running state and a victim, all of which the snap must drop from the saved
        // record.
        w.hero->m_vSpd = G3DXVECTOR3(100, 200, 0);
        w.hero->m_state = ZabrinState::RUN;
        w.hero->m_victim = w.level->actors[ACTOR_TYPE_LEVEL_OBJECT][0];
        // Waypoint 1 is at (300, 400) in DefaultMission.
        w.level->SaveGameWithSnap(&w.level->m_gameResource.m_waypoints[1]);
        // The live hero keeps its state; only the saved record is snapped.
        EXPECT_EQ(w.hero->position.x, 900);
        EXPECT_EQ(w.hero->m_vSpd.y, 200);
        EXPECT_EQ(w.hero->m_state, ZabrinState::RUN);
        EXPECT_EQ(w.hero->m_victim, w.level->actors[ACTOR_TYPE_LEVEL_OBJECT][0]);
        saved = w.StoredPack0();
    }
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    w.PutStoredPack0(saved);
    ASSERT_EQ(w.level->LoadGame(), 1);
    // The restored hero stands at waypoint 1's coordinates, idle, with no speed and no victim.
    EXPECT_EQ(w.hero->position.x, 300);
    EXPECT_EQ(w.hero->position.y, 400);
    EXPECT_EQ(w.hero->m_vPos.y, 400 * 65536 / 100);
    EXPECT_EQ(w.hero->m_vSpd.x, 0);
    EXPECT_EQ(w.hero->m_state, ZabrinState::IDLE);
    EXPECT_EQ(w.hero->m_victim, nullptr);
}

TEST(Checkpoint, ContinueQueriesReadTheClearedHeader)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    CPlayerProfile* profile = w.game->m_pPlayerProfile;
    w.game->nCurrentLevel = 4;
    w.game->nCurrentMission = 2;
    w.level->ClearContinueInfo();
    // With pack 0's size reset to 0, the queries still report level 4 and mission 2, so they read
    // the header bytes left in the block and not the pack's size.
    w.storage->ClearAllPacks();
    EXPECT_EQ(w.storage->PackSize(0), 0);
    EXPECT_FALSE(profile->CanContinue());
    EXPECT_EQ(profile->GetContinueLevel(), 4);
    EXPECT_EQ(profile->GetContinueMission(), 2);
    EXPECT_TRUE(profile->IsCampaignInProgress());

    // An empty block: nothing to continue, level 1 mission 0.
    memset(w.storage->m_pData, 0, StorageMgr::BLOCK_SIZE);
    EXPECT_FALSE(profile->CanContinue());
    EXPECT_EQ(profile->GetContinueLevel(), 1);
    EXPECT_EQ(profile->GetContinueMission(), 0);
    EXPECT_FALSE(profile->IsCampaignInProgress());
}
