/*
 * Drives one sword master, actor 0 of its pooled behaviour, through a duel with the hero. Each
 * frame Update raises the alarm when the hero is near and level with it, and keeps the NPC on its
 * last collision-free spot. It then dispatches on the NPC's state: idle chooses a charge or a
 * timed attack, walking charges along a probed heading, the four attack states play two blows with
 * a blocking window for the hero, and UpdateDuel runs the dizzy and duel sequences. OpenAttack
 * sets the hero to SG_BLOCK and slows time. EndBlow restores full speed, and CleanUp frees a hero
 * still left blocking.
 */
#include "Actors/Behaviours/CSwordGuyBehavior.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/HeavyCharge.h"
#include "Actors/DamageTypes.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

namespace {
typedef HumanState H;
typedef ZabrinState Z;
typedef ZabrinAnim A;

// The crossbow slot's placeholder on the hero's back while the sword is out.
const int CROSSBOW_ON_BACK = 5;

Level* TheLevel()
{
    return g_pGame ? g_pGame->pLevel : nullptr;
}

CActorHero* TheHero()
{
    Level* level = TheLevel();
    return level ? level->HeroActor() : nullptr;
}

// The hero keeps fixed-point coordinates and NPCs use cm, so every comparison converts the hero's
// position first.
Vector3d HeroCm(const CActorHero* hero)
{
    return Vector3d(HumanUnits::CmFromFx(hero->m_vPos.x), HumanUnits::CmFromFx(hero->m_vPos.y),
                    HumanUnits::CmFromFx(hero->m_vPos.z));
}

// The squared x, y distance (cm) from the NPC to the hero.
long long SquaredDistanceToHero(const CActorHuman* n, const CActorHero* hero)
{
    const Vector3d h = HeroCm(hero);
    const long long dx = n->position.x - h.x, dy = n->position.y - h.y;
    return dx * dx + dy * dy;
}

// The distance of squared length `d2`, rounded down, is at most `cm`. Compared
// exactly: the table root reads 301 cm as 300 and 201 as 200.
bool Within(long long d2, int cm)
{
    // E.g. cm = 300 passes d2 up to 90600, just below 301 squared (90601).
    return d2 < (long long)(cm + 1) * (cm + 1);
}

// The heading from the NPC toward a point (dx, dy) = NPC minus point away.
int FacingOf(int dx, int dy)
{
    // The angle of the vector toward the point, turned a quarter (1024 of 4096) and wrapped to
    // 0..4095.
    return (Atan2i(-dx, -dy) + 1024) & 4095;
}

void Play(CActorHuman* n, int anim)
{
    n->SetAnim(anim, CActorHuman::ANIM_LOOP);
}

void PlaySound(int id)
{
    Level* level = TheLevel();
    // No sound plays without a level or a sound manager.
    if (level && level->pSoundManager)
        level->pSoundManager->playSound(id, 0);
}

void SetSlowMotion(int percent)
{
    if (Level* level = TheLevel())
        level->SetSlowMotionTarget(percent, 1);
}

// The hero states in which the master's blow lands wherever the hero stands:
// those open to a sword attack but for guarding.
bool HeroOpenToBlow(int s)
{
    return CActorHero::IsOpenToSwordAttack(s) && s != Z::COMBAT_BLOCK_WAIT && s != Z::COMBAT_BLOCK;
}
} // namespace

// Active and free lists of this behaviour's pool; ClearAll empties both.
CBaseBehaviour* CSwordGuyBehavior::m_pRoot = nullptr;
CBaseBehaviour* CSwordGuyBehavior::m_pFreeRoot = nullptr;

CSwordGuyBehavior::CSwordGuyBehavior()
    : m_nDizzyLoops(0), m_bAttackStarted(0), m_nLastAttackTime(0), m_nDirChangeTimer(0), m_nChargeDir(0),
      m_nConsecutiveHits(0), m_vLastPos(), m_bAttackSuccess(false)
{
}

CSwordGuyBehavior* CSwordGuyBehavior::AllocBehaviour()
{
    return AllocPooled<CSwordGuyBehavior>(&m_pRoot, &m_pFreeRoot);
}

// Cleaned up and kept on the free list for the next NPC.
void CSwordGuyBehavior::FreeBehaviour()
{
    FreeToPool(&m_pRoot, &m_pFreeRoot);
}

void CSwordGuyBehavior::UpdateAll()
{
    UpdateList(m_pRoot);
}

void CSwordGuyBehavior::ClearAll()
{
    ClearList(&m_pRoot);
    ClearList(&m_pFreeRoot);
}

void CSwordGuyBehavior::Init()
{
    CBaseBehaviour::Init();
    m_nDirChangeTimer = 0;
    m_nChargeDir = 0;
    m_nDizzyLoops = 0;
    m_nConsecutiveHits = 0;
    m_bAttackStarted = 0;
    m_bAttackSuccess = false;
    // No attack from standing in the first 2000 ms.
    m_nLastAttackTime = (u32)cGame::GetTime();
}

bool CSwordGuyBehavior::AddActor(CActorHuman* Act)
{
    if (!CBaseBehaviour::AddActor(Act))
        return false;
    // A recycled object still holds the previous master's place.
    m_vLastPos = Act->position;
    return true;
}

void CSwordGuyBehavior::CleanUp()
{
    // A blow in progress is ended first, so slow motion does not outlast the NPC.
    if (m_bAttackStarted) {
        EndBlow();
        // The hero waits in SG_BLOCK for a blow that will now never land.
        CActorHero* hero = TheHero();
        if (hero && hero->m_state == Z::SG_BLOCK) {
            hero->SetState(Z::COMBAT_IDLE);
            hero->SetAnim(A::SW_IDLE, CActor::ANIM_MODE);
        }
    }
    CBaseBehaviour::CleanUp();
}

void CSwordGuyBehavior::EndBlow()
{
    m_bAttackStarted = 0;
    // Each blow's end restores full speed, undoing the slow motion OpenAttack set.
    SetSlowMotion(FULL_SPEED);
}

int CSwordGuyBehavior::GetCollisionDist(int angle, int range)
{
    // Probes from actor 0, the NPC this behaviour drives.
    return HeavyCharge::GetCollisionDist(GetActor(0), angle, range);
}

void CSwordGuyBehavior::Update()
{
    CBaseBehaviour::Update();
    CActorHuman* n = GetActor(0);
    if (!n)
        return;
    // Set every frame, so the master cannot be pushed whatever set the flag off.
    n->addActorFlag(ACTOR_FLAG_NOT_PUSHABLE);
    // Drawn every frame; only UpdateIdle uses it, attacking when r <= ATTACK_DRAW.
    const int r = g_pGame ? g_pGame->getRand(0, 100) : 0;
    n->SwordShow();
    CActorHero* hero = TheHero();
    if (!hero)
        return;
    const Vector3d h = HeroCm(hero);
    const int dx = n->position.x - h.x, dy = n->position.y - h.y, dz = n->position.z - h.z;
    const long long d2 = SquaredDistanceToHero(n, hero);

    Level* level = TheLevel();
    // The alarm goes only when the hero is within LEVEL_DZ in height and ALARM_DIST in the plane,
    // and never in the second duel's winning states.
    if (Abs(dz) <= LEVEL_DZ && Within(d2, ALARM_DIST) && n->m_state != H::SWORDGUY_QTE2_START2_GOOD &&
        n->m_state != H::SWORDGUY_QTE2_SUCCESS && level->m_pAlarmManager)
        level->m_pAlarmManager->TriggerAllarm();

    // A collision-free spot is remembered; otherwise the NPC is put back on the last free one
    // before it acts this frame.
    if (n->IsColFree(HumanUnits::FxFromCm(n->position.x), HumanUnits::FxFromCm(n->position.y),
                     HumanUnits::FxFromCm(n->position.z)))
        m_vLastPos = n->position;
    else
        n->position = m_vLastPos;

    switch (n->m_state) {
    case H::IDLE:
        UpdateIdle(n, hero, dx, dy, dz, d2, r);
        return;
    case H::WALK:
        UpdateCharge(n, hero, dx, dy, dz, d2);
        return;
    case H::SWORDGUY_ATTACK1: {
        // While the hero waits in SG_BLOCK, time stays slowed for the first blow.
        if (hero->m_state == Z::SG_BLOCK)
            SetSlowMotion(SLOW_MOTION);
        const bool ended = n->SetNextFrame(1, 0);
        // Pressing Y on any frame of the wind-up marks the block as timed; AttackHurt reads it
        // when the blow lands.
        if (g_pGame && (g_pGame->_keysPressed & Key_DS_Y))
            m_bAttackSuccess = true;
        // At the end of the wind-up the first blow lands (AttackHurt(true)) and time returns to
        // full speed.
        if (ended) {
            Play(n, A::SGINT01_TO_SGAT1);
            n->SetState(H::SWORDGUY_ATTACK2);
            AttackHurt(true);
            EndBlow();
        }
        return;
    }
    case H::SWORDGUY_ATTACK2:
        // The second wind-up starts: AttackStart turns the hero to the NPC and draws its sword.
        // m_bAttackSuccess keeps its value from the first blow, so a Y press there counts for the
        // second blow too.
        if (n->SetNextFrame(1, 0)) {
            Play(n, A::SGAT1_TO_AGINT2);
            n->SetState(H::SWORDGUY_ATTACK3);
            PlaySound(SND_SECOND_BLOW);
            AttackStart();
            m_bAttackStarted = 1;
        }
        return;
    case H::SWORDGUY_ATTACK3:
        if (n->SetNextFrame(1, 0)) {
            Play(n, A::SGINT2_TO_SGAT2);
            n->SetState(H::SWORDGUY_ATTACK4);
            // The sound depends on distance at this moment: the near sound within NEAR_BLOW_DIST,
            // the far one otherwise.
            PlaySound(Within(SquaredDistanceToHero(n, hero), NEAR_BLOW_DIST) ? SND_BLOW_NEAR : SND_BLOW_FAR);
            AttackHurt(false);
            EndBlow();
        }
        return;
    case H::SWORDGUY_ATTACK4:
        // ATTACK5 is recovery; UpdateDuel finishes it and returns the NPC to idle.
        if (n->SetNextFrame(1, 0)) {
            Play(n, A::SGAT2_TO_SGIDLE);
            n->SetState(H::SWORDGUY_ATTACK5);
        }
        return;
    default:
        // Every other state goes to UpdateDuel, which ignores states outside its range.
        UpdateDuel(n, hero);
        return;
    }
}

void CSwordGuyBehavior::UpdateIdle(CActorHuman* n, CActorHero* hero, int dx, int dy, int dz, long long d2, int r)
{
    // A hero more than STAND_DZ above or below is ignored entirely.
    if (Abs(dz) > STAND_DZ)
        return;
    if (!Within(d2, ATTACK_DIST)) {
        const Vector3d h = HeroCm(hero);
        n->m_targetX = h.x;
        n->m_targetY = h.y;
        // With the hero inside its bound area it charges; outside, it only turns to face him.
        if (!n->IsOutsideBoundArea(h.x, h.y, h.z)) {
            n->SetState(H::WALK);
            Play(n, A::SWORD_WALK_NPC);
        } else {
            n->dir = FacingOf(dx, dy);
        }
        return;
    }
    if (!n->CanAttackHero())
        return;
    n->dir = FacingOf(dx, dy);
    const u32 now = (u32)cGame::GetTime();
    // Unsigned subtraction keeps the interval right across a timer wrap. An attack needs both
    // ATTACK_EVERY_MS elapsed and this frame's draw r within ATTACK_DRAW.
    if (now - m_nLastAttackTime > (u32)ATTACK_EVERY_MS && r <= ATTACK_DRAW) {
        // The timer restarts even when a hero at 0 health stops the attack.
        m_nLastAttackTime = now;
        if (hero->GetHealthPoints() != 0)
            OpenAttack(n, hero);
    }
}

void CSwordGuyBehavior::UpdateCharge(CActorHuman* n, CActorHero* hero, int dx, int dy, int dz, long long d2)
{
    // A height gap beyond LEVEL_DZ ends the charge at once.
    if (Abs(dz) > LEVEL_DZ) {
        Play(n, A::SW_IDLE);
        n->SetState(H::IDLE);
        return;
    }
    int dir = m_nChargeDir;
    const int now = cGame::GetTime();
    // A new heading is chosen every RECHOOSE_MS, or as soon as the current one meets an obstacle
    // within PROBE_CM. FreestWay is given the current heading, the probe length and the hero's
    // position.
    if (now - m_nDirChangeTimer > RECHOOSE_MS || GetCollisionDist(dir, PROBE_CM) != HeavyCharge::NO_OBSTACLE) {
        m_nDirChangeTimer = now;
        const Vector3d h = HeroCm(hero);
        const HeavyCharge::Way way = HeavyCharge::FreestWay(n, dir, PROBE_CM, h.x, h.y);
        // Blocked every way, he turns back on his own heading.
        dir += way.clearance == HeavyCharge::NO_OBSTACLE ? way.offset : 2048;
        // Kept within a turn so the stored heading never grows without bound.
        dir &= 4095;
        m_nChargeDir = dir;
    }
    // The target lies PROBE_CM ahead along the heading. The shift by 12 undoes the 4096 scale of
    // Cosinus and Sinus.
    n->m_targetX = n->position.x + ((Cosinus(dir) * PROBE_CM) >> 12);
    n->m_targetY = n->position.y + ((Sinus(dir) * PROBE_CM) >> 12);
    // Within CHARGE_ATTACK_DIST the charge ends: the NPC stands, faces the hero and opens an
    // attack if allowed.
    if (!Within(d2, CHARGE_ATTACK_DIST))
        return;
    n->SetState(H::IDLE);
    Play(n, A::SW_IDLE);
    n->dir = FacingOf(dx, dy);
    if (n->CanAttackHero())
        OpenAttack(n, hero);
}

void CSwordGuyBehavior::OpenAttack(CActorHuman* n, CActorHero* hero)
{
    // Both sides are set together. The NPC enters ATTACK1 with time slowed. The hero enters
    // SG_BLOCK with speed and acceleration zeroed, and is moved to the guard placeholder facing
    // the NPC. m_bAttackSuccess is cleared until Y is pressed.
    Play(n, A::SGIDLE_TO_SGINT01);
    n->SetState(H::SWORDGUY_ATTACK1);
    SetSlowMotion(SLOW_MOTION);
    hero->SetAnim(A::SWIDLE_TO_INT01, CActor::ANIM_MODE);
    hero->SetState(Z::SG_BLOCK);
    hero->m_vSpd = G3DXVECTOR3(0, 0, 0);
    hero->m_vAcc = G3DXVECTOR3(0, 0, 0);
    m_bAttackSuccess = false;
    m_bAttackStarted = 1;
    AttackStart();
    const int facing = hero->MoveToPlaceholder(n, PH_HERO_GUARD);
    hero->m_dir = hero->m_desired_dir = facing;
}

void CSwordGuyBehavior::AttackStart()
{
    CActorHero* hero = TheHero();
    CActorHuman* n = GetActor(0);
    if (!hero || !n || hero->IsDying())
        return;
    const Vector3d h = HeroCm(hero);
    // The heading from the hero toward the NPC, with the same quarter-turn shift as FacingOf.
    hero->m_desired_dir = (Atan2i(n->position.x - h.x, n->position.y - h.y) + 1024) & 4095;
    const int s = hero->m_state;
    // Only these calm states are forced to SG_BLOCK; a hero in any other state keeps it.
    if (s == Z::IDLE || s == Z::COMBAT_IDLE || s == Z::COMBAT_BLOCK_WAIT || s == Z::SG_EVADE_1)
        hero->SetState(Z::SG_BLOCK);
    if (!hero->HasSwordOut()) {
        // The crossbow goes onto the back before the sword is drawn; the slot is written only when
        // the array has that many entries.
        if (hero->m_actorObjectsPH && hero->m_nbActorObjects > CActorDummy::SLOT_CROSSBOW)
            hero->m_actorObjectsPH[CActorDummy::SLOT_CROSSBOW] = CROSSBOW_ON_BACK;
        hero->SwordShow();
        hero->ActivateWeapon(CActorDummy::WEAPON_SWORD, true, CActorDummy::WEAPON_NONE);
        hero->m_isSwordOut = 1;
    }
}

void CSwordGuyBehavior::AttackHurt(bool bFirstAttack)
{
    CActorHero* hero = TheHero();
    CActorHuman* n = GetActor(0);
    if (!hero || !n || hero->IsDying())
        return;
    const long long d2 = SquaredDistanceToHero(n, hero);
    const int s = hero->m_state;
    // Open states are hit outright; the two blocking states are decided below by the Y press.
    bool hit = HeroOpenToBlow(s);
    if (s == Z::COMBAT_BLOCK_WAIT || s == Z::SG_BLOCK) {
        if (!m_bAttackSuccess) {
            // Without a timed press, a block still fails when the NPC is within BLOCKED_HIT_DIST.
            hit = Within(d2, BLOCKED_HIT_DIST);
        } else if (bFirstAttack) {
            // A timed block of the first blow: the hero evades and is not hit.
            hero->StartAnimSequence(A::INT01_TO_EVADE01, A::EVADE01_TO_INT02, -1, -1);
            hero->SetState(Z::SG_EVADE_1);
        } else {
            // A timed block of the second blow: the hero evades and counters, and the NPC goes
            // dizzy with DIZZY_LOOPS loops to run.
            hero->StartAnimSequence(A::INT02_TO_EVADE02, A::EVADE02_TO_SWAT11, A::SWAT11_TO_SWIDLE, -1);
            hero->SetState(Z::SG_EVADE_2);
            hero->ActivateWeapon(CActorDummy::WEAPON_SWORD, true, CActorDummy::WEAPON_NONE);
            hero->m_isSwordOut = 1;
            n->SetState(H::SWORDGUY_DIZZY1);
            n->StartAnimSequence(A::SGINT2_TO_SGAT2, A::SGAT2_TO_SGDM1, -1, -1);
            m_nDizzyLoops = DIZZY_LOOPS;
        }
    }
    if (!hit) {
        // Missed or blocked: the hero's wind-up animation gives way to the block pose.
        if (hero->GetCurrentAnim() == A::SWIDLE_TO_INT01)
            hero->SetAnim(A::SW_BLOCK, CActor::ANIM_MODE);
        return;
    }
    // Hits are counted up to four, then the count parks at -1 and stops; e.g. 3 goes to 4, which
    // becomes -1.
    if (m_nConsecutiveHits >= 0 && ++m_nConsecutiveHits == 4)
        m_nConsecutiveHits = -1;
    if (bFirstAttack)
        hero->StartAnimSequence(A::INT01_TO_SWBL11, A::SWBL11_TO_SWIDLE, -1, -1);
    else
        hero->StartAnimSequence(A::INT02_TO_SWBL12, A::SWBL12_TO_SWIDLE, -1, -1);
    hero->SetState(Z::SG_BOUNCE_BACK);
    n->TryToHurtZabrin(BLOW_DAMAGE, DAMAGE_FROM_SWORDGUY, BLOW_RANGE);
    if (!hero->HasSwordOut()) {
        hero->SwordShow();
        if (hero->m_actorObjectsPH && hero->m_nbActorObjects > CActorDummy::SLOT_CROSSBOW)
            hero->m_actorObjectsPH[CActorDummy::SLOT_CROSSBOW] = CROSSBOW_ON_BACK;
    }
}

void CSwordGuyBehavior::UpdateDuel(CActorHuman* n, CActorHero* hero)
{
    // Every state here steps the NPC's animation once a frame; the sequence
    // states then move on to the sequence's next animation.
    const int state = n->m_state;
    // Only states from ATTACK5 to QTE2_SUCCESS are handled; this range test depends on the order
    // of the state values.
    if (state < H::SWORDGUY_ATTACK5 || state > H::SWORDGUY_QTE2_SUCCESS)
        return;
    const bool inSequence = state == H::SWORDGUY_DIZZY1 || state == H::SWORDGUY_QTE1_SUCCESS ||
                            state == H::SWORDGUY_QTE2_FAIL1 || state == H::SWORDGUY_QTE2_FAIL2 ||
                            state == H::SWORDGUY_QTE2_SUCCESS;
    // The evade sound plays while the hero's counter animation is in its first frame (frame >> 10
    // = 0).
    if (state == H::SWORDGUY_DIZZY1 && hero->GetCurrentAnim() == A::SWAT11_TO_SWIDLE && hero->m_pAnimation &&
        (hero->m_pAnimation->GetCurrentFrame() >> 10) == 0)
        PlaySound(SND_EVADE);
    bool ended = n->SetNextFrame(1, 0);
    // Sequence states move on only once the whole sequence has played.
    if (inSequence)
        ended = n->UpdateAnimSequence(ended ? 1 : 0);
    if (!ended)
        return;
    switch (state) {
    case H::SWORDGUY_ATTACK5:
    case H::SWORDGUY_DIZZY4:
    case H::SWORDGUY_QTE1_FAIL2:
        Play(n, A::SW_IDLE);
        n->SetState(H::IDLE);
        return;
    case H::SWORDGUY_DIZZY1:
        Play(n, A::SGDM1_TO_SGDIZZY);
        n->SetState(H::SWORDGUY_DIZZY2);
        return;
    case H::SWORDGUY_DIZZY2:
        Play(n, A::SGDIZZY_TO_SGDIZZY);
        n->SetState(H::SWORDGUY_DIZZY3);
        return;
    case H::SWORDGUY_DIZZY3: {
        // The hero's window: the loop plays DIZZY_LOOPS + 2 times in all.
        const int loops = m_nDizzyLoops;
        // The count goes down past 0; e.g. a count of 1 replays the loop at readings 1 and 0 and
        // leaves at -1.
        m_nDizzyLoops = (s8)(loops - 1);
        if (loops >= 0) {
            Play(n, A::SGDIZZY_TO_SGDIZZY);
        } else {
            Play(n, A::SGDIZZY_TO_SGIDLE);
            n->SetState(H::SWORDGUY_DIZZY4);
        }
        return;
    }
    case H::SWORDGUY_QTE1_START:
    case H::SWORDGUY_QTE1_START_BAD:
        // A bad or unanswered first duel start leads into the NPC's counter.
        Play(n, A::SGWK01_TO_SGCOUNTER01);
        n->SetState(H::SWORDGUY_QTE1_FAIL1);
        return;
    case H::SWORDGUY_QTE1_START_GOOD:
        n->StartAnimSequence(A::SGWK01_TO_SGDM02, A::SGDM02_TO_SGIDLE, -1, -1);
        n->SetState(H::SWORDGUY_QTE1_SUCCESS);
        // First duel won: the NPC takes DUEL_WON_DAMAGE.
        n->ActionTakeDamage(DUEL_WON_DAMAGE, DAMAGE_SWORD);
        return;
    case H::SWORDGUY_QTE1_FAIL1:
        Play(n, A::SGCOUNTER01_TO_SGIDLE);
        n->SetState(H::SWORDGUY_QTE1_FAIL2);
        // First duel lost: as the counter ends, the NPC hurts the hero within DUEL_RANGE.
        n->TryToHurtZabrin(DUEL_LOST_DAMAGE, DAMAGE_FROM_SWORDGUY, DUEL_RANGE);
        return;
    case H::SWORDGUY_QTE1_SUCCESS:
        Play(n, A::IDLE_WAIT);
        n->SetState(H::IDLE);
        return;
    case H::SWORDGUY_QTE2_START1:
    case H::SWORDGUY_QTE2_START1_BAD:
        n->StartAnimSequence(A::SGAWK02_TO_SGCOUNTER02, A::SGCOUNTER02_TO_SGIDLE, -1, -1);
        n->SetState(H::SWORDGUY_QTE2_FAIL1);
        return;
    case H::SWORDGUY_QTE2_START1_GOOD:
        Play(n, A::SGAWK02_TO_SGDM03);
        n->SetState(H::SWORDGUY_QTE2_PRE_START2);
        return;
    case H::SWORDGUY_QTE2_PRE_START2:
        Play(n, A::SGDM03_TO_SWAWK03);
        n->SetState(H::SWORDGUY_QTE2_START2);
        return;
    case H::SWORDGUY_QTE2_START2:
    case H::SWORDGUY_QTE2_START2_BAD:
        n->StartAnimSequence(A::SGAWK03_TO_SGCOUNTER03, A::SGCOUNTER03_TO_SGIDLE, -1, -1);
        n->SetState(H::SWORDGUY_QTE2_FAIL2);
        return;
    case H::SWORDGUY_QTE2_FAIL1:
    case H::SWORDGUY_QTE2_FAIL2:
        // Either lost step of the second duel hurts the hero within DUEL_RANGE, then returns the
        // NPC to idle.
        n->TryToHurtZabrin(DUEL_LOST_DAMAGE, DAMAGE_FROM_SWORDGUY, DUEL_RANGE);
        Play(n, A::IDLE_WAIT);
        n->SetState(H::IDLE);
        return;
    case H::SWORDGUY_QTE2_START2_GOOD:
        n->StartAnimSequence(A::SWAWK03_TO_SGDM04, A::SGDM04_TO_ONGROUND, -1, -1);
        n->SetState(H::SWORDGUY_QTE2_SUCCESS);
        // The second duel won deals the final damage and puts the NPC on the ground; QTE2_SUCCESS
        // then starts its death sequence.
        n->ActionTakeDamage(FINAL_DUEL_DAMAGE, DAMAGE_SWORD);
        return;
    case H::SWORDGUY_QTE2_SUCCESS:
        n->ActionBeginDeathSeq(A::ONGROUND_DEATH, 0);
        return;
    default:
        return;
    }
}
