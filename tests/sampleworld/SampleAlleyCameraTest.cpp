// The rooftops' alleys through the running level: a hero who drops from a roof
// into an alley and climbs a house's face out of it stays in the game camera's
// view, with no house between the camera and him, and back on a roof the camera
// leads him as it did before.
#include <gtest/gtest.h>

#include <algorithm>

#include "Actors/Hero/CActorHero.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "RooftopsPlayer.h"

namespace {

using Z = ZabrinState;

enum {
    ROOF_CM = 400,
    CHEST_CM = 100,          // the hero's middle, what the camera must see
    SETTLE_FRAMES = 30,
    CLIMB_FRAMES = 400,      // the drop, the walk to the face, the climb and the pull-up
};

struct Box {
    int x0, y0, z0, x1, y1, z1;
};

// Whether the segment from a to b passes through the inside of the box.
bool SegmentCrosses(const Vector3d& a, const Vector3d& b, const Box& box)
{
    const double from[3] = {(double)a.x, (double)a.y, (double)a.z};
    const double to[3] = {(double)b.x, (double)b.y, (double)b.z};
    const double lo[3] = {(double)box.x0, (double)box.y0, (double)box.z0};
    const double hi[3] = {(double)box.x1, (double)box.y1, (double)box.z1};
    double t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        const double d = to[k] - from[k];
        if (d == 0) {
            if (from[k] <= lo[k] || from[k] >= hi[k])
                return false;
            continue;
        }
        double ta = (lo[k] - from[k]) / d, tb = (hi[k] - from[k]) / d;
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1)
            return false;
    }
    return true;
}

class SampleAlleyCamera : public qvtest::RooftopsPlayer {
protected:
    Vector3d Eye() const
    {
        const CCamera* camera = level->pCamera;
        return Vector3d(camera->posX(), camera->posY(), camera->posZ());
    }
};

TEST_F(SampleAlleyCamera, AHeroClimbingAHouseOutOfAnAlleyIsSeenWithNothingBetween)
{
    const struct {
        const char* name;
        int startX, heading; // on the roof the hero walks off, toward the alley
        Box house;           // the house whose face he climbs
    } cases[] = {
        {"house 3's west face from the rope's alley", 4450, 1024, {5200, 0, 0, 6200, 800, 400}},
        {"house 4's west face from the hook's alley", 6050, 1024, {6800, 0, 0, 7600, 800, 400}},
        {"house 2's east face back from the rope's alley", 5350, 3072, {3600, 0, 0, 4600, 800, 400}},
    };
    // The camera's tuning on the roofs: the mission's own, as it starts.
    const int lead = level->m_targetXOffsetFromMidle, back = level->m_verticalBackOffset,
              front = level->m_verticalFrontOffset;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put on the roof as a teleport puts him, the camera settled behind him.
        StandBefore(c.startX, 400, c.heading, 0, ROOF_CM);
        level->m_pGameCamera->MoveToPosition(hero->position);
        for (int f = 0; f < SETTLE_FRAMES; ++f)
            Frame(0);
        const int key = KeyToward(c.heading);
        ASSERT_NE(key, 0);
        bool landed = false, climbed = false, backOnTheRoof = false;
        int hidden = 0;
        for (int f = 0; f < CLIMB_FRAMES && !backOnTheRoof; ++f) {
            Frame(key);
            const Vector3d& p = hero->position;
            landed = landed || p.z < 10;
            climbed = climbed || hero->m_state == Z::WALLCLIMB_IDLE || hero->m_state == Z::WALLCLIMB_MOVE;
            backOnTheRoof = climbed && p.z >= ROOF_CM - 10 && p.x > c.house.x0 && p.x < c.house.x1 &&
                            hero->m_state != Z::HANGWALL_PULL_UP;
            if (landed && SegmentCrosses(Eye(), p + Vector3d(0, 0, CHEST_CM), c.house))
                ++hidden;
        }
        EXPECT_TRUE(landed) << "the hero did not drop into the alley";
        EXPECT_TRUE(climbed) << "the hero did not climb the face";
        EXPECT_TRUE(backOnTheRoof) << "the hero is not back on a roof";
        EXPECT_EQ(hidden, 0) << "frames with the house between the camera and the hero";
        Frame(0);
        EXPECT_EQ(CGameCamera::target_x_offset_from_midle, lead);
        EXPECT_EQ(CGameCamera::Vertical_Back_Offset, back);
        EXPECT_EQ(CGameCamera::Vertical_Front_Offset, front);
    }
}

} // namespace
