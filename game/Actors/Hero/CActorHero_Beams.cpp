// The per-state steps on beams: the run onto a beam, standing and walking on it
// with the balance clock and the stance that faces along or across it, and the
// lost balance that ends in a hang from either side of the beam or a fall.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "RigidWorld/RigidWorld.h"

using Z = ZabrinState;

namespace {

// The lengths are 16.16 fixed-point metres, so 65536 is one metre. BALANCE_LOST_FRAMES is the
// number of update steps the lost-balance state waits before it resolves.
enum {
    HERO_HEIGHT = 117964,      // 1.8 m
    HANG_HEIGHT = 123863,      // 1.89 m
    STEP_OFF = 125829 / 2,     // 0.96 m
    BEAM_END_MARGIN = 41943,   // 0.64 m
    LOST_BALANCE_DROP = 159907, // 2.44 m
    BALANCE_LOST_FRAMES = 50
};

} // namespace

// ConvertAnimOffsetsToWorldCoord gives centimetres, and shifting left by 16 then dividing by 100
// turns them into 16.16 metres: cx = 50 gives (50 << 16) / 100 = 32768, which is 0.5 m. The 64-bit
// cast keeps the shift from overflowing int for large offsets.
void CActorHero::AddAnimOffsetToPosition()
{
    int cx = 0, cy = 0;
    ConvertAnimOffsetsToWorldCoord(cx, cy, m_dir, m_nScale);
    m_vPos.x += (GFIXED)(((int64_t)cx << 16) / 100);
    m_vPos.y += (GFIXED)(((int64_t)cy << 16) / 100);
}

// Clamps the hero's coordinate along the beam's long axis into [min + 0.64 m, max - 0.64 m]. If a
// beam is shorter than 1.28 m, lo exceeds hi, and the second test leaves the coordinate at hi.
void CActorHero::KeepAwayFromBeamEnds(const AABOX& b)
{
    // A reference, so the clamp below writes straight into m_vPos.
    GFIXED& c = IsLongInY(b) ? m_vPos.y : m_vPos.x;
    const GFIXED lo = (IsLongInY(b) ? b.minY : b.minX) + BEAM_END_MARGIN;
    const GFIXED hi = (IsLongInY(b) ? b.maxY : b.maxX) - BEAM_END_MARGIN;
    if (c < lo)
        c = lo;
    if (c > hi)
        c = hi;
}

// Waits for the run animation to end, applies its root offset, then tries to grab an edge. Only
// when no edge is grabbed does the hero fall, starting 1.8 m below the position the animation
// left.
void CActorHero::UpdateRunToBeam()
{
    if (!m_bIsAnimEnded)
        return;
    AddAnimOffsetToPosition();
    if (TryToGetDownAndGrabEdge(TRUE))
        return;
    m_vPos.z -= HERO_HEIGHT;
    FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
}

void CActorHero::UpdateBeamTop()
{
    static const int throws[4] = {ZabrinAnim::BEAM_WALK_DAGGER, ZabrinAnim::BEAM_IDLE_DAGGER,
                                  ZabrinAnim::BEAM_SPIDER_IDLE, ZabrinAnim::BEAM_SPIDER_IDLE};
    ReleaseDaggerAtFrame(throws);

    // The balance clock counts down on every step on top of the beam; UpdateHangPullUp starts it
    // at 50 after a climb. At zero the hero stops, starts the unbalanced animation and gets a
    // fresh 50-frame clock for UpdateBeamBalanceLost.
    if (--m_timer <= 0) {
        m_vSpd = G3DXVECTOR3();
        SetAnim(ZabrinAnim::BEAM_UNBALANCED_LONG, ANIM_MODE);
        SetState(Z::BEAM_BALANCE_LOST);
        zabrinFall = true;
        m_timer = BALANCE_LOST_FRAMES;
        return;
    }

    if (m_on_ground) {
        if (b_moving) {
            // The walk animation restarts only once the current one has ended and the hero still
            // has horizontal speed.
            if (m_bIsAnimEnded && (m_vSpd.x != 0 || m_vSpd.y != 0))
                SetAnim(ZabrinAnim::ZABRIN_BEAM_WALK, ANIM_MODE);
        } else if (m_bIsAnimEnded || m_desired_dir != m_dir) {
            // Only a ground hit on a box (result 2) gives a beam whose axis can be compared. Any
            // other ground keeps the plain stance.
            const RigidAABOX* box = m_ground_point.result == 2 ? m_ground_point.pRigidAABOX : nullptr;
            int anim = ZabrinAnim::ZABRIN_BEAM_STANCE;
            if (box) {
                const int q = QuadrantOf(m_dir);
                // The stance faces along the beam when the facing quadrant's step has a component
                // on the beam's long axis; otherwise the hero crouches across it in the spider
                // pose.
                const bool along = IsLongInY(box->bb) ? angle8_dy[2 * q] != 0 : angle8_dx[2 * q] != 0;
                if (!along)
                    anim = ZabrinAnim::BEAM_SPIDER_IDLE;
            }
            SetAnim(anim, ANIM_MODE);
        }
        return;
    }

    // Stepped off the beam: hang from it, or fall a step beyond.
    const G3DXVECTOR3 saved = m_vPos;
    const int q = QuadrantOf(m_dir);
    // Moves 0.96 m along the facing quadrant before falling, so the fall starts beyond the beam.
    auto stepOffAndFall = [&]() {
        m_vPos.x += angle8_dx[2 * q] * STEP_OFF;
        m_vPos.y += angle8_dy[2 * q] * STEP_OFF;
        FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
    };
    if (!TryToGetDownAndGrabEdge(TRUE)) {
        stepOffAndFall();
        return;
    }
    if (!m_pRigidPlatform) {
        stepOffAndFall();
        return;
    }
    // The grab stopped at BEAM_TOP or did not take a beam, so the room check below does not apply.
    if (m_state == Z::BEAM_TOP || !IsBeamBox(m_pRigidPlatform))
        return;
    const AABOX& b = m_pRigidPlatform->bb;
    KeepAwayFromBeamEnds(b);
    // The hang must have room below the beam on the side behind the facing.
    const int fq = QuadrantOf(m_dir), fx = angle8_dx[2 * fq], fy = angle8_dy[2 * fq];
    G3DXVECTOR3 below(m_vPos.x, m_vPos.y, m_vPos.z - HANG_HEIGHT);
    // The probe sits 1.89 m down and 0.64 m past the beam side opposite the facing. Facing +x puts
    // it below minX - 0.64 m.
    if (fx == 1)
        below.x = b.minX - BEAM_END_MARGIN;
    else if (fx == -1)
        below.x = b.maxX + BEAM_END_MARGIN;
    else if (fy == 1)
        below.y = b.minY - BEAM_END_MARGIN;
    else
        below.y = b.maxY + BEAM_END_MARGIN;
    if (IsColFree(below.x, below.y, below.z))
        return;
    // Rounds the heading to the nearest quarter (1024 of 4096) and adds a half turn. For 1500:
    // (1500 + 512) & ~1023 = 1024, plus 2048 gives 3072. The grab is then retried from the saved
    // position with the opposite facing.
    m_dir = m_desired_dir = (((m_dir + 512) & ~1023) + 2048) & 4095;
    m_vPos = saved;
    if (!TryToGetDownAndGrabEdge(TRUE))
        FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
}

void CActorHero::UpdateBeamBalanceLost()
{
    // The timer falls every step, and the outcome is chosen when it reaches zero or the animation
    // ends, whichever comes first.
    --m_timer;
    if (m_timer > 0 && !m_bIsAnimEnded)
        return;
    m_vSpd = G3DXVECTOR3();
    // Snaps the heading to the nearest quarter: 1500 gives ((2012 & 4095) >> 10) * 1024 = 1024.
    m_dir = m_desired_dir = ((((m_dir + 512) & 4095) >> 10) * 1024);
    // Kept locally because the last try below may clear m_pRigidPlatform.
    RigidAABOX* beam = m_pRigidPlatform;
    if (beam)
        KeepAwayFromBeamEnds(beam->bb);
    if (TryToGetDownAndGrabEdge(FALSE))
        return;

    // A quarter turn toward the beam's side, then the other facing.
    if (beam) {
        const int facing = m_dir, k = ((m_dir + 256) >> 9) & 7;
        const int turn = IsLongInY(beam->bb) ? (angle8_dy[k] != 0 ? -1024 : 1024)
                                           : (angle8_dx[k] != 0 ? -1024 : 1024);
        m_dir = m_desired_dir = (m_dir + turn) & 4095;
        if (TryToGetDownAndGrabEdge(FALSE))
            return;
        m_dir = m_desired_dir = facing;
    }

    // Beside the beam, 0.64 m off its long side, as a last try.
    const G3DXVECTOR3 saved = m_vPos;
    if (beam) {
        const AABOX& b = beam->bb;
        const int k = ((m_dir + 256) >> 9) & 7, dx = angle8_dx[k], dy = angle8_dy[k];
        bool placed = true;
        // The hero is set 0.64 m beyond a long side of the beam. For a beam long in X the facing's
        // sign picks minY or maxY; for a beam long in Y, dy and then dx pick maxX or minX. The
        // platform is cleared only when a place was set.
        if (!IsLongInY(b)) {
            const int s = dx != 0 ? dx : dy;
            if (s == 1)
                m_vPos.y = b.minY - BEAM_END_MARGIN;
            else if (s == -1)
                m_vPos.y = b.maxY + BEAM_END_MARGIN;
            else
                placed = false;
        } else if (dy == 1) {
            m_vPos.x = b.maxX + BEAM_END_MARGIN;
        } else if (dy == -1) {
            m_vPos.x = b.minX - BEAM_END_MARGIN;
        } else if (dx == 1) {
            m_vPos.x = b.minX - BEAM_END_MARGIN;
        } else if (dx == -1) {
            m_vPos.x = b.maxX + BEAM_END_MARGIN;
        } else {
            placed = false;
        }
        if (placed)
            m_pRigidPlatform = nullptr;
    }
    if (TryToGetDownAndGrabEdge(FALSE))
        return;
    // The x and y from before the side placement come back, and the fall starts 2.44 m lower.
    m_vPos.x = saved.x;
    m_vPos.y = saved.y;
    m_vPos.z -= LOST_BALANCE_DROP;
    FallFrom(ZabrinAnim::JUMP_DOWN_IDLE);
}
