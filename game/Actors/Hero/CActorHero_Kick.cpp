// The sweep of a kick or of the eighth sword swing: over a window of animation
// frames the foot (or blade) turns a half turn from the hero's left to its right,
// and the NPCs the sector of the frame catches are knocked away.
#include "Actors/Hero/CActorHero.h"

#include <cstdlib>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Animation/AniMgr.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

using H = HumanState;

namespace {

enum {
    KICK_FIRST = 5, KICK_LAST = 9, KICK_REACH = 170,
    SWING_FIRST = 10, SWING_LAST_AFTER = 6, SWING_REACH = 340,
    SWEEP_HEIGHT = 50, LINE_OF_SIGHT_HEIGHT = 150, PER_MILLE = 1000,
    KINDS_KNOCKED = NPC_KIND_GUARD | NPC_KIND_CIVILIAN2 | NPC_KIND_ARCHER,
    SUB_STATE_KNOCKED = 8, SUB_STATE_KNOCKED_CAT2 = 7, KNOCKED_CATEGORY = 2,
    SND_KICK_HIT = 89
};

} // namespace

void CActorHero::KickPushEnnemiesAway(BOOL isAttack9)
{
    Level* level = GetLevel();
    if (!level || !m_pAnimation || !level->actors[ACTOR_TYPE_HUMAN])
        return;
    int f = m_pAnimation->GetCurrentFrame() >> CAniMgr::FRAME_SHIFT;
    int first = KICK_FIRST, last = KICK_LAST, reach = KICK_REACH;
    if (isAttack9) {
        const int n = m_pAnimation->GetFramesCount(ZabrinAnim::SW_AT6_TO_AT8) >> CAniMgr::FRAME_SHIFT;
        if (GetCurrentAnim() != ZabrinAnim::SW_AT6_TO_AT8)
            f += n;
        first = SWING_FIRST;
        last = n + SWING_LAST_AFTER;
        reach = SWING_REACH;
    }
    // A window of one frame (a swing animation too short) has no sweep to divide.
    if (f < first || f > last || last <= first)
        return;
    const int s = 2048 / (last - first);
    const int sweepDir = (m_dir + 1024 + (first - f) * s) & 4095;
    const int halfWidth = s >> 1;

    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActor* a = level->actors[ACTOR_TYPE_HUMAN][i];
        if (!a || !a->IsActive() || a->GetActorType() != ACTOR_TYPE_HUMAN)
            continue;
        CActorHuman* npc = static_cast<CActorHuman*>(a);
        if ((isAttack9 && npc == m_opponent) || npc->getActorFlag(ACTOR_FLAG_NO_DAMAGE) || npc->IsDying())
            continue;
        const Vector3d v = npc->position - position;
        if (std::abs(v.z) > SWEEP_HEIGHT || std::abs(v.x) > reach || std::abs(v.y) > reach ||
            (long long)v.x * v.x + (long long)v.y * v.y > (long long)reach * reach)
            continue;
        const int angle = AngleDiff(v.x, v.y, 0) & 4095;
        if (AngleDiff(angle, sweepDir) > halfWidth)
            continue;
        // The draw is made for every NPC that gets here, so the sequence advances alike.
        const int r = level->getRand(0, PER_MILLE);
        if (!isAttack9 && npc->IsOneOfTypes(NPC_KIND_GUARD)) {
            const GUARD_INFO* info = npc->GetGuardInfo(-1);
            if (info && info->m_kick_chance < r)
                continue;
        }
        if (GetCollisionBetween(npc, LINE_OF_SIGHT_HEIGHT) == 1)
            continue;
        if (isAttack9 ? (!npc->IsInCombat() && !npc->CanBePushed()) : !npc->CanBePushed())
            continue;

        if (level->m_pAlarmManager)
            level->m_pAlarmManager->AddIncident(EAlarmIncidentTypes::IT_MAJOR, position.x, position.y, position.z);
        npc->dir = (angle + 2048) & 4095;
        if (npc->IsOneOfTypes(KINDS_KNOCKED)) {
            if (isAttack9 && (npc->IsReadyForActions() || npc->IsOneOfTypes(NPC_KIND_ARCHER))) {
                npc->SetState(H::COMBAT_HIT_TO_GROUND);
                npc->SetAnim(ZabrinAnim::SW_DM2_TO_ON_GR, ANIM_MODE);
                npc->m_subState = npc->m_category == KNOCKED_CATEGORY ? SUB_STATE_KNOCKED_CAT2 : SUB_STATE_KNOCKED;
            } else {
                npc->SetState(H::COMBAT_HIT);
                npc->StartAnimSequence(ZabrinAnim::SW_DM1_TO_SW_IDLE, -1, -1, -1);
            }
        } else if (npc->IsOneOfTypes(NPC_KIND_CIVILIAN)) {
            npc->ActionPushFall(npc->dir + 2048);
        }
        PlayHeroSound(SND_KICK_HIT);
    }
}
