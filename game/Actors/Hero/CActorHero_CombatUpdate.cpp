// Sword combat, once per frame: drawing and sheathing the sword, moving with it,
// the attack chains and the moment a blow lands, blocks and evades, the hit and
// knock-down reactions, the silent-kill hold and the duel with the sword master.
#include "Actors/Hero/CActorHero.h"

#include <cstdlib>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/DamageTypes.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "DebugCheats.h"
#include "Game.h"
#include "Level/Level.h"

// Short aliases for the hero's state and animation enums, used by every switch and table below.
typedef ZabrinState Z;
typedef ZabrinAnim A;

namespace {
// Frames (1/1024) after which the sword leaves or enters the hand.
const int SHEATH_FRAME = 9200, UNSHEATH_FRAME = 6400;
// The blow of the on-ground stab and of the fourth counter lands past this frame.
const int FRAME_EVENT_FRAME = 3072;
// Sound ids a swing whoosh is picked from at random, and the least gap in negated anim time
// between two whooshes of the same swing.
const int WHOOSH_FIRST = 166, WHOOSH_LAST = 169, WHOOSH_SPACING = 200;
// Sound ids a block clash is picked from, and the window of negated anim time of
// SW_BLOCK_TO_SW_BL1 in which it plays.
const int CLASH_FIRST = 162, CLASH_LAST = 165, CLASH_FROM = 437619, CLASH_TO = 437815;
const int SND_MASTER_HURT = 118;
// The tutorial requested while blocking, the frames a silent-kill hold lasts, and the value handed
// to HurtZabrin once that hold has run out.
const int TUTORIAL_BLOCK = 784, SILENT_KILL_HOLD = 32, SILENT_KILL_RELEASE = 10;
// Value written into the first object placeholder when the crossbow is taken out straight after a
// sheath.
const int CROSSBOW_IN_HAND = 1;

// The swing windows (anim-time, lower bound excluded) of the attacks that whoosh.
struct Whoosh {
    // The animation the window belongs to and its bounds, in the same negated anim time that
    // UpdateCombatAttack computes.
    int anim, from, to;
};
// Scanned on every attack frame; a window plays only for its own animation, so entries never
// compete with each other.
const Whoosh WHOOSHES[] = {
    {A::SW_IDLE_TO_SW_AT1, 444519, 444651}, {A::SW_AT1_TO_SW_AT2, 444014, 444175},
    {A::SW_AT2_TO_SW_AT3, 443355, 443505},  {A::SW_IDLE_TO_SW_AT4, 373846, 374016},
    {A::SW_AT4_TO_SW_AT5, 372559, 372729},  {A::SW_AT1_TO_SW_AT6, 354166, 354320},
    {A::SW_AT6_TO_AT8, 350271, 350439},     {A::SW_AT2_TO_SW_AT7, 347588, 347739},
};

// States whose speed UpdateCombat leaves alone; in every other combat state m_vSpd is zeroed
// before the step, so motion there comes only from ConvertAnimOffsetsToSpeed or an explicit speed.
bool KeepsSpeed(int s)
{
    return s == Z::COMBAT_RUN || s == Z::COMBAT_WALK || s == Z::COMBAT_WALK_UNSHEATH || s == Z::COMBAT_RUN_UNSHEATH ||
           s == Z::COMBAT_RUN_SHEATH || s == Z::COMBAT_IDLE;
}

// With no game object it returns lo, so the first sound id of a range is the one that plays.
int Rand(int lo, int hi) { return g_pGame ? g_pGame->getRand(lo, hi) : lo; }
} // namespace

// SwordHide clears the sword placeholders, so HasSwordOut reads 0 afterwards and SetAnim stops
// mapping plain animations to sword ones.
void CActorHero::PutSwordAway()
{
    SwordHide();
    ActivateWeapon(WEAPON_SWORD, false, WEAPON_NONE);
    m_isSwordOut = 0;
}

// Used when a moving combat state loses the ground: an edge that can be grabbed wins; otherwise
// the fall starts and records its starting height. Unlike the airborne case in UpdateCombat, the
// sword stays out here.
void CActorHero::EdgeOrFall()
{
    if (TryToGetDownAndGrabEdge(TRUE))
        return;
    SetAnim(A::JUMP_DOWN_IDLE, ANIM_MODE);
    SetState(Z::FALL);
    m_fall_initial_z = m_vPos.z;
}

// Common exit of the block, evade and unsheath-walk steps: block pose in COMBAT_BLOCK_WAIT, turned
// towards the nearest enemy.
void CActorHero::BackToBlock()
{
    SetAnim(A::SW_BLOCK, ANIM_MODE);
    SetState(Z::COMBAT_BLOCK_WAIT);
    RotateBlockToClosestEnnemy();
}

// Recovery after a hit or knock-down: with the sword selected the given animation leads into
// COMBAT_IDLE; otherwise plain idle, where SetIdleAnim may still pick a slope, tired or prayer
// idle.
void CActorHero::StandUpFromCombat(int anim)
{
    if (m_selectedWeapon == WEAPON_SWORD) {
        SetAnim(anim, ANIM_MODE);
        SetState(Z::COMBAT_IDLE);
    } else {
        SetIdleAnim(A::IDLE_WAIT);
        SetState(Z::IDLE);
    }
}

// Runs once per frame. Outside combat it only puts a drawn sword away, except during a kick;
// inside combat it settles the ground, counts the frame and hands over to the attack step or the
// state switch.
void CActorHero::UpdateCombat()
{
    // IsCombatState also accepts IDLE, WALK and RUN while m_isSwordOut is set, so those states
    // reach the combat step as well.
    if (!IsCombatState(m_state)) {
        if (m_isSwordOut && m_state != Z::KICK)
            PutSwordAway();
        return;
    }
    if (!m_on_ground) {
        // An unchanged safe position leaves nowhere to snap back to, so the sword goes away and
        // the hero falls; otherwise he is pulled back onto the last safe ground and combat goes
        // on.
        if (m_vSafePosOnGrnd.x == m_vPos.x && m_vSafePosOnGrnd.y == m_vPos.y) {
            PutSwordAway();
            SetAnim(A::JUMP_DOWN_IDLE, ANIM_MODE);
            SetState(Z::FALL);
            m_fall_initial_z = m_vPos.z;
            return;
        }
        m_vPos = m_vSafePosOnGrnd;
    }
    const bool enemiesAround = CheckEnemiesInCombatAround();
    m_AttackTimer++;
    // Done before the step, so a state that moves sets its speed afresh each frame.
    if (!KeepsSpeed(m_state))
        m_vSpd = G3DXVECTOR3();
    if (m_state == Z::COMBAT_ATTACK || m_state == Z::COMBAT_COUNTER_ATTACK)
        UpdateCombatAttack();
    else
        UpdateCombatState(enemiesAround);
}

// One frame of an attack chain: whoosh sounds inside the swing windows, advancing the chain,
// landing the blow, then back to COMBAT_IDLE once the chain ends.
void CActorHero::UpdateCombatAttack()
{
    const int anim = GetCurrentAnim();
    // Without an animation t is 0, which lies outside every window, since each lower bound is
    // excluded and positive.
    const int t = m_pAnimation ? -m_pAnimation->GetAnimTime() : 0;
    for (const Whoosh& w : WHOOSHES) {
        // Example on SW_IDLE_TO_SW_AT1: t = 444600 lies in 444519..444651; if the last whoosh was
        // at 444500 the gap of 100 is not over 200, so nothing plays.
        if (w.anim == anim && t > w.from && t <= w.to && std::abs(t - m_lastWhooshTime) > WHOOSH_SPACING) {
            PlayHeroSound(Rand(WHOOSH_FIRST, WHOOSH_LAST));
            m_lastWhooshTime = t;
        }
    }

    // The index is read before the chain advances, so the step from the first animation to the
    // second can be caught below.
    const int chainPos = m_animSequenceIndex;
    // A nonzero return from UpdateAnimSequence is taken as the end of the whole chain.
    const bool chainEnded = UpdateAnimSequence(m_bIsAnimEnded) != 0;
    // The eighth swing sweeps the crowd away.
    if (GetCurrentAnim() == A::SW_AT6_TO_AT8 || GetCurrentAnim() == A::SW_AT8_TO_SW_IDLE)
        KickPushEnnemiesAway(true);

    // These two moves land their blow once, on the first frame past FRAME_EVENT_FRAME while
    // m_frameEvent is set; clearing the flag keeps later frames from hurting again. Other chains
    // hurt on the frame the index goes from 0 to 1.
    if (m_subState == ATTACK_ONGROUND || m_subState == COUNTER_ATTACK_4) {
        if (m_frameEvent && m_pAnimation && m_pAnimation->GetCurrentFrame() > FRAME_EVENT_FRAME) {
            m_frameEvent = 0;
            AttackHurt();
        }
    } else if (chainPos == 0 && m_animSequenceIndex == 1) {
        AttackHurt();
    }

    // When m_state is now a silent-kill hold, the end of the chain does not send the hero back to
    // COMBAT_IDLE.
    if (!chainEnded || m_state == Z::SILENT_KILL_IDLE || m_state == Z::SILENT_KILL_IDLE_FROM_GRAB) {
        ConvertAnimOffsetsToSpeed();
        return;
    }
    ResetOpponent();
    SetAnim(A::SW_IDLE, ANIM_MODE);
    SetState(Z::COMBAT_IDLE);
}

// The step of every combat state but the attacks; any state not listed goes on to
// UpdateSwordMasterDuel.
void CActorHero::UpdateCombatState(bool enemiesAround)
{
    Level* level = GetLevel();
    const int anim = GetCurrentAnim();
    const int frame = m_pAnimation ? m_pAnimation->GetCurrentFrame() : 0;
    switch (m_state) {
    case Z::COMBAT_IDLE: {
        // The heading (0..4095) becomes one of eight sectors of 512, the +256 rounding to the
        // nearest: 1024 gives 1280 >> 9 = 2, and 4000 gives 4256 >> 9 = 8, which & 7 wraps to 0.
        const int k = ((m_desired_dir + 256) >> 9) & 7;
        // Only with no enemy near, on steep ground and facing downhill.
        if (!enemiesAround && IsSteepGround() && !TestIfClimbingSlope(angle8_dx[k], angle8_dy[k])) {
            // Downhill on a slope the sword goes away by itself.
            m_isSwordOut = 0;
            SetAnim(A::IDLE_WAIT, ANIM_MODE);
            SetState(Z::COMBAT_SHEATH);
            m_nextState = Z::COMBAT_TO_IDLE_FAKE;
        } else if (anim != A::SW_IDLE) {
            if (m_bIsAnimEnded) {
                SetAnim(A::SW_IDLE, ANIM_MODE);
                m_vSpd = G3DXVECTOR3();
            } else if (anim != A::SW_BLOCK_TO_SW_IDLE) {
                ConvertAnimOffsetsToSpeed();
            }
        }
        break;
    }
    case Z::COMBAT_SHEATH: {
        // m_nextState 0 asks for plain idle: the sheath plays out. A weapon or
        // state to switch to ends it at once.
        const bool switching = m_nextState > 0;
        // The sword leaves the hand past SHEATH_FRAME, or at once when another weapon or state is
        // asked for.
        if (frame > SHEATH_FRAME || switching) {
            PutSwordAway();
            m_sheatUnsheatSword = 0;
        }
        if (!m_bIsAnimEnded && !switching) {
            ConvertAnimOffsetsToSpeed();
            break;
        }
        // A sheath started while running leaves at full run speed along the heading, so the run
        // keeps its pace.
        if (anim == A::SWORD_RUN) {
            const G3DXVECTOR3 run = Along(m_dir, _RUN_MAX_SPEED);
            m_vSpd.x = run.x;
            m_vSpd.y = run.y;
            SetAnim(A::RUN, ANIM_MODE);
            SetState(Z::RUN);
        } else {
            SetIdleAnim(A::IDLE_WAIT);
            SetState(Z::IDLE);
        }
        // The idle set above is the result for the weapon switches; the crossbow case overrides it
        // with its own state and animation.
        switch (m_nextState) {
        case Z::SWITCH_TO_DAGGERS:
            ActivateWeapon(WEAPON_DAGGERS, true, WEAPON_NONE);
            break;
        case Z::SWITCH_TO_BOMB:
            ActivateWeapon(WEAPON_BOMB, true, WEAPON_NONE);
            break;
        case Z::SWITCH_TO_SMOKE_BOMB:
            ActivateWeapon(WEAPON_SMOKE_BOMB, true, WEAPON_NONE);
            break;
        case Z::CROSSBOW_IDLE_TAKE_OUT:
            SetState(Z::CROSSBOW_IDLE_TAKE_OUT);
            SetAnim(A::CROSSBOW_IDLE_TAKE_OUT, ANIM_MODE);
            ActivateWeapon(WEAPON_CROSSBOW, true, WEAPON_NONE);
            if (m_actorObjectsPH && m_nbActorObjects > 0)
                m_actorObjectsPH[0] = CROSSBOW_IN_HAND;
            break;
        default:
            break;
        }
        // Reset so the same request is not carried out on a later sheath.
        m_nextState = -1;
        break;
    }
    case Z::COMBAT_UNSHEATH:
        // The sword appears in the hand once the frame passes UNSHEATH_FRAME.
        if (frame > UNSHEATH_FRAME) {
            SwordShow();
            m_sheatUnsheatSword = 0;
        }
        if (m_bIsAnimEnded) {
            SetAnim(A::SW_IDLE, ANIM_MODE);
            SetState(Z::COMBAT_IDLE);
        } else {
            ConvertAnimOffsetsToSpeed();
        }
        break;
    case Z::COMBAT_RUN_SHEATH:
        if (!m_on_ground) {
            EdgeOrFall();
            break;
        }
        if (frame > SHEATH_FRAME) {
            PutSwordAway();
            m_sheatUnsheatSword = 0;
        }
        if (m_bIsAnimEnded) {
            SetState(Z::RUN);
            SetAnim(A::RUN, ANIM_MODE);
        }
        break;
    case Z::COMBAT_RUN_UNSHEATH:
    case Z::COMBAT_WALK_UNSHEATH:
        if (!m_on_ground) {
            EdgeOrFall();
            break;
        }
        if (frame > UNSHEATH_FRAME) {
            SwordShow();
            m_sheatUnsheatSword = 0;
        }
        if (!m_bIsAnimEnded)
            break;
        // The weapon becomes active only when the draw ends: a run draw goes on as a sword run, a
        // walk draw ends in the block stance.
        ActivateWeapon(WEAPON_SWORD, true, WEAPON_NONE);
        if (m_state == Z::COMBAT_RUN_UNSHEATH) {
            SetState(Z::COMBAT_RUN);
            SetAnim(A::SWORD_RUN, ANIM_MODE);
        } else {
            BackToBlock();
        }
        break;
    case Z::COMBAT_BLOCK_WAIT:
        if (m_bIsAnimEnded) {
            m_vSpd = G3DXVECTOR3();
            SetAnim(A::SW_BLOCK, ANIM_MODE);
        }
        break;
    case Z::COMBAT_BLOCK:
        // The block tutorial is requested on every frame spent in COMBAT_BLOCK.
        if (level)
            level->StartTutorial(TUTORIAL_BLOCK);
        if (UpdateAnimSequence(m_bIsAnimEnded)) {
            BackToBlock();
            CheckFall(-1);
        } else {
            ConvertAnimOffsetsToSpeed();
            if (GetCurrentAnim() == A::SW_BLOCK_TO_SW_BL1 && m_pAnimation) {
                const int t = -m_pAnimation->GetAnimTime();
                // A clash sound is picked on every frame whose negated anim time lies in the
                // window.
                if (t >= CLASH_FROM && t <= CLASH_TO)
                    PlayHeroSound(Rand(CLASH_FIRST, CLASH_LAST));
            }
        }
        break;
    case Z::COMBAT_BLOCK_EVADE:
        if (m_bIsAnimEnded)
            BackToBlock();
        break;
    case Z::SG_EVADE_1:
        if (UpdateAnimSequence(m_bIsAnimEnded))
            BackToBlock();
        break;
    case Z::COMBAT_HIT:
        if (UpdateAnimSequence(m_bIsAnimEnded)) {
            // A chest grab ends facing the other way: half a turn, kept in 0..4095, e.g. 3072 +
            // 2048 = 5120 & 0xFFF = 1024.
            if (anim == A::CHESTGRABBED_TO_IDLE)
                dir = m_dir = m_desired_dir = (m_dir + 2048) & 0xFFF;
            StandUpFromCombat(A::SW_IDLE);
        } else {
            CheckFall(-1);
            ConvertAnimOffsetsToSpeed();
        }
        break;
    case Z::COMBAT_HIT_TO_GROUND:
        if (!m_bIsAnimEnded) {
            ConvertAnimOffsetsToSpeed();
        } else if (GetHealthPoints() <= 0 && !g_bCheatGodMode) {
            SetAnim(A::ONGROUND_DEATH, ANIM_MODE);
            SetState(Z::DYING);
        } else if (!CheckFall(-1)) {
            StandUpFromCombat(A::ONGROUND_TO_SW_IDLE);
        }
        break;
    case Z::COMBAT_HIT_TO_UNBALANCED:
        if (!UpdateAnimSequence(m_bIsAnimEnded)) {
            ConvertAnimOffsetsToSpeed();
            break;
        }
        // A fall started by CheckFall takes over; otherwise the reel ends as in COMBAT_UNBALANCED.
        if (CheckFall(-1))
            break;
        // The chain has ended: reel as in COMBAT_UNBALANCED.
        [[fallthrough]];
    case Z::COMBAT_UNBALANCED:
        if (!m_bIsAnimEnded)
            break;
        // The drawn sword decides between the sword idle and the plain idle.
        if (m_isSwordOut) {
            SetState(Z::COMBAT_IDLE);
            SetAnim(A::SW_IDLE, ANIM_MODE);
        } else {
            SetState(Z::IDLE);
            SetIdleAnim(A::IDLE_WAIT);
        }
        break;
    case Z::COMBAT_ONGROUND:
        // UpdateChargerMove sets m_timer to 40, so the hero gets up, or dies, on the 41st frame,
        // when the decrement reaches -1.
        if (--m_timer < 0) {
            if (GetHealthPoints() <= 0 && !g_bCheatGodMode) {
                SetAnim(A::ONGROUND_DEATH, ANIM_MODE);
                SetState(Z::DYING);
            } else {
                StandUpFromCombat(A::ONGROUND_TO_SW_IDLE);
            }
            CheckFall(-1);
        } else if (m_bIsAnimEnded) {
            // The lying animation loops while the timer runs.
            SetAnim(anim, ANIM_MODE);
        }
        break;
    case Z::COMBAT_WALK:
        if (!m_on_ground) {
            EdgeOrFall();
            break;
        }
        if (m_bIsAnimEnded)
            SetAnim(A::AL_SWORD_STEP, ANIM_MODE);
        // The MOVE_WALK flag picks walk or run, so the two states hand over to each other on every
        // frame the flag changes.
        if (IsMovementFlagOff(MOVE_WALK)) {
            SetAnim(A::SWORD_RUN, ANIM_MODE);
            SetState(Z::COMBAT_RUN);
        }
        break;
    case Z::COMBAT_RUN:
        if (!m_on_ground) {
            EdgeOrFall();
            break;
        }
        if (m_bIsAnimEnded) {
            // A sheath asked for while running starts only when the run cycle ends, so the sheath
            // begins at the start of a cycle.
            if (m_sheatUnsheatSword == 1) {
                m_isSwordOut = 0;
                SetAnim(A::RUN_SHEATH, ANIM_MODE);
                SetState(Z::COMBAT_RUN_SHEATH);
            } else {
                SetAnim(A::SWORD_RUN, ANIM_MODE);
            }
        }
        if (!IsMovementFlagOff(MOVE_WALK)) {
            SetAnim(A::AL_SWORD_STEP, ANIM_MODE);
            SetState(Z::COMBAT_WALK);
        }
        break;
    case Z::SILENT_KILL_ATTACK:
        if (m_bIsAnimEnded) {
            SetState(Z::SILENT_KILL_IDLE);
            SetAnim(A::KILLBACK_MC_IDLE, ANIM_MODE);
            // The hold lasts SILENT_KILL_HOLD frames before SILENT_KILL_IDLE starts calling
            // HurtZabrin.
            m_timer = SILENT_KILL_HOLD;
        } else {
            ConvertAnimOffsetsToSpeed();
        }
        break;
    case Z::SILENT_KILL_IDLE:
    case Z::SILENT_KILL_IDLE_FROM_GRAB:
        // Once the timer is 0, HurtZabrin is called on every frame the hero stays in this state.
        if (m_timer > 0)
            m_timer--;
        else
            HurtZabrin(SILENT_KILL_RELEASE, DAMAGE_UNKNOWN);
        break;
    case Z::SILENT_KILL_DONE:
    case Z::SILENT_KILL_HIT:
        if (m_bIsAnimEnded) {
            // Only the finished kill starts the message; the hit variant just returns to idle.
            if (m_state == Z::SILENT_KILL_DONE)
                StartQuorvanateMessage();
            SetState(Z::IDLE);
            SetIdleAnim(A::IDLE_WAIT);
        } else {
            ConvertAnimOffsetsToSpeed();
        }
        break;
    default:
        UpdateSwordMasterDuel();
        break;
    }
}

// Returns true for the duel states it steps and false for the rest; UpdateCombatState ignores the
// result.
bool CActorHero::UpdateSwordMasterDuel()
{
    switch (m_state) {
    case Z::SG_BOUNCE_BACK:
        if (UpdateAnimSequence(m_bIsAnimEnded)) {
            SetState(Z::COMBAT_IDLE);
            SetAnim(A::SW_IDLE, ANIM_MODE);
        }
        ConvertAnimOffsetsToSpeed();
        return true;
    case Z::SG_EVADE_2:
        // The evade ends turned about; unlike the chest-grab turn, dir is left as it was.
        if (UpdateAnimSequence(m_bIsAnimEnded)) {
            // Turned about, the heading kept within 0..4095.
            m_dir = (m_dir + 2048) & 0xFFF;
            m_desired_dir = (m_desired_dir + 2048) & 0xFFF;
            SetState(Z::COMBAT_IDLE);
            SetAnim(A::SW_IDLE, ANIM_MODE);
        }
        return true;
    case Z::SG_QTE1_START:
    case Z::SG_QTE1_START_GOOD:
    case Z::SG_QTE2_START1:
    case Z::SG_QTE2_START1_GOOD:
    case Z::SG_QTE2_PRE_START2:
    case Z::SG_QTE2_START2:
    case Z::SG_QTE2_START2_GOOD: {
        // Each opening state waits for its animation to end, then finds its row: the next state
        // and the two animations of the sequence to start.
        if (!m_bIsAnimEnded)
            return true;
        struct Next {
            int state, next, a1, a2;
        };
        static const Next table[] = {
            {Z::SG_QTE1_START, Z::SG_QTE1_FAILED, A::SWPRE01_TO_SWDM12, A::SWDM12_TO_ONGROUND},
            {Z::SG_QTE1_START_GOOD, Z::SG_QTE1_SUCCESS, A::SWPRE01_TO_SWAT12, A::SWAT12_TO_SWIDLE_2},
            {Z::SG_QTE2_START1, Z::SG_QTE2_FAIL1, A::SWPRE02_TO_SWDM13, A::SWDM13_TO_ONGROUND},
            {Z::SG_QTE2_START1_GOOD, Z::SG_QTE2_PRE_START2, A::SWPRE02_TO_SWAT13, -1},
            {Z::SG_QTE2_PRE_START2, Z::SG_QTE2_START2, A::SWAT13_TO_SWPRE03, -1},
            {Z::SG_QTE2_START2, Z::SG_QTE2_FAIL2, A::SWPRE03_TO_SWDM14, A::SWDM14_TO_ONGROUND},
            {Z::SG_QTE2_START2_GOOD, Z::SG_QTE2_SUCCESS, A::SWPRE03_TO_SWAT14, A::SWAT14_TO_SWIDLE},
        };
        for (const Next& n : table) {
            if (n.state != m_state)
                continue;
            // Going from the pause into the second prompt also plays the master's hurt sound.
            if (m_state == Z::SG_QTE2_PRE_START2)
                PlayHeroSound(SND_MASTER_HURT);
            // The state is set before the sequence starts, so SetState's side effects come first.
            SetState((Z::_enum)n.next);
            StartAnimSequence(n.a1, n.a2, -1, -1);
            break;
        }
        return true;
    }
    case Z::SG_QTE1_FAILED:
    case Z::SG_QTE1_SUCCESS:
    case Z::SG_QTE2_FAIL1:
    case Z::SG_QTE2_FAIL2:
    case Z::SG_QTE2_SUCCESS: {
        const int anim = GetCurrentAnim();
        // On a successful strike the sound plays while the whole frame number (frame >> 10) is 1,
        // i.e. frames 1024..2047 of either final animation.
        if ((m_state == Z::SG_QTE1_SUCCESS || m_state == Z::SG_QTE2_SUCCESS) && m_pAnimation &&
            (m_pAnimation->GetCurrentFrame() >> 10) == 1 && (anim == A::SWAT12_TO_SWIDLE_2 || anim == A::SWAT14_TO_SWIDLE))
            PlayHeroSound(SND_MASTER_HURT);
        if (UpdateAnimSequence(m_bIsAnimEnded)) {
            SetState(Z::COMBAT_IDLE);
            SetAnim(A::SW_IDLE, ANIM_MODE);
        }
        return true;
    }
    default:
        // COMBAT_ATTACK_TO_IDLE, COMBAT_BLOCK_TO_IDLE, COMBAT_HIT_TO_IDLE, SG_BLOCK
        // and the rest have no step of their own.
        return false;
    }
}

// Tells the renderer whether the sword trail shows on this frame: attack swings show it in their
// second half, recoveries in their first quarter, e.g. with n = 4096 a swing from frame 2049 and a
// recovery below 1024.
bool CActorHero::UseSwordTrail()
{
    if (!IsCombatState(m_state) || !m_pAnimation)
        return false;
    const int n = m_pAnimation->GetFramesCount(), f = m_pAnimation->GetCurrentFrame();
    switch (GetCurrentAnim()) {
    case A::SW_IDLE_TO_SW_AT1:
    case A::SW_AT1_TO_SW_AT2:
    case A::SW_IDLE_TO_SW_AT4:
    case A::SW_AT4_TO_SW_AT5:
    case A::SW_AT1_TO_SW_AT6:
    case A::SW_AT6_TO_AT8:
    case A::SWAT5_TO_SWAT9:
        return f > n / 2;
    case A::SW_AT2_TO_SW_AT3:
        // This swing shows the trail from its second frame on.
        return f > 0;
    case A::SW_AT1_TO_SW_IDLE:
    case A::SW_AT2_TO_SW_IDLE:
    case A::SW_AT3_TO_SW_IDLE:
    case A::SW_AT4_TO_SW_IDLE:
    case A::SW_AT6_TO_SW_IDLE:
    case A::SW_AT7_TO_SW_IDLE:
    case A::SW_AT5_TO_SW_BLOCK:
    case A::SWAT9_TO_SW_IDLE:
        return f < (n >> 2);
    default:
        return false;
    }
}
