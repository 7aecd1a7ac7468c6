// Set-up of NPCs from their spawning waypoint: kind, appearance, category, health
// and carried objects; the appearance's sub-meshes of the shared model; the
// animation remap and the first-frame hold.
#include <gtest/gtest.h>

#include "Actors/Clothes.h"
#include "Actors/Human/CActorHuman.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"
#include "Lib3D/Mesh.h"
#include "NpcWorld.h"

using qvtest::NpcWorld;

namespace {

// One expected set-up: the waypoint type and appearance passed to AddNpc, then the kind, clothes,
// category and health the NPC must end up with.
struct SetupCase {
    int wpType, appearance;
    int kind, clothes, category, health;
    int ph[4]; // placeholders of the four object slots; -2 = no object in the slot
};

// Rows run in order on one shared world, each adding a new NPC; the type 22 row is the one the
// level must remember afterwards.
const SetupCase SETUP_CASES[] = {
    {0, 0, 2, CLOTHES_GUARD1, 0, 100, {-2, -2, -2, -1}},
    {0, 3, 2, CLOTHES_ELITE, 3, 300, {-2, -2, -2, -1}},
    {0, 4, 2, CLOTHES_KNIGHT, 3, 300, {-2, -2, -2, -1}},
    {0, 6, 2, CLOTHES_ELITE_QUORVAN, 3, 300, {-2, -2, -2, -1}},
    {0, 7, 2, CLOTHES_MUSLIM, 0, 100, {-2, -2, -2, -1}},
    {0, 2, 2, CLOTHES_CAPTAIN, 2, 200, {-2, -2, -2, -1}},
    // Out of the table: the hero's looks and the first tuning row.
    {0, 10, 2, CLOTHES_ZABRIN, 0, 100, {-2, -2, -2, -1}},
    {0, -1, 2, CLOTHES_ZABRIN, 0, 100, {-2, -2, -2, -1}},
    {2, 1, 1, CLOTHES_WOMAN1, 0, 1, {-2, -2, -2, -2}},
    {3, 32, 4, CLOTHES_CORRIN_M41, 0, 1, {-2, -2, -2, -2}},
    {3, 33, 4, CLOTHES_ZABRIN, 0, 1, {-2, -2, -2, -2}},
    {12, 0, 8, CLOTHES_ARCHER, 0, 25, {5, -2, -2, -1}},
    {12, 1, 8, CLOTHES_ARCHER, 0, 25, {5, -2, -2, -1}},
    {12, 2, 8, CLOTHES_ZABRIN, 0, 25, {5, -2, -2, -1}},
    {15, 30, 16, CLOTHES_AXEGUY_GENERIC, 0, 300, {-2, 1, -2, -2}},
    {16, 31, 32, CLOTHES_CHARGER_GENERIC, 0, 600, {-2, -2, -2, -2}},
    {18, 2, 64, CLOTHES_CAPTAIN, 2, 200, {-2, -2, 2, -1}},
    // A shield guard's index is its category: beyond the five rows it is row 0.
    {18, 9, 64, CLOTHES_ELITE_QUORVAN2, 0, 100, {-2, -2, 2, -1}},
    {18, -3, 64, CLOTHES_ZABRIN, 0, 100, {-2, -2, 2, -1}},
    {21, 5, 1024, CLOTHES_SWORDGUY, 0, 100, {-2, -2, -2, -1}},
    {22, 0, 128, CLOTHES_YSEL, 0, 1, {-2, -2, -2, -2}},
    {23, 0, 256, CLOTHES_GRENARDIER, 0, 25, {-2, -2, -2, -1}},
};

} // namespace

TEST(NpcSetup, WaypointTypeAndAppearanceGiveKindLooksCategoryHealthAndObjects)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    for (const SetupCase& c : SETUP_CASES) {
        SCOPED_TRACE(testing::Message() << "type " << c.wpType << " appearance " << c.appearance);
        // r starts at 99, so reading 0 shows AddNpc wrote its result.
        int r = 99;
        CActorHuman* npc = w.AddNpc(c.wpType, c.appearance, &r);
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(npc->m_actorType, c.kind);
        EXPECT_EQ(npc->m_appearence, c.clothes);
        EXPECT_EQ(npc->m_category, c.category);
        EXPECT_EQ(npc->GetMaxHealthPoints(), c.health);
        EXPECT_EQ(npc->GetHealthPoints(), c.health);
        // The waypoint's own type and appearance are kept as given, even when the appearance is
        // out of the table, such as -1.
        EXPECT_EQ(npc->m_OrgType, c.wpType);
        EXPECT_EQ(npc->m_OrgAppearence, c.appearance);
        // Every NPC set up here has all four object slots, even a kind that carries nothing; a -2
        // entry expects no object and a placeholder of -1.
        ASSERT_EQ(npc->m_nbActorObjects, CActorHuman::NUM_OBJECT_SLOTS);
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(npc->m_actorObjects[s] != nullptr, c.ph[s] != -2);
            EXPECT_EQ(npc->m_actorObjectsPH[s], c.ph[s] == -2 ? -1 : c.ph[s]);
        }
        // Only kind 64, the type 18 rows, comes out not pushable.
        EXPECT_EQ(npc->getActorFlag(ACTOR_FLAG_NOT_PUSHABLE) != 0, c.kind == 64);
    }
    // The sniper NPC is remembered by the level.
    EXPECT_NE(w.level()->m_Ysel, nullptr);
    EXPECT_EQ(w.level()->m_Ysel->m_actorType, 128);
}

TEST(NpcSetup, TuningRowsByKind)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* guard = w.AddNpc(0, 2);
    CActorHuman* master = w.AddNpc(21, 0);
    CActorHuman* archer = w.AddNpc(12, 0);
    ASSERT_TRUE(guard && master && archer);
    // Asking with -1 reads the row of the NPC's own category, 2 for appearance 2; an explicit
    // category reads that row.
    EXPECT_EQ(guard->GetGuardInfo(-1), &CActorHuman::s_guard_info_table[2]);
    EXPECT_EQ(guard->GetGuardInfo(3), &CActorHuman::s_guard_info_table[3]);
    // The type 21 NPC asking for category 1 reads row 4, and an archer's -1 reads the first archer
    // row.
    EXPECT_EQ(master->GetGuardInfo(1), &CActorHuman::s_guard_info_table[4]);
    EXPECT_EQ(archer->GetGuardInfo(-1), &CActorHuman::s_archer_info_table[0]);
    // A category beyond the rows reads row 0.
    EXPECT_EQ(guard->GetGuardInfo(7), &CActorHuman::s_guard_info_table[0]);
}

TEST(NpcSetup, UnknownWaypointTypeLeavesTheNpcWithoutKindOrModel)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    int r = 0;
    // Type 5 appears in no set-up row: AddNpc reports -1 and the NPC keeps kind 1 with no meshes
    // or objects.
    CActorHuman* npc = w.AddNpc(5, 0, &r);
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(npc->m_actorType, 1);
    EXPECT_EQ(npc->nMeshes, 0);
    EXPECT_EQ(npc->m_nbActorObjects, 0);
}

TEST(NpcSetup, AppearanceDrawsItsRangeOfTheSharedModel)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    // Pairs of waypoint type and appearance; each NPC must draw exactly mesh_num meshes, numbered
    // on from its clothes row's mesh_start.
    const int cases[][2] = {{0, 0}, {12, 0}, {2, 0}, {2, 1}, {3, 26}};
    for (const auto& c : cases) {
        CActorHuman* npc = w.AddNpc(c[0], c[1]);
        ASSERT_NE(npc, nullptr);
        const APPEARENCE& row = g_clothes_table[npc->m_appearence];
        ASSERT_EQ(npc->nMeshes, row.mesh_num);
        for (int i = 0; i < npc->nMeshes; ++i) {
            ASSERT_NE(npc->pMeshes[i], nullptr);
            EXPECT_EQ(npc->pMeshes[i]->m_meshId, row.mesh_start + i);
        }
    }
    // Guards, archers and civilians wear pieces of different colours.
    EXPECT_NE(datakit::CharacterMeshColour(g_clothes_table[CLOTHES_GUARD1].mesh_start),
              datakit::CharacterMeshColour(g_clothes_table[CLOTHES_ARCHER].mesh_start));
    EXPECT_NE(datakit::CharacterMeshColour(g_clothes_table[CLOTHES_GUARD1].mesh_start),
              datakit::CharacterMeshColour(g_clothes_table[CLOTHES_PEASANT1].mesh_start));
}

TEST(NpcSetup, RecycledNpcIsResetBySetUp)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    // A shield guard, with an object in slot 2 and not-pushable set, which the new set-up must
    // clear.
    CActorHuman* npc = w.AddNpc(18, 1);
    ASSERT_NE(npc, nullptr);
    npc->addActorFlag(ACTOR_FLAG_SLEEPY | ACTOR_FLAG_MARKED | ACTOR_FLAG_UNDRESSABLE);
    npc->m_stance = E_Stance::STANCE_AGGRESSIVE;
    npc->m_AnimStackSize = 4;
    npc->m_CanTriggerAllarm = 0;
    npc->m_activateScriptPercentage = 40;
    // Setting up again as type 2, appearance 0 on the same NPC must reset the per-NPC state its
    // earlier set-up and these changes left.
    ASSERT_EQ(npc->SetTypeAndAppearence(2, 0), 0);
    EXPECT_EQ(npc->m_actorType, 1);
    EXPECT_FALSE(npc->getActorFlag(ACTOR_FLAG_SLEEPY | ACTOR_FLAG_MARKED | ACTOR_FLAG_NOT_PUSHABLE));
    // Flags init does not own stay.
    EXPECT_TRUE(npc->getActorFlag(ACTOR_FLAG_UNDRESSABLE));
    EXPECT_EQ(npc->m_stance, E_Stance::STANCE_NORMAL);
    EXPECT_EQ(npc->m_AnimStackSize, 0);
    EXPECT_EQ(npc->m_CanTriggerAllarm, 1);
    EXPECT_EQ(npc->m_activateScriptPercentage, -1);
    EXPECT_EQ(npc->m_last_hero_state, -1);
    EXPECT_EQ(npc->m_actorObjects[2], nullptr);
}

TEST(NpcSetup, AnimationRemapBySwordAndKind)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* guard = w.AddNpc(0, 0);
    CActorHuman* shield = w.AddNpc(18, 0);
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(shield, nullptr);

    // With the sword sheathed, animation 1 plays as asked.
    guard->SetAnim(1, CActorHuman::ANIM_LOOP);
    EXPECT_EQ(guard->GetCurrentAnim(), 1);
    guard->SwordShow();
    ASSERT_TRUE(guard->HasSwordOut());
    // The same request gives 105 with the sword out and 101 once 5 has played, so the mapping
    // depends on the animation before as well as on the sword.
    guard->SetAnim(1, CActorHuman::ANIM_LOOP);
    EXPECT_EQ(guard->GetCurrentAnim(), 105);
    guard->SetAnim(5, CActorHuman::ANIM_LOOP);
    EXPECT_EQ(guard->GetCurrentAnim(), 224);
    guard->SetAnim(1, CActorHuman::ANIM_LOOP);
    EXPECT_EQ(guard->GetCurrentAnim(), 101);
    guard->SetAnim(3, CActorHuman::ANIM_LOOP);
    EXPECT_EQ(guard->GetCurrentAnim(), 301);

    // The shield guard maps 1 and 105 alike to 432 without drawing a sword.
    shield->SetAnim(1, CActorHuman::ANIM_LOOP);
    EXPECT_EQ(shield->GetCurrentAnim(), 432);
    shield->SetAnim(105, CActorHuman::ANIM_LOOP);
    EXPECT_EQ(shield->GetCurrentAnim(), 432);
    shield->SetAnim(3, CActorHuman::ANIM_LOOP);
    EXPECT_EQ(shield->GetCurrentAnim(), 389);
}

TEST(NpcSetup, FirstFrameOfAnimations40And41IsHeld)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* npc = w.AddNpc(2, 0);
    ASSERT_NE(npc, nullptr);
    // Animation 40 played once sets the hold, so the next SetNextFrame call returns 0 and the
    // animation stays set.
    npc->SetAnim(40, CActorHuman::ANIM_ONCE);
    EXPECT_EQ(npc->m_bNoFrameAdvance, 1);
    EXPECT_EQ(npc->SetNextFrame(0, 0), 0);
    EXPECT_EQ(npc->m_pAnimation ? 1 : 0, 1);
    // The level lets it go on the next frame; asking again for the same one holds nothing.
    npc->m_bNoFrameAdvance = 0;
    npc->SetAnim(40, CActorHuman::ANIM_ONCE);
    EXPECT_EQ(npc->m_bNoFrameAdvance, 0);
}
