// CActorDummy: drawing the character with its fade, shadow, icon, carried and held
// objects, the health bar, and the visibility test.
#include "Actors/ActorLevel.h"
#include "Actors/Animation/AniMgr.h"
#include "Actors/CActorDummy.h"
#include "Actors/Clothes.h"
#include "Actors/DebugShapes.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/MeshHost.h"
#include "Lib3D/Texture.h"
#include "SceneObject.h"
#include "Sprite.h"

// Render flags of the character's meshes, and the one the hero adds.
static const u32 RF_CHARACTER = 0x6000000u, RF_HERO = 0x8000000u;
// The shadow lies this far above the shadow position, shifted away from the camera.
static const int SHADOW_LIFT = 15;
// Heights above the feet of the icon and of the health bar, at scale 32.
static const int ICON_LIFT = 10, BAR_LIFT = 20, HEAD_HEIGHT = 180;
// Character scale cancelled for attached objects (256 = 1.0).
static const int OBJECT_SCALE = 2048;
// Every mesh of an unoriented carried object gets this fixed depth, where oriented objects get the
// placeholder's y instead.
static const int UNORIENTED_DEPTH = -1000;
// The logical screen the health bar may be drawn on.
static const int SCREEN_W = 480, SCREEN_H = 320;
static const int SPRITE_FLAGS_BAR = 32;
// Colour of the model's box in the debug view.
static const u8 DEBUG_BOX_R = 0, DEBUG_BOX_G = 255, DEBUG_BOX_B = 0;

// Bounds are exclusive: 299 gives 141, 300 gives 143, 600 gives -1. A negative id also falls into
// the first case.
int CActorDummy::TextureVariant(int randomId)
{
    if (randomId < 300)
        return TEX_VARIANT_A;
    if (randomId < 600)
        return TEX_VARIANT_B;
    return -1;
}

// Example with max 100: hp 50 gives bars = 1050 / 100 = 10, so frame 11. hp 1 gives 0 bars, raised
// to 1, so frame 20. A living character therefore always shows one bar, and only hp <= 0 gives the
// empty frame 21. Hit points above the maximum clamp to frame 0.
int CActorDummy::HealthBarFrame(int hp, int max)
{
    if (max <= 0 || hp <= 0)
        return HEALTH_BAR_FRAMES;
    int bars = hp * HEALTH_BAR_FRAMES / max;
    if (bars < 1)
        bars = 1;
    if (bars > HEALTH_BAR_FRAMES)
        bars = HEALTH_BAR_FRAMES;
    return HEALTH_BAR_FRAMES - bars;
}

// Moves the fade value one step toward FADE_OPAQUE or 0. On reaching either bound it sets the step
// to 0, so the fade stops there. With a step of 0 the value is unchanged.
void CActorDummy::UpdateTransparency()
{
    const int step = m_transparencyValueStep;
    int v = m_transparencyValue;
    if (step > 0) {
        v += step;
        if (v > FADE_OPAQUE) {
            v = FADE_OPAQUE;
            m_transparencyValueStep = 0;
        }
    } else if (step < 0) {
        v += step;
        if (v < 0) {
            v = 0;
            m_transparencyValueStep = 0;
        }
    }
    m_transparencyValue = (short)v;
}

// Only a mesh whose first texture is texture 3 can get a variant. It returns the variant's GL
// name, or -1 so the mesh keeps its own texture.
int CActorDummy::CustomTextureOf(const CMesh* mesh) const
{
    if (mesh->m_nbTexGroups == 0 || !mesh->m_pTextureGroups || !mesh->m_pTextureGroups[0])
        return -1;
    const TTexture* first = *mesh->m_pTextureGroups[0];
    if (!first || first->m_TexIdx != TEX_VARIANT_BASE)
        return -1;
    const int id = TextureVariant(m_RandomID);
    // A variant the library does not hold leaves the character in its own texture.
    TTexture** slot = id >= 0 && g_pMeshTextures ? g_pMeshTextures->GetTexture(id) : nullptr;
    if (!slot || !*slot || (*slot)->m_glTextureName == 0)
        return -1;
    return (int)(*slot)->m_glTextureName;
}

// The offset follows the line from the character to the camera, scaled to a rise of 15. Example: a
// camera 300 above and 600 away in x gives offset.x = 600 * 15 / 300 = 30. When the camera is not
// more than 15 above, the offset is straight up. A character of type 0 keeps its stored shadow
// position, and the shadow is drawn only when that position is not above the character.
void CActorDummy::RenderShadow(CLib3D* pLib3D)
{
    SceneObject* shadow = pLevel ? pLevel->GetShadow() : nullptr;
    if (!shadow)
        return;
    Vector3d offset(0, 0, SHADOW_LIFT);
    const CCamera* camera = pLevel->GetCamera();
    if (camera) {
        const Vector3d d(camera->posX() - position.x, camera->posY() - position.y, camera->posZ() - position.z);
        if (d.z > SHADOW_LIFT) {
            offset.x = d.x * SHADOW_LIFT / d.z;
            offset.y = d.y * SHADOW_LIFT / d.z;
        }
    }
    if (type != 0)
        m_shadow_pos = position;
    shadow->SetScale(256);
    shadow->setTranslation(m_shadow_pos + offset);
    if (m_shadow_pos.z <= position.z)
        shadow->Render(pLib3D, RF_CULL);
    shadow->ClearNeedSaveFlag();
}

// The icon, dizzy effect and shadow are drawn in world space before any push. Two matrices are
// then pushed, the placement and the model scale. Meshes and carried objects draw under both, and
// both are popped at the end.
int CActorDummy::Render(CLib3D* pLib3D)
{
    if (!pLib3D || !getActorFlag(ACTOR_FLAG_VISIBLE))
        return 0;
    DrawIcon(pLib3D);
    DrawDizzy(pLib3D);
    RenderShadow(pLib3D);

    CMatrix44* m = pLib3D->PushMatrix();
    const CMatrix44 placed = GetMatrix();
    m->Mult(&placed);
    u32 flags = RF_CHARACTER;
    if (actor_type == ACTOR_TYPE_HERO)
        flags |= RF_HERO;
    if (m_transparencyValue != FADE_OPAQUE) {
        // The fade value's high byte is inverted and masked, so a lower value sets more
        // transparency bits. The step is applied after the flags are built, so this frame shows
        // the previous value.
        flags |= (u32)(~(m_transparencyValue >> 8) & CMesh::RF_TRANSPARENCY_MASK) << CMesh::RF_TRANSPARENCY_SHIFT;
        UpdateTransparency();
    }
    // The clothes material is forced only for an appearance index inside the table.
    if (nMeshes > 0 && pMeshes[0] && m_appearence >= 0 && m_appearence < CLOTHES_COUNT)
        pMeshes[0]->m_forceMtlId = (u8)g_clothes_table[m_appearence].material_id;

    pLib3D->PushMatrix()->Scale(m_nScale);
    int r = 0, g = 0, b = 0;
    const bool ambient = pLevel != nullptr;
    if (ambient)
        pLevel->GetAmbient(r, g, b);
    const int end = m_endMesh < nMeshes ? m_endMesh : nMeshes;
    for (int i = m_startMesh; i < end; ++i) {
        CMesh* mesh = pMeshes[i];
        if (!mesh)
            continue;
        if (ambient) {
            mesh->m_ambient_r = r;
            mesh->m_ambient_g = g;
            mesh->m_ambient_b = b;
        }
        mesh->m_scale = (s16)m_nScale;
        // The character's y, in 1/16 units, is passed as the depth argument of the mesh render.
        mesh->render(pLib3D, flags, 0, position.y * 16, -1, CustomTextureOf(mesh), -1);
    }
    // The offset request is served once, after the meshes have drawn the current frame. It is then
    // reset to NO_OFFSET_REQUEST.
    if (m_getAttachedObjectOffsets != NO_OFFSET_REQUEST) {
        SetCarriedObjectOffset();
        m_getAttachedObjectOffsets = NO_OFFSET_REQUEST;
    }
    for (int k = 0; m_actorObjects && m_actorObjectsPH && k < m_nbActorObjects; ++k)
        RenderAttachedOrientedObject(pLib3D, m_actorObjects[k], m_actorObjectsPH[k], false);
    RenderHeldObject(pLib3D);
    pLib3D->PopMatrix();
    pLib3D->PopMatrix();
    return 0;
}

// The kind bits are tested in order, so a torch bit wins over the others. KIND_CRATE matches
// either of its two bits. A held object with none of these kinds is not drawn. Each drawn case
// records the placeholder position.
void CActorDummy::RenderHeldObject(CLib3D* pLib3D)
{
    CActor* held = m_attachedObject;
    if (!held)
        return;
    const int kind = held->m_actorType;
    if (kind & KIND_TORCH)
        RenderAttachedOrientedObject(pLib3D, held, m_attachedObjectPH, true);
    else if (kind & KIND_CRATE)
        RenderAttachedUnorientedObject(pLib3D, held, m_attachedObjectPH, m_attachedObjectOffsetX,
                                       m_attachedObjectOffsetY, m_attachedObjectOffsetZ, true);
    else if (kind & (KIND_BOMB | KIND_SMOKE_BOMB))
        RenderAttachedOrientedObject(pLib3D, held, m_attachedObjectPH, true);
}

// The placeholder's oriented matrix of the current frame (translation in 1/256 cm).
static bool OrientedPlaceholder(CAniMgr* player, int placeHolder, MAT& m)
{
    return player && player->GetOrientedPlaceholder(m, 0, placeHolder, 8) >= 0;
}

// The saved placeholder coordinates are in cm (1/256 shifted by 8). When s_bSaveAttachedObjTM is
// set, the object's world matrix is rebuilt in the same order as the render stack: placement,
// character scale, object scale, then the local matrix.
void CActorDummy::RenderAttachedOrientedObject(CLib3D* pLib3D, CActor* object, int placeHolder, bool savePHCoords)
{
    MAT ph;
    if (!object || placeHolder == -1 || !OrientedPlaceholder(m_pAnimation, placeHolder, ph))
        return;
    if (savePHCoords) {
        m_attachedObjectPhX = ph.m30 >> 8;
        m_attachedObjectPhY = ph.m31 >> 8;
        m_attachedObjectPhZ = ph.m32 >> 8;
    }
    // MAT rows are the renderer's columns; rotation 16384 -> 4096, translation to 1/16.
    CMatrix44 local;
    local.m00 = ph.m00 >> 2; local.m10 = ph.m01 >> 2; local.m20 = ph.m02 >> 2;
    local.m01 = ph.m10 >> 2; local.m11 = ph.m11 >> 2; local.m21 = ph.m12 >> 2;
    local.m02 = ph.m20 >> 2; local.m12 = ph.m21 >> 2; local.m22 = ph.m22 >> 2;
    local.m03 = ph.m30 >> 4; local.m13 = ph.m31 >> 4; local.m23 = ph.m32 >> 4;
    if (s_bSaveAttachedObjTM) {
        s_tmAttachedObj = GetMatrix();
        s_tmAttachedObj.Scale(m_nScale);
        s_tmAttachedObj.Scale(OBJECT_SCALE);
        s_tmAttachedObj.Mult(&local);
    }
    CMatrix44* m = pLib3D->PushMatrix();
    m->Scale(OBJECT_SCALE);
    m->Mult(&local);
    RenderObjectMeshes(pLib3D, object, local.m13);
    pLib3D->PopMatrix();
}

// Null mesh slots are skipped. The caller must have pushed the object's matrix.
void CActorDummy::RenderObjectMeshes(CLib3D* pLib3D, CActor* object, int depth)
{
    for (int i = 0; i < object->nMeshes; ++i)
        if (object->pMeshes[i])
            object->pMeshes[i]->render(pLib3D, RF_CULL, 1, depth, -1, -1, -1);
}

// Only the placeholder's translation is used, not its rotation, so the object keeps the
// character's orientation. The recorded coordinates exclude the offsets.
void CActorDummy::RenderAttachedUnorientedObject(CLib3D* pLib3D, CActor* object, int placeHolder, int offsetX,
                                                 int offsetY, int offsetZ, bool savePHCoords)
{
    if (!object)
        return;
    MAT ph;
    Vector3d p;
    if (OrientedPlaceholder(m_pAnimation, placeHolder, ph))
        p.Init(ph.m30 >> 8, ph.m31 >> 8, ph.m32 >> 8);
    if (savePHCoords) {
        m_attachedObjectPhX = p.x;
        m_attachedObjectPhY = p.y;
        m_attachedObjectPhZ = p.z;
    }
    CMatrix44* m = pLib3D->PushMatrix();
    m->Scale(OBJECT_SCALE);
    m->Translate(p.x + offsetX, p.y + offsetY, p.z + offsetZ);
    // A crate carrier draws only the crate's first mesh.
    const int count = IsOneOfTypes(KIND_CRATE) ? (object->nMeshes > 0 ? 1 : 0) : object->nMeshes;
    for (int i = 0; i < count; ++i)
        if (object->pMeshes[i])
            object->pMeshes[i]->render(pLib3D, RF_CULL, 1, UNORIENTED_DEPTH, -1, -1, -1);
    pLib3D->PopMatrix();
}

// Offset = request placeholder minus holding placeholder, in cm. Example: request x 5120 and
// holder x 2560 give (2560 >> 8) = 10. An unoriented object drawn at the holder plus this offset
// lands where the request placeholder was when measured. If either lookup fails, the old offsets
// stay.
void CActorDummy::SetCarriedObjectOffset()
{
    MAT request, holder;
    if (!OrientedPlaceholder(m_pAnimation, m_getAttachedObjectOffsets, request) ||
        !OrientedPlaceholder(m_pAnimation, m_attachedObjectPH, holder))
        return;
    m_attachedObjectOffsetX = (request.m30 - holder.m30) >> 8;
    m_attachedObjectOffsetY = (request.m31 - holder.m31) >> 8;
    m_attachedObjectOffsetZ = (request.m32 - holder.m32) >> 8;
}

// The icon sits m_nScale * 180 / 32 + 10 above the feet, so 190 at scale 32. For every icon but
// the sleepy one, the z scale grows with the frame. Example: with 11 frames, frame 5 gives 5 * 256
// / 10 = 128. Frame 0 counts as frame 1.
void CActorDummy::DrawIcon(CLib3D* pLib3D)
{
    SceneObject* icon = pLevel ? pLevel->Get3DIcon(m_iconAboveHead_type) : nullptr;
    if (!icon)
        return;
    icon->setTranslation(position.x, position.y, position.z + m_nScale * HEAD_HEIGHT / 32 + ICON_LIFT);
    if (m_iconAboveHead_type != ICON_SLEEPY) {
        icon->SetFrame(m_iconAboveHead_frame * CAniMgr::FRAME_ONE);
        CAniMgr* player = icon->GetAnimation();
        const int n = player ? player->GetFramesCount() >> CAniMgr::FRAME_SHIFT : 1;
        const int frame = m_iconAboveHead_frame > 1 ? m_iconAboveHead_frame : 1;
        const int s = n <= 1 ? 1 : frame * 256 / (n - 1);
        icon->SetScale(256, 256, (u16)s);
    }
    icon->Render(pLib3D, RF_CULL);
}

// The bar is hidden while an icon shows. It sits at head height + 20, so 200 at scale 32. It is
// not drawn when the projection falls outside the 480x320 screen.
void CActorDummy::DrawHealthBar(CLib3D* pLib3D)
{
    if (HasIcon() || !pLib3D)
        return;
    int sx = 0, sy = 0;
    pLib3D->GetScreenPosition(position.x, position.y, position.z + m_nScale * HEAD_HEIGHT / 32 + BAR_LIFT, &sx, &sy);
    if (sx < 0 || sx >= SCREEN_W || sy < 0 || sy >= SCREEN_H)
        return;
    Sprite* bar = g_pGame && g_pGame->pSprites ? g_pGame->pSprites[SPRITE_HEALTH_BAR] : nullptr;
    if (!bar)
        return;
    bar->PaintFrame(HealthBarFrame(m_nHealthPoints, GetMaxHealthPoints()), sx, sy, SPRITE_FLAGS_BAR);
}

// Each call must be matched by one PopMatrix.
void CActorDummy::PushModelMatrix(CLib3D* pLib3D) const
{
    CMatrix44* m = pLib3D->PushMatrix();
    const CMatrix44 placed = GetMatrix();
    m->Mult(&placed);
    m->Scale(m_nScale);
}

void CActorDummy::RenderAxis(CLib3D* pLib3D)
{
    if (!pLib3D || !m_pAnimation)
        return;
    PushModelMatrix(pLib3D);
    DrawDebugAnimationBox(pLib3D, m_pAnimation, DEBUG_BOX_R, DEBUG_BOX_G, DEBUG_BOX_B);
    pLib3D->PopMatrix();
}

// Returns 1 (visible) when there is no animation or library to test with. Otherwise it tests mesh
// 0's box for the current animation under the placement and scale.
int CActorDummy::IsActorVisible(CLib3D* pLib3D)
{
    if (!m_pAnimation || !pLib3D)
        return 1;
    PushModelMatrix(pLib3D);
    VEC lo, hi;
    m_pAnimation->GetMeshAABox(0, lo, hi);
    TVertex a, b;
    a.Init(lo.x, lo.y, lo.z);
    b.Init(hi.x, hi.y, hi.z);
    const int visible = pLib3D->IsBBVisible(&a, &b) ? 1 : 0;
    pLib3D->PopMatrix();
    return visible;
}
