// The death chain: the death-trigger waypoints, the spawn slot and the orbs of
// Die, the leap kill and the disguise holding the fade back, kill zones, and,
// through the level's own frames, that an NPC at 0 health dies from any state.
#include <gtest/gtest.h>

#include <string>

#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"
#include "NpcLifeSupport.h"
#include "NpcWorld.h"

namespace npc_death_test {

using namespace qvtest;
typedef HumanState H;

namespace {

// Converts centimetres to 16.16 fixed point, so 100 cm gives 65536. The product is taken in long
// long because cm * 65536 overflows int once cm exceeds 32767; the division truncates toward zero.
int Fx(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

// Waypoint(i) indexes the resource's array by position, so these ids line up with it only because
// DeathMission pushes the start waypoint first and then these in order: spawn lands at index 1 and
// the flat trigger at index 2.
enum { WP_SPAWN = 1, WP_FLAT = 2, WP_BY_KIND = 3, WP_WINDOW = 4, WP_DISABLED = 5, WP_KILL_ZONE = 6 };

// Every trigger sits on the y = 1000 line where Npc places its NPCs, and runs script 0 unless the
// caller overrides it.
datakit::ResWaypoint Trigger(int16_t id, int16_t x, int16_t flags, int16_t areaMode, std::vector<int16_t> props)
{
    datakit::ResWaypoint w;
    w.id = id;
    w.type = 4;
    w.x = x;
    w.y = 1000;
    w.flags = flags;
    w.areaMode = areaMode;
    // Area mode 1 gets 100: the cases show a circle on x = 1000, with 1099 inside and 1100
    // outside, so the edge is excluded. Other modes get 50: the box on x = 5000 takes 5049 but not
    // 5050.
    w.radius1 = w.radius2 = areaMode == 1 ? 100 : 50;
    w.script = 0;
    w.props = props;
    return w;
}

// Death triggers along y = 10 m: any NPC in a flat window without properties,
// guards only (property 2 missing), a window 3 m up, a disabled one; a kill zone
// that fades NPCs out; and a spawn waypoint with two children. Script 0 heals
// the hero by 1, so that its runs can be counted.
datakit::MissionResource DeathMission()
{
    datakit::MissionResource r;
    datakit::ResWaypoint start;
    start.type = 6;
    start.x = 100;
    start.y = 100;
    r.waypoints.push_back(start);
    datakit::ResWaypoint spawn;
    spawn.id = WP_SPAWN;
    spawn.type = 0;
    spawn.x = 1500;
    spawn.y = 1500;
    spawn.children = {{2, 0, 0, 0}, {2, 50, 0, 0}};
    r.waypoints.push_back(spawn);
    r.waypoints.push_back(Trigger(WP_FLAT, 1000, 0x100, 1, {}));
    r.waypoints.push_back(Trigger(WP_BY_KIND, 3000, 0x8, 1, {0, NPC_KIND_GUARD}));
    r.waypoints.push_back(Trigger(WP_WINDOW, 5000, 0x100, 2, {0, 0, 300}));
    r.waypoints.push_back(Trigger(WP_DISABLED, 7000, 0x101, 1, {}));
    datakit::ResWaypoint kill = Trigger(WP_KILL_ZONE, 9000, 0x2200, 2, {0, 0, 200});
    // A script of -1 means fading an NPC in the kill zone runs no heal, so it adds nothing to
    // ScriptRuns.
    kill.script = -1;
    r.waypoints.push_back(kill);
    datakit::ResScript heal;
    heal.actions.push_back({302, {1, 1}});
    r.scripts.push_back(heal);
    return r;
}

// A behaviour that only counts DieActorCallback calls. It lives on the test's stack, so
// FreeBehaviour leaves it alone.
struct Counter : CBaseBehaviour {
    int died = 0;
    void FreeBehaviour() override {}
    int GetBehaviourType() override { return CActorHuman::BEHAVIOUR_DEFAULT; }
    void DieActorCallback() override { ++died; }
};

class NpcDeath : public ::testing::Test {
protected:
    // mission is declared before world, so it is built first, and world is handed the address of a
    // live resource.
    datakit::MissionResource mission = DeathMission();
    NpcWorld world{&mission};

    void SetUp() override
    {
        ASSERT_TRUE(world.ok());
        world.Place(Fx(100), Fx(100), 0, 0);
        // 20 is the baseline ScriptRuns subtracts; each run of the heal script adds 1.
        world.hero->SetHealthPoints(20);
    }
    // x and z are centimetres, with z as the height against the trigger line's 1000. It returns
    // null when AddNpc fails, which is why every caller asserts on the result.
    CActorHuman* Npc(int wpType, int x, int z)
    {
        CActorHuman* n = world.AddNpc(wpType, 0);
        if (n) {
            n->position.Init(x, 1000, z);
            n->ActionSetIdle(true);
        }
        return n;
    }
    // For example, health 21 gives one run. Any case that counts runs must first reset health to
    // 20.
    int ScriptRuns() { return world.hero->GetHealthPoints() - 20; }
    // The level's own frames on the game's clock until the NPC is out of play.
    void LevelFrames(int limit, CActorHuman* npc)
    {
        Level* level = world.level();
        for (int f = 0; f < limit && npc->IsActive(); ++f)
            world.Frame([level](CActorHero&) { level->update(); });
    }
    // The returned reference aliases the loaded resource, so edits to its children are exactly
    // what Die later reads; the index is not bounds-checked.
    WAYPOINT& Waypoint(int i) { return world.level()->GetGameResource()->m_waypoints[i]; }
    // Counts the active instances in the power-up range of the potion manager's instance array;
    // ActiveLifeOrbs does the same for the life-orb range.
    int ActivePowerUps()
    {
        int n = 0;
        PotionMgr* orbs = world.level()->m_pPotionsMgr;
        for (int i = 0; i < PotionMgr::NUM_POWERUP_ORBS; ++i)
            n += orbs->m_pInstances[PotionMgr::FIRST_POWERUP_ORB + i].IsActive() ? 1 : 0;
        return n;
    }
    int ActiveLifeOrbs()
    {
        int n = 0;
        PotionMgr* orbs = world.level()->m_pPotionsMgr;
        for (int i = 0; i < PotionMgr::NUM_LIFE_ORBS; ++i)
            n += orbs->m_pInstances[PotionMgr::FIRST_LIFE_ORB + i].IsActive() ? 1 : 0;
        return n;
    }
    // Deactivates every instance, so the counts taken after the next Die see only the orbs that
    // Die dropped.
    void ClearOrbs()
    {
        PotionMgr* orbs = world.level()->m_pPotionsMgr;
        for (LevelObject& o : orbs->m_pInstances)
            o.clearActorFlag(ACTOR_FLAG_ACTIVE);
    }
};

struct TriggerCase {
    const char* name;
    int wpType, x, z;
    // The number of heals expected from one trigger scan: 1 for inside, 0 for outside.
    int runs;
};

TEST_F(NpcDeath, DeathTriggersRunForNpcsInsideTheirVolume)
{
    const TriggerCase cases[] = {
        {"flat window, feet 50 above", CActorHuman::WP_GUARD, 1000, 50, 1},
        {"flat window, feet 51 above", CActorHuman::WP_GUARD, 1000, 51, 0},
        {"flat window, feet 230 below", CActorHuman::WP_GUARD, 1000, -230, 1},
        {"flat window, feet 231 below", CActorHuman::WP_GUARD, 1000, -231, 0},
        {"circle edge inside", CActorHuman::WP_GUARD, 1099, 0, 1},
        {"circle edge outside", CActorHuman::WP_GUARD, 1100, 0, 0},
        {"kind matches without property 2", CActorHuman::WP_GUARD, 3000, 0, 1},
        {"other kind", CActorHuman::WP_CIVILIAN2, 3000, 0, 0},
        {"window top", CActorHuman::WP_GUARD, 5000, 300, 1},
        {"above the window", CActorHuman::WP_GUARD, 5000, 301, 0},
        {"head in the window", CActorHuman::WP_GUARD, 5000, -180, 1},
        {"below the window", CActorHuman::WP_GUARD, 5000, -181, 0},
        {"box edge inside", CActorHuman::WP_GUARD, 5049, 0, 1},
        {"box edge outside", CActorHuman::WP_GUARD, 5050, 0, 0},
        {"disabled trigger", CActorHuman::WP_GUARD, 7000, 0, 0},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.hero->SetHealthPoints(20);
        CActorHuman* n = Npc(c.wpType, c.x, c.z);
        ASSERT_NE(n, nullptr);
        // Runs only the trigger scan, without any death, so each case isolates the volume test.
        n->DieUpdateTriggersAndScript();
        EXPECT_EQ(ScriptRuns(), c.runs);
        // Takes this case's NPC out of play before the next case adds another NPC at a similar
        // spot.
        n->clearActorFlag(ACTOR_FLAG_ACTIVE);
    }

    // The fade-out fires them, the fade by script does not.
    world.hero->SetHealthPoints(20);
    CActorHuman* n = Npc(CActorHuman::WP_GUARD, 1000, 0);
    ASSERT_NE(n, nullptr);
    // The first call takes the by-script path and runs no trigger. The second call on the same NPC
    // takes the plain fade, which runs the flat trigger once.
    n->ActionFadeAndDie(1, 0);
    EXPECT_EQ(n->GetState(), H::FADE_DIE_BY_SCRIPT);
    EXPECT_EQ(ScriptRuns(), 0);
    n->ActionFadeAndDie(0, 1);
    EXPECT_EQ(n->GetState(), H::FADE_DIE);
    EXPECT_EQ(ScriptRuns(), 1);
}

TEST_F(NpcDeath, DieFreesOnlyASpawnSlotTheWaypointHas)
{
    WP_CHILD* children = Waypoint(WP_SPAWN).pChildren;
    ASSERT_NE(children, nullptr);
    struct SlotCase {
        int wID, cID;
        bool frees;
    };
    // Only cID 1 names an existing child of the spawn waypoint. cID -1 and 2 fall outside its two
    // children, the flat trigger has no children, and 99 and -1 are no waypoint at all.
    const SlotCase cases[] = {{WP_SPAWN, 1, true}, {WP_SPAWN, -1, false}, {WP_SPAWN, 2, false},
                              {WP_FLAT, 0, false}, {99, 0, false},       {-1, 0, false}};
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wID << " " << c.cID);
        for (int k = 0; k < 2; ++k) {
            // Both slots are refilled for every case, so a slot freed by an earlier case cannot
            // make a later one pass.
            children[k].flags = 2;
            children[k].actorId = 7;
        }
        CActorHuman* n = Npc(CActorHuman::WP_GUARD, 1500, 0);
        ASSERT_NE(n, nullptr);
        n->wID = c.wID;
        n->cID = c.cID;
        n->Die(0, 0);
        EXPECT_EQ(children[1].flags, c.frees ? 0 : 2);
        EXPECT_EQ(children[1].actorId, c.frees ? -1 : 7);
        EXPECT_EQ(children[0].flags, 2);
        EXPECT_EQ(children[0].actorId, 7);
    }
}

TEST_F(NpcDeath, DieTakesTheNpcOutOfPlay)
{
    Counter counter;
    CActorHuman* n = Npc(CActorHuman::WP_GUARD, 1500, 0);
    ASSERT_NE(n, nullptr);
    n->SetBehaviour(&counter);
    // The opponent links are set both ways, so the checks below show Die clears the hero's side as
    // well as the NPC's.
    n->SetOpponent(world.hero);
    world.hero->SetOpponent(n);
    n->Die(1, 0);
    EXPECT_EQ(counter.died, 1);
    EXPECT_EQ(counter.GetNumActiors(), 0);
    EXPECT_EQ(n->m_CurrentBehaviour, nullptr);
    EXPECT_FALSE(n->IsActive());
    EXPECT_EQ(n->m_opponent, nullptr);
    EXPECT_EQ(world.hero->m_opponent, nullptr);
    EXPECT_EQ(n->m_pAnimation, nullptr);
    EXPECT_EQ(n->pMeshes, nullptr);
    EXPECT_EQ(n->nMeshes, 0);
    // What remains answers calls safely.
    n->SetAnim(1, CActorHuman::ANIM_LOOP);
    EXPECT_EQ(n->SetNextFrame(0, 0), 0);
}

TEST_F(NpcDeath, ChargerSpillsThreePowerUpOrbsBeforeTheRegularDrop)
{
    // The same drop draws for both: the charger's spill takes nine draws first.
    const u32 seed = 4242;
    ClearOrbs();
    CActorHuman* charger = Npc(CActorHuman::WP_CHARGER, 1500, 0);
    ASSERT_NE(charger, nullptr);
    // Reseeding before each Die makes the two drops draw from the same sequence. The guard's
    // sequence is then advanced by the nine getRand calls the charger's spill uses, so its regular
    // drop matches the charger's.
    world.game()->g_RandomSeed = seed;
    charger->Die(0, 1);
    const int chargerPowerUps = ActivePowerUps(), chargerLife = ActiveLifeOrbs();

    ClearOrbs();
    CActorHuman* guard = Npc(CActorHuman::WP_GUARD, 1500, 0);
    ASSERT_NE(guard, nullptr);
    world.game()->g_RandomSeed = seed;
    for (int i = 0; i < 9; ++i)
        world.game()->getRand(0, 1);
    guard->Die(0, 1);
    // The regular drops are equal, so any difference is the spill: exactly three power-ups and no
    // life orbs.
    EXPECT_EQ(chargerPowerUps, ActivePowerUps() + 3);
    EXPECT_EQ(chargerLife, ActiveLifeOrbs());

    // Without orbs asked for, nothing spills.
    ClearOrbs();
    CActorHuman* quiet = Npc(CActorHuman::WP_CHARGER, 1500, 0);
    ASSERT_NE(quiet, nullptr);
    // A second argument of 0 asks for no orbs, so even a charger drops none.
    quiet->Die(0, 0);
    EXPECT_EQ(ActivePowerUps(), 0);
    EXPECT_EQ(ActiveLifeOrbs(), 0);
}

TEST_F(NpcDeath, LeapKillHoldsTheFadeUntilTheHeroLands)
{
    CActorHuman* n = Npc(CActorHuman::WP_GUARD, 1500, 0);
    ASSERT_NE(n, nullptr);
    n->m_IsVisible = 1;
    // Script 0 is the heal, so a run shows up in ScriptRuns and a consumed script shows up as -1.
    n->m_actorScript = 0;
    world.hero->m_state = ZabrinState::HAWK_QUORVANATE;
    n->m_canBeQuorvanated = 1;
    n->ActionBeginDeathSeq(64, 0);
    EXPECT_EQ(n->GetState(), H::DIE);
    EXPECT_EQ(ScriptRuns(), 0) << "the death script waits for the hero";
    EXPECT_EQ(n->m_actorScript, 0);
    // Capped at 60 updates so a death that never leaves DIE fails the checks below instead of
    // hanging.
    for (int i = 0; i < 60 && n->GetState() == H::DIE; ++i)
        n->Update();
    EXPECT_EQ(n->GetState(), H::DO_NOT_DIE_YET);
    EXPECT_EQ(n->m_canBeQuorvanated, 0);
    // While the hero stays in the hawk state, further updates keep holding the fade.
    n->Update();
    EXPECT_EQ(n->GetState(), H::DO_NOT_DIE_YET);

    world.hero->m_state = ZabrinState::IDLE;
    // Once the hero is idle, one update starts the fade, runs the death script once and clears
    // m_actorScript, so the script cannot run a second time.
    n->Update();
    EXPECT_EQ(n->GetState(), H::FADE_DIE);
    EXPECT_EQ(ScriptRuns(), 1);
    EXPECT_EQ(n->m_actorScript, -1);
}

TEST_F(NpcDeath, UndressableNpcKilledWhileTheHeroIsDeadLosesTheFlagAndStaysDying)
{
    CActorHuman* n = Npc(CActorHuman::WP_GUARD, 1500, 0);
    ASSERT_NE(n, nullptr);
    n->m_IsVisible = 1;
    n->addActorFlag(ACTOR_FLAG_UNDRESSABLE);
    world.hero->m_state = ZabrinState::DEAD;
    // The top game state is saved so the end can show that this death pushed no new state while
    // the hero is dead.
    gxGameState* top = world.game()->CurrentState();
    n->ActionBeginDeathSeq(64, 0);
    for (int i = 0; i < 60 && n->getActorFlag(ACTOR_FLAG_UNDRESSABLE); ++i)
        n->Update();
    EXPECT_FALSE(n->getActorFlag(ACTOR_FLAG_UNDRESSABLE));
    EXPECT_EQ(n->GetState(), H::DIE);
    EXPECT_EQ(world.game()->CurrentState(), top);
}

TEST_F(NpcDeath, KillZoneFadesNpcsOutByScript)
{
    Level* level = world.level();
    // Registers the kill zone as the level's only one. The count is set back to 0 at the end so
    // the level no longer scans it.
    level->m_killNPCTriggerIDs[0] = WP_KILL_ZONE;
    level->m_killNPCTriggerNum = 1;
    CActorHuman* inside = Npc(CActorHuman::WP_GUARD, 9000, 0);
    // 200 cm off the zone's centre, well beyond its half-width of 50.
    CActorHuman* outside = Npc(CActorHuman::WP_GUARD, 9200, 0);
    CActorHuman* civilian = Npc(CActorHuman::WP_CIVILIAN, 9000, 0);
    ASSERT_TRUE(inside && outside && civilian);
    level->UpdateTrigger(0, 0);
    EXPECT_EQ(inside->GetState(), H::FADE_DIE_BY_SCRIPT);
    EXPECT_EQ(inside->GetHealthPoints(), 100) << "faded, not hurt";
    EXPECT_EQ(outside->GetState(), H::IDLE);
    EXPECT_EQ(civilian->GetState(), H::IDLE) << "kind 1 is not taken by kill zones";
    level->m_killNPCTriggerNum = 0;
}

// Whatever the state an NPC was in when its health ran out, the level's frames
// carry it through the death chain out of play: no NPC stands on dead. The
// sword-combat states, the charger's and the sword master's are driven by their
// own code and left out here.
TEST_F(NpcDeath, NpcAtZeroHealthDiesFromEveryStateThroughTheLevelFrames)
{
    CActorHuman* n = Npc(CActorHuman::WP_GUARD, 1500, 0);
    ASSERT_NE(n, nullptr);
    std::string standing;
    for (int s = H::NONE; s < H::LAST_STATE; ++s) {
        // These three groups are skipped: combat states and the charger and sword-master ranges.
        if (CActorHuman::IsCombatState(s) || (s >= H::CHARGERGUY_IDLE && s <= H::CHARGERGUY_GO_AWAY) ||
            (s >= H::SWORDGUY_ATTACK1 && s <= H::SWORDGUY_QTE2_SUCCESS))
            continue;
        // Each pass rebuilds the same NPC, so no state leaks between passes: reactivated, retyped
        // (0 means success), repositioned, invisible, at rest under gravity, then forced into
        // state s with zero health.
        n->addActorFlag(ACTOR_FLAG_ACTIVE);
        ASSERT_EQ(n->SetTypeAndAppearence(CActorHuman::WP_GUARD, 0), 0);
        n->position.Init(1500, 1000, 0);
        n->m_IsVisible = 0;
        n->m_vSpd = G3DXVECTOR3(0, 0, 0);
        n->m_vAcc = G3DXVECTOR3(0, 0, CActorHuman::GRAVITY);
        n->SetState((H::_enum)s);
        n->SetHealthPoints(0);
        LevelFrames(300, n);
        // Each NPC still in play is recorded as "state (now current)", so a failure lists every
        // state that stuck and where it ended.
        if (n->IsActive())
            standing += std::to_string(s) + " (now " + std::to_string(n->GetState()) + ") ";
    }
    EXPECT_EQ(standing, "");

    // A woman killed by a dagger only cries; her state machine lays her down.
    const H::_enum states[] = {H::WALK, H::BEAM_WALK, H::SUSPICIOUS, H::CROSSBOW_IDLE, H::HANG_IDLE,
                               H::LADDER_IDLE, H::INTERROGATION, H::PLAY_ANIM};
    for (H::_enum s : states) {
        SCOPED_TRACE(s);
        // Appearance 1 on this kind is female, as the next assertion requires.
        CActorHuman* w = world.AddNpc(CActorHuman::WP_CIVILIAN2, 1);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->IsFemale());
        w->position.Init(1500, 1200, 0);
        w->SetState(s);
        w->ActionTakeDamage(100, DAMAGE_DAGGER);
        // The dagger hit leaves the state unchanged; the death has to come from the level frames
        // that follow.
        ASSERT_EQ(w->GetState(), s);
        LevelFrames(300, w);
        EXPECT_FALSE(w->IsActive());
    }
}

} // namespace

}  // namespace npc_death_test
