// LevelObject: drawing by kind and the checkpoint record.
#include "Actors/ActorLevel.h"
#include "Actors/DebugShapes.h"
#include "Actors/Entities/LevelObject.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "RigidWorld/RigidWorld.h"
#include "Storage/StoragePack.h"

namespace {

// The cull bit every object draws with; transparency 0..31 sits at bit 12.
enum : u32 { RF_OBJECT = 0x2000000u };
// Kind bit masks: kinds drawn as whole or broken meshes, and kinds drawn with a one-frame overlay
// mesh.
enum { KINDS_BROKEN_MESHES = 0x406, KINDS_BOX_OVERLAY = 0x81 };
// Colour of the animation box in the debug view.
const u8 DEBUG_BOX_R = 255, DEBUG_BOX_G = 128, DEBUG_BOX_B = 0;

} // namespace

// Appends the object's transform to m. It translates to position and turns by dir about z. For
// arrows it also pitches about x to follow the velocity, then scales by m_scale.
void LevelObject::MultObjectMatrix(CMatrix44* m) const
{
    CMatrix44 t;
    t.DefTranslate(position.x, position.y, position.z);
    m->Mult(&t);
    t.DefRotateZ(dir);
    m->Mult(&t);
    if (m_actorType == KIND_ARROW) {
        const int horizontal = FXSqrt(FXMul(m_vSpd.x, m_vSpd.x) + FXMul(m_vSpd.y, m_vSpd.y));
        // Pitch comes from the horizontal and vertical speed and is wrapped into 0..4095 below.
        int pitch = 1024 - Atan2i(horizontal, m_vSpd.z);
        if (pitch < 0)
            pitch += 4096;
        t.DefRotateX(pitch);
        m->Mult(&t);
    }
    m->Scale(m_scale);
}

int LevelObject::Render(CLib3D* lib)
{
    if (!lib || m_actorType == KIND_TRIGGER || nMeshes <= 0 || !pMeshes)
        return 0;
    // The transparency field at bit 12 is 31 minus bits 8..12 of m_transparencyValue: 0x1F00 gives
    // 0 and 0 gives 31.
    const u32 flags = RF_OBJECT + ((u32)(31 - ((m_transparencyValue >> 8) & 31)) << 12);
    MultObjectMatrix(lib->PushMatrix());
    // Depth key taken from y and passed to each mesh render.
    const int depth = position.y * 16;
    auto draw = [&](int i) {
        if (i < 0 || i >= nMeshes || !pMeshes[i])
            return;
        pMeshes[i]->m_scale = (s16)m_scale;
        pMeshes[i]->render(lib, flags, 1, depth, -1, -1, -1);
    };
    // A life orb draws the pair of meshes 2k and 2k + 1 for m_animatedMesh k, which is 0..4 after
    // loading.
    if (m_actorType == KIND_LIFE_ORB) {
        draw(2 * (int)m_animatedMesh);
        draw(2 * (int)m_animatedMesh + 1);
    } else if (m_actorType & KINDS_BROKEN_MESHES) {
        // A nonzero m_displayMesh shows every mesh from 1 on; otherwise only mesh 0 is drawn.
        if (m_displayMesh) {
            for (int i = 1; i < nMeshes; ++i)
                draw(i);
        } else {
            draw(0);
        }
    } else if (m_actorType & KINDS_BOX_OVERLAY) {
        draw(0);
        // The overlay mesh shows for one frame only, because it is cleared once drawn.
        if (m_displayMesh) {
            draw(m_displayMesh);
            m_displayMesh = 0;
        }
    } else {
        for (int i = 0; i < nMeshes; ++i)
            draw(i);
    }
    lib->PopMatrix();
    return 0;
}

// Draws the base axis, then the animation box in the object's own transform when an animation is
// set.
void LevelObject::RenderAxis(CLib3D* lib)
{
    if (!lib)
        return;
    CActor::RenderAxis(lib);
    if (!m_pAnimation)
        return;
    MultObjectMatrix(lib->PushMatrix());
    DrawDebugAnimationBox(lib, m_pAnimation, DEBUG_BOX_R, DEBUG_BOX_G, DEBUG_BOX_B);
    lib->PopMatrix();
}

// Writes the checkpoint record; the field order must match LoadObject. An inactive object writes
// only its disabled byte and flags, and its collision is turned off. An active object adds state,
// parameter, parent and the m_NeedsSave byte. Only with m_NeedsSave set does it add the parameter
// again, scale, orb mesh, motion and collision state.
int LevelObject::SaveObject(StoragePack* pack)
{
    pack->WriteU8(m_objectDisabled);
    pack->WriteU32(m_flags);
    if (!IsActive()) {
        DisableCollision();
        return 1;
    }
    pack->WriteU8(m_state);
    pack->WriteS32(m_parameter);
    pack->WriteEx(m_parent);
    pack->WriteU8(m_NeedsSave);
    if (!m_NeedsSave)
        return 1;
    pack->WriteS32(m_parameter);
    pack->WriteS32(m_scale);
    if (m_actorType & KIND_LIFE_ORB)
        pack->WriteU8((u8)m_animatedMesh);
    if (m_actorType & KINDS_SAVE_MOTION) {
        const int v[9] = {m_vPos.x, m_vPos.y, m_vPos.z, m_vSpd.x, m_vSpd.y, m_vSpd.z, m_vAcc.x, m_vAcc.y, m_vAcc.z};
        for (int x : v)
            pack->WriteS32(x);
        pack->WriteS32(position.x);
        pack->WriteS32(position.y);
        pack->WriteS32(position.z);
        pack->WriteU32((u32)dir);
    }
    if (m_collisionBox)
        pack->WriteU8(m_CollisionState);
    return 1;
}

// Reads the record SaveObject wrote, in the same order, and returns the last field read. That is
// the flags for an inactive object, else whichever of the m_NeedsSave byte, scale, orb mesh, dir
// or collision byte came last.
int LevelObject::LoadObject(StoragePack* pack)
{
    m_objectDisabled = pack->ReadU8();
    m_flags = pack->ReadU32();
    if (!IsActive()) {
        // As the save left it: an inactive object's box is out of the world.
        DisableCollision();
        return (int)m_flags;
    }
    const u8 state = pack->ReadU8();
    // An out-of-range state byte falls back to IDLE, and the orb mesh read below is capped at 4.
    m_state = state < NUM_STATES ? (LevelObjectState)state : IDLE;
    m_parameter = pack->ReadS32();
    pack->ReadEx(&m_parent);
    m_NeedsSave = pack->ReadU8();
    int last = m_NeedsSave;
    if (m_NeedsSave) {
        m_parameter = pack->ReadS32();
        m_scale = pack->ReadS32();
        last = m_scale;
        if (m_actorType & KIND_LIFE_ORB) {
            const u8 size = pack->ReadU8();
            m_animatedMesh = size > 4 ? 4 : size;
            last = size;
        }
        if (m_actorType & KINDS_SAVE_MOTION) {
            int v[9];
            for (int& x : v)
                x = pack->ReadS32();
            m_vPos = G3DXVECTOR3(v[0], v[1], v[2]);
            m_vSpd = G3DXVECTOR3(v[3], v[4], v[5]);
            m_vAcc = G3DXVECTOR3(v[6], v[7], v[8]);
            position.x = pack->ReadS32();
            position.y = pack->ReadS32();
            position.z = pack->ReadS32();
            dir = (int)pack->ReadU32();
            last = dir;
        }
        if (m_collisionBox) {
            const u8 saved = pack->ReadU8();
            last = saved;
            // Collision is switched only when the saved state differs, and the box is refreshed
            // whenever collision ends up on.
            if (saved != m_CollisionState) {
                if (saved)
                    EnableCollision();
                else
                    DisableCollision();
            }
            if (m_CollisionState)
                UpdateCollisionBox();
        }
    }
    // A pooled projectile or torch saved in flight has no motion in its record:
    // it goes back to its pool.
    const bool pooledFlight = (m_actorType & (KIND_TORCH | KIND_STONE | KIND_ARROW | KIND_DAGGER)) &&
                              (m_state == THROWN || m_state == DROPPED || m_state == THROWN_START);
    if (pooledFlight)
        EndFlight();
    return last;
}
