// Checkpoints that do not fit the mission they are loaded into: every count and
// index is checked against the live mission, the checkpoint is refused, the
// continue point cleared, the refused save file kept beside it, and nothing is
// written past a table.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CheckpointWorld.h"
#include "Game.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"
#include "Storage/StorageMgr.h"
#include "common/FileNames.h"

using namespace qvtest;

namespace {

enum : int32_t { CHANGE_MARK = 0x5A5A1234, OBJECTIVE_MARK = 0x7A7A0001, AMBIENT_MARK = 0x3B3B0002 };
// Decoded offsets: the header (8), the box count (4) and one box (12 bytes of
// point, 1 of state), then the hero's weapons and its placeholder count.
enum { AT_BOX_COUNT = 8, AT_WEAPON = 25, AT_SLOT_COUNT = 27 };

std::vector<uint8_t> MarkedCheckpoint()
{
    CheckpointWorld w;
    EXPECT_TRUE(w.ok());
    w.level->m_cameraType = 1;
    w.level->m_camera_actor_follow = w.hero;
    w.level->m_change_camera = CHANGE_MARK;
    w.level->ToggleCollisionBox(BOX_X, BOX_Y, BOX_Z, false);
    w.hero->position = Vector3d(700, 800, 0);
    w.hero->m_vPos = G3DXVECTOR3(700 * 65536 / 100, 800 * 65536 / 100, 0);
    w.level->m_gameResource.m_waypoints[1].flags |= 0x1;
    w.level->nObjectives = 1;
    w.level->objectives[0] = {OBJECTIVE_MARK, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    w.level->m_ambient_r = AMBIENT_MARK;
    w.level->SaveGame(0, 0);
    return w.DecodedPack0();
}

std::vector<uint8_t> HostBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Hostile {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
};

} // namespace

TEST(HostileCheckpoint, RefusedAndTheMissionStartsClean)
{
    const std::vector<uint8_t> good = MarkedCheckpoint();
    const int change = FindS32(good, CHANGE_MARK);
    const int objective = FindS32(good, OBJECTIVE_MARK);
    const int ambient = FindS32(good, AMBIENT_MARK);
    ASSERT_GT(change, 0);
    ASSERT_GT(objective, 0);
    ASSERT_GT(ambient, 0);
    const Hostile cases[] = {
        {"201 switched boxes", [](std::vector<uint8_t>& d) { PutS32(d, AT_BOX_COUNT, 201); }},
        {"negative switched boxes", [](std::vector<uint8_t>& d) { PutS32(d, AT_BOX_COUNT, -1); }},
        {"weapon out of range", [](std::vector<uint8_t>& d) { d[AT_WEAPON] = 9; }},
        {"8 placeholders", [](std::vector<uint8_t>& d) { d[AT_SLOT_COUNT] = 8; }},
        {"6 objectives", [&](std::vector<uint8_t>& d) { d[objective - 1] = 6; }},
        {"3 placeholders, then 6 objectives", [&](std::vector<uint8_t>& d) {
             d[objective - 1] = 6;
             d[AT_SLOT_COUNT] = 3;
             d.erase(d.begin() + AT_SLOT_COUNT + 1 + 3 * 4, d.begin() + AT_SLOT_COUNT + 1 + 7 * 4);
         }},
        {"instance count", [&](std::vector<uint8_t>& d) { PutS32(d, objective + 44, 3); }},
        // The ambient colour's three values, then whether a weather record follows.
        {"weather in a mission without any", [&](std::vector<uint8_t>& d) { d[ambient + 12] = 1; }},
        {"follow class 9", [&](std::vector<uint8_t>& d) { PutS32(d, change - 8, 9); }},
        {"follow an empty class", [&](std::vector<uint8_t>& d) { PutS32(d, change - 8, ACTOR_TYPE_ROPE); }},
        {"follow index past the list", [&](std::vector<uint8_t>& d) { PutS32(d, change - 4, 1); }},
        {"cut in the middle", [](std::vector<uint8_t>& d) { d.resize(d.size() / 2); }},
        {"cut before the trailer", [](std::vector<uint8_t>& d) { d.resize(d.size() - 8); }},
    };
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.name);
        std::vector<uint8_t> bad = good;
        h.spoil(bad);
        CheckpointWorld w;
        ASSERT_TRUE(w.ok());
        w.PutDecodedPack0(bad);
        // The player's save file holds it behind a good checksum.
        ASSERT_EQ(w.storage->SaveToFile(), 0);
        const std::vector<uint8_t> saved = HostBytes(w.world->Host(KFile_Save));
        ASSERT_FALSE(saved.empty());
        ASSERT_TRUE(w.game->m_pPlayerProfile->CanContinue());
        const Vector3d start = w.hero->position;
        EXPECT_EQ(w.level->LoadGame(), Level::LOAD_REJECTED);
        // Its bytes are kept beside it before the game writes the next save over it.
        EXPECT_EQ(HostBytes(w.world->Host(std::string(KFile_Save) + ".damaged")), saved);
        // Whatever was read before the refusal is undone.
        EXPECT_EQ(w.level->m_rw_adjustement_num, 0);
        EXPECT_TRUE(w.level->pRigidWorld->GetAABox(
                        G3DXVECTOR3(BOX_X * 65536 / 100, BOX_Y * 65536 / 100, BOX_Z * 65536 / 100)) != nullptr);
        EXPECT_EQ(w.level->nObjectives, 0);
        EXPECT_EQ(w.level->m_camera_actor_follow, nullptr);
        EXPECT_EQ(w.level->m_change_camera, -1);
        EXPECT_EQ(w.hero->position.x, start.x);
        EXPECT_EQ(w.hero->m_nbActorObjects, CActorHero::HERO_OBJECT_SLOTS);
        EXPECT_EQ(w.hero->position.y, start.y);
        EXPECT_EQ(w.level->m_gameResource.m_waypoints[1].flags & 0x1, 0);
        // The next start of the mission takes the start scripts.
        EXPECT_FALSE(w.game->m_pPlayerProfile->CanContinue());
        EXPECT_EQ(w.game->m_pPlayerProfile->GetContinueLevel(), 1);
    }
    // The unspoilt checkpoint loads.
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    w.PutDecodedPack0(good);
    EXPECT_EQ(w.level->LoadGame(), 1);
}

TEST(HostileCheckpoint, ForeignPackIsNoCheckpoint)
{
    CheckpointWorld w;
    ASSERT_TRUE(w.ok());
    w.PutDecodedPack0({0x45, 0x33, 0x22, 0x11, 0, 1, 1, 0, 1, 2, 3});
    EXPECT_EQ(w.level->LoadGame(), 0);
    w.PutDecodedPack0({0x44, 0x33});
    EXPECT_EQ(w.level->LoadGame(), 0);
}
