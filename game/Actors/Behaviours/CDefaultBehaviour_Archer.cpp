// CDefaultBehaviour: the archers' watch over the area of their first waypoint and
// their crossbow hunt of a hero inside it.
#include "Actors/Behaviours/CDefaultBehaviour.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "CGameResource.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

namespace {
// The watch reaches this far beyond the waypoint's area (cm); a calm, awake
// archer only notices a hero within this much of its facing.
enum { WATCH_MARGIN = 300, CALM_WATCH_HALF_ANGLE = 682 };
// Frames the crossbow stays out after the hero left, and between shots.
enum { LEAVE_MIN = 20, LEAVE_MAX = 40, RELOAD_MIN = 16, RELOAD_MAX = 60 };
// The height (cm) above the hero's feet the archer aims at.
enum { AIM_HEIGHT = 120 };
// The mission whose archers shoot from off screen too.
enum { OFF_SCREEN_SHOT_LEVEL = 12, OFF_SCREEN_SHOT_MISSION = 1 };

Level* TheLevel() { return g_pGame ? g_pGame->pLevel : nullptr; }

Vector3d HeroCm(const CActorHero* hero)
{
    Vector3d p;
    p.Init(HumanUnits::CmFromFx(hero->m_vPos.x), HumanUnits::CmFromFx(hero->m_vPos.y),
           HumanUnits::CmFromFx(hero->m_vPos.z));
    return p;
}

WAYPOINT* InitialWaypoint(Level* level, const CActorHuman* n)
{
    CGameResource* res = level ? level->GetGameResource() : nullptr;
    const int w = n->m_initialWaypointID;
    return res && res->m_waypoints && w >= 0 && w < res->m_nWaypoints ? &res->m_waypoints[w] : nullptr;
}

bool HeroInside(Level* level, const CActorHuman* n, const Vector3d& h, int margin)
{
    WAYPOINT* wp = InitialWaypoint(level, n);
    return wp && level->IsInsideWaypointArea(h.x, h.y, *wp, margin, -1);
}

bool IsCrossbowState(int s) { return s >= HumanState::CROSSBOW_IDLE && s <= HumanState::CROSSBOW_IDLE_SHOOT_FLY; }
} // namespace

void CDefaultBehaviour::StartCrossbowHunt(CActorHuman* n)
{
    m_timer = 0;
    n->ActionTakeOutCrossbow();
    m_state = CROSSBOW_HERO_HUNT;
}

bool CDefaultBehaviour::WatchAsArcher(CActorHuman* n)
{
    Level* level = TheLevel();
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    if (!hero || level->IsCutscenePlaying())
        return false;
    const bool sleepy = n->getActorFlag(ACTOR_FLAG_SLEEPY);
    if (sleepy && n->m_stance != E_Stance::STANCE_AGGRESSIVE) {
        if (n->m_stance == E_Stance::STANCE_SUSPICIOUS && m_state != CROSSBOW_HERO_HUNT && n->IsIdleOnGround())
            StartCrossbowHunt(n);
        return false;
    }
    // A hero within sword reach turns the archer into a swordsman of the ring.
    if (n->CheckArcherMustGoToSwordCombat())
        return true;
    const Vector3d h = HeroCm(hero);
    m_bHeroInsideWPArea = !n->m_IgnoreAlarm && HeroInside(level, n, h, WATCH_MARGIN);
    if (!m_bHeroInsideWPArea || m_state == CROSSBOW_HERO_HUNT)
        return false;
    const int alarm = level->m_pAlarmManager ? level->m_pAlarmManager->GetGlobalAlarmLevel() : 0;
    if (alarm == 0 && !sleepy) {
        const int a = AngleDiff(h.x - n->position.x, h.y - n->position.y, n->dir);
        if (a < -CALM_WATCH_HALF_ANGLE || a > CALM_WATCH_HALF_ANGLE)
            return false;
    }
    StartCrossbowHunt(n);
    return false;
}

void CDefaultBehaviour::UpdateCrossbowHunt(CActorHuman* n, bool wasInside)
{
    if (!IsCrossbowState(n->m_state)) {
        m_state = IDLE;
        if (n->HasCrossbowOut())
            n->ObjectHide(CActorDummy::SLOT_CROSSBOW);
        return;
    }
    const bool sleepy = n->getActorFlag(ACTOR_FLAG_SLEEPY);
    if (sleepy && n->m_stance == E_Stance::STANCE_SUSPICIOUS)
        return;
    Level* level = TheLevel();
    if (!m_bHeroInsideWPArea) {
        if (wasInside) {
            // The hero has just left: the crossbow stays out a little longer.
            m_timer = level ? level->getRand(LEAVE_MIN, LEAVE_MAX) : LEAVE_MIN;
            if (sleepy && n->m_stance == E_Stance::STANCE_AGGRESSIVE)
                n->m_stance = E_Stance::STANCE_NORMAL;
            return;
        }
        if (m_timer > 0)
            --m_timer;
        if (m_timer == 0 && n->m_state == HumanState::CROSSBOW_IDLE) {
            n->ActionPutBackCrossbow();
            m_state = IDLE;
        }
        return;
    }
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    if (!hero || n->m_state != HumanState::CROSSBOW_IDLE)
        return;
    const Vector3d h = HeroCm(hero);
    const bool inRange = !n->m_IgnoreAlarm && HeroInside(level, n, h, 0) && !level->IsCutscenePlaying();
    if (inRange && level->m_pAlarmManager)
        level->m_pAlarmManager->TriggerAllarm();
    if (m_timer > 0)
        --m_timer;
    if (m_timer <= 0 && inRange) {
        const bool offScreenShot = g_pGame && g_pGame->GetCurrentLevel() == OFF_SCREEN_SHOT_LEVEL &&
                                   g_pGame->GetCurrentMission() == OFF_SCREEN_SHOT_MISSION;
        if (n->m_isFrustrumVisible || offScreenShot) {
            Vector3d aim = h;
            aim.z += AIM_HEIGHT;
            n->ActionShootCrossbow(hero, aim);
        }
        m_timer = level->getRand(RELOAD_MIN, RELOAD_MAX);
        return;
    }
    n->RotateTowards(h.x, h.y);
}
