// The hero's moves on NPCs and grappling points: the hook-point window and its
// bounds, the hook's use from the ground and the air, the interrogation zone and
// grab, the ground stealth kill's animation pairs and the scripted kill, and the
// kick's sweep frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Entities/Tar.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "HeroInteractionWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"

using qvtest::InteractionWorld;
// Short aliases keep the case tables on one line: Z holds the hero's states, A its animation ids,
// H the NPCs' states read through GetState, and C supplies the hero's interaction-table indices.
typedef ZabrinState Z;
typedef ZabrinAnim A;
typedef HumanState H;
typedef CActorHero C;

namespace {

// One metre in 16.16 fixed point, so the case offsets read in metres: {2 * M, -4 * M, 7 * M} is 2²
// + 4² + 7² = 69 square metres from the feet.
const int M = 65536;

// Waypoint 0 (enabled, for the grappling points and the scripted kill's NPC),
// and an interrogation zone of 200 cm around (1000, 900).
datakit::MissionResource ZoneMission()
{
    // Waypoint 0 comes first in the list because the scripted kill looks for the NPC whose initial
    // waypoint id is 0; the zone's type and flags are used as given.
    datakit::MissionResource r;
    datakit::ResWaypoint w0;
    w0.id = 0;
    w0.x = 100;
    w0.y = 100;
    datakit::ResWaypoint zone;
    zone.id = 1;
    zone.type = 3;
    zone.flags = 4;
    zone.x = 1000;
    zone.y = 900;
    // The zone test treats this radius strictly: an NPC exactly 200 cm from the centre is outside
    // it, and one 199 cm away is inside.
    zone.radius1 = 200;
    r.waypoints = {w0, zone};
    datakit::ResScript kill, leap;
    // Both scripts hold one action of kind 341 and differ only in its second argument; by the
    // scripted kill cases, script 0 starts QUORVANATE and script 1 starts HAWK_QUORVANATE.
    kill.actions.push_back({341, {0, 0}});
    leap.actions.push_back({341, {0, 1}});
    r.scripts = {kill, leap};
    return r;
}

} // namespace

TEST(HeroGrapplingPoint, NearestInTheWindowBelowSixtyNineSquareMetres)
{
    struct Case {
        const char* name;
        int dir;
        int dx, dy, dz; // 16.16 from the hero's feet
        bool chosen;
    } cases[] = {
        {"exactly 69 m2", 0, 2 * M, -4 * M, 7 * M, false},
        {"68 m2", 0, 0, -2 * M, 8 * M, true},
        {"x on the window's far bound", 1024, 8 * M, 0, 2 * M, true},
        {"x beyond it", 1024, 8 * M + 1, 0, M, false},
        {"y on its bound", 1024, 4 * M, 2 * M, M, true},
        {"y beyond it", 1024, 4 * M, 2 * M + 1, M, false},
        {"below the ground floor", 0, 0, -3 * M, M / 4 - 1, false},
        {"on the ground floor", 0, 0, -3 * M, M / 4, true},
        {"above 12 m", 0, 0, -M, 12 * M + 1, false},
        {"more than 45 degrees aside", 0, 3 * M, -2 * M, 2 * M, false},
        {"behind", 0, 0, M, 2 * M, false},
    };
    // A fresh world for each case, so no point from an earlier case is still in the level to be
    // chosen instead.
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        w.Stand(c.dir);
        CGrapplingPoint* p = w.Point(c.dx, c.dy, c.dz);
        ASSERT_TRUE(w.hero->m_on_ground);
        // FindGrapplingPoint returns the one placed point or nullptr. For example, "68 m2" is 0 +
        // 2² + 8² = 68, just under the 69 that is refused.
        EXPECT_EQ(w.hero->FindGrapplingPoint(nullptr), c.chosen ? p : nullptr) << c.name;
    }

    // Of two, the nearer; never the one skipped; a disabled one never.
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    // The far point is 3² + 5² = 34 m² away and the near one 2² + 3² = 13 m², so the nearer wins
    // unless it is the point passed to be skipped.
    CGrapplingPoint* far = w.Point(0, -3 * M, 5 * M);
    CGrapplingPoint* near = w.Point(0, -2 * M, 3 * M);
    EXPECT_EQ(w.hero->FindGrapplingPoint(nullptr), near);
    EXPECT_EQ(w.hero->FindGrapplingPoint(near), far);
    // Any non-zero disable timer takes the point out of the search, leaving the far one.
    near->m_nDisabledTimer = 1;
    EXPECT_EQ(w.hero->FindGrapplingPoint(nullptr), far);
    // In the air the window reaches 2 m below the feet.
    CGrapplingPoint* low = w.Point(0, -M, -2 * M);
    w.hero->m_on_ground = 0;
    EXPECT_EQ(w.hero->FindGrapplingPoint(nullptr), low);
}

TEST(HeroGrapplingHook, JumpFallAndBeamSearchAfreshOtherStatesUseTheLastSearch)
{
    struct Case {
        Z::_enum state;
        bool searches;
    } cases[] = {{Z::JUMP, true}, {Z::FALL, true}, {Z::BEAM_TOP, true}, {Z::IDLE, false}, {Z::RUN, false}};
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        w.Stand(0, c.state, A::JUMP_DOWN_IDLE);
        CGrapplingPoint* p = w.Point(0, -2 * M, 4 * M, 7);
        // No search has run: entry 3 is empty.
        EXPECT_EQ(w.hero->TryToUseGrapplingHook() != 0, c.searches) << c.state;
        EXPECT_EQ(w.hero->m_state, c.searches ? Z::HOOK_TROW : c.state);
        EXPECT_EQ(w.hero->m_NextGP, c.searches ? p : nullptr);
    }
}

TEST(HeroGrapplingHook, ScriptedPointIsThrownAtWithTheAnimationOfTheState)
{
    struct Case {
        Z::_enum state;
        int anim;
    } cases[] = {{Z::IDLE, A::IDLE_TO_HOOKTHROW}, {Z::COMBAT_IDLE, A::IDLE_TO_HOOKTHROW},
                 {Z::WALK, A::WALK_TO_HOOKTHROW}, {Z::COMBAT_RUN, A::RUN_TO_HOOKTHROW}};
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        // Every case starts from the RUN clip, so the wind-up animation checked below comes from
        // the state alone: IDLE and COMBAT_IDLE share one, WALK and COMBAT_RUN each have their
        // own.
        w.Stand(0, c.state, A::RUN);
        CGrapplingPoint* p = w.Point(0, -2 * M, 4 * M, 3);
        w.hero->SearchForInteractionableActors();
        // The search must list the point before HandleActionKey can throw at it; icon 19 is what
        // the hook points show.
        ASSERT_EQ(w.Entry(C::IA_GRAPPLING_POINT), p);
        EXPECT_EQ(w.Icon(), 19);
        w.hero->HandleActionKey(false);
        EXPECT_EQ(w.hero->m_state, Z::HOOK_TROW);
        EXPECT_EQ(w.hero->GetCurrentAnim(), c.anim);
        EXPECT_EQ(w.hero->m_NextGP, p);
        // A point, not an NPC, is the target, so no human is tied to the throw.
        EXPECT_EQ(w.hero->m_TempGPHuman, nullptr);
    }
}

TEST(HeroGrapplingHook, PlainPointSwingsAtOnceOnTheHeroRope)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    w.Stand(0, Z::JUMP, A::JUMP_DOWN_IDLE);
    w.hero->m_on_ground = 0;
    CGrapplingPoint* p = w.Point(0, -2 * M, 3 * M);
    CRope* rope = w.hero->m_pGrapplingHook;
    ASSERT_NE(rope, nullptr); // made by the hero's Init
    // Without its own rope the hero cannot swing: nothing changes.
    w.hero->m_pGrapplingHook = nullptr;
    EXPECT_FALSE(w.hero->TryToUseGrapplingHook());
    EXPECT_EQ(w.hero->m_state, Z::JUMP);
    EXPECT_EQ(w.hero->m_pRope, nullptr);

    w.hero->m_pGrapplingHook = rope;
    // A non-zero speed of 0.3 m and 0.4 m makes the zeroing on attaching to the rope observable.
    w.hero->m_vSpd = G3DXVECTOR3(3 * M / 10, 0, 4 * M / 10);
    w.ClearSounds();
    EXPECT_TRUE(w.hero->TryToUseGrapplingHook());
    EXPECT_EQ(w.hero->m_state, Z::ROPE_IDLE);
    EXPECT_EQ(w.hero->GetCurrentAnim(), A::ROPE_IDLE);
    EXPECT_EQ(w.hero->m_pRope, rope);
    EXPECT_EQ(rope->m_pGP, p);
    EXPECT_EQ(w.Entry(C::IA_GRAPPLING_POINT), p);
    EXPECT_EQ(w.hero->m_nGrapplingHookState, 1);
    EXPECT_EQ(w.hero->m_vSpd.x, 0);
    EXPECT_EQ(w.hero->m_vSpd.z, 0);
    // Exactly one sound is queued, id 156, and nothing else.
    EXPECT_EQ(w.PendingSounds(), std::vector<int>{156});
}

TEST(HeroGrapplingHook, NpcWithoutAPointIsHookedThroughTheStandByPointAndPulledOver)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    w.Stand(0, Z::WALK, A::WALK);
    CActorHuman* npc = w.Npc(CActorHuman::WP_GUARD, 0, -500, 2048);
    // The NPC is put straight into the hook-NPC slot, so no grappling point is involved and the
    // throw goes through m_TempGP.
    w.hero->m_interactionableActors[C::IA_HOOK_NPC] = npc;
    EXPECT_TRUE(w.hero->TryToUseGrapplingHook());
    EXPECT_EQ(w.hero->m_state, Z::HOOK_TROW);
    EXPECT_EQ(w.hero->GetCurrentAnim(), A::WALK_TO_HOOKTHROW);
    EXPECT_EQ(w.hero->m_NextGP, &w.hero->m_TempGP);
    EXPECT_EQ(w.hero->m_TempGPHuman, npc);
    EXPECT_EQ(w.hero->m_TempGP.position.y, npc->position.y);
    // The stand-by point sits 80 cm above the NPC's position; its m_vPos holds the same 80 in
    // fixed point through Fx.
    EXPECT_EQ(w.hero->m_TempGP.position.z, npc->position.z + 80);
    EXPECT_EQ(w.hero->m_TempGP.m_vPos.z, InteractionWorld::Fx(80));
    // The throw, at the end of the wind-up, pulls the NPC over toward the hero.
    for (int i = 0; i < 100 && w.hero->GetCurrentAnim() == A::WALK_TO_HOOKTHROW; ++i)
        w.Play(1);
    EXPECT_EQ(w.hero->GetCurrentAnim(), A::HOOKTHROW_TO_IDLE);
    EXPECT_EQ(npc->m_state, H::PUSHED_FALL);
    EXPECT_TRUE(npc->IsGHookFall);

    // With neither a point nor an NPC: false, and only the hooked NPC is cleared.
    w.Stand(0, Z::IDLE);
    // Only the NPC slot is emptied. The call must also reset m_TempGPHuman, which still points at
    // the NPC from the throw above.
    w.hero->m_interactionableActors[C::IA_HOOK_NPC] = nullptr;
    EXPECT_FALSE(w.hero->TryToUseGrapplingHook());
    EXPECT_EQ(w.hero->m_TempGPHuman, nullptr);
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
}

TEST(HeroInterrogation, AnotherNpcNearerThanThreeMetresBlocksTheZone)
{
    const datakit::MissionResource r = ZoneMission();
    struct Case {
        int otherDx;
        bool offered;
    } cases[] = {{300, true}, {299, false}, {-300, true}};
    for (const Case& c : cases) {
        InteractionWorld w(&r);
        ASSERT_TRUE(w.ok());
        CActorHuman* target = w.Npc(CActorHuman::WP_CIVILIAN2, 0, -100, 0);
        ASSERT_TRUE(target->IsOneOfTypes(NPC_KIND_CIVILIAN2));
        // A guard on the same row as the target: 300 cm away still lets the zone be offered, 299
        // cm blocks it, and -300 shows the test is symmetric.
        w.Npc(CActorHuman::WP_GUARD, c.otherDx, -100, 0);
        // The icon is reset before each search, so -1 means the search set no icon, not a value
        // left over.
        w.ClearIcon();
        w.hero->SearchForInteractionableActors();
        EXPECT_EQ(w.Entry(C::IA_INTERROGATE), c.offered ? target : nullptr) << c.otherDx;
        EXPECT_EQ(w.Icon(), c.offered ? 6 : -1);
    }

    // Outside the zone (radius strictly) there is nothing to offer.
    InteractionWorld w(&r);
    ASSERT_TRUE(w.ok());
    CActorHuman* outside = w.Npc(CActorHuman::WP_CIVILIAN2, 0, 100, 0); // 200 cm from the zone's centre
    EXPECT_FALSE(w.hero->CheckInterrogationZone(outside));
    // One centimetre closer brings the NPC from 200 to 199 cm, inside the strict radius.
    outside->position.y -= 1;
    EXPECT_TRUE(w.hero->CheckInterrogationZone(outside));
    EXPECT_FALSE(w.hero->CheckInterrogationZone(nullptr));
}

TEST(HeroInterrogation, GrabFromTheFrontOrFromBehindPullsTheNpcAhead)
{
    const datakit::MissionResource r = ZoneMission();
    struct Case {
        int npcDir;
        int heroAnim, npcAnim;
    } cases[] = {{2048, A::INT_ZABRIN_GRAB_FRONT, A::INT_NPC_GRAB_FRONT},
                 {0, A::INT_ZABRIN_GRAB_BACK, A::INT_NPC_GRAB_BACK},
                 {1024, A::INT_ZABRIN_GRAB_BACK, A::INT_NPC_GRAB_BACK}, // d = -1024: behind
                 {3071, A::INT_ZABRIN_GRAB_FRONT, A::INT_NPC_GRAB_FRONT}};
    for (const Case& c : cases) {
        InteractionWorld w(&r);
        ASSERT_TRUE(w.ok());
        CActorHuman* npc = w.Npc(CActorHuman::WP_CIVILIAN2, 30, -100, c.npcDir);
        w.hero->SearchForInteractionableActors();
        ASSERT_EQ(w.Entry(C::IA_INTERROGATE), npc);
        w.hero->HandleActionKey(false);
        EXPECT_EQ(w.hero->m_state, Z::INTERROGATION);
        EXPECT_EQ(w.hero->m_victim, npc);
        EXPECT_EQ(w.hero->GetCurrentAnim(), c.heroAnim) << c.npcDir;
        EXPECT_EQ(npc->GetCurrentAnim(), c.npcAnim) << c.npcDir;
        EXPECT_EQ(npc->GetState(), H::INTERROGATION);
        EXPECT_EQ(npc->dir, w.hero->m_dir);
        // 64 cm ahead of the hero along the new heading.
        Vector3d ahead(0, -64, 0);
        ahead.RotateZ(w.hero->m_dir);
        EXPECT_EQ(npc->position.x, InteractionWorld::HX + ahead.x);
        EXPECT_EQ(npc->position.y, InteractionWorld::HY + ahead.y);
    }
}

TEST(HeroStealthKill, GroundKillPicksTheAnimationPairFromBothHeadings)
{
    struct Case {
        int heroDir, npcDir;
        int heroAnim;
    } cases[] = {{0, 2048, A::KILL_FRONT_ZABRIN}, {0, 1024, A::KILL_LEFT_ZABRIN}, {0, 0, A::KILL_BACK_ZABRIN},
                 {0, 3072, A::KILL_RIGHT_ZABRIN}, {0, 2048 + 511, A::KILL_FRONT_ZABRIN},
                 {0, 2048 - 512, A::KILL_LEFT_ZABRIN}, {1024, 1024 + 2048, A::KILL_FRONT_ZABRIN}};
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        w.Stand(c.heroDir);
        CActorHuman* npc = w.Npc(CActorHuman::WP_GUARD, 100, 0, c.npcDir);
        npc->m_canBeQuorvanated = 1;
        // A non-zero start speed on every axis shows that the kill stops the hero.
        w.hero->m_vSpd = G3DXVECTOR3(M, M, M);
        w.hero->SearchForInteractionableActors();
        ASSERT_EQ(w.Entry(C::IA_STEALTH_KILL), npc);
        w.hero->HandleActionKey(false);
        EXPECT_EQ(w.hero->m_state, Z::QUORVANATE);
        EXPECT_EQ(w.hero->GetCurrentAnim(), c.heroAnim) << c.npcDir;
        // The guard stands at +x of the hero, and heading 1024 points along +x, so every case ends
        // turned to 1024 whatever heading it started with.
        EXPECT_EQ(w.hero->m_dir, 1024); // turned to the victim (+x)
        EXPECT_EQ(w.hero->m_vSpd.x, 0);
        EXPECT_EQ(w.hero->m_vSpd.z, 0);
        EXPECT_EQ(npc->GetHealthPoints(), 0);
        EXPECT_TRUE(npc->IsDying());
    }
}

TEST(HeroStealthKill, ScriptActionRevivesTheNpcAndStartsTheKill)
{
    const datakit::MissionResource r = ZoneMission();
    struct Case {
        int script;
        Z::_enum state;
    } cases[] = {{0, Z::QUORVANATE}, {1, Z::HAWK_QUORVANATE}};
    for (const Case& c : cases) {
        InteractionWorld w(&r);
        ASSERT_TRUE(w.ok());
        CActorHuman* npc = w.Npc(CActorHuman::WP_GUARD, 0, -300, 0);
        npc->m_initialWaypointID = 0;
        // The NPC is dead before the script runs; the hawk variant brings it back to 1 hit point
        // and waiting, the plain one does not.
        npc->SetHealthPoints(0);
        w.level()->RunScript(c.script, -1, 0);
        EXPECT_EQ(w.hero->m_state, c.state);
        EXPECT_EQ(w.hero->m_victim, npc);
        // The & 4095 wraps the opposite heading into 0..4095: a hero at 3072 gives 5120 & 4095 =
        // 1024.
        EXPECT_EQ(npc->dir, (w.hero->m_dir + 2048) & 4095);
        if (c.state == Z::HAWK_QUORVANATE) {
            EXPECT_EQ(npc->GetHealthPoints(), 1);
            EXPECT_EQ(npc->GetState(), H::WAIT_QUORVANATE);
        }
    }

    // No NPC at the waypoint: nothing happens.
    InteractionWorld w(&r);
    ASSERT_TRUE(w.ok());
    w.level()->RunScript(0, -1, 0);
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
}

TEST(HeroKickSweep, EdgeOfTwoSectorsIsHitInBothFrames)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    // Facing 256, an NPC straight along +x (1024) lies on the edge of the sectors
    // of frames 5 (1280) and 6 (768), each 256 to either side.
    w.Stand(256, Z::KICK, A::KICK_C);
    CActorHuman* npc = w.Npc(CActorHuman::WP_CIVILIAN2, 120, 0, 0);
    npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    // The NPC is pushable only after SetBehaviour(BEHAVIOUR_DEFAULT); without it the sweep would
    // skip it in every frame.
    ASSERT_TRUE(npc->CanBePushed());
    const std::vector<int> hit{89};
    for (int f = 4; f <= 10; ++f) {
        // Whole frames are shifted into the animation's frame units. The read-back confirms the
        // clip really has frame f, so a short clip cannot make a frame look like a miss.
        w.hero->m_pAnimation->SetFrame(f << CAniMgr::FRAME_SHIFT);
        ASSERT_EQ(w.hero->m_pAnimation->GetCurrentFrame() >> CAniMgr::FRAME_SHIFT, f);
        // State and heading are reset each frame, so each frame's hit is judged on its own and
        // frame 6 is not hidden by frame 5's hit.
        npc->SetState(H::IDLE);
        npc->dir = 0;
        w.ClearSounds();
        w.hero->KickPushEnnemiesAway(false);
        const bool expectHit = f == 5 || f == 6;
        EXPECT_EQ(w.PendingSounds(), expectHit ? hit : std::vector<int>()) << f;
        EXPECT_EQ(npc->GetState(), expectHit ? H::COMBAT_HIT : H::IDLE) << f;
        if (expectHit) {
            // The hero lies along -x of the NPC, which is heading 3072.
            EXPECT_EQ(npc->dir, 3072) << f; // faces the hero
        }
    }
}

TEST(HeroKickSweep, ReachHeightAndTheUnpushableAreLeftAlone)
{
    struct Case {
        const char* name;
        int dx, dy, dz;
        bool pushable, immune;
        bool hit;
    } cases[] = {
        {"in reach", 120, -10, 0, true, false, true},
        {"out of reach", 171, 0, 0, true, false, false},
        {"too high", 120, 0, 51, true, false, false},
        {"not pushable", 120, 0, 0, false, false, false},
        {"cannot be hurt", 120, 0, 0, true, true, false},
    };
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        w.Stand(0, Z::KICK, A::KICK_C);
        w.hero->m_pAnimation->SetFrame(5 << CAniMgr::FRAME_SHIFT);
        CActorHuman* npc = w.Npc(CActorHuman::WP_CIVILIAN2, c.dx, c.dy, 0);
        npc->position.z = c.dz;
        if (c.pushable)
            npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
        // An NPC flagged for no damage counts as immune even when it is pushable.
        if (c.immune)
            npc->addActorFlag(ACTOR_FLAG_NO_DAMAGE);
        w.hero->KickPushEnnemiesAway(false);
        EXPECT_EQ(npc->GetState() == H::COMBAT_HIT, c.hit) << c.name;
    }
}

namespace {

// One pass of the hero's input with these keys pressed (and held) and no stick.
void Keys(InteractionWorld& w, int pressed)
{
    // The same value goes in both masks, as a key pressed this frame is also held. They are copies
    // because handleKeys can clear bits through its reference arguments.
    int cur = pressed, p = pressed;
    w.hero->handleKeys(cur, p, nullptr);
}

} // namespace

TEST(HeroInteractionInput, GroundHandlersSearchEveryFrameAndPassTheKeys)
{
    struct Case {
        const char* name;
        Z::_enum state;
        int anim;
        int keys;
        Z::_enum after;
    } cases[] = {
        {"idle, no key: icon only", Z::IDLE, A::IDLE_WAIT, 0, Z::IDLE},
        {"idle, kick key", Z::IDLE, A::IDLE_WAIT, Key_DS_KICK, Z::KICK},
        {"walk, action key", Z::WALK, A::WALK, Key_DS_A, Z::KICK},
        {"run, action key", Z::RUN, A::RUN, Key_DS_A, Z::KICK},
    };
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        w.Stand(0, c.state, c.anim);
        // A breakable object 120 cm ahead (the hero faces -y): every ground state must list it and
        // show icon 3 on each pass, whatever key is held.
        LevelObject* o = w.Object(LevelObject::KIND_BREAKABLE, 0, -120);
        w.ClearIcon();
        Keys(w, c.keys);
        EXPECT_EQ(w.Icon(), 3) << c.name;
        EXPECT_EQ(w.Entry(C::IA_KICK_OBJECT), o) << c.name;
        EXPECT_EQ(w.hero->m_state, c.after) << c.name;
    }

    // In tar the run's action key does not act.
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    w.Stand(0, Z::RUN, A::RUN);
    w.Object(LevelObject::KIND_BREAKABLE, 0, -120);
    Tar tar(0);
    // The Tar lives on this stack frame, so the hero's pointer to it is cleared before the test
    // returns.
    w.hero->m_tarpitAttached = &tar;
    Keys(w, Key_DS_A);
    EXPECT_NE(w.hero->m_state, Z::KICK);
    w.hero->m_tarpitAttached = nullptr;
}

TEST(HeroInteractionInput, AirAndBeamHandlersShowTheHookAndThrowIt)
{
    struct Case {
        const char* name;
        Z::_enum state;
        int keys;
        // -1 means no throw is queued from the rope, 0 means the queued throw is due on this pass,
        // and 1 means it is one pass away.
        int ropeTimer;
        bool thrown;
    } cases[] = {
        {"jump, no key", Z::JUMP, 0, -1, false},
        {"jump, action key", Z::JUMP, Key_DS_A, -1, true},
        {"jump, queued from the rope", Z::JUMP, 0, 0, true},
        {"jump, queue not yet due", Z::JUMP, 0, 1, false},
        {"fall, action key", Z::FALL, Key_DS_A, -1, true},
        {"beam, action key", Z::BEAM_TOP, Key_DS_A, -1, true},
    };
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        w.Stand(0, c.state, A::JUMP_DOWN_IDLE);
        // Only the beam case stands on ground; the jump and fall cases are airborne.
        w.hero->m_on_ground = c.state == Z::BEAM_TOP;
        w.hero->m_ropeTimerNext = c.ropeTimer;
        CGrapplingPoint* p = w.Point(0, -2 * M, 4 * M, 2);
        w.ClearIcon();
        Keys(w, c.keys);
        EXPECT_EQ(w.Icon(), 19) << c.name;
        EXPECT_EQ(w.hero->m_state == Z::HOOK_TROW, c.thrown) << c.name;
        EXPECT_EQ(w.hero->m_NextGP, c.thrown ? p : nullptr) << c.name;
    }
}

TEST(HeroKickSweep, EighthSwingKnocksDownTheReadyAndSparesTheOpponent)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    w.Stand(0, Z::COMBAT_IDLE, A::SW_AT6_TO_AT8);
    const int n = w.hero->m_pAnimation->GetFramesCount(A::SW_AT6_TO_AT8) >> CAniMgr::FRAME_SHIFT;
    // n + 6 >= 11 holds only when the clip has at least five whole frames.
    ASSERT_GE(n + 6, 11);
    // First frame of the window: the blade sweeps the hero's right (+x, 1024).
    w.hero->m_pAnimation->SetFrame(10 << CAniMgr::FRAME_SHIFT);
    CActorHuman* ready = w.Npc(CActorHuman::WP_GUARD, 300, 0, 0);
    CActorHuman* busy = w.Npc(CActorHuman::WP_GUARD, 200, 20, 0);
    CActorHuman* opponent = w.Npc(CActorHuman::WP_GUARD, 100, 0, 0);
    CActorHuman* civilian = w.Npc(CActorHuman::WP_CIVILIAN, 250, -20, 0);
    for (CActorHuman* n2 : {ready, busy, opponent, civilian})
        n2->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    busy->SetState(H::LOOK_AT);
    // Looking at something while walk-locked leaves this guard not ready, so it gets a plain hit
    // and is not knocked down.
    busy->m_WalkLocked = 1; // not ready: a plain hit
    ready->m_category = 2;
    // The current opponent is left standing while the other NPCs in the sweep are hit.
    w.hero->m_opponent = opponent;
    w.ClearSounds();
    w.hero->KickPushEnnemiesAway(true);
    EXPECT_EQ(ready->GetState(), H::COMBAT_HIT_TO_GROUND);
    EXPECT_EQ(ready->m_subState, 7); // category 2
    EXPECT_EQ(busy->GetState(), H::COMBAT_HIT);
    EXPECT_EQ(opponent->GetState(), H::IDLE);
    EXPECT_EQ(w.PendingSounds(), (std::vector<int>{89, 89, 89}));
    // The opponent link is dropped so the second sweep below depends only on the frame.
    w.hero->m_opponent = nullptr;

    // Past the window nothing is swept.
    w.hero->SetAnim(A::SW_AT8_TO_SW_IDLE, CActor::ANIM_MODE);
    // Frame 7 of the closing clip lies past the sweep window, so even the ready guard, set back to
    // IDLE, is not touched.
    w.hero->m_pAnimation->SetFrame(7 << CAniMgr::FRAME_SHIFT); // n + 7 in the swing's count
    ready->SetState(H::IDLE);
    w.ClearSounds();
    w.hero->KickPushEnnemiesAway(true);
    EXPECT_TRUE(w.PendingSounds().empty());
}

TEST(HeroInteractionSearch, NpcHeldFromDyingIsShownButStartsNothing)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* held = w.Npc(CActorHuman::WP_GUARD, 0, 140, 0);
    // Undressable, held in DO_NOT_DIE_YET at zero health: the search lists it as dying and shows
    // icon 23, but the action key leaves the hero idle.
    held->addActorFlag(ACTOR_FLAG_UNDRESSABLE);
    held->SetState(H::DO_NOT_DIE_YET);
    held->SetHealthPoints(0);
    w.hero->SearchForInteractionableActors();
    EXPECT_EQ(w.Entry(C::IA_DYING_NPC), held);
    EXPECT_EQ(w.Icon(), 23);
    w.hero->HandleActionKey(false);
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
}

TEST(HeroGrapplingHook, FromTheRopeTheNextPointIsQueuedAndThrownFromTheAir)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    w.Stand(0, Z::ROPE_IDLE, A::ROPE_IDLE);
    w.hero->m_on_ground = 0;
    // The current point lies behind the hero (+y), so the search must look past it to the point
    // ahead.
    CGrapplingPoint* current = w.Point(0, M, 3 * M); // swung past: behind the hero
    CGrapplingPoint* next = w.Point(0, -3 * M, 3 * M, 4);
    // Hanging on the hero's own rope is what makes this a rope state for the search.
    w.hero->m_pRope = w.hero->m_pGrapplingHook;
    w.hero->m_interactionableActors[C::IA_GRAPPLING_POINT] = current;
    w.ClearIcon();
    Keys(w, 0);
    EXPECT_EQ(w.Entry(C::IA_NEXT_GRAPPLING_POINT), next);
    EXPECT_EQ(w.Icon(), 19);
    EXPECT_EQ(w.hero->m_state, Z::ROPE_IDLE);

    // The press jumps off the rope and queues the throw four frames later.
    Keys(w, Key_DS_A);
    EXPECT_EQ(w.hero->m_state, Z::JUMP);
    EXPECT_EQ(w.Entry(C::IA_GRAPPLING_POINT), next);
    EXPECT_EQ(w.Entry(C::IA_NEXT_GRAPPLING_POINT), nullptr);
    EXPECT_EQ(w.hero->m_pRope, nullptr);
    // The jump's input counts the queue down to the throw.
    for (int frame = 0; frame < 4; ++frame) {
        Keys(w, 0);
        EXPECT_EQ(w.hero->m_state, Z::JUMP) << frame;
    }
    Keys(w, 0);
    EXPECT_EQ(w.hero->m_state, Z::HOOK_TROW);
    EXPECT_EQ(w.hero->m_NextGP, next);
}
