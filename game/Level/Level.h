// The running mission's container. One Level is created during start-up and kept
// for the whole run; missions are loaded into it step by step (LoadMission) and
// cleared out of it again (ClearMission).
//
// The level is what the rest of the game reaches as "the running level": it
// registers itself as the meshes' level (shared vertex list, alpha list), the
// effects' level, the input's level queries and, while a mission is loaded, the
// scene objects' level. It owns the mission resource, the collision world, the
// placed instances, the actor lists and the managers of the mission.
#pragma once
#include "Actors/ActorLevel.h"
#include "Actors/Behaviours/CGroupStandings.h"
#include "CCutsceneManager.h"
#include "CGameResource.h"
#include "Effects/EffectsLevel.h"
#include "GameQueries.h"
#include "Lib3D/Matrix.h"
#include "Lib3D/MeshHost.h"
#include "Lib3D/Vector.h"
#include "LevelDescriptor.h"
#include "ObjectsLibrary.h"
#include "RigidWorld/RigidObject.h"
#include "SceneHost.h"
#include "SceneObject.h"
#include "TexturesLibrary.h"
#include "common/Types.h"

class cGame;
class CActor;
class CAlarmManager;
class CActorHero;
class CActorHuman;
class CGroupBehavior;
class CFireball;
class LevelObject;
class MissionEntityLevel;
class PotionMgr;
class Tar;
class TreasureChest;
class CGameCamera;
class CCamera;
class CHintManager;
class ILevelHero;
class CLib3D;
class CMesh;
class CParticleEngine;
class CTrailMesh;
class CWeatherManager;
class FootPrints;
class LZMAFile;
class ParticleManager;
class PointSprite;
class RigidWorld;
class SoundManager;

// A scene instance turning towards a target angle (all s16).
struct RotatingInstance {
    s16 nActivationAngle;
    s16 nTgtAngle;
    s16 nActivationScript;
    s16 nResetScript;
    s16 nObjIdx;
    s16 nFrames; // 0 = slot free
};

// A countdown timer of the mission.
struct ActiveTimer {
    s16 m_timer;
    s16 m_type;
    void* m_param0;
    void* m_param1;
    void* m_param2;
    void* m_param3;
    void* m_param4;
};

// An objective marker (11 ints, saved raw with the checkpoint).
struct OBJECTIVE {
    int type, wID, altitude, actionable, npcType, color, icon, x, y, id, timer;
};

class Level : public LevelMissionArrays,
              public IEffectsLevel,
              public IMeshLevel,
              public ISceneLevel,
              public IResourceLevel,
              public IActorLevel,
              public CLevelQueries {
public:
    enum {
        PARTICLE_KINDS = 7,
        PARTICLE_COPIES = 6,
        NUM_PARTICLE_TYPES = PARTICLE_KINDS * PARTICLE_COPIES,
        NUM_PARTICLE_SLOTS = 10,
        NUM_PARTICLE_MANAGERS = 9,
        SPRITE_SLOT_RAIN_DROP = 25,
        MAX_ALPHA_MESHES = 128,
        NUM_ACTOR_CLASSES = 9,
        NUM_ROTATING_INSTANCES = 5,
        MAX_ACTIVE_TIMERS = 16,
        MAX_OBJECTIVES = 5,
        MAX_ICONS_ON_SCREEN = 3,
        NUM_3D_ICONS = 10,
        NUM_SPARKLE_SLOTS = 4,
        NUM_TRAILS = 10,
        NUM_POINT_SPRITES = 100,
        MAX_KILL_TRIGGERS = 30,
    };
    // Results of LoadMission.
    enum {
        ERR_NO_DESCRIPTOR = -1,
        ERR_MISSION_RANGE = -100,
        ERR_MANAGER = -1,
        ERR_PARTICLES = -1,
        ERR_SOUNDS_OPEN = -7,
        ERR_SOUNDS_TABLE = -8,
        ERR_SOUNDS_ARRAYS = -9,
        ERR_SOUNDS_BLOB = -10,
        ERR_EFFECT_OBJECTS = -1,
        ERR_FAIRY_DUST = -2,
        ERR_BLOCK_OPEN = -1,
        ERR_BLOCK_TABLE = -2,
        ERR_WORLD_ALLOC = -50,
        ERR_WORLD_LOAD = -51,
        ERR_INSTANCE_ARRAY = -6,
        ERR_INSTANCE = -7,
        ERR_RESOURCE = -11,
        ERR_SORT_ARRAY = -234,
        ERR_OBJECT = -5,
        ERR_INSTANCE_MESHES = -6,
    };
    // Level archive entry of the level sounds; parts of a mission block.
    enum { LEVEL_SOUNDS_ENTRY = 2, MISSION_BLOCK_PARTS = 3, PARTICLE_BLOCKS = 9 };
    // Usage ranges of the libraries released by ClearMission.
    enum { TEXTURES_LEVEL_RANGE = 3, OBJECTS_ALL_RANGE = 15 };
    // Aiming: cm added to the feet of the aimed-at actor and the hero; one dot of
    // the aiming line per 25 cm; the hero's crossbow and its aiming animation.
    enum { TARGET_HIGH = 100, TARGET_POINTS_INTERVAL = 25, WEAPON_CROSSBOW = 1, ANIM_CROSSBOW_AIM = 161 };
    // Sprite slots of the aiming marks and of the screen overlays.
    enum { SPRITE_SLOT_TARGET = 30, SPRITE_SLOT_OVERLAYS = 24 };
    // Ground query: no ground below answers -10 m (16.16) or -1000 cm.
    enum { NO_GROUND_GFIXED = -655360, NO_GROUND_CM = -1000 };
    // Boxes of IntersectsRayActors (16.16 m): half-width 0.25 m or 0.35 m, height 1.8 m.
    enum { ACTOR_RAY_HALF = 16384, ACTOR_RAY_HALF_EXTENDED = 22937, ACTOR_RAY_HEIGHT = 117964 };
    // Picking: placed instance i marks its faces with ((i + 1) & 2047) | 2048.
    enum { PICK_INDEX_MASK = 2047, PICK_FLAG = 2048 };

    Level();
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Links the engine objects and creates the particle managers: 0.
    int Init();
    // Creates the particle engines of every kind once, at game start: 0, -1 an
    // engine cannot be allocated, -2 an engine fails to initialise. A second call
    // keeps the engines it already has.
    int initSceneObjects();
    int getRand(int lo, int hi) override;

    // Mission load and clear (Level_MISSION.cpp). LoadMission runs one step (0 to
    // 4): 0 when done, else a negative code (the enum above). Each step may be
    // retried: what a failed try created is released before the retry.
    int LoadMission(int mission, int step);
    void ClearMission(BOOL bKeepCache, bool bResetTextures);
    int InitShadow();
    int FairyDust_Init();
    // The ropes, grappling points, pendulums, area forces and moving platforms of
    // InitMission step 2 (Level_MOVING.cpp): 0, or the step's negative code.
    int InitGrapplingPoints();
    int InitRopes();
    int InitPendulums();
    int InitAreaForces();
    int InitMobilePlatforms();
    // Waypoints that place actors (the first 4096), and list k made anew with one
    // T for each of them that `counts`: 0, or -1 without memory.
    int PlacingWaypoints();
    template <class T>
    int MakeActorList(int k, bool (*counts)(const WAYPOINT&));

    // Effect objects of the mission load (Level_OBJECTIVES.cpp): 0, -1 when an
    // object cannot be allocated, -2 when one fails to load.
    int InitObjectiveArrow();
    int Init3DIcons();
    int InitEffectObjects();
    // The icon's scene object; null for icon 0 and outside 0..9.
    StaticSceneObject* Get3DIcon(int icon) override;
    // Objectives, 3D icons, the interaction prompt and the effect objects, each
    // frame (Level_Objectives_Update.cpp, Level_Objectives_Draw.cpp).
    enum { ICON_CLAMPED = 0x8000, OBJECTIVE_ICON_HIGH = 220 };
    void UpdateObjectives();
    // 1, or 0 when three icons are listed already.
    int AddObjectiveIconOnScreen(int x, int y, int z, int icon, int timer);
    void ComputeObjectivesScreenPositions();
    // The boss icon over an axe guard's, charger's or sword master's weak moment.
    void PlaceBossIcon();
    void DrawObjectives();
    void DrawObjectives3D();
    void SetInteraction(int icon);
    void UpdateEffectObjects();
    void DrawEffectObjects();
    void UpdateFairyDust();

    // Builds the index lists of the placed instances' meshes that can have them
    // now. LoadMission step 4 does it for every instance; meshes over the shared
    // vertex list get theirs when the mission start, having allocated that list,
    // calls it again.
    void PrepareInstanceIndexLists();

    // The placed instance's particle mark, or null outside the mission's instances.
    u8* ParticleRenderedMark(int instance);

    // World queries (Level_QUERIES.cpp). Ground height under a point: 16.16 metres
    // in and out, or cm in and out.
    int GetGroundZ(int x, int y, int z) { return getTerrainHeightGFixed(x, y, z); }
    int getTerrainHeightGFixed(int x, int y, int z);
    int getTerrainHeight(int x, int y, int z) override;
    // The nearest active actor of class `type` (kind bits `actorType`, -1 any) in
    // the plane; the list is scanned from its end and only a strictly nearer
    // candidate replaces the one taken.
    CActor* GetClosestActiveActor(CActor* ref, int type, int actorType, int max_man_dist, int max_sqr_dist,
                                  int* pnSqrDist);
    CActor* GetClosestActiveActorToPoint(int pointX, int pointY, int type, int actorType, int max_man_dist,
                                         int max_sqr_dist);
    // The next nearest after `prev` in prev's class list: at least prev_sqr_dist away.
    CActor* GetNextClosestActiveActor(CActor* ref, CActor* prev, int prev_sqr_dist, int max_man_dist,
                                      int max_sqr_dist, int* pnSqrDist);
    CActor* IntersectsRayActors(const G3DXVECTOR3& vOrigin, const G3DXVECTOR3& vEnd, int actorType,
                                G3DXVECTOR3& vCollision, signed char useExtendedRadius) override;
    // Index of `a` in the list of its class, or -1.
    int FindIndex(CActor* a);
    void ResetTarget();
    // Asks the camera to change (m_change_camera) and to follow `actor`.
    void prepareCameraChange(int change, CActor* actor);
    // Sets or clears an object flag on every placed instance of one object type.
    void SetObjectTypeFlag(int objType, u32 flag);
    void ClearObjectTypeFlag(int objType, u32 flag);
    // The object type of an objects-library index, or -1.
    int GetObjectType(int index);

    // Sight lines (Level_Sight.cpp). A screen offset from the centre (logical
    // pixels, first scaled by `percent` %) as the field-of-view angle about Z (x)
    // or about X (y), and an angle back as an offset; 0 maps to 0, and without a
    // renderer everything is 0.
    int ScreenXToAngleZ(int x, int percent);
    int ScreenYToAngleX(int y, int percent);
    int AngleZToScreenX(int angle);
    int AngleXToScreenY(int angle);
    // The point `distance` cm from the camera along its line of sight turned
    // toward the screen point (sx, sy) (offsets from the centre); (0, 0, 0) without a camera.
    Vector3d SightPoint(int distance, int sx, int sy);
    // The same toward the aiming point (m_targetDX, m_targetDY).
    Vector3d ComputeHitPoint(int distance);

    // Screen effects (Level_QUERIES.cpp).
    void StartDamageEffect() { m_damageEffectTimer = 20; }
    // Crossbow aiming (Level_TARGET.cpp), once per frame from the level rendering.
    void UpdateTarget1();
    void ComputeTargetWorldPos();
    void DrawTarget();
    // The red damage and the tunnel-vision overlays.
    void DrawDamageEffect();
    // This frame's alpha of the damage overlay (0: not drawn); steps its timer.
    int DamageEffectAlpha();
    void DrawTunelEffect();
    // Screen point of a world point (cm) through the renderer.
    void ComputeScreenPosition(Vector3d& world, Vector3d& screen);
    // The orb sparkle at a position (cm) with a transparency 0..31.
    void FairyDust_Render(Vector3d pos, int transparency);
    CTrailMesh* AddTrail(int dir, Vector3d pos, unsigned char color);
    // A thrown object of the level's pools gets a trail from where it is now.
    void AddTrailTo(CActor* thrown, int dir, unsigned char color);
    int setParticles(int type, int px, int py, int pz, int ID, int time, int maxTime);
    void resetParticlesByID(int ID);
    void resetParticles(int& index);

    // IMeshLevel: the shared scratch vertex list is (re)allocated when the mission
    // starts; the alpha list keeps a copy of each queued matrix.
    TVertex** GetGlobalVertexList() override { return &m_globalVertexList; }
    int GetGlobalVertexCount() override { return m_globalLastVertexNumber; }
    void SetGlobalVertexMax(int n) override;
    bool AddInAlphaMeshesList(CMesh* mesh, const CMatrix44* tm, int depth, int idInstance) override;

    // IEffectsLevel
    TTexture** GetTexture(int id) override;
    void SetTexFlags(int id, int flags) override;
    void RefreshTextures() override;
    CLib3D* GetLib3D() override { return pLib3D; }
    void PaintDropDecal(int frame, int x, int y, int alpha) override;

    // The mission's hero (the actor of list 0), set when the mission places it and
    // dropped by the clear; the hint trail follows it.
    void SetHero(ILevelHero* hero);
    ILevelHero* GetLevelHero() { return m_pHero; }

    // ISceneLevel (registered while a mission is loaded).
    ISceneHero* GetHero() override;
    ObjectsLibrary* GetObjectsLibrary() override { return &m_objectsLibrary; }
    void playSound(int soundId, int mode) override;

    // IActorLevel (registered for the level's whole life).
    int GetActorsCount(int actorType) override;
    CActor* GetActor(int actorType, int index) override;
    CGameResource* GetGameResource() override { return m_bResourceLoaded ? &m_gameResource : nullptr; }
    CCamera* GetCamera() override { return pCamera; }
    SceneObject* GetShadow() override;
    void GetAmbient(int& r, int& g, int& b) override;
    int GetPoolIndex0(int objectType) override;
    void AddBlockSparkles(const Vector3d& pos) override;
    void AddAttackSparkles(const Vector3d& pos, int type) override;
    void TriggerAllarm() override;
    RigidWorld* GetRigidWorld() override { return pRigidWorld; }
    // The calls on NPCs of list 1 (Level_NPC.cpp); another actor is not dying.
    bool IsDying(CActor* npc) override;
    // CActorHuman::ActionTakeDamage of an NPC of list 1; other actors take none.
    void ActionTakeDamage(CActor* npc, int amount, DamageTypes damageType) override;
    void SmokeBombCough(CActor* npc) override;

    // CLevelQueries (registered for the level's whole life).
    CHeroQueries* GetHeroQueries() override;
    bool IsCutscenePlaying() override { return m_cutsceneMgr.IsPlaying() != 0; }
    int GetTutorialActive() override { return m_nTutorialActive; }
    bool WasTutorialActive() override { return m_bWasTutorialActive; }
    void SetWasTutorialActive(bool was) override { m_bWasTutorialActive = was; }
    int GetInteractionIcon() override { return m_interactionIcon; }

    // Script resume point, shake and flags. A waypoint's own script is resumed
    // by the sweep from that waypoint m_lastWP, which re-tests its trigger; one
    // run for no waypoint of its own (a time-out, death or cutscene script) names
    // itself in m_lastScript (else -1) and resumes alone.
    int m_lastWP;
    int m_lastAction;
    int m_lastScript = -1;
    int m_explosion_shake;
    int m_explosion_intensity;
    u8 m_isContinuing;
    int m_signalScript;

    CGameResource m_gameResource;
    // The mission resource holds a loaded mission (LoadMission step 3 to the clear).
    bool m_bResourceLoaded;
    CollisionPoint m_tmp_collision_point;

    // Engine links.
    CCamera* pCamera;
    CLib3D* pLib3D;
    cGame* pGame;
    SoundManager* pSoundManager;
    CWeatherManager* m_weatherManager;

    // Transparent-mesh list.
    int m_nAlphaMeshes;
    CMesh* m_pAlphaMeshes[MAX_ALPHA_MESHES];
    CMatrix44 m_pAlphaMeshesTM[MAX_ALPHA_MESHES];
    int m_pAlphaMeshesSortIndex[MAX_ALPHA_MESHES];
    int m_pAlphaDepthValue[MAX_ALPHA_MESHES];

    int count;
    TexturesLibrary m_texturesLibrary;
    ObjectsLibrary m_objectsLibrary;
    // One owned array of owned actors per actor class; every actor of list k has
    // actor_type k and actor_id equal to its index.
    CActor** actors[NUM_ACTOR_CLASSES];
    int nb_of_actors[NUM_ACTOR_CLASSES];
    int deathCounter;

    // Particles. Kind k of pParticleTypes at indices 6k..6k+5; each running slot
    // is null or one of them.
    CParticleEngine* pParticleTypes[NUM_PARTICLE_TYPES];
    CParticleEngine* pParticles[NUM_PARTICLE_SLOTS];
    int m_particleCount;
    // One mark per placed instance of the mission (nInstances entries).
    u8* m_particleRendered;
    int m_particleManagerIds[NUM_PARTICLE_MANAGERS];
    int m_particleInstancesIds[MAX_ALPHA_MESHES];
    ParticleManager* mPM[NUM_PARTICLE_MANAGERS];

    ILevelHero* m_pHero;

    // Level entities and world.
    RotatingInstance m_rotInstances[NUM_ROTATING_INSTANCES];
    int m_change_camera;
    CActor* m_camera_actor_follow;
    int nInstances;
    SceneObject** pInstances;
    RigidWorld* pRigidWorld;
    int nlevelSounds;
    int* levelSoundsSize;
    unsigned char** levelSounds;
    TVertex* m_globalVertexList;
    int m_globalVertexNumber;
    int m_globalLastVertexNumber;
    ActiveTimer m_activeTimers[MAX_ACTIVE_TIMERS];
    s8 m_activeTimersNumber;

    // Aiming.
    u8 m_useTarget;
    u8 m_targetShoot;
    int m_targetDX, m_targetDY;
    CActor* m_targetActor;
    CActor* m_pickedActor;
    Vector3d m_targetPos;
    Vector3d m_targetScreenPos;
    Vector3d m_heroScreenPos;

    // Targets picked on the map: the chosen target, whether the mission lets the
    // player pick one, and the check a tap outside the HUD's buttons asks for.
    CActor* m_YselsTarget = nullptr;
    u8 m_canTargetMinimapNPC = 0;
    u8 m_checkForYselsTargetNPC = 0;

    // Objectives, 3D icons and effect objects.
    int nObjectives;
    OBJECTIVE objectives[MAX_OBJECTIVES];
    int m_activeObjectives;
    int objectiveIconFrame[MAX_ICONS_ON_SCREEN], objectiveDrawFrame[MAX_ICONS_ON_SCREEN];
    int objectiveX[MAX_ICONS_ON_SCREEN], objectiveY[MAX_ICONS_ON_SCREEN], objectiveZ[MAX_ICONS_ON_SCREEN];
    int objectivePX[MAX_ICONS_ON_SCREEN], objectivePY[MAX_ICONS_ON_SCREEN];
    int objectiveTimer[MAX_ICONS_ON_SCREEN];
    int m_objective_timer;
    StaticSceneObject* m_objective_arrow;
    StaticSceneObject** m_icon_objects;
    StaticSceneObject* m_attack_sparkles1;
    StaticSceneObject* m_attack_sparkles2;
    StaticSceneObject* m_attack_sparkles3;
    StaticSceneObject* m_block_sparkles;
    StaticSceneObject* m_dizzy_stars;
    Vector3d m_block_sparkles_position[NUM_SPARKLE_SLOTS];
    u8 m_block_sparkles_used[NUM_SPARKLE_SLOTS];
    Vector3d m_attack_sparkles_position[NUM_SPARKLE_SLOTS];
    u8 m_attack_sparkles_used[NUM_SPARKLE_SLOTS];
    u8 m_attack_sparkles_type[NUM_SPARKLE_SLOTS];
    u16 m_nBossIconX, m_nBossIconY;
    u8 m_bBossIconOn, m_nBossIconUsed, m_nBossIconTimer;

    // Managers and switching.
    CAlarmManager* m_pAlarmManager;
    CHintManager* m_pHintManager;
    u8 m_activeWallJump;
    u8 m_switchingLevels;
    u8 m_levelSwitchTimer;
    u8 m_nextLevel, m_nextMission;
    SCRIPT_ACTION* m_pVideoScriptAction;

    // Pools of thrown objects and effects inside list 3: count and first index.
    int m_stones_num, m_stone_index_0;
    int m_arrows_num, m_arrow_index_0;
    int m_daggers_num, m_dagger_index_0;
    int m_bombs_num, m_bomb_index_0;
    int m_smoking_bombs_num, m_smoking_bomb_index_0;
    int m_explosion_num, m_explosion_index_0;
    int m_smoke_num, m_smoke_index_0;
    int m_torches_num, m_torches_index_0;

    // Messages.
    s8 m_isMessageActive;
    u8 m_bMsgSkippable;
    // Set when a cutscene ends: the HUD's next paint is still the cutscene's,
    // which closes its last message without the play-frame overlay.
    u8 m_bDrawCutscene = 0;
    int m_lastMessageIdx;
    s8 m_nMsgFaceID[2];
    // Dialogue messages and tutorial prompts (Level_Messages.cpp).
    enum { MESSAGE_DEFAULT_FRAMES = 75, MSG_BUFFER = 100 };
    void Message_Set(int stringID, bool faceOnLeft, int messageFace, bool bAllowDialog);
    void Message_Set(unsigned short* message, bool faceOnLeft, int messageFace, bool bAllowDialog);
    void Message_Deactivate();
    void Message_Paint(bool isVideoCutscene);
    void Cutscene_Paint();
    void StartTutorial(int tutorial);
    // The frame while a prompt is up: true when the prompt ended and the rest of
    // the frame's level update is to run at once.
    bool UpdateTutorial();
    const u16* m_nMsgString[2] = {};
    u8 m_bMsgOnLeft[2] = {};
    unsigned short m_tempMessageString[MSG_BUFFER] = {};
    int m_messageTimer = 0, m_skipMessageTimer = 0;
    u8 m_skipMessage = 0, m_bHasPressedSkipButton = 0, m_bIsFirstMessage = 0;
    int m_currentFacePosX = 0;
    int m_nTutorialCnt = 0;

    CTrailMesh* m_Trails[NUM_TRAILS];
    StaticSceneObject* m_shadow;
    StaticSceneObject* m_FairyDustBottomPart;
    StaticSceneObject* m_FairyDustBlueOrb;
    StaticSceneObject* m_FairyDustRedOrb;
    StaticSceneObject* m_FairyDustBlueOrb2;
    StaticSceneObject* m_FairyDustBlueOrb3;
    StaticSceneObject* m_FairyDustRedCenter;
    int m_nCrtParticlesDustTextureId;

    // The mission's game camera (CGameCamera.h) and the world's slow motion:
    // 100 percent is normal speed; `immediate` jumps there at once.
    CGameCamera* m_pGameCamera;
    void SetSlowMotionTarget(int percent, signed char immediate);
    // Game-camera tuning (defaults at construction and in LoadMission step 0).
    int m_minXOffset, m_maxXOffset, m_minYOffset, m_maxYOffset, m_minZOffset, m_maxZOffset;
    int m_lookAtOffsetZMin, m_lookAtOffsetZMax;
    u8 m_bMustUpdateOffsets;
    int m_targetXOffsetFromMidle, m_verticalBackOffset, m_verticalFrontOffset;
    u8 m_bMustUpdateNewCameraOffsets;
    int m_newFov, m_fovStep, m_stepsToChangeFov;
    u8 m_bMustUpdateFov;

    int m_nCachedLevel, m_nCachedMission;
    int m_ambient_r, m_ambient_g, m_ambient_b;
    int m_interactionIcon, m_nPrevInteractionIcon, m_nInteractionFr, m_nLastValidIcon, m_nLastValidCount;
    int m_cameraType;
    int m_cameraAngles[8];
    int m_cameraCenterX, m_cameraCenterY;
    int m_cameraZOffsetTarget, m_cameraZOffsetEyePos, m_cameraRadiusOffset;
    int m_jumpDisabledTimer;
    u8 m_disableActorsCollisions;
    int m_damageEffectTimer;
    s16 m_killNPCTriggerIDs[MAX_KILL_TRIGGERS];
    u8 m_killNPCTriggerNum;
    int m_rw_adjustement_num;
    int m_fadeAlphaEffect;
    int m_fadeAlphaEffectColor;
    s8 m_savedMissionTimer;
    PointSprite* m_pTex2D[NUM_POINT_SPRITES];
    int m_nTex2DIdx;
    FootPrints* m_pFootPrints;
    int m_nUpScreenTimer, m_nUpScreenMaxTime;
    int m_nTutorialActive;
    bool m_bWasTutorialActive;
    int m_nLevelFrameCnt;
    u16 m_escape_timer;
    int m_det_alm_script;
    BOOL m_needsCombatAmbiance;
    BOOL m_bAskIfLeftHanded;
    BOOL m_bLeftHanded;
    bool m_AutoWalk, m_AutoCrouch;

    // Level entities (Level_ENTITIES.cpp): the orb manager made by load step 0,
    // the tar pits and fireballs, the pools of list 3, and the level-object calls
    // of the actor seam.
    enum { NUM_FIREBALLS = 3 };
    // Load step 0 without its orb manager; the pool runs -9 (stones) .. -16 (torches).
    enum { ERR_POTIONS = -11, ERR_POOL_STONES = -9 };
    PotionMgr* m_pPotionsMgr = nullptr;
    Tar** m_tars = nullptr;
    int m_numTarpits = 0;
    CFireball* m_fireballs[NUM_FIREBALLS] = {};
    int CreatePotionsMgr();
    // Creates the 33 pooled objects into list 3 from `start` (the list has room
    // for them) and records each run's count and first index: 0, or -9 .. -16.
    int InitLevelObjectPools(int start);
    void FreeEntities();
    void LaunchThrownObject(CActor* object, const ThrowLaunch& launch) override;
    void Destroy(CActor* levelObject) override;

    // Buried chests (Level_Chests.cpp, Minigames/Minigame_Chest.h): one per
    // waypoint of type 24, made by the mission start, updated every frame (during
    // cutscenes too), drawn with the actors and freed by the mission clear.
    enum { WP_CHEST = 24, ERR_INIT_CHEST = -66 };
    TreasureChest** m_chests = nullptr;
    int m_numChests = 0;
    // 0, ERR_INIT_ALLOC, or ERR_INIT_CHEST at the first chest that cannot be set up.
    int InitChests();
    void UpdateChests();
    void RenderChests();
    void FreeChests();

    // NPCs (Level_NPC.cpp): list 1 built from the NPC waypoints' children, the
    // behaviour classes' frame walk and their clear, and the sniper NPC.
    enum { WP_NPC_SPAWN_POOL = 7, WPC_PLACED = 2, ERR_NPC_LIST = -1 };
    CActorHuman* m_Ysel = nullptr;
    // The combat ring's feint cool-down (the sniper's chosen target is
    // m_YselsTarget, with the targets picked on the map).
    int m_nNPCPrepareToHitCD = 0;
    // List 1: one NPC per placed child of an NPC waypoint, then the spawn pools of
    // type-7 waypoints (inactive). 0, -1 when memory runs out, or the first
    // negative set-up result.
    int InitNPCs();
    // Whether a waypoint type places NPCs on its children.
    static bool IsNPCWaypointType(int type);
    // UpdateAll of the behaviour classes in their fixed order; during a cutscene
    // only the default behaviours run.
    void UpdateBehaviours(bool cutscene);
    void ClearBehaviours();
    // Perception: UpdateAlarmLevel of every active NPC, after their state machines.
    void UpdateNPCAlarmLevels();

    // Group behaviours (Level_Groups.cpp): one trap group per group waypoint
    // (type 10, property 0: 0 trap wall, 1 trap stones), made by the mission start
    // (initSceneActors5) and let go with the behaviours; the standings that may
    // decide a group's attitude, set to 1 at every mission start.
    enum { WP_GROUP = 10 };
    CGroupBehavior** m_groupList = nullptr;
    int m_groupNum = 0;
    CGroupStandings m_groupstandings;
    // 0, or ERR_INIT_ALLOC when memory runs out.
    int InitGroups();
    // Forgets the list (the groups belong to their class pools).
    void FreeGroups();
    // Script action 112: SetNewState(state) of every group of waypoint `wp`, when
    // that is a group waypoint of the mission; anything else does nothing.
    void SetGroupsState(int wp, int state);

    // The script actions on NPCs and the spawning of waiting NPCs (Level_ScriptNPC.cpp).
    enum { SPAWN_REFUSED = -1 };
    // The first human NPC in list order whose initial waypoint is `wp`; null for
    // none and for a negative `wp`.
    CActorHuman* GetActorNPCByInitialWaypontID(int wp);
    // Brings `npc` in at waypoint iwID (its child icID) with set-up type and
    // appearance: 0, SPAWN_REFUSED (nothing changed) for a type that spawns no NPC
    // or a waypoint outside the table, or the set-up's negative code (the NPC is
    // left inactive).
    int SpawnNPC(CActorHuman* npc, int type, int appearance, int iwID, int icID, int fade);
    // True when the action is one on NPCs; `result` receives a failed spawn's code,
    // which ends the script.
    bool RunNPCAction(SCRIPT_ACTION& action, int& result);

    // The mission frame: waypoint triggers (Level_Triggers.cpp), the script
    // interpreter (Level_Script.cpp), the per-frame update (Level_Update.cpp) and
    // the mission start (Level_Init.cpp).
    enum { HERO_HEIGHT = 180, HERO_CROUCH_HEIGHT = 112, ZONE_HYSTERESIS = 50, MAX_SCANNED_WAYPOINTS = 4096 };
    // Results of RunScript besides SpawnNPC's negative codes.
    enum { SCRIPT_NONE = -1, SCRIPT_DONE = 0, SCRIPT_SUSPENDED = 1 };
    // The hero of list 0, or null while none is placed.
    CActorHero* HeroActor();
    // The frame's drawing after the update (Level_Render.cpp): the world near the
    // hero, the actors, the depth-sorted transparent meshes and the death veil.
    void render();
    // Parts of the frame's drawing, in its order: the placed instances, the
    // props (the fairy-dust objects are handed back to be drawn later: their
    // count), the characters (NPCs near the hero sorted by animation, then the
    // hero), a list's actors, the preset emitters with their advance, the fog.
    void RenderInstances(bool cutscene, int heroX);
    int RenderProps(CActor** fairies, int maxFairies);
    void RenderCharacters(bool cutscene, int heroX);
    void RenderActorList(int type, bool onlyActive, bool onlyInitialWPEnabled);
    void RenderPresetEmitters();
    void SetUpFog();
    void QuickSortAlphaMesshes(int l, int r);
    void FlushAlphaMeshesList();
    void DrawCityName();
    // The 2D overlays need no projection of their own (the 2D batch sets it), and the
    // pop-in of the interaction prompt has no picture: both draw nothing.
    void InitialiseOrthoMode() {}
    void Fill2DTexture(TTexture**, int, int, int, int, int, int, int, int, int, int, int, int) {}
    bool IsInsideWaypointArea(int x, int y, WAYPOINT& wp, int margin, int height);
    int CheckTrigger(int nWP);
    int UpdateTrigger(int firstWP, int startAction);
    int FindUsedMsgFaces();
    int RunScript(int script, int waypoint, int startAction);
    // The end of a cutscene goes on with the script it suspended (see m_lastScript).
    void ResumeSuspendedScript();
    // Whether the script is the waypoint's own; whether it asks for a cutscene
    // from the given action on.
    bool IsWaypointScript(int waypoint, int script) const;
    bool AsksForCutscene(int script, int startAction);
    // The hero's actions of a script (the action's parameter may be written back).
    void RunHeroAction(CActorHero& hero, SCRIPT_ACTION& action);
    // Clears the waypoint's disabled bit; a timed one reloads its countdown from
    // property 0 (script time to frames). Out of range: nothing.
    void EnableWaypoint(int wp);
    int m_AutoCrouchWP = -1, m_AutoWalkWP = -1;
    int m_det_alm_timer = 0, m_det_alm_timer_initial = 0;
    u8 m_det_alm_cool_down = 0;
    int m_cutscene_sceneId = -1, m_cutscene_mode = 0;
    // The in-engine cutscene player (CCutsceneManager.h).
    CCutsceneManager m_cutsceneMgr;

    // One frame of the running mission (Level_Update.cpp): always 0.
    int update();
    void Level_UpdateCutscene();
    void UpdateGameCamera();
    void PlayAmbianceSounds();
    // Slow motion: the world time step moves halfway towards its target each
    // frame; GetTimeStep is the fraction of a normal frame in 16.16.
    int GetSlowMotionTarget();
    void UpdateSlowMotion();
    int GetTimeStep();
    // Countdown timers: the slot, or -1 when the action ran at once.
    int AddTimer(s16 timer, s16 type, void* p0, void* p1, void* p2, void* p3, void* p4);
    void UpdateTimers();
    void ExecuteTimer(s16 type, void* p0, void* p1, void* p2, void* p3, void* p4);
    int CheckTimers(CActor* actor);
    void AddRotatingInstance(RotatingInstance* ri);
    void ClearRotatingInstances();
    void UpdateRotatingInstances();
    void StartUpScreenTimer(int maxTime);
    // A bomb or smoke bomb goes off (Level_UpdateBomb.cpp): the effect object
    // placed at it, or null when the pools hold none.
    CActor* ExplodeBomb(LevelObject* bomb);
    // The movie file name a script string gives: only letters, digits and '_'.
    bool MovieNameFromString(int stringId, char* out, int outSize);
    static bool IsMovieName(const char* name);
    u8 m_bRepositionCamera = 0;

    // What the level asks of the game's state stack when the hero's death
    // restarts the mission or a mission ends. The level-loading states implement
    // it; without one the level only records the switch.
    class ILevelStates {
    public:
        virtual ~ILevelStates() {}
        // StartLevelLoad_RestoreFromCheckpoint(1), then GS_LoadLevel(true, 0, true, false).
        virtual void RestartFromCheckpoint() = 0;
        // GS_EndGame after the last level.
        virtual void EndGame() = 0;
        // CombatTutorial(1, -17) for a newly unlocked combat movie (the mission is cleared).
        virtual void CombatTutorial() = 0;
        // StartLevelLoad(level, mission): GS_LoadLevel(true, -16, false, true) or GS_WorldMap.
        virtual void LoadNextLevel(int level, int mission) = 0;
        // GS_VideoCutscene of "/Res/" + name + ".mv" (the mission is cleared).
        virtual void PlayVideoCutscene(const char* name, int introMusic, int loopMusic) = 0;
    };
    ILevelStates* m_pStates = nullptr;

    // The mission start (Level_Init.cpp): one step 0..4 per frame; 0 when done,
    // step 3 the texture refresh's result (1001 once every texture is in), else
    // a negative code.
    enum {
        ERR_INIT_HERO = -1, ERR_INIT_CAMERA = -1, ERR_INIT_ALLOC = -1, ERR_INIT_VERTICES = -2,
        ERR_INIT_SUPPLY_BOX = -6, ERR_INIT_LEVEL_OBJECT = -7, ERR_INIT_STATIC_OBJECT = -8, ERR_INIT_HERO_LIST = -9,
        ERR_INIT_TAR = -20, ERR_INIT_NO_WAYPOINTS = -21, ERR_INIT_NO_HERO = -22,
        ERR_INIT_STEP = -23, ERR_INIT_POTIONS = -111, ERR_INIT_FOOTPRINTS = -111
    };
    int InitMission(int step);
    int initSceneActors0();
    int initSceneActorsNPC();
    int initSceneActors5();
    void InitTexturesToLoad();
    // The level entities' view of the mission (Level_UpdateEntities.h): made and
    // registered by InitMission, dropped by the clear.
    MissionEntityLevel* m_pEntitySeam = nullptr;
    void RegisterEntitySeams(bool on);

    // Checkpoint save and load (Level_Save.cpp), in pack 0 of the game's storage.
    enum : u32 { CHECKPOINT_MAGIC = 0x11223344, TRAILER_0 = 0x11111111, TRAILER_2 = 0x22222222 };
    enum { MAX_BOX_SWITCHES = 200, MAX_SAVED_WAYPOINTS = 4096, SAVED_BANNER_FRAMES = 50 };
    // Results of LoadGame besides 1 (restored or header only) and 0 (no checkpoint).
    enum { LOAD_REJECTED = -1 };
    // Refused (nothing written) during a cutscene unless `IgnoreCutscenes`, or
    // without a living hero: 1 as when saved. A checkpoint too large for the block
    // is logged, leaves no continue point and returns 0.
    BOOL SaveGame(BOOL MinimalSave, BOOL IgnoreCutscenes);
    // The header and, for a full save, the mission's state: 1.
    BOOL SaveGame(StoragePack* p, BOOL MinimalSave, BOOL CanContinue);
    BOOL SaveGameWithSnap(WAYPOINT* wp);
    BOOL ClearContinueInfo();
    BOOL ClearGame();
    // Into the freshly initialised mission: 1, 0 without a checkpoint of ours, or
    // LOAD_REJECTED for a checkpoint that does not fit this mission (a count, index
    // or actor out of range, or a cut pack); the continue point is then cleared and
    // the mission is to start again from its start scripts.
    int LoadGame();
    // Fields 6 on of a full checkpoint, and the trailer after them.
    void WriteCheckpoint(StoragePack* p);
    static void WriteTrailer(StoragePack* p);
    // Reads fields 6 on into the mission: null when taken, else what refused it.
    const char* ReadCheckpoint(StoragePack* p);
    BOOL SaveCamera(StoragePack* pack);
    // false when the follow actor does not name an actor of this mission.
    bool LoadCamera(StoragePack* pack);
    // Whether this checkpoint's last save was refused as too large.
    bool m_bCheckpointOverflowed = false;
    G3DXVECTOR3 m_rw_adjustement_point[MAX_BOX_SWITCHES] = {};
    u8 m_rw_adjustement_state[MAX_BOX_SWITCHES] = {};

    // World, scene, sound and camera script actions (Level_ScriptWorld.cpp): true
    // when the action's type is one of them.
    bool RunWorldAction(SCRIPT_ACTION& action);
    // Switches the collision box at a point (cm) and remembers it for the
    // checkpoint: false when the point is new and 200 are remembered already.
    bool ToggleCollisionBox(int x, int y, int z, bool on);

private:
    // LoadMission's steps (Level_MISSION.cpp).
    int LoadManagersAndParticles(int mission);
    int LoadParticles();
    int ReadParticles();
    int LoadLevelSounds();
    int LoadEffectObjects();
    int LoadMissionBlock(int mission);
    int LoadPlacedInstances(LZMAFile* stream);
    int ReadPlacedInstances(LZMAFile* stream);
    int LoadInstanceObjects();
    // Loads a placed instance's meshes and builds their index lists now, so that
    // no frame builds them later.
    int LoadInstanceMeshes(int index);
    void ApplyFog(int mission);
    void ResetCameraTuning();
    void FreeLevelSounds();
    void FreeInstances();
    void FreeEffectObjects();
    void FreeParticleManagers();
    void FreeActors();
    // The closest-actor scan shared by the three searches.
    CActor* ScanClosest(int type, CActor* ref, CActor* prev, int px, int py, int actorType, int minSqr,
                        int max_man_dist, int max_sqr_dist, int* pnSqrDist);
    void RegisterSceneLevel(bool on);
    // Parts of the frame (Level_Update.cpp).
    const s32* MissionAudio();
    void DebugEndOfMission();
    void UpdateAlarmTimeout();
    void UpdateMusic();
    void SwitchLevel();
    void ShakeCamera(int amplitude);
    void UpdateLevelObjects(CActorHero* hero);
    void UpdateSharedEffects();
    void UpdateActorList(int type, bool onlyActive, bool onlyInitialWPEnabled);
    // Parts of the mission start (Level_Init.cpp). Scans look at the first 4096
    // waypoints only.
    int ScannedWaypoints();
    void CollectKillZones();
    int StartMission();
    void RunStartScripts();
    int InitLevelObjects(int nObjects);
    int InitTars(int nTars);
};

// Health points of one life slot for the profile's difficulty: 60, 40 or 20.
int GetLifeSlotHP();
