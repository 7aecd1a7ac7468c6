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

uint32_t CharacterMeshColour(int mesh)
{
    if (mesh <= 0)
        return 0xFFFFFF;
    // A distinct hue per group of 15 sub-meshes.
    static const uint32_t GROUP_COLOURS[] = {0x2020C0, 0x20A020, 0xC04020, 0x20C0C0, 0xC020C0, 0xC0C020, 0x606060,
                                             0x2080FF, 0x80FF20, 0xFF8020, 0x8020FF, 0x20FF80, 0xA0A0A0};
    const int group = (mesh - 1) / CHARACTER_GROUP;
    return GROUP_COLOURS[group % (int)(sizeof(GROUP_COLOURS) / sizeof(GROUP_COLOURS[0]))];
}

int CharacterMeshHalfWidth(int mesh)
{
    // 20 cm to 32 cm wide per group (object units are 1/8 cm).
    return mesh <= 0 ? 200 : 80 + 8 * ((mesh - 1) / CHARACTER_GROUP);
}

SkelObject BuildCharacterModel()
{
    SkelObject o = BuildHeroModel();
    for (int m = 1; m < CHARACTER_MESH_COUNT; ++m) {
        SkelMesh part;
        part.type = 1;
        part.features = FEAT_UV | FEAT_COLOR;
        part.nv = 4;
        part.faces = {Tri(0, 1, 2), Tri(0, 2, 3)};
        const uint32_t colour = CharacterMeshColour(m);
        for (KeyedFace& f : part.faces)
            f.colour[0] = f.colour[1] = f.colour[2] = colour;
        // The pieces of one figure stack up its height: piece k of 15 is a band.
        const int k = (m - 1) % CHARACTER_GROUP, band = 1440 / CHARACTER_GROUP;
        const int16_t w = (int16_t)CharacterMeshHalfWidth(m);
        const int16_t z0 = (int16_t)(k * band), z1 = (int16_t)((k + 1) * band);
        const int16_t corners[4][3] = {{(int16_t)-w, 0, z0}, {w, 0, z0}, {w, 0, z1}, {(int16_t)-w, 0, z1}};
        for (const auto& c : corners) {
            SkinLink l;
            l.bone = 1;
            l.x = c[0];
            l.y = c[1];
            l.z = c[2];
            part.links.push_back({l});
        }
        o.meshes.push_back(part);
    }
    return o;
}

std::vector<uint8_t> WriteCharacterModel()
{
    return WriteSkeletalObject(BuildCharacterModel());
}

std::vector<uint8_t> WriteStillQuad(int16_t halfWidth, int16_t height)
{
    MorphObject o;
    MorphMesh m;
    m.nv = 4;
    m.flags = 3;
    MorphFace a, b;
    a.v1 = 0; a.v2 = 1; a.v3 = 3;
    b.v1 = 1; b.v2 = 2; b.v3 = 3;
    m.faces = {a, b};
    o.meshes.push_back(m);
    MorphAnimation an;
    an.frames.push_back({0, 0, 0, (int16_t)-halfWidth, 0, 0, halfWidth, 0, 0, halfWidth, 0, height,
                         (int16_t)-halfWidth, 0, height});
    o.animations.push_back(an);
    return WriteMorphObject(o);
}

std::vector<LibraryObject> NpcCarriedObjects()
{
    // Their sizes tell the objects apart.
    return {{NPC_OBJ_SWORD, WriteStillQuad(8, 160)},
            {NPC_OBJ_CROSSBOW, WriteStillQuad(60, 40)},
            {NPC_OBJ_AXE, WriteStillQuad(30, 140)},
            {NPC_OBJ_SWORDMASTER_SWORD, WriteStillQuad(10, 200)},
            {NPC_OBJ_SHIELD, WriteStillQuad(50, 90)}};
}

} // namespace datakit
