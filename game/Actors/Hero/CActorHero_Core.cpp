// The hero's life cycle, states, animation overrides, health through the
// profile, sword visibility, the dagger throw and the queries other parts ask.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CRope.h"
#include "CPlayerProfile.h"
#include "CTrailMesh.h"
#include "Game.h"
#include "KeyPadWrapper/KeyZone.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Sound/SoundManager.h"

// The number of hero states, as an exported constant.
const int g_nZabrinStates = ZabrinState::NUM_STATES;
// The tutorial prompt of aiming the crossbow.
static const int TUTORIAL_CROSSBOW_AIM = 64;

// Movement tuning; each k_ constant holds the same value as its plain twin.
const int _WALK_MAX_SPEED = 8388, k_WALK_MAX_SPEED = 8388;
const int _RUN_MIN_SPEED = 4194, k_RUN_MIN_SPEED = 4194;
const int _RUN_MAX_SPEED = 16777, k_RUN_MAX_SPEED = 16777;
const int _RUN_ACC = 2097, k_RUN_ACC = 2097;
const int WALL_RUN_SPEED = 16777, k_WALL_RUN_SPEED = 16777;
const int WALL_RUN_MAX_HEIGHT = 142868, k_WALL_RUN_MAX_HEIGHT = 142868;
const int JUMP_IMPULSE_LONG_H = 8388, k_JUMP_IMPULSE_LONG_H = 8388;
const int JUMP_IMPULSE_LONG_V = 23068, k_JUMP_IMPULSE_LONG_V = 23068;
const int JUMP_IMPULSE_SHORT_H = 6291, k_JUMP_IMPULSE_SHORT_H = 6291;
const int JUMP_IMPULSE_SHORT_V = 18874, k_JUMP_IMPULSE_SHORT_V = 18874;

namespace {
// The sword trail ribbon: segments, width, texture, timings and texture spans.
enum { TRAIL_SEGMENTS = 10, TRAIL_WIDTH = 10, TRAIL_TEXTURE = 45, TRAIL_T1 = 2, TRAIL_T2 = 1, TRAIL_U1 = 31,
       TRAIL_U2 = 511 };
// The world time step of a normal frame.
enum { NORMAL_FRAME_INCREMENT = 787 };
// Dust of a jump or a landing.
enum { PARTICLES_DUST = 6 };
// A point straight ahead for the dagger (cm); only its direction matters.
enum { DAGGER_AIM = 6291, TRAIL_PLAIN = 0 };
// Render flag of the trail: only bit 25.
enum : u32 { TRAIL_RENDER_FLAGS = 1u << 25 };
} // namespace

// One observer for the whole class, called after every hero sound has been sent to the level.
CActorHero::SoundObserver CActorHero::s_soundObserver = nullptr;
void* CActorHero::s_soundObserverArg = nullptr;

// A null observer stops the notifications.
void CActorHero::SetSoundObserver(SoundObserver observer, void* arg)
{
    s_soundObserver = observer;
    s_soundObserverArg = arg;
}

// Only sets plain values; allocation waits for Init. m_speedFactor 256 is the neutral animation
// speed used by SetNextFrame, and m_nextState -1 means no switch is pending.
CActorHero::CActorHero()
    : m_prevState(ZabrinState::IDLE), m_state(ZabrinState::IDLE), m_nextState(-1), m_speedFactor(256),
      m_bIsAnimEnded(0), m_bAnimOffsetsUsedAsSpeed(0), m_dir(1024), m_desired_dir(1024), m_combatdir(0),
      m_nSafeDir(0), m_fJumpImpulse(0), m_nJumpCount(0), m_nJumpTimer(0), m_ground_z(0), m_pRigidPlatform(nullptr),
      m_pTempEdgeGrabed(nullptr), m_grab_direction(0), m_wall_run_max_z(0), m_fall_initial_z(0),
      m_movement_flags(0), m_on_ground(0), m_grab_activated(0), m_right_trigger_pressed(0), m_attackType(1),
      m_collision(0), m_collision_dir(-1), m_collision_face_id(-1), m_nrFramesRunning(0), m_nrFramesWalking(0),
      m_SurpriseTimer(0), m_LastClosestActor(nullptr), m_LastClosestActorDist(0), m_LastClosestActorTimer(0),
      m_PushFailedDir(0), m_AttackTimer(0), m_BlockTimer(0), m_attackCounter(0), b_moving(0), m_pRope(nullptr),
      m_rope_balance(0), m_ropeTimerNext(-1), m_pGrapplingHook(nullptr), m_nGrapplingHookState(0),
      m_nTriggerHookState(0), m_targetActor(nullptr), m_victim(nullptr), m_throwingDagger(0), m_throwDaggerFrame(0),
      m_jumpSkill(2), m_disableWallrun(0), m_swordComboSkill(-1), m_weaponNumUses{0, 0, 0, 0, 0},
      m_swordTrail(nullptr), m_nextHitAnim(-1), m_wasTouchedByPendulum(0), m_pushCrateAddDistance(0),
      m_bPlatformMoved(0), m_pActorInPerimeter(nullptr), m_sheatUnsheatSword(0), m_sheatSwordTimer(0),
      m_bJumpKeyDisabled(0), m_touchedByKillerPlatformDir(-1), m_torchPickupFrame(0), m_tarpitAttached(nullptr),
      dir_offset(0), m_NextGP(nullptr), m_TempGPHuman(nullptr), m_nFramesToNotUpdate(0), m_bWasDirectionChanged(0),
      m_nCurrentStepToUpdateCamera(-1), m_nFramesToWaitInHanging(0), m_interactionableActors{},
      m_canUseGraplingHook(0), m_framesNotOnGround(0), m_tarpitRunTimer(0), m_nAmbientR(0), m_nAmbientG(0),
      m_nAmbientB(0), m_wasTouchedByAreaForce(0), m_dontKickTimer(0), mInitialBeamTime(0xFFFFFFFFu),
      zabrinFall(false), zabrinFallCD(0), m_SlowDown(100.0f), m_SlowDownSTime(0), m_SlowDeltaSTime(1)
{
}

// Release frees the hook, the object slots and the trail.
CActorHero::~CActorHero()
{
    Release();
}

Level* CActorHero::GetLevel()
{
    return g_pGame ? g_pGame->pLevel : nullptr;
}

// The pointers are nulled and the count zeroed, so a second call deletes nothing.
void CActorHero::FreeActorObjects()
{
    if (m_actorObjects)
        for (int i = 0; i < m_nbActorObjects; ++i)
            delete m_actorObjects[i];
    delete[] m_actorObjects;
    delete[] m_actorObjectsPH;
    m_actorObjects = nullptr;
    m_actorObjectsPH = nullptr;
    m_nbActorObjects = 0;
}

// Returns 0, or -1 when the hook or the object slots cannot be set up. The slot arrays are rebuilt
// on each call.
int CActorHero::Init()
{
    m_nAmbientR = m_nAmbientG = m_nAmbientB = 255;

    // z = 65536 is one unit in 16.16, and the matching position of 100 cm is what ToCm gives for
    // it.
    m_vPos = G3DXVECTOR3(0, 0, 65536);
    m_dir = m_desired_dir = 1024;
    m_vSafePos = m_vSafePosOnGrnd = m_vPos;
    m_nSafeDir = 1024;
    position = Vector3d(0, 0, 100);
    dir = 1024;
    m_bAnimOffsetsUsedAsSpeed = 0;
    m_appearence = 0;
    type = 0;
    m_nJumpCount = m_nJumpTimer = 0;

    // GetMaxHealthPoints prefers the profile's value, so the hero starts at the profile's maximum
    // when one exists.
    SetHealthPoints(GetMaxHealthPoints());
    if (g_pGame) {
        g_pGame->m_nLifeBarGlowRed = 0;
        g_pGame->m_nLifeBarGlowGreen = 0;
    }

    // The hero's own grappling rope.
    if (!m_pGrapplingHook)
        m_pGrapplingHook = new CRope();
    // Fails before the slots are touched, so a failed Init leaves the old slots in place.
    if (!m_pGrapplingHook || m_pGrapplingHook->InitGrapplingHook() < 0)
        return -1;

    // Old slots go first, so calling Init again reuses nothing from before.
    FreeActorObjects();
    m_actorObjects = new CActor*[HERO_OBJECT_SLOTS];
    m_actorObjectsPH = new int[HERO_OBJECT_SLOTS];
    if (!m_actorObjects || !m_actorObjectsPH) {
        FreeActorObjects();
        return -1;
    }
    m_nbActorObjects = HERO_OBJECT_SLOTS;
    for (int i = 0; i < HERO_OBJECT_SLOTS; ++i) {
        m_actorObjects[i] = nullptr;
        // -1 marks an empty placeholder; HasSwordOut tests for it.
        m_actorObjectsPH[i] = -1;
    }

    // The trail object is made once and kept; CreateTrail is called on every Init.
    if (!m_swordTrail)
        m_swordTrail = new CTrailMesh(0);
    if (m_swordTrail)
        m_swordTrail->CreateTrail(TRAIL_SEGMENTS, TRAIL_WIDTH, TRAIL_TEXTURE, TRAIL_T1, TRAIL_T2, TRAIL_U1, TRAIL_U2);

    m_attackType = 1;
    m_nextHitAnim = -1;
    m_attackCounter = 0;
    InitWeaponUses();
    dir_offset = 0;
    return 0;
}

void CActorHero::Release()
{
    // m_pRope may point at the hook; it is cleared so it does not keep the freed rope.
    if (m_pRope == m_pGrapplingHook)
        m_pRope = nullptr;
    delete m_pGrapplingHook;
    m_pGrapplingHook = nullptr;
    FreeActorObjects();
    delete m_swordTrail;
    m_swordTrail = nullptr;
}

bool CActorHero::IsCombatState(int state)
{
    // The range check counts the states between the two markers, both ends included.
    if (state >= ZabrinState::COMBAT_STATES_START && state <= ZabrinState::COMBAT_STATES_END)
        return true;
    return m_isSwordOut &&
           (state == ZabrinState::IDLE || state == ZabrinState::WALK || state == ZabrinState::RUN);
}

bool CActorHero::IsCombatSwordState()
{
    return m_isSwordOut && IsCombatState(m_state);
}

bool CActorHero::IsDying()
{
    return m_state == ZabrinState::DYING || m_state == ZabrinState::DEAD || m_state == ZabrinState::FAILURE;
}

int CActorHero::GetWeaponNumUses(int weapon)
{
    // Any index outside 0..NUM_WEAPONS-1 reads as no uses left.
    return weapon >= 0 && weapon < NUM_WEAPONS ? m_weaponNumUses[weapon] : 0;
}

// ---- sounds ----

void CActorHero::PlayHeroSound(int soundId)
{
    Level* level = GetLevel();
    if (level && level->pSoundManager)
        level->pSoundManager->playSound(soundId, 0);
    // The observer is told even when no level or sound manager played the sound.
    if (s_soundObserver)
        s_soundObserver(soundId, s_soundObserverArg);
}

void CActorHero::PlayHeroSound1D(int soundId)
{
    Level* level = GetLevel();
    if (level && level->pSoundManager)
        level->pSoundManager->playSound1D(soundId, 0);
    if (s_soundObserver)
        s_soundObserver(soundId, s_soundObserverArg);
}

bool CActorHero::IsHeroSoundPlaying(int soundId)
{
    Level* level = GetLevel();
    return level && level->pSoundManager && level->pSoundManager->isPlaying(soundId);
}

Vector3d CActorHero::ToCm(const G3DXVECTOR3& v)
{
    // 16.16 units to cm through a 64-bit product to keep it from overflowing: 65536 gives 100,
    // 32768 gives 50.
    return Vector3d((int)(((long long)v.x * 100) >> 16), (int)(((long long)v.y * 100) >> 16),
                    (int)(((long long)v.z * 100) >> 16));
}

// ---- state ----

void CActorHero::SetState(ZabrinState::_enum state)
{
    // The old state is kept before the new one is stored; the entry effects below follow.
    m_prevState = m_state;
    m_state = state;
    Level* level = GetLevel();

    // Landing or a knock-down with the sword out starts the sheath countdown.
    if ((state == ZabrinState::LAND || state == ZabrinState::COMBAT_HIT_TO_GROUND) && HasSwordOut())
        g_SheatedWeaponTimer = SHEATHE_FRAMES;
    if (state == ZabrinState::ROPE_IDLE)
        m_ropeTimerNext = -1;
    if (state == ZabrinState::CROSSBOW_IDLE) {
        if (level)
            level->StartTutorial(TUTORIAL_CROSSBOW_AIM);
        SetCrossbowTarget(true, false, false);
    }

    if (state == ZabrinState::JUMP)
        PlayHeroSound(SND_JUMP);
    // The landing sound follows the current animation, so a hard land needs AL_LAND_HARD set
    // before this call.
    if (state == ZabrinState::LAND) {
        if (GetCurrentAnim() == ZabrinAnim::AL_LAND_HARD) {
            PlayHeroSound(SND_HARD_LAND);
            PlayHeroSound(SND_HARD_LAND_CRY);
        } else {
            PlayHeroSound(SND_LAND);
        }
    }
    if ((state == ZabrinState::JUMP || state == ZabrinState::LAND) && level) {
        const Vector3d cm = ToCm(m_vPos);
        // Dust is placed at the hero's position converted to cm.
        level->setParticles(PARTICLES_DUST, cm.x, cm.y, cm.z, -1, 0, 0);
    }
}

void CActorHero::SetIdleState()
{
    if (HasSwordOut()) {
        SwordShow();
        ActivateWeapon(WEAPON_SWORD, true, WEAPON_NONE);
        SetState(ZabrinState::COMBAT_IDLE);
    } else {
        SetState(ZabrinState::IDLE);
    }
}

void CActorHero::SetIdleAnim(int anim)
{
    // On a slope (face normal z at most SLOPE_NZ) the requested idle is ignored: facing uphill the
    // hero stands, facing downhill he slides, with the slide sound started only if it is not
    // already playing.
    if (m_on_ground && m_ground_point.result == 1 && m_ground_point.pFace && m_ground_point.pFace->nz <= SLOPE_NZ) {
        const int k = ((m_desired_dir + 256) >> 9) & 7;
        if (TestIfClimbingSlope(angle8_dx[k], angle8_dy[k])) {
            SetAnim(ZabrinAnim::SLOPE_IDLE, ANIM_MODE);
        } else {
            if (!IsHeroSoundPlaying(SND_SLOPE_SLIDE))
                PlayHeroSound1D(SND_SLOPE_SLIDE);
            SetAnim(ZabrinAnim::SLOPE_DOWN_SLIDE, ANIM_MODE);
        }
        return;
    }
    if (IsMovementFlagOn(MOVE_MONK_BLEND) &&
        (anim == ZabrinAnim::IDLE_WAIT || anim == 4 || anim == ZabrinAnim::TIRED_IDLE))
        anim = ZabrinAnim::PRAY_IDLE;
    // Below TIRED_PERCENT of the maximum health, in integer percent, the plain idle becomes the
    // tired one.
    if (anim == ZabrinAnim::IDLE_WAIT && GetHealthPoints() < GetMaxHealthPoints() * TIRED_PERCENT / 100)
        anim = ZabrinAnim::TIRED_IDLE;
    SetAnim(anim, ANIM_MODE);
}

// ---- animation ----

void CActorHero::SetAnim(int anim, int mode)
{
    // With the sword out, plain idle, walk and run requests become their sword versions, so
    // callers may ask for plain animations.
    if (HasSwordOut()) {
        if (anim == ZabrinAnim::IDLE_WAIT || anim == ZabrinAnim::TIRED_IDLE)
            anim = ZabrinAnim::SW_IDLE;
        else if (anim == ZabrinAnim::WALK)
            anim = ZabrinAnim::AL_SWORD_STEP;
        else if (anim == ZabrinAnim::RUN)
            anim = ZabrinAnim::SWORD_RUN;
    }
    const int current = CActor::GetCurrentAnim();
    // Re-setting the current animation keeps m_bIsAnimEnded; only a real change clears it.
    // JUMP_KILL_TO_STAND_KILL_2 also freezes frame advance.
    if (anim != current) {
        m_bIsAnimEnded = 0;
        if (anim == ZabrinAnim::JUMP_KILL_TO_STAND_KILL_2)
            m_bNoFrameAdvance = 1;
    }
    CActor::SetAnim(anim, mode);
}

void CActorHero::SetAnimSameFrame(int anim, int mode)
{
    // The frame is carried over only when the new animation is long enough to hold it.
    const int frame = m_pAnimation ? m_pAnimation->GetCurrentFrame() : 0;
    SetAnim(anim, mode);
    if (m_pAnimation && frame < m_pAnimation->GetFramesCount())
        m_pAnimation->SetFrame(frame);
}

int CActorHero::SetNextFrame(int stop, int makeStatic)
{
    if (m_bNoFrameAdvance)
        return 0;
    // A world step other than NORMAL_FRAME_INCREMENT scales the animation and takes priority over
    // m_speedFactor: 1574 gives 1574 * 256 / 787 = 512, double speed.
    if (g_frameIncrement != NORMAL_FRAME_INCREMENT)
        CAniMgr::SetFrameIncrement(g_frameIncrement * 256 / NORMAL_FRAME_INCREMENT);
    else if (m_speedFactor != 256)
        CAniMgr::SetFrameIncrement(m_speedFactor);
    const int ended = CActor::SetNextFrame(stop, makeStatic);
    // Reset to 256 so the scaling does not reach other actors' animations.
    CAniMgr::SetFrameIncrement(256);
    return ended;
}

// ---- drawing ----

int CActorHero::Render(CLib3D* lib)
{
    Level* level = GetLevel();
    int r = 0, g = 0, b = 0;
    // The level's ambient colour is swapped for the hero's own while he draws, then put back.
    if (level) {
        r = level->m_ambient_r;
        g = level->m_ambient_g;
        b = level->m_ambient_b;
        level->m_ambient_r = m_nAmbientR;
        level->m_ambient_g = m_nAmbientG;
        level->m_ambient_b = m_nAmbientB;
    }
    CActorDummy::Render(lib);
    if (level) {
        level->m_ambient_r = r;
        level->m_ambient_g = g;
        level->m_ambient_b = b;
    }
    // The hook's rope, while it flies out, holds or pulls.
    if (!IsDying() && m_pGrapplingHook && (m_nGrapplingHookState != 0 || m_nTriggerHookState != 0))
        m_pGrapplingHook->Render(lib);
    return 0;
}

void CActorHero::RenderWeaponTrail(CLib3D* lib)
{
    if (!IsDying() && m_swordTrail)
        m_swordTrail->render(lib, TRAIL_RENDER_FLAGS, 1);
}

// ---- health through the profile ----

int CActorHero::GetMaxHealthPoints()
{
    // The profile's maximum takes priority over the actor's own field.
    return g_pGame && g_pGame->m_pPlayerProfile ? g_pGame->m_pPlayerProfile->GetMaxHP() : m_nMaxHealthPoints;
}

// Both the actor and the profile receive the new maximum.
void CActorHero::SetMaxHealthPoints(int max_hp)
{
    CActorDummy::SetMaxHealthPoints(max_hp);
    if (g_pGame && g_pGame->m_pPlayerProfile)
        g_pGame->m_pPlayerProfile->SetMaxHP(max_hp);
}

// The HUD's health bar jumps to the new value.
void CActorHero::SetHealthPoints(int hp)
{
    CActorDummy::SetHealthPoints(hp);
    if (g_pGame)
        g_pGame->Minimap_ResetCurrentHP();
}

void CActorHero::AddHealthPoints(int hp)
{
    CActorDummy::AddHealthPoints(hp);
    if (g_pGame)
        g_pGame->Minimap_ResetCurrentHP();
}

// ---- sword visibility ----

int CActorHero::HasSwordOut()
{
    if (!m_actorObjectsPH)
        return 0;
    // The drawn-sword slot sits at SLOT_SWORD plus the upgrade level, e.g. SLOT_SWORD + 2 at
    // upgrade 2.
    const int slot = SLOT_SWORD + (g_pGame && g_pGame->m_pPlayerProfile ? g_pGame->m_pPlayerProfile->m_nSwordUpgrade : 0);
    return slot < m_nbActorObjects && m_actorObjectsPH[slot] != -1;
}

void CActorHero::SwordShow()
{
    if (!m_actorObjectsPH)
        return;
    const int level = g_pGame && g_pGame->m_pPlayerProfile ? g_pGame->m_pPlayerProfile->m_nSwordUpgrade : 0;
    // Only the slot of the current upgrade holds SWORD_PLACEHOLDER; every other sword slot is
    // emptied.
    for (int i = 0; i < SWORD_SLOT_COUNT; ++i) {
        const int slot = SLOT_SWORD + i;
        if (slot < m_nbActorObjects)
            m_actorObjectsPH[slot] = i == level ? SWORD_PLACEHOLDER : -1;
    }
}

void CActorHero::SwordHide()
{
    if (!m_actorObjectsPH)
        return;
    for (int i = 0; i < SWORD_SLOT_COUNT; ++i)
        if (SLOT_SWORD + i < m_nbActorObjects)
            m_actorObjectsPH[SLOT_SWORD + i] = -1;
}

// ---- weapons ----

void CActorHero::ThrowDagger()
{
    // A point DAGGER_AIM ahead on -y, turned by the heading and added to the position, gives the
    // throw its direction.
    Vector3d target(0, -DAGGER_AIM, 0);
    target.RotateZ(m_dir);
    target += position;
    const int placeholder = GetCurrentAnim() == ZabrinAnim::IDLE_TRDAGGER2_IDLE ? 1 : 2;
    // Only a dagger that left the pool is spent.
    CActor* dagger = ThrowObjectAt(target, KIND_DAGGER, placeholder);
    Level* level = GetLevel();
    if (dagger && level)
        level->AddTrailTo(dagger, m_dir, TRAIL_PLAIN);
    // The last dagger deselects the weapon and leaves the sword as the one to return to.
    if (dagger && --m_weaponNumUses[WEAPON_DAGGERS] == 0) {
        m_lastSelectedWeapon = WEAPON_SWORD;
        m_selectedWeapon = WEAPON_NONE;
    }
    // Cleared and the alarm raised whether or not a dagger actually left.
    m_throwingDagger = 0;
    if (level && level->m_pAlarmManager)
        level->m_pAlarmManager->AddIncident(EAlarmIncidentTypes::IT_MAJOR, position.x, position.y, position.z);
}
