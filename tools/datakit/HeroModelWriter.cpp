#include "HeroModelWriter.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "AxeModelWriter.h"
#include "CharacterBoxes.h"
#include "HeroMotion.h"
#include "HeroSkeleton.h"
#include "SwordModelWriter.h"

namespace datakit {

namespace {

struct ClipEntry {
    int anim;
    int frames;
    int travelCm; // root travel toward the facing over the whole clip
};

// Animation ids whose length or travel differ from the default 20 still frames.
// Walking and running play in place: the physics moves the hero and the drawn
// position adds the clip's offset to it. The moves whose end carries the hero
// (vaults, climbs, the hard landing) travel that distance over the clip, so the
// drawn hero goes with them; the bash run's travel is its speed, and carries
// the hero to a shield guard it is offered against.
//
// A clip of n frames ends in the game's frame ceil((n - 1) * 1024 / 787) after it
// starts (the player steps 787/1024 of a frame per game frame). A jump stays a
// jump while its take-off clip and the clip over its top play, and goes on as a
// fall when they end: they end in the frame after the jump's highest point with
// the jump key held (a jump's highest point is where a fall's height is counted
// from), a few frames after it when the key is only tapped, so a jump that goes
// down far lands as a fall and its height is counted. Held, the jumps reach their
// top at frame 6 (short, 0.288 m/frame up), 7 (standing, pushed from its first
// frame), 8 (long 0.352, wall and rope jumps), 10 (second long jump of a chain,
// 0.432) and 12 (third, 0.512); the clips' frames below sum to one more.
const ClipEntry CLIPS[] = {
    {1, 40, 0},     // idle
    {3, 20, 0},     // walk
    {5, 16, 0},     // run
    {6, 8, 0},      // airborne loops
    {7, 12, 0},
    {8, 4, 0},      // short take-off: 4 frames, then 9 over the top: 3
    {9, 3, 0},
    {10, 8, 0},     // short landing
    {11, 12, 0},
    {12, 5, 0},     // wall jump's take-off: 6 frames, then 16: 3
    {14, 10, 0},
    {15, 5, 0},     // long take-off: 6 frames, then 16 over the top: 3
    {16, 3, 0},
    {17, 10, 0},    // long landing
    {18, 10, 0},
    {19, 12, 0},    // falling loop
    {21, 7, 0},     // standing jump, up to its top: 8 frames
    {22, 8, 0},     // landing
    // The step onto a wall run: it climbs the 0.58 m the hero is raised by at
    // its end, at about the wall run's 0.256 m a frame.
    {29, 3, 0},
    // The leap kill's take-off pushes off at its second frame and ends a frame
    // later, when the victim and the air are looked at: the hero flies about
    // 1.3 m before that in the leap's slow motion, so that a victim 2 m off is
    // struck before the hero reaches his body.
    {38, 2, 0},
    {73, 20, 128},  // low vault
    {74, 20, 128},  // high vault
    {75, 20, 64},   // climb onto a low wall
    {77, 30, 0},    // ladder idle
    // The wall slide's cling: 12 frames, after which the hero slides, the slide's
    // own clip taking over as this one ends.
    {78, 10, 0},
    {79, 20, 64},   // climb onto a high wall
    {85, 20, 64},   // climb onto a middle wall
    {99, 14, 0},    // sword draw
    {105, 40, 0},   // sword idle
    {106, 20, 192}, // long vault
    {107, 20, 0},   // sword step
    {110, 30, 82},  // hard landing
    {123, 24, 0},   // crate walk
    // The rope's jump: 6 frames, then 177 over the top: 3.
    {129, 5, 0},
    {141, 20, 0},   // torch walk
    {142, 16, 0},   // torch run
    {145, 30, 0},   // slope slide
    {146, 16, 0},   // slope run
    {147, 40, 0},   // slope idle
    {149, 24, 0},   // wounded idle
    {150, 20, 0},   // wounded walk
    {151, 16, 0},   // wounded run
    {166, 16, 0},   // crossbow run
    {170, 20, 0},   // crossbow walk
    {173, 30, 0},   // death from a height
    {175, 24, 0},   // tar walk
    // A chain's second long jump: 8 frames, then 177 over the top: 3; its third:
    // 10 frames, then 180: 3. Their landings are the long landing's length.
    {176, 7, 0},
    {177, 3, 0},
    {178, 10, 0},
    {179, 8, 0},
    {180, 3, 0},
    {181, 10, 0},
    {207, 20, 0},   // knocked to the ground
    {210, 24, 0},   // monk walk
    {220, 40, 0},   // prayer idle
    {224, 16, 0},   // sword run
    {236, 40, 0},   // lying dead
    {237, 30, 0},   // climbable wall idle
    {269, 12, 300}, // bash run
    // The crate lock-on: the hero slides into contact by a part of the gap each
    // frame of it, so it lasts only the few frames that slide takes.
    {273, 3, 0},
    // The crouch before the leap kill's take-off: short, for it plays in the
    // leap's slow motion (its animation step slowed as much again), still for
    // about 15 frames from the press to the leap.
    {439, 4, 0},
    {444, 40, 0},   // tired idle
};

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
    int bone; // the limb bone that carries it
};

// The placeholders, in centimetres from the soles (facing -y), each on the limb
// it belongs to, with a turn about z (degrees) for those that give a heading.
// 0 the chest, the body point the failure camera circles and a ground stab
// aims at; 1 the right hand, where the sword or an axe is drawn, 6 the sword's
// tip 90 cm ahead of it, 7 the crossbow's mouth; 2 the left hand, which holds a
// torch or a shield; 3 where a lifted box is held, 4 the floor 129 cm ahead
// where a pushed crate stands, 13 where the top box of a stack is lifted from;
// 5 the back, where a crossbow or the dagger belt is carried; 9 and 10 the
// right and left soles, where footprints are left. 8, 11, 12 and 16 are where
// the hero stands for a paired move, on the floor and turned to face the
// figure: ahead of it for 16, the sword master's opening blow against the
// hero's block, and 11, the charger's hold (the bodies touching); behind it for
// 12, the blow that kills a dizzy charger, and 8, the sword master's duel: each
// is turned away from the hero, who keeps his side of him (put ahead, he would
// be carried through the master's body, and beyond it the master would hide
// him from the camera that looked at him over the hero). 14 and 15 mark
// nothing the game reads.
struct PlaceholderAt {
    int16_t at[3];
    int limb;     // the limb bone it rides, -1 the body's base that never turns
    double turn;  // about z
};

// Turns that point x, the heading the game reads, at the figure from ahead of
// it (-y) and from behind it (+y).
enum { FROM_AHEAD = 90, FROM_BEHIND = -90 };

const PlaceholderAt HERO_PLACEHOLDER_AT[HERO_PLACEHOLDERS] = {
    {{0, -8, 120}, BONE_CHEST, 0},
    {{20, -10, 100}, BONE_R_FORE, 0},
    {{-20, -10, 100}, BONE_L_FORE, 0},
    {{0, -30, 120}, -1, 0},
    {{0, -129, 0}, -1, 0},
    {{0, 10, 125}, BONE_CHEST, 0},
    {{20, -100, 100}, BONE_R_FORE, 0},
    {{20, -50, 100}, BONE_R_FORE, 0},
    {{0, 120, 0}, -1, FROM_BEHIND},
    {{9, -3, 0}, BONE_R_SHIN, 0},
    {{-9, -3, 0}, BONE_L_SHIN, 0},
    {{0, -70, 0}, -1, FROM_AHEAD},
    {{0, 100, 0}, -1, FROM_BEHIND},
    {{0, -60, 150}, -1, 0},
    {{0, 0, 0}, -1, 0},
    {{0, 0, 0}, -1, 0},
    {{0, -140, 0}, -1, FROM_AHEAD},
};

// About 1.8 m tall; the forearms reach forward so that the hands hold the
// hand placeholders (20 cm to the side, 10 cm ahead, 1 m up). Each box rides the
// limb it belongs to; the legs part at the knees.
const FigureBox FIGURE[] = {
    {{-15, -11, 0}, {-3, 6, 10}, BOOTS, BONE_L_SHIN},
    {{3, -11, 0}, {15, 6, 10}, BOOTS, BONE_R_SHIN},
    {{-14, -6, 10}, {-3, 6, 42}, TROUSERS, BONE_L_SHIN},
    {{3, -6, 10}, {14, 6, 42}, TROUSERS, BONE_R_SHIN},
    {{-14, -6, 42}, {-3, 6, 84}, TROUSERS, BONE_L_THIGH},
    {{3, -6, 42}, {14, 6, 84}, TROUSERS, BONE_R_THIGH},
    {{-18, -9, 76}, {18, 9, 92}, TUNIC, BONE_PELVIS},  // skirt of the tunic
    {{-17, -8, 92}, {17, 8, 96}, BELT, BONE_PELVIS},
    {{-17, -8, 96}, {17, 8, 148}, TUNIC, BONE_CHEST},
    {{-25, -5, 116}, {-17, 5, 148}, TUNIC, BONE_L_UPPER}, // upper arms
    {{17, -5, 116}, {25, 5, 148}, TUNIC, BONE_R_UPPER},
    {{-24, -14, 106}, {-17, 4, 116}, SKIN, BONE_L_FORE}, // forearms
    {{17, -14, 106}, {24, 4, 116}, SKIN, BONE_R_FORE},
    {{-24, -15, 95}, {-16, -6, 106}, SKIN, BONE_L_FORE}, // hands
    {{16, -15, 95}, {24, -6, 106}, SKIN, BONE_R_FORE},
    {{-5, -4, 148}, {5, 4, 154}, SKIN, BONE_HEAD},     // neck
    {{-10, -11, 154}, {10, 9, 174}, SKIN, BONE_HEAD},  // head
    {{-11, -8, 170}, {11, 11, 180}, HAIR, BONE_HEAD},
    {{-11, 5, 156}, {11, 11, 170}, HAIR, BONE_HEAD},   // hair over the back of the head
};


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
// outside. A skinned mesh's vertices are linked to the box's bone; a rigid one's
// are its own, from the joint of the bone that carries the mesh (the character's
// sub-meshes are rigid: the player skins only mesh 0 and carries the others on
// their parent bone).
void AddBox(SkelMesh& mesh, const FigureBox& b, int16_t material = 1)
{
    const int first = mesh.nv;
    const int* pivot = HeroPivot(b.bone);
    for (int k = 0; k < 8; ++k) {
        const int v[3] = {(k & 1 ? b.hi[0] : b.lo[0]) - pivot[0], (k & 2 ? b.hi[1] : b.lo[1]) - pivot[1],
                          (k & 4 ? b.hi[2] : b.lo[2]) - pivot[2]};
        if (mesh.type == 0) {
            for (int c : v)
                mesh.vertices.push_back((int16_t)c);
            continue;
        }
        SkinLink l;
        l.bone = (int16_t)b.bone;
        l.weight = HERO_LINK_WHOLE_WEIGHT;
        l.x = (int16_t)(v[0] * HERO_LINK_UNITS_PER_CM);
        l.y = (int16_t)(v[1] * HERO_LINK_UNITS_PER_CM);
        l.z = (int16_t)(v[2] * HERO_LINK_UNITS_PER_CM);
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

// The stored quaternion (4096 = 1.0) of turns about x, then y, then z. The
// player's matrices take points as rows, which turns them by the conjugate of
// the stored quaternion: the conjugate is stored.
void Quaternion(const double (&deg)[3], int16_t (&q)[4])
{
    double r[4] = {0, 0, 0, 1}; // x, y, z, w
    for (int axis = 0; axis < 3; ++axis) {
        const double half = deg[axis] * 3.14159265358979323846 / 360;
        double a[4] = {0, 0, 0, std::cos(half)};
        a[axis] = std::sin(half);
        // r = a * r: the later turn applies after the earlier ones.
        const double n[4] = {a[3] * r[0] + a[0] * r[3] + a[1] * r[2] - a[2] * r[1],
                             a[3] * r[1] - a[0] * r[2] + a[1] * r[3] + a[2] * r[0],
                             a[3] * r[2] + a[0] * r[1] - a[1] * r[0] + a[2] * r[3],
                             a[3] * r[3] - a[0] * r[0] - a[1] * r[1] - a[2] * r[2]};
        for (int c = 0; c < 4; ++c)
            r[c] = n[c];
    }
    for (int c = 0; c < 4; ++c)
        q[c] = (int16_t)std::lround((c < 3 ? -r[c] : r[c]) * 4096);
}

// The keys of one clip: limb bones as posed, every other bone still (a zero
// quaternion, the identity, for the bones from 32 up, which store only deltas).
// A key that moves every component by at most 127 from the last is a delta.
void AddClipKeys(SkelAnimation& an, int anim, int frames, int nBones)
{
    std::vector<std::array<int16_t, 4>> last(nBones, {0, 0, 0, 0});
    for (int f = 0; f <= frames; ++f) {
        const LimbTurns pose = HeroPoseAt(anim, f, frames);
        std::vector<BoneKey> keys(nBones - 1);
        for (int j = 1; j < nBones; ++j) {
            int16_t target[4] = {0, 0, 0, j < 32 ? (int16_t)4096 : (int16_t)0};
            if (j < HERO_LIMB_BONES)
                Quaternion(pose.deg[j], target);
            BoneKey& k = keys[j - 1];
            bool small = f > 0 || j >= 32;
            for (int c = 0; c < 4; ++c)
                small = small && std::abs(target[c] - last[j][c]) <= 127;
            k.full = !small;
            for (int c = 0; c < 4; ++c) {
                k.q[c] = small ? (int16_t)(target[c] - last[j][c]) : target[c];
                last[j][c] = target[c];
            }
        }
        an.frames.push_back(keys);
    }
}

// Piece k (0..14) of an NPC figure of half width w (cm): thighs, shins, feet,
// hips, waist, chest, upper arms, forearms with the hands, neck and head.
FigureBox NpcPiece(int k, int w, uint32_t colour)
{
    // Pieces in pairs, left first: the legs from 0, the arms from 9.
    const int side = (k < 9 ? k % 2 == 0 : k % 2 == 1) ? -1 : 1;
    const int leg = w * 2 / 5, legX = side * w / 2, armX = side * (w + 4);
    switch (k) {
    case 0:
    case 1:
        return {{legX - leg, -6, 44}, {legX + leg, 6, 84}, colour, side < 0 ? BONE_L_THIGH : BONE_R_THIGH};
    case 2:
    case 3:
        return {{legX - leg + 1, -5, 8}, {legX + leg - 1, 5, 44}, colour, side < 0 ? BONE_L_SHIN : BONE_R_SHIN};
    case 4:
    case 5:
        return {{legX - leg, -12, 0}, {legX + leg, 6, 8}, colour, side < 0 ? BONE_L_SHIN : BONE_R_SHIN};
    case 6:
        return {{-w, -9, 78}, {w, 9, 96}, colour, BONE_PELVIS};
    case 7:
        return {{-w + 1, -8, 96}, {w - 1, 8, 120}, colour, BONE_CHEST};
    case 8:
        return {{-w, -9, 120}, {w, 9, 148}, colour, BONE_CHEST};
    case 9:
    case 10:
        return {{armX - 4, -5, 116}, {armX + 4, 5, 148}, colour, side < 0 ? BONE_L_UPPER : BONE_R_UPPER};
    case 11:
    case 12:
        return {{armX - 4, -9, 94}, {armX + 4, 4, 116}, colour, side < 0 ? BONE_L_FORE : BONE_R_FORE};
    case 13:
        return {{-w / 3, -5, 148}, {w / 3, 5, 154}, colour, BONE_HEAD};
    default:
        return {{-w * 3 / 5, -9, 154}, {w * 3 / 5, 9, 178}, colour, BONE_HEAD};
    }
}

// The bone placeholder i rides and where that bone sits at rest (cm): a limb's
// copy, which a placeholder query reads in centimetres, from its joint, or the
// base bone at the soles.
int PlaceholderBone(int i, int (&at)[3])
{
    const int limb = HERO_PLACEHOLDER_AT[i].limb;
    if (limb < 0) {
        at[0] = at[1] = at[2] = 0;
        return BONE_BASE;
    }
    const int* joint = HeroPivot(limb);
    for (int k = 0; k < 3; ++k)
        at[k] = joint[k];
    return TheHeroSkeleton().rigid[limb];
}

} // namespace

HeroClip HeroClipOf(int anim)
{
    HeroClip c;
    for (const ClipEntry& e : CLIPS) {
        if (e.anim == anim) {
            c.frames = e.frames;
            c.travelUnits = e.travelCm * (int)HERO_ROOT_UNITS_PER_CM;
            break;
        }
    }
    return c;
}

SkelObject BuildHeroModel()
{
    SkelObject o;
    const HeroSkeleton& skeleton = TheHeroSkeleton();
    o.bones = skeleton.bones;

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
        }
        AddClipKeys(an, a, clip.frames, o.BoneCount());
        o.animations.push_back(an);
    }

    // The figure, skinned to its limbs, untextured and coloured by its faces,
    // with the placeholders on their limbs.
    SkelMesh skin;
    skin.type = 1;
    skin.features = FEAT_COLOR;
    for (const FigureBox& b : FIGURE)
        AddBox(skin, b);
    for (int i = 0; i < HERO_PLACEHOLDERS; ++i) {
        Placeholder ph;
        int at[3]; // where the bone sits at rest
        ph.bone = (int16_t)PlaceholderBone(i, at);
        for (int k = 0; k < 3; ++k)
            ph.v[k] = (int16_t)(HERO_PLACEHOLDER_AT[i].at[k] - at[k]);
        int16_t q[4];
        Quaternion({0, 0, HERO_PLACEHOLDER_AT[i].turn}, q);
        for (int k = 0; k < 4; ++k)
            ph.v[3 + k] = q[k];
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

// The models never change within a run: fixtures that load them many times
// write each once.
std::vector<uint8_t> WriteHeroModel()
{
    static const std::vector<uint8_t> entry = WriteWithBoxes(BuildHeroModel());
    return entry;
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
        // Piece k of 15 of a figure as wide as its group, rigid on the limb it
        // belongs to.
        const FigureBox box = NpcPiece((m - 1) % CHARACTER_GROUP, CharacterMeshHalfWidth(m) / 8, CharacterMeshColour(m));
        SkelMesh part;
        part.type = 0;
        part.features = FEAT_COLOR | FEAT_BAKED;
        part.parentKind = 0;
        part.parentIndex = (int16_t)TheHeroSkeleton().rigid[box.bone];
        AddBox(part, box);
        o.meshes.push_back(part);
    }
    return o;
}

std::vector<uint8_t> WriteCharacterModel()
{
    static const std::vector<uint8_t> entry = WriteWithBoxes(BuildCharacterModel());
    return entry;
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
    // The swords and the axe are solids of their own; the others' sizes tell them apart.
    return {{NPC_OBJ_SWORD, WriteSwordModel(SWORD_BLADE_CM)},
            {NPC_OBJ_CROSSBOW, WriteStillQuad(60, 40)},
            {NPC_OBJ_AXE, WriteAxeModel()},
            {NPC_OBJ_SWORDMASTER_SWORD, WriteSwordModel(SWORDMASTER_BLADE_CM)},
            {NPC_OBJ_SHIELD, WriteStillQuad(50, 90)}};
}

} // namespace datakit
