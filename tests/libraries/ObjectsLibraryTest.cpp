// The objects library over a "/Res/objectslib.bar" made by the data kit.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "Actors/Animation/AniObj.h"
#include "Actors/Animation/AniObjMA.h"
#include "Game.h"
#include "GameDirs.h"
#include "Game_Mem.h"
#include "Lib3D/GX_Math.h"
#include "LevelDescriptor.h"
#include "Lib3D/Mesh.h"
#include "ObjectWriter.h"
#include "ObjectsLibrary.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"

using namespace datakit;

namespace {

// One mesh of one triangle per material id, and `animations` animations of
// `frames` frames each.
MorphObject Model(int animations, int frames, int materials = 1)
{
    MorphObject o;
    MorphMesh m;
    m.nv = 3;
    for (int k = 0; k < materials; k++) {
        MorphFace f;
        f.v1 = 0;
        f.v2 = 1;
        f.v3 = 2;
        f.material = static_cast<int16_t>(k);
        m.faces.push_back(f);
    }
    o.meshes.push_back(m);
    for (int a = 0; a < animations; a++) {
        MorphAnimation an;
        for (int i = 0; i < frames; i++)
            an.frames.push_back({int16_t(i), 0, 0, 0, 0, 0, 10, 0, 0, 0, 10, 0});
        o.animations.push_back(an);
    }
    return o;
}

// Id 0 the character model (two animations), 5 a static single-frame model, 1200
// an animated model, 2000 an empty entry.
std::vector<LibraryObject> Objects()
{
    return {{0, WriteMorphObject(Model(2, 2))},
            {5, WriteMorphObject(Model(1, 1))},
            {1200, WriteMorphObject(Model(1, 3))},
            {2000, WriteEmptyObject()}};
}

struct ObjectsLibraryTest : ::testing::Test {
    GameDirs dirs;
    ObjectsLibrary lib;

    void Init(const std::vector<LibraryObject>& objects = Objects())
    {
        dirs.Put(KFile_ObjectsLib, WriteObjectsLibrary(objects));
        ASSERT_EQ(lib.Init(), 0);
    }
    void RemoveFile() { std::filesystem::remove(dirs.Host(KFile_ObjectsLib)); }
};

} // namespace

TEST_F(ObjectsLibraryTest, IndexLookups)
{
    Init();
    EXPECT_EQ(lib.m_objNumber, 4);
    EXPECT_EQ(lib.GetObjIndex(0), 0);
    EXPECT_EQ(lib.GetObjIndex(2000), 3);
    EXPECT_EQ(lib.GetObjIndex(6), -1);
    EXPECT_EQ(lib.LoadObjectIndex(4), -1);
    EXPECT_EQ(lib.LoadObjectIndex(-1), -1);
    EXPECT_EQ(lib.GetObjAnimIndex(4), nullptr);
    EXPECT_EQ(lib.GetObjMeshIndex(-1), nullptr);
    EXPECT_EQ(lib.SetObjFlags(1200, 1), 2);
    EXPECT_EQ(lib.SetObjFlags(1201, 1), -1);
    EXPECT_EQ(lib.GetObjFlags(1200, 1), 1);
    EXPECT_EQ(lib.GetObjFlags(1201, 1), 0);
}

TEST_F(ObjectsLibraryTest, LoadsOnDemandAndOnlyOnce)
{
    Init();
    const int yields = g_nYieldCalls, queries = g_nFreeMemQueries, reports = g_nDbgFreeMemCalls;
    ASSERT_EQ(lib.LoadObject(1200), 0);
    // The read yields once per animation and reports the memory it took.
    EXPECT_EQ(g_nYieldCalls - yields, 1);
    EXPECT_EQ(g_nFreeMemQueries - queries, 2);
    EXPECT_EQ(g_nDbgFreeMemCalls - reports, 1);
    CAniObj* obj = lib.GetObjAnim(1200);
    CBaseMesh* meshes = lib.GetObjMesh(1200);
    ASSERT_NE(obj, nullptr);
    ASSERT_NE(meshes, nullptr);
    EXPECT_EQ(obj->GetMeshCount(), 1);
    EXPECT_EQ(obj->GetFrmCount(0), 3);
    EXPECT_EQ(meshes[0].GetGroupsNumber(), 1);
    EXPECT_EQ(lib.GetObjAnim(5), nullptr);
    // The second load reads nothing: the file may be gone.
    RemoveFile();
    EXPECT_EQ(lib.LoadObject(1200), 0);
    EXPECT_EQ(lib.GetObjAnim(1200), obj);
    // An unknown id is refused before any file is opened; a known one needs the file.
    EXPECT_EQ(lib.LoadObject(77), -100);
    EXPECT_EQ(lib.LoadObject(5), -2);
    EXPECT_EQ(lib.GetObjAnim(5), nullptr);
}

// A mission load holds the library's file: its objects, in whatever order they
// are asked for, are read through one open of it, and a failed object leaves
// the file usable for the next. Outside a hold each object opens the file.
TEST_F(ObjectsLibraryTest, ObjectsReadWhileTheFileIsHeldShareOneOpen)
{
    std::vector<uint8_t> cut = WriteMorphObject(Model(1, 2));
    cut.resize(cut.size() / 2);
    Init({{5, WriteMorphObject(Model(1, 1))},
          {20, cut},
          {1200, WriteMorphObject(Model(1, 3))},
          {1300, WriteMorphObject(Model(2, 4))}});
    static std::set<int> s_opens;
    s_opens.clear();
    LZMAFile::SetStreamTrace([](const LZMAFile::StreamSpan& s) { s_opens.insert(s.open); });
    lib.HoldFile();
    const struct {
        u16 id;
        int rc, frames;
    } reads[] = {{1300, 0, 4}, {5, 0, 1}, {20, -3, 0}, {1200, 0, 3}};
    for (const auto& r : reads) {
        ASSERT_EQ(lib.LoadObject(r.id), r.rc) << r.id;
        if (r.rc == 0) {
            EXPECT_EQ(lib.GetObjAnim(r.id)->GetFrmCount(0), r.frames) << r.id;
        }
    }
    lib.ReleaseFile();
    EXPECT_EQ(s_opens.size(), 1u);

    s_opens.clear();
    lib.CleanUsage(ObjectsLibrary::RANGE_ALL);
    for (u16 id : {1200, 5})
        ASSERT_EQ(lib.LoadObject(id), 0) << id;
    LZMAFile::SetStreamTrace(nullptr);
    EXPECT_EQ(s_opens.size(), 2u) << "without a hold each object opens the file";
    // Released, nothing stays open: the file may go.
    RemoveFile();
    EXPECT_EQ(lib.LoadObject(1300), -2);
}

TEST_F(ObjectsLibraryTest, MeshesOutliveTheirAnimatedObject)
{
    Init();
    for (u16 id : {5, 1200}) {
        int i = lib.GetObjIndex(id);
        ASSERT_EQ(lib.LoadObjectIndex(i), 0);
        CBaseMesh* meshes = lib.GetObjMesh(id);
        lib.CleanAniIndex(i);
        EXPECT_EQ(lib.GetObjAnimIndex(i), nullptr);
        EXPECT_EQ(lib.GetObjMesh(id), meshes);
        ASSERT_EQ(lib.LoadObjectIndex(i), 0) << id;
        EXPECT_EQ(lib.GetObjMesh(id), meshes) << id;
        CAniObjMA* again = static_cast<CAniObjMA*>(lib.GetObjAnimIndex(i));
        ASSERT_NE(again, nullptr);
        // A static model over prebuilt meshes reads only its counts.
        EXPECT_EQ(again->pMorphani == nullptr, id == 5) << id;
        EXPECT_EQ(again->GetMeshCount(), 1);
    }
}

// The cleaners by id, a row each, on loaded objects 1200 and 5: what each leaves of
// the animated object, the meshes and the flags of 1200, and that 5 is untouched.
TEST_F(ObjectsLibraryTest, CleanersByIdFreeTheirParts)
{
    struct Row {
        const char* cleaner;
        void (*clean)(ObjectsLibrary&);
        bool animKept, meshKept;
        int flags;
    } rows[] = {
        {"CleanAni frees the animated object only", [](ObjectsLibrary& l) { l.CleanAni(1200); }, false, true, 1},
        {"CleanMesh frees both and clears the flags", [](ObjectsLibrary& l) { l.CleanMesh(1200); }, false, false, 0},
        {"an id not in the library changes nothing",
         [](ObjectsLibrary& l) {
             l.CleanAni(1201);
             l.CleanMesh(1201);
         },
         true, true, 1},
    };
    Init();
    for (const Row& row : rows) {
        for (u16 id : {1200, 5}) {
            ASSERT_EQ(lib.LoadObject(id), 0) << id;
            lib.SetObjFlags(id, 1);
        }
        row.clean(lib);
        EXPECT_EQ(lib.GetObjAnim(1200) != nullptr, row.animKept) << row.cleaner;
        EXPECT_EQ(lib.GetObjMesh(1200) != nullptr, row.meshKept) << row.cleaner;
        EXPECT_EQ(lib.GetObjFlags(1200, 1), row.flags) << row.cleaner;
        EXPECT_NE(lib.GetObjMesh(5), nullptr) << row.cleaner;
        EXPECT_EQ(lib.GetObjFlags(5, 1), 1) << row.cleaner;
    }
}

TEST_F(ObjectsLibraryTest, CleanUsageFreesByIdClass)
{
    Init({{0, WriteMorphObject(Model(1, 2))},
          {999, WriteMorphObject(Model(1, 2))},
          {1000, WriteMorphObject(Model(1, 2))},
          {65534, WriteMorphObject(Model(1, 2))}});
    for (u16 id : {0, 999, 1000, 65534}) {
        ASSERT_EQ(lib.LoadObject(id), 0);
        lib.SetObjFlags(id, 1);
    }
    lib.CleanUsage(1);
    for (u16 id : {0, 999, 1000, 65534}) {
        bool kept = id >= 1000;
        EXPECT_EQ(lib.GetObjAnim(id) != nullptr, kept) << id;
        EXPECT_EQ(lib.GetObjMesh(id) != nullptr, kept) << id;
        EXPECT_EQ(lib.GetObjFlags(id, 1), kept ? 1 : 0) << id;
    }
    lib.CleanUsage(2);
    EXPECT_EQ(lib.GetObjMesh(65534), nullptr);
}

TEST_F(ObjectsLibraryTest, FailedObjectsAreNotKept)
{
    std::vector<uint8_t> cut = WriteMorphObject(Model(1, 2));
    cut.resize(cut.size() / 2);
    Init({{10, WriteEmptyObject()},
          {20, cut},
          // 256 materials in one mesh: more texture groups than a mesh holds.
          {30, WriteMorphObject(Model(1, 2, 256))}});
    EXPECT_EQ(lib.LoadObject(10), -3);
    EXPECT_EQ(lib.LoadObject(20), -3);
    EXPECT_EQ(lib.LoadObject(30), -5);
    for (u16 id : {10, 20, 30}) {
        EXPECT_EQ(lib.GetObjAnim(id), nullptr) << id;
        EXPECT_EQ(lib.GetObjMesh(id), nullptr) << id;
    }
}

TEST_F(ObjectsLibraryTest, DamagedIndexIsRejected)
{
    EXPECT_EQ(lib.Init(), -1);
    std::vector<uint8_t> file = WriteObjectsLibrary(Objects());
    std::vector<uint8_t> empty = file, backwards = file;
    empty[0] = empty[1] = 0;
    backwards[2 + 6 * 2] = 0xFF; // entry 2's offset far past entry 3's
    backwards[2 + 6 * 2 + 1] = 0x7F;
    for (auto* f : {&empty, &backwards}) {
        ObjectsLibrary other;
        dirs.Put(KFile_ObjectsLib, *f);
        EXPECT_EQ(other.Init(), -8);
        EXPECT_EQ(other.LoadObject(0), -100);
    }
}

// The character model takes the exclusion lists of the current level's mission.
struct CharacterModelTest : ObjectsLibraryTest {
    cGame* game = nullptr;
    LevelDescriptor* descriptor = nullptr;

    void SetUp() override
    {
        game = new cGame();
        g_pGame = game;
        ASSERT_TRUE(game->InitAppData());
        descriptor = new LevelDescriptor();
        descriptor->missionsNumber = 2;
        descriptor->excludedAnimations = new u16*[2]{nullptr, new u16[1]{1}};
        descriptor->nbExcludedAnimations = new u16[2]{0, 1};
        descriptor->excludedMeshGroups = new s16*[2]();
        descriptor->nbExcludedMeshGroups = new s16[2]();
        descriptor->excludedChrs = new s16*[2]();
        descriptor->nbExcludedChrs = new s16[2]();
        game->nCurrentLevel = 3;
        game->levelsDescriptor[3] = descriptor;
    }
    void TearDown() override
    {
        game->levelsDescriptor[3] = nullptr;
        delete descriptor;
        delete game;
        g_pGame = nullptr;
    }
};

TEST_F(CharacterModelTest, LoadedWithTheCurrentMissionsExclusions)
{
    Init();
    struct Case {
        int mission;
        bool secondExcluded;
    } cases[] = {{1, true}, {0, false}, {7, false}};
    for (const Case& c : cases) {
        game->nCurrentMission = c.mission;
        ASSERT_EQ(lib.LoadObject(0), 0);
        CAniObj* model = lib.GetObjAnim(0);
        EXPECT_FALSE(model->IsAniExcluded(0)) << c.mission;
        EXPECT_EQ(model->IsAniExcluded(1), c.secondExcluded) << c.mission;
        EXPECT_EQ(model->GetFrmCount(1), c.secondExcluded ? 0 : 2) << c.mission;
        // Loaded again only after the library has freed it.
        lib.CleanUsage(1);
    }
}
