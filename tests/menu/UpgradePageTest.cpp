// The upgrade page and its dialogs: prices, buying health slots and sword levels
// for orbs, the cheer, the messages, and the tutorial walk-through.
#include "SkillTestSupport.h"

#include <string>

#include "Actors/Hero/ZabrinState.h"
#include "GameStates/GS_Run.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "menu/skills/SkillScreens.h"

using namespace skilltest;

namespace {

class UpgradePageTest : public SkillTest {
protected:
    void SetUp() override
    {
        SkillTest::SetUp();
        base = game->CurrentState();
    }
    GS_SkillTree_StepC* OpenPage(bool tutorial = false)
    {
        return Push(new GS_SkillTree_StepC(tutorial));
    }
    template <class T> T* Top() { return dynamic_cast<T*>(game->CurrentState()); }
    static std::string Narrow(const u16* s)
    {
        std::string out;
        for (; s && *s; ++s)
            out.push_back((char)*s);
        return out;
    }
    int HealthSlotsDrawn(int frame)
    {
        int n = 0;
        for (const spritetest::Quad& q : QuadsOfSize(ButtonW(frame), ButtonH(frame)))
            n += q.y == 76;
        return n;
    }

    gxGameState* base = nullptr;
};

TEST_F(UpgradePageTest, PricesFollowTheHealthSlotsAndTheSwordLevel)
{
    struct Case {
        int slots, life;
    };
    for (const Case& c : {Case{5, 75}, Case{6, 150}, Case{7, 250}, Case{8, -1}, Case{4, -1}}) {
        SetHealthSlots(c.slots);
        EXPECT_EQ(GetNextLifeUpgradeCost(), c.life) << c.slots;
    }
    for (const Case& c : {Case{0, 75}, Case{1, 150}, Case{2, -1}, Case{3, -1}}) {
        profile->m_nSwordUpgrade = (u8)c.slots;
        EXPECT_EQ(GetNextSwordUpgradeCost(), c.life) << c.slots;
        EXPECT_EQ(GS_SkillTree_StepC::SwordFrameForCost(c.life), c.life == 75 ? 28 : c.life == 150 ? 30 : 32);
    }
    // Without a hero no health slot can be bought.
    level->nb_of_actors[ACTOR_TYPE_HERO] = 0;
    EXPECT_EQ(GetNextLifeUpgradeCost(), -1);
    level->nb_of_actors[ACTOR_TYPE_HERO] = 1;
}

TEST_F(UpgradePageTest, OpensOnHealthWithItemsCentredOnTheirFrames)
{
    GS_SkillTree_StepC* page = OpenPage();
    RectEntry* orbs = page->FindRect(UPGRADE_ITEM_ORBS);
    RectEntry* life = page->FindRect(UPGRADE_ITEM_LIFE);
    RectEntry* sword = page->FindRect(UPGRADE_ITEM_SWORD);
    ASSERT_TRUE(orbs && life && sword);
    // Sized by frames 14, 15 and 17 of slot 78 and centred on their points.
    EXPECT_EQ(orbs->x1, 240 - ButtonW(14) / 2);
    EXPECT_EQ(orbs->Width(), ButtonW(14));
    EXPECT_EQ(life->x1, 116 - ButtonW(15) / 2);
    EXPECT_EQ(life->Height(), ButtonH(15));
    EXPECT_EQ(sword->x1, 364 - ButtonW(17) / 2);
    // Up and down move the selection, skipping the orb counter.
    Frame(Key_DOWN);
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), base);
}

TEST_F(UpgradePageTest, BuyingTheEighthHealthSlot)
{
    SetHealthSlots(7);
    profile->m_nTotalOrbs = 300;
    hero->m_state = ZabrinState::IDLE;
    OpenPage();
    TapTop(UPGRADE_ITEM_LIFE);
    auto* confirm = Top<GS_Confirm_UpgradeLife>();
    ASSERT_NE(confirm, nullptr);
    // Seven full slots, the eighth blinking in and out of view.
    g_lib3DGL->ClearQuads();
    confirm->flickerframe = 0;
    confirm->Render();
    EXPECT_EQ(HealthSlotsDrawn(11), 8);
    confirm->flickerframe = 4;
    g_lib3DGL->ClearQuads();
    confirm->Render();
    EXPECT_EQ(HealthSlotsDrawn(11), 7);
    EXPECT_EQ(HealthSlotsDrawn(12), 1);
    // The price box shows while the cost is positive.
    EXPECT_EQ(QuadsOfSize(ButtonW(14), ButtonH(14)).size(), 1u);

    TapTop(CONFIRM_ITEM_YES);
    EXPECT_EQ(hero->GetMaxHealthPoints(), 8 * LIFE_SLOT_HP);
    EXPECT_EQ(hero->GetHealthPoints(), 8 * LIFE_SLOT_HP);
    EXPECT_EQ(profile->m_nMaxHealthSlots, 8);
    EXPECT_EQ(profile->m_nTotalOrbs, 50);
    EXPECT_EQ(hero->m_state, ZabrinState::UPGRADE_CHEER);
    auto* congrats = Top<GS_Congrats_UpgradeLife>();
    ASSERT_NE(congrats, nullptr);
    g_lib3DGL->ClearQuads();
    congrats->Render();
    EXPECT_EQ(HealthSlotsDrawn(11), 8);
    EXPECT_EQ(HealthSlotsDrawn(13), 0);
    // Taps where yes and no were do nothing; ok closes.
    TapAt(370, 252);
    TapAt(110, 252);
    EXPECT_EQ(game->CurrentState(), congrats);
    TapTop(CONFIRM_ITEM_OK);
    auto* page = Top<GS_SkillTree_StepC>();
    ASSERT_NE(page, nullptr);

    // Nothing left to buy: no price is drawn and a tap says so.
    EXPECT_EQ(GetNextLifeUpgradeCost(), -1);
    TapTop(UPGRADE_ITEM_LIFE);
    auto* message = Top<GS_Message_Skill>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(Narrow(message->m_szMessage), "Nothing left");
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), page);
}

TEST_F(UpgradePageTest, TooFewOrbsShowTheMissingAmount)
{
    SetHealthSlots(6);
    profile->m_nTotalOrbs = 40;
    OpenPage();
    TapTop(UPGRADE_ITEM_LIFE);
    auto* message = Top<GS_Message_Skill>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(Narrow(message->m_szMessage), "Missing 110 orbs");
    EXPECT_EQ(profile->m_nTotalOrbs, 40);
    TapTop(0x70000000);
    ASSERT_NE(Top<GS_SkillTree_StepC>(), nullptr);
}

TEST_F(UpgradePageTest, AMessageIsCutToItsBuffer)
{
    std::u16string longText(400, u'x');
    longText += u"%d";
    GS_Message_Skill message(reinterpret_cast<const u16*>(longText.c_str()), 7);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(message.m_szMessage)),
              std::u16string(SKILL_MESSAGE_SIZE - 1, u'x'));
}

TEST_F(UpgradePageTest, BuyingASwordLevelOutOfIdleGivesNoCheer)
{
    profile->m_nSwordUpgrade = 1;
    profile->m_nTotalOrbs = 200;
    hero->m_state = ZabrinState::COMBAT_ATTACK_TO_IDLE;
    OpenPage();
    TapTop(UPGRADE_ITEM_SWORD);
    auto* confirm = Top<GS_Confirm_UpgradeSword>();
    ASSERT_NE(confirm, nullptr);
    // The no button closes without buying.
    TapTop(CONFIRM_ITEM_NO);
    ASSERT_NE(Top<GS_SkillTree_StepC>(), nullptr);
    EXPECT_EQ(profile->m_nSwordUpgrade, 1);
    TapTop(UPGRADE_ITEM_SWORD);
    TapTop(CONFIRM_ITEM_YES);
    EXPECT_EQ(profile->m_nSwordUpgrade, 2);
    EXPECT_EQ(profile->m_nTotalOrbs, 50);
    EXPECT_EQ(hero->m_state, ZabrinState::COMBAT_ATTACK_TO_IDLE);
    auto* congrats = Top<GS_Congrats_UpgradeSword>();
    ASSERT_NE(congrats, nullptr);
    // The congratulation draws no price box, the highest swords and its ok button.
    g_lib3DGL->ClearQuads();
    congrats->Render();
    EXPECT_EQ(QuadsOfSize(ButtonW(14), ButtonH(14)).size(), 0u);
    EXPECT_EQ(QuadsOfSize(ButtonW(30), ButtonH(30)).size(), 1u);
    EXPECT_EQ(QuadsOfSize(ButtonW(33), ButtonH(33)).size(), 1u);
    Frame(Key_DS_A);   // the select key on yes closes as ok does
    ASSERT_NE(Top<GS_SkillTree_StepC>(), nullptr);
    EXPECT_EQ(GetNextSwordUpgradeCost(), -1);
}

TEST_F(UpgradePageTest, TheTutorialAdvancesOnEveryTapAndClosesAfterThree)
{
    profile->m_nTotalOrbs = 500;
    GS_SkillTree_StepC* page = OpenPage(true);
    TapTop(0x70000000);   // the back button advances too
    EXPECT_EQ(game->CurrentState(), page);
    TapAt(5, 5);          // outside every rectangle
    EXPECT_EQ(game->CurrentState(), page);
    Frame(Key_DS_A);
    EXPECT_EQ(game->CurrentState(), base);
    EXPECT_EQ(profile->m_nTotalOrbs, 500);
}

// The upgrade page has no other page to turn to: its next and previous turns
// leave it on top as it was.
TEST_F(UpgradePageTest, TurningTheUpgradePageChangesNothing)
{
    const struct {
        const char* name;
        void (gxSkillMenu::*turn)();
    } turns[] = {{"next", &gxSkillMenu::NextState}, {"previous", &gxSkillMenu::PrevState}};
    for (bool tutorial : {false, true}) {
        auto* page = Push(new Probe<GS_SkillTree_StepC>(tutorial));
        for (const auto& t : turns) {
            SCOPED_TRACE(std::string(t.name) + (tutorial ? " in the tutorial" : ""));
            const int selection = page->m_nCrtSelection, hover = page->m_nCrtHover;
            const int depth = game->_nStateIndex;
            (page->*t.turn)();
            EXPECT_EQ(game->CurrentState(), page);
            EXPECT_EQ(game->_nStateIndex, depth);
            EXPECT_EQ(page->m_nCrtSelection, selection);
            EXPECT_EQ(page->m_nCrtHover, hover);
        }
        game->PopState();
    }
}

TEST_F(UpgradePageTest, TheHudButtonsOpenThePages)
{
    level->m_nTutorialActive = 0;
    level->m_isMessageActive = 0;
    EXPECT_TRUE(OpenSkillTree(game));
    EXPECT_NE(Top<GS_SkillTree_StepA>(), nullptr);
    game->PopState();
    level->m_nTutorialActive = 0x4000;
    EXPECT_TRUE(OpenUpgrades(game));
    EXPECT_EQ(level->m_nTutorialActive, 0);
    ASSERT_NE(Top<GS_SkillTree_StepC>(), nullptr);
    game->PopState();
    // A message on screen keeps both closed; a hero without health the upgrades.
    level->m_isMessageActive = 1;
    EXPECT_FALSE(OpenSkillTree(game));
    EXPECT_FALSE(OpenUpgrades(game));
    level->m_isMessageActive = 0;
    hero->SetHealthPoints(0);
    EXPECT_FALSE(OpenUpgrades(game));
    EXPECT_EQ(game->CurrentState(), base);
}

TEST_F(UpgradePageTest, TheHudUpgradesButtonGlowsForAnAffordableHealthSlot)
{
    SetHealthSlots(5);
    profile->m_nSwordUpgrade = 2;   // no sword upgrade left
    level->m_nTutorialActive = 0;
    level->m_isMessageActive = 0;
    auto glows = [&](int orbs) {
        profile->m_nTotalOrbs = (u16)orbs;
        game->_nFrameCounter = 0;
        g_lib3DGL->ClearQuads();
        game->Minimap_PaintButtons();
        return QuadsOfSize(HudW(81), HudH(81)).size() == 1 && QuadsOfSize(HudW(45), HudH(45)).empty();
    };
    EXPECT_FALSE(glows(74));
    EXPECT_TRUE(glows(75));
    SetHealthSlots(8);
    EXPECT_FALSE(glows(500));
}

TEST_F(UpgradePageTest, TheRunningGameRoutesItsButtonsToThePages)
{
    auto* run = new GS_Run(false);
    game->PushState(run);
    // Where the HUD places the two buttons.
    run->AdjustRectangle(RECT_ID_SKILL_TREE, 368, 0, 56, 56);
    run->AdjustRectangle(RECT_ID_UPGRADES, 424, 0, 56, 56);
    TapTop(RECT_ID_SKILL_TREE);
    EXPECT_NE(Top<GS_SkillTree_StepA>(), nullptr);
    Frame(Key_DS_B);
    ASSERT_EQ(game->CurrentState(), run);
    TapTop(RECT_ID_UPGRADES);
    EXPECT_NE(Top<GS_SkillTree_StepC>(), nullptr);
}

} // namespace
