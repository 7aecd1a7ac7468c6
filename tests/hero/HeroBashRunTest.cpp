// The bash run through the hero's own frames: running, the action key sends him
// through a shield guard found ahead by the frame's scan (300 cm each way, a
// sixth of a turn either side, not an immune one), and the guard is knocked over
// while the hero is within 150 cm of him.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "NpcWorld.h"

namespace hero_bash_run_test {

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;
typedef HumanState H;

namespace {
// Builds the frame's input: the held keys go to keysCurrent and the pressed ones to keysPressed,
// while the other fields keep HeroInput's defaults.
HeroInput Keys(int held, int pressed = 0)
{
    HeroInput in;
    in.keysCurrent = held;
    in.keysPressed = pressed;
    return in;
}
// Actor flag set on the guard in the immune case, where no bash starts.
const u32 IMMUNE = 1u << 28;
} // namespace

TEST(HeroBashRun, ARunningHeroBashesThroughAShieldGuardAhead)
{
    // Reading the cases: 300 cm ahead still starts the bash but 301 cm does not, and 250 cm starts
    // it without knocking the guard over in the same frame; (150,80) is knocked over even though
    // it is 170 cm away in a straight line.
    const struct {
        const char* name;
        int wpType;
        int dx, dy;
        bool immune, walking;
        bool bashes, knocked;
    } cases[] = {
        {"a shield guard 140 cm ahead", CActorHuman::WP_SHIELD, 140, 0, false, false, true, true},
        {"150 cm ahead and aside", CActorHuman::WP_SHIELD, 150, 80, false, false, true, true},
        {"250 cm ahead: out of reach", CActorHuman::WP_SHIELD, 250, 0, false, false, true, false},
        {"300 cm ahead, at the scan's edge", CActorHuman::WP_SHIELD, 300, 0, false, false, true, false},
        {"301 cm ahead", CActorHuman::WP_SHIELD, 301, 0, false, false, false, false},
        {"an eighth of a turn off", CActorHuman::WP_SHIELD, 200, 200, false, false, false, false},
        {"behind", CActorHuman::WP_SHIELD, -200, 0, false, false, false, false},
        {"an immune shield guard", CActorHuman::WP_SHIELD, 140, 0, true, false, false, false},
        {"a plain guard", CActorHuman::WP_GUARD, 140, 0, false, false, false, false},
        {"walking, not running", CActorHuman::WP_SHIELD, 140, 0, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        CActorHuman* n = w.AddNpc(c.wpType, 0);
        ASSERT_NE(n, nullptr);
        n->position.Init(100, 100, 0); // out of the way during the run-up
        n->SetState(H::IDLE);
        if (c.immune)
            n->addActorFlag(IMMUNE);
        // Starts at (2 m, 10 m) facing 1024, the way Key_RIGHT runs him, with twelve frames of
        // run-up to reach the running state.
        w.Place(Metres(2), Metres(10), 0, 1024);
        if (c.walking)
            h->SetMovementFlagOn(CActorHero::MOVE_FORCED_WALK);
        w.SetInput(Keys(Key_RIGHT));
        w.Play(12);
        ASSERT_EQ(h->m_state, c.walking ? Z::WALK : Z::RUN);

        // The guard is placed relative to where the run-up ended, so dx and dy are offsets from
        // the hero at the press.
        n->position.Init(h->position.x + c.dx, h->position.y + c.dy, 0);
        w.SetInput(Keys(Key_RIGHT, Key_DS_A));
        // One frame with the action key pressed while the run is still held.
        w.Play(1);
        EXPECT_EQ(h->m_state == Z::BASH_RUN, c.bashes);
        if (!c.bashes)
            continue;
        // The same frame's step knocks over a guard within reach.
        EXPECT_EQ(n->m_state == H::SHIELDGUY_HIT, c.knocked);
        if (c.knocked) {
            EXPECT_EQ(n->GetCurrentAnim(), 350);
            // Once knocked over, the guard is no longer the hero's victim; a guard out of reach
            // stays his victim.
            EXPECT_EQ(h->m_victim, nullptr);
        } else {
            EXPECT_EQ(h->m_victim, n) << "still on his way";
        }
    }
}

TEST(HeroBashRun, TheBashRunCarriesTheHeroToAGuardAsFarAsItIsOfferedFrom)
{
    // Distances past the reach of the first frame but within the scan.
    for (int dx : {160, 220, 300}) {
        SCOPED_TRACE(dx);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        CActorHuman* n = w.AddNpc(CActorHuman::WP_SHIELD, 0);
        ASSERT_NE(n, nullptr);
        n->position.Init(100, 100, 0);
        n->SetState(H::IDLE);
        w.Place(Metres(2), Metres(10), 0, 1024);
        w.SetInput(Keys(Key_RIGHT));
        w.Play(12);
        ASSERT_EQ(h->m_state, Z::RUN);

        n->position.Init(h->position.x + dx, h->position.y, 0);
        w.SetInput(Keys(Key_RIGHT, Key_DS_A));
        w.Play(1);
        ASSERT_EQ(h->m_state, Z::BASH_RUN);
        // The action key is let go and the run held, for at most 40 frames while the bash lasts.
        w.SetInput(Keys(Key_RIGHT));
        for (int f = 0; f < 40 && h->m_state == Z::BASH_RUN; ++f)
            w.Play(1);
        EXPECT_EQ(n->m_state, H::SHIELDGUY_HIT) << "knocked over on the way";
    }
}

}  // namespace hero_bash_run_test
