// The combat-tutorial viewer on a game object: menu art whose arrows, exit
// buttons and page numbers have sizes of their own, the campaign progress that
// unlocks a number of movies, and a clip file for every movie.
#pragma once
#include "MenuTestSupport.h"

#include "CPlayerProfile.h"
#include "MvClipWriter.h"
#include "Video/VideoClip.h"
#include "menu/CombatTutorial.h"

namespace tutorialtest {

using namespace menutest;

// Frame sizes of the menu sheet that tell the viewer's pieces apart.
enum {
    LEFT_ARROW_W = 50,
    RIGHT_ARROW_W = 52,
    ARROW_H = 66,
    BACK_W = 68,
    BACK_H = 25,
    CONTINUE_W = 70,
    CONTINUE_H = 27,
    PAGE_W = 11,
    PAGE_H = 13,
};

class TutorialProbe : public Probe<CombatTutorial> {
public:
    using Probe<CombatTutorial>::Probe;
    using CombatTutorial::m_pClip;
    using CombatTutorial::m_availableMovies;
    using CombatTutorial::m_hardcodedShown;
};

class TutorialTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        std::vector<std::pair<int, int>> sizes(MENU_FRAMES, {10, 10});
        sizes[19] = {LEFT_ARROW_W, ARROW_H};
        sizes[21] = {RIGHT_ARROW_W, ARROW_H};
        sizes[39] = sizes[40] = {BACK_W, BACK_H};
        sizes[43] = sizes[44] = {CONTINUE_W, CONTINUE_H};
        datakit::SpriteSheet sheet = spritetest::GeometrySheet(sizes);
        sheet.image.width = 4096;
        std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
        streams[18] = datakit::BuildSpriteStream(sheet);
        streams[16] = datakit::BuildSpriteStream(ScreenSheet(1));
        streams[76] = datakit::BuildSpriteStream(ScreenSheet(11));
        streams[23] = datakit::BuildSpriteStream(ScreenSheet(13, PAGE_W, PAGE_W, PAGE_H));
        for (int font : {6, 7})
            streams[font] = datakit::BuildSpriteStream(texttest::CountingFont(160));
        game->FreeSprites();
        dirs.Put("/Res/sprites.bar", datakit::BuildSpritesBar(streams));
        for (int slot = 0; slot < NUM_SPRITE_SLOTS; ++slot)
            game->nSpriteNeeded[slot] = !streams[slot].empty();
        ASSERT_EQ(game->refreshSprites(), 0);
        game->ApplyCharMapsAndParams();
    }

    // The campaign progress that unlocks this many movies (1..12).
    void Unlock(int movies)
    {
        CPlayerProfile* profile = game->m_pPlayerProfile;
        profile->m_nUnlockedSkills &= ~HARD_MODE_UNLOCKED;
        if (movies >= COMBAT_MOVIE_COUNT) {
            profile->UnlockHardMode();
            return;
        }
        // Unlock point k (0-based) is reached at level L with mission M - 1 of the table.
        static const int points[][2] = {{1, 2}, {1, 4}, {2, 3}, {3, 3}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 1}};
        if (movies <= 1) {
            profile->m_LastUnlockedLevel = 0;
            profile->m_LastUnlockedMission = 0;
        } else {
            profile->m_LastUnlockedLevel = points[movies - 2][0];
            profile->m_LastUnlockedMission = points[movies - 2][1] - 1;
        }
    }

    TutorialProbe* Open(int movies, unsigned char betweenMissions = 0)
    {
        Unlock(movies);
        TutorialProbe* viewer = new TutorialProbe(betweenMissions, 0);
        game->PushState(viewer);
        EXPECT_EQ(game->CurrentState(), viewer);
        EXPECT_EQ(viewer->m_availableMovies, movies);
        return viewer;
    }

    // A two-frame clip for each movie number; the first frame red over green.
    void PutMovies()
    {
        // Clips decode through the game's scratch zone.
        ASSERT_TRUE(game->AllocBuffers());
        std::vector<std::vector<uint8_t>> frames = {datakit::BuildMvFrameTwoColours(0xFF0000FF, 0xFF00FF00, 100),
                                                    datakit::BuildMvFrameTwoColours(0xFFFF0000, 0xFF00FF00, 50)};
        std::vector<uint8_t> clip = datakit::BuildMvClip(frames);
        for (int n = 0; n < COMBAT_MOVIE_COUNT; ++n) {
            char path[32];
            CombatTutorial::MoviePath(n, path, sizeof(path));
            dirs.Put(path, clip);
        }
    }

    void RenderFresh(gxGameState* s)
    {
        g_lib3DGL->ClearQuads();
        s->Render();
    }
};

} // namespace tutorialtest
