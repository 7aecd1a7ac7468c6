// The hero's interaction search and action key against real NPCs, level
// objects, supply boxes and grappling points: which candidate the search stores
// and which icon it shows, and which move the action or kick key then starts.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "HeroInteractionWorld.h"
#include "Level/Level.h"

using qvtest::InteractionWorld;
// The one-letter aliases keep each case row below on a single line.
typedef ZabrinState Z;
typedef ZabrinAnim A;
typedef HumanState H;
typedef CActorHero C;

namespace {

// This is the value ClearIcon writes, so when a search offers nothing the icon keeps it.
enum { ICON_NONE = -1 };

} // namespace

// Headings run 4096 to a turn. The cases show that dir1 is behind dir2 when dir1 - dir2, wrapped
// into the signed range, lies in -1024..1023. For example, 3172 - 100 = 3072 wraps to -1024 and
// counts as behind, while 100 - 3172 = -3072 wraps to +1024 and does not.
TEST(HeroInteractionGeometry, IsBehindCountsAQuarterTurnBackButNotForward)
{
    // Two headings and whether the first should count as behind the second.
    struct Case {
        int dir1, dir2;
        bool behind;
    } cases[] = {
        {0, 0, true},       {1023, 0, true},  {1024, 0, false},   {0, 1024, true},   {0, 1025, false},
        {3072, 0, true},    {2048, 0, false}, {4095, 0, true},    {100, 3172, false}, {3172, 100, true},
    };
    // A failure prints both headings, so the failing row can be found.
    for (const Case& c : cases)
        EXPECT_EQ(C::IsBehind(c.dir1, c.dir2) != 0, c.behind) << c.dir1 << " " << c.dir2;
}

// The reach is 170 and the height is 50. (0,-170) is inside and (0,-171) is outside, so the reach
// is inclusive. (121,-121) fails because 121²+121² = 29282 is over 170² = 28900, while (120,-120)
// gives 28800 and passes. z may be off by up to 50 either way. With heading 0 facing -y, a point
// straight behind passes only once maxAngle is 2048.
TEST(HeroInteractionGeometry, IsInRangeTestsAxesCircleHeightAndAngle)
{
    // An offset from the origin, the facing, the half-angle allowed, and the expected verdict.
    struct Case {
        Vector3d v;
        int dir, maxAngle;
        bool in;
    } cases[] = {
        {Vector3d(0, -170, 0), 0, 1024, true},   {Vector3d(0, -171, 0), 0, 1024, false},
        {Vector3d(121, -121, 0), 0, 1024, false}, // inside both axes, outside the circle
        {Vector3d(120, -120, 0), 0, 1024, true},  {Vector3d(0, -100, 51), 0, 1024, false},
        {Vector3d(0, -100, -50), 0, 1024, true},  {Vector3d(0, 100, 0), 0, 1024, false}, // behind
        {Vector3d(0, 100, 0), 0, 2048, true},     {Vector3d(100, 0, 0), 0, 1024, true}, // exactly a quarter turn
    };
    // Each point is tested from the origin with reach 170 and height 50.
    for (const Case& c : cases)
        EXPECT_EQ(C::IsInRange(c.v, Vector3d(0, 0, 0), c.dir, c.maxAngle, 170, 50) != 0, c.in)
            << c.v.x << "," << c.v.y << "," << c.v.z;
}

// The rows put the split at 150 cm. (149,17) lies about 149.97 cm away and gets the ground entry,
// while (150,0) and (0,-399) get the leap.
TEST(HeroInteractionSearch, StealthKillOffersTheFirstInListOrderAndSplitsGroundFromLeap)
{
    // The guard's offset from the hero and the list slot it should land in.
    struct Case {
        int dx, dy;
        int entry;
    } cases[] = {{149, 17, C::IA_STEALTH_KILL}, {150, 0, C::IA_LEAP_KILL}, {0, -399, C::IA_LEAP_KILL},
                 {0, -100, C::IA_STEALTH_KILL}};
    // Each row gets a fresh world, so no row sees the guard of another.
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        CActorHuman* n = w.Npc(CActorHuman::WP_GUARD, c.dx, c.dy);
        ASSERT_NE(n, nullptr);
        // The test sets this flag on each guard it expects either kill entry to take.
        n->m_canBeQuorvanated = 1;
        // Resetting to -1 means the icon checked below can only come from this search.
        w.ClearIcon();
        w.hero->SearchForInteractionableActors();
        EXPECT_EQ(w.Entry(c.entry), n) << c.dx << "," << c.dy;
        // Subtracting the expected slot from the sum of both kill slots yields the other slot.
        // That slot must stay empty, so one guard never fills both.
        EXPECT_EQ(w.Entry(C::IA_STEALTH_KILL + C::IA_LEAP_KILL - c.entry), nullptr);
        // The stealth and the leap kill show the same icon.
        EXPECT_EQ(w.Icon(), 5);
    }

    // The farther one first in the list wins over a nearer one.
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    // This guard is added first. It stands 300 cm behind the hero, who faces -y at heading 0.
    CActorHuman* far = w.Npc(CActorHuman::WP_GUARD, 0, 300);
    // This guard is added second and is only 60 cm ahead of the hero.
    CActorHuman* near = w.Npc(CActorHuman::WP_GUARD, 0, -60);
    far->m_canBeQuorvanated = near->m_canBeQuorvanated = 1;
    w.hero->SearchForInteractionableActors();
    EXPECT_EQ(w.Entry(C::IA_LEAP_KILL), far);
    // The nearer guard gets no ground entry either, so the search stores a single kill candidate.
    EXPECT_EQ(w.Entry(C::IA_STEALTH_KILL), nullptr);
    // The action key starts the leap at it.
    w.hero->HandleActionKey(false);
    // The action key with a leap entry stored starts the quorvanate on that guard.
    EXPECT_EQ(w.hero->m_state, Z::HAWK_QUORVANATE);
    EXPECT_EQ(w.hero->m_victim, far);
    EXPECT_EQ(w.hero->GetCurrentAnim(), A::IDLE_TO_JUMP_PREP3);
    // 2048 is half a turn from heading 0, so the hero now faces +y.
    EXPECT_EQ(w.hero->m_dir, 2048); // turned toward it (+y)
}

// In the rows, the sword stance is offered on levels 0 and 1. Plain idle is offered only from
// level 2, and walking is refused even there.
TEST(HeroInteractionSearch, SilentKillIsOfferedWithTheSwordOnEarlyLevelsAndAlsoWithoutFromLevelTwo)
{
    struct Case {
        int levelNumber;
        Z::_enum state;
        int anim;
        bool offered;
    } cases[] = {
        {0, Z::COMBAT_IDLE, A::SW_IDLE, true}, {1, Z::IDLE, A::IDLE_WAIT, false},
        {1, Z::COMBAT_IDLE, A::SW_IDLE, true}, {2, Z::IDLE, A::IDLE_WAIT, true},
        {2, Z::WALK, A::WALK, false},
    };
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        // The level number is set before the search, because the search decides by it.
        w.game()->nCurrentLevel = c.levelNumber;
        w.Stand(0, c.state, c.anim);
        // A guard ahead with its back to the hero (both face -y).
        CActorHuman* g = w.Npc(CActorHuman::WP_GUARD, 0, -100, 0);
        w.ClearIcon();
        w.hero->SearchForInteractionableActors();
        EXPECT_EQ(w.Entry(C::IA_SILENT_KILL), c.offered ? g : nullptr) << c.levelNumber << " " << c.state;
        // Icon 7 marks the silent kill.
        EXPECT_EQ(w.Icon(), c.offered ? 7 : ICON_NONE);
    }
}

// Each guard nearer than nearGuard is made unfit in one way: facing the hero, an unflagged
// civilian, in combat, held alive, or raised off the floor.
TEST(HeroInteractionSearch, SilentKillTakesTheNearestBehindAndSkipsTheUnfit)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    w.Stand(0, Z::COMBAT_IDLE, A::SW_IDLE);
    // This guard is fit, but at 160 cm it loses to nearGuard at 120 cm.
    CActorHuman* farGuard = w.Npc(CActorHuman::WP_GUARD, 0, -160, 0);
    CActorHuman* facing = w.Npc(CActorHuman::WP_GUARD, 0, -50, 2048);   // faces the hero
    CActorHuman* civilian = w.Npc(CActorHuman::WP_CIVILIAN, 0, -40, 0); // no script flag
    CActorHuman* fighting = w.Npc(CActorHuman::WP_GUARD, 10, -30, 0);
    fighting->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    ASSERT_TRUE(fighting->IsInCombat());
    CActorHuman* held = w.Npc(CActorHuman::WP_GUARD, -10, -30, 0);
    held->SetState(H::DO_NOT_DIE_YET);
    CActorHuman* high = w.Npc(CActorHuman::WP_GUARD, 0, -20, 0);
    // The guard is 31 cm above the hero's floor.
    high->position.z = 31;
    CActorHuman* nearGuard = w.Npc(CActorHuman::WP_GUARD, 0, -120, 1024); // -1024 from the hero: behind
    ASSERT_NE(facing, nullptr);
    // The call returns true when it stores a victim in the silent-kill slot.
    ASSERT_TRUE(w.hero->FindSilentKillVictim());
    EXPECT_EQ(w.Entry(C::IA_SILENT_KILL), nearGuard);
    (void)farGuard;

    // A script's flag makes the civilian a victim, and the nearest.
    civilian->addActorFlag(ACTOR_FLAG_SILENT_KILL_TARGET);
    // The flagged civilian is fit now, and at 40 cm it beats nearGuard.
    ASSERT_TRUE(w.hero->FindSilentKillVictim());
    EXPECT_EQ(w.Entry(C::IA_SILENT_KILL), civilian);

    // The action key: the hero stands 40 cm behind it, both facing -y.
    w.hero->HandleActionKey(false);
    EXPECT_EQ(w.hero->m_state, Z::SILENT_KILL_ATTACK);
    EXPECT_EQ(w.hero->m_victim, civilian);
    // The victim's state changes together with the hero's.
    EXPECT_EQ(civilian->GetState(), H::SILENT_KILL_HIT);
    EXPECT_EQ(w.hero->m_dir, 0);
    EXPECT_EQ(w.hero->m_vPos.x, InteractionWorld::Fx(InteractionWorld::HX));
    // The civilian is exactly 40 cm ahead, so the hero keeps its 16.16 position of 1000 cm, which
    // is 655360.
    EXPECT_EQ(w.hero->m_vPos.y, InteractionWorld::Fx(InteractionWorld::HY));

    // While blending with monks nothing is searched or started.
    w.Stand(0, Z::COMBAT_IDLE, A::SW_IDLE);
    w.hero->SetMovementFlagOn(C::MOVE_MONK_BLEND);
    // Clearing the slot keeps a stale victim from hiding the false result.
    w.hero->m_interactionableActors[C::IA_SILENT_KILL] = nullptr;
    EXPECT_FALSE(w.hero->FindSilentKillVictim());
}

// Facing any of the four ways, a crate 150 cm ahead is offered when it lies within
// 80 cm of the line the hero faces along.
TEST(HeroInteractionSearch, PushableCrateIsOfferedOnlyWithinEightyCentimetresOfTheLine)
{
    // The crate's offset across the facing line, and whether it should be offered.
    struct Case {
        int lateral;
        bool offered;
    } cases[] = {{79, true}, {80, false}, {-79, true}, {-80, false}};
    // The unit step ahead for each facing; the line's side is that step turned.
    const struct {
        int dir, ax, ay;
    } facings[] = {{0, 0, -1}, {1024, 1, 0}, {2048, 0, 1}, {3072, -1, 0}};
    for (const auto& f : facings)
        for (const Case& c : cases) {
            // The trace names the heading and offset on any failure inside the loops.
            SCOPED_TRACE(testing::Message() << "facing " << f.dir << " aside " << c.lateral);
            InteractionWorld w;
            ASSERT_TRUE(w.ok());
            w.Stand(f.dir);
            // x = 150·ax - lateral·ay and y = 150·ay + lateral·ax. For heading 0 this gives
            // (lateral, -150).
            LevelObject* crate = w.Object(LevelObject::KIND_CRATE, 150 * f.ax - c.lateral * f.ay,
                                          150 * f.ay + c.lateral * f.ax);
            w.ClearIcon();
            w.hero->SearchForInteractionableActors();
            EXPECT_EQ(w.Entry(C::IA_PUSH_CRATE), c.offered ? crate : nullptr);
            // Icon 2 marks the crate.
            EXPECT_EQ(w.Icon(), c.offered ? 2 : ICON_NONE);
        }
}

// The crate stands 20 cm aside and 30 cm ahead of the hero.
TEST(HeroInteractionAction, CratePushedFromThirtyCentimetresAddsOneHundredSeventyEight)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    // A heading of 100 still has the crate taken, and after the lock the hero's heading reads 0.
    w.Stand(100); // snapped to heading 0
    LevelObject* crate = w.Object(LevelObject::KIND_CRATE, 20, -30);
    w.hero->SearchForInteractionableActors();
    ASSERT_EQ(w.Entry(C::IA_PUSH_CRATE), crate);
    w.hero->HandleActionKey(false);
    EXPECT_EQ(w.hero->m_state, Z::LOCK_ON_TO_PUSHABLE_CRATE);
    EXPECT_EQ(w.hero->GetCurrentAnim(), A::CRATE_PUSH_LOCK);
    EXPECT_EQ(w.hero->m_dir, 0);
    // The lock slides the hero 20 cm sideways onto the crate's x.
    EXPECT_EQ(w.hero->position.x, crate->position.x);
    // The test's own name ties this added distance of 178 to the 30 cm start.
    EXPECT_EQ(w.hero->m_pushCrateAddDistance, 178);
    EXPECT_EQ(w.hero->m_targetActor, crate);
}

TEST(HeroInteractionAction, TwoStackedBoxesOfferTheUpperOneAndThreeNothing)
{
    // One world at a time: each owns the game object.
    {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        // This lower box at z 0 is never the entry stored.
        w.Object(LevelObject::KIND_BOX, 0, -100, 0);
        LevelObject* upper = w.Object(LevelObject::KIND_BOX, 0, -100, 100);
        w.hero->SearchForInteractionableActors();
        ASSERT_EQ(w.Entry(C::IA_LIFT_BOX), upper);
        // The upper box is switched to display mesh 1.
        EXPECT_EQ(upper->m_displayMesh, 1);
        EXPECT_EQ(w.Icon(), 2);
        w.hero->HandleActionKey(false);
        EXPECT_EQ(w.hero->m_state, Z::PICK_UP_CRATE);
        EXPECT_EQ(w.hero->GetCurrentAnim(), A::PICK_UP_TOP_BOX);
        EXPECT_EQ(w.hero->m_targetActor, upper);
    }
    {
        // A lone box 30 cm aside plays the plain pick-up rather than the top-box one.
        InteractionWorld single;
        ASSERT_TRUE(single.ok());
        LevelObject* box = single.Object(LevelObject::KIND_BOX, 30, -100, 0);
        single.hero->SearchForInteractionableActors();
        ASSERT_EQ(single.Entry(C::IA_LIFT_BOX), box);
        single.hero->HandleActionKey(false);
        EXPECT_EQ(single.hero->GetCurrentAnim(), A::CRATE_PICK_UP);
    }
    InteractionWorld three;
    ASSERT_TRUE(three.ok());
    // With three boxes stacked at 0, 100 and 200 cm, neither box slot nor icon is offered.
    for (int z : {0, 100, 200})
        three.Object(LevelObject::KIND_BOX, 0, -100, z);
    three.ClearIcon();
    three.hero->SearchForInteractionableActors();
    EXPECT_EQ(three.Entry(C::IA_LIFT_BOX), nullptr);
    EXPECT_EQ(three.Icon(), ICON_NONE);
}

// The rows put the caps at 15 for daggers and arrows and at 5 for bombs and smoke bombs. A count
// one below the cap is still taken.
TEST(HeroInteractionAction, SupplyBoxTopsUpToTheCapsAndRefusesBeyond)
{
    struct Case {
        int content, weapon, count;
        bool taken;
    } cases[] = {
        {LevelObject::KIND_DAGGER, C::WEAPON_DAGGERS, 14, true},
        {LevelObject::KIND_DAGGER, C::WEAPON_DAGGERS, 15, false},
        {LevelObject::KIND_ARROW, C::WEAPON_CROSSBOW, 14, true},
        {LevelObject::KIND_ARROW, C::WEAPON_CROSSBOW, 15, false},
        {LevelObject::KIND_BOMB, C::WEAPON_BOMB, 4, true},
        {LevelObject::KIND_BOMB, C::WEAPON_BOMB, 5, false},
        {LevelObject::KIND_SMOKE_BOMB, C::WEAPON_SMOKE_BOMB, 4, true},
        {LevelObject::KIND_SMOKE_BOMB, C::WEAPON_SMOKE_BOMB, 5, false},
        {LevelObject::KIND_LIFE_ORB, C::WEAPON_DAGGERS, 0, false},
    };
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        SupplyBox* box = w.Box(c.content, SupplyBox::UNLIMITED, 50, -80);
        // The weapon count is set before the search and the action key.
        w.hero->m_weaponNumUses[c.weapon] = c.count;
        w.hero->SearchForInteractionableActors();
        ASSERT_EQ(w.Entry(C::IA_SUPPLY_BOX), box);
        EXPECT_EQ(w.Icon(), 8);
        // Zeroing the timer first shows that a refusal sets it to 23 and a pickup leaves it alone.
        w.level()->m_messageTimer = 0;
        w.hero->HandleActionKey(false);
        EXPECT_EQ(w.hero->m_state, c.taken ? Z::USE_SUPPLY_BOX : Z::IDLE) << c.content << " " << c.count;
        EXPECT_EQ(w.hero->m_targetActor, box);
        EXPECT_EQ(w.level()->m_messageTimer, c.taken ? 0 : 23);
        // The box is off the heading-0 line at (50,-80), so facing it moves the heading away from
        // 0.
        EXPECT_NE(w.hero->m_dir, 0); // turned to the box
    }

    // A torch is always taken; an empty box is not offered.
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    // This torch box is added first and has a count of 0.
    w.Box(LevelObject::KIND_TORCH, 0, 0, -80);
    // The stocked box 10 cm farther is not stored in place of the empty one.
    SupplyBox* torches = w.Box(LevelObject::KIND_TORCH, 2, 0, -90);
    w.hero->SearchForInteractionableActors();
    EXPECT_EQ(w.Entry(C::IA_SUPPLY_BOX), nullptr); // the first found is empty
    (void)torches;
}

// A torch box with 3 torches starts the torch pickup instead of a top-up.
TEST(HeroInteractionAction, SupplyBoxWithTorchStartsTheTorchPickUp)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    w.Box(LevelObject::KIND_TORCH, 3, 0, -80);
    w.hero->SearchForInteractionableActors();
    w.hero->HandleActionKey(false);
    EXPECT_EQ(w.hero->m_state, Z::TAKE_TORCH_FROM_BOX);
    EXPECT_EQ(w.hero->GetCurrentAnim(), A::TORCH_PICK_UP);
}

// A kick without a target needs the kick key, idle with IDLE_WAIT or TIRED_IDLE, or combat idle
// with SW_IDLE. It also needs no active message and a spent timer.
TEST(HeroInteractionAction, KickRulesFollowTheKeyTheStateAndTheTimers)
{
    struct Case {
        const char* name;
        bool doKick;
        Z::_enum state;
        int anim;
        int message, timer;
        bool kicks;
    } cases[] = {
        {"action key never kicks", false, Z::IDLE, A::IDLE_WAIT, 0, 0, false},
        {"kick from idle", true, Z::IDLE, A::IDLE_WAIT, 0, 0, true},
        {"kick from tired idle", true, Z::IDLE, A::TIRED_IDLE, 0, 0, true},
        {"kick from sword idle", true, Z::COMBAT_IDLE, A::SW_IDLE, 0, 0, true},
        {"not from another idle animation", true, Z::IDLE, A::WALK_TO_STOP, 0, 0, false},
        {"not from SW_IDLE in IDLE", true, Z::IDLE, A::SW_IDLE, 0, 0, false},
        {"not while walking", true, Z::WALK, A::IDLE_WAIT, 0, 0, false},
        {"not with a message", true, Z::IDLE, A::IDLE_WAIT, 1, 0, false},
        {"not while the timer runs", true, Z::IDLE, A::IDLE_WAIT, 0, 1, false},
        {"timer spent", true, Z::IDLE, A::IDLE_WAIT, 0, 0, true},
    };
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        w.Stand(0, c.state, c.anim);
        // A nonzero message flag alone blocks the kick.
        w.level()->m_isMessageActive = (s8)c.message;
        // A timer of 1 alone blocks the kick.
        w.hero->m_dontKickTimer = c.timer;
        // Clearing the sounds leaves only what this key press queues.
        w.ClearSounds();
        w.hero->SearchForInteractionableActors();
        w.hero->HandleActionKey(c.doKick);
        EXPECT_EQ(w.hero->m_state == Z::KICK, c.kicks) << c.name;
        if (c.kicks) {
            EXPECT_EQ(w.hero->GetCurrentAnim(), A::KICK_C) << c.name;
            // A kick queues sound 90 and nothing else.
            EXPECT_EQ(w.PendingSounds(), std::vector<int>{90}) << c.name;
        }
    }
}

// Each kind is kicked while running or walking, even by the action key. Only the last kind uses
// its own icon and the grab animation.
TEST(HeroInteractionAction, KickableObjectIsKickedByEitherKeyFromAnyGroundState)
{
    struct Case {
        int kind;
        bool doKick;
        Z::_enum state;
        int icon, anim;
    } cases[] = {
        {LevelObject::KIND_BREAKABLE, false, Z::RUN, 3, A::KICK_C},
        {0x20, true, Z::WALK, 3, A::KICK_C},
        {0x80000, false, Z::COMBAT_WALK, 23, A::KICK_GRAB},
    };
    for (const Case& c : cases) {
        InteractionWorld w;
        ASSERT_TRUE(w.ok());
        // Every row plays the run animation, whatever its state.
        w.Stand(0, c.state, A::RUN);
        LevelObject* o = w.Object(c.kind, 0, -120);
        w.hero->SearchForInteractionableActors();
        // The object 120 cm ahead lands in the kick slot.
        ASSERT_EQ(w.Entry(C::IA_KICK_OBJECT), o);
        EXPECT_EQ(w.Icon(), c.icon);
        w.hero->HandleActionKey(c.doKick);
        EXPECT_EQ(w.hero->m_state, Z::KICK);
        EXPECT_EQ(w.hero->GetCurrentAnim(), c.anim);
        EXPECT_EQ(w.hero->m_targetActor, o);
    }
}

// Both boxes are stored, and the supply box's icon 8 is shown.
TEST(HeroInteractionSearch, SupplyBoxReplacesTheBoxIconButTheActionKeyLiftsTheBox)
{
    InteractionWorld w;
    ASSERT_TRUE(w.ok());
    LevelObject* box = w.Object(LevelObject::KIND_BOX, -60, -100);
    SupplyBox* supplies = w.Box(LevelObject::KIND_DAGGER, 5, 40, -90);
    w.hero->SearchForInteractionableActors();
    EXPECT_EQ(w.Entry(C::IA_LIFT_BOX), box);
    EXPECT_EQ(w.Entry(C::IA_SUPPLY_BOX), supplies);
    EXPECT_EQ(w.Icon(), 8);
    w.hero->HandleActionKey(false);
    // The action key takes the lifting box over the supply box, even though the supply box's icon
    // is the one shown.
    EXPECT_EQ(w.hero->m_state, Z::PICK_UP_CRATE);
}
