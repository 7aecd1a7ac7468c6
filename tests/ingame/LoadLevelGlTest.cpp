// The mission load as the player sees it: the loading state on the game's stack,
// frame by frame, until the running game replaces it; a level file or objects
// library that cannot be read ends on the error screen that names it and the
// step, in the player's language, and a tap there leaves the mission for the
// main menu with its sprites, stick and buttons freed; the report is drawn
// centred, within its width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Actors/Animation/AniObjSmp.h"
#include "CPlayerProfile.h"
#include "CarriedObject.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GameSprites.h"
#include "GlTestContext.h"
#include "GameStates/GS_LoadLevel.h"
#include "Game_Mem.h"
#include "Lib3D/GX_Math.h"
#include "GameStates/GS_Run.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "HeroModelWriter.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "MissionScriptBuilder.h"
#include "ObjectWriter.h"
#include "RigidWorld/RigidWorld.h"
#include "Storage/StorageMgr.h"
#include "StringPackWriter.h"
#include "TexturesLibrary.h"
#include "common/FileNames.h"
#include "common/StringManager.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_VideoCutscene.h"
#include "tests/text/TextTestSupport.h"

#include <GLES/gl.h>

using namespace qvtest;

namespace {

LevelWorldData HeroLevel()
{
    LevelWorldData data;
    data.textures = true;
    datakit::ResWaypoint start;
    start.id = 0;
    start.type = datakit::WPT_HERO_START;
    start.x = 300;
    start.y = 400;
    datakit::ResWaypoint other = start;
    other.id = 1;
    other.type = 1;
    data.missions[0].resource.waypoints = {start, other};
    AddHeroAndWhatHeCarries(data.extraObjects);
    return data;
}

// Runs the top state's update once, as the frame does; the state the frame ran.
gxGameState* Frame(cGame* game)
{
    gxGameState* top = game->CurrentState();
    if (top)
        top->Update();
    return top;
}

// Runs the loading state frame by frame until another state replaces it; that state.
gxGameState* LoadUntilReplaced(cGame* game)
{
    gxGameState* load = game->CurrentState();
    for (int i = 0; i < 500 && game->CurrentState() == load; ++i)
        Frame(game);
    return game->CurrentState();
}

} // namespace

class LoadLevelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PrepareGl()); }
    // The first mission of level 1 restarted: its loading screen on the stack.
    static void StartLoad(cGame* game, GS_LoadLevel*& load)
    {
        game->nCurrentLevel = 1;
        game->nCurrentMission = 0;
        ASSERT_TRUE(game->StartLevelLoad_RestartCurrent());
        load = new GS_LoadLevel(true, 0, false, true);
        game->PushState(load);
    }
};

TEST_F(LoadLevelTest, FadesWaitsForSilenceRunsEveryStepThenSwitchesToTheRunningGame)
{
    LevelWorld w(HeroLevel());
    ASSERT_TRUE(w.ok());
    cGame* game = w.game;
    GS_LoadLevel* load = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartLoad(game, load));
    EXPECT_EQ(load->m_nMissionString, 1101);

    int frames[4] = {0, 0, 0, 0};
    int total = 0;
    while (game->CurrentState() == load && total < 500) {
        ++frames[load->m_nState];
        ++total;
        Frame(game);
        // Each step ran within the frame: the loader is never caught half-way.
        EXPECT_EQ(GS_LoadLevel::LOADER_THREAD_FINISHED(), 1);
    }
    ASSERT_LT(total, 500);
    gxGameState* top = game->CurrentState();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isKindOf(STATE_KIND_RUN));
    EXPECT_EQ(frames[GS_LoadLevel::STATE_FADE_OUT], 9);
    EXPECT_EQ(frames[GS_LoadLevel::STATE_FADE_IN], 9);
    EXPECT_GE(frames[GS_LoadLevel::STATE_SILENCE], 1);
    // Fourteen steps at least (the textures step repeats per slice); the last step
    // completes the load in the frame that switches.
    EXPECT_GE(frames[GS_LoadLevel::STATE_LOADING], 14);
    EXPECT_TRUE(game->isLevelLoadDone);
    EXPECT_NE(game->m_pInputJoystick, nullptr);
    EXPECT_NE(game->m_renderToTex, nullptr);
    EXPECT_EQ(game->m_nLevelLoadStep, 13);

    // Leaving the mission frees what the load made for it.
    game->quitGameToMenu();
    EXPECT_EQ(game->m_pInputJoystick, nullptr);
    EXPECT_EQ(game->m_renderToTex, nullptr);
    for (int slot : {24, 25, 26, 30, 77, 80, 121})
        EXPECT_EQ(game->nSpriteNeeded[slot], 0) << slot;
    for (int slot : {15, 16, 19, 20, 22, 23})
        EXPECT_EQ(game->nSpriteNeeded[slot], 1) << slot;
    game->ClearStateStack();
}

// Every running frame restarts the collision world's query counts before the
// mission update, which then counts the hero's ground rays afresh.
TEST_F(LoadLevelTest, EachRunningFrameCountsTheCollisionQueriesAfresh)
{
    LevelWorld w(HeroLevel());
    ASSERT_TRUE(w.ok());
    cGame* game = w.game;
    game->nCurrentLevel = 1;
    game->nCurrentMission = 0;
    ASSERT_TRUE(game->StartLevelLoad_RestartCurrent());
    game->PushState(new GS_LoadLevel(true, 0, false, true));
    for (int i = 0; i < 500 && !(game->CurrentState() && game->CurrentState()->isKindOf(STATE_KIND_RUN)); ++i)
        Frame(game);
    gxGameState* run = game->CurrentState();
    ASSERT_TRUE(run && run->isKindOf(STATE_KIND_RUN));
    RigidWorld* world = game->pLevel->GetRigidWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->m_bGatherChecksActive, 0) << "nothing counts before the first running frame";

    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        world->m_nRayXNegChecks = world->m_nAABoxChecks = 100000; // left over from a frame before
        run->Update();
        run->Render();
        EXPECT_EQ(world->m_bGatherChecksActive, 1);
        EXPECT_EQ(world->m_nRayXNegChecks, 0);
        EXPECT_LT(world->m_nAABoxChecks, 100000);
        if (frame > 0) { // the first frame starts the fade-in and the hero stands still
            EXPECT_GT(world->m_nRayZNegChecks, 0) << "the hero's ground ray of this frame";
        }
    }
    game->ClearStateStack();
}

// Each load step reports the free memory, the loaders' loops (placed instances,
// objects, textures, the animations' meshes) pass the yield point, and each
// running frame of the mission asks whether a reset is wanted.
TEST_F(LoadLevelTest, TheLoadReportsEachStepYieldsInItsLoopsAndTheMissionAsksForAReset)
{
    LevelWorld w(HeroLevel());
    ASSERT_TRUE(w.ok());
    cGame* game = w.game;
    GS_LoadLevel* load = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartLoad(game, load));
    const int reports = g_nDbgFreeMemCalls, queries = g_nFreeMemQueries, yields = g_nYieldCalls;
    int steps = 0;
    for (int i = 0; i < 500 && game->CurrentState() == load; ++i) {
        const int before = g_nDbgFreeMemCalls;
        const bool loading = load->m_nState == GS_LoadLevel::STATE_LOADING;
        Frame(game);
        if (loading) {
            ++steps;
            EXPECT_GE(g_nDbgFreeMemCalls - before, 1) << "step " << steps;
        }
    }
    gxGameState* run = game->CurrentState();
    ASSERT_TRUE(run && run->isKindOf(STATE_KIND_RUN));
    EXPECT_GE(steps, 14);
    EXPECT_GE(g_nDbgFreeMemCalls - reports, steps);
    // One query per step, two more per object read from the library.
    EXPECT_GE(g_nFreeMemQueries - queries, steps + 2);
    EXPECT_GT(g_nYieldCalls - yields, 0);

    const int checks = game->m_nSoftResetChecks;
    const int updates = game->pLevel->m_nLevelFrameCnt;
    for (int frame = 0; frame < 3; ++frame) {
        run->Update();
        run->Render();
    }
    EXPECT_GT(game->pLevel->m_nLevelFrameCnt - updates, 0);
    EXPECT_EQ(game->m_nSoftResetChecks - checks, game->pLevel->m_nLevelFrameCnt - updates) << "once per mission update";
    game->ClearStateStack();
}

TEST_F(LoadLevelTest, AStepThatKeepsFailingEndsOnTheErrorScreenNamingItsFileAndStepInThePlayersLanguage)
{
    // The player plays in German: the report takes its words from the German pack.
    const std::map<int, std::string> german = {
        {2036, "Die Mission kann nicht geladen werden"}, {2037, "Datei:"}, {2038, "Zum Hauptmenu tippen"},
        {2039, "Schritt Tabelle"}, {2040, "Schritt Welt"}, {2041, "Schritt Objekte"},
        {2042, "Schritt Start"}, {2043, "Schritt Texturen"}, {2044, "Schritt Tasten"}};
    struct Case {
        const char* what;
        bool objectsDamaged; // else the level file disappears
    } cases[] = {{"the level file removed", false}, {"the objects library damaged", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorld w(HeroLevel());
        ASSERT_TRUE(w.ok());
        cGame* game = w.game;
        std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
        packs[1].resize(1024);
        for (const auto& [id, text] : german)
            packs[1][id & 1023] = text;
        w.Put(g_languageFiles[1], datakit::BuildLanguageFile(packs));
        game->m_pStringManager->SetLanguage(1);
        game->m_pStringManager->UsePack(1);
        ASSERT_EQ(game->m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
        game->nCurrentLevel = 1;
        game->nCurrentMission = 0;
        game->StartLevelLoad_RestartCurrent();
        const std::string levelFile = game->GetLevelFileName();
        std::string failing = levelFile;
        if (c.objectsDamaged) {
            // The library's table stays; the objects behind it are zeros.
            std::vector<uint8_t> library = LevelWorld::ObjectsLibraryFile(HeroLevel().extraObjects);
            std::fill(library.begin() + (long)library.size() / 4, library.end(), 0);
            w.Put("/Res/objectslib.bar", library);
            failing = "/Res/objectslib.bar";
        } else {
            // The level file disappears before the load reads its descriptor.
            ASSERT_EQ(std::remove(w.Host(levelFile).c_str()), 0);
        }
        GS_LoadLevel* load = new GS_LoadLevel(false, 0, false, true);
        game->PushState(load);
        int frames = 0;
        while (game->CurrentState() == load && frames < 200) {
            ++frames;
            Frame(game);
        }
        if (!c.objectsDamaged) {
            // One frame for the silence, then the first step fails MAX_STEP_FAILURES times.
            EXPECT_EQ(frames, 1 + GS_LoadLevel::MAX_STEP_FAILURES);
        }
        GS_LoadLevelError* error = dynamic_cast<GS_LoadLevelError*>(game->CurrentState());
        ASSERT_NE(error, nullptr);
        error->Update();
        EXPECT_EQ(game->CurrentState(), error) << "it waits for the tap";
        std::u16string text;
        for (const u16* ch = error->GetText(); *ch; ++ch)
            text += (char16_t)*ch;
        auto holds = [&text](const std::string& s) { return text.find(std::u16string(s.begin(), s.end())) != std::u16string::npos; };
        EXPECT_TRUE(holds(failing));
        if (c.objectsDamaged) {
            EXPECT_FALSE(holds(levelFile)) << "the level file is not the one that failed";
        }
        EXPECT_TRUE(holds(german.at(2036))) << "the report is in German";
        EXPECT_TRUE(holds(german.at(2037)));
        EXPECT_TRUE(holds(german.at(2038))) << "the way back";
        int steps = 0;
        for (int id = 2039; id <= 2044; ++id)
            steps += holds(german.at(id)) ? 1 : 0;
        EXPECT_EQ(steps, 1) << "the step that failed";
        if (!c.objectsDamaged) {
            EXPECT_TRUE(holds("Schritt Tabelle")) << "the level's table is read first";
        }

        // Drawn in a white font as face 3: the five lines (one of them empty)
        // centred at (240, 160) and kept within 440 pixels.
        {
            ASSERT_NO_FATAL_FAILURE(PrepareBatcher());
            Sprite font;
            w.Put("/Res/white_font.bin", datakit::BuildSpriteStream(texttest::WhiteCountingFont(160)));
            LZMAFile* f = LZMAFile::Open("/Res/white_font.bin", 0, 0, false);
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(font.loadSprite(f, 0, 0, 0), 0);
            LZMAFile::Close(f);
            font.useCharMap(0, _map_char, EU_CHARMAP_ITEMS);
            font.SetDefaultModuleSpacing(0);
            // The level's world has no sprite file: the font is the only one.
            Sprite* slots[NUM_SPRITE_SLOTS] = {};
            slots[3] = &font;
            Sprite** kept = game->pSprites;
            game->pSprites = slots;
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            g_lib3DGL->ClearQuads();
            error->Render();
            g_lib3DGL->Flush2D();
            game->pSprites = kept;
            const qvtest::WhiteArea white = qvtest::FindWhite();
            ASSERT_FALSE(white.none);
            const int lineHeight = texttest::GLYPH_H + font.GetLineSpacing();
            EXPECT_NEAR(white.bottom - white.top + 1, 5 * lineHeight - font.GetLineSpacing(), 1);
            EXPECT_NEAR(white.CentreY(), 160, 1);
            EXPECT_NEAR(white.CentreX(), 240, 3);
            EXPECT_LE(white.right - white.left + 1, 440);
        }

        error->OnMouseAction(RECT_ID_BACK);
        gxGameState* menu = game->CurrentState();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isKindOf(STATE_KIND_MAIN_MENU)) << typeid(*menu).name();
        EXPECT_EQ(game->m_pInputJoystick, nullptr);
        game->ClearStateStack();
    }
}

// A checkpoint save before the load that fails ("/Home/data.sav" is a folder)
// shows the save-failure screen over the loader, which waits under it; tapped
// away, the load goes on to the running game.
TEST_F(LoadLevelTest, AFailedSaveBeforeTheLoadIsToldAndTheLoadGoesOnOnceTappedAway)
{
    LevelWorld w(HeroLevel());
    ASSERT_TRUE(w.ok());
    cGame* game = w.game;
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    packs[0].resize(78);
    packs[0][77] = "The game could not be saved.";
    w.Put(g_languageFiles[0], datakit::BuildLanguageFile(packs));
    game->m_pStringManager->SetLanguage(0);
    game->m_pStringManager->UsePack(0);
    ASSERT_EQ(game->m_pStringManager->RefreshPacks(StringManager::REFRESH_RELOAD), 0);
    game->pStoreManager = new StorageMgr(); // the game frees it
    ASSERT_EQ(game->pStoreManager->Init(), 0);
    std::filesystem::create_directories(w.Host(KFile_Save));
    game->m_pPlayerProfile->m_NeedsCardSave = true;
    game->nCurrentLevel = 1;
    game->nCurrentMission = 0;
    ASSERT_TRUE(game->StartLevelLoad_RestartCurrent());
    GS_LoadLevel* load = new GS_LoadLevel(false, 0, false, true);
    game->PushState(load);
    for (int i = 0; i < 10 && game->CurrentState() == load; ++i)
        Frame(game);
    auto* failure = dynamic_cast<GS_BackupMemoryError*>(game->CurrentState());
    ASSERT_NE(failure, nullptr);
    ASSERT_NE(failure->m_szText, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(failure->m_szText)), u"The game could not be saved.");
    for (int i = 0; i < 5; ++i)
        Frame(game);
    EXPECT_EQ(game->CurrentState(), failure) << "it stays until tapped";
    EXPECT_EQ(load->m_nState, (int)GS_LoadLevel::STATE_LOADING);
    EXPECT_FALSE(game->isLevelLoadDone) << "the load waits under it";

    failure->OnMouseAction(RECT_ID_BACK);
    ASSERT_EQ(game->CurrentState(), load);
    for (int i = 0; i < 500 && game->CurrentState() == load; ++i)
        Frame(game);
    gxGameState* top = game->CurrentState();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isKindOf(STATE_KIND_RUN));
    EXPECT_TRUE(game->isLevelLoadDone);
    game->ClearStateStack();
}

// The mission's exclusion lists, as its level's descriptor gives them, reach the
// load: the texture the mission leaves out is not read, the shared character
// model drops the faces of the excluded look's material (with the vertices only
// they use) and the sub-mesh figure of the excluded character.
TEST_F(LoadLevelTest, TheMissionsExclusionListsLeaveOutItsTextureLookAndFigure)
{
    // Texture 80: the dust of level 1's missions, which the mission's start asks for.
    enum { TEXTURE = 80, LOOK = 9, FIGURE = 1 }; // the figure of sub-meshes 16 to 30
    struct Case {
        const char* what;
        bool excluded;
    } cases[] = {{"nothing excluded", false}, {"texture, look and figure excluded", true}};
    int keptFaces = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorldData data = HeroLevel();
        data.extraObjects[0].entry = datakit::WriteCharacterModel();
        data.textureIds = {22, TEXTURE};
        if (c.excluded)
            data.missions[0].exclusions = {{}, {TEXTURE}, {LOOK}, {FIGURE}};
        LevelWorld w(data);
        ASSERT_TRUE(w.ok());
        cGame* game = w.game;
        GS_LoadLevel* load = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartLoad(game, load));
        gxGameState* top = LoadUntilReplaced(game);
        ASSERT_TRUE(top && top->isKindOf(STATE_KIND_RUN));

        TexturesLibrary& textures = game->pLevel->m_texturesLibrary;
        const int tex = textures.GetTexIdx(TEXTURE);
        ASSERT_GE(tex, 0);
        EXPECT_EQ(textures.IsLoaded(tex), !c.excluded);

        ObjectsLibrary& objects = game->pLevel->m_objectsLibrary;
        const int index = objects.GetObjIndex(datakit::HERO_OBJECT_ID);
        ASSERT_GE(index, 0);
        auto* model = dynamic_cast<CAniObjSmp*>(objects.m_objAni[index]);
        ASSERT_NE(model, nullptr);
        ASSERT_NE(model->GetCMS(), nullptr);
        EXPECT_GT(model->GetCMS()->nVerts[1], 0) << "the hero's own material stays";
        EXPECT_EQ(model->GetCMS()->nVerts[LOOK] == 0, c.excluded);
        for (int mesh : {1, 15, 31, datakit::CHARACTER_MESH_COUNT - 1})
            EXPECT_TRUE(model->IsMeshLoaded(mesh)) << mesh;
        for (int mesh = 16; mesh <= 30; ++mesh)
            EXPECT_EQ(model->IsMeshLoaded(mesh), !c.excluded) << mesh;
        const int faces = model->pAniSmp->pMeshes[0]->nf;
        if (!c.excluded)
            keptFaces = faces;
        else
            EXPECT_LT(faces, keptFaces) << "the look's faces are gone from the body";
        game->ClearStateStack();
    }
}

// The stick made by the load's last step snaps to eight directions when the
// player's joystick option asks for it, and follows the finger otherwise.
TEST_F(LoadLevelTest, TheLoadsStickSnapsAsTheJoystickOptionSays)
{
    enum { CX = 70, CY = 235 };
    struct Case {
        u8 option;
        int angle; // about 300 units pulled
    } cases[] = {{0, -1}, {1, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.option);
        LevelWorld w(HeroLevel());
        ASSERT_TRUE(w.ok());
        cGame* game = w.game;
        game->m_joyBehaviour = c.option; // the options menu's joystick entry
        GS_LoadLevel* load = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartLoad(game, load));
        gxGameState* top = LoadUntilReplaced(game);
        ASSERT_TRUE(top && top->isKindOf(STATE_KIND_RUN));
        CInputJoystick* stick = game->m_pInputJoystick;
        ASSERT_NE(stick, nullptr);
        ASSERT_TRUE(stick->handleJoystickInput(game, CX, CY, TOUCH_EVENT_DOWN, 0));
        stick->handleJoystickInput(game, CX + 44, CY + 90, TOUCH_EVENT_MOVE, 0);
        if (c.angle < 0) {
            EXPECT_NEAR(stick->GetCrtAngle(), 300, 20);
        } else {
            EXPECT_EQ(stick->GetCrtAngle(), c.angle);
        }
        game->ClearStateStack();
    }
}

// A mission whose script ends it through a movie: the running game's own frames
// reach the level's switch, which clears the mission and replaces the running
// game by the movie named by the script's string (in the mission's string pack),
// with the script's intro and loop music.
TEST_F(LoadLevelTest, AMissionEndedThroughAMovieOpensTheMovieItsStringNames)
{
    const int pack = 3 + cGame::GetMissionStringPackIndex(1, 0);
    const int16_t nameId = (int16_t)((pack << 10) + 5);
    LevelWorldData data = HeroLevel();
    datakit::MissionResource& res = data.missions[0].resource;
    res.waypoints.push_back(datakit::TriggerWaypoint(300, 400, 0, datakit::AREA_CIRCLE, 100, 0,
                                                     datakit::TRIG_HERO_IN, 0));
    res.waypoints.back().id = (int16_t)(res.waypoints.size() - 1);
    datakit::ResScript script = datakit::MissionScript().EndMissionMovie(nameId, 47, 1, 1, 45).Build();
    script.id = 0;
    res.scripts = {script};
    LevelWorld w(data);
    ASSERT_TRUE(w.ok());
    cGame* game = w.game;
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    packs[pack].resize(6);
    packs[pack][5] = "story_01";
    w.Put(g_languageFiles[0], datakit::BuildLanguageFile(packs));
    game->m_pStringManager->SetLanguage(0);

    GS_LoadLevel* load = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartLoad(game, load));
    gxGameState* run = LoadUntilReplaced(game);
    ASSERT_TRUE(run && run->isKindOf(STATE_KIND_RUN));
    for (int i = 0; i < 100 && game->CurrentState() == run; ++i)
        game->TimerCallback(); // one whole frame of the game
    auto* movie = dynamic_cast<GS_VideoCutscene*>(game->CurrentState());
    ASSERT_NE(movie, nullptr);
    EXPECT_STREQ(movie->m_szFileName, "story_01");
    EXPECT_EQ(movie->m_nIntroMusicId, 47);
    EXPECT_EQ(movie->m_nLoopMusicId, 45);
    EXPECT_FALSE(game->pLevel->m_bResourceLoaded) << "the mission is cleared";
    game->ClearStateStack();
}
