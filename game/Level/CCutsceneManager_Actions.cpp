// The start and update steps of the cutscene action classes: camera, text,
// pause, effect, actor and extra. A step returns nonzero when the action is done.
#include "Actors/Animation/AniMgr.h"
#include "Actors/CActor.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CCutsceneManager.h"
#include "Game.h"
#include "Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "SceneObject.h"
#include "Sound/SoundManager.h"

namespace {

// Camera action kinds, read from Param 0. CAM_CUT places the camera at once but still runs for its
// time. CAM_GLIDE, CAM_TRACK and CAM_ORBIT are moved in UpdateCameraAction. CAM_GLIDE_HOLD has no
// update branch and only waits out its time. CAM_STILL, like any unknown kind, ends at start.
enum { CAM_GLIDE = 1, CAM_ORBIT = 2, CAM_CUT = 3, CAM_STILL = 4, CAM_TRACK = 5, CAM_GLIDE_HOLD = 6 };
// How the eye (Param 8) and the target (Param 15) are placed. PLACE_ACTOR is handled only for the
// target.
enum { PLACE_WAYPOINT = 1, PLACE_ABSOLUTE = 2, PLACE_RELATIVE = 3, PLACE_ACTOR = 4 };
// Sweep direction of an orbit (Param 1), applied to the gap between the start and end angles.
enum { TURN_DOWN = 1, TURN_UP = 2, TURN_SHORT = 3, TURN_FULL = 4 };
enum { TEXT_MESSAGE = 40, TEXT_SKIP = 41, TEXT_CLEAR_FACES = 42 };
enum { FX_INSTANCE_FLAG = 4, FX_INSTANCE_ANIM = 5, FX_SOUND = 6, FX_STOP_SOUND = 7, FX_SHAKE = 25, FX_WAIT_KEYS = 26 };
enum { ANIM_ONCE = 3, ANIM_LOOP = 4, ANIM_SET_STOPPED = 5, ANIM_STOP = 6 };
enum {
    ACT_TURN = 8, ACT_WALK_TO = 10, ACT_DIRECTION = 12, ACT_NOTHING = 18, ACT_PLACE_STATE = 19, ACT_PLACE = 20,
    ACT_IDLE = 21, ACT_SCRIPT = 22, ACT_FACE_WAYPOINT = 23, ACT_MOVE_TYPE = 27, ACT_PLAY_ANIM = 28,
    ACT_HERO_IDLE = 31, ACT_SHEATHE = 32,
};
enum { EXTRA_RUN_SCRIPT = 29, EXTRA_BIND_CLASS = 30 };
enum : u32 { INSTANCE_HIDDEN = 0x400, INSTANCE_ANIMATING = 0x10 };
enum { MESSAGE_KEYS = 0x20040, WAIT_KEYS = 0x23040, MAX_SOUND_LOOPS = 900, MAX_SOUND_DELAY = 100 };
// Angles run 0..4095 per full turn. Sinus and Cosinus results are scaled so that a right shift by
// TRIG_SHIFT turns product-with-length back into a length.
enum { ANGLE_FULL = 4096, ANGLE_HALF = 2048, ANGLE_QUARTER = 1024, TRIG_SHIFT = 12 };

int Lerp(int a, int b, int t, int total)
{
    // Weighted mean in 64 bits, so large coordinates times frame counts cannot overflow. For
    // example, a=0, b=100, t=1, total=4 gives 300/4... more exactly (0*3 + 100*1)/4 = 25. Division
    // truncates toward zero, and total must not be zero.
    return (int)(((long long)a * (total - t) + (long long)b * t) / total);
}

Vector3d LerpV(const Vector3d& a, const Vector3d& b, int t, int total)
{
    return Vector3d(Lerp(a.x, b.x, t, total), Lerp(a.y, b.y, t, total), Lerp(a.z, b.z, t, total));
}

// Integer length of a vector in cm (saturating past about 650 m).
int Distance(int dx, int dy, int dz)
{
    // Squares are summed in 64 bits and clamped to the unsigned 32-bit maximum before the integer
    // square root. For example, (300, 400, 0) gives 250000, whose root is 500.
    const long long d2 = (long long)dx * dx + (long long)dy * dy + (long long)dz * dz;
    return FSqrtI(d2 > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (unsigned)d2);
}

// The bound actor as a human NPC, or null.
CActorHuman* AsHuman(CActor* a)
{
    // The static_cast relies only on the actor's type tag.
    return a && a->GetActorType() == ACTOR_TYPE_HUMAN ? static_cast<CActorHuman*>(a) : nullptr;
}

// NPC mind states the actions set.
enum { AI_FREE = 0, AI_WALKING_TO = 1, AI_SCRIPTED = 3 };

// UpdateActorAction treats leaving these three states as the end of a walk.
bool IsWalking(const CActorHuman& npc)
{
    const int s = npc.m_state;
    return s == HumanState::WALK || s == HumanState::RUN || s == HumanState::BEAM_WALK;
}

int Mod4096(int a)
{
    // The second modulo lifts negative angles into range. For example, -100 % 4096 = -100, then
    // +4096 = 3996.
    return ((a % ANGLE_FULL) + ANGLE_FULL) % ANGLE_FULL;
}

} // namespace

const WAYPOINT* CCutsceneManager::Waypoint(int wp) const
{
    const CGameResource& res = m_pLevel->m_gameResource;
    // Any index outside 0..m_nWaypoints-1, negative ones included, gives null instead of reading
    // past the table.
    return wp >= 0 && wp < res.m_nWaypoints ? &res.m_waypoints[wp] : nullptr;
}

// A valid child supplies x and y, but z always comes from the parent waypoint. A bad child index
// falls back to the waypoint itself, and a bad waypoint gives the origin.
Vector3d CCutsceneManager::WaypointPoint(int wp, int child) const
{
    const WAYPOINT* w = Waypoint(wp);
    if (!w)
        return Vector3d(0, 0, 0);
    if (child >= 0 && child < w->nChildren)
        return Vector3d(w->pChildren[child].x, w->pChildren[child].y, w->z);
    return Vector3d(w->x, w->y, w->z);
}

void CCutsceneManager::PlaceCamera(const Vector3d& eye, const Vector3d& target)
{
    CCamera* cam = m_pLevel->pCamera;
    if (!cam)
        return;
    cam->setPos(eye.x, eye.y, eye.z, IPARAM::IMMEDIATE, 0);
    cam->lookAt(target.x, target.y, target.z, IPARAM::IMMEDIATE, 0);
    cam->updateMatrix();
}

// ---- camera ----

int CCutsceneManager::StartCameraAction(int n)
{
    // oldPos is refreshed only when a camera exists. oldTargetPos takes the target left by the
    // previous camera action, so relative modes and interpolations continue from it.
    const CUTSCENE_ACTION& a = Action(n);
    CCamera* cam = m_pLevel->pCamera;
    if (cam)
        oldPos = Vector3d(cam->posX(), cam->posY(), cam->posZ());
    oldTargetPos = targetPos;
    // Eye parameters are: waypoint 2, child 3, offset 4..6, orbit angle 7, mode 8. Target
    // parameters mirror them at 9..15, with Param 14 holding the actor id.
    const Vector3d posOffset(Param(a, 4), Param(a, 5), Param(a, 6));
    const int posMode = Param(a, 8);
    switch (posMode) {
    case PLACE_WAYPOINT: newPos = WaypointPoint(Param(a, 2), Param(a, 3)) + posOffset; break;
    case PLACE_ABSOLUTE: newPos = posOffset; break;
    case PLACE_RELATIVE: newPos = oldPos + posOffset; break;
    // An unknown mode leaves newPos as the previous action set it.
    default: break;
    }
    const Vector3d targetOffset(Param(a, 11), Param(a, 12), Param(a, 13));
    const int targetMode = Param(a, 15);
    switch (targetMode) {
    case PLACE_WAYPOINT: targetPos = WaypointPoint(Param(a, 9), Param(a, 10)) + targetOffset; break;
    case PLACE_ABSOLUTE: targetPos = targetOffset; break;
    case PLACE_RELATIVE: targetPos = targetPos + targetOffset; break;
    case PLACE_ACTOR:
        if (CActor* actor = ActorById(Param(a, 14)))
            targetPos = Vector3d(actor->position.x, actor->position.y, actor->position.z + Param(a, 13));
        break;
    default: break;
    }

    switch (Param(a, 0)) {
    case CAM_CUT:
        // Returns 0, so the cut holds for the action's time. UpdateCameraAction has no CUT branch
        // and just waits.
        PlaceCamera(newPos, targetPos);
        return 0;
    case CAM_GLIDE:
    case CAM_GLIDE_HOLD:
        // The glide path itself is interpolated in UpdateCameraAction. Here the camera's
        // moveCompute only receives the new eye-to-target distance and the previous target.
        if (cam)
            cam->moveCompute(Distance(newPos.x - targetPos.x, newPos.y - targetPos.y, newPos.z - targetPos.z),
                            oldTargetPos);
        return 0;
    case CAM_TRACK:
        // A track with no time ends at once; otherwise the update interpolates it.
        return a.time < 1;
    case CAM_ORBIT: {
        // Radius and reference angle are taken in the ground plane, from the old eye to the new
        // target.
        const int dx = targetPos.x - oldPos.x, dy = targetPos.y - oldPos.y;
        radius = Distance(dx, dy, 0);
        m_refAngle = Atan2i(dx, dy);
        int end = m_refAngle;
        // This default end height stands for any mode other than the three handled below.
        m_endHeight = newPos.z;
        switch (posMode) {
        case PLACE_WAYPOINT:
            end = Atan2i(targetPos.x - newPos.x, targetPos.y - newPos.y);
            // The waypoint mode takes its end height from the waypoint itself, without the Param
            // 4..6 offset.
            m_endHeight = WaypointPoint(Param(a, 2), Param(a, 3)).z;
            break;
        case PLACE_ABSOLUTE:
            end = Param(a, 7);
            m_endHeight = targetPos.z + Param(a, 6);
            break;
        case PLACE_RELATIVE:
            end = m_refAngle + Param(a, 7);
            m_endHeight = oldPos.z + Param(a, 6);
            break;
        default: break;
        }
        // For the three placing modes, the end eye is rebuilt on the circle of the measured radius
        // around the target, at the end angle and end height.
        if (posMode >= PLACE_WAYPOINT && posMode <= PLACE_RELATIVE)
            newPos = Vector3d(targetPos.x + (int)(((long long)Cosinus(end) * radius) >> TRIG_SHIFT),
                              targetPos.y + (int)(((long long)Sinus(end) * radius) >> TRIG_SHIFT), m_endHeight);
        // The raw gap picks the sweep. For example, ref 100 and end 3000 give diff 2900:
        // TURN_SHORT moves end to -1096, a sweep of 1196 downward. With TURN_FULL, a diff of 500
        // becomes a sweep of 4596, and a diff of 0 becomes a whole loop.
        const int diff = end - m_refAngle;
        switch (Param(a, 1)) {
        case TURN_DOWN: if (diff > 0) end -= ANGLE_FULL; break;
        case TURN_UP: if (diff < 0) end += ANGLE_FULL; break;
        case TURN_SHORT:
            if (diff > ANGLE_HALF)
                end -= ANGLE_FULL;
            else if (diff < -ANGLE_HALF)
                end += ANGLE_FULL;
            break;
        case TURN_FULL:
            if (diff >= 0 && diff < ANGLE_HALF)
                end += ANGLE_FULL;
            else if (diff > -ANGLE_HALF && diff < 0)
                end -= ANGLE_FULL;
            break;
        default: break;
        }
        // The end angle is kept unwrapped, possibly outside 0..4095, so Lerp in the update follows
        // the chosen direction.
        m_newAngle = end;
        return a.time < 1;
    }
    default:
        return 1;
    }
}

int CCutsceneManager::UpdateCameraAction(int n)
{
    const CUTSCENE_ACTION& a = Action(n);
    const int t = a.crtTime, total = a.time;
    // The action ends once crtTime reaches time. Every Lerp below therefore runs with t < total,
    // so total is never zero there.
    if (t >= total)
        return 1;
    switch (Param(a, 0)) {
    case CAM_GLIDE:
        // Eye and target both move in a straight line. At t=10 of 40, each is a quarter of the way
        // from old to new.
        PlaceCamera(LerpV(oldPos, newPos, t, total), LerpV(oldTargetPos, targetPos, t, total));
        break;
    case CAM_TRACK: {
        Vector3d look = LerpV(oldTargetPos, targetPos, t, total);
        // With an actor target, the look point follows the actor's current position each frame
        // instead of the interpolated one.
        if (Param(a, 15) == PLACE_ACTOR)
            if (CActor* actor = ActorById(Param(a, 14)))
                look = Vector3d(actor->position.x, actor->position.y, actor->position.z + Param(a, 13));
        PlaceCamera(LerpV(oldPos, newPos, t, total), look);
        break;
    }
    case CAM_ORBIT: {
        if (Param(a, 15) == PLACE_ACTOR)
            if (CActor* actor = ActorById(Param(a, 14)))
                targetPos = Vector3d(actor->position.x, actor->position.y, actor->position.z + Param(a, 13));
        // The angle is interpolated between the unwrapped start and end, and turned a further half
        // turn before the eye is placed on the circle.
        const int angle = Lerp(m_refAngle, m_newAngle, t, total) + ANGLE_HALF;
        const Vector3d eye(targetPos.x + (int)(((long long)Cosinus(angle) * radius) >> TRIG_SHIFT),
                           targetPos.y + (int)(((long long)Sinus(angle) * radius) >> TRIG_SHIFT),
                           Lerp(oldPos.z, m_endHeight, t, total));
        PlaceCamera(eye, targetPos);
        break;
    }
    default:
        break;
    }
    return 0;
}

// ---- text ----

void CCutsceneManager::FinishTextAction()
{
    // Hides the message and forgets both the skip request and the running text action. Callers
    // then consider the message finished.
    m_pLevel->Message_Deactivate();
    m_skippingMessage = 0;
    m_nCrtTextAction = -1;
}

int CCutsceneManager::StartTextAction(int n)
{
    CUTSCENE_ACTION& a = Action(n);
    Level& lv = *m_pLevel;
    switch (a.type) {
    case TEXT_MESSAGE:
        // Params 0..2 go straight to Message_Set.
        lv.Message_Set(Param(a, 0), Param(a, 1) != 0, Param(a, 2), true);
        // A positive time makes the message timed. Zero or negative means it waits for keys.
        lv.m_messageTimer = a.time > 0 ? a.time : 0;
        // Only untimed messages are skippable, and never the level's first message.
        lv.m_bMsgSkippable = a.time <= 0 && !lv.m_bIsFirstMessage;
        a.crtTime = 0;
        m_skippingMessage = 0;
        // In the final state the index is not recorded, so TEXT_SKIP cannot end this message
        // early.
        m_nCrtTextAction = isFinalState ? -1 : n;
        return 0;
    case TEXT_SKIP: {
        // The flag also makes the next UpdateTextAction of an untimed message finish it.
        m_skippingMessage = 1;
        const int running = m_nCrtTextAction;
        // The bounds and inUse checks keep a stale or already finished index from restarting its
        // dependent actions.
        if (running >= 0 && running < NumActions() && Action(running).inUse > ACTION_IDLE) {
            FinishTextAction();
            StartDependentActions(running);
        }
        return 1;
    }
    case TEXT_CLEAR_FACES:
        // Clears both message face slots.
        lv.m_nMsgFaceID[0] = lv.m_nMsgFaceID[1] = -1;
        return 1;
    default:
        return 1;
    }
}

int CCutsceneManager::UpdateTextAction(int n)
{
    const CUTSCENE_ACTION& a = Action(n);
    // Every other text type finishes at start, so it needs no update.
    if (a.type != TEXT_MESSAGE)
        return 1;
    if (a.time > 0) {
        // A timed message clears the skip flag and the running index on each update, so a later
        // TEXT_SKIP never ends it.
        m_skippingMessage = 0;
        m_nCrtTextAction = -1;
        // Waits for a voice line that is still heard only: one stopped before
        // its end stays requested for good, and waiting for it would hold the
        // cutscene for good.
        const bool voice = m_pLevel->pSoundManager && m_pLevel->pSoundManager->isCurrentVoiceSounding();
        if (a.crtTime < a.time || voice)
            return 0;
        FinishTextAction();
        return 1;
    }
    // Without a game object no key counts as pressed, so only a skip request can end the message.
    const int pressed = m_pLevel->pGame ? m_pLevel->pGame->_keysPressed : 0;
    if (!(pressed & MESSAGE_KEYS) && !m_skippingMessage)
        return 0;
    FinishTextAction();
    return 1;
}

// ---- pause ----

int CCutsceneManager::StartExplosionAction(int n)
{
    // A pause with no time ends at once; otherwise UpdateExplosionAction waits until crtTime
    // reaches time.
    return Action(n).time <= 0;
}

int CCutsceneManager::UpdateExplosionAction(int n)
{
    return Action(n).crtTime >= Action(n).time;
}

// ---- effect ----

template <typename Fn> void CCutsceneManager::ForEachInstance(int instance, bool sameType, Fn fn)
{
    Level& lv = *m_pLevel;
    // A bad index, a missing table or an empty slot leaves fn uncalled.
    if (!lv.pInstances || instance < 0 || instance >= lv.nInstances || !lv.pInstances[instance])
        return;
    if (!sameType) {
        fn(*lv.pInstances[instance]);
        return;
    }
    // With sameType, every non-null instance of the given instance's object type is visited, that
    // instance included.
    const int type = lv.pInstances[instance]->getObjectType();
    for (int i = 0; i < lv.nInstances; i++)
        if (lv.pInstances[i] && lv.pInstances[i]->getObjectType() == type)
            fn(*lv.pInstances[i]);
}

int CCutsceneManager::StartEffectAction(int n)
{
    const CUTSCENE_ACTION& a = Action(n);
    Level& lv = *m_pLevel;
    switch (a.type) {
    case FX_INSTANCE_FLAG: {
        // A nonzero Param 1 hides the instances, zero shows them; Param 2 widens the change to the
        // same type.
        const bool set = Param(a, 1) != 0;
        ForEachInstance(Param(a, 0), Param(a, 2) != 0, [set](SceneObject& o) {
            if (set)
                o.setObjectFlag(INSTANCE_HIDDEN);
            else
                o.clearObjectFlag(INSTANCE_HIDDEN);
        });
        return 1;
    }
    case FX_INSTANCE_ANIM: {
        // Param 1 is the mode, Param 2 the animation, Params 3 and 4 are counts, and Param 5
        // selects same-type spreading.
        const int mode = Param(a, 1), anim = Param(a, 2), p3 = Param(a, 3), p4 = Param(a, 4);
        int loopCount = -1;
        ForEachInstance(Param(a, 0), Param(a, 5) != 0, [&](SceneObject& o) {
            CAniMgr* player = o.GetAnimation();
            switch (mode) {
            case ANIM_ONCE: o.InitAnimation(anim, 0, p3, 0); break;
            case ANIM_LOOP:
                // The loop count is worked out once, from the first instance visited, and reused
                // for the rest. If p3 > 0 or p4 < 1, p3 is used. Otherwise it is frames times p4:
                // with p3=0, p4=3 and a 20-frame animation, the count is 60. With no animation
                // player it is 0.
                if (loopCount < 0)
                    loopCount = p3 > 0 || p4 < 1 ? p3 : (player ? player->GetFramesCount(anim) * p4 : 0);
                o.InitAnimation(anim, 1, loopCount, 0);
                break;
            case ANIM_SET_STOPPED:
                if (player) {
                    // The animation is set and the frame fixed at p3; clearing the animating flag
                    // then keeps that frame still.
                    player->SetAnim(anim, CActor::ANIM_MODE, 0);
                    o.SetFrame(p3);
                }
                o.clearObjectFlag(INSTANCE_ANIMATING);
                break;
            case ANIM_STOP: o.clearObjectFlag(INSTANCE_ANIMATING); break;
            default: break;
            }
        });
        return 1;
    }
    case FX_SOUND: {
        // With no sound manager, or while levels are switching, the sound is dropped but the
        // action still ends.
        if (!lv.pSoundManager || lv.m_switchingLevels)
            return 1;
        // A loop count outside 1..900 becomes -1. Each delay outside 0..100 becomes 0.
        const int loops = Param(a, 1) < 1 || Param(a, 1) > MAX_SOUND_LOOPS ? -1 : Param(a, 1);
        const int delay = Param(a, 2) >= 0 && Param(a, 2) <= MAX_SOUND_DELAY ? Param(a, 2) : 0;
        const int replay = Param(a, 3) >= 0 && Param(a, 3) <= MAX_SOUND_DELAY ? Param(a, 3) : 0;
        lv.pSoundManager->playSound(Param(a, 0), loops, 0, delay, replay, 0);
        return 1;
    }
    case FX_STOP_SOUND:
        if (lv.pSoundManager) {
            // A negative id stops every sound instead of one.
            if (Param(a, 0) < 0)
                lv.pSoundManager->stopAllSounds(true);
            else
                lv.pSoundManager->stopSound(Param(a, 0), 0);
        }
        return 1;
    case FX_SHAKE:
        lv.m_explosion_shake = Param(a, 0);
        return 1;
    default:
        // Unknown types, FX_WAIT_KEYS among them, return 0 and so go on to UpdateEffectAction.
        return 0;
    }
}

int CCutsceneManager::UpdateEffectAction(int n)
{
    const CUTSCENE_ACTION& a = Action(n);
    // With Param 0 at zero or below, the action waits for a key in WAIT_KEYS; no game means no
    // key.
    if (a.type == FX_WAIT_KEYS && Param(a, 0) <= 0) {
        const int pressed = m_pLevel->pGame ? m_pLevel->pGame->_keysPressed : 0;
        return (pressed & WAIT_KEYS) != 0;
    }
    // Otherwise it waits Param 0 * 200 / 165 ticks. For example, 165 gives 200 and 100 gives 121.
    return a.crtTime >= Param(a, 0) * 200 / 165;
}

// ---- actors ----

int CCutsceneManager::StartActorAction(int n)
{
    const CUTSCENE_ACTION& a = Action(n);
    const int slot = Param(a, 0);
    // A bad or empty character slot ends the action at once.
    if (slot < 0 || slot >= m_nCharacters || !m_pCharacters[slot])
        return 1;
    CActor& actor = *m_pCharacters[slot];
    CActorHero* hero = m_pLevel->HeroActor();
    CActorHuman* npc = AsHuman(&actor);
    // The hero is recognised by pointer identity with the level's hero actor.
    const bool isHero = &actor == hero;
    // The hero's frame draws his heading from `m_dir`: a turn of his lasts only there.
    auto keepHeroTurn = [&] {
        if (isHero)
            hero->m_dir = hero->m_desired_dir = Mod4096(actor.dir);
    };
    switch (a.type) {
    case ACT_TURN: {
        const WAYPOINT* w = Waypoint(Param(a, 1));
        // With Param 2 == 1 the actor faces a waypoint, a quarter turn being added to the bearing.
        // With Param 2 == 3 it turns by Param 3. Any other value only waits out the time.
        if (Param(a, 2) == 1 && w) {
            actor.dir = Mod4096(Atan2i(w->x - actor.position.x, w->y - actor.position.y) + ANGLE_QUARTER);
            keepHeroTurn();
            return 1;
        }
        if (Param(a, 2) == 3) {
            actor.dir = Mod4096(actor.dir + Param(a, 3));
            keepHeroTurn();
            return 1;
        }
        return a.time <= 0;
    }
    case ACT_DIRECTION:
        // The heading is written only for the hero or a human NPC. keepHeroTurn affects only the
        // hero.
        if (isHero || npc)
            actor.dir = Param(a, 1);
        keepHeroTurn();
        return a.time <= 0;
    case ACT_PLACE_STATE:
    case ACT_PLACE: {
        // ACT_PLACE reads the waypoint and child from Params 1 and 2. ACT_PLACE_STATE reads them
        // from 2 and 3, keeping Param 1 for the mind state.
        const int base = a.type == ACT_PLACE ? 1 : 2;
        const int wp = Param(a, base), child = Param(a, base + 1);
        const WAYPOINT* w = Waypoint(wp);
        if (!w)
            return 1;
        actor.wID = actor.wtID = wp;
        actor.cID = child;
        const Vector3d p = WaypointPoint(wp, child);
        actor.position.x = p.x;
        actor.position.y = p.y;
        // Height comes from the terrain at the new x and y, with the parent waypoint's z passed
        // along.
        actor.position.z = m_pLevel->getTerrainHeight(p.x, p.y, w->z);
        if (npc) {
            if (a.type == ACT_PLACE_STATE)
                npc->m_ai_state = Param(a, 1);
            // The NPC's target is set to the spot it now stands on.
            npc->m_targetX = actor.position.x;
            npc->m_targetY = actor.position.y;
            npc->m_targetZ = actor.position.z;
        }
        return 1;
    }
    case ACT_SCRIPT:
        // Out-of-range script indices are ignored, and the action still ends.
        if (Param(a, 1) >= 0 && Param(a, 1) < m_pLevel->m_gameResource.m_nScripts)
            actor.ExecuteScript(Param(a, 1));
        return 1;
    case ACT_FACE_WAYPOINT:
        if (Waypoint(Param(a, 1))) {
            const Vector3d p = WaypointPoint(Param(a, 1), Param(a, 2));
            // An unknown waypoint skips the turn but still waits out the time.
            actor.RotateTowards(p.x, p.y);
            keepHeroTurn();
        }
        return a.time <= 0;
    case ACT_PLAY_ANIM:
        if (npc)
            npc->m_ai_state = AI_SCRIPTED;
        actor.SetAnim(Param(a, 1), CActor::ANIM_MODE);
        // Returns 0; UpdateActorAction steps the animation until SetNextFrame reports its end.
        return 0;
    case ACT_HERO_IDLE:
        Cutscene_SetHeroIdle();
        return a.time <= 0;
    case ACT_SHEATHE:
        // Nothing happens unless the hero has his sword out. Afterwards the out flag is cleared.
        if (hero && hero->HasSwordOut()) {
            hero->SwordHide();
            hero->ActivateWeapon(CActorDummy::WEAPON_SWORD, false, CActorDummy::WEAPON_NONE);
            hero->m_isSwordOut = 0;
        }
        return a.time <= 0;
    case ACT_IDLE:
        if (npc) {
            npc->m_ai_state = AI_SCRIPTED;
            npc->SetAnim(1, CActor::ANIM_MODE);
            npc->ActionSetIdle(true);
        }
        return a.time <= 0;
    case ACT_MOVE_TYPE:
        if (npc)
            npc->m_move_type = Param(a, 1);
        return a.time <= 0;
    case ACT_WALK_TO: {
        const WAYPOINT* w = Waypoint(Param(a, 1));
        if (!w)
            return 1;
        // Waypoint ids are stored even for non-NPC actors, which then end at once without moving.
        actor.wID = actor.wtID = Param(a, 1);
        actor.cID = Param(a, 2);
        if (!npc)
            return 1;
        // The NPC walks there in its own walk; the mind's state 1 lasts until
        // it stops (UpdateActorAction).
        npc->m_ai_state = AI_WALKING_TO;
        const Vector3d p = WaypointPoint(Param(a, 1), Param(a, 2));
        npc->ActionWalkTo(p.x, p.y, m_pLevel->getTerrainHeight(p.x, p.y, w->z));
        return 0;
    }
    case ACT_NOTHING:
        return 1;
    default:
        return a.time <= 0;
    }
}

int CCutsceneManager::UpdateActorAction(int n)
{
    const CUTSCENE_ACTION& a = Action(n);
    const int slot = Param(a, 0);
    if (slot < 0 || slot >= m_nCharacters || !m_pCharacters[slot])
        return 1;
    CActor& actor = *m_pCharacters[slot];
    if (a.type == ACT_PLAY_ANIM) {
        // Height is corrected on every frame of the animation.
        const int ended = actor.SetNextFrame(1, 1);
        actor.CorrectHeight();
        return ended != 0;
    }
    if (a.type == ACT_WALK_TO) {
        CActorHuman* npc = AsHuman(&actor);
        // A walk ends when the NPC leaves every walking state while still marked as walking to a
        // target.
        if (npc && npc->m_ai_state == AI_WALKING_TO && !IsWalking(*npc))
            npc->m_ai_state = AI_SCRIPTED; // arrived, or could walk no further
        // Any other change of the mind state, made anywhere, also ends the wait.
        return !npc || npc->m_ai_state != AI_WALKING_TO;
    }
    // Every other actor type waits until crtTime reaches time.
    return a.crtTime >= a.time;
}

// ---- extra ----

int CCutsceneManager::StartExtraAction(int n)
{
    const CUTSCENE_ACTION& a = Action(n);
    if (a.type == EXTRA_RUN_SCRIPT) {
        // Runs the script and ends at once. Unknown types also end at once.
        m_pLevel->RunScript(Param(a, 0), 0, 0);
        return 1;
    }
    if (a.type != EXTRA_BIND_CLASS)
        return 1;
    const int cls = Param(a, 0);
    for (int slot = 0; slot < m_nCharacters; slot++) {
        const ACTOR& r = m_pCutscene->pActors[slot];
        // Only empty slots whose cutscene actor record has this class and a start waypoint above 0
        // are filled.
        if (m_pCharacters[slot] || r.type != cls || r.startWp <= 0)
            continue;
        // A failed search leaves the slot empty and moves on to the next one.
        CActor* actor = FindActorOfClass(cls, 0, true);
        if (!actor)
            continue;
        m_pCharacters[slot] = actor;
        if (CActorHuman* npc = AsHuman(actor))
            npc->m_ai_state = AI_FREE;
        actor->addActorFlag(ACTOR_FLAG_ACTIVE);
        actor->wID = actor->wtID = r.startWp;
        actor->cID = r.startCh;
        const Vector3d p = WaypointPoint(r.startWp, r.startCh);
        // The actor is put on its start waypoint (or child) and then dropped onto the ground with
        // CorrectHeight.
        actor->position = p;
        actor->CorrectHeight();
    }
    return 1;
}
