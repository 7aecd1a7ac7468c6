// The rooftops' square through the running level, with the keys a player holds:
// the big crate pushed goes ahead of the hero and is let go standing before
// him, while the lock-on keeps him at the crate; the small box lifted is held
// before his chest and set down ahead of him; the torch taken from its supply
// box burns in his hand, and the box says what it gave, as the daggers' box does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/SupplyBox.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "common/StringManager.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "RooftopsPlayer.h"

namespace sample_square_test {

using qvtest::ToCm;
typedef ZabrinState Z;

namespace {

enum {
    PUSH_FRAMES = 30,
    PUSH_STAND_OFF_CM = 129, // where the pusher stands from the crate's centre
    STAND_OFF_SLACK_CM = 15,
    LOCK_ON_SLACK_CM = 60,   // how far the drawn pusher may stray from his start while locking on
    HELD_AHEAD_MIN_CM = 15, HELD_AHEAD_MAX_CM = 70,  // a held box or torch, from the hero's middle
    HELD_LOW_CM = 60, HELD_HIGH_CM = 170,
    SET_DOWN_MIN_CM = 30, SET_DOWN_MAX_CM = 200,      // a box set down, ahead of the hero
    ON_GROUND_CM = 2,
    APPROACH_CM = 200,
};

class SampleSquare : public qvtest::RooftopsPlayer {
protected:
    // The first active level object of a kind.
    LevelObject* Object(int kind) const
    {
        for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_LEVEL_OBJECT); ++i) {
            auto* o = static_cast<LevelObject*>(level->GetActor(ACTOR_TYPE_LEVEL_OBJECT, i));
            if (o && o->IsActive() && o->m_actorType == kind)
                return o;
        }
        return nullptr;
    }

    // Where the object in the hands is held (cm from the hero's feet, in his
    // frame): the hand's placeholder, moved by the crate's offset when asked.
    Vector3d Held(bool withOffset) const
    {
        const CActorHero& h = *hero;
        return Vector3d(h.m_attachedObjectPhX + (withOffset ? h.m_attachedObjectOffsetX : 0),
                        h.m_attachedObjectPhY + (withOffset ? h.m_attachedObjectOffsetY : 0),
                        h.m_attachedObjectPhZ + (withOffset ? h.m_attachedObjectOffsetZ : 0));
    }

    // A held thing's place: before the hero's middle at the height of his hands.
    void ExpectHeldBeforeTheHero(const Vector3d& p) const
    {
        const int ahead = (int)std::abs(p.x) + (int)std::abs(p.y);
        EXPECT_GE(ahead, HELD_AHEAD_MIN_CM) << p.x << ", " << p.y;
        EXPECT_LE(ahead, HELD_AHEAD_MAX_CM) << p.x << ", " << p.y;
        EXPECT_GE(p.z, HELD_LOW_CM);
        EXPECT_LE(p.z, HELD_HIGH_CM);
    }
};

TEST_F(SampleSquare, TheBigCratePushedIsLetGoStandingBeforeTheHero)
{
    LevelObject* crate = Object(LevelObject::KIND_CRATE);
    ASSERT_NE(crate, nullptr);
    const int right = KeyToward(1024);
    ASSERT_NE(right, 0);
    const Vector3d start = crate->position;
    StandBefore(start.x, start.y, 1024, APPROACH_CM);
    ASSERT_TRUE(Until(right, [&] { return hero->m_interactionableActors[CActorHero::IA_PUSH_CRATE] == crate; }));
    Frame(0, Key_DS_A);
    ASSERT_EQ(hero->m_state, Z::LOCK_ON_TO_PUSHABLE_CRATE);
    // Locking on, the drawn hero stays by the crate.
    const int from = hero->position.x;
    int farthest = 0;
    ASSERT_TRUE(Until(0, [&] {
        farthest = std::max(farthest, std::abs(hero->position.x - from));
        return hero->m_state == Z::IDLE_WITH_PUSHABLE_CRATE;
    }));
    EXPECT_LE(farthest, LOCK_ON_SLACK_CM);

    for (int i = 0; i < PUSH_FRAMES; ++i)
        Frame(right);
    EXPECT_EQ(hero->m_state, Z::PUSHING_CRATE);
    ASSERT_TRUE(Until(0, [&] { return hero->GetCurrentAnim() == ZabrinAnim::CRATE_PUSH_IDLE; }));
    Frame(0, Key_DS_A);
    ASSERT_EQ(hero->m_state, Z::RELEASE_CRATE);
    ASSERT_TRUE(Until(0, [&] { return hero->m_state == Z::IDLE && crate->m_state == LevelObjectState::IDLE; }));

    // The crate went on ahead and stands on the square where it was held; the
    // hero stands on the square behind it.
    EXPECT_GT(crate->position.x, start.x + 30);
    EXPECT_NEAR(crate->position.y, start.y, STAND_OFF_SLACK_CM);
    EXPECT_NEAR(crate->position.z, 0, ON_GROUND_CM);
    EXPECT_NEAR(crate->position.x - hero->position.x, PUSH_STAND_OFF_CM, STAND_OFF_SLACK_CM);
    EXPECT_NEAR(ToCm(hero->m_vPos.z), 0, ON_GROUND_CM);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(SampleSquare, TheSmallBoxLiftedIsHeldBeforeTheHeroAndSetDownAhead)
{
    LevelObject* box = Object(LevelObject::KIND_BOX);
    ASSERT_NE(box, nullptr);
    // From the square's middle toward its near side.
    const int toward = KeyToward(0);
    ASSERT_NE(toward, 0);
    StandBefore(box->position.x, box->position.y, 0, APPROACH_CM);
    ASSERT_TRUE(Until(toward, [&] { return hero->m_interactionableActors[CActorHero::IA_LIFT_BOX] == box; }));
    Frame(0, Key_DS_A);
    ASSERT_EQ(hero->m_state, Z::PICK_UP_CRATE);
    ASSERT_TRUE(Until(0, [&] { return hero->m_state == Z::IDLE_WITH_CRATE; }));
    ASSERT_EQ(hero->m_attachedObject, box);
    Frame(0);
    ExpectHeldBeforeTheHero(Held(true));

    Frame(0, Key_DS_A);
    ASSERT_EQ(hero->m_state, Z::PUT_DOWN_CRATE);
    ASSERT_TRUE(Until(0, [&] { return hero->m_state == Z::IDLE && box->m_state == LevelObjectState::IDLE; }));
    const int ahead = hero->position.y - box->position.y; // heading 0 faces -y
    EXPECT_GE(ahead, SET_DOWN_MIN_CM);
    EXPECT_LE(ahead, SET_DOWN_MAX_CM);
    EXPECT_NEAR(box->position.z, 0, ON_GROUND_CM);
    EXPECT_NEAR(ToCm(hero->m_vPos.z), 0, ON_GROUND_CM);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(SampleSquare, TheTorchTakenFromItsBoxBurnsInTheHerosHand)
{
    SupplyBox* torches = nullptr;
    for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_SUPPLY_BOX); ++i) {
        auto* b = static_cast<SupplyBox*>(level->GetActor(ACTOR_TYPE_SUPPLY_BOX, i));
        if (b && b->m_objectsInCrateType == LevelObject::KIND_TORCH)
            torches = b;
    }
    ASSERT_NE(torches, nullptr);
    const int right = KeyToward(1024);
    ASSERT_NE(right, 0);
    StandBefore(torches->position.x, torches->position.y, 1024, APPROACH_CM);
    ASSERT_TRUE(Until(right, [&] { return hero->m_interactionableActors[CActorHero::IA_SUPPLY_BOX] == torches; }));
    Frame(0, Key_DS_A);
    ASSERT_EQ(hero->m_state, Z::TAKE_TORCH_FROM_BOX);
    ASSERT_TRUE(Until(0, [&] { return hero->m_attachedObject != nullptr; }));
    EXPECT_GT(level->m_isMessageActive, 0);
    EXPECT_STREQ(StringManager::unicodeToAscii(level->m_nMsgString[0]), "You take 1 torch");
    ASSERT_TRUE(Until(0, [&] { return hero->m_state == Z::IDLE_WITH_TORCH; }));
    ASSERT_NE(hero->m_attachedObject, nullptr);
    EXPECT_EQ(hero->m_attachedObject->m_actorType, LevelObject::KIND_TORCH);
    Frame(0);
    // The torch is drawn where the hand holds it.
    ExpectHeldBeforeTheHero(Held(false));
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

} // namespace

}  // namespace sample_square_test
