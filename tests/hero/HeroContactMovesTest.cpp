// The hero's contact moves frame by frame: the interrogation grab's placement and
// the minigame it opens, the kick and the objects it breaks, the stumble after a
// failed push, and the moves against the charger.
#include <gtest/gtest.h>

#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "GameStates/gxGameState.h"
#include "Level/Level.h"
#include "Minigames/CMinigame_Interrogation.h"
#include "NpcWorld.h"

namespace hero_contact_moves_test {

using qvtest::NpcWorld;
typedef ZabrinState Z;
typedef ZabrinAnim A;
typedef HumanState H;

namespace {

// The hero's position in centimetres, shared by every test here.
const int HERO_X = 1000, HERO_Y = 1000; // cm
// Sound id that the kick tests look for in each frame's trace.
const int SND_KICK_IMPACT = 89;

// Converts centimetres to the fixed-point scale where 100 cm is 65536, so Fx(150) = 98304. The
// product is taken in long long because values such as 40000 * 65536 overflow 32 bits.
int Fx(int cm) { return (int)((long long)cm * 65536 / 100); }

bool Played(const std::vector<int>& sounds, int id)
{
    for (int s : sounds)
        if (s == id)
            return true;
    return false;
}

// The hero standing on the floor facing `dir`, playing `anim` in `state`.
void Stand(NpcWorld& w, int dir, int anim, Z::_enum state)
{
    // Places the hero at the shared point in fixed-point units facing `dir`, then sets the
    // animation and the state.
    w.Place(Fx(HERO_X), Fx(HERO_Y), 0, dir);
    w.hero->SetAnim(anim, CActor::ANIM_MODE);
    w.hero->SetState(state);
}

// Frames until the hero leaves `state` (at most `limit`).
void PlayWhile(NpcWorld& w, Z::_enum state, int limit = 100)
{
    // Stops at the first frame in which the state differs or at `limit`; callers check the state
    // afterwards, so running out of frames shows up as a failed expectation.
    for (int f = 0; f < limit && w.hero->m_state == state; ++f)
        w.Play(1);
}

} // namespace

TEST(HeroContactMoves, InterrogationGrabPlacesTheHeroAndOpensTheMinigame)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    cGame* game = w.game();
    CActorHuman* g = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(g, nullptr);
    g->position.Init(HERO_X, HERO_Y - 100, 0);
    // The minigame must later open with this configuration, 3.
    game->m_pPlayerProfile->m_interrogationConfiguration = 3;
    // Past the tutorial, which would replace the configuration on the first level.
    game->m_pPlayerProfile->m_interrogationTutorialPlayed = 1;

    // sideFx and backFx are fixed-point offsets: 16384 is a quarter metre and -72089 is about 1.1
    // m. The front grab turns the hero round: (3000 + 2048) & 4095 = 952, 0 becomes 2048 and 2048
    // becomes 0. The back grab keeps 1000.
    const struct {
        int anim, dir;
        int sideFx, backFx; // the move in the hero's frame before the turn
        int dirAfter;
    } cases[] = {{A::INT_ZABRIN_GRAB_FRONT, 3000, 16384, -72089, 952},
                 {A::INT_ZABRIN_GRAB_FRONT, 0, 16384, -72089, 2048},
                 {A::INT_ZABRIN_GRAB_FRONT, 2048, 16384, -72089, 0},
                 {A::INT_ZABRIN_GRAB_BACK, 1000, 0, -22937, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anim << " at " << c.dir);
        Stand(w, c.dir, c.anim, Z::INTERROGATION);
        h->m_victim = g;
        g->ActionInterrogate();
        // Kept so the loop below can require that nothing is pushed before the grab reaches its
        // idle animation.
        const gxGameState* before = game->CurrentState();
        const G3DXVECTOR3 start = h->m_vPos;
        for (int f = 0; f < 100 && h->GetCurrentAnim() != A::INT_ZABRIN_GRAB_IDLE; ++f) {
            ASSERT_EQ(game->CurrentState(), before);
            w.Play(1);
        }
        ASSERT_EQ(h->GetCurrentAnim(), A::INT_ZABRIN_GRAB_IDLE);
        // The expected move is the local offset rotated by the starting heading, and it must match
        // exactly, with no rounding slack.
        G3DXVECTOR3 local(c.sideFx, c.backFx, 0), step;
        G3DXVec3RotateZ(&step, &local, c.dir);
        EXPECT_EQ(h->m_vPos.x, start.x + step.x);
        EXPECT_EQ(h->m_vPos.y, start.y + step.y);
        EXPECT_EQ(h->m_dir, c.dirAfter);
        EXPECT_EQ(h->m_desired_dir, c.dirAfter);
        EXPECT_EQ(h->m_state, Z::INTERROGATION);

        // The minigame is on top, with the profile's configuration and the victim
        // still held for it.
        gxGameState* top = game->CurrentState();
        ASSERT_NE(top, before);
        ASSERT_TRUE(top && top->isKindOf(STATE_KIND_MINIGAME));
        EXPECT_EQ(static_cast<CMinigameInterrogation*>(top)->m_nCrtConfig, 3);
        EXPECT_EQ(h->m_victim, g);
        // Waiting in the grab's idle pushes nothing more.
        w.Play(3);
        EXPECT_EQ(game->CurrentState(), top);
        // Removes the minigame so the next case starts from the earlier state.
        game->PopState();
    }
}

TEST(HeroContactMoves, KickBreaksAKickableObjectFromTheSixthFrameOfKickC)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    LevelObject box;
    box.SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
    box.m_actorType = LevelObject::KIND_BREAKABLE;
    Stand(w, 0, A::KICK_C, Z::KICK);
    h->m_targetActor = &box;

    int brokeAt = -1;
    for (int f = 0; f < 100 && h->m_state == Z::KICK; ++f) {
        w.Play(1);
        // Dropping the 10 low bits gives the whole frame number that the test compares with 6.
        const int frame = h->m_pAnimation->GetCurrentFrame() >> 10;
        if (!box.getActorFlag(ACTOR_FLAG_DESTROYED)) {
            // While the box is intact, no frame may play the impact sound.
            EXPECT_FALSE(Played(w.Trace().back().sounds, SND_KICK_IMPACT));
            continue;
        }
        // The first frame with the box destroyed must also play the impact sound and clear the
        // target in that same frame.
        if (brokeAt < 0) {
            brokeAt = frame;
            EXPECT_TRUE(Played(w.Trace().back().sounds, SND_KICK_IMPACT));
            EXPECT_EQ(h->m_targetActor, nullptr);
        }
    }
    EXPECT_EQ(brokeAt, 6);
    EXPECT_EQ(h->m_state, Z::IDLE);
}

TEST(HeroContactMoves, KickSweepsTheCrowdOnlyOnceItHits)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    // Facing -y, the sweep of KICK_C's fifth frame (still the wind-up) faces +x
    // and that of its sixth faces between -y and +x.
    auto civilian = [&](int dx, int dy) {
        CActorHuman* n = w.AddNpc(CActorHuman::WP_CIVILIAN2, 0);
        if (n) {
            n->position.Init(HERO_X + dx, HERO_Y + dy, 0);
            n->SetHealthPoints(100);
            n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
            n->SetState(H::IDLE);
        }
        return n;
    };
    // inWindUp stands on the +x side slightly behind the hero, where the fifth frame sweeps;
    // inStrike stands at +x and -y, in the sixth frame's sweep.
    CActorHuman* inWindUp = civilian(120, 15);
    CActorHuman* inStrike = civilian(100, -100);
    ASSERT_TRUE(inWindUp && inStrike);
    ASSERT_TRUE(inWindUp->CanBePushed() && inStrike->CanBePushed());
    Stand(w, 0, A::KICK_C, Z::KICK);
    bool sawFifth = false;
    for (int f = 0; f < 100 && w.hero->m_state == Z::KICK; ++f) {
        w.Play(1);
        // The fifth frame has to be seen, or inWindUp staying idle would prove nothing.
        sawFifth = sawFifth || (w.hero->m_pAnimation->GetCurrentFrame() >> 10) == 5;
    }
    ASSERT_TRUE(sawFifth);
    EXPECT_EQ(inWindUp->GetState(), H::IDLE);
    EXPECT_EQ(inStrike->GetState(), H::COMBAT_HIT);
}

TEST(HeroContactMoves, KickBreaksOnlyLevelObjectsOfTheKickableKinds)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    CActorHuman* guard = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(guard, nullptr);
    // A guard's kind bit (2) is the breakable bit of the objects.
    ASSERT_TRUE(guard->m_actorType & LevelObject::KIND_BREAKABLE);
    guard->position.Init(HERO_X, HERO_Y - 100, 0);

    // Kinds 0x20 and 0x80000 break without the impact sound, while box and crate kinds are not
    // broken and stay targeted.
    const struct {
        int kind;
        bool breaks, impact;
    } cases[] = {{LevelObject::KIND_BREAKABLE, true, true},
                 {0x20, true, false},
                 {0x80000, true, false},
                 {LevelObject::KIND_BOX, false, false},
                 {LevelObject::KIND_CRATE, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        LevelObject o;
        o.SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
        o.m_actorType = c.kind;
        // Not KICK_C: the kick hits from its first frame.
        Stand(w, 0, A::KICK_FRONT, Z::KICK);
        h->m_targetActor = &o;
        // Cleared so that only this one frame's sounds are checked.
        w.ClearSounds();
        w.Play(1);
        EXPECT_EQ(o.getActorFlag(ACTOR_FLAG_DESTROYED) != 0, c.breaks);
        EXPECT_EQ(Played(w.Trace().back().sounds, SND_KICK_IMPACT), c.impact);
        EXPECT_EQ(h->m_targetActor, c.breaks ? nullptr : &o);
        // Reset so the next case starts with no target.
        h->m_targetActor = nullptr;
    }

    // Nor an NPC, nor an object already broken.
    Stand(w, 0, A::KICK_FRONT, Z::KICK);
    // The guard carries the breakable bit but is not a level object, so the kick leaves it whole
    // and keeps it as the target.
    h->m_targetActor = guard;
    w.Play(1);
    EXPECT_EQ(h->m_targetActor, guard);
    EXPECT_FALSE(guard->IsDying());
    LevelObject broken;
    broken.SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
    broken.m_actorType = LevelObject::KIND_BREAKABLE;
    // An object already destroyed gets no second impact and stays the target.
    broken.addActorFlag(ACTOR_FLAG_DESTROYED);
    h->m_targetActor = &broken;
    w.ClearSounds();
    w.Play(1);
    EXPECT_FALSE(Played(w.Trace().back().sounds, SND_KICK_IMPACT));
    EXPECT_EQ(h->m_targetActor, &broken);
    h->m_targetActor = nullptr;
}

TEST(HeroContactMoves, PushFailStopsAndReturnsToIdle)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    Stand(w, 0, A::AL_PUSH_STOPPED, Z::NPC_PUSH_FAIL);
    h->SetAnim(A::AL_PUSH_STOPPED, 1);
    // A leftover speed that the stumble must zero before it returns to idle.
    h->m_vSpd = G3DXVECTOR3(4000, -3000, 0);
    PlayWhile(w, Z::NPC_PUSH_FAIL);
    EXPECT_EQ(h->m_state, Z::IDLE);
    EXPECT_EQ(h->m_vSpd.x, 0);
    EXPECT_EQ(h->m_vSpd.y, 0);
}

// Each charger state plays the sequence given to it and then hands over to a combat state.
TEST(HeroContactMoves, ChargerMovesEndWhenTheirSequenceEnds)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;

    Stand(w, 0, A::IDLE_WAIT, Z::IDLE);
    h->StartAnimSequence(A::SW_IDLE_TO_SWAT10, A::SWAT10_TO_SW_IDLE, -1, -1);
    h->SetState(Z::CG_KILL_SUCCESS);
    std::vector<int> anims;
    // Records each animation change once, so the vector lists the sequence in the order it played;
    // the -1 entries in the sequence add nothing.
    for (int f = 0; f < 200 && h->m_state == Z::CG_KILL_SUCCESS; ++f) {
        if (anims.empty() || anims.back() != h->GetCurrentAnim())
            anims.push_back(h->GetCurrentAnim());
        w.Play(1);
    }
    EXPECT_EQ(anims, (std::vector<int>{A::SW_IDLE_TO_SWAT10, A::SWAT10_TO_SW_IDLE}));
    EXPECT_EQ(h->m_state, Z::COMBAT_IDLE);
    EXPECT_EQ(h->GetCurrentAnim(), A::SW_IDLE);

    Stand(w, 0, A::IDLE_WAIT, Z::IDLE);
    h->StartAnimSequence(A::SW_IDLE_TO_CGDM2, A::CATCHED_TO_CGDM2, A::CGDM2_TO_ONGROUND, -1);
    h->SetState(Z::CG_ATTACK_1);
    // The longer three-animation sequence gets up to 300 frames.
    PlayWhile(w, Z::CG_ATTACK_1, 300);
    EXPECT_EQ(h->m_state, Z::COMBAT_ONGROUND);
    EXPECT_EQ(h->GetCurrentAnim(), A::ONGROUND_TO_CGDM3);
    // Landing on the ground leaves the hero's timer at 40.
    EXPECT_EQ(h->m_timer, 40);
}

}  // namespace hero_contact_moves_test
