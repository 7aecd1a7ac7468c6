// The message box as it is queued for drawing (the 2D batch, no GL context): the
// box, the speaker's face sliding in from its side, the skip arrow once the
// message can be skipped, and the box at the bottom for a video cutscene.
#include <gtest/gtest.h>

#include "FakeLevelHero.h"
#include "Game.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "QueuedQuads.h"

using leveltest::FakeLevelHero;
using leveltest::QueuedQuads;
using leveltest::Quad;
using leveltest::SizedSprite;
using qvtest::LevelWorld;

namespace {

class MessagePaint : public ::testing::Test {
protected:
    enum { BOX_H = 60, FACE_W = 40, FACE_H = 55, ARROW_W = 20, ARROW_H = 10 };
    void SetUp() override
    {
        world = new LevelWorld();
        ASSERT_TRUE(world->ok());
        level = world->level;
        game = world->game;
        level->SetHero(&hero);
        leveltest::PrepareQuadBatch();
        if (!game->pSprites)
            game->pSprites = new Sprite*[NUM_SPRITE_SLOTS]();
        // The box (frame 0), the arrow (1) and the pressed arrow (3); face 3.
        game->pSprites[75] = SizedSprite(*world, {{480, BOX_H}, {ARROW_W, ARROW_H}, {1, 1}, {ARROW_W + 1, ARROW_H}});
        game->pSprites[47] = SizedSprite(*world, {{FACE_W, FACE_H}});
        text[0] = 'H';
    }
    void TearDown() override
    {
        level->SetHero(nullptr);
        delete world;
    }
    std::vector<Quad> Paint(bool video = false)
    {
        g_lib3DGL->ClearQuads();
        level->Message_Paint(video);
        return QueuedQuads();
    }

    LevelWorld* world = nullptr;
    Level* level = nullptr;
    cGame* game = nullptr;
    FakeLevelHero hero;
    unsigned short text[4] = {};
};

TEST_F(MessagePaint, BoxFaceAndSkipArrow)
{
    level->Message_Set(text, true, 3, false);
    std::vector<Quad> q = Paint();
    ASSERT_EQ(q.size(), 2u);
    // The box at the top, see-through.
    EXPECT_EQ(q[0].x, 0);
    EXPECT_EQ(q[0].y, 0);
    EXPECT_EQ(q[0].width, 480);
    EXPECT_EQ(q[0].alpha, 144u);
    // The face slides in from the left by 13 a frame, standing on the box's foot.
    EXPECT_EQ(q[1].x, -FACE_W + 13);
    EXPECT_EQ(q[1].y, BOX_H - FACE_H - 1);
    EXPECT_EQ(q[1].width, FACE_W);
    for (int frame = 2; frame <= 25; ++frame)
        q = Paint();
    EXPECT_EQ(q[1].x, 0); // stopped at the edge
    EXPECT_EQ(q.size(), 2u);
    // From frame 26 the skip arrow shows beside the text.
    q = Paint();
    ASSERT_EQ(q.size(), 3u);
    const int textX = (FACE_W + 480) / 2 - ARROW_W / 2, wrap = 468 - FACE_W - ARROW_W;
    EXPECT_EQ(q[2].x, textX + wrap / 2);
    EXPECT_EQ(q[2].y, BOX_H - ARROW_H - 4);
    EXPECT_EQ(q[2].width, ARROW_W);
}

TEST_F(MessagePaint, FaceOnTheRightSlidesToTheRightEdge)
{
    level->Message_Set(text, false, 3, false);
    std::vector<Quad> q = Paint();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].x, 480 - 13);
    for (int frame = 0; frame < 10; ++frame)
        q = Paint();
    EXPECT_EQ(q[1].x, 480 - FACE_W);
}

TEST_F(MessagePaint, VideoCutsceneBoxAtTheBottomWithoutArrow)
{
    level->Message_Set(text, true, 3, false);
    std::vector<Quad> q;
    for (int frame = 0; frame < 30; ++frame)
        q = Paint(true);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].y, 320 - BOX_H);
    EXPECT_EQ(q[0].alpha, 255u);
}

TEST_F(MessagePaint, NoFaceNoDrawing)
{
    level->Message_Set(text, true, -1, false);
    EXPECT_TRUE(Paint().empty());
    // A face whose sprite is not among the message faces: box and text only.
    level->Message_Set(text, true, 3, false);
    game->m_MsgFaceSpriteID[0] = -1;
    EXPECT_EQ(Paint().size(), 1u);
}

} // namespace
