// CActorHuman::SetNextPosition: the heavy enemies' root motion at drawing time.
// The strides of the axe and charger attacks move the NPC for good (where the
// body fits and the ground does not drop away); their other animations, and
// nothing else, are only drawn displaced by the animation's offset.
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Level/Level.h"

using HumanUnits::CmFromFx;
using HumanUnits::FxFromCm;

namespace {
typedef HumanState S;

// Animations whose root motion moves the NPC itself.
const int ROOT_MOTION_ANIMS[] = {260, 261, 262, 271, 361, 362, 363, 364, 365, 366, 367, 399, 400, 401, 404,
                                 405, 411, 412, 413, 414, 415, 418, 419, 422, 423, 424, 425};
enum { A_IDLE = 1, A_CHARGER_IDLE = 326 };
// Largest drop (taken as centimetres) a walking NPC is set down over.
enum { SET_DOWN_DROP = 31457, GROUND_PROBE = 117964 };

bool MovesItself(int anim)
{
    for (int a : ROOT_MOTION_ANIMS)
        if (a == anim)
            return true;
    return false;
}
} // namespace

bool CActorHuman::SetNextPosition(int& cx, int& cy)
{
    cx = cy = 0;
    const int s = m_state;
    const bool axe = s >= S::AXEGUY_IDLE && s <= S::AXEGUY_HURT;
    const bool charger = s >= S::CHARGERGUY_IDLE && s <= S::CHARGERGUY_HURT;
    const bool swordMaster = m_actorType == NPC_KIND_SWORDMASTER;
    if (!axe && !charger && !swordMaster)
        return false;

    const int anim = GetCurrentAnim();
    if (MovesItself(anim) || (charger && anim != A_CHARGER_IDLE && anim != A_IDLE)) {
        int sx = 0, sy = 0;
        ConvertAnimOffsetsToWorldCoord(sx, sy, dir, m_nSpeedAnimOffsetX, m_nSpeedAnimOffsetY, m_nScale);
        const int x = position.x + sx, y = position.y + sy;
        if (!IsColFree(FxFromCm(x), FxFromCm(y), FxFromCm(position.z)))
            return axe || charger;
        Level* level = TheLevel();
        const int ground =
            level ? CmFromFx(level->GetGroundZ(FxFromCm(x), FxFromCm(y), FxFromCm(position.z) + GROUND_PROBE))
                  : position.z;
        const bool walking = s == S::WALK || s == S::RUN || s == S::BEAM_WALK;
        if (ground >= position.z) {
            position.x = x;
            position.y = y;
        } else if (walking && position.z - ground <= SET_DOWN_DROP) {
            position.x = x;
            position.y = y;
            position.z = ground;
        }
    } else if (!swordMaster) {
        ConvertAnimOffsetsToWorldCoord(cx, cy, dir, m_nScale);
        position.x += cx;
        position.y += cy;
    }
    return axe || charger;
}
