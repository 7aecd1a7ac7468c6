// The buried chest of the mission: piles blown away one per press, the walk to the
// chest, the lid and the orbs.
#include "Minigames/Minigame_Chest.h"

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/BoneMath.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "RigidWorld/RigidWorld.h"
#include "SceneObject.h"
#include "Sound/SoundManager.h"

#include <initializer_list>

namespace {
// Runs a buried chest as a per-frame state machine. Near the chest, each action press fades one
// sand pile mesh away. When none is left the collision box shrinks, and a further press walks the
// hero along a route script's waypoints to a placeholder on the chest. Then the lid opens and the
// orbs fly out in a half circle. Init creates the four scene objects and the dynamic box the
// destructor releases, Update advances state and objects, and Render draws what the state leaves
// visible. Positions are centimetres, converted for the rigid world and the hero.
enum {
    RF_CHEST = 0x2000000,
    ANIM_MODE = 17,
    NEAR_BELOW = -100, NEAR_ABOVE = 20, NEAR_RANGE = 400,
    FAR_BELOW = -120, FAR_ABOVE = 30, FAR_RANGE = 500,
    WALK_EYE = 50, ARRIVE_RANGE = 50, WALK_SPEED = 40,
    ORB_RADIUS = 150, ORB_HEIGHT = 100, HALF_TURN = 2048,
    ANIM_LID_OPEN = 1, ANIM_LID_OPEN_IDLE = 2,
    MESSAGE_FACE = 10,
    ROUTE_SCRIPT_CATEGORY = 8,
};

// 16.16 metres from centimetres, truncating.
int CmToFx(int cm) { return (int)((long long)cm * 65536 / 100); }

// Horizontal distance in cm between two points: the engine's table root of the
// squared distance, which is summed in 64 bits so that far points do not wrap to
// near ones; a sum beyond 32 bits is scaled down by fours (the root by twos) first.
int PlaneDistance(int x0, int y0, int x1, int y1)
{
    const long long dx = (long long)x1 - x0, dy = (long long)y1 - y0;
    unsigned long long sq = (unsigned long long)(dx * dx) + (unsigned long long)(dy * dy);
    int shift = 0;
    // A squared sum of 2^34 shifts twice to 2^30. Its root 2^15, shifted left by 2, gives 2^17,
    // the exact root of 2^34.
    for (; sq > 0xFFFFFFFFull; ++shift)
        sq >>= 2;
    return FSqrtI((unsigned)sq) << shift;
}
} // namespace

// Pointers start null and the state at ST_WAITING; Init fills them.
TreasureChest::TreasureChest()
    : m_pObjs(), m_pCollisionBox(nullptr), m_pLevel(nullptr), m_pGame(nullptr), m_pCrtWP(nullptr),
      m_pInitialWP(nullptr), m_nState(ST_WAITING), m_nCurrentPile(0), m_nPileAlpha(0), m_nCounter(0)
{
}

// The prompt is cleared first, and the box leaves the rigid world before it is deleted, pairing
// the add in Init.
TreasureChest::~TreasureChest()
{
    Deactivate();
    for (StaticSceneObject*& o : m_pObjs) {
        delete o;
        o = nullptr;
    }
    RigidWorld* world = m_pLevel ? m_pLevel->pRigidWorld : nullptr;
    if (world && m_pCollisionBox)
        world->RemoveDynamicAABOX(m_pCollisionBox);
    delete m_pCollisionBox;
}

// Returns 0, ERR_CREATE, or the error of the first object whose load fails. Each object is stored
// in m_pObjs before loading, so a failed one is still deleted by the destructor. The box starts
// wide around the buried chest and joins the rigid world when there is one.
int TreasureChest::Init(WAYPOINT* wp)
{
    if (!wp)
        return ERR_CREATE;
    m_pos = Vector3d(wp->x, wp->y, wp->z);
    m_pInitialWP = wp;
    m_pGame = cGame::getGame();
    m_pLevel = m_pGame ? m_pGame->getLevel() : nullptr;
    m_nCurrentPile = 0;
    m_nPileAlpha = PILE_OPAQUE;
    static const struct {
        int slot, type, error;
    } kObjects[] = {{OBJ_CHEST, TYPE_CHEST, ERR_CHEST},
                    {OBJ_PILES, TYPE_PILES, ERR_PILES},
                    {OBJ_BLOW, TYPE_BLOW, ERR_BLOW},
                    {OBJ_MOUND, TYPE_MOUND, ERR_MOUND}};
    for (const auto& k : kObjects) {
        StaticSceneObject* o = new StaticSceneObject(k.type, 0);
        if (!o)
            return ERR_CREATE;
        m_pObjs[k.slot] = o;
        if (o->Load(k.type, true) != 0)
            return k.error;
        o->setTranslation(m_pos);
        if (o->HasAnimation()) {
            o->GetAnimation()->SetAnim(0, ANIM_MODE, 0);
            o->setObjectFlag(SceneObject::FLAG_ANIMATING);
        }
    }
    m_pCollisionBox = new RigidAABOX();
    if (!m_pCollisionBox)
        return ERR_CREATE;
    for (int& code : m_pCollisionBox->mat_id_face)
        code = RIGID_CODE_DYNAMIC;
    SetBox(-100, 300, -200, 54);
    if (m_pLevel && m_pLevel->pRigidWorld)
        m_pLevel->pRigidWorld->AddDynamicAABOX(m_pCollisionBox);
    return 0;
}

// Offsets are centimetres from the chest, and z always spans from the chest's height to 500 above
// it.
void TreasureChest::SetBox(int minX, int maxX, int minY, int maxY)
{
    AABOX& b = m_pCollisionBox->bb;
    b.minX = CmToFx(m_pos.x + minX);
    b.maxX = CmToFx(m_pos.x + maxX);
    b.minY = CmToFx(m_pos.y + minY);
    b.maxY = CmToFx(m_pos.y + maxY);
    b.minZ = CmToFx(m_pos.z);
    b.maxZ = CmToFx(m_pos.z + 500);
}

// Each mesh of the piles object is one pile. No object means no piles, so a hero coming near finds
// the chest already uncovered.
int TreasureChest::PileCount() const { return m_pObjs[OBJ_PILES] ? m_pObjs[OBJ_PILES]->nMeshes : 0; }

bool TreasureChest::ActionPressed() const { return m_pGame && (m_pGame->_keysPressed & Key_DS_A); }

void TreasureChest::Activate()
{
    if (m_pLevel)
        m_pLevel->Message_Set(STR_PROMPT, true, MESSAGE_FACE, false);
}

void TreasureChest::Deactivate()
{
    if (m_pLevel)
        m_pLevel->Message_Deactivate();
}

void TreasureChest::StartBlowingSand()
{
    m_nState = ST_BLOWING;
    StaticSceneObject* blow = m_pObjs[OBJ_BLOW];
    if (blow && blow->HasAnimation()) {
        blow->GetAnimation()->SetAnim(0, ANIM_MODE, 0);
        blow->GetAnimation()->SetFrame(0);
    }
}

WAYPOINT* TreasureChest::Waypoint(int index) const
{
    CGameResource* res = m_pLevel ? m_pLevel->GetGameResource() : nullptr;
    return res && index >= 0 && index < res->m_nWaypoints ? &res->m_waypoints[index] : nullptr;
}

void TreasureChest::Update()
{
    // Nothing advances without a hero, though the objects still update below.
    CActorHero* hero = m_pLevel ? m_pLevel->HeroActor() : nullptr;
    if (hero) {
        const int dz = hero->position.z - m_pos.z;
        const int h = PlaneDistance(m_pos.x, m_pos.y, hero->position.x, hero->position.y);
        // The leave window (-120..30 in height, 500 in range) is wider than the enter window
        // (-100..20, 400). So a hero at 450 stays near once near, but a waiting chest does not
        // become near there.
        const bool away = dz < FAR_BELOW || dz > FAR_ABOVE || h > FAR_RANGE;
        switch (m_nState) {
        case ST_WAITING:
            if (dz > NEAR_BELOW && dz < NEAR_ABOVE && h < NEAR_RANGE) {
                if (m_nCurrentPile < PileCount()) {
                    Activate();
                    m_nState = ST_NEAR;
                } else {
                    m_nState = ST_UNCOVERED;
                    m_nCounter = 0;
                }
            }
            break;
        case ST_NEAR:
            if (away) {
                Deactivate();
                m_nState = ST_WAITING;
                break;
            }
            m_pLevel->SetInteraction(ICON_BLOW);
            if (ActionPressed())
                StartBlowingSand();
            break;
        case ST_BLOWING:
            m_pLevel->SetInteraction(ICON_BLOW);
            // Alpha drops one step per frame, so a pile takes PILE_OPAQUE frames to fade. The next
            // pile needs a new press from ST_NEAR.
            if (m_nPileAlpha > 0)
                m_nPileAlpha--;
            if (m_nPileAlpha == 0) {
                m_nCurrentPile++;
                if (m_nCurrentPile < PileCount()) {
                    m_nState = ST_NEAR;
                    m_nPileAlpha = PILE_OPAQUE;
                } else {
                    if (m_pObjs[OBJ_BLOW])
                        m_pObjs[OBJ_BLOW]->clearObjectFlag(SceneObject::FLAG_ANIMATING);
                    // The chest lies open to view: a narrower box around it.
                    if (m_pCollisionBox) {
                        SetBox(-100, 100, -100, 54);
                        if (m_pLevel->pRigidWorld)
                            m_pLevel->pRigidWorld->DynamicAABOXChangedPos(m_pCollisionBox);
                    }
                    m_nState = ST_UNCOVERED;
                    m_nCounter = 0;
                    Deactivate();
                }
            }
            break;
        case ST_UNCOVERED:
            m_nCounter++;
            if (away) {
                m_pLevel->SetInteraction(-1);
                m_nState = ST_WAITING;
            } else if (ActionPressed()) {
                // Velocity is zeroed and m_pCrtWP cleared so UpdateWalk picks a fresh route start.
                // The stand point for Arrive is computed once.
                m_nState = ST_WALKING;
                hero->SetState(ZabrinState::WALK_TO_CHEST);
                hero->SetAnim(ZabrinAnim::WALK, ANIM_MODE);
                hero->m_vSpd = G3DXVECTOR3(0, 0, 0);
                m_pCrtWP = nullptr;
                ComputeChestTgt();
            }
            break;
        case ST_WALKING:
            UpdateWalk();
            break;
        case ST_AT_CHEST:
            // The lid waits until the hero's own state reaches OPEN_CHEST.
            if (hero->m_state != ZabrinState::OPEN_CHEST)
                break;
            // A chest without a lid to lift opens at once: the orbs still fly out.
            if (m_pObjs[OBJ_CHEST] && m_pObjs[OBJ_CHEST]->HasAnimation()) {
                m_pObjs[OBJ_CHEST]->GetAnimation()->SetAnim(ANIM_LID_OPEN, ANIM_MODE, 0);
                m_pObjs[OBJ_CHEST]->GetAnimation()->SetFrame(0);
            }
            m_nState = ST_OPENING;
            break;
        case ST_OPENING: {
            CAniMgr* lid = m_pObjs[OBJ_CHEST] ? m_pObjs[OBJ_CHEST]->GetAnimation() : nullptr;
            // Steps the lid each frame until SetNextFrame(0) returns true, then plays the lid
            // sound and switches to the open-idle animation.
            if (!lid || lid->SetNextFrame(0)) {
                if (m_pGame && m_pGame->pSoundManager)
                    m_pGame->pSoundManager->playSound(SND_LID, 0);
                if (lid) {
                    lid->SetAnim(ANIM_LID_OPEN_IDLE, ANIM_MODE, 0);
                    lid->SetNextFrame(0);
                }
                // The counter now holds the orb count; ReleaseOrbs empties it, so the next frame
                // ends in ST_DONE.
                m_nCounter = ORBS;
                m_nState = ST_REWARD;
                hero->SetAnim(ZabrinAnim::IDLE_WAIT, ANIM_MODE);
                hero->SetState(ZabrinState::IDLE);
            }
            break;
        }
        case ST_REWARD:
            if (m_nCounter == 0)
                m_nState = ST_DONE;
            else
                ReleaseOrbs();
            break;
        default:
            break;
        }
    }
    // Objects update every frame, whatever the state and whether or not there is a hero.
    for (StaticSceneObject* o : m_pObjs)
        if (o)
            o->Update();
}

// Angles run 4096 to a turn. Five orbs are spaced 512 apart, at 2048, 2560, 3072, 3584 and 4096,
// and one orb sits at 2048. Targets lie 150 from the chest and 100 above it.
Vector3d TreasureChest::OrbTarget(const Vector3d& chest, int i, int n)
{
    // Half a circle from the chest's -x side through -y to +x.
    const int a = HALF_TURN + i * (n > 1 ? HALF_TURN / (n - 1) : 0);
    return Vector3d(chest.x + ((ORB_RADIUS * Cosinus(a)) >> 12), chest.y + ((ORB_RADIUS * Sinus(a)) >> 12),
                    chest.z + ORB_HEIGHT);
}

void TreasureChest::ReleaseOrbs()
{
    PotionMgr* orbs = m_pLevel ? m_pLevel->m_pPotionsMgr : nullptr;
    // All orbs leave in the same frame, each from the chest toward its target. Without a potion
    // manager none leave, and the count is still cleared.
    for (int i = 0; i < m_nCounter && orbs; i++) {
        const Vector3d t = OrbTarget(m_pos, i, m_nCounter);
        orbs->Add2StateOrb(m_pos.x, m_pos.y, m_pos.z, t.x, t.y, t.z);
    }
    m_nCounter = 0;
}

// Each route action's first parameter names a waypoint. The start is the nearest one in plane
// distance that a ray from the hero, 50 above its position, reaches without hitting the rigid
// world. Returns null without a hero, a route or a visible waypoint.
WAYPOINT* TreasureChest::FindRouteStart()
{
    CActorHero* hero = m_pLevel->HeroActor();
    CGameResource* res = m_pLevel->GetGameResource();
    // A chest without a route script has no route (a negative index would draw one).
    SCRIPT* route = res && m_pInitialWP && m_pInitialWP->script >= 0
                        ? res->GetScript(ROUTE_SCRIPT_CATEGORY, -1, m_pInitialWP->script)
                        : nullptr;
    if (!hero || !route)
        return nullptr;
    const G3DXVECTOR3 from(CmToFx(hero->position.x), CmToFx(hero->position.y), CmToFx(hero->position.z + WALK_EYE));
    WAYPOINT* best = nullptr;
    int bestDist = 0;
    for (int i = 0; i < route->nActions; i++) {
        const SCRIPT_ACTION& action = route->pActions[i];
        WAYPOINT* wp = action.nParams > 0 && action.pParams ? Waypoint(action.pParams[0]) : nullptr;
        if (!wp)
            continue;
        const G3DXVECTOR3 to(CmToFx(wp->x), CmToFx(wp->y), from.z);
        CollisionPoint hit;
        if (m_pLevel->pRigidWorld && m_pLevel->pRigidWorld->IntersectsRay(from, to, hit))
            continue;
        const int d = PlaneDistance(hero->position.x, hero->position.y, wp->x, wp->y);
        if (!best || d < bestDist) {
            best = wp;
            bestDist = d;
        }
    }
    return best;
}

// Follows the route one waypoint at a time. Within 50 of the current waypoint, the hero moves on
// to its first link, and a waypoint without links ends the walk in Arrive. Each frame the hero is
// aimed at the current waypoint and given a velocity of WALK_SPEED times its speed factor.
void TreasureChest::UpdateWalk()
{
    CActorHero* hero = m_pLevel->HeroActor();
    if (!m_pCrtWP)
        m_pCrtWP = FindRouteStart();
    // No start of the route in sight: the walk is called off and the chest waits
    // for the next press.
    if (!m_pCrtWP) {
        hero->m_vSpd = G3DXVECTOR3(0, 0, 0);
        hero->SetAnim(ZabrinAnim::IDLE_WAIT, ANIM_MODE);
        hero->SetState(ZabrinState::IDLE);
        m_nState = ST_UNCOVERED;
        return;
    }
    if (PlaneDistance(hero->position.x, hero->position.y, m_pCrtWP->x, m_pCrtWP->y) < ARRIVE_RANGE) {
        WAYPOINT* next = m_pCrtWP->nLinks > 0 && m_pCrtWP->pLinks ? Waypoint(m_pCrtWP->pLinks[0]) : nullptr;
        if (!next) {
            Arrive(hero);
            return;
        }
        m_pCrtWP = next;
    }
    // Atan2i's angle is turned by 1024 of the 4096 turn and wrapped to 0..4095, then the forward
    // vector (0, -speed) is rotated by it.
    const int heading = (Atan2i(m_pCrtWP->x - hero->position.x, m_pCrtWP->y - hero->position.y) + 1024) & 4095;
    hero->m_dir = hero->m_desired_dir = heading;
    G3DXVECTOR3 ahead(0, -WALK_SPEED * hero->m_speedFactor, 0), v;
    G3DXVec3RotateZ(&v, &ahead, heading);
    hero->m_vSpd.x = v.x;
    hero->m_vSpd.y = v.y;
}

// Snaps the hero onto the stand point, faces it toward m_tgtDir and starts the opening animation.
// The chest and mound stop animating, and the chest waits in ST_AT_CHEST for the hero's state.
void TreasureChest::Arrive(CActorHero* hero)
{
    // The last waypoint of the route: the hero stands where the chest opens.
    hero->m_vPos.x = CmToFx(m_tgtPos.x);
    hero->m_vPos.y = CmToFx(m_tgtPos.y);
    hero->m_vSpd = G3DXVECTOR3(0, 0, 0);
    const int heading = (Atan2i(m_tgtDir.x - m_tgtPos.x, m_tgtDir.y - m_tgtPos.y) + 1024) & 4095;
    hero->m_dir = hero->m_desired_dir = heading;
    hero->SetAnim(ZabrinAnim::IDLE_TO_OPENCHEST, ANIM_MODE);
    hero->SetState(ZabrinState::START_OPEN_CHEST);
    for (int o : {OBJ_CHEST, OBJ_MOUND})
        if (m_pObjs[o])
            m_pObjs[o]->clearObjectFlag(SceneObject::FLAG_ANIMATING);
    m_nState = ST_AT_CHEST;
}

// Finds where the hero stands to open the chest and which way it faces, from an oriented
// placeholder of the chest's animation. The placeholder's translation is scaled down, rotated by
// the chest's transform and added to the chest's position. Its rotation, combined with the
// chest's, turns a 1000-long x vector into a point ahead of that spot. Without an animated chest,
// both stay at the chest's position.
void TreasureChest::ComputeChestTgt()
{
    StaticSceneObject* chest = m_pObjs[OBJ_CHEST];
    m_tgtPos = m_pos;
    m_tgtDir = m_pos;
    if (!chest || !chest->HasAnimation())
        return;
    MAT ph;
    chest->GetAnimation()->GetOrientedPlaceholder(ph, 0, 0, 8);
    const Vector3d local(ph.m30 >> 4, ph.m31 >> 4, ph.m32 >> 4);
    Vector3d world;
    chest->tm.RotateVector(&local, &world);
    m_tgtPos = Vector3d(m_pos.x + (world.x >> 4), m_pos.y + (world.y >> 4), m_pos.z + (world.z >> 4));
    CMatrix44 rot, p;
    rot.Load(&chest->tm);
    // The translation is cleared so only the rotation acts.
    rot.m03 = rot.m13 = rot.m23 = 0;
    p.m00 = ph.m00 >> 2, p.m01 = ph.m01 >> 2, p.m02 = ph.m02 >> 2;
    p.m10 = ph.m10 >> 2, p.m11 = ph.m11 >> 2, p.m12 = ph.m12 >> 2;
    p.m20 = ph.m20 >> 2, p.m21 = ph.m21 >> 2, p.m22 = ph.m22 >> 2;
    rot.Mult(&p);
    const Vector3d ahead(1000, 0, 0);
    Vector3d dir;
    rot.TransformVectorxy(&ahead, &dir);
    m_tgtDir = Vector3d(m_tgtPos.x + (dir.x >> 4), m_tgtPos.y + (dir.y >> 4), m_tgtPos.z);
}

// The chest always draws. Mound and piles draw in the states up to ST_BLOWING in their enum order,
// and the blow effect only while blowing. Once uncovered, the mound stays and the open icon is
// shown.
void TreasureChest::Render(CLib3D* lib)
{
    if (!lib)
        return;
    if (m_pObjs[OBJ_CHEST])
        m_pObjs[OBJ_CHEST]->Render(lib, RF_CHEST);
    if (m_nState <= ST_BLOWING) {
        if (m_pObjs[OBJ_MOUND])
            m_pObjs[OBJ_MOUND]->Render(lib, RF_CHEST);
        RenderSandPile(lib);
        if (m_nState == ST_BLOWING && m_pObjs[OBJ_BLOW])
            m_pObjs[OBJ_BLOW]->Render(lib, RF_CHEST);
    } else if (m_nState == ST_UNCOVERED) {
        if (m_pObjs[OBJ_MOUND])
            m_pObjs[OBJ_MOUND]->Render(lib, RF_CHEST);
        if (m_pLevel)
            m_pLevel->SetInteraction(ICON_OPEN);
    }
}

// Draws the piles not yet blown away, from m_nCurrentPile to the last mesh, under the piles'
// transform pushed around the loop. Only the current pile fades: at full alpha its transparency
// field is 0, and it grows as alpha falls, masked and shifted into the render flags.
void TreasureChest::RenderSandPile(CLib3D* lib)
{
    StaticSceneObject* piles = m_pObjs[OBJ_PILES];
    const u32 shown = SceneObject::FLAG_ACTIVE | SceneObject::FLAG_VISIBLE;
    // Nothing is drawn unless both the active and the visible flags are set.
    if (!lib || !piles || piles->getObjectFlag(shown) != shown)
        return;
    CMatrix44* m = lib->PushMatrix();
    m->Mult(&piles->tm);
    for (int i = m_nCurrentPile; i < piles->nMeshes; i++) {
        CMesh* mesh = piles->pMeshes[i];
        if (!mesh)
            continue;
        u32 flags = RF_CHEST;
        if (i == m_nCurrentPile)
            flags |= (u32)((PILE_OPAQUE - m_nPileAlpha) & CMesh::RF_TRANSPARENCY_MASK) << CMesh::RF_TRANSPARENCY_SHIFT;
        mesh->ClearXLimits();
        mesh->render(lib, flags, 1, piles->tm.m13, -1, -1, -1);
    }
    lib->PopMatrix();
}
