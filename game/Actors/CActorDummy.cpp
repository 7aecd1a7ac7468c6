// CActorDummy: appearance, hit points, carried and held objects, animation chains,
// the icon above the head, sparkles, throws, segment tests and the save block.
#include "Actors/CActorDummy.h"

#include "Actors/ActorLevel.h"
#include "Actors/Animation/AniMgr.h"
#include "Actors/Clothes.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Mesh.h"
#include "RigidWorld/g3dxmath.h"
#include "RigidWorld/RigidWorld.h"
#include "SceneObject.h"
#include "Storage/StoragePack.h"

BOOL CActorDummy::s_bSaveAttachedObjTM = FALSE;
CMatrix44 CActorDummy::s_tmAttachedObj;

// Placeholders whose midpoint the sparkles start from.
static const int SPARKLE_PH_A = 1, SPARKLE_PH_B = 6;

// The base sets m_transparencyValueStep to 128; the body below sets it to 0 for characters.
CActorDummy::CActorDummy()
    : m_subState(0), m_animSequenceIndex(0), m_animSequence{0, 0, 0, 0}, m_appearence(CLOTHES_PEASANT1),
      m_adjustOffsetX(0), m_adjustOffsetY(0), m_attachedObject(nullptr), m_attachedObjectPH(0),
      m_attachedObjectOffsetX(0), m_attachedObjectOffsetY(0), m_attachedObjectOffsetZ(0), m_attachedObjectPhX(0),
      m_attachedObjectPhY(0), m_attachedObjectPhZ(0), m_getAttachedObjectOffsets(NO_OFFSET_REQUEST),
      m_bNoFrameAdvance(0), m_selectedWeapon(WEAPON_NONE), m_lastSelectedWeapon(WEAPON_SWORD),
      m_actorObjects(nullptr), m_actorObjectsPH(nullptr), m_nbActorObjects(0), m_nActorObjectSlots(0), m_startMesh(0), m_endMesh(0),
      m_opponent(nullptr), m_timeNoOponent(0), m_nHealthPoints(0), m_nMaxHealthPoints(0), m_nPrevHealthPoints(0),
      m_nBlinkTimer(0), m_nScale(32), m_isSwordOut(0), m_frameEvent(0), m_iconAboveHead_type(0),
      m_iconAboveHead_timer(0), m_iconAboveHead_frame(0), m_timer(0)
{
    m_transparencyValueStep = 0;
    m_transparencyValue = FADE_OPAQUE;
}

CActorDummy::~CActorDummy()
{
    // The held object belongs to the level.
    FreeActorObjects();
}

// Any earlier slots and their objects are freed. Every placeholder starts at -1 (hidden), and both
// the in-use count and the capacity are set to n.
int CActorDummy::MakeActorObjectSlots(int n)
{
    FreeActorObjects();
    m_actorObjects = new CActor*[n]();
    m_actorObjectsPH = new int[n];
    if (!m_actorObjects || !m_actorObjectsPH) {
        FreeActorObjects();
        return -1;
    }
    for (int i = 0; i < n; ++i)
        m_actorObjectsPH[i] = -1;
    m_nbActorObjects = m_nActorObjectSlots = (u8)n;
    return 0;
}

void CActorDummy::FreeActorObjects()
{
    // Deletes over the full capacity, so objects beyond a count lowered by LoadCarriedSlots are
    // freed too.
    if (m_actorObjects)
        for (int i = 0; i < m_nActorObjectSlots; ++i)
            delete m_actorObjects[i];
    delete[] m_actorObjects;
    delete[] m_actorObjectsPH;
    m_actorObjects = nullptr;
    m_actorObjectsPH = nullptr;
    m_nbActorObjects = m_nActorObjectSlots = 0;
}

int CActorDummy::Load(int aType)
{
    // An appearance outside the clothes table leaves the actor with no meshes.
    if (m_appearence < 0 || m_appearence >= CLOTHES_COUNT) {
        FreeMeshes();
        m_startMesh = m_endMesh = 0;
        return ERR_TYPE;
    }
    const APPEARENCE& row = g_clothes_table[m_appearence];
    // The appearance row chooses the sub-mesh range. Sub-meshes the object did not load are
    // skipped.
    const int r = LoadMeshes(aType, row.mesh_start, row.mesh_num, true);
    m_startMesh = 0;
    // Set even when the load failed, so it matches whatever was created.
    m_endMesh = (u8)nMeshes;
    if (r != 0)
        return r;
    UpdateAppearanceTexture();
    return 0;
}

void CActorDummy::UpdateAppearanceTexture()
{
    if (m_appearence < 0 || m_appearence >= CLOTHES_COUNT)
        return;
    const APPEARENCE& row = g_clothes_table[m_appearence];
    // Equal ids mean the appearance keeps the object's own texture.
    if (row.tex_id_old == row.text_id_new)
        return;
    for (int i = 0; i < nMeshes; ++i)
        if (pMeshes[i])
            pMeshes[i]->ReplaceTexture(row.tex_id_old, row.text_id_new);
}

// ---- health ----

void CActorDummy::SetHealthPoints(int hp)
{
    // Clamps to 0..max and cancels any blink.
    const int max = GetMaxHealthPoints();
    m_nHealthPoints = hp < 0 ? 0 : (hp > max ? max : hp);
    m_nBlinkTimer = 0;
}

void CActorDummy::AddHealthPoints(int hp)
{
    // Healing stops the blink at once.
    if (hp >= 0) {
        m_nBlinkTimer = 0;
    } else if (m_nBlinkTimer > 0) {
        // A hit during a blink moves the timer halfway back to a full blink. m_nPrevHealthPoints
        // keeps the value from before the whole run of hits.
        m_nBlinkTimer = (m_nBlinkTimer + BLINK_FRAMES) / 2;
    } else {
        m_nPrevHealthPoints = m_nHealthPoints;
        m_nBlinkTimer = BLINK_FRAMES;
    }
    const int v = m_nHealthPoints + hp, max = GetMaxHealthPoints();
    m_nHealthPoints = v < 0 ? 0 : (v > max ? max : v);
}

void CActorDummy::SetMaxHealthPoints(int max)
{
    m_nMaxHealthPoints = max;
    // Lowering the maximum also lowers current health to it.
    if (m_nHealthPoints > max)
        m_nHealthPoints = max;
}

int CActorDummy::GetHealthProcent()
{
    const int max = GetMaxHealthPoints();
    // Integer percent: 37 of 120 gives 30. A maximum of 0 or less gives 0.
    return max > 0 ? m_nHealthPoints * 100 / max : 0;
}

// ---- carried objects, opponent, placement ----

int CActorDummy::HasCrossbowOut()
{
    // Out means the slot is in use and has a placeholder, that is, it is not -1.
    return m_actorObjectsPH && m_nbActorObjects > SLOT_CROSSBOW && m_actorObjectsPH[SLOT_CROSSBOW] != -1;
}

int CActorDummy::HasSwordOut()
{
    return m_actorObjectsPH && m_nbActorObjects > SLOT_SWORD && m_actorObjectsPH[SLOT_SWORD] != -1;
}

void CActorDummy::SwordShow()
{
    // Shield guards never show a sword.
    if (!IsOneOfTypes(KIND_SHIELD_GUARD))
        ObjectShow(SLOT_SWORD, SWORD_PLACEHOLDER);
}

void CActorDummy::SwordHide()
{
    ObjectHide(SLOT_SWORD);
}

void CActorDummy::ObjectShow(int obj, int placeholder)
{
    // Only a hidden object is shown, so an object already attached keeps its placeholder.
    if (m_actorObjectsPH && obj >= 0 && obj < m_nbActorObjects && m_actorObjectsPH[obj] == -1)
        m_actorObjectsPH[obj] = placeholder;
}

void CActorDummy::ObjectHide(int obj)
{
    if (m_actorObjectsPH && obj >= 0 && obj < m_nbActorObjects)
        m_actorObjectsPH[obj] = -1;
}

int CActorDummy::InitActorObject(int meshID, int objectID, int ph)
{
    if (!m_actorObjects || !m_actorObjectsPH || objectID < 0 || objectID >= m_nbActorObjects)
        return -1;
    CActor* object = new CActor();
    if (!object)
        return -1;
    // Any previous object in the slot is replaced. The placeholder is set even if the load below
    // fails, and Load's result is returned.
    delete m_actorObjects[objectID];
    m_actorObjects[objectID] = object;
    m_actorObjectsPH[objectID] = ph;
    return object->Load(meshID);
}

void CActorDummy::ResetOpponent()
{
    // Opponents are characters: the hero or an NPC.
    if (m_opponent && (m_opponent->actor_type == ACTOR_TYPE_HERO || m_opponent->actor_type == ACTOR_TYPE_HUMAN))
        static_cast<CActorDummy*>(m_opponent)->SetOpponent(nullptr);
    m_opponent = nullptr;
}

void CActorDummy::ComputeAdjustOffset(int deltaDist, int _dir)
{
    // The offset points deltaDist along -y, the forward direction also used by ComputeThrow,
    // rotated by the heading.
    Vector3d v(0, -deltaDist, 0);
    v.RotateZ(_dir);
    m_adjustOffsetX = v.x;
    m_adjustOffsetY = v.y;
}

int CActorDummy::IsIntersecting(Vector3d& centre, int nRadius)
{
    const Vector3d d = centre - position;
    // The horizontal radius grows by 40. The height band runs from -nRadius to nRadius + 160 above
    // the feet, so a radius of 20 gives 60 across and -20..180 in height.
    const int r = nRadius + 40;
    return Abs(d.x) <= r && Abs(d.y) <= r && d.x * d.x + d.y * d.y <= r * r && d.z >= -nRadius &&
           d.z <= nRadius + 160;
}

// ---- animation chains ----

int CActorDummy::StartAnimSequence(int a1, int a2, int a3, int a4)
{
    const int anims[4] = {a1, a2, a3, a4};
    return StartAnimSequence(anims);
}

// Up to four animations are chained, and a negative id ends the chain. A negative first id starts
// nothing and returns 0.
int CActorDummy::StartAnimSequence(const int* anims)
{
    for (int i = 0; i < 4; ++i)
        m_animSequence[i] = anims[i];
    m_animSequenceIndex = 0;
    if (anims[0] < 0)
        return 0;
    SetAnim(anims[0], ANIM_MODE);
    return 1;
}

// Advances only when the current animation has ended, and returns 1 once the chain is done. For
// {10, 11, -1, -1}: the first end starts 11 and returns 0; the next returns 1. The index stays
// clamped at 3, so later calls keep returning 1.
int CActorDummy::UpdateAnimSequence(signed char animEnded)
{
    if (!animEnded)
        return 0;
    if (++m_animSequenceIndex > 3) {
        m_animSequenceIndex = 3;
        return 1;
    }
    const int next = m_animSequence[m_animSequenceIndex];
    if (next < 0)
        return 1;
    SetAnim(next, ANIM_MODE);
    return 0;
}

int CActorDummy::IsFrameInRange(int frameMidle)
{
    if (!m_pAnimation)
        return 0;
    const int f = m_pAnimation->GetCurrentFrame();
    // Frames count in 1024ths. A middle of 5 matches frames strictly between 4096 and 6144.
    return frameMidle * 1024 - 1024 < f && f < frameMidle * 1024 + 1024;
}

// ---- icon above the head ----

void CActorDummy::SetIcon(int icon, int timer)
{
    // Type and timer are stored before the look-up. A missing scene object clears them again
    // through ResetIcon.
    m_iconAboveHead_type = (s16)icon;
    m_iconAboveHead_timer = (s16)timer;
    SceneObject* object = pLevel ? pLevel->Get3DIcon(icon) : nullptr;
    if (!object) {
        ResetIcon();
        return;
    }
    // These three icons restart their own animation from frame 0.
    if ((icon == ICON_OBJECT_SUSPICIOUS || icon == ICON_OBJECT_ALARM || icon == ICON_SLEEPY) &&
        object->HasAnimation()) {
        object->GetAnimation()->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
        m_iconAboveHead_frame = 0;
    }
}

void CActorDummy::UpdateIcon()
{
    // The sleepy icon neither times out nor animates here.
    if (m_iconAboveHead_type == ICON_OBJECT_NONE || m_iconAboveHead_timer <= 0 ||
        m_iconAboveHead_type == ICON_SLEEPY)
        return;
    if (--m_iconAboveHead_timer == 0)
        m_iconAboveHead_type = ICON_OBJECT_NONE;
    SceneObject* object = pLevel ? pLevel->Get3DIcon(m_iconAboveHead_type) : nullptr;
    CAniMgr* player = object ? object->GetAnimation() : nullptr;
    const int n = player ? player->GetFramesCount() >> CAniMgr::FRAME_SHIFT : 0;
    if (n <= 0)
        return;
    // While more ticks remain than the animation has frames, the icon loops. In the last n ticks
    // it steps back toward frame 0 as it expires.
    if (m_iconAboveHead_timer > n)
        m_iconAboveHead_frame = (s16)((m_iconAboveHead_frame + 1) % n);
    else if (m_iconAboveHead_frame > 0)
        --m_iconAboveHead_frame;
}

// ---- placeholders, sparkles and throws ----

bool CActorDummy::PlaceholderPosition(int placeHolder, Vector3d& p)
{
    if (!m_pAnimation)
        return false;
    MAT m;
    if (m_pAnimation->GetOrientedPlaceholder(m, 0, placeHolder, 8) < 0)
        return false;
    // Uses the placeholder's translation row shifted down by 8 bits. On failure p is left as it
    // was.
    p.Init(m.m30 >> 8, m.m31 >> 8, m.m32 >> 8);
    return true;
}

Vector3d CActorDummy::SparklesPosition()
{
    // Builds the current pose so the placeholders follow it. They are in the actor's frame, so
    // they are rotated by dir and moved by position before the midpoint is taken.
    if (m_pAnimation)
        m_pAnimation->BuildFrame();
    Vector3d a, b;
    PlaceholderPosition(SPARKLE_PH_A, a);
    PlaceholderPosition(SPARKLE_PH_B, b);
    a.RotateZ(dir);
    b.RotateZ(dir);
    a += position;
    b += position;
    return Vector3d((a.x + b.x) >> 1, (a.y + b.y) >> 1, (a.z + b.z) >> 1);
}

void CActorDummy::StartBlockSparkles()
{
    if (pLevel)
        pLevel->AddBlockSparkles(SparklesPosition());
}

void CActorDummy::StartAttackSparkles(int Type)
{
    if (pLevel)
        pLevel->AddAttackSparkles(SparklesPosition(), Type);
}

ThrowLaunch CActorDummy::ComputeThrow(const Vector3d& start, const Vector3d& target, int objectType)
{
    ThrowLaunch l = {};
    l.posX = FXFromCm(start.x);
    l.posY = FXFromCm(start.y);
    l.posZ = FXFromCm(start.z);
    const Vector3d d = target - start;
    // The horizontal speed is fixed per kind, so the flight time t is horizontal distance over
    // speed.
    const int h = FSqrtI((unsigned)(d.x * d.x + d.y * d.y));
    const bool arrow = objectType == KIND_ARROW;
    const bool straight = arrow || objectType == KIND_DAGGER;
    const int s = arrow ? ARROW_IMPULSE_H : STONE_IMPULSE_H;
    const GFIXED t = FXDiv(FXFromCm(h), s);
    const GFIXED dz = FXFromCm(d.z);
    // A target straight above or below gives no flight time: no vertical speed.
    GFIXED vz = 0;
    if (t != 0)
        vz = straight ? FXDiv(dz, t) : FXDiv(dz, t) + FXMul(t, THROW_GRAVITY) / 2;
    l.zeroAccZ = straight;
    G3DXVECTOR3 v(0, -s, vz), out;
    // The launch velocity points along −y and is turned toward the target.
    G3DXVec3RotateZ(&out, &v, AngleDiff(d.x, d.y, 0) & 0xFFF);
    l.spdX = out.x;
    l.spdY = out.y;
    l.spdZ = vz;
    return l;
}

CActor* CActorDummy::ThrowObjectAt(Vector3d& targetPosition, int objectType, int placeholder)
{
    if (!pLevel)
        return nullptr;
    const int size = objectType == KIND_ARROW ? POOL_ARROWS : (objectType == KIND_DAGGER ? POOL_DAGGERS : POOL_STONES);
    const int first = pLevel->GetPoolIndex0(objectType);
    CActor* object = nullptr;
    // Takes the first inactive object of this kind's pool. A full pool throws nothing and returns
    // null.
    for (int i = 0; i < size && !object; ++i) {
        CActor* a = pLevel->GetActor(ACTOR_TYPE_LEVEL_OBJECT, first + i);
        if (a && !a->IsActive())
            object = a;
    }
    if (!object)
        return nullptr;

    // Arrows start TARGET_HIGH above the feet. Other objects start at the hand placeholder of the
    // current pose.
    Vector3d offset(0, 0, TARGET_HIGH);
    if (objectType != KIND_ARROW) {
        if (m_pAnimation)
            m_pAnimation->BuildFrame();
        offset.Init(0, 0, 0);
        PlaceholderPosition(placeholder, offset);
        offset.RotateZ(dir);
    }
    object->position = position + offset;
    const Vector3d d = targetPosition - object->position;
    ThrowLaunch l = ComputeThrow(object->position, targetPosition, objectType);
    object->dir = AngleDiff(d.x, d.y, 0) & 0xFFF;
    // A random draw over 0..1000 picks one of two display meshes.
    l.displayMesh = pLevel->getRand(0, 1000) > 499 ? 1 : 0;
    l.parent = this;
    object->addActorFlag(ACTOR_FLAG_ACTIVE);
    pLevel->LaunchThrownObject(object, l);
    return object;
}

// ---- segment tests ----

int CActorDummy::CheckRayCollisions(Vector3d const& pos, Vector3d& tgt, CActor** colActor, signed char onlyWorld)
{
    G3DXVECTOR3 from(FXFromCm(pos.x), FXFromCm(pos.y), FXFromCm(pos.z));
    G3DXVECTOR3 to(FXFromCm(tgt.x), FXFromCm(tgt.y), FXFromCm(tgt.z));
    CActor* hit = nullptr;
    if (!onlyWorld) {
        G3DXVECTOR3 point;
        // Humans are tested first. A hit shortens the segment to the hit point, so the world is
        // checked only up to that actor. colActor is written only when actors are tested.
        hit = pLevel ? pLevel->IntersectsRayActors(from, to, ACTOR_TYPE_HUMAN, point, 0) : nullptr;
        if (hit)
            to = point;
        if (colActor)
            *colActor = hit;
    }
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    CollisionPoint collision;
    const int worldHit = world ? world->IntersectsRay(from, to, collision) : 0;
    return hit || worldHit ? 1 : 0;
}

int CActorDummy::GetCollisionBetween(CActorDummy const* other, int high)
{
    if (!other)
        return 0;
    const Vector3d a(position.x, position.y, position.z + high);
    Vector3d b(other->position.x, other->position.y, other->position.z + high);
    // World geometry only, at height `high` above both actors' feet.
    return CheckRayCollisions(a, b, nullptr, 1);
}

// ---- save block ----

void CActorDummy::SaveCarriedSlots(StoragePack* pack)
{
    // Layout: selected weapon, last weapon and count as u8, then count s32 placeholders.
    // LoadCarriedSlots reads the same order.
    pack->WriteU8(m_selectedWeapon);
    pack->WriteU8(m_lastSelectedWeapon);
    pack->WriteU8(m_nbActorObjects);
    for (int i = 0; i < m_nbActorObjects; ++i)
        pack->WriteS32(m_actorObjectsPH ? m_actorObjectsPH[i] : -1);
}

int CActorDummy::LoadCarriedSlots(StoragePack* pack)
{
    m_selectedWeapon = pack->ReadU8();
    m_lastSelectedWeapon = pack->ReadU8();
    const int n = pack->ReadU8();
    // The slots and their objects were made by the owner before: a count beyond
    // them is read and dropped; a smaller one ends the slots in use there. The
    // objects past it stay in their slots: this same read, given a larger count by
    // the next checkpoint, puts them back in use.
    const int capacity = m_actorObjectsPH ? m_nActorObjectSlots : 0;
    for (int i = 0; i < n; ++i) {
        const s32 ph = pack->ReadS32();
        if (i < capacity)
            m_actorObjectsPH[i] = ph;
    }
    m_nbActorObjects = (u8)(n < capacity ? n : capacity);
    // Capacity 3 with 5 saved: all 5 are read, 3 are kept, the count becomes 3, and the result is
    // -1.
    return n > capacity ? -1 : 0;
}

int CActorDummy::SaveActorDummy(StoragePack* pack)
{
    SaveCarriedSlots(pack);
    // Health is stored as u16 after the slots. The timer follows.
    pack->WriteU16((u16)GetMaxHealthPoints());
    pack->WriteU16((u16)GetHealthPoints());
    pack->WriteS32(m_timer);
    return 1;
}

int CActorDummy::LoadActorDummy(StoragePack* pack)
{
    const int slots = LoadCarriedSlots(pack);
    // The maximum is restored before current health so SetHealthPoints clamps against the saved
    // maximum. Later fields are still read after a short slot capacity, keeping the stream
    // aligned, and the slot result is returned.
    SetMaxHealthPoints(pack->ReadU16());
    SetHealthPoints(pack->ReadU16());
    m_timer = pack->ReadS32();
    return slots;
}
