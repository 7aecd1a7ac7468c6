// CActor: construction, object loading, animation and root motion, placement and
// drawing.
#include "Actors/CActor.h"

#include <cstddef>

#include "Actors/ActorLevel.h"
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObj.h"
#include "Actors/DebugShapes.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "ObjectsLibrary.h"
#include "RigidWorld/g3dxmath.h"

// The constructor copies this into pLevel, so it must be set before actors are created.
IActorLevel* g_pActorLevel = nullptr;

const int angle8_dx[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
const int angle8_dy[9] = {-1, -1, 0, 1, 1, 1, 0, -1, -1};
const int angle4_dx[4] = {0, 1, 0, -1};
const int angle4_dy[4] = {-1, 0, 1, 0};

// Animations whose movement offset adds to the root-motion step when they start.
static const u16 OFFSET_ANIMS[] = {20,  31,  129, 130, 131, 132, 133, 134, 137, 138, 139, 140, 153, 154,
                                   155, 156, 157, 158, 159, 237, 244, 245, 251, 252, 253, 254, 255, 256,
                                   294, 295, 296, 297, 314, 315, 384, 385, 387};
// The locomotion cycles.
static const u16 MOVING_ANIMS[] = {3, 5, 123, 141, 146, 210, 224, 301, 305};

// Linear scan of a small fixed table, used for the animation id lists.
template <size_t N> static bool Contains(const u16 (&table)[N], int v)
{
    for (u16 t : table)
        if (t == v)
            return true;
    return false;
}

CActor::CActor()
    : m_RandomID(0), actor_type(0), actor_id(0), m_flags(FLAGS_INITIAL), pLevel(g_pActorLevel), dir(0), type(0),
      m_actorType(0), pMeshes(nullptr), nMeshes(0), wID(0), wtID(0), cID(0), m_initialWaypointID(-1),
      m_actorScript(-1), m_pAnimation(nullptr), m_bCorrectHeight(1), m_canBeQuorvanated(0), m_nAnimOffsetX(0),
      m_nAnimOffsetY(0), m_nAnimOffsetZ(0), m_nSpeedAnimOffsetX(0), m_nSpeedAnimOffsetY(0), m_nSpeedAnimOffsetZ(0),
      m_transparencyValueStep(128), m_transparencyValue(FADE_OPAQUE)
{
}

CActor::~CActor()
{
    FreeMeshes();
}

// Entries of pMeshes may be null for skipped sub-meshes. Deleting them is harmless, so the loop
// needs no check.
void CActor::FreeMeshes()
{
    delete m_pAnimation;
    m_pAnimation = nullptr;
    for (int i = 0; i < nMeshes; ++i)
        delete pMeshes[i];
    delete[] pMeshes;
    pMeshes = nullptr;
    nMeshes = 0;
}

int CActor::Load(int aType)
{
    return LoadMeshes(aType, 0, -1, false);
}

int CActor::LoadMeshes(int aType, int first, int count, bool skipUnloaded)
{
    // Freeing first means a failed load never leaves meshes of an earlier object behind.
    FreeMeshes();
    if (aType < 0 || aType > MAX_OBJECT_TYPE)
        return ERR_TYPE;
    ObjectsLibrary* library = pLevel ? pLevel->GetObjectsLibrary() : nullptr;
    if (!library)
        return ERR_NO_OBJECT;
    // One look-up of the object's slot serves the load and both of its parts.
    const int slot = library->GetObjIndex(aType);
    CAniObj* obj = library->GetObjAnimIndex(slot);
    // The object is loaded from the library only when its animation object is not already present.
    // If it is still missing after loading, the call fails.
    if (!obj && (library->LoadObjectIndex(slot) != 0 || !(obj = library->GetObjAnimIndex(slot))))
        return ERR_NO_OBJECT;
    CBaseMesh* base = library->GetObjMeshIndex(slot);
    const int total = obj->GetMeshCount();
    if (count < 0) {
        first = 0;
        count = total;
    }

    // Value-initialised to null so skipped slots read as empty. At least one entry is always
    // allocated.
    CMesh** meshes = new CMesh*[count > 0 ? count : 1]();
    if (!meshes)
        return ERR_NO_ARRAY;
    pMeshes = meshes;
    // The count is set before the loop, so meshes made before a failure are freed by the next
    // FreeMeshes.
    nMeshes = count;
    for (int i = 0; i < count; ++i) {
        const int b = first + i;
        // A sub-mesh the object does not have, or (for a character) did not load,
        // leaves its slot empty.
        if (b < 0 || b >= total || (skipUnloaded && !obj->IsMeshLoaded(b)))
            continue;
        CMesh* m = new CMesh((short)b);
        if (!m)
            return ERR_NO_MESH;
        pMeshes[i] = m;
        if (m->init(base ? &base[b] : nullptr) != 0)
            return ERR_MESH_INIT;
    }

    m_pAnimation = CAniMgr::LoadAni(obj);
    if (!m_pAnimation)
        return ERR_NO_PLAYER;
    m_pAnimation->SetAnim(0, ANIM_MODE, 0);
    // One animation with fewer than two frames counts as static. Its pose is baked into the meshes
    // and the player is deleted. From then on SetAnim and SetNextFrame do nothing.
    if (obj->GetAniCount() == 1 && obj->GetFrmCount(0) < 2) {
        // A static object: its single pose is written into the meshes once.
        m_pAnimation->BuildFrame();
        for (int i = 0; i < nMeshes; ++i) {
            if (!pMeshes[i])
                continue;
            m_pAnimation->SetMeshAABox(pMeshes[i], pMeshes[i]->m_meshId);
            m_pAnimation->UpdateMesh(pMeshes[i], pMeshes[i]->m_meshId, 0);
        }
        delete m_pAnimation;
        m_pAnimation = nullptr;
    } else {
        // Animated meshes share the actor's player. The actor still owns it and deletes it in
        // FreeMeshes.
        for (int i = 0; i < nMeshes; ++i)
            if (pMeshes[i])
                pMeshes[i]->m_pAnimation = m_pAnimation;
    }
    for (int i = nMeshes - 1; i >= 0; --i)
        if (pMeshes[i])
            pMeshes[i]->SetTextures(0);
    return 0;
}

// Requires m_pAnimation. Every caller in this file checks it first.
void CActor::TakeSpeedFromPlayer()
{
    const bool hero = actor_type == ACTOR_TYPE_HERO;
    m_nSpeedAnimOffsetX = m_pAnimation->GetSpeedX(hero);
    m_nSpeedAnimOffsetY = m_pAnimation->GetSpeedY(hero);
    m_nSpeedAnimOffsetZ = m_pAnimation->GetSpeedZ(hero);
}

// Starting an animation resets the accumulated root motion to its first step. SetNextFrame then
// adds one step per frame.
void CActor::SetAnim(int animId, int mode)
{
    if (!m_pAnimation)
        return;
    m_pAnimation->SetAnim(animId, mode, 0);
    TakeSpeedFromPlayer();
    if (Contains(OFFSET_ANIMS, animId)) {
        VEC offset;
        m_pAnimation->GetMovementOffset(offset, 0, animId);
        m_nSpeedAnimOffsetX += offset.x;
        m_nSpeedAnimOffsetY += offset.y;
        m_nSpeedAnimOffsetZ += offset.z;
    }
    m_nAnimOffsetX = m_nSpeedAnimOffsetX;
    m_nAnimOffsetY = m_nSpeedAnimOffsetY;
    m_nAnimOffsetZ = m_nSpeedAnimOffsetZ;
}

// Root motion accumulates: a step of 5 gives 5 after SetAnim and 20 after three SetNextFrame
// calls.
int CActor::SetNextFrame(int stop, int makeStatic)
{
    if (!m_pAnimation)
        return 0;
    m_pAnimation->ForceStaticState((u8)makeStatic);
    const int ended = m_pAnimation->SetNextFrame(stop);
    TakeSpeedFromPlayer();
    m_nAnimOffsetX += m_nSpeedAnimOffsetX;
    m_nAnimOffsetY += m_nSpeedAnimOffsetY;
    m_nAnimOffsetZ += m_nSpeedAnimOffsetZ;
    return ended;
}

int CActor::GetCurrentAnim() const
{
    // The id is sign-extended from 16 bits, so stored negative ids come back negative.
    return m_pAnimation ? (s16)m_pAnimation->GetCurrentAnim() : -1;
}

int CActor::isMoving() const
{
    return m_pAnimation && Contains(MOVING_ANIMS, m_pAnimation->GetCurrentAnim()) ? 1 : 0;
}

// Speed is reported only during a locomotion cycle unless force is set.
int CActor::GetSpeedX(bool force) const
{
    return m_pAnimation && (force || isMoving()) ? m_pAnimation->GetSpeedX(force) : 0;
}

int CActor::GetSpeedY(bool force) const
{
    return m_pAnimation && (force || isMoving()) ? m_pAnimation->GetSpeedY(force) : 0;
}

int CActor::GetSpeedZ(bool force) const
{
    return m_pAnimation && (force || isMoving()) ? m_pAnimation->GetSpeedZ(force) : 0;
}

void CActor::ConvertAnimOffsetsToWorldCoord(int& cx, int& cy, int d, int scale) const
{
    ConvertAnimOffsetsToWorldCoord(cx, cy, d, m_nAnimOffsetX, m_nAnimOffsetY, scale);
}

void CActor::ConvertAnimOffsetsToWorldCoord(int& cx, int& cy, int d, int ox, int oy, int scale) const
{
    // Rotates the offset by heading d. At scale 32 and d = 0 (cos 4096, sin 0), ox = 160 gives cx
    // = (32·4096·160/32)>>16 = 10.
    const int s = (s16)Sinus(d), c = (s16)Cosinus(d);
    cx = (scale * (c * ox - s * oy) / 32) >> 16;
    cy = (scale * (s * ox + c * oy) / 32) >> 16;
}

int CActor::CorrectHeight()
{
    if (m_bCorrectHeight && pLevel)
        position.z = pLevel->getTerrainHeight(position.x, position.y, position.z + 180);
    return 0;
}

void CActor::RotateTowards(int x, int y)
{
    // The quarter-turn offset maps the atan2 angle onto the heading convention, masked to 0..4095.
    dir = (Atan2i(x - position.x, y - position.y) + 1024) & 0xFFF;
}

CMatrix44 CActor::GetMatrix() const
{
    // Translation times rotation: the actor's local frame is rotated by dir, then placed at
    // position.
    CMatrix44 m, r;
    m.DefTranslate(position.x, position.y, position.z);
    r.DefRotateZ(dir);
    m.Mult(&r);
    return m;
}

void CActor::SnapVectorToAngle(int m8dir, G3DXVECTOR3* v)
{
    // cos 45 degrees in 16.16.
    static const int COS45 = 46340;
    // Only the eight multiples of 512 in 0..3584 are accepted. Octant = m8dir >> 9, and odd
    // octants are diagonals.
    if (!v || m8dir < 0 || m8dir > 3584 || (m8dir & 511))
        return;
    // Only x and y are used for the length; z is left unchanged.
    const GFIXED len = FXSqrt(FXMul(v->x, v->x) + FXMul(v->y, v->y));
    // Diagonals scale each axis by cos 45 so the length is kept. For example, 1536 gives octant 3
    // and (d, d).
    const GFIXED d = FXMul(len, COS45);
    const int octant = m8dir >> 9;
    const bool diagonal = octant & 1;
    v->x = angle8_dx[octant] * (diagonal ? d : len);
    v->y = angle8_dy[octant] * (diagonal ? d : len);
}

void CActor::setCullFacesFlag(bool enable)
{
    for (int i = 0; i < nMeshes; ++i) {
        if (!pMeshes[i])
            continue;
        if (enable)
            pMeshes[i]->setMeshFlag(RF_CULL);
        else
            pMeshes[i]->clearMeshFlag(RF_CULL);
    }
}

void CActor::SetActorId(int id)
{
    actor_id = id;
    if (!g_pGame)
        return;
    // Seeding with id*id makes m_RandomID repeat for the same id. Restoring the seed leaves other
    // draws from the generator unaffected.
    const u32 saved = g_pGame->g_RandomSeed;
    g_pGame->g_RandomSeed = (u32)(id * id);
    m_RandomID = g_pGame->getRand(0, 1000);
    g_pGame->g_RandomSeed = saved;
}

void CActor::updateCamera()
{
    CCamera* camera = pLevel ? pLevel->GetCamera() : nullptr;
    if (camera)
        camera->update();
}

int CActor::Render(CLib3D* lib)
{
    if (!lib)
        return 0;
    // The pushed matrix is multiplied by the actor's placement, and PopMatrix restores it after
    // the meshes are drawn.
    CMatrix44* m = lib->PushMatrix();
    const CMatrix44 placed = GetMatrix();
    m->Mult(&placed);
    // Each mesh's depth key is derived from y alone, as y * 16.
    const int depth = position.y * 16;
    for (int i = 0; i < nMeshes; ++i)
        if (pMeshes[i])
            pMeshes[i]->render(lib, RF_CULL, 1, depth, -1, -1, -1);
    lib->PopMatrix();
    return 0;
}

void CActor::RenderAxis(CLib3D* lib)
{
    if (!lib)
        return;
    CMatrix44* m = lib->PushMatrix();
    const CMatrix44 placed = GetMatrix();
    m->Mult(&placed);
    DrawDebugAxes(lib, AXIS_LENGTH);
    lib->PopMatrix();
}

int CActor::IsIntersecting(Vector3d& centre, int r)
{
    const int dx = centre.x - position.x, dy = centre.y - position.y;
    // The per-axis box test rejects far actors before the squared-distance test. Height is
    // ignored.
    return Abs(dx) <= r && Abs(dy) <= r && dx * dx + dy * dy <= r * r;
}

int CActor::IsIntersectingWithRay(Vector3d& origin, Vector3d& direction, Vector3d& offset, int radius)
{
    const Vector3d c = position + offset;
    const Vector3d v = c - origin;
    // Projects onto direction, which is assumed to be 4096-scaled; L is the squared distance to
    // the centre.
    const int p = Vector3d::Dot(v, direction) >> 12;
    const int L = v.Length2();
    // r² + p² < L means the perpendicular distance exceeds the radius. For L = 2500, p = 30, r =
    // 30: 900 + 900 - 2500 < 0, so -1.
    return radius * radius + p * p - L < 0 ? -1 : L;
}
