// What actors ask of the level and the short effects they start: weapon trails,
// the preset particle effects and the life-slot size.
#include "Actors/CActor.h"
#include "Actors/Entities/LevelObject.h"
#include "CPlayerProfile.h"
#include "CTrailMesh.h"
#include "Effects/CParticleEngine.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "RigidWorld/RigidWorld.h"

namespace {

enum {
    KIND_FAR_ONLY = 1, // starts only between 10 and 30 m from the camera
    FAR_MIN_SQR = 1000001,
    FAR_MAX_SQR = 8999999,
    KIND_GROWING = 0,   // grows, holds and shrinks with its time
    GROWING_TEXTURE = 22,
    KIND_DUST = 6,
};

// The growing effect's size, spread and lift at `t` frames from either end.
void SetGrowingShape(CParticleEngine* e, int t)
{
    // Size and spread grow linearly with t, so at t = 9 this gives w = h = 110, dvx = dvy = 28 and
    // gz = 9010, just under the held values of 120, 30 and 14000 set in setParticles.
    e->w = e->h = 10 * t + 20;
    e->dvx = e->dvy = 2 * (t + 5);
    e->gz = 1000 * t + 10;
}

// cm to 16.16 metres, truncating toward zero; and back, rounding down.
int CmToGFixed(int cm)
{
    // The product is taken in 64 bits so that large centimetre values do not overflow before the
    // division; for example 150 cm becomes 98304 (1.5 in 16.16), and -1 cm becomes -655.
    return (int)((long long)cm * 65536 / 100);
}

int GFixedToCm(int v)
{
    // The shift floors rather than truncates, so 98304 comes back as 150 while -655 comes back as
    // -1.
    return (int)(((long long)v * 100) >> 16);
}

// Works on long long so that the difference of two int coordinates can be taken, and later
// squared, without overflowing.
long long Abs(long long v)
{
    return v < 0 ? -v : v;
}

} // namespace

int Level::getTerrainHeightGFixed(int x, int y, int z)
{
    // The scratch collision point is a member that callers may read afterwards, so it is cleared
    // first; without a rigid world it is left reporting no hit.
    m_tmp_collision_point.result = 0;
    m_tmp_collision_point.pFace = nullptr;
    m_tmp_collision_point.pRigidAABOX = nullptr;
    if (!pRigidWorld)
        return NO_GROUND_GFIXED;
    // Casts the ray straight down from z to the most negative 32-bit value, so any surface below
    // the start point can be hit; the hit's z is already in 16.16.
    m_tmp_collision_point = pRigidWorld->IntersectsRayZNeg(x, y, z, (int)0x80000000, m_tmp_collision_point);
    return m_tmp_collision_point.result ? m_tmp_collision_point.z : NO_GROUND_GFIXED;
}

int Level::getTerrainHeight(int x, int y, int z)
{
    // Inputs are in cm and the answer comes back in cm, so a miss is returned as
    // GFixedToCm(NO_GROUND_GFIXED), not as NO_GROUND_GFIXED itself.
    return GFixedToCm(getTerrainHeightGFixed(CmToGFixed(x), CmToGFixed(y), CmToGFixed(z)));
}

// Shared search for the three closest-actor queries. It skips ref, prev, null and inactive actors,
// and an actorType of -1 accepts any kind. A candidate must be under max_man_dist on each axis and
// have a squared distance in [minSqr, max_sqr_dist). Each hit tightens both bounds, so only a
// strictly closer actor replaces it. Because the scan runs backwards, a tie keeps the higher
// index. For example, with index 2 at d = 25 and index 0 at d = 9, index 2 is found first and then
// index 0 wins.
CActor* Level::ScanClosest(int type, CActor* ref, CActor* prev, int px, int py, int actorType, int minSqr,
                           int max_man_dist, int max_sqr_dist, int* pnSqrDist)
{
    CActor* found = nullptr;
    for (int i = GetActorsCount(type) - 1; i >= 0; --i) {
        CActor* a = actors[type][i];
        if (!a || a == ref || a == prev || a->IsActive() != 1)
            continue;
        if (actorType != -1 && !(a->m_actorType & actorType))
            continue;
        const long long dx = Abs((long long)a->position.x - px), dy = Abs((long long)a->position.y - py);
        if (dx >= max_man_dist || dy >= max_man_dist)
            continue;
        const long long d = dx * dx + dy * dy;
        if (d >= max_sqr_dist || d < minSqr)
            continue;
        found = a;
        // This tighter per-axis bound never rejects a closer actor: when d' < d, each axis is
        // below sqrt(d), which is at most dx + dy. It only makes the cheap test cut earlier.
        max_man_dist = (int)(dx + dy);
        max_sqr_dist = (int)d;
    }
    if (pnSqrDist)
        *pnSqrDist = max_sqr_dist;
    return found;
}

CActor* Level::GetClosestActiveActor(CActor* ref, int type, int actorType, int max_man_dist, int max_sqr_dist,
                                     int* pnSqrDist)
{
    if (!ref)
        return nullptr;
    // Searches around ref's own position and excludes ref, and a minSqr of 0 lets an actor
    // standing on the same spot count.
    return ScanClosest(type, ref, nullptr, ref->position.x, ref->position.y, actorType, 0, max_man_dist,
                       max_sqr_dist, pnSqrDist);
}

CActor* Level::GetClosestActiveActorToPoint(int pointX, int pointY, int type, int actorType, int max_man_dist,
                                            int max_sqr_dist)
{
    return ScanClosest(type, nullptr, nullptr, pointX, pointY, actorType, 0, max_man_dist, max_sqr_dist, nullptr);
}

CActor* Level::GetNextClosestActiveActor(CActor* ref, CActor* prev, int prev_sqr_dist, int max_man_dist,
                                         int max_sqr_dist, int* pnSqrDist)
{
    if (!ref || !prev)
        return nullptr;
    // Searches the list that prev belongs to, of any kind, and excludes prev. Because only d <
    // prev_sqr_dist is rejected, actors at exactly prev's distance stay eligible.
    return ScanClosest(prev->GetActorType(), ref, prev, ref->position.x, ref->position.y, -1, prev_sqr_dist,
                       max_man_dist, max_sqr_dist, pnSqrDist);
}

CActor* Level::IntersectsRayActors(const G3DXVECTOR3& vOrigin, const G3DXVECTOR3& vEnd, int actorType,
                                   G3DXVECTOR3& vCollision, signed char useExtendedRadius)
{
    if (!pRigidWorld)
        return nullptr;
    // Each actor's box is built in 16.16 from its cm position: the half width depends on the flag,
    // and the height runs from the feet up by ACTOR_RAY_HEIGHT.
    const int half = useExtendedRadius ? ACTOR_RAY_HALF_EXTENDED : ACTOR_RAY_HALF;
    CActor* hit = nullptr;
    // Every actor is tested: the last one hit in list order is the answer.
    for (int i = 0; i < GetActorsCount(actorType); ++i) {
        CActor* a = actors[actorType][i];
        if (!a || a->IsActive() != 1)
            continue;
        const int x = CmToGFixed(a->position.x), y = CmToGFixed(a->position.y), z = CmToGFixed(a->position.z);
        const AABOX box = {x - half, x + half, y - half, y + half, z, z + ACTOR_RAY_HEIGHT};
        G3DXVECTOR3 at;
        if (pRigidWorld->IntersectsRayAABox(vOrigin, vEnd, box, at)) {
            // vCollision is written only on a hit and keeps the caller's value when no actor is
            // hit.
            vCollision = at;
            hit = a;
        }
    }
    return hit;
}

void Level::ResetTarget()
{
    m_useTarget = 0;
    m_targetShoot = 0;
    m_targetDX = 0;
    m_targetDY = 0;
    m_targetActor = nullptr;
    m_pickedActor = nullptr;
}

void Level::prepareCameraChange(int change, CActor* actor)
{
    m_change_camera = change;
    m_camera_actor_follow = actor;
}

void Level::SetObjectTypeFlag(int objType, u32 flag)
{
    // The null check on pInstances is part of the loop condition, so a missing array does nothing;
    // every matching instance is changed.
    for (int i = 0; pInstances && i < nInstances; ++i)
        if (pInstances[i] && pInstances[i]->getObjectType() == objType)
            pInstances[i]->setObjectFlag(flag);
}

void Level::ClearObjectTypeFlag(int objType, u32 flag)
{
    for (int i = 0; pInstances && i < nInstances; ++i)
        if (pInstances[i] && pInstances[i]->getObjectType() == objType)
            pInstances[i]->clearObjectFlag(flag);
}

int Level::GetObjectType(int index)
{
    ObjectsLibrary& lib = m_objectsLibrary;
    // Returns -1 when there is no type table or the index is outside it.
    return lib.m_objTypes && index >= 0 && index < lib.m_objNumber ? lib.m_objTypes[index] : -1;
}

CTrailMesh* Level::AddTrail(int dir, Vector3d pos, unsigned char color)
{
    // Claims the first unused trail and restarts it with one point at pos. Returns nullptr when
    // every trail is in use.
    for (CTrailMesh* trail : m_Trails) {
        if (!trail || trail->m_bIsUsed)
            continue;
        trail->ClearPoints();
        trail->m_bIsUsed = 1;
        trail->m_trailColor = color;
        trail->SetDir(dir);
        trail->AddPoint(pos.x, pos.y, pos.z);
        return trail;
    }
    return nullptr;
}

void Level::AddTrailTo(CActor* thrown, int dir, unsigned char color)
{
    if (thrown && thrown->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT)
        static_cast<LevelObject*>(thrown)->m_trail = AddTrail(dir, thrown->position, color);
}

// Returns the slot index that resetParticles takes, or -1 when the type is out of range, the
// far-only check fails or no engine is free. The pool holds PARTICLE_COPIES engines per type, at
// type * PARTICLE_COPIES + c.
int Level::setParticles(int type, int px, int py, int pz, int ID, int time, int maxTime)
{
    if (type < 0 || type >= PARTICLE_KINDS)
        return -1;
    if (type == KIND_FAR_ONLY) {
        if (!pCamera)
            return -1;
        const long long dx = px - pCamera->posX(), dy = py - pCamera->posY();
        const long long d = dx * dx + dy * dy;
        // Squared planar distance from the camera, compared inclusively against the bounds.
        if (d < FAR_MIN_SQR || d > FAR_MAX_SQR)
            return -1;
    }
    CParticleEngine* engine = nullptr;
    int slot = -1;
    // Pairs the first empty slot with the first inactive copy of this type.
    for (int s = 0; s < NUM_PARTICLE_SLOTS && !engine; ++s) {
        if (pParticles[s])
            continue;
        for (int c = 0; c < PARTICLE_COPIES && !engine; ++c) {
            CParticleEngine* e = pParticleTypes[type * PARTICLE_COPIES + c];
            if (e && !e->isActive()) {
                engine = e;
                slot = s;
            }
        }
    }
    if (!engine)
        return -1;
    if (type == KIND_DUST) {
        engine->setTexture(GetTexture(m_nCrtParticlesDustTextureId));
    } else if (type == KIND_GROWING) {
        engine->setTexture(GetTexture(GROWING_TEXTURE));
        // Grows over the first ten frames, holds in the middle, and shrinks over the last ten as
        // maxTime - time falls. With maxTime = 100, time 5 gives w = 70, time 50 gives 120 and
        // time 95 gives 70 again.
        if (time <= 9)
            SetGrowingShape(engine, time);
        else if (time < maxTime - 10) {
            engine->w = engine->h = 120;
            engine->dvx = engine->dvy = 30;
            engine->gz = 14000;
        } else
            SetGrowingShape(engine, maxTime - time);
    }
    CMatrix44 at;
    at.LoadIdentity().Translate(px, py, pz);
    engine->reset(at);
    engine->setActive(true);
    // The owner ID lets resetParticlesByID free all of one actor's effects at once.
    engine->m_ParentID = ID;
    engine->updateParticles();
    // The slot holds the engine until RenderPresetEmitters sees updateParticles report it
    // finished, or until one of the reset methods clears it.
    pParticles[slot] = engine;
    return slot;
}

void Level::resetParticlesByID(int ID)
{
    // -1 is the owner ID that freed engines carry, so it is never matched.
    if (ID == -1)
        return;
    for (CParticleEngine*& slot : pParticles) {
        if (slot && slot->m_ParentID == ID) {
            slot->setActive(false);
            slot->m_ParentID = -1;
            slot = nullptr;
        }
    }
}

void Level::resetParticles(int& index)
{
    if (index >= 0 && index < NUM_PARTICLE_SLOTS && pParticles[index]) {
        pParticles[index]->setActive(false);
        pParticles[index]->m_ParentID = -1;
        pParticles[index] = nullptr;
    }
    // The caller's handle is set to -1 in every case, even when it was already invalid, so it
    // cannot free a slot later reused by another effect.
    index = -1;
}

int GetLifeSlotHP()
{
    static const int HP_BY_DIFFICULTY[3] = {60, 40, 20};
    cGame* game = cGame::getGame();
    const int d = game && game->m_pPlayerProfile ? game->m_pPlayerProfile->m_nDifficulty : 0;
    // Difficulty 1 gives 40, any value of 3 or more gives 20, and having no game or profile gives
    // 60.
    return HP_BY_DIFFICULTY[d < 3 ? d : 2];
}

void Level::FairyDust_Render(Vector3d pos, int transparency)
{
    enum { RENDER_FLAGS = 0x2000000, RED_ORB_SCALE = 192 };
    struct Part {
        StaticSceneObject* obj;
        int rotZ;
    } const parts[] = {
        {m_FairyDustBottomPart, 0}, {m_FairyDustRedCenter, 0}, {m_FairyDustBlueOrb, 0},
        {m_FairyDustBlueOrb2, 1536}, {m_FairyDustBlueOrb3, 512}, {m_FairyDustRedOrb, 0},
        {m_FairyDustRedOrb, 2048},
    };
    if (!pLib3D)
        return;
    if (m_FairyDustRedOrb)
        m_FairyDustRedOrb->SetScale(RED_ORB_SCALE);
    for (const Part& p : parts) {
        if (!p.obj)
            continue;
        // Callers pass a value from 0 to 255 (the trigger's m_transparencyValue / 256); larger
        // values wrap in the u8.
        p.obj->m_transparencyValue = (u8)transparency;
        p.obj->setTranslation(pos);
        p.obj->SetZRot(p.rotZ);
        p.obj->Render(pLib3D, RENDER_FLAGS);
        // These shared objects are not part of the checkpoint.
        p.obj->ClearNeedSaveFlag();
    }
}
