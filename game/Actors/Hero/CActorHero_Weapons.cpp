// CActorHero: the weapon bookkeeping -- the selected weapon and its use counts,
// the crossbow's target among the NPCs in view, a bomb or smoke bomb taken from
// the level's pools into the hand, the NPC a bomb is thrown at, and letting go of
// a held object (torch, box, bomb), thrown or set down.
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

namespace {

// NPC kinds the crossbow aims at first: guard, archer, shield guard, grenadier.
const int CROSSBOW_TARGET_KINDS = 0x14A;
// NPC kinds a bomb is thrown at: guard, archer, axe heavy, charger, shield guard,
// grenadier, sword master.
const int BOMB_TARGET_KINDS = 1402;
// Level-object kinds that are set down rather than dropped.
const int KINDS_PUT_DOWN = LevelObject::KIND_BOMB | LevelObject::KIND_SMOKE_BOMB;
// The tutorial prompt of the smoke bomb.
const int TUTORIAL_SMOKE_BOMB = 8192;
// The aiming point's rest: the centre of the 480 x 320 screen.
const int AIM_CENTRE_X = 240, AIM_CENTRE_Y = 160;
// The hand's placeholder.
const int PH_HAND = 1;
// The bomb search's starting best: nothing beyond about 707 cm is taken.
const long long PERIMETER_BEST_START = 500000;
const int QUARTER_TURN = 1024;

LevelObject* PoolHead(Level* level, int index)
{
    CActor* a = level->GetActor(ACTOR_TYPE_LEVEL_OBJECT, index);
    return a && a->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT ? static_cast<LevelObject*>(a) : nullptr;
}

// A pool whose first object is out (in flight, burning, exploding or smoking).
bool PoolBusy(Level* level, int count, int index)
{
    if (count <= 0)
        return false;
    LevelObject* o = PoolHead(level, index);
    return o && o->IsActive();
}

} // namespace

void CActorHero::ActivateWeapon(int weapon, bool enabled, int switchToWeapon)
{
    Level* level = GetLevel();
    if (level) {
        level->m_useTarget = 0;
        level->m_targetShoot = 0;
    }
    if (cGame* game = cGame::getGame())
        game->m_refreshInterface = 1;

    if (enabled) {
        if (weapon == WEAPON_CROSSBOW && level) {
            level->m_targetDX = AIM_CENTRE_X;
            level->m_targetDY = AIM_CENTRE_Y;
        }
        m_selectedWeapon = (u8)weapon;
        if (weapon != WEAPON_NONE)
            m_lastSelectedWeapon = (u8)weapon;
        if (weapon == WEAPON_SMOKE_BOMB && level)
            level->StartTutorial(TUTORIAL_SMOKE_BOMB);
        return;
    }
    if (switchToWeapon == WEAPON_NONE) {
        if (m_selectedWeapon != WEAPON_NONE)
            m_lastSelectedWeapon = m_selectedWeapon;
        m_selectedWeapon = WEAPON_NONE;
    } else {
        m_lastSelectedWeapon = (u8)switchToWeapon;
        m_selectedWeapon = (u8)switchToWeapon;
    }
}

void CActorHero::InitWeaponUses()
{
    for (int& uses : m_weaponNumUses)
        uses = 0;
}

void CActorHero::AddWeaponUses(int weapon, int uses)
{
    if (weapon < 0 || weapon >= NUM_WEAPONS)
        return;
    int& count = m_weaponNumUses[weapon];
    // The sword's -1 never runs out; nothing is taken below 0.
    if (weapon == WEAPON_SWORD && count < 0)
        return;
    const long long sum = (long long)count + uses;
    count = sum < 0 ? 0 : sum > 0x7FFFFFFF ? 0x7FFFFFFF : (int)sum;
}

bool CActorHero::CanUseCrossbow()
{
    return m_state == ZabrinState::IDLE;
}

void CActorHero::SetCrossbowTarget(bool pickCenter, bool pickLeft, bool pickRight)
{
    Level* level = GetLevel();
    if (!level)
        return;
    CActor* const old = level->m_pickedActor;
    CActor** const list = level->actors[ACTOR_TYPE_HUMAN];
    const int count = list ? level->nb_of_actors[ACTOR_TYPE_HUMAN] : 0;

    // The centre target: the hostile NPC in view nearest the heading; the later
    // of two at the same angle wins.
    CActorHuman* centre = nullptr;
    int centreAbs = 4096, centreAngle = 0;
    for (int i = 0; i < count; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(list[i]);
        if (!npc || !npc->IsActive())
            continue;
        if (!npc->CheckInRange(this) || !npc->m_bCanBeShot || !npc->IsOneOfTypes(CROSSBOW_TARGET_KINDS))
            continue;
        if (Abs(npc->m_AngleToHero) <= centreAbs) {
            centreAbs = Abs(npc->m_AngleToHero);
            centreAngle = npc->m_AngleToHero;
            centre = npc;
        }
    }
    if (!centre) {
        level->m_pickedActor = nullptr;
        return;
    }
    if (pickCenter || !old) {
        level->m_pickedActor = centre;
        return;
    }

    // Cycling, measured from the centre target's angle: any NPC in view but the
    // current target. L on the centre's larger side, R below it.
    CActorHuman *l1 = nullptr, *l2 = nullptr, *r1 = nullptr, *r2 = nullptr;
    int l1a = 0, l2a = 0, r1a = 0, r2a = 0;
    for (int i = 0; i < count; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(list[i]);
        if (!npc || !npc->IsActive() || !npc->m_bCanBeShot || npc == old)
            continue;
        const int a = npc->m_AngleToHero;
        if (a >= centreAngle && a <= QUARTER_TURN) {
            if (!l1 || a <= l1a) {
                l1 = npc;
                l1a = a;
            }
            if (!l2 || a >= l2a) {
                l2 = npc;
                l2a = a;
            }
        } else if (a >= -QUARTER_TURN && a < centreAngle) {
            if (!r1 || a <= r1a) {
                r1 = npc;
                r1a = a;
            }
            if (!r2 || a >= r2a) {
                r2 = npc;
                r2a = a;
            }
        }
    }
    if (pickLeft) {
        if (l1 || r1)
            level->m_pickedActor = l1 ? l1 : r1;
    } else if (pickRight) {
        if (r2 || l2)
            level->m_pickedActor = r2 ? r2 : l2;
    }
}

BOOL CActorHero::ArmBomb(int anim, ZabrinState::_enum state, BOOL, int bombType)
{
    const int weapon = bombType == 0 ? WEAPON_BOMB : WEAPON_SMOKE_BOMB;
    if (m_weaponNumUses[weapon] < 1)
        return FALSE;
    Level* level = GetLevel();
    if (!level)
        return FALSE;
    if (PoolBusy(level, level->m_bombs_num, level->m_bomb_index_0) ||
        PoolBusy(level, level->m_smoking_bombs_num, level->m_smoking_bomb_index_0) ||
        PoolBusy(level, level->m_explosion_num, level->m_explosion_index_0) ||
        PoolBusy(level, level->m_smoke_num, level->m_smoke_index_0))
        return FALSE;
    // A mission without the pool has nothing to put in the hand.
    const int poolCount = bombType == 0 ? level->m_bombs_num : level->m_smoking_bombs_num;
    LevelObject* bomb =
        poolCount > 0 ? PoolHead(level, bombType == 0 ? level->m_bomb_index_0 : level->m_smoking_bomb_index_0) : nullptr;
    if (!bomb)
        return FALSE;

    SetState(state);
    SetAnim(anim, ANIM_MODE);
    m_pActorInPerimeter = nullptr;
    m_vSpd.x = m_vSpd.y = 0;

    bomb->m_displayMesh = 1;
    bomb->addActorFlag(ACTOR_FLAG_ACTIVE);
    bomb->m_parent = this;
    m_targetActor = m_attachedObject = bomb;
    m_attachedObjectPH = PH_HAND;
    m_weaponNumUses[weapon] -= 1;
    return TRUE;
}

CActorHuman* CActorHero::FindActorInPerimeter(int minDistance, int maxDistance, int& angleDiff, int maxZDist)
{
    Level* level = GetLevel();
    if (!level || !level->actors[ACTOR_TYPE_HUMAN])
        return nullptr;
    const long long min2 = (long long)minDistance * minDistance, max2 = (long long)maxDistance * maxDistance;
    CActorHuman* best = nullptr;
    long long bestD2 = PERIMETER_BEST_START;
    int bestAngle = 0;
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
        if (!npc || !npc->IsActive() || npc->getActorFlag(ACTOR_FLAG_DESTROYED) ||
            !npc->IsOneOfTypes(BOMB_TARGET_KINDS))
            continue;
        const int vx = npc->position.x - position.x, vy = npc->position.y - position.y;
        const int vz = npc->position.z - position.z;
        if (Abs(vz) > maxZDist || Abs(vx) > maxDistance || Abs(vy) > maxDistance)
            continue;
        const long long d2 = (long long)vx * vx + (long long)vy * vy;
        if (d2 < min2 || d2 > max2)
            continue;
        const int angle = AngleDiff(vx, vy, dir);
        if (Abs(angle) > QUARTER_TURN || d2 >= bestD2)
            continue;
        best = npc;
        bestD2 = d2;
        bestAngle = angle;
    }
    if (best)
        angleDiff = bestAngle;
    return best;
}

void CActorHero::ThrowObject(int impulseX, int impulseY, int impulseZ, bool dropped)
{
    if (!m_targetActor)
        return;
    if (m_targetActor->GetActorType() != ACTOR_TYPE_LEVEL_OBJECT) {
        // Only level objects are held; anything else is let go without a flight.
        m_targetActor = nullptr;
        m_attachedObject = nullptr;
        return;
    }
    LevelObject* o = static_cast<LevelObject*>(m_targetActor);
    G3DXVECTOR3 impulse(impulseX, impulseY, impulseZ);
    G3DXVec3RotateZ(&o->m_vSpd, &impulse, m_dir);
    o->m_vSpd.z = impulseZ;
    o->addActorFlag(ACTOR_FLAG_ACTIVE);
    o->dir = m_dir;
    if (!dropped)
        o->m_state = LevelObjectState::THROWN;
    else
        o->m_state = (o->m_actorType & KINDS_PUT_DOWN) ? LevelObjectState::PUT_DOWN : LevelObjectState::DROPPED;

    Vector3d hold(m_attachedObjectPhX, m_attachedObjectPhY, m_attachedObjectPhZ);
    hold.RotateZ(m_dir);
    o->SetPosition(position.x + hold.x, position.y + hold.y, position.z + hold.z);
    m_targetActor = nullptr;
    m_attachedObject = nullptr;
}

bool CActorHero::ToggleWeaponKeys(int keyPressed)
{
    static const struct { u32 key; int weapon; } toggles[] = {
        {KEY_TOGGLE_DAGGERS, WEAPON_DAGGERS}, {KEY_TOGGLE_BOMB, WEAPON_BOMB}, {KEY_TOGGLE_SMOKE_BOMB, WEAPON_SMOKE_BOMB}};
    bool any = false;
    for (const auto& t : toggles)
        if (keyPressed & (int)t.key) {
            ActivateWeapon(t.weapon, m_selectedWeapon != t.weapon, WEAPON_NONE);
            any = true;
        }
    return any;
}
