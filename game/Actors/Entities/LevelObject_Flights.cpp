// LevelObject: the flights of thrown and dropped objects (boxes and crates,
// torches, pooled projectiles) under gravity through the collision world, and
// the tar-pit search of torches and burning arrows.
#include "Actors/ActorLevel.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/EntityLevel.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/Tar.h"
#include "Game.h"
#include "CPlayerProfile.h"
#include "Lib3D/GX_Math.h"
#include "RigidWorld/RigidWorld.h"
#include "Sound/SoundManager.h"

namespace {

// Both are 1.0 in 16.16 fixed point: one full time step and one metre.
enum { NORMAL_TIME_STEP = 0x10000, METRE = 0x10000 };
// Boxes land within 0.3 m of the ground.
enum { BOX_LAND_TOLERANCE = 19659 };
// Box flight searches: props it breaks, NPCs it crushes, boxes it stacks on.
enum { BOX_BREAK_KINDS = 0x42, BOX_BREAK_REACH = 96, BOX_BREAK_HEIGHT = 115, CRUSH_NPC_KINDS = 0x45F,
       CRUSH_REACH = 100, CRUSH_HEIGHT = 150, STACK_KINDS = 0x81, STACK_REACH = 100, STACK_HEIGHT = 110 };
enum { TORCH_PROP_REACH = 70, TORCH_PROP_HEIGHT = 130 };
// Squared ranges (cm): thrown, stones and arrows (and the companion's throws), bombs.
enum { RANGE_DEFAULT = 360000, RANGE_LONG = 6250000, RANGE_BOMB = 1690000 };
// Kind bit masks tested against m_actorType: the long-range kinds and the bomb kinds.
enum { KINDS_LONG_RANGE = 0xC00, KINDS_BOMBS = 0x6000 };
// A burning arrow lights a pit on a draw of 0..749 out of 0..1000.
enum { IGNITE_DRAW_MAX = 749 };
// SIDE_HERO means the flight can hit the hero (an NPC threw it); SIDE_NPC means it can hit NPCs.
enum { SIDE_HERO = 0, SIDE_NPC = 1 };
enum { ARROW_BLOCK_ANGLE = 1500, ARROW_HURT = 25, ARROW_HURT_HARD = 12, STONE_HURT = 3, DAGGER_DAMAGE = 40,
       COMPANION_DAGGER_DAMAGE = 1000, INCIDENT_BEHIND = 50 };

// Converts 16.16 metres to whole centimetres through 64 bits: 0x18000 (1.5 m) gives 98304 * 100 >>
// 16 = 150.
int MetresToCm(int m)
{
    return (int)(((long long)m * 100) >> 16);
}

// Without a game this returns the lower bound a.
int Draw(int a, int b)
{
    return g_pGame ? g_pGame->getRand(a, b) : a;
}

// Scales horizontal speed by 15/16 each step, truncating toward zero on both signs so damping is
// symmetric: 100 becomes 93 and -100 becomes -93. Vertical speed is untouched.
void DampHorizontal(G3DXVECTOR3& v)
{
    auto damp = [](int c) { return c >= 0 ? (c * 15) >> 4 : -((-c * 15) >> 4); };
    v.x = damp(v.x);
    v.y = damp(v.y);
}

// Squared horizontal distance, with the products formed in 64 bits.
long long Dist2(int ax, int ay, int bx, int by)
{
    const long long dx = ax - bx, dy = ay - by;
    return dx * dx + dy * dy;
}

} // namespace

// Advances one time step without changing the object. The step comes from the entity level, or is
// 1.0 without one. It computes v = speed + acc·dt and p = position + v·dt + acc·dt²/2, all in
// 16.16. The caller decides whether to commit the result through StoreFlight.
void LevelObject::Integrate(G3DXVECTOR3& p, G3DXVECTOR3& v) const
{
    IEntityLevel* el = EntityLevel();
    const int dt = el ? el->GetTimeStep() : NORMAL_TIME_STEP;
    const int h = FXMul(dt, dt) / 2;
    v = G3DXVECTOR3(m_vSpd.x + FXMul(m_vAcc.x, dt), m_vSpd.y + FXMul(m_vAcc.y, dt), m_vSpd.z + FXMul(m_vAcc.z, dt));
    p = G3DXVECTOR3(m_vPos.x + FXMul(v.x, dt) + FXMul(m_vAcc.x, h), m_vPos.y + FXMul(v.y, dt) + FXMul(m_vAcc.y, h),
                    m_vPos.z + FXMul(v.z, dt) + FXMul(m_vAcc.z, h));
}

// Commits an integrated step to m_vPos and m_vSpd, then resyncs position from it.
void LevelObject::StoreFlight(const G3DXVECTOR3& p, const G3DXVECTOR3& v)
{
    m_vPos = p;
    m_vSpd = v;
    SyncPositionFromMetres();
}

// Returns the first active tar pit that is not yet burning, lies within Tar::BURN_HEIGHT of the
// object vertically and whose initial waypoint area contains the object's x, y. Returns null
// without an entity level or a match.
Tar* LevelObject::FindTar()
{
    IEntityLevel* el = EntityLevel();
    if (!el)
        return nullptr;
    const int n = el->GetTarCount();
    for (int i = 0; i < n; ++i) {
        Tar* t = el->GetTar(i);
        if (!t || !t->IsActive() || t->IsBurning() || Abs(t->position.z - position.z) > Tar::BURN_HEIGHT)
            continue;
        if (el->IsInsideWaypointArea(position.x, position.y, t->m_initialWP, 0, -1))
            return t;
    }
    return nullptr;
}

// One step of a falling box or crate. Breakable props and one NPC in reach are hit first, then
// horizontal motion is tested. The box lands only once it moves purely vertically and is blocked,
// lies within BOX_LAND_TOLERANCE of the ground, or is below FALL_LIMIT.
void LevelObject::UpdateBoxFlight()
{
    IEntityLevel* el = EntityLevel();
    G3DXVECTOR3 p, v;
    Integrate(p, v);
    if (CActor* prop = FindActor(ACTOR_TYPE_LEVEL_OBJECT, BOX_BREAK_KINDS, BOX_BREAK_REACH, 4096, BOX_BREAK_HEIGHT,
                                 false))
        static_cast<LevelObject*>(prop)->Destroy();
    if (CActor* npc = FindActor(ACTOR_TYPE_HUMAN, CRUSH_NPC_KINDS, CRUSH_REACH, 4096, CRUSH_HEIGHT, false))
        pLevel->ActionTakeDamage(npc, 0, DAMAGE_CRUSH);

    // When blocked sideways, the box drops its horizontal speed and stays put this step, so later
    // steps fall straight down with the integrated vertical speed.
    if ((v.x || v.y) && !IsColFree(p.x, p.y, p.z)) {
        v.x = v.y = 0;
        p = m_vPos;
    }
    if (!v.x && !v.y) {
        // The ground probe starts one metre above the point; without an entity level the point's
        // own z counts as ground.
        const int ground = el ? el->GetGroundZ(p.x, p.y, p.z + METRE) : p.z;
        const bool fellOut = m_vPos.z < FALL_LIMIT;
        if (!IsColFree(p.x, p.y, p.z) || Abs(m_vPos.z - ground) <= BOX_LAND_TOLERANCE || fellOut) {
            m_state = IDLE;
            if (fellOut) {
                // Out of play: it keeps no box in the world.
                clearActorFlag(ACTOR_FLAG_ACTIVE);
                return;
            }
            // A landing box centres itself in x, y on a stacking object found below it.
            if (m_actorType == KIND_BOX) {
                CActor* below = FindActor(ACTOR_TYPE_LEVEL_OBJECT, STACK_KINDS, STACK_REACH, 4096, STACK_HEIGHT, false);
                if (below && below->position.z < position.z) {
                    position.x = below->position.x;
                    position.y = below->position.y;
                }
            }
            CorrectHeight();
            // Converts the corrected centimetre position back to 16.16 metres: 150 cm gives (150
            // << 16) / 100 = 98304.
            m_vPos = G3DXVECTOR3((int)(((long long)position.x << 16) / 100), (int)(((long long)position.y << 16) / 100),
                                 (int)(((long long)position.z << 16) / 100));
            UpdateCollisionBox();
            EnableCollision();
            PlaySoundAtHero(SND_LAND, true);
            return;
        }
    }
    DampHorizontal(v);
    StoreFlight(p, v);
}

// Destroys the first other active, undestroyed scripted object whose collision box is box, then
// ends this flight. A null box or no match leaves both untouched.
void LevelObject::DestroyScriptedPropWithBox(RigidAABOX* box)
{
    const int n = pLevel->GetActorsCount(ACTOR_TYPE_LEVEL_OBJECT);
    for (int i = 0; box && i < n; ++i) {
        LevelObject* o = GetLevelObject(i);
        if (!o || o == this || !o->IsActive() || o->getActorFlag(ACTOR_FLAG_DESTROYED) || o->m_actorType != KIND_SCRIPTED ||
            o->m_collisionBox != box)
            continue;
        o->Destroy();
        EndFlight();
        return;
    }
}

// One step of a thrown torch. Destroying a scripted prop in reach or lighting a tar pit under it
// ends the flight. Otherwise, striking the collision world can destroy the scripted prop owning
// the struck box. The torch then drops vertically or, once it is already vertical and blocked,
// ends its flight.
void LevelObject::UpdateTorchFlight()
{
    IEntityLevel* el = EntityLevel();
    G3DXVECTOR3 p, v;
    Integrate(p, v);
    if (CActor* prop = FindActor(ACTOR_TYPE_LEVEL_OBJECT, KIND_SCRIPTED, TORCH_PROP_REACH, 4096, TORCH_PROP_HEIGHT,
                                 false)) {
        static_cast<LevelObject*>(prop)->Destroy();
        EndFlight();
        return;
    }
    if (Tar* tar = FindTar()) {
        tar->StartBurning();
        EndFlight();
        return;
    }
    RigidWorld* world = pLevel ? pLevel->GetRigidWorld() : nullptr;
    CollisionPoint col;
    // The ray runs from the committed position to the integrated one, so it catches obstacles
    // between the two points and not only at the end point.
    const bool ray = world && world->IntersectsRay(m_vPos, p, col);
    const bool free = IsColFree(p.x, p.y, p.z);
    if (world && (ray || (!free && world->m_last_intersection.result == 2))) {
        // Only a ray result of 2 supplies a box; a blocked end point uses the world's last
        // intersection instead.
        RigidAABOX* box = ray ? (col.result == 2 ? col.pRigidAABOX : nullptr) : world->m_last_intersection.pRigidAABOX;
        DestroyScriptedPropWithBox(box);
        // A match in DestroyScriptedPropWithBox ends the flight, so nothing more moves once the
        // object is inactive.
        if (!IsActive())
            return;
    }
    const int ground = el ? el->GetGroundZ(p.x, p.y, p.z + METRE) : p.z;
    if (v.x || v.y) {
        // Blocked sideways or below FALL_LIMIT: the torch keeps its old x, y, takes the ground z
        // under the new point and falls vertically from then on.
        if (ray || !free || m_vPos.z <= FALL_LIMIT) {
            v.x = v.y = 0;
            p = G3DXVECTOR3(m_vPos.x, m_vPos.y, ground);
        }
    } else if (ray || !free || m_vPos.z < FALL_LIMIT) {
        EndFlight();
        return;
    }
    DampHorizontal(v);
    StoreFlight(p, v);
}

// Applies a projectile's hit and always ends its flight. On the NPC side, arrows take the NPC's
// whole health, daggers deal 40 (1000 from the companion) and report an incident, and bombs
// explode. Throw-immune NPCs take no damage. On the hero side, an arrow may be blocked, stones
// hurt, and bombs explode.
void LevelObject::HitActor(CActor* hit, int side)
{
    IEntityLevel* el = EntityLevel();
    const bool bomb = (m_actorType & KINDS_BOMBS) != 0;
    if (side == SIDE_NPC) {
        if (m_actorType == KIND_ARROW) {
            if (!hit->getActorFlag(NPC_FLAG_THROW_IMMUNE)) {
                pLevel->ActionTakeDamage(hit, el->GetNpcHealth(hit), DAMAGE_ARROW);
                // The hit is marked on the minimap when it is the picked actor or when the hero
                // shot the arrow.
                if (hit == el->GetPickedActor() || (m_parent && m_parent->GetActorType() == ACTOR_TYPE_HERO))
                    hit->addActorFlag(NPC_FLAG_MINIMAP_MARK);
            }
        } else if (m_actorType == KIND_DAGGER) {
            if (!hit->getActorFlag(NPC_FLAG_THROW_IMMUNE)) {
                if (m_parent && m_parent == el->GetYsel()) {
                    pLevel->ActionTakeDamage(hit, COMPANION_DAGGER_DAMAGE, DAMAGE_DAGGER);
                    hit->addActorFlag(NPC_FLAG_MINIMAP_MARK);
                } else {
                    pLevel->ActionTakeDamage(hit, DAGGER_DAMAGE, DAMAGE_DAGGER);
                }
            }
            const int s = Sinus(hit->dir), c = Cosinus(hit->dir);
            // The incident point lies INCIDENT_BEHIND (50) off the victim along (sin, -cos) of its
            // heading; the >> 12 divides out the 12-bit sine scale.
            const Vector3d behind(hit->position.x + ((s * INCIDENT_BEHIND) >> 12),
                                  hit->position.y + ((-c * INCIDENT_BEHIND) >> 12), hit->position.z);
            el->ReportIncident(hit, INCIDENT_MAJOR, behind);
        } else if (bomb) {
            ExplodeSelf();
        }
    } else {
        if (m_actorType == KIND_ARROW) {
            CActorDummy* hero = el->GetHero();
            int a = hero ? hero->dir & 4095 : 0, b = dir & 4095;
            // Unwraps the two headings across 0/4096 so their difference is the short way round:
            // hero 100 and arrow 4000 become 4196 and 4000, a difference of 196.
            if (a <= 1024 && b > 3071)
                a += 4096;
            else if (b <= 1024 && a > 3071)
                b += 4096;
            // The arrow is blocked only while the hero waits in a combat block and the headings
            // differ by at least ARROW_BLOCK_ANGLE. The block sounds and sparkles then replace the
            // hurt.
            if (hero && el->GetHeroState() == ZABRIN_COMBAT_BLOCK_WAIT && Abs(a - b) >= ARROW_BLOCK_ANGLE) {
                SoundManager* sm = g_pGame ? g_pGame->pSoundManager : nullptr;
                if (sm)
                    sm->playSound(SND_BLOCK, 0);
                hero->StartBlockSparkles();
                if (sm)
                    sm->playSound(Draw(SND_BLOCK_FIRST, SND_BLOCK_LAST), 0);
            } else {
                const CPlayerProfile* profile = g_pGame ? g_pGame->m_pPlayerProfile : nullptr;
                // Difficulty 2 gives the smaller hurt, 12 instead of 25.
                const bool hard = profile && profile->m_nDifficulty == 2;
                el->HurtZabrin(hard ? -ARROW_HURT_HARD : -ARROW_HURT, DAMAGE_ARROW);
            }
        } else if (m_actorType == KIND_STONE) {
            el->HurtZabrin(-STONE_HURT, DAMAGE_STONE);
        } else if (bomb) {
            ExplodeSelf();
        }
    }
    EndFlight();
}

// One step of a pooled projectile. The range limit from the thrower comes first, then the tar
// check for burning arrows and integration. Next comes either the locked-target test (NPC side) or
// the world test, and finally a ray against actors. The step is committed even after a hit.
void LevelObject::UpdateProjectileFlight()
{
    IEntityLevel* el = EntityLevel();
    if (!el || !pLevel) {
        EndFlight();
        return;
    }
    CActor* ysel = el->GetYsel();
    if (m_parent) {
        // Squared limits are 600² (6 m) by default, 2500² (25 m) for long-range kinds or the
        // companion's throws, and 1300² (13 m) for bombs. A bomb out of range explodes before its
        // flight ends.
        long long range = RANGE_DEFAULT;
        if ((m_actorType & KINDS_LONG_RANGE) || m_parent == ysel)
            range = RANGE_LONG;
        else if (m_actorType & KINDS_BOMBS)
            range = RANGE_BOMB;
        if (Dist2(position.x, position.y, m_parent->position.x, m_parent->position.y) > range) {
            if (m_actorType & KINDS_BOMBS)
                ExplodeSelf();
            EndFlight();
            return;
        }
    }
    const bool burningArrow = m_actorType == KIND_ARROW && m_parameter == BURNING_ARROW;
    if (burningArrow) {
        if (Tar* tar = FindTar()) {
            // Without a game Draw returns 0, so the pit always lights.
            if (Draw(0, 1000) <= IGNITE_DRAW_MAX)
                tar->StartBurning();
            EndFlight();
            return;
        }
    }
    G3DXVECTOR3 p, v;
    Integrate(p, v);
    // A throw by any human except the companion flies at the hero; throws by the hero, the
    // companion or no thrower fly at NPCs.
    const int side = m_parent && m_parent->GetActorType() == ACTOR_TYPE_HUMAN && m_parent != ysel ? SIDE_HERO : SIDE_NPC;

    CActor* hit = nullptr;
    G3DXVECTOR3 point;
    CActor* target = el->GetTargetActor();
    // With a target set, no world test is made. The target counts as hit once the new point is
    // farther from the thrower, in 3D centimetres, than the target is; the target is then cleared.
    if (side == SIDE_NPC && target && m_parent) {
        // The integrated point is in 16.16 metres while actor positions are in centimetres.
        const Vector3d to(MetresToCm(p.x), MetresToCm(p.y), MetresToCm(p.z));
        const Vector3d& from = m_parent->position;
        if (Dist2(from.x, from.y, target->position.x, target->position.y) +
                (long long)(from.z - target->position.z) * (from.z - target->position.z) <
            Dist2(from.x, from.y, to.x, to.y) + (long long)(from.z - to.z) * (from.z - to.z)) {
            hit = target;
            el->ClearTargetActor();
        }
    } else {
        RigidWorld* world = pLevel->GetRigidWorld();
        CollisionPoint col;
        const bool ray = world && world->IntersectsRay(m_vPos, p, col);
        if (ray || !IsColFree(p.x, p.y, p.z)) {
            if (m_actorType & KINDS_BOMBS) {
                ExplodeSelf();
                EndFlight();
                return;
            }
            // An arrow at the hero may still meet him before the obstacle.
            if (m_actorType == KIND_ARROW && side == SIDE_HERO)
                hit = pLevel->IntersectsRayActors(m_vPos, ray ? G3DXVECTOR3(col.x, col.y, col.z) : p, side, point,
                                                  true);
            if (!hit) {
                if (ray) {
                    // A stopped projectile rests at the ray's hit point.
                    m_vPos = G3DXVECTOR3(col.x, col.y, col.z);
                    SyncPositionFromMetres();
                }
                if (burningArrow) {
                    if (Tar* tar = FindTar())
                        if (Draw(0, 1000) <= IGNITE_DRAW_MAX)
                            tar->StartBurning();
                }
                EndFlight();
                return;
            }
        }
    }
    if (!hit)
        hit = pLevel->IntersectsRayActors(m_vPos, p, side, point, true);
    if (hit && hit != m_parent)
        HitActor(hit, side);
    // This runs even after HitActor has ended the flight.
    StoreFlight(p, v);
}
