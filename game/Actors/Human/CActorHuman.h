// Every non-player character of a mission: guards, civilians, archers, the heavy
// axe and charger enemies, shield guards, the sword master, the sniper and the
// grenadier. The kind is a bit of the kind mask chosen from the spawning
// waypoint; one behaviour (CBaseBehaviour) steers the NPC at a time through the
// commands (the operations named Action*).
//
// Concerns live in their own files: CActorHuman_Setup.cpp (construction, kinds,
// appearances, carried objects, tuning rows, animation), CActorHuman_Queries.cpp,
// CActorHuman_Behaviour.cpp (attaching behaviours), CActorHuman_Commands.cpp,
// CActorHuman_Movement.cpp (steps through the collision world), CActorHuman_Push.cpp
// (shoves and knock-downs), CActorHuman_Ledges.cpp (ledge grabbing) and
// CActorHuman_Render.cpp (drawing, dizzy stars, the area bound), CActorHuman_Script.cpp
// (the NPC's script actions) and CActorHuman_Save.cpp (the checkpoint record).
#pragma once
#include <climits>

#include "Actors/CActorDummy.h"
#include "Actors/Human/HumanState.h"
#include "Level/CAlarmManager.h"
#include "RigidWorld/RigidObject.h"
#include "RigidWorld/g3dxmath.h"

class CBaseBehaviour;
class LevelObject;
class StoragePack;
struct SCRIPT;
struct WAYPOINT;

class CActorHuman : public CActorDummy {
public:
    // Animations and their play modes.
    enum { ANIM_LOOP = 17, ANIM_ONCE = 1 };
    // Behaviour type ids.
    enum {
        BEHAVIOUR_NONE = 0, BEHAVIOUR_DEFAULT = 1, BEHAVIOUR_COMBAT = 2, BEHAVIOUR_FOLLOW = 3, BEHAVIOUR_GROUP = 4,
        BEHAVIOUR_TRAP_WALL = 5, BEHAVIOUR_TRAP_STONES = 6, BEHAVIOUR_AXE = 7, BEHAVIOUR_CHARGER = 8,
        BEHAVIOUR_FLEE = 9, BEHAVIOUR_SHIELD = 10, BEHAVIOUR_SWORDMASTER = 11, BEHAVIOUR_GRENADIER = 12
    };
    // Waypoint types that spawn NPCs.
    enum {
        WP_GUARD = 0, WP_CIVILIAN = 2, WP_CIVILIAN2 = 3, WP_ARCHER = 12, WP_AXE = 15, WP_CHARGER = 16,
        WP_SHIELD = 18, WP_SWORDMASTER = 21, WP_SNIPER = 22, WP_GRENADIER = 23
    };
    // Rows of the tuning tables; the sword master's row of the guard table.
    enum { GUARD_CATEGORIES = 5, SWORDMASTER_ROW = 4 };
    enum { ANIM_STACK_SIZE = 11, ANIM_STACK_MAX = 10 };
    enum { NUM_OBJECT_SLOTS = 4 };
    // Fixed-point tuning of the commands (16.16 metres per frame).
    enum { GRAVITY = -4194, FALL_STEP = 5592 };

    static const GUARD_INFO s_guard_info_table[GUARD_CATEGORIES];
    static const GUARD_INFO s_archer_info_table[GUARD_CATEGORIES];
    static const int guard_clothes[10];
    static const int archer_clothes[2];
    static const int npc_clothes[33];

    SCRIPT* m_script;
    int crtAction;
    int crtTime;
    int maxTime;
    int m_move_type;
    Vector3d m_scriptSpeed;
    int frames2Wait;
    u8 IsInGroupBehavior;
    int m_EnGardeTimer;
    int m_nextHitAnim;
    int m_PrepareToHitTimer;
    u8 m_throw_executed;
    CActor* m_target_actor;
    Vector3d m_target_pos;
    u8 m_WalkLocked;
    u8 m_UseGroundCollision, m_UseActorsCollision, m_UseLevelCollision, m_UseHeroCollision;
    int m_targetX, m_targetY, m_targetZ;
    int m_wall_run_max_z;
    int m_ai_state;
    HumanState::_enum m_state;
    HumanState::_enum m_prev_state;
    u8 m_CombatFallEnded;
    int m_FallStartZ;
    RigidAABOX* m_pTempEdgeGrabed;
    RigidAABOX* m_ladder_box;
    G3DXVECTOR3 m_vSpd, m_vAcc;
    CBaseBehaviour* m_CurrentBehaviour;
    int HeroPushStartTimer;
    int HeroPushDir;
    int FallWaitTimer;
    int FallSpeed;
    u8 IsGHookFall;
    int SelfEquilibrium;
    int HeroPushTotalDist;
    int m_category;
    int m_attackCounter;
    int m_timerUnbalanced;
    // The axe heavy's axe: in his hands, just struck into the ground (its matrix
    // kept by the next drawing), or drawn where it struck.
    enum { AXE_IN_HANDS = 0, AXE_JUST_STRUCK = 1, AXE_IN_THE_GROUND = 2, OBJECT_AXE = 1 };
    int m_nDetachedAxe;
    int m_hurtFrame;
    int targetDist;
    WAYPOINT* targetWP;
    u8 m_runningToSafety;
    int m_last_hero_state;
    int m_IsSCared;
    E_Stance::_enum m_stance;
    int m_curious_timer;
    Vector3d m_StuckTestPos;
    int m_StuckTestCnt;
    int m_ScriptSelBehaviour;
    u8 m_isCombatOnSight;
    u8 m_CanTriggerAllarm;
    WAYPOINT* m_AreaBound;
    int m_ScriptOnSight;
    int m_AgressionLevel, m_AgressionTimer;
    u8 m_IgnoreAlarm;
    int m_OrgType, m_OrgAppearence;
    signed char m_activateScriptPercentage;
    u8 m_IsVisible;
    u8 m_isFrustrumVisible;
    u16 m_AnimStack[ANIM_STACK_SIZE];
    u8 m_AnimStackSize;
    u8 m_IsOnBeam;
    s32 m_AngleToHero;
    bool m_bCanBeShot;
    Vector3d m_LastValidAreaPos;
    bool m_HasLastValidAreaPos;

    CActorHuman();
    ~CActorHuman() override;

    // ---- set-up (CActorHuman_Setup.cpp) ----
    // Resets the NPC for (re)use; the arguments are not used. Returns 0.
    int init(int nID, int id, int category);
    // 0, a negative load code, or -1 for a waypoint type that spawns no NPC.
    int SetTypeAndAppearence(int _wp_type, int _appearence);
    // -1 when an allocation fails, else 0.
    int ResetActorObjects();
    // The tuning row of a category (negative: m_category) for the NPC's kind;
    // a category outside the five rows reads row 0.
    const GUARD_INFO* GetGuardInfo(int _category);

    // ---- state and animation ----
    void SetState(HumanState::_enum s) { m_state = s; }
    void SetPrevState(HumanState::_enum s) { m_prev_state = s; }
    HumanState::_enum GetState() const { return m_state; }
    void ActionInterrogate() { SetState(HumanState::INTERROGATION); }
    void SetAnim(int animId, int mode) override;
    int SetNextFrame(int stop, int makeStatic) override;

    // ---- behaviour (CActorHuman_Behaviour.cpp) ----
    void SetBehaviour(int NewBehaviour);
    void SetBehaviour(CBaseBehaviour* newBehavior);

    // ---- queries (CActorHuman_Queries.cpp) ----
    // The sword-combat states 59..72.
    static bool IsCombatState(int state)
    {
        return state >= HumanState::COMBAT_STATES_START && state <= HumanState::COMBAT_STATES_END;
    }
    bool IsDeathState(int) const;
    bool IsDying() const;
    bool IsInert() const;
    bool IsIdleOnGround() const;
    bool IsReadyForActions() const;
    bool IsRunning() const { return m_state == HumanState::RUN; }
    bool IsInCombat() const;
    bool CanBeUndressed() const;
    bool IsBeingHurt() const;
    bool IsFemale() const;
    bool IsAreaBound() const { return m_AreaBound != nullptr; }
    bool IsOutsideBoundArea(int X, int Y, int Z) const;
    bool IsOutsideBoundArea() const { return IsOutsideBoundArea(position.x, position.y, position.z); }
    // The kind's walk animation.
    bool IsAnimWalkNPC(int anim) const;
    // WAIT with frames left: most commands are ignored.
    bool IsBusy() const { return m_state == HumanState::WAIT && crtTime < maxTime; }
    void GetTarget(int& x, int& y, int& z) const
    {
        x = m_targetX;
        y = m_targetY;
        z = m_targetZ;
    }

    // ---- small commands ----
    void LockWalkCommands() { m_WalkLocked = 1; }
    void UnLockWalkCommands() { m_WalkLocked = 0; }
    void ActionSetSleepy(signed char _on);

    // ---- commands (CActorHuman_Commands.cpp) ----
    void ActionSetIdle(bool force);
    void ActionWalk();
    void ActionRun();
    void ActionWalkTo(int TgtX, int TgtY, int TgtZ);
    void ActionRunTo(int TgtX, int TgtY, int TgtZ);
    void ActionLookAt(int TgtX, int TgtY);
    void ActionSuspicious();
    void ActionLeaveSuspicious();
    void ActionCurious();
    void ActionWallRun(CollisionPoint* CollPoint, int CollDir);
    void ActionUseLadder(CollisionPoint* CollPoint, int CollDir);
    void ActionClimb();
    void ActionJump();
    void ActionFall();
    void ActionLand();
    void ActionPlayAnim(int anim, int anim_mode);
    void ActionPlayAnimWithStack(int anim);
    void ActionWait(int anim, int time);
    void SetWalkAnim(signed char bForce);
    // Script opcode 339: throws a dagger at a point (the state machine lets it go).
    void ActionThrowDagger(int targetX, int targetY, int targetZ);
    // Puts a swordsman on guard.
    void EnGarde();
    // Places the NPC against a side of a box (16.16 metres) at dxy from it; with
    // bCenter the other coordinate is centred on the box.
    void SnapToAABOXFace(const AABOX& bb, int face_dir, int dxy, signed char bCenter);
    // The landing damage in percent of the maximum health for a fall from
    // fallStartZ to z (cm); 0 while a cutscene plays.
    static int LandingDamagePercent(int fallStartZ, int z, bool cutscene);

    // ---- movement, collision and pushes (CActorHuman_Movement.cpp, CActorHuman_Push.cpp) ----
    // One ground step of the local speed (cm per frame << rightShift) along
    // MoveDir; what stops it goes to the behaviour's events.
    void UpdatePositionSpd(int MoveDir, int SpeedX, int SpeedY, int SpeedZ, int rightShift);
    // One airborne step of m_vSpd (16.16 m per frame, along the heading).
    void UpdateJumpPosition();
    // Along a drop: keeps the axis the NPC faces when the ground there is not
    // more than 0.96 m lower (the other step is cleared).
    bool TrySlideMove1(int& Dx, int& Dy);
    // Does nothing: an NPC slides along a drop by TrySlideMove1 only.
    void TrySlideMove2(int& Dx, int& Dy);
    // The collision body (0.5 m square, 0.48 m to 1.8 m above the feet) at a 16.16
    // point touches no box or triangle.
    int IsColFree(int x, int y, int z) override;
    bool IsCollidingWithHero(Vector3d& vTestPos);
    CActor* IsCollidingWithActors(Vector3d& vTestPos);
    int IsCollidable() override;
    int CanBePushed() override;
    // The hero's shove: SourceDir is the hero's direction, Dir the shove's.
    int ActionPushActor(int SourceDir, int Dir, int Dist, bool ForceFall) override;
    // Knock-downs; each is refused by ACTOR_FLAG_NO_DAMAGE, ACTOR_FLAG_NOT_PUSHABLE
    // and in PUSHED_FALL.
    void ActionPushFall(int Dir);
    void ActionThrowDown(int Dir);
    void ActionGPHookPool(int Dir);
    void ActionAngry();
    // A female or male fall cry unless one already plays.
    void PlayFallSound();
    // A combat blow trips the NPC backwards; it drops a life orb.
    void ActionCombatTripBack();
    // Ledge grabbing (CActorHuman_Ledges.cpp): vPos in 16.16 metres, (dx, dy) one
    // of the four axis steps; the result's kind 2 is a low hang.
    bool CanGrabAt(const G3DXVECTOR3& vPos, int dx, int dy, GrabResult* pGrabResult);
    // From a wall run: hangs the NPC under the ledge ahead.
    bool TryToGrabEdge();

    // ---- sword combat (CActorHuman_Combat.cpp, CActorHuman_CombatUpdate.cpp, CActorHuman_Aim.cpp) ----
    // Per mille chance of blocking the hero's blow, by difficulty (rows) and category.
    static const s16 g_nBlockChance[3][GUARD_CATEGORIES];
    // The animation time of the last swing sound, shared by every NPC.
    static int m_last_frame3;
    // Guards and shield guards by difficulty and category (negative: m_category),
    // the sword master column 4, others 0; an index out of the table is 0.
    int GetBlockChance(int _categ);
    // The requested type (1 or 2) of the next combo step, 0 ends the combo.
    int GetNextAttackType();
    bool CanBeAttacked() const;
    bool CanAttackHero();
    // Whether the NPC answers the hero's blow with a counter.
    bool CanCounterAttack();
    // Near enough, level enough and in clear sight for the exchange to go on.
    bool IsOpponentInRange(CActorDummy* opponent);
    bool IsKnight() const;
    // The reach test of an NPC's blow against the hero; the hero takes `damage`
    // (negative: a loss) when it is not 0. True on a hit.
    bool TryToHurtZabrin(int damage, int damage_type, int range);
    void ActionAttackHero();
    bool AttackStart(int attackType, bool newAttackStarted);
    void AttackHurt();
    bool CheckComboAttack();
    // The sword-combat states' frame, from the state machine.
    void UpdateCombat();
    void UpdateCombatPosition();
    void ActionUnbalanced();
    void ActionBlock(int anim);
    void ActionSheathSword();
    void ActionUnsheathSword();
    void ShieldGuyTryToAttack();
    void ActionShieldAttackHero();
    // A shield broke at (x, y, z): the shield guards who see it join the ring.
    void ShieldGuyTriggerAlarm(int x, int y, int z);
    // An archer the hero reaches puts its crossbow away and fights as a guard in
    // the ring; true when it did.
    bool CheckArcherMustGoToSwordCombat();
    // Aiming (CActorHuman_Aim.cpp): the archer's aim at m_target_actor, leading a
    // moving hero by an arrow of `speed` (16.16 m per frame), into m_target_pos;
    // the facing of an NPC the level places (toward the hero, or a facing waypoint).
    void LockOnHeroTarget(int speed);
    void RotateToTarget(int toHero);

    // ---- perception and alarm (CActorHuman_Perception.cpp) ----
    // Sight and hearing (cm, headings of 4096 a turn, frames).
    enum {
        VISIBILITY_RADIUS = 600, VISIBILITY_ANGLE = 2048, VISIBILITY_HEIGHT = 374, AUDIBILITY_RADIUS = 300,
        AUDIBILITY_RADIUS_SLEEPY = 600, ALARM_TM_SLEEPY_SUSP_FRONT = 50, ALARM_TM_SLEEPY_ATTACK_FRONT = 43,
        ALARM_TM_SLEEPY_ATTACK_BACK = 18, ALARM_COOL_DOWN_CURIOUS_SLEEPY = 18
    };
    // Results of CheckVisibility.
    enum { PERCEIVED_NONE = 0, PERCEIVED_SEEN = 1, PERCEIVED_HEARD = 2 };
    // Horizontal distance to (m_targetX, m_targetY), and with the height.
    int GetDistToTarget() const;
    int GetDistToTarget3D() const;
    // PERCEIVED_*: whether the point is seen, or heard when `sound` says it is loud.
    int CheckVisibility(int X, int Y, int Z, int sound) const;
    // Whether `actor` (the hero) can shoot this NPC with the crossbow; sets
    // m_bCanBeShot and, past the distance test, m_AngleToHero.
    bool CheckInRange(CActor* actor);
    // Once per frame after the state machines: the stance from sight, hearing and
    // this frame's incidents.
    void UpdateAlarmLevel();
    void CheckForComotions();
    void CheckForComotionsSleepy();
    void ResetAlarmLevel() { m_stance = E_Stance::STANCE_NORMAL; }
    // To the level's alarm manager, when this NPC may raise the alarm.
    void AddIncident(EAlarmIncidentTypes::_enum IType, int X, int Y, int Z) const;
    // The hero may lock on (and the minimap mark) this NPC.
    bool CanBeTarget() const;
    bool IsInPickpocketableState() const;

    // ---- drawing (CActorHuman_Render.cpp) ----
    int Render(CLib3D* pLib3D) override;
    void DrawDizzy(CLib3D* pLib3D) override;
    // Keeps the NPC inside m_AreaBound: the last valid position per axis, or the
    // last valid position; remembers the position while inside.
    void KeepInsideBoundArea();
    // Whether the health bar is drawn above the NPC.
    bool ShowsHealthBar() const;
    // The axe heavy's axe left where it struck the ground (m_nDetachedAxe).
    void DrawAxeInTheGround(CLib3D* pLib3D);

    // ---- state machine (CActorHuman_Update.cpp with its steps, CActorHuman_StateSteps.h),
    // damage and death (CActorHuman_Damage.cpp, CActorHuman_Death.cpp), ranged attacks
    // (CActorHuman_Ranged.cpp) and root motion (CActorHuman_RootMotion.cpp) ----
    // One frame: the preamble, one step of the state, the stance report. Returns 0.
    int Update() override;
    // Root motion of the heavy enemies at drawing time: (cx, cy) is the offset the
    // NPC is drawn at (the caller moves it there and back); true in an axe or
    // charger state.
    bool SetNextPosition(int& cx, int& cy);
    // A positive loss of health of a kind: the cry and the death path that suit it.
    void ActionTakeDamage(int ammount, DamageTypes type);
    // A hit reaction with `anim`: nothing during a running wait; while already hit
    // only queued in m_nextHitAnim; else the hit state with that animation.
    void ActionHurt(int anim);
    // Starts dying with `anim`; `forceDeath` is not used.
    void ActionBeginDeathSeq(int anim, signed char forceDeath);
    // Starts the fade-out (by script, with orbs, or without); the state machine ends it in Die.
    void ActionFadeAndDie(signed char byScript, signed char bSpawnOrb);
    // Takes the NPC out of play; `killedByScript` is not used.
    void Die(signed char killedByScript, signed char bSpawnOrb);
    // Runs the scripts of the death-trigger waypoints the NPC stands in.
    void DieUpdateTriggersAndScript();
    void ActionTakeOutCrossbow();
    void ActionPutBackCrossbow();
    // Unless busy: aims at the target, plays `anim` and enters `state`, whose
    // step launches the bolt or the stone.
    void StartShot(CActor* target_actor, const Vector3d& target_pos, int anim, HumanState::_enum state);
    void ActionShootCrossbow(CActor* target_actor, Vector3d target_pos);
    bool Archer_CanShootFireArrows();
    void ActionThrowStoneAt(CActor* target_actor, Vector3d target_pos);
    // The launched stone, or null when the pool is dry.
    LevelObject* ThrowStoneAt(Vector3d& targetPosition);
    // False when no dagger was free.
    bool NPCThrowDagger();
    // A ballistic launch at speed speedXY under gravity 12 toward a point dist ahead
    // and dz up: speedXY and speedZ become the launch's parts along the lower angle
    // that reaches it (true); out of reach even at four times the speed, the 45
    // degree launch at that speed (false). A speed above 4096 or a distance above
    // 2^24 is refused (false, both left alone).
    static bool ComputeThrowSpeedAndAngle(int dist, int dz, int& speedXY, int& speedZ);
    // Debug hook of the NPC a debug view has selected: does nothing.
    void DebugSelected() {}
    // False while the grenadier's bomb or its explosion is in play.
    bool ThrowBomb();
    void Ysel_StartSniping();
    void Ysel_ThrowDagger();
    // Observer of the NPCs' cries and sounds (the tests); null by default.
    typedef void (*SoundObserver)(int soundId, void* arg);
    static void SetSoundObserver(SoundObserver observer, void* arg);
    friend struct HumanStateSteps;

    // ---- scripts (CActorHuman_Script.cpp) ----
    // Script opcodes the NPC runs itself.
    enum {
        OP_SWITCH_SCRIPT = 4, OP_MOVE_TYPE = 5, OP_STOP_SAFETY_RUN = 6, OP_CORRECT_HEIGHT = 7, OP_SCRIPT_SPEED = 8,
        OP_SET_POSITION = 9, OP_MOVE_BY = 10, OP_SELECT_WP = 11, OP_TELEPORT_TO_WP = 12, OP_HINT_JUMP = 13,
        OP_HINT_FALL = 14, OP_AI_STATE = 201, OP_RESTART_IDLE = 202, OP_DIE = 205, OP_LEVEL_SCRIPT = 206,
        OP_NOT_PUSHABLE = 219, OP_NOT_PUSHABLE_BLOCKS_HERO = 220, OP_COMBAT_ON_SIGHT = 670, OP_CAN_TRIGGER_ALARM = 671,
        OP_AREA_BOUND = 672, OP_SCRIPT_ON_SIGHT = 673
    };
    // Scripts started from inside scripts (through the level's scripts) nest at
    // most this deep; a deeper start is refused, so a cycle in the data ends.
    enum { MAX_SCRIPT_NESTING = 8 };
    // Starts script `ScriptId` (> 0) of the mission: one of category 2 runs action
    // by action through the default behaviour, any other all at once. Returns 0.
    int ExecuteScript(int ScriptId) override;
    // Runs action `iAction` of `script` at once: false (nothing done) for an
    // opcode that is not the NPC's own. Waypoints out of the mission's table and
    // scripts it does not have are ignored.
    virtual bool RunOneTimeAction(SCRIPT* script, int iAction);
    // Script `index` of the mission, or null.
    SCRIPT* ScriptByIndex(int index) const;

    // ---- checkpoint record (CActorHuman_Save.cpp) ----
    enum { ERR_RECORD = -1 };
    // Writes the NPC's record; true.
    bool SaveHuman(StoragePack* p);
    // Reads the record into this NPC of the freshly initialised mission: 0, or
    // ERR_RECORD when it names what this mission does not have (a set-up type, a
    // state, a waypoint, an actor, a script, a behaviour) or overflows a table.
    int LoadHuman(StoragePack* p);

private:
    // Registers the NPC side of the hero's crowd questions and of the commands'
    // damage where nothing is registered (every NPC made does, so they hold
    // whenever an NPC exists).
    static void RegisterSeams();
    // The animation currently playing is `anim`.
    bool Plays(int anim) const { return GetCurrentAnim() == anim; }
    void StartUnlessPlaying(int anim, int mode);
    // The running level and its hero, or null.
    static class Level* TheLevel();
    static class CActorHero* TheHero();
};
