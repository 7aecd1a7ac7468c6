// CActorHuman: ranged attacks from the level's pools of flying objects: the
// archers' crossbow, thrown stones and daggers, the grenadier's bomb and the
// sniper character's daggers. The commands set the state; the state machine lets
// the object go at its animation frame (CActorHuman_StatesAction.cpp).
#include "Actors/Animation/AniMgr.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman_StateSteps.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

using HumanUnits::FxFromCm;

namespace {
typedef HumanState S;

enum { A_IDLE = 1, A_THROW = 93, A_CROSSBOW_TAKE_OUT = 160, A_CROSSBOW_PUT_BACK = 162, A_CROSSBOW_SHOOT = 169,
       A_SNIPER_THROW = 330 };
enum { SLEEPY_ICON_FRAMES = 18, WPF_FIRE_ARROWS = 0x4, PH_HAND = 1, PH_OTHER_HAND = 2, SNIPE_AIM_HEIGHT = 140 };
// The grenadier's bomb and explosion: the second of each pool.
enum { GRENADIER_SLOT = 1 };
enum { TRAIL_PLAIN = 0 };
// The ballistic launch: gravity, the speed factor of a second try, the fallback angle.
enum { BALLISTIC_GRAVITY = 12, THROW_SPEED_BOOST = 4, THROW_FALLBACK_ANGLE = 512 };
// Inputs beyond these are refused: within them every product fits 64 bits.
enum { MAX_THROW_SPEED = 4096, MAX_THROW_REACH = 1 << 24 };

LevelObject* PoolObject(Level* level, int index)
{
    CActor* a = level ? level->GetActor(ACTOR_TYPE_LEVEL_OBJECT, index) : nullptr;
    return a && a->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT ? static_cast<LevelObject*>(a) : nullptr;
}

// A dagger from the pool with its trail; false when none was free.
bool ThrowDaggerFrom(CActorHuman& h, Vector3d& target, int placeholder)
{
    CActor* dagger = h.ThrowObjectAt(target, CActorDummy::KIND_DAGGER, placeholder);
    if (!dagger)
        return false;
    if (Level* level = HumanStateSteps::TheLevel())
        level->AddTrailTo(dagger, h.dir, TRAIL_PLAIN);
    return true;
}
// The elevation of (x, y), -2047..2048 so that a downward one compares below an
// upward one; 64-bit parts are halved together until they fit an int.
int Elevation(int64_t x, int64_t y)
{
    while (x > INT32_MAX / 2 || x < -(INT32_MAX / 2) || y > INT32_MAX / 2 || y < -(INT32_MAX / 2)) {
        x /= 2;
        y /= 2;
    }
    const int a = Atan2i((int)x, (int)y) & 4095;
    return a > 2048 ? a - 4096 : a;
}

// D = v^2 + g (-2 dz - g dist^2 / v^2), or -1 (out of reach) when v^2 is 0.
int64_t ThrowDiscriminant(int64_t v2, int64_t dist, int64_t dz)
{
    if (v2 <= 0)
        return -1;
    return v2 + BALLISTIC_GRAVITY * (-2 * dz - BALLISTIC_GRAVITY * dist * dist / v2);
}
} // namespace

// ---- the crossbow ----

void CActorHuman::ActionTakeOutCrossbow()
{
    if (getActorFlag(ACTOR_FLAG_SLEEPY))
        SetIcon(ICON_OBJECT_SUSPICIOUS, SLEEPY_ICON_FRAMES);
    SetAnim(A_CROSSBOW_TAKE_OUT, ANIM_LOOP);
    SetState(S::CROSSBOW_IDLE_TAKE_OUT);
}

void CActorHuman::ActionPutBackCrossbow()
{
    if (IsBusy())
        return;
    SetAnim(A_CROSSBOW_PUT_BACK, ANIM_LOOP);
    SetState(S::CROSSBOW_IDLE_PUT_BACK);
}

void CActorHuman::StartShot(CActor* target_actor, const Vector3d& target_pos, int anim, HumanState::_enum state)
{
    if (IsBusy())
        return;
    m_throw_executed = 0;
    m_target_actor = target_actor;
    m_target_pos = target_pos;
    RotateTowards(target_pos.x, target_pos.y);
    SetAnim(anim, ANIM_LOOP);
    SetState(state);
}

void CActorHuman::ActionShootCrossbow(CActor* target_actor, Vector3d target_pos)
{
    StartShot(target_actor, target_pos, A_CROSSBOW_SHOOT, S::CROSSBOW_IDLE_SHOOT);
}

bool CActorHuman::Archer_CanShootFireArrows()
{
    Level* level = TheLevel();
    CGameResource* res = level ? level->GetGameResource() : nullptr;
    const int w = m_initialWaypointID;
    return res && res->m_waypoints && w >= 0 && w < res->m_nWaypoints && (res->m_waypoints[w].flags & WPF_FIRE_ARROWS);
}

// ---- stones and daggers ----

void CActorHuman::ActionThrowStoneAt(CActor* target_actor, Vector3d target_pos)
{
    StartShot(target_actor, target_pos, A_THROW, S::THROW_STONE_AT);
}

LevelObject* CActorHuman::ThrowStoneAt(Vector3d& targetPosition)
{
    Level* level = TheLevel();
    if (!level)
        return nullptr;
    LevelObject* stone = nullptr;
    for (int i = 0; i < level->m_stones_num && i < POOL_STONES && !stone; ++i) {
        LevelObject* o = PoolObject(level, level->m_stone_index_0 + i);
        if (o && !o->IsActive())
            stone = o;
    }
    if (!stone)
        return nullptr;

    // From the hand: its placeholder is in the model's frame, turned by the heading.
    Vector3d hand(0, 0, 0);
    if (m_pAnimation)
        m_pAnimation->BuildFrame();
    PlaceholderPosition(PH_HAND, hand);
    hand.RotateZ(dir);
    stone->position = position + hand;
    stone->m_vPos = G3DXVECTOR3(FxFromCm(stone->position.x), FxFromCm(stone->position.y), FxFromCm(stone->position.z));

    const Vector3d d = targetPosition - stone->position;
    const long long flat2 = (long long)d.x * d.x + (long long)d.y * d.y;
    const int h = FxFromCm(FSqrtI(flat2 > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (unsigned)flat2));
    const int t = (int)(((long long)h << 16) / STONE_IMPULSE_H);
    // Straight below or above the hand there is no flight time: no vertical speed.
    const int vz = t == 0 ? 0 : FXDiv(FxFromCm(d.z), t) + FXMul(t, THROW_GRAVITY);
    const int heading = AngleDiff(d.x, d.y, 0) & 4095;
    // Turned about the vertical: the height speed stays.
    G3DXVECTOR3 speed(0, -STONE_IMPULSE_H, vz);
    G3DXVec3RotateZ(&speed, &speed, heading);
    stone->m_vSpd = speed;
    stone->m_vAcc = G3DXVECTOR3(0, 0, -LevelObject::GRAVITY);
    stone->dir = heading;
    stone->m_state = THROWN;
    stone->m_displayMesh = level->getRand(0, 1000) > 499 ? 1 : 0;
    stone->addActorFlag(ACTOR_FLAG_ACTIVE);
    stone->m_parent = this;
    return stone;
}

bool CActorHuman::NPCThrowDagger()
{
    return ThrowDaggerFrom(*this, m_target_pos, Plays(A_SNIPER_THROW) ? PH_HAND : PH_OTHER_HAND);
}

bool CActorHuman::ComputeThrowSpeedAndAngle(int dist, int dz, int& speedXY, int& speedZ)
{
    if (speedXY > MAX_THROW_SPEED || speedXY < -MAX_THROW_SPEED || dist > MAX_THROW_REACH ||
        dist < -MAX_THROW_REACH || dz > MAX_THROW_REACH || dz < -MAX_THROW_REACH)
        return false;
    int64_t v = speedXY, v2 = v * v;
    int64_t d = ThrowDiscriminant(v2, dist, dz);
    if (d < 0) {
        // A second try at four times the speed.
        v *= THROW_SPEED_BOOST;
        v2 = v * v;
        d = ThrowDiscriminant(v2, dist, dz);
    }
    int angle = THROW_FALLBACK_ANGLE;
    if (d >= 0) {
        // The two elevations whose tangents are (v^2 +- s) / (g dist); the lower one.
        const int64_t s = FSqrtI64(d * v2);
        const int64_t gx = (int64_t)BALLISTIC_GRAVITY * dist;
        const int steep = Elevation(gx, v2 + s), flat = Elevation(gx, v2 - s);
        angle = steep < flat ? steep : flat;
    }
    speedZ = (int)(v * Sinus(angle) >> 12);
    speedXY = (int)(v * Cosinus(angle) >> 12);
    return d >= 0;
}

// ---- the grenadier ----

bool CActorHuman::ThrowBomb()
{
    Level* level = TheLevel();
    if (!level || level->m_bombs_num <= GRENADIER_SLOT || level->m_explosion_num <= GRENADIER_SLOT)
        return false;
    LevelObject* bomb = PoolObject(level, level->m_bomb_index_0 + GRENADIER_SLOT);
    LevelObject* explosion = PoolObject(level, level->m_explosion_index_0 + GRENADIER_SLOT);
    if (!bomb || !explosion || bomb->IsActive() || explosion->IsActive())
        return false;
    if (CActorHero* hero = TheHero())
        RotateTowards(hero->position.x, hero->position.y);
    SetState(S::GRENARDIER_THROW_BOMB);
    SetAnim(A_THROW, ANIM_LOOP);
    m_vSpd.x = m_vSpd.y = 0;
    bomb->m_displayMesh = 1;
    bomb->addActorFlag(ACTOR_FLAG_ACTIVE);
    bomb->m_parent = this;
    bomb->position = position;
    m_attachedObject = bomb;
    m_attachedObjectPH = PH_HAND;
    return true;
}

// ---- the sniper character ----

void CActorHuman::Ysel_StartSniping()
{
    if (m_state == S::YSEL_SNIPE_IDLE)
        return;
    SetAnim(A_IDLE, ANIM_LOOP);
    SetState(S::YSEL_SNIPE_IDLE);
    if (Level* level = TheLevel())
        level->m_canTargetMinimapNPC = 1;
}

void CActorHuman::Ysel_ThrowDagger()
{
    Level* level = TheLevel();
    CActor* target = level ? level->m_YselsTarget : nullptr;
    if (!target)
        return;
    Vector3d at = target->position + Vector3d(0, 0, SNIPE_AIM_HEIGHT);
    level->m_targetActor = target;
    ThrowDaggerFrom(*this, at, Plays(A_SNIPER_THROW) ? PH_HAND : PH_OTHER_HAND);
}
