// The map screens' map of each sample mission, loaded by the mission's own load
// steps, drawn on the headless surface and read back: the map band shows the
// course in its own colours, never a plain white block, and the icons of the
// NPCs near the hero stand where the map places them.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "Lib3DGL/Lib3DGL.h"
#include "SampleLevel.h"
#include "SampleWorld.h"
#include "Sprite.h"

using qvtest::Rgba;
using qvtest::SampleWorld;

namespace sample_map_gl_test {

namespace {

enum {
    MAP_TOP = 144,       // the map band's top on the 480x320 screen
    ICON_TOP = 150,      // where the icons are held within it
    ICON_BOTTOM_MARGIN = 138,
    FIRST_MAP_STEP = 11, // the load steps that choose, load and measure the map
    WHITE = 235,         // a channel this bright or more is white
    BLOCK_PX = 12,       // a square of display pixels this wide all white is a plain block
};

class SampleMap : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        world = new SampleWorld(true);
        ASSERT_TRUE(world->ok());
        game = world->game;
        ASSERT_EQ(game->loadSprites(), 0);
        hero = world->StartMission(GetParam());
        ASSERT_NE(hero, nullptr);
        // The rest of the mission's load, as the loading screen runs it.
        game->m_nLevelLoadStep = FIRST_MAP_STEP;
        int rc = 1;
        for (int step = 0; step < 4 && rc > 0; ++step)
            rc = game->doLoadLevel(true, false);
        ASSERT_EQ(rc, 0);
        ASSERT_GT(game->m_minimapWidth, 0);
        Clear();
    }
    void TearDown() override { delete world; }

    static void Clear()
    {
        g_lib3DGL->ClearQuads();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The map band drawn and read back, in display pixels, rows top first.
    std::vector<Rgba> DrawMap(int& top, int& rows)
    {
        Clear();
        game->Minimap_PaintReal();
        g_lib3DGL->Flush2D();
        top = qvtest::DisplayY(MAP_TOP);
        rows = qvtest::DisplayY(MAP_TOP + game->m_minimapHeight) - top - 1;
        return qvtest::ReadRegion(0, top, 800, rows);
    }

    SampleWorld* world = nullptr;
    cGame* game = nullptr;
    CActorHero* hero = nullptr;
};

bool White(const Rgba& p)
{
    return p.r >= WHITE && p.g >= WHITE && p.b >= WHITE;
}

// The hero at each end of the course and in its middle: the map scrolls under
// him, and no stretch of it is a plain white block.
TEST_P(SampleMap, TheMapShowsNoPlainWhiteBlock)
{
    const int length = game->m_minimapAreaW;
    for (int x : {0, length / 2, length}) {
        SCOPED_TRACE(x);
        hero->m_vPos.x = qvtest::ToFixed(x);
        int top = 0, rows = 0;
        const std::vector<Rgba> band = DrawMap(top, rows);
        ASSERT_GT(rows, BLOCK_PX);
        // Columns of white run down from each row: a square all white is a block.
        std::vector<int> whiteRun(800, 0);
        for (int y = 0; y < rows; ++y) {
            int across = 0;
            for (int px = 0; px < 800; ++px) {
                whiteRun[px] = White(band[(size_t)y * 800 + px]) ? whiteRun[px] + 1 : 0;
                across = whiteRun[px] >= BLOCK_PX ? across + 1 : 0;
                ASSERT_LT(across, BLOCK_PX) << "a plain white block ends at display x " << px << " y " << top + y;
            }
        }
    }
}

// The map's icons, by frame: the NPCs' five kinds and the marker drawn over each.
enum { ICON_SLOT = 77, FIRST_NPC_ICON = 1, LAST_NPC_ICON = 5, MARKER = 45, ICON_MATCH = 40, EDGE = 8 };

int Distance(const Rgba& a, const Rgba& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Every NPC near the hero at the start has his icon where the map places him:
// its middle shows one of the NPC icons' colours, not the marker over it nor
// the map under it.
TEST_P(SampleMap, EachNearNpcsIconStandsWhereTheMapPlacesHim)
{
    Sprite* icons = game->pSprites[ICON_SLOT];
    ASSERT_NE(icons, nullptr);
    // Each icon's middle, drawn alone.
    const int at = 100;
    auto middle = [&](int frame) {
        Clear();
        icons->PaintFrame(frame, at, at, 0);
        g_lib3DGL->Flush2D();
        return qvtest::ReadPixel(qvtest::DisplayX(at), qvtest::DisplayY(at));
    };
    std::vector<Rgba> npcColours;
    for (int f = FIRST_NPC_ICON; f <= LAST_NPC_ICON; ++f)
        npcColours.push_back(middle(f));
    const Rgba marker = middle(MARKER);

    int top = 0, rows = 0;
    const std::vector<Rgba> band = DrawMap(top, rows);
    const int heroX = game->Minimap_GetObjectX(qvtest::ToCm(hero->m_vPos.x));
    const int mapDrawX = std::max(0, std::min(heroX - 240, game->m_minimapWidth - 480));
    int seen = 0;
    for (int i = 0; i < world->level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(world->level->actors[ACTOR_TYPE_HUMAN][i]);
        if (!npc || !npc->IsActive() || npc->IsDying())
            continue;
        // Icons pushed in from the screen's edges are left out.
        const int x = game->Minimap_GetObjectX(npc->position.x) - mapDrawX;
        if (x < EDGE || x > 480 - EDGE)
            continue;
        // The map's y grows upward; the icons keep inside the band.
        const int y = std::max((int)ICON_TOP, std::min(game->m_minimapHeight - game->Minimap_GetObjectY(npc->position.y) +
                                                           MAP_TOP, game->m_minimapHeight + ICON_BOTTOM_MARGIN));
        SCOPED_TRACE(::testing::Message() << "NPC " << i << " at map x " << x << " y " << y);
        // The display pixels round the icon's middle: the closest to an icon's colour.
        int nearest = 1000;
        Rgba p{};
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgba q = band[(size_t)(qvtest::DisplayY(y) - top + dy) * 800 + qvtest::DisplayX(x) + dx];
                for (const Rgba& c : npcColours)
                    if (Distance(q, c) < nearest) {
                        nearest = Distance(q, c);
                        p = q;
                    }
            }
        EXPECT_LT(nearest, ICON_MATCH) << "the icon's middle is " << (int)p.r << "," << (int)p.g << "," << (int)p.b;
        EXPECT_GE(Distance(p, marker), ICON_MATCH) << "the marker hides the icon";
        ++seen;
    }
    // The guards' yard has its first guard, the companion and the townswoman
    // on the map's first screen.
    if (GetParam() == mkdata::SampleMissionTitled("The guards' yard")) {
        EXPECT_GE(seen, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMission, SampleMap, ::testing::Range(0, (int)mkdata::SAMPLE_MISSIONS));

} // namespace

} // namespace sample_map_gl_test
