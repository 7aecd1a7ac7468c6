// Every action type of the interpreter's range with extreme, negative and missing
// parameters: scripts come from mission files, so nothing they hold may crash
// the level or reach outside its tables (run under the sanitizers).
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "Game.h"
#include "Level/Level.h"
#include "ScriptWorld.h"

using namespace datakit;
using namespace qvtest;

TEST(ScriptRobustness, EveryTypeWithHostileParameters)
{
    enum { FIRST_TYPE = 99, LAST_TYPE = 689 };
    // The resource counts its parameters in 16 bits: five values of eight each.
    const int16_t values[] = {-32768, -1, 0, 32, 32767};
    std::vector<MissionScript> scripts;
    for (int type = FIRST_TYPE; type <= LAST_TYPE; type++) {
        MissionScript s;
        s.Op((int16_t)type); // no parameters at all
        for (int16_t v : values)
            s.Op((int16_t)type, {v, v, v, v, v, v, v, v});
        scripts.push_back(s);
    }
    ResWaypoint wp = TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, 0, {8});
    ScriptWorld w(Mission({wp, wp}, scripts));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    const int nActions = 1 + (int)(sizeof values / sizeof values[0]);
    for (int type = FIRST_TYPE; type <= LAST_TYPE; type++) {
        for (int a = 0; a < nActions; a++) {
            w.PlaceHero(0, 0, 0, ZabrinState::IDLE);
            const int r = l.RunScript(type - FIRST_TYPE, 0, a);
            EXPECT_GE(r, 0) << "type " << type << " action " << a;
            l.SetSlowMotionTarget(100, 1);
        }
    }
    // The level still runs its frame afterwards.
    l.m_nLevelFrameCnt = 1;
    l.m_switchingLevels = 0;
    w.hero->m_timer = 5;
    for (int f = 0; f < 3; f++)
        EXPECT_EQ(l.update(), 0);
}
