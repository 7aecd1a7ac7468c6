// The hero's weapon bookkeeping against real NPCs and the level's pools: the
// selected weapon, use counts that never go negative, the crossbow's target, its
// cycling and its shots down to the put-back, arming a bomb from the pools, the
// NPC a bomb is thrown at, and letting go of what the hand holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CTrailMesh.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Lib3D/GX_Math.h"
#include "Level/Level.h"
#include "NpcLifeSupport.h"
#include "NpcWorld.h"

using qvtest::NpcWorld;
typedef ZabrinState Z;

namespace {

const int HERO_X = 1000, HERO_Y = 1000; // cm

int Fx(int cm) { return (int)((long long)cm * 65536 / 100); }

void PlaceHero(NpcWorld& w, int dir = 0) { w.Place(Fx(HERO_X), Fx(HERO_Y), 0, dir); }

// An NPC in view, `dist` cm from the hero at `angle` from its heading 0.
CActorHuman* NpcAt(NpcWorld& w, int wpType, int angle, int dist)
{
    CActorHuman* n = w.AddNpc(wpType, 0);
    if (!n)
        return nullptr;
    Vector3d v(0, -dist, 0);
    v.RotateZ(angle);
    n->position.Init(HERO_X + v.x, HERO_Y + v.y, 0);
    n->m_IsVisible = 1;
    n->m_isFrustrumVisible = 1;
    return n;
}

// The level's object list becomes the pools alone, as a mission without
// objects of its own has it.
bool MakePools(Level* level)
{
    CActor** old = level->actors[ACTOR_TYPE_LEVEL_OBJECT];
    for (int i = 0; old && i < level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i)
        delete old[i];
    delete[] old;
    level->actors[ACTOR_TYPE_LEVEL_OBJECT] = new CActor*[NUM_POOL_OBJECTS]();
    level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] = NUM_POOL_OBJECTS;
    if (level->InitLevelObjectPools(0) != 0)
        return false;
    for (int i = 0; i < NUM_POOL_OBJECTS; ++i)
        level->actors[ACTOR_TYPE_LEVEL_OBJECT][i]->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
    return true;
}

LevelObject* Pool(Level* level, int index)
{
    return static_cast<LevelObject*>(level->GetActor(ACTOR_TYPE_LEVEL_OBJECT, index));
}

} // namespace

TEST(HeroWeapons, ActivateWeaponRemembersTheLastRealWeapon)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero& h = *w.hero;
    h.ActivateWeapon(CActorHero::WEAPON_SWORD, true, CActorHero::WEAPON_NONE);
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_SWORD);
    h.ActivateWeapon(CActorHero::WEAPON_SWORD, false, CActorHero::WEAPON_NONE);
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_NONE);
    EXPECT_EQ(h.m_lastSelectedWeapon, CActorHero::WEAPON_SWORD);
    h.ActivateWeapon(CActorHero::WEAPON_SWORD, false, CActorHero::WEAPON_NONE);
    EXPECT_EQ(h.m_lastSelectedWeapon, CActorHero::WEAPON_SWORD);
    // Selecting "none" keeps the last real weapon; a switch takes both.
    h.ActivateWeapon(CActorHero::WEAPON_NONE, true, CActorHero::WEAPON_NONE);
    EXPECT_EQ(h.m_lastSelectedWeapon, CActorHero::WEAPON_SWORD);
    h.ActivateWeapon(CActorHero::WEAPON_SWORD, false, CActorHero::WEAPON_BOMB);
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_BOMB);
    EXPECT_EQ(h.m_lastSelectedWeapon, CActorHero::WEAPON_BOMB);

    // The crossbow re-centres the aim; every call clears the shot and redraws the HUD.
    Level* level = w.level();
    level->m_targetDX = 10;
    level->m_targetDY = 20;
    level->m_targetShoot = 1;
    w.game()->m_refreshInterface = 0;
    h.ActivateWeapon(CActorHero::WEAPON_CROSSBOW, true, CActorHero::WEAPON_NONE);
    EXPECT_EQ(level->m_targetDX, 240);
    EXPECT_EQ(level->m_targetDY, 160);
    EXPECT_EQ(level->m_targetShoot, 0);
    EXPECT_EQ(w.game()->m_refreshInterface, 1);
    EXPECT_EQ(h.GetSelectedWeapon(), CActorHero::WEAPON_CROSSBOW);
}

TEST(HeroWeapons, UseCountsNeverGoNegative)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero& h = *w.hero;
    h.InitWeaponUses();
    for (int k = 0; k < CActorHero::NUM_WEAPONS; ++k)
        EXPECT_EQ(h.GetWeaponNumUses(k), 0);
    h.AddWeaponUses(CActorHero::WEAPON_BOMB, 3);
    h.AddWeaponUses(CActorHero::WEAPON_BOMB, -5);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_BOMB), 0);
    h.AddWeaponUses(CActorHero::WEAPON_DAGGERS, 0x7FFFFFFF);
    h.AddWeaponUses(CActorHero::WEAPON_DAGGERS, 10);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_DAGGERS), 0x7FFFFFFF);
    // The sword's -1 never runs out; an index past the table changes nothing.
    h.m_weaponNumUses[CActorHero::WEAPON_SWORD] = -1;
    h.AddWeaponUses(CActorHero::WEAPON_SWORD, -3);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_SWORD), -1);
    h.AddWeaponUses(5, 4);
    h.AddWeaponUses(-1, 4);
    EXPECT_EQ(h.GetWeaponNumUses(5), 0);
}

TEST(HeroWeapons, DaggerAndBombTogglesSelectAndPutAway)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero& h = *w.hero;
    h.ActivateWeapon(CActorHero::WEAPON_SWORD, false, CActorHero::WEAPON_NONE);
    EXPECT_TRUE(h.ToggleWeaponKeys(KEY_TOGGLE_BOMB));
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_BOMB);
    EXPECT_TRUE(h.ToggleWeaponKeys(KEY_TOGGLE_BOMB));
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_NONE);
    EXPECT_EQ(h.m_lastSelectedWeapon, CActorHero::WEAPON_BOMB);
    EXPECT_TRUE(h.ToggleWeaponKeys(KEY_TOGGLE_DAGGERS));
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_DAGGERS);
    EXPECT_FALSE(h.ToggleWeaponKeys(KEY_TOGGLE_CROSSBOW | Key_DS_Y));
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_DAGGERS);
}

// A dagger thrown from the hero's hand flies with a trail ribbon, as the NPCs'
// daggers and the crossbow's bolts do.
TEST(HeroWeapons, AThrownDaggerDrawsItsTrail)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(MakePools(w.level()));
    PlaceHero(w);
    Level* level = w.level();
    // The trail ribbons, as the mission start makes them.
    for (CTrailMesh*& t : level->m_Trails) {
        t = new CTrailMesh(0);
        ASSERT_EQ(t->CreateTrail(8, 10, 0, 2, 1, 0, 0), 1);
    }
    CActorHero& h = *w.hero;
    h.m_weaponNumUses[CActorHero::WEAPON_DAGGERS] = 3;
    h.ActivateWeapon(CActorHero::WEAPON_DAGGERS, true, CActorHero::WEAPON_NONE);
    w.Play(1);
    ASSERT_EQ(h.m_state, Z::IDLE);
    w.SetInput({Key_DS_Y, Key_DS_Y, {}});
    w.Play(1);
    w.SetInput({0, 0, {}});
    for (int f = 0; f < 40 && h.m_weaponNumUses[CActorHero::WEAPON_DAGGERS] == 3; ++f)
        w.Play(1);
    ASSERT_EQ(h.m_weaponNumUses[CActorHero::WEAPON_DAGGERS], 2) << "one dagger thrown";
    LevelObject* dagger = nullptr;
    for (int i = 0; i < NUM_POOL_OBJECTS && !dagger; ++i) {
        LevelObject* o = Pool(level, level->m_dagger_index_0 + i);
        if (o && o->IsActive())
            dagger = o;
    }
    ASSERT_NE(dagger, nullptr);
    ASSERT_NE(dagger->m_trail, nullptr);
    EXPECT_TRUE(dagger->m_trail->m_bIsUsed);
}

TEST(HeroCrossbow, CheckInRangeLimits)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHuman* g = NpcAt(w, CActorHuman::WP_GUARD, 0, 2500);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->CheckInRange(w.hero));
    EXPECT_TRUE(g->CanBeTarget());
    g->position.y -= 1;
    EXPECT_FALSE(g->CheckInRange(w.hero));
    EXPECT_FALSE(g->m_bCanBeShot);
    EXPECT_FALSE(g->CanBeTarget());
    // Beside the hero (a quarter turn) it is out of the aim; not drawn, out of view.
    g->position.Init(HERO_X + 500, HERO_Y, 0);
    EXPECT_FALSE(g->CheckInRange(w.hero));
    g->position.Init(HERO_X, HERO_Y - 500, 0);
    g->m_isFrustrumVisible = 0;
    EXPECT_FALSE(g->CheckInRange(w.hero));
    EXPECT_FALSE(g->CanBeTarget());
}

TEST(HeroCrossbow, CentreAndCycling)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    Level* level = w.level();
    CActorHuman* m300 = NpcAt(w, CActorHuman::WP_GUARD, -300, 1000);
    CActorHuman* z = NpcAt(w, CActorHuman::WP_ARCHER, 0, 1000);
    CActorHuman* p200 = NpcAt(w, CActorHuman::WP_GUARD, 200, 1000);
    CActorHuman* p500 = NpcAt(w, CActorHuman::WP_GRENADIER, 500, 1000);
    ASSERT_TRUE(m300 && z && p200 && p500);
    CActorHero& h = *w.hero;

    h.SetCrossbowTarget(true, false, false);
    ASSERT_EQ(level->m_pickedActor, z);
    // The sign of the angles as the aim sees them.
    EXPECT_LT(m300->m_AngleToHero, 0);
    EXPECT_GT(p200->m_AngleToHero, 0);
    EXPECT_GT(p500->m_AngleToHero, p200->m_AngleToHero);

    h.SetCrossbowTarget(false, true, false);
    EXPECT_EQ(level->m_pickedActor, p200);
    h.SetCrossbowTarget(false, true, false);
    EXPECT_EQ(level->m_pickedActor, z);
    h.SetCrossbowTarget(false, false, true);
    EXPECT_EQ(level->m_pickedActor, m300);
    // Nothing else below the centre: wraps to the largest angle.
    h.SetCrossbowTarget(false, false, true);
    EXPECT_EQ(level->m_pickedActor, p500);
    // Neither flag keeps the target.
    h.SetCrossbowTarget(false, false, false);
    EXPECT_EQ(level->m_pickedActor, p500);

    // Nothing in view clears it.
    for (CActorHuman* n : {m300, z, p200, p500})
        n->m_IsVisible = 0;
    h.SetCrossbowTarget(false, true, false);
    EXPECT_EQ(level->m_pickedActor, nullptr);
}

TEST(HeroCrossbow, CiviliansOnlyByCyclingAndTiesGoToTheLater)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    Level* level = w.level();
    CActorHuman* civ = NpcAt(w, CActorHuman::WP_CIVILIAN, 0, 800);
    CActorHuman* a = NpcAt(w, CActorHuman::WP_GUARD, -250, 1000);
    CActorHuman* b = NpcAt(w, CActorHuman::WP_GUARD, 250, 1000);
    ASSERT_TRUE(civ && a && b);
    CActorHero& h = *w.hero;
    // With the old target null any request takes the centre.
    level->m_pickedActor = nullptr;
    h.SetCrossbowTarget(false, true, false);
    ASSERT_EQ(-a->m_AngleToHero, b->m_AngleToHero) << "placing at mirrored angles";
    EXPECT_EQ(level->m_pickedActor, b);
    // From the centre b, right reaches the civilian between them.
    h.SetCrossbowTarget(false, false, true);
    EXPECT_EQ(level->m_pickedActor, civ);
}

TEST(HeroCrossbow, EnteringTheAimPicksTheCentre)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHuman* g = NpcAt(w, CActorHuman::WP_SHIELD, 100, 900);
    ASSERT_NE(g, nullptr);
    w.level()->m_pickedActor = nullptr;
    w.hero->SetState(Z::CROSSBOW_IDLE);
    EXPECT_EQ(w.level()->m_pickedActor, g);
    EXPECT_TRUE(w.hero->CanUseCrossbow() == false);
    w.hero->SetState(Z::IDLE);
    EXPECT_TRUE(w.hero->CanUseCrossbow());
}

// A mission without the pools has no bomb to put in the hand: refused, the use
// count and the hero's state kept.
TEST(HeroBombs, ArmBombWithoutThePools)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    Level* level = w.level();
    level->m_bombs_num = level->m_smoking_bombs_num = level->m_explosion_num = level->m_smoke_num = 0;
    CActorHero& h = *w.hero;
    h.m_state = Z::IDLE;
    h.m_weaponNumUses[CActorHero::WEAPON_BOMB] = 2;
    h.m_weaponNumUses[CActorHero::WEAPON_SMOKE_BOMB] = 1;
    EXPECT_FALSE(h.ArmBomb(297, Z::BOMB_ARMED, FALSE, 0));
    EXPECT_FALSE(h.ArmBomb(297, Z::BOMB_ARMED, FALSE, 1));
    EXPECT_EQ(h.m_state, Z::IDLE);
    EXPECT_EQ(h.m_attachedObject, nullptr);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_BOMB), 2);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_SMOKE_BOMB), 1);
}

TEST(HeroBombs, ArmBombFromThePools)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(MakePools(w.level()));
    PlaceHero(w);
    Level* level = w.level();
    ASSERT_GT(level->m_bombs_num, 0);
    ASSERT_GT(level->m_smoke_num, 0);
    CActorHero& h = *w.hero;
    LevelObject* bomb = Pool(level, level->m_bomb_index_0);
    LevelObject* smoke = Pool(level, level->m_smoke_index_0);
    ASSERT_TRUE(bomb && smoke);

    // No use left.
    EXPECT_FALSE(h.ArmBomb(297, Z::BOMB_ARMED, FALSE, 0));
    EXPECT_EQ(h.m_attachedObject, nullptr);

    h.m_weaponNumUses[CActorHero::WEAPON_BOMB] = 2;
    h.m_weaponNumUses[CActorHero::WEAPON_SMOKE_BOMB] = 1;
    // The smoke of an earlier smoke bomb still hangs: refused, nothing changed.
    smoke->addActorFlag(ACTOR_FLAG_ACTIVE);
    h.SetState(Z::IDLE);
    EXPECT_FALSE(h.ArmBomb(297, Z::BOMB_ARMED, FALSE, 0));
    EXPECT_EQ(h.m_state, Z::IDLE);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_BOMB), 2);
    smoke->clearActorFlag(ACTOR_FLAG_ACTIVE);

    h.m_vSpd = G3DXVECTOR3(100, 200, 300);
    ASSERT_TRUE(h.ArmBomb(297, Z::BOMB_ARMED, FALSE, 0));
    EXPECT_EQ(h.m_state, Z::BOMB_ARMED);
    EXPECT_EQ(h.m_attachedObject, bomb);
    EXPECT_EQ(h.m_targetActor, bomb);
    EXPECT_EQ(h.m_attachedObjectPH, 1);
    EXPECT_TRUE(bomb->IsActive());
    EXPECT_EQ(bomb->m_parent, &h);
    EXPECT_EQ(h.m_vSpd.x, 0);
    EXPECT_EQ(h.m_vSpd.y, 0);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_BOMB), 1);
    // The bomb is out: neither kind can be armed until it is spent.
    EXPECT_FALSE(h.ArmBomb(297, Z::BOMB_ARMED, FALSE, 1));
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_SMOKE_BOMB), 1);
}

TEST(HeroBombs, LettingGoByKind)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(MakePools(w.level()));
    PlaceHero(w, 1024);
    Level* level = w.level();
    CActorHero& h = *w.hero;
    LevelObject* bomb = Pool(level, level->m_bomb_index_0);
    LevelObject* torch = Pool(level, level->m_torches_index_0);
    ASSERT_TRUE(bomb && torch);

    // Nothing in the hand: nothing happens.
    h.m_targetActor = nullptr;
    h.ThrowObject(0, -100, 0, false);

    const struct {
        LevelObject* o;
        bool dropped;
        LevelObjectState want;
    } cases[] = {{bomb, true, LevelObjectState::PUT_DOWN},
                 {torch, true, LevelObjectState::DROPPED},
                 {torch, false, LevelObjectState::THROWN}};
    for (const auto& c : cases) {
        h.m_targetActor = h.m_attachedObject = c.o;
        h.m_attachedObjectPhX = 0;
        h.m_attachedObjectPhY = -50;
        h.m_attachedObjectPhZ = 100;
        h.ThrowObject(0, -6553, 3000, c.dropped);
        EXPECT_EQ(c.o->m_state, c.want);
        EXPECT_TRUE(c.o->IsActive());
        EXPECT_EQ(c.o->dir, 1024);
        EXPECT_EQ(h.m_targetActor, nullptr);
        EXPECT_EQ(h.m_attachedObject, nullptr);
        // The hero's frame turned by its heading: forward is +x at heading 1024.
        EXPECT_GT(c.o->m_vSpd.x, 6000);
        EXPECT_LT(Abs(c.o->m_vSpd.y), 100);
        EXPECT_EQ(c.o->m_vSpd.z, 3000);
        EXPECT_NEAR(c.o->position.x, HERO_X + 50, 1);
        EXPECT_NEAR(c.o->position.y, HERO_Y, 1);
        EXPECT_EQ(c.o->position.z, 100);
    }
}

TEST(HeroBombs, FindActorInPerimeter)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHero& h = *w.hero;
    CActorHuman* tooNear = NpcAt(w, CActorHuman::WP_GUARD, 0, 299);
    CActorHuman* civ = NpcAt(w, CActorHuman::WP_CIVILIAN, 0, 350);
    CActorHuman* sniper = NpcAt(w, CActorHuman::WP_SNIPER, 0, 360);
    CActorHuman* high = NpcAt(w, CActorHuman::WP_GUARD, 0, 380);
    CActorHuman* behind = NpcAt(w, CActorHuman::WP_GUARD, 2048, 400);
    CActorHuman* axe = NpcAt(w, CActorHuman::WP_AXE, 400, 500);
    CActorHuman* far = NpcAt(w, CActorHuman::WP_GUARD, 0, 450);
    ASSERT_TRUE(tooNear && civ && sniper && high && behind && axe && far);
    high->position.z = 151;

    int angle = 12345;
    EXPECT_EQ(h.FindActorInPerimeter(300, 700, angle, 150), far);
    EXPECT_LT(Abs(angle), 8);
    // The nearest wins; without a winner the angle stays.
    far->clearActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_EQ(h.FindActorInPerimeter(300, 700, angle, 150), axe);
    EXPECT_NEAR(angle, 400, 8);
    axe->clearActorFlag(ACTOR_FLAG_ACTIVE);
    angle = 777;
    EXPECT_EQ(h.FindActorInPerimeter(300, 700, angle, 150), nullptr);
    EXPECT_EQ(angle, 777);
    high->position.z = 150;
    EXPECT_EQ(h.FindActorInPerimeter(300, 700, angle, 150), high);
}

TEST(HeroBombs, ThrowSpeedByTargetDistance)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHero& h = *w.hero;
    CActorHuman* g = NpcAt(w, CActorHuman::WP_GUARD, 0, 100);
    ASSERT_NE(g, nullptr);
    h.m_pActorInPerimeter = nullptr;
    EXPECT_EQ(h.BombThrowSpeed(), 18873);
    h.m_pActorInPerimeter = g;
    const struct {
        int cm, speed;
    } cases[] = {{0, 8388}, {40, 8388}, {50, 8388}, {300, 8388}, {400, 11888}, {500, 18683}, {900, 18683}};
    for (const auto& c : cases) {
        g->position.Init(HERO_X, HERO_Y - c.cm, 0);
        EXPECT_EQ(h.BombThrowSpeed(), c.speed) << c.cm << " cm";
    }
}

TEST(HeroBombs, HeldUntilReleasedThenThrownAtTheNpc)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(MakePools(w.level()));
    PlaceHero(w);
    Level* level = w.level();
    CActorHero& h = *w.hero;
    CActorHuman* g = NpcAt(w, CActorHuman::WP_GUARD, 512, 500);
    ASSERT_NE(g, nullptr);
    h.m_weaponNumUses[CActorHero::WEAPON_BOMB] = 1;
    h.ActivateWeapon(CActorHero::WEAPON_BOMB, true, CActorHero::WEAPON_NONE);
    ASSERT_TRUE(h.ArmSelectedBomb(297, Z::BOMB_ARMED));
    LevelObject* bomb = Pool(level, level->m_bomb_index_0);

    h.HandleKeysBombArmed(Key_DS_Y, h.m_dir);
    EXPECT_EQ(h.m_state, Z::BOMB_ARMED);
    h.HandleKeysBombArmed(0, h.m_dir);
    EXPECT_EQ(h.m_state, Z::BOMB_THROW);
    EXPECT_EQ(h.m_pActorInPerimeter, g);
    EXPECT_NEAR(h.m_desired_dir, 512, 8);

    // Not before the animation ends.
    h.m_bIsAnimEnded = 0;
    h.UpdateBombs();
    EXPECT_EQ(h.m_targetActor, bomb);
    h.m_bIsAnimEnded = 1;
    h.b_moving = 0;
    h.UpdateBombs();
    EXPECT_EQ(bomb->m_state, LevelObjectState::THROWN);
    EXPECT_EQ(bomb->m_parameter, 0);
    EXPECT_EQ(h.m_targetActor, nullptr);
    EXPECT_EQ(h.m_state, Z::IDLE);
    // The last bomb is gone: no weapon, the sword remembered.
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_NONE);
    EXPECT_EQ(h.m_lastSelectedWeapon, CActorHero::WEAPON_SWORD);
}

// A raised bomb follows the stick: held up and turned toward a guard behind
// the hero's shoulder, it is thrown at him when the button is let go.
TEST(HeroBombs, TheStickTurnsARaisedBombTowardItsTarget)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(MakePools(w.level()));
    PlaceHero(w);
    CActorHero& h = *w.hero;
    // 500 cm away, more than a quarter turn from where the hero faces.
    CActorHuman* g = NpcAt(w, CActorHuman::WP_GUARD, 1536, 500);
    ASSERT_NE(g, nullptr);
    h.m_weaponNumUses[CActorHero::WEAPON_BOMB] = 1;
    h.ActivateWeapon(CActorHero::WEAPON_BOMB, true, CActorHero::WEAPON_NONE);
    ASSERT_TRUE(h.ArmSelectedBomb(297, Z::BOMB_ARMED));

    // The bomb held up, the stick pushed right and up (heading 1536).
    w.SetInput({Key_DS_Y | Key_RIGHT | Key_UP, 0, {}});
    w.Play(15);
    EXPECT_EQ(h.m_state, Z::BOMB_ARMED);
    EXPECT_EQ(h.m_desired_dir, 1536);
    EXPECT_EQ(h.m_dir, 1536) << "turned with the stick";
    // Let go: the throw's search looks from the new facing and finds the guard.
    w.SetInput({0, 0, {}});
    w.Play(1);
    EXPECT_EQ(h.m_state, Z::BOMB_THROW);
    EXPECT_EQ(h.m_pActorInPerimeter, g);
    EXPECT_NEAR(h.m_desired_dir, 1536, 8);
}

// A smoke bomb going off between the hero and guards in its reach: those it hides
// from him cough, whichever side of him it lies on and however the line to them
// runs through it; one he still sees past its side does not.
TEST(HeroBombs, TheSmokeHidesTheHeroFromTheGuardsBehindItOnEitherAxis)
{
    struct Guard {
        int x, y; // cm, the hero at (1000, 1000)
        bool coughs;
    };
    const struct {
        const char* name;
        int smokeX, smokeY;
        Guard guards[3];
    } cases[] = {
        {"smoke toward -x", 600, 1000, {{300, 1000, true}, {300, 800, true}, {600, 1400, false}}},
        {"smoke toward -x, a guard beyond it toward +y", 600, 1000, {{250, 1200, true}, {600, 1400, false},
                                                                     {850, 1300, false}}},
        {"smoke toward -y", 1000, 600, {{1000, 300, true}, {800, 350, true}, {1400, 500, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(MakePools(w.level()));
        PlaceHero(w);
        Level* level = w.level();
        CActorHuman* guards[3];
        for (int i = 0; i < 3; ++i) {
            guards[i] = w.AddNpc(CActorHuman::WP_GUARD, 0);
            ASSERT_NE(guards[i], nullptr);
            guards[i]->position.Init(c.guards[i].x, c.guards[i].y, 0);
            guards[i]->SetState(HumanState::IDLE);
        }
        LevelObject* bomb = Pool(level, level->m_smoking_bomb_index_0);
        ASSERT_NE(bomb, nullptr);
        bomb->SetPosition(c.smokeX, c.smokeY, 0);
        bomb->m_parent = w.hero;
        EXPECT_EQ(level->ExplodeBomb(bomb), Pool(level, level->m_smoke_index_0));
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(guards[i]->GetState(), c.guards[i].coughs ? HumanState::SMOKE_BOMB_COUGH : HumanState::IDLE);
        }
    }
}

TEST(HeroBombs, SetDownWithTheirFuse)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(MakePools(w.level()));
    PlaceHero(w);
    Level* level = w.level();
    CActorHero& h = *w.hero;
    const struct {
        int weapon, fuse;
    } cases[] = {{CActorHero::WEAPON_BOMB, 105}, {CActorHero::WEAPON_SMOKE_BOMB, 1}};
    for (const auto& c : cases) {
        for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i)
            if (CActor* o = level->actors[ACTOR_TYPE_LEVEL_OBJECT][i])
                o->clearActorFlag(ACTOR_FLAG_ACTIVE);
        h.m_weaponNumUses[c.weapon] = 2;
        h.ActivateWeapon(c.weapon, true, CActorHero::WEAPON_NONE);
        ASSERT_TRUE(h.ArmSelectedBomb(345, Z::BOMB_DROPPED));
        LevelObject* o = static_cast<LevelObject*>(h.m_targetActor);
        h.m_bIsAnimEnded = 1;
        h.b_moving = 0;
        h.UpdateBombs();
        EXPECT_EQ(o->m_state, LevelObjectState::PUT_DOWN);
        EXPECT_EQ(o->m_parameter, c.fuse);
        EXPECT_EQ(h.m_selectedWeapon, c.weapon) << "one left";
        EXPECT_EQ(h.GetCurrentAnim(), 346);
    }
}

TEST(HeroCrossbow, AimInput)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    Level* level = w.level();
    CActorHero& h = *w.hero;
    CActorHuman* left = NpcAt(w, CActorHuman::WP_GUARD, 300, 1000);
    CActorHuman* centre = NpcAt(w, CActorHuman::WP_GUARD, 0, 1000);
    CActorHuman* right = NpcAt(w, CActorHuman::WP_GUARD, -300, 1000);
    ASSERT_TRUE(left && centre && right);
    h.SetState(Z::CROSSBOW_IDLE);
    ASSERT_EQ(level->m_pickedActor, centre);

    // One change per push of the stick.
    h.HandleKeysCrossbowIdle(0, 1024);
    EXPECT_EQ(level->m_pickedActor, right);
    h.HandleKeysCrossbowIdle(0, 1024);
    EXPECT_EQ(level->m_pickedActor, right);
    // Left from there: the candidate nearest the centre's angle, then the next.
    h.HandleKeysCrossbowIdle(0, -1);
    h.HandleKeysCrossbowIdle(0, 3072);
    EXPECT_EQ(level->m_pickedActor, centre);
    h.HandleKeysCrossbowIdle(0, -1);
    h.HandleKeysCrossbowIdle(0, 3072);
    EXPECT_EQ(level->m_pickedActor, left);
    // Straight up or down changes nothing.
    h.HandleKeysCrossbowIdle(0, -1);
    h.HandleKeysCrossbowIdle(0, 2048);
    EXPECT_EQ(level->m_pickedActor, left);

    // No bolt: the press only clears the shot.
    h.m_weaponNumUses[CActorHero::WEAPON_CROSSBOW] = 0;
    level->m_targetShoot = 1;
    h.HandleKeysCrossbowIdle(Key_DS_Y, -1);
    EXPECT_EQ(level->m_targetShoot, 0);
    EXPECT_EQ(h.m_state, Z::CROSSBOW_IDLE);
    // A target out of view cannot be shot either.
    h.m_weaponNumUses[CActorHero::WEAPON_CROSSBOW] = 2;
    left->m_IsVisible = 0;
    h.HandleKeysCrossbowIdle(Key_DS_Y, -1);
    EXPECT_EQ(h.m_state, Z::CROSSBOW_IDLE);
    left->m_IsVisible = 1;
    h.HandleKeysCrossbowIdle(Key_DS_Y, -1);
    EXPECT_EQ(h.m_state, Z::CROSSBOW_IDLE_SHOOT);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_CROSSBOW), 1);
}

TEST(HeroCrossbow, PutAwayQueuesTheNextWeapon)
{
    const struct {
        int key;
        int next;
    } cases[] = {{KEY_TOGGLE_SWORD, Z::COMBAT_UNSHEATH},
                 {KEY_TOGGLE_DAGGERS, Z::SWITCH_TO_DAGGERS},
                 {KEY_TOGGLE_BOMB, Z::SWITCH_TO_BOMB},
                 {KEY_TOGGLE_SMOKE_BOMB, Z::SWITCH_TO_SMOKE_BOMB},
                 {Key_LEFT, Z::IDLE}};
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHero& h = *w.hero;
    for (const auto& c : cases) {
        h.SetState(Z::CROSSBOW_IDLE);
        h.HandleKeysCrossbowIdle(c.key, -1);
        EXPECT_EQ(h.m_state, Z::CROSSBOW_IDLE_PUT_BACK);
        EXPECT_EQ(h.m_nextState, c.next);
    }
    // The put-back ends into the queued weapon.
    const struct {
        int next, weapon;
    } ends[] = {{Z::SWITCH_TO_DAGGERS, CActorHero::WEAPON_DAGGERS},
                {Z::SWITCH_TO_BOMB, CActorHero::WEAPON_BOMB},
                {Z::SWITCH_TO_SMOKE_BOMB, CActorHero::WEAPON_SMOKE_BOMB},
                {Z::IDLE, CActorHero::WEAPON_NONE}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.next);
        h.ActivateWeapon(CActorHero::WEAPON_NONE, true, CActorHero::WEAPON_NONE);
        h.SetState(Z::CROSSBOW_IDLE_PUT_BACK);
        h.m_nextState = e.next;
        h.m_bIsAnimEnded = 1;
        h.UpdateCrossbow();
        EXPECT_EQ(h.m_state, Z::IDLE);
        EXPECT_EQ(h.m_selectedWeapon, e.weapon);
        EXPECT_EQ(h.m_nextState, -1);
    }
}

// Taken out, the crossbow comes to its aim; a shot reloads while bolts are left,
// and after the last one the crossbow goes back on the hero's back, the sword
// becoming the weapon to come back to.
TEST(HeroCrossbow, ShotsReloadUntilTheLastPutsItAway)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(MakePools(w.level()));
    w.game()->nCurrentLevel = 9; // a level that hands out the crossbow
    PlaceHero(w);
    CActorHero& h = *w.hero;
    CActorHuman* target = NpcAt(w, CActorHuman::WP_GUARD, 0, 1000);
    ASSERT_NE(target, nullptr);
    h.m_weaponNumUses[CActorHero::WEAPON_CROSSBOW] = 2;
    auto press = [&](int key) {
        qvtest::HeroInput in;
        in.keysPressed = in.keysCurrent = key;
        w.SetInput(in);
        w.Play(1);
        w.SetInput(qvtest::HeroInput());
    };
    // Play frames while the hero stays in `state`.
    auto playOut = [&](int state) {
        int f = 0;
        for (; f < 200 && h.m_state == state; f++)
            w.Play(1);
        return f;
    };
    press(KEY_TOGGLE_CROSSBOW);
    ASSERT_EQ(h.m_state, Z::CROSSBOW_IDLE_TAKE_OUT);
    EXPECT_GT(playOut(Z::CROSSBOW_IDLE_TAKE_OUT), 1);
    EXPECT_EQ(h.m_state, Z::CROSSBOW_IDLE);
    EXPECT_EQ(h.GetCurrentAnim(), ZabrinAnim::CROSSBOW_IDLE);
    EXPECT_EQ(w.level()->m_pickedActor, target);

    // The first shot: reload, back to the aim.
    press(Key_DS_Y);
    ASSERT_EQ(h.m_state, Z::CROSSBOW_IDLE_SHOOT);
    playOut(Z::CROSSBOW_IDLE_SHOOT);
    ASSERT_EQ(h.m_state, Z::CROSSBOW_IDLE_SHOOT_FLY);
    playOut(Z::CROSSBOW_IDLE_SHOOT_FLY);
    EXPECT_EQ(h.m_state, Z::CROSSBOW_IDLE);
    EXPECT_EQ(h.GetCurrentAnim(), ZabrinAnim::CROSSBOW_IDLE);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_CROSSBOW), 1);
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_CROSSBOW);

    // The last: put away, hung on the back as the put-back passes its fifth frame.
    w.level()->m_pickedActor = target;
    press(Key_DS_Y);
    ASSERT_EQ(h.m_state, Z::CROSSBOW_IDLE_SHOOT);
    playOut(Z::CROSSBOW_IDLE_SHOOT);
    playOut(Z::CROSSBOW_IDLE_SHOOT_FLY);
    ASSERT_EQ(h.m_state, Z::CROSSBOW_IDLE_PUT_BACK);
    EXPECT_EQ(h.GetCurrentAnim(), ZabrinAnim::CROSSBOW_IDLE_PUT_BACK);
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_NONE);
    EXPECT_EQ(h.m_lastSelectedWeapon, CActorHero::WEAPON_SWORD);
    EXPECT_EQ(h.m_nextState, -1);
    ASSERT_NE(h.m_actorObjectsPH, nullptr);
    EXPECT_EQ(h.m_actorObjectsPH[CActorDummy::SLOT_CROSSBOW], 1) << "still in the hand";
    bool onTheBack = false;
    for (int f = 0; f < 200 && h.m_state == Z::CROSSBOW_IDLE_PUT_BACK; f++) {
        w.Play(1);
        const int frame = h.m_pAnimation->GetCurrentFrame();
        if (h.m_state == Z::CROSSBOW_IDLE_PUT_BACK && frame < 5120) {
            EXPECT_EQ(h.m_actorObjectsPH[CActorDummy::SLOT_CROSSBOW], 1) << frame;
        }
        onTheBack = onTheBack || h.m_actorObjectsPH[CActorDummy::SLOT_CROSSBOW] == 5;
    }
    EXPECT_TRUE(onTheBack);
    EXPECT_EQ(h.m_state, Z::IDLE);
    EXPECT_EQ(h.GetCurrentAnim(), ZabrinAnim::IDLE_WAIT);
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_NONE);
    EXPECT_EQ(h.GetWeaponNumUses(CActorHero::WEAPON_CROSSBOW), 0);
}

// The crossbow's two random sounds are drawn from the game's one generator, one
// draw each, every id of their range possible: the shot when the bolt leaves
// (147..148), and the sword draw when the put-back ends into the sword (149..152).
TEST(HeroCrossbow, TheShotAndTheSwordDrawDrawTheirSoundFromTheGame)
{
    const struct {
        const char* name;
        int state, anim, frame, nextState;
        int first, last;
        int stateAfter;
    } cases[] = {
        {"the shot", Z::CROSSBOW_IDLE_SHOOT, ZabrinAnim::CROSSBOW_IDLE_SHOOT, 3072, -1, 147, 148,
         Z::CROSSBOW_IDLE_SHOOT_FLY},
        {"the sword after the put-back", Z::CROSSBOW_IDLE_PUT_BACK, ZabrinAnim::CROSSBOW_IDLE_PUT_BACK, 0,
         Z::COMBAT_UNSHEATH, 149, 152, Z::COMBAT_UNSHEATH},
    };
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    PlaceHero(w);
    CActorHero& h = *w.hero;
    cGame* game = w.game();
    for (const auto& c : cases) {
        for (int id = c.first; id <= c.last; ++id) {
            SCOPED_TRACE(testing::Message() << c.name << ", sound " << id);
            h.m_weaponNumUses[CActorHero::WEAPON_CROSSBOW] = 2;
            h.ActivateWeapon(CActorHero::WEAPON_CROSSBOW, true, CActorHero::WEAPON_NONE);
            h.m_isSwordOut = 0;
            h.SetState((Z::_enum)c.state);
            h.SetAnim(c.anim, CActor::ANIM_MODE);
            h.m_pAnimation->SetFrame(c.frame);
            ASSERT_EQ(h.m_pAnimation->GetCurrentFrame(), c.frame);
            h.m_bIsAnimEnded = c.nextState != -1;
            h.m_nextState = c.nextState;
            qvtest::SeedNextDraw(game, c.first, c.last, id);
            const u32 seed = game->g_RandomSeed;
            w.ClearSounds();
            h.UpdateCrossbow();
            EXPECT_EQ(w.PendingSounds(), std::vector<int>{id});
            EXPECT_EQ(game->g_RandomSeed, seed * 1664525u + 1013904223u) << "one draw of the game's generator";
            EXPECT_EQ(h.m_state, c.stateAfter);
        }
    }
    // Into the sword: its draw animation, the sword in hand and out.
    EXPECT_EQ(h.GetCurrentAnim(), ZabrinAnim::SW_UNSHEATH);
    EXPECT_EQ(h.m_selectedWeapon, CActorHero::WEAPON_SWORD);
    EXPECT_EQ(h.m_isSwordOut, 1);
}

// A raised bomb's clip starts again whenever it ends.
TEST(HeroBombs, TheRaisedBombsClipRepeats)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(MakePools(w.level()));
    PlaceHero(w);
    CActorHero& h = *w.hero;
    h.m_weaponNumUses[CActorHero::WEAPON_BOMB] = 1;
    h.ActivateWeapon(CActorHero::WEAPON_BOMB, true, CActorHero::WEAPON_NONE);
    ASSERT_TRUE(h.ArmSelectedBomb(ZabrinAnim::RUN_TO_BOMB_UP, Z::BOMB_ARMED));
    h.m_bIsAnimEnded = 0;
    h.UpdateBombs();
    EXPECT_EQ(h.GetCurrentAnim(), ZabrinAnim::RUN_TO_BOMB_UP);
    h.m_bIsAnimEnded = 1;
    h.UpdateBombs();
    EXPECT_EQ(h.GetCurrentAnim(), ZabrinAnim::BOMB_UP_IDLE);
    EXPECT_EQ(h.m_state, Z::BOMB_ARMED);
}

// Thrown while the player steers, the hero walks or runs on along his facing
// as the ground allows: on a slope he climbs it, down one he slides.
TEST(HeroBombs, ThrownOnTheMoveTheHeroWalksOrRunsOn)
{
    enum { FLAT, UPHILL, DOWNHILL };
    const struct {
        const char* name;
        u32 flags;
        int ground;
        Z::_enum state;
        int anim;
        int speed; // along the facing, 16.16 metres per frame
    } cases[] = {
        {"walking", CActorHero::MOVE_WALK, FLAT, Z::WALK, ZabrinAnim::WALK, 4 * 256},
        {"walking among monks", CActorHero::MOVE_WALK | CActorHero::MOVE_MONK_BLEND, FLAT, Z::WALK,
         ZabrinAnim::MONK_WALK, 4 * 256},
        {"walking uphill", CActorHero::MOVE_WALK, UPHILL, Z::WALK, ZabrinAnim::WALK, 4 * 256},
        {"walking downhill", CActorHero::MOVE_WALK, DOWNHILL, Z::WALK, ZabrinAnim::SLOPE_DOWN_SLIDE, 0},
        {"running", 0, FLAT, Z::RUN, ZabrinAnim::RUN, 16 * 256},
        {"running uphill", 0, UPHILL, Z::RUN, ZabrinAnim::SLOPE_UP_RUN, 65 * 256},
        {"running downhill", 0, DOWNHILL, Z::RUN, ZabrinAnim::SLOPE_DOWN_SLIDE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(MakePools(w.level()));
        PlaceHero(w, 1024);
        CActorHero& h = *w.hero;
        h.m_weaponNumUses[CActorHero::WEAPON_BOMB] = 2;
        h.ActivateWeapon(CActorHero::WEAPON_BOMB, true, CActorHero::WEAPON_NONE);
        ASSERT_TRUE(h.ArmSelectedBomb(ZabrinAnim::RUN_TO_BOMB_UP, Z::BOMB_ARMED));
        h.HandleKeysBombArmed(0, h.m_dir);
        ASSERT_EQ(h.m_state, Z::BOMB_THROW);
        LevelObject* bomb = static_cast<LevelObject*>(h.m_targetActor);
        RFace face;
        if (c.ground != FLAT) {
            face.nx = c.ground == UPHILL ? -16000 : 16000;
            face.nz = 63300;
            h.m_ground_point.result = 1;
            h.m_ground_point.pFace = &face;
        }
        h.SetMovementFlagOn(c.flags);
        h.b_moving = 1;
        h.m_bIsAnimEnded = 1;
        w.ClearSounds();
        h.UpdateBombs();
        EXPECT_EQ(bomb->m_state, LevelObjectState::THROWN);
        EXPECT_EQ(h.m_state, c.state);
        EXPECT_EQ(h.GetCurrentAnim(), c.anim);
        EXPECT_NEAR(h.m_vSpd.x, c.speed, 2);
        EXPECT_NEAR(h.m_vSpd.y, 0, 2);
        const std::vector<int>& s = w.PendingSounds();
        EXPECT_EQ(std::count(s.begin(), s.end(), 87), c.ground == DOWNHILL ? 1 : 0) << "the slide's sound";
        h.m_ground_point = CollisionPoint();
    }
}

// Y with the daggers selected throws one from a plain idle or the running cycle:
// the clip and its release frame drawn together, a whoosh when standing. From
// any other clip, or with no dagger left, nothing is thrown.
TEST(HeroDaggers, YThrowsADaggerFromAPlainIdleOrTheRun)
{
    const struct {
        const char* name;
        Z::_enum state;
        int anim;
        int daggers;
        bool thrown;
    } cases[] = {
        {"standing", Z::IDLE, ZabrinAnim::IDLE_WAIT, 3, true},
        {"standing tired", Z::IDLE, ZabrinAnim::TIRED_IDLE, 3, true},
        {"running", Z::RUN, ZabrinAnim::RUN, 3, true},
        {"setting off", Z::IDLE, ZabrinAnim::IDLE_WAIT_TO_WALK, 3, false},
        {"none left", Z::IDLE, ZabrinAnim::IDLE_WAIT, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        PlaceHero(w, 1024);
        CActorHero& h = *w.hero;
        h.m_weaponNumUses[CActorHero::WEAPON_DAGGERS] = c.daggers;
        h.m_selectedWeapon = CActorHero::WEAPON_DAGGERS;
        h.m_state = c.state;
        h.SetAnim(c.anim, CActor::ANIM_MODE);
        w.ClearSounds();
        int cur = Key_DS_Y | (c.state == Z::RUN ? (int)Key_RIGHT : 0), pressed = Key_DS_Y;
        h.handleKeys(cur, pressed, nullptr);
        EXPECT_EQ(h.m_state, c.state);
        EXPECT_EQ((bool)h.m_throwingDagger, c.thrown);
        const std::vector<int>& s = w.PendingSounds();
        const bool whoosh = std::any_of(s.begin(), s.end(), [](int id) { return id >= 144 && id <= 146; });
        EXPECT_EQ(whoosh, c.thrown && c.state == Z::IDLE);
        if (!c.thrown) {
            EXPECT_EQ(h.GetCurrentAnim(), c.anim);
            continue;
        }
        static const int standing[4] = {215, 329, 330, 331}, running[4] = {216, 332, 333, 334};
        static const int release[4] = {1, 5, 5, 2};
        const int* anims = c.state == Z::RUN ? running : standing;
        const int r = (int)(std::find(anims, anims + 4, h.GetCurrentAnim()) - anims);
        ASSERT_LT(r, 4) << h.GetCurrentAnim();
        EXPECT_EQ(h.m_throwDaggerFrame, release[r]);
    }
}

// Y with a bomb selected arms it by the gait: standing it is put down, walking
// it is raised with the walk going on, running with the run's raise.
TEST(HeroBombs, YArmsTheSelectedBombByTheGait)
{
    const struct {
        const char* name;
        Z::_enum state;
        int anim;
        int keys;
        int weapon;
        Z::_enum after;
        int afterAnim;
    } cases[] = {
        {"standing", Z::IDLE, ZabrinAnim::IDLE_WAIT, 0, CActorHero::WEAPON_BOMB, Z::BOMB_DROPPED,
         ZabrinAnim::IDLE_TO_PUTDOWN},
        {"walking", Z::WALK, ZabrinAnim::WALK, Key_RIGHT | Key_DS_R, CActorHero::WEAPON_BOMB, Z::BOMB_ARMED,
         ZabrinAnim::WALK},
        {"walking, a smoke bomb", Z::WALK, ZabrinAnim::WALK, Key_RIGHT | Key_DS_R, CActorHero::WEAPON_SMOKE_BOMB,
         Z::BOMB_ARMED, ZabrinAnim::WALK},
        {"running", Z::RUN, ZabrinAnim::RUN, Key_RIGHT, CActorHero::WEAPON_BOMB, Z::BOMB_ARMED,
         ZabrinAnim::RUN_TO_BOMB_UP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        ASSERT_TRUE(MakePools(w.level()));
        PlaceHero(w, 1024);
        CActorHero& h = *w.hero;
        h.m_weaponNumUses[c.weapon] = 2;
        h.ActivateWeapon(c.weapon, true, CActorHero::WEAPON_NONE);
        h.m_state = c.state;
        h.SetAnim(c.anim, CActor::ANIM_MODE);
        int cur = Key_DS_Y | c.keys, pressed = Key_DS_Y;
        h.handleKeys(cur, pressed, nullptr);
        EXPECT_EQ(h.m_state, c.after);
        EXPECT_EQ(h.GetCurrentAnim(), c.afterAnim);
        EXPECT_EQ(h.GetWeaponNumUses(c.weapon), 1);
        ASSERT_NE(h.m_attachedObject, nullptr);
        EXPECT_EQ(h.m_attachedObject, h.m_targetActor);
    }
}
