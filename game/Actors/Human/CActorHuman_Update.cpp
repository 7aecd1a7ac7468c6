// CActorHuman::Update, one frame of an NPC: the preamble (visibility, ground,
// death, behaviour switch, icons, balance), one step of the state, the area
// bound and the stance report; and the helpers the state steps share.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman_StateSteps.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Actors/Human/HumanCombat.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

using HumanUnits::CmFromFx;
using HumanUnits::FxFromCm;

// Stays null until the sword-combat code registers itself; Update drives the combat step only
// while it is set.
IHumanCombat* g_pHumanCombat = nullptr;

namespace {
typedef HumanState S;

// Probe height above the feet (16.16, 1.8 m); first face code of a beam box.
enum { GROUND_PROBE = 117964, FACE_BEAM = 4 };
// Largest drop (taken as centimetres) a walking NPC is simply set down over.
enum { SET_DOWN_DROP = 31457 };
// These are the sleeping sound that Update stops, the length given to the sleepy icon and the
// death animation Update starts when health runs out.
enum { SND_SLEEPING = 126, SLEEPY_ICON_FRAMES = 30, A_DYING_ON_GROUND = 227 };
// Outside the PUSHED state, balance rises by 100 each frame and is capped at 1000. For example,
// 950 becomes 1000 rather than 1050, and an NPC at 0 is back at full after ten frames.
enum { BALANCE_GAIN = 100, BALANCE_MAX = 1000 };

// Both values are file-wide, so a single observer hears the sounds of every NPC. Sound and Sound1D
// call it before they ask the sound manager to play anything.
CActorHuman::SoundObserver s_soundObserver = nullptr;
void* s_soundObserverArg = nullptr;

// States whose own steps end in the death sequence, or that someone else ends:
// airborne (the landing hurts), sword combat, the heavy enemies' hurt and duel
// states, and the hero's leap kill.
bool EndsInDeathByItself(int s)
{
    // Update uses this to decide whether an NPC whose health is gone should be sent into the death
    // sequence at once or left to its state step.
    return s == S::JUMP || s == S::FALL || s == S::COMBAT_TRIP_BACK || CActorHuman::IsCombatState(s) ||
           s == S::AXEGUY_HURT || (s >= S::CHARGERGUY_IDLE && s <= S::CHARGERGUY_GO_AWAY) ||
           (s >= S::SWORDGUY_ATTACK1 && s <= S::SWORDGUY_QTE2_SUCCESS) || s == S::WAIT_QUORVANATE;
}
} // namespace

// The new pair replaces any earlier one. A null observer stops the notifications.
void CActorHuman::SetSoundObserver(SoundObserver observer, void* arg)
{
    s_soundObserver = observer;
    s_soundObserverArg = arg;
}

// ---- shared helpers ----

int HumanStateSteps::Frame(const H& h)
{
    // Returns 0 when the NPC has no animation.
    return h.m_pAnimation ? h.m_pAnimation->GetCurrentFrame() : 0;
}

// Converts the NPC's centimetre position to 16.16 and probes from 1.8 m above the feet. At z = 250
// cm the probe starts at 163840 + 117964 = 281804. The result is the ground height in 16.16.
// Without a level it returns the NPC's own height, so Update sees no drop. The beam test reads the
// level's m_tmp_collision_point as it stands after GetGroundZ.
int HumanStateSteps::ProbeGround(H& h, bool& onBeam)
{
    Level* level = TheLevel();
    onBeam = false;
    if (!level)
        return FxFromCm(h.position.z);
    const int g = level->GetGroundZ(FxFromCm(h.position.x), FxFromCm(h.position.y),
                                    FxFromCm(h.position.z) + GROUND_PROBE);
    const CollisionPoint& hit = level->m_tmp_collision_point;
    onBeam = hit.result == 2 && hit.pRigidAABOX && hit.pRigidAABOX->mat_id_face[0] == FACE_BEAM;
    return g;
}

// Without a hero the NPC keeps its heading.
void HumanStateSteps::FaceHero(H& h)
{
    if (CActorHero* hero = TheHero())
        h.RotateTowards(hero->position.x, hero->position.y);
}

void HumanStateSteps::StateFinished(H& h)
{
    if (h.m_CurrentBehaviour)
        h.m_CurrentBehaviour->StateFinishedCallback();
}

// The NPC argument is not used. The incident is added only when there is a level with an alarm
// manager.
void HumanStateSteps::Incident(const H&, EAlarmIncidentTypes::_enum type, const Vector3d& at)
{
    Level* level = TheLevel();
    if (level && level->m_pAlarmManager)
        level->m_pAlarmManager->AddIncident(type, at.x, at.y, at.z);
}

// Acceleration is added to speed on each axis using the level's time step, or GFIXED_ONE without a
// level. Only after that does UpdateJumpPosition move the NPC, so the new speed applies in this
// same frame.
void HumanStateSteps::Airborne(H& h)
{
    Level* level = TheLevel();
    const int dt = level ? level->GetTimeStep() : GFIXED_ONE;
    h.m_vSpd.x += FXMul(h.m_vAcc.x, dt);
    h.m_vSpd.y += FXMul(h.m_vAcc.y, dt);
    h.m_vSpd.z += FXMul(h.m_vAcc.z, dt);
    h.UpdateJumpPosition();
}

// This is the horizontal distance in centimetres and ignores height. The squares are taken in 64
// bits and clamped to 32 bits before FSqrtI. For example, dx = 300 and dy = 400 pass 250000.
// Returns 0 when there is no hero.
int HumanStateSteps::HeroDistance(const H& h)
{
    CActorHero* hero = TheHero();
    if (!hero)
        return 0;
    const long long dx = hero->position.x - h.position.x, dy = hero->position.y - h.position.y;
    const long long d2 = dx * dx + dy * dy;
    return FSqrtI(d2 > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (unsigned)d2);
}

// The observer is told even when there is no level or sound manager to play the sound.
void HumanStateSteps::Sound(int id)
{
    if (s_soundObserver)
        s_soundObserver(id, s_soundObserverArg);
    Level* level = TheLevel();
    if (level && level->pSoundManager)
        level->pSoundManager->playSound(id, 0);
}

void HumanStateSteps::Sound1D(int id, int distance)
{
    if (s_soundObserver)
        s_soundObserver(id, s_soundObserverArg);
    Level* level = TheLevel();
    if (level && level->pSoundManager)
        level->pSoundManager->playSound1D(id, distance);
}

// A negative placeholder only hides the object; otherwise it is shown again at that placeholder.
void HumanStateSteps::MoveObject(H& h, int obj, int placeholder)
{
    h.ObjectHide(obj);
    if (placeholder >= 0)
        h.ObjectShow(obj, placeholder);
}

// Turns an archer into a sword-fighting guard. It marks the NPC as an ex-archer, makes it a guard,
// hides its crossbow and switches it to the combat behaviour.
void HumanStateSteps::BecomeSwordGuard(H& h)
{
    h.addActorFlag(ACTOR_FLAG_EX_ARCHER);
    h.m_actorType = NPC_KIND_GUARD;
    h.ObjectHide(CActorDummy::SLOT_CROSSBOW);
    h.SetBehaviour(H::BEHAVIOUR_COMBAT);
}

// The knock-down animation is set only if the hero is not already playing it, so a repeated hit
// does not restart it.
void HumanStateSteps::KnockHeroDown(CActorHero& hero)
{
    hero.SetState(ZabrinState::COMBAT_HIT_TO_GROUND);
    const int anim = s_damage_to_ground_anims[ATTACK_1];
    if (hero.GetCurrentAnim() != anim)
        hero.SetAnim(anim, CActor::ANIM_MODE);
}

// ---- the frame ----

int CActorHuman::Update()
{
    typedef HumanStateSteps St;
    // An invisible NPC does nothing this frame unless it is dying, so a death sequence still runs
    // to its end.
    if (!m_IsVisible && !IsDying())
        return 0;

    bool onBeam = false;
    // The ground is probed before anything else, so m_IsOnBeam is current for the rest of the
    // frame and for the state step.
    const int groundFx = St::ProbeGround(*this, onBeam);
    m_IsOnBeam = onBeam ? 1 : 0;

    // Health gone in a state that never looks at it: the NPC dies now rather than
    // standing on at 0.
    if (GetHealthPoints() <= 0 && !IsDeathState(m_state) && !EndsInDeathByItself(m_state))
        ActionBeginDeathSeq(A_DYING_ON_GROUND, 0);

    Level* level = TheLevel();
    // The sleeping sound is stopped on every frame that the NPC lacks the sleepy flag.
    if (!getActorFlag(ACTOR_FLAG_SLEEPY) && level && level->pSoundManager)
        level->pSoundManager->stopSound(SND_SLEEPING, 0);

    // A living NPC whose script asks for a different behaviour switches to it and spends the whole
    // frame doing so. Icons, falling, combat and the state step all wait for the next frame.
    if (GetHealthPoints() > 0 && m_ScriptSelBehaviour != 0 &&
        (!m_CurrentBehaviour || m_CurrentBehaviour->GetBehaviourType() != m_ScriptSelBehaviour)) {
        SetBehaviour(m_ScriptSelBehaviour);
        return 0;
    }

    // The sleepy icon is shown only while the NPC idles in the normal stance, and only if no other
    // icon is up. Once either condition ends, a sleepy icon is removed.
    if (getActorFlag(ACTOR_FLAG_SLEEPY) && m_state == S::IDLE && m_stance == E_Stance::STANCE_NORMAL) {
        if (!HasIcon())
            SetIcon(ICON_SLEEPY, SLEEPY_ICON_FRAMES);
    } else if (m_iconAboveHead_type == ICON_SLEEPY) {
        ResetIcon();
    }

    // The scare counter goes down by one each frame until it reaches 0.
    if (m_IsSCared > 0)
        --m_IsSCared;

    // The ground is compared in centimetres: 65536 in 16.16 is 100 cm. At z = 150 over ground at
    // 100, a walking, running or beam-walking NPC is set down to 100 because the 50 cm drop is
    // within SET_DOWN_DROP. Any other state, or a bigger drop, starts a fall. An NPC at or below
    // the ground is left as it is.
    const int groundCm = CmFromFx(groundFx);
    if (position.z > groundCm) {
        const bool walking = m_state == S::WALK || m_state == S::RUN || m_state == S::BEAM_WALK;
        if (walking && position.z - groundCm <= SET_DOWN_DROP)
            position.z = groundCm;
        else
            ActionFall();
    }

    // Combat is driven before the state step, so the step sees this frame's combat result.
    if (g_pHumanCombat)
        g_pHumanCombat->UpdateCombat(this);
    UpdateIcon();
    // Any icon is removed from a dying NPC after the icon update, so none stays over the body.
    if (IsDying())
        ResetIcon();

    // While pushed, the NPC regains no balance and its push timer is frozen.
    if (m_state != S::PUSHED) {
        SelfEquilibrium = SelfEquilibrium + BALANCE_GAIN < BALANCE_MAX ? SelfEquilibrium + BALANCE_GAIN : BALANCE_MAX;
        if (HeroPushStartTimer > 0)
            --HeroPushStartTimer;
    }

    // Exactly one state step runs per frame. Some pairs of states share a step and differ only by
    // its flag: WAIT and SMOKE_BOMB_COUGH, and the first and second axe attacks.
    switch (m_state) {
    case S::NONE: St::None(*this); break;
    case S::IDLE: St::Idle(*this); break;
    case S::WAIT: St::Wait(*this, true); break;
    case S::SMOKE_BOMB_COUGH: St::Wait(*this, false); break;
    case S::PLAY_ANIM: St::PlayAnim(*this); break;
    case S::PLAY_ANIM_W_STACK: St::PlayAnimWithStack(*this); break;
    case S::CURIOUS: St::Curious(*this); break;
    case S::INTERROGATION: St::Interrogation(*this); break;
    case S::WALK:
    case S::RUN:
    case S::BEAM_WALK: St::Locomotion(*this); break;
    case S::LOOK_AT: St::LookAt(*this); break;
    case S::PREPARE2HIT: St::PrepareToHit(*this); break;
    case S::SUSPICIOUS: St::Suspicious(*this); break;
    case S::JUMP: St::Jump(*this); break;
    case S::FALL: St::Fall(*this); break;
    case S::LAND: St::Land(*this); break;
    case S::WALL_RUN: St::WallRun(*this); break;
    case S::HANG_IDLE: St::HangIdle(*this); break;
    case S::HANG_PULL_UP:
    case S::LADDER_PULL_UP: St::PullUp(*this); break;
    case S::LADDER_CLIMB: St::LadderClimb(*this); break;
    case S::PUSHED: St::Pushed(*this); break;
    case S::PUSHED_FALL: St::PushedFall(*this); break;
    case S::ANGRY: St::Angry(*this); break;
    case S::COMBAT_TRIP_BACK: St::CombatTripBack(*this); break;
    case S::COMBAT_TRIP_BACK_LAND: St::CombatTripBackLand(*this); break;
    case S::THROW_STONE_AT: St::ThrowStone(*this); break;
    case S::HUMAN_THROW_DAGGER: St::ThrowDagger(*this); break;
    case S::CROSSBOW_IDLE: St::CrossbowIdle(*this); break;
    case S::CROSSBOW_IDLE_TAKE_OUT: St::CrossbowTakeOut(*this); break;
    case S::CROSSBOW_IDLE_PUT_BACK: St::CrossbowPutBack(*this); break;
    case S::CROSSBOW_IDLE_SHOOT: St::CrossbowShoot(*this); break;
    case S::CROSSBOW_IDLE_SHOOT_FLY: St::CrossbowShootFly(*this); break;
    case S::AXEGUY_IDLE: St::AxeIdle(*this); break;
    case S::AXEGUY_ATTACK1: St::AxeAttack(*this, true); break;
    case S::AXEGUY_ATTACK2: St::AxeAttack(*this, false); break;
    case S::AXEGUY_ATTACK3_IDLE: St::AxeStuckIdle(*this); break;
    case S::AXEGUY_ATTACK3_COUNTER: St::AxeCounter(*this); break;
    case S::AXEGUY_HURT: St::AxeHurt(*this); break;
    case S::FALL_TO_DEATH: St::FallToDeath(*this); break;
    case S::DIE: St::Dying(*this); break;
    case S::DO_NOT_DIE_YET: St::DoNotDieYet(*this); break;
    case S::FADE_DIE:
    case S::FADE_DIE_NO_ORB:
    case S::FADE_DIE_BY_SCRIPT: St::Fade(*this); break;
    case S::SILENT_KILL_HIT: St::SilentKillHit(*this); break;
    case S::SILENT_KILL_IDLE: St::SilentKillIdle(*this); break;
    case S::SILENT_KILL_COUNTER: St::SilentKillCounter(*this); break;
    case S::WAIT_QUORVANATE: St::WaitQuorvanate(*this); break;
    case S::SHIELDGUY_ATTACK: St::ShieldAttack(*this); break;
    case S::SHIELDGUY_HIT: St::ShieldHit(*this); break;
    case S::YSEL_SNIPE_IDLE: St::SnipeIdle(*this); break;
    case S::YSEL_SNIPE_SHOOT: St::SnipeShoot(*this); break;
    case S::GRENARDIER_THROW_BOMB: St::ThrowBomb(*this); break;
    case S::GRENARDIER_GET_OUT_SWORD: St::GetOutSword(*this); break;
    default:
        // Driven by their owners: the hanging and ladder moves, the axe's third
        // blow, the charger, the sword combat, the shield guard's stance and the
        // sword master.
        break;
    }

    // The area bound is applied after the state step, so this frame's movement is pulled back
    // inside. It is skipped for inactive NPCs and those in a death state.
    if (IsActive() && !IsDeathState(m_state))
        KeepInsideBoundArea();

    // While aggressive or suspicious, the NPC reports an alarm incident at its own position on
    // every frame that reaches this point.
    if (m_stance == E_Stance::STANCE_AGGRESSIVE)
        St::Incident(*this, EAlarmIncidentTypes::IT_GUARD_AGGRESSIVE, position);
    else if (m_stance == E_Stance::STANCE_SUSPICIOUS)
        St::Incident(*this, EAlarmIncidentTypes::IT_GUARD_CURIOUS, position);
    return 0;
}
