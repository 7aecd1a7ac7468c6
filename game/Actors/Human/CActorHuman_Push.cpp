// CActorHuman: the hero's shoves, the knock-downs and the angry and trip-back reactions.
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_StateSteps.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

namespace {
typedef HumanState H;

enum { A_TRIP_BACK = 207, A_PUSHED = 46, A_PUSHED_FALL = 52, A_ANGRY_FIRST = 56, A_ANGRY_LAST = 57, A_THROWN_DOWN = 72 };
enum {
    SND_FALL_FEMALE_FIRST = 133, SND_FALL_FEMALE_LAST = 135, SND_FALL_MALE_FIRST = 130, SND_FALL_MALE_LAST = 132,
    SND_ANGRY_FIRST = 136, SND_ANGRY_LAST = 138, SND_TRIP_FIRST = 114, SND_TRIP_LAST = 117
};
enum {
    PUSH_TIMER = 5, PUSH_FALL_DIST = 200, FORCED_FALL_SHOVE = 60, EQUILIBRIUM_MIN = 100, EQUILIBRIUM_MAX = 400,
    EQUILIBRIUM_LOSS = 300, SHOVE_MAX_STEP_CM = 48, TERRAIN_PROBE_CM = 180, HOOK_SLIDE_SPEED = 512,
    TRIP_ORB_SCATTER_CM = 30
};
const u32 NO_KNOCKDOWN = ACTOR_FLAG_NO_DAMAGE | ACTOR_FLAG_NOT_PUSHABLE;
} // namespace

// Does nothing when there is no level or sound manager. Female and male NPCs draw from separate
// cue ranges, and no new cue starts while any cue of that range still plays, so repeated shoves
// within one fall never stack cries.
void CActorHuman::PlayFallSound()
{
    Level* level = TheLevel();
    if (!level || !level->pSoundManager)
        return;
    const bool female = IsFemale();
    const int lo = female ? SND_FALL_FEMALE_FIRST : SND_FALL_MALE_FIRST;
    const int hi = female ? SND_FALL_FEMALE_LAST : SND_FALL_MALE_LAST;
    if (!level->pSoundManager->isPlaying(lo, hi))
        level->pSoundManager->playSound(level->getRand(lo, hi), 0);
}

// Returns 1 or 0. Dying states, snipers, busy NPCs, the no-knockdown flags and a running fall wait
// all refuse a push. Only then does the current behaviour decide, asked with this actor's index
// within it; an NPC without a behaviour is never pushable.
int CActorHuman::CanBePushed()
{
    if (m_state >= H::FALL_TO_DEATH && m_state <= H::FADE_DIE_NO_ORB)
        return 0;
    if (m_actorType == NPC_KIND_SNIPER || IsBusy() || getActorFlag(NO_KNOCKDOWN) || FallWaitTimer != 0 ||
        !m_CurrentBehaviour)
        return 0;
    return m_CurrentBehaviour->IsActorPushable(m_CurrentBehaviour->GetActorIdx(this)) ? 1 : 0;
}

int CActorHuman::ActionPushActor(int SourceDir, int Dir, int Dist, bool ForceFall)
{
    if (!CanBePushed() || m_state == H::PUSHED_FALL)
        return 0;
    Level* level = TheLevel();
    // A zero distance only starts the push: it arms the push timer, stores the direction and turns
    // the NPC half a circle (2048 of 4096) to face its pusher. For example, Dir 3000 gives (3000 +
    // 2048) & 4095 = 952. Nothing moves.
    if (Dist == 0) {
        HeroPushStartTimer = PUSH_TIMER;
        HeroPushDir = Dir;
        dir = (Dir + 2048) & 4095;
        if (m_state != H::PUSHED) {
            PlayFallSound();
            SetState(H::PUSHED);
            SetAnim(A_PUSHED, ANIM_ONCE);
        }
        return 1;
    }
    // While a push is running, every shove keeps the first stored direction. Once the accumulated
    // distance passes PUSH_FALL_DIST, the pushed walk becomes a fall and the NPC loses all
    // balance.
    if (HeroPushStartTimer != 0) {
        ++HeroPushStartTimer;
        if (HeroPushTotalDist > PUSH_FALL_DIST) {
            if (!Plays(A_PUSHED_FALL)) {
                PlayFallSound();
                dir = (SourceDir + 2048) & 4095;
                SetAnim(A_PUSHED_FALL, ANIM_ONCE);
                SetState(H::PUSHED_FALL);
            }
            SelfEquilibrium = 0;
        }
        Dir = HeroPushDir;
    } else {
        HeroPushStartTimer = PUSH_TIMER;
        HeroPushDir = Dir;
        dir = (Dir + 2048) & 4095;
        // This is the first shove of a push. It falls when forced or when its balance is below a
        // fresh roll between EQUILIBRIUM_MIN and EQUILIBRIUM_MAX, and a fall always slides
        // FORCED_FALL_SHOVE. Each shove costs EQUILIBRIUM_LOSS, floored at 0. For example, a
        // balance of 500 survives any roll and drops to 200, and the next roll falls unless it
        // comes out at 200 or less.
        const int balance = level ? level->getRand(EQUILIBRIUM_MIN, EQUILIBRIUM_MAX) : EQUILIBRIUM_MIN;
        if (ForceFall || SelfEquilibrium < balance) {
            if (!Plays(A_PUSHED_FALL)) {
                SetState(H::PUSHED_FALL);
                SetAnim(A_PUSHED_FALL, ANIM_ONCE);
                dir = (SourceDir + 2048) & 4095;
                PlayFallSound();
            }
            Dist = FORCED_FALL_SHOVE;
        } else if (!Plays(A_PUSHED)) {
            SetState(H::PUSHED);
            SetAnim(A_PUSHED, ANIM_ONCE);
            if (!IsFemale())
                PlayFallSound();
        }
        SelfEquilibrium = ForceFall ? 0 : (SelfEquilibrium > EQUILIBRIUM_LOSS ? SelfEquilibrium - EQUILIBRIUM_LOSS : 0);
        HeroPushTotalDist = Dist;
    }

    // Sinus and Cosinus are scaled down by 12 bits. The y step is negated, so this heading's
    // forward axis runs towards smaller position.y.
    const int dx = (Dist * Sinus(Dir)) >> 12, dy = -((Dist * Cosinus(Dir)) >> 12);
    Vector3d to;
    to.Init(position.x + dx, position.y + dy, position.z);
    if (level) {
        // Ground is probed from TERRAIN_PROBE_CM above the feet, so a slightly higher floor is
        // still found. The move is taken only for a step under SHOVE_MAX_STEP_CM with no wall
        // collision (checked in fixed-point units) and no actor in the way.
        const int g = level->getTerrainHeight(to.x, to.y, position.z + TERRAIN_PROBE_CM);
        const int diff = g > position.z ? g - position.z : position.z - g;
        if (diff < SHOVE_MAX_STEP_CM &&
            IsColFree(HumanUnits::FxFromCm(to.x), HumanUnits::FxFromCm(to.y), HumanUnits::FxFromCm(to.z)) &&
            !IsCollidingWithActors(to)) {
            HeroPushTotalDist += Dist;
            position.x = to.x;
            position.y = to.y;
            CorrectHeight();
            if (m_state != H::PUSHED_FALL && m_state != H::PUSHED) {
                SetState(H::PUSHED);
                PlayFallSound();
            }
            return 1;
        }
    }
    // On a blocked move the shove still counts as taken while the fall animation plays.
    return Plays(A_PUSHED_FALL) ? 1 : 0;
}

void CActorHuman::ActionPushFall(int Dir)
{
    if (getActorFlag(NO_KNOCKDOWN) || m_state == H::PUSHED_FALL || IsDeathState(m_state))
        return;
    SetAnim(A_PUSHED_FALL, ANIM_LOOP);
    PlayFallSound();
    SetState(H::PUSHED_FALL);
    dir = (Dir + 2048) & 4095;
    // Clears the hook flag, so this fall is not treated as a hook slide.
    IsGHookFall = 0;
}

void CActorHuman::ActionThrowDown(int Dir)
{
    if (getActorFlag(NO_KNOCKDOWN) || m_state == H::PUSHED_FALL)
        return;
    SetAnim(A_THROWN_DOWN, ANIM_LOOP);
    // Unlike the push falls, the NPC keeps the given heading instead of turning to face it.
    dir = Dir & 4095;
    IsGHookFall = 0;
    if (m_state != H::PUSHED)
        PlayFallSound();
    SetState(H::PUSHED_FALL);
}

void CActorHuman::ActionGPHookPool(int Dir)
{
    if (getActorFlag(NO_KNOCKDOWN) || m_state == H::PUSHED_FALL)
        return;
    SetAnim(A_PUSHED_FALL, ANIM_LOOP);
    dir = (Dir + 2048) & 4095;
    // The hook drag sets its own slide speed and flag. An archer is turned into a sword guard
    // before entering the fall.
    FallSpeed = HOOK_SLIDE_SPEED;
    IsGHookFall = 1;
    if (m_state != H::PUSHED)
        PlayFallSound();
    if (m_actorType == NPC_KIND_ARCHER)
        HumanStateSteps::BecomeSwordGuard(*this);
    SetState(H::PUSHED_FALL);
}

void CActorHuman::ActionAngry()
{
    if (IsBusy() || m_state == H::ANGRY)
        return;
    Level* level = TheLevel();
    SetAnim(level ? level->getRand(A_ANGRY_FIRST, A_ANGRY_LAST) : A_ANGRY_FIRST, ANIM_ONCE);
    SetState(H::ANGRY);
    if (!IsFemale() && level && level->pSoundManager)
        level->pSoundManager->playSound(level->getRand(SND_ANGRY_FIRST, SND_ANGRY_LAST), 0);
}

void CActorHuman::ActionCombatTripBack()
{
    if (m_state == H::COMBAT_TRIP_BACK)
        return;
    m_CombatFallEnded = 0;
    // The NPC starts with a speed along y and z and falls under gravity. The start height is kept
    // for the landing.
    m_vSpd = G3DXVECTOR3(0, _WALK_MAX_SPEED, _WALK_MAX_SPEED);
    m_vAcc = G3DXVECTOR3(0, 0, GRAVITY);
    SwordHide();
    m_FallStartZ = position.z;
    SetAnim(A_TRIP_BACK, ANIM_LOOP);
    SetState(H::COMBAT_TRIP_BACK);
    Level* level = TheLevel();
    if (!level)
        return;
    if (level->pSoundManager)
        level->pSoundManager->playSound(level->getRand(SND_TRIP_FIRST, SND_TRIP_LAST), 0);
    if (level->m_pPotionsMgr) {
        // Drops one life orb scattered up to TRIP_ORB_SCATTER_CM along each axis.
        const int sx = level->getRand(-TRIP_ORB_SCATTER_CM, TRIP_ORB_SCATTER_CM);
        const int sy = level->getRand(-TRIP_ORB_SCATTER_CM, TRIP_ORB_SCATTER_CM);
        const int sz = level->getRand(-TRIP_ORB_SCATTER_CM, TRIP_ORB_SCATTER_CM);
        level->m_pPotionsMgr->AddLifeOrb(position.x + sx, position.y + sy, position.z + sz, 0, true, false);
    }
}
