// The player's hero: an animated character with a one-byte state machine
// (ZabrinState), its own physics in 16.16 metres, collisions with the mission's
// collision world, wall contact, damage, falls and death. One instance per running
// mission, the first actor of the hero list.
//
// Concerns live in their own files: CActorHero_Core.cpp (life cycle, states,
// animation, health, sword, dagger), CActorHero_Collision.cpp (box, ground,
// collisions and the small geometric queries), CActorHero_Crowd.cpp (contact with
// NPCs), CActorHero_Walls.cpp (wall contact, climbable walls, movement helpers) and
// CActorHero_Damage.cpp (damage, falls, death); the player's input in
// CActorHero_Input.cpp (frame set-up, shared moves) and CActorHero_InputOnFoot.cpp
// (the per-state handlers on foot and in the air), CActorHero_InputClimb.cpp
// (the handlers on beams, ledges, ladders, climbable walls and ropes); the frame in
// CActorHero_Update.cpp, the on-foot state steps in CActorHero_OnFoot.cpp, the air
// and wall steps in CActorHero_Air.cpp, and the ledge, beam, rope and ladder
// queries in CActorHero_Ledges.cpp; the beam steps in CActorHero_Beams.cpp, the
// hanging, ladder, climbable-wall, rope and hook steps in CActorHero_Climb.cpp;
// the sword fight in CActorHero_Combat*.cpp (attacks, blows, placement, the
// combat frame and keys, the tables shared with the NPCs).
#pragma once
#include "Actors/CActorDummy.h"
#include "Actors/Entities/CGrapplingPoint.h"
#include "Actors/Hero/ZabrinState.h"
#include "Level/LevelHero.h"
#include "RigidWorld/RigidObject.h"
#include "RigidWorld/g3dxmath.h"

class CActorHuman;
class CInputJoystick;
class CGrapplingPoint;
class CRope;
class CTrailMesh;
class Level;
class SupplyBox;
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
    enum { MSG_DEATH = 55, DEATH_MSG_FACE = 10, DEATH_MSG_FRAMES = 155, DEATH_TIMER = 150 };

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
    // The stand-by grappling point: where the hook hangs when no level point holds it.
    CGrapplingPoint m_TempGP;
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
    ZabrinState::_enum getPrevState() const override { return m_prevState; }
    int GetDesiredDir() const override { return m_desired_dir; }
    BOOL IsWalking() const override { return IsMovementFlagOn(MOVE_WALK); }
    BOOL IsInAir() const override { return !m_on_ground; }
    BOOL IsInCombat() { return IsCombatState(m_state); }
    BOOL IsWeaponActive(int weapon) const { return weapon == m_selectedWeapon; }
    BOOL IsMovementFlagOn(u32 flag) const { return (m_movement_flags & flag) != 0; }
    BOOL IsMovementFlagOff(u32 flag) const { return (m_movement_flags & flag) == 0; }
    void SetMovementFlagOn(u32 flag) { m_movement_flags |= flag; }
    void SetMovementFlagOff(u32 flag) { m_movement_flags &= ~flag; }
    // 39..80, or the sword out in IDLE, WALK or RUN.
    bool IsCombatState(int state);
    // The states in which an NPC may start a sword attack on the hero (on guard
    // included): on foot, fighting, handling a crate, aiming the crossbow.
    static bool IsOpenToSwordAttack(int state);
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
    // UpdateCollisions over a move of any length: a move longer than the
    // collision box is wide ends where its way first meets the world, so no push
    // carries the hero through a wall; a free way moves him as UpdateCollisions does.
    void MoveAgainstWorld(G3DXVECTOR3& new_pos, G3DXVECTOR3& new_spd);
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
    bool HasCollisionInFrontOnX() override;
    bool HasCollisionInFrontOnSouth() override;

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
    // ---- weapon bookkeeping and held objects (CActorHero_Weapons.cpp) ----
    // Selects `weapon` (enabled), or puts the current one away and selects
    // switchToWeapon; m_lastSelectedWeapon never takes WEAPON_NONE.
    void ActivateWeapon(int weapon, bool enabled, int switchToWeapon);
    void InitWeaponUses();
    // Adds a signed count; a count never goes below 0 and the sword's -1 stays.
    void AddWeaponUses(int weapon, int uses);
    bool CanUseCrossbow();
    // Picks Level::m_pickedActor: the hostile NPC nearest the heading, or the
    // next one to the left or right of it.
    void SetCrossbowTarget(bool pickCenter, bool pickLeft, bool pickRight);
    // A bomb (bombType 0) or smoke bomb from its pool into the hand; false with
    // no use left or while an earlier one is still out. The third argument is unused.
    BOOL ArmBomb(int anim, ZabrinState::_enum state, BOOL, int bombType);
    // The nearest NPC a bomb is thrown at, in the ring ahead; angleDiff its angle.
    CActorHuman* FindActorInPerimeter(int minDistance, int maxDistance, int& angleDiff, int maxZDist);
    // Lets go of m_targetActor with a speed in the hero's own frame.
    void ThrowObject(int impulseX, int impulseY, int impulseZ, bool dropped);
    // The toggle keys of daggers, bombs and smoke bombs: selects the weapon, or
    // puts it away when it is the selected one; true when one was pressed.
    bool ToggleWeaponKeys(int keyPressed);
    // Aiming (CActorHero_Crossbow.cpp): the stick's angle (-1 released) cycles the
    // target once per push; a direction or toggle key puts the crossbow away,
    // Key_DS_Y shoots at a target that can be hit.
    void HandleKeysCrossbowIdle(int keyPressed, int stickAngle);
    // The take-out, put-back, shot and reload steps.
    void UpdateCrossbow();
    // Bombs (CActorHero_Bombs.cpp): releasing Key_DS_Y throws the held bomb;
    // the throw and set-down steps; the forward throw speed (16.16 m per frame),
    // slower for an NPC aimed at nearer than 5 m.
    void HandleKeysBombArmed(int keyCurrent, int wantedDir);
    // ArmBomb with the selected bomb or smoke bomb; false with neither selected.
    bool ArmSelectedBomb(int anim, ZabrinState::_enum state);
    void UpdateBombs();
    int BombThrowSpeed() const;
    // The stick was released since the last target change.
    u8 m_crossbowStickStill = 1;

    // ---- CHeroQueries ----
    int getState() override { return m_state; }
    bool IsDying() override;
    bool IsCombatSwordState() override;
    // The special touch buttons of boss moments (CActorHero_Combat.cpp).
    bool OponentIsBOSS_AXE() override;
    bool OponentIsBOSS_CHARGER() override;
    bool OponentIsBOSS_SG_X() override;
    bool OponentIsBOSS_SG_Y() override;
    int GetWeaponNumUses(int weapon) override;
    int GetSelectedWeapon() override { return m_selectedWeapon; }
    // What a supply box's content adds to its weapon's uses, up to the weapon's
    // cap (a negative count starts from 0): the count added.
    int TakeFromSupplyBox(SupplyBox& box);
    // "You take <count> <name>": what a supply box gave, shown as a short message.
    void SayTakenFromSupplyBox(int count, int nameString);

    // ---- interactions (CActorHero_Interactions.cpp, CActorHero_Grappling.cpp,
    // CActorHero_Kick.cpp) ----
    // Entries of m_interactionableActors.
    enum {
        IA_SILENT_KILL = 0, IA_STEALTH_KILL = 1, IA_LEAP_KILL = 2, IA_GRAPPLING_POINT = 3, IA_HOOK_NPC = 4,
        IA_PICKPOCKET = 5, IA_INTERROGATE = 6, IA_LIFT_BOX = 7, IA_PUSH_CRATE = 8, IA_KICK_OBJECT = 9,
        IA_SUPPLY_BOX = 10, IA_DYING_NPC = 11, IA_BASH_TARGET = 12, IA_NEXT_GRAPPLING_POINT = 13
    };
    // Fills the candidate table with the first kind of target in reach and shows its icon.
    void SearchForInteractionableActors();
    // The first move the last search allows; doKick for the kick key.
    void HandleActionKey(bool doKick);
    // A ground stealth kill, or the leap kill when hawk.
    void StartQuorvanate(CActor* victim, BOOL hawk);
    void StartQuorvanateMessage();
    // The nearest NPC to kill from behind into entry 0; true when there is one.
    BOOL FindSilentKillVictim();
    // The grappling point to aim at (never skipPoint), or null.
    CGrapplingPoint* FindGrapplingPoint(CActor* skipPoint);
    // Throws the hook or starts swinging; true when it did.
    BOOL TryToUseGrapplingHook();
    // The sweep of a kick (false) or of sword attack 8 (true).
    void KickPushEnnemiesAway(BOOL isAttack9);
    static BOOL IsInRange(Vector3d position1, Vector3d position2, int dir, int maxAngle, int maxDist, int maxDistZ);
    // dir1 differs from dir2 by less than a quarter turn (-1024 included, +1024 not).
    static BOOL IsBehind(int dir1, int dir2);
    bool CheckInterrogationZone(CActorHuman* target);
    // The pickpocketing minigame pushed as the game state; false when it could not be made.
    bool StartPickpocketing(CActorHuman* npc);
    // Turns to the box and takes from it, or shows that nothing more can be carried.
    void UseSupplyBox(SupplyBox* box);
    // Off the ground or on a beam: the hook's icon while a point is in reach, and
    // the hook used when `use`; true when it was thrown or a swing started.
    bool HookFromTheAir(bool use);
    // The stand-by point 80 cm above an NPC's feet.
    void PlaceStandByPointOn(const CActorHuman* npc);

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

    // ---- checkpoint record (CActorHero_Save.cpp) ----
    // Bytes of the stand-by grappling point's image in the record.
    enum { TEMP_GP_IMAGE = 140 };
    // The character-base part with the health as a share of the maximum: 1.
    int SaveActorDummy(StoragePack* pack) override;
    // 0, or -1 when the placeholder count exceeds the slots (the excess is read and dropped).
    int LoadActorDummy(StoragePack* pack) override;
    bool SaveHero(StoragePack* pack);
    // 0, or -1 for a record this mission's hero cannot take (slots, states,
    // weapon, appearance out of range): the caller rejects the checkpoint.
    int LoadHero(StoragePack* pack);

    // ---- input (CActorHero_Input.cpp, CActorHero_InputOnFoot.cpp) ----
    // Once per frame before Update: the player's intent becomes state, animation,
    // speed and acceleration. Clears Key_DS_B in both masks while jumping is
    // not allowed.
    void handleKeys(int& keyCurrent, int& keyPressed, CInputJoystick* joystick);
    // Octants between two headings, 0..4.
    static int TurnTest(int fromDir, int toDir);
    // The vector of horizontal length len along heading dir, with height z.
    static G3DXVECTOR3 Along(int dir, GFIXED len, GFIXED z = 0)
    {
        G3DXVECTOR3 v(0, -len, 0), r;
        G3DXVec3RotateZ(&r, &v, dir);
        r.z = z;
        return r;
    }
    // The length of the speed's X and Y.
    GFIXED HorizontalSpeed() const
    {
        return FXSqrt64((uint64_t)((int64_t)m_vSpd.x * m_vSpd.x + (int64_t)m_vSpd.y * m_vSpd.y) >> 16);
    }

    // ---- sword combat: attacks (CActorHero_Combat.cpp) ----
    // The damage of a blow of type `attack` at the profile's difficulty and sword upgrade.
    int GetSwordDamage(int attack);
    // No opponent, or one that can be attacked now.
    bool HeroCanAttackNPC(int attack_type);
    // Chooses and starts the attack of key `attackType` (EAttackKeys); true when an
    // attack or special move started against an opponent.
    bool AttackStart(int attackType, bool newAttackStarted);
    // A newly pressed Y or X key starts an attack; true when one was pressed.
    bool HandleAttackKeys(int& keyCurrent, int& keyPressed);
    // Continues the combo with the buffered key within 6 frames of it.
    bool CheckComboAttack();
    // Whether the hero's block may answer the opponent's blow with a counter.
    bool CanCounterAttack();

    // The target's answer to the attack t just started: the charger's and the
    // axe man's special moves, a block or a hit; true.
    bool TargetReacts(CActorHuman* target, int t, int attackType);
    // The axe man reels after his third blow and the hero stands in front of him.
    bool AxeSpecialInReach(const CActorHuman* axe);
    // Squared horizontal distance (cm) from the hero to an actor.
    long long HorizontalD2To(const CActor* actor);

    // ---- sword combat: blows (CActorHero_CombatBlows.cpp) ----
    // The blow lands on the opponent, or on a breakable object in front.
    void AttackHurt();
    // The hit-stop: the world freezes and comes back over `ms` milliseconds.
    void StartHitStop(int ms);

    // ---- sword combat: opponents and placement (CActorHero_CombatPlacement.cpp) ----
    // Keeps `opponent` while it can be fought, else the best NPC within maxDistance
    // cm (-1: 200) and maxAngle of the heading (above 2047: any direction).
    CActorHuman* FindOpponent(CActorHuman* opponent, int maxDistance, int maxAngle);
    // The NPC the grappling hook may pull, or null.
    CActorHuman* FindGHookOpponent();
    // The hero and the opponent face each other.
    void OrientToOpponent(CActor* opponent);
    // Keeps the distance the hero's attack animation expects (ATTACK_ONGROUND:
    // stands the hero beside the victim).
    void OffsetOpponent(CActorDummy* opponent, BOOL heroIsVictim, BOOL applyNow);
    // ATTACK_ONGROUND: the hero stands beside the victim's placeholder 0, facing
    // it, on the ground there or, with no ground within 0.6 m, on the victim's place.
    void StandBesideVictim(CActorDummy* victim);
    enum { ONGROUND_STEP = 39320 };
    // The animation's last root-motion step plus the adjust offset become the speed.
    void ConvertAnimOffsetsToSpeed();
    // Whether an opponent or an NPC in combat is near; counts frames without one.
    bool CheckEnemiesInCombatAround();
    // Wanted distance (cm) between the fighters for an attack type, or -1 when
    // the type keeps them where they are.
    static int RightDistance(int attackType);
    // Stands the hero on placeholder `pch` of the first frame of the opponent's
    // current animation, at the opponent's height; the heading the placeholder
    // gives, or the hero's own when the model has no such placeholder.
    int MoveToPlaceholder(CActorDummy* pOpponent, int pch);
    // In COMBAT_BLOCK_WAIT the block turns toward the nearest enemy in view.
    void RotateBlockToClosestEnnemy();
    // The level's dizzy stars over the reeling hero, or beside it on the ground.
    void DrawDizzy(CLib3D* pLib3D) override;

    // ---- sword combat: the frame and the keys (CActorHero_CombatUpdate.cpp,
    // CActorHero_CombatKeys.cpp) ----
    // The combat states' step, once per frame; outside them a drawn sword is put away.
    void UpdateCombat();
    // Block, evade, combo buffering and cancelling, sheathing and weapon changes;
    // moving_dir is the stick's heading.
    void HandleKeysCombat(int& keyCurrent, int& keyPressed, int moving_dir);
    // Whether the sword's trail follows the blade in this frame of a blow.
    bool UseSwordTrail();
    // The attack chain: whooshes, the moment the blow lands, the return to idle.
    void UpdateCombatAttack();
    // The per-state step of the combat states other than the attacks.
    void UpdateCombatState(bool enemiesAround);
    // The quick-time duel with the sword master; false for another state.
    bool UpdateSwordMasterDuel();
    // The sword goes back into its sheath and is no longer the weapon in hand.
    void PutSwordAway();
    // Off the ground with the sword: grab the edge, else fall with the sword away.
    void EdgeOrFall();
    // Back on the feet: COMBAT_IDLE with `anim` when the sword is the weapon in
    // hand, else IDLE.
    void StandUpFromCombat(int anim);
    // SW_BLOCK in COMBAT_BLOCK_WAIT, turned toward the nearest enemy.
    void BackToBlock();
    // The trail's next segment between the sword's hilt and tip placeholders.
    void AddSwordTrailPoints();
    enum { PH_SWORD_HILT = 1, PH_SWORD_TIP = 6 };
    // The anim-time of the last whoosh, shared by all attacks.
    int m_lastWhooshTime = 0;

    // ---- the frame (CActorHero_Update.cpp) ----
    int Update() override;

    // ---- ledges, beams, ropes and ladders (CActorHero_Ledges.cpp) ----
    bool CanGrabAt(const G3DXVECTOR3& vPos, int dx, int dy, GrabResult* pGrabResult);
    bool CanClimbAt(const G3DXVECTOR3& vPos, int dx, int dy, GrabResult* pGrabResult);
    bool TryToGrabEdge();
    bool TryToClimbEdge();
    bool TryToGetDownAndGrabEdge(BOOL searchForBeam);
    bool TryToGetDownAndGrabEdge(int grab_dir, int dx, int dy, int offset);
    bool GrabEdgeIfNotLandingOnGround();
    bool SearchForBeamBeforeFalling();
    bool TryToGrabRope();
    void ClimbDownToLadder();
    static GFIXED FindBeamsWidth(AABOX beamBox);
    void SetBeamStanceAnimation(CollisionPoint cp);

    // ---- climbing: beams, hanging, ladders, climbable walls, ropes, the hook
    // (CActorHero_InputClimb.cpp, CActorHero_Beams.cpp, CActorHero_Climb.cpp) ----
    // Up over the edge when there is room 0.52 m ahead and 1.89 m up; false and
    // nothing changed otherwise.
    BOOL HangWallIdle2PullUp();
    // Lets go 0.32 m back from the wall and falls; true.
    BOOL HangWallIdle2Fall();
    // Shuffles along the ledge toward quadrant `quadrant`.
    void HangWallIdle2Strafe(int quadrant, BOOL left);
    // The quadrant 0..3 of a heading (its step is angle8_dx/dy[2 * q]).
    static int QuadrantOf(int dir) { return ((dir + 512) >> 10) & 3; }
    // A beam box (first face code 4), and whether a box runs along y.
    static bool IsBeamBox(const RigidAABOX* box) { return box && box->mat_id_face[0] == RIGID_KIND_BEAM; }
    static bool IsLongInY(const AABOX& b) { return b.maxY - b.minY >= b.maxX - b.minX; }
    // The rope animation that follows `anim` for a swing balance of -1, 0 or 1.
    static int RopeNextAnim(int anim, int balance);

    // Tuning of the frame (16.16 metres per frame).
    enum {
        GRAVITY_ACC = 5627, _MAX_SPEED = 33554, _PUSH_CRATE_MAX_SPEED = 2097, SLOPE_ACCELERATION = 4000,
        PENDULUM_IMPULSE = 8388, CROUCH_SPEED = 12582, WALL_SLIDE_ACC = 1048, WALL_RUN_MIN_SPEED = 4194,
        RUN2WALLING_HEIGHT = 38010, GHOST_ACC = 2097, GHOST_MAX_SPEED = 16777, JUMP_IMPULSE_LONG_V2 = 5242,
        JUMP_IMPULSE_SHORT_V2 = 5242, JUMP_IMPULSE_WALL_RUN_H = 16777, JUMP_IMPULSE_WALL_RUN_V = 23068,
        JUMP_IMPULSE_WALL_SLIDE_H = 15728, JUMP_IMPULSE_WALL_SLIDE_V = 24117, JUMP_IMPULSE_ROPE_H = 16777,
        JUMP_IMPULSE_ROPE_V = 25165, JUMP_DYNAMIC_IMPULSE_XY = 524, JUMP_DYNAMIC_IMPULSE_Z = 1457
    };
    // Ground faces with a normal z above this are flat; the rest are slopes.
    enum { FLAT_NZ = 63300 };
    // The wall-slide clock: clings while m_timer is at least WALL_SLIDE_CLING.
    enum { WALL_SLIDE_FRAMES = 37, WALL_SLIDE_CLING = 26 };

    // The running level, or null outside a mission.
    static Level* GetLevel();

private:
    // What one frame's input asks for (the working values of handleKeys).
    struct KeyFrame {
        int cur = 0, pressed = 0; // the masks after the jump latch
        int dir = 0;              // wanted heading 0..4095
        int dir4 = -1;            // quadrant of a newly pressed direction, or -1
        bool moving = false;
        bool jump = false;
        bool Held(u32 k) const { return (cur & (int)k) != 0; }
        bool Pressed(u32 k) const { return (pressed & (int)k) != 0; }
    };
    // Shared moves of the handlers.
    // A jump leaves the ground; its count starts again unless the jump chain
    // (ContinueJumpChain) has just counted it.
    void TakeOff(const KeyFrame& in, int dir, int h, int v, int anim, bool chained);
    // The jump chain: false when the chain is spent and no jump starts.
    bool ContinueJumpChain(bool chaining);
    bool WallJump(int h, int v);
    void Drop();
    bool StartDaggerThrow(bool running);
    bool IsSteepGround();
    bool FacesUphill();
    void PlaySlideSound();
    void TakeOutCrossbow();
    // Per-state handlers.
    void HandleKeysIdle(KeyFrame& in);
    void HandleKeysCrouch(KeyFrame& in);
    void HandleKeysWalk(KeyFrame& in);
    void HandleKeysRun(KeyFrame& in);
    void HandleKeysJump(KeyFrame& in);
    void HandleKeysWallSlide(KeyFrame& in);
    void HandleKeysLand(KeyFrame& in);
    void HandleKeysWallRun(KeyFrame& in);
    void HandleKeysAutoFall();
    void HandleKeysPushFail(KeyFrame& in);
    void HandleKeysGhost(KeyFrame& in);
    void HandleKeysBeamTop(KeyFrame& in);
    void HandleKeysBeamBalanceLost(KeyFrame& in);
    void HandleKeysBeamBalancing(KeyFrame& in);
    void HandleKeysHanging(KeyFrame& in);
    void HandleKeysHangingBelowBeam(KeyFrame& in, RigidAABOX& beam);
    void HandleKeysHangingOnLedge(KeyFrame& in);
    void HandleKeysLadderIdle(KeyFrame& in);
    void HandleKeysLadderClimb(KeyFrame& in);
    void HandleKeysWallClimbIdle(KeyFrame& in);
    void HandleKeysWallClimbEvade(KeyFrame& in);
    void HandleKeysRope(KeyFrame& in);
    // Helpers of the climbing handlers.
    void StrafeFromHang(int i, int t);
    bool LadderSpeedFromStick(const KeyFrame& in);
    int NextWallClimbAnim(int first, int second);
    void LeaveRope();
    // Off the rope into the air (a jump or a blow): the rope's swing slowed,
    // the hero facing the desired heading, not on the ground, no jump counted.
    void FlyOffRope();

    // The frame's stages (CActorHero_Update.cpp).
    void UpdateFrameStart();
    void UpdatePlatformCarry();
    void UpdateTarPits();
    void UpdatePhysics();
    // The states whose position and speed the frame integrates against the world.
    bool MovesByPhysics();
    // The frame's step of position and speed from speed and acceleration.
    void Integrate(G3DXVECTOR3& pos, G3DXVECTOR3& spd);
    bool ApplySlope(bool& sliding);
    void StepDown(const G3DXVECTOR3& oldPos);
    void TakePlatformFromGround();
    void PushOutOfWorld();
    void UpdateSafePosition();
    void TurnToDesiredDir();
    // Stage 2; true when the state's step re-ran the whole update.
    bool UpdateState(int& result);
    void WriteBack();

    // Per-state steps (CActorHero_OnFoot.cpp, CActorHero_Air.cpp).
    bool LeaveGround(bool run);
    void ReleaseDaggerAtFrame(const int* anims);
    bool IsFlatGround();
    void UpdateIdle();
    void UpdateCrouch();
    void UpdateCrouchRoll();
    void UpdateWalk();
    void UpdateRun();
    bool RunIntoWall();
    void PlayFootsteps();
    bool UpdateWallJump(int& result);
    void UpdatePrepareJump();
    void UpdateJump();
    // Against a wall in the air: the wall slide on a face that allows it, else a fall.
    void SlideOrFallAtWall();
    void UpdateWallSlide();
    void UpdateFall();
    void LandingCheck();
    void UpdateLand();
    void UpdateWallRun();
    void UpdateAutoClimb();
    void UpdateAutoFall();
    void FallFrom(int anim);

    // Climbing steps (CActorHero_Beams.cpp, CActorHero_Climb.cpp).
    void UpdateRunToBeam();
    void UpdateBeamTop();
    void UpdateBeamBalanceLost();
    void UpdateHangIdle();
    void UpdateHangPullUp();
    void UpdateHangGetDown();
    void UpdateHangStrafe();
    void UpdateLadderIdle();
    void UpdateLadderClimb();
    void UpdateLadderGetDown();
    void UpdateWallClimb();
    void UpdateRope();
    void UpdateHookThrow();
    // States that wait for their animation (CActorHero_MiscStates.cpp).
    void UpdateDying();
    void UpdateDeathClock();
    void UpdateBackToIdle();
    void UpdateUseSupplyBox();
    void UpdateBashRun();
    void UpdateCheerOrChest();
    void UpdateStartOpenChest();
    void UpdateGhost();
    // Contact moves (CActorHero_StealthKills.cpp, CActorHero_ContactMoves.cpp):
    // the stealth kills, the leap kill, the interrogation grab, the kick, the
    // failed push and the moves against the charger.
    void UpdateQuorvanate();
    void UpdateHawkQuorvanate();
    // Holds the leap's victim within 3 m and strikes within 1 m; true on the strike.
    bool ReachLeapVictim();
    void EndLeapKill();
    // A missed leap: the wall slide or fall at a wall, the edge grab, the landing.
    void LeapKillAirCheck();
    void UpdateInterrogation();
    void UpdateKick();
    // Breaks the kicked level object (m_targetActor) when it is of a kind that breaks.
    void KickTargetObject();
    void UpdatePushFail();
    // CG_KILL_SUCCESS and CG_ATTACK_1.
    void UpdateChargerMove();
    void HandleKeysSilentKill(const KeyFrame& in);
    // m_victim when it is a human NPC, else null.
    CActorHuman* HumanVictim() const;
    // The guards keep searching for a while after a kill or a missed leap.
    void SetEscapeTimer();
    void ThrowHook();
    // The animation's accumulated offset (cm, turned by m_dir) added to x and y.
    void AddAnimOffsetToPosition();
    // Moves the hero at least 0.64 m in from both ends of the beam's long axis.
    void KeepAwayFromBeamEnds(const AABOX& b);
    // Off a ladder or climbable wall: no speed, raised onto the ground when below
    // it, landing animation, FALL.
    void LetGoOfWall();

    // Ledges: the placement of a grab.
    void TakePlatform(RigidAABOX* box);
    bool IsBeamState() const;

    // The last footstep's animation time.
    int m_lastFootstepTime = 0;
    // A pendulum hit the hero on a beam this frame.
    u8 m_beamHitThisFrame = 0;
    // The wall-jump re-run guard: one extra run of the frame at most.
    u8 m_updateDepth = 0;

    // The sound through the level's sound manager, told to the observer.
    void PlayHeroSound(int soundId);
    void PlayHeroSound1D(int soundId);
    bool IsHeroSoundPlaying(int soundId);
    // The position in centimetres of a 16.16 point.
    static Vector3d ToCm(const G3DXVECTOR3& v);
    // The ground record and height of a query from 1.8 m above (x, y, z).
    GFIXED GroundFromAbove(GFIXED x, GFIXED y, GFIXED z);
    // The knock-off of a wall, ledge or rope: falls from 0.64 m lower.
    void KnockOff();
    // Calm NPCs turning to look at a hero rushing past (no contact this frame).
    void ReactToPassingCrowd(Level* level);

    // ---- crates and torches (CActorHero_Crates.cpp, CActorHero_Torch.cpp) ----
    // The running jump and the running redirect of the run handlers; stopAnim
    // plays when the turn stops the run.
    void RunningJump(const KeyFrame& in, bool chaining);
    void RunningRedirect(const KeyFrame& in, int stopAnim);
    // Input of the carried-crate, pushable-crate and torch states.
    void HandleKeysCrate(KeyFrame& in);
    void HandleKeysTorch(KeyFrame& in);
    // The state steps of the crate states (81..89) and the torch states (92..94, 113).
    void UpdateCrates();
    void UpdateTorch();
    // A pushed crate whose ground drops away ahead is let go (RELEASE_CRATE).
    void CheckPushedCrateGround();
    // What a blow does to a crate, torch or bomb in the hands; false in other states.
    bool InterruptHeldObjectState();
    // The held object's placeholder point and, when asked for, its offset from the
    // animation's placeholders of this frame (cm, the hero's frame); no drawing needed.
    void UpdateAttachPoint();
    // Where the held object sits: hero position + (placeholder point + offset)
    // turned by the heading, in cm.
    Vector3d AttachPoint() const;
    // The crate, torch or bomb in the hands (m_targetActor as a level object), or null.
    class LevelObject* HeldObject() const;
    // The crate leaves the hands flying (0.096 m forward, 0.288 m up per frame).
    void ThrowHeldCrate();
    // The crate is set down where it is held, or falls 40 cm further on over a drop.
    void SetDownHeldCrate();
    // The burning torch has burnt out.
    bool IsTorchSpent() const;
    void DropTorchToIdle();

    static SoundObserver s_soundObserver;
    static void* s_soundObserverArg;
};
