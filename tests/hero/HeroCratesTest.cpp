// Carrying and pushing crates: where the held crate sits follows the animation's
// placeholders frame by frame with nothing drawn; lifting attaches at its frame
// with the pick-up sound at frame 9; the carrier walks, turns in place and sets the crate
// down where it is held; the lock-on stands the pusher 129 cm from the crate;
// pushing and pulling move the crate's room with the hero until a wall stops it;
// a pushed crate over a drop is let go and falls; and a blow lets go of whatever
// the hands hold.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/DamageTypes.h"
#include "HeroCarry.h"
#include "KeyPadWrapper/DeviceKey.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;
typedef ZabrinAnim A;

namespace {

const int CRATE_X = 1000, CRATE_Y = 1000; // cm

int CurrentFrame(CarryWorld& w)
{
    return w.hero->m_pAnimation->GetCurrentFrame();
}

// The crate in the hands as the lift leaves it: the hand holds it, the offset
// asked from `request`.
void Hold(CarryWorld& w, LevelObject* crate, int request)
{
    crate->DisableCollision();
    w.hero->m_targetActor = w.hero->m_attachedObject = crate;
    w.hero->m_attachedObjectPH = 1;
    w.hero->m_getAttachedObjectOffsets = (u8)request;
}

// The pusher before the lock-on, `gap` cm from the crate's centre against the
// quadrant of `heading`, facing a little off it, as the action key leaves him.
void LockOn(CarryWorld& w, LevelObject* crate, int heading, int gap)
{
    const int q = heading >> 10;
    w.PlaceOnGround(Metres((crate->position.x - gap * angle4_dx[q]) / 100.0),
                    Metres((crate->position.y - gap * angle4_dy[q]) / 100.0), (heading + 100) & 4095);
    crate->DisableCollision();
    w.hero->m_targetActor = crate;
    w.hero->m_attachedObject = nullptr;
    w.hero->m_pushCrateAddDistance = 208 - gap;
    w.Enter(Z::LOCK_ON_TO_PUSHABLE_CRATE, A::CRATE_PUSH_LOCK);
}

// Plays until the state changes from `state` (at most `limit` frames).
void PlayWhile(CarryWorld& w, Z::_enum state, int limit = 80)
{
    for (int i = 0; i < limit && w.hero->m_state == state; ++i)
        w.Play(1);
}

// Updates a let-go crate until it rests (at most 60 frames).
void Settle(LevelObject* crate)
{
    for (int i = 0; i < 60 && crate->m_state != LevelObjectState::IDLE; ++i)
        crate->Update();
}

} // namespace

TEST(HeroCrates, HeldCrateFollowsTheAnimationWithNothingDrawn)
{
    CarryWorld w({{LevelObject::KIND_BOX, CRATE_X, 800, 0}});
    ASSERT_TRUE(w.ok());
    w.PlaceOnGround(Metres(10), Metres(10), 0);
    LevelObject* box = w.Object(0);
    Hold(w, box, 3);
    w.Enter(Z::IDLE_WITH_CRATE, CARRY_SWING_ANIM);
    CActorHero* h = w.hero;
    int minX = 0;
    for (int i = 0; i < 24; ++i) {
        w.Play(1);
        // The hand (0, -40, 100) turns with the body by 4 degrees a clip frame.
        const double a = CARRY_SWING_DEGREES * CurrentFrame(w) / 1024.0 * M_PI / 180.0;
        EXPECT_NEAR(h->m_attachedObjectPhX, -40 * std::sin(a), 1.5) << i;
        EXPECT_NEAR(h->m_attachedObjectPhY, -40 * std::cos(a), 1.5) << i;
        EXPECT_EQ(h->m_attachedObjectPhZ, 100);
        minX = std::min(minX, h->m_attachedObjectPhX);
        // The offset was measured once, on the first frame: lift point - hand.
        EXPECT_EQ(h->m_getAttachedObjectOffsets, CActorDummy::NO_OFFSET_REQUEST);
        EXPECT_NEAR(h->m_attachedObjectOffsetY, -15, 1);
        EXPECT_EQ(h->m_attachedObjectOffsetZ, -30);
    }
    EXPECT_LE(minX, -30);

    // Set down: the crate leaves the hands where they hold it, flying.
    HeroInput in;
    in.keysPressed = Key_DS_A;
    w.SetInput(in);
    w.Play(1);
    ASSERT_EQ(h->m_state, Z::PUT_DOWN_CRATE);
    Vector3d held;
    while (h->m_attachedObject && h->m_state == Z::PUT_DOWN_CRATE) {
        held = Vector3d(h->m_attachedObjectPhX + h->m_attachedObjectOffsetX,
                        h->m_attachedObjectPhY + h->m_attachedObjectOffsetY,
                        h->m_attachedObjectPhZ + h->m_attachedObjectOffsetZ);
        w.Play(1);
    }
    EXPECT_EQ(h->m_state, Z::PUT_DOWN_CRATE);
    EXPECT_GE(CurrentFrame(w), 3701);
    EXPECT_EQ(box->m_state, LevelObjectState::THROWN);
    // Heading 0 faces -y: the hold point is taken as it is.
    EXPECT_EQ(box->position.x, h->position.x + held.x);
    EXPECT_EQ(box->position.y, h->position.y + held.y);
    EXPECT_EQ(box->position.z, h->position.z + held.z);
    EXPECT_EQ(box->m_vSpd.x, 0);
    EXPECT_EQ(box->m_vSpd.y, -6291);
    EXPECT_EQ(box->m_vSpd.z, 18874);
    EXPECT_EQ(h->m_targetActor, nullptr);
    PlayWhile(w, Z::PUT_DOWN_CRATE);
    EXPECT_EQ(h->m_state, Z::IDLE);
    Settle(box);
    EXPECT_EQ(box->m_state, LevelObjectState::IDLE);
    EXPECT_EQ(box->position.z, 0);
    EXPECT_LT(box->position.y, h->position.y - 50);
}

TEST(HeroCrates, LiftingAttachesAtItsFrameWithThePickUpSoundAtFrame9)
{
    struct Case {
        int anim;
        int attachFrom;
        int offsetY, offsetZ; // the anim's lift point - the hand
    };
    const Case cases[] = {{A::CRATE_PICK_UP, 4 * 1024, -15, -30}, {A::PICK_UP_TOP_BOX, 3 * 1024, -20, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        CarryWorld w({{LevelObject::KIND_BOX, CRATE_X, 950, 0}});
        ASSERT_TRUE(w.ok());
        w.PlaceOnGround(Metres(10), Metres(10), 0);
        LevelObject* box = w.Object(0);
        box->DisableCollision();
        CActorHero* h = w.hero;
        h->m_targetActor = box;
        h->m_attachedObject = nullptr;
        w.Enter(Z::PICK_UP_CRATE, c.anim);
        int attachedAt = -1;
        std::vector<int> frames; // the animation frame of each trace row
        for (int i = 0; i < 60 && h->m_state == Z::PICK_UP_CRATE; ++i) {
            w.Play(1);
            frames.push_back(h->m_state == Z::PICK_UP_CRATE ? CurrentFrame(w) : -1);
            if (attachedAt < 0 && h->m_attachedObject)
                attachedAt = h->m_state == Z::PICK_UP_CRATE ? CurrentFrame(w) : 0;
        }
        EXPECT_GE(attachedAt, c.attachFrom);
        EXPECT_LT(attachedAt, c.attachFrom + 1024);
        EXPECT_EQ(h->m_attachedObject, box);
        EXPECT_EQ(h->m_attachedObjectPH, 1);
        EXPECT_EQ(h->m_attachedObjectOffsetY, c.offsetY);
        EXPECT_EQ(h->m_attachedObjectOffsetZ, c.offsetZ);
        EXPECT_EQ(h->m_state, Z::IDLE_WITH_CRATE);
        EXPECT_EQ(h->GetCurrentAnim(), A::CRATE_IDLE);
        // The pick-up sound only in the frame-9 window (once where it is still
        // playing the next frame; the test level's sound manager plays nothing).
        int sounds = 0;
        for (const HeroTraceRow& r : w.Trace())
            for (int s : r.sounds)
                if (s == 81) {
                    ++sounds;
                    EXPECT_TRUE(frames[r.frame] >= 9 * 1024 && frames[r.frame] < 10 * 1024) << frames[r.frame];
                }
        EXPECT_GE(sounds, 1);
    }
}

TEST(HeroCrates, CarrierWalksOrTurnsInPlace)
{
    struct Case {
        const char* name;
        int stick;
        Z::_enum state;
        bool moves;
    };
    const Case cases[] = {
        {"ahead: walks", 1024, Z::CARRY_CRATE_WALK, true},
        {"an octant off: walks", 1024 + 512, Z::CARRY_CRATE_WALK, true},
        {"behind: turns in place", 3072, Z::IDLE_WITH_CRATE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarryWorld w({{LevelObject::KIND_BOX, CRATE_X, 800, 0}});
        ASSERT_TRUE(w.ok());
        w.PlaceOnGround(Metres(10), Metres(10), 1024);
        Hold(w, w.Object(0), 3);
        w.Enter(Z::IDLE_WITH_CRATE, A::CRATE_IDLE);
        CActorHero* h = w.hero;
        HeroInput in;
        in.stick = {1, c.stick};
        w.SetInput(in);
        w.Play(1);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->m_desired_dir, c.stick);
        if (!c.moves) {
            EXPECT_EQ(h->m_prevState, Z::CARRY_CRATE_WALK);
        }
        w.Play(10);
        EXPECT_EQ(h->m_vPos.x > Metres(10.05), c.moves);
        in.stick = {0, 0};
        w.SetInput(in);
        w.Play(1);
        EXPECT_EQ(h->m_state, Z::IDLE_WITH_CRATE);
        EXPECT_EQ(h->m_attachedObject, w.Object(0));
    }
}

TEST(HeroCrates, LockOnStandsThePusher129cmFromTheCrateOnEachSide)
{
    for (int heading : {0, 1024, 2048, 3072}) {
        SCOPED_TRACE(heading);
        CarryWorld w({{LevelObject::KIND_CRATE, CRATE_X, CRATE_Y, 0}});
        ASSERT_TRUE(w.ok());
        LevelObject* crate = w.Object(0);
        LockOn(w, crate, heading, 150);
        PlayWhile(w, Z::LOCK_ON_TO_PUSHABLE_CRATE);
        CActorHero* h = w.hero;
        const int q = heading >> 10;
        EXPECT_EQ(h->m_state, Z::IDLE_WITH_PUSHABLE_CRATE);
        EXPECT_EQ(h->GetCurrentAnim(), A::CRATE_PUSH_IDLE);
        EXPECT_EQ(h->m_dir, heading);
        EXPECT_EQ(h->m_pushCrateAddDistance, 0);
        EXPECT_EQ(h->m_vPos.x, (int)(((long long)(CRATE_X - 129 * angle4_dx[q]) << 16) / 100));
        EXPECT_EQ(h->m_vPos.y, (int)(((long long)(CRATE_Y - 129 * angle4_dy[q]) << 16) / 100));
        EXPECT_EQ(h->m_attachedObject, crate);
        // The push point is on the floor 129 cm ahead: where the crate stands.
        EXPECT_EQ(h->m_attachedObjectOffsetY, -89);
        EXPECT_EQ(h->m_attachedObjectOffsetZ, -100);
        Vector3d at(h->m_attachedObjectPhX + h->m_attachedObjectOffsetX,
                    h->m_attachedObjectPhY + h->m_attachedObjectOffsetY, 0);
        at.RotateZ(h->m_dir);
        EXPECT_NEAR(h->position.x + at.x, CRATE_X, 1);
        EXPECT_NEAR(h->position.y + at.y, CRATE_Y, 1);
    }
}

TEST(HeroCrates, PushAndPullCarryTheCrateAlongTheAxis)
{
    struct Case {
        const char* name;
        int stick;     // heading 0: the crate lies toward -y
        Z::_enum state;
        int sign;      // of the hero's y motion
    };
    const Case cases[] = {
        {"push", 0, Z::PUSHING_CRATE, -1},
        {"pull", 2048, Z::PULLING_CRATE, 1},
        {"sideways: nothing", 1024, Z::IDLE_WITH_PUSHABLE_CRATE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarryWorld w({{LevelObject::KIND_CRATE, CRATE_X, CRATE_Y, 0}});
        ASSERT_TRUE(w.ok());
        LevelObject* crate = w.Object(0);
        LockOn(w, crate, 0, 140);
        PlayWhile(w, Z::LOCK_ON_TO_PUSHABLE_CRATE);
        CActorHero* h = w.hero;
        ASSERT_EQ(h->m_state, Z::IDLE_WITH_PUSHABLE_CRATE);
        const int startY = h->m_vPos.y;
        HeroInput in;
        in.stick = {1, c.stick};
        w.SetInput(in);
        w.Play(20);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->m_dir, 0);
        const int moved = h->m_vPos.y - startY;
        if (c.sign == 0) {
            EXPECT_EQ(moved, 0);
            continue;
        }
        // Never faster than the crate's speed limit of 256 x 8 a frame, plus the
        // half frame of the push's acceleration (256 x 4) that the step adds.
        EXPECT_GT(moved * c.sign, Metres(0.3));
        EXPECT_LE(moved * c.sign, 20 * (256 * 8 + 256 * 4 / 2));
        EXPECT_EQ(h->m_vPos.x, Metres(10));

        // Let go: the crate stands where it was held, moved with the hero.
        in.stick = {0, 0};
        w.SetInput(in);
        PlayWhile(w, c.state);
        PlayWhile(w, Z::IDLE_WITH_PUSHABLE_CRATE);
        in.keysPressed = Key_DS_A;
        w.SetInput(in);
        w.Play(1);
        ASSERT_EQ(h->m_state, Z::RELEASE_CRATE);
        w.Play(1);
        EXPECT_EQ(crate->m_state, LevelObjectState::PUT_DOWN);
        EXPECT_EQ(h->m_attachedObject, nullptr);
        EXPECT_NEAR(crate->position.y - CRATE_Y, Cm(h->m_vPos.y - startY), 2);
        EXPECT_NEAR(crate->position.x, CRATE_X, 1);
        EXPECT_EQ(crate->position.z, 0);
        crate->Update();
        EXPECT_EQ(crate->m_state, LevelObjectState::IDLE);
        EXPECT_EQ(crate->m_CollisionState, 1);
        PlayWhile(w, Z::RELEASE_CRATE);
        EXPECT_EQ(h->m_state, Z::IDLE);
    }
}

TEST(HeroCrates, AWallStopsTheCrateNotTheHero)
{
    struct Case {
        double wallFace; // y of the wall's side toward the crate (m)
    };
    for (const Case& c : {Case{8.0}, Case{8.6}}) {
        SCOPED_TRACE(c.wallFace);
        const datakit::CollisionWorldData world = FloorWithBox(
            Metres(6), Metres(14), Metres(c.wallFace - 0.5), Metres(c.wallFace), 0, Metres(2));
        CarryWorld w({{LevelObject::KIND_CRATE, CRATE_X, CRATE_Y, 0}}, world);
        ASSERT_TRUE(w.ok());
        LevelObject* crate = w.Object(0);
        LockOn(w, crate, 0, 140);
        PlayWhile(w, Z::LOCK_ON_TO_PUSHABLE_CRATE);
        CActorHero* h = w.hero;
        HeroInput in;
        in.stick = {1, 0};
        w.SetInput(in);
        w.Play(90);
        EXPECT_EQ(h->m_state, Z::PUSHING_CRATE);
        // The crate's far side (50 cm beyond where it is held) meets the wall;
        // the hero himself is 1.79 m short of it.
        const double heroY = h->m_vPos.y / 65536.0;
        EXPECT_GT(heroY, c.wallFace + 1.29 + 0.5);
        EXPECT_LT(heroY, c.wallFace + 1.29 + 0.5 + 0.04);
        const int y = h->m_vPos.y;
        w.Play(5);
        EXPECT_EQ(h->m_vPos.y, y);
    }
}

TEST(HeroCrates, ACratePushedOverADropIsLetGoAndFalls)
{
    // A 1 m high platform whose edge runs along y = 9 m.
    const datakit::CollisionWorldData world = FloorWithBox(Metres(6), Metres(14), Metres(9), Metres(14), 0, Metres(1));
    CarryWorld w({{LevelObject::KIND_CRATE, CRATE_X, 960, 100}}, world);
    ASSERT_TRUE(w.ok());
    LevelObject* crate = w.Object(0);
    LockOn(w, crate, 0, 140);
    PlayWhile(w, Z::LOCK_ON_TO_PUSHABLE_CRATE);
    CActorHero* h = w.hero;
    ASSERT_EQ(h->m_state, Z::IDLE_WITH_PUSHABLE_CRATE);
    HeroInput in;
    in.stick = {1, 0};
    w.SetInput(in);
    PlayWhile(w, Z::IDLE_WITH_PUSHABLE_CRATE, 5);
    PlayWhile(w, Z::PUSHING_CRATE, 120);
    ASSERT_EQ(h->m_state, Z::RELEASE_CRATE);
    EXPECT_EQ(h->GetCurrentAnim(), A::CRATE_RELEASE);
    // Released once the point 40 cm behind where it is held left the platform.
    const int heldY = Cm(h->m_vPos.y) - 129;
    EXPECT_LT(heldY + 40, 900);
    EXPECT_GE(heldY + 40, 900 - 5);
    w.Play(1);
    EXPECT_EQ(crate->m_state, LevelObjectState::THROWN);
    EXPECT_NEAR(crate->position.y, heldY - 40, 2);
    EXPECT_EQ(crate->position.z, 100);
    Settle(crate);
    EXPECT_EQ(crate->position.z, 0);
    PlayWhile(w, Z::RELEASE_CRATE);
    EXPECT_EQ(h->m_state, Z::IDLE);
    EXPECT_GT(h->m_vPos.y, Metres(9));
}

TEST(HeroCrates, ABlowLetsGoOfWhatTheHandsHold)
{
    enum Held { BOX, CRATE, TORCH, BOMB, SMOKE_BOMB };
    struct Case {
        const char* name;
        Z::_enum state;
        Held held;
        Z::_enum after;
        int anim;
        LevelObjectState objectState;
    };
    const Case cases[] = {
        {"carrying: thrown", Z::IDLE_WITH_CRATE, BOX, Z::IDLE, A::DAMAGE_IDLE, LevelObjectState::THROWN},
        {"carrying walk: thrown", Z::CARRY_CRATE_WALK, BOX, Z::IDLE, A::DAMAGE_IDLE, LevelObjectState::THROWN},
        {"pushing: set down", Z::PUSHING_CRATE, CRATE, Z::IDLE, A::DAMAGE_IDLE, LevelObjectState::PUT_DOWN},
        {"torch walk", Z::CARRY_TORCH_WALK, TORCH, Z::WALK, A::DAMAGE_WALK, LevelObjectState::DROPPED},
        {"torch idle", Z::IDLE_WITH_TORCH, TORCH, Z::IDLE, A::DAMAGE_IDLE, LevelObjectState::DROPPED},
        {"torch run", Z::RUN_WITH_TORCH, TORCH, Z::RUN, A::DAMAGE_RUN, LevelObjectState::DROPPED},
        {"bomb thrown", Z::BOMB_THROW, BOMB, Z::IDLE, A::BOMB_UP_TO_BOMB_THROW, LevelObjectState::THROWN},
        {"bomb set down", Z::BOMB_DROPPED, BOMB, Z::IDLE, A::BOMB_UP_TO_BOMB_THROW, LevelObjectState::PUT_DOWN},
        {"smoke bomb set down", Z::BOMB_DROPPED, SMOKE_BOMB, Z::IDLE, A::BOMB_UP_TO_BOMB_THROW,
         LevelObjectState::PUT_DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarryWorld w({{LevelObject::KIND_BOX, CRATE_X, 800, 0}, {LevelObject::KIND_CRATE, CRATE_X, 1300, 0}});
        ASSERT_TRUE(w.ok());
        w.PlaceOnGround(Metres(10), Metres(10), 1024);
        CActorHero* h = w.hero;
        h->Update(); // the cm position of the place
        LevelObject* o = c.held == BOX     ? w.Object(0)
                         : c.held == CRATE ? w.Object(1)
                         : c.held == TORCH ? w.Torch(0)
                         : c.held == BOMB  ? w.Object(w.level()->m_bomb_index_0)
                                           : w.Object(w.level()->m_smoking_bomb_index_0);
        Hold(w, o, CActorDummy::NO_OFFSET_REQUEST);
        h->m_selectedWeapon = c.held == SMOKE_BOMB ? CActorHero::WEAPON_SMOKE_BOMB : CActorHero::WEAPON_BOMB;
        h->m_attachedObjectPhX = 0;
        h->m_attachedObjectPhY = -60;
        h->m_attachedObjectPhZ = 0;
        h->m_attachedObjectOffsetX = h->m_attachedObjectOffsetY = h->m_attachedObjectOffsetZ = 0;
        h->m_torchPickupFrame = w.game()->_nFrameCounter;
        w.Enter(c.state, A::BOMB_UP_TO_BOMB_THROW);
        h->InterruptState(-5, DAMAGE_FIRE);
        EXPECT_EQ(h->m_state, c.after);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_attachedObject, nullptr);
        EXPECT_EQ(h->m_targetActor, nullptr);
        EXPECT_EQ(o->m_state, c.objectState);
        // Heading +x: 60 cm ahead of the hero.
        EXPECT_EQ(o->position.x, h->position.x + 60);
        EXPECT_EQ(o->position.y, h->position.y);
        if (c.held == BOMB) {
            EXPECT_EQ(o->m_parameter, c.state == Z::BOMB_THROW ? 0 : 105);
        }
        if (c.held == SMOKE_BOMB) {
            EXPECT_EQ(o->m_parameter, 1) << "a smoke bomb goes off at once";
        }
        if (c.objectState == LevelObjectState::THROWN && c.held == BOX) {
            EXPECT_EQ(o->m_vSpd.z, 18874);
        }
    }
}

TEST(HeroCrates, ACarriedCrateInAWallPushesTheCarrierOut)
{
    // The wall's side at y = 8.55 m; the crate's room reaches 1.5 m ahead of the
    // hero at y = 10 m: 5 cm into it, while the hero's own box is free.
    const datakit::CollisionWorldData world = FloorWithBox(
        Metres(6), Metres(14), Metres(8), Metres(8.55), 0, Metres(2));
    CarryWorld w({{LevelObject::KIND_BOX, CRATE_X, 1300, 0}}, world);
    ASSERT_TRUE(w.ok());
    w.PlaceOnGround(Metres(10), Metres(10), 0);
    CActorHero* h = w.hero;
    Hold(w, w.Object(0), CActorDummy::NO_OFFSET_REQUEST);
    w.Enter(Z::IDLE_WITH_CRATE, A::CRATE_PUT_DOWN); // the hand stays at (0, -40, 100)
    h->m_attachedObjectPhX = 0;
    h->m_attachedObjectPhY = -40;
    h->m_attachedObjectPhZ = 100;
    h->m_attachedObjectOffsetX = 0;
    h->m_attachedObjectOffsetY = -60;
    h->m_attachedObjectOffsetZ = -100;
    EXPECT_FALSE(h->IsColFree(h->m_vPos.x, h->m_vPos.y, h->m_vPos.z));
    h->Update();
    EXPECT_GT(h->m_vPos.y, Metres(10.04));
    EXPECT_LT(h->m_vPos.y, Metres(10.06));
    EXPECT_EQ(h->m_vPos.x, Metres(10));
    EXPECT_TRUE(h->IsColFree(h->m_vPos.x, h->m_vPos.y, h->m_vPos.z));
}
