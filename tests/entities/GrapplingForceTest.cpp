// Grappling points and area forces: set-up, the anchor's countdown, the force's
// box and strength, and the force's checkpoint record.
#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CGrapplingPoint.h"
#include "MovingEntityWorld.h"
#include "Storage/StoragePack.h"

namespace qvtest {
namespace {

class GrapplingForceTest : public MovingEntityTest {
protected:
    // Start is called without arguments.
    void SetUp() override { Start(); }
};

TEST_F(GrapplingForceTest, AnAnchorMeasuresItsGroundAndCountsDown)
{
    CGrapplingPoint gp;
    EXPECT_EQ(gp.m_ScriptTriggerId, -1);
    EXPECT_EQ(gp.Init(700, 800, 900), 0);
    EXPECT_EQ(gp.m_vPos, FxPoint(700, 800, 900));
    // Init sets the shadow height from the ground at that spot, 8 here, while the position keeps z
    // 900.
    EXPECT_EQ(gp.m_nShadowPosZ, 8);
    EXPECT_EQ(gp.position.z, 900);
    // The timer drops by one on each update and stays at 0: 3, 2, 1, then 0.
    gp.m_nDisabledTimer = 3;
    gp.Update();
    gp.Update();
    EXPECT_EQ(gp.m_nDisabledTimer, 1);
    gp.Update();
    EXPECT_EQ(gp.m_nDisabledTimer, 0); // available on the third update
    gp.Update();
    EXPECT_EQ(gp.m_nDisabledTimer, 0);
}

TEST_F(GrapplingForceTest, ForceBoxesSpanTheirSizesAndStrengthsScaleFromCentimetres)
{
    struct Case {
        int c, d;
        int lo, hi;
    };
    // The box runs from lo = c - d/2 to hi = lo + d on every axis. Size 101 at 0 gives -50..51,
    // and size 51 at -200 gives -225..-174.
    const Case cases[] = {{0, 101, -50, 51}, {0, 100, -50, 50}, {300, 1, 300, 301}, {-200, 51, -225, -174}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.c << " size " << k.d);
        CAreaForce f;
        EXPECT_EQ(f.Init(k.c, k.c, k.c, k.d, k.d, k.d, 0, 0, 0), 0);
        EXPECT_EQ(f.m_aabox.minX, Fx(k.lo));
        EXPECT_EQ(f.m_aabox.maxX, Fx(k.hi));
        EXPECT_EQ(f.m_aabox.minZ, Fx(k.lo));
        EXPECT_EQ(f.m_aabox.maxY, Fx(k.hi));
    }
    CAreaForce f;
    f.Init(10, 20, 30, 100, 100, 100, 100, 1024, 7);
    // Strength is scaled by 65536 / 100: 100 gives 65536, and -50 gives -32768.
    EXPECT_EQ(f.m_fForce, 65536);
    EXPECT_EQ(f.m_fForceRotZ, 1024);
    EXPECT_EQ(f.m_nId, 7);
    EXPECT_EQ(f.position.x, 10);
    EXPECT_EQ(f.position.z, 30);
    f.SetForce(-50);
    EXPECT_EQ(f.m_fForce, -32768);
}

TEST_F(GrapplingForceTest, ALoadedForceKeepsItsBoxAndIdAndTakesStrengthAndHeading)
{
    CAreaForce saved;
    saved.Init(0, 0, 0, 100, 100, 100, -75, 3000, 4);
    u8 buffer[64] = {};
    StoragePack pack(buffer, sizeof(buffer));
    pack.Reset();
    saved.SaveTheForce(&pack);
    // The marker byte after the record shows whether loading read exactly the saved record.
    pack.WriteU8(0x5A);
    pack.WriteU8(0);
    pack.Reset();
    CAreaForce loaded;
    loaded.Init(500, 500, 500, 20, 20, 20, 10, 0, 9);
    const AABOX box = loaded.m_aabox;
    loaded.LoadTheForce(&pack);
    EXPECT_EQ(pack.ReadU8(), 0x5A);
    EXPECT_EQ(loaded.m_fForce, saved.m_fForce);
    // -75 scales to -49152. The box and id come from the loaded force's own Init, not from the
    // record.
    EXPECT_EQ(loaded.m_fForce, -49152);
    EXPECT_EQ(loaded.m_fForceRotZ, 3000);
    EXPECT_EQ(loaded.m_nId, 9);
    EXPECT_EQ(loaded.m_aabox.minX, box.minX);
    EXPECT_EQ(loaded.m_aabox.maxZ, box.maxZ);
}

} // namespace
} // namespace qvtest
