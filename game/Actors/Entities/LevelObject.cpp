// LevelObject: set-up, placement and collision box, destruction, the script
// switch and the per-frame step of every state but the flights and the snake.
#include "Actors/Entities/LevelObject.h"

#include "Actors/ActorLevel.h"
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/BoneMath.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/EntityLevel.h"
#include "Actors/Entities/PotionMgr.h"
#include "CGameResource.h"
#include "CPlayerProfile.h"
#include "CTrailMesh.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Mesh.h"
#include "RigidWorld/RigidWorld.h"
#include "Sound/SoundManager.h"

IEntityLevel* g_pEntityLevel = nullptr;

IEntityLevel* EntityLevel()
{
    return g_pEntityLevel;
}

// The static_cast relies on list 3 holding only LevelObject actors; without an actor level there
// is no list and the result is null.
LevelObject* GetLevelObject(int index)
{
    // List 3 holds level objects only.
    return g_pActorLevel ? static_cast<LevelObject*>(g_pActorLevel->GetActor(ACTOR_TYPE_LEVEL_OBJECT, index))
                         : nullptr;
}

namespace {

// Heal divisors of the life-orb size classes 0..4.
const int ORB_HEAL_DIVISOR[5] = {50, 20, 5, 3, 1};
// Tutorial prompts of the life and power-up orbs; the frame left when they show.
enum { TUTORIAL_LIFE_ORB = 1, TUTORIAL_POWERUP_ORB = 2, ORB_TUTORIAL_FRAME = 4, ORB_SOUND_FRAME = 3 };
// Idle searches.
enum { BREAK_DISTANCE = 47, ORB_PICKUP_DISTANCE = 300, ORB_PICKUP_HEIGHT = 100, TARGET_REACH = 99,
       TRIGGER_HERO_HEIGHT = 180 };
// Boxes resting within 0.3 m of the ground stay put.
enum { BOX_REST_TOLERANCE = 19661 };
enum { FADE_STEP = 512, BOMB_LAST_FUSE = -98 };

// 16.16 metres to centimetres, widened to 64 bits so that m * 100 cannot overflow past about 327
// m; the shift floors, so 65536 (1 m) gives 100 and -1 gives -1.
int MetresToCm(int m)
{
    return (int)(((long long)m * 100) >> 16);
}

// Centimetres to 16.16 metres: 100 cm gives 6553600 / 100 = 65536; the division truncates toward
// zero.
int CmToMetres(int cm)
{
    return (int)(((long long)cm << 16) / 100);
}

} // namespace

// m_vAcc starts as gravity pointing down (-z); m_scale 255 holds only until Init sets 32 or 256.
LevelObject::LevelObject()
    : m_CollisionState(0), m_NeedsSave(0), m_state(IDLE), m_animatedMesh(0), m_playAnimation(0), m_objectBounds(),
      m_collisionBox(nullptr), m_vPos(), m_vSpd(), m_vAcc(0, 0, -GRAVITY), m_displayMesh(0), m_parent(nullptr),
      m_trail(nullptr), m_parameter(0), m_scale(255), m_objectDisabled(0)
{
    actor_type = ACTOR_TYPE_LEVEL_OBJECT;
}

// The box is taken out of the rigid world only while it is registered there (m_CollisionState
// set); the world must not keep a pointer to the deleted box.
LevelObject::~LevelObject()
{
    if (m_collisionBox && m_CollisionState && pLevel && pLevel->GetRigidWorld())
        pLevel->GetRigidWorld()->RemoveDynamicAABOX(m_collisionBox);
    delete m_collisionBox;
}

// Position arrives in cm and is kept twice, as cm in position and as 16.16 metres in m_vPos. The
// kind packs objectType into the low 16 bits and objectExtendedType above them, so an extended
// type of 1 gives KIND_EXPLOSION (0x10000).
int LevelObject::Init(int x, int y, int z, int objectMesh, int animatedMesh, int anim, int objectType,
                      int objectExtendedType, int script)
{
    position = Vector3d(x, y, z);
    m_vPos = G3DXVECTOR3(CmToMetres(x), CmToMetres(y), CmToMetres(z));
    m_animatedMesh = (u32)animatedMesh;
    m_playAnimation = (u32)anim;
    m_actorType = objectType | (objectExtendedType << 16);
    m_actorScript = script;
    m_parent = nullptr;
    m_state = IDLE;

    // Triggers are invisible and load no mesh.
    if (m_actorType != KIND_TRIGGER && objectMesh > 0)
        Load(objectMesh); // a failed load leaves an object without meshes
    if (m_actorType & KINDS_GROUNDED)
        CorrectHeight();
    // The box comes from the first mesh's animation box when there is one, else from the union of
    // all meshes' extents; m_objectBounds holds cm offsets from position.
    if (objectType & KINDS_WITH_BOX) {
        if (!m_collisionBox)
            m_collisionBox = new RigidAABOX();
        if (m_collisionBox) {
            VEC mn, mx;
            if (nMeshes > 0 && pMeshes[0] && pMeshes[0]->m_pAnimation) {
                pMeshes[0]->m_pAnimation->GetMeshAABox(0, mn, mx);
            } else {
                bool first = true;
                for (int i = 0; i < nMeshes; ++i) {
                    const CMesh* m = pMeshes[i];
                    if (!m)
                        continue;
                    if (first || m->m_min_x < mn.x) mn.x = m->m_min_x;
                    if (first || m->m_min_y < mn.y) mn.y = m->m_min_y;
                    if (first || m->m_min_z < mn.z) mn.z = m->m_min_z;
                    if (first || m->m_max_x > mx.x) mx.x = m->m_max_x;
                    if (first || m->m_max_y > mx.y) mx.y = m->m_max_y;
                    if (first || m->m_max_z > mx.z) mx.z = m->m_max_z;
                    first = false;
                }
            }
            m_objectBounds = AABOX{mn.x, mx.x, mn.y, mx.y, mn.z, mx.z};
            // Every face of the box is tagged dynamic.
            for (int& code : m_collisionBox->mat_id_face)
                code = RIGID_CODE_DYNAMIC;
            // The box is placed before it is added; m_CollisionState is still 0 here, so the world
            // is not told of a move yet.
            UpdateCollisionBox();
            EnableCollision();
        }
    }
    if (m_actorType == KIND_SNAKE) {
        m_scale = 32;
        SetAnim(3, ANIM_MODE);
        m_state = LEVEL_OBJECT_SNAKE_STATE_IDLE;
    } else {
        m_scale = 256;
    }
    // UpdateCollisionBox and EnableCollision both set m_NeedsSave; it is cleared last so that a
    // freshly placed object needs no save record.
    m_NeedsSave = 0;
    return 0;
}

void LevelObject::SetPosition(int x, int y, int z)
{
    position = Vector3d(x, y, z);
    m_vPos = G3DXVECTOR3(CmToMetres(x), CmToMetres(y), CmToMetres(z));
    m_NeedsSave = 1;
}

// One way only: the cm position follows m_vPos and nothing is rounded back into it.
void LevelObject::SyncPositionFromMetres()
{
    position = Vector3d(MetresToCm(m_vPos.x), MetresToCm(m_vPos.y), MetresToCm(m_vPos.z));
}

// Does nothing when there is no box, when it is not registered or when there is no world, but the
// object is still marked for saving.
void LevelObject::DisableCollision()
{
    m_NeedsSave = 1;
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (!m_collisionBox || !m_CollisionState || !world)
        return;
    world->RemoveDynamicAABOX(m_collisionBox);
    m_CollisionState = 0;
}

// Mirrors DisableCollision: a second call while registered adds nothing.
void LevelObject::EnableCollision()
{
    m_NeedsSave = 1;
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (!m_collisionBox || m_CollisionState || !world)
        return;
    world->AddDynamicAABOX(m_collisionBox);
    m_CollisionState = 1;
}

// World box in 16.16 metres from the cm position plus the cm bounds; position.x 200 with minX -50
// gives 150 cm, which is 98304.
void LevelObject::UpdateCollisionBox()
{
    m_NeedsSave = 1;
    if (!m_collisionBox)
        return;
    AABOX& b = m_collisionBox->bb;
    b.minX = CmToMetres(position.x + m_objectBounds.minX);
    b.maxX = CmToMetres(position.x + m_objectBounds.maxX);
    b.minY = CmToMetres(position.y + m_objectBounds.minY);
    b.maxY = CmToMetres(position.y + m_objectBounds.maxY);
    b.minZ = CmToMetres(position.z + m_objectBounds.minZ);
    b.maxZ = CmToMetres(position.z + m_objectBounds.maxZ);
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    // The world is told of the move only while the box is registered in it.
    if (world && m_CollisionState)
        world->DynamicAABOXChangedPos(m_collisionBox);
}

// Takes a 16.16 metre point. The test box is the object's bounds shrunk to two thirds, so minX -30
// cm becomes -20 cm; an object without a box uses a cube of half-side 6553, about 0.1 m. With no
// world every point counts as free.
int LevelObject::IsColFree(int x, int y, int z)
{
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    if (!world)
        return 1;
    AABOX box;
    if (m_collisionBox) {
        auto scaled = [](int b) { return CmToMetres(2 * b / 3); };
        box = AABOX{x + scaled(m_objectBounds.minX), x + scaled(m_objectBounds.maxX),
                    y + scaled(m_objectBounds.minY), y + scaled(m_objectBounds.maxY),
                    z + scaled(m_objectBounds.minZ), z + scaled(m_objectBounds.maxZ)};
    } else {
        const int r = 6553;
        box = AABOX{x - r, x + r, y - r, y + r, z - r, z + r};
    }
    return world->IntersectsAABox(box) ? 0 : 1;
}

// A script of -1 means the object has none.
void LevelObject::RunOwnScript(int waypoint)
{
    IEntityLevel* el = EntityLevel();
    if (m_actorScript != -1 && el)
        el->RunScript(m_actorScript, waypoint, 0);
}

// Straight-line cm distance to the hero; the squared sum is clamped to 32 bits before the integer
// square root. Without a hero it returns 0.
int LevelObject::HeroDistance() const
{
    IEntityLevel* el = EntityLevel();
    CActorDummy* hero = el ? el->GetHero() : nullptr;
    if (!hero)
        return 0;
    const long long dx = hero->position.x - position.x, dy = hero->position.y - position.y,
                    dz = hero->position.z - position.z;
    const long long d2 = dx * dx + dy * dy + dz * dz;
    return FSqrtI(d2 > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (unsigned)d2);
}

// With unlessPlaying set, a sound that is already playing is not started again.
void LevelObject::PlaySoundAtHero(int sound, bool unlessPlaying)
{
    SoundManager* sm = g_pGame ? g_pGame->pSoundManager : nullptr;
    if (!sm || (unlessPlaying && sm->isPlaying(sound)))
        return;
    sm->playSound1D(sound, HeroDistance());
}

void LevelObject::ExplodeSelf()
{
    IEntityLevel* el = EntityLevel();
    if (el)
        el->ExplodeBomb(this);
}

void LevelObject::EndFlight()
{
    m_state = IDLE;
    clearActorFlag(ACTOR_FLAG_ACTIVE);
}

// A scripted object whose animatedMesh is -1 only disappears and runs its script, and returns
// before the destroyed flag is set. Any other breakable or scripted object switches to display
// mesh 1 and restarts animation 0, and a breakable one first asks the potion manager for an orb at
// its position.
void LevelObject::Destroy()
{
    m_NeedsSave = 1;
    if (m_actorType & (KIND_BREAKABLE | KIND_SCRIPTED)) {
        if ((m_actorType & KIND_SCRIPTED) && (int)m_animatedMesh == -1) {
            clearActorFlag(ACTOR_FLAG_ACTIVE);
            RunOwnScript(0);
            return;
        }
        if (m_actorType & KIND_BREAKABLE) {
            IEntityLevel* el = EntityLevel();
            PotionMgr* potions = el ? el->GetPotionMgr() : nullptr;
            if (potions) {
                Vector3d pos = position;
                potions->TryAddOrb(&pos, 0);
            }
        }
        m_displayMesh = 1;
        SetAnim(0, 1);
    }
    // The snake plays animation 5 and is removed when that ends; every other kind goes to
    // DESTROIED, where Update plays out the animation and then fades.
    if (m_actorType == KIND_SNAKE) {
        SetAnim(5, ANIM_MODE);
        m_state = PLAY_ANIM_AND_DIE;
        PlaySoundAtHero(SND_SNAKE_DIE, false);
    } else {
        m_state = DESTROIED;
    }
    addActorFlag(ACTOR_FLAG_DESTROYED);
    if (m_collisionBox && m_CollisionState && pLevel && pLevel->GetRigidWorld()) {
        pLevel->GetRigidWorld()->RemoveDynamicAABOX(m_collisionBox);
        m_CollisionState = 0;
    }
    RunOwnScript(0);
    // This is an equality test, so only a purely breakable kind plays the break sound.
    if (m_actorType == KIND_BREAKABLE)
        PlaySoundAtHero(SND_BREAK, false);
}

// m_objectDisabled makes DisableObject and EnableObject idempotent.
void LevelObject::DisableObject()
{
    m_NeedsSave = 1;
    if (m_objectDisabled)
        return;
    clearActorFlag(ACTOR_FLAG_ACTIVE);
    DisableCollision();
    m_objectDisabled = 1;
}

void LevelObject::EnableObject()
{
    m_NeedsSave = 1;
    if (!m_objectDisabled)
        return;
    addActorFlag(ACTOR_FLAG_ACTIVE);
    EnableCollision();
    m_objectDisabled = 0;
}

// Bone 0's translation row from CAniMgr::pBoneMats is turned by the hero's matrix and added to the
// hero's cm position.
bool LevelObject::GetHeroBonePoint(Vector3d& out)
{
    IEntityLevel* el = EntityLevel();
    CActorDummy* hero = el ? el->GetHero() : nullptr;
    if (!hero)
        return false;
    const MAT& bone = CAniMgr::pBoneMats[0];
    const Vector3d local(bone.m30 >> 4, bone.m31 >> 4, bone.m32 >> 4);
    Vector3d turned;
    const CMatrix44 world = hero->GetMatrix();
    world.RotateVector(&local, &turned);
    out = Vector3d(hero->position.x + (turned.x >> 4), hero->position.y + (turned.y >> 4),
                   hero->position.z + (turned.z >> 4));
    return true;
}

// The snake runs its own step whatever its state; every other kind is stepped by m_state, and an
// attached trail then receives the position reached this frame.
int LevelObject::Update()
{
    if (m_actorType == KIND_SNAKE) {
        UpdateSnake();
        return 0;
    }
    switch (m_state) {
    case IDLE: UpdateIdle(); break;
    case DESTROIED: {
        // Smoke advances only on even frames, so its animation runs at half speed.
        const bool step = m_actorType != KIND_SMOKE || !g_pGame || (g_pGame->_nFrameCounter & 1) == 0;
        // An effect whose model has no animation has nothing to play: it is over at
        // once, or it would hold its pool slot (and its thrower) for ever.
        const bool effect = m_actorType == KIND_EXPLOSION || m_actorType == KIND_SMOKE;
        // Effects stop being active as soon as they reach FADE_AND_DIE; other kinds go on to fade
        // out.
        if (step && ((effect && !m_pAnimation) || SetNextFrame(1, 0))) {
            m_state = FADE_AND_DIE;
            if (effect)
                clearActorFlag(ACTOR_FLAG_ACTIVE);
        }
        break;
    }
    case PLAY_ANIM_AND_DIE:
        m_NeedsSave = 1;
        if (SetNextFrame(1, 0))
            clearActorFlag(ACTOR_FLAG_ACTIVE);
        break;
    case FADE_AND_DIE:
        m_NeedsSave = 1;
        // The fade takes 512 a frame. Transparency is reset to opaque at the end, so the object is
        // opaque again if it is reused.
        if (m_transparencyValue > 0)
            m_transparencyValue = (short)(m_transparencyValue - FADE_STEP);
        if (m_transparencyValue <= 0) {
            m_transparencyValue = FADE_OPAQUE;
            m_transparencyValueStep = 0;
            clearActorFlag(ACTOR_FLAG_ACTIVE);
        }
        break;
    // Boxes and crates, torches and everything else thrown or dropped each have their own flight
    // step.
    case THROWN:
    case DROPPED:
        m_NeedsSave = 1;
        if (m_actorType & (KIND_BOX | KIND_CRATE))
            UpdateBoxFlight();
        else if (m_actorType & KIND_TORCH)
            UpdateTorchFlight();
        else
            UpdateProjectileFlight();
        break;
    // PUT_DOWN lasts one frame: the object snaps to the ground, its box moves and is registered
    // again, and it goes back to IDLE.
    case PUT_DOWN:
        m_NeedsSave = 1;
        CorrectHeight();
        if (m_collisionBox) {
            UpdateCollisionBox();
            EnableCollision();
        }
        m_state = IDLE;
        break;
    // THROWN_START waits one frame before the flight begins.
    case THROWN_START:
        m_NeedsSave = 1;
        m_state = THROWN;
        break;
    case TRACKING_ZABRIN: UpdateOrbTracking(); break;
    // m_parameter holds a time here; the signed difference lets the test pass once that time has
    // gone by.
    case ORB_INVISIBLE:
        if ((int)(cGame::GetTime() - m_parameter) > 0) {
            m_state = TRACKING_ZABRIN;
            m_transparencyValue = FADE_OPAQUE;
            m_parameter = ORB_FLIGHT_FRAMES;
        }
        break;
    // m_parameter counts frames of straight motion along m_vSpd; at 0 the orb starts tracking the
    // hero with a fresh count of 10.
    case ORB_RADIAL:
        if (m_parameter != 0) {
            --m_parameter;
            m_vPos += m_vSpd;
        } else {
            m_parameter = ORB_FLIGHT_FRAMES;
            m_state = TRACKING_ZABRIN;
        }
        // The cm position follows m_vPos; m_vPos is not rounded back through it,
        // or the flight would fall short by a centimetre a frame.
        SyncPositionFromMetres();
        m_NeedsSave = 1;
        break;
    default: break;
    }
    if (m_trail)
        m_trail->AddPoint(position.x, position.y, position.z);
    return 0;
}

// Each frame closes 1/n of the gap to the hero's bone point, n being the frames left. From 10 the
// orb moves 1/9, then 1/8, and at 1 the whole rest, so it lands exactly on the point. The tutorial
// shows at 4 frames left and the sound plays at 3. el cannot be null here, because the hero point
// was found through it.
void LevelObject::UpdateOrbTracking()
{
    IEntityLevel* el = EntityLevel();
    Vector3d target;
    if (!GetHeroBonePoint(target))
        return;
    --m_parameter;
    if (m_parameter != 0) {
        position.x += (target.x - position.x) / m_parameter;
        position.y += (target.y - position.y) / m_parameter;
        position.z += (target.z - position.z) / m_parameter;
        if (m_parameter == ORB_TUTORIAL_FRAME)
            el->StartTutorial(m_actorType == KIND_LIFE_ORB ? TUTORIAL_LIFE_ORB : TUTORIAL_POWERUP_ORB);
        if (m_parameter == ORB_SOUND_FRAME)
            PlaySoundAtHero(SND_PICKUP, false);
        return;
    }
    CActorDummy* hero = el->GetHero();
    PotionMgr* potions = el->GetPotionMgr();
    // A dying hero, or one with no health, gets nothing, but the orb still disappears.
    if (!el->IsHeroDying() && hero->GetHealthPoints() >= 1) {
        if (m_actorType == KIND_LIFE_ORB) {
            // animatedMesh doubles as the life orb's size class: a maximum of 500 with class 1
            // heals 500 / 20 = 25. Classes from 5 up heal nothing but still splash.
            if (m_animatedMesh < 5)
                hero->AddHealthPoints(hero->GetMaxHealthPoints() / ORB_HEAL_DIVISOR[m_animatedMesh]);
            if (potions)
                potions->AddSplash(true);
        } else {
            CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
            if (profile) {
                ++profile->m_nTotalOrbs;
                ++profile->m_nTotalGainedOrbs;
            }
            if (g_pGame)
                g_pGame->m_NeedsMinimapUpdate = 1;
            if (potions)
                potions->AddSplash(false);
        }
    }
    clearActorFlag(ACTOR_FLAG_ACTIVE);
}

void LevelObject::UpdateIdle()
{
    IEntityLevel* el = EntityLevel();
    switch (m_actorType) {
    case KIND_BOX:
    case KIND_CRATE: {
        // The box stays out of the world while the ground is probed from 1 m above it. Within 0.3
        // m it is registered again; at 2 m over ground at 1.5 m the gap is 32768, above 19661, so
        // it falls from rest through THROWN.
        SetNextFrame(1, 0);
        m_vPos = G3DXVECTOR3(CmToMetres(position.x), CmToMetres(position.y), CmToMetres(position.z));
        DisableCollision();
        if (!el) {
            EnableCollision(); // no mission frame to say it should fall
            break;
        }
        const int ground = el->GetGroundZ(m_vPos.x, m_vPos.y, m_vPos.z + GFIXED_ONE);
        if (Abs(ground - m_vPos.z) < BOX_REST_TOLERANCE) {
            EnableCollision();
        } else {
            m_vSpd = G3DXVECTOR3();
            m_state = THROWN;
        }
        break;
    }
    case KIND_BREAKABLE: {
        if (!el)
            break;
        // The object breaks only when the hero is within BREAK_DISTANCE and its height, and is
        // standing, walking, running or falling.
        CActor* hero = FindActor(ACTOR_TYPE_HERO, FIND_ALL, BREAK_DISTANCE, 4096,
                                 m_objectBounds.maxZ - m_objectBounds.minZ, false);
        if (!hero)
            break;
        const int s = el->GetHeroState();
        if (s == ZABRIN_IDLE || s == ZABRIN_WALK || s == ZABRIN_RUN || s == ZABRIN_FALL)
            Destroy();
        break;
    }
    case KIND_LIFE_ORB:
    case KIND_POWERUP_ORB:
        SetNextFrame(1, 0);
        if (FindActor(ACTOR_TYPE_HERO, FIND_ALL, ORB_PICKUP_DISTANCE, 4096, ORB_PICKUP_HEIGHT, false)) {
            m_state = TRACKING_ZABRIN;
            m_parameter = ORB_FLIGHT_FRAMES;
        }
        break;
    // Actor flag 1 or a missing hero or resource switches the trigger off. Waypoint property 2 is
    // a height, and the swap allows a negative one. A waypoint at z 100 with height 200 spans
    // 100..300, so a hero at 0 (reaching 180) overlaps it. Leaving IDLE makes the trigger fire
    // only once.
    case KIND_TRIGGER: {
        CActorDummy* hero = el ? el->GetHero() : nullptr;
        CGameResource* res = pLevel ? pLevel->GetGameResource() : nullptr;
        if (getActorFlag(1) || !hero || !res)
            break;
        const int w = m_initialWaypointID;
        if (!res->m_waypoints || w < 0 || w >= res->m_nWaypoints)
            break;
        const WAYPOINT* wp = &res->m_waypoints[w];
        int lower = wp->z, upper = wp->z + (wp->nProps > 2 && wp->pProps ? wp->pProps[2] : 0);
        if (upper < lower) {
            const int t = lower;
            lower = upper;
            upper = t;
        }
        if (hero->position.z < upper && lower < hero->position.z + TRIGGER_HERO_HEIGHT &&
            el->IsInsideWaypointArea(hero->position.x, hero->position.y, m_initialWaypointID, 0, -1)) {
            m_state = FADE_AND_DIE;
            if (m_actorScript != -1)
                el->RunScript(m_actorScript, m_initialWaypointID, 0);
            PlaySoundAtHero(SND_PICKUP, false);
        }
        break;
    }
    // m_parameter is the fuse. Starting at 0 it never hits 0 again; it goes negative and explodes
    // once below -98, after 99 frames.
    case KIND_BOMB:
    case KIND_SMOKE_BOMB:
        --m_parameter;
        if (m_parameter == 0 || m_parameter < BOMB_LAST_FUSE) {
            ExplodeSelf();
            clearActorFlag(ACTOR_FLAG_ACTIVE);
            m_NeedsSave = 1;
        }
        break;
    // A splash sits on the hero's bone point until its animation ends.
    case KIND_LIFE_SPLASH:
    case KIND_POWERUP_SPLASH: {
        Vector3d p;
        if (GetHeroBonePoint(p))
            position = p;
        if (SetNextFrame(1, 0))
            clearActorFlag(ACTOR_FLAG_ACTIVE);
        break;
    }
    // Checks the four pool slots from the dagger pool's first index. Any active dagger within 99
    // cm on every axis fires the script; the break leaves only the loop.
    case KIND_DAGGER_TARGET: {
        const int first = pLevel ? pLevel->GetPoolIndex0(KIND_DAGGER) : 0;
        for (int i = first; i < first + 4; ++i) {
            LevelObject* d = GetLevelObject(i);
            if (!d || !d->IsActive() || d->m_actorType != KIND_DAGGER)
                continue;
            if (Abs(d->position.x - position.x) > TARGET_REACH || Abs(d->position.y - position.y) > TARGET_REACH ||
                Abs(d->position.z - position.z) > TARGET_REACH)
                continue;
            RunOwnScript(0);
            m_state = DESTROIED;
            clearActorFlag(ACTOR_FLAG_ACTIVE);
            break;
        }
        break;
    }
    default: break;
    }
}
