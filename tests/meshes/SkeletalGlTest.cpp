// A small skeletal character made by the data kit, drawn on a headless GLES
// context: a skinned body (red, left of the view) and a rigid prop (green,
// right) both on bone 1. Animation 1 turns bone 1 half round the vertical axis,
// which swaps their sides.
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <cstdlib>
#include <memory>
#include <string>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObj.h"
#include "ByteWriter.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "KeyedObjectWriter.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/MeshHost.h"
#include "common/LZMAFile.h"
#include "platform/Platform.h"

namespace skeletal_gl_test {

using namespace datakit;

// The level's shared vertex list that animated meshes draw from.
class VertexLevel : public IMeshLevel {
public:
    enum { CAPACITY = 16 };
    TVertex** GetGlobalVertexList() override { return &list; }
    int GetGlobalVertexCount() override { return CAPACITY; }
    void SetGlobalVertexMax(int nv) override { maxRequested = nv > maxRequested ? nv : maxRequested; }
    bool AddInAlphaMeshesList(CMesh*, const CMatrix44*, int, int) override { return true; }
    TVertex storage[CAPACITY];
    TVertex* list = storage;
    int maxRequested = 0;
};

static KeyedFace ColouredTri(int a, int b, int c, int material, uint32_t colour)
{
    KeyedFace f;
    f.v[0] = (int16_t)a; f.v[1] = (int16_t)b; f.v[2] = (int16_t)c;
    f.material = (int16_t)material;
    f.colour[0] = f.colour[1] = f.colour[2] = colour;
    return f;
}

static BoneKey Key(int x, int y, int z, int w)
{
    BoneKey k;
    k.q[0] = (int16_t)x; k.q[1] = (int16_t)y; k.q[2] = (int16_t)z; k.q[3] = (int16_t)w;
    return k;
}

// Body quad at x -60..-10, y 200, z -40..40 (link positions are 32 times the
// drawn ones: weight 4096, >> 17); prop quad at x 16..64 (stored / 8).
static SkelObject Character()
{
    SkelObject o;
    o.bones = {BoneRecord()};
    o.rootKeys.resize(4);
    SkelAnimation stand, turn;
    stand.frames = {{Key(0, 0, 0, 4096)}, {Key(0, 0, 0, 4096)}};
    turn.fStart = 2;
    turn.frames = {{Key(0, 0, 0, 4096)}, {Key(0, 4096, 0, 0)}};
    o.animations = {stand, turn};

    SkelMesh body;
    body.type = 1;
    body.features = FEAT_COLOR;
    body.nv = 4;
    const int16_t xs[4] = {-60, -10, -10, -60}, zs[4] = {-40, -40, 40, 40};
    for (int k = 0; k < 4; ++k) {
        SkinLink l;
        l.bone = 1;
        l.x = (int16_t)(32 * xs[k]);
        l.y = 32 * 200;
        l.z = (int16_t)(32 * zs[k]);
        body.links.push_back({l});
    }
    body.faces = {ColouredTri(0, 1, 2, 1, 0x0000FF), ColouredTri(0, 2, 3, 1, 0x0000FF)};

    SkelMesh prop;
    prop.features = FEAT_COLOR;
    prop.nv = 4;
    prop.vertices = {2, 25, -5, 8, 25, -5, 8, 25, 5, 2, 25, 5};
    prop.parentKind = 0;
    prop.parentIndex = 1;
    prop.faces = {ColouredTri(0, 1, 2, 2, 0x00FF00), ColouredTri(0, 2, 3, 2, 0x00FF00)};
    o.meshes = {body, prop};
    return o;
}

static CAniObj* LoadCharacter(const std::vector<uint8_t>& entry)
{
    static std::string dir;
    if (dir.empty()) {
        char tmpl[] = "/tmp/qv_skelgl_XXXXXX";
        dir = mkdtemp(tmpl);
        Platform::Config c;
        c.resDir = dir.c_str();
        c.homeDir = dir.c_str();
        Platform::Configure(c);
    }
    if (!WriteFile(dir + "/character.bin", entry))
        return nullptr;
    LZMAFile* f = LZMAFile::Open("/Res/character.bin", 0, 0, false);
    if (!f)
        return nullptr;
    CAniObj* obj = CAniObj::LoadObj(f, nullptr, 0, nullptr, 0, nullptr, 0, true, (int)entry.size());
    LZMAFile::Close(f);
    return obj;
}

class SkeletalGl : public qvtest::RendererFixture {
protected:
    void SetUp() override
    {
        g_pMeshLevel = &level;
        ASSERT_NO_FATAL_FAILURE(RendererFixture::SetUp());
        obj.reset(LoadCharacter(WriteSkeletalObject(Character())));
        ASSERT_TRUE(obj);
        ASSERT_EQ(obj->BuildBaseMeshes(bases, true), 0);
        player.reset(CAniMgr::LoadAni(obj.get()));
        ASSERT_TRUE(player);
        for (CMesh* m : {&body, &prop}) {
            ASSERT_EQ(m->init(&bases[m->m_meshId]), 0);
            m->m_pAnimation = player.get();
        }
    }
    void TearDown() override
    {
        g_pMeshLevel = nullptr;
        RendererFixture::TearDown();
    }
    // Clears, draws the body and then the prop as the level would in one frame;
    // the body's skinned vertices are returned as drawn.
    std::vector<Vector3d> DrawFrame()
    {
        CAniMgr::ClearCurrentQuats();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        std::vector<Vector3d> skinned;
        EXPECT_EQ(body.render(lib, 0, 0, 0, 0, -1, 0), 1);
        for (int k = 0; k < 4; ++k)
            skinned.push_back(level.list[k].InitialPos);
        EXPECT_EQ(prop.render(lib, 0, 0, 0, 0, -1, 0), 1);
        return skinned;
    }

    VertexLevel level;
    std::unique_ptr<CAniObj> obj;
    CBaseMesh bases[2];
    std::unique_ptr<CAniMgr> player;
    CMesh body{0}, prop{1};
};

// Screen points inside the left quad (x about -34) and the right one (about +36).
static const int LEFT_X = 250, RIGHT_X = 560, ROW_Y = 240;

TEST_F(SkeletalGl, RestPoseThenHalfTurn)
{
    EXPECT_NE(obj->GetCMS(), nullptr) << "character: the body is drawn per material";
    EXPECT_EQ(level.maxRequested, 4);
    player->SetAnim(0, CAniMgr::MODE_FORWARD | CAniMgr::MODE_IGNORE_STOP, 0);
    std::vector<Vector3d> v = DrawFrame();
    EXPECT_EQ(v[0].x, -60);
    EXPECT_EQ(v[0].y, 200);
    EXPECT_EQ(v[0].z, -40);
    EXPECT_EQ(v[2].x, -10);
    qvtest::Rgba left = qvtest::ReadPixel(LEFT_X, ROW_Y), right = qvtest::ReadPixel(RIGHT_X, ROW_Y);
    EXPECT_EQ(left.r, 248);
    EXPECT_EQ(left.g, 0);
    EXPECT_EQ(right.g, 248);
    EXPECT_EQ(right.r, 0);

    // Frame 1 of the turn: bone 1 = (0, 4096, 0, 0), so x and z change sign.
    player->SetAnim(1, CAniMgr::MODE_FORWARD, 0);
    player->SetFrame(1024);
    v = DrawFrame();
    EXPECT_EQ(v[0].x, 60);
    EXPECT_EQ(v[0].y, 200);
    EXPECT_EQ(v[0].z, 40);
    EXPECT_EQ(v[2].x, 10);
    EXPECT_EQ(CAniMgr::pTransformMatrix.m00, -4096) << "the prop follows bone 1";
    left = qvtest::ReadPixel(LEFT_X, ROW_Y);
    right = qvtest::ReadPixel(RIGHT_X, ROW_Y);
    EXPECT_EQ(left.g, 248);
    EXPECT_EQ(left.r, 0);
    EXPECT_EQ(right.r, 248);
    EXPECT_EQ(right.g, 0);
}

}  // namespace skeletal_gl_test
