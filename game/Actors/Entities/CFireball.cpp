/*
 * Runs a fireball through phases driven by m_timer, one tick per Update. It waits, then falls with
 * a shadow and a repeating fall sound. At zero it explodes once, applying distance-scaled damage,
 * and then shows the explosion until its animation reports the end. The constructor loads the ball
 * and explosion objects, and Init must then set the target and m_isUsed; Update and Render do
 * nothing before that and again once m_isUsed is cleared. The hero takes fire damage and active
 * human NPCs take stone damage, each only inside a height window around the blast.
 */
#include "Actors/Entities/CFireball.h"

#include "Actors/ActorLevel.h"
#include "Actors/Animation/AniMgr.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/EntityLevel.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"
#include "SceneObject.h"
#include "Sound/SoundManager.h"

namespace {

enum : u32 { RF_OBJECT = 0x2000000u };
// Shadow scale is 768 - timer * 512 / initial: it is 256 when the timer is full and 768 at impact.
enum { SHADOW_MAX_SCALE = 768, SHADOW_GROWTH = 512 };

} // namespace

CFireball::CFireball(int InstanceID)
    : m_explosionAnimation(nullptr), m_ballAnimation(nullptr), m_timer(0), m_initialTimer(0), m_maxDamage(0),
      m_damageRadius(0), m_targetZ(0), m_isUsed(0), position(), pLevel(g_pActorLevel), m_InstanceID(InstanceID)
{
    // The load result is not kept; Update and Render check the objects for null before using them.
    InitAnimations();
}

CFireball::~CFireball()
{
    delete m_explosionAnimation;
    delete m_ballAnimation;
}

int CFireball::InitAnimations()
{
    // Deleting first lets InitAnimations run again without leaking the previous objects.
    delete m_ballAnimation;
    delete m_explosionAnimation;
    m_ballAnimation = new StaticSceneObject(OBJ_BALL, 0);
    m_explosionAnimation = new StaticSceneObject(OBJ_EXPLOSION, 0);
    if (!m_ballAnimation || !m_explosionAnimation)
        return ERR_ALLOC;
    if (m_ballAnimation->Load(OBJ_BALL, true) != 0)
        return ERR_LOAD;
    // Only the ball's animation is started here; Update steps the explosion's frames after the
    // blast.
    m_ballAnimation->InitAnimation(0, 1, -1, 0);
    m_ballAnimation->setObjectFlag(OBJECT_FLAG);
    m_ballAnimation->ClearNeedSaveFlag();
    if (m_explosionAnimation->Load(OBJ_EXPLOSION, true) != 0)
        return ERR_LOAD;
    m_explosionAnimation->SetScale(EXPLOSION_SCALE);
    m_explosionAnimation->setObjectFlag(OBJECT_FLAG);
    m_explosionAnimation->ClearNeedSaveFlag();
    return 0;
}

int CFireball::Init(int posX, int posY, int timer, int maxDmg, int dmgRadius)
{
    position.x = posX;
    position.y = posY;
    m_timer = m_initialTimer = timer;
    m_maxDamage = maxDmg;
    m_damageRadius = dmgRadius;
    // The landing height is 10 cm above the terrain, probed from a height of 5000; with no level
    // it is 10.
    m_targetZ = (pLevel ? pLevel->getTerrainHeight(posX, posY, GROUND_PROBE) : 0) + TARGET_ABOVE_GROUND;
    m_isUsed = 1;
    return 0;
}

int CFireball::DamageAt(int maxDamage, int radius, int dx, int dy)
{
    // The square test rejects far targets cheaply before any squaring.
    if (radius <= 0 || Abs(dx) > radius || Abs(dy) > radius)
        return 0;
    // Squares in 64 bits: a wide radius passes 32 bits.
    const int64_t d2 = (int64_t)dx * dx + (int64_t)dy * dy;
    if (d2 >= (int64_t)radius * radius)
        return 0;
    const int d = FSqrtI64(d2);
    // With max 50 and radius 300, d = 100 gives 50 * 300 / 300 = 50 and d = 250 gives 50 * 150 /
    // 300 = 25. Any d under 100 would exceed max, hence the cap below.
    const int damage = (int)((long long)maxDamage * (radius - d + DAMAGE_BONUS) / radius);
    return damage < maxDamage ? damage : maxDamage;
}

void CFireball::Explode()
{
    IEntityLevel* el = g_pEntityLevel;
    CActorDummy* hero = el ? el->GetHero() : nullptr;
    // A victim is hit only when the blast's z lies between 90 cm below and 270 cm above its feet.
    auto inWindow = [&](const Vector3d& p) { return position.z < p.z + HIT_BELOW && position.z > p.z - HIT_ABOVE; };
    if (hero && inWindow(hero->position)) {
        const int damage =
            DamageAt(m_maxDamage, m_damageRadius, hero->position.x - position.x, hero->position.y - position.y);
        if (damage > 0)
            el->HurtZabrin(-damage, DAMAGE_FIRE);
    }
    const int n = pLevel ? pLevel->GetActorsCount(ACTOR_TYPE_HUMAN) : 0;
    for (int i = 0; i < n; ++i) {
        CActor* npc = pLevel->GetActor(ACTOR_TYPE_HUMAN, i);
        if (!npc || !npc->IsActive() || !inWindow(npc->position))
            continue;
        const int damage =
            DamageAt(m_maxDamage, m_damageRadius, npc->position.x - position.x, npc->position.y - position.y);
        if (damage > 0)
            pLevel->ActionTakeDamage(npc, damage, DAMAGE_STONE);
    }
}

int CFireball::Update()
{
    if (!m_isUsed)
        return 0;
    // The timer keeps falling below zero after the blast, so the explosion branch at exactly 0
    // runs only once.
    --m_timer;
    SoundManager* sm = g_pGame ? g_pGame->pSoundManager : nullptr;
    IEntityLevel* el = g_pEntityLevel;
    CActorDummy* hero = el ? el->GetHero() : nullptr;
    int heroDistance = 0;
    if (hero) {
        const int dx = hero->position.x - position.x, dy = hero->position.y - position.y;
        heroDistance = FSqrtI64((int64_t)dx * dx + (int64_t)dy * dy);
    }
    if (m_timer > 0) {
        // With 100 frames, a is 70; the ball shows for timer values 69 down to 1 at timer * 1000 /
        // 30 cm above the target, for example 2300 at 69 and 33 at 1. a is below m_initialTimer
        // for any positive timer, so the divisor is never 0.
        const int a = m_initialTimer * VISIBLE_PERCENT / 100;
        if (m_timer < a)
            position.z = m_targetZ + m_timer * FALL_HEIGHT / (m_initialTimer - a);
        // The fall sound restarts whenever it stops, so it plays through the whole countdown,
        // including the part before the ball shows.
        if (sm && !sm->isPlaying(SND_FALL))
            sm->playSound1D(SND_FALL, heroDistance, 1, 0, 0, 0, 0);
        return 0;
    }
    if (m_timer == 0) {
        if (sm) {
            sm->stopSound(SND_FALL, 0);
            if (!sm->isPlaying(SND_EXPLODE))
                sm->playSound1D(SND_EXPLODE, heroDistance);
        }
        position.z = m_targetZ;
        Explode();
    }
    // A fireball without its explosion object is free once it has gone off.
    if (!m_explosionAnimation || !m_explosionAnimation->m_pAnimation ||
        m_explosionAnimation->m_pAnimation->SetNextFrame(1))
        m_isUsed = 0;
    return 0;
}

int CFireball::Render(CLib3D* lib)
{
    if (!m_isUsed || !lib)
        return 0;
    // From the blast on, only the explosion is drawn, at the landing point, with no ball or
    // shadow.
    if (m_timer <= 0) {
        if (m_explosionAnimation) {
            m_explosionAnimation->setTranslation(position);
            m_explosionAnimation->Render(lib, RF_OBJECT);
        }
        return 0;
    }
    // This is the same threshold Update uses to start moving the ball down.
    if (m_timer < m_initialTimer * VISIBLE_PERCENT / 100 && m_ballAnimation) {
        m_ballAnimation->setTranslation(position);
        if (m_ballAnimation->m_pAnimation)
            m_ballAnimation->m_pAnimation->SetNextFrame(1);
        m_ballAnimation->Render(lib, RF_OBJECT);
    }
    RenderShadow(lib);
    return 0;
}

void CFireball::RenderShadow(CLib3D* lib)
{
    SceneObject* shadow = pLevel ? pLevel->GetShadow() : nullptr;
    if (!shadow || !lib || m_initialTimer == 0)
        return;
    shadow->setTranslation(position.x, position.y, m_targetZ);
    // Render calls this only while the timer is positive, so the scale stays between 256 and 768
    // and fits in u16.
    shadow->SetScale((u16)(SHADOW_MAX_SCALE - m_timer * SHADOW_GROWTH / m_initialTimer));
    shadow->Render(lib, RF_OBJECT);
}
