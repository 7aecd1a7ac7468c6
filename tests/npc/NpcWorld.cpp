/*
 * Builds the NPC test world on the hero harness: its library holds the NPCs' carried objects plus
 * the given character model under the hero's object id. The level gets an empty human list of
 * CAPACITY slots unless it already has one, AddNpc appends to it, and the destructor clears the
 * level's behaviours.
 */
#include "NpcWorld.h"

#include "Actors/Human/CActorHuman.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"

namespace qvtest {

namespace {
std::vector<datakit::LibraryObject> NpcObjects(const std::vector<uint8_t>& characterModel)
{
    std::vector<datakit::LibraryObject> objects = datakit::NpcCarriedObjects();
    objects.push_back({datakit::HERO_OBJECT_ID, characterModel});
    return objects;
}
} // namespace

NpcWorld::NpcWorld(const datakit::MissionResource* resource, const datakit::CollisionWorldData& world)
    : NpcWorld(resource, world, datakit::WriteCharacterModel())
{
}

NpcWorld::NpcWorld(const datakit::MissionResource* resource, const datakit::CollisionWorldData& world,
                   const std::vector<uint8_t>& characterModel)
    : HeroWorld(world, NpcObjects(characterModel), resource)
{
    Level* lvl = level();
    if (!ok() || !lvl || lvl->actors[ACTOR_TYPE_HUMAN])
        return;
    // The trailing () value-initialises every slot to null.
    lvl->actors[ACTOR_TYPE_HUMAN] = new CActor*[CAPACITY]();
    lvl->nb_of_actors[ACTOR_TYPE_HUMAN] = 0;
}

NpcWorld::~NpcWorld()
{
    if (Level* lvl = level())
        lvl->ClearBehaviours();
}

CActorHuman* NpcWorld::AddNpc(int wpType, int appearance, int* result)
{
    Level* lvl = level();
    if (!lvl || !lvl->actors[ACTOR_TYPE_HUMAN] || lvl->nb_of_actors[ACTOR_TYPE_HUMAN] >= CAPACITY)
        return nullptr;
    // The old count becomes the new index and actor id: the first NPC gets id 0 at (500, 500), the
    // second id 1 at (560, 500).
    const int k = lvl->nb_of_actors[ACTOR_TYPE_HUMAN]++;
    CActorHuman* npc = new CActorHuman();
    lvl->actors[ACTOR_TYPE_HUMAN][k] = npc;
    npc->SetActorType(ACTOR_TYPE_HUMAN);
    npc->SetActorId(k);
    npc->addActorFlag(ACTOR_FLAG_ACTIVE);
    npc->position.Init(500 + 60 * k, 500, 0);
    // The NPC stays in the list whatever this returns; callers judge `result` themselves.
    const int r = npc->SetTypeAndAppearence(wpType, appearance);
    if (result)
        *result = r;
    return npc;
}

} // namespace qvtest
