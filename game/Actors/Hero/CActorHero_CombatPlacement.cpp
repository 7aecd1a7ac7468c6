// Sword combat: whom the hero fights and where the two fighters stand.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Animation/AniMgr.h"
#include "Level/Level.h"
#include "SceneObject.h"
#include "Lib3D/GX_Math.h"

typedef ZabrinState Z;
typedef HumanState H;

namespace {
// Kinds the search never picks (sniper, shield guard), kinds that count as a
// fighter near a civilian, and kinds of the fighter priority.
const int KINDS_NEVER_FOUGHT = NPC_KIND_SNIPER | NPC_KIND_SHIELD;
// This differs from KINDS_FIGHTERS only by the archer: an archer nearby hides civilians, but it
// takes its own priority of 200.
const int KINDS_FIGHTERS_NEAR = NPC_KIND_GUARD | NPC_KIND_CIVILIAN2 | NPC_KIND_ARCHER | NPC_KIND_AXE | NPC_KIND_CHARGER | NPC_KIND_SWORDMASTER;
const int KINDS_FIGHTERS = NPC_KIND_GUARD | NPC_KIND_CIVILIAN2 | NPC_KIND_AXE | NPC_KIND_CHARGER | NPC_KIND_SWORDMASTER;
// Half-sizes (cm) of the box that CheckEnemiesInCombatAround scans; RotateBlockToClosestEnnemy
// also uses the Z half-size.
const int COMBAT_AROUND_Z = 150, COMBAT_AROUND_XY = 1500;
// The block turns toward these kinds (guard, archer, axe heavy, shield guard,
// sword master) within 600 cm.
const int KINDS_BLOCKED_AGAINST = NPC_KIND_GUARD | NPC_KIND_ARCHER | NPC_KIND_AXE | NPC_KIND_SHIELD | NPC_KIND_SWORDMASTER;
// Squared, this is the starting nearest distance, so only NPCs within 600 cm can win.
const long long BLOCK_TURN_XY = 600;
// The stars over the head (cm at scale 32) and their render flag.
const int DIZZY_HEAD = 180, DIZZY_SCALE_ONE = 32, DIZZY_RENDER_FLAGS = 0x2000000;

// In these sword master states FindOpponent skips both the facing-angle test and the collision
// test.
bool IsSwordMasterDuelState(int s)
{
    return s == H::SWORDGUY_DIZZY3 || s == H::SWORDGUY_QTE2_START1 || s == H::SWORDGUY_QTE2_START2 ||
           s == H::SWORDGUY_QTE2_START2_GOOD || s == H::SWORDGUY_ATTACK1 || s == H::SWORDGUY_QTE1_START;
}

// PUSHED_FALL counts as lying only while m_timer is positive.
bool LiesOnGround(const CActorHuman* npc)
{
    return npc->m_state == H::COMBAT_ONGROUND || npc->m_state == H::COMBAT_UNBALANCED ||
           (npc->m_state == H::PUSHED_FALL && npc->m_timer > 0);
}

// Radius (cm) of a fighter's body as the crowd meets it.
const int BODY_RADIUS = 40;

// Whether a third NPC, neither of the two fighters, stands in a fighter's body
// at `at` (cm).
bool ThirdBodyAt(Level* level, Vector3d at, const CActor* a, const CActor* b)
{
    // With actor collisions disabled, nothing ever blocks a step.
    if (!level || level->m_disableActorsCollisions || !level->actors[ACTOR_TYPE_HUMAN])
        return false;
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActor* other = level->actors[ACTOR_TYPE_HUMAN][i];
        if (other && other != a && other != b && other->IsActive() && other->IsCollidable() &&
            other->IsIntersecting(at, BODY_RADIUS))
            return true;
    }
    return false;
}
} // namespace

// A still-valid given opponent is kept without a scan. Otherwise every human is filtered by a box,
// then by range and by angle. The winner has the highest priority, and ties go to the nearer one.
CActorHuman* CActorHero::FindOpponent(CActorHuman* opponent, int maxDistance, int maxAngle)
{
    if (opponent) {
        if (opponent->CanBeAttacked() && opponent->IsOpponentInRange(this))
            return opponent;
    }
    Level* level = GetLevel();
    if (!level || !level->actors[ACTOR_TYPE_HUMAN])
        return nullptr;
    // -1 selects the default ring of MAX_ATTACK_RADIUS (200 cm).
    if (maxDistance == -1)
        maxDistance = MAX_ATTACK_RADIUS;
    const Vector3d hero = ToCm(m_vPos);
    CActorHuman* best = nullptr;
    int bestPriority = -1;
    long long bestD2 = 0;
    bool guardNear = false;
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
        if (!npc || !npc->IsActive() || npc->getActorFlag(ACTOR_FLAG_DESTROYED) || npc->IsDying() ||
            npc->IsOneOfTypes(KINDS_NEVER_FOUGHT) || npc->getActorFlag(ACTOR_FLAG_NO_DAMAGE) ||
            npc->m_canBeQuorvanated)
            continue;
        const int vx = npc->position.x - hero.x, vy = npc->position.y - hero.y, vz = npc->position.z - hero.z;
        // A cheap box test runs before the squared distance. No NPC beyond 400 cm on either axis,
        // or 150 cm in height, is ever picked, whatever maxDistance is.
        if (Abs(vz) > 150 || Abs(vx) > 400 || Abs(vy) > 400)
            continue;
        const long long d2 = (long long)vx * vx + (long long)vy * vy;
        // 159999 is just under 400². This runs before the range and CanBeAttacked filters, so any
        // such fighter counts. guardNear only turns on during the loop, so a civilian is skipped
        // only when that fighter came earlier in the actor array.
        if (npc->IsOneOfTypes(KINDS_FIGHTERS_NEAR) && d2 <= 159999)
            guardNear = true;
        int priority = 0;
        // A grounded NPC within 200 cm gets priority 300, above every kind priority (at most 200),
        // so it beats any standing target.
        if (LiesOnGround(npc)) {
            if (Abs(vx) > 200 || Abs(vy) > 200 || d2 > 40000)
                continue;
            priority = 300;
        } else if (npc->IsOneOfTypes(NPC_KIND_AXE)) {
            if (Abs(vx) > 300 || Abs(vy) > 300 || d2 > 90000)
                continue;
        } else if (Abs(vx) > maxDistance || Abs(vy) > maxDistance || d2 > (long long)maxDistance * maxDistance) {
            continue;
        }
        if (!npc->CanBeAttacked())
            continue;
        const bool boss = IsSwordMasterDuelState(npc->m_state);
        // A maxAngle of 2048 or more (half of the 4096 circle) turns off the facing test.
        if (!boss && maxAngle <= 2047 && Abs(AngleDiff(vx, vy, m_dir)) > maxAngle)
            continue;
        int kindPriority = 0;
        // Kind priorities are: a guard 100, a guard in PREPARE2HIT 180, other fighters 130, and an
        // archer 200. Other kinds stay at 0.
        if (npc->IsOneOfTypes(KINDS_FIGHTERS)) {
            kindPriority = 100;
            if (!npc->IsOneOfTypes(NPC_KIND_GUARD))
                kindPriority = 130;
            else if (npc->m_state == H::PREPARE2HIT)
                kindPriority = 180;
        } else if (npc->IsOneOfTypes(NPC_KIND_ARCHER)) {
            kindPriority = 200;
        } else if (npc->IsOneOfTypes(NPC_KIND_CIVILIAN) && guardNear) {
            continue;
        }
        if (kindPriority > priority)
            priority = kindPriority;
        // A result of 1 from GetCollisionBetween at 150 drops the candidate. This is the last
        // filter, so blocked NPCs never become best.
        if (!boss && GetCollisionBetween(npc, 150) == 1)
            continue;
        // Strictly nearer wins a tie. With equal priority and equal distance, the first NPC found
        // stays.
        if (priority > bestPriority || (priority == bestPriority && d2 < bestD2)) {
            best = npc;
            bestPriority = priority;
            bestD2 = d2;
        }
    }
    return best;
}

CActorHuman* CActorHero::FindGHookOpponent()
{
    if (!m_canUseGraplingHook)
        return nullptr;
    // Searches up to 800 cm and within 768 of the 4096 circle on either side of the hero's facing.
    CActorHuman* npc = FindOpponent(nullptr, 800, 768);
    if (!npc)
        return nullptr;
    switch (m_state) {
    case Z::IDLE:
    case Z::WALK:
    case Z::RUN:
    case Z::COMBAT_IDLE:
    case Z::COMBAT_WALK:
    case Z::COMBAT_RUN:
        break;
    default:
        return nullptr;
    }
    const Vector3d hero = ToCm(m_vPos);
    const long long dx = npc->position.x - hero.x, dy = npc->position.y - hero.y;
    // 10000 is 100²: a target nearer than 100 cm is refused.
    if (dx * dx + dy * dy < 10000)
        return nullptr;
    if (npc->IsOneOfTypes(NPC_KIND_GUARD))
        return npc->m_category <= 2 ? npc : nullptr;
    return npc->IsOneOfTypes(NPC_KIND_ARCHER) ? npc : nullptr;
}

void CActorHero::OrientToOpponent(CActor* opponent)
{
    if (!opponent)
        return;
    const Vector3d hero = ToCm(m_vPos);
    // AngleDiff against reference 0 gives the heading toward the opponent. The opponent turns the
    // opposite way (+2048, a half turn), and both are masked to 0..4095.
    const int a = AngleDiff(opponent->position.x - hero.x, opponent->position.y - hero.y, 0);
    dir = m_dir = m_desired_dir = a & 0xFFF;
    opponent->dir = (a + 2048) & 0xFFF;
}

// -1 means the type keeps no set distance, and OffsetOpponent then moves nobody.
int CActorHero::RightDistance(int attackType)
{
    switch (attackType) {
    case ATTACK_1:
        return 192;
    case ATTACK_4:
        return 158;
    case ATTACK_GRAB:
        return 128;
    case FINAL_ATTACK_1:
    case FINAL_ATTACK_2:
    case FINAL_ATTACK_3:
        return 122;
    case ATTACK_10:
        return 100;
    default:
        return -1;
    }
}

// This puts the pair at RightDistance for the hero's current attack. Only one of the two fighters
// steps by the whole difference, and the step lands only when applyNow is set and the spot is
// collision-free.
void CActorHero::OffsetOpponent(CActorDummy* opponent, BOOL heroIsVictim, BOOL applyNow)
{
    if (!opponent)
        return;
    if (m_subState == ATTACK_ONGROUND) {
        StandBesideVictim(opponent);
        return;
    }
    const int wanted = RightDistance(m_subState);
    if (wanted < 0)
        return;
    const Vector3d hero = ToCm(m_vPos);
    const long long dx = opponent->position.x - hero.x, dy = opponent->position.y - hero.y;
    const int d = FSqrtI((unsigned)(dx * dx + dy * dy));
    // For example, with ATTACK_1 (192 cm wanted) at 220 cm, delta is 28: too far.
    const int delta = d - wanted;
    ResetAdjustOffset();
    opponent->ResetAdjustOffset();
    // When too close, the victim steps back; when too far, the attacker steps in. With delta 28
    // and the hero attacking, the hero moves.
    bool heroMoves = delta < 0 ? heroIsVictim : !heroIsVictim;
    if (delta != 0 && applyNow) {
        // The two face each other, so either one's step sets the distance: the
        // other takes it when the one would step into a third body.
        auto blocked = [&](bool heroSide) {
            // This probes the spot where that fighter would stand after the step.
            Vector3d step(0, -delta, 0);
            step.RotateZ(heroSide ? m_dir : opponent->dir);
            return ThirdBodyAt(GetLevel(), (heroSide ? hero : opponent->position) + step, this, opponent);
        };
        // Sides swap only when the chosen side is blocked and the other is free. If both are
        // blocked, the first choice stands.
        if (blocked(heroMoves) && !blocked(!heroMoves))
            heroMoves = !heroMoves;
    }
    if (delta != 0) {
        if (heroMoves)
            ComputeAdjustOffset(delta, m_dir);
        else
            opponent->ComputeAdjustOffset(delta, opponent->dir);
    }
    // Offsets are in cm. Each fighter moves only if its own destination is collision-free; the
    // ×65536/100 converts cm to GFIXED for IsColFree.
    if (applyNow) {
        if (opponent->m_adjustOffsetX || opponent->m_adjustOffsetY) {
            const int ox = opponent->position.x + opponent->m_adjustOffsetX;
            const int oy = opponent->position.y + opponent->m_adjustOffsetY;
            if (IsColFree((int)((long long)ox * 65536 / 100), (int)((long long)oy * 65536 / 100),
                          (int)((long long)opponent->position.z * 65536 / 100))) {
                opponent->position.x = ox;
                opponent->position.y = oy;
            }
        }
        if (m_adjustOffsetX || m_adjustOffsetY) {
            const GFIXED nx = m_vPos.x + (GFIXED)((long long)m_adjustOffsetX * 65536 / 100);
            const GFIXED ny = m_vPos.y + (GFIXED)((long long)m_adjustOffsetY * 65536 / 100);
            if (IsColFree(nx, ny, m_vPos.z)) {
                m_vPos.x = nx;
                m_vPos.y = ny;
                position = ToCm(m_vPos);
            }
        }
    }
    // Both offsets are cleared again, so none carries over past this call, also when applyNow is
    // false.
    ResetAdjustOffset();
    opponent->ResetAdjustOffset();
}

void CActorHero::StandBesideVictim(CActorDummy* victim)
{
    // The point beside the victim's placeholder 0 in its current frame.
    Vector3d p(0, 0, 0);
    if (victim->m_pAnimation) {
        // The frame is built first so that the placeholder reflects the victim's current pose.
        victim->m_pAnimation->BuildFrame();
        MAT m;
        // If the placeholder lookup fails, p stays at the victim's origin before the side step.
        if (victim->m_pAnimation->GetOrientedPlaceholder(m, 0, 0, 8) >= 0)
            p.Init((m.m30 >> 8) - 30, (m.m31 >> 8) - 50, m.m32 >> 8);
    }
    p.RotateZ(victim->dir);
    p += victim->position;
    // The hero faces the victim: its heading plus a half turn.
    m_dir = m_desired_dir = (victim->dir + 2048) & 0xFFF;
    Vector3d side(0, 50, 0);
    side.RotateZ(m_dir);
    p += side;
    G3DXVECTOR3 target((GFIXED)((long long)p.x * 65536 / 100), (GFIXED)((long long)p.y * 65536 / 100),
                       (GFIXED)((long long)p.z * 65536 / 100));
    // If the spot is blocked, the hero is not moved at all, and only the heading set above
    // remains.
    if (!IsColFree(target.x, target.y, target.z))
        return;
    const GFIXED ground = GetGroundZ(target.x, target.y, target.z);
    // More than ONGROUND_STEP above or below the ground there sends the hero onto the victim's own
    // position; otherwise the hero is snapped to the ground.
    if (target.z - ground > ONGROUND_STEP || ground - target.z > ONGROUND_STEP) {
        // Too far above or below the ground there: onto the victim's own place.
        target = G3DXVECTOR3((GFIXED)((long long)victim->position.x * 65536 / 100),
                             (GFIXED)((long long)victim->position.y * 65536 / 100),
                             (GFIXED)((long long)victim->position.z * 65536 / 100));
    } else {
        target.z = ground;
    }
    m_vPos = target;
    position = ToCm(m_vPos);
}

// This turns the animation's local speed plus 16 × the adjust offset into a world speed rotated by
// m_dir, using 16.16 sine and cosine. It then divides by 100 for GFIXED and consumes the offset.
void CActorHero::ConvertAnimOffsetsToSpeed()
{
    const int s = Sinus(m_dir), c = Cosinus(m_dir);
    const int e = GetSpeedX(false) + 16 * m_adjustOffsetX;
    const int f = GetSpeedY(false) + 16 * m_adjustOffsetY;
    const int x = ((c * e) >> 16) - ((s * f) >> 16);
    const int y = ((s * e) >> 16) + ((c * f) >> 16);
    m_vSpd.x = (GFIXED)(((long long)x << 16) / 100);
    m_vSpd.y = (GFIXED)(((long long)y << 16) / 100);
    ResetAdjustOffset();
    PreventEdgeFall();
    m_bAnimOffsetsUsedAsSpeed = 1;
}

// m_sheatSwordTimer counts calls with no combat near. An opponent or any in-combat NPC in the box
// zeroes it.
bool CActorHero::CheckEnemiesInCombatAround()
{
    if (m_opponent) {
        m_sheatSwordTimer = 0;
        return true;
    }
    if (!(m_isSwordOut && (m_state == Z::COMBAT_IDLE || m_state == Z::COMBAT_RUN)))
        m_sheatSwordTimer = 0;
    Level* level = GetLevel();
    if (level && level->actors[ACTOR_TYPE_HUMAN]) {
        const Vector3d hero = ToCm(m_vPos);
        for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
            CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
            if (!npc || !npc->IsActive() || npc->getActorFlag(ACTOR_FLAG_DESTROYED) || npc->IsDying())
                continue;
            if (Abs(npc->position.z - hero.z) > COMBAT_AROUND_Z ||
                Abs(npc->position.x - hero.x) > COMBAT_AROUND_XY || Abs(npc->position.y - hero.y) > COMBAT_AROUND_XY)
                continue;
            // The first in-combat NPC ends the scan.
            if (npc->IsInCombat()) {
                m_sheatSwordTimer = 0;
                return true;
            }
        }
    }
    m_sheatSwordTimer++;
    return false;
}

int CActorHero::MoveToPlaceholder(CActorDummy* pOpponent, int pch)
{
    if (!pOpponent || !pOpponent->m_pAnimation)
        return m_dir;
    // The first frame of the opponent's current animation; its own frame stays.
    CAniMgr* player = pOpponent->m_pAnimation;
    // This builds frame 0 of the opponent's current animation, so the hero is placed from the
    // animation's start pose.
    player->BuildFrame(player->GetCurrentAnim(), 0);
    MAT ph;
    if (player->GetOrientedPlaceholder(ph, 0, pch, 8) < 0)
        return m_dir;
    const CMatrix44 world = pOpponent->GetMatrix();
    // The placeholder's place in 1/16 cm, turned with the opponent.
    const Vector3d local(ph.m30 >> 4, ph.m31 >> 4, ph.m32 >> 4);
    Vector3d p;
    world.RotateVector(&local, &p);
    p += pOpponent->position * 16;
    m_vPos.x = (GFIXED)((long long)p.x * 4096 / 100);
    m_vPos.y = (GFIXED)((long long)p.y * 4096 / 100);
    // Height comes from the opponent, not from the placeholder.
    m_vPos.z = (GFIXED)((long long)pOpponent->position.z * 65536 / 100);
    position = ToCm(m_vPos);
    // The heading: the placeholder's x axis (rotation 4096 = 1) turned with the opponent.
    const Vector3d axis(1000 * (ph.m00 >> 2) >> 12, 1000 * (ph.m01 >> 2) >> 12, 1000 * (ph.m02 >> 2) >> 12);
    Vector3d facing;
    world.RotateVector(&axis, &facing);
    // The +1024 offset on Atan2i is the same one RotateBlockToClosestEnnemy uses for its heading.
    return (Atan2i(facing.x, facing.y) + 1024) & 0xFFF;
}

void CActorHero::RotateBlockToClosestEnnemy()
{
    // This acts only while waiting in the block, and it sets only m_desired_dir.
    if (m_state != Z::COMBAT_BLOCK_WAIT)
        return;
    Level* level = GetLevel();
    if (!level || !level->actors[ACTOR_TYPE_HUMAN])
        return;
    const Vector3d hero = ToCm(m_vPos);
    const CActorHuman* nearest = nullptr;
    long long nearestD2 = BLOCK_TURN_XY * BLOCK_TURN_XY;
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        const CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
        // Only NPCs that are visible and in the view frustum, and of a blocked-against kind, can
        // turn the block.
        if (!npc || !npc->IsActive() || npc->getActorFlag(ACTOR_FLAG_DESTROYED) || npc->IsDying() ||
            !npc->m_IsVisible || !npc->m_isFrustrumVisible || !npc->IsOneOfTypes(KINDS_BLOCKED_AGAINST))
            continue;
        const int vx = npc->position.x - hero.x, vy = npc->position.y - hero.y, vz = npc->position.z - hero.z;
        if (Abs(vz) > COMBAT_AROUND_Z || Abs(vx) > BLOCK_TURN_XY || Abs(vy) > BLOCK_TURN_XY)
            continue;
        const long long d2 = (long long)vx * vx + (long long)vy * vy;
        // <= admits exactly 600 cm and lets a later NPC at an equal distance win.
        if (d2 <= nearestD2) {
            nearest = npc;
            nearestD2 = d2;
        }
    }
    if (nearest)
        m_desired_dir = (Atan2i(nearest->position.x - hero.x, nearest->position.y - hero.y) + 1024) & 0xFFF;
}

void CActorHero::DrawDizzy(CLib3D* pLib3D)
{
    Level* level = GetLevel();
    SceneObject* stars = level ? level->m_dizzy_stars : nullptr;
    if (!stars)
        return;
    Vector3d p;
    if (m_state == Z::COMBAT_UNBALANCED) {
        // Height scales with m_nScale: at scale 32 the stars sit 180 - 10 = 170 cm above the feet.
        p.Init(position.x, position.y, position.z + m_nScale * DIZZY_HEAD / DIZZY_SCALE_ONE - 10);
    } else if (m_state == Z::COMBAT_ONGROUND) {
        // On the ground the stars sit 70 cm along the hero's local Y and 50 cm up, turned by dir.
        p.Init(0, 70, 50);
        p.RotateZ(dir);
        p += position;
    } else {
        return;
    }
    stars->setTranslation(p);
    stars->Render(pLib3D, DIZZY_RENDER_FLAGS);
}
