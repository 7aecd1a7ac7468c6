/*
 * Drives a tar pit through four states. From inactive it goes to appearing, then sticky once the
 * appear animation ends, then burning after StartBurning. Three scene objects are owned here: the
 * tar, the fire on the tar and a scaled fire above it. All are placed from position, which Init
 * fixes on the terrain before LoadAnimations creates them. Each Update advances the current
 * objects. While burning it also damages active humans inside the pit's waypoint area. Render
 * draws nothing while inactive or far from the hero on x.
 */
#include "Actors/Entities/Tar.h"

#include "Actors/ActorLevel.h"
#include "Actors/Animation/AniMgr.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/EntityLevel.h"
#include "CGameResource.h"
#include "Lib3D/GX_Math.h"
#include "SceneObject.h"

namespace {

enum : u32 { RF_OBJECT = 0x2000000u };

// Advances a scene object's animation: its end flag, or 1 without a player.
int Advance(StaticSceneObject* o)
{
    // A missing object or animation reports 1 (ended), so a state waiting on it is not held
    // forever.
    return o && o->m_pAnimation ? o->m_pAnimation->SetNextFrame(1) : 1;
}

} // namespace

Tar::Tar(int InstanceID)
    : m_tarAnimation(nullptr), m_fireOnTarAnimation(nullptr), m_fireAboveTarAnimation(nullptr), position(),
      pLevel(g_pActorLevel), m_fireMeshID(0), m_tarMeshID(0), m_InstanceID(InstanceID), m_state(STATE_INACTIVE),
      m_stickyActive(FALSE), m_initialWP(-1)
{
}

Tar::~Tar()
{
    FreeAnimations();
}

void Tar::FreeAnimations()
{
    delete m_tarAnimation;
    delete m_fireOnTarAnimation;
    delete m_fireAboveTarAnimation;
    // The pointers are nulled so FreeAnimations can run again, from LoadAnimations or the
    // destructor, without a second delete.
    m_tarAnimation = m_fireOnTarAnimation = m_fireAboveTarAnimation = nullptr;
}

int Tar::Init(int posX, int posY, int posZ, int tarMesh, int fireMesh, int initialWP)
{
    const int ground = pLevel ? pLevel->getTerrainHeight(posX, posY, posZ) : posZ;
    // The position must be set before LoadAnimations, which places every scene object from it.
    position = Vector3d(posX, posY, ground + GROUND_OFFSET);
    m_initialWP = initialWP;
    m_tarMeshID = tarMesh;
    m_fireMeshID = fireMesh;
    m_state = STATE_INACTIVE;
    const int r = LoadAnimations();
    // On a load error the pit stays STATE_INACTIVE and is not activated. Objects created before
    // the failure stay until the next FreeAnimations.
    if (r != 0)
        return r;
    m_stickyActive = FALSE;
    Activate();
    return 0;
}

int Tar::LoadAnimations()
{
    FreeAnimations();
    // A tar mesh id of zero or less gives a pit with no objects and returns success.
    if (m_tarMeshID <= 0)
        return 0;
    m_tarAnimation = new StaticSceneObject(m_tarMeshID, 0);
    if (!m_tarAnimation)
        return ERR_TAR_ALLOC;
    if (m_tarAnimation->Load(m_tarMeshID, true) != 0)
        return ERR_TAR_LOAD;
    m_tarAnimation->setTranslation(position);
    // Without a fire mesh neither fire object is made, so StartBurning later does nothing.
    if (m_fireMeshID <= 0)
        return 0;
    m_fireOnTarAnimation = new StaticSceneObject(m_fireMeshID, 0);
    if (!m_fireOnTarAnimation)
        return ERR_FIRE_ALLOC;
    if (m_fireOnTarAnimation->Load(m_fireMeshID, true) != 0)
        return ERR_FIRE_LOAD;
    m_fireOnTarAnimation->setTranslation(position);
    m_fireAboveTarAnimation = new StaticSceneObject(FIRE_ABOVE_OBJECT, 0);
    if (!m_fireAboveTarAnimation)
        return ERR_ABOVE_ALLOC;
    if (m_fireAboveTarAnimation->Load(FIRE_ABOVE_OBJECT, true) != 0)
        return ERR_ABOVE_LOAD;
    m_fireAboveTarAnimation->setTranslation(position.x, position.y, position.z + FIRE_ABOVE_HEIGHT);
    m_fireAboveTarAnimation->SetScale(FIRE_ABOVE_SCALE);
    m_fireAboveTarAnimation->setObjectFlag(FIRE_ABOVE_FLAG);
    return 0;
}

void Tar::Activate()
{
    if (m_tarAnimation)
        m_tarAnimation->InitAnimation(0, 1, -1, 0);
    m_state = STATE_APPEARING;
}

int Tar::StartBurning()
{
    // Burning needs both fire objects, and repeated calls while burning are ignored, so the
    // waypoint script runs at most once per ignition.
    if (!m_fireOnTarAnimation || !m_fireAboveTarAnimation || m_state == STATE_BURNING)
        return 0;
    m_fireOnTarAnimation->InitAnimation(0, 1, -1, 0);
    m_fireAboveTarAnimation->InitAnimation(0, 1, -1, 0);
    m_state = STATE_BURNING;
    CGameResource* res = pLevel ? pLevel->GetGameResource() : nullptr;
    IEntityLevel* el = g_pEntityLevel;
    // The script belongs to the pit's waypoint and runs only when the waypoint index is within the
    // resource's table and has a script.
    if (el && res && res->m_waypoints && m_initialWP >= 0 && m_initialWP < res->m_nWaypoints) {
        const int script = res->m_waypoints[m_initialWP].script;
        if (script != -1)
            el->RunScript(script, 0, 0);
    }
    return 0;
}

int Tar::Update()
{
    switch (m_state) {
    case STATE_APPEARING:
        // When the appear animation ends, the tar switches to animation 1 and the pit becomes
        // sticky.
        if (Advance(m_tarAnimation)) {
            if (m_tarAnimation)
                m_tarAnimation->InitAnimation(1, 1, -1, 0);
            m_state = STATE_STICKY;
            m_stickyActive = TRUE;
        }
        break;
    case STATE_STICKY: Advance(m_tarAnimation); break;
    case STATE_BURNING: {
        Advance(m_tarAnimation);
        // Once the fire on the tar finishes its first animation, it changes to animation 1, and
        // this switch happens only once.
        if (Advance(m_fireOnTarAnimation) && m_fireOnTarAnimation && m_fireOnTarAnimation->m_pAnimation &&
            m_fireOnTarAnimation->m_pAnimation->GetCurrentAnim() != 1)
            m_fireOnTarAnimation->InitAnimation(1, 1, -1, 0);
        Advance(m_fireAboveTarAnimation);
        IEntityLevel* el = g_pEntityLevel;
        const int n = pLevel ? pLevel->GetActorsCount(ACTOR_TYPE_HUMAN) : 0;
        for (int i = 0; el && i < n; ++i) {
            CActor* npc = pLevel->GetActor(ACTOR_TYPE_HUMAN, i);
            // Only active humans within BURN_HEIGHT of the pit's height are considered. Each one
            // inside the waypoint area takes BURN_DAMAGE of fire on every frame.
            if (!npc || !npc->IsActive() || Abs(npc->position.z - position.z) > BURN_HEIGHT)
                continue;
            if (el->IsInsideWaypointArea(npc->position.x, npc->position.y, m_initialWP, 0, -1))
                pLevel->ActionTakeDamage(npc, BURN_DAMAGE, DAMAGE_FIRE);
        }
        break;
    }
    default: break;
    }
    return 0;
}

int Tar::Render(CLib3D* lib)
{
    if (m_state == STATE_INACTIVE || !m_tarAnimation || !lib)
        return 0;
    IEntityLevel* el = g_pEntityLevel;
    CActorDummy* hero = el ? el->GetHero() : nullptr;
    if (hero) {
        const int minX = position.x + m_tarAnimation->m_boundingBox.minX;
        const int maxX = position.x + m_tarAnimation->m_boundingBox.maxX;
        // The pit is skipped when its x extent lies wholly outside DRAW_WINDOW on either side of
        // the hero. Without a hero it is always drawn.
        if (maxX < hero->position.x - DRAW_WINDOW || minX > hero->position.x + DRAW_WINDOW)
            return 0;
    }
    m_tarAnimation->Render(lib, RF_OBJECT);
    // The two fire objects are drawn only while burning, on top of the tar.
    if (m_state == STATE_BURNING) {
        if (m_fireOnTarAnimation)
            m_fireOnTarAnimation->Render(lib, RF_OBJECT);
        if (m_fireAboveTarAnimation)
            m_fireAboveTarAnimation->Render(lib, RF_OBJECT);
    }
    return 0;
}
