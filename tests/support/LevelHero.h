// The hero of the level tests' worlds, made as the mission start makes it.
#pragma once

#include "Actors/Hero/CActorHero.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"

namespace qvtest {

// A hero as actor 0 of the level's hero list (the level frees it with the
// mission), loaded from the data kit's hero model, at full health in animation
// 1, and made the level's hero. Null when its init or model load fails.
inline CActorHero* AddLevelHero(Level* level)
{
    CActorHero* hero = new CActorHero();
    hero->SetActorType(ACTOR_TYPE_HERO);
    hero->SetActorId(0);
    level->actors[ACTOR_TYPE_HERO] = new CActor*[1];
    level->actors[ACTOR_TYPE_HERO][0] = hero;
    level->nb_of_actors[ACTOR_TYPE_HERO] = 1;
    if (hero->Init() != 0 || hero->Load(datakit::HERO_OBJECT_ID) != 0)
        return nullptr;
    hero->SetHealthPoints(hero->GetMaxHealthPoints());
    hero->SetAnim(1, CActor::ANIM_MODE);
    level->SetHero(hero);
    return hero;
}

} // namespace qvtest
