// The renderer front end: projection, culling and fog values, and a triangle
// drawn through the matrix stack, read back from a headless surface.
#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"
#include "GameGlFixture.h"
#include "Game_Mem.h"
#include "Storage/StoragePack.h"
#include "platform/Platform.h"
#include <GLES/gl.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {
using qvtest::ReadPixel;

CLib3D* MakeRenderer()
{
    CLib3D* lib = new CLib3D();
    EXPECT_EQ(lib->initLib3D(), 0);
    lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
    return lib;
}

TEST(Renderer, FieldOfViewThirtyDegrees)
{
    CLib3D* lib = MakeRenderer();
    EXPECT_EQ(lib->m_fov_angle, 341);
    EXPECT_EQ(lib->m_distToNear, 599);
    EXPECT_EQ(lib->frustumBottomY, -15822);
    EXPECT_EQ(lib->frustumBottomZ, 4255);
    EXPECT_EQ(lib->frustumLeftX, -15194);
    EXPECT_EQ(lib->frustumLeftZ, 6129);
    lib->SetFOV(30);
    EXPECT_EQ(lib->m_distToNear, 599);
    delete lib;
}

TEST(Renderer, TinyFieldsOfViewDoNotDivideByZero)
{
    const int degrees[] = {0, -5, 1, 360, 100000};
    for (int d : degrees) {
        CLib3D* lib = MakeRenderer();
        lib->SetFOV(d);
        EXPECT_GT(lib->m_distToNear, 0) << d;
        delete lib;
    }
}

std::vector<std::string> g_rendererLog;
void CollectRendererLog(const char* line) { g_rendererLog.push_back(line); }

TEST(Renderer, NestingBeyondTheMatrixStackIsLoggedOnce)
{
    CLib3D* lib = MakeRenderer();
    g_rendererLog.clear();
    Platform::SetLogSink(CollectRendererLog);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 10; ++i)
            ASSERT_NE(lib->PushMatrix(), nullptr);
        for (int i = 0; i < 10; ++i)
            lib->PopMatrix();
    }
    Platform::SetLogSink(nullptr);
    int mentions = 0;
    for (const std::string& line : g_rendererLog)
        mentions += line.find("matrix stack full") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
    EXPECT_EQ(lib->m_matrixStack.Overflow(), 0);
    delete lib;
}

TEST(Renderer, Viewport)
{
    CLib3D* lib = MakeRenderer();
    EXPECT_EQ(lib->m_viewport_ox, 240);
    EXPECT_EQ(lib->m_viewport_oy, 160);
    lib->SetViewport(100, 0, 480, 320);
    EXPECT_EQ(lib->m_viewport_width, 380);
    EXPECT_EQ(lib->m_viewport_ox, 240);
    delete lib;
}

TEST(Renderer, Projection)
{
    CLib3D* lib = MakeRenderer();
    // Mode 0 is the perspective; mode 1, the point sprites' orthographic one, shifts
    // x and y by 4 bits from the viewport's corner and keeps a coarse depth.
    struct Case { int mode; Vector3d in; int x, y, z; };
    const Case cases[] = {
        {0, Vector3d(0, 0, -1600), 240, 160, 100},
        {0, Vector3d(16, 0, -1600), 245, 160, 100},
        {0, Vector3d(0, 16, -1600), 240, 155, 100},
        {0, Vector3d(0, 0, -16000), 240, 160, 1000},
        {0, Vector3d(160, 0, -16000), 245, 160, 1000},
        {1, Vector3d(0, 0, -1600), 0, 0, 70},
        {1, Vector3d(160, 320, -1600), 10, -20, 70},
        {1, Vector3d(-32, -48, -16000), -2, 3, 126},
        {1, Vector3d(160, 0, 512), 10, 0, 62},
    };
    for (const Case& c : cases) {
        Vector3d out;
        lib->SetMode(c.mode);
        lib->DefProjection(&c.in, &out);
        EXPECT_EQ(out.x, c.x) << c.in.x << "," << c.in.z;
        EXPECT_EQ(out.y, c.y) << c.in.y << "," << c.in.z;
        EXPECT_EQ(out.z, c.z);
    }
    lib->SetMode(0);
    // Behind the camera: as if 8 units ahead, not mirrored.
    Vector3d behind(16, 16, 800), ahead(16, 16, -128), a, b;
    lib->DefProjection(&behind, &a);
    lib->DefProjection(&ahead, &b);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_GT(a.x, 240);
    delete lib;
}

TEST(Renderer, SphereCulling)
{
    CLib3D* lib = MakeRenderer();
    EXPECT_EQ(lib->sphereInFrustum(0, 0, -63, 0), 0);
    EXPECT_EQ(lib->sphereInFrustum(0, 0, -64, 0), 1);
    EXPECT_EQ(lib->sphereInFrustum(0, 0, -8001 - 10, 10), 0);
    EXPECT_EQ(lib->sphereInFrustum(0, 0, -7990, 10), 1);
    // Far to the side at 100 ahead: outside the left or right plane.
    EXPECT_EQ(lib->sphereInFrustum(1000, 0, -100, 10), 0);
    EXPECT_EQ(lib->sphereInFrustum(-1000, 0, -100, 10), 0);
    EXPECT_EQ(lib->sphereInFrustum(0, 1000, -100, 10), 0);
    delete lib;
}

TEST(Renderer, BoxVisibility)
{
    CLib3D* lib = MakeRenderer();
    lib->CurrentMatrix()->LoadIdentity();
    TVertex mn, mx;
    mn.Init(-10, -10, -110);
    mx.Init(10, 10, -90);
    EXPECT_TRUE(lib->IsBBVisible(&mn, &mx));
    mn.Init(2000, -10, -110);
    mx.Init(2100, 10, -90);
    EXPECT_FALSE(lib->IsBBVisible(&mn, &mx));
    delete lib;
}

// The shifted vertex transform, a row per vertex, through the identity: its source
// has 4 fraction bits, and it marks the frustum bits (1 and 2 beyond the sides, 4 and
// 8 beyond the top and bottom, 16 nearer than the near limit, 32 out of the depth
// range, where it stops before x and y) and zeroes the screen depth.
TEST(Renderer, ShiftedVertexTransformMarksTheFrustumSides)
{
    CLib3D* lib = MakeRenderer();
    lib->CurrentMatrix()->LoadIdentity();
    struct Row {
        const char* where;
        Vector3d in;
        u32 mask;
        Vector3d out;
        int screenZ;
    } rows[] = {
        {"ahead", Vector3d(0, 0, -1600), 0, Vector3d(0, 0, -1600), 0},
        {"far to the left", Vector3d(-16000, 0, -1600), 2, Vector3d(-16000, 0, -1600), 0},
        {"far to the right and above", Vector3d(16000, 16000, -1600), 1 | 4, Vector3d(16000, 16000, -1600), 0},
        {"below", Vector3d(0, -16000, -1600), 8, Vector3d(0, -16000, -1600), 0},
        {"nearer than the near limit", Vector3d(0, 0, -320), 16, Vector3d(0, 0, -320), 0},
        {"behind", Vector3d(0, 0, 160), 31, Vector3d(0, 0, 160), 0},
        {"beyond the depth range", Vector3d(0, 0, -128000), 32, Vector3d(7, 7, -128000), 99},
    };
    for (const Row& row : rows) {
        TVertex v;
        v.InitialPos = row.in;
        v.WorldTPos.Init(7, 7, 7);
        v.ScreenPos.Init(5, 5, 99);
        v.AddVMask(64); // a mark left from an earlier transform
        lib->TransformVertex(&v, 4);
        EXPECT_EQ(v.Vmask(), row.mask) << row.where;
        Vector3d expected = row.out;
        EXPECT_TRUE(v.WorldTPos.Equals(expected)) << row.where << ": " << v.WorldTPos.x << "," << v.WorldTPos.y;
        EXPECT_EQ(v.ScreenPos.z, row.screenZ) << row.where;
    }
    delete lib;
}

// The screen filter and the fast mesh path have nothing to do: the renderer's
// state stays as it was.
TEST(Renderer, EmptyOperationsChangeNothing)
{
    CLib3D* lib = MakeRenderer();
    std::vector<u8> before(CLib3D::RECORD_SIZE), after(CLib3D::RECORD_SIZE);
    lib->WriteRecord(before.data());
    const int offset = lib->polygonOffset;
    lib->FilterScreen(1, 0xFFFFFFFF, 2, 3, 4);
    lib->RenderMeshOTFaceFast(nullptr);
    lib->WriteRecord(after.data());
    EXPECT_EQ(before, after);
    EXPECT_EQ(lib->polygonOffset, offset);
    delete lib;
}

// The polygon offset is kept negated, in whole units of its 4 fraction bits.
TEST(Renderer, PolygonOffsetIsKeptNegatedInWholeUnits)
{
    CLib3D* lib = MakeRenderer();
    const int rows[][2] = {{160, -10}, {-17, 2}, {15, 0}, {0, 0}};
    for (const auto& row : rows) {
        lib->SetPolygonOffset(row[0]);
        EXPECT_EQ(lib->polygonOffset, row[1]) << row[0];
    }
    delete lib;
}

TEST(Renderer, FogDistancesAndColour)
{
    CLib3D* lib = MakeRenderer();
    struct Case { int first, second; u32 nearD, farD; };
    const Case cases[] = {{2, 9, 2000, 6000}, {0, 0, 6000, 6000}, {5, 3, 3000, 3000}};
    for (const Case& c : cases) {
        lib->m_first_distance = c.first;
        lib->m_second_distance = c.second;
        lib->TransformFogForWindows();
        EXPECT_EQ(lib->m_val_fog_near_cm_ds, c.nearD);
        EXPECT_EQ(lib->m_val_fog_far_cm_ds, c.farD);
    }
    lib->setFogColor(0xFF8040C0);
    EXPECT_EQ(lib->VAL_FOG_COLOR_U16, 0x6110u);
    EXPECT_FLOAT_EQ(lib->getFogColorR(), 128 / 256.0f);
    EXPECT_FLOAT_EQ(lib->getFogColorG(), 64 / 256.0f);
    EXPECT_FLOAT_EQ(lib->getFogColorB(), 192 / 256.0f);
    EXPECT_FLOAT_EQ(lib->getFogColorA(), 255 / 256.0f);
    lib->SetCurrentAlpha(30);
    EXPECT_EQ(lib->m_currentModAlpha, 30u);
    lib->SetCurrentAlpha(200);
    EXPECT_EQ(lib->m_currentModAlpha, 31u);
    delete lib;
}

TEST(Renderer, StateRecordRoundTrips)
{
    CLib3D* lib = MakeRenderer();
    int* fields[] = {&lib->m_start_intensity, &lib->m_current_start_intensity, &lib->m_desired_start_intensity,
                     &lib->m_first_intensity, &lib->m_current_first_intensity, &lib->m_desired_first_intensity,
                     &lib->m_first_distance, &lib->m_second_intensity, &lib->m_current_second_intensity,
                     &lib->m_desired_second_intensity, &lib->m_second_distance, &lib->m_initial_color,
                     &lib->m_desired_color, &lib->m_current_step, &lib->m_total_steps};
    int v = 1;
    for (int* f : fields)
        *f = v++ * 3 - 20;
    lib->m_first_distance = 1;
    lib->m_second_distance = 4;
    lib->setFogColor(0x00336699);
    lib->m_val_fog_near_cm_ds = 123; // not what the distances give
    u8 record[CLib3D::RECORD_SIZE];
    lib->WriteRecord(record);
    CLib3D* other = MakeRenderer();
    other->ReadRecord(record);
    for (size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i) {
        int offset = (int)(reinterpret_cast<char*>(fields[i]) - reinterpret_cast<char*>(lib));
        EXPECT_EQ(*reinterpret_cast<int*>(reinterpret_cast<char*>(other) + offset), *fields[i]) << i;
    }
    EXPECT_EQ(other->VAL_FOG_COLOR, lib->VAL_FOG_COLOR);
    EXPECT_EQ(other->VAL_FOG_COLOR_U16, lib->VAL_FOG_COLOR_U16);
    // The fog distances follow the loaded distance fields.
    EXPECT_EQ(other->m_val_fog_near_cm_ds, 1000u);
    EXPECT_EQ(other->m_val_fog_far_cm_ds, 4000u);
    delete other;
    delete lib;
}

TEST(SoftwarePipeline, ClippingSplitsFacesAtTheNearPlane)
{
    CLib3D* lib = MakeRenderer();
    TVertex v[3];
    TFace face;
    face.SetVectorsABC(&v[0], &v[1], &v[2]);
    auto place = [&](int i, int z) {
        v[i].WorldTPos.Init(16 * (i - 1) * 10, 16 * (i == 1 ? 10 : -10), z * 16);
        v[i].ClearVMask();
        if (z >= -64)
            v[i].AddVMask(16);
    };
    // All corners ahead: drawn without the scratch list.
    place(0, -200); place(1, -200); place(2, -200);
    lib->m_subFaceListSize = 0;
    lib->RenderFace(&face);
    EXPECT_EQ(lib->m_subFaceListSize, 0);
    // One corner behind the near limit: two sub-faces.
    place(0, -200); place(1, -200); place(2, 100);
    lib->RenderFace(&face);
    EXPECT_EQ(lib->m_subFaceListSize, 2);
    // Two corners behind: one.
    place(0, -200); place(1, 100); place(2, 100);
    lib->RenderFace(&face);
    EXPECT_EQ(lib->m_subFaceListSize, 1);
    EXPECT_FALSE(lib->m_subFaceList[0]->TestFlag(TFace::FLAG_CLIPPED));
    // All behind: marked and skipped.
    place(0, 100); place(1, 100); place(2, 100);
    lib->RenderFace(&face);
    EXPECT_TRUE(lib->m_subFaceList[0]->TestFlag(TFace::FLAG_CLIPPED));
    delete lib;
}

TEST(SoftwarePipeline, FaceRecords)
{
    TFace f;
    EXPECT_EQ(f.rA, 255);
    EXPECT_EQ(f.gB, 255);
    EXPECT_EQ(f.uC, 0);
    f.setScanlineId(12);
    f.setRasterizeId(3);
    f.setRasterizeId(5);
    f.setScanlineZId(13);
    EXPECT_EQ(f.getRasterizeId(), 5);
    EXPECT_EQ(f.getScanlineId(), 12);
    EXPECT_EQ(f.getScanlineZId(), 13);
    TVertex verts[4];
    f.SetVectorsIndexes(3, 1, 2);
    f.SetVectors(verts);
    EXPECT_EQ(f.VxA, &verts[3].InitialPos);
    EXPECT_EQ(f.VertexA(), &verts[3]);
    EXPECT_EQ(f.VectorA(eVextexVxIndex::VEC_SCR), &verts[3].ScreenPos);
    // The screen-vector accessors read each corner pointer as a vertex's first position.
    EXPECT_EQ(f.ScrVectorA(), &verts[3].ScreenPos);
    EXPECT_EQ(f.ScrVectorB(), &verts[1].ScreenPos);
    EXPECT_EQ(f.ScrVectorC(), &verts[2].ScreenPos);
}

// Each side plane of the frustum cuts a face one of whose corners lies past it
// into the two triangles of the part inside, and marks a face wholly past it.
TEST(SoftwarePipeline, SidePlanesCutFacesThatReachPastThem)
{
    CLib3D* lib = MakeRenderer();
    struct Case { const char* plane; u32 bit; int x, y; };
    const int far = 16 * 3200; // well past any side at this depth
    const Case cases[] = {{"left", 2, -far, 0}, {"right", 1, far, 0}, {"bottom", 8, 0, -far}, {"top", 4, 0, far}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        TVertex v[3];
        TFace face;
        face.SetVectorsABC(&v[0], &v[1], &v[2]);
        auto place = [&](int i, bool past) {
            const int x = 16 * 10 * (i - 1), y = 16 * (i == 1 ? 10 : -10);
            v[i].WorldTPos.Init(past ? c.x + x : x, past ? c.y + y : y, -16 * 200);
            v[i].ClearVMask();
            if (past)
                v[i].AddVMask(c.bit);
        };
        place(0, true); place(1, false); place(2, false);
        lib->RenderFace(&face);
        EXPECT_EQ(lib->m_subFaceListSize, 2);
        EXPECT_FALSE(lib->m_subFaceList[0]->TestFlag(TFace::FLAG_CLIPPED));
        EXPECT_FALSE(lib->m_subFaceList[1]->TestFlag(TFace::FLAG_CLIPPED));
        place(0, true); place(1, true); place(2, true);
        lib->RenderFace(&face);
        EXPECT_EQ(lib->m_subFaceListSize, 1);
        EXPECT_TRUE(lib->m_subFaceList[0]->TestFlag(TFace::FLAG_CLIPPED));
    }
    delete lib;
}

// A point sprite's centre moves by its alignment (half or whole width to the
// left, half or whole height up) and is projected with its far corner; the
// bound texture's scale widens it, and its rasteriser 0 clears the face's flags.
TEST(SoftwarePipeline, PointSpritesAreAlignedScaledAndProjected)
{
    CLib3D* lib = MakeRenderer();
    struct Case { int align; int scale; int raster; int dx, dy; bool flagsCleared; };
    const Case cases[] = {
        {0, 0, 0, 0, 0, false},      {1, 0, 0, -20, 0, false},   {2, 0, 0, -40, 0, false},
        {16, 0, 0, 0, 10, false},    {32, 0, 0, 0, 20, false},
        {2, 512, 0, -80, 0, true},   {2, 512, 1, -80, 0, false}, {2, 512, 2, -80, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align * 100 + c.scale + c.raster);
        TTextureParam param = {1, 1, (u8)c.raster, (u16)c.scale, (u16)c.scale};
        lib->m_bindTextureParam = c.scale ? &param : nullptr;
        TVertex v[3];
        TFace face;
        face.SetVectorsABC(&v[0], &v[1], &v[2]);
        face.setRenderId(1);
        face.setRasterizeId(5);
        face.m_flag = TFace::FLAG_CULL_BACK;
        face.uC = 40;
        face.vC = 20;
        face.lC = (u8)c.align;
        v[0].WorldTPos.Init(16, 32, -16 * 300);
        lib->RenderPSprite(&face);
        EXPECT_EQ(v[0].WorldTPos.x, 16 + c.dx);
        EXPECT_EQ(v[0].WorldTPos.y, 32 + c.dy);
        const int w = c.scale ? 80 : 40, h = c.scale ? 40 : 20;
        Vector3d centre, corner;
        lib->DefProjection(&v[0].WorldTPos, &centre);
        Vector3d far(v[0].WorldTPos.x + w, v[0].WorldTPos.y - h, v[0].WorldTPos.z);
        lib->DefProjection(&far, &corner);
        EXPECT_EQ(v[0].ScreenPos.x, centre.x);
        EXPECT_EQ(v[0].ScreenPos.y, centre.y);
        EXPECT_EQ(v[1].ScreenPos.x, corner.x);
        EXPECT_EQ(v[1].ScreenPos.y, corner.y);
        EXPECT_GT(v[1].ScreenPos.x, v[0].ScreenPos.x);
        EXPECT_EQ(face.m_flag, c.flagsCleared ? 0u : (u32)TFace::FLAG_CULL_BACK);
    }
    lib->m_bindTextureParam = nullptr;
    delete lib;
}

// The scan-line fillers and the point-sprite drawers produce nothing: each one,
// called once, leaves its edges, its vertices and the renderer as they were.
TEST(SoftwarePipeline, FillersAndSpriteDrawersChangeNothing)
{
    CLib3D* lib = MakeRenderer();
    std::vector<u8> before(CLib3D::RECORD_SIZE), after(CLib3D::RECORD_SIZE);
    lib->WriteRecord(before.data());
    int filled = 0;
    for (int i = 0; i < 17; ++i) {
        CLib3D::ScanLineFn fn = lib->pfScanLineList[i];
        if (!fn)
            continue;
        ++filled;
        LineParam edge = {1, 2, 3, 4, {5}, {6}, 7}, delta = {8, 9, 10, 11, {12}, {13}, 14};
        const LineParam edgeWas = edge, deltaWas = delta;
        int otherX = 100, otherDx = -3;
        (lib->*fn)(edge, delta, 10, 20, otherX, otherDx);
        EXPECT_EQ(std::memcmp(&edge, &edgeWas, sizeof edge), 0) << i;
        EXPECT_EQ(std::memcmp(&delta, &deltaWas, sizeof delta), 0) << i;
        EXPECT_EQ(otherX, 100) << i;
        EXPECT_EQ(otherDx, -3) << i;
    }
    EXPECT_EQ(filled, 13) << "eleven fillers, two of them in two slots";

    const CLib3D::RasterizeFn drawers[] = {&CLib3D::DrawPSprite, &CLib3D::DrawPSpriteBlend,
                                           &CLib3D::DrawPSpriteBlendAdd, &CLib3D::DrawPSpriteBlendSub};
    for (CLib3D::RasterizeFn fn : drawers) {
        TVertex v[2];
        v[0].WorldTPos.Init(1, 2, 3);
        v[1].ScreenPos.Init(4, 5, 6);
        TFace face;
        face.SetVectorsABC(&v[0], &v[1], &v[1]);
        face.m_flag = TFace::FLAG_CULL_BACK;
        face.uA = 7;
        const TVertex vWas[2] = {v[0], v[1]};
        (lib->*fn)(face.GetVxuvA(), face.GetVxuvB(), nullptr);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(std::memcmp(&v[i].ScreenPos, &vWas[i].ScreenPos, sizeof(Vector3d)), 0);
            EXPECT_EQ(std::memcmp(&v[i].WorldTPos, &vWas[i].WorldTPos, sizeof(Vector3d)), 0);
        }
        EXPECT_EQ(face.m_flag, (u32)TFace::FLAG_CULL_BACK);
        EXPECT_EQ(face.uA, 7);
        EXPECT_EQ(face.VxA, &v[0].InitialPos);
    }
    lib->WriteRecord(after.data());
    EXPECT_EQ(before, after);
    delete lib;
}

// Triangle set-up, five variants on one triangle whose corner B lies 10 pixels
// right of the long edge A-C: the per-pixel steps of the attributes each variant
// carries (colours shifted left by 2, coordinates by 6), the perspective ones
// taking the affine set-up when the depths barely differ; the edge steps; and the
// edges stepped back to the screen's top.
TEST(SoftwarePipeline, TriangleSetUpGivesEachVariantsGradients)
{
    CLib3D* lib = MakeRenderer();
    lib->setCurrentScanline(6);
    TVertex v[3];
    TFace face;
    face.SetVectorsABC(&v[0], &v[1], &v[2]);
    auto place = [&](int topY, int zB) {
        v[0].ScreenPos.Init(0, topY, 1000);
        v[1].ScreenPos.Init(10, topY + 10, zB);
        v[2].ScreenPos.Init(0, topY + 20, 1000);
    };
    face.uB = 64;
    face.rA = face.rC = 0; // a face's colours start white
    face.rB = 100;
    face.uC = 0;
    const int h = lib->InverseTable(1000) >> 2;
    struct Case {
        const char* variant;
        void (CLib3D::*draw)(TVxuv*, TVxuv*, TVxuv*);
        int zB;
        int du, dr;
    };
    const Case cases[] = {
        {"UV", &CLib3D::DrawTri_UV, 1000, (64 << 6) / 10, 0},
        {"RGB", &CLib3D::DrawTri_RGB, 1000, 0, (100 << 2) / 10},
        {"RGB_UV", &CLib3D::DrawTri_RGB_UV, 1000, (64 << 6) / 10, (100 << 2) / 10},
        {"UVz, flat", &CLib3D::DrawTri_UVz, 1000, (64 << 6) / 10, 0},
        {"RGB_UVz, flat", &CLib3D::DrawTri_RGB_UVz, 1000, (64 << 6) / 10, (100 << 2) / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        place(0, c.zB);
        lib->m_du = lib->m_dr = lib->m_dv = 777;
        (lib->*c.draw)(face.GetVxuvA(), face.GetVxuvB(), face.GetVxuvC());
        EXPECT_EQ(lib->m_du, c.du);
        EXPECT_EQ(lib->m_dr, c.dr);
        EXPECT_EQ(lib->m_dv, 0);
        EXPECT_EQ(lib->m_dh, 0) << "one depth";
        EXPECT_EQ(lib->deltaAB.x, (10 << 16) / 10);
        EXPECT_EQ(lib->deltaBC.x, -(10 << 16) / 10);
        EXPECT_EQ(lib->deltaAC.x, 0);
        EXPECT_EQ(lib->valAC.h, h << 12);
    }
    // Far apart in depth, the perspective set-up carries u / z.
    place(0, 200);
    const int hB = lib->InverseTable(200) >> 2;
    ASSERT_GT(hB - h, 31);
    lib->DrawTri_UVz(face.GetVxuvA(), face.GetVxuvB(), face.GetVxuvC());
    EXPECT_EQ(lib->m_du, 64 * (hB >> 6) / 10);
    EXPECT_EQ(lib->m_dh, ((hB - h) << 12) / 10);
    // Rows above the screen's top: the long edge starts 10 rows further on.
    face.uC = 64;
    place(-10, 1000);
    lib->DrawTri_UV(face.GetVxuvA(), face.GetVxuvB(), face.GetVxuvC());
    EXPECT_EQ(lib->deltaAC.u, (64 << 6) / 20);
    EXPECT_EQ(lib->valAC.u, 10 * lib->deltaAC.u);
    // No height, or no width at the middle row: nothing is set up.
    for (bool noHeight : {true, false}) {
        v[0].ScreenPos.Init(0, 5, 1000);
        v[1].ScreenPos.Init(noHeight ? 10 : 0, noHeight ? 5 : 10, 1000);
        v[2].ScreenPos.Init(0, noHeight ? 5 : 20, 1000);
        lib->m_du = 777;
        lib->DrawTri_RGB_UV(face.GetVxuvA(), face.GetVxuvB(), face.GetVxuvC());
        EXPECT_EQ(lib->m_du, 777) << noHeight;
    }
    delete lib;
}

// An edge steps back n rows: all seven fields, or x, h and the colours, or x,
// h and the texture coordinates.
TEST(SoftwarePipeline, EdgesStepBackByRows)
{
    const LineParam start = {100, 200, 300, 400, {500}, {600}, 700};
    const LineParam d = {1, 2, 3, 4, {5}, {6}, 7};
    struct Case { void (LineParam::*step)(int, const LineParam&); LineParam out; };
    const Case cases[] = {
        {&LineParam::Substact, {97, 194, 291, 388, {485}, {582}, 679}},
        {&LineParam::SubstactRGB, {97, 194, 300, 400, {485}, {582}, 679}},
        {&LineParam::SubstactUV, {97, 194, 291, 388, {500}, {600}, 700}},
    };
    for (const Case& c : cases) {
        LineParam e = start;
        (e.*c.step)(3, d);
        EXPECT_EQ(std::memcmp(&e, &c.out, sizeof e), 0)
            << e.x << " " << e.h << " " << e.u << " " << e.v << " " << e.r << " " << e.g << " " << e.b;
    }
    LineParam e = start;
    e.SubstactUV(-2, d); // rows above the screen's top: the edge moves forward
    EXPECT_EQ(e.x, 102);
    EXPECT_EQ(e.v, 408);
}

class RendererGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_gl = &qvtest::SharedGlContext();
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    }
    qvtest::GlTestContext* s_gl = nullptr;
};

// The debug check of the OpenGL error flag reads it and lets it go.
TEST_F(RendererGl, TheErrorCheckClearsTheErrorFlag)
{
    ASSERT_TRUE(s_gl->ok());
    glEnable(0xFFFF); // no such capability
    dbg_gx_error("after a bad enable");
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    dbg_gx_error("with nothing to report");
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(RendererGl, RenderNowDrawsATriangleInFront)
{
    ASSERT_TRUE(s_gl->ok());
    CLib3D* lib = MakeRenderer();
    lib->getCamera()->lookAt(0, 100, 0, IPARAM::IMMEDIATE, 0);
    lib->getCamera()->updateMatrix();
    lib->BeginRendering(480, 320, false);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    TVertex v[3];
    v[0].Init(-50, 200, -20);
    v[1].Init(50, 200, -20);
    v[2].Init(0, 200, 20);
    TFace face;
    face.SetVectorsABC(&v[0], &v[1], &v[2]);
    face.rA = face.rB = face.rC = 0;
    face.bA = face.bB = face.bC = 0;
    lib->RenderNow(&face);
    // Straight ahead the triangle covers the display's centre; above its apex
    // and beside it stays black.
    qvtest::Rgba centre = ReadPixel(400, 240);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(ReadPixel(400, 20).g, 0);
    EXPECT_EQ(ReadPixel(20, 240).g, 0);
    // The same point through the integer projection lands at the logical centre.
    int sx = 0, sy = 0;
    lib->GetScreenPosition(0, 200, 0, &sx, &sy);
    EXPECT_EQ(sx, 240);
    EXPECT_EQ(sy, 160);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    delete lib;
}

TEST_F(RendererGl, AlphaPassTakesAlphaFromTheConstantColour)
{
    ASSERT_TRUE(s_gl->ok());
    GLuint tex = 0;
    glGenTextures(1, &tex);
    uint8_t white[4 * 4 * 4];
    memset(white, 255, sizeof white);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glViewport(0, 0, 800, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    CLib3D::BeginAlphaPassTexEnv();
    const GLfloat fade[4] = {0, 0, 0, 0.5f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, fade);
    const GLfloat quad[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    const GLfloat uv[] = {0, 0, 1, 0, 1, 1, 0, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glColor4f(1, 0, 0, 1); // the mesh's opaque vertex colour
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    CLib3D::EndAlphaPassTexEnv();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    qvtest::Rgba p = ReadPixel(400, 240);
    EXPECT_NEAR(p.r, 128, 2);
    EXPECT_EQ(p.g, 0);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    glDeleteTextures(1, &tex);
}

} // namespace

namespace {

TEST(Checkpoint, RendererAndCameraRoundTripThroughAPack)
{
    CLib3D* lib = MakeRenderer();
    lib->m_first_distance = 2;
    lib->m_second_distance = 5;
    lib->m_total_steps = 40;
    lib->m_current_step = 7;
    lib->setFogColor(0xFF102030);
    CCamera* cam = lib->getCamera();
    cam->setPos(100, 200, 50, IPARAM::LINEAR, 16);
    cam->setRZ(900, IPARAM::CUBIC, 32);
    cam->update();

    static u8 buffer[15360];
    StoragePack out(buffer, sizeof buffer);
    EXPECT_EQ(lib->SaveLib3dState(&out), 1);
    EXPECT_EQ(cam->SaveCamera(&out), 1);

    CLib3D* other = MakeRenderer();
    StoragePack in(buffer, sizeof buffer);
    other->LoadLib3dState(&in);
    other->getCamera()->LoadCamera(&in);
    u8 a[CLib3D::RECORD_SIZE], b[CLib3D::RECORD_SIZE];
    lib->TransformFogForWindows();
    lib->WriteRecord(a);
    other->WriteRecord(b);
    EXPECT_EQ(0, memcmp(a, b, sizeof a));
    EXPECT_EQ(other->m_val_fog_near_cm_ds, 2000u);
    u8 ca[CCamera::RECORD_SIZE], cb[CCamera::RECORD_SIZE];
    cam->WriteRecord(ca);
    other->getCamera()->WriteRecord(cb);
    EXPECT_EQ(0, memcmp(ca, cb, sizeof ca));
    delete other;
    delete lib;
}

} // namespace
