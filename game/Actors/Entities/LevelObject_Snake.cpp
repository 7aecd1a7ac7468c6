// LevelObject: the snake, which wakes when a noisy hero or a guard comes near,
// bites whoever stands before it and calms down when left alone.
#include "Actors/ActorLevel.h"
#include "Actors/Animation/AniMgr.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/EntityLevel.h"
#include "Actors/Entities/LevelObject.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"

namespace {

enum { ANIM_ATTACK_LOOP = 0, ANIM_BITE = 1, ANIM_CALM = 2, ANIM_IDLE = 3, ANIM_ALERT = 4 };
// Squared distances (cm): beyond 20 m the snake sleeps; within 5 m it notices.
enum { SLEEP_DIST2 = 4000000, NOTICE_DIST2 = 249999, CALM_DIST2 = 250000 };
// HISS_RANGE bounds the hero distance for the hiss. QUIET_FRAMES is how long the hero must stay
// quiet before an alert snake calms. BITE_FRAME is the animation frame that deals the bite.
enum { HISS_RANGE = 299, HISS_AFTER_FRAMES = 100, QUIET_FRAMES = 34, BITE_FRAME = 2, BITE_DAMAGE = 50 };
// A victim NPC stands within 90 cm in x and y, 50 cm in z and a quarter turn (1024 of 4096) of the
// snake's facing.
enum { VICTIM_KINDS = 0xA, VICTIM_REACH = 90, VICTIM_HEIGHT = 50, QUARTER_TURN = 1024 };
enum { STRIKE_HEIGHT = 100, STRIKE_REACH = 100 };

// Returns zero without a game, so the quiet timer then never advances.
int FrameCounter()
{
    return g_pGame ? g_pGame->_nFrameCounter : 0;
}

} // namespace

// Returns the first living, active, undestroyed NPC of VICTIM_KINDS in the box before the snake,
// or null.
CActor* LevelObject::SnakeFindNPCVictim()
{
    if (!pLevel)
        return nullptr;
    const int n = pLevel->GetActorsCount(ACTOR_TYPE_HUMAN);
    for (int i = 0; i < n; ++i) {
        CActor* npc = pLevel->GetActor(ACTOR_TYPE_HUMAN, i);
        if (!npc || !npc->IsActive() || npc->getActorFlag(ACTOR_FLAG_DESTROYED) ||
            !(npc->m_actorType & VICTIM_KINDS) || pLevel->IsDying(npc))
            continue;
        const int dx = npc->position.x - position.x, dy = npc->position.y - position.y,
                  dz = npc->position.z - position.z;
        if (Abs(dz) > VICTIM_HEIGHT || Abs(dx) > VICTIM_REACH || Abs(dy) > VICTIM_REACH)
            continue;
        if (Abs(AngleDiff(dx, dy, dir)) <= QUARTER_TURN)
            return npc;
    }
    return nullptr;
}

// Runs the snake's state machine once per update. A dying snake plays its animation to the end and
// deactivates, and beyond 20 m the snake goes idle. An idle snake becomes alert on a noisy hero
// under 5 m or an NPC victim. An alert snake bites a victim or a torchless hero in front, or else
// may calm. An attacking snake deals the bite at BITE_FRAME and returns to alert.
void LevelObject::UpdateSnake()
{
    if (m_state == PLAY_ANIM_AND_DIE) {
        m_NeedsSave = 1;
        if (SetNextFrame(1, 0))
            clearActorFlag(ACTOR_FLAG_ACTIVE);
        return;
    }
    IEntityLevel* el = EntityLevel();
    CActorDummy* hero = el ? el->GetHero() : nullptr;
    if (!hero)
        return;
    const int dx = hero->position.x - position.x, dy = hero->position.y - position.y;
    const long long d2 = (long long)dx * dx + (long long)dy * dy;
    const int heroState = el->GetHeroState();
    // Standing still, or walking and running with the walk movement flag, makes no noise.
    const bool quiet = heroState == ZABRIN_IDLE || heroState == ZABRIN_COMBAT_IDLE ||
                       ((el->GetHeroMovementFlags() & ZABRIN_MOVE_WALK) &&
                        (heroState == ZABRIN_WALK || heroState == ZABRIN_RUN));
    auto hiss = [&]() {
        SoundManager* sm = g_pGame ? g_pGame->pSoundManager : nullptr;
        const int d = HeroDistance();
        if (sm && d <= HISS_RANGE && !sm->isPlaying(SND_HISS))
            sm->playSound1D(SND_HISS, d);
    };

    if (d2 > SLEEP_DIST2) {
        if (m_state != LEVEL_OBJECT_SNAKE_STATE_IDLE) {
            m_state = LEVEL_OBJECT_SNAKE_STATE_IDLE;
            SetAnim(ANIM_IDLE, ANIM_MODE);
        }
        return;
    }
    switch (m_state) {
    case LEVEL_OBJECT_SNAKE_STATE_IDLE:
        if ((d2 <= NOTICE_DIST2 && !quiet) || SnakeFindNPCVictim()) {
            // m_parameter holds the frame of the last noise, and the alert calms after
            // QUIET_FRAMES frames past it.
            m_parameter = FrameCounter();
            m_state = LEVEL_OBJECT_SNAKE_STATE_ALERT;
            SetAnim(ANIM_ALERT, ANIM_MODE);
            // The snake does not hiss during the level's first HISS_AFTER_FRAMES frames.
            if (el->GetLevelFrameCount() > HISS_AFTER_FRAMES)
                hiss();
        } else if (SetNextFrame(1, 0)) {
            SetAnim(ANIM_IDLE, ANIM_MODE);
        }
        break;
    case LEVEL_OBJECT_SNAKE_STATE_ALERT: {
        if (CActor* victim = SnakeFindNPCVictim()) {
            m_parent = victim;
            SetAnim(ANIM_BITE, ANIM_MODE);
            m_state = LEVEL_OBJECT_SNAKE_STATE_ATTACK;
            break;
        }
        const Vector3d above(position.x, position.y, position.z + STRIKE_HEIGHT);
        const bool carriesTorch = hero->m_attachedObject && hero->m_attachedObject->m_actorType == KIND_TORCH;
        // A carried torch keeps the snake from striking the hero.
        if (!carriesTorch && FindActorAroundPoint(above, dir, ACTOR_TYPE_HERO, FIND_ALL, STRIKE_REACH, QUARTER_TURN,
                                                  STRIKE_HEIGHT, false)) {
            m_parent = nullptr;
            SetAnim(ANIM_BITE, ANIM_MODE);
            m_state = LEVEL_OBJECT_SNAKE_STATE_ATTACK;
            hiss();
            break;
        }
        if (!quiet)
            m_parameter = FrameCounter();
        // The snake calms beyond 5 m (250000 = 500²) or after more than 34 quiet frames.
        // NOTICE_DIST2 is one less, so noticing needs strictly under 5 m.
        if (d2 > CALM_DIST2 || FrameCounter() - m_parameter > QUIET_FRAMES) {
            SetAnim(ANIM_CALM, ANIM_MODE);
            m_state = LEVEL_OBJECT_SNAKE_STATE_IDLE;
        } else if (SetNextFrame(1, 0)) {
            SetAnim(ANIM_ATTACK_LOOP, ANIM_MODE);
        }
        break;
    }
    case LEVEL_OBJECT_SNAKE_STATE_ATTACK: {
        // The bite lands while the animation shows BITE_FRAME. An NPC victim has its sword
        // sheathed and loses its whole health; the hero loses 50.
        if (m_pAnimation && (m_pAnimation->GetCurrentFrame() >> CAniMgr::FRAME_SHIFT) == BITE_FRAME) {
            if (m_parent) {
                el->SheatheSword(m_parent);
                if (pLevel)
                    pLevel->ActionTakeDamage(m_parent, el->GetNpcHealth(m_parent), DAMAGE_UNKNOWN);
            } else {
                el->HurtZabrin(-BITE_DAMAGE, DAMAGE_SNAKE);
            }
        }
        // When the bite animation ends, the quiet timer restarts and the snake is alert again.
        if (SetNextFrame(1, 0)) {
            m_parameter = FrameCounter();
            m_state = LEVEL_OBJECT_SNAKE_STATE_ALERT;
            SetAnim(ANIM_ATTACK_LOOP, ANIM_MODE);
        }
        break;
    }
    default: break;
    }
}
