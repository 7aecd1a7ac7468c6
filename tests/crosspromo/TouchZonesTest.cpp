// Touch zones: hit order, edges, the table's limit and the tracked point's life.
#include <gtest/gtest.h>

#include "crosspromo/Memory.h"
#include "crosspromo/TouchManager_Kiv.h"

namespace {

// Each test gets a fresh manager that TearDown deletes, so zones and the tracked point never carry
// over from one test to the next.
class KivTouch : public ::testing::Test {
protected:
    void SetUp() override
    {
        tm = NEW_KIV TouchManager_Kiv();
        ASSERT_NE(tm, nullptr);
    }
    void TearDown() override { delete tm; }
    TouchManager_Kiv* tm = nullptr;
};

TEST_F(KivTouch, StartsZeroedAndTracksOneTouch)
{
    TouchPoint* p = tm->getTouchPoint(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->startX, 0);
    EXPECT_EQ(tm->getTouchPoint(1), nullptr);
    // A press sets the start and current point to (10, 20); old and release stay -1 until a move
    // or a release gives them a value.
    tm->touchPress(0, 10, 20);
    EXPECT_EQ(p->startX, 10);
    EXPECT_EQ(p->currentY, 20);
    EXPECT_EQ(p->oldX, -1);
    EXPECT_EQ(p->releaseX, -1);
    // A move shifts the current point into old, so old becomes the press point's 10 and current
    // becomes 15; touches other than index 0 leave the point as it was.
    tm->touchMove(0, 15, 25);
    tm->touchMove(1, 99, 99); // other touches are ignored
    EXPECT_EQ(p->oldX, 10);
    EXPECT_EQ(p->currentX, 15);
    // Release clears start, current and old back to -1 and keeps only the release point.
    tm->touchRelease(0, 16, 26);
    EXPECT_EQ(p->startX, -1);
    EXPECT_EQ(p->currentX, -1);
    EXPECT_EQ(p->oldX, -1);
    EXPECT_EQ(p->releaseX, 16);
    EXPECT_EQ(p->releaseY, 26);
}

TEST_F(KivTouch, LastAddedZoneWinsAndPointsAreTestedInOrder)
{
    tm->addTouchZone(1, 100, 0, 0, 50, 50);
    tm->addTouchZone(1, 200, 20, 20, 50, 50);
    tm->addTouchZone(2, 300, 0, 0, 100, 100);
    tm->touchPress(0, 30, 30);
    // Both type-1 zones contain (30, 30), and the one added later, value 200, is the one returned;
    // type 3 has no zone, so the lookup gives -1.
    EXPECT_EQ(tm->getTouchZoneValue(1, TOUCH_EVENT_CURRENT), 200);
    EXPECT_EQ(tm->getTouchZoneValue(2, TOUCH_EVENT_START), 300);
    EXPECT_EQ(tm->getTouchZoneValue(3, 15), -1);
    EXPECT_FALSE(tm->isTouchZone(1, TOUCH_EVENT_RELEASE));
    tm->touchMove(0, 5, 5);
    // The old point (30, 30) falls in the newer zone, the current one only in the older.
    EXPECT_EQ(tm->getTouchZoneValue(1, TOUCH_EVENT_CURRENT), 100);
    // With both flags set the answer is 200, the newer zone's value, which only the old point (30,
    // 30) reaches.
    EXPECT_EQ(tm->getTouchZoneValue(1, TOUCH_EVENT_OLD | TOUCH_EVENT_CURRENT), 200);
    // The value-200 zone spans 20 + 50 = 70 on each axis, so a release at (70, 70) still counts as
    // inside it.
    tm->touchRelease(0, 70, 70); // exactly on the right and bottom edge
    EXPECT_EQ(tm->getTouchZoneValue(1, TOUCH_EVENT_RELEASE), 200);
    EXPECT_FALSE(tm->isTouchZone(1, TOUCH_EVENT_CURRENT | TOUCH_EVENT_START | TOUCH_EVENT_OLD));
    // After the release the current point is (-1, -1), which this 1 x 1 zone at (-1, -1) contains.
    tm->addTouchZone(4, 400, -1, -1, 1, 1);
    EXPECT_TRUE(tm->isTouchZone(4, TOUCH_EVENT_CURRENT)); // reaches (-1, -1)
    tm->clearTouchPoints();
    for (int type = 1; type <= 2; type++)
        EXPECT_FALSE(tm->isTouchZone(type, 15));
}

TEST_F(KivTouch, TheTableHoldsThirtyNineZones)
{
    // Thirty-nine adds fill the table; the two adds after them, one by pointer and one by fields,
    // are dropped, so the count stays 39 and index 39 gives null.
    for (int i = 0; i < 39; i++)
        tm->addTouchZone(1, i, i, 0, 1, 1);
    EXPECT_EQ(tm->getZoneCount(), 39);
    TouchZone extra = { 1, 99, 0, 0, 1000, 1000 };
    tm->addTouchZone(&extra);
    tm->addTouchZone(1, 98, 0, 0, 1000, 1000);
    EXPECT_EQ(tm->getZoneCount(), 39);
    EXPECT_EQ(tm->getTouchZone(38)->value, 38);
    EXPECT_EQ(tm->getTouchZone(39), nullptr);
    EXPECT_EQ(tm->getTouchZone(-1), nullptr);
    tm->clearTouchZones();
    EXPECT_EQ(tm->getZoneCount(), 0);
    // Once the table is cleared the pointer form adds again, and the 1000 x 1000 zone catches a
    // press at (500, 500).
    tm->addTouchZone(&extra);
    tm->touchPress(0, 500, 500);
    EXPECT_EQ(tm->getTouchZoneValue(1, TOUCH_EVENT_CURRENT), 99);
}

TEST_F(KivTouch, HugeZonesDoNotWrap)
{
    // Adding the 0x7FFFFFF0 left edge and the 0xFFFFFFFF width in 32 bits would wrap below 5, yet
    // the press at (5, 5) must still miss.
    tm->addTouchZone(1, 7, 0x7FFFFFF0, 0, 0xFFFFFFFFu, 10);
    tm->touchPress(0, 5, 5);
    EXPECT_FALSE(tm->isTouchZone(1, TOUCH_EVENT_CURRENT));
}

} // namespace
