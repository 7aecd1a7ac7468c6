// The mission start on a level written by the data kit: the hero at its start
// waypoint, the level actors and pools from the waypoints, the start scripts,
// the failures that now fail the load, the shared vertex list, and the camera
// type a script chooses driving the mission's frames.
#include <gtest/gtest.h>

#include "Actors/Entities/EntityLevel.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Entities/Tar.h"
#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "CPlayerProfile.h"
#include "CarriedObject.h"
#include "Game.h"
#include "HeroModelWriter.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Level/Level_UpdateEntities.h"
#include "LevelWorld.h"
#include "MissionScriptBuilder.h"
#include "ObjectWriter.h"
#include "osp/Base.h"

using namespace datakit;
using namespace qvtest;

namespace {

ResWaypoint Wp(int16_t type, int16_t x, int16_t y, int16_t z, std::vector<int16_t> props = {}, int16_t flags = 0,
               int16_t script = -1)
{
    ResWaypoint w;
    w.type = type;
    w.x = x;
    w.y = y;
    w.z = z;
    w.props = std::move(props);
    w.flags = flags;
    w.script = script;
    return w;
}

struct InitWorld {
    std::unique_ptr<LevelWorld> world;
    Level* level = nullptr;

    explicit InitWorld(MissionResource res, int levelNo = 2, int mission = 0)
    {
        for (size_t i = 0; i < res.waypoints.size(); i++)
            res.waypoints[i].id = (int16_t)i;
        LevelWorldData data;
        data.level = levelNo;
        data.missions = std::vector<LevelWorldMission>(mission + 1);
        data.missions[mission].resource = res;
        AddHeroAndWhatHeCarries(data.extraObjects);
        world = std::make_unique<LevelWorld>(data);
        if (world->ok() && world->LoadMission(mission) == 0)
            level = world->level;
    }
    // Steps 0, 1, 2 and 4 (the fixture writes no textures library for step 3):
    // 0, or the first failure.
    int Init()
    {
        for (int step : {0, 1, 2, 4}) {
            const int r = level->InitMission(step);
            if (r < 0)
                return r;
        }
        return 0;
    }
};

MissionScript Signal(int16_t s)
{
    MissionScript m;
    m.Signal(s);
    return m;
}

} // namespace

TEST(InitMission, PlacesTheHeroActorsAndPoolsAndRunsTheStartScripts)
{
    MissionResource res;
    res.waypoints = {
        Wp(1, 0, 0, 0),
        Wp(WPT_HERO_START, 300, 400, 20),
        Wp(8, 100, 0, 0, {LW_BAKED, 0, 0, 2, 0}),    // a level object
        Wp(8, 200, 0, 0, {0, 0, 1, 8, 0}),           // a life orb: no list entry
        Wp(20, 300, 0, 0, {LW_BAKED, 512}),          // a static object
        Wp(9, 0, 500, 0, {-1}),                      // a grappling point never set up
        Wp(9, 0, 600, 0, {0}),                       // a grappling point
        Wp(4, 300, 1400, 0, {0, 0, 100}, TRIG_START, 0),
        Wp(4, 300, 1400, 0, {0, 0, 100}, TRIG_START | TRIG_DISABLED, 1),
        Wp(4, 0, 0, 0, {0, 0, 100}, TRIG_KILL_ZONE, -1),
    };
    res.scripts = {Signal(6).Build(), Signal(8).Build()};
    InitWorld w(res);
    ASSERT_NE(w.level, nullptr);
    Level& l = *w.level;
    ASSERT_EQ(w.Init(), 0);

    CActorHero* hero = l.HeroActor();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(l.GetLevelHero(), hero);
    EXPECT_EQ(hero->position.x, 300);
    EXPECT_EQ(hero->position.y, 400);
    EXPECT_EQ(hero->m_vPos.y, 400 * 65536 / 100);
    EXPECT_EQ(hero->m_selectedWeapon, 5);
    EXPECT_EQ(hero->m_lastSelectedWeapon, 2);
    EXPECT_EQ(hero->m_weaponNumUses[2], -1);
    EXPECT_EQ(hero->m_canUseGraplingHook, 0); // level 2
    // The start trigger straight ahead (+y) turns the hero to 2048.
    EXPECT_EQ(hero->dir, 2048);
    ASSERT_NE(l.m_pGameCamera, nullptr);
    ASSERT_NE(l.m_pFootPrints, nullptr);

    // The enabled start trigger ran its script, the disabled one did not.
    EXPECT_EQ(l.m_signalScript, 6);

    // Two real level objects, then the 33 pooled ones right after them.
    ASSERT_EQ(l.nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT], 2 + NUM_POOL_OBJECTS);
    EXPECT_EQ(l.m_stone_index_0, 2);
    EXPECT_EQ(l.m_stones_num, 10);
    EXPECT_EQ(l.m_torches_num, 3);
    EXPECT_EQ(l.m_torches_index_0, 2 + 30);
    EXPECT_EQ(l.GetActor(ACTOR_TYPE_LEVEL_OBJECT, 0)->m_initialWaypointID, 2);
    EXPECT_EQ(l.GetActor(ACTOR_TYPE_LEVEL_OBJECT, 1)->m_actorType & 0xFFFF, 64);
    EXPECT_EQ(l.GetActor(ACTOR_TYPE_LEVEL_OBJECT, 1)->dir, 512);
    for (int i = 0; i < l.nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; i++) {
        EXPECT_EQ(l.GetActor(ACTOR_TYPE_LEVEL_OBJECT, i)->GetActorType(), ACTOR_TYPE_LEVEL_OBJECT);
        EXPECT_EQ(l.GetActor(ACTOR_TYPE_LEVEL_OBJECT, i)->actor_id, i);
    }
    EXPECT_EQ(l.nb_of_actors[ACTOR_TYPE_GRAPPLING_POINT], 2);
    EXPECT_EQ(l.GetActor(ACTOR_TYPE_GRAPPLING_POINT, 0)->m_initialWaypointID, 6);
    EXPECT_FALSE(l.GetActor(ACTOR_TYPE_GRAPPLING_POINT, 1)->IsActive());
    EXPECT_EQ(l.nb_of_actors[ACTOR_TYPE_ROPE], 0);
    for (int t = 0; t < Level::NUM_TRAILS; t++)
        EXPECT_NE(l.m_Trails[t], nullptr);

    EXPECT_EQ(l.m_killNPCTriggerNum, 1);
    EXPECT_EQ(l.m_killNPCTriggerIDs[0], 9);

    // The shared vertex list is there for the requested count.
    EXPECT_NE(l.m_globalVertexList, nullptr);
    EXPECT_EQ(l.m_globalLastVertexNumber, l.m_globalVertexNumber);

    // A retried step replaces what it made before (the sanitizers see no leak).
    EXPECT_EQ(l.InitMission(1), 0);
    EXPECT_EQ(l.InitMission(2), 0);
    EXPECT_EQ(l.nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT], 2 + NUM_POOL_OBJECTS);
    EXPECT_EQ(l.nb_of_actors[ACTOR_TYPE_HERO], 1);
    EXPECT_EQ(l.GetLevelHero(), l.HeroActor());
}

// A placed power-up orb waits as a placeholder and takes no pool slot until the
// hero, walking with the stick through the running mission, comes within 20 m
// of it along x; then it appears, and the hero walking on collects it.
TEST(InitMission, APlacedPowerUpOrbAppearsWhenTheHeroWalksUpToIt)
{
    enum { START_X = 100, ORB_X = 2250, WINDOW = 2000, LANE_Y = 1000 };
    MissionResource res;
    res.waypoints = {Wp(WPT_HERO_START, START_X, LANE_Y, 0),
                     Wp(8, ORB_X, LANE_Y, 0, {0, 0, 0, LevelObject::KIND_POWERUP_ORB, 0})};
    InitWorld w(res);
    ASSERT_NE(w.level, nullptr);
    ASSERT_EQ(w.Init(), 0);
    Level& l = *w.level;
    cGame* game = w.world->game;
    PotionMgr* orbs = l.m_pPotionsMgr;
    ASSERT_NE(orbs, nullptr);
    auto activeOrbs = [&] {
        int n = 0;
        for (int i = PotionMgr::FIRST_POWERUP_ORB; i < PotionMgr::FIRST_POWERUP_ORB + PotionMgr::NUM_POWERUP_ORBS; ++i)
            n += orbs->m_pInstances[i].IsActive() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(orbs->m_nOccupiedPCHs, 1);
    EXPECT_EQ(orbs->m_pOrbPCHs[0].x, ORB_X);
    EXPECT_EQ(orbs->m_pOrbPCHs[0].occupied, 1);
    EXPECT_EQ(activeOrbs(), 0) << "no pool slot is taken at the start";
    const u16 orbsBefore = game->m_pPlayerProfile->m_nTotalOrbs;

    // The stick pushed right: the camera looks along +y, so the hero runs along +x.
    CActorHero* hero = l.HeroActor();
    delete game->m_pInputJoystick;
    game->m_pInputJoystick = new CInputJoystick(120, 360, 0, true);
    CInputJoystick* stick = game->m_pInputJoystick;
    stick->handleJoystickInput(game, stick->GetStickX(), stick->GetStickY(), 0, 7);
    stick->handleJoystickInput(game, 120 + 34, 360, 1, 7);

    int releasedAt = -1;
    for (int frame = 0; frame < 400 && game->m_pPlayerProfile->m_nTotalOrbs == orbsBefore; ++frame) {
        const int heroX = hero->position.x;
        l.update();
        Osp::Base::Runtime::Thread::Sleep(47);
        if (releasedAt < 0 && orbs->m_pOrbPCHs[0].occupied == 0) {
            releasedAt = frame;
            EXPECT_GE(hero->position.x + WINDOW, ORB_X) << "released only within the window";
            EXPECT_LT(heroX + WINDOW, ORB_X) << "and not before";
            EXPECT_EQ(activeOrbs(), 1);
            const LevelObject& orb = orbs->m_pInstances[PotionMgr::FIRST_POWERUP_ORB];
            EXPECT_EQ(orb.position.x, ORB_X);
            EXPECT_EQ(orb.position.y, LANE_Y);
        }
        if (releasedAt < 0) {
            EXPECT_EQ(activeOrbs(), 0);
        }
    }
    EXPECT_GT(releasedAt, 0) << "the hero reached the window at " << hero->position.x;
    EXPECT_EQ(game->m_pPlayerProfile->m_nTotalOrbs, orbsBefore + 1) << "collected at " << hero->position.x;
    EXPECT_EQ(orbs->m_pOrbPCHs[0].occupied, 0);
}

TEST(InitMission, WithoutAStartWaypointTheHeroStartsAtTheFirst)
{
    MissionResource res;
    res.waypoints = {Wp(1, -200, 50, 10), Wp(1, 500, 500, 0)};
    InitWorld w(res);
    ASSERT_NE(w.level, nullptr);
    ASSERT_EQ(w.Init(), 0);
    EXPECT_EQ(w.level->HeroActor()->position.x, -200);
    EXPECT_EQ(w.level->HeroActor()->position.z, 10);
    EXPECT_EQ(w.level->HeroActor()->dir, 1024);
}

// The camera type a script chooses is the follow mode of the mission's frames:
// the rotating camera stands beyond the hero on the line from its centre and
// turns the hero's controls by his bearing; the classic and the default cameras
// stand south of the hero and leave the controls alone.
TEST(InitMission, TheScriptedCameraTypeIsTheFollowModeOfTheFrames)
{
    enum { HERO_X = 1000, HERO_Y = 1000, RADIUS = 500 };
    MissionResource res;
    res.waypoints = {Wp(WPT_HERO_START, HERO_X, HERO_Y, 0)};
    // Centre 10 m south of the hero; control angles N, E, E, S, S, W, W, N; eye
    // radius 5 m; the rotating type. Then the classic and the default types.
    MissionScript rotating;
    rotating.Op(603, {HERO_X, HERO_Y - 1000})
        .Op(604, {1000, 100, 1100, 0, 1100, 0, 1000, -100, 1000, -100, 900, 0, 900, 0, 1000, 100})
        .Op(605, {100, 250, RADIUS})
        .Op(602, {2});
    MissionScript classic, standard;
    classic.Op(602, {1});
    standard.Op(602, {0});
    res.scripts = {rotating.Build(), classic.Build(), standard.Build()};
    for (size_t i = 0; i < res.scripts.size(); i++)
        res.scripts[i].id = (int16_t)i;
    InitWorld w(res);
    ASSERT_NE(w.level, nullptr);
    ASSERT_EQ(w.Init(), 0);
    Level& l = *w.level;
    CActorHero* hero = l.HeroActor();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(l.m_pGameCamera, nullptr);
    l.update(); // the mission's first frame only counts itself
    struct Case {
        int script, type;
    } cases[] = {{0, 2}, {1, 1}, {0, 2}, {2, 0}}; // each follow camera starts from the rotating one's eye
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera type " << c.type);
        l.RunScript(c.script, -1, 0);
        ASSERT_EQ(l.m_cameraType, c.type);
        const Vector3d& eye = l.m_pGameCamera->m_eyePos;
        if (c.type == 2) {
            l.update();
            // Due north of the centre: bearing 0.
            const int m = CGameCamera::RotatingControlAngle(l.m_cameraAngles, 0);
            EXPECT_EQ(hero->dir_offset, 4096 - ((m + 2048) & 4095));
            EXPECT_EQ(eye.x, hero->position.x);
            EXPECT_EQ(eye.y, hero->position.y + RADIUS);
            continue;
        }
        // The eye goes round to the south side of the hero, frame by frame.
        int frames = 0;
        for (int before = eye.y; frames < 100 && eye.y >= hero->position.y; ++frames, before = eye.y) {
            l.update();
            EXPECT_EQ(hero->dir_offset, 0);
            ASSERT_LE(eye.y, before);
        }
        EXPECT_LT(eye.y, hero->position.y);
        EXPECT_GT(frames, 0);
    }
}

TEST(InitMission, AMissionWithoutWaypointsFailsTheLoad)
{
    MissionResource res;
    InitWorld w(res);
    ASSERT_NE(w.level, nullptr);
    EXPECT_EQ(w.level->InitMission(0), 0);
    EXPECT_EQ(w.level->InitMission(1), Level::ERR_INIT_NO_WAYPOINTS);
    EXPECT_EQ(w.level->InitMission(4), Level::ERR_INIT_NO_HERO);
}

TEST(InitMission, GrapplingHookByLevelAndMission)
{
    struct Case {
        int level, mission;
        bool hook;
    };
    const Case cases[] = {{6, 0, false}, {7, 0, true}, {8, 1, true}, {9, 1, true}, {9, 2, false}, {9, 3, false},
                          {10, 0, true}};
    for (const Case& c : cases) {
        MissionResource res;
        res.waypoints = {Wp(WPT_HERO_START, 0, 0, 0)};
        InitWorld w(res, c.level, c.mission);
        ASSERT_NE(w.level, nullptr) << c.level << "/" << c.mission;
        ASSERT_EQ(w.level->InitMission(0), 0);
        ASSERT_EQ(w.level->InitMission(1), 0);
        EXPECT_EQ(w.level->HeroActor()->m_canUseGraplingHook != 0, c.hook) << c.level << "/" << c.mission;
    }
}

TEST(InitMission, ContinuingAfterDeathRaisesHealth)
{
    struct Case {
        int difficulty, healthPercent, expectedPercent;
    };
    const Case cases[] = {{0, 10, 100}, {1, 10, 50}, {1, 49, 50}, {2, 60, 60}};
    for (const Case& c : cases) {
        MissionResource res;
        res.waypoints = {Wp(WPT_HERO_START, 0, 0, 0)};
        InitWorld w(res);
        ASSERT_NE(w.level, nullptr);
        Level& l = *w.level;
        w.world->game->m_pPlayerProfile->m_nDifficulty = (u8)c.difficulty;
        ASSERT_EQ(l.InitMission(0), 0);
        ASSERT_EQ(l.InitMission(1), 0);
        CActorHero* hero = l.HeroActor();
        const int max = hero->GetMaxHealthPoints();
        ASSERT_GT(max, 0);
        hero->SetHealthPoints(max * c.healthPercent / 100);
        l.m_isContinuing = 1;
        ASSERT_EQ(l.InitMission(4), 0);
        EXPECT_EQ(hero->GetHealthPoints(), max * c.expectedPercent / 100) << "difficulty " << c.difficulty;
    }
}

TEST(ExplodeBomb, EffectsFromThePoolsAndTheGrenadiersBlast)
{
    MissionResource res;
    res.waypoints = {Wp(WPT_HERO_START, 0, 0, 0)};
    InitWorld w(res);
    ASSERT_NE(w.level, nullptr);
    ASSERT_EQ(w.Init(), 0);
    Level& l = *w.level;
    CActorHero* hero = l.HeroActor();
    auto object = [&](int index) { return static_cast<LevelObject*>(l.GetActor(ACTOR_TYPE_LEVEL_OBJECT, index)); };

    LevelObject* bomb = object(l.m_bomb_index_0);
    bomb->SetPosition(100, 50, 0);
    bomb->m_parent = hero;
    CActor* effect = l.ExplodeBomb(bomb);
    ASSERT_EQ(effect, object(l.m_explosion_index_0));
    EXPECT_EQ(effect->position.x, 100);
    EXPECT_EQ(effect->position.y, 50);
    EXPECT_TRUE(effect->IsActive());
    EXPECT_EQ(object(l.m_explosion_index_0)->m_state, DESTROIED);

    LevelObject* smoke = object(l.m_smoking_bomb_index_0);
    smoke->SetPosition(-40, 0, 0);
    smoke->m_parent = hero;
    effect = l.ExplodeBomb(smoke);
    ASSERT_EQ(effect, object(l.m_smoke_index_0));
    EXPECT_EQ(effect->m_transparencyValue, 5376);

    // A grenadier's bomb hurts the hero within 254 cm and uses the second explosion.
    LevelObject* grenadier = object(l.m_stone_index_0);
    grenadier->m_actorType = 256;
    grenadier->SetActorType(ACTOR_TYPE_HUMAN); // stands in for a grenadier NPC
    const int before = hero->GetHealthPoints();
    bomb->m_parent = grenadier;
    bomb->SetPosition(254, 0, 0);
    EXPECT_EQ(l.ExplodeBomb(bomb), object(l.m_explosion_index_0 + 1));
    EXPECT_EQ(hero->GetHealthPoints(), before - 30);
    bomb->SetPosition(260, 0, 0);
    l.ExplodeBomb(bomb);
    EXPECT_EQ(hero->GetHealthPoints(), before - 30);
    EXPECT_EQ(l.ExplodeBomb(nullptr), nullptr);
    grenadier->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
}

TEST(InitMission, TheEntitiesSeeTheMissionUntilItIsCleared)
{
    MissionResource res;
    res.waypoints = {Wp(WPT_HERO_START, 0, 0, 0), TriggerWaypoint(500, 0, 0, AREA_BOX, 100, 50, TRIG_HERO_IN, -1)};
    InitWorld w(res);
    ASSERT_NE(w.level, nullptr);
    ASSERT_EQ(w.Init(), 0);
    Level& l = *w.level;
    ASSERT_NE(g_pEntityLevel, nullptr);
    ASSERT_EQ(g_pMovingEntityLevel, static_cast<IMovingEntityLevel*>(l.m_pEntitySeam));
    EXPECT_EQ(g_pEntityLevel->GetHero(), l.HeroActor());
    EXPECT_EQ(g_pMovingEntityLevel->GetHeroVPos(), &l.HeroActor()->m_vPos);
    EXPECT_TRUE(g_pEntityLevel->IsInsideWaypointArea(599, 49, 1, 0, -1));
    EXPECT_FALSE(g_pEntityLevel->IsInsideWaypointArea(600, 0, 1, 0, -1));
    EXPECT_FALSE(g_pEntityLevel->IsInsideWaypointArea(0, 0, 2, 0, -1));
    EXPECT_FALSE(g_pEntityLevel->IsInsideWaypointArea(0, 0, -1, 0, -1));
    EXPECT_EQ(g_pEntityLevel->GetTimeStep(), 65536);
    EXPECT_EQ(g_pEntityLevel->GetPotionMgr(), l.m_pPotionsMgr);
    EXPECT_EQ(g_pMovingEntityLevel->GetInstance(0), nullptr);
    l.ClearMission(0, true);
    EXPECT_EQ(g_pEntityLevel, nullptr);
    EXPECT_EQ(g_pMovingEntityLevel, nullptr);
}

TEST(InitMission, AReplayedMissionStartsWithWhatItFirstHad)
{
    MissionResource res;
    res.waypoints = {Wp(WPT_HERO_START, 0, 0, 0)};
    InitWorld w(res, 3, 1);
    ASSERT_NE(w.level, nullptr);
    CPlayerProfile& p = *w.world->game->m_pPlayerProfile;
    ASSERT_FALSE(p.CanContinue());
    p.m_PlayedMissions[3][1] = 0;
    p.m_nSwordUpgrade = 1;
    p.m_nMaxHealthSlots = 3;
    p.m_nTotalOrbs = 40;
    p.m_nUnlockedSkills = 0x10000005; // hard mode and two skills
    ASSERT_EQ(w.Init(), 0);
    EXPECT_EQ(p.m_PlayedMissions[3][1], 1);
    EXPECT_EQ(p.m_rpl_total_orbs[3][1], 40);

    // Progress made in the mission is taken back when it is played again; hard
    // mode stays unlocked and the hero's health follows the slots.
    p.m_nSwordUpgrade = 2;
    p.m_nMaxHealthSlots = 5;
    p.m_nTotalOrbs = 90;
    p.m_nUnlockedSkills = 0x1000003F;
    ASSERT_EQ(w.level->InitMission(4), 0);
    EXPECT_EQ(p.m_nSwordUpgrade, 1);
    EXPECT_EQ(p.m_nMaxHealthSlots, 3);
    EXPECT_EQ(p.m_nTotalOrbs, 40);
    EXPECT_EQ(p.m_nUnlockedSkills, 0x10000005u);
    EXPECT_EQ(w.level->HeroActor()->GetHealthPoints(), 3 * GetLifeSlotHP());
}

TEST(InitMission, TarPitsComeFromTheirWaypointsAndAMissingModelFailsTheStep)
{
    enum { WP_TAR = 19, MISSING_MODEL = 999 };
    struct Case {
        const char* name;
        int16_t model;
        int result;
    } cases[] = {
        {"a tar pit", LW_BAKED, 0},
        {"a tar pit of a model the library lacks", MISSING_MODEL, Level::ERR_INIT_TAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionResource res;
        res.waypoints = {Wp(1, 0, 0, 0), Wp(WPT_HERO_START, 300, 400, 0), Wp(WP_TAR, 700, 800, 0, {c.model, 0})};
        InitWorld w(res);
        ASSERT_NE(w.level, nullptr);
        Level& l = *w.level;
        ASSERT_EQ(w.Init(), c.result);
        if (c.result != 0)
            continue;
        ASSERT_EQ(l.m_numTarpits, 1);
        ASSERT_NE(l.m_tars[0], nullptr);
        EXPECT_EQ(l.m_tars[0]->position.x, 700);
        EXPECT_EQ(l.m_tars[0]->position.y, 800);
        EXPECT_EQ(l.m_tars[0]->m_initialWP, 2);
        // A retried step makes the pits anew (the sanitizers see no leak).
        EXPECT_EQ(l.InitMission(2), 0);
        EXPECT_EQ(l.m_numTarpits, 1);
        EXPECT_EQ(l.m_tars[0]->m_initialWP, 2);
    }
}
