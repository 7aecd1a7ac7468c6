// The common base of the animated characters (the hero and the NPCs): appearance
// from the clothes table, hit points with the damage blink, carried objects on
// animation placeholders, a held object, an opponent, short animation chains, the
// icon above the head, sparkles, pooled throws, segment tests, the save block,
// and the character's drawing (CActorDummy_Render.cpp).
#pragma once
#include "Actors/ActorLevel.h"
#include "Actors/CActor.h"

class StoragePack;

enum Icons3D {
    ICON_OBJECT_NONE = 0,
    ICON_OBJECT_SUSPICIOUS = 1,
    ICON_OBJECT_ALARM = 2,
    ICON_HAND = 3,
    ICON_SPEAK = 4,
    ICON_SKULL = 5,
    ICON_MOVE_TO = 6,
    ICON_FIST = 7,
    ICON_SLEEPY = 8,
    ICON_BAG = 9,
    ICON_OBJECT_MAX = 10
};

class CActorDummy : public CActor {
public:
    enum { BLINK_FRAMES = 20 };
    enum { SLOT_CROSSBOW = 0, SLOT_SWORD = 3, SWORD_PLACEHOLDER = 1 };
    enum { WEAPON_NONE = 5, WEAPON_SWORD = 2 };
    // The shield guard's kind bit: he never draws his sword.
    enum { KIND_SHIELD_GUARD = 64 };
    enum { NO_OFFSET_REQUEST = 255 };
    // Kinds of thrown objects (level-object kind bits).
    enum { KIND_TORCH = 0x10, KIND_CRATE = 0x81, KIND_STONE = 0x400, KIND_ARROW = 0x800, KIND_DAGGER = 0x1000,
           KIND_BOMB = 0x2000, KIND_SMOKE_BOMB = 0x4000 };
    // Throws: speeds in 16.16 metres per frame, gravity per frame squared.
    enum { STONE_IMPULSE_H = 52428, ARROW_IMPULSE_H = 157286, THROW_GRAVITY = 4194, TARGET_HIGH = 100 };
    enum { POOL_ARROWS = 10, POOL_DAGGERS = 4, POOL_STONES = 10 };
    // Health-bar sprite of the game and its frames (frame 0 full).
    enum { SPRITE_HEALTH_BAR = 31, HEALTH_BAR_FRAMES = 21 };
    // Extra textures some characters wear instead of texture 3.
    enum { TEX_VARIANT_BASE = 3, TEX_VARIANT_A = 141, TEX_VARIANT_B = 143 };

    int m_subState;
    int m_animSequenceIndex;
    int m_animSequence[4];
    Vector3d m_shadow_pos;
    int m_appearence;
    int m_adjustOffsetX, m_adjustOffsetY;
    CActor* m_attachedObject;
    int m_attachedObjectPH;
    int m_attachedObjectOffsetX, m_attachedObjectOffsetY, m_attachedObjectOffsetZ;
    int m_attachedObjectPhX, m_attachedObjectPhY, m_attachedObjectPhZ;
    u8 m_getAttachedObjectOffsets;
    u8 m_bNoFrameAdvance;
    u8 m_selectedWeapon;
    u8 m_lastSelectedWeapon;
    CActor** m_actorObjects;
    int* m_actorObjectsPH;
    u8 m_nbActorObjects;
    u8 m_startMesh, m_endMesh;
    CActor* m_opponent;
    int m_timeNoOponent;
    int m_nHealthPoints;
    int m_nMaxHealthPoints;
    int m_nPrevHealthPoints;
    int m_nBlinkTimer;
    int m_nScale;
    u8 m_isSwordOut;
    u8 m_frameEvent;
    s16 m_iconAboveHead_type;
    s16 m_iconAboveHead_timer;
    s16 m_iconAboveHead_frame;
    int m_timer;

    static BOOL s_bSaveAttachedObjTM;
    static CMatrix44 s_tmAttachedObj;

    CActorDummy();
    ~CActorDummy() override;

    // As CActor::Load, over the sub-meshes of the appearance.
    int Load(int aType) override;
    int Render(CLib3D* lib) override;
    // Debug view: the model's bounding box (mesh 0's box for the current animation).
    void RenderAxis(CLib3D* lib) override;
    int IsIntersecting(Vector3d& centre, int nRadius) override;

    // Returns 1.
    virtual int SaveActorDummy(StoragePack* pack);
    // 0, or -1 for a stored placeholder count above the slots this character has
    // (the excess is read and dropped so the pack stays in step).
    virtual int LoadActorDummy(StoragePack* pack);
    virtual void RenderWeaponTrail(CLib3D*) {}
    virtual int IsActorVisible(CLib3D* lib);
    virtual int HasSwordOut();
    virtual void SwordShow();
    virtual void SwordHide();
    virtual int StartAnimSequence(int a1, int a2, int a3, int a4);
    virtual int StartAnimSequence(const int* anims);
    virtual int UpdateAnimSequence(signed char animEnded);
    virtual int IsFrameInRange(int frameMidle);
    virtual void UpdateAppearanceTexture();
    virtual void SetHealthPoints(int hp);
    virtual void AddHealthPoints(int hp);
    virtual int GetMaxHealthPoints() { return m_nMaxHealthPoints; }
    virtual void SetMaxHealthPoints(int max);
    virtual void DrawDizzy(CLib3D*) {}

    int GetHealthPoints() const { return m_nHealthPoints; }
    // Hit points in percent of the maximum; 0 while the maximum is not positive.
    int GetHealthProcent();
    int IsOneOfTypes(int types) const { return (types & m_actorType) != 0; }
    void SetOpponent(CActor* actor) { m_opponent = actor; }
    void ResetOpponent();
    int HasCrossbowOut();
    void ObjectShow(int obj, int placeholder);
    void ObjectHide(int obj);
    // 0, -1 when the object actor cannot be made or the slot is outside the
    // arrays, or the object's load code.
    int InitActorObject(int meshID, int objectID, int ph);
    void ComputeAdjustOffset(int deltaDist, int _dir);
    void ResetAdjustOffset() { m_adjustOffsetX = m_adjustOffsetY = 0; }
    void SetIcon(int icon, int timer);
    void UpdateIcon();
    void ResetIcon() { m_iconAboveHead_type = m_iconAboveHead_timer = 0; }
    int HasIcon() const { return m_iconAboveHead_type != 0 && m_iconAboveHead_timer > 0; }
    void StartBlockSparkles();
    void StartAttackSparkles(int Type);
    // The launched pool object, or null when the pool is exhausted.
    CActor* ThrowObjectAt(Vector3d& targetPosition, int objectType, int placeholder);
    // 1 when the segment (cm) meets an NPC (unless onlyWorld; the NPC goes to
    // *colActor and the segment ends at it) or the collision world.
    int CheckRayCollisions(Vector3d const& pos, Vector3d& tgt, CActor** colActor, signed char onlyWorld);
    // 1 when the world blocks the segment between the two characters at height high.
    int GetCollisionBetween(CActorDummy const* other, int high);

    void UpdateTransparency();
    void RenderAttachedOrientedObject(CLib3D* pLib3D, CActor* object, int placeHolder, bool savePHCoords);
    // Every mesh of a carried object under the current matrix; `depth` orders
    // its transparent faces.
    static void RenderObjectMeshes(CLib3D* pLib3D, CActor* object, int depth);
    void RenderAttachedUnorientedObject(CLib3D* pLib3D, CActor* object, int placeHolder, int offsetX, int offsetY,
                                        int offsetZ, bool savePHCoords);
    void SetCarriedObjectOffset();
    void DrawIcon(CLib3D* pLib3D);
    void DrawHealthBar(CLib3D* pLib3D);

    // Speed and 16.16 start of a throw from `start` (cm) toward `target` (cm).
    static ThrowLaunch ComputeThrow(const Vector3d& start, const Vector3d& target, int objectType);
    // Frame of the health-bar sprite for the hit points: 21 empty .. 0 full.
    static int HealthBarFrame(int hp, int max);
    // The texture a character wears instead of texture 3, chosen by its random id:
    // 141 below 300, 143 below 600, else none (-1).
    static int TextureVariant(int randomId);

protected:
    // Translation of the current frame's oriented placeholder matrix, in cm.
    bool PlaceholderPosition(int placeHolder, Vector3d& p);

private:
    // Pushes the model's matrix: the placement, then the model scale.
    void PushModelMatrix(CLib3D* pLib3D) const;
    // Midpoint of placeholders 1 and 6 in world cm, for the sparkles.
    Vector3d SparklesPosition();
    void RenderShadow(CLib3D* pLib3D);
    void RenderHeldObject(CLib3D* pLib3D);
    int CustomTextureOf(const CMesh* mesh) const;
};
