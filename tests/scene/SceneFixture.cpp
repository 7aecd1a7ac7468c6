#include "SceneFixture.h"

#include "KeyedObjectWriter.h"
#include "ObjectWriter.h"
#include "common/FileNames.h"

using namespace datakit;

namespace scenetest {

// A quad in the x-z plane (120 wide, 80 high, centred on (dx, 0, 0)) of two red
// triangles, with `animations` animations of `frames` frames that keep it still.
static MorphObject Quad(int animations, int frames, int16_t dx = 0)
{
    MorphObject o;
    MorphMesh m;
    m.nv = 4;
    m.flags = 3; // UV and colours
    MorphFace a, b;
    a.v1 = 0; a.v2 = 1; a.v3 = 3;
    b.v1 = 1; b.v2 = 2; b.v3 = 3;
    for (MorphFace* f : {&a, &b})
        for (uint32_t& c : f->colour)
            c = 0x0000FF;
    m.faces = {a, b};
    o.meshes.push_back(m);
    for (int k = 0; k < animations; ++k) {
        MorphAnimation an;
        for (int i = 0; i < frames; ++i)
            an.frames.push_back({0, 0, 0, (int16_t)(dx - 60), 0, -40, (int16_t)(dx + 60), 0, -40, (int16_t)(dx + 60), 0, 40,
                                 (int16_t)(dx - 60), 0, 40});
        o.animations.push_back(an);
    }
    return o;
}

// A skeleton of two bones (bone 1 stands 64 units up) and one skinned triangle
// on bone 1 whose unoriented placeholder 0 lies 320 units along bone 1's x.
static SkelObject Jointed()
{
    SkelObject o;
    BoneRecord b1;
    b1.z = 64;
    o.bones = {b1};
    o.rootKeys = {RootKey(), RootKey()};
    SkelAnimation a;
    a.tEnd = 100;
    BoneKey k;
    k.full = true;
    k.q[3] = 4096;
    a.frames = {{k}, {k}};
    o.animations = {a};
    SkelMesh skin;
    skin.type = 1;
    skin.nv = 3;
    KeyedFace f;
    f.v[0] = 0; f.v[1] = 1; f.v[2] = 2;
    skin.faces = {f};
    SkinLink l;
    l.bone = 1;
    l.weight = 4096;
    skin.links = {{l}, {l}, {l}};
    Placeholder mark;
    mark.bone = 1;
    mark.v[0] = 320;
    skin.uph = {mark};
    o.meshes = {skin};
    return o;
}

// A still skeleton (one animation of one frame) carrying one rigid triangle whose
// corners are `sign` times (10, -20, 5), (50, 30, 40) and (30, 0, 70).
static SkelObject StillProp(int sign)
{
    SkelObject o;
    o.bones = {BoneRecord()};
    o.rootKeys = {RootKey()};
    SkelAnimation a;
    a.tEnd = 1;
    a.frames = {{BoneKey()}};
    o.animations = {a};
    SkelMesh rigid;
    rigid.nv = 3;
    KeyedFace f;
    f.v[0] = 0; f.v[1] = 1; f.v[2] = 2;
    rigid.faces = {f};
    for (int v : {10, -20, 5, 50, 30, 40, 30, 0, 70})
        rigid.vertices.push_back((int16_t)(sign * v));
    o.meshes = {rigid};
    return o;
}

SceneWorld::SceneWorld()
{
    dirs.Put(KFile_ObjectsLib, WriteObjectsLibrary({{TRAP_ANIM4, WriteMorphObject(Quad(5, 3))},
                                                    {BAKED, WriteMorphObject(Quad(1, 1))},
                                                    {OFF_CENTRE, WriteMorphObject(Quad(1, 1, 100))},
                                                    {ANIMATED, WriteMorphObject(Quad(1, 3))},
                                                    {TRAP, WriteMorphObject(Quad(1, 3))},
                                                    {JOINTED, WriteSkeletalObject(Jointed())},
                                                    {STILL_PROP, WriteSkeletalObject(StillProp(1))},
                                                    {STILL_PROP_MIRRORED, WriteSkeletalObject(StillProp(-1))}}));
    m_ok = library.Init() == 0;
    level.library = &library;
    level.hero = &hero;
    g_pSceneLevel = &level;
}

SceneWorld::~SceneWorld()
{
    g_pSceneLevel = nullptr;
}

} // namespace scenetest
