/*
 * Steers a charging NPC around obstacles in the rigid world. Steer keeps the stored heading until
 * RECHOOSE_MS has passed or a probe straight ahead hits something. It then asks FreestWay to score
 * five headings fanned around it. FreestWay measures each heading with GetCollisionDist's three
 * parallel rays. Angles use 4096 units per turn, and Cosinus/Sinus are scaled by 4096.
 */
#include "Actors/Behaviours/HeavyCharge.h"

#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "RigidWorld/RigidWorld.h"

namespace HeavyCharge {
namespace {
// Heading offsets tried by FreestWay, in order: straight, then a sixteenth of a turn (256/4096) to
// each side, then an eighth (512) to each side.
const int OFFSETS[5] = {0, 256, -256, 512, -512};

// Null when there is no game or no level, so the probes report NO_OBSTACLE instead of casting
// rays.
RigidWorld* World()
{
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    return level ? level->GetRigidWorld() : nullptr;
}

// Squares in 64 bits so squared cm distances from the hero cannot overflow int.
long long Sq(long long v)
{
    return v * v;
}
} // namespace

int GetCollisionDist(const CActorHuman* n, int angle, int rangeCm)
{
    RigidWorld* world = World();
    if (!n || !world)
        return NO_OBSTACLE;
    const G3DXVECTOR3 s(HumanUnits::FxFromCm(n->position.x), HumanUnits::FxFromCm(n->position.y),
                        HumanUnits::FxFromCm(n->position.z + PROBE_RAISE_CM));
    // Converts cm to the 16.16 world length, where 65536 is one metre: 200 cm gives 131072.
    const long long length = (long long)rangeCm * 65536 / 100;
    const int ax = (int)(Cosinus(angle) * length / 4096);
    const int ay = (int)(Sinus(angle) * length / 4096);
    // A quarter turn (1024) from the heading gives the sideways direction along which the left and
    // right rays are offset by PROBE_SIDE.
    const int side = angle + 1024;
    const int sx = (int)((long long)Cosinus(side) * PROBE_SIDE / 4096);
    const int sy = (int)((long long)Sinus(side) * PROBE_SIDE / 4096);
    // The centre ray, then one shifted to the left and one to the right.
    const int shifts[3] = {0, 1, -1};
    for (int k : shifts) {
        const G3DXVECTOR3 a(s.x + k * sx, s.y + k * sy, s.z);
        const G3DXVECTOR3 b(a.x + ax, a.y + ay, a.z);
        CollisionPoint hit;
        if (!world->IntersectsRay(a, b, hit))
            continue;
        // Converts the hit's offset from the centre start s back to cm. The shifted rays therefore
        // also report distance from the NPC's centre, horizontally only.
        const long long dx = ((long long)(hit.x - s.x) * 100) >> 16;
        const long long dy = ((long long)(hit.y - s.y) * 100) >> 16;
        // The first ray that hits decides, in the order centre, left, right.
        return FSqrtI((unsigned)(dx * dx + dy * dy));
    }
    return NO_OBSTACLE;
}

// The i == 0 case seeds the best way. NO_OBSTACLE is INT_MAX, so any clear heading beats any
// blocked one, and ties fall to the hero-nearest end point.
Way FreestWay(const CActorHuman* n, int dir, int rangeCm, int heroX, int heroY)
{
    Way best = {0, 0};
    long long bestH = 0;
    for (int i = 0; i < 5; ++i) {
        const int a = dir + OFFSETS[i];
        const int c = GetCollisionDist(n, a, rangeCm);
        const long long px = n->position.x + (long long)Cosinus(a) * rangeCm / 4096;
        const long long py = n->position.y + (long long)Sinus(a) * rangeCm / 4096;
        const long long h = Sq(px - heroX) + Sq(py - heroY);
        // Strict comparisons keep the earlier offset among full ties.
        if (i == 0 || c > best.clearance || (c == best.clearance && h < bestH)) {
            best = {OFFSETS[i], c};
            bestH = h;
        }
    }
    return best;
}

// The caller owns chargeDir and dirChangeTimer, so each charging NPC keeps its own heading and
// timer across frames.
void Steer(CActorHuman* n, int& chargeDir, int& dirChangeTimer, int heroX, int heroY)
{
    const int now = cGame::GetTime();
    int dir = chargeDir;
    // The obstacle test uses the default PROBE_CM length. A blocked heading forces a new choice at
    // once, even inside the RECHOOSE_MS window.
    if (now - dirChangeTimer > RECHOOSE_MS || GetCollisionDist(n, dir) != NO_OBSTACLE) {
        dirChangeTimer = now;
        const Way way = FreestWay(n, dir, AHEAD_CM, heroX, heroY);
        dir += way.offset;
        // Even the best of the five ways is blocked, so the heading is turned round by half a
        // turn. For example, dir 1000 with offset -512 becomes 2536.
        if (way.clearance != NO_OBSTACLE)
            dir += 2048;
        // Kept within a turn so the stored heading never grows without bound.
        dir &= 4095;
        chargeDir = dir;
    }
    // The target is recomputed every frame from the current position, so it stays AHEAD_CM in
    // front of the NPC as it moves.
    n->m_targetX = n->position.x + (int)((long long)Cosinus(dir) * AHEAD_CM / 4096);
    n->m_targetY = n->position.y + (int)((long long)Sinus(dir) * AHEAD_CM / 4096);
}
} // namespace HeavyCharge
