// The buried chest in a started mission written by the data kit: made by the
// mission start and freed by its clear, the prompt's distances, one pile per press,
// the walk along its route (and none without one), the lid and the orbs.
#include <gtest/gtest.h>

#include <memory>

#include "Actors/Entities/PotionMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "CutsceneBuilder.h"
#include "MissionScriptBuilder.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "Minigames/Minigame_Chest.h"
#include "RigidWorld/RigidWorld.h"
#include "StartedMission.h"

using namespace datakit;
using namespace qvtest;
using namespace minigametest;
using TC = TreasureChest;

namespace {

// The chest's waypoint type, its position in cm and the number of piles given to the pile model in
// Start. The collision box bounds and every HeroAt offset are measured from CHEST_X and CHEST_Y.
enum { WP_CHEST = 24, CHEST_X = 500, CHEST_Y = 900, PILES = 4 };

// The hero's start, the chest with route script `routeScript`, and the route:
// waypoint 2 where the walk starts, linked to 3 beside the chest.
MissionResource ChestMission(int16_t routeScript)
{
    // The order of the waypoints matters. Index 1 is the chest, which ChestInit hands to Init
    // directly. Index 2 (y 600) starts the walk and links to index 3 (y 800), and the walk test
    // steps the hero past both.
    MissionResource r;
    r.waypoints = {Wp(WP_HERO_START, 500, 300), Wp(WP_CHEST, CHEST_X, CHEST_Y, {}, routeScript), Wp(0, 500, 600, {3}),
                   Wp(0, 500, 800)};
    ResScript route;
    // Script 0 has a single action that carries waypoint index 2, where the walk test finds the
    // hero's first target at y 600. A chest given a script number that is not in this list, as in
    // Start(7), has no route to walk.
    route.actions.push_back({1, {2}});
    r.scripts.push_back(route);
    // Script 1 plays a long cutscene.
    r.scripts.push_back(MissionScript().Cutscene(0, 0).Build());
    // The long pause keeps the cutscene running for every update in
    // DuringACutsceneAPileFadesOneStepAFrame, so the chest is updated under a cutscene there.
    r.cutscenes.push_back(CutsceneBuilder().Pause(1, CS_FOLLOW, 800).Build());
    return r;
}

// Each test starts its own mission through Start. The raw pointers below are borrowed from the
// world and live as long as it does.
class Chest : public ::testing::Test {
protected:
    // chestFrames: the chest model's frames (one: no lid to lift, no animation).
    void Start(int16_t routeScript = 0, int chestFrames = 3)
    {
        // The four library entries give every model the chest needs. chestFrames decides whether
        // the chest model has a lid animation, which AChestWithoutALidAnimation relies on.
        world = StartMission(ChestMission(routeScript),
                             {{TC::TYPE_CHEST, LevelWorld::QuadObjectEntry(chestFrames)},
                              {TC::TYPE_PILES, LevelWorld::QuadObjectEntry(1, PILES)},
                              {TC::TYPE_BLOW, LevelWorld::QuadObjectEntry(3)},
                              {TC::TYPE_MOUND, LevelWorld::QuadObjectEntry(1)}});
        ASSERT_NE(world, nullptr);
        level = world->level;
        game = world->game;
        // Exactly one chest waypoint in the mission gives exactly one chest, and the other tests
        // read it through the chest pointer.
        ASSERT_EQ(level->m_numChests, 1);
        chest = level->m_chests[0];
        hero = level->HeroActor();
        ASSERT_NE(hero, nullptr);
    }
    // One chest frame, the action key pressed or not.
    void Step(bool press = false)
    {
        // The key stays down for one chest update only and is cleared again at once, so the next
        // Step sees no press.
        game->_keysPressed = press ? (int)Key_DS_A : 0;
        chest->Update();
        game->_keysPressed = 0;
    }
    // The hero at a point relative to the chest (cm).
    void HeroAt(int dx, int dy, int dz) { hero->position = Vector3d(CHEST_X + dx, CHEST_Y + dy, dz); }
    // Brings the chest to ST_UNCOVERED. The first Step, 300 cm south of the chest, brings it to
    // ST_NEAR. Then each pile takes one press plus PILE_OPAQUE plain frames to fade out
    // completely.
    void Uncover()
    {
        HeroAt(0, -300, 0);
        Step();
        for (int pile = 0; pile < PILES; pile++) {
            Step(true);
            for (int f = 0; f < TC::PILE_OPAQUE; f++)
                Step();
        }
        ASSERT_EQ(chest->m_nState, TC::ST_UNCOVERED);
    }

    // The world owns the level and the game, so freeing it at the end of the test frees the chests
    // too.
    std::unique_ptr<LevelWorld> world;
    Level* level = nullptr;
    cGame* game = nullptr;
    TreasureChest* chest = nullptr;
    CActorHero* hero = nullptr;
};

// The collision box's bounds are given in cm and converted to 16.16 units with * 65536 / 100. For
// example, minX = 400 * 65536 / 100 = 262144, and maxY = 954 * 65536 / 100 truncates to 625213.
TEST_F(Chest, TheMissionStartMakesOneChestPerWaypointAndTheClearFreesThem)
{
    Start();
    EXPECT_EQ(chest->m_pos.x, CHEST_X);
    EXPECT_EQ(chest->PileCount(), PILES);
    ASSERT_NE(chest->m_pCollisionBox, nullptr);
    EXPECT_EQ(chest->m_pCollisionBox->bb.minX, (CHEST_X - 100) * 65536 / 100);
    EXPECT_EQ(chest->m_pCollisionBox->bb.maxY, (CHEST_Y + 54) * 65536 / 100);
    // A box that is alone in the world's list has neither a prev nor a next, so the list head
    // check covers that case.
    EXPECT_TRUE(chest->m_pCollisionBox->prev || chest->m_pCollisionBox->next ||
                level->pRigidWorld->m_pListAABOX == chest->m_pCollisionBox)
        << "the box is in the collision world";
    // After ClearMission the chest array pointer must be null and the count zero, so no freed
    // chest can be reached again.
    level->ClearMission(false, true);
    EXPECT_EQ(level->m_chests, nullptr);
    EXPECT_EQ(level->m_numChests, 0);
}

// A chest whose model of one kind is not in the library reports that kind's
// code, adds no box to the collision world, and goes away cleanly.
TEST(ChestInit, AMissingModelIsReportedByItsOwnCode)
{
    // Each case leaves out one of the four model types and expects the error code for that type
    // alone.
    const struct {
        int missing, code;
    } cases[] = {{TC::TYPE_CHEST, TC::ERR_CHEST},
                 {TC::TYPE_PILES, TC::ERR_PILES},
                 {TC::TYPE_BLOW, TC::ERR_BLOW},
                 {TC::TYPE_MOUND, TC::ERR_MOUND}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        std::vector<LibraryObject> objects;
        for (int type : {TC::TYPE_CHEST, TC::TYPE_PILES, TC::TYPE_BLOW, TC::TYPE_MOUND})
            if (type != c.missing)
                objects.push_back({(uint16_t)type, LevelWorld::QuadObjectEntry(1)});
        // The mission is started without any of the chest's own models, and the chest is then
        // built by hand, so every case tests Init on its own.
        std::unique_ptr<LevelWorld> world = StartMission(ChestMission(0), objects, {});
        ASSERT_NE(world, nullptr);
        // The head of the collision list is recorded before Init, so the test can show that a
        // failed Init adds no box. The level may have no rigid world at all.
        RigidAABOX* boxes = world->level->pRigidWorld ? world->level->pRigidWorld->m_pListAABOX : nullptr;
        TreasureChest* chest = new TreasureChest();
        // Waypoint 1 is the chest's waypoint in ChestMission.
        EXPECT_EQ(chest->Init(&world->level->GetGameResource()->m_waypoints[1]), c.code);
        EXPECT_EQ(chest->m_pCollisionBox, nullptr);
        if (world->level->pRigidWorld) {
            EXPECT_EQ(world->level->pRigidWorld->m_pListAABOX, boxes);
        }
        delete chest;
    }
}

TEST_F(Chest, ThePromptShowsWithin400cmAndBelow20cmAboveAndStaysTo500cm)
{
    Start();
    // The cases run in order on one chest. Only the last case reaches ST_NEAR, and the prompt
    // check after the loop reads the state it leaves. Being 400 cm away is too far, 20 cm above is
    // too high, and 100 cm below is also refused.
    const struct {
        int dy, dz;
        int state;
    } approach[] = {{-399, 20, TC::ST_WAITING}, {-399, -100, TC::ST_WAITING}, {-400, 0, TC::ST_WAITING},
                    {-399, 19, TC::ST_NEAR}};
    for (const auto& c : approach) {
        HeroAt(0, c.dy, c.dz);
        Step();
        EXPECT_EQ(chest->m_nState, c.state) << c.dy << "," << c.dz;
    }
    EXPECT_EQ(level->m_isMessageActive, 1) << "the prompt";
    // Once the chest is near, the limits are wider: 500 cm and 30 cm up still keep it, and 501 cm
    // lets it go.
    HeroAt(0, -500, 30);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_NEAR) << "500 cm away and 30 cm up still keep it";
    HeroAt(0, -501, 0);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_WAITING);
}

// In 32 bits, 65536 squared is 2^32 and wraps to 0. Likewise 2 * 46341^2 = 4295098562 wraps to
// 131266, and 92682^2 = 8589953124 wraps to 18532. Both wrapped values are below 400^2 = 160000.
TEST_F(Chest, AHeroFarAcrossALargeLevelIsFarFromTheChest)
{
    Start();
    // Squared distances of 2^32 cm^2 and just above: in 32 bits they would wrap to
    // next to nothing and put the hero beside the chest.
    const struct {
        int dx, dy;
    } far[] = {{65536, 0}, {0, -65536}, {46341, 46341}, {-92682, 0}};
    for (const auto& c : far) {
        HeroAt(c.dx, c.dy, 0);
        Step();
        EXPECT_EQ(chest->m_nState, TC::ST_WAITING) << c.dx << "," << c.dy;
    }
    HeroAt(0, -300, 0);
    Step();
    ASSERT_EQ(chest->m_nState, TC::ST_NEAR);
    // The distance check for leaving must also handle the overflow, or the chest would stay near.
    HeroAt(65536, 0, 0);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_WAITING) << "walking that far away drops the prompt";
}

// A press starts the pile fading. Ten more frames with the key held leave the current pile at 0,
// and the remaining frames up to PILE_OPAQUE finish the pile. After the last pile, maxX is 600 *
// 65536 / 100 = 393216.
TEST_F(Chest, EachPressBlowsOnePileAndAPressDuringTheFadeIsIgnored)
{
    Start();
    HeroAt(0, -300, 0);
    Step();
    Step(true);
    EXPECT_EQ(chest->m_nState, TC::ST_BLOWING);
    for (int f = 0; f < 10; f++)
        Step(true);
    EXPECT_EQ(chest->m_nCurrentPile, 0);
    for (int f = 10; f < TC::PILE_OPAQUE; f++)
        Step();
    EXPECT_EQ(chest->m_nCurrentPile, 1) << "one pile fades over 31 frames";
    EXPECT_EQ(chest->m_nState, TC::ST_NEAR);
    for (int pile = 1; pile < PILES; pile++) {
        Step(true);
        for (int f = 0; f < TC::PILE_OPAQUE; f++)
            Step();
    }
    EXPECT_EQ(chest->m_nState, TC::ST_UNCOVERED);
    EXPECT_EQ(chest->m_pCollisionBox->bb.maxX, (CHEST_X + 100) * 65536 / 100) << "the box narrows";
    EXPECT_EQ(chest->m_pCollisionBox->bb.minY, (CHEST_Y - 100) * 65536 / 100);
}

// Walking away from the uncovered chest takes its icon away; coming back leads
// straight to it, without the prompt, and a press then starts the walk to it.
TEST_F(Chest, LeavingTheUncoveredChestDropsItsIconAndComingBackNeedsNoMorePiles)
{
    // m_nCounter counts frames spent in ST_UNCOVERED, which is 2 after two steps. No frame is
    // rendered here, so the icon is set by hand. Leaving beyond 501 cm clears the icon to -1.
    Start();
    ASSERT_NO_FATAL_FAILURE(Uncover());
    EXPECT_NE(level->m_isMessageActive, 1) << "the prompt went with the last pile";
    Step();
    Step();
    EXPECT_EQ(chest->m_nCounter, 2);
    level->SetInteraction(TC::ICON_OPEN); // as the chest's drawing shows it
    HeroAt(0, -501, 0);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_WAITING);
    EXPECT_EQ(level->m_interactionIcon, -1);
    // At 450 cm the chest is still inside the 500 cm keep range but outside the 400 cm approach,
    // so it stays waiting.
    HeroAt(0, -450, 0);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_WAITING) << "out of the 400 cm of the approach";
    // Coming back inside 400 cm leads straight to ST_UNCOVERED with the counter reset. The pile
    // count stays at PILES, so no prompt is shown.
    HeroAt(0, -300, 0);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_UNCOVERED);
    EXPECT_EQ(chest->m_nCounter, 0);
    EXPECT_EQ(chest->m_nCurrentPile, PILES);
    EXPECT_NE(level->m_isMessageActive, 1) << "no prompt: no pile is left to blow";
    Step(true);
    EXPECT_EQ(chest->m_nState, TC::ST_WALKING);
    EXPECT_EQ(hero->m_state, ZabrinState::WALK_TO_CHEST);
}

// Script 1 starts the long cutscene. One level update then fades the pile alpha by exactly one
// step.
TEST_F(Chest, DuringACutsceneAPileFadesOneStepAFrame)
{
    Start();
    HeroAt(0, -300, 0);
    Step();
    Step(true);
    ASSERT_EQ(chest->m_nState, TC::ST_BLOWING);
    level->RunScript(1, -1, 0);
    ASSERT_TRUE(level->IsCutscenePlaying());
    level->m_nLevelFrameCnt = 5;
    const int alpha = chest->m_nPileAlpha;
    level->update();
    ASSERT_TRUE(level->IsCutscenePlaying());
    EXPECT_EQ(chest->m_nPileAlpha, alpha - 1);
}

TEST_F(Chest, FiveOrbsFlyToAHalfCircleOnTheChestsMinusYSide)
{
    // The orbs are spread over a half circle of radius 150 cm, 100 cm above the chest, going from
    // -x through -y to +x. Since 150 * cos 45 is about 106.07, the values 106 and -107 show that
    // both signs are rounded down.
    const Vector3d at(1000, 2000, 50);
    const int expected[5][2] = {{-150, 0}, {-107, -107}, {0, -150}, {106, -107}, {150, 0}};
    for (int i = 0; i < 5; i++) {
        const Vector3d t = TC::OrbTarget(at, i, 5);
        EXPECT_EQ(t.x - at.x, expected[i][0]) << i;
        EXPECT_EQ(t.y - at.y, expected[i][1]) << i;
        EXPECT_EQ(t.z - at.z, 100);
    }
}

TEST_F(Chest, WithoutARouteInSightTheWalkIsCalledOff)
{
    // Script 7 is not in the mission. The press still starts the walk, and the next step calls it
    // off, leaving no waypoint and the hero idle.
    Start(7); // no such script
    ASSERT_NO_FATAL_FAILURE(Uncover());
    Step(true);
    EXPECT_EQ(chest->m_nState, TC::ST_WALKING);
    EXPECT_EQ(hero->m_state, ZabrinState::WALK_TO_CHEST);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_UNCOVERED);
    EXPECT_EQ(chest->m_pCrtWP, nullptr);
    EXPECT_EQ(hero->m_state, ZabrinState::IDLE);
}

// The hero stands 480 cm south, inside the 500 cm keep range, so the press starts the walk. The
// step after the press picks the route's start at y 600.
TEST_F(Chest, TheHeroWalksTheRouteOpensTheChestAndFiveOrbsFlyOut)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(Uncover());
    HeroAt(0, -480, 0);
    Step(true);
    Step();
    ASSERT_EQ(chest->m_nState, TC::ST_WALKING);
    ASSERT_NE(chest->m_pCrtWP, nullptr);
    EXPECT_EQ(chest->m_pCrtWP->y, 600) << "the route's start";
    EXPECT_GT(hero->m_vSpd.y, 0) << "walking toward +y";
    EXPECT_EQ(hero->m_desired_dir, 2048);
    // Standing 10 cm past the current waypoint moves the target to the next one along the link.
    // Standing 10 cm short of y 800 ends the walk at the chest, and the hero's x is set to the
    // chest's target in 16.16 units.
    HeroAt(0, 600 - CHEST_Y + 10, 0);
    Step();
    EXPECT_EQ(chest->m_pCrtWP->y, 800) << "on along the first link";
    HeroAt(0, 800 - CHEST_Y - 10, 0);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_AT_CHEST);
    EXPECT_EQ(hero->m_state, ZabrinState::START_OPEN_CHEST);
    EXPECT_EQ(hero->m_vPos.x, chest->m_tgtPos.x * 65536 / 100);
    // Setting the hero's state to OPEN_CHEST is what lets the next step move the chest from
    // ST_AT_CHEST to ST_OPENING.
    hero->m_state = ZabrinState::OPEN_CHEST;
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_OPENING);
    // The lid animation is given at most 100 frames to finish.
    for (int f = 0; f < 100 && chest->m_nState == TC::ST_OPENING; f++)
        Step();
    ASSERT_EQ(chest->m_nState, TC::ST_REWARD);
    EXPECT_EQ(hero->m_state, ZabrinState::IDLE);
    // The first step in ST_REWARD releases the orbs, which brings the counter to 0. The second
    // step ends the chest in ST_DONE.
    Step();
    EXPECT_EQ(chest->m_nCounter, 0);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_DONE);
}

TEST_F(Chest, AChestWithoutALidAnimationOpensOnceTheHeroOpensItAndTheOrbsFlyOut)
{
    // The chest model has one frame, so it has no lid animation. Once the hero opens the chest,
    // two steps lead straight to ST_REWARD with ORBS orbs waiting.
    Start(0, 1);
    ASSERT_FALSE(level->m_chests[0]->m_pObjs[TC::OBJ_CHEST]->HasAnimation());
    ASSERT_NO_FATAL_FAILURE(Uncover());
    HeroAt(0, -480, 0);
    Step(true);
    HeroAt(0, 600 - CHEST_Y + 10, 0);
    Step();
    HeroAt(0, 800 - CHEST_Y - 10, 0);
    Step();
    ASSERT_EQ(chest->m_nState, TC::ST_AT_CHEST);
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_AT_CHEST) << "waits for the hero's move";
    hero->m_state = ZabrinState::OPEN_CHEST;
    Step();
    Step();
    ASSERT_EQ(chest->m_nState, TC::ST_REWARD);
    EXPECT_EQ(chest->m_nCounter, TC::ORBS);
    Step();
    EXPECT_EQ(chest->m_nCounter, 0) << "the orbs released";
    Step();
    EXPECT_EQ(chest->m_nState, TC::ST_DONE);
}

} // namespace
