// The guards' yard of the sample level through the real game: every NPC it places
// spawns as the kind it was meant to be, with its own behaviour and a look that
// tells it apart; the scripts' NPC actions address NPCs that are there; the
// patrols walk their beats; the townswoman runs once a guard raises the alarm and
// the companion keeps up with the hero, stops him without a stumble and waits
// at the gate while the hero fights on behind it; the first guard's death saves
// the checkpoint, moves the objective on and opens the exit; the charger
// stumbles dizzy when he takes his charge up again after a miss; the halfway checkpoint brings back no heavy behind the
// hero; and the grenadier, run at, is caught before the exit. (Reachable triggers and scripts
// that refer only to what exists are checked for every mission by
// SampleLevelTest.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Behaviours/CChargerGuyBehavior.h"
#include "Actors/Clothes.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Hero/ZabrinState.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/CAlarmManager.h"
#include "CGameResource.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "HeroModelWriter.h"
#include "Lib3D/GX_Math.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "NpcCombatSupport.h"
#include "SampleLevel.h"
#include "SampleMissionKit.h"
#include "SampleWorld.h"
#include "osp/Base.h"

namespace sample_guards_test {

using qvtest::SampleWorld;
using H = CActorHuman;

namespace {

enum { PATROL_FRAMES = 150, SETTLE_FRAMES = 5, SCALE_NORMAL = 32, FRAME_MS = 47, FLEE_FRAMES = 60, FOLLOW_FRAMES = 120 };
// How far the hero stands from the civilian who sees him, and how far the
// companion is left behind.
enum { FACING_CM = 300, LEFT_BEHIND_CM = 1200 };
// The length of the guards' beats.
enum { BEAT_CM = 1100 };
// The middle of the yard's width.
enum { COURSE_MID_CM = 400 };

// The yard's index in the level, found by its title.
int YardMission()
{
    return mkdata::SampleMissionTitled("The guards' yard");
}

struct Intended {
    int wpType, kind, behaviour, count;
};

// Each NPC waypoint type of the yard: the kind it places, the behaviour that NPC
// has once the mission has started, and how many there are.
const Intended kIntended[] = {
    {H::WP_GUARD, NPC_KIND_GUARD, H::BEHAVIOUR_DEFAULT, 3},          // the patrols
    {H::WP_CIVILIAN, NPC_KIND_CIVILIAN, H::BEHAVIOUR_FOLLOW, 1},     // the companion
    {H::WP_CIVILIAN, NPC_KIND_CIVILIAN, H::BEHAVIOUR_DEFAULT, 1},    // flees once the alarm is up
    {H::WP_SHIELD, NPC_KIND_SHIELD, H::BEHAVIOUR_DEFAULT, 1},        // attacks from its default behaviour
    {H::WP_AXE, NPC_KIND_AXE, H::BEHAVIOUR_AXE, 1},
    {H::WP_CHARGER, NPC_KIND_CHARGER, H::BEHAVIOUR_CHARGER, 1},
    {H::WP_GRENADIER, NPC_KIND_GRENADIER, H::BEHAVIOUR_GRENADIER, 1},
    {H::WP_SWORDMASTER, NPC_KIND_SWORDMASTER, H::BEHAVIOUR_SWORDMASTER, 1},
};

class SampleGuards : public ::testing::Test {
protected:
    void SetUp() override
    {
        mission = YardMission();
        ASSERT_GE(mission, 0) << "the yard is not in the level's table";
        ASSERT_TRUE(world.ok());
        ASSERT_EQ(world.StartSavingMission(mission), 0);
        level = world.level;
        res = level->GetGameResource();
        ASSERT_NE(res, nullptr);
    }

    H* Npc(int i) const { return static_cast<H*>(level->actors[ACTOR_TYPE_HUMAN][i]); }
    int Npcs() const { return level->nb_of_actors[ACTOR_TYPE_HUMAN]; }
    static int BehaviourOf(H* n) { return n->m_CurrentBehaviour ? n->m_CurrentBehaviour->GetBehaviourType() : 0; }

    // The NPC of a kind with a behaviour, or null.
    H* NpcOf(int kind, int behaviour) const
    {
        for (int i = 0; i < Npcs(); ++i)
            if (Npc(i)->m_actorType == kind && BehaviourOf(Npc(i)) == behaviour)
                return Npc(i);
        return nullptr;
    }
    H* Companion() const { return NpcOf(NPC_KIND_CIVILIAN, H::BEHAVIOUR_FOLLOW); }
    void PutHero(int x, int y)
    {
        CActorHero* hero = level->HeroActor();
        hero->position = Vector3d(x, y, 0);
        hero->m_vPos = G3DXVECTOR3((int)((long long)x * 65536 / 100), (int)((long long)y * 65536 / 100), 0);
    }
    // Frames as the game runs them, the NPCs near the hero marked live as its drawing does.
    void Play(int frames)
    {
        for (int f = 0; f < frames; ++f) {
            for (int i = 0; i < Npcs(); ++i)
                Npc(i)->m_IsVisible = 1;
            level->update();
            Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
        }
    }
    // Frames with the stick held (`keys`, 0 for none), the NPCs for which `acts`
    // holds acting and the others frozen, as far NPCs are; with `tapTutorials` a
    // tutorial prompt is tapped away as it comes.
    template <class Acts> void Run(int frames, int keys, Acts acts, bool tapTutorials)
    {
        for (int f = 0; f < frames; ++f) {
            if (tapTutorials)
                level->m_nTutorialActive = 0;
            for (int i = 0; i < Npcs(); ++i)
                Npc(i)->m_IsVisible = acts(Npc(i));
            world.game->_keysCurrent = keys;
            level->update();
            Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
        }
        world.game->_keysCurrent = 0;
    }
    // Frames with the stick held; only the NPCs in m_live act, or all of them
    // when it is empty.
    void Hold(int keys, int frames)
    {
        Run(frames, keys, [this](const H* n) { return m_live.empty() || std::count(m_live.begin(), m_live.end(), n) > 0; },
            false);
    }
    static long long Dist2(const CActor* a, const CActor* b)
    {
        const long long dx = a->position.x - b->position.x, dy = a->position.y - b->position.y;
        return dx * dx + dy * dy;
    }

    // The first guard on a waypoint that links to another: the first yard's patrol.
    H* PatrolGuard() const
    {
        for (int i = 0; i < Npcs(); ++i) {
            H* n = Npc(i);
            const WAYPOINT& w = res->m_waypoints[n->m_initialWaypointID];
            if (n->m_actorType == NPC_KIND_GUARD && w.nLinks > 0)
                return n;
        }
        return nullptr;
    }

    // Frames with only the NPCs the test names acting, `keys` held; a tutorial
    // prompt is tapped away as it comes.
    void Live(int frames, std::initializer_list<const H*> live, int keys = 0)
    {
        Run(frames, keys, [&](const H* n) { return std::find(live.begin(), live.end(), n) != live.end(); }, true);
    }
    // The waypoint that the mission's last checkpoint puts the hero on: halfway.
    const WAYPOINT* HalfwayCheckpoint() const
    {
        const WAYPOINT* halfway = nullptr;
        for (const datakit::ResScript& s : mkdata::SampleMissionData(mission).resource.scripts)
            for (const datakit::ResScriptAction& a : s.actions)
                if (a.type == datakit::OP_CHECKPOINT_AT && !a.params.empty() &&
                    (!halfway || res->m_waypoints[a.params[0]].x > halfway->x))
                    halfway = &res->m_waypoints[a.params[0]];
        return halfway;
    }

    int mission = -1;
    std::vector<H*> m_live;
    SampleWorld world;
    Level* level = nullptr;
    CGameResource* res = nullptr;
};

TEST_F(SampleGuards, EveryNpcSpawnsAsTheKindWithTheBehaviourItWasPlacedFor)
{
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
    int expected = 0;
    for (const Intended& i : kIntended)
        expected += i.count;
    ASSERT_EQ(Npcs(), expected);

    int found[sizeof kIntended / sizeof kIntended[0]] = {};
    for (int k = 0; k < Npcs(); ++k) {
        H* n = Npc(k);
        SCOPED_TRACE(testing::Message() << "NPC " << k << " of waypoint " << n->m_initialWaypointID);
        ASSERT_TRUE(n->IsActive());
        ASSERT_GE(n->m_initialWaypointID, 0);
        ASSERT_LT(n->m_initialWaypointID, res->m_nWaypoints);
        const WAYPOINT& w = res->m_waypoints[n->m_initialWaypointID];
        EXPECT_GT(n->GetHealthPoints(), 0);
        // Standing on the ground where it was placed.
        EXPECT_EQ(n->position.z, w.z);
        bool matched = false;
        for (size_t i = 0; i < sizeof kIntended / sizeof kIntended[0] && !matched; ++i)
            if (kIntended[i].wpType == w.type && kIntended[i].kind == n->m_actorType &&
                kIntended[i].behaviour == BehaviourOf(n)) {
                ++found[i];
                matched = true;
            }
        EXPECT_TRUE(matched) << "type " << w.type << " kind " << n->m_actorType << " behaviour " << BehaviourOf(n);
    }
    for (size_t i = 0; i < sizeof kIntended / sizeof kIntended[0]; ++i)
        EXPECT_EQ(found[i], kIntended[i].count) << "waypoint type " << kIntended[i].wpType << " behaviour "
                                                 << kIntended[i].behaviour;
}

// Every kind is drawn in a colour of its own: the sub-mesh group of its look. The
// sword master wears the hero's figure and stands a head taller instead.
TEST_F(SampleGuards, TheKindsReadApartAtAGlance)
{
    std::set<std::pair<int, uint32_t>> looks; // (kind and behaviour, colour)
    std::set<uint32_t> colours;
    std::set<int> kinds;
    for (int k = 0; k < Npcs(); ++k) {
        H* n = Npc(k);
        SCOPED_TRACE(testing::Message() << "NPC " << k << " kind " << n->m_actorType);
        ASSERT_GE(n->m_appearence, 0);
        ASSERT_LT(n->m_appearence, CLOTHES_COUNT);
        const APPEARENCE& look = g_clothes_table[n->m_appearence];
        const int role = n->m_actorType * 16 + BehaviourOf(n);
        if (n->m_actorType == NPC_KIND_SWORDMASTER) {
            EXPECT_GT(n->m_nScale, SCALE_NORMAL);
            continue;
        }
        EXPECT_EQ(n->m_nScale, SCALE_NORMAL);
        ASSERT_GT(look.mesh_start, 0) << "drawn as the hero";
        ASSERT_LT(look.mesh_start + look.mesh_num, (int)datakit::CHARACTER_MESH_COUNT + 1);
        const uint32_t colour = datakit::CharacterMeshColour(look.mesh_start);
        if (kinds.insert(role).second) {
            EXPECT_TRUE(colours.insert(colour).second) << "a second kind in colour " << std::hex << colour;
        }
        looks.insert({role, colour});
    }
    // One colour per kind: NPCs of one kind look alike.
    EXPECT_EQ(looks.size(), kinds.size());
}

TEST_F(SampleGuards, TheScriptsNpcActionsAddressNpcsThatAreThere)
{
    const int npcOps[] = {datakit::OP_NPC_BEHAVIOUR, datakit::OP_NPC_SCALE, datakit::OP_NPC_DEATH_SCRIPT,
                          datakit::OP_NPC_COMBAT_ON_SIGHT};
    int addressed = 0;
    for (int s = 0; s < res->m_nScripts; ++s)
        for (int a = 0; a < res->m_pScripts[s].nActions; ++a) {
            const SCRIPT_ACTION& action = res->m_pScripts[s].pActions[a];
            if (std::find(std::begin(npcOps), std::end(npcOps), action.type) == std::end(npcOps))
                continue;
            SCOPED_TRACE(testing::Message() << "script " << s << " action " << a << " type " << action.type);
            ASSERT_GE(action.nParams, 2);
            EXPECT_NE(level->GetActorNPCByInitialWaypontID(action.pParams[0]), nullptr);
            if (action.type == datakit::OP_NPC_DEATH_SCRIPT) {
                EXPECT_GE(action.pParams[1], 0);
                EXPECT_LT(action.pParams[1], res->m_nScripts);
            }
            ++addressed;
        }
    EXPECT_GT(addressed, 0);
    // The patrols' beats lead from NPC waypoint to NPC waypoint.
    for (int w = 0; w < res->m_nWaypoints; ++w) {
        const WAYPOINT& from = res->m_waypoints[w];
        if (!Level::IsNPCWaypointType(from.type))
            continue;
        for (int l = 0; l < from.nLinks; ++l)
            EXPECT_TRUE(Level::IsNPCWaypointType(res->m_waypoints[from.pLinks[l]].type)) << "waypoint " << w;
    }
}

TEST_F(SampleGuards, ThePatrolsWalkTheirBeats)
{
    struct Patrol {
        H* npc;
        int x, farthest;
    };
    std::vector<Patrol> patrols;
    for (int k = 0; k < Npcs(); ++k) {
        H* n = Npc(k);
        if (n->m_actorType == NPC_KIND_GUARD && res->m_waypoints[n->m_initialWaypointID].nLinks > 0)
            patrols.push_back({n, n->position.x, 0});
    }
    ASSERT_EQ(patrols.size(), 3u);
    for (int f = 0; f < PATROL_FRAMES; ++f) {
        // The frame's drawing marks the NPCs near the hero visible; these tests draw nothing.
        for (const Patrol& p : patrols)
            p.npc->m_IsVisible = 1;
        level->update();
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
        for (Patrol& p : patrols) {
            p.farthest = std::max(p.farthest, std::abs(p.npc->position.x - p.x));
            ASSERT_EQ(p.npc->position.z, 0) << "on the ground";
        }
    }
    for (const Patrol& p : patrols) {
        SCOPED_TRACE(testing::Message() << "guard of waypoint " << p.npc->m_initialWaypointID);
        // Most of the way to the beat's other end, the hero far away and unseen.
        EXPECT_GT(p.farthest, BEAT_CM * 3 / 4);
        EXPECT_EQ(BehaviourOf(p.npc), H::BEHAVIOUR_DEFAULT);
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(SampleGuards, TheFirstGuardsDeathSavesTheCheckpointAndOpensTheExit)
{
    H* guard = PatrolGuard();
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(level->nObjectives, 1);
    const int guardWaypoint = level->objectives[0].wID;
    EXPECT_EQ(guardWaypoint, guard->m_initialWaypointID) << "the first objective marks the guard's beat";
    int exitWp = -1;
    for (int w = 0; w < res->m_nWaypoints; ++w)
        if (res->m_waypoints[w].type == datakit::WPT_TRIGGER && (res->m_waypoints[w].flags & datakit::TRIG_DISABLED) &&
            (res->m_waypoints[w].flags & datakit::TRIG_HERO_IN))
            exitWp = w;
    ASSERT_GE(exitWp, 0);
    CPlayerProfile* profile = world.game->m_pPlayerProfile;
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->CanContinue());

    for (int f = 0; f < SETTLE_FRAMES; ++f)
        level->update();
    guard->SetHealthPoints(0);
    guard->m_IsVisible = 1;
    level->update();
    EXPECT_TRUE(guard->IsDying());

    // The checkpoint of this mission is there to continue from.
    EXPECT_TRUE(profile->CanContinue());
    EXPECT_EQ(profile->GetContinueLevel(), mkdata::SAMPLE_LEVEL);
    EXPECT_EQ(profile->GetContinueMission(), mission);
    EXPECT_FALSE(level->m_bCheckpointOverflowed);
    // The objective moved on to the exit, which is open.
    ASSERT_EQ(level->nObjectives, 1);
    EXPECT_EQ(level->objectives[0].wID, exitWp);
    EXPECT_EQ(res->m_waypoints[exitWp].flags & datakit::TRIG_DISABLED, 0);
    EXPECT_GT(level->m_messageTimer, 0);
    // The other guards fight on.
    int standing = 0;
    for (int k = 0; k < Npcs(); ++k)
        standing += Npc(k)->m_actorType == NPC_KIND_GUARD && !Npc(k)->IsDying();
    EXPECT_EQ(standing, 2);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// A player who only walks up to the first guard and does not strike: the guard
// fights him with his paired blow from the distance the pair is laid out for,
// his blade reaching the hero's chest from there (it used to swing a metre
// short), every loss of health is one of those blows landing, and the companion who
// follows stays beside the hero, never inside him. NPCs live only near the hero,
// as the drawing marks them.
TEST_F(SampleGuards, TheFirstGuardFightsAHeroWhoOnlyWalksUpAtThePairsDistance)
{
    enum { WALK_UNTIL_CM = 300, FIGHT_FRAMES = 500, BLOW_DAMAGE = 10, PAIR_SLACK_CM = 4, BODY_CM = 60 };
    // How near the blade's tip comes to the middle of the hero's chest in a blow.
    enum { BLADE_REACH_CM = 50 };
    H* guard = PatrolGuard();
    H* companion = Companion();
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(companion, nullptr);
    CActorHero* hero = level->HeroActor();
    cGame* game = world.game;
    if (!game->m_pInputJoystick)
        game->m_pInputJoystick = new CInputJoystick(120, 360, 0, true);
    auto dist = [](const CActor* a, const CActor* b) { return (int)FSqrtI((unsigned)Dist2(a, b)); };

    int attacks = 0, blows = 0, frame = 0, nearest = INT_MAX;
    bool wasAttacking = false;
    for (; frame < FIGHT_FRAMES; ++frame) {
        for (int i = 0; i < Npcs(); ++i) {
            const int dx = Npc(i)->position.x - hero->position.x;
            Npc(i)->m_IsVisible = dx <= 1600 && dx >= -1600;
        }
        // The stick held toward the guard until he is a few metres away, then let go.
        game->_keysCurrent = attacks == 0 && dist(hero, guard) > WALK_UNTIL_CM ? (int)Key_RIGHT : 0;
        const int health = hero->GetHealthPoints();
        level->update();
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);

        const bool attacking = guard->m_state == HumanState::COMBAT_ATTACK;
        if (attacking && !wasAttacking) {
            ++attacks;
            EXPECT_EQ(guard->m_subState, ATTACK_1) << "frame " << frame;
            EXPECT_EQ(hero->m_opponent, guard) << "frame " << frame;
            EXPECT_NEAR(dist(hero, guard), CActorHero::RightDistance(ATTACK_1), PAIR_SLACK_CM) << "frame " << frame;
        }
        // Each blow's blade comes within reach of the hero's chest.
        if (attacking) {
            const Vector3d d = qvtest::BladeTipInTheLevel(guard) - qvtest::FigureBoxInTheLevel(hero, qvtest::FIGURE_CHEST);
            nearest = std::min(nearest, (int)FSqrtI((unsigned)(d.x * d.x + d.y * d.y + d.z * d.z)));
        } else if (wasAttacking) {
            EXPECT_LE(nearest, BLADE_REACH_CM) << "his blade fell short of the hero, frame " << frame;
            nearest = INT_MAX;
        }
        wasAttacking = attacking;
        if (hero->GetHealthPoints() != health) {
            ++blows;
            EXPECT_TRUE(attacking) << "health lost with no blow, frame " << frame;
            EXPECT_EQ(health - hero->GetHealthPoints(), BLOW_DAMAGE) << "frame " << frame;
        }
        EXPECT_GE(dist(hero, companion), BODY_CM) << "the companion inside the hero, frame " << frame;
    }
    EXPECT_GE(attacks, 3) << "the guard keeps on fighting";
    EXPECT_GE(blows, attacks - 1) << "his blows land";
    EXPECT_GT(hero->GetHealthPoints(), 0);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The first guard strikes a hero who stands close in front of him, the
// companion at his back: the pair's distance is made by the guard's step back,
// since the hero's would take him into the companion (he was drawn inside him).
TEST_F(SampleGuards, TheFirstGuardsBlowKeepsTheHeroOutOfTheCompanionBehindHim)
{
    enum { FIGHT_FRAMES = 300, PAIR_SLACK_CM = 4, BODY_CM = 60, HERO_X = 1700, BEHIND_CM = 70, AHEAD_CM = 90 };
    H* guard = PatrolGuard();
    H* companion = Companion();
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(companion, nullptr);
    CActorHero* hero = level->HeroActor();
    PutHero(HERO_X, COURSE_MID_CM);
    hero->m_dir = hero->m_desired_dir = 1024; // facing +x, toward the guard
    companion->position = Vector3d(HERO_X - BEHIND_CM, COURSE_MID_CM, 0);
    guard->position = Vector3d(HERO_X + AHEAD_CM, COURSE_MID_CM, 0);
    guard->RotateTowards(HERO_X, COURSE_MID_CM);
    auto dist = [](const CActor* a, const CActor* b) { return (int)FSqrtI((unsigned)Dist2(a, b)); };
    int attacks = 0;
    for (int frame = 0; frame < FIGHT_FRAMES && attacks == 0; ++frame) {
        Live(1, {guard, companion});
        if (guard->m_state == HumanState::COMBAT_ATTACK) {
            ++attacks;
            EXPECT_NEAR(dist(hero, guard), CActorHero::RightDistance(guard->m_subState), PAIR_SLACK_CM);
        }
        EXPECT_GE(dist(hero, companion), BODY_CM) << "the hero inside the companion, frame " << frame;
    }
    EXPECT_EQ(attacks, 1) << "the guard never struck";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// A player who holds the stick into the first guard as he stands on guard: the
// hero is stopped against him again each time the stopped push ends, and
// presses his hands against him with his head kept over his feet. He used to
// lean his head forward into the guard's hands and blade, and then to recoil as
// if struck, over and over.
TEST_F(SampleGuards, TheHeroHeldIntoTheGuardOnGuardPressesAgainstHim)
{
    enum { HOLD_FRAMES = 60, HERO_X = 1700, AHEAD_CM = 150, SETTLE_FRAMES = 30 };
    // How far the head of the hero standing upright may lie from over his
    // feet, and how far ahead of them his hands press.
    enum { UPRIGHT_CM = 4, PRESS_CM = 30 };
    H* guard = PatrolGuard();
    ASSERT_NE(guard, nullptr);
    CActorHero* hero = level->HeroActor();
    world.MakeStick();
    PutHero(HERO_X, COURSE_MID_CM);
    guard->position = Vector3d(HERO_X + AHEAD_CM, COURSE_MID_CM, 0);
    guard->RotateTowards(HERO_X, COURSE_MID_CM);
    Live(SETTLE_FRAMES, {guard}); // he sees the hero and goes on guard
    int stopped = 0, pushes = 0, headAhead = INT_MIN, headBehind = INT_MAX, handAhead = INT_MIN;
    bool wasStopped = false;
    for (int f = 0; f < HOLD_FRAMES; ++f) {
        Live(1, {guard}, Key_RIGHT);
        const bool isStopped = hero->m_state == ZabrinState::NPC_PUSH_FAIL;
        pushes += isStopped && !wasStopped;
        wasStopped = isStopped;
        if (!isStopped)
            continue;
        ++stopped;
        const int head = qvtest::FigureBoxInTheLevel(hero, qvtest::FIGURE_HEAD).x - hero->position.x;
        headAhead = std::max(headAhead, head);
        headBehind = std::min(headBehind, head);
        handAhead = std::max(handAhead, qvtest::FigureBoxInTheLevel(hero, qvtest::FIGURE_RIGHT_HAND).x - hero->position.x);
    }
    EXPECT_GT(stopped, 0) << "the guard never stopped him";
    EXPECT_GT(pushes, 1) << "each push that ends is stopped anew while the stick holds";
    EXPECT_LE(headAhead, UPRIGHT_CM) << "his head leans toward the guard";
    EXPECT_GE(headBehind, -UPRIGHT_CM) << "his head is thrown back from the guard";
    EXPECT_GE(handAhead, PRESS_CM) << "his hands do not press against the guard";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// A player who strikes the first guard with the sword button until he falls: the
// guard goes down once and stays down. The blow that kills him knocks him to
// the ground, and his dying there used to start from standing: he sprang up
// and fell a second time.
TEST_F(SampleGuards, TheFirstGuardKilledByTheSwordStaysDownFromHisFirstFall)
{
    enum { FIGHT_FRAMES = 900, TAP_EVERY = 30, REACH_CM = 180, DOWN_CM = 60 };
    H* guard = PatrolGuard();
    ASSERT_NE(guard, nullptr);
    CActorHero* hero = level->HeroActor();
    cGame* game = world.game;
    world.MakeStick();
    int frame = 0, downAt = -1;
    for (; frame < FIGHT_FRAMES && guard->IsActive(); ++frame) {
        for (int i = 0; i < Npcs(); ++i)
            Npc(i)->m_IsVisible = Npc(i) == guard;
        // The stick toward him until he is in reach, then the sword button.
        const bool far = Dist2(hero, guard) > (long long)REACH_CM * REACH_CM && !guard->IsDying();
        const int toward = guard->position.x > hero->position.x ? (int)Key_RIGHT : (int)Key_LEFT;
        const bool tap = !far && frame % TAP_EVERY == 0;
        game->_keysCurrent = far ? toward : tap ? (int)Key_DS_Y : 0;
        game->_keysPressed = tap ? (int)Key_DS_Y : 0;
        level->m_nTutorialActive = 0; // a prompt tapped away as it comes
        level->update();
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
        if (!guard->IsActive())
            break;
        const int head = qvtest::FigureBoxInTheLevel(guard, qvtest::FIGURE_HEAD).z - guard->position.z;
        if (downAt < 0 && guard->IsDying() && head < DOWN_CM)
            downAt = frame;
        if (downAt >= 0) {
            EXPECT_LT(head, DOWN_CM) << "up again " << frame - downAt << " frames after his fall, state "
                                     << (int)guard->m_state << ", animation " << guard->GetCurrentAnim();
        }
    }
    game->_keysCurrent = game->_keysPressed = 0;
    EXPECT_GE(downAt, 0) << "he never fell dead";
    EXPECT_FALSE(guard->IsActive()) << "his body is still there after " << frame << " frames";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The hero in the first yard: the guard who sees him raises the alarm, and the
// townswoman who sees him then runs from him.
TEST_F(SampleGuards, TheCivilianFleesFromTheHeroOnceTheGuardRaisesTheAlarm)
{
    H* civilian = NpcOf(NPC_KIND_CIVILIAN, H::BEHAVIOUR_DEFAULT);
    ASSERT_NE(civilian, nullptr);
    ASSERT_NE(level->m_pAlarmManager, nullptr);
    EXPECT_EQ(level->m_pAlarmManager->GetGlobalAlarmLevel(), 0);
    const int x = civilian->position.x - FACING_CM, y = civilian->position.y;
    PutHero(x, y);
    civilian->RotateTowards(x, y);
    // The patrol turns at the hero, a few metres off: whichever end of his beat
    // he is walking to, he sees him.
    ASSERT_NE(PatrolGuard(), nullptr);
    PatrolGuard()->RotateTowards(x, y);
    const long long before = Dist2(civilian, level->HeroActor());
    Play(FLEE_FRAMES);
    EXPECT_GT(level->m_pAlarmManager->GetGlobalAlarmLevel(), 0);
    EXPECT_EQ(BehaviourOf(PatrolGuard()), H::BEHAVIOUR_COMBAT);
    EXPECT_EQ(BehaviourOf(civilian), H::BEHAVIOUR_FLEE);
    EXPECT_GT(Dist2(civilian, level->HeroActor()), before) << "she ran away from him";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The companion keeps up with a hero who has gone on ahead.
TEST_F(SampleGuards, TheCompanionFollowsTheHero)
{
    H* companion = Companion();
    ASSERT_NE(companion, nullptr);
    PutHero(companion->position.x + LEFT_BEHIND_CM, companion->position.y);
    const long long before = Dist2(companion, level->HeroActor());
    Play(FOLLOW_FRAMES);
    EXPECT_EQ(BehaviourOf(companion), H::BEHAVIOUR_FOLLOW);
    EXPECT_LT(Dist2(companion, level->HeroActor()) * 4, before) << "still far behind";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The companion cannot be shoved aside. A hero who runs into him stops against
// him: he used to stumble off him, stand up and stumble again for as long as the
// stick was held, his steering locked while he stumbled. With the stick turned
// aside he walks round him.
TEST_F(SampleGuards, TheHeroHeldIntoTheCompanionStopsAgainstHimAndWalksRoundHim)
{
    enum { HOLD_FRAMES = 90, FIRST_BOUNCE_FRAMES = 30, SIDESTEP_FRAMES = 10, ROUND_FRAMES = 30 };
    enum { BODY_CM = 60, PAST_CM = 100 };
    H* companion = Companion();
    ASSERT_NE(companion, nullptr);
    world.MakeStick();
    CActorHero* hero = level->HeroActor();
    // The companion in the hero's way in the first yard.
    PutHero(1500, COURSE_MID_CM);
    companion->position = Vector3d(1600, COURSE_MID_CM, 0);
    m_live = {companion};
    int stumbling = 0;
    for (int f = 0; f < HOLD_FRAMES; ++f) {
        Hold(Key_RIGHT, 1);
        if (f >= FIRST_BOUNCE_FRAMES)
            stumbling += hero->m_state == ZabrinState::NPC_PUSH_FAIL;
        EXPECT_GE(FSqrtI((unsigned)Dist2(hero, companion)), BODY_CM) << "frame " << f;
    }
    EXPECT_EQ(stumbling, 0) << "kept stumbling off him while the stick was held";
    // A step aside, and on: round him and past.
    Hold(Key_UP, SIDESTEP_FRAMES);
    Hold(Key_RIGHT, ROUND_FRAMES);
    EXPECT_GT(hero->position.x, companion->position.x + PAST_CM) << "stuck behind him";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// Behind the gate the companion keeps out of the fights: he goes to his post by
// the gate and waits there. A hero who walks straight at the axe guard reaches
// him, runs back out of his reach and reaches him again: a companion who
// followed him stood in that line, behind the hero and then between him and the
// axe guard, and the hero stumbled off him within the axe's reach.
TEST_F(SampleGuards, TheCompanionWaitsAtTheGateWhileTheHeroGoesStraightAtTheAxeGuard)
{
    enum { THROUGH_GATE_FRAMES = 30, GATE_X = 3200, POST_CM = 100, REACH_CM = 300, WALK_FRAMES = 250 };
    enum { RUN_BACK_FRAMES = 25, BACK_OFF_CM = 700 };
    H* companion = Companion();
    H* axe = NpcOf(NPC_KIND_AXE, H::BEHAVIOUR_AXE);
    ASSERT_NE(companion, nullptr);
    ASSERT_NE(axe, nullptr);
    world.MakeStick();
    CActorHero* hero = level->HeroActor();
    // The second yard's own fights are left out: only the companion and the axe
    // guard are in play. Through the gate, the companion on his heels.
    for (int i = 0; i < Npcs(); ++i)
        if (Npc(i) != companion && Npc(i) != axe)
            Npc(i)->clearActorFlag(ACTOR_FLAG_ACTIVE);
    PutHero(3000, COURSE_MID_CM);
    companion->position = Vector3d(2800, COURSE_MID_CM, 0);
    Hold(Key_RIGHT, THROUGH_GATE_FRAMES);
    ASSERT_GT(hero->position.x, GATE_X);
    int companionFarthest = companion->position.x;
    auto walkAtTheAxeGuard = [&] {
        int f = 0;
        for (; f < WALK_FRAMES && FSqrtI((unsigned)Dist2(hero, axe)) > REACH_CM; ++f) {
            Hold(axe->position.x > hero->position.x ? Key_RIGHT : Key_LEFT, 1);
            companionFarthest = std::max(companionFarthest, companion->position.x);
        }
        return f < WALK_FRAMES;
    };
    EXPECT_TRUE(walkAtTheAxeGuard()) << "never reached the axe guard";
    // A run back out of his reach, straight back the way he came.
    Hold(Key_LEFT, RUN_BACK_FRAMES);
    EXPECT_GT(FSqrtI((unsigned)Dist2(hero, axe)), BACK_OFF_CM) << "held up on the way back";
    EXPECT_TRUE(walkAtTheAxeGuard()) << "never reached the axe guard after running back";

    EXPECT_LT(companionFarthest, GATE_X) << "the companion followed him through the gate";
    EXPECT_NE(BehaviourOf(companion), H::BEHAVIOUR_FOLLOW);
    const WAYPOINT& post = res->m_waypoints[companion->wID];
    const long long dx = companion->position.x - post.x, dy = companion->position.y - post.y;
    EXPECT_LT(dx * dx + dy * dy, (long long)POST_CM * POST_CM) << "not at his post";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// A checkpoint brings every NPC back where and as it was kept. The charger woken
// in the yard's first half chases a hero who runs on to the halfway checkpoint:
// kept 9 m behind him, he came back behind a hero who could not see him and
// grabbed him two seconds after the restore. The wall across the yard with its
// stile holds him back: restored, the hero stands unharmed with him behind.
TEST_F(SampleGuards, TheHalfwayCheckpointBringsBackNoHeavyBehindTheHero)
{
    enum { CHASED_FROM_CM = 900, FAIR_FRAMES = 300 };
    H* charger = NpcOf(NPC_KIND_CHARGER, H::BEHAVIOUR_CHARGER);
    ASSERT_NE(charger, nullptr);
    ASSERT_NE(PatrolGuard(), nullptr);
    const WAYPOINT* halfway = HalfwayCheckpoint();
    ASSERT_NE(halfway, nullptr);
    const int halfwayId = (int)(halfway - res->m_waypoints);
    // The first guard beaten opens the way on and the checkpoint halfway.
    Live(SETTLE_FRAMES, {});
    PatrolGuard()->SetHealthPoints(0);
    Live(1, {PatrolGuard()});

    // The charger charges a hero who has run past him on to the checkpoint.
    PutHero(halfway->x, halfway->y);
    charger->position = Vector3d(halfway->x - CHASED_FROM_CM, halfway->y, 0);
    charger->m_targetX = halfway->x;
    charger->m_targetY = halfway->y;
    charger->SetState(HumanState::WALK);
    charger->SetWalkAnim(0);
    level->ClearContinueInfo();
    level->UpdateTrigger(0, 0);
    ASSERT_TRUE(world.game->m_pPlayerProfile->CanContinue()) << "no checkpoint halfway";

    ASSERT_TRUE(world.game->StartLevelLoad_RestoreFromCheckpoint(1));
    ASSERT_EQ(world.LoadMission(mission), 0);
    ASSERT_EQ(world.InitMission(), 0);
    level = world.level;
    res = level->GetGameResource();
    charger = NpcOf(NPC_KIND_CHARGER, H::BEHAVIOUR_CHARGER);
    ASSERT_NE(charger, nullptr);
    CActorHero* hero = level->HeroActor();
    EXPECT_EQ(hero->position.x, res->m_waypoints[halfwayId].x);
    EXPECT_LT(charger->position.x, hero->position.x - CHASED_FROM_CM / 2) << "restored where he was kept";
    const int health = hero->GetHealthPoints();
    // The heavies of the first half live; what lies ahead stays frozen. The
    // charger keeps charging: no draw sends him dizzy.
    H* axe = NpcOf(NPC_KIND_AXE, H::BEHAVIOUR_AXE);
    const unsigned charging = qvtest::SeedForDraws(0, 100, 5, 100, 8);
    for (int f = 0; f < FAIR_FRAMES; ++f) {
        world.game->g_RandomSeed = charging;
        Live(1, {charger, axe});
        ASSERT_NE(hero->getState(), ZabrinState::CG_ATTACK_1) << "grabbed from behind, frame " << f;
        ASSERT_EQ(hero->GetHealthPoints(), health) << "hurt from behind, frame " << f;
    }
    EXPECT_LT(charger->position.x, hero->position.x) << "he came past the wall";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// After a grab that misses, the charger takes up his charge again: the first
// frame of his walk draws for a dizzy spell, 5 draws of 101 (0..4) sending him
// into it. The kick that fells him waits on it.
TEST_F(SampleGuards, TheChargerStumblesDizzyAsHisChargeResumesAfterAMiss)
{
    enum { MISS_CM = 250, CHARGE_FROM_CM = 600, SETTLE_FRAMES_MAX = 200, DRAWS = 4 };
    H* charger = NpcOf(NPC_KIND_CHARGER, H::BEHAVIOUR_CHARGER);
    ASSERT_NE(charger, nullptr);
    auto* charge = static_cast<CChargerGuyBehavior*>(charger->m_CurrentBehaviour);
    const int x = charger->position.x, y = charger->position.y;
    Live(SETTLE_FRAMES, {});
    struct Case {
        int least, most;
        bool dizzy;
    };
    for (const Case& c : {Case{0, 4, true}, Case{5, 100, false}}) {
        // Standing within his reach but beyond his grasp: a grab that misses.
        charger->position = Vector3d(x, y, 0);
        charger->SetState(HumanState::CHARGERGUY_IDLE);
        charger->SetAnim(ZabrinAnim::CG_IDLE, H::ANIM_LOOP);
        PutHero(x - MISS_CM, y);
        charge->m_nHeroStandTimer = cGame::GetTime() - 3000;
        Live(1, {charger});
        ASSERT_EQ(charger->m_state, HumanState::CHARGERGUY_ATTACK1_FAILED);
        auto idle = [&] {
            return charger->m_state == HumanState::CHARGERGUY_IDLE || charger->m_state == HumanState::IDLE;
        };
        for (int f = 0; f < SETTLE_FRAMES_MAX && !idle(); ++f)
            Live(1, {charger});
        ASSERT_TRUE(idle()) << (int)charger->m_state;
        // The hero steps back out of reach: the charge resumes, and the next
        // frame, its walk's first, draws.
        PutHero(x - CHARGE_FROM_CM, y);
        Live(1, {charger});
        ASSERT_EQ(charger->m_state, HumanState::WALK);
        world.game->g_RandomSeed = qvtest::SeedForDraws(0, 100, c.least, c.most, DRAWS);
        Live(1, {charger});
        EXPECT_EQ(charger->m_state == HumanState::CHARGERGUY_DIZZY, c.dizzy)
            << "draws " << c.least << ".." << c.most << ", state " << (int)charger->m_state;
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The grenadier backs away from a hero who runs at him as fast as the hero runs:
// on open ground he was caught only past the exit. The wall across the yard past
// him stops him, and the hero catches him there: he draws his sword.
TEST_F(SampleGuards, TheGrenadierRunAtIsCaughtBeforeTheExit)
{
    enum { CATCH_FRAMES = 300 };
    H* grenadier = NpcOf(NPC_KIND_GRENADIER, H::BEHAVIOUR_GRENADIER);
    ASSERT_NE(grenadier, nullptr);
    const WAYPOINT* halfway = HalfwayCheckpoint();
    ASSERT_NE(halfway, nullptr);
    int exitFrom = 0;
    for (int w = 0; w < res->m_nWaypoints; ++w)
        if (res->m_waypoints[w].type == datakit::WPT_TRIGGER && (res->m_waypoints[w].flags & datakit::TRIG_DISABLED) &&
            (res->m_waypoints[w].flags & datakit::TRIG_HERO_IN))
            exitFrom = res->m_waypoints[w].x - mkdata::TRIGGER_RADIUS;
    ASSERT_GT(exitFrom, 0);
    CActorHero* hero = level->HeroActor();
    world.MakeStick();
    Live(SETTLE_FRAMES, {});
    PutHero(halfway->x, grenadier->position.y);
    hero->m_dir = hero->m_desired_dir = 1024;
    // The direction key nearest the way to him, as the camera turns the keys.
    auto keyTowardHim = [&] {
        static const struct {
            int key, dir;
        } keys[] = {{Key_DOWN, 0}, {Key_RIGHT, 1024}, {Key_UP, 2048}, {Key_LEFT, 3072}};
        const int heading = (Atan2i(grenadier->position.x - hero->position.x,
                                    grenadier->position.y - hero->position.y) + 1024) & 4095;
        int best = 0, bestOff = 4096;
        for (const auto& k : keys) {
            const int off = Abs(((k.dir + hero->dir_offset - heading + 2048) & 4095) - 2048);
            if (off < bestOff) {
                bestOff = off;
                best = k.key;
            }
        }
        return best;
    };
    int f = 0;
    for (; f < CATCH_FRAMES && grenadier->m_actorType == NPC_KIND_GRENADIER &&
           grenadier->m_state != HumanState::GRENARDIER_GET_OUT_SWORD;
         ++f)
        Live(1, {grenadier}, keyTowardHim());
    EXPECT_LT(f, CATCH_FRAMES) << "still backing away at " << grenadier->position.x << ", " << grenadier->position.y;
    EXPECT_LT(hero->position.x, exitFrom) << "caught past the exit";
    EXPECT_LT(grenadier->position.x, exitFrom);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

} // namespace

}  // namespace sample_guards_test
