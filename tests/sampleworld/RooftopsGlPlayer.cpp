/*
 * Gets the GL surface and batcher ready before the mission starts, then loads the start-up's
 * sprites and the named slots' sheets; tear-down lifts the fingers and empties the stack.
 */
#include "RooftopsGlPlayer.h"

#include "Game.h"
#include "GameGlFixture.h"
#include "TouchInput.h"

namespace qvtest {

void RooftopsGlPlayer::SetUpWithSprites(std::initializer_list<int> slots)
{
    ASSERT_NO_FATAL_FAILURE(PrepareGl());
    ASSERT_NO_FATAL_FAILURE(PrepareBatcher());
    ASSERT_NO_FATAL_FAILURE(RooftopsPlayer::SetUp());
    game->ClearStateStack();
    ASSERT_EQ(game->loadSprites(), 0);
    // The refresh below loads the sheets of the slots marked here.
    for (int slot : slots)
        game->nSpriteNeeded[slot] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    NoTouch();
}

void RooftopsGlPlayer::TearDown()
{
    NoTouch();
    if (game)
        game->ClearStateStack();
}

} // namespace qvtest
