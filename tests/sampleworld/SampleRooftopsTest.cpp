// The rooftops mission of the sample level through the real game: it loads with
// its ladder, beam, ledges and climbable walls, its rope and grappling point, its
// crates and supply boxes, the guards with their backs turned, the two victims and
// the interrogation zone, the buried chest and the cutscene; its course is walked
// from the start over the collision world, climbing only where a side is a ladder
// or a climbable wall; its scripts name only what exists. Every mission of the
// level has a floor off its sides that ends a fall, and the minigames' data and
// the combat-tutorial movies are in the data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/SupplyBox.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameResource.h"
#include "CutsceneBuilder.h"
#include "Game.h"
#include "GameSprites.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "MissionScriptBuilder.h"
#include "Minigames/CMinigame_Interrogation.h"
#include "Minigames/CMinigame_Pickpocketing.h"
#include "RigidWorld/RigidWorld.h"
#include "SampleMissionKit.h"
#include "SampleWorld.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundTables.h"
#include "Sprite.h"
#include "common/StringManager.h"
#include "menu/CombatTutorial.h"

namespace sample_rooftops_test {

using qvtest::SampleWorld;
using qvtest::ToFixed;
using qvtest::ToCm;

namespace {

enum {
    WPT_OBJECT = 8,
    WPT_ROPE_OR_ANCHOR = 9,
    WPT_SUPPLY_BOX = 17,
    WPT_CIVILIAN2 = 3,
    WPT_CHEST = 24,
    ZONE_INTERROGATION = 4,
    LONELY_CM = 300,     // no other NPC this near a victim being questioned
    STEP_CM = 25,
    CLIMB_CM = 250,      // a rise the hero climbs anywhere
    DEADLY_DROP_CM = 1100,
    ON_GROUND_CM = 10,
    PROBE_TOP_CM = 3000,
    REACH_CM = 150,      // a ground kill's reach
    LEAP_CM = 400,       // a leap kill's reach
    LEAP_RISE_CM = 50,   // the height a stealth kill spans
    ROPE_SEGMENT_CM = 32,
    JUMP_REACH_CM = 300, // hands above the roof a jump reaches
    OFF_SIDE_CM = 60,    // a step past the course's side
    STOP_CM = 200,       // where a walk to a solid thing (a crate, a box, the chest's mound) ends
    FALL_FRAMES = 900,
    LYING_FRAMES = 50,
    CUTSCENE_FRAMES = 600,
    END_WAIT_FRAMES = mkdata::MESSAGE_TIME * 20 / 16, // a message's time, in frames
    AHEAD_CM = 100,
    EIGHTH_TURN = 512,
    TITLE_STRING = 1101, // level 0 has no missions
    SLOT_INTERROGATION_SCENE = 33,
    FIRST_MISSION_STRING = 3072,
    MISSION_STRING_BLOCK = 1024,
};

// The ground (cm) below (x, y) seen from `fromCm` (high above by default), or NO_GROUND_CM.
int GroundCm(Level* level, int x, int y, int fromCm = PROBE_TOP_CM)
{
    const int z = level->getTerrainHeightGFixed(ToFixed(x), ToFixed(y), ToFixed(fromCm));
    return z == Level::NO_GROUND_GFIXED ? (int)Level::NO_GROUND_CM : ToCm(z);
}

// Waypoints of things with a solid body of their own on their spot.
bool SolidThing(int type)
{
    return type == WPT_OBJECT || type == WPT_SUPPLY_BOX || type == WPT_CHEST;
}

// The rooftops' index in the level's table, found by its title.
int RooftopsMission()
{
    return mkdata::SampleMissionTitled(mkdata::Rooftops(0).title[0]);
}

// Whether a rise met walking from a toward b is a side the hero climbs: the box
// just above the foot of the rise has, on the side facing the walker, a ladder
// or a climbable wall.
bool ClimbableRise(Level* level, int x, int y, int dx, int dy, int footZ)
{
    const G3DXVECTOR3 inside(ToFixed(x), ToFixed(y), ToFixed(footZ + CLIMB_CM / 2));
    const RigidAABOX* box = level->pRigidWorld->GetAABox(inside);
    if (!box)
        return false;
    const int side = std::abs(dx) >= std::abs(dy) ? (dx > 0 ? 2 : 3) : (dy > 0 ? 4 : 5);
    return box->mat_id_face[side] == RIGID_SIDE_LADDER || box->mat_id_face[side] == RIGID_SIDE_CLIMBABLE_WALL;
}

// Walking a straight line from a to b: each step rises at most CLIMB_CM unless it
// meets a ladder or a climbable wall, falls less than a deadly drop, and never
// leaves the ground.
bool Walkable(Level* level, const WAYPOINT& a, const WAYPOINT& b, std::string& why)
{
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int steps = std::max(1, (int)std::sqrt((double)dx * dx + (double)dy * dy) / (int)STEP_CM);
    int last = GroundCm(level, a.x, a.y);
    for (int i = 1; i <= steps; ++i) {
        const int x = a.x + dx * i / steps, y = a.y + dy * i / steps;
        const int z = GroundCm(level, x, y);
        if (z == Level::NO_GROUND_CM || z < last - DEADLY_DROP_CM) {
            why = "a deadly drop at x " + std::to_string(x);
            return false;
        }
        if (z > last + CLIMB_CM && !ClimbableRise(level, x, y, dx, dy, last)) {
            why = "a rise of " + std::to_string(z - last) + " cm without a hold at x " + std::to_string(x);
            return false;
        }
        last = z;
    }
    return true;
}

class Rooftops : public ::testing::Test {
protected:
    void SetUp() override
    {
        mission = RooftopsMission();
        ASSERT_GE(mission, 0) << "the rooftops are not in the level's table";
        ASSERT_TRUE(world.ok());
        ASSERT_EQ(world.LoadMission(mission), 0);
        ASSERT_EQ(world.InitMission(), 0);
        level = world.level;
        res = level->GetGameResource();
        ASSERT_NE(res, nullptr);
    }

    std::vector<const WAYPOINT*> OfType(int type) const
    {
        std::vector<const WAYPOINT*> out;
        for (int i = 0; i < res->m_nWaypoints; ++i)
            if (res->m_waypoints[i].type == type)
                out.push_back(&res->m_waypoints[i]);
        return out;
    }

    std::vector<CActorHuman*> Npcs(int kind) const
    {
        std::vector<CActorHuman*> out;
        for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_HUMAN); ++i) {
            auto* npc = static_cast<CActorHuman*>(level->GetActor(ACTOR_TYPE_HUMAN, i));
            if (npc && npc->IsActive() && npc->m_actorType == kind)
                out.push_back(npc);
        }
        return out;
    }

    SampleWorld world;
    int mission = -1;
    Level* level = nullptr;
    CGameResource* res = nullptr;
};

TEST_F(Rooftops, TheClimbingPiecesAreInTheCollisionWorld)
{
    int ladders = 0, beams = 0, ledges = 0, climbable = 0;
    const RigidWorld* w = level->pRigidWorld;
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < w->m_nAABoxes; ++i) {
        const RigidAABOX& b = w->m_pArrayAABOX[i];
        beams += b.mat_id_face[0] == RIGID_KIND_BEAM;
        ledges += b.mat_id_face[0] == RIGID_KIND_LEDGE;
        for (int side = 2; side < 6; ++side) {
            ladders += b.mat_id_face[side] == RIGID_SIDE_LADDER;
            climbable += b.mat_id_face[side] == RIGID_SIDE_CLIMBABLE_WALL;
        }
        // A beam is a narrow one the hero keeps his balance on: on one of 18 cm
        // or less he loses it as soon as he steps on.
        if (b.mat_id_face[0] == RIGID_KIND_BEAM) {
            const int width = std::min(b.bb.maxX - b.bb.minX, b.bb.maxY - b.bb.minY);
            EXPECT_GT(width, ToFixed(18));
            EXPECT_LE(width, ToFixed(40));
        }
    }
    EXPECT_EQ(ladders, 1);
    EXPECT_EQ(beams, 1);
    EXPECT_GE(ledges, 2) << "the roof edge and the terrace";
    EXPECT_GT(climbable, 0);

    // The rope hangs its end within a jump of the roofs beside it; the grappling
    // point is placed over an alley.
    EXPECT_EQ(level->GetActorsCount(ACTOR_TYPE_ROPE), 1);
    EXPECT_EQ(level->GetActorsCount(ACTOR_TYPE_GRAPPLING_POINT), 1);
    for (const WAYPOINT* w : OfType(WPT_ROPE_OR_ANCHOR)) {
        const int below = GroundCm(level, w->x, w->y);
        ASSERT_NE(below, (int)Level::NO_GROUND_CM);
        const int roof = std::max(GroundCm(level, w->x - 400, w->y), GroundCm(level, w->x + 400, w->y));
        EXPECT_GT(roof, below) << "an alley under waypoint " << w->id;
        const int end = w->z - (w->nProps > 0 ? w->pProps[0] : 0) * ROPE_SEGMENT_CM;
        EXPECT_GT(end, roof) << "waypoint " << w->id;
        if (w->nProps > 0 && w->pProps[0] > 0) {
            EXPECT_LE(end - roof, JUMP_REACH_CM) << "waypoint " << w->id;
        }
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(Rooftops, CratesSupplyBoxesAndTheChestAreMade)
{
    int carry = 0, push = 0;
    for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_LEVEL_OBJECT); ++i) {
        const auto* o = static_cast<LevelObject*>(level->GetActor(ACTOR_TYPE_LEVEL_OBJECT, i));
        if (!o || !o->IsActive())
            continue;
        if (o->m_actorType == LevelObject::KIND_BOX || o->m_actorType == LevelObject::KIND_CRATE) {
            ++(o->m_actorType == LevelObject::KIND_BOX ? carry : push);
            // A visible model and a collision box in the world, standing on the ground.
            EXPECT_GT(o->nMeshes, 0);
            ASSERT_NE(o->m_collisionBox, nullptr);
            EXPECT_GT(o->m_collisionBox->bb.maxZ, o->m_collisionBox->bb.minZ);
            EXPECT_NEAR(o->position.z, GroundCm(level, o->position.x, o->position.y, o->position.z + ON_GROUND_CM),
                        ON_GROUND_CM);
        }
    }
    EXPECT_EQ(carry, 1);
    EXPECT_EQ(push, 1);

    std::multiset<int> contents;
    for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_SUPPLY_BOX); ++i) {
        const auto* box = static_cast<SupplyBox*>(level->GetActor(ACTOR_TYPE_SUPPLY_BOX, i));
        contents.insert(box->m_objectsInCrateType);
        EXPECT_GT(box->m_numObjects, 0);
        EXPECT_GT(box->nMeshes, 0);
    }
    // No crossbow bolts: the hero's crossbow is not shown before level 8, so a
    // level-1 box hands out throwing daggers.
    EXPECT_EQ(contents, (std::multiset<int>{LevelObject::KIND_TORCH, LevelObject::KIND_DAGGER, LevelObject::KIND_BOMB}));

    ASSERT_EQ(level->m_numChests, 1);
    ASSERT_EQ(OfType(WPT_CHEST).size(), 1u);
    const WAYPOINT* chest = OfType(WPT_CHEST)[0];
    EXPECT_NEAR(GroundCm(level, chest->x, chest->y, chest->z + ON_GROUND_CM), chest->z, ON_GROUND_CM);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(Rooftops, GuardsOfferAStealthAndALeapKillAndTheVictimsWait)
{
    // The start script has made both guards stealth-kill targets.
    const std::vector<CActorHuman*> guards = Npcs(NPC_KIND_GUARD);
    ASSERT_EQ(guards.size(), 2u);
    for (const CActorHuman* g : guards) {
        EXPECT_TRUE(g->m_canBeQuorvanated);
        EXPECT_NEAR(g->position.z, GroundCm(level, g->position.x, g->position.y), ON_GROUND_CM);
        // It looks along the course, its back to a hero coming from the start.
        EXPECT_LE(std::abs(AngleDiff(AHEAD_CM, 0, g->dir)), EIGHTH_TURN) << "heading " << g->dir;
    }
    // One guard stands within a leap (but beyond a ground kill's reach) of the
    // terrace's edge, its top no higher than a stealth kill spans.
    int leap = 0;
    for (const CActorHuman* g : guards) {
        for (int dx = REACH_CM + 1; dx <= LEAP_CM; dx += STEP_CM) {
            const int z = GroundCm(level, g->position.x - dx, g->position.y);
            if (z > g->position.z && z - g->position.z <= LEAP_RISE_CM) {
                ++leap;
                break;
            }
        }
    }
    EXPECT_EQ(leap, 1);

    const std::vector<CActorHuman*> merchants = Npcs(NPC_KIND_CIVILIAN);
    ASSERT_EQ(merchants.size(), 1u);
    EXPECT_TRUE(merchants[0]->getActorFlag(ACTOR_FLAG_PICKPOCKETABLE));

    // The scribe stands alone inside an interrogation zone.
    const std::vector<CActorHuman*> scribes = Npcs(NPC_KIND_CIVILIAN2);
    ASSERT_EQ(scribes.size(), 1u);
    const CActorHuman* scribe = scribes[0];
    bool inZone = false;
    for (const WAYPOINT* w : OfType(WPT_CIVILIAN2)) {
        const int dx = w->x - scribe->position.x, dy = w->y - scribe->position.y;
        inZone |= (w->flags & ZONE_INTERROGATION) && dx * dx + dy * dy < w->radius1 * w->radius1;
    }
    EXPECT_TRUE(inZone);
    for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_HUMAN); ++i) {
        const CActor* other = level->GetActor(ACTOR_TYPE_HUMAN, i);
        if (other == scribe || !other->IsActive())
            continue;
        const int dx = other->position.x - scribe->position.x, dy = other->position.y - scribe->position.y;
        EXPECT_GT(dx * dx + dy * dy, LONELY_CM * LONELY_CM) << "NPC " << i << " stands by the scribe";
    }

    // The descriptor offers both minigames in this mission.
    ASSERT_NE(level->m_bHasPickpocketing, nullptr);
    ASSERT_NE(level->m_bHasInterrogation, nullptr);
    EXPECT_TRUE(level->m_bHasPickpocketing[mission]);
    EXPECT_TRUE(level->m_bHasInterrogation[mission]);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(Rooftops, EveryTriggerAndEntityIsReachedFromTheStart)
{
    int start = -1;
    for (int i = 0; i < res->m_nWaypoints && start < 0; ++i)
        if (res->m_waypoints[i].type == datakit::WPT_HERO_START)
            start = i;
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
            const WAYPOINT& target = res->m_waypoints[to];
            // A rope or grappling point hangs in the air: the ground under it is walked
            // to. A solid thing is walked up to.
            WAYPOINT foot = target;
            if (SolidThing(target.type)) {
                const double dx = target.x - from.x, dy = target.y - from.y, d = std::sqrt(dx * dx + dy * dy);
                const double stop = STOP_CM;
                foot.x = (s16)(target.x - (d > stop ? dx * stop / d : dx));
                foot.y = (s16)(target.y - (d > stop ? dy * stop / d : dy));
            }
            foot.z = (s16)GroundCm(level, foot.x, foot.y);
            std::string why;
            EXPECT_TRUE(Walkable(level, from, foot, why)) << "waypoint " << from.id << " to " << to << ": " << why;
            if (!reached[(size_t)to]) {
                reached[(size_t)to] = true;
                todo.push_back(to);
            }
        }
    }
    for (int i = 0; i < res->m_nWaypoints; ++i) {
        const WAYPOINT& w = res->m_waypoints[i];
        EXPECT_TRUE(reached[(size_t)i]) << "waypoint " << i;
        if (w.type != WPT_ROPE_OR_ANCHOR && !SolidThing(w.type)) {
            EXPECT_NEAR(GroundCm(level, w.x, w.y), w.z, ON_GROUND_CM) << "waypoint " << i;
        }
    }
}

TEST_F(Rooftops, ScriptsAndTheCutsceneReferOnlyToWhatExists)
{
    // Scripts are run by triggers and NPCs, or name a chest's walk.
    std::set<int> run, enabled;
    for (int i = 0; i < res->m_nWaypoints; ++i) {
        const WAYPOINT& w = res->m_waypoints[i];
        if (w.type == datakit::WPT_TRIGGER || w.type == WPT_CHEST) {
            ASSERT_GE(w.script, 0);
            ASSERT_LT(w.script, res->m_nScripts);
            run.insert(w.script);
        }
    }

    std::vector<int> messages;
    bool ends = false, cutscene = false;
    auto npcAt = [&](int wp) {
        for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_HUMAN); ++i)
            if (level->GetActor(ACTOR_TYPE_HUMAN, i)->m_initialWaypointID == wp)
                return true;
        return false;
    };
    for (int s = 0; s < res->m_nScripts; ++s) {
        const SCRIPT& script = res->m_pScripts[s];
        for (int a = 0; a < script.nActions; ++a) {
            const SCRIPT_ACTION& action = script.pActions[a];
            SCOPED_TRACE(testing::Message() << "script " << s << " action " << a << " type " << action.type);
            switch (action.type) {
            case datakit::OP_DISABLE_WP:
            case datakit::OP_ENABLE_WP:
            case datakit::OP_CHECKPOINT_AT:
            case datakit::OP_ADD_OBJECTIVE:
                EXPECT_GE(action.pParams[0], 0);
                EXPECT_LT(action.pParams[0], res->m_nWaypoints);
                if (action.type == datakit::OP_ENABLE_WP)
                    enabled.insert(action.pParams[0]);
                break;
            case datakit::OP_NPC_QUORVANABLE:
            case datakit::OP_NPC_PICKPOCKETABLE:
                EXPECT_TRUE(npcAt(action.pParams[0])) << "no NPC placed at waypoint " << action.pParams[0];
                break;
            case datakit::OP_NPC_DEATH_SCRIPT:
                EXPECT_TRUE(npcAt(action.pParams[0])) << "no NPC placed at waypoint " << action.pParams[0];
                EXPECT_GE(action.pParams[1], 0);
                EXPECT_LT(action.pParams[1], res->m_nScripts);
                run.insert(action.pParams[1]);
                break;
            case datakit::OP_MESSAGE:
                messages.push_back(action.pParams[0]);
                break;
            case datakit::OP_CUTSCENE: {
                cutscene = true;
                ASSERT_GE(action.pParams[0], 0);
                ASSERT_LT(action.pParams[0], res->m_nCutscenes);
                const CUTSCENE& cut = res->m_pCutscenes[action.pParams[0]];
                int lines = 0;
                for (int c = 0; c < cut.nActions; ++c)
                    if (cut.pActions[c].type == datakit::CS_TEXT_MESSAGE) {
                        messages.push_back(cut.pActions[c].pParams[0]);
                        ++lines;
                    }
                EXPECT_GE(lines, 2) << "a dialogue";
                break;
            }
            case datakit::OP_END_MISSION:
                ends = true;
                EXPECT_EQ(action.pParams[0], mkdata::SAMPLE_LEVEL);
                EXPECT_EQ(action.pParams[1] - 1, mission + 1);
                EXPECT_LT(action.pParams[1] - 1, mkdata::SAMPLE_MISSIONS);
                break;
            default:
                break;
            }
        }
    }
    EXPECT_EQ((int)run.size(), res->m_nScripts) << "a script nothing runs";
    EXPECT_TRUE(ends);
    EXPECT_TRUE(cutscene);
    // Every line in every language, with its voice line in the data set.
    const int pack = (int)mkdata::SAMPLE_LEVEL * (int)VOICE_MISSIONS + mission;
    for (int id : messages) {
        const int line = id - (FIRST_MISSION_STRING + MISSION_STRING_BLOCK * mission);
        ASSERT_GE(line, 0);
        ASSERT_LT(line, voice_pack_length[pack]);
        ASSERT_NE(voice_pack[pack][line], nullptr);
        EXPECT_TRUE(std::filesystem::exists(SampleWorld::ResDir() + "/" + voice_pack[pack][line]));
    }
    messages.push_back(TITLE_STRING + mission);
    StringManager* strings = world.game->m_pStringManager;
    for (int lang = 0; lang < StringManager::NUM_LANGUAGES; ++lang) {
        strings->SetLanguage(lang);
        ASSERT_EQ(strings->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
        for (int id : messages) {
            const u16* text = getString(id);
            ASSERT_NE(text, nullptr);
            EXPECT_NE(text[0], 0) << "string " << id << " language " << lang;
        }
    }
    for (int i = 0; i < res->m_nWaypoints; ++i) {
        const WAYPOINT& w = res->m_waypoints[i];
        if (w.type == datakit::WPT_TRIGGER && (w.flags & datakit::TRIG_DISABLED)) {
            EXPECT_TRUE(enabled.count(i)) << "waypoint " << i << " stays off";
        }
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// Walking the course trigger by trigger: each shows its message once and then
// switches itself off; the roof's trigger plays the cutscene once; the
// checkpoint opens the exit, which goes on to the next mission.
TEST_F(Rooftops, TheTriggersFireOnceEachFromTheSquareToTheExit)
{
    std::vector<int> triggers;
    int exit = -1;
    for (int i = 0; i < res->m_nWaypoints; ++i) {
        const WAYPOINT& w = res->m_waypoints[i];
        if (w.type != datakit::WPT_TRIGGER || !(w.flags & datakit::TRIG_HERO_IN))
            continue;
        if (w.flags & datakit::TRIG_DISABLED)
            exit = i;
        else
            triggers.push_back(i);
    }
    ASSERT_GE(exit, 0) << "the exit starts closed";
    ASSERT_FALSE(triggers.empty());
    CActorHero* hero = level->HeroActor();
    auto sweepAt = [&](const WAYPOINT& w) {
        hero->position = Vector3d(w.x, w.y, w.z);
        hero->m_vPos = G3DXVECTOR3(ToFixed(w.x), ToFixed(w.y), ToFixed(w.z));
        level->UpdateTrigger(0, 0);
    };
    int cutscenes = 0;
    for (int wp : triggers) {
        SCOPED_TRACE(testing::Message() << "waypoint " << wp);
        WAYPOINT& w = res->m_waypoints[wp];
        level->m_messageTimer = 0;
        sweepAt(w);
        if (level->m_cutsceneMgr.IsPlaying()) {
            // The dialogue plays to its end by itself. No player runs here to tell
            // the end of a voice line: each ends as soon as it starts.
            ++cutscenes;
            CCutsceneManager& cut = level->m_cutsceneMgr;
            int frame = 0;
            for (; frame < CUTSCENE_FRAMES && cut.IsPlaying(); ++frame) {
                if (level->pSoundManager)
                    level->pSoundManager->markVoiceEnded();
                int none = 0, pressed = 0;
                cut.HandleKeys(none, pressed);
                cut.Update();
            }
            EXPECT_FALSE(cut.IsPlaying()) << "the cutscene still plays after " << frame << " frames";
        } else {
            EXPECT_GT(level->m_messageTimer, 0);
        }
        EXPECT_NE(w.flags & datakit::TRIG_DISABLED, 0) << "the trigger stays on";
        // Standing there on, nothing runs again.
        level->m_messageTimer = 0;
        sweepAt(w);
        EXPECT_FALSE(level->m_cutsceneMgr.IsPlaying());
        EXPECT_EQ(level->m_messageTimer, 0);
        EXPECT_EQ(level->m_switchingLevels, 0);
    }
    EXPECT_EQ(cutscenes, 1);
    ASSERT_EQ(res->m_waypoints[exit].flags & datakit::TRIG_DISABLED, 0) << "the checkpoint opens the exit";
    ASSERT_EQ(level->nObjectives, 1);
    EXPECT_EQ(level->objectives[0].wID, exit);
    // The exit's message is read before the switch, one message time later.
    sweepAt(res->m_waypoints[exit]);
    EXPECT_GT(level->m_messageTimer, 0);
    EXPECT_GE(qvtest::SweepsUntilTheMissionEnds(level, END_WAIT_FRAMES), END_WAIT_FRAMES);
    EXPECT_NE(level->m_switchingLevels, 0);
    EXPECT_EQ(level->m_nextLevel, mkdata::SAMPLE_LEVEL);
    EXPECT_EQ(level->m_nextMission, mission + 1);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// Every mission: a hero who steps off either side of the course, or off its
// start, falls onto the floor below and dies there; he never falls on without end.
TEST(SampleSideFloors, AHeroSteppingOffTheCourseIsCaughtByTheFloorBelowInEveryMission)
{
    struct Edge {
        const char* name;
        int dx, y;
    };
    const Edge edges[] = {{"min-y side", 0, -OFF_SIDE_CM},
                          {"max-y side", 0, (int)mkdata::COURSE_WIDTH + (int)OFF_SIDE_CM},
                          {"before the start", -1, mkdata::COURSE_WIDTH / 2}};
    for (int m = 0; m < mkdata::SAMPLE_MISSIONS; ++m) {
        for (const Edge& e : edges) {
            SCOPED_TRACE(testing::Message() << "mission " << m << ", " << e.name);
            SampleWorld world;
            ASSERT_TRUE(world.ok());
            ASSERT_EQ(world.LoadMission(m), 0);
            ASSERT_EQ(world.InitMission(), 0);
            Level* level = world.level;
            CActorHero* hero = level->HeroActor();
            ASSERT_NE(hero, nullptr);
            const int startX = ToCm(hero->m_vPos.x), startZ = ToCm(hero->m_vPos.z);
            int minX = startX;
            for (const mkdata::SampleBlock& b : mkdata::SampleMissionData(m).blocks)
                minX = std::min(minX, b.x0);
            const int x = e.dx < 0 ? minX - OFF_SIDE_CM : startX;
            const int floor = GroundCm(level, x, e.y);
            ASSERT_NE(floor, (int)Level::NO_GROUND_CM) << "no floor off the course";
            ASSERT_LT(floor, startZ + mkdata::PIT_FLOOR / 2) << "the floor is a deadly drop below";

            hero->m_vPos = G3DXVECTOR3(ToFixed(x), ToFixed(e.y), ToFixed(startZ));
            hero->position = Vector3d(x, e.y, startZ);
            hero->m_SlowDeltaSTime = 0;
            int frame = 0;
            auto dead = [&] { return hero->m_state == ZabrinState::DYING || hero->m_state == ZabrinState::DEAD; };
            for (; frame < FALL_FRAMES && !dead(); ++frame)
                level->update();
            ASSERT_TRUE(dead()) << "still falling after " << frame << " frames at z " << ToCm(hero->m_vPos.z);
            EXPECT_NEAR(ToCm(hero->m_vPos.z), floor, ON_GROUND_CM);
            for (int i = 0; i < LYING_FRAMES; ++i)
                level->update();
            EXPECT_NEAR(ToCm(hero->m_vPos.z), floor, ON_GROUND_CM) << "he lies on the floor";
        }
    }
}

TEST(SampleMinigames, TheInterrogationConfigurationsAndThePickpocketFieldLoad)
{
    SampleWorld world;
    ASSERT_TRUE(world.ok());
    cGame* game = world.game;
    for (int slot : {(int)SLOT_INTERROGATION_SCENE, (int)SPRITE_SLOT_PICKPOCKET})
        game->nSpriteNeeded[slot] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    ASSERT_NE(game->pSprites[SLOT_INTERROGATION_SCENE], nullptr);
    // The tutorial (0) and the questioning the rooftops pick (1), each laid out on the scene sheet.
    for (int config : {0, 1}) {
        SCOPED_TRACE(config);
        u32 time = 0;
        u8 count = 0;
        CIRCLE circles[CMinigameInterrogation::MAX_CIRCLES] = {};
        ASSERT_EQ(CMinigameInterrogation::ReadConfiguration("/Res/interrogation_configs.bar", config,
                                                            game->pSprites[SLOT_INTERROGATION_SCENE], time, circles, count),
                  CMinigameInterrogation::CFG_OK);
        EXPECT_GT(time, 0u);
        ASSERT_GE(count, 2);
        for (int c = 0; c < count; ++c) {
            EXPECT_GT(circles[c].positionX, 0);
            EXPECT_LT(circles[c].positionX, 480);
            EXPECT_GT(circles[c].positionY, 0);
            EXPECT_LT(circles[c].positionY, 320);
        }
    }
    // The prompts and the interrogation's tutorial pages.
    for (int id : {54, 97, 98, 99, 100, 101, 102, 107, 108, 109, 110}) {
        const u16* text = getString(id);
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text[0], 0) << "string " << id;
    }
    CPickpocketMiniGame field(0, 0, nullptr, nullptr, CPickpocketMiniGame::START_TIME, 0);
    ASSERT_EQ(field.InitEntitiesFromSprite(0), CPickpocketMiniGame::FIELD_OK);
    EXPECT_GE(field.m_nbEntities, 3) << "the purse, the key and the exit at least";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(SampleTutorialMovies, EveryCombatMovieHasItsFileTitleAndDescription)
{
    SampleWorld world;
    ASSERT_TRUE(world.ok());
    for (int selection = 0; selection < COMBAT_MOVIE_COUNT; ++selection) {
        const int movie = CombatTutorial::MovieAt(selection);
        ASSERT_GE(movie, 0);
        char path[32];
        CombatTutorial::MoviePath(movie, path, sizeof path);
        ASSERT_EQ(std::strncmp(path, "/Res/", 5), 0);
        EXPECT_GT(std::filesystem::file_size(SampleWorld::ResDir() + "/" + (path + 5)), 0u) << path;
        for (int id : {119 + movie, 131 + movie}) {
            const u16* text = getString(id);
            ASSERT_NE(text, nullptr);
            EXPECT_NE(text[0], 0) << "string " << id;
        }
    }
}

} // namespace

}  // namespace sample_rooftops_test
