// The placed-instance base: transform, flags, packed type and id, counters and
// the common part of the checkpoint record.
#include "SceneObject.h"

#include "SceneHost.h"
#include "Storage/StoragePack.h"

ISceneLevel* g_pSceneLevel = nullptr;

SceneObject::SceneObject(int type, int id)
    : m_nObjRotZ(0), m_objType(0), m_scale(256), m_flags(0), m_flags_id(0), m_counter_visible(-1),
      m_counter_animation(-1), m_counter_delay(0)
{
    tm.LoadIdentity();
    // Starts active and visible. The type and id setters below also set FLAG_NEEDS_SAVE, so a new
    // object is marked for saving until Load clears the flag.
    setObjectFlag(FLAG_ACTIVE | FLAG_VISIBLE | FLAG_VISIBLE_AFTER_COUNTER);
    clearObjectFlag(FLAG_ANIMATING);
    setObjectType(type);
    setObjectId(id);
}

void SceneObject::setObjectType(int type)
{
    m_flags_id |= (u32)type & 0xFFFF;
    SetNeedSaveFlag();
}

void SceneObject::setObjectId(int id)
{
    // Only 12 bits of the id are kept, in bits 16 to 27: id 0x1234 stores 0x02340000 and reads
    // back through getObjectId as 0x234.
    m_flags_id |= ((u32)id << 16) & 0x0FFF0000;
    SetNeedSaveFlag();
}

void SceneObject::setTranslation(int x, int y, int z)
{
    SetNeedSaveFlag();
    tm.setTranslation(x, y, z);
}

void SceneObject::setRotation(s16* quat)
{
    SetNeedSaveFlag();
    tm.setQuaternionMed(quat);
}

void SceneObject::setRotation(s8* quat)
{
    SetNeedSaveFlag();
    tm.setQuaternion(reinterpret_cast<signed char*>(quat));
}

void SceneObject::SetScale(u16 scale)
{
    SetNeedSaveFlag();
    m_scale = scale;
}

void SceneObject::SetZRot(int a)
{
    SetNeedSaveFlag();
    m_nObjRotZ = (s16)a;
}

void SceneObject::setCounterVisible(s16 c)
{
    SetNeedSaveFlag();
    m_counter_visible = c;
}

void SceneObject::rotateOX(int angle)
{
    SetNeedSaveFlag();
    // The mask keeps the angle within 0 to 4095, so -1 becomes 4095.
    tm.RotateX(angle & 0xFFF);
}

void SceneObject::rotateOY(int angle)
{
    SetNeedSaveFlag();
    tm.RotateY(angle & 0xFFF);
}

void SceneObject::rotateOZ(int angle)
{
    SetNeedSaveFlag();
    tm.RotateZ(angle & 0xFFF);
}

void SceneObject::rotateOXYZ(Vector3d* unit, int angle)
{
    SetNeedSaveFlag();
    tm.RotateAxis(unit, angle & 0xFFF);
}

int SceneObject::Load(int aType, bool)
{
    m_objType = aType;
    // A freshly loaded object has no full record saved until a setter marks it again.
    ClearNeedSaveFlag();
    return 0;
}

int SceneObject::SaveObjState(StoragePack* pack)
{
    // The flag word is always written, and its FLAG_NEEDS_SAVE bit decides whether the full record
    // follows. LoadObjState reads the same fields in the same order, so the two methods must
    // change together.
    pack->WriteU32(m_flags);
    if (m_flags & FLAG_NEEDS_SAVE) {
        pack->WriteU16(m_scale);
        // The rotation and scale part is written column by column, then the translation m03, m13,
        // m23.
        const int words[12] = {tm.m00, tm.m10, tm.m20, tm.m01, tm.m11, tm.m21,
                               tm.m02, tm.m12, tm.m22, tm.m03, tm.m13, tm.m23};
        for (int w : words)
            pack->WriteS32(w);
        pack->WriteU32(m_flags_id);
        pack->WriteS16(m_counter_visible);
        pack->WriteS16(m_counter_animation);
        pack->WriteS16(m_counter_delay);
        pack->WriteS16(m_nObjRotZ);
    }
    return 1;
}

void SceneObject::LoadObjState(StoragePack* pack)
{
    // As in SaveObjState, the flag word read back decides whether the full record follows.
    m_flags = pack->ReadU32();
    if (m_flags & FLAG_NEEDS_SAVE) {
        m_scale = pack->ReadU16();
        int* words[12] = {&tm.m00, &tm.m10, &tm.m20, &tm.m01, &tm.m11, &tm.m21,
                          &tm.m02, &tm.m12, &tm.m22, &tm.m03, &tm.m13, &tm.m23};
        for (int* w : words)
            *w = pack->ReadS32();
        m_flags_id = pack->ReadU32();
        m_counter_visible = pack->ReadS16();
        m_counter_animation = pack->ReadS16();
        m_counter_delay = pack->ReadS16();
        m_nObjRotZ = pack->ReadS16();
    }
}
