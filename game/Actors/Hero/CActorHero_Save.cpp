// The hero's checkpoint record: its own version of the character-base part, then
// everything it needs to resume mid-action. Nothing in the record carries a
// length or a version: the order of the fields is the format.
#include <cstdint>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Clothes.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "RigidWorld/RigidWorld.h"
#include "Level/Level.h"
#include "Storage/StoragePack.h"

namespace {

// Each vector is three s32 in x, y, z order, and ReadVector reads them back in that same order.
void WriteVector(StoragePack* pack, const G3DXVECTOR3& v)
{
    pack->WriteS32(v.x);
    pack->WriteS32(v.y);
    pack->WriteS32(v.z);
}

void ReadVector(StoragePack* pack, G3DXVECTOR3& v)
{
    v.x = pack->ReadS32();
    v.y = pack->ReadS32();
    v.z = pack->ReadS32();
}

// The captured attachment matrix as twelve s32, column by column.
void WriteMatrix(StoragePack* pack, const CMatrix44& m)
{
    // ReadMatrix fills the same twelve fields in this order. The fourth row is neither written nor
    // restored.
    const int v[12] = {m.m00, m.m10, m.m20, m.m01, m.m11, m.m21, m.m02, m.m12, m.m22, m.m03, m.m13, m.m23};
    for (int x : v)
        pack->WriteS32(x);
}

void ReadMatrix(StoragePack* pack, CMatrix44& m)
{
    int* v[12] = {&m.m00, &m.m10, &m.m20, &m.m01, &m.m11, &m.m21, &m.m02, &m.m12, &m.m22, &m.m03, &m.m13, &m.m23};
    for (int* x : v)
        *x = pack->ReadS32();
}

// The stand-by point's image keeps its 140 bytes: the object's identity and base
// part (112 bytes) are written as zeros and never read back, then the point's own
// data: position, shadow height, the hooked actor (0: a link means nothing in
// another run), disable timer and script trigger.
enum { GP_IMAGE_BASE = CActorHero::TEMP_GP_IMAGE - 28 };

// The loop steps by 4 because each WriteS32 covers four bytes. It writes GP_IMAGE_BASE/4 zero
// words, then seven words of point data, which make up the 28 bytes left.
void WriteGrapplingImage(StoragePack* pack, const CGrapplingPoint& gp)
{
    for (int i = 0; i < GP_IMAGE_BASE; i += 4)
        pack->WriteS32(0);
    WriteVector(pack, gp.m_vPos);
    pack->WriteS32(gp.m_nShadowPosZ);
    pack->WriteS32(0);
    pack->WriteS32(gp.m_nDisabledTimer);
    pack->WriteS32(gp.m_ScriptTriggerId);
}

// Mirrors the writer word for word. The zeros and the hooked-actor word are read and dropped, so
// the point's own hooked-actor field is left untouched.
void ReadGrapplingImage(StoragePack* pack, CGrapplingPoint& gp)
{
    for (int i = 0; i < GP_IMAGE_BASE; i += 4)
        pack->ReadS32();
    ReadVector(pack, gp.m_vPos);
    gp.m_nShadowPosZ = pack->ReadS32();
    pack->ReadS32();
    gp.m_nDisabledTimer = pack->ReadS32();
    gp.m_ScriptTriggerId = pack->ReadS32();
}

// A reference read into a link of one actor class: an actor of another class
// (a foreign or damaged record) leaves the link null and refuses the record.
template <class T>
void ReadActorAs(StoragePack* pack, T*& out, int actorClass, int& result)
{
    CActor* a = nullptr;
    pack->ReadEx(&a);
    out = nullptr;
    // A null reference is accepted. The result is only ever set to -1, never cleared, so a later
    // call cannot undo an earlier refusal.
    if (a && a->GetActorType() != actorClass)
        result = -1;
    else
        out = static_cast<T*>(a);
}

// The byte is sign-extended before this test, so 200 becomes -56 and fails the lower bound.
bool ValidState(int s) { return s >= 0 && s < ZabrinState::NUM_STATES; }

} // namespace

// Writes the base part in the order LoadActorDummy reads it. Health goes out as a 16.16 fraction
// of the maximum: for example, 30 of 120 points gives 16384. A load then keeps the ratio even if
// the maximum differs.
int CActorHero::SaveActorDummy(StoragePack* pack)
{
    pack->WriteU8(m_selectedWeapon);
    pack->WriteU8(m_lastSelectedWeapon);
    pack->WriteU8(m_nbActorObjects);
    // If the slot array is missing, each slot is written as -1, so the count still matches the
    // words that follow.
    for (int i = 0; i < m_nbActorObjects; ++i)
        pack->WriteS32(m_actorObjectsPH ? m_actorObjectsPH[i] : -1);
    const int maxHP = GetMaxHealthPoints();
    // The product is formed in 64 bits because points times 65536 overflows an int beyond 32767
    // points.
    pack->WriteS32(maxHP > 0 ? (int)((int64_t)GetHealthPoints() * 65536 / maxHP) : 0);
    pack->WriteS32(m_timer);
    pack->WriteEx(m_attachedObject);
    pack->WriteS32(m_attachedObjectPH);
    pack->WriteS32(m_attachedObjectOffsetX);
    pack->WriteS32(m_attachedObjectOffsetY);
    pack->WriteS32(m_attachedObjectOffsetZ);
    pack->WriteS32(m_attachedObjectPhX);
    pack->WriteS32(m_attachedObjectPhY);
    pack->WriteS32(m_attachedObjectPhZ);
    pack->WriteU8(m_getAttachedObjectOffsets);
    pack->WriteU8((u8)s_bSaveAttachedObjTM);
    pack->WriteU8(m_bNoFrameAdvance);
    WriteMatrix(pack, s_tmAttachedObj);
    return 1;
}

int CActorHero::LoadActorDummy(StoragePack* pack)
{
    m_selectedWeapon = pack->ReadU8();
    m_lastSelectedWeapon = pack->ReadU8();
    // The slots were made by Init and stay as many: a count beyond them is read
    // and dropped, and the record refused.
    const int n = pack->ReadU8();
    const int capacity = m_actorObjectsPH ? m_nbActorObjects : 0;
    // Every stored word is read, even beyond the slots, so the fields that follow stay aligned.
    for (int i = 0; i < n; ++i) {
        const s32 ph = pack->ReadS32();
        if (i < capacity)
            m_actorObjectsPH[i] = ph;
    }
    const int fraction = pack->ReadS32();
    // The fraction is turned back into points against the current maximum: for example, 16384 of a
    // 200 maximum gives 50.
    SetHealthPoints((int)((int64_t)fraction * GetMaxHealthPoints() >> 16));
    m_timer = pack->ReadS32();
    // Only a level object is ever carried.
    int attached = 0;
    ReadActorAs(pack, m_attachedObject, ACTOR_TYPE_LEVEL_OBJECT, attached);
    m_attachedObjectPH = pack->ReadS32();
    m_attachedObjectOffsetX = pack->ReadS32();
    m_attachedObjectOffsetY = pack->ReadS32();
    m_attachedObjectOffsetZ = pack->ReadS32();
    m_attachedObjectPhX = pack->ReadS32();
    m_attachedObjectPhY = pack->ReadS32();
    m_attachedObjectPhZ = pack->ReadS32();
    m_getAttachedObjectOffsets = pack->ReadU8();
    s_bSaveAttachedObjTM = pack->ReadU8();
    m_bNoFrameAdvance = pack->ReadU8();
    ReadMatrix(pack, s_tmAttachedObj);
    // The record is refused when more slots were stored than exist, or when the attached object
    // was of another class. Every field has still been read, so the stream stays aligned.
    return n > capacity || attached != 0 ? -1 : 0;
}

// Writes the base part, then the hero's fields in exactly the order LoadHero reads them. Each
// optional part follows a U8 flag. A pointer aimed at the hero's own temporary point, or a rope
// that is the hook, is written as flag 0 instead of a reference.
bool CActorHero::SaveHero(StoragePack* pack)
{
    SaveActorDummy(pack);
    pack->WriteU8(m_pRigidPlatform ? 1 : 0);
    if (m_pRigidPlatform) {
        // The platform is stored by its box bounds rather than by reference, and found again on
        // load by those bounds in the rigid world.
        const AABOX& bb = m_pRigidPlatform->bb;
        const int bounds[6] = {bb.minX, bb.maxX, bb.minY, bb.maxY, bb.minZ, bb.maxZ};
        for (int v : bounds)
            pack->WriteS32(v);
        WriteVector(pack, m_vRigidPlatformOldPos);
    }
    for (int a : m_animSequence)
        pack->WriteS32(a);
    pack->WriteS32(m_animSequenceIndex);
    pack->WriteS32(m_subState);
    pack->WriteU8(m_frameEvent);
    pack->WriteS32(m_grab_direction);
    pack->WriteS32(m_wall_run_max_z);
    pack->WriteS32(m_fall_initial_z);
    pack->WriteS32(m_pushCrateAddDistance);
    pack->WriteS32(m_sheatUnsheatSword);
    pack->WriteS32(m_sheatSwordTimer);
    pack->WriteS32(m_torchPickupFrame);
    pack->WriteS32(dir_offset);
    pack->WriteU8(m_throwDaggerFrame);
    pack->WriteU8(m_throwingDagger);
    pack->WriteU8(m_grab_activated);
    pack->WriteS32(m_nTriggerHookState);
    pack->WriteS32(m_nGrapplingHookState);
    pack->WriteS32(m_SurpriseTimer);
    pack->WriteS32(m_nJumpTimer);
    pack->WriteU8(m_on_ground);
    pack->WriteU8(m_wasTouchedByPendulum);
    pack->WriteU8(m_isSwordOut);
    WriteVector(pack, m_vPos);
    pack->WriteS32(position.x);
    pack->WriteS32(position.y);
    pack->WriteS32(position.z);
    WriteVector(pack, m_vSpd);
    WriteVector(pack, m_vAcc);
    pack->WriteU8((u8)m_prevState);
    pack->WriteU8((u8)m_state);
    pack->WriteS32(m_dir);
    pack->WriteS32(dir);
    pack->WriteS32(m_desired_dir);
    pack->WriteU32(m_movement_flags);
    pack->WriteU8(m_canUseGraplingHook);
    for (int uses : m_weaponNumUses)
        pack->WriteS32(uses);
    pack->WriteS32(m_speedFactor);
    pack->WriteU8(m_disableWallrun);
    pack->WriteS32(m_jumpSkill);
    // The animation state has no flag in front of it, so the save and the load must agree on
    // whether m_pAnimation exists.
    if (m_pAnimation)
        m_pAnimation->SaveAnimState(pack);
    pack->WriteS32(m_appearence);
    WriteGrapplingImage(pack, m_TempGP);
    // Flag 0 means the next point is the hero's own m_TempGP, which is restored from the image
    // above.
    pack->WriteU8(m_NextGP == &m_TempGP ? 0 : 1);
    if (m_NextGP != &m_TempGP)
        pack->WriteEx(m_NextGP);
    // With no hook this is null, which differs from &m_TempGP, so it goes out as flag 1 with a
    // null reference.
    CGrapplingPoint* hookPoint = m_pGrapplingHook ? m_pGrapplingHook->m_pGP : nullptr;
    pack->WriteU8(hookPoint == &m_TempGP ? 0 : 1);
    if (hookPoint != &m_TempGP)
        pack->WriteEx(hookPoint);
    // Flag 0 means the rope and the hook were the same object.
    pack->WriteU8(m_pRope == m_pGrapplingHook ? 0 : 1);
    if (m_pRope != m_pGrapplingHook)
        pack->WriteEx(m_pRope);
    pack->WriteEx(m_TempGPHuman);
    pack->WriteEx(m_pActorInPerimeter);
    pack->WriteEx(m_targetActor);
    pack->WriteEx(m_victim);
    pack->WriteS32(m_nFramesToNotUpdate);
    pack->WriteS32(m_nCurrentStepToUpdateCamera);
    pack->WriteS32(m_rope_balance);
    pack->WriteS32(m_nextHitAnim);
    pack->WriteU8(m_bWasDirectionChanged);
    pack->WriteU8(m_framesNotOnGround);
    WriteVector(pack, m_vSafePos);
    WriteVector(pack, m_vSafePosOnGrnd);
    pack->WriteS32(m_nSafeDir);
    pack->WriteS32(m_fJumpImpulse);
    pack->WriteS32(m_nJumpCount);
    pack->WriteS32(m_nJumpTimer);
    pack->WriteU32(m_nrFramesRunning);
    pack->WriteU32(m_nrFramesWalking);
    return true;
}

int CActorHero::LoadHero(StoragePack* pack)
{
    int result = LoadActorDummy(pack);
    // The weapon bytes are stored even when they are beyond NUM_WEAPONS; such values refuse the
    // record.
    if (m_selectedWeapon > NUM_WEAPONS || m_lastSelectedWeapon > NUM_WEAPONS)
        result = -1;

    m_pRigidPlatform = nullptr;
    // The bounds are read whenever the flag is set, so the stream stays in step. Without a level
    // or rigid world, the platform stays null.
    if (pack->ReadU8()) {
        AABOX bb;
        int* bounds[6] = {&bb.minX, &bb.maxX, &bb.minY, &bb.maxY, &bb.minZ, &bb.maxZ};
        for (int* v : bounds)
            *v = pack->ReadS32();
        ReadVector(pack, m_vRigidPlatformOldPos);
        Level* level = GetLevel();
        if (level && level->pRigidWorld)
            m_pRigidPlatform = level->pRigidWorld->GetAABox(bb);
    }
    for (int& a : m_animSequence)
        a = pack->ReadS32();
    m_animSequenceIndex = pack->ReadS32();
    // Only sequence indices 0 to 3 are accepted.
    if (m_animSequenceIndex < 0 || m_animSequenceIndex > 3)
        result = -1;
    m_subState = pack->ReadS32();
    m_frameEvent = pack->ReadU8();
    m_grab_direction = pack->ReadS32();
    m_wall_run_max_z = pack->ReadS32();
    m_fall_initial_z = pack->ReadS32();
    m_pushCrateAddDistance = pack->ReadS32();
    m_sheatUnsheatSword = pack->ReadS32();
    m_sheatSwordTimer = pack->ReadS32();
    m_torchPickupFrame = pack->ReadS32();
    dir_offset = pack->ReadS32();
    m_throwDaggerFrame = pack->ReadU8();
    m_throwingDagger = pack->ReadU8();
    m_grab_activated = pack->ReadU8();
    m_nTriggerHookState = pack->ReadS32();
    m_nGrapplingHookState = pack->ReadS32();
    m_SurpriseTimer = pack->ReadS32();
    m_nJumpTimer = pack->ReadS32();
    m_on_ground = pack->ReadU8();
    m_wasTouchedByPendulum = pack->ReadU8();
    m_isSwordOut = pack->ReadU8();
    ReadVector(pack, m_vPos);
    position.x = pack->ReadS32();
    position.y = pack->ReadS32();
    position.z = pack->ReadS32();
    ReadVector(pack, m_vSpd);
    ReadVector(pack, m_vAcc);
    // The states are read as signed bytes. If either is out of range, both old states are kept and
    // the record is refused.
    const int prevState = (s8)pack->ReadU8();
    const int state = (s8)pack->ReadU8();
    if (!ValidState(prevState) || !ValidState(state))
        result = -1;
    else {
        m_prevState = (ZabrinState::_enum)prevState;
        m_state = (ZabrinState::_enum)state;
    }
    m_dir = pack->ReadS32();
    dir = pack->ReadS32();
    m_desired_dir = pack->ReadS32();
    m_movement_flags = pack->ReadU32();
    m_canUseGraplingHook = pack->ReadU8();
    for (int& uses : m_weaponNumUses)
        uses = pack->ReadS32();
    m_speedFactor = pack->ReadS32();
    m_disableWallrun = pack->ReadU8();
    m_jumpSkill = pack->ReadS32();
    if (m_pAnimation)
        m_pAnimation->LoadAnimState(pack);
    const int appearance = pack->ReadS32();
    // A valid appearance also resets the mesh range from the clothes table: CLOTHES_ZABRIN ends at
    // mesh 1 whatever its row holds. The texture is then updated.
    if (appearance < 0 || appearance >= CLOTHES_COUNT) {
        result = -1;
    } else {
        m_appearence = appearance;
        const APPEARENCE& row = g_clothes_table[appearance];
        m_startMesh = (u8)row.mesh_start;
        m_endMesh = (u8)(appearance == CLOTHES_ZABRIN ? 1 : row.mesh_start + row.mesh_num);
        UpdateAppearanceTexture();
    }
    ReadGrapplingImage(pack, m_TempGP);
    // Flag 0 points m_NextGP back at the hero's own image, mirroring SaveHero.
    if (pack->ReadU8())
        ReadActorAs(pack, m_NextGP, ACTOR_TYPE_GRAPPLING_POINT, result);
    else
        m_NextGP = &m_TempGP;
    // The hook point defaults to m_TempGP and is applied only when a hook exists. A stored
    // reference is still read when there is no hook, so the stream stays aligned.
    CGrapplingPoint* hookPoint = &m_TempGP;
    if (pack->ReadU8())
        ReadActorAs(pack, hookPoint, ACTOR_TYPE_GRAPPLING_POINT, result);
    if (m_pGrapplingHook)
        m_pGrapplingHook->m_pGP = hookPoint;
    // Flag 0 makes the rope the hook again.
    if (pack->ReadU8())
        ReadActorAs(pack, m_pRope, ACTOR_TYPE_ROPE, result);
    else
        m_pRope = m_pGrapplingHook;
    ReadActorAs(pack, m_TempGPHuman, ACTOR_TYPE_HUMAN, result);
    ReadActorAs(pack, m_pActorInPerimeter, ACTOR_TYPE_HUMAN, result);
    // The target gets no class check here; its users test its type, as the supply-box step does.
    pack->ReadEx(&m_targetActor);
    ReadActorAs(pack, m_victim, ACTOR_TYPE_HUMAN, result);
    m_nFramesToNotUpdate = pack->ReadS32();
    m_nCurrentStepToUpdateCamera = pack->ReadS32();
    m_rope_balance = pack->ReadS32();
    m_nextHitAnim = pack->ReadS32();
    m_bWasDirectionChanged = pack->ReadU8();
    m_framesNotOnGround = pack->ReadU8();
    ReadVector(pack, m_vSafePos);
    ReadVector(pack, m_vSafePosOnGrnd);
    m_nSafeDir = pack->ReadS32();
    m_fJumpImpulse = pack->ReadS32();
    m_nJumpCount = pack->ReadS32();
    m_nJumpTimer = pack->ReadS32();
    m_nrFramesRunning = pack->ReadU32();
    m_nrFramesWalking = pack->ReadU32();
    return result;
}
