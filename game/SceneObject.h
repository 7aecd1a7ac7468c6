// Placed 3D instances of objects-library objects: the scenery of a mission, the
// level's own models and the models carried by level entities. SceneObject holds
// the transform, scale, flag word, packed type and id, the visibility and
// animation counters and their checkpoint record; StaticSceneObject loads the
// meshes and the animation player of its type, animates, fades near the hero,
// plays the trap sound and draws.
#pragma once
#include "common/Types.h"
#include "Lib3D/Matrix.h"

class CAniMgr;
class CLib3D;
class CMesh;
class StoragePack;
class TVertex;

class SceneObject {
public:
    enum {
        FLAG_TYPE_28 = 0x0001,
        FLAG_CULL = 0x0002,
        FLAG_SEE_THROUGH = 0x0008,
        FLAG_ANIMATING = 0x0010,
        FLAG_FACE_CAMERA_300 = 0x0020,
        FLAG_TURN_TO_CAMERA = 0x0040,
        FLAG_ACTIVE = 0x0080,
        FLAG_LATCHED = 0x0100,
        FLAG_LATCH = 0x0200,
        FLAG_VISIBLE = 0x0400,
        FLAG_VISIBLE_AFTER_COUNTER = 0x0800,
        FLAG_FOLLOW_CAMERA = 0x1000,
        FLAG_RF_BIT29 = 0x2000,
        FLAG_RF_BIT27 = 0x4000,
        FLAG_NEEDS_SAVE = 0x8000
    };
    // Render-flag bits the object adds to its meshes' render calls.
    enum : u32 { RF_BIT27 = 0x08000000u, RF_BIT29 = 0x20000000u, RF_FOLLOW_CAMERA = 0x29000000u, RF_CULL = 0x2000000u };

    s16 m_nObjRotZ;
    int m_objType;
    CMatrix44 tm;
    u16 m_scale;
    u32 m_flags;
    u32 m_flags_id;
    s16 m_counter_visible;
    s16 m_counter_animation;
    s16 m_counter_delay;

    SceneObject(int type, int id);
    virtual ~SceneObject() {}

    virtual int SaveObjState(StoragePack* pack);
    virtual void LoadObjState(StoragePack* pack);
    virtual void ClearNeedSaveFlag() { clearObjectFlag(FLAG_NEEDS_SAVE); }
    virtual int Load(int aType, bool bActor);
    virtual void Update() = 0;
    virtual void RenderEx(CLib3D* lib, u32 rFlags, int MinX, int MaxX, int idInstance, int ScheneId) = 0;
    virtual void SetTextures() = 0;
    virtual void markUsedTextures() = 0;
    virtual int InitAnimation(int anim, int loop, int counter, int delay) = 0;
    virtual CAniMgr* GetAnimation() = 0;
    virtual bool HasAnimation() { return false; }
    virtual int getTargetPoint(int& tx, int& ty, int& tz) = 0;
    virtual int getTargetPoint(Vector3d& t) = 0;
    virtual void setObjectFacesFlag(u16 fid) = 0;
    virtual void setCullFacesFlag(bool bEnable) = 0;
    virtual void SetFrame(int nFrame) = 0;
    virtual void rotateOX(int angle);
    virtual void rotateOY(int angle);
    virtual void rotateOZ(int angle);
    virtual void rotateOXYZ(Vector3d* unit, int angle);
    virtual int getPivotX() { return posX(); }
    virtual int getPivotY() { return posY(); }
    virtual int getPivotZ() { return posZ(); }

    void setObjectFlag(u32 f) { m_flags |= f & 0xFFFF; }
    void clearObjectFlag(u32 f) { m_flags &= ~(f & 0xFFFF); }
    u32 getObjectFlag(u32 f) const { return m_flags & f & 0xFFFF; }
    void setObjectType(int type);
    void setObjectId(int id);
    int getObjectType() const { return (int)(m_flags_id & 0xFFFF); }
    int getObjectId() const { return (int)((m_flags_id >> 16) & 0x0FFF); }
    void SetNeedSaveFlag() { setObjectFlag(FLAG_NEEDS_SAVE); }

    void setTranslation(int x, int y, int z);
    void setTranslation(const Vector3d& v) { setTranslation(v.x, v.y, v.z); }
    void setTranslation(const s16* v) { setTranslation(v[0], v[1], v[2]); }
    // A 16-bit (Q14) or 8-bit (Q7) quaternion x, y, z, w.
    void setRotation(s16* quat);
    void setRotation(s8* quat);
    void SetScale(u16 scale);
    void SetScale(u16 x, u16 y, u16 z) { SetScale(x); }
    void SetZRot(int a);
    void setCounterVisible(s16 c);

    CMatrix44* GetMatrix() { return &tm; }
    int GetZRot() const { return m_nObjRotZ; }
    int posX() const { return tm.m03 >> 4; }
    int posY() const { return tm.m13 >> 4; }
    int posZ() const { return tm.m23 >> 4; }

    // RenderEx with no X window and no instance or scene id.
    void Render(CLib3D* lib, u32 rFlags) { RenderEx(lib, rFlags, 0, 0, -1, -1); }
};

class StaticSceneObject : public SceneObject {
public:
    // Load results.
    enum { ERR_NO_MESH_ARRAY = -2, ERR_NO_MESH = -4, ERR_MESH_INIT = -5, ERR_NO_OBJECT = -101, ERR_NO_PLAYER = -105 };
    enum { TRAP_SOUND = 18, TRAP_SOUND_COOLDOWN = 5, TRAP_SOUND_RANGE = 999 };
    enum { FADE_NEAR = 14, FADE_SPAN = 17, OPAQUE = 31 };

    struct BBox {
        s16 minX, maxX, dY, maxZ;
    };

    BOOL m_int_NeedsSave;
    BBox m_boundingBox;
    u8 m_transparencyValue;
    u8 nMeshes;
    CMesh** pMeshes;
    CAniMgr* m_pAnimation;
    int m_LastAnmFrame;
    bool m_IsVisible;

    static int m_SpikeHackTimer;

    StaticSceneObject(int type, int id);
    ~StaticSceneObject() override;

    int SaveObjState(StoragePack* pack) override;
    void LoadObjState(StoragePack* pack) override;
    void ClearNeedSaveFlag() override;
    // 0, or one of the ERR_ codes.
    int Load(int aType, bool bActor) override;
    void Update() override;
    void RenderEx(CLib3D* lib, u32 rFlags, int MinX, int MaxX, int idInstance, int ScheneId) override;
    void SetTextures() override;
    void markUsedTextures() override;
    // 0, or -1 without an animation player or for a negative animation.
    int InitAnimation(int anim, int loop, int counter, int delay) override;
    CAniMgr* GetAnimation() override { return m_pAnimation; }
    bool HasAnimation() override { return m_pAnimation != nullptr; }
    int getTargetPoint(int& tx, int& ty, int& tz) override;
    int getTargetPoint(Vector3d& t) override { return getTargetPoint(t.x, t.y, t.z); }
    void setObjectFacesFlag(u16 fid) override;
    void setCullFacesFlag(bool bEnable) override;
    // Does nothing on a baked object (no animation player).
    void SetFrame(int nFrame) override;

    // Marks only the animation state for saving.
    void SetNeedSaveFlag() { m_int_NeedsSave = TRUE; }

    // Vertex i of mesh 0 in world units: its model position offset by the pivot
    // (the object's rotation and scale are not applied). 0, or -1 when mesh 0 has
    // no vertex i. The mesh's vertices are those of the library's object, so every
    // instance of the type sees a vertex set here.
    int GetVertexPosition(int i, Vector3d& pos);
    int SetVertexPosition(int i, const Vector3d& pos);
    // Kept for its callers; it writes nothing.
    void GetVertexIDS(s16*) {}

private:
    void FreeParts();
    void ComputeFade(const Vector3d& hero);
    void CheckTrapSound(int frame, int anim);
    bool IsTrapFrame(int frame, int anim) const;
    void ComputeObjectBox();
    // Vertex i of mesh 0, or null.
    TVertex* MeshVertex(int i);
};
