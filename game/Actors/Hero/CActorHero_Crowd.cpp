// The hero's contact with the crowd: pushing NPCs aside or knocking them down,
// bouncing off those that cannot be moved, the guard's curiosity at being
// barged into, and calm NPCs turning to look at a hero rushing past.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/HeroCrowd.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

// While this is null, HandleAIBehaviour returns at once, so the hero neither meets the crowd nor
// reacts to it.
IHeroCrowd* g_pHeroCrowd = nullptr;

namespace {

typedef ZabrinState Z;

// Distances are in cm and headings take 4096 units per turn. NPC_SEARCH_SQR is 300 squared, so it
// matches the per-axis search box. CURIOUS_TURN (1536) is three eighths of a turn.
enum {
    NPC_SEARCH_MAN = 300,       // cm per axis
    NPC_SEARCH_SQR = 90000,     // cm squared
    CONTACT_RADIUS = 40,        // cm
    CURIOUS_MIN_SQR = 7000,
    CURIOUS_MAX_SQR = 59999,
    CURIOUS_TURN = 1536,
    CURIOUS_LAST_FRAMES = 6,
    CURIOUS_WALK_CHANCE = 10,
    CURIOUS_RUN_CHANCE = 30,
    SURPRISE_AFTER_CURIOUS = 80,
    SURPRISE_AFTER_CONTACT = 20,
    RUNNING_FRAMES = 15,
    WALKING_FRAMES = 10,
    THROW_DOWN_CHANCE = 19,
    PUSH_STRENGTH = 10,
    CRATE_PUSH_CONE = 511,
    // An NPC that keeps touching the proposed position after every push is met
    // at most this many times in one frame.
    MAX_CONTACTS = 8
};
// NPC kind bits: guard; the heavy kinds that never turn to look (axe, charger,
// shield guard, sword master); the shield guard.
enum { KIND_GUARD = 2, KIND_NOT_CURIOUS = 1136, KIND_SHIELD_GUARD = 64 };
// Actor flag of an NPC that takes a blocked push without the hero stumbling.
enum : u32 { FLAG_NO_PUSH_FAIL = 0x800000u };
// Attack types during which the opponent is not met as a body.
enum { COUNTER_ATTACK_4 = 11, ATTACK_ONGROUND = 15, ATTACK_GRAB = 17, COUNTER_GRAB = 18 };
// Crate kinds: carried box and pushable crate.
enum { KIND_CARRIED_BOX = 0x01, KIND_PUSHABLE = 0x80 };

// Two headings of one turn brought together across the wrap.
void BringTogether(int& a, int& b)
{
    // This only applies when one heading is past three quarters of a turn and the other is within
    // the first quarter. Example: a=4000, b=100 gives b=4196, so the gap is 196 rather than 3900.
    if (a > 3071 && b <= 1024)
        b += 4096;
    else if (b > 3071 && a <= 1024)
        a += 4096;
}

int Sqr2D(const Vector3d& a, const Vector3d& b)
{
    // This is the squared distance in the plane; height is ignored.
    const int dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

// Only the closest active human inside the search area is tested. It is hit if it is within
// CONTACT_RADIUS of the proposed position, or of the point where a held crate sits.
CActor* CActorHero::IsCollidingWithActors(Vector3d& vTestPos)
{
    Level* level = GetLevel();
    if (!level || level->m_disableActorsCollisions)
        return nullptr;
    CActor* npc = level->GetClosestActiveActor(this, ACTOR_TYPE_HUMAN, -1, NPC_SEARCH_MAN, NPC_SEARCH_SQR, nullptr);
    if (!npc || !npc->IsCollidable())
        return nullptr;
    if (npc->IsIntersecting(vTestPos, CONTACT_RADIUS))
        return npc;
    if (m_attachedObject && (m_attachedObject->m_actorType & KIND_CRATE)) {
        Vector3d p(m_attachedObjectPhX + m_attachedObjectOffsetX, m_attachedObjectPhY + m_attachedObjectOffsetY,
                   m_attachedObjectPhZ + m_attachedObjectOffsetZ);
        p.RotateZ(m_dir);
        p += position;
        if (npc->IsIntersecting(p, CONTACT_RADIUS))
            return npc;
    }
    return nullptr;
}

void CActorHero::ReactToPassingCrowd(Level* level)
{
    // Reactions need more than 15 frames of running or more than 10 of walking, and no surprise
    // timer still counting.
    if ((m_nrFramesRunning <= RUNNING_FRAMES && m_nrFramesWalking <= WALKING_FRAMES) || m_SurpriseTimer != 0)
        return;
    int d = 0;
    CActor* npc = level->GetClosestActiveActor(this, ACTOR_TYPE_HUMAN, -1, NPC_SEARCH_MAN, NPC_SEARCH_SQR, &d);
    if (!npc)
        return;
    // Both headings are wrapped to one turn and brought together. This way a difference above 1536
    // means the NPC faces largely against the hero.
    int h = m_dir & 0xFFF, n = npc->dir & 0xFFF;
    BringTogether(h, n);
    // The NPC turns to look only if it has been the closest for at most 6 updates, sits inside the
    // distance band, and is none of the heavy kinds.
    if (!g_pHeroCrowd->IsInCombat(npc) && !g_pHeroCrowd->IsDying(npc) && npc == m_LastClosestActor &&
        m_LastClosestActorTimer <= CURIOUS_LAST_FRAMES && d > CURIOUS_MIN_SQR && d <= CURIOUS_MAX_SQR &&
        Abs(h - n) > CURIOUS_TURN && !(npc->m_actorType & KIND_NOT_CURIOUS)) {
        // About 10 in 100 updates while walking, or 30 while running, trigger the look.
        const int chance = IsWalking() ? CURIOUS_WALK_CHANCE : CURIOUS_RUN_CHANCE;
        if (g_pGame && g_pGame->getRand(0, 100) < chance) {
            m_SurpriseTimer = SURPRISE_AFTER_CURIOUS;
            g_pHeroCrowd->ActionCurious(npc);
        }
    }
    // The timer counts consecutive updates in which the same NPC stays the closest. A new NPC
    // restarts it at 0.
    if (npc == m_LastClosestActor) {
        ++m_LastClosestActorTimer;
    } else {
        m_LastClosestActorTimer = 0;
        m_LastClosestActor = npc;
    }
    m_LastClosestActorDist = d;
}

void CActorHero::HandleAIBehaviour(G3DXVECTOR3& new_pos, G3DXVECTOR3& new_spd, GFIXED& horiz_speed)
{
    Level* level = GetLevel();
    const int s = m_state;
    if (!g_pHeroCrowd || !level || s == Z::HAWK_QUORVANATE || s == Z::CG_KILL_SUCCESS || s == Z::CG_ATTACK_1 ||
        (s >= Z::SG_EVADE_1 && s <= Z::SG_BLOCK))
        return;
    // T is the proposed position in cm. The same T is tested again after each push at the end of
    // the loop.
    Vector3d T = ToCm(new_pos);
    CActor* npc = IsCollidingWithActors(T);
    // During these grab and ground attacks the hero passes through the opponent.
    if (npc && IsInCombat() && npc == m_opponent &&
        (m_subState == COUNTER_ATTACK_4 || m_subState == ATTACK_ONGROUND || m_subState == ATTACK_GRAB ||
         m_subState == COUNTER_GRAB))
        npc = nullptr;
    if (!npc) {
        ReactToPassingCrowd(level);
        return;
    }

    // Hold the hero where it is in the plane, with no horizontal motion left.
    auto holdXY = [&](bool wholePosition) {
        // With true, new_pos is taken whole, height included. With false, new_pos keeps its
        // proposed height, so a fall goes on.
        m_vSpd.x = m_vSpd.y = 0;
        m_vAcc.x = m_vAcc.y = 0;
        new_spd.x = new_spd.y = 0;
        if (wholePosition) {
            new_pos = m_vPos;
        } else {
            new_pos.x = m_vPos.x;
            new_pos.y = m_vPos.y;
        }
        horiz_speed = 0;
    };
    const u32 heldKind = m_attachedObject ? (u32)m_attachedObject->m_actorType : 0u;

    // The loop meets each NPC still touching T, up to MAX_CONTACTS times in one update.
    for (int contacts = 0; npc && contacts < MAX_CONTACTS; ++contacts) {
        const Vector3d here = ToCm(m_vPos);
        // If the step moves away from the NPC, nothing is done.
        if (Sqr2D(npc->position, T) > Sqr2D(npc->position, here))
            return; // moving away from it
        if ((npc->m_actorType & KIND_GUARD) && level->m_pAlarmManager)
            level->m_pAlarmManager->AddIncident(EAlarmIncidentTypes::IT_GUARD_CURIOUS, npc->position.x,
                                                npc->position.y, npc->position.z);
        if (IsInCombat()) {
            holdXY(true);
            return;
        }
        const int anim = CActor::GetCurrentAnim();
        // An NPC in combat, or a crate in the hands, blocks the hero. A hero in the air is dropped
        // to the ground and set in a hit-to-ground state; otherwise the hero stumbles.
        if (g_pHeroCrowd->IsInCombat(npc) || (heldKind & KIND_CRATE)) {
            holdXY(false);
            if ((s == Z::JUMP || s == Z::FALL) && !IsAnimLiedOnGround(anim)) {
                m_vPos.z = new_pos.z = GroundFromAbove(m_vPos.x, m_vPos.y, m_vPos.z);
                SetAnim(ZabrinAnim::SW_DM1_TO_ON_GR, ANIM_MODE);
                SetState(Z::COMBAT_HIT_TO_GROUND);
            } else if (anim != ZabrinAnim::AL_PUSH_STOPPED) {
                SetAnim(ZabrinAnim::AL_PUSH_STOPPED, 1);
                SetState(Z::NPC_PUSH_FAIL);
            }
            m_PushFailedDir = m_dir;
            return;
        }
        // The sniper is never knocked over. Any other NPC falls when the hero jumps or falls into
        // it, or walks into it with a carried box.
        if (npc != g_pHeroCrowd->GetSniper() &&
            (s == Z::JUMP || s == Z::FALL || (heldKind & KIND_CARRIED_BOX))) {
            g_pHeroCrowd->ActionPushFall(npc, m_dir);
            return;
        }
        if (heldKind & KIND_PUSHABLE) {
            const Vector3d d = npc->position - here;
            // A pushing hero stops only when the NPC lies within 511 units (an eighth of a turn)
            // either side of the facing. In every other case the contact with a pushable crate
            // does nothing.
            if (Abs(AngleDiff(d.x, d.y, m_dir)) <= CRATE_PUSH_CONE && s == Z::PUSHING_CRATE) {
                m_vSpd = m_vAcc = G3DXVECTOR3();
                new_pos = m_vPos;
                new_spd = G3DXVECTOR3();
                horiz_speed = 0;
                SetState(Z::IDLE_WITH_PUSHABLE_CRATE);
                SetAnim(ZabrinAnim::CRATE_PUSH_IDLE, ANIM_MODE);
            }
            return;
        }

        m_SurpriseTimer = SURPRISE_AFTER_CONTACT;
        // A is the bearing to the NPC turned a quarter turn and wrapped, then brought together
        // with the heading.
        int A = (Atan2i(npc->position.x - here.x, npc->position.y - here.y) + 1024) & 0xFFF;
        int H = m_dir & 0xFFF;
        BringTogether(H, A);
        // The NPC is pushed a quarter turn aside from the heading, toward A's side. Example: H=0,
        // A=200 gives pushDir=1024.
        const int pushDir = H < A ? H + 1024 : H - 1024;

        // An NPC that cannot be pushed stops the hero dead. The hero stumbles unless the NPC has
        // FLAG_NO_PUSH_FAIL set or is a shield guard. m_PushFailedDir keeps the blocked heading.
        if (!npc->CanBePushed()) {
            holdXY(true);
            if (anim != ZabrinAnim::AL_PUSH_STOPPED) {
                if (!npc->getActorFlag(FLAG_NO_PUSH_FAIL) && !(npc->m_actorType & KIND_SHIELD_GUARD)) {
                    SetAnim(ZabrinAnim::AL_PUSH_STOPPED, 1);
                    SetState(Z::NPC_PUSH_FAIL);
                }
                m_PushFailedDir = m_dir;
            }
            horiz_speed = 0;
            return;
        }
        // If the NPC faces within a quarter turn of the hero's heading, the hero comes from
        // behind. About 19 in 100 such contacts throw the NPC down.
        if (!IsInCombat() && AngleDiff(m_dir, npc->dir) <= 1023 && g_pGame && g_pGame->getRand(0, 100) <= THROW_DOWN_CHANCE) {
            // From behind: the NPC is thrown to the ground.
            if (anim != ZabrinAnim::AL_PUSHHARD_RUN)
                SetAnim(ZabrinAnim::AL_PUSHHARD_RUN, 1);
            g_pHeroCrowd->ActionThrowDown(npc, m_dir);
        } else if (!npc->ActionPushActor(m_dir, pushDir, PUSH_STRENGTH, s == Z::JUMP)) {
            if (!IsInCombat() && anim != ZabrinAnim::AL_PUSHHARD_RUN)
                SetAnim(ZabrinAnim::AL_PUSHHARD_RUN, 1);
            g_pHeroCrowd->ActionPushFall(npc, m_dir);
            return;
        } else if (!IsInCombat() && anim != ZabrinAnim::AL_PUSHSOFT_RUN) {
            // The hero plays the soft push when faster than 32 times m_speedFactor or when the NPC
            // is already falling. Otherwise the hero plays the side push toward the NPC.
            if (horiz_speed > m_speedFactor * 32 || g_pHeroCrowd->IsPushedFall(npc)) {
                SetAnim(ZabrinAnim::AL_PUSHSOFT_RUN, 1);
            } else {
                const int side = H < A ? ZabrinAnim::PUSH_NPC_LEFT : ZabrinAnim::PUSH_NPC_RIGHT;
                if (anim != side)
                    SetAnim(side, 1);
            }
        }
        // The same T is tested again. The pushed NPC may still touch it, or another NPC may now be
        // the closest.
        npc = IsCollidingWithActors(T);
    }
}
