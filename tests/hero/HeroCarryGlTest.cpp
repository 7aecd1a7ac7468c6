// The level's drawing of its props leaves the object in the hero's hands to the
// hero, who draws it where it is held: it is not drawn twice, once where it was
// picked up.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "LevelGlFixture.h"
#include "LevelWorld.h"

namespace {

class HeroCarryGl : public qvtest::LevelGlFixture {};

} // namespace

TEST_F(HeroCarryGl, PropsLeaveTheCarriedObjectToTheHero)
{
    Level* level = world->level;
    // The hero of list 0 (its model plays no part here) and a torch-like quad
    // 200 cm in front of the camera as the level's one object.
    CActorHero* hero = new CActorHero();
    hero->SetActorType(ACTOR_TYPE_HERO);
    level->actors[ACTOR_TYPE_HERO] = new CActor*[1]{hero};
    level->nb_of_actors[ACTOR_TYPE_HERO] = 1;
    CActor** old = level->actors[ACTOR_TYPE_LEVEL_OBJECT];
    for (int i = 0; old && i < level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i)
        delete old[i];
    delete[] old;
    LevelObject* quad = new LevelObject();
    level->actors[ACTOR_TYPE_LEVEL_OBJECT] = new CActor*[1]{quad};
    level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT] = 1;
    ASSERT_EQ(quad->Init(0, 200, 0, qvtest::LW_BAKED, 0, 0, LevelObject::KIND_TORCH, 0, -1), 0);
    quad->SetActorType(ACTOR_TYPE_LEVEL_OBJECT);
    quad->position = Vector3d(0, 200, 0);
    quad->addActorFlag(ACTOR_FLAG_ACTIVE);

    for (bool carried : {false, true}) {
        SCOPED_TRACE(carried);
        glClear(GL_COLOR_BUFFER_BIT);
        hero->m_attachedObject = carried ? quad : nullptr;
        CActor* fairies[4];
        EXPECT_EQ(level->RenderProps(fairies, 4), 0);
        EXPECT_EQ(qvtest::ReadPixel(400, 240).r > 0, !carried);
    }
    hero->m_attachedObject = nullptr;
}
