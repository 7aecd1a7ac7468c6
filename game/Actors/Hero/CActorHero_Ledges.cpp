// Attaching the hero to climbable geometry: hanging from a ledge met in the air,
// climbing a low ledge, climbing down over an edge into a hang (also at the moment
// of a fall), catching a beam before a fall, grabbing a swinging rope and climbing
// down onto a ladder. Each test leaves the hero untouched when it fails.
#include "Actors/Hero/CActorHero.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CRope.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"

using Z = ZabrinState;

namespace {

// Distances are 16.16 fixed-point metres like m_vPos, so 65536 is one metre. The dx and dy
// multiplying them must be -1, 0 or 1, since FacesBody compares them with Sign. BEAM_FRAMES is a
// frame count.
enum {
    SEARCH_AHEAD = 10485,      // 0.16 m: the search box's centre ahead of the point
    SEARCH_REACH = 20971,      // 0.32 m per unit of direction
    SEARCH_HALF = 16384,       // 0.25 m
    GRAB_LOW = 76021,          // 1.16 m above the point
    GRAB_HIGH = 138935,        // 2.12 m
    CLIMB_HIGH = 83886,        // 1.28 m
    BODY_BACK = 21626,         // 0.33 m
    BODY_FULL = 117964,        // 1.8 m under the grab point
    BODY_SHORT = 83886,        // 1.28 m
    CLIMB_ON_TOP = 20971,      // 0.32 m onto the ledge
    HANG_BACK = 5242,          // 0.08 m
    HANG_BELOW = 123863,       // 1.89 m
    CLIMB_BELOW = 83886,       // 1.28 m
    BEHIND = 16384,            // 0.25 m
    THIN_BEAM = 11795,         // just under 0.18 m
    CLIMB_START_FRAME = 2048,  // frame 2 in 1/1024 units
    GET_DOWN_BEHIND = 10485,   // 0.16 m
    GET_DOWN_BELOW = 117964,   // 1.8 m
    GET_DOWN_HANG = 18350,     // 0.28 m
    GET_DOWN_GRAB_OFFSET = 31457, // 0.48 m
    BEAM_INSIDE = 10485,       // 0.16 m
    SAFE_DROP = 0x3FFFF,       // 4 m
    BEAM_SEARCH = 41943,       // 0.64 m
    BEAM_SEARCH_UP = 117964,   // 1.8 m
    ROPE_REACH_Z = 58982,      // 0.9 m
    LADDER_INSET = 18350,      // 0.28 m
    BEAM_FRAMES = 25
};

int Sign(GFIXED v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

int Quadrant(int dir)
{
    // Nearest quarter turn as 0..3, e.g. 1500 gives 2012 >> 10 = 1.
    return ((dir + 512) >> 10) & 3;
}

int SnapQuarter(int dir)
{
    // The same rounding as a heading, 0, 1024, 2048 or 3072.
    return (dir + 512) & 0xC00;
}

RigidWorld* World()
{
    // Null when there is no level, which makes every caller's test fail.
    Level* level = CActorHero::GetLevel();
    return level ? level->GetRigidWorld() : nullptr;
}

} // namespace

bool CActorHero::IsBeamState() const
{
    return m_state == Z::BEAM_TOP || m_state == Z::BEAM_BALANCE_LOST || m_state == Z::BEAM_BALANCING;
}

void CActorHero::TakePlatform(RigidAABOX* box)
{
    // Records the box's minimum corner as it is at the moment of taking.
    m_pRigidPlatform = box;
    m_vRigidPlatformOldPos = G3DXVECTOR3(box->bb.minX, box->bb.minY, box->bb.minZ);
}

GFIXED CActorHero::FindBeamsWidth(AABOX beamBox)
{
    // The narrower of the two horizontal sizes; height is ignored.
    const GFIXED sx = beamBox.maxX - beamBox.minX, sy = beamBox.maxY - beamBox.minY;
    return sx < sy ? sx : sy;
}

// A ledge in reach of a body at vPos facing (dx, dy); `low` and `high` bound the
// search above the point, `sized` widens the search along the direction.
static bool FindFacingLedge(RigidWorld* world, const G3DXVECTOR3& vPos, int dx, int dy, GFIXED low, GFIXED high,
                            bool sized, GrabResult* g)
{
    const GFIXED cx = vPos.x + dx * SEARCH_AHEAD, cy = vPos.y + dy * SEARCH_AHEAD;
    // A sized search widens the box along the direction of travel. For dx = 1, dy = 0: hx = 20971
    // + 16384 = 37355, about 0.57 m, and hy stays 16384.
    const GFIXED hx = sized ? (dx != 0 ? SEARCH_REACH : 0) + SEARCH_HALF : SEARCH_HALF;
    const GFIXED hy = sized ? (dy != 0 ? SEARCH_REACH : 0) + SEARCH_HALF : SEARCH_HALF;
    AABOX q;
    q.minX = cx - hx;
    q.maxX = cx + hx;
    q.minY = cy - hy;
    q.maxY = cy + hy;
    q.minZ = vPos.z + low;
    q.maxZ = vPos.z + high;
    // An edge counts only with a nonzero result and a box attached.
    if (!world->CheckForEdge(G3DXVECTOR3(dx, dy, -1), q, *g) || g->result == 0 || !g->pRigidAABOX)
        return false;
    return true;
}

static bool FacesBody(const GrabResult& g, int dx, int dy)
{
    // The ledge top must face up, and its normal must point back toward the body on both axes.
    return g.normal.z > 0 && Sign(g.normal.x) == -dx && Sign(g.normal.y) == -dy;
}

// result 1 means the full 1.8 m of room under the grab point; result 2 means only 1.28 m fits.
// m_pTempEdgeGrabed keeps any edge found, even one rejected later. Beam states search without
// widening.
bool CActorHero::CanGrabAt(const G3DXVECTOR3& vPos, int dx, int dy, GrabResult* pGrabResult)
{
    m_pTempEdgeGrabed = nullptr;
    RigidWorld* world = World();
    if (!world || !pGrabResult)
        return false;
    GrabResult& g = *pGrabResult;
    if (!FindFacingLedge(world, vPos, dx, dy, GRAB_LOW, GRAB_HIGH, !IsBeamState(), &g))
        return false;
    m_pTempEdgeGrabed = g.pRigidAABOX;
    if (!FacesBody(g, dx, dy))
        return false;
    // Room for the hanging body under the grab point.
    AABOX body;
    // The body box is centred 0.33 m back from the edge, toward the hero.
    const GFIXED bx = g.position.x - dx * BODY_BACK, by = g.position.y - dy * BODY_BACK;
    body.minX = bx - SEARCH_HALF;
    body.maxX = bx + SEARCH_HALF;
    body.minY = by - SEARCH_HALF;
    body.maxY = by + SEARCH_HALF;
    body.minZ = g.position.z - BODY_FULL;
    body.maxZ = g.position.z;
    if (!world->IntersectsAABox(body)) {
        g.result = 1;
        return true;
    }
    body.minZ = g.position.z - BODY_SHORT;
    if (world->IntersectsAABox(body))
        return false;
    g.result = 2;
    return true;
}

// Searches from the feet up to 1.28 m, then needs free space 0.32 m past the edge at its height.
bool CActorHero::CanClimbAt(const G3DXVECTOR3& vPos, int dx, int dy, GrabResult* pGrabResult)
{
    m_pTempEdgeGrabed = nullptr;
    RigidWorld* world = World();
    if (!world || !pGrabResult)
        return false;
    GrabResult& g = *pGrabResult;
    if (!FindFacingLedge(world, vPos, dx, dy, 0, CLIMB_HIGH, true, &g))
        return false;
    m_pTempEdgeGrabed = g.pRigidAABOX;
    if (!FacesBody(g, dx, dy))
        return false;
    return IsColFree(g.position.x + dx * CLIMB_ON_TOP, g.position.y + dy * CLIMB_ON_TOP, g.position.z) != 0;
}

bool CActorHero::TryToGrabEdge()
{
    // angle8 entries 2*q are the four straight directions.
    const int q = Quadrant(m_dir), dx = angle8_dx[2 * q], dy = angle8_dy[2 * q];
    GrabResult g;
    // Only the full-hang result is accepted in the air.
    if (!CanGrabAt(m_vPos, dx, dy, &g) || g.result != 1)
        return false;
    TakePlatform(g.pRigidAABOX);
    // Hangs 0.08 m back from the edge and 1.89 m below it.
    m_vPos = G3DXVECTOR3(g.position.x - dx * HANG_BACK, g.position.y - dy * HANG_BACK, g.position.z - HANG_BELOW);
    m_vSpd = m_vAcc = G3DXVECTOR3();
    m_dir = m_desired_dir = SnapQuarter(m_dir) & 4095;
    int anim = ZabrinAnim::HANGWALL_IDLE_WAIT;
    if (m_state == Z::WALL_RUN)
        anim = ZabrinAnim::WALLRUNNING_TO_HANGWALL_IDLE_WAIT;
    else if (m_state == Z::JUMP || m_state == Z::HAWK_QUORVANATE)
        anim = ZabrinAnim::JUMP_TO_HANGWALL;
    SetAnim(anim, ANIM_MODE);
    SetState(Z::HANGWALL_IDLE);
    return true;
}

bool CActorHero::TryToClimbEdge()
{
    const int q = Quadrant(m_dir), dx = angle8_dx[2 * q], dy = angle8_dy[2 * q];
    GrabResult g;
    if (!CanClimbAt(m_vPos, dx, dy, &g))
        return false;
    RigidAABOX* box = g.pRigidAABOX;
    // Needs free space 0.25 m behind the hero at the height the climb starts from.
    if (!IsColFree(m_vPos.x - dx * BEHIND, m_vPos.y - dy * BEHIND, box->bb.maxZ - CLIMB_BELOW))
        return false;
    TakePlatform(box);
    m_vSpd = m_vAcc = G3DXVECTOR3();
    m_dir = m_desired_dir = SnapQuarter(m_dir) & 4095;
    SnapToAABOXFace(box->bb, m_dir, BEHIND, 0);
    // A beam no wider than THIN_BEAM is hung from instead of climbed.
    if (box->mat_id_face[0] == RIGID_KIND_BEAM && FindBeamsWidth(box->bb) <= THIN_BEAM) {
        m_vPos.z = box->bb.maxZ - HANG_BELOW;
        SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, ANIM_MODE);
        SetState(Z::HANGWALL_IDLE);
        return true;
    }
    m_vPos.z = box->bb.maxZ - CLIMB_BELOW;
    SetAnim(ZabrinAnim::CLIMB_UP2, ANIM_MODE);
    // Without an animation object the climb starts from the animation's own first frame.
    if (m_pAnimation)
        m_pAnimation->SetFrame(CLIMB_START_FRAME);
    SetState(Z::AUTO_CLIMB);
    return true;
}

// Probes for a ledge 1.8 m below the feet, offset + 0.16 m back against (dx, dy). On success the
// hero is placed 0.28 m ahead of the edge and takes the box.
bool CActorHero::TryToGetDownAndGrabEdge(int grab_dir, int dx, int dy, int offset)
{
    // The hero's heading rounded to the nearest eighth turn.
    const int k8 = ((m_dir + 256) >> 9) & 7, dx8 = angle8_dx[k8], dy8 = angle8_dy[k8];
    G3DXVECTOR3 t(m_vPos.x - dx * (offset + GET_DOWN_BEHIND), m_vPos.y - dy * (offset + GET_DOWN_BEHIND), 0);
    RigidAABOX* platform = m_pRigidPlatform;
    if (platform && platform->mat_id_face[0] == RIGID_KIND_BEAM) {
        // Just beyond the long side the hero looks toward.
        const AABOX& b = platform->bb;
        // A beam narrower in x runs along y, so the probe is moved just past one of its x faces;
        // dy8 is tested before dx8, which decides diagonal headings.
        if (b.maxX - b.minX < b.maxY - b.minY) {
            if (dy8 == 1)
                t.x = b.maxX + GET_DOWN_BEHIND;
            else if (dy8 == -1)
                t.x = b.minX - GET_DOWN_BEHIND;
            else if (dx8 == 1)
                t.x = b.minX - GET_DOWN_BEHIND;
            else if (dx8 == -1)
                t.x = b.maxX + GET_DOWN_BEHIND;
        } else {
            if (dx8 == 1)
                t.y = b.minY - GET_DOWN_BEHIND;
            else if (dx8 == -1)
                t.y = b.maxY + GET_DOWN_BEHIND;
            else if (dy8 == 1)
                t.y = b.minY - GET_DOWN_BEHIND;
            else if (dy8 == -1)
                t.y = b.maxY + GET_DOWN_BEHIND;
        }
    }
    t.z = m_vPos.z - GET_DOWN_BELOW;

    GrabResult g;
    if (!CanGrabAt(t, dx, dy, &g) || g.result != 1)
        return false;
    RigidAABOX* box = g.pRigidAABOX;
    const bool beam = box->mat_id_face[0] == RIGID_KIND_BEAM;
    // Off a beam, the drop under the hero must exceed 0x3FFFF (about 4 m) unless m_grab_activated
    // is 1. For example, standing 3 m above the ground with no grab request refuses.
    if (!beam && !(m_vPos.z - m_ground_z > SAFE_DROP) && m_grab_activated != 1)
        return false;

    const AABOX& b = box->bb;
    const bool narrowX = b.maxX - b.minX < b.maxY - b.minY;
    int anim = ZabrinAnim::HANGWALL_GETTING_DOWN;
    G3DXVECTOR3 placed(g.position.x + dx * GET_DOWN_HANG, g.position.y + dy * GET_DOWN_HANG, g.position.z);
    bool plain = true;
    int heading = grab_dir;
    if (beam) {
        // On a beam, grab headings on the beam's own long axis are refused: 0 and 2048 for a beam
        // narrower in x.
        if (narrowX ? (grab_dir == 0 || grab_dir == 2048) : (grab_dir == 1024 || grab_dir == 3072))
            return false;
        const bool across = narrowX ? dx8 != 0 : dy8 != 0;
        // Only these beam states take the special placement; others use the plain path even on a
        // beam.
        if (m_state == Z::RUN_TO_BEAM || m_state == Z::BEAM_TOP || m_state == Z::BEAM_BALANCE_LOST) {
            plain = false;
            if (across) {
                heading = SnapQuarter(m_dir) & 4095;
                SnapToAABOXFace(&placed, b, heading, 0, 0);
                anim = ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB;
                m_dir = m_desired_dir = heading;
            } else {
                // Lengthwise, the grab heading must be exactly a quarter turn past the hero's.
                if (grab_dir != ((m_dir + 1024) & 4095))
                    return false;
                SnapToAABOXFace(&placed, b, grab_dir, -BEAM_INSIDE, 0);
                anim = ZabrinAnim::ZABRIN_FALL_GRAB;
            }
            m_grab_direction = heading;
        }
    }
    m_vPos = placed;
    m_vSpd = m_vAcc = G3DXVECTOR3();
    // The plain path turns the hero to the grab heading and records it.
    if (plain) {
        m_dir = m_desired_dir = m_grab_direction = grab_dir;
    }
    SetAnim(anim, ANIM_MODE);
    TakePlatform(box);
    SetState(Z::HANGWALL_GET_DOWN);
    return true;
}

// Tries a beam first, then four headings around the current spot, then the same at 0.48 m to
// either side. A success leaves m_vPos at the hang position set by the inner call, so no side
// shift remains; a failure restores the start.
bool CActorHero::TryToGetDownAndGrabEdge(BOOL searchForBeam)
{
    if (searchForBeam && SearchForBeamBeforeFalling()) {
        m_timer = BEAM_FRAMES;
        SetAnim(ZabrinAnim::BEAM_STAND_UNBALANCE_RETURN, ANIM_MODE);
        SetState(Z::BEAM_TOP);
        return true;
    }
    const int back = (SnapQuarter(m_dir) + 2048) & 4095;
    auto tryAround = [&]() {
        // From back these give the two sides and forward first, and back itself last.
        static const int turns[4] = {1024, 2048, 3072, 0};
        for (int turn : turns) {
            // d is a multiple of 1024, so d >> 10 is its quadrant.
            const int d = (back + turn) & 4095, q = d >> 10;
            if (TryToGetDownAndGrabEdge(d, angle8_dx[2 * q], angle8_dy[2 * q], 0))
                return true;
        }
        return false;
    };
    if (tryAround())
        return true;
    // Half a metre to either side across the direction behind.
    const G3DXVECTOR3 start = m_vPos;
    // Facing back along y, the side shift is made in x, and the other way round.
    const bool backAlongY = back == 0 || back == 2048;
    for (int side = 1; side >= -1; side -= 2) {
        m_vPos = start;
        if (backAlongY)
            m_vPos.x += side * GET_DOWN_GRAB_OFFSET;
        else
            m_vPos.y += side * GET_DOWN_GRAB_OFFSET;
        if (tryAround())
            return true;
    }
    m_vPos = start;
    return false;
}

bool CActorHero::GrabEdgeIfNotLandingOnGround()
{
    if (!m_grab_activated)
        return false;
    const int d = SnapQuarter(m_dir + 2048) & 4095, q = d >> 10;
    // The extra offset probes further back than a normal climb-down.
    const bool grabbed = TryToGetDownAndGrabEdge(d, angle8_dx[2 * q], angle8_dy[2 * q], GET_DOWN_GRAB_OFFSET);
    // Cleared only after the attempt, because the inner test still reads m_grab_activated.
    m_grab_activated = 0;
    return grabbed;
}

bool CActorHero::SearchForBeamBeforeFalling()
{
    RigidWorld* world = World();
    if (!world)
        return false;
    const int q = Quadrant(m_dir);
    AABOX probe;
    if (q == 1 || q == 3) {
        probe.minX = probe.maxX = m_vPos.x;
        probe.minY = m_vPos.y - BEAM_SEARCH;
        probe.maxY = m_vPos.y + BEAM_SEARCH;
    } else {
        probe.minX = m_vPos.x - BEAM_SEARCH;
        probe.maxX = m_vPos.x + BEAM_SEARCH;
        probe.minY = probe.maxY = m_vPos.y;
    }
    probe.minZ = m_vPos.z - BEAM_SEARCH;
    probe.maxZ = m_vPos.z + BEAM_SEARCH_UP;
    RigidAABOX* beam = world->IntersectsAABoxForBeam(probe);
    if (!beam)
        return false;
    const AABOX& b = beam->bb;
    m_vSpd.z = 0;
    m_vPos.z = b.maxZ;
    // Centres the hero across the beam's narrow axis and stands it on top.
    if (b.maxX - b.minX > b.maxY - b.minY)
        m_vPos.y = b.minY + (b.maxY - b.minY) / 2;
    else
        m_vPos.x = b.minX + (b.maxX - b.minX) / 2;
    m_on_ground = 1;
    TakePlatform(beam);
    return true;
}

bool CActorHero::TryToGrabRope()
{
    Level* level = GetLevel();
    if (!level || !level->actors[ACTOR_TYPE_ROPE])
        return false;
    // Ropes are probed 0.9 m above the feet; the first rope returning a positive segment is taken.
    const G3DXVECTOR3 reach(m_vPos.x, m_vPos.y, m_vPos.z + ROPE_REACH_Z);
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_ROPE]; ++i) {
        CRope* rope = static_cast<CRope*>(level->actors[ACTOR_TYPE_ROPE][i]);
        if (!rope)
            continue;
        const int segment = rope->CanActorGrabAt(reach);
        if (segment <= 0)
            continue;
        m_pRope = rope;
        // The squared speed in 32.32 is summed unsigned, then shifted back to 16.16 before
        // FXSqrt64, giving the speed passed to the rope.
        const uint64_t sq = (uint64_t)((int64_t)m_vSpd.x * m_vSpd.x) + (uint64_t)((int64_t)m_vSpd.y * m_vSpd.y) +
                            (uint64_t)((int64_t)m_vSpd.z * m_vSpd.z);
        rope->LinkActorAt(this, segment, FXSqrt64(sq >> 16));
        rope->GetActorPos(&m_vPos);
        m_dir = m_desired_dir = rope->GetActorDir();
        m_vSpd = G3DXVECTOR3();
        SetAnim(ZabrinAnim::JUMP_LONG_TO_IDLE_ROPE, ANIM_MODE);
        SetState(Z::ROPE_IDLE);
        return true;
    }
    return false;
}

void CActorHero::ClimbDownToLadder()
{
    // Only a ground point with result 2 and a box is used.
    RigidAABOX* box = m_ground_point.result == 2 ? m_ground_point.pRigidAABOX : nullptr;
    if (!box)
        return;
    const AABOX& b = box->bb;
    const GFIXED midX = b.minX + (b.maxX - b.minX) / 2, midY = b.minY + (b.maxY - b.minY) / 2;
    int side = 2;
    // Takes the first of faces 2..5 marked as a ladder.
    while (side <= 5 && box->mat_id_face[side] != RIGID_SIDE_LADDER)
        ++side;
    switch (side) {
    // The hero stands 0.28 m inside the ladder face, centred on the other axis, with the heading
    // set per face.
    case 2: m_vPos.x = b.minX + LADDER_INSET; m_vPos.y = midY; m_dir = 1024; break;
    case 3: m_vPos.x = b.maxX - LADDER_INSET; m_vPos.y = midY; m_dir = 3072; break;
    case 4: m_vPos.y = b.minY + LADDER_INSET; m_vPos.x = midX; m_dir = 2048; break;
    case 5: m_vPos.y = b.maxY - LADDER_INSET; m_vPos.x = midX; m_dir = 0; break;
    default: return; // a ladder top without a ladder side leads nowhere
    }
    m_desired_dir = m_dir;
    m_vSpd = m_vAcc = G3DXVECTOR3();
    TakePlatform(box);
    SetAnim(ZabrinAnim::HANGWALL_GETTING_DOWN, ANIM_MODE);
    SetState(Z::LADDER_GET_DOWN);
}

void CActorHero::SetBeamStanceAnimation(CollisionPoint cp)
{
    int anim = ZabrinAnim::ZABRIN_BEAM_STANCE;
    if (cp.result == 2 && cp.pRigidAABOX) {
        const AABOX& b = cp.pRigidAABOX->bb;
        // An odd quadrant counts as alongX; the spider idle plays when the beam's longer side
        // disagrees with it.
        const bool alongX = (Quadrant(m_dir) & 1) != 0;
        const bool longerInX = b.maxX - b.minX > b.maxY - b.minY;
        if (longerInX != alongX)
            anim = ZabrinAnim::BEAM_SPIDER_IDLE;
    }
    SetAnim(anim, ANIM_MODE);
}
