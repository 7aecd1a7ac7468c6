// The skeleton of the shared human model: limbs that bend at the hips, knees,
// shoulders, elbows and neck, and the bones that let the game's three readers of
// a pose follow them.
//
// The player reads a bone's translation at three scales: skinning takes it at
// 1/8 of a model unit per unit (link positions in 1/64 cm), a rigid mesh carried
// by a bone at 1/32 and a placeholder query at precision 8 at 1/256. So each limb
// bone has a copy at four times its offsets, which a rigid mesh and a placeholder
// query both read in centimetres: it carries the limb's rigid pieces and the
// hands' placeholders (the game draws and places what a hand holds in
// centimetres); the copies take their rotation from the limb (identity keys).
#pragma once
#include <vector>

#include "KeyedObjectWriter.h"

namespace datakit {

enum HeroBone {
    BONE_ROOT,
    BONE_BASE,   // never turns: the placeholders that do not follow a hand
    BONE_FALL,   // the whole body about the soles: falling over
    BONE_DROP,   // turns to lower the hips: crouching
    BONE_PELVIS,
    BONE_CHEST,
    BONE_HEAD,
    BONE_L_UPPER,
    BONE_L_FORE,
    BONE_R_UPPER,
    BONE_R_FORE,
    BONE_L_THIGH,
    BONE_L_SHIN,
    BONE_R_THIGH,
    BONE_R_SHIN,
    HERO_LIMB_BONES
};

struct HeroSkeleton {
    std::vector<BoneRecord> bones;   // bones 1 .. B - 1
    int rigid[HERO_LIMB_BONES] = {}; // the bone that carries a rigid piece (or a placeholder) of each limb
    int BoneCount() const { return (int)bones.size() + 1; }
};

const HeroSkeleton& TheHeroSkeleton();
// Where a limb bone turns in the rest pose (cm; x to the figure's right, y toward
// its back, z up from the soles).
const int* HeroPivot(int bone);
// Skinning links of a point (cm) on a limb bone, and its rigid-mesh vertex.
enum { HERO_LINK_UNITS_PER_CM = 64, HERO_LINK_WHOLE_WEIGHT = 16384 };

} // namespace datakit
