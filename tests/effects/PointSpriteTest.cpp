/*
 * Tests for the point-sprite set, which builds one triangle per particle plus one vertex they all
 * share. InitPS writes a particle's position, texture rectangle, size and alignment into its
 * triangle and vertex, but only for indices inside the active range. render2 puts blended or faded
 * sets on the level's alpha list, which the fake level records.
 */
#include <gtest/gtest.h>

#include "FakeEffectsLevel.h"
#include "Lib3D/Lib3D.h"
#include "PointSprite.h"

namespace {

class PointSpriteTest : public ::testing::Test {
protected:
    // Every test starts from a set of three sprites.
    void SetUp() override { ASSERT_EQ(set.CreatePS(3), 0); }
    FakeEffectsLevel level;
    PointSprite set;
    TTexture* tex = nullptr;
};

TEST_F(PointSpriteTest, CreateBuildsOneTrianglePerParticleAndASharedVertex)
{
    EXPECT_EQ(set.ParticleCount(), 3);
    // Three particle vertices and the shared one make four.
    EXPECT_EQ(set.GetVertexNumber(), 4);
    EXPECT_EQ(set.nActiveParticles, 3);
    EXPECT_EQ(set.m_nbTexGroups, 1);
    // A negative count fails with ERR_MESH and leaves an empty set, which CreatePS can rebuild
    // afterwards.
    EXPECT_EQ(set.CreatePS(-1), PointSprite::ERR_MESH);
    EXPECT_EQ(set.ParticleCount(), 0);
    EXPECT_EQ(set.CreatePS(2), 0);
    EXPECT_EQ(set.ParticleCount(), 2);
}

TEST_F(PointSpriteTest, InitStoresRectangleSizeAndAlignmentInTheCorners)
{
    // Index 1 at (10, 20, 30), 48 by 24, alignment 17, texture rectangle 100,0 to 200,1023,
    // blended.
    set.InitPS(1, 10, 20, 30, 48, 24, 17, &tex, 100, 0, 200, 1023, PointSprite::RASTER_BLEND);
    TVertex* v = set.GetVertexArray();
    TFace* f = set.Triangle(1);
    // The triangle's first and third corners are the particle's own vertex and the second is the
    // shared vertex 3; the third corner's texture coordinates carry the size times 16 and its
    // light value carries the alignment.
    EXPECT_EQ(f->VxA, &v[1].InitialPos);
    EXPECT_EQ(f->VxB, &v[3].InitialPos);
    EXPECT_EQ(f->VxC, &v[1].InitialPos);
    EXPECT_EQ(v[1].InitialPos.z, 30);
    EXPECT_EQ(f->uA, 100);
    EXPECT_EQ(f->vB, 1023);
    EXPECT_EQ(f->uC, 48 * 16);
    EXPECT_EQ(f->vC, 24 * 16);
    EXPECT_EQ(f->lC, 17);
    EXPECT_EQ(f->m_flag, 8u);
    EXPECT_EQ(f->getRenderId(), 1);
    EXPECT_EQ(f->getRasterizeId(), PointSprite::RASTER_BLEND);
    EXPECT_EQ(set.m_alpha[1], 31);
    EXPECT_EQ(set.m_w[1], 48);
    EXPECT_EQ(set.m_pTextureGroups[0], &tex);
}

TEST_F(PointSpriteTest, InitOutsideTheActiveRangeChangesNothing)
{
    set.SetActiveParticles(2);
    // With two active, index 2 and index -1 are both ignored, so no triangle or raster id changes.
    set.InitPS(2, 1, 2, 3, 4, 4, 17, &tex, 0, 0, 1, 1, PointSprite::RASTER_OPAQUE);
    set.InitPS(-1, 1, 2, 3, 4, 4, 17, &tex, 0, 0, 1, 1, PointSprite::RASTER_OPAQUE);
    EXPECT_EQ(set.Triangle(2)->VxA, nullptr);
    EXPECT_EQ(set.m_rasterId, 0);
    // An active count above the set's size reaches no further than the set.
    set.SetActiveParticles(10);
    set.InitPS(5, 1, 2, 3, 4, 4, 17, &tex, 0, 0, 1, 1, PointSprite::RASTER_OPAQUE);
    EXPECT_EQ(set.m_rasterId, 0);
}

TEST_F(PointSpriteTest, BlendedOrFadedSetsGoToTheAlphaList)
{
    CLib3D lib;
    ASSERT_EQ(lib.initLib3D(), 0);
    // The translation x of 1 reaches the clip matrix as 1 << 4.
    lib.m_matrixStack.ResetStack()->DefTranslate(1, 2, 3);
    set.InitPS(0, 0, 0, 0, 8, 8, 17, &tex, 0, 0, 1023, 1023, PointSprite::RASTER_BLEND);
    // render2 returns 1 and queues the set itself on the alpha list.
    EXPECT_EQ(set.render2(&lib, CMesh::RF_CULL, 0), 1);
    ASSERT_EQ(level.queued.size(), 1u);
    EXPECT_EQ(level.queued[0], &set);
    EXPECT_EQ(set.m_currentClipMatrix.m03, 1 << 4);
    EXPECT_EQ(set.m_renderFlags, CMesh::RF_CULL);

    set.InitPS(0, 0, 0, 0, 8, 8, 17, &tex, 0, 0, 1023, 1023, PointSprite::RASTER_OPAQUE);
    // An opaque raster with an alpha below full still counts as faded and is queued a second time.
    set.m_alpha[0] = 20;
    set.render2(&lib, CMesh::RF_CULL, 0);
    EXPECT_EQ(level.queued.size(), 2u);
}

} // namespace
