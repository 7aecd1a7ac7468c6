// Blending in with the monks through the hero's own frames: within 349 cm of a
// monk the context icon shows, and holding the action key there walks the hero
// among them (praying when he stands), puts his weapon away, and lets go of it
// again once the key is released.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "NpcWorld.h"

namespace hero_monks_test {

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;
typedef ZabrinAnim A;

namespace {
enum { ICON_MONKS = 18, MONK_LOOK = 20, OTHER_MONK_LOOK = 21, PLAIN_LOOK = 3 };

HeroInput Keys(int held, int pressed = 0)
{
    HeroInput in;
    in.keysCurrent = held;
    in.keysPressed = pressed;
    return in;
}
} // namespace

TEST(HeroMonks, TheActionKeyHeldNearAMonkBlendsTheHeroIn)
{
    const struct {
        const char* name;
        int look;
        int dx;
        bool running;
        bool blends;
        Z::_enum state;
        int anim;
    } cases[] = {
        {"standing by a monk", MONK_LOOK, 200, false, true, Z::IDLE, A::PRAY_IDLE},
        {"standing by the other monk", OTHER_MONK_LOOK, 349, false, true, Z::IDLE, A::PRAY_IDLE},
        {"running by a monk walks", MONK_LOOK, 200, true, true, Z::WALK, A::MONK_WALK},
        {"a monk 350 cm off", MONK_LOOK, 350, false, false, Z::IDLE, A::IDLE_WAIT},
        {"a civilian who is no monk", PLAIN_LOOK, 200, false, false, Z::IDLE, A::IDLE_WAIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        CActorHuman* n = w.AddNpc(CActorHuman::WP_CIVILIAN, 0);
        ASSERT_NE(n, nullptr);
        n->m_appearence = c.look;
        n->SetState(HumanState::IDLE);
        n->position.Init(100, 100, 0); // out of the way during the run-up
        w.PlaceOnGround(Metres(2), Metres(10), 1024);
        h->SetAnim(A::IDLE_WAIT, CActor::ANIM_MODE);
        h->m_weaponNumUses[CActorHero::WEAPON_DAGGERS] = 3;
        h->ActivateWeapon(CActorHero::WEAPON_DAGGERS, true, CActorHero::WEAPON_NONE);
        ASSERT_EQ(h->m_selectedWeapon, CActorHero::WEAPON_DAGGERS);
        const int move = c.running ? (int)Key_RIGHT : 0;
        if (c.running) {
            w.SetInput(Keys(move));
            w.Play(12);
            ASSERT_EQ(h->m_state, Z::RUN);
        }
        n->position.Init(h->position.x + c.dx, h->position.y, 0);
        w.level()->m_interactionIcon = -1;
        // Pressed by a monk the action key starts no action of its own.
        w.SetInput(Keys(move | Key_DS_A, Key_DS_A));
        w.Play(1);
        EXPECT_EQ(w.level()->m_interactionIcon == ICON_MONKS, c.blends);
        EXPECT_EQ((bool)h->IsMovementFlagOn(CActorHero::MOVE_MONK_BLEND), c.blends);
        EXPECT_EQ((bool)h->IsMovementFlagOn(CActorHero::MOVE_WALK), c.blends);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_selectedWeapon,
                  c.blends ? (int)CActorHero::WEAPON_NONE : (int)CActorHero::WEAPON_DAGGERS);
        if (!c.blends)
            continue;
        // The key released: the next frame he is himself again.
        w.SetInput(Keys(move));
        w.Play(1);
        EXPECT_FALSE(h->IsMovementFlagOn(CActorHero::MOVE_MONK_BLEND));
        if (c.running) {
            EXPECT_EQ(h->m_state, Z::RUN);
            EXPECT_EQ(h->GetCurrentAnim(), A::RUN);
        } else {
            EXPECT_EQ(h->m_state, Z::IDLE);
            EXPECT_EQ(h->GetCurrentAnim(), A::IDLE_WAIT);
        }
    }
}

} // namespace hero_monks_test
