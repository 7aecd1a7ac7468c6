// The hero draws the rope of his grappling hook on the headless surface while
// the hook is thrown, holds or pulls (either hook state not 0), and not once it
// is put away or while he dies.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "Actors/Entities/CRope.h"
#include "Actors/Hero/CActorHero.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3D/Lib3D.h"

namespace {

typedef ZabrinState Z;

bool IsRopeRed(qvtest::Rgba c) { return c.r > 40 && c.g < 30 && c.b < 40; }

// Pixels of the screen's centre column (the camera looks along +y) in the rope's colour.
int RopePixels()
{
    int n = 0;
    for (const qvtest::Rgba& c : qvtest::ReadRegion(400, 0, 1, qvtest::GlTestContext::HEIGHT))
        n += IsRopeRed(c) ? 1 : 0;
    return n;
}

class HeroRopeGl : public qvtest::RendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RendererFixture::SetUp());
        glDisable(GL_TEXTURE_2D);
        lib->SetCurrentAlpha(31);
    }
};

} // namespace

TEST_F(HeroRopeGl, TheHookRopeIsDrawnWhileEitherHookStateRuns)
{
    // The hero's own rope, hung 6 m in front of the camera; the hero's body is
    // not shown (not visible), so only the rope can colour the screen.
    CActorHero hero;
    hero.m_pGrapplingHook = new CRope();
    ASSERT_EQ(hero.m_pGrapplingHook->Init(0, 600, 60, 4), 0);

    const struct {
        const char* name;
        int hookState, triggerState;
        Z::_enum state;
        bool drawn;
    } cases[] = {
        {"put away", 0, 0, Z::IDLE, false},
        {"swinging from a point", 1, 0, Z::ROPE_IDLE, true},
        {"pulling a trigger point", 0, 3, Z::HOOK_TROW, true},
        {"while dying", 1, 0, Z::DYING, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        hero.m_nGrapplingHookState = c.hookState;
        hero.m_nTriggerHookState = c.triggerState;
        hero.m_state = c.state;
        EXPECT_EQ(hero.Render(lib), 0);
        EXPECT_EQ(lib->m_matrixStack.Depth(), 0);
        if (c.drawn)
            EXPECT_GT(RopePixels(), 100);
        else
            EXPECT_EQ(RopePixels(), 0);
    }
}
