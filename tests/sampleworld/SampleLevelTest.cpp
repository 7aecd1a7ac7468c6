// The sample level through the real game: the course, the guards' yard and the ending load and start; the hero
// starts on the ground and clear of walls; the course's entities are made; every waypoint can be walked to from the start
// over the collision world along the waypoint links (steps, climbs, drops and
// jumps within the hero's reach); every script is run by a trigger (or by the death
// of an NPC a script names) and refers only
// to waypoints, strings, faces, voice lines and missions that exist; the
// descriptor's audio rows name sounds that are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "Actors/CActor.h"
#include "Actors/Entities/CMobilePlatform.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "LevelDescriptor.h"
#include "Lib3D/Mesh.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "common/StringManager.h"
#include "RigidWorld/RigidWorld.h"
#include "SampleMissionKit.h"
#include "SampleWorld.h"
#include "Sound/SoundTables.h"
#include "Sprite.h"
#include "osp/Base.h"

namespace sample_level_test {

using qvtest::SampleWorld;
using qvtest::ToFixed;
using qvtest::ToCm;

namespace {

const int LEVEL = 1, STEP_CM = 25;
enum {
    END_OF_CAMPAIGN = 255,
    WPT_PLATFORM = 13,
    WPT_PENDULUM = 14,
    WPT_SUPPLY_BOX = 17,
    OP_PLATFORM_INSTANCE = 314,
    CLIMB_CM = 250,     // the highest rise the hero climbs (a wall it grabs)
    JUMP_CM = 300,      // the widest gap a running jump clears
    JUMP_RISE_CM = 50,  // a gap's far side may lie this much higher
    DEADLY_DROP_CM = 1100, // ground this far down is a pit's floor: the fall kills
    ON_GROUND_CM = 10,  // a waypoint lies on the ground within this
    PROBE_TOP_CM = 3000,
    FIRST_FACE_SLOT = 44,
    IDLE_FRAMES = 43, // two seconds of 47 ms frames
    FRAME_MS = 47,
    STICK_X = 120,
    STICK_Y = 360,
    FIRST_TITLE_STRING = 1101, // level 0 has no missions
};

// The missions this file walks, found in the level's table by their titles.
using MissionMaker = mkdata::SampleMission (*)(int);
const MissionMaker kCovered[] = {mkdata::MovementCourse, mkdata::GuardYard, mkdata::Ending};

int MissionOf(MissionMaker maker)
{
    return mkdata::SampleMissionTitled(maker(0).title[0]);
}

// The ground height (cm) below (x, y) seen from high above, or NO_GROUND_CM.
int GroundCm(Level* level, int x, int y)
{
    const int z = level->getTerrainHeightGFixed(ToFixed(x), ToFixed(y), ToFixed(PROBE_TOP_CM));
    return z == Level::NO_GROUND_GFIXED ? (int)Level::NO_GROUND_CM : ToCm(z);
}

// Whether the hero gets from a to b in a straight line: the ground under each step
// rises at most CLIMB_CM, falls less than a deadly drop, and a stretch without
// ground (or over a pit) is a jump no wider than JUMP_CM whose far side is at most
// JUMP_RISE_CM higher. Where a rise stops it, `blockedX` tells at what x.
bool Walkable(Level* level, const WAYPOINT& a, const WAYPOINT& b, std::string& why, int* blockedX = nullptr)
{
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int steps = std::max(1, (int)(std::sqrt((double)dx * dx + (double)dy * dy) / STEP_CM));
    int last = GroundCm(level, a.x, a.y), gapStart = -1;
    for (int i = 1; i <= steps; ++i) {
        const int x = a.x + dx * i / steps, y = a.y + dy * i / steps;
        const int z = GroundCm(level, x, y);
        if (z == Level::NO_GROUND_CM || z < last - DEADLY_DROP_CM) {
            if (gapStart < 0)
                gapStart = i;
            continue;
        }
        if (gapStart >= 0) {
            const int width = (i - gapStart + 1) * STEP_CM;
            if (width > JUMP_CM + STEP_CM || z > last + JUMP_RISE_CM) {
                why = "gap of " + std::to_string(width) + " cm at x " + std::to_string(x);
                return false;
            }
            gapStart = -1;
        } else if (z > last + CLIMB_CM) {
            why = "rise of " + std::to_string(z - last) + " cm at x " + std::to_string(x);
            if (blockedX)
                *blockedX = x;
            return false;
        }
        last = z;
    }
    if (gapStart >= 0)
        why = "no ground at the end";
    return gapStart < 0;
}

// Walkable, or round a wall across the course through an opening in it: by a
// point of the wall's line, anywhere across the course's width.
bool WalkableOrRound(Level* level, const WAYPOINT& a, const WAYPOINT& b, std::string& why)
{
    int wallX = -1;
    if (Walkable(level, a, b, why, &wallX))
        return true;
    if (wallX < 0)
        return false;
    WAYPOINT through = a;
    std::string unused;
    for (int y = STEP_CM; y < mkdata::COURSE_WIDTH; y += STEP_CM) {
        through.x = (s16)wallX;
        through.y = (s16)y;
        if (Walkable(level, a, through, unused) && Walkable(level, through, b, unused))
            return true;
    }
    return false;
}

// The waypoints a script names, by the action's parameter positions.
std::vector<int> WaypointParams(const SCRIPT_ACTION& action)
{
    switch (action.type) {
    case datakit::OP_DISABLE_WP:
    case datakit::OP_ENABLE_WP:
    case datakit::OP_CHECKPOINT_AT:
        return {action.pParams[0]};
    case datakit::OP_ADD_OBJECTIVE:
        return action.pParams[0] >= 0 ? std::vector<int>{action.pParams[0]} : std::vector<int>{};
    default:
        return {};
    }
}

class SampleLevel : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.ok()) << "data set in " << SampleWorld::ResDir();
        mission = MissionOf(kCovered[GetParam()]);
        ASSERT_GE(mission, 0);
        ASSERT_EQ(world.LoadMission(mission), 0);
        ASSERT_EQ(world.InitMission(), 0);
        level = world.level;
        res = level->GetGameResource();
        ASSERT_NE(res, nullptr);
        ASSERT_GT(res->m_nWaypoints, 0);
    }

    int StartWaypoint() const
    {
        for (int i = 0; i < res->m_nWaypoints; ++i)
            if (res->m_waypoints[i].type == datakit::WPT_HERO_START)
                return i;
        return -1;
    }

    SampleWorld world;
    int mission = -1;
    Level* level = nullptr;
    CGameResource* res = nullptr;
};

TEST_P(SampleLevel, LoadsWithoutAnErrorAndEveryPlacedBlockHasItsModel)
{
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
    ASSERT_GT(level->nInstances, 0);
    for (int i = 0; i < level->nInstances; ++i) {
        SCOPED_TRACE(i);
        const StaticSceneObject* o = static_cast<StaticSceneObject*>(level->pInstances[i]);
        ASSERT_NE(o, nullptr);
        ASSERT_GT(o->nMeshes, 0);
        // Every block fits the mesh scratch with room to spare.
        for (int k = 0; k < o->nMeshes; ++k) {
            const CBaseMesh* base = o->pMeshes[k]->m_baseMesh;
            EXPECT_TRUE(base->HasIndexLists());
            EXPECT_FALSE(base->ListsFailed());
        }
    }
    // The world of this mission, not an empty one.
    EXPECT_NE(level->pRigidWorld, nullptr);
}

TEST_P(SampleLevel, TheHeroStartsOnTheGroundClearOfWalls)
{
    const int start = StartWaypoint();
    ASSERT_GE(start, 0) << "no hero start waypoint";
    const WAYPOINT& w = res->m_waypoints[start];
    EXPECT_NEAR(GroundCm(level, w.x, w.y), w.z, ON_GROUND_CM);
    // The mission start put the hero there; the ground it finds from its own
    // height is where it stands.
    CActorHero* hero = level->HeroActor();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_vPos.x, ToFixed(w.x));
    EXPECT_EQ(hero->m_vPos.y, ToFixed(w.y));
    EXPECT_EQ(hero->m_vPos.z, ToFixed(w.z));
    EXPECT_EQ(hero->GetGroundZ(hero->m_vPos.x, hero->m_vPos.y, hero->m_vPos.z + CActorHero::BOX_MAX_Z),
              hero->m_vPos.z);
    // Its standing box touches nothing.
    AABOX box;
    box.minX = hero->m_vPos.x - CActorHero::BOX_HALF;
    box.maxX = hero->m_vPos.x + CActorHero::BOX_HALF;
    box.minY = hero->m_vPos.y - CActorHero::BOX_HALF;
    box.maxY = hero->m_vPos.y + CActorHero::BOX_HALF;
    box.minZ = hero->m_vPos.z + CActorHero::BOX_MIN_Z;
    box.maxZ = hero->m_vPos.z + CActorHero::BOX_MAX_Z;
    EXPECT_EQ(level->pRigidWorld->IntersectsAABox(box), 0);

    // Left alone for two seconds of play frames, it stays standing where it is.
    cGame* game = world.game;
    if (!game->m_pInputJoystick)
        game->m_pInputJoystick = new CInputJoystick(STICK_X, STICK_Y, 0, true);
    game->_keysCurrent = game->_keysPressed = 0;
    for (int frame = 0; frame < IDLE_FRAMES; ++frame) {
        hero->handleKeys(game->_keysCurrent, game->_keysPressed, game->m_pInputJoystick);
        hero->Update();
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
    }
    EXPECT_EQ(hero->m_vPos.z, ToFixed(w.z));
    EXPECT_NEAR(ToCm(hero->m_vPos.x), w.x, ON_GROUND_CM);
    EXPECT_NEAR(ToCm(hero->m_vPos.y), w.y, ON_GROUND_CM);
    EXPECT_TRUE(hero->m_on_ground);
}

TEST(SampleLevelEntities, TheCourseHasItsPendulumLiftSupplyBoxAndOrbs)
{
    SampleWorld world;
    ASSERT_TRUE(world.ok());
    ASSERT_EQ(world.LoadMission(0), 0);
    ASSERT_EQ(world.InitMission(), 0);
    Level* level = world.level;
    EXPECT_EQ(level->GetActorsCount(ACTOR_TYPE_PENDUL), 1);
    EXPECT_EQ(level->GetActorsCount(ACTOR_TYPE_MOBILE_PLATFORM), 1);
    EXPECT_EQ(level->GetActorsCount(ACTOR_TYPE_SUPPLY_BOX), 1);
    ASSERT_NE(level->m_pPotionsMgr, nullptr);
    // A life orb (pool slots 0 to 14) and three power-up orbs to collect, which wait
    // as placeholders along the course and take no pool slot (15 to 34) yet.
    const PotionMgr* orbs = level->m_pPotionsMgr;
    int lifeOrbs = 0, powerUpOrbs = 0;
    for (int i = 0; i < 35; ++i)
        if (orbs->m_pInstances[i].IsActive() == 1)
            ++(i < 15 ? lifeOrbs : powerUpOrbs);
    EXPECT_EQ(lifeOrbs, 1);
    EXPECT_EQ(powerUpOrbs, 0);
    ASSERT_EQ(orbs->m_nOccupiedPCHs, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(orbs->m_pOrbPCHs[i].occupied, 1);
        EXPECT_GE(orbs->m_pOrbPCHs[i].x, i > 0 ? orbs->m_pOrbPCHs[i - 1].x : INT16_MIN) << "sorted along x";
    }
    // The lift's box is the one the ledge is reached by: it starts flush with the ground.
    const CMobilePlatform* lift = static_cast<CMobilePlatform*>(level->actors[ACTOR_TYPE_MOBILE_PLATFORM][0]);
    ASSERT_NE(lift->m_pRigidAABOX, nullptr);
    EXPECT_EQ(ToCm(lift->m_pRigidAABOX->bb.maxZ), 0);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_P(SampleLevel, EveryWaypointIsReachedFromTheStartOverTheCollisionWorld)
{
    const int start = StartWaypoint();
    ASSERT_GE(start, 0);
    std::vector<bool> reached((size_t)res->m_nWaypoints, false);
    std::vector<int> todo = {start};
    reached[(size_t)start] = true;
    while (!todo.empty()) {
        const WAYPOINT& from = res->m_waypoints[todo.back()];
        todo.pop_back();
        for (int k = 0; k < from.nLinks; ++k) {
            const int to = from.pLinks[k];
            ASSERT_GE(to, 0);
            ASSERT_LT(to, res->m_nWaypoints);
            std::string why;
            EXPECT_TRUE(WalkableOrRound(level, from, res->m_waypoints[to], why))
                << "waypoint " << from.id << " to " << to << ": " << why;
            if (!reached[(size_t)to]) {
                reached[(size_t)to] = true;
                todo.push_back(to);
            }
        }
    }
    for (int i = 0; i < res->m_nWaypoints; ++i) {
        SCOPED_TRACE(i);
        const WAYPOINT& w = res->m_waypoints[i];
        EXPECT_TRUE(reached[(size_t)i]);
        // Triggers and orbs lie on the ground where the hero can stand at them
        // (a pendulum hangs from its point, a lift's stops are in the air, a supply
        // box stands on its own spot).
        if (w.type != WPT_PENDULUM && w.type != WPT_PLATFORM && w.type != WPT_SUPPLY_BOX) {
            EXPECT_NEAR(GroundCm(level, w.x, w.y), w.z, ON_GROUND_CM);
        }
    }
}

TEST_P(SampleLevel, ScriptsAreAllRunAndReferToWhatExists)
{
    std::set<int> run;
    for (int i = 0; i < res->m_nWaypoints; ++i) {
        const WAYPOINT& w = res->m_waypoints[i];
        if (w.type != datakit::WPT_TRIGGER)
            continue;
        ASSERT_GE(w.script, 0);
        ASSERT_LT(w.script, res->m_nScripts);
        run.insert(w.script);
    }
    // A script an NPC's death runs, or one a script has NPCs run, counts as run.
    for (int s = 0; s < res->m_nScripts; ++s)
        for (int a = 0; a < res->m_pScripts[s].nActions; ++a) {
            const SCRIPT_ACTION& action = res->m_pScripts[s].pActions[a];
            if (action.type == datakit::OP_NPC_DEATH_SCRIPT && action.nParams >= 2)
                run.insert(action.pParams[1]);
            if (action.type == datakit::OP_NPC_RUN_SCRIPT_AT && action.nParams >= 3)
                run.insert(action.pParams[2]);
        }
    EXPECT_EQ((int)run.size(), res->m_nScripts) << "a script nothing runs";

    std::set<int> enabled;
    std::vector<int> messages;
    bool ends = false;
    const int voicePack = LEVEL * VOICE_MISSIONS + mission;
    for (int s = 0; s < res->m_nScripts; ++s) {
        const SCRIPT& script = res->m_pScripts[s];
        for (int a = 0; a < script.nActions; ++a) {
            const SCRIPT_ACTION& action = script.pActions[a];
            SCOPED_TRACE(testing::Message() << "script " << s << " action " << a << " type " << action.type);
            for (int wp : WaypointParams(action)) {
                EXPECT_GE(wp, 0);
                EXPECT_LT(wp, res->m_nWaypoints);
                if (action.type == datakit::OP_ENABLE_WP)
                    enabled.insert(wp);
            }
            if (action.type == datakit::OP_MESSAGE) {
                const int id = action.pParams[0];
                messages.push_back(id);
                const u16* text = getString(id);
                ASSERT_NE(text, nullptr);
                EXPECT_NE(text[0], 0) << "string " << id;
                const int slot = FIRST_FACE_SLOT + action.pParams[2];
                ASSERT_LT(slot, NUM_SPRITE_SLOTS);
                // Its voice line is a file of the data set.
                const int line = id - (3072 + 1024 * mission);
                ASSERT_LT(line, voice_pack_length[voicePack]);
                ASSERT_NE(voice_pack[voicePack][line], nullptr);
                EXPECT_TRUE(std::filesystem::exists(SampleWorld::ResDir() + "/" + voice_pack[voicePack][line]))
                    << voice_pack[voicePack][line];
            }
            if (action.type == OP_PLATFORM_INSTANCE) {
                bool platform = false;
                for (int i = 0; i < res->m_nWaypoints; ++i) {
                    const WAYPOINT& w = res->m_waypoints[i];
                    platform |= w.type == WPT_PLATFORM && (w.flags & 1) && w.nProps > 0 && w.pProps[0] == action.pParams[0];
                }
                EXPECT_TRUE(platform) << "no platform " << action.pParams[0];
                EXPECT_GE(action.pParams[1], 0);
                EXPECT_LT(action.pParams[1], level->nInstances);
            }
            if (action.type == datakit::OP_END_MISSION) {
                ends = true;
                const int nextLevel = action.pParams[0], nextMission = action.pParams[1] - 1;
                if (nextLevel != END_OF_CAMPAIGN) {
                    EXPECT_EQ(nextLevel, LEVEL);
                    EXPECT_GE(nextMission, 0);
                    EXPECT_LT(nextMission, mkdata::SAMPLE_MISSIONS);
                    EXPECT_NE(nextMission, mission);
                }
            }
        }
    }
    EXPECT_TRUE(ends) << "the mission never ends";
    // The messages and the mission's title on the loading screen are there in every language.
    messages.push_back(FIRST_TITLE_STRING + mission);
    StringManager* strings = world.game->m_pStringManager;
    for (int lang = 0; lang < StringManager::NUM_LANGUAGES; ++lang) {
        SCOPED_TRACE(lang);
        strings->SetLanguage(lang);
        ASSERT_EQ(strings->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
        for (int id : messages) {
            const u16* text = getString(id);
            ASSERT_NE(text, nullptr);
            EXPECT_NE(text[0], 0) << "string " << id;
        }
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
    // Triggers that start switched off are switched on by some script.
    for (int i = 0; i < res->m_nWaypoints; ++i) {
        const WAYPOINT& w = res->m_waypoints[i];
        if (w.type == datakit::WPT_TRIGGER && (w.flags & datakit::TRIG_DISABLED)) {
            EXPECT_TRUE(enabled.count(i)) << "waypoint " << i << " stays off";
        }
    }
}

TEST_P(SampleLevel, TheDescriptorSetsFogMinimapAndSoundsThatExist)
{
    LevelDescriptor* desc = world.game->GetLevelDescriptor();
    ASSERT_NE(desc, nullptr);
    ASSERT_NE(level->levelMinimapCoords, nullptr);
    EXPECT_GT(level->levelMinimapCoords[mission * 4 + 2], 0);
    EXPECT_GT(level->levelMinimapCoords[mission * 4 + 3], 0);
    ASSERT_NE(desc->levelFog, nullptr);
    EXPECT_NE(desc->levelFog[mission], 0u);
    for (int slot : {(int)LevelDescriptor::AUDIO_PAUSE_SOUND, (int)LevelDescriptor::AUDIO_AMBIENT_FIRST}) {
        const int id = (int)desc->levelAudio[mission][slot];
        ASSERT_GE(id, 0);
        ASSERT_LT(id, NUM_SOUNDS);
        ASSERT_NE(Sound_FileName[id], nullptr);
        EXPECT_TRUE(std::filesystem::exists(SampleWorld::ResDir() + "/" + Sound_FileName[id])) << Sound_FileName[id];
    }
}

// The hero put at a waypoint, standing, and one sweep of the triggers.
void SweepAt(Level* level, const WAYPOINT& w)
{
    CActorHero* hero = level->HeroActor();
    hero->position = Vector3d(w.x, w.y, w.z);
    hero->m_vPos = G3DXVECTOR3(ToFixed(w.x), ToFixed(w.y), ToFixed(w.z));
    level->UpdateTrigger(0, 0);
}

// Walking the course trigger by trigger: the start script shows the welcome and
// marks the checkpoint; each trigger on the way shows its message; the checkpoint
// moves the mark to the exit and opens it; the exit's last message is read, then
// the level switches to mission 1; the last mission's gate ends the campaign.
TEST(SampleLevelPlay, TheTriggersLeadFromTheStartThroughTheCheckpointToTheEnd)
{
    enum { WP_CHECKPOINT = 6, WP_EXIT = 7, WP_GATE = 2, END_WAIT_FRAMES = mkdata::MESSAGE_TIME * 20 / 16 };
    SampleWorld world;
    ASSERT_TRUE(world.ok());
    ASSERT_EQ(world.LoadMission(0), 0);
    ASSERT_EQ(world.InitMission(), 0);
    Level* level = world.level;
    CGameResource* res = level->GetGameResource();
    ASSERT_EQ(level->nObjectives, 1);
    EXPECT_EQ(level->objectives[0].wID, WP_CHECKPOINT);
    EXPECT_GT(level->m_messageTimer, 0) << "the welcome is shown";
    EXPECT_NE(res->m_waypoints[WP_EXIT].flags & datakit::TRIG_DISABLED, 0) << "the exit starts closed";

    for (int wp = 2; wp < WP_CHECKPOINT; ++wp) {
        SCOPED_TRACE(wp);
        level->m_messageTimer = 0;
        SweepAt(level, res->m_waypoints[wp]);
        EXPECT_GT(level->m_messageTimer, 0);
        EXPECT_EQ(level->m_switchingLevels, 0);
    }
    SweepAt(level, res->m_waypoints[WP_CHECKPOINT]);
    ASSERT_EQ(level->nObjectives, 1);
    EXPECT_EQ(level->objectives[0].wID, WP_EXIT);
    EXPECT_EQ(res->m_waypoints[WP_EXIT].flags & datakit::TRIG_DISABLED, 0);
    EXPECT_EQ(level->m_switchingLevels, 0);

    // The exit's message is read before the switch, one message time later.
    level->m_messageTimer = 0;
    SweepAt(level, res->m_waypoints[WP_EXIT]);
    EXPECT_GT(level->m_messageTimer, 0);
    EXPECT_EQ(level->m_switchingLevels, 0);
    EXPECT_GE(qvtest::SweepsUntilTheMissionEnds(level, END_WAIT_FRAMES), END_WAIT_FRAMES);
    EXPECT_NE(level->m_switchingLevels, 0);
    EXPECT_EQ(level->m_nextLevel, LEVEL);
    EXPECT_EQ(level->m_nextMission, 1);

    // The last mission: its gate ends the campaign.
    const int ending = MissionOf(mkdata::Ending);
    ASSERT_EQ(ending, mkdata::SAMPLE_MISSIONS - 1);
    world.game->nCurrentMission = ending;
    level->ClearMission(0, true);
    ASSERT_EQ(world.LoadMission(ending), 0);
    ASSERT_EQ(world.InitMission(), 0);
    res = level->GetGameResource();
    ASSERT_EQ(level->nObjectives, 1);
    EXPECT_EQ(level->objectives[0].wID, WP_GATE);
    level->m_switchingLevels = 0;
    SweepAt(level, res->m_waypoints[WP_GATE]);
    EXPECT_EQ(level->m_switchingLevels, 0);
    EXPECT_GE(qvtest::SweepsUntilTheMissionEnds(level, END_WAIT_FRAMES), END_WAIT_FRAMES);
    EXPECT_NE(level->m_switchingLevels, 0);
    EXPECT_EQ(level->m_nextLevel, END_OF_CAMPAIGN);
    EXPECT_EQ(level->nObjectives, 0);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(SampleLevelSprites, TheFaceTheMissionMapsAndTheMissionSheetsLoad)
{
    SampleWorld world;
    ASSERT_TRUE(world.ok());
    cGame* game = world.game;
    // The speaker face, the maps of the course and the ending, the HUD sheets and the world map.
    const int ending = 79 + MissionOf(mkdata::Ending);
    const int slots[] = {FIRST_FACE_SLOT, 79, ending, 24, 25, 26, 30, 43, 77};
    for (int slot : slots)
        game->nSpriteNeeded[slot] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    for (int slot : slots) {
        SCOPED_TRACE(slot);
        ASSERT_NE(game->pSprites[slot], nullptr);
        EXPECT_GT(game->pSprites[slot]->GetFrameCount(), 0);
    }
    // Each map is a band 120 px high over its mission's whole course (8 m wide)
    // at 15 px a metre, and at least the screen's 480 px wide: the course is
    // 70 m long, the ending 30 m.
    EXPECT_EQ(game->pSprites[79]->GetFrameModuleWidth(0, 0), 1050);
    EXPECT_EQ(game->pSprites[ending]->GetFrameModuleWidth(0, 0), 480);
    EXPECT_EQ(game->pSprites[79]->GetFrameModuleHeight(0, 0), 120);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(CourseYardAndEnding, SampleLevel, ::testing::Range(0, (int)std::size(kCovered)));

TEST(SampleData, MakingItTwiceGivesTheSameBytes)
{
    const std::string& first = SampleWorld::ResDir();
    ASSERT_FALSE(first.empty());
    char pattern[] = "/tmp/qv_sample_again_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string again = std::string(pattern) + "/res";
    ASSERT_EQ(std::system(("'" + std::string(QV_MKDATA) + "' '" + again + "' >/dev/null 2>&1").c_str()), 0);
    size_t files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(first)) {
        if (!e.is_regular_file())
            continue;
        ++files;
        const std::string rel = std::filesystem::relative(e.path(), first).string();
        std::ifstream a(e.path(), std::ios::binary), b(again + "/" + rel, std::ios::binary);
        ASSERT_TRUE(b.good()) << rel;
        const std::string x((std::istreambuf_iterator<char>(a)), {}), y((std::istreambuf_iterator<char>(b)), {});
        EXPECT_TRUE(x == y) << rel << " differs";
    }
    EXPECT_GT(files, 0u);
    std::filesystem::remove_all(pattern);
}

} // namespace

}  // namespace sample_level_test
