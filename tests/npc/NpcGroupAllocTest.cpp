// A group waypoint whose members or slots find no memory: the mission step that
// makes the level's groups fails with its code, and a retry makes the group whole.
#include <gtest/gtest.h>

#include "../hero/FailingAlloc.h"
#include "Actors/Behaviours/CGroupBehavior.h"
#include "Level/Level.h"
#include "NpcGroupWorld.h"

using namespace qvtest;

TEST(NpcGroupAlloc, NoMemoryForTheMembersOrSlotsFailsTheStepAndARetryMakesTheGroup)
{
    // Seven members: their table and the slot table have sizes no other block of
    // the step has.
    enum { SIZE = 7 };
    GroupSpec spec;
    spec.props = {CGroupBehavior::KIND_TRAP_WALL, SIZE};
    const struct {
        const char* name;
        size_t bytes;
    } cases[] = {
        {"members", sizeof(GROUP_MEMBER) * SIZE},
        {"slots", sizeof(int) * SIZE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroupWorld w(spec);
        ASSERT_TRUE(w.ok());
        FailNextAllocationOf(c.bytes);
        EXPECT_EQ(w.level()->InitGroups(), Level::ERR_INIT_ALLOC);
        EXPECT_FALSE(AllocationFailureArmed()) << "the table was asked for";
        FailNextAllocationOf(0);
        ASSERT_EQ(w.level()->InitGroups(), 0);
        ASSERT_NE(w.Group(), nullptr);
        EXPECT_EQ(w.Group()->m_size, SIZE);
        // The group goes on with its members' slots free.
        for (int i = 0; i < SIZE; ++i)
            EXPECT_EQ(w.Group()->m_formation[i], -1) << i;
    }
}
