// The skill pages: the skills the progress unlocks, selection, visiting, page
// turns, the ids of skills 7 and 8, and the pages after Resume.
#include "SkillTestSupport.h"

#include "GameStates/GS_Run.h"
#include "KeyPadWrapper/DeviceKey.h"

using namespace skilltest;

namespace {

class SkillTreeTest : public SkillTest {
protected:
    SkillProbeA* OpenPageA()
    {
        SkillProbeA* page = Push(new SkillProbeA(0));
        EXPECT_EQ(game->CurrentState(), page);
        return page;
    }
};

TEST_F(SkillTreeTest, ProgressUnlocksSkillsAndTheComboSkill)
{
    struct Case {
        int level, mission;
        u32 bits;
        int combo;
    };
    const Case cases[] = {
        {1, 0, 0, -1},                                  // nothing passed yet
        {1, 2, 0x2, 1},                                 // (1, 1) passed: combo 1
        {2, 1, 0x1 | 0x2 | 0x400 | 0x800, 1},           // level 2: bits 0, 11 and (2, 0)
        {8, 2, 0x1 | 0x6 | 0xC0 | 0x1C00 | 0x2000 | 0x200, 2},
        {13, 0, 0x1FFFF, 5},                            // every skill
    };
    for (const Case& c : cases) {
        profile->m_nUnlockedSkills = 0;
        profile->m_nSwordUpgrade = 0;
        hero->m_swordComboSkill = -1;
        game->nCurrentLevel = c.level;
        game->nCurrentMission = c.mission;
        profile->UpdateSkillsStatus();
        EXPECT_EQ(profile->m_nUnlockedSkills, c.bits) << c.level << "," << c.mission;
        EXPECT_EQ(hero->m_swordComboSkill, c.combo) << c.level << "," << c.mission;
        EXPECT_EQ(profile->m_nSwordUpgrade, c.level > 11 ? 3 : 0);
    }
    // Bits are only added, and hard mode stays; before (1, 1) the hero keeps its combo skill.
    profile->m_nUnlockedSkills = (1u << 16) | HARD_MODE_UNLOCKED;
    hero->m_swordComboSkill = -1;
    game->nCurrentLevel = 1;
    game->nCurrentMission = 0;
    profile->UpdateSkillsStatus();
    EXPECT_EQ(profile->m_nUnlockedSkills, (1u << 16) | HARD_MODE_UNLOCKED);
}

TEST_F(SkillTreeTest, SkillsSevenAndEightSwapTheirIdsOnly)
{
    game->nCurrentLevel = 1;
    game->nCurrentMission = 0;
    SkillProbeA* page = OpenPageA();
    ASSERT_EQ(page->m_nItems, SKILL_PAGE_A_COUNT);
    for (int i = 0; i < SKILL_PAGE_A_COUNT; ++i) {
        const int id = i == 7 ? 8 : i == 8 ? 7 : i;
        EXPECT_EQ((int)page->m_pItems[i].id, id);
        EXPECT_EQ(page->m_pItems[i].value, i);
        // The rectangle of id sits at the position of the item's own skill.
        RectEntry* r = page->FindRect(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->x1, SkillX(i));
        EXPECT_EQ(r->y1, SkillY(i));
        EXPECT_EQ(r->Width(), SKILL_ICON_SIZE);
    }
    EXPECT_NE(page->FindRect(0x70000000), nullptr);
    EXPECT_NE(page->FindRect(0x70000003), nullptr);
}

TEST_F(SkillTreeTest, AllLockedOpensOnTheFirstSkillAndTheLockedTexts)
{
    game->nCurrentLevel = 1;
    game->nCurrentMission = 0;
    profile->m_nUnlockedSkills = 0;
    SkillProbeA* page = OpenPageA();
    EXPECT_EQ(page->m_nCrtSelection, 0);
    for (int i = 0; i < page->m_nItems; ++i)
        EXPECT_EQ(page->m_pItems[i].flags, (u32)SKILL_ITEM_LOCKED);
    g_lib3DGL->ClearQuads();
    Frame();
    // Every skill shows its lock, and nothing is marked seen.
    EXPECT_EQ(QuadsOfSize(LOCKED_SIZE, LOCKED_SIZE).size(), (size_t)SKILL_PAGE_A_COUNT);
    EXPECT_EQ(profile->m_nVisitedSkills, 0u);
}

TEST_F(SkillTreeTest, SelectingAnUnlockedSkillMarksItSeenAndStopsItsBlink)
{
    game->nCurrentLevel = 2;
    game->nCurrentMission = 1;   // skills 0, 1, 10 and 11
    profile->m_nVisitedSkills = 0;
    SkillProbeA* page = OpenPageA();
    EXPECT_EQ(page->m_nCrtSelection, 0);
    Frame();
    EXPECT_EQ(profile->m_nVisitedSkills, 0x1u);
    // Skill 1 blinks on frames whose counter & 7 is at most 3, beside the selection.
    auto dotsAt = [&](int bit) {
        int n = 0;
        for (const spritetest::Quad& q : QuadsOfSize(SELECTED_SIZE, SELECTED_SIZE))
            n += q.x == SkillX(bit) && q.y == SkillY(bit);
        return n;
    };
    game->_nFrameCounter = 2;
    g_lib3DGL->ClearQuads();
    page->Render();
    EXPECT_EQ(dotsAt(1), 1);
    game->_nFrameCounter = 5;
    g_lib3DGL->ClearQuads();
    page->Render();
    EXPECT_EQ(dotsAt(1), 0);
    // A tap only selects it (and marks it seen on the next update).
    TapTop(1);
    EXPECT_EQ(game->CurrentState(), page);
    EXPECT_EQ(page->m_nCrtSelection, 1);
    Frame();
    EXPECT_EQ(profile->m_nVisitedSkills, 0x3u);
    game->_nFrameCounter = 2;
    g_lib3DGL->ClearQuads();
    page->Render();
    EXPECT_EQ(dotsAt(1), 1);   // the selection frame only
    EXPECT_EQ(dotsAt(10), 1);  // skill 10 still new
}

TEST_F(SkillTreeTest, TheNextButtonBlinksWhilePageBHasNews)
{
    game->nCurrentLevel = 2;
    game->nCurrentMission = 1;   // skill 11 is on page B
    SkillProbeA* page = OpenPageA();
    const int lit = ButtonW(25);
    auto nextLit = [&] {
        g_lib3DGL->ClearQuads();
        page->Render();
        return QuadsOfSize(lit, ButtonH(25)).size();
    };
    game->_nFrameCounter = 3;
    EXPECT_EQ(nextLit(), 1u);
    profile->m_nVisitedSkills |= 1u << 11;
    EXPECT_EQ(nextLit(), 0u);
}

TEST_F(SkillTreeTest, PagesTurnByKeysAndButtonAndReturnToTheGame)
{
    game->nCurrentLevel = 2;
    game->nCurrentMission = 1;
    gxGameState* below = game->CurrentState();
    OpenPageA();
    for (int keys : {(int)Key_DS_R, (int)Key_DS_L, (int)Key_DS_A}) {
        gxGameState* before = game->CurrentState();
        Frame(keys);
        EXPECT_NE(game->CurrentState(), before) << keys;
    }
    // After three turns page B is on top: its rectangles are skills 11..16.
    gxGameState* top = game->CurrentState();
    ASSERT_NE(dynamic_cast<GS_SkillTree_StepB*>(top), nullptr);
    EXPECT_NE(top->FindRect(11), nullptr);
    EXPECT_EQ(top->FindRect(0), nullptr);
    TapTop(0x70000003);
    top = game->CurrentState();
    ASSERT_NE(dynamic_cast<GS_SkillTree_StepA*>(top), nullptr);
    EXPECT_EQ(dynamic_cast<GS_SkillTree_StepB*>(top), nullptr);
    // Back returns to the game with the jump lock and the refresh flags.
    game->m_NeedsMinimapUpdate = 0;
    game->m_bMustSwitchPalettes = 0;
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), below);
    EXPECT_EQ(level->m_jumpDisabledTimer, 5);
    EXPECT_EQ(game->m_NeedsMinimapUpdate, 1);
    EXPECT_EQ(game->m_bMustSwitchPalettes, 1);
}

// Either shoulder key, the select key and the next button each turn either page
// to the other one.
TEST_F(SkillTreeTest, EveryTurnOfEitherPageOpensTheOther)
{
    game->nCurrentLevel = 2;
    game->nCurrentMission = 1;
    const struct {
        const char* what;
        int keys; // 0: the next button
    } turns[] = {{"R", Key_DS_R}, {"L", Key_DS_L}, {"select", Key_DS_A}, {"next button", 0}};
    for (bool fromB : {false, true}) {
        for (const auto& t : turns) {
            SCOPED_TRACE(std::string(fromB ? "page B, " : "page A, ") + t.what);
            gxGameState* page = fromB ? (gxGameState*)Push(new GS_SkillTree_StepB()) : (gxGameState*)OpenPageA();
            if (t.keys)
                Frame(t.keys);
            else
                TapTop(0x70000003);
            gxGameState* top = game->CurrentState();
            ASSERT_NE(top, page);
            const bool isB = dynamic_cast<GS_SkillTree_StepB*>(top) != nullptr;
            EXPECT_NE(dynamic_cast<GS_SkillTree_StepA*>(top), nullptr);
            EXPECT_EQ(isB, !fromB);
            game->PopState();
        }
    }
}

TEST_F(SkillTreeTest, AfterResumeNoItemIsReadOutsideTheList)
{
    game->nCurrentLevel = 2;
    game->nCurrentMission = 1;
    profile->m_nVisitedSkills = 0;
    SkillProbeA* page = OpenPageA();
    page->Resume();
    ASSERT_EQ(page->m_nCrtSelection, -1);
    Frame();
    Frame(Key_DS_A);   // with nothing selected the select key does nothing
    EXPECT_EQ(game->CurrentState(), page);
    EXPECT_EQ(profile->m_nVisitedSkills, 0u);
    // A tap picks an item again.
    TapTop(10);
    EXPECT_EQ(page->m_nCrtSelection, 10);
}

} // namespace

TEST_F(SkillTreeTest, AScreenOverTheMissionForcedToEndClearsTheMission)
{
    static const u16 MESSAGE[] = {'N', 'o', 0};
    struct Case {
        const char* what;
        gxGameState* (*open)();
    } cases[] = {
        {"the skill page", [] { return (gxGameState*)new GS_SkillTree_StepA(0); }},
        {"the upgrade confirmation", [] { return (gxGameState*)new GS_Confirm_UpgradeLife(100); }},
        {"the skill message", [] { return (gxGameState*)new GS_Message_Skill(MESSAGE, 0); }},
        {"the running game", [] { return (gxGameState*)new GS_Run(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!level->m_bResourceLoaded) {
            ASSERT_EQ(world->LoadMission(0), 0);
            ASSERT_NE(qvtest::AddLevelHero(level), nullptr);
        }
        gxGameState* screen = Push(c.open());
        ASSERT_EQ(game->CurrentState(), screen);
        ASSERT_NE(level->HeroActor(), nullptr);
        screen->ForceTerminate();
        EXPECT_FALSE(level->m_bResourceLoaded);
        EXPECT_EQ(level->HeroActor(), nullptr);
        EXPECT_EQ(level->pRigidWorld, nullptr);
        EXPECT_EQ(game->CurrentState(), screen) << "the screen leaves the stack to its caller";
        game->ClearStateStack();
    }
}
