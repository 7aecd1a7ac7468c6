// What level objects draw on the headless surface: by kind, by size class and
// by transparency.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include "Actors/Entities/LevelObject.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "LevelGlFixture.h"
#include "LevelWorld.h"
#include "Lib3D/Lib3D.h"

namespace {

class EntityGl : public qvtest::LevelGlFixture {
protected:
    void TearDown() override
    {
        delete object;
        object = nullptr;
        LevelGlFixture::TearDown();
    }
    // A quad of the fixture's library 200 cm in front of the camera. The level
    // keeps no list here, so the object has no ground to snap to.
    LevelObject* Quad(int kind)
    {
        // Made after the level, whose objects library it loads from.
        delete object;
        object = new LevelObject();
        object->Init(0, 200, 0, qvtest::LW_BAKED, 0, 0, kind & 0xFFFF, kind >> 16, -1);
        object->position = Vector3d(0, 200, 0);
        return object;
    }
    bool Lit() { return qvtest::ReadPixel(CENTRE_X, CENTRE_Y).r > 0; }

    static const int CENTRE_X = 400, CENTRE_Y = 240;
    LevelObject* object = nullptr;
};

} // namespace

TEST_F(EntityGl, KindsDrawTheirMeshesOrNone)
{
    struct Case {
        int kind, size, displayMesh;
        bool drawn;
    } cases[] = {
        {LevelObject::KIND_TORCH, 0, 0, true},      {LevelObject::KIND_STONE, 0, 0, true},
        {LevelObject::KIND_STONE, 0, 1, false},     // broken: meshes 1.. only
        {LevelObject::KIND_LIFE_ORB, 0, 0, true},   // meshes 0 and 1
        {LevelObject::KIND_LIFE_ORB, 1, 0, false},  // meshes 2 and 3: not in the object
        {LevelObject::KIND_TRIGGER, 0, 0, false},   {LevelObject::KIND_ARROW, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        glClear(GL_COLOR_BUFFER_BIT);
        LevelObject* o = Quad(c.kind);
        if (c.kind == LevelObject::KIND_TRIGGER)
            o->Load(qvtest::LW_BAKED); // meshes or not, a trigger is invisible
        ASSERT_GT(o->nMeshes, 0);
        o->m_animatedMesh = (u32)c.size;
        o->m_displayMesh = c.displayMesh;
        o->Render(lib);
        EXPECT_EQ(Lit(), c.drawn);
        EXPECT_EQ(qvtest::ReadPixel(20, 20).r, 0);
    }
}

TEST_F(EntityGl, BoxOverlayMeshIsDrawnOnce)
{
    LevelObject* o = Quad(LevelObject::KIND_TORCH);
    o->m_actorType = LevelObject::KIND_BOX;
    o->m_displayMesh = 3;
    o->Render(lib);
    EXPECT_TRUE(Lit());
    EXPECT_EQ(o->m_displayMesh, 0);
}

TEST_F(EntityGl, FadedObjectIsNotDrawnOpaque)
{
    LevelObject* o = Quad(LevelObject::KIND_TORCH);
    o->m_transparencyValue = 0;
    o->Render(lib);
    EXPECT_FALSE(Lit());
    glClear(GL_COLOR_BUFFER_BIT);
    o->m_transparencyValue = CActor::FADE_OPAQUE;
    o->Render(lib);
    EXPECT_TRUE(Lit());
}
