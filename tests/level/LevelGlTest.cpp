// What the level draws itself on the headless surface: the orb sparkle, opaque
// or queued in the level's alpha list with a copy of its matrix.
#include <gtest/gtest.h>

#include "Actors/Animation/AniMgr.h"
#include "Game.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "LevelGlFixture.h"
#include "LevelWorld.h"
#include "Lib3D/Lib3D.h"

namespace {

using LevelGl = qvtest::LevelGlFixture;

const int CENTRE_X = 400, CENTRE_Y = 240;

TEST_F(LevelGl, OrbSparkleDrawsItsPartsAtThePosition)
{
    world->level->FairyDust_Render(Vector3d(0, 200, 0), 31);
    EXPECT_GT(qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r, 0);
    EXPECT_EQ(qvtest::ReadPixel(20, 20).r, 0);
    EXPECT_EQ(world->level->m_nAlphaMeshes, 0);
    // Shared effect objects never ask to be saved.
    EXPECT_FALSE(world->level->m_FairyDustRedOrb->getObjectFlag(SceneObject::FLAG_NEEDS_SAVE));
    EXPECT_EQ(world->level->m_FairyDustRedOrb->m_scale, 192);
}

TEST_F(LevelGl, SeeThroughOrbSparkleQueuesCopiesOfItsMatrices)
{
    world->level->FairyDust_Render(Vector3d(0, 200, 0), 14);
    EXPECT_EQ(qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r, 0);
    // Seven parts of one mesh each, queued with their depth and a copy of the
    // drawing matrix (the position 200 units in front of the camera).
    Level* level = world->level;
    ASSERT_EQ(level->m_nAlphaMeshes, 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(level->m_pAlphaDepthValue[i], 200 << 4);
        const CMatrix44& m = level->m_pAlphaMeshesTM[i];
        EXPECT_EQ(m.m03, level->m_pAlphaMeshesTM[0].m03);
        EXPECT_EQ(m.m13, level->m_pAlphaMeshesTM[0].m13);
        EXPECT_EQ(m.m23, level->m_pAlphaMeshesTM[0].m23);
    }
    const CMatrix44& m = level->m_pAlphaMeshesTM[0];
    EXPECT_NE(m.m03 | m.m13 | m.m23, 0);
}

TEST_F(LevelGl, TheFrameStartsWithoutLastFramesPose)
{
    // A pose left from the frame before, for some object's animation 5 frame 2.
    const CAniObj* stale = reinterpret_cast<const CAniObj*>(&CAniMgr::m_lastAni1);
    CAniMgr::m_pLastAnimComputed = stale;
    CAniMgr::m_lastAni1 = 5;
    CAniMgr::m_lastFrm1 = 2;
    world->level->render();
    EXPECT_EQ(CAniMgr::m_pLastAnimComputed, nullptr);
    EXPECT_EQ(CAniMgr::m_lastAni1, -1);
}

} // namespace
