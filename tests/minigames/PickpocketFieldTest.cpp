// The pickpocketing field: entities from the sheet's records and masks, the
// cover's bookkeeping by row spans, grabbing, dragging and the collision bits.
#include <gtest/gtest.h>

#include "PickpocketTestSupport.h"

using namespace minigametest;
using PM = CPickpocketMiniGame;

namespace {

TEST_F(PickpocketField, RecordsBecomeEntitiesWithTheirShapesAndDecorationIsLeftOut)
{
    // The decoration record yields no entity, so the four kept records become entities 0 to 3 in
    // record order, and the exit ends up at index 3 rather than 4.
    Build({Bag(), {M_DOT, 5, 5, datakit::PICKPOCKET_DECORATION}, Key(150, 150), Object(M_SMALL, 200, 150, 2, 3),
           Exit(260, 200)});
    ASSERT_EQ(state->m_nbEntities, 4);
    EXPECT_EQ(state->m_bagEntityIdx, 0);
    EXPECT_EQ(state->m_keyEntityIdx, 1);
    EXPECT_EQ(state->m_exitEntityIdx, 3);
    const PICKPOCKENTITY& key = E(1);
    EXPECT_EQ(key.m_width, 20);
    // The key's 20x20 module gives a cover of 400 pixels, and row 0 of its cover spans columns 0
    // to 19, which is the whole row.
    EXPECT_EQ(key.m_initialMaskPx, 400);
    EXPECT_EQ(key.m_highLightModuleIdx, 9);
    EXPECT_EQ(key.m_collideModuleIdx, M_KEY + 10);
    EXPECT_EQ(key.m_mask[0].lineStart, 0);
    EXPECT_EQ(key.m_mask[0].lineEnd, 19);
    const PICKPOCKENTITY& mover = E(2);
    EXPECT_EQ(mover.m_movementType, PM::MOVE_SELF);
    EXPECT_TRUE(mover.m_speedX == 1 || mover.m_speedX == -1);
    EXPECT_TRUE(mover.m_speedY == 1 || mover.m_speedY == -1);
    EXPECT_EQ(E(0).m_usedMask, nullptr) << "only keys and objects have a cover to scrub";
    // The default brush is 30 pixels wide.
    EXPECT_EQ(state->m_revealMaskW, 30);
    const Sprite* sheet = game->pSprites[SPRITE_SLOT_PICKPOCKET];
    EXPECT_NE(sheet->GetModuleMask(SPRITE_PICKPOCKET_MASK_MODULES - 1), nullptr);
    EXPECT_EQ(sheet->GetModuleMask(SPRITE_PICKPOCKET_MASK_MODULES), nullptr) << "modules past the masked ones have none";
}

TEST_F(PickpocketField, AFieldWithoutKeyOrBagIsRefused)
{
    // Field 0 lacks a key, field 1 lacks a bag and field 2 is empty, so each of these
    // configurations is refused.
    LoadFields({{Bag(), Exit(260, 200)}, {Key(150, 150)}, {}});
    CPickpocketMiniGame s(0, 0, nullptr, nullptr, 192, 0);
    EXPECT_EQ(s.InitEntitiesFromSprite(0), PM::FIELD_REFUSED);
    EXPECT_EQ(s.InitEntitiesFromSprite(1), PM::FIELD_REFUSED);
    EXPECT_EQ(s.InitEntitiesFromSprite(2), PM::FIELD_REFUSED);
    EXPECT_EQ(s.InitEntitiesFromSprite(60), PM::FIELD_REFUSED) << "a configuration beyond the sheet's frames";
}

TEST_F(PickpocketField, AnObjectIsRevealedBelow20PercentOfItsCover)
{
    // From the 10-pixel rows this implies, the object's cover starts at 100 pixels, and eight
    // strokes leave 100 - 80 = 20.
    Build({Bag(), Key(150, 150), Object(M_SMALL, 200, 150, 1)});
    PICKPOCKENTITY& o = E(2);
    // The 30x1 brush uncovers one whole 10-pixel row per stroke point.
    for (int y = 150; y < 158; y++)
        state->UpdateRevealMask(205, y);
    EXPECT_EQ(o.m_currentMaskPx, 20);
    // Revealing needs strictly less than 20 %, so 20 of 100 still counts as covered and one more
    // row (10 of 100) is needed.
    EXPECT_FALSE(o.m_revealed) << "20 % still covered is not yet revealed";
    state->UpdateRevealMask(205, 158);
    EXPECT_EQ(o.m_currentMaskPx, 10);
    EXPECT_TRUE(o.m_revealed);
}

TEST_F(PickpocketField, ABrushInsideARowTakesTheShorterOuterPartWithIt)
{
    // The key spans x 100 to 119, so a stroke at x maps to key columns x - 100.
    Build({Bag(), Key(100, 150)});
    // A 5-pixel brush of one row.
    state->m_revealMaskW = 5;
    state->m_revealMask[0] = LINEBOUNDS{0, 4};
    const struct {
        int x;
        int start, end;
    } cases[] = {
        {105, 8, 19}, // brush 103..107: the left part (3) is shorter
        {114, 8, 11}, // brush 112..116 inside 108..119: the right part (3) is shorter
    };
    for (const auto& c : cases) {
        state->UpdateRevealMask(c.x, 150);
        EXPECT_EQ(E(1).m_usedMask[0].lineStart, c.start) << c.x;
        EXPECT_EQ(E(1).m_usedMask[0].lineEnd, c.end) << c.x;
    }
    // Each stroke cleared 8 pixels, and both strokes fell on row 0 only.
    EXPECT_EQ(E(1).m_currentMaskPx, 400 - 8 - 8);
    EXPECT_EQ(E(1).m_usedMask[1].lineStart, 0) << "other rows keep their cover";
}

TEST_F(PickpocketField, AStrokeOf200PixelsIsScrubbedAt50EvenlySpacedPoints)
{
    std::vector<PickpocketRecord> field = {Bag(), Key(150, 200)};
    // Two hundred one-pixel objects sit at x 100 to 299, so a scrubbed object's offset from 100
    // shows exactly which stroke points were hit.
    for (int x = 0; x < 200; x++)
        field.push_back(Object(M_DOT, 100 + x, 120, 1));
    Build(field);
    state->m_revealMaskW = 1;
    state->m_revealMask[0] = LINEBOUNDS{0, 0};
    state->UpdateRevealMaskTrace(100, 120, 300, 120);
    std::vector<int> scrubbed;
    for (int i = 2; i < state->m_nbEntities; i++)
        if (E(i).m_currentMaskPx == 0)
            scrubbed.push_back(E(i).m_currentX - 100);
    // A 200-pixel stroke sampled at 50 points gives a 4-pixel step, so the points land at offsets
    // 0, 4, ..., 196.
    ASSERT_EQ(scrubbed.size(), 50u);
    for (size_t i = 0; i < scrubbed.size(); i++)
        EXPECT_EQ(scrubbed[i], (int)i * 4);
}

TEST_F(PickpocketField, OnlyRevealedKeysAndMovableObjectsAreGrabbedAndByOneFingerEach)
{
    // The last argument of Object sets whether it can be moved: the object at 200 (0) stays put
    // and the one at 230 (1) can be grabbed.
    Build({Bag(), Key(150, 150), Object(M_OBJECT, 200, 150, 0), Object(M_OBJECT, 230, 150, 1), Exit(260, 200)});
    EXPECT_EQ(state->GetObjectAtPos(155, 155), PM::NO_ENTITY) << "still covered";
    for (int i = 0; i < state->m_nbEntities; i++)
        E(i).m_revealed = true;
    EXPECT_EQ(state->GetObjectAtPos(155, 155), 1);
    // The key covers x and y 150 to 169, so 169 is still inside it.
    EXPECT_EQ(state->GetObjectAtPos(169, 169), 1) << "the last column and row count";
    EXPECT_EQ(state->GetObjectAtPos(205, 155), PM::NO_ENTITY) << "a fixed object";
    EXPECT_EQ(state->GetObjectAtPos(235, 155), 3);
    EXPECT_EQ(state->GetObjectAtPos(265, 205), PM::NO_ENTITY) << "the exit";
    EXPECT_EQ(state->GetObjectAtPos(110, 110), PM::NO_ENTITY) << "the bag";

    state->UpdateTouchDown(155, 158, 1);
    EXPECT_EQ(state->m_fingerAssignments[1], 1);
    EXPECT_EQ(E(1).m_state, PM::ENT_GRABBED);
    // The grip offset is measured from the key's centre (160, 160), giving -5 and -2.
    EXPECT_EQ(E(1).m_currentFingerOffsetX, 155 - 160);
    EXPECT_EQ(E(1).m_currentFingerOffsetY, 158 - 160);
    state->UpdateTouchDown(156, 156, 2);
    EXPECT_EQ(state->m_fingerAssignments[2], PM::NO_ENTITY) << "a second finger on the held key grabs nothing";
    state->UpdateTouchUp(1);
    EXPECT_EQ(E(1).m_state, PM::ENT_NORMAL);
    EXPECT_FALSE(E(1).m_dragged);
    EXPECT_EQ(state->m_fingerAssignments[1], PM::NO_ENTITY);
}

TEST_F(PickpocketField, TheBagBlocksWhatSticksOutOfItsInside)
{
    Build({Bag(), Key(150, 150)});
    const struct {
        int x, y, bits;
    } cases[] = {
        {150, 150, 0},
        {98, 150, PM::BLOCK_NX},                               // 2 px out on the left
        {95, 150, PM::BLOCK_NX | PM::BLOCK_NY | PM::BLOCK_PY}, // more than a sixth of each row out
        {282, 150, PM::BLOCK_PX},
        {285, 150, PM::BLOCK_PX | PM::BLOCK_NY | PM::BLOCK_PY},
        {150, 95, PM::BLOCK_NY},
        {150, 235, PM::BLOCK_PY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(state->GetCollisionWithBag(1, c.x, c.y), c.bits) << c.x << "," << c.y;
}

// The blocking bit names the direction the dragged key may no longer move: a key overlapping the
// object's left side is blocked towards +x.
TEST_F(PickpocketField, ObjectsBlockFromTheSideTheyAreTouched)
{
    Build({Bag(), Key(150, 150), Object(M_OBJECT, 145, 200, 1)});
    const struct {
        int x, y, bits;
    } cases[] = {
        {110, 200, 0},                                             // apart
        {130, 200, PM::BLOCK_PX},                                  // overlapping its left side
        {160, 200, PM::BLOCK_NX},                                  // overlapping its right side
        {145, 185, PM::BLOCK_NX | PM::BLOCK_PX | PM::BLOCK_PY},    // on top of it
        {145, 215, PM::BLOCK_NX | PM::BLOCK_PX | PM::BLOCK_NY},    // under it
    };
    for (const auto& c : cases)
        EXPECT_EQ(state->GetCollisionType(1, c.x, c.y, 2), c.bits) << c.x << "," << c.y;
}

TEST_F(PickpocketField, ADraggedKeyStopsAtTheBagAndEachBlockedStepCostsTime)
{
    Build({Bag(), Key(150, 150)});
    E(1).m_revealed = true;
    state->UpdateTouchDown(160, 160, 1);
    state->ClearAllCollisions();
    // Touching at the key's centre makes the grip offset 0, so the target position equals the
    // finger's position minus 10.
    state->UpdateTouchDrag(160, 160, 60, 160, 1); // 100 px to the left, out of the bag
    EXPECT_GE(E(1).m_currentX, 97) << "the key stops at the bag's side";
    EXPECT_LT(E(1).m_currentX, 101);
    EXPECT_EQ(E(1).m_currentY, 150) << "no vertical movement asked";
    EXPECT_TRUE(state->m_collisionWithBag);
    // Each step blocked by the bag takes time off the timer, so the timer ends below START_TIME.
    EXPECT_LT(state->m_nTimerValue, PM::START_TIME);
    EXPECT_EQ(E(1).m_currentFingerOffsetX, 0) << "blocked both ways, the drag ends with the grip unchanged";
}

TEST_F(PickpocketField, TheKeyOnTheExitWinsWithoutMovingThatFrame)
{
    Build({Bag(), Key(150, 150), Exit(180, 150)});
    E(1).m_revealed = true;
    state->UpdateTouchDown(160, 160, 0);
    // The drag would carry the key onto the exit at 180. The win is registered, but the key stays
    // at 150 for that frame.
    state->UpdateTouchDrag(160, 160, 200, 160, 0);
    EXPECT_TRUE(state->m_bVictory);
    EXPECT_EQ(E(1).m_currentX, 150);
}

TEST_F(PickpocketField, MovingObjectsTurnBackAtTheBagWithoutCost)
{
    // The object starts one pixel right of the bag's inner left side, so five steps to the left
    // are enough to reach it.
    Build({Bag(), Key(150, 200), Object(M_SMALL, 101, 120, 2, 1)});
    PICKPOCKENTITY& o = E(2);
    o.m_speedX = -1;
    for (int i = 0; i < 5; i++)
        state->UpdateMovingObjects();
    EXPECT_EQ(o.m_speedX, 1) << "turned back at the bag's left side";
    EXPECT_GE(o.m_currentX, 100);
    // A moving object bouncing off the bag costs no time and sets no collision flag, unlike a
    // dragged key.
    EXPECT_EQ(state->m_nTimerValue, PM::START_TIME);
    EXPECT_FALSE(state->m_hasAnyCollision);
}

TEST_F(PickpocketField, EveryKeyAndObjectRevealedIsTheTutorialsScrubbingGoal)
{
    // Only the key and the object count towards this goal; the bag and the exit are never revealed
    // and still do not block it.
    Build({Bag(), Key(150, 150), Object(M_OBJECT, 200, 150, 1), Exit(260, 200)});
    EXPECT_FALSE(state->CheckIfAllObjectsAreRevealed());
    E(1).m_revealed = true;
    EXPECT_FALSE(state->CheckIfAllObjectsAreRevealed());
    E(2).m_revealed = true;
    EXPECT_TRUE(state->CheckIfAllObjectsAreRevealed());
}

} // namespace
