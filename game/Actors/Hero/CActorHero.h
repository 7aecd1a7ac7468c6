// The player's hero: an animated character with a one-byte state machine
// (ZabrinState), its own physics in 16.16 metres, collisions with the mission's
// collision world, wall contact, damage, falls and death. One instance per running
// mission, the first actor of the hero list.
//
// Concerns live in their own files: CActorHero_Core.cpp (life cycle, states,
// animation, health, sword, dagger), CActorHero_Collision.cpp (box, ground,
// collisions and the small geometric queries), CActorHero_Crowd.cpp (contact with
// NPCs), CActorHero_Walls.cpp (wall contact, climbable walls, movement helpers) and
// CActorHero_Damage.cpp (damage, falls, death).
#pragma once
#include "Actors/CActorDummy.h"
#include "Actors/Hero/ZabrinState.h"
#include "Level/LevelHero.h"
#include "RigidWorld/RigidObject.h"
#include "RigidWorld/g3dxmath.h"

class CActorHuman;
class CGrapplingPoint;
class CRope;
class CTrailMesh;
class Level;
class Tar;

// Tuning shared with the NPC side (16.16 metres per frame unless a height); each
// has a `k_` twin of the same value.
extern const int _WALK_MAX_SPEED, k_WALK_MAX_SPEED;
extern const int _RUN_MIN_SPEED, k_RUN_MIN_SPEED;
extern const int _RUN_MAX_SPEED, k_RUN_MAX_SPEED;
extern const int _RUN_ACC, k_RUN_ACC;
extern const int WALL_RUN_SPEED, k_WALL_RUN_SPEED;
extern const int WALL_RUN_MAX_HEIGHT, k_WALL_RUN_MAX_HEIGHT;
extern const int JUMP_IMPULSE_LONG_H, k_JUMP_IMPULSE_LONG_H;
extern const int JUMP_IMPULSE_LONG_V, k_JUMP_IMPULSE_LONG_V;
extern const int JUMP_IMPULSE_SHORT_H, k_JUMP_IMPULSE_SHORT_H;
extern const int JUMP_IMPULSE_SHORT_V, k_JUMP_IMPULSE_SHORT_V;

class CActorHero : public CActorDummy, public ILevelHero {
public:
    // Weapon indices.
    enum { WEAPON_DAGGERS = 0, WEAPON_CROSSBOW = 1, WEAPON_BOMB = 3, WEAPON_SMOKE_BOMB = 4, NUM_WEAPONS = 5 };
    // Movement flag bits.
    enum : u32 { MOVE_WALK = 2, MOVE_MONK_BLEND = 4, MOVE_FORCED_WALK = 8, MOVE_NO_STANDING_JUMP = 128 };
    // Carried-object slots: 3..6 hold the sword models of upgrade levels 0..3.
    enum { HERO_OBJECT_SLOTS = 7, SWORD_SLOT_COUNT = 4, INTERACTION_KINDS = 14 };
    // m_collision codes of UpdateCollisions.
    enum { COL_FREE = 0, COL_BLOCKED_Y = 2, COL_BLOCKED_X = 3, COL_BLOCKED_Z = 4, COL_STUCK = 5 };
    // Heights and limits (16.16 metres).
    enum {
        NO_GROUND = -655360,          // -10 m: no ground below
        BOX_HALF = 16384,             // 0.25 m
        BOX_MIN_Z = 31457,            // 0.48 m
        BOX_MAX_Z = 117964,           // 1.8 m
        BOX_CROUCH_MAX_Z = 73400,     // 1.12 m
        BOX_EVADE_INSET = 5899,       // 0.09 m
        STEP_LIMIT = 31457,           // 0.48 m
        SLOPE_STEP_LIMIT = 41943,     // 0.64 m
        SLOPE_NZ = 63300,             // normals at most this: steeper than about 15 degrees
        STEEP_NZ = 32767,             // steeper than 60 degrees
        GENTLE_NZ = 56754,            // flatter than 30 degrees
        CORNER_PROBE = 15728,         // 0.24 m
        CORNER_PUSH = 524,            // 0.008 m per frame
        CORNER_MARGIN = 20971,        // 0.32 m
        CORNER_SLIDE = 2097,          // 0.032 m per frame
        CORNER_SLIDE_MAX = 8387,
        FALL_FROM_Z = -20971,         // fall speed of CheckFall
        KNOCK_OFF_DROP = 41943,       // 0.64 m
        WALL_SNAP = 20971             // 0.32 m
    };
    enum { GOD_MODE_HEAL = 200, SHEATHE_FRAMES = 40, TIRED_PERCENT = 20 };
    // Sounds.
    enum {
        SND_SLOPE_SLIDE = 87, SND_JUMP = 88, SND_LAND = 91, SND_HARD_LAND_CRY = 92, SND_HARD_LAND = 93,
        SND_DEATH_FIRST = 70, SND_DEATH_LAST = 73, SND_FALL_DEATH = 74, SND_WATER_DEATH = 75, SND_HURT_1 = 78,
        SND_HURT_2 = 79, SND_ARROW_DEATH_1 = 99, SND_ARROW_DEATH_2 = 100, SND_SWORD_DEATH_1 = 103,
        SND_SWORD_DEATH_2 = 104
    };
    // The failure message and its timers.
    enum { MSG_DEATH = 55, DEATH_MSG_FRAMES = 155, DEATH_TIMER = 150 };

    ZabrinState::_enum m_prevState;
    ZabrinState::_enum m_state;
    int m_nextState;
    int m_speedFactor;
    u8 m_bIsAnimEnded;
    u8 m_bAnimOffsetsUsedAsSpeed;
    G3DXVECTOR3 m_vPos, m_vSpd, m_vAcc;
    int m_dir;
    int m_desired_dir;
    int m_combatdir;
    G3DXVECTOR3 m_vSafePos, m_vSafePosOnGrnd;
    int m_nSafeDir;
    GFIXED m_fJumpImpulse;
    int m_nJumpCount;
    int m_nJumpTimer;
    CollisionPoint m_tmp_collision_point;
    int m_ground_z;
    CollisionPoint m_ground_point;
    RigidAABOX* m_pRigidPlatform;
    G3DXVECTOR3 m_vRigidPlatformOldPos;
    RigidAABOX* m_pTempEdgeGrabed;
    int m_grab_direction;
    int m_wall_run_max_z;
    int m_fall_initial_z;
    u32 m_movement_flags;
    u8 m_on_ground;
    u8 m_grab_activated;
    u8 m_right_trigger_pressed;
    int m_attackType;
    int m_collision;
    int m_collision_dir;
    int m_collision_face_id;
    CollisionPoint m_collision_point;
    u32 m_nrFramesRunning, m_nrFramesWalking;
    int m_SurpriseTimer;
    CActor* m_LastClosestActor;
    int m_LastClosestActorDist, m_LastClosestActorTimer;
    int m_PushFailedDir;
    int m_AttackTimer, m_BlockTimer, m_attackCounter;
    u8 b_moving;
    CRope* m_pRope;
    int m_rope_balance;
    int m_ropeTimerNext;
    CRope* m_pGrapplingHook;
    int m_nGrapplingHookState, m_nTriggerHookState;
    CActor* m_targetActor;
    CActor* m_victim;
    u8 m_throwingDagger;
    u8 m_throwDaggerFrame;
    int m_jumpSkill;
    u8 m_disableWallrun;
    int m_swordComboSkill;
    int m_weaponNumUses[NUM_WEAPONS];
    CTrailMesh* m_swordTrail;
    int m_nextHitAnim;
    u8 m_wasTouchedByPendulum;
    int m_pushCrateAddDistance;
    u8 m_bPlatformMoved;
    CActorHuman* m_pActorInPerimeter;
    int m_sheatUnsheatSword;
    int m_sheatSwordTimer;
    u8 m_bJumpKeyDisabled;
    int m_touchedByKillerPlatformDir;
    int m_torchPickupFrame;
    Tar* m_tarpitAttached;
    int dir_offset;
    CGrapplingPoint* m_NextGP;
    CActorHuman* m_TempGPHuman;
    int m_nFramesToNotUpdate;
    u8 m_bWasDirectionChanged;
    int m_nCurrentStepToUpdateCamera;
    int m_nFramesToWaitInHanging;
    CActor* m_interactionableActors[INTERACTION_KINDS];
    u8 m_canUseGraplingHook;
    u8 m_framesNotOnGround;
    u8 m_tarpitRunTimer;
    int m_nAmbientR, m_nAmbientG, m_nAmbientB;
    u8 m_wasTouchedByAreaForce;
    int m_dontKickTimer;
    u32 mInitialBeamTime;
    bool zabrinFall;
    int zabrinFallCD;
    float m_SlowDown;
    u32 m_SlowDownSTime, m_SlowDeltaSTime;

    // Observers of the hero's sounds (a debug overlay, the tests); null by default.
    typedef void (*SoundObserver)(int soundId, void* arg);
    static void SetSoundObserver(SoundObserver observer, void* arg);

    CActorHero();
    ~CActorHero() override;

    // 0, or -1 when the carried-object slots cannot be allocated.
    int Init();
    void Release();

    // ---- what the game camera reads and sets ----
    bool IsMoving() override { return b_moving != 0; }
    bool HasPlatformMoved() override { return m_bPlatformMoved != 0; }
    bool IsAttachedToTarpit() override { return m_tarpitAttached != nullptr; }
    int GetGroundResult() override { return m_ground_point.result; }
    void SetDirOffset(int offset) override { dir_offset = offset; }
    int& CameraFramesToNotUpdate() override { return m_nFramesToNotUpdate; }
    int& CameraStepToUpdate() override { return m_nCurrentStepToUpdateCamera; }
    int& CameraFramesInHanging() override { return m_nFramesToWaitInHanging; }
    void SetDontKickTimer(int frames) override { m_dontKickTimer = frames; }

    // ---- queries ----
    ZabrinState::_enum getPrevState() const { return m_prevState; }
    int GetDesiredDir() const { return m_desired_dir; }
    BOOL IsWalking() const { return IsMovementFlagOn(MOVE_WALK); }
    BOOL IsInAir() const { return !m_on_ground; }
    BOOL IsInCombat() { return IsCombatState(m_state); }
    BOOL IsWeaponActive(int weapon) const { return weapon == m_selectedWeapon; }
    BOOL IsMovementFlagOn(u32 flag) const { return (m_movement_flags & flag) != 0; }
    BOOL IsMovementFlagOff(u32 flag) const { return (m_movement_flags & flag) == 0; }
    void SetMovementFlagOn(u32 flag) { m_movement_flags |= flag; }
    void SetMovementFlagOff(u32 flag) { m_movement_flags &= ~flag; }
    // 39..80, or the sword out in IDLE, WALK or RUN.
    bool IsCombatState(int state);
    void SnapToAABOXFace(const AABOX& bb, int face_dir, GFIXED dxy, BOOL bCenter)
    {
        SnapToAABOXFace(&m_vPos, bb, face_dir, dxy, bCenter);
    }

    // ---- state ----
    void SetState(ZabrinState::_enum state);
    void SetIdleState();
    void SetIdleAnim(int anim);

    // ---- animation ----
    void SetAnim(int animId, int mode) override;
    virtual void SetAnimSameFrame(int animId, int mode);
    int SetNextFrame(int stop, int makeStatic) override;

    // ---- ground and collision box (CActorHero_Collision.cpp) ----
    GFIXED GetGroundZ(GFIXED x, GFIXED y, GFIXED z);
    virtual void GetCollisionBox(AABOX* box, GFIXED x, GFIXED y, GFIXED z);
    void GetAttachedObjectCollisionBox(AABOX* box, GFIXED x, GFIXED y, GFIXED z);
    int IsColFree(int x, int y, int z) override;

    int UpdateCollisions(G3DXVECTOR3& new_pos, G3DXVECTOR3& new_spd);
    // Contact with the crowd for the proposed move (CActorHero_Crowd.cpp); the NPC
    // side answers through g_pHeroCrowd (HeroCrowd.h).
    void HandleAIBehaviour(G3DXVECTOR3& new_pos, G3DXVECTOR3& new_spd, GFIXED& horiz_speed);
    // The human NPC the hero would touch at a test position (cm), or null.
    CActor* IsCollidingWithActors(Vector3d& vTestPos);
    void PreventEdgeFall();
    s8 TestFreeTilesAfterWall(RigidAABOX* pWall, int dx, int dy);
    static G3DXVECTOR3* SnapToAABOXFace(G3DXVECTOR3* pvPos, const AABOX& bb, int face_dir, GFIXED dxy, BOOL bCenter);
    bool TestIfClimbingSlope(int dx, int dy);
    void WasDirectionChanged(int last_dir, int new_dir, u8& wasDirectionChanged, u8& isStartMoving);
    bool StartMovingOnY(int last_dir, int new_dir);
    bool HasCollisionInFrontOnX();
    bool HasCollisionInFrontOnSouth();

    // ---- wall contact and movement helpers (CActorHero_Walls.cpp) ----
    int GetCollisionSurfaceXY(int actor_dir, GFIXED x, GFIXED y, GFIXED z, GFIXED dxy_back, GFIXED dxy_front,
                              CollisionPoint* pOutCP);
    int CanWallClimbAt(int actor_dir, GFIXED x, GFIXED y, GFIXED z, BOOL bSetPlatform);
    BOOL TryWallClimbMove(int anim);
    BOOL CheckWallCollision(const G3DXVECTOR3& vPos);
    void KeepWalking(int moving_dir);
    void KeepRunning(int moving_dir);
    BOOL IsPhysicsBasedState();

    // ---- damage, falls and death (CActorHero_Damage.cpp) ----
    void HurtZabrin(int damage, int damageType);
    void InterruptState(int damage, int damageType);
    void Fall2Land();
    void Fall2LandDamage(int damage, int anim);
    bool CheckFall(int anim);
    void StartDeathSequence();
    static bool IsAnimLiedOnGround(int animId);

    // ---- drawing ----
    int Render(CLib3D* lib) override;
    void RenderWeaponTrail(CLib3D* lib) override;

    // ---- health through the profile ----
    int GetMaxHealthPoints() override;
    void SetMaxHealthPoints(int max_hp) override;
    void SetHealthPoints(int hp) override;
    void AddHealthPoints(int hp) override;

    // ---- sword visibility ----
    int HasSwordOut() override;
    void SwordShow() override;
    void SwordHide() override;

    // ---- weapons ----
    void ThrowDagger();

    // ---- CHeroQueries ----
    int getState() override { return m_state; }
    bool IsDying() override;
    bool IsCombatSwordState() override;
    // Sword-combat answers come with the opponent search; until then no opponent is a boss.
    bool OponentIsBOSS_AXE() override { return false; }
    bool OponentIsBOSS_CHARGER() override { return false; }
    bool OponentIsBOSS_SG_X() override { return false; }
    bool OponentIsBOSS_SG_Y() override { return false; }
    int GetWeaponNumUses(int weapon) override;
    int GetSelectedWeapon() override { return m_selectedWeapon; }

    // ---- ISceneHero ----
    const Vector3d& GetPosition() override { return position; }
    int GetDir() override { return m_dir; }
    int GetCurrentAnim() override { return CActor::GetCurrentAnim(); }
    CAniMgr* GetAnimation() override { return m_pAnimation; }

    // ---- ILevelHero ----
    void GetHintPosition(int& x, int& y, int& z) override
    {
        x = m_vPos.x;
        y = m_vPos.y;
        z = m_vPos.z;
    }
    int GetHintDir() override { return m_dir; }
    int GetHintState() override { return m_state; }
    CActorDummy* GetCharacter() override { return this; }
    void SetAimDirection(int d) override { m_dir = m_desired_dir = d; }

    // The running level, or null outside a mission.
    static Level* GetLevel();

private:
    // The sound through the level's sound manager, told to the observer.
    void PlayHeroSound(int soundId);
    void PlayHeroSound1D(int soundId);
    bool IsHeroSoundPlaying(int soundId);
    // The position in centimetres of a 16.16 point.
    static Vector3d ToCm(const G3DXVECTOR3& v);
    // Frees the carried objects and both slot arrays.
    void FreeActorObjects();
    // The ground record and height of a query from 1.8 m above (x, y, z).
    GFIXED GroundFromAbove(GFIXED x, GFIXED y, GFIXED z);
    // The knock-off of a wall, ledge or rope: falls from 0.64 m lower.
    void KnockOff();
    // Calm NPCs turning to look at a hero rushing past (no contact this frame).
    void ReactToPassingCrowd(Level* level);

    static SoundObserver s_soundObserver;
    static void* s_soundObserverArg;
};
