#include "HeroModelWriter.h"

#include "CharacterBoxes.h"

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

// The figure: boxes in centimetres (x to the hero's side, y toward his back,
// z up from the soles), each in one colour (0x00BBGGRR).
enum : uint32_t {
    SKIN = 0x7FA6DC,
    HAIR = 0x1A2E4A,
    TUNIC = 0x2A2EA8,
    BELT = 0x1E2A3C,
    TROUSERS = 0x3A5470,
    BOOTS = 0x1C2430
};

struct FigureBox {
    int lo[3], hi[3];
    uint32_t colour;
};

// The placeholders in model units (1/8 cm, facing -y): 0 and 1 the right hand, 2
// the left hand, 3 where a lifted box is held, 4 the floor 129 cm ahead where a
// pushed crate stands, 6 the sword's tip, 13 where the top box of a stack is
// lifted from; the others sit at the right hand.
const int16_t HERO_PLACEHOLDER_AT[HERO_PLACEHOLDERS][3] = {
    {160, -80, 800}, {160, -80, 800},   {-160, -80, 800}, {0, -240, 960},  {0, -1032, 0},
    {160, -80, 800}, {160, -800, 800},  {160, -80, 800},  {160, -80, 800}, {160, -80, 800},
    {160, -80, 800}, {160, -80, 800},   {160, -80, 800},  {0, -480, 1200},
};

// About 1.8 m tall; the forearms reach forward so that the hands hold the
// hand placeholders (20 cm to the side, 10 cm ahead, 1 m up).
const FigureBox FIGURE[] = {
    {{-15, -11, 0}, {-3, 6, 10}, BOOTS},
    {{3, -11, 0}, {15, 6, 10}, BOOTS},
    {{-14, -6, 10}, {-3, 6, 84}, TROUSERS},
    {{3, -6, 10}, {14, 6, 84}, TROUSERS},
    {{-18, -9, 76}, {18, 9, 92}, TUNIC},  // skirt of the tunic
    {{-17, -8, 92}, {17, 8, 96}, BELT},
    {{-17, -8, 96}, {17, 8, 148}, TUNIC},
    {{-25, -5, 116}, {-17, 5, 148}, TUNIC}, // upper arms
    {{17, -5, 116}, {25, 5, 148}, TUNIC},
    {{-24, -14, 106}, {-17, 4, 116}, SKIN}, // forearms
    {{17, -14, 106}, {24, 4, 116}, SKIN},
    {{-24, -15, 95}, {-16, -6, 106}, SKIN}, // hands
    {{16, -15, 95}, {24, -6, 106}, SKIN},
    {{-5, -4, 148}, {5, 4, 154}, SKIN},     // neck
    {{-10, -11, 154}, {10, 9, 174}, SKIN},  // head
    {{-11, -8, 170}, {11, 11, 180}, HAIR},
    {{-11, 5, 156}, {11, 11, 170}, HAIR},   // hair over the back of the head
};

// The player skins a vertex as the sum of weight x (position in the bone's
// space) >> 17: a whole weight of 16384 on link positions in 1/64 cm gives
// model units of 1/8 cm, and 1.8 m stays within the links' 16 bits.
enum { LINK_UNITS_PER_CM = 64, LINK_WHOLE_WEIGHT = 16384 };
// A rigid mesh's vertices are whole centimetres: the player's transform of a mesh
// carried by a bone scales them up to model units.
enum { RIGID_UNITS_PER_CM = 1 };

// The looks drawn with the body (mesh 0) in a material of their own rather than
// sub-meshes: the figure again in that material, its tunic in the look's colour
// (0x00BBGGRR). The hero's own material is 1.
const struct {
    int16_t material;
    uint32_t tunic;
} BODY_LOOKS[] = {{9, 0x3070A0},  {10, 0x607030}, {11, 0x306060}, {14, 0x704060}, {15, 0x505050},
                  {41, 0x80A0A0}, {42, 0x204080}, {43, 0x1060E0}, {44, 0x10C080}, {48, 0x806020},
                  {49, 0x206020}, {52, 0x602060}, {103, 0xE0E0E0}};

// Brightness (of 256) of each side of a box: the light comes from above and the
// sides read apart from each other. Order: -x, +x, -y, +y, -z, +z.
const int SIDE_SHADE[6] = {190, 190, 236, 220, 140, 256};

uint32_t Shaded(uint32_t colour, int shade)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
        out |= (((colour >> (8 * c)) & 0xFF) * (uint32_t)shade >> 8) << (8 * c);
    return out;
}

// Appends a box as 8 vertices and 12 triangles wound counter-clockwise seen from
// outside. A skinned mesh's vertices are linked to the body bone; a rigid one's
// are its own, in centimetres (the character's sub-meshes are rigid: the player
// skins only mesh 0 and carries the others on their parent bone).
void AddBox(SkelMesh& mesh, const FigureBox& b, int16_t material = 1)
{
    const int first = mesh.nv;
    for (int k = 0; k < 8; ++k) {
        const int x = k & 1 ? b.hi[0] : b.lo[0], y = k & 2 ? b.hi[1] : b.lo[1], z = k & 4 ? b.hi[2] : b.lo[2];
        if (mesh.type == 0) {
            for (int v : {x, y, z})
                mesh.vertices.push_back((int16_t)(v * RIGID_UNITS_PER_CM));
            continue;
        }
        SkinLink l;
        l.bone = 1;
        l.weight = LINK_WHOLE_WEIGHT;
        l.x = (int16_t)(x * LINK_UNITS_PER_CM);
        l.y = (int16_t)(y * LINK_UNITS_PER_CM);
        l.z = (int16_t)(z * LINK_UNITS_PER_CM);
        mesh.links.push_back({l});
    }
    mesh.nv += 8;
    // Corners of each side, counter-clockwise seen from outside (bit 0 x, bit 1 y, bit 2 z).
    static const int SIDES[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (int s = 0; s < 6; ++s) {
        const int* c = SIDES[s];
        const uint32_t colour = Shaded(b.colour, SIDE_SHADE[s]);
        for (int t = 0; t < 2; ++t) {
            KeyedFace f;
            f.v[0] = (int16_t)(first + c[0]);
            f.v[1] = (int16_t)(first + c[t + 1]);
            f.v[2] = (int16_t)(first + c[t + 2]);
            f.material = material;
            f.colour[0] = f.colour[1] = f.colour[2] = colour;
            mesh.faces.push_back(f);
        }
    }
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

    // The figure, all of it skinned to the body bone, untextured and coloured
    // by its faces, with the hands as placeholders.
    SkelMesh skin;
    skin.type = 1;
    skin.features = FEAT_COLOR;
    for (const FigureBox& b : FIGURE)
        AddBox(skin, b);
    for (int i = 0; i < HERO_PLACEHOLDERS; ++i) {
        Placeholder ph;
        ph.bone = 1;
        for (int k = 0; k < 3; ++k)
            ph.v[k] = HERO_PLACEHOLDER_AT[i][k];
        skin.oph.push_back(ph);
        skin.uph.push_back(ph);
    }
    o.meshes = {skin};
    return o;
}

// The entry with its box table: the model is loaded as the character object.
static std::vector<uint8_t> WriteWithBoxes(SkelObject o)
{
    o.boxes = CharacterBoxes(o);
    return WriteSkeletalObject(o);
}

std::vector<uint8_t> WriteHeroModel()
{
    return WriteWithBoxes(BuildHeroModel());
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
    for (const auto& look : BODY_LOOKS)
        for (FigureBox box : FIGURE) {
            if (box.colour == TUNIC)
                box.colour = look.tunic;
            AddBox(o.meshes[0], box, look.material);
        }
    for (int m = 1; m < CHARACTER_MESH_COUNT; ++m) {
        // Rigid, carried by the body bone.
        SkelMesh part;
        part.type = 0;
        part.features = FEAT_COLOR | FEAT_BAKED;
        part.parentKind = 0;
        part.parentIndex = 1;
        // The pieces of one figure stack up its height: piece k of 15 is a band
        // 12 cm high of a figure as wide as its group: two legs (bands 0 to 6), the
        // body with its arms from band 8 (7 to 11), the neck (12), the head (13, 14).
        const int k = (m - 1) % CHARACTER_GROUP, band = 180 / CHARACTER_GROUP;
        const int w = CharacterMeshHalfWidth(m) / 8, z0 = k * band, z1 = z0 + band;
        const uint32_t colour = CharacterMeshColour(m);
        auto add = [&](int x0, int x1, int halfDepth) {
            AddBox(part, FigureBox{{x0, -halfDepth, z0}, {x1, halfDepth, z1}, colour});
        };
        if (k < 7) {
            add(-w, -w / 5, 6);
            add(w / 5, w, 6);
        } else if (k < 12) {
            add(-w, w, 9);
            if (k > 7) {
                add(-w - 7, -w, 5);
                add(w, w + 7, 5);
            }
        } else if (k == 12) {
            add(-w / 3, w / 3, 5);
        } else {
            add(-w * 3 / 5, w * 3 / 5, 9);
        }
        o.meshes.push_back(part);
    }
    return o;
}

std::vector<uint8_t> WriteCharacterModel()
{
    return WriteWithBoxes(BuildCharacterModel());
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
