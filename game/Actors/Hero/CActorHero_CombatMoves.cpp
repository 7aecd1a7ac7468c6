// Tables of the hero's combat moves.
#include "Actors/Hero/CActorHero_CombatMoves.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "KeyPadWrapper/DeviceKey.h"

namespace CombatMoves {

// Every type not listed here falls to light, including ATTACK_TYPE_NONE, ATTACK_1, ATTACK_4, the
// counters, the finals and the grabs. The result indexes the table in BlockedHitStopMs, so it must
// stay within 0..2.
int BlowStrength(int t)
{
    switch (t) {
    case ATTACK_3:
    case ATTACK_5:
    case ATTACK_7:
    case ATTACK_8:
    case ATTACK_9:
    case ATTACK_10:
        return BLOW_STRONG;
    case ATTACK_2:
    case ATTACK_6:
        return BLOW_MEDIUM;
    default:
        return BLOW_LIGHT;
    }
}

int BlockedHitStopMs(int t)
{
    // Indexed by blow strength: light 200 ms, medium 275 ms, strong 400 ms.
    static const int ms[] = {200, 275, 400};
    return ms[BlowStrength(t)];
}

int HitStopMs(int t, bool killed)
{
    const bool strong = BlowStrength(t) == BLOW_STRONG;
    // Medium blows count as light here; only a strong blow gets the longer freeze.
    if (killed)
        return strong ? 800 : 600;
    return strong ? 400 : 200;
}

int CancelPercent(int anim)
{
    switch (anim) {
    case ZabrinAnim::SW_AT1_TO_SW_IDLE:
    case ZabrinAnim::SW_AT2_TO_SW_IDLE:
    case ZabrinAnim::SW_AT4_TO_SW_IDLE:
        return 50;
    case ZabrinAnim::SW_AT6_TO_SW_IDLE:
        return 75;
    case ZabrinAnim::SW_AT3_TO_SW_IDLE:
    case ZabrinAnim::SW_AT5_TO_SW_BLOCK:
    case ZabrinAnim::SW_AT7_TO_SW_IDLE:
    case ZabrinAnim::SW_AT8_TO_SW_IDLE:
    case ZabrinAnim::SWAT9_TO_SW_IDLE:
        return 40;
    default:
        return -1;
    }
}

bool PastCancelPoint(int anim, int frame, int frames)
{
    const int percent = CancelPercent(anim);
    // The cut point rounds down. For example, with percent 50 and 30 frames the point is 15, so
    // frame 16 is the first past it. A -1 percent never passes.
    return percent >= 0 && frame > frames * percent / 100;
}

Evade EvadeFor(int keyCurrent, int heading)
{
    enum { B = ZabrinAnim::SWBL_EVADEB_SWBL, F = ZabrinAnim::SWBL_EVADEF_SWBL, L = ZabrinAnim::SWBL_EVADEL_SWBL,
           R = ZabrinAnim::SWBL_EVADER_SWBL };
    // Rows: right, left, up, down; columns: the four-way facing -Y (0), +X (1024),
    // +Y (2048), -X (3072).
    static const Evade table[4][4] = {
        {{L, -1}, {F, 1024}, {R, -1}, {B, 3072}},
        {{R, -1}, {B, 1024}, {L, -1}, {F, 3072}},
        {{B, 0}, {L, -1}, {F, 2048}, {R, -1}},
        {{F, 0}, {R, -1}, {B, 2048}, {L, -1}},
    };
    static const int keys[4] = {Key_RIGHT, Key_LEFT, Key_UP, Key_DOWN};
    // Rounds the 0..4095 heading to the nearest quarter turn. Heading 500 gives 1012 >> 10 = 0
    // (-Y), and 600 gives 1 (+X). Heading 3800 gives 4, which the & 3 wraps back to 0.
    const int facing = ((heading + 512) >> 10) & 3;
    // The first held key in right, left, up, down order wins, so right beats every other key.
    for (int k = 0; k < 4; k++)
        if (keyCurrent & keys[k])
            return table[k][facing];
    return Evade{-1, -1};
}

} // namespace CombatMoves
