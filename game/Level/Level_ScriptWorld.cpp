// The script actions that change the mission's world rather than its actors'
// minds: level props, pendulums, area forces, moving platforms, ropes, fireballs
// and collision boxes; placed scene instances and rotating instances; sounds and
// the mission's music row; weather, footprints, fog; the game camera's tuning; and
// the two minigame configurations of the player profile. Every index a script
// names (waypoint, instance, sound) is checked before use.
#include <climits>
#include <cstdint>

#include "Actors/Entities/CAreaForce.h"
#include "Actors/Entities/CFireball.h"
#include "Actors/Entities/CMobilePlatform.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "Effects/CWeatherManager.h"
#include "Effects/FootPrints.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "RigidWorld/RigidWorld.h"
#include "Sound/SoundManager.h"
#include "osp/Log.h"

namespace {

// Type codes that RunWorldAction switches on. Related codes, such as the four platform actions,
// share one case.
enum {
    ACT_OBJECT_ENABLE = 162, ACT_OBJECT_FLAG = 163, ACT_PENDULUM_SWING = 167, ACT_PENDULUM_ACTIVE = 168,
    ACT_PLAY_SOUND = 127, ACT_STOP_SOUND = 128, ACT_SOUND_1D = 151, ACT_STOP_SOUND_1D = 152,
    ACT_STOP_ALL_SOUNDS = 153, ACT_BOX_TOGGLE = 301, ACT_FORCE = 310, ACT_PLATFORM_INSTANCE = 314,
    ACT_PLATFORM_WAIT = 316, ACT_FOG = 317, ACT_FIREBALL = 319, ACT_INTERROGATION_CONFIG = 322,
    ACT_PLATFORM_WAYPOINT = 323, ACT_PLATFORM_WAYPOINT_WAIT = 325, ACT_OBJECT_DIR = 326,
    ACT_ACTOR_COLLISIONS = 327, ACT_OBJECT_RESET = 329, ACT_PICKPOCKET_CONFIG = 338, ACT_OBJECT_REVIVE = 345,
    ACT_OBJECT_SCRIPT = 346, ACT_INSTANCE_VISIBLE = 401, ACT_INSTANCE_ANIM = 402, ACT_INSTANCE_CULL = 404,
    ACT_INSTANCE_FLAG_8 = 405, ACT_INSTANCE_FLAG_40 = 406, ACT_INSTANCE_SCALE = 407, ACT_INSTANCE_FLAG_1000 = 409,
    ACT_INSTANCE_FLAG_2000 = 410, ACT_INSTANCE_FLAG_4000 = 411, ACT_INSTANCE_ANIM_DELAY = 412,
    ACT_WEATHER_TYPE = 500, ACT_FOOTPRINTS = 503, ACT_WEATHER_ON = 504, ACT_WEATHER_PARTICLES = 505,
    ACT_WEATHER_WIND = 506, ACT_CAMERA_OFFSETS = 601, ACT_CAMERA_TYPE = 602, ACT_CAMERA_CENTER = 603,
    ACT_CAMERA_ANGLES = 604, ACT_CAMERA_ROTATING = 605, ACT_CAMERA_FOV = 606, ACT_CAMERA_NEW_OFFSETS = 607,
    ACT_CAMERA_SHAKE = 608, ACT_ROTATING_INSTANCE = 666, ACT_ROPE_IDLE = 680, ACT_MUSIC_ROW = 681,
    ACT_SOUND_1D_B = 685, ACT_STOP_SOUND_FADE = 686,
};
// Object flag bits that the instance and object actions set or clear. INST_VISIBLE is the one the
// visibility action switches.
enum : u32 {
    INST_VISIBLE = 0x800, INST_FLAG_8 = 0x8, INST_FLAG_40 = 0x40, INST_FLAG_1000 = 0x1000, INST_FLAG_2000 = 0x2000,
    INST_FLAG_4000 = 0x4000, OBJECT_FLAG_1 = 0x1,
};
// NUM_SOUNDS bounds valid sound ids to 0..175. The positional sound actions refuse NO_FIRE_SOUND,
// FADE_MAX caps fade lengths in frames, and CAMERA_ROTATING is the highest camera type accepted.
enum { NUM_SOUNDS = 176, NO_FIRE_SOUND = 18, FADE_MAX = 1000, DEFAULT_1D_DISTANCE = 100, CAMERA_ROTATING = 2 };

// Converts script time to frames by 20/16 with truncation: 16 gives 20, 8 gives 10 and 1 gives 1.
int TimeToFrames(int t) { return t * 20 / 16; }

// Gives a sound's loop count: 0 plays once, 1..900 are used as given, and a negative value or one
// above 900 becomes INT_MAX.
int Loops(int p)
{
    if (p == 0)
        return 1;
    return p < 0 || p > 900 ? INT_MAX : p;
}

// Converts a fade time to frames and clamps it to 0..1000: 800 gives 1000, 1000 gives 1250 clamped
// to 1000, and -4 gives -5 clamped to 0.
int ClampFade(int t)
{
    const int f = TimeToFrames(t);
    return f < 0 ? 0 : (f > FADE_MAX ? FADE_MAX : f);
}

bool ValidSound(int id) { return id >= 0 && id < NUM_SOUNDS; }

// 16.16 metres of a length in cm, without overflow for any s16 value.
int CmToFixed(int cm) { return (int)((int64_t)cm * 65536 / 100); }

} // namespace

// Remembers the wanted state of the collision box at a point given in cm, and applies it when a
// rigid world exists. A second toggle of the same point reuses its slot, so each point is listed
// once with its latest state. Only a new point arriving when the list is full returns false. For
// example, x = 150 becomes 98304.
bool Level::ToggleCollisionBox(int x, int y, int z, bool on)
{
    const G3DXVECTOR3 point(CmToFixed(x), CmToFixed(y), CmToFixed(z));
    int i = 0;
    // Points match only when all three converted coordinates are exactly equal.
    while (i < m_rw_adjustement_num && !(m_rw_adjustement_point[i].x == point.x &&
                                         m_rw_adjustement_point[i].y == point.y &&
                                         m_rw_adjustement_point[i].z == point.z))
        i++;
    if (i == m_rw_adjustement_num) {
        // A box switched but not remembered would come back wrong after a
        // checkpoint: past the list's room the toggle is refused.
        if (m_rw_adjustement_num >= MAX_BOX_SWITCHES) {
            AppLogException("A script switches collision box point number %d; only %d are kept, it is ignored",
                            m_rw_adjustement_num + 1, (int)MAX_BOX_SWITCHES);
            return false;
        }
        m_rw_adjustement_point[i] = point;
        m_rw_adjustement_num++;
    }
    // The state is stored even without a rigid world, so the list still holds it.
    m_rw_adjustement_state[i] = on ? 1 : 0;
    if (pRigidWorld)
        pRigidWorld->EnableAABox(point, (signed char)on);
    return true;
}

// Returns true for each world action handled and false for unknown types. Missing parameters read
// as 0. hero may be null, and the paths that use it check for that.
bool Level::RunWorldAction(SCRIPT_ACTION& action)
{
    auto P = [&](int k) -> int { return k < action.nParams && action.pParams ? action.pParams[k] : 0; };
    const int nWP = m_bResourceLoaded ? m_gameResource.m_nWaypoints : 0;
    CActorHero* hero = HeroActor();

    // Actors of one class, each of which `fn` is given; `first` stops after one.
    auto forActors = [&](int cls, auto match, auto fn, bool first) {
        for (int i = 0; i < nb_of_actors[cls]; i++) {
            CActor* a = actors[cls][i];
            if (a && match(a)) {
                fn(a);
                if (first)
                    return;
            }
        }
    };
    // Matches on the waypoint an actor was placed at, not on where it is now.
    auto atWaypoint = [&](int wp) { return [wp](CActor* a) { return a->m_initialWaypointID == wp; }; };
    // Area forces are compared through CAreaForce and every other actor through CMobilePlatform,
    // so this is used only for those two classes.
    auto withId = [&](int id) {
        return [id](CActor* a) {
            return a->GetActorType() == ACTOR_TYPE_AREA_FORCE ? static_cast<CAreaForce*>(a)->m_nId == id
                                                               : static_cast<CMobilePlatform*>(a)->m_nId == id;
        };
    };
    auto asObject = [](CActor* a) { return static_cast<LevelObject*>(a); };
    // The addressed instance, or with `all` every instance of its object type
    // (scanned from the last index down); a negative or unknown index does nothing.
    auto forInstances = [&](int index, bool all, auto fn) {
        if (index < 0 || index >= nInstances || !pInstances || !pInstances[index])
            return;
        if (!all) {
            fn(pInstances[index]);
            return;
        }
        // In all-mode, every instance of the addressed one's object type changes, including the
        // addressed instance itself.
        const int type = pInstances[index]->getObjectType();
        for (int i = nInstances - 1; i >= 0; i--)
            if (pInstances[i] && pInstances[i]->getObjectType() == type)
                fn(pInstances[i]);
    };
    auto instanceFlag = [&](int index, bool all, bool on, u32 flag) {
        forInstances(index, all, [&](SceneObject* s) { on ? s->setObjectFlag(flag) : s->clearObjectFlag(flag); });
    };
    // Plays sound p0 with loops p1 and fades p2 and p3. It does nothing for an invalid id,
    // NO_FIRE_SOUND, no sound manager, or a sound that is already playing.
    auto playPositional = [&]() {
        const int id = P(0);
        if (!ValidSound(id) || id == NO_FIRE_SOUND || !pSoundManager || pSoundManager->isPlaying(id))
            return;
        const bool hasWaypoint = action.nParams > 4;
        const int wp = P(4);
        int distance = DEFAULT_1D_DISTANCE;
        // With no p4 the distance is 100. With p4 and a hero it is 0, unless p4 is a table
        // waypoint, in which case it is the waypoint's distance from the hero.
        if (hasWaypoint && hero) {
            distance = 0;
            if (wp != -1 && wp >= 0 && wp < nWP) {
                const WAYPOINT& w = m_gameResource.m_waypoints[wp];
                const int64_t dx = w.x - hero->position.x, dy = w.y - hero->position.y, dz = w.z - hero->position.z;
                const int64_t sq = dx * dx + dy * dy + dz * dz;
                // The squared length is capped at 0xFFFFFFFF before the root, so a dx of 70000
                // (4.9e9 squared) saturates instead of wrapping.
                distance = FSqrtI(sq > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (unsigned)sq);
            }
        }
        // The waypoint sits in the upper 16 bits over a low value of 5: waypoint 3 gives 0x30005.
        // No waypoint, or -1, gives mode 0.
        const int mode = hasWaypoint && wp != -1 ? (wp << 16) | 5 : 0;
        pSoundManager->playSound1D(id, distance, Loops(P(1)), mode, ClampFade(P(2)), ClampFade(P(3)), 0);
    };

    switch (action.type) {
    case ACT_OBJECT_ENABLE:
        // Enable and flag change only the first object at p0. Direction, reset, revive and script
        // below change every object there.
        forActors(ACTOR_TYPE_LEVEL_OBJECT, atWaypoint(P(0)),
                  [&](CActor* a) { P(1) ? asObject(a)->EnableObject() : asObject(a)->DisableObject(); }, true);
        break;
    case ACT_OBJECT_FLAG:
        forActors(ACTOR_TYPE_LEVEL_OBJECT, atWaypoint(P(0)),
                  [&](CActor* a) { P(1) ? a->addActorFlag(OBJECT_FLAG_1) : a->clearActorFlag(OBJECT_FLAG_1); }, true);
        break;
    case ACT_OBJECT_DIR:
        forActors(ACTOR_TYPE_LEVEL_OBJECT, atWaypoint(P(0)), [&](CActor* a) { a->dir = P(1); }, false);
        break;
    case ACT_OBJECT_RESET:
        forActors(ACTOR_TYPE_LEVEL_OBJECT, atWaypoint(P(0)), [&](CActor* a) {
            LevelObject* o = asObject(a);
            o->m_state = LevelObjectState::IDLE;
            o->SetAnim(0, CActor::ANIM_MODE);
            o->addActorFlag(ACTOR_FLAG_ACTIVE);
            o->m_objectDisabled = 0;
            o->m_NeedsSave = 1;
        }, false);
        break;
    case ACT_OBJECT_REVIVE:
        forActors(ACTOR_TYPE_LEVEL_OBJECT, atWaypoint(P(0)), [&](CActor* a) {
            asObject(a)->m_state = LevelObjectState::IDLE;
            a->addActorFlag(ACTOR_FLAG_ACTIVE);
            a->clearActorFlag(ACTOR_FLAG_DESTROYED);
        }, false);
        break;
    case ACT_OBJECT_SCRIPT:
        forActors(ACTOR_TYPE_LEVEL_OBJECT, atWaypoint(P(0)), [&](CActor* a) { a->m_actorScript = P(1); }, false);
        break;
    case ACT_ACTOR_COLLISIONS:
        // Only exactly 1 disables actor collisions; any other value re-enables them.
        m_disableActorsCollisions = P(0) == 1;
        break;
    case ACT_PENDULUM_SWING:
    case ACT_PENDULUM_ACTIVE:
        // p0 indexes the waypoint table, and pendulums are then matched by that waypoint's id
        // field rather than by the index.
        if (P(0) < 0 || P(0) >= nWP)
            break;
        forActors(ACTOR_TYPE_PENDUL, atWaypoint(m_gameResource.m_waypoints[P(0)].id), [&](CActor* a) {
            if (action.type == ACT_PENDULUM_SWING)
                static_cast<CPendul*>(a)->StartSwingChange(P(3), P(2), P(1)); // 0 steps take one
            else
                P(1) ? a->addActorFlag(ACTOR_FLAG_ACTIVE) : a->clearActorFlag(ACTOR_FLAG_ACTIVE);
        }, true);
        break;
    case ACT_FORCE:
        forActors(ACTOR_TYPE_AREA_FORCE, withId(P(0)), [&](CActor* a) {
            CAreaForce* f = static_cast<CAreaForce*>(a);
            // A negative p1 or p2 keeps the current force or rotation, so one of the two can
            // change alone.
            if (P(1) >= 0)
                f->SetForce(P(1));
            if (P(2) >= 0)
                f->SetForceRotZ(P(2));
        }, false);
        break;
    case ACT_PLATFORM_INSTANCE:
    case ACT_PLATFORM_WAYPOINT:
    case ACT_PLATFORM_WAYPOINT_WAIT:
    case ACT_PLATFORM_WAIT:
        // Every platform whose id is p0 changes. The wait actions convert their time to frames
        // first.
        forActors(ACTOR_TYPE_MOBILE_PLATFORM, withId(P(0)), [&](CActor* a) {
            CMobilePlatform* m = static_cast<CMobilePlatform*>(a);
            if (action.type == ACT_PLATFORM_INSTANCE)
                m->SetSceneObject(P(1));
            else if (action.type == ACT_PLATFORM_WAIT)
                m->SetWaitTime(TimeToFrames(P(1)));
            else {
                m->SetCurrentWayPoint(P(1));
                if (action.type == ACT_PLATFORM_WAYPOINT_WAIT)
                    m->SetWaitTime(TimeToFrames(P(2)));
            }
        }, false);
        break;
    case ACT_ROPE_IDLE:
        forActors(ACTOR_TYPE_ROPE, atWaypoint(P(0)), [&](CActor* a) { static_cast<CRope*>(a)->m_IdleMovement = P(1); },
                  false);
        break;
    case ACT_BOX_TOGGLE:
        ToggleCollisionBox(P(0), P(1), P(2), P(3) != 0);
        break;
    case ACT_FIREBALL: {
        int x, y;
        // A p0 that is not negative must name a table waypoint. A negative p0 places the fireball
        // at the hero, with x shifted by getRand(0,1) times 100.
        if (P(0) >= 0) {
            if (P(0) >= nWP)
                break;
            x = m_gameResource.m_waypoints[P(0)].x;
            y = m_gameResource.m_waypoints[P(0)].y;
        } else {
            if (!hero)
                break;
            x = hero->position.x + getRand(0, 1) * 100;
            y = hero->position.y;
        }
        // Only the first unused fireball starts; when all are in use, the request is lost.
        for (CFireball* f : m_fireballs)
            if (f && !f->m_isUsed) {
                f->Init(x, y, TimeToFrames(P(1)), P(2), P(3));
                break;
            }
        break;
    }
    case ACT_ROTATING_INSTANCE: {
        // A request for no instance of the mission is dropped.
        if (P(0) < 0 || P(0) >= nInstances)
            break;
        RotatingInstance r;
        r.nObjIdx = (s16)P(0);
        r.nFrames = (s16)TimeToFrames(P(1));
        r.nTgtAngle = (s16)P(2);
        // The angle is masked into 0..4095: 4196 gives 100 and -1 gives 4095.
        r.nActivationAngle = (s16)(P(3) & 4095);
        r.nActivationScript = (s16)P(4);
        r.nResetScript = (s16)P(5);
        AddRotatingInstance(&r);
        break;
    }
    case ACT_INSTANCE_VISIBLE:
        forInstances(P(0), P(1) != 0, [&](SceneObject* s) {
            // The visibility counter is set from p3 in frames before p2 sets or clears the visible
            // flag.
            s->setCounterVisible((s16)TimeToFrames(P(3)));
            P(2) ? s->setObjectFlag(INST_VISIBLE) : s->clearObjectFlag(INST_VISIBLE);
        });
        break;
    case ACT_INSTANCE_ANIM:
    case ACT_INSTANCE_ANIM_DELAY: {
        // p0 >= 1 selects all-mode and p1 the instance. A delay comes from p5 only for the delayed
        // variant; the plain variant passes 0.
        const int delay = action.type == ACT_INSTANCE_ANIM_DELAY ? TimeToFrames(P(5)) : 0;
        forInstances(P(1), P(0) >= 1, [&](SceneObject* s) { s->InitAnimation(P(2), P(4), P(3), delay); });
        break;
    }
    case ACT_INSTANCE_CULL:
        forInstances(P(1), P(0) >= 1, [&](SceneObject* s) { s->setCullFacesFlag(P(2) != 0); });
        break;
    case ACT_INSTANCE_FLAG_8:
        instanceFlag(P(0), P(1) != 0, P(2) != 0, INST_FLAG_8);
        break;
    case ACT_INSTANCE_FLAG_40:
        instanceFlag(P(0), P(1) != 0, P(2) != 0, INST_FLAG_40);
        break;
    case ACT_INSTANCE_SCALE:
        forInstances(P(0), P(1) != 0, [&](SceneObject* s) { s->SetScale((u16)P(2), (u16)P(3), (u16)P(4)); });
        break;
    case ACT_INSTANCE_FLAG_1000:
        // This flag always changes only the addressed instance, never all-mode.
        instanceFlag(P(0), false, P(1) != 0, INST_FLAG_1000);
        break;
    case ACT_INSTANCE_FLAG_2000:
        instanceFlag(P(1), P(0) >= 1, P(2) != 0, INST_FLAG_2000);
        break;
    case ACT_INSTANCE_FLAG_4000:
        instanceFlag(P(1), P(0) >= 1, P(2) != 0, INST_FLAG_4000);
        break;
    case ACT_PLAY_SOUND:
        if (ValidSound(P(0)) && pSoundManager)
            pSoundManager->playSound(P(0), Loops(P(1)), 0, 0, 0, 0);
        break;
    case ACT_STOP_SOUND:
    case ACT_STOP_SOUND_1D:
        if (ValidSound(P(0)) && pSoundManager)
            pSoundManager->stopSound(P(0), 0);
        break;
    case ACT_SOUND_1D:
    case ACT_SOUND_1D_B:
        playPositional();
        break;
    case ACT_STOP_SOUND_FADE:
        if (ValidSound(P(0)) && pSoundManager)
            pSoundManager->stopSound(P(0), action.nParams > 1 && P(1) != -1 ? (P(1) << 16) | 5 : 0);
        break;
    case ACT_STOP_ALL_SOUNDS:
        if (pSoundManager)
            pSoundManager->stopAllSounds(true);
        break;
    case ACT_MUSIC_ROW: {
        LevelDescriptor* desc = pGame ? pGame->GetLevelDescriptor() : nullptr;
        const int mission = pGame ? pGame->nCurrentMission : -1;
        if (!desc || mission < 0 || mission >= LevelDescriptor::MAX_MISSIONS)
            break;
        // All five entries of the mission's row are replaced by p0..p4, and any missing parameter
        // becomes 0. Each non-negative old entry is stopped first.
        s32* row = desc->levelAudio[mission];
        for (int i = 0; i < 5; i++) {
            if (row[i] >= 0 && pSoundManager)
                pSoundManager->stopSound(row[i], 0);
            row[i] = P(i);
        }
        break;
    }
    case ACT_WEATHER_TYPE:
        if (m_weatherManager)
            m_weatherManager->SetWeatherType(P(0));
        break;
    case ACT_WEATHER_ON:
        if (m_weatherManager)
            P(0) ? m_weatherManager->enable() : m_weatherManager->disable();
        break;
    case ACT_WEATHER_PARTICLES:
        if (m_weatherManager)
            m_weatherManager->particlesNumber(P(0), P(1));
        break;
    case ACT_WEATHER_WIND:
        if (m_weatherManager)
            m_weatherManager->particlesMovement(P(2), P(0), P(1));
        break;
    case ACT_FOOTPRINTS:
        if (m_pFootPrints)
            m_pFootPrints->Enable(P(0), P(1), P(2));
        break;
    case ACT_FOG: {
        if (!pLib3D)
            break;
        // Packs three colour parameters as bytes: 255, 128, 0 gives 0xFF8000.
        const int color = (P(0) << 16) | (P(1) << 8) | P(2);
        pLib3D->m_desired_color = color;
        // With p8 <= 0 the colour applies at once. With a positive p8 the initial colour is left
        // alone, so the change runs over p8 steps from it.
        if (P(8) <= 0) {
            pLib3D->m_initial_color = color;
            pLib3D->setFogColor((u32)color);
        }
        pLib3D->m_desired_start_intensity = P(3);
        pLib3D->m_first_distance = P(4);
        pLib3D->m_desired_first_intensity = P(5);
        pLib3D->m_second_distance = P(6);
        pLib3D->m_desired_second_intensity = P(7);
        pLib3D->m_total_steps = P(8);
        pLib3D->m_current_step = 0;
        pLib3D->TransformFogForWindows();
        break;
    }
    case ACT_CAMERA_OFFSETS: {
        // p0..p7 fill, in order, the min and max X, Y and Z offsets and then the look-at Z min and
        // max.
        int* v[8] = {&m_minXOffset, &m_maxXOffset, &m_minYOffset, &m_maxYOffset,
                     &m_minZOffset, &m_maxZOffset, &m_lookAtOffsetZMin, &m_lookAtOffsetZMax};
        for (int k = 0; k < 8; k++)
            *v[k] = P(k);
        m_bMustUpdateOffsets = 1;
        break;
    }
    case ACT_CAMERA_TYPE:
        // An out-of-range p0 keeps the previous type. The hero's dir_offset is reset whenever the
        // resulting type is not rotating, even when the type did not change.
        if (P(0) >= 0 && P(0) <= CAMERA_ROTATING)
            m_cameraType = P(0);
        if (m_cameraType != CAMERA_ROTATING && hero)
            hero->dir_offset = 0;
        break;
    case ACT_CAMERA_CENTER:
        m_cameraCenterX = P(0);
        m_cameraCenterY = P(1);
        break;
    case ACT_CAMERA_ANGLES:
        for (int k = 0; k < 8; k++)
            m_cameraAngles[k] = Atan2i(P(2 * k + 1) - m_cameraCenterY, P(2 * k) - m_cameraCenterX);
        break;
    case ACT_CAMERA_ROTATING:
        m_cameraZOffsetTarget = P(0);
        m_cameraZOffsetEyePos = P(1);
        m_cameraRadiusOffset = P(2);
        break;
    case ACT_CAMERA_FOV:
        // A new field-of-view change is ignored while a previous change still has steps left.
        if (m_stepsToChangeFov == 0) {
            // A change in no steps happens in one.
            const int steps = P(1) != 0 ? P(1) : 1;
            m_stepsToChangeFov = steps;
            // The step comes from the last target: a change from 60 to 70 over 4 steps gives step
            // 2, and the remainder of 2 is lost.
            m_fovStep = (P(0) - m_newFov) / steps;
            m_newFov = P(0);
            m_bMustUpdateFov = 1;
        }
        break;
    case ACT_CAMERA_NEW_OFFSETS:
        m_targetXOffsetFromMidle = P(0);
        m_verticalBackOffset = P(1);
        m_verticalFrontOffset = P(2);
        m_bMustUpdateNewCameraOffsets = 1;
        break;
    case ACT_CAMERA_SHAKE:
        m_explosion_shake = P(0);
        m_explosion_intensity = P(1);
        break;
    case ACT_INTERROGATION_CONFIG:
        if (pGame && pGame->m_pPlayerProfile)
            pGame->m_pPlayerProfile->m_interrogationConfiguration = (u8)(P(0) == 0 ? 1 : P(0));
        break;
    case ACT_PICKPOCKET_CONFIG:
        if (pGame && pGame->m_pPlayerProfile)
            pGame->m_pPlayerProfile->m_pickpocketConfiguration = (u8)P(0);
        break;
    default:
        return false;
    }
    return true;
}
