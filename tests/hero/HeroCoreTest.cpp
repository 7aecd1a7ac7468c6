// The hero's state entry effects, animation overrides, frame step, idle choice,
// health through the profile, sword slots and the dagger throw.
#include <gtest/gtest.h>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/KeyZone.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"

using namespace qvtest;
// Z names the hero's state enum, so the cases below write their states as Z::JUMP, Z::LAND and so
// on.
typedef ZabrinState Z;

namespace {

// Each test gets a fresh HeroWorld and reaches its hero through `hero`, so changes to globals and
// the profile are put back by hand where later cases depend on them.
class HeroCore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp ends the test before any body runs when the world failed to build, so
        // `hero` is never used unset.
        ASSERT_TRUE(w.ok());
        hero = w.hero;
        // The heading 1024 given here is the one AnswersTheInputAndTheScene reads back through
        // GetDir.
        w.Place(datakit::Metres(5), datakit::Metres(5), 0, 1024);
    }

    // Counts the non-null entries of the level's particle array; SetStateEntryEffects empties the
    // array before each case, so the count is exactly the dust that one SetState started.
    int BusyParticleSlots()
    {
        int n = 0;
        for (CParticleEngine* p : w.level()->pParticles)
            n += p != nullptr;
        return n;
    }

    HeroWorld w;
    CActorHero* hero = nullptr;
};

TEST_F(HeroCore, ConstructionAndInitDefaults)
{
    CActorHero fresh;
    EXPECT_EQ(fresh.m_state, Z::IDLE);
    EXPECT_EQ(fresh.m_prevState, Z::IDLE);
    EXPECT_EQ(fresh.m_nextState, -1);
    EXPECT_EQ(fresh.m_speedFactor, 256);
    EXPECT_EQ(fresh.m_dir, 1024);
    EXPECT_EQ(fresh.m_collision_dir, -1);
    EXPECT_EQ(fresh.m_jumpSkill, 2);
    EXPECT_EQ(fresh.m_swordComboSkill, -1);
    EXPECT_EQ(fresh.mInitialBeamTime, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.m_SlowDeltaSTime, 1u);
    EXPECT_FALSE(fresh.HasSwordOut()) << "no slots before Init";

    // Init returning 0 is the success value; the object slots, sword trail and full health checked
    // next exist only after it.
    ASSERT_EQ(fresh.Init(), 0);
    EXPECT_EQ(fresh.m_vPos.z, 65536);
    EXPECT_EQ(fresh.position.z, 100);
    EXPECT_EQ(fresh.m_nbActorObjects, CActorHero::HERO_OBJECT_SLOTS);
    for (int i = 0; i < CActorHero::HERO_OBJECT_SLOTS; ++i)
        EXPECT_EQ(fresh.m_actorObjectsPH[i], -1);
    EXPECT_NE(fresh.m_swordTrail, nullptr);
    EXPECT_EQ(fresh.m_nAmbientR, 255);
    EXPECT_EQ(fresh.GetHealthPoints(), fresh.GetMaxHealthPoints());
    EXPECT_EQ(g_nZabrinStates, 124);
    EXPECT_EQ(Z::COMBAT_STATES_START, 39);
    EXPECT_EQ(Z::COMBAT_STATES_END, 80);
    EXPECT_EQ(Z::SILENT_KILL_BEGIN, 59);
    EXPECT_EQ(Z::SILENT_KILL_END, 63);
}

TEST_F(HeroCore, SetStateEntryEffects)
{
    struct Case {
        Z::_enum state;
        bool sword;
        int animBefore;
        std::vector<int> sounds;
        bool sheathTimer, dust;
    };
    const Case cases[] = {
        {Z::JUMP, false, 1, {88}, false, true},
        {Z::LAND, false, 22, {91}, false, true},
        {Z::LAND, true, 22, {91}, true, true},
        {Z::LAND, false, 110, {93, 92}, false, true},
        {Z::COMBAT_HIT_TO_GROUND, true, 1, {}, true, false},
        {Z::COMBAT_HIT_TO_GROUND, false, 1, {}, false, false},
        {Z::FALL, false, 1, {}, false, false},
        {Z::WALK, true, 1, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << (int)c.state << " sword " << c.sword << " anim " << c.animBefore);
        hero->SwordHide();
        if (c.sword)
            hero->SwordShow();
        // The CActor:: qualified call skips the hero's own SetAnim, so no sword substitution
        // changes animBefore; the later check reads back through CActor:: for the same reason.
        hero->CActor::SetAnim(c.animBefore, CActor::ANIM_MODE);
        for (CParticleEngine*& p : w.level()->pParticles)
            p = nullptr;
        // The global timer is zeroed per case so that 40 or 0 afterwards can only come from this
        // SetState, e.g. LAND with the sword out sets it and LAND without does not.
        g_SheatedWeaponTimer = 0;
        w.ClearSounds();
        // Read before the call because SetState must move the old state into m_prevState.
        const Z::_enum before = hero->m_state;
        hero->SetState(c.state);
        EXPECT_EQ(hero->m_prevState, before);
        EXPECT_EQ(hero->m_state, c.state);
        EXPECT_EQ(w.PendingSounds(), c.sounds);
        EXPECT_EQ(g_SheatedWeaponTimer, c.sheathTimer ? 40 : 0);
        EXPECT_EQ(BusyParticleSlots(), c.dust ? 1 : 0);
        EXPECT_EQ(hero->CActor::GetCurrentAnim(), c.animBefore) << "entering a state starts no animation";
    }
    // Entering ROPE_IDLE resets the rope timer to -1 whatever it held.
    hero->m_ropeTimerNext = 12;
    hero->SetState(Z::ROPE_IDLE);
    EXPECT_EQ(hero->m_ropeTimerNext, -1);
    // Empties the particle slots again so the dust from the cases is not left in the level for
    // later code.
    for (CParticleEngine*& p : w.level()->pParticles)
        p = nullptr;
}

TEST_F(HeroCore, SetAnimSwordSubstitutions)
{
    struct Case {
        bool sword;
        int request, played;
    };
    // With the sword out, requests 1 and 444 both play 105, 3 plays 107, 5 plays 224 and 7 plays
    // as asked; with it hidden every request plays unchanged.
    const Case cases[] = {
        {true, 1, 105}, {true, 444, 105}, {true, 3, 107}, {true, 5, 224}, {true, 7, 7},
        {false, 1, 1},  {false, 444, 444}, {false, 3, 3},  {false, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sword " << c.sword << " request " << c.request);
        hero->SwordHide();
        if (c.sword)
            hero->SwordShow();
        // Starting from animation 0 with the end flag set makes each request a change of
        // animation, so the flag being cleared is visible.
        hero->CActor::SetAnim(0, CActor::ANIM_MODE);
        hero->m_bIsAnimEnded = 1;
        hero->SetAnim(c.request, CActor::ANIM_MODE);
        EXPECT_EQ(hero->CActor::GetCurrentAnim(), c.played);
        EXPECT_EQ(hero->m_bIsAnimEnded, 0) << "a different animation clears the end flag";
    }
    // The same animation again keeps the flag, also through a substitution.
    hero->SwordShow();
    // Request 1 is turned into 105, which is already playing, so it counts as the same animation
    // and the end flag survives.
    hero->SetAnim(105, CActor::ANIM_MODE);
    hero->m_bIsAnimEnded = 1;
    hero->SetAnim(1, CActor::ANIM_MODE);
    EXPECT_EQ(hero->m_bIsAnimEnded, 1);

    hero->SwordHide();
    hero->m_bNoFrameAdvance = 0;
    hero->SetAnim(394, CActor::ANIM_MODE);
    EXPECT_EQ(hero->m_bNoFrameAdvance, 1) << "the leap-kill landing holds its first frame";
    hero->m_bNoFrameAdvance = 0;
    hero->SetAnim(394, CActor::ANIM_MODE);
    EXPECT_EQ(hero->m_bNoFrameAdvance, 0) << "only when it starts";
}

TEST_F(HeroCore, SetAnimSameFrameKeepsAFrameTheNewAnimationHas)
{
    // Animation 1 is 40 frames long, animation 0 20.
    hero->SetAnim(1, CActor::ANIM_MODE);
    // Frames are counted in units of 1024, so 40 frames read as 40 << 10 = 40960.
    ASSERT_EQ(hero->m_pAnimation->GetFramesCount(), 40 << 10);
    hero->m_pAnimation->SetFrame(30 << 10);
    // 30 << 10 = 30720 lies past the 20 << 10 = 20480 that animation 0 has, so playback restarts
    // at 0; 10 << 10 fits and is kept.
    hero->SetAnimSameFrame(0, CActor::ANIM_MODE);
    EXPECT_EQ(hero->CActor::GetCurrentAnim(), 0);
    EXPECT_EQ(hero->m_pAnimation->GetCurrentFrame(), 0) << "frame 30 does not exist in 20: from the start";

    hero->SetAnim(1, CActor::ANIM_MODE);
    hero->m_pAnimation->SetFrame(10 << 10);
    hero->SetAnimSameFrame(0, CActor::ANIM_MODE);
    EXPECT_EQ(hero->m_pAnimation->GetCurrentFrame(), 10 << 10);
}

TEST_F(HeroCore, SetNextFrameStepBySpeedFactorAndSlowMotion)
{
    struct Case {
        int frameIncrement, speedFactor, step;
    };
    // The step is factor x g_frameIncrement >> 8; slow motion ignores the hero's factor.
    const Case cases[] = {{787, 256, 787}, {787, 128, 393}, {393, 128, (127 * 393) >> 8}, {393, 256, (127 * 393) >> 8}};
    const int saved = g_frameIncrement;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameIncrement << " " << c.speedFactor);
        g_frameIncrement = c.frameIncrement;
        // Resets the shared step to the full factor before each case, so the check after
        // SetNextFrame shows it was restored to 256 * frameIncrement >> 8.
        CAniMgr::SetFrameIncrement(256);
        hero->m_speedFactor = c.speedFactor;
        // Switching to 0 and back to 1 restarts animation 1 at frame 0, so the frame after one
        // step equals the step itself.
        hero->SetAnim(0, CActor::ANIM_MODE);
        hero->SetAnim(1, CActor::ANIM_MODE);
        hero->SetNextFrame(0, 0);
        EXPECT_EQ(hero->m_pAnimation->GetCurrentFrame(), c.step);
        EXPECT_EQ(CAniMgr::s_frameIncrement, (256 * c.frameIncrement) >> 8) << "the shared step is put back";
    }
    g_frameIncrement = saved;
    CAniMgr::SetFrameIncrement(256);
    hero->m_speedFactor = 256;

    hero->SetAnim(0, CActor::ANIM_MODE);
    hero->SetAnim(1, CActor::ANIM_MODE);
    // With the no-advance flag set, SetNextFrame returns 0 and the frame stays where it was.
    hero->m_bNoFrameAdvance = 1;
    EXPECT_EQ(hero->SetNextFrame(0, 0), 0);
    EXPECT_EQ(hero->m_pAnimation->GetCurrentFrame(), 0);
    hero->m_bNoFrameAdvance = 0;
}

TEST_F(HeroCore, IdleChoiceByHealthAndMonks)
{
    CPlayerProfile* profile = w.game()->m_pPlayerProfile;
    // Difficulty 0 with 5 slots gives the 300 maximum, so 20 % is 60: 59 picks the tired idle 444
    // and 60 keeps the plain idle.
    profile->m_nDifficulty = 0;
    profile->m_nMaxHealthSlots = 5;
    ASSERT_EQ(hero->GetMaxHealthPoints(), 300);
    struct Case {
        int hp;
        u32 flags;
        int request, played;
    };
    const Case cases[] = {
        {59, 0, 1, 444},  // 19 %
        {60, 0, 1, 1},    // exactly 20 %
        {59, 0, 3, 3},    // only the plain idle gets tired
        {300, CActorHero::MOVE_MONK_BLEND, 1, 220},
        {300, CActorHero::MOVE_MONK_BLEND, 4, 220},
        {300, CActorHero::MOVE_MONK_BLEND, 444, 220},
        {300, CActorHero::MOVE_MONK_BLEND, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " " << c.flags << " " << c.request);
        hero->SetHealthPoints(c.hp);
        // The monk-blend flag turns requests 1, 4 and 444 into 220, while request 3 plays
        // unchanged.
        hero->m_movement_flags = c.flags;
        hero->SetIdleAnim(c.request);
        EXPECT_EQ(hero->CActor::GetCurrentAnim(), c.played);
    }
    hero->m_movement_flags = 0;
}

TEST_F(HeroCore, MaximumHealthLivesInTheProfile)
{
    CPlayerProfile* profile = w.game()->m_pPlayerProfile;
    profile->m_nDifficulty = 1;
    // 240 at difficulty 1 is stored as 6 slots, i.e. 40 per slot; the same 6 slots give 120 at
    // difficulty 2, 20 per slot.
    hero->SetMaxHealthPoints(240);
    EXPECT_EQ(profile->m_nMaxHealthSlots, 6);
    EXPECT_EQ(hero->GetMaxHealthPoints(), 240);
    profile->m_nDifficulty = 2;
    EXPECT_EQ(hero->GetMaxHealthPoints(), 120) << "slots times the life-slot health of the difficulty";
    profile->m_nDifficulty = 0;
}

TEST_F(HeroCore, SwordSlotsFollowTheUpgrade)
{
    CPlayerProfile* profile = w.game()->m_pPlayerProfile;
    // With upgrade 2 the sword goes into slot 5 and slot 3 stays empty.
    profile->m_nSwordUpgrade = 2;
    hero->SwordShow();
    EXPECT_EQ(hero->m_actorObjectsPH[3], -1);
    EXPECT_EQ(hero->m_actorObjectsPH[5], 1);
    EXPECT_TRUE(hero->HasSwordOut());
    profile->m_nSwordUpgrade = 1;
    EXPECT_FALSE(hero->HasSwordOut()) << "the slot of the current level decides";
    hero->SwordHide();
    for (int i = 3; i <= 6; ++i)
        EXPECT_EQ(hero->m_actorObjectsPH[i], -1);
    // Upgrade 0 is put back before SwordShow, so the idle choice below sees the sword out.
    profile->m_nSwordUpgrade = 0;

    hero->SetState(Z::WALK);
    hero->SwordShow();
    // SetIdleState picks COMBAT_IDLE while the sword is out and IDLE once it is hidden.
    hero->SetIdleState();
    EXPECT_EQ(hero->m_state, Z::COMBAT_IDLE);
    hero->SwordHide();
    hero->SetIdleState();
    EXPECT_EQ(hero->m_state, Z::IDLE);
}

TEST_F(HeroCore, DaggerSpentOnlyWhenOneLeavesThePool)
{
    Level* lvl = w.level();
    hero->m_weaponNumUses[CActorHero::WEAPON_DAGGERS] = 1;
    hero->m_selectedWeapon = CActorHero::WEAPON_DAGGERS;
    hero->m_throwingDagger = 1;
    // With no level objects there is no free dagger, so the count and selection stay and only
    // m_throwingDagger is cleared.
    hero->ThrowDagger();
    EXPECT_EQ(hero->m_weaponNumUses[CActorHero::WEAPON_DAGGERS], 1) << "no free dagger: nothing spent";
    EXPECT_EQ(hero->m_selectedWeapon, CActorHero::WEAPON_DAGGERS);
    EXPECT_EQ(hero->m_throwingDagger, 0);

    // A pool of one dagger in the level-object list.
    CActor* dagger = new CActor();
    // The inactive flag is what marks this actor as a free dagger in the pool.
    dagger->clearActorFlag(ACTOR_FLAG_ACTIVE);
    lvl->actors[ACTOR_TYPE_LEVEL_OBJECT] = new CActor*[1]{dagger};
    lvl->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] = 1;
    lvl->m_dagger_index_0 = 0;
    // The alarm manager is updated first so the count read next is the baseline the throw adds
    // exactly one incident to.
    lvl->m_pAlarmManager->Update();
    const int incidents = lvl->m_pAlarmManager->GetNumIncidents();
    hero->ThrowDagger();
    EXPECT_EQ(hero->m_weaponNumUses[CActorHero::WEAPON_DAGGERS], 0);
    // Spending the last dagger empties the selection and leaves the sword as the last selected
    // weapon.
    EXPECT_EQ(hero->m_selectedWeapon, CActorHero::WEAPON_NONE);
    EXPECT_EQ(hero->m_lastSelectedWeapon, CActorHero::WEAPON_SWORD);
    ASSERT_EQ(lvl->m_pAlarmManager->GetNumIncidents(), incidents + 1);
    EAlarmIncidentTypes::_enum type;
    int x, y, z;
    // The count taken before the throw is also the index of the new incident.
    lvl->m_pAlarmManager->GetIncident(incidents, type, x, y, z);
    EXPECT_EQ(type, EAlarmIncidentTypes::IT_MAJOR);
    EXPECT_EQ(x, hero->position.x);
}

TEST_F(HeroCore, AnswersTheInputAndTheScene)
{
    // The same hero is seen through both interfaces, which is how input and scene code reach it.
    CHeroQueries* q = hero;
    ISceneHero* s = hero;
    hero->SetState(Z::DEAD);
    EXPECT_TRUE(q->IsDying());
    hero->SetState(Z::COMBAT_IDLE);
    EXPECT_FALSE(q->IsDying());
    EXPECT_EQ(q->getState(), Z::COMBAT_IDLE);
    EXPECT_FALSE(q->IsCombatSwordState()) << "the sword is not out";
    hero->m_isSwordOut = 1;
    EXPECT_TRUE(q->IsCombatSwordState());
    hero->SetState(Z::RUN);
    EXPECT_TRUE(q->IsCombatSwordState());
    EXPECT_TRUE(hero->IsInCombat());
    hero->m_isSwordOut = 0;
    EXPECT_FALSE(hero->IsInCombat());
    hero->m_weaponNumUses[4] = 3;
    EXPECT_EQ(q->GetWeaponNumUses(4), 3);
    EXPECT_EQ(q->GetWeaponNumUses(5), 0);
    // An index of -1 and the unset slot 5 both answer 0.
    EXPECT_EQ(q->GetWeaponNumUses(-1), 0);
    // Comparing addresses shows GetPosition hands out the hero's own position member, not a copy.
    EXPECT_EQ(&s->GetPosition(), &hero->position);
    EXPECT_EQ(s->GetDir(), 1024);
    EXPECT_EQ(s->GetAnimation(), hero->m_pAnimation);
    hero->SetAnim(7, CActor::ANIM_MODE);
    EXPECT_EQ(s->GetCurrentAnim(), 7);

    // The level reaches the hero as its own.
    EXPECT_EQ(w.level()->GetHero(), s);
    EXPECT_EQ(w.level()->GetHeroQueries(), q);
    int x, y, z;
    // The hint position is taken from m_vPos, not from position.
    hero->GetHintPosition(x, y, z);
    EXPECT_EQ(x, hero->m_vPos.x);
    // SetAimDirection sets both the facing and the desired direction.
    hero->SetAimDirection(3000);
    EXPECT_EQ(hero->m_dir, 3000);
    EXPECT_EQ(hero->GetDesiredDir(), 3000);
}

} // namespace
