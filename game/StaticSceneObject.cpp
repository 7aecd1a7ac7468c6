// The drawable placed instance: meshes and animation player of its object type,
// animation, the see-through fade near the hero, the trap sound and drawing.
#include "SceneObject.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObj.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "ObjectsLibrary.h"
#include "SceneHost.h"
#include "Storage/StoragePack.h"

// Shared by every instance. A non-zero value stops CheckTrapSound from playing for any of them,
// and that function sets it to TRAP_SOUND_COOLDOWN after each sound.
int StaticSceneObject::m_SpikeHackTimer = 0;

// The object type whose instances carry flag 0x0001.
static const int TYPE_FLAGGED = 28;
// Traps whose animation 0 sounds when it returns to frame 0, and the one whose
// animation 4 does.
static const int TRAP_TYPES_ANIM0[] = {6763, 4550, 4560, 6257, 2777};
static const int TRAP_TYPE_ANIM4 = 58;
// The see-through fade needs the hero this far below the object's top.
static const int FADE_TOP_MARGIN = 100;
// Distance of a camera-facing object from the camera.
static const int FACE_CAMERA_DISTANCE = 300;

// Starts opaque, with no meshes and no player; Load fills those in. Back-face culling is on unless
// setCullFacesFlag turns it off.
StaticSceneObject::StaticSceneObject(int type, int id)
    : SceneObject(type, id), m_int_NeedsSave(FALSE), m_boundingBox{0, 0, 0, 0}, m_transparencyValue(OPAQUE),
      nMeshes(0), pMeshes(nullptr), m_pAnimation(nullptr), m_LastAnmFrame(0), m_IsVisible(false)
{
    setObjectFlag(FLAG_CULL);
}

StaticSceneObject::~StaticSceneObject()
{
    FreeParts();
}

// Resets the counts after deleting, so a second call is harmless. Load calls this before building,
// so reloading frees the old type's parts first.
void StaticSceneObject::FreeParts()
{
    delete m_pAnimation;
    m_pAnimation = nullptr;
    for (int j = 0; j < nMeshes; ++j)
        delete pMeshes[j];
    delete[] pMeshes;
    pMeshes = nullptr;
    nMeshes = 0;
}

// Clears both the base save flag and this class's own flag, which InitAnimation sets.
void StaticSceneObject::ClearNeedSaveFlag()
{
    SceneObject::ClearNeedSaveFlag();
    m_int_NeedsSave = FALSE;
}

// Builds the instance from the level's object library: it finds or loads the type's animation
// object, makes a player for it and makes one mesh per base mesh. Returns 0 or an ERR_ code; after
// a failure, nMeshes counts only the meshes already stored, for FreeParts.
int StaticSceneObject::Load(int aType, bool bActor)
{
    SceneObject::Load(aType, bActor);
    ClearNeedSaveFlag();
    FreeParts();

    // The library is looked up by a 16-bit id, so a type of 0x10005 would look up 5.
    const u16 id = (u16)aType;
    clearObjectFlag(FLAG_TYPE_28);
    if (aType == TYPE_FLAGGED)
        setObjectFlag(FLAG_TYPE_28);
    ObjectsLibrary* library = g_pSceneLevel ? g_pSceneLevel->GetObjectsLibrary() : nullptr;
    if (!library)
        return ERR_NO_OBJECT;
    CAniObj* obj = library->GetObjAnim(id);
    // A type not yet in memory is loaded once and looked up again; a load that returns non-zero,
    // or that still yields nothing, is refused.
    if (!obj && (library->LoadObject(id) != 0 || !(obj = library->GetObjAnim(id))))
        return ERR_NO_OBJECT;

    m_pAnimation = CAniMgr::LoadAni(obj);
    if (!m_pAnimation)
        return ERR_NO_PLAYER;

    CBaseMesh* base = library->GetObjMesh(id);
    const int count = obj->GetMeshCount();
    // nMeshes is a byte: an object with more meshes cannot be held.
    if (count < 0 || count > 0xFF)
        return ERR_NO_MESH_ARRAY;
    // Zero-initialised, so every slot is null until its mesh is built.
    pMeshes = new CMesh*[count]();
    if (count && !pMeshes)
        return ERR_NO_MESH_ARRAY;
    for (int j = 0; j < count; ++j) {
        CMesh* m = new CMesh((short)j);
        if (!m)
            return ERR_NO_MESH;
        if (m->init(base ? &base[j] : nullptr) != 0) {
            delete m;
            return ERR_MESH_INIT;
        }
        pMeshes[j] = m;
        // Counted as each mesh is stored, so an early return leaves nMeshes equal to the meshes
        // actually held.
        nMeshes = (u8)(j + 1);
    }

    m_pAnimation->SetAnim(0, CAniMgr::MODE_FORWARD | CAniMgr::MODE_IGNORE_STOP, 0);
    if (obj->GetAniCount() == 1 && obj->GetFrmCount(0) <= 1) {
        // Baked: the single pose is written into the meshes once.
        m_pAnimation->BuildFrame();
        for (int j = 0; j < nMeshes; ++j) {
            CMesh* m = pMeshes[j];
            const CBaseMesh& b = base[j];
            // A morph mesh whose base box is already computed keeps that box; any other mesh takes
            // its box from the built pose.
            if ((b.m_baseFlags & CBaseMesh::FLAG_BOX_DONE) && obj->GetType() == CAniObj::TYPE_MORPH) {
                m->setBoundingBox(b.GetMinX(), b.GetMinY(), b.GetMinZ(), b.GetMaxX(), b.GetMaxY(), b.GetMaxZ());
            } else {
                VEC lo, hi;
                m_pAnimation->GetMeshAABox(j, lo, hi);
                m->setBoundingBox(lo.x, lo.y, lo.z, hi.x, hi.y, hi.z);
            }
            m_pAnimation->UpdateMesh(m, j, 0);
        }
        // With no player, Update does not animate this instance, InitAnimation returns -1,
        // SetFrame and getTargetPoint do nothing extra, and SetVertexPosition rebuilds its vertex
        // arrays.
        delete m_pAnimation;
        m_pAnimation = nullptr;
    } else {
        // Animated meshes all point at the object's single player, which FreeParts deletes once.
        for (int j = 0; j < nMeshes; ++j)
            pMeshes[j]->m_pAnimation = m_pAnimation;
    }
    for (int j = nMeshes - 1; j >= 0; --j)
        pMeshes[j]->SetTextures(0);
    ComputeObjectBox();
    return 0;
}

// Fills m_boundingBox from the meshes in order, each one overwriting it, so the result is the box
// of the last mesh that has a computed box or its own vertices. It keeps the X range, the top Z
// and the Y depth dY, which ComputeFade uses as its fade width.
void StaticSceneObject::ComputeObjectBox()
{
    for (int j = 0; j < nMeshes; ++j) {
        const CBaseMesh* b = pMeshes[j]->m_baseMesh;
        if (b->m_baseFlags & CBaseMesh::FLAG_BOX_DONE) {
            m_boundingBox.minX = (s16)b->GetMinX();
            m_boundingBox.maxX = (s16)b->GetMaxX();
            m_boundingBox.maxZ = (s16)b->GetMaxZ();
            m_boundingBox.dY = (s16)(b->GetMaxY() - b->GetMinY());
            continue;
        }
        const TVertex* v = b->GetVertexArray();
        if (!(b->m_baseFlags & CBaseMesh::FLAG_OWN_VERTICES) || !v)
            continue;
        // maxX and maxZ start at 0, so they never come out negative. An empty vertex list leaves
        // minX at 0x7FFF and dY at 0.
        int minX = 0x7FFF, maxX = 0, maxZ = 0, minY = 0x7FFF, maxY = -0x8000;
        for (int i = 0; i < b->GetVertexNumber(); ++i) {
            const Vector3d& p = v[i].InitialPos;
            minX = p.x < minX ? p.x : minX;
            maxX = p.x > maxX ? p.x : maxX;
            maxZ = p.z > maxZ ? p.z : maxZ;
            minY = p.y < minY ? p.y : minY;
            maxY = p.y > maxY ? p.y : maxY;
        }
        m_boundingBox.minX = (s16)minX;
        m_boundingBox.maxX = (s16)maxX;
        m_boundingBox.maxZ = (s16)maxZ;
        m_boundingBox.dY = b->GetVertexNumber() ? (s16)(maxY - minY) : 0;
    }
}

// Lowers m_transparencyValue while the hero's y is greater than the object's, the hero's z is
// under the box top minus FADE_TOP_MARGIN, and the hero is within dY of the X extent. Inside the
// extent the value is FADE_NEAR; in the margins it falls linearly from OPAQUE at distance dY to
// OPAQUE - FADE_SPAN at the edge. For example, with x0 = 100, d = 50 and the hero at 75, (75 + 50
// - 100) * FADE_SPAN / 50 gives OPAQUE - FADE_SPAN / 2.
void StaticSceneObject::ComputeFade(const Vector3d& hero)
{
    const int x0 = posX() + m_boundingBox.minX, x1 = posX() + m_boundingBox.maxX, d = m_boundingBox.dY;
    const int hx = hero.x;
    const bool near = x0 - d < hx && hx < x1 + d && hero.y > posY() &&
                      hero.z < posZ() + m_boundingBox.maxZ - FADE_TOP_MARGIN;
    if (!near)
        return;
    // Outside [x0, x1] the hero is within d of the extent, so d > 0 there.
    if (hx < x0)
        m_transparencyValue = (u8)(OPAQUE - (hx + d - x0) * FADE_SPAN / d);
    else if (hx > x1)
        m_transparencyValue = (u8)(OPAQUE - (x1 + d - hx) * FADE_SPAN / d);
    else
        m_transparencyValue = FADE_NEAR;
}

bool StaticSceneObject::IsTrapFrame(int frame, int anim) const
{
    if (frame != 0)
        return false;
    if (m_objType == TRAP_TYPE_ANIM4)
        return anim == 4;
    for (int t : TRAP_TYPES_ANIM0)
        if (m_objType == t)
            return anim == 0;
    return false;
}

// Plays only for a visible instance within TRAP_SOUND_RANGE of the hero along X (Y and Z are not
// compared), and only while the shared timer is zero. Update calls this only when the frame
// changes, so a held frame 0 sounds once.
void StaticSceneObject::CheckTrapSound(int frame, int anim)
{
    ISceneHero* hero = g_pSceneLevel ? g_pSceneLevel->GetHero() : nullptr;
    if (!hero || !m_IsVisible || m_SpikeHackTimer != 0 || !IsTrapFrame(frame, anim))
        return;
    const int dx = posX() - hero->GetPosition().x;
    if (dx > TRAP_SOUND_RANGE || dx < -TRAP_SOUND_RANGE)
        return;
    g_pSceneLevel->playSound(TRAP_SOUND, 0);
    m_SpikeHackTimer = TRAP_SOUND_COOLDOWN;
}

void StaticSceneObject::Update()
{
    if (!getObjectFlag(FLAG_ACTIVE))
        return;
    // FLAG_LATCH becomes FLAG_LATCHED on the first active tick after it is set.
    if (getObjectFlag(FLAG_LATCH)) {
        setObjectFlag(FLAG_LATCHED);
        clearObjectFlag(FLAG_LATCH);
    }
    // Reset every tick, so the object stays faded only while ComputeFade keeps finding the hero
    // near.
    m_transparencyValue = OPAQUE;
    ISceneHero* hero = g_pSceneLevel ? g_pSceneLevel->GetHero() : nullptr;
    if (getObjectFlag(FLAG_SEE_THROUGH) && hero)
        ComputeFade(hero->GetPosition());
    // A count of -1 is idle. From n >= 0 the flip happens on tick n+1 (2, 1, 0, -1 flips on the
    // third tick), and that tick skips the animation step.
    if (m_counter_visible >= 0 && --m_counter_visible < 0) {
        if (getObjectFlag(FLAG_VISIBLE_AFTER_COUNTER))
            setObjectFlag(FLAG_VISIBLE);
        else
            clearObjectFlag(FLAG_VISIBLE);
        return;
    }
    if (!m_pAnimation || !getObjectFlag(FLAG_ANIMATING))
        return;
    // Holds the animation still for that many ticks before the first frame step.
    if (m_counter_delay > 0) {
        --m_counter_delay;
        return;
    }
    m_pAnimation->SetNextFrame(1);
    const int frame = m_pAnimation->GetBaseCurrentFrame();
    const int anim = m_pAnimation->GetCurrentAnim();
    // Comparing with the last frame keeps the trap sound from repeating while the base frame stays
    // the same across ticks.
    if (frame != m_LastAnmFrame) {
        CheckTrapSound(frame, anim);
        m_LastAnmFrame = frame;
    }
    // Same countdown rule as for visibility: animating stops on the tick the count passes below 0,
    // and -1 never stops it.
    if (m_counter_animation >= 0 && --m_counter_animation < 0)
        clearObjectFlag(FLAG_ANIMATING);
}

// Draws every mesh under a pushed matrix built from the object's transform, optional camera
// turning, and its own rotation and scale. The render flags carry the object's options and fade.
// Nothing is drawn unless both FLAG_ACTIVE and FLAG_VISIBLE are set.
void StaticSceneObject::RenderEx(CLib3D* lib, u32 rFlags, int MinX, int MaxX, int idInstance, int ScheneId)
{
    if (!lib || getObjectFlag(FLAG_ACTIVE | FLAG_VISIBLE) != (FLAG_ACTIVE | FLAG_VISIBLE))
        return;
    const CCamera* cam = lib->getCamera();
    u32 flags = rFlags;
    if (getObjectFlag(FLAG_RF_BIT27))
        flags |= RF_BIT27;
    if (getObjectFlag(FLAG_RF_BIT29))
        flags |= RF_BIT29;
    // The fade is sent as the distance below OPAQUE, so a fully opaque object adds no transparency
    // bits.
    flags |= (u32)((OPAQUE - m_transparencyValue) & CMesh::RF_TRANSPARENCY_MASK) << CMesh::RF_TRANSPARENCY_SHIFT;
    if (getObjectFlag(FLAG_FOLLOW_CAMERA) && cam) {
        // This moves the object itself, so its position stays at the camera's until something
        // changes it.
        setTranslation(cam->posX(), cam->posY(), cam->posZ());
        flags |= RF_FOLLOW_CAMERA;
    }
    CMatrix44* m = lib->PushMatrix();
    m->Mult(&tm);
    if (getObjectFlag(FLAG_TURN_TO_CAMERA) && cam)
        m->RotateZ((Atan2i(cam->posX() - posX(), cam->posY() - posY()) + 1024) & 0xFFF);
    if (getObjectFlag(FLAG_FACE_CAMERA_300) && cam) {
        const Vector3d d(cam->posX() - posX(), cam->posY() - posY(), cam->posZ() - posZ());
        // Moves the object along the line to the camera until it is FACE_CAMERA_DISTANCE away. A
        // camera 500 units off along X gives d.x * 200 / 500 = 200, leaving 300 between them.
        const int r = FSqrtI((unsigned)(d.x * d.x + d.y * d.y + d.z * d.z));
        // A camera at the object's own position leaves it where it stands.
        if (r != 0)
            m->Translate(d.x * (r - FACE_CAMERA_DISTANCE) / r, d.y * (r - FACE_CAMERA_DISTANCE) / r,
                         d.z * (r - FACE_CAMERA_DISTANCE) / r);
        m->RotateZ((Atan2i(d.x, d.y) + 1024) & 0xFFF);
        // Tilts about X by the camera's elevation, taken from the horizontal distance and the Z
        // difference.
        m->RotateX(-(Atan2i(FSqrtI((unsigned)(d.x * d.x + d.y * d.y)), d.z) & 0xFFF));
    }
    m->RotateZ(m_nObjRotZ);
    m->Scale(m_scale);
    // Clearing FLAG_CULL also removes RF_CULL from the caller's flags, so culling needs both.
    if (!getObjectFlag(FLAG_CULL))
        flags &= ~RF_CULL;
    // Each mesh is clipped to [MinX, MaxX] only for its own draw, and the limit is cleared right
    // after.
    for (int j = nMeshes - 1; j >= 0; --j) {
        pMeshes[j]->SetXLimits(MinX, MaxX);
        pMeshes[j]->render(lib, flags, 1, tm.m13, idInstance, -1, ScheneId);
        pMeshes[j]->ClearXLimits();
    }
    lib->PopMatrix();
}

void StaticSceneObject::SetTextures()
{
    for (int j = 0; j < nMeshes; ++j)
        pMeshes[j]->SetTextures(0);
}

void StaticSceneObject::markUsedTextures()
{
    for (int j = 0; j < nMeshes; ++j)
        pMeshes[j]->markUsedTextures();
}

// Starts animation anim for a script and marks the state for saving. loop 1 repeats forward, -1
// and -2 play backward, and any other value plays forward once. A negative loop starts on the last
// frame and any other loop on frame 0. counter and delay feed Update's countdowns.
int StaticSceneObject::InitAnimation(int anim, int loop, int counter, int delay)
{
    // Scripts name the animation: one the object lacks is refused like a negative one.
    if (!m_pAnimation || anim < 0 || !m_pAnimation->GetAniObj() || anim >= m_pAnimation->GetAniObj()->GetAniCount())
        return -1;
    m_int_NeedsSave = TRUE;
    int mode = CAniMgr::MODE_FORWARD;
    if (loop == 1)
        mode = CAniMgr::MODE_FORWARD | CAniMgr::MODE_IGNORE_STOP;
    else if (loop == -1 || loop == -2)
        mode = CAniMgr::MODE_BACKWARD;
    m_pAnimation->SetAnim(anim, mode, -2);
    if (loop >= 0) {
        m_pAnimation->SetFrame(0);
        m_pAnimation->SetAniState(CAniMgr::STATE_FORWARD_LEG);
    } else {
        const int last = m_pAnimation->GetFramesCount() - CAniMgr::FRAME_ONE;
        // Clamped at 0 so a very short animation still starts on a valid frame.
        m_pAnimation->SetFrame(last > 0 ? last : 0);
        m_pAnimation->SetAniState(CAniMgr::STATE_BACKWARD_LEG);
    }
    m_counter_animation = (s16)counter;
    m_counter_delay = (s16)delay;
    setObjectFlag(FLAG_ANIMATING);
    return 0;
}

// Negative frames go to the last frame and frames past the end wrap to 0; the result is clamped at
// 0 for an animation with no frames.
void StaticSceneObject::SetFrame(int nFrame)
{
    if (!m_pAnimation)
        return;
    const int count = m_pAnimation->GetFramesCount();
    int frame = nFrame;
    if (frame < 0)
        frame = count - CAniMgr::FRAME_ONE;
    else if (frame >= count)
        frame = 0;
    m_pAnimation->SetFrame(frame > 0 ? frame : 0);
}

// Returns the object's position. For a skeletal animation it adds the offset from
// GetUnorientedPlaceholder on the built pose and returns 1; otherwise it returns 0.
int StaticSceneObject::getTargetPoint(int& tx, int& ty, int& tz)
{
    tx = posX();
    ty = posY();
    tz = posZ();
    if (!m_pAnimation || !m_pAnimation->GetAniObj() || m_pAnimation->GetAniObj()->GetType() != CAniObj::TYPE_SKELETAL)
        return 0;
    m_pAnimation->BuildFrame();
    int x = 0, y = 0, z = 0;
    if (m_pAnimation->GetUnorientedPlaceholder(x, y, z, 0, 0, 0) < 0)
        return 0;
    tx += x;
    ty += y;
    tz += z;
    return 1;
}

// Only the first mesh's vertices can be reached. An index outside that mesh, or vertices that are
// not usable, gives null.
TVertex* StaticSceneObject::MeshVertex(int i)
{
    CBaseMesh* b = nMeshes > 0 && pMeshes[0] ? pMeshes[0]->m_baseMesh : nullptr;
    if (!b || !b->VerticesUsable() || i < 0 || i >= b->GetVertexNumber())
        return nullptr;
    return &b->GetVertexArray()[i];
}

// Adds the pivot, and SetVertexPosition subtracts it, so the two round-trip.
int StaticSceneObject::GetVertexPosition(int i, Vector3d& pos)
{
    const TVertex* v = MeshVertex(i);
    if (!v)
        return -1;
    pos.Init(v->InitialPos.x + getPivotX(), v->InitialPos.y + getPivotY(), v->InitialPos.z + getPivotZ());
    return 0;
}

int StaticSceneObject::SetVertexPosition(int i, const Vector3d& pos)
{
    TVertex* v = MeshVertex(i);
    if (!v)
        return -1;
    v->Init(pos.x - getPivotX(), pos.y - getPivotY(), pos.z - getPivotZ());
    // A still mesh draws from arrays made from its vertices: they are made anew.
    CBaseMesh* b = pMeshes[0]->m_baseMesh;
    if (!pMeshes[0]->m_pAnimation && b->HasIndexLists())
        b->CreateOGLVertexes(true);
    return 0;
}

void StaticSceneObject::setObjectFacesFlag(u16 fid)
{
    for (int j = 0; j < nMeshes; ++j)
        pMeshes[j]->setMeshOwnerInfo(fid);
}

// Keeps the object flag, which RenderEx checks, in step with each mesh's own RF_CULL flag.
void StaticSceneObject::setCullFacesFlag(bool bEnable)
{
    if (bEnable)
        setObjectFlag(FLAG_CULL);
    else
        clearObjectFlag(FLAG_CULL);
    for (int j = 0; j < nMeshes; ++j) {
        if (bEnable)
            pMeshes[j]->setMeshFlag(CMesh::RF_CULL);
        else
            pMeshes[j]->clearMeshFlag(CMesh::RF_CULL);
    }
}

// After the base state, an active and visible object writes a u8 need-save flag. If that flag is
// set, it then writes the s16 animation counter, the s16 delay, the player's state when there is a
// player, and a u8 transparency. LoadObjState reads the same fields in the same order, so any
// change must be made to both.
int StaticSceneObject::SaveObjState(StoragePack* pack)
{
    SceneObject::SaveObjState(pack);
    if (getObjectFlag(FLAG_ACTIVE | FLAG_VISIBLE) != (FLAG_ACTIVE | FLAG_VISIBLE))
        return 1;
    pack->WriteU8((u8)m_int_NeedsSave);
    if (!m_int_NeedsSave)
        return 1;
    pack->WriteS16(m_counter_animation);
    pack->WriteS16(m_counter_delay);
    if (m_pAnimation)
        m_pAnimation->SaveAnimState(pack);
    pack->WriteU8(m_transparencyValue);
    return 1;
}

// Reads only when the flags restored by the base state show active and visible, matching the
// writer's check.
void StaticSceneObject::LoadObjState(StoragePack* pack)
{
    SceneObject::LoadObjState(pack);
    if (getObjectFlag(FLAG_ACTIVE | FLAG_VISIBLE) != (FLAG_ACTIVE | FLAG_VISIBLE))
        return;
    m_int_NeedsSave = (BOOL)pack->ReadU8();
    if (!m_int_NeedsSave)
        return;
    m_counter_animation = pack->ReadS16();
    m_counter_delay = pack->ReadS16();
    if (m_pAnimation)
        m_pAnimation->LoadAnimState(pack);
    const u8 t = pack->ReadU8();
    // Values above OPAQUE are clamped to it.
    m_transparencyValue = t <= OPAQUE ? t : (u8)OPAQUE;
}
