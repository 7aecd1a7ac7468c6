/*
 * Builds the actor-test world by serialising small morph and skeletal models into an objects
 * library, putting it in the fixture's game folders and opening it from there. The fake level is
 * pointed at that library and at the mission resource, and is registered as the global actor and
 * scene level until the world is destroyed.
 */
#include "ActorFixture.h"

#include "HeroModelWriter.h"
#include "KeyedObjectWriter.h"
#include "ObjectWriter.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"

using namespace datakit;

namespace actortest {

// One quad mesh in the x-z plane (120 wide, 80 high) of one colour (0x00BBGGRR).
static MorphMesh Quad(uint32_t colour)
{
    MorphMesh m;
    m.nv = 4;
    m.flags = 3; // UV and colours
    MorphFace a, b;
    // The two triangles share the 1-3 diagonal to form the quad, and every corner colour of both
    // faces gets the one colour.
    a.v1 = 0; a.v2 = 1; a.v3 = 3;
    b.v1 = 1; b.v2 = 2; b.v3 = 3;
    for (MorphFace* f : {&a, &b})
        for (uint32_t& c : f->colour)
            c = colour;
    m.faces = {a, b};
    return m;
}

// An object of the given quads with `animations` animations of `frames` still frames.
static MorphObject Object(const std::vector<uint32_t>& colours, int animations, int frames)
{
    MorphObject o;
    for (uint32_t c : colours)
        o.meshes.push_back(Quad(c));
    // A frame holds three leading values, then twelve per mesh for the four corners (x -60..60, z
    // -40..40). A THREE_MESHES frame therefore holds 3 + 36 = 39 values.
    std::vector<int16_t> frame = {0, 0, 0};
    for (size_t k = 0; k < colours.size(); ++k)
        frame.insert(frame.end(), {-60, 0, -40, 60, 0, -40, 60, 0, 40, -60, 0, 40});
    // Every frame is the same copy, so the models never move.
    for (int k = 0; k < animations; ++k) {
        MorphAnimation an;
        for (int i = 0; i < frames; ++i)
            an.frames.push_back(frame);
        o.animations.push_back(an);
    }
    return o;
}

// Bone 2 hangs 64 above bone 1; the skin is a triangle in the x-y plane (seen
// edge-on by a camera on the y axis) with a hand placeholder on bone 2.
static SkelObject Skeleton()
{
    SkelObject o;
    BoneRecord b1, b2;
    b2.rotp = 1;
    b2.posp = 1;
    b2.z = 64;
    o.bones = {b1, b2};
    for (int k = 0; k < 4; ++k)
        o.rootKeys.push_back(RootKey());
    BoneKey still;
    for (int a = 0; a < 2; ++a) {
        SkelAnimation an;
        // The animations start at frames 0 and 2, and each has two frames of still keys for both
        // bones.
        an.fStart = (int16_t)(2 * a);
        an.tEnd = 100;
        an.frames = {{still, still}, {still, still}};
        o.animations.push_back(an);
    }
    SkelMesh skin;
    skin.type = 1;
    skin.nv = 3;
    KeyedFace f;
    f.v[0] = 0; f.v[1] = 1; f.v[2] = 2;
    f.material = 1;
    skin.faces = {f};
    SkinLink l;
    l.bone = 2;
    skin.links = {{l}, {l}, {l}};
    // Vertex 0 stays at bone 2's origin, vertex 1 lies 32 along x and vertex 2 lies 32 along y.
    skin.links[1][0].x = 32;
    skin.links[2][0].y = 32;
    Placeholder hand;
    hand.bone = 2;
    hand.v[0] = 40;
    skin.oph = {hand};
    o.meshes = {skin};
    return o;
}

ActorWorld::ActorWorld() : resource(nullptr)
{
    const uint32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    dirs.Put(KFile_ObjectsLib,
             WriteObjectsLibrary({{STATIC_MODEL, WriteMorphObject(Object({red}, 1, 1))},
                                  {ANIMATED_MODEL, WriteMorphObject(Object({red}, 2, 3))},
                                  {THREE_MESHES, WriteMorphObject(Object({red, green, blue}, 2, 2))},
                                  {GREEN_MODEL, WriteMorphObject(Object({green}, 1, 1))},
                                  {SKELETON, WriteSkeletalObject(Skeleton())},
                                  {HERO_FIGURE, WriteHeroModel()}}));
    // The library file is put in the folders before Init runs; tests assert ok() before using any
    // model.
    m_ok = library.Init() == 0;
    level.library = &library;
    level.resource = &resource;
    g_pActorLevel = &level;
    g_pSceneLevel = &level;
}

ActorWorld::~ActorWorld()
{
    // Clearing the globals keeps anything from reaching this level after the world is gone.
    g_pActorLevel = nullptr;
    g_pSceneLevel = nullptr;
}

int ActorWorld::LoadResource(const MissionResource& r)
{
    dirs.Put("/Res/mission.bin", BuildMissionResource(r));
    LZMAFile* f = LZMAFile::Open("/Res/mission.bin", 0, 0, false);
    // -1000 marks a file that could not be opened; otherwise the file is closed and Load's own
    // code is returned.
    if (!f)
        return -1000;
    const int rc = resource.Load(f);
    LZMAFile::Close(f);
    return rc;
}

} // namespace actortest
