// Checkpoint records of platforms, pendulums and forces read from damaged bytes:
// a platform refuses what names nothing of the mission or holds an impossible
// leg, and whatever is taken keeps the entities safe to update.
#include <algorithm>
#include <random>
#include <vector>

#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CMobilePlatform.h"
#include "Actors/Entities/CPendul.h"
#include "MovingEntityWorld.h"
#include "Storage/StoragePack.h"

namespace qvtest {
namespace {

class RecordRobustnessTest : public MovingEntityTest {
protected:
    void SetUp() override
    {
        StartWith({BoxCm(150, 150, 50, 250, 250, 150)},
                  {Waypoint(200, 200, 100, {1, 8, 100}, {1}, 3), Waypoint(600, 200, 100, {1, 8, 100}, {0}, 4)});
    }
    // Random bytes, with the small values the records hold mixed in now and then.
    static void Fill(std::mt19937& rng, std::vector<u8>& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = (u8)(rng() % 4 == 0 ? rng() % 3 : rng());
    }
};

TEST_F(RecordRobustnessTest, RandomRecordsLoadSafelyOrAreRefused)
{
    auto* platform = new CMobilePlatform();
    ASSERT_EQ(platform->Init(1, 0, 1, 1, 0), 0);
    auto* pendul = new CPendul();
    pendul->Init(1000, 1000, 400, 6, 0, 10, 0, 30, 0, 1);
    SetList(ACTOR_TYPE_MOBILE_PLATFORM, {platform});
    SetList(ACTOR_TYPE_PENDUL, {pendul});
    CAreaForce force;
    force.Init(0, 0, 0, 100, 100, 100, 10, 0, 1);
    // A valid checkpoint of the three, then damaged copies of it and random bytes.
    for (int i = 0; i < 3; ++i)
        platform->Update();
    pendul->StartSwingChange(4, 20, 40);
    std::vector<u8> valid(128);
    {
        StoragePack out(valid.data(), (int)valid.size());
        out.Reset();
        platform->SavePlatform(&out);
        pendul->SavePendul(&out);
        force.SaveTheForce(&out);
        out.WriteU8(0);
    }
    std::mt19937 rng(23);
    std::vector<u8> bytes(valid.size());
    int accepted = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        bytes = valid;
        if (round % 2) {
            Fill(rng, bytes);
        } else {
            for (int k = 1 + (int)(rng() % 3); k > 0; --k)
                bytes[rng() % 40] = (u8)rng();
            if (round % 8 == 0) // cut short
                std::fill(bytes.begin() + 8 + (int)(rng() % 40), bytes.end(), 0);
        }
        StoragePack pack(bytes.data(), (int)bytes.size());
        const int rc = platform->LoadPlatform(&pack);
        if (rc == 0) {
            ++accepted;
            EXPECT_GE(platform->m_nNumSteps, 1);
            EXPECT_GE(platform->m_nCrtStep, 0);
            EXPECT_LE(platform->m_nCrtStep, platform->m_nNumSteps);
            EXPECT_GE(platform->m_initialWaypointID, 0);
            EXPECT_LE(platform->m_initialWaypointID, 1);
        } else {
            ++refused;
            EXPECT_EQ(rc, CMobilePlatform::ERR_RECORD);
        }
        pendul->LoadPendul(&pack);
        EXPECT_GE(pendul->m_numberOfSteps, 0);
        force.LoadTheForce(&pack);
        platform->SetWaitTime(0);
        for (int f = 0; f < 5; ++f) {
            platform->Update();
            pendul->Update();
        }
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace qvtest
