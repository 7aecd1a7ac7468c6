#include "HeroSkeleton.h"

#include <cstdlib>

namespace datakit {

namespace {

struct LimbBone {
    int rotp, posp;
    int pivot[3]; // cm
};

// Hips at 92 cm; the drop bone sits 60 cm behind them, so that turning it lowers
// the hips (and moves them back a little, as a crouch does).
const LimbBone LIMBS[HERO_LIMB_BONES] = {
    {0, 0, {0, 0, 0}},                        // root
    {0, 0, {0, 0, 0}},                        // base
    {0, 0, {0, 0, 0}},                        // fall
    {BONE_FALL, BONE_FALL, {0, 60, 92}},      // drop
    {BONE_FALL, BONE_DROP, {0, 0, 92}},       // pelvis
    {BONE_PELVIS, BONE_PELVIS, {0, 0, 96}},   // chest, turning at the waist
    {BONE_CHEST, BONE_CHEST, {0, 0, 148}},    // head, at the neck
    {BONE_CHEST, BONE_CHEST, {-21, 0, 146}},  // left shoulder
    {BONE_L_UPPER, BONE_L_UPPER, {-21, 0, 116}}, // left elbow
    {BONE_CHEST, BONE_CHEST, {21, 0, 146}},   // right shoulder
    {BONE_R_UPPER, BONE_R_UPPER, {21, 0, 116}}, // right elbow
    {BONE_PELVIS, BONE_PELVIS, {-9, 0, 84}},  // left hip
    {BONE_L_THIGH, BONE_L_THIGH, {-9, 0, 42}}, // left knee
    {BONE_PELVIS, BONE_PELVIS, {9, 0, 84}},   // right hip
    {BONE_R_THIGH, BONE_R_THIGH, {9, 0, 42}}, // right knee
};

// Units per cm of the copies that carry the rigid pieces and the placeholders.
enum { RIGID_COPY_UNITS = HERO_LINK_UNITS_PER_CM * 4 };

BoneRecord Record(int rotp, int posp, const long long (&offset)[3])
{
    BoneRecord b;
    b.rotp = (int16_t)rotp;
    b.posp = (int16_t)posp;
    b.x = (int16_t)offset[0];
    b.y = (int16_t)offset[1];
    b.z = (int16_t)offset[2];
    return b;
}

class Builder {
public:
    HeroSkeleton s;

    Builder()
    {
        for (int j = 1; j < HERO_LIMB_BONES; ++j) {
            long long o[3];
            Offset(j, HERO_LINK_UNITS_PER_CM, o);
            s.bones.push_back(Record(LIMBS[j].rotp, LIMBS[j].posp, o));
        }
        // The copies' scale gives centimetres at a placeholder query too: the
        // hands' placeholders and the sword's tip ride the forearms' copies.
        for (int j = 0; j < HERO_LIMB_BONES; ++j)
            s.rigid[j] = j < BONE_FALL ? j : Copy(j, RIGID_COPY_UNITS, m_rigidCopy);
    }

private:
    int m_rigidCopy[HERO_LIMB_BONES] = {};

    static void Offset(int j, int unitsPerCm, long long (&o)[3])
    {
        const int p = LIMBS[j].posp;
        for (int c = 0; c < 3; ++c)
            o[c] = (long long)(LIMBS[j].pivot[c] - LIMBS[p].pivot[c]) * unitsPerCm;
    }

    // The copy of limb bone j at a scale: its position parent's copy carries it,
    // and it turns as j does.
    int Copy(int j, int unitsPerCm, int (&made)[HERO_LIMB_BONES])
    {
        if (j == BONE_ROOT)
            return 0;
        if (made[j])
            return made[j];
        const int parent = Copy(LIMBS[j].posp, unitsPerCm, made);
        long long o[3];
        Offset(j, unitsPerCm, o);
        made[j] = Chain(LIMBS[j].posp, j, parent, o);
        return made[j];
    }

    // Bones that together move `offset` from `from`: every piece but the last
    // turns as `along` (the offset's own frame), the last as `turnsAs`.
    int Chain(int along, int turnsAs, int from, const long long (&offset)[3])
    {
        long long most = 0;
        for (long long v : offset)
            most = std::llabs(v) > most ? std::llabs(v) : most;
        const int n = most == 0 ? 1 : (int)((most + 32766) / 32767);
        int at = from;
        for (int i = 0; i < n; ++i) {
            long long piece[3];
            for (int c = 0; c < 3; ++c)
                piece[c] = offset[c] * (i + 1) / n - offset[c] * i / n;
            s.bones.push_back(Record(i + 1 < n ? along : turnsAs, at, piece));
            at = (int)s.bones.size();
        }
        return at;
    }
};

} // namespace

const HeroSkeleton& TheHeroSkeleton()
{
    static const HeroSkeleton skeleton = Builder().s;
    return skeleton;
}

const int* HeroPivot(int bone)
{
    return LIMBS[bone >= 0 && bone < HERO_LIMB_BONES ? bone : 0].pivot;
}

} // namespace datakit
