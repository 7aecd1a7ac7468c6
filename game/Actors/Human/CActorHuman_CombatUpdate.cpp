// CActorHuman: the frame of the sword-combat states -- drawing and sheathing,
// attacks with their swing sounds and the moment the blow lands, blocks, hits,
// losing balance, lying on the ground -- and the root motion that moves the NPC
// while its fight animations play.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_StateSteps.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

namespace {
typedef HumanState H;
using HumanUnits::CmFromFx;
using HumanUnits::FxFromCm;

enum {
    A_IDLE = 1, A_GUARD = 101, A_COMBAT_IDLE = 105, A_BLOCK = 195, A_DYING_ON_GROUND = 227, A_GET_UP = 272,
    A_RECOVER = 277, A_LIE = 303, A_TURNING_ATTACK = 446
};
// Frames (1/1024) at which the sword appears or goes, and the blow of the
// attacks that land on a frame event.
enum { FRAME_SWORD_SHOWN = 6400, FRAME_SWORD_HIDDEN = 9200, FRAME_EVENT_BLOW = 3072 };
enum { SND_SWING_FIRST = 166, SND_SWING_LAST = 169, SND_CLASH_FIRST = 162, SND_CLASH_LAST = 165,
       // Swing sounds of different swings must lie more than 200 units of animation time apart,
       // measured against the shared m_last_frame3.
       SWING_SOUND_SPACING = 200 };
// Ground more than this below the NPC (cm, probed from 180 cm up) makes a knocked-down NPC fall.
enum { PROBE_UP = 180, FALL_GAP = 10, ON_GROUND_FRAMES = 60 };

// Windows of animation time in which an attack animation swings its blade.
struct SwingWindow {
    int anim, low, high;
};
// For each listed animation, a swing sound may play while the negated animation time lies in (low,
// high]. Animations that are not listed play none.
const SwingWindow SWING_WINDOWS[] = {
    {191, 444519, 444651}, {192, 444014, 444175}, {193, 443355, 443505}, {230, 373846, 374016},
    {231, 372559, 372729}, {238, 354166, 354320}, {240, 350271, 350439}, {241, 347588, 347739},
};

// Without a level the low bound is returned, so the sound or roll is fixed.
int Random(Level* level, int lo, int hi)
{
    return level ? level->getRand(lo, hi) : lo;
}
} // namespace

void CActorHuman::UpdateCombatPosition()
{
    // While the combat idle plays, the NPC stands still. Otherwise it moves by its animation speed
    // plus 16 times the pending adjust offset, which is then cleared so it applies only once.
    int sx = 0, sy = 0;
    if (!Plays(A_COMBAT_IDLE)) {
        sx = GetSpeedX(false) + 16 * m_adjustOffsetX;
        sy = GetSpeedY(false) + 16 * m_adjustOffsetY;
        ResetAdjustOffset();
    }
    UpdatePositionSpd(dir, sx, sy, -7, 4);
}

void CActorHuman::UpdateCombat()
{
    const int s = m_state;
    // A sword flagged as out but hidden is shown again in idle, walk or run.
    if (!HasSwordOut() && m_isSwordOut && (s == H::IDLE || s == H::WALK || s == H::RUN))
        SwordShow();
    Level* level = TheLevel();
    // During a cutscene no combat state advances.
    if (level && level->IsCutscenePlaying())
        return;
    if (!IsCombatState(s)) {
        const bool swordStates = s == H::IDLE || s == H::LOOK_AT || s == H::PREPARE2HIT || s == H::WALK ||
                                 s == H::RUN || s == H::FALL || s == H::LAND || s == H::SILENT_KILL_HIT ||
                                 s == H::SILENT_KILL_IDLE || s == H::SILENT_KILL_COUNTER;
        // Outside combat the blade stays visible only in the listed states.
        if (HasSwordOut() && !swordStates)
            SwordHide();
        return;
    }

    // SetNextFrame advances the animation and reports whether it ended, and every case below reads
    // that result.
    const int ended = SetNextFrame(0, 0);
    const int frame = m_pAnimation ? m_pAnimation->GetCurrentFrame() : 0;
    switch (s) {
    case H::COMBAT_UNSHEATH:
        // The blade appears after frame 6400, which is 6.25 frames at 1024 units per frame.
        if (frame > FRAME_SWORD_SHOWN)
            SwordShow();
        if (ended) {
            SetState(H::IDLE);
            EnGarde();
        } else {
            UpdateCombatPosition();
        }
        return;
    case H::COMBAT_SHEATH:
        if (frame > FRAME_SWORD_HIDDEN)
            SwordHide();
        if (ended) {
            SetAnim(A_IDLE, ANIM_LOOP);
            SetState(H::IDLE);
        } else {
            UpdateCombatPosition();
        }
        return;
    case H::COMBAT_ATTACK:
    case H::COMBAT_COUNTER_ATTACK: {
        // A swing sound needs the negated animation time to fall inside a window of the current
        // animation.
        const int t = m_pAnimation ? -m_pAnimation->GetAnimTime() : 0;
        const int anim = GetCurrentAnim();
        for (const SwingWindow& w : SWING_WINDOWS) {
            if (w.anim == anim && w.low < t && t <= w.high && Abs(t - m_last_frame3) > SWING_SOUND_SPACING) {
                HumanStateSteps::Sound(Random(level, SND_SWING_FIRST, SND_SWING_LAST));
                m_last_frame3 = t;
            }
        }
        // The blow lands at one moment. For ATTACK_ONGROUND and COUNTER_ATTACK_4 this is when the
        // armed m_frameEvent passes frame 3072, and clearing it makes the blow fire once. For
        // every other attack it is when the sequence moves from its first part to its second.
        const int before = m_animSequenceIndex;
        const int done = UpdateAnimSequence((signed char)ended);
        if (m_subState == ATTACK_ONGROUND || m_subState == COUNTER_ATTACK_4) {
            if (m_frameEvent && (m_pAnimation ? m_pAnimation->GetCurrentFrame() : 0) > FRAME_EVENT_BLOW) {
                m_frameEvent = 0;
                AttackHurt();
            }
        } else if (before == 0 && m_animSequenceIndex == 1) {
            AttackHurt();
        }
        if (done) {
            // The turning attack ends facing the other way: 2048 is half of the 4096-step circle,
            // so dir 3000 becomes 952.
            if (anim == A_TURNING_ATTACK)
                dir = (dir + 2048) & 0xFFF;
            ResetOpponent();
            if (IsOneOfTypes(NPC_KIND_AXE)) {
                SetAnim(A_IDLE, ANIM_LOOP);
                SetState(H::AXEGUY_IDLE);
            } else {
                SetAnim(A_COMBAT_IDLE, ANIM_LOOP);
                SetState(H::IDLE);
            }
        } else {
            UpdateCombatPosition();
        }
        return;
    }
    case H::COMBAT_BLOCK:
        if (UpdateAnimSequence((signed char)ended)) {
            if (IsOneOfTypes(NPC_KIND_AXE)) {
                SetAnim(A_IDLE, ANIM_LOOP);
                SetState(H::AXEGUY_IDLE);
            } else {
                SetAnim(A_GUARD, ANIM_LOOP);
                SetState(H::IDLE);
            }
            return;
        }
        UpdateCombatPosition();
        // A clash sound plays within a fixed time window of the block animation.
        if (Plays(A_BLOCK) && m_pAnimation) {
            const int t = -m_pAnimation->GetAnimTime();
            if (t > 437618 && t <= 437815)
                HumanStateSteps::Sound(Random(level, SND_CLASH_FIRST, SND_CLASH_LAST));
        }
        return;
    case H::COMBAT_HIT:
        if (UpdateAnimSequence((signed char)ended)) {
            SetAnim(HasSwordOut() ? A_COMBAT_IDLE : A_IDLE, ANIM_LOOP);
            SetState(H::IDLE);
        } else {
            UpdateCombatPosition();
        }
        return;
    case H::COMBAT_HIT_TO_UNBALANCED:
        if (!UpdateAnimSequence((signed char)ended)) {
            UpdateCombatPosition();
            return;
        }
        // The NPC shakes the blow off instead of staggering when it is flagged ACTOR_FLAG_NO_GRAB,
        // when a captain takes COUNTER_ATTACK_1, or when a category 2 NPC rolls above 300 of 1000.
        if (getActorFlag(ACTOR_FLAG_NO_GRAB) || (m_category == 3 && m_subState == COUNTER_ATTACK_1) ||
            (m_category == 2 && Random(level, 0, 1000) > 300)) {
            SetAnim(A_RECOVER, ANIM_ONCE);
            SetState(H::IDLE);
        } else {
            ActionUnbalanced();
        }
        return;
    case H::COMBAT_UNBALANCED:
        // ActionUnbalanced set m_timer to 60. Until it runs out, the stagger animation restarts
        // each time it ends.
        if (--m_timer < 0) {
            SetAnim(A_RECOVER, ANIM_ONCE);
            SetState(H::IDLE);
        } else if (ended) {
            SetAnim(GetCurrentAnim(), ANIM_ONCE);
        }
        return;
    case H::COMBAT_HIT_TO_GROUND: {
        if (!ended) {
            UpdateCombatPosition();
            return;
        }
        // An NPC with no health left dies on the ground instead of lying down.
        if (m_nHealthPoints <= 0) {
            ActionBeginDeathSeq(A_DYING_ON_GROUND, 0);
            return;
        }
        SetAnim(A_LIE, ANIM_LOOP);
        // Ground is probed from 180 cm above the NPC, and a gap of more than 10 cm makes it fall.
        // ActionFall keeps the animation for this state, so the NPC falls lying.
        const int ground = level ? CmFromFx(level->GetGroundZ(FxFromCm(position.x), FxFromCm(position.y),
                                                              FxFromCm(position.z + PROBE_UP)))
                                 : position.z;
        if (ground < position.z - FALL_GAP) {
            ActionFall();
            return;
        }
        const int t = m_subState;
        // Some NPCs get up at once: those flagged ACTOR_FLAG_NO_GRAB, a captain floored by
        // ATTACK_7, ATTACK_8 or COUNTER_ATTACK_4, and a category 2 NPC floored by ATTACK_7. The
        // rest lie for 60 frames.
        const bool upAtOnce = getActorFlag(ACTOR_FLAG_NO_GRAB) ||
                              (m_category == 3 && (t == ATTACK_7 || t == ATTACK_8 || t == COUNTER_ATTACK_4)) ||
                              (m_category == 2 && t == ATTACK_7);
        if (upAtOnce) {
            SetAnim(A_GET_UP, ANIM_ONCE);
            SetState(H::IDLE);
        } else {
            SetState(H::COMBAT_ONGROUND);
            m_timer = ON_GROUND_FRAMES;
        }
        return;
    }
    case H::COMBAT_ONGROUND:
        // Health is checked again when the time runs out, so hurt taken while lying can still
        // kill.
        if (--m_timer < 0) {
            if (m_nHealthPoints <= 0) {
                ActionBeginDeathSeq(A_DYING_ON_GROUND, 0);
            } else {
                SetAnim(A_GET_UP, ANIM_ONCE);
                SetState(H::IDLE);
            }
        } else if (ended) {
            SetAnim(GetCurrentAnim(), ANIM_ONCE);
        }
        return;
    default:
        // COMBAT_BLOCK_WAIT and the three *_TO_IDLE states wait for others to move them on.
        return;
    }
}
