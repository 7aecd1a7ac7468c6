// A thrown bomb or smoke bomb going off: its sound, its victims and the
// explosion or smoke effect taken from the level's pools.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

namespace {

enum { KIND_BOMB = 8192, KIND_SMOKE_BOMB = 16384, NPC_KIND_GRENADIER = 256 };
enum { SND_BOMB = 153, SND_SMOKE_BOMB = 161 };
enum { GRENADE_REACH = 254, GRENADE_DAMAGE = 30, KILL_DISTANCE = 319, KILL_HEIGHT = 283 };
enum { COUGH_DISTANCE = 511, COUGH_HEIGHT = 123863, SMOKE_TRANSPARENCY = 5376 };

} // namespace

CActor* Level::ExplodeBomb(LevelObject* bomb)
{
    if (!bomb)
        return nullptr;
    CActorHero* hero = HeroActor();
    int d = 0;
    if (hero) {
        const Vector3d v = hero->position - bomb->position;
        d = FSqrtI((unsigned)(v.x * v.x + v.y * v.y + v.z * v.z));
    }
    const int kind = bomb->m_actorType;
    if (pSoundManager && (kind & KIND_BOMB))
        pSoundManager->playSound1D(SND_BOMB, d);
    else if (pSoundManager && (kind & KIND_SMOKE_BOMB))
        pSoundManager->playSound1D(SND_SMOKE_BOMB, d);

    int effectIndex, poolSlot, poolCount;
    bool smoke = false;
    // A grenadier is an NPC of that kind: the hero's kind bits are all set (-1)
    // and must not read as one.
    const CActor* thrower = bomb->m_parent;
    if (thrower && thrower->GetActorType() == ACTOR_TYPE_HUMAN && (thrower->m_actorType & NPC_KIND_GRENADIER)) {
        if (hero && d <= GRENADE_REACH)
            hero->HurtZabrin(-GRENADE_DAMAGE, DAMAGE_FIRE);
        effectIndex = m_explosion_index_0 + 1;
        poolSlot = 1;
        poolCount = m_explosion_num;
    } else if (kind & KIND_BOMB) {
        bomb->KillNpcAfterExplosion(KILL_DISTANCE, KILL_HEIGHT);
        effectIndex = m_explosion_index_0;
        poolSlot = 0;
        poolCount = m_explosion_num;
    } else {
        bomb->FreezeNpcAfterExplosion(COUGH_DISTANCE, COUGH_HEIGHT);
        effectIndex = m_smoke_index_0;
        poolSlot = 0;
        poolCount = m_smoke_num;
        smoke = true;
    }
    // Pools that were never set up leave the explosion without an effect.
    if (poolSlot >= poolCount || effectIndex < 0 || effectIndex >= nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT])
        return nullptr;
    LevelObject* effect = static_cast<LevelObject*>(actors[ACTOR_TYPE_LEVEL_OBJECT][effectIndex]);
    if (!effect)
        return nullptr;
    if (smoke)
        effect->m_transparencyValue = SMOKE_TRANSPARENCY;
    effect->SetPosition(bomb->position.x, bomb->position.y, bomb->position.z);
    effect->m_state = DESTROIED;
    effect->SetAnim(0, CActor::ANIM_MODE);
    // From its first frame: the same animation set again keeps its frame, and a
    // blast cut short (a cutscene's start switches the pools off) stopped midway.
    if (effect->m_pAnimation)
        effect->m_pAnimation->SetFrame(0);
    effect->addActorFlag(ACTOR_FLAG_ACTIVE);
    return effect;
}
