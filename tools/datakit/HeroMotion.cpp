#include "HeroMotion.h"

#include <cmath>

namespace datakit {

namespace {

const double PI = 3.14159265358979323846;

enum Motion {
    IDLE,        // breathing
    WALK,
    RUN,
    CHARGE,      // running head down, shoulder first
    LEGS_WALK,   // walking with the upper body held (carrying, pushing, a torch)
    LEGS_RUN,
    UPPER_STILL, // held at rest: lifting, carrying, putting down (the hands stay put)
    JUMP,        // legs tucked, arms up
    AIRBORNE,    // falling: arms and legs flail
    LAND,        // knees give and straighten
    HARD_LAND,
    HANG,        // hanging from the hands
    CLIMB,       // hands over hands
    BALANCE,     // arms out on a beam
    ROPE,        // hanging on a rope, swinging
    CROUCH,      // held low
    CROUCH_WALK,
    ROLL,
    THROW,
    HOLD_UP,     // an object held high, ready to throw
    AIM,         // the crossbow held forward
    AIM_WALK,
    AIM_RUN,
    DRAW,        // reaching for the sword over the shoulder
    GUARD,       // the sword stance
    GUARD_WALK,
    BLOW,        // a sword blow
    KICK,
    SWORD_KICK,  // a kick with the sword held in the stance
    BLOCK,       // held
    EVADE,
    HIT,         // hurt: thrown back
    FALL_OVER,   // knocked down or dying: ends on the ground
    ARCH,        // struck in the back: arches from the blow and stays arched
    ARCHED,      // held arched, a blade at the back
    FALL_FORWARD, // struck from behind: falls on his face, away from the blow
    ON_GROUND,   // held on the ground
    GET_UP,
    DIZZY,
    TALK,        // gestures
    WAVE,
    PRAY,
    ALERT,       // looking round
    SHIELD,      // the shield held forward
    SHIELD_WALK,
    BASH,        // a shield or shoulder thrust
    PRESS,       // both hands pressed ahead against someone who does not give way
};

struct IdMotion {
    Motion motion;
    int first, last; // animation ids
};

// What each animation id does, the first match counting; ids not listed
// breathe at rest. Dying on the ground (227) follows a knock-down: it starts
// lying, so that a body once down stays down; a guard killed from behind (339,
// or 62 held) arches from the blow and falls on his face from that arch (340).
// A push that is stopped (55) presses both hands against what stopped it, the
// head kept back over the feet: held into a guard, the push is stopped again
// each time it ends, and the hero neither leans his head into the guard nor
// seems thrown back by him.
const IdMotion MOTIONS[] = {
    // Back to the sword stance after a blow: the blow's clip already ends there.
    {GUARD, 194, 194}, {GUARD, 213, 214}, {GUARD, 219, 219}, {GUARD, 234, 234}, {GUARD, 239, 239},
    {GUARD, 262, 262}, {GUARD, 264, 264}, {GUARD, 268, 268}, {GUARD, 278, 278}, {GUARD, 280, 280},
    {GUARD, 285, 285}, {GUARD, 289, 289}, {GUARD, 292, 292}, {GUARD, 319, 319}, {GUARD, 325, 325},
    {GUARD, 373, 373}, {GUARD, 398, 398}, {GUARD, 410, 410}, {GUARD, 446, 446}, {GUARD, 466, 466},
    {GUARD, 232, 232},
    // The second attack key's blows are kicks, the sword kept in guard.
    {SWORD_KICK, 230, 231},
    {WALK, 2, 4}, {RUN, 5, 6}, {JUMP, 7, 9}, {LAND, 10, 10}, {JUMP, 11, 13}, {LAND, 14, 14}, {JUMP, 15, 16},
    {LAND, 17, 18}, {AIRBORNE, 19, 19}, {JUMP, 20, 21}, {LAND, 22, 22}, {CLIMB, 23, 23}, {HANG, 24, 24},
    {CLIMB, 25, 28}, {RUN, 29, 30}, {HANG, 31, 31}, {CLIMB, 32, 37}, {JUMP, 38, 39}, {BLOW, 40, 40},
    {FALL_OVER, 41, 41}, {IDLE, 42, 42}, {BASH, 43, 44}, {HIT, 46, 46}, {TALK, 49, 50}, {FALL_OVER, 52, 52},
    {ARCHED, 62, 62},
    {BASH, 53, 54}, {PRESS, 55, 55}, {TALK, 56, 57}, {FALL_OVER, 58, 58}, {TALK, 60, 60}, {BLOW, 61, 68},
    {ALERT, 69, 70},
    {HIT, 71, 71}, {FALL_OVER, 72, 72}, {JUMP, 73, 74}, {CLIMB, 75, 75}, {JUMP, 76, 76}, {HANG, 77, 77},
    {AIRBORNE, 78, 78}, {CLIMB, 79, 79}, {JUMP, 80, 80}, {CLIMB, 81, 85}, {ALERT, 86, 86}, {AIRBORNE, 87, 87},
    {BALANCE, 88, 89}, {HANG, 90, 91}, {CLIMB, 92, 92}, {THROW, 93, 93}, {BLOW, 94, 98}, {DRAW, 99, 100},
    {BLOCK, 101, 101}, {HIT, 102, 104}, {GUARD, 105, 105}, {JUMP, 106, 106}, {GUARD_WALK, 107, 107},
    {LEGS_RUN, 108, 109}, {HARD_LAND, 110, 110}, {CLIMB, 111, 111}, {TALK, 112, 117}, {HANG, 118, 119},
    {BALANCE, 120, 122}, {LEGS_WALK, 123, 123}, {UPPER_STILL, 124, 125}, {KICK, 126, 126},
    {UPPER_STILL, 127, 127}, {LEGS_WALK, 128, 128}, {ROPE, 129, 140}, {LEGS_WALK, 141, 141}, {LEGS_RUN, 142, 142},
    {UPPER_STILL, 143, 144}, {CROUCH, 145, 145}, {RUN, 146, 146}, {BALANCE, 147, 148}, {IDLE, 149, 149},
    {WALK, 150, 150}, {RUN, 151, 151}, {THROW, 152, 152}, {ROPE, 153, 153}, {CLIMB, 154, 159}, {AIM, 160, 162},
    {AIM_WALK, 163, 164}, {AIM_RUN, 165, 166}, {AIM, 167, 169}, {AIM_WALK, 170, 171}, {AIM_RUN, 172, 172},
    {FALL_OVER, 173, 174}, {WALK, 175, 175}, {JUMP, 176, 177}, {LAND, 178, 178}, {JUMP, 179, 180},
    {LAND, 181, 181}, {CLIMB, 182, 183}, {LEGS_WALK, 184, 184}, {ROLL, 185, 186}, {CROUCH, 187, 187},
    {ROLL, 188, 189}, {WAVE, 190, 190}, {BLOW, 191, 194}, {BLOCK, 195, 198}, {EVADE, 199, 200}, {HIT, 201, 206},
    {FALL_OVER, 207, 209}, {WALK, 210, 210}, {CROUCH_WALK, 211, 212}, {BLOW, 213, 214}, {THROW, 215, 216},
    {BLOCK, 217, 218}, {BLOW, 219, 219}, {PRAY, 220, 220}, {ALERT, 221, 223}, {GUARD_WALK, 224, 224},
    {BLOCK, 225, 226}, {ON_GROUND, 227, 227}, {HIT, 228, 228}, {BLOW, 229, 232}, {DIZZY, 233, 233},
    {BLOW, 234, 234}, {GUARD, 235, 235}, {ON_GROUND, 236, 236}, {HANG, 237, 237}, {BLOW, 238, 243},
    {CLIMB, 244, 245}, {ON_GROUND, 246, 246}, {BLOCK, 247, 249}, {BLOW, 250, 250}, {EVADE, 251, 256},
    {FALL_OVER, 257, 257}, {BLOCK, 258, 258}, {GUARD, 259, 259}, {BLOW, 260, 264}, {BLOCK, 265, 265},
    {HIT, 266, 266}, {BLOCK, 267, 267}, {BLOW, 268, 268}, {CHARGE, 269, 269}, {BLOW, 270, 270},
    {FALL_OVER, 271, 271}, {GET_UP, 272, 272}, {UPPER_STILL, 273, 275}, {GUARD, 276, 276}, {DIZZY, 277, 277},
    {BLOW, 278, 278}, {FALL_OVER, 279, 279}, {BLOW, 280, 280}, {FALL_OVER, 281, 281}, {GUARD, 282, 282},
    {BLOW, 283, 285}, {HIT, 286, 286}, {FALL_OVER, 287, 287}, {BLOW, 288, 289}, {FALL_OVER, 290, 290},
    {BLOW, 291, 292}, {FALL_OVER, 293, 293}, {THROW, 294, 296}, {HOLD_UP, 297, 297}, {UPPER_STILL, 298, 298},
    {UPPER_STILL, 299, 299}, {LEGS_WALK, 300, 300}, {GUARD_WALK, 301, 301}, {BLOCK, 302, 302},
    {ON_GROUND, 303, 303}, {IDLE, 304, 304}, {WALK, 305, 305}, {BLOW, 306, 309}, {HIT, 310, 310},
    {FALL_OVER, 311, 311}, {ON_GROUND, 312, 312}, {FALL_OVER, 313, 313}, {THROW, 314, 315}, {WALK, 316, 316},
    {DIZZY, 317, 317}, {BLOW, 318, 319}, {HIT, 320, 321}, {BLOW, 322, 325}, {WALK, 327, 328}, {THROW, 329, 334},
    {DIZZY, 335, 336}, {BLOW, 337, 338}, {ARCH, 339, 339}, {FALL_FORWARD, 340, 340}, {DIZZY, 341, 341}, {BLOCK, 342, 342},
    {UPPER_STILL, 343, 346}, {HIT, 347, 349}, {FALL_OVER, 350, 350}, {CHARGE, 351, 351}, {RUN, 352, 352},
    {EVADE, 353, 356}, {DRAW, 357, 360}, {BASH, 361, 363}, {HIT, 364, 365}, {DIZZY, 366, 367}, {BLOW, 368, 368},
    {EVADE, 369, 371}, {BLOW, 372, 373}, {BLOCK, 374, 377}, {HIT, 378, 379}, {THROW, 380, 381},
    {BALANCE, 382, 383}, {JUMP, 384, 387}, {KICK, 388, 388}, {SHIELD_WALK, 389, 389}, {AIRBORNE, 393, 393},
    {BLOW, 394, 394}, {BALANCE, 395, 395}, {BLOW, 396, 398}, {DIZZY, 399, 399}, {HIT, 400, 401},
    {FALL_OVER, 402, 403}, {BLOCK, 404, 405}, {BLOW, 406, 410}, {DIZZY, 411, 411}, {HIT, 412, 414},
    {FALL_OVER, 415, 417}, {BLOCK, 418, 419}, {FALL_OVER, 420, 421}, {BLOCK, 422, 423}, {BASH, 424, 424},
    {SHIELD, 425, 425}, {JUMP, 426, 428}, {BLOCK, 429, 429}, {SHIELD_WALK, 430, 431}, {SHIELD, 432, 432},
    {FALL_OVER, 433, 433}, {UPPER_STILL, 434, 434}, {CROUCH, 435, 436}, {JUMP, 437, 439}, {HOLD_UP, 440, 440},
    {THROW, 441, 442}, {WAVE, 443, 443}, {BLOW, 445, 450}, {BLOCK, 451, 451}, {KICK, 452, 453},
    {FALL_OVER, 454, 454}, {UPPER_STILL, 455, 456}, {FALL_OVER, 457, 457}, {KICK, 458, 458},
    {UPPER_STILL, 459, 460}, {BALANCE, 461, 461}, {BLOCK, 462, 464}, {BLOW, 465, 466},
};

Motion MotionOf(int anim)
{
    for (const IdMotion& m : MOTIONS)
        if (anim >= m.first && anim <= m.last)
            return m.motion;
    return IDLE;
}

// The pose being built, with a name for each way a joint moves.
struct Body {
    LimbTurns t;
    enum Side { LEFT, RIGHT };

    void LegForward(Side s, double deg) { t.deg[s == LEFT ? BONE_L_THIGH : BONE_R_THIGH][0] -= deg; }
    void Knee(Side s, double deg) { t.deg[s == LEFT ? BONE_L_SHIN : BONE_R_SHIN][0] += deg; }
    void ArmForward(Side s, double deg) { t.deg[s == LEFT ? BONE_L_UPPER : BONE_R_UPPER][0] -= deg; }
    void ArmOut(Side s, double deg) { t.deg[s == LEFT ? BONE_L_UPPER : BONE_R_UPPER][1] += s == LEFT ? deg : -deg; }
    void Elbow(Side s, double deg) { t.deg[s == LEFT ? BONE_L_FORE : BONE_R_FORE][0] -= deg; }
    void Lean(double deg) { t.deg[BONE_CHEST][0] += deg; }
    void LeanSide(double deg) { t.deg[BONE_CHEST][1] += deg; }
    void Twist(double deg) { t.deg[BONE_CHEST][2] += deg; }
    void Nod(double deg) { t.deg[BONE_HEAD][0] += deg; }
    void Look(double deg) { t.deg[BONE_HEAD][2] += deg; }
    void HipsTurn(double deg) { t.deg[BONE_PELVIS][0] += deg; }
    void FallBack(double deg) { t.deg[BONE_FALL][0] -= deg; }
    void FallForward(double deg) { t.deg[BONE_FALL][0] += deg; }
    // Lowers the hips by `cm`, the knees bending so that the feet stay under them.
    void Crouch(double cm)
    {
        if (cm <= 0)
            return;
        const double hipDrop = cm > 50 ? 50 : cm;
        t.deg[BONE_DROP][0] += std::asin(hipDrop / 60) * 180 / PI;
        const double a = std::acos((84 - hipDrop) / 84) * 180 / PI;
        for (Side s : {LEFT, RIGHT}) {
            LegForward(s, a);
            Knee(s, 2 * a);
        }
    }
    // A stride at phase `ph` (turns): legs swing `legs` degrees each way, the
    // arms `arms` the other way, the knee of the leg that swings forward bends.
    void Stride(double ph, double legs, double knees, double arms, double elbows)
    {
        const double s = std::sin(2 * PI * ph);
        LegForward(LEFT, legs * s);
        LegForward(RIGHT, -legs * s);
        Knee(LEFT, knees * std::fmax(0.0, std::sin(2 * PI * ph + PI / 3)) + 5);
        Knee(RIGHT, knees * std::fmax(0.0, -std::sin(2 * PI * ph + PI / 3)) + 5);
        if (arms != 0) {
            ArmForward(LEFT, -arms * s);
            ArmForward(RIGHT, arms * s);
            Elbow(LEFT, elbows);
            Elbow(RIGHT, elbows);
        }
    }
    // Bent back from a blow in the back by `a` (0 upright, 1 fully), the arms
    // thrown out.
    void Arched(double a)
    {
        Lean(-15 * a);
        Nod(-15 * a);
        for (Side s : {LEFT, RIGHT})
            ArmOut(s, 25 * a);
    }
    void ArmsRest()
    {
        for (Side s : {LEFT, RIGHT})
            ArmOut(s, 6);
    }
    // The forearm and the blade in line, pointing ahead and up at the opponent.
    void SwordStance(double breath)
    {
        ArmForward(RIGHT, 20 + 3 * breath);
        Elbow(RIGHT, 15);
        ArmForward(LEFT, 20);
        ArmOut(LEFT, 15);
        Elbow(LEFT, 40);
        Crouch(6);
        Twist(-10);
    }
};

double Smooth(double x)
{
    x = x < 0 ? 0 : x > 1 ? 1 : x;
    return x * x * (3 - 2 * x);
}

// Rises from 0 at the clip's start to 1 at its middle and back to 0.
double Bell(double p)
{
    return std::sin(PI * p);
}

void Pose(Motion m, int anim, double p, Body& b)
{
    const double wave = std::sin(2 * PI * p), bell = Bell(p);
    // A little variety between ids of one kind of move.
    const double flip = (anim & 1) ? 1 : -1;
    switch (m) {
    case IDLE:
        b.Lean(1.5 * wave);
        b.ArmsRest();
        b.ArmOut(Body::LEFT, 2 * wave);
        b.ArmOut(Body::RIGHT, 2 * wave);
        b.Nod(2 * std::sin(2 * PI * p + 1));
        break;
    case WALK:
        b.Stride(p, 24, 35, 20, 15);
        b.Lean(3);
        break;
    case RUN:
        b.Stride(p, 42, 75, 40, 80);
        b.Lean(12);
        b.Crouch(4 + 3 * std::fabs(wave));
        break;
    case CHARGE:
        b.Stride(p, 40, 70, 0, 0);
        b.Lean(30);
        b.Twist(25);
        b.ArmForward(Body::LEFT, 60);
        b.Elbow(Body::LEFT, 70);
        b.ArmForward(Body::RIGHT, -20);
        b.Nod(-20);
        break;
    case LEGS_WALK:
        b.Stride(p, 22, 35, 0, 0);
        break;
    case LEGS_RUN:
        b.Stride(p, 38, 70, 0, 0);
        break;
    case UPPER_STILL:
        break;
    case JUMP:
        b.LegForward(Body::LEFT, 50 * bell + 10);
        b.LegForward(Body::RIGHT, 20 * bell - 10);
        b.Knee(Body::LEFT, 80 * bell + 10);
        b.Knee(Body::RIGHT, 50 * bell + 10);
        b.ArmForward(Body::LEFT, 110 * bell);
        b.ArmForward(Body::RIGHT, 130 * bell);
        b.Elbow(Body::LEFT, 30);
        b.Elbow(Body::RIGHT, 30);
        b.Lean(10 * bell);
        break;
    case AIRBORNE:
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            const double sign = s == Body::LEFT ? 1 : -1;
            b.ArmOut(s, 100 + 25 * sign * wave);
            b.ArmForward(s, 20 * sign * std::cos(2 * PI * p));
            b.Elbow(s, 20);
            b.LegForward(s, 20 + 20 * sign * wave);
            b.Knee(s, 40);
        }
        b.Lean(-10);
        break;
    case LAND:
    case HARD_LAND: {
        const double depth = m == HARD_LAND ? 1.6 : 1.0;
        const double give = std::sin(PI * std::pow(p, 0.6));
        b.Crouch(22 * depth * give);
        b.Lean(20 * depth * give);
        b.ArmForward(Body::LEFT, 35 * depth * give);
        b.ArmForward(Body::RIGHT, 35 * depth * give);
        b.ArmOut(Body::LEFT, 20 * give);
        b.ArmOut(Body::RIGHT, 20 * give);
        break;
    }
    case HANG:
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            b.ArmForward(s, 170);
            b.ArmOut(s, 10);
            b.Elbow(s, 10);
            b.Knee(s, 10 + 5 * wave);
        }
        b.LegForward(Body::LEFT, 6 * wave);
        b.LegForward(Body::RIGHT, -6 * wave);
        break;
    case CLIMB:
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            const double sign = s == Body::LEFT ? 1 : -1;
            b.ArmForward(s, 150 + 25 * sign * wave);
            b.Elbow(s, 40 - 30 * sign * wave);
            b.ArmOut(s, 10);
            b.LegForward(s, 35 - 35 * sign * wave);
            b.Knee(s, 60 - 40 * sign * wave);
        }
        b.Lean(8);
        break;
    case BALANCE:
        b.ArmOut(Body::LEFT, 85 + 10 * wave);
        b.ArmOut(Body::RIGHT, 85 - 10 * wave);
        b.LeanSide(6 * wave);
        b.Stride(p, 12, 20, 0, 0);
        break;
    case ROPE:
        b.ArmForward(Body::LEFT, 165);
        b.ArmForward(Body::RIGHT, 175);
        b.Elbow(Body::LEFT, 25);
        b.Elbow(Body::RIGHT, 10);
        b.LegForward(Body::LEFT, 25 + 12 * wave);
        b.LegForward(Body::RIGHT, 15 + 12 * wave);
        b.Knee(Body::LEFT, 40);
        b.Knee(Body::RIGHT, 25);
        b.FallBack(5 * wave);
        break;
    case CROUCH:
        b.Crouch(35);
        b.Lean(25 + 2 * wave);
        b.ArmForward(Body::LEFT, 30);
        b.ArmForward(Body::RIGHT, 30);
        b.Elbow(Body::LEFT, 30);
        b.Elbow(Body::RIGHT, 30);
        break;
    case CROUCH_WALK:
        b.Crouch(28);
        b.Stride(p, 18, 30, 15, 30);
        b.Lean(25);
        break;
    case ROLL:
        b.Crouch(45 * bell);
        b.HipsTurn(-360 * Smooth(p));
        b.Lean(40 * bell);
        b.Nod(40 * bell);
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            b.ArmForward(s, 60 * bell);
            b.Elbow(s, 80 * bell);
            b.Knee(s, 60 * bell);
            b.LegForward(s, 50 * bell);
        }
        break;
    case THROW: {
        // Back over the shoulder for the first 60%, then through.
        const double swing = p < 0.6 ? Smooth(p / 0.6) : 1 - Smooth((p - 0.6) / 0.4);
        const double through = p < 0.6 ? 0 : Bell((p - 0.6) / 0.4);
        b.ArmForward(Body::RIGHT, 160 * swing + 60 * through);
        b.ArmOut(Body::RIGHT, 20 * swing);
        b.Elbow(Body::RIGHT, 70 * swing);
        b.Twist(30 * swing - 30 * through);
        b.ArmForward(Body::LEFT, 40 * bell);
        b.Lean(-8 * swing + 15 * through);
        b.LegForward(Body::LEFT, 20 * bell);
        b.Knee(Body::LEFT, 15 * bell);
        break;
    }
    case HOLD_UP:
        b.ArmForward(Body::RIGHT, 160);
        b.ArmOut(Body::RIGHT, 20);
        b.Elbow(Body::RIGHT, 70);
        b.Twist(30);
        break;
    case AIM:
    case AIM_WALK:
    case AIM_RUN:
        if (m == AIM_WALK)
            b.Stride(p, 22, 35, 0, 0);
        else if (m == AIM_RUN)
            b.Stride(p, 38, 70, 0, 0);
        b.ArmForward(Body::RIGHT, 80);
        b.ArmForward(Body::LEFT, 85);
        b.ArmOut(Body::LEFT, -25);
        b.Elbow(Body::RIGHT, 10);
        b.Elbow(Body::LEFT, 20);
        b.Look(-5);
        break;
    case DRAW:
        b.ArmForward(Body::RIGHT, 150 * bell);
        b.ArmOut(Body::RIGHT, -30 * bell);
        b.Elbow(Body::RIGHT, 100 * bell);
        b.Twist(-15 * bell);
        b.Look(20 * bell);
        break;
    case GUARD:
        b.SwordStance(wave);
        b.Lean(2 * wave);
        break;
    case GUARD_WALK:
        b.SwordStance(0);
        b.Stride(p, 22, 35, 0, 0);
        break;
    case BLOW: {
        // Wound up beside the right ear, the blade pointing back past the
        // shoulder, then cut down across the body; odd ids cut toward the
        // other side. The raised arm turns out as it rises, so that the hand
        // and the blade pass beside the head, never through it. The cut
        // lunges: the body tips forward over the leading foot with the blade
        // held out ahead, so that the tip reaches the chest of an opponent at
        // the pair's distance (1.9 m).
        b.SwordStance(0);
        const double up = Smooth(p / 0.35) - Smooth((p - 0.35) / 0.4);
        const double cut = Smooth((p - 0.35) / 0.3) - Smooth((p - 0.7) / 0.3);
        b.ArmForward(Body::RIGHT, 90 * up + 40 * cut);
        b.ArmOut(Body::RIGHT, -60 * up - 30 * flip * cut);
        b.Elbow(Body::RIGHT, 50 * up - 30 * cut);
        b.Twist(-20 * up - 40 * flip * cut);
        b.FallBack(-28 * cut);
        b.Lean(-6 * up + 14 * cut);
        b.LegForward(Body::LEFT, 25 * cut);
        b.Knee(Body::LEFT, 20 * cut);
        b.LegForward(Body::RIGHT, -15 * cut);
        break;
    }
    case SWORD_KICK:
    case KICK:
        b.LegForward(Body::RIGHT, 80 * bell);
        b.Knee(Body::RIGHT, 70 * Bell(std::fmin(1.0, p * 1.6)) * (1 - Smooth((p - 0.3) / 0.2)) + 10 * bell);
        b.ArmOut(Body::LEFT, 40 * bell);
        if (m == SWORD_KICK) {
            // The sword stays in the stance, still: the blows' trail follows a
            // moving blade, and a kick's is none.
            b.SwordStance(0);
            break;
        }
        b.Lean(-15 * bell);
        b.ArmOut(Body::RIGHT, 30 * bell);
        break;
    case BLOCK:
        b.Crouch(8);
        b.ArmForward(Body::RIGHT, 95);
        b.ArmOut(Body::RIGHT, -20);
        b.Elbow(Body::RIGHT, 60);
        b.ArmForward(Body::LEFT, 80);
        b.Elbow(Body::LEFT, 80);
        b.Lean(-4);
        break;
    case EVADE:
        b.SwordStance(0);
        b.Crouch(18 * bell);
        b.LeanSide(25 * flip * bell);
        b.Twist(-20 * flip * bell);
        b.LegForward(flip > 0 ? Body::LEFT : Body::RIGHT, 25 * bell);
        break;
    case HIT:
        b.Lean(-25 * bell);
        b.Nod(-20 * bell);
        b.Twist(15 * flip * bell);
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            b.ArmOut(s, 40 * bell);
            b.ArmForward(s, 30 * bell);
            b.Elbow(s, 40 * bell);
        }
        b.Crouch(10 * bell);
        break;
    case FALL_OVER: {
        // Staggers, then falls backward about the soles and stays down.
        const double down = Smooth(p / 0.75);
        b.Lean(-20 * Bell(std::fmin(1.0, p / 0.5)));
        b.FallBack(84 * down);
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            b.ArmOut(s, 35 + 35 * down);
            b.Elbow(s, 30);
        }
        b.Knee(Body::LEFT, 25 * down);
        b.LegForward(Body::LEFT, 15 * down);
        b.Nod(10 * down);
        break;
    }
    case ARCH:
    case ARCHED:
        b.Arched(m == ARCH ? Smooth(p / 0.5) : 1);
        break;
    case FALL_FORWARD: {
        // Pitches forward about the soles from the arch, which unbends as he
        // goes down, the arms thrown out ahead, and stays down.
        const double down = Smooth(p / 0.75);
        b.Arched(1 - down);
        b.FallForward(84 * down);
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            b.ArmForward(s, 70 * down);
            b.ArmOut(s, 25 * down);
        }
        b.Knee(Body::RIGHT, 20 * down);
        b.Nod(-15 * down);
        break;
    }
    case ON_GROUND:
        b.FallBack(84);
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            b.ArmOut(s, 70);
            b.Elbow(s, 30);
        }
        b.Knee(Body::LEFT, 25);
        b.LegForward(Body::LEFT, 15);
        b.Nod(10);
        break;
    case GET_UP: {
        const double down = 1 - Smooth(p);
        b.FallBack(84 * down);
        b.Crouch(30 * Bell(p));
        b.Lean(30 * Bell(p));
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            b.ArmOut(s, 70 * down);
            b.ArmForward(s, 40 * Bell(p));
        }
        break;
    }
    case DIZZY:
        b.Lean(8 * std::cos(2 * PI * p));
        b.LeanSide(8 * wave);
        b.Nod(15 + 10 * wave);
        b.Look(15 * std::cos(2 * PI * p));
        for (Body::Side s : {Body::LEFT, Body::RIGHT})
            b.ArmOut(s, 25);
        b.Crouch(6);
        break;
    case TALK:
        b.ArmForward(Body::RIGHT, 45 + 15 * wave);
        b.Elbow(Body::RIGHT, 60 + 20 * std::sin(4 * PI * p));
        b.ArmForward(Body::LEFT, 30 - 10 * wave);
        b.Elbow(Body::LEFT, 50);
        b.Nod(6 * std::sin(4 * PI * p));
        b.Look(10 * wave);
        break;
    case WAVE:
        b.ArmForward(Body::RIGHT, 40);
        b.ArmOut(Body::RIGHT, 120);
        b.Elbow(Body::RIGHT, 30 + 30 * std::sin(6 * PI * p));
        b.ArmOut(Body::LEFT, 6);
        break;
    case PRAY:
        b.Crouch(20);
        b.Lean(20 + 3 * wave);
        b.Nod(25);
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            b.ArmForward(s, 60);
            b.ArmOut(s, -20);
            b.Elbow(s, 70);
        }
        break;
    case ALERT:
        b.Look(45 * wave);
        b.Twist(15 * wave);
        b.ArmForward(Body::RIGHT, 25 * bell);
        b.ArmOut(Body::RIGHT, -15 * bell);
        b.Elbow(Body::RIGHT, 60 * bell);
        b.Crouch(6 * bell);
        break;
    case SHIELD:
    case SHIELD_WALK:
        if (m == SHIELD_WALK)
            b.Stride(p, 20, 35, 0, 0);
        else
            b.Lean(2 * wave);
        b.ArmForward(Body::LEFT, 70);
        b.Elbow(Body::LEFT, 60);
        b.ArmForward(Body::RIGHT, 20);
        b.Elbow(Body::RIGHT, 30);
        b.Crouch(8);
        break;
    case PRESS:
        for (Body::Side s : {Body::LEFT, Body::RIGHT}) {
            b.ArmForward(s, 75 * bell);
            b.ArmOut(s, -8 * bell);
            b.Elbow(s, 30 * bell);
        }
        b.LegForward(Body::LEFT, 15 * bell);
        b.Knee(Body::LEFT, 15 * bell);
        b.LegForward(Body::RIGHT, -12 * bell);
        break;
    case BASH:
        b.Crouch(12 * bell);
        b.Lean(25 * bell);
        b.Twist(-25 * bell);
        b.ArmForward(Body::LEFT, 60 + 30 * bell);
        b.Elbow(Body::LEFT, 60);
        b.ArmForward(Body::RIGHT, 40 * bell);
        b.LegForward(Body::LEFT, 30 * bell);
        b.Knee(Body::LEFT, 30 * bell);
        b.LegForward(Body::RIGHT, -20 * bell);
        break;
    }
}

} // namespace

LimbTurns HeroPoseAt(int anim, int frame, int frames)
{
    Body b;
    Pose(MotionOf(anim), anim, frames > 0 ? (double)frame / frames : 0.0, b);
    return b.t;
}

} // namespace datakit
