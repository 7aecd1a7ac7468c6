// CMobilePlatform: legs between waypoints, the moving box, crushing and carrying
// the hero, the level-specific sounds and the checkpoint record.
#include "Actors/Entities/CMobilePlatform.h"

#include <cstdint>

#include "Actors/ActorLevel.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "CGameResource.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"
#include "RigidWorld/RigidWorld.h"
#include "SceneObject.h"
#include "Sound/SoundManager.h"
#include "Storage/StoragePack.h"

namespace {

// Indices into a waypoint's pProps. Prop reads a missing or absent property as 0.
enum { PROP_ID = 0, PROP_WAIT = 1, PROP_SPEED = 2 };
enum { WP_FLAG_KILLER_COLLISION = 0x10 };
// A hero standing on the ground is put back on it from 0.64 m above.
enum { GROUND_PROBE = 41943 };

int Prop(const WAYPOINT* w, int i) { return w->pProps && i < w->nProps ? w->pProps[i] : 0; }

G3DXVECTOR3 WaypointPos(const WAYPOINT* w) { return G3DXVECTOR3(FXFromCm(w->x), FXFromCm(w->y), FXFromCm(w->z)); }

// A level's moving pieces that sound when they start: level, mission, waypoint
// ids and the frames before the sound.
struct SoundHack {
    // The ids are waypoint ids, not indices; an entry matches when the current level and mission
    // are equal to its own.
    int level, mission, ids[3], frames;
    bool stone;
};
// SetCurrentWayPoint checks these entries: a stone entry arms m_StoneHackCounter and the others
// arm m_SpikeHackCounter, each with the entry's frame count.
const SoundHack SOUND_HACKS[] = {
    {4, 1, {94, 96, 98}, 10, false},
    {8, 3, {29, 36, -1}, 30, true},
    {6, 2, {82, 84, 86}, 35, false},
};

void Write(StoragePack* pack, const G3DXVECTOR3& v)
{
    pack->WriteS32(v.x);
    pack->WriteS32(v.y);
    pack->WriteS32(v.z);
}

// Each coordinate is read in its own statement because the evaluation order of arguments in a call
// is unspecified; this fixes the x, y, z order.
G3DXVECTOR3 ReadVector(StoragePack* pack)
{
    const int x = pack->ReadS32();
    const int y = pack->ReadS32();
    return G3DXVECTOR3(x, y, pack->ReadS32());
}

// The test is inclusive on every side, so boxes that only share a face count as touching, unlike
// the strict x/y test in CrushHero.
bool Touches(const AABOX& a, const AABOX& b)
{
    return a.maxX >= b.minX && a.minX <= b.maxX && a.maxY >= b.minY && a.minY <= b.maxY && a.maxZ >= b.minZ &&
           a.minZ <= b.maxZ;
}

} // namespace

CMobilePlatform::CMobilePlatform()
    : m_nId(0), m_pRigidAABOX(nullptr), m_pSceneObject(nullptr), m_nWaitTime(0), m_nNumSteps(0), m_nCrtStep(0),
      m_isKillerPlatform(0), m_isMovingOnXAxis(0), m_isInstantKill(0), m_killerHasCollision(1), m_SpikeHackCounter(0),
      m_StoneHackCounter(0)
{
}

// Returns null when the level, its resource or a valid index is missing, so the -1 from
// NextWaypoint gives null.
WAYPOINT* CMobilePlatform::Waypoint(int index) const
{
    CGameResource* res = pLevel ? pLevel->GetGameResource() : nullptr;
    return res && index >= 0 && index < res->m_nWaypoints ? &res->m_waypoints[index] : nullptr;
}

int CMobilePlatform::NextWaypoint(const WAYPOINT* w) const
{
    // Only the first link is followed, so a path is a chain. A link to a missing waypoint counts
    // as none.
    const int next = w && w->pLinks && w->nLinks > 0 ? w->pLinks[0] : -1;
    return Waypoint(next) ? next : -1;
}

int CMobilePlatform::Init(int id, int wp_id, signed char isKiller, signed char isMovingOnXAxis,
                          signed char intantKill)
{
    m_nId = id;
    if (SetCurrentWayPoint(wp_id) < 0)
        return ERR_WAYPOINT;
    m_vPos = m_vP1;
    position.Init(FXToCm(m_vPos.x), FXToCm(m_vPos.y), FXToCm(m_vPos.z));
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    // The rigid box is looked up at the starting position. Its min and max offsets from that
    // position are stored so that MoveBox can carry the box along.
    m_pRigidAABOX = world ? world->GetAABox(m_vPos) : nullptr;
    if (!m_pRigidAABOX)
        return ERR_NO_BOX;
    const AABOX& bb = m_pRigidAABOX->bb;
    m_vRigidAABOXOffsetMin = G3DXVECTOR3(bb.minX, bb.minY, bb.minZ) - m_vPos;
    m_vRigidAABOXOffsetMax = G3DXVECTOR3(bb.maxX, bb.maxY, bb.maxZ) - m_vPos;
    m_isKillerPlatform = isKiller ? 1 : 0;
    m_isMovingOnXAxis = isMovingOnXAxis ? 1 : 0;
    m_isInstantKill = intantKill ? 1 : 0;
    // A killer platform's box is switched on or off according to the first waypoint's 0x10 flag,
    // which SetCurrentWayPoint has just read.
    if (m_isKillerPlatform)
        world->EnableAABox(m_pRigidAABOX, (signed char)m_killerHasCollision);
    return 0;
}

int CMobilePlatform::SetCurrentWayPoint(int wp_id)
{
    WAYPOINT* w = Waypoint(wp_id);
    if (!w)
        return ERR_WAYPOINT;
    // This is the current leg's start waypoint: Update follows its first link when the leg ends,
    // and the checkpoint saves it.
    m_initialWaypointID = wp_id;
    // Without a game, level and mission are -1, so they match no entry in the table.
    const int level = g_pGame ? g_pGame->GetCurrentLevel() : -1;
    const int mission = g_pGame ? g_pGame->GetCurrentMission() : -1;
    for (const SoundHack& h : SOUND_HACKS)
        if (h.level == level && h.mission == mission)
            for (int hid : h.ids)
                if (hid == w->id)
                    (h.stone ? m_StoneHackCounter : m_SpikeHackCounter) = (u8)h.frames;

    WAYPOINT* next = Waypoint(NextWaypoint(w));
    // The wait property is scaled by 20/16: a value of 32 gives 40 Update calls of waiting before
    // the leg.
    m_nWaitTime = Prop(w, PROP_WAIT) * 20 / 16;
    m_vP1 = WaypointPos(w);
    // With no next waypoint the delta is zero, so the leg stands still.
    m_vDelta = next ? WaypointPos(next) - m_vP1 : G3DXVECTOR3();
    const GFIXED length = G3DXVec3Length(&m_vDelta);
    // With no speed property the speed equals the leg's length, so the leg takes a single step.
    const GFIXED speed = Prop(w, PROP_SPEED) ? FXFromCm(Prop(w, PROP_SPEED)) : length;
    // A standing leg (no length, no speed) takes one step instead of dividing by 0.
    const int steps = speed ? (speed / 2 + length) / speed : 1;
    m_nNumSteps = steps < 1 ? 1 : steps;
    m_nCrtStep = 0;
    m_killerHasCollision = (w->flags & WP_FLAG_KILLER_COLLISION) ? 1 : 0;
    return 0;
}

int CMobilePlatform::SetSceneObject(int scene_obj_id)
{
    // A negative id means the platform has no visible object; that counts as success.
    if (scene_obj_id < 0)
        return 0;
    SceneObject* obj = g_pMovingEntityLevel ? g_pMovingEntityLevel->GetInstance(scene_obj_id) : nullptr;
    if (!obj)
        return -1;
    m_pSceneObject = obj;
    // The object's matrix translation, shifted right by 4, is compared with position. The
    // difference is kept so Update can place the object at position plus this offset.
    m_vSceneObjectOffset.Init((obj->tm.m03 >> 4) - position.x, (obj->tm.m13 >> 4) - position.y,
                              (obj->tm.m23 >> 4) - position.z);
    return 0;
}

int CMobilePlatform::HeroDistance() const
{
    const CActorDummy* hero = g_pMovingEntityLevel ? g_pMovingEntityLevel->GetHero() : nullptr;
    if (!hero)
        return -1;
    // Squares in 64 bits: a hero 656 m away already passes 32 bits.
    const int64_t dx = (int64_t)hero->position.x - position.x, dy = (int64_t)hero->position.y - position.y,
                  dz = (int64_t)hero->position.z - position.z;
    return FSqrtI64(dx * dx + dy * dy + dz * dz);
}

void CMobilePlatform::UpdateSounds()
{
    SoundManager* sm = g_pGame ? g_pGame->pSoundManager : nullptr;
    const int dist = HeroDistance();
    // The spike counter drops once per Update from its armed value. The sound plays on the call
    // where it reaches 0, and only if the hero exists and is closer than HERO_HEAR_DISTANCE.
    if (m_SpikeHackCounter && --m_SpikeHackCounter == 0 && sm && dist >= 0 && dist < HERO_HEAR_DISTANCE)
        sm->playSound1D(SND_SPIKES, dist);
    // At 2 the running stone sound is stopped. At 1 the counter holds, without dropping, until
    // that sound has finished. Then it reaches 0 and plays the sound again, with no distance
    // limit. The early return leaves only this method.
    if (m_StoneHackCounter) {
        if (m_StoneHackCounter == 2 && sm)
            sm->stopSound(SND_STONE, 0);
        if (m_StoneHackCounter == 1 && sm && sm->isPlaying(SND_STONE))
            return;
        if (--m_StoneHackCounter == 0 && sm && dist >= 0)
            sm->playSound1D(SND_STONE, dist);
    }
}

int CMobilePlatform::Update()
{
    UpdateSounds();
    // While waiting, the platform neither moves nor carries the hero, but the sound counters still
    // tick.
    if (m_nWaitTime > 0) {
        --m_nWaitTime;
        return 0;
    }
    // The leg is finished: start the next leg from the current leg's first link and run that
    // waypoint's script, if it has one.
    if (m_nCrtStep >= m_nNumSteps) {
        // The end of the line: a waypoint without a link keeps the platform there.
        const int next = NextWaypoint(Waypoint(m_initialWaypointID));
        if (next < 0)
            return 0;
        SetCurrentWayPoint(next);
        const WAYPOINT* w = Waypoint(next);
        if (w->script >= 0 && g_pMovingEntityLevel)
            g_pMovingEntityLevel->RunScript(w->script, 0, 0);
    }
    // t is the fraction of the leg in 16.16: step 1 of 4 gives 16384, which is a quarter of the
    // delta. t never reaches 65536, but the next leg's step 0 starts exactly at P1 + delta.
    const int t = m_nCrtStep * 65536 / m_nNumSteps;
    ++m_nCrtStep;
    m_vPos = m_vP1 + m_vDelta * t;
    position.Init(FXToCm(m_vPos.x), FXToCm(m_vPos.y), FXToCm(m_vPos.z));
    // The box is moved before the hero checks, so crushing and carrying test the new bounds.
    MoveBox();
    if (m_pSceneObject)
        m_pSceneObject->setTranslation(position + m_vSceneObjectOffset);
    if (m_isKillerPlatform)
        CrushHero();
    else
        CarryHero();
    return 0;
}

void CMobilePlatform::MoveBox()
{
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (!world || !m_pRigidAABOX)
        return;
    // The box's off state is read first and put back after the bounds change, so moving a disabled
    // box leaves it disabled.
    const bool wasOff = world->IsAABoxDisabled(m_pRigidAABOX);
    AABOX& bb = m_pRigidAABOX->bb;
    bb.minX = m_vPos.x + m_vRigidAABOXOffsetMin.x;
    bb.minY = m_vPos.y + m_vRigidAABOXOffsetMin.y;
    bb.minZ = m_vPos.z + m_vRigidAABOXOffsetMin.z;
    bb.maxX = m_vPos.x + m_vRigidAABOXOffsetMax.x;
    bb.maxY = m_vPos.y + m_vRigidAABOXOffsetMax.y;
    bb.maxZ = m_vPos.z + m_vRigidAABOXOffsetMax.z;
    if (wasOff)
        world->EnableAABox(m_pRigidAABOX, 0);
    world->DynamicAABOXChangedPos(m_pRigidAABOX);
}

void CMobilePlatform::CrushHero()
{
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    IMovingEntityLevel* ml = g_pMovingEntityLevel;
    if (!world || !m_pRigidAABOX)
        return;
    // The box is switched on for the test and, unless the waypoint flag keeps collision, switched
    // off again at the end. A hero can then pass through a non-colliding killer platform and still
    // be crushed.
    world->EnableAABox(m_pRigidAABOX, 1);
    if (ml && ml->GetHero()) {
        const AABOX& b = m_pRigidAABOX->bb;
        AABOX h;
        ml->GetHeroCollisionBox(h);
        // The z overlap test is inclusive, while the x and y tests below are strict, so only
        // touching sideways does not count.
        if (h.maxZ >= b.minZ && h.minZ <= b.maxZ) {
            const bool overX = h.maxX > b.minX && h.minX < b.maxX;
            const bool overY = h.maxY > b.minY && h.minY < b.maxY;
            int contact = 0, push = 0;
            if (overX && overY) {
                contact = 1;
                if (m_isMovingOnXAxis) {
                    // Contact 2 means the hero lies wholly inside the box across the axis of
                    // motion (y for an x-mover), and it kills. Contact 1 is a partial overlap,
                    // which hurts and pushes unless the platform kills instantly.
                    if (h.maxY <= b.maxY && h.minY >= b.minY)
                        contact = 2;
                    // The push heading is 2048 when the hero sticks out past max y, otherwise 0;
                    // for y-movers it is 1024 past max x, otherwise 3072.
                    push = h.maxY > b.maxY ? 2048 : 0;
                } else {
                    if (h.maxX <= b.maxX && h.minX >= b.minX)
                        contact = 2;
                    push = h.maxX > b.maxX ? 1024 : 3072;
                }
            }
            if (contact == 2 || (contact == 1 && m_isInstantKill)) {
                ml->HurtZabrin(CRUSH_KILL, DAMAGE_CRUSH);
            } else if (contact == 1) {
                ml->HurtZabrin(CRUSH_HURT, DAMAGE_CRUSH);
                ml->SetTouchedByKillerPlatform(push);
            }
        }
    }
    if (!m_killerHasCollision)
        world->EnableAABox(m_pRigidAABOX, 0);
}

void CMobilePlatform::CarryHero()
{
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    IMovingEntityLevel* ml = g_pMovingEntityLevel;
    if (!world || !m_pRigidAABOX || !ml || !ml->GetHero() || ml->GetHeroState() != ZABRIN_STATE_FALL)
        return;
    G3DXVECTOR3* heroPos = ml->GetHeroVPos();
    if (!heroPos)
        return;
    const bool wasOff = world->IsAABoxDisabled(m_pRigidAABOX);
    // The box is switched on for the touch test and switched off again afterwards only if it was
    // off before.
    world->EnableAABox(m_pRigidAABOX, 1);
    AABOX h;
    ml->GetHeroCollisionBox(h);
    // A touching hero moves by one step of the leg, the same delta / steps fraction that Update
    // adds to the platform; a hero on the ground is then snapped to the ground found above him.
    if (Touches(h, m_pRigidAABOX->bb)) {
        *heroPos += m_vDelta * (65536 / m_nNumSteps);
        if (ml->IsHeroOnGround())
            heroPos->z = ml->GetHeroGroundZ(heroPos->x, heroPos->y, heroPos->z + GROUND_PROBE);
    }
    if (wasOff)
        world->EnableAABox(m_pRigidAABOX, 0);
}

int CMobilePlatform::SavePlatform(StoragePack* pack)
{
    // Record order: scene object id (-1 for none), waypoint, wait, steps, step, P1, delta,
    // position and offset. LoadPlatform reads the same order.
    pack->WriteS32(m_pSceneObject ? m_pSceneObject->getObjectId() : -1);
    pack->WriteS32(m_initialWaypointID);
    pack->WriteS32(m_nWaitTime);
    pack->WriteS32(m_nNumSteps);
    pack->WriteS32(m_nCrtStep);
    Write(pack, m_vP1);
    Write(pack, m_vDelta);
    Write(pack, m_vPos);
    pack->WriteS32(m_vSceneObjectOffset.x);
    pack->WriteS32(m_vSceneObjectOffset.y);
    pack->WriteS32(m_vSceneObjectOffset.z);
    return 0;
}

int CMobilePlatform::LoadPlatform(StoragePack* pack)
{
    const int sceneId = pack->ReadS32();
    const int wp = pack->ReadS32();
    const int wait = pack->ReadS32();
    const int steps = pack->ReadS32();
    const int crt = pack->ReadS32();
    const G3DXVECTOR3 p1 = ReadVector(pack);
    const G3DXVECTOR3 delta = ReadVector(pack);
    const G3DXVECTOR3 pos = ReadVector(pack);
    const G3DXVECTOR3 offset = ReadVector(pack);
    SceneObject* obj = sceneId >= 0 && g_pMovingEntityLevel ? g_pMovingEntityLevel->GetInstance(sceneId) : nullptr;
    // The whole record is checked before any field changes, so a bad record leaves the platform as
    // it was. crt may equal steps, which means the leg had finished.
    if (!Waypoint(wp) || (sceneId >= 0 && !obj) || steps < 1 || crt < 0 || crt > steps)
        return ERR_RECORD;
    if (obj)
        m_pSceneObject = obj;
    // This re-arms the sound counters and the collision flag and recomputes the leg; the saved
    // wait, steps and vectors then override what it computed.
    SetCurrentWayPoint(wp);
    m_nWaitTime = wait;
    m_nNumSteps = steps;
    m_nCrtStep = crt;
    m_vP1 = p1;
    m_vDelta = delta;
    m_vPos = pos;
    m_vSceneObjectOffset.Init(offset.x, offset.y, offset.z);
    // Only the box is placed at the restored position; the hero is neither crushed nor carried
    // until the next Update.
    MoveBox();
    return 0;
}
