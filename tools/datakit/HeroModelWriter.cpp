#include "HeroModelWriter.h"

namespace datakit {

namespace {

enum { PLAY_FRAME_MS = 47, FRAME_STEP = 787, FRAME_ONE = 1024, HARD_LANDING_TRAVEL_CM = 82 };

struct ClipEntry {
    int anim;
    int frames;
    int cmPerSecond;  // root speed toward the facing, 0 none
};

// Animation ids whose length or travel differ from the default 20 still frames.
const ClipEntry CLIPS[] = {
    {1, 40, 0},     // idle
    {3, 20, HERO_WALK_CM_PER_S},   // walk
    {5, 16, HERO_RUN_CM_PER_S},    // run
    {6, 8, 0},      // jump take-offs and airborne loops
    {7, 12, 0},
    {8, 8, 0},
    {9, 8, 0},
    {10, 8, 0},     // short landing
    {11, 12, 0},
    {14, 10, 0},
    {17, 10, 0},    // long landing
    {18, 10, 0},
    {19, 12, 0},    // falling loop
    {22, 8, 0},     // landing
    {77, 30, 0},    // ladder idle
    {99, 14, 0},    // sword draw
    {105, 40, 0},   // sword idle
    {107, 20, HERO_WALK_CM_PER_S},  // sword step
    {123, 24, HERO_SLOW_WALK_CM_PER_S}, // crate walk
    {141, 20, HERO_WALK_CM_PER_S},  // torch walk
    {142, 16, HERO_RUN_CM_PER_S},   // torch run
    {145, 30, 0},   // slope slide
    {146, 16, HERO_RUN_CM_PER_S},   // slope run
    {147, 40, 0},   // slope idle
    {149, 24, 0},   // wounded idle
    {150, 20, HERO_WALK_CM_PER_S},  // wounded walk
    {151, 16, HERO_RUN_CM_PER_S},   // wounded run
    {166, 16, HERO_RUN_CM_PER_S},   // crossbow run
    {170, 20, HERO_WALK_CM_PER_S},  // crossbow walk
    {173, 30, 0},   // death from a height
    {175, 24, HERO_SLOW_WALK_CM_PER_S}, // tar walk
    {207, 20, 0},   // knocked to the ground
    {210, 24, HERO_SLOW_WALK_CM_PER_S}, // monk walk
    {220, 40, 0},   // prayer idle
    {224, 16, HERO_RUN_CM_PER_S},   // sword run
    {236, 40, 0},   // lying dead
    {237, 30, 0},   // climbable wall idle
    {444, 40, 0},   // tired idle
};

BoneKey Identity()
{
    BoneKey k;
    k.full = true;
    return k;
}

KeyedFace Tri(int a, int b, int c)
{
    KeyedFace f;
    f.v[0] = (int16_t)a;
    f.v[1] = (int16_t)b;
    f.v[2] = (int16_t)c;
    f.material = 1;
    return f;
}

} // namespace

int HeroRootUnitsPerFrame(int cmPerSecond)
{
    // cm per play frame, divided by the clip frames per play frame.
    const long long num = (long long)cmPerSecond * PLAY_FRAME_MS * FRAME_ONE * HERO_ROOT_UNITS_PER_CM;
    const long long den = 1000LL * FRAME_STEP;
    return (int)((num + den / 2) / den);
}

HeroClip HeroClipOf(int anim)
{
    HeroClip c;
    if (anim == 110) {
        // The hard landing travels its distance over the clip.
        c.frames = 30;
        c.travelUnits = (int)HARD_LANDING_TRAVEL_CM * (int)HERO_ROOT_UNITS_PER_CM;
        return c;
    }
    for (const ClipEntry& e : CLIPS) {
        if (e.anim == anim) {
            c.frames = e.frames;
            c.travelUnits = e.cmPerSecond ? HeroRootUnitsPerFrame(e.cmPerSecond) * e.frames : 0;
            break;
        }
    }
    return c;
}

SkelObject BuildHeroModel()
{
    SkelObject o;
    BoneRecord body;
    body.rotp = 0;
    body.posp = 0;
    o.bones = {body};

    for (int a = 0; a < HERO_ANIM_COUNT; ++a) {
        const HeroClip clip = HeroClipOf(a);
        SkelAnimation an;
        an.fStart = (int16_t)o.rootKeys.size();
        an.tStart = 0;
        an.tEnd = clip.frames * 64;
        for (int f = 0; f <= clip.frames; ++f) {
            RootKey k;
            k.time = f * 64;
            k.y = (int16_t)(-clip.travelUnits * f / clip.frames);
            o.rootKeys.push_back(k);
            an.frames.push_back({Identity()});
        }
        o.animations.push_back(an);
    }

    // A flat figure 50 cm wide and 180 cm tall (object units are 1/8 cm), skinned
    // to the body bone, with the hands as placeholders.
    SkelMesh skin;
    skin.type = 1;
    skin.nv = 4;
    skin.faces = {Tri(0, 1, 2), Tri(0, 2, 3)};
    const int16_t corners[4][3] = {{-200, 0, 0}, {200, 0, 0}, {200, 0, 1440}, {-200, 0, 1440}};
    for (const auto& c : corners) {
        SkinLink l;
        l.bone = 1;
        l.x = c[0];
        l.y = c[1];
        l.z = c[2];
        skin.links.push_back({l});
    }
    for (int i = 0; i < HERO_PLACEHOLDERS; ++i) {
        Placeholder hand;
        hand.bone = 1;
        hand.v[0] = (int16_t)(i == 2 ? -160 : 160);
        hand.v[1] = -80;
        hand.v[2] = 800;
        skin.oph.push_back(hand);
        skin.uph.push_back(hand);
    }
    o.meshes = {skin};
    return o;
}

std::vector<uint8_t> WriteHeroModel()
{
    return WriteSkeletalObject(BuildHeroModel());
}

} // namespace datakit
