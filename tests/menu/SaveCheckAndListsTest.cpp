// The save-check state and the save-error screens, the mission list for starting
// any mission, and the small list class.
#include "MenuTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Unprivileged.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "CPlayerProfile.h"
#include "GameStates/GS_CheckCard.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "Storage/StorageMgr.h"
#include "common/FileNames.h"
#include "common/SaveBlock.h"
#include "menu/GS_ConfirmNewGame.h"
#include "menu/GS_ConfirmPause.h"
#include "menu/GS_ConfirmResetProfile.h"
#include "menu/GS_EndGame.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_OptionsMenu.h"
#include "menu/GS_SelectLevelMenu.h"
#include "menu/Item.h"

using namespace menutest;

namespace {

std::vector<uint8_t> SaveFileHead(uint32_t crc)
{
    std::vector<uint8_t> bytes;
    for (uint32_t v : {(uint32_t)SAVE_MAGIC, crc})
        for (int i = 0; i < 4; ++i)
            bytes.push_back((uint8_t)(v >> (8 * i)));
    return bytes;
}

class SaveCheck : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        game->pStoreManager = new StorageMgr();
        ASSERT_EQ(game->pStoreManager->Init(), 0);
    }
    template <class T> T* Top() { return dynamic_cast<T*>(game->CurrentState()); }
    bool SaveIsValid() { return game->pStoreManager->LoadFromFile() == 0; }
};

TEST_F(SaveCheck, AMissingSaveIsWrittenThenTheMainMenuFollows)
{
    game->PushState(new GS_CheckCard());
    Frame();
    ASSERT_NE(Top<GS_WriteCardFromMenu>(), nullptr);
    Frame();   // the save is written and pops
    auto* check = Top<GS_CheckCard>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->m_nState, (int)GS_CheckCard::STATE_DONE);
    Frame();
    EXPECT_NE(Top<GS_MainMenu>(), nullptr);
    EXPECT_EQ(game->_nStateIndex, 0);
    EXPECT_TRUE(SaveIsValid());
}

// A damaged save is reported; a tap anywhere or the select key clears it and
// writes a fresh save, then the main menu follows.
TEST_F(SaveCheck, ADamagedSaveIsReportedAndClearedOnATapOrTheSelectKey)
{
    for (bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tap" : "select key");
        game->ClearStateStack();
        std::vector<uint8_t> file = SaveFileHead(0);
        for (int b : {(int)StorageMgr::VERSION, 0, 6, 0, 0, 0})
            file.push_back((uint8_t)b);   // the checksum does not match
        dirs.Put(KFile_Save, file);
        game->PushState(new GS_CheckCard());
        Frame();
        auto* corrupt = Top<GS_BackupMemoryCorrupt>();
        ASSERT_NE(corrupt, nullptr);
        Frame();
        ASSERT_EQ(Top<GS_BackupMemoryCorrupt>(), corrupt) << "it waits for the player";
        if (tap)
            GameStateTestAccess::Tap(corrupt, 300, 10);
        else
            Frame(Key_DS_A);
        ASSERT_NE(Top<GS_WriteCardFromMenu>(), nullptr);
        Frame();
        Frame();
        EXPECT_NE(Top<GS_MainMenu>(), nullptr);
        EXPECT_TRUE(SaveIsValid());
    }
}

// A sound save is read and left as it is, and the main menu follows at once.
TEST_F(SaveCheck, ASoundSaveIsKeptAndTheMainMenuFollows)
{
    ASSERT_GE(game->pStoreManager->SaveToFile(), 0);
    auto bytes = [&] {
        std::ifstream in(dirs.Host(KFile_Save), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> before = bytes();
    ASSERT_FALSE(before.empty());
    game->PushState(new GS_CheckCard());
    Frame();
    auto* check = Top<GS_CheckCard>();
    ASSERT_NE(check, nullptr) << "nothing to report or write";
    EXPECT_EQ(check->m_nState, (int)GS_CheckCard::STATE_DONE);
    Frame();
    EXPECT_NE(Top<GS_MainMenu>(), nullptr);
    EXPECT_EQ(game->_nStateIndex, 0);
    EXPECT_EQ(bytes(), before);
}

TEST_F(SaveCheck, AShortSaveShowsTheReadErrorInPlaceOfTheCheck)
{
    std::vector<uint8_t> shortFile = SaveFileHead(0);
    shortFile.push_back(StorageMgr::VERSION);
    dirs.Put(KFile_Save, shortFile);
    game->PushState(new GS_CheckCard());
    Frame();
    EXPECT_NE(Top<GS_BackupMemoryError>(), nullptr);
    EXPECT_EQ(game->_nStateIndex, 0);
}

// "/Home/data.sav" replaced by a folder: the warning says that it holds nothing to
// keep (and keeps nothing), and every save the menus make ends on the
// save-failure screen with its message.
TEST_F(SaveCheck, ASaveThatIsAFolderIsNamedAndEverySaveFromTheMenusShowsTheFailure)
{
    std::filesystem::create_directories(dirs.Host(KFile_Save));
    {
        LogCapture log;
        EXPECT_NE(game->pStoreManager->LoadFromFile(), 0);
        EXPECT_EQ(log.LinesWith({"\"/Home/data.sav\" is a folder", "nothing to keep"}), 1) << log.All();
        EXPECT_EQ(log.LinesWith({"kept in"}), 0) << log.All();
        EXPECT_FALSE(std::filesystem::exists(dirs.Host(KFile_Save) + ".damaged"));
    }
    UseStrings({{77, "The game could not be saved."}});
    const struct {
        const char* what;
        std::function<void()> start;
    } paths[] = {
        {"new game", [&] {
             auto* q = new GS_Confirm_NewGame();
             game->PushState(q);
             q->OnYes();
         }},
        {"profile reset", [&] {
             auto* q = new GS_ConfirmResetProfile();
             game->PushState(q);
             q->OnYes();
         }},
        {"back to the main menu", [&] {
             game->PushState(new GS_MainMenu());
             auto* q = new GS_Confirm_BackToMain();
             game->PushState(q);
             q->OnYes();
         }},
        {"end of the campaign", [&] {
             game->PushState(new GS_MainMenu());
             auto* end = new GS_EndGame();
             game->PushState(end);
             end->Next();
         }},
        {"damaged save cleared", [&] {
             auto* corrupt = new GS_BackupMemoryCorrupt();
             game->PushState(corrupt);
             corrupt->DoAction(0, 0);
         }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.what);
        game->ClearStateStack();
        path.start();
        for (int i = 0; i < 60 && !Top<GS_BackupMemoryError>(); ++i)
            Frame();
        auto* failure = Top<GS_BackupMemoryError>();
        ASSERT_NE(failure, nullptr);
        ASSERT_NE(failure->m_szText, nullptr);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(failure->m_szText)), u"The game could not be saved.");
    }
}

// A save or profile the player may no longer read (its read permission gone; the
// run drops root's power over permissions, as a player has none): the start-up
// read names it with the reason and takes it for neither a missing nor a damaged
// save, every save from the menus ends on the save-failure screen, and the file
// keeps its bytes, with no copy beside it.
TEST_F(SaveCheck, AnUnreadableSaveOrProfileIsNamedKeptAndEverySaveFromTheMenusShowsTheFailure)
{
    UseStrings({{76, "The save could not be read."}, {77, "The game could not be saved."}});
    const struct {
        const char* file;
        std::function<void()> write; // a valid file of the player's own
        std::function<void()> read;  // the start-up read of it
    } files[] = {
        {KFile_Save,
         [&] {
             u8* block = game->pStoreManager->m_pData;
             const u8 pack[] = {4, 0, 1, 2, 3, 4};
             std::copy(pack, pack + sizeof(pack), block + StorageMgr::TABLE_AT);
             ASSERT_EQ(game->pStoreManager->SaveToFile(), 0);
         },
         [&] {
             EXPECT_EQ(game->pStoreManager->LoadFromFile(), -100);
             EXPECT_EQ(game->pStoreManager->PackSize(0), 0) << "no checkpoint is taken from it";
         }},
        {KFile_Save_Options,
         [&] {
             game->m_pPlayerProfile->m_nTotalOrbs = 77;
             ASSERT_EQ(game->m_pPlayerProfile->SaveProfile(), 1);
         },
         [&] {
             game->LoadProfileAtStartUp();
             EXPECT_EQ(game->m_pPlayerProfile->m_nTotalOrbs, 0) << "the game plays on with a fresh profile";
         }},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        ASSERT_NO_FATAL_FAILURE(f.write());
        const std::vector<uint8_t> kept = dirs.Get(f.file);
        ASSERT_FALSE(kept.empty());
        std::filesystem::permissions(dirs.Host(f.file), std::filesystem::perms::none);
        {
            Unprivileged player;
            ASSERT_TRUE(player.ok());
            LogCapture log;
            f.read();
            const std::string named = std::string("\"") + f.file + "\" is there but cannot be read (Permission denied)";
            EXPECT_EQ(log.LinesWith({named.c_str(), "no save is written over it"}), 1) << log.All();
            EXPECT_EQ(log.LinesWith({"damaged"}), 0) << log.All();

            // The save check at start-up tells a checkpoint it cannot read.
            game->ClearStateStack();
            game->PushState(new GS_CheckCard());
            Frame();
            auto* readFailure = Top<GS_BackupMemoryError>();
            if (f.file == KFile_Save) {
                ASSERT_NE(readFailure, nullptr);
                EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(readFailure->m_szText)),
                          u"The save could not be read.");
            }

            // The options left (which saves the profile), then a new game.
            game->ClearStateStack();
            game->PushState(new GS_MainMenu());
            auto* options = new GS_OptionsMenu();
            game->PushState(options);
            options->OnBack();
            game->ClearStateStack();
            auto* newGame = new GS_Confirm_NewGame();
            game->PushState(newGame);
            newGame->OnYes();
            for (int i = 0; i < 60 && !Top<GS_BackupMemoryError>(); ++i)
                Frame();
            auto* failure = Top<GS_BackupMemoryError>();
            ASSERT_NE(failure, nullptr);
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(failure->m_szText)),
                      u"The game could not be saved.");
        }
        std::filesystem::permissions(dirs.Host(f.file), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
        EXPECT_EQ(dirs.Get(f.file), kept) << "kept byte for byte";
        EXPECT_FALSE(std::filesystem::exists(dirs.Host(f.file) + ".damaged"));
        std::filesystem::remove(dirs.Host(f.file));
    }
}

TEST(ItemList, CountsUsedStringsAndFlags)
{
    char a[] = "one", b[] = "two", empty[] = "";
    char* strings[] = {a, b, empty, a};
    Item list(strings, 0, 4);
    EXPECT_EQ(list.getNumUsedElements(), 2);
    EXPECT_EQ(list.getElementAt(1), (void*)b);
    EXPECT_EQ(list.getElementAt(4), nullptr);
    EXPECT_EQ(list.crtNoLines, 0);
    // A list without its empty end stops at its size.
    Item unterminated(strings, 0, 2);
    EXPECT_EQ(unterminated.getNumUsedElements(), 2);

    int values[] = {5, 6, 7};
    int sprites[] = {1, 2, 3};
    u8 used[] = {1, 0, 1};
    Item ints(values, sprites, 1, used, 3);
    EXPECT_EQ(ints.getNumUsedElements(), 2);
    EXPECT_EQ(*static_cast<int*>(ints.getElementAt(2)), 7);
    Item noFlags(values, sprites, 1, nullptr, 3);
    EXPECT_EQ(noFlags.getNumUsedElements(), 0);
}

class LevelListProbe : public Probe<GS_SelectLevelMenu> {
public:
    using Probe<GS_SelectLevelMenu>::Probe;
    using GS_SelectLevelMenu::m_nMenuState;
    // Item indices of the placed entries, top to bottom.
    std::vector<int> Shown()
    {
        UpdateRects();
        std::vector<std::pair<int, int>> placed;
        for (int i = 0; i < MissionCount(); ++i)
            if (m_Rects[i]->x2 >= m_Rects[i]->x1)
                placed.push_back({m_Rects[i]->y1, i});
        std::sort(placed.begin(), placed.end());
        std::vector<int> out;
        for (const auto& p : placed)
            out.push_back(p.second);
        return out;
    }
};

using LevelList = SaveCheck;

TEST_F(LevelList, ListsEveryMissionFourAtATimeWithWrapAround)
{
    auto* menu = new LevelListProbe();
    game->PushState(menu);
    ASSERT_EQ(GS_SelectLevelMenu::MissionCount(), 41);
    ASSERT_EQ(menu->m_nItems, 44);
    EXPECT_EQ(menu->GetMenuType(), 1);
    EXPECT_EQ(menu->m_pItems[0].value, 1 * 256 + 0);
    EXPECT_EQ(menu->m_pItems[40].value, 13 * 256 + 0);
    EXPECT_EQ(texttest::U("level 13 mission 1"), std::u16string(reinterpret_cast<char16_t*>(menu->m_pItems[40].text)));
    EXPECT_EQ(menu->Shown(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(menu->FindRect(2)->y1, 74 + 2 * 45);
    menu->OnMenuUp();
    EXPECT_EQ(menu->m_nMenuBase, 40);
    menu->OnOpeningAnimEnded();
    EXPECT_EQ(menu->Shown(), (std::vector<int>{40, 0, 1, 2}));
    // Hidden missions are skipped.
    menu->m_nMenuBase = 8;
    EXPECT_EQ(menu->Shown(), (std::vector<int>{8, 9, 11, 12}));
    // The closing hook returns and keeps four entries from the base.
    menu->OnClosingAnimEnded();
    EXPECT_EQ(menu->Shown(), (std::vector<int>{8, 9, 10, 11}));
    menu->TapRect(SELECT_LEVEL_RECT_DOWN);
    EXPECT_EQ(menu->m_nMenuBase, 9);
    menu->TapRect(SELECT_LEVEL_RECT_UP);
    EXPECT_EQ(menu->m_nMenuBase, 8);
}

TEST_F(LevelList, AChosenMissionLoadsOverTheMainMenuOrAlone)
{
    for (bool withMainMenu : {true, false}) {
        game->ClearStateStack();
        if (withMainMenu)
            game->PushState(new GS_MainMenu());
        game->PushState(new LevelListProbe());
        game->CurrentState()->Update();
        static_cast<GS_SelectLevelMenu*>(game->CurrentState())->DoAction(4, 0);
        ASSERT_NE(Top<GS_LoadLevel>(), nullptr) << withMainMenu;
        EXPECT_EQ(game->_nStateIndex, withMainMenu ? 1 : 0);
        EXPECT_EQ(game->nCurrentLevel, 2);
        EXPECT_EQ(game->nCurrentMission, 0);
    }
}

// The back button (a finger in the game loop) and the back key both leave the
// list for the menu under it.
TEST_F(LevelList, TheBackButtonAndTheBackKeyReturnToTheMenuBelow)
{
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        game->ClearStateStack();
        game->PushState(new GS_MainMenu());
        gxGameState* below = game->CurrentState();
        auto* menu = new LevelListProbe();
        game->PushState(menu);
        for (int i = 0; i < 20 && menu->m_nMenuState != MAIN_MENU_IDLE; ++i)
            LoopFrame();
        ASSERT_EQ(menu->m_nMenuState, MAIN_MENU_IDLE);
        if (byKey)
            Frame(Key_DS_B);
        else
            LoopTapRect(RECT_ID_BACK);
        EXPECT_EQ(game->CurrentState(), below);
        EXPECT_EQ(game->_nStateIndex, 0);
    }
}

} // namespace
