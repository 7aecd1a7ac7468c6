// CActorHuman: the death chain. ActionBeginDeathSeq lays the NPC down (death
// script, voice stopped, an orb), ActionFadeAndDie fires the death triggers and
// starts the fade-out, and Die takes the NPC out of play, frees its spawn slot,
// behaviour, meshes and animation player and may spill orbs.
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Entities/PotionMgr.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman_StateSteps.h"
#include "Level/Level.h"
#include "Sound/SoundManager.h"

namespace {
typedef HumanState S;

enum { A_KILLED_FROM_BEHIND = 339 };
enum { SND_VOICE_FIRST = 121, SND_VOICE_LAST = 126 };
// Death-trigger waypoints: their type, flag bits and the properties read.
enum { WP_TRIGGER_AREA = 4, WPF_DISABLED = 0x1, WPF_NPC_KIND = 0x8, WPF_ANY_NPC = 0x100, PROP_KIND = 1,
       PROP_HEIGHT = 2, AREA_CIRCLE = 1, AREA_BOX = 2, FLAT_WINDOW = 50, BODY_HEIGHT = 180 };
// The heavies' spill of power-up orbs: count and scatter (cm).
enum { KINDS_POWERUP_SPILL = NPC_KIND_AXE | NPC_KIND_CHARGER | NPC_KIND_SHIELD | NPC_KIND_SWORDMASTER,
       POWERUP_ORBS = 3, SPILL_XY = 100, SPILL_Z_MIN = 100, SPILL_Z_MAX = 200 };

// While the hero is in HAWK_QUORVANATE, ActionBeginDeathSeq skips both the NPC's death script and
// its death orb.
bool HeroInLeapKill()
{
    CActorHero* hero = HumanStateSteps::TheHero();
    return hero && hero->m_state == ZabrinState::HAWK_QUORVANATE;
}

// A missing property reads as 0.
int Prop(const WAYPOINT& wp, int i)
{
    // Guards against a null table and an index past nProps. Callers pass only the small PROP_
    // constants.
    return wp.pProps && i < wp.nProps ? wp.pProps[i] : 0;
}
} // namespace

// The second parameter is ignored. The steps run in order: behaviour reset and sword hidden, death
// script, voices stopped, DIE state with the one-shot animation, then the orb.
void CActorHuman::ActionBeginDeathSeq(int anim, signed char)
{
    SetBehaviour(BEHAVIOUR_DEFAULT);
    SwordHide();
    Level* level = TheLevel();
    if (!HeroInLeapKill() && m_actorScript != -1) {
        // m_actorScript is cleared before RunScript, so a second pass through this method cannot
        // run the same script again.
        const int script = m_actorScript;
        m_actorScript = -1;
        if (level)
            level->RunScript(script, 0, 0);
    }
    // Every voice id from SND_VOICE_FIRST through SND_VOICE_LAST is stopped, whichever one is
    // playing.
    if (level && level->pSoundManager)
        for (int id = SND_VOICE_FIRST; id <= SND_VOICE_LAST; ++id)
            level->pSoundManager->stopSound(id, 0);
    SetState(S::DIE);
    SetAnim(anim, ANIM_ONCE);
    // No orb is added for the from-behind kill animation, for undressable actors, during the
    // hero's leap kill, or when the hero or potion manager is missing.
    if (anim != A_KILLED_FROM_BEHIND && !getActorFlag(ACTOR_FLAG_UNDRESSABLE) && level && TheHero() &&
        !HeroInLeapKill() && level->m_pPotionsMgr)
        level->m_pPotionsMgr->TryAddOrb(&position, -1);
}

// Scripted deaths skip the trigger pass; other deaths run it first. The fade state records how the
// fade was asked for: by script, with an orb, or without one.
void CActorHuman::ActionFadeAndDie(signed char byScript, signed char bSpawnOrb)
{
    if (!byScript)
        DieUpdateTriggersAndScript();
    SetState(byScript ? S::FADE_DIE_BY_SCRIPT : (bSpawnOrb ? S::FADE_DIE : S::FADE_DIE_NO_ORB));
}

void CActorHuman::DieUpdateTriggersAndScript()
{
    Level* level = TheLevel();
    CGameResource* res = level ? level->GetGameResource() : nullptr;
    if (!res || !res->m_waypoints)
        return;
    for (int i = 0; i < res->m_nWaypoints; ++i) {
        const WAYPOINT& wp = res->m_waypoints[i];
        if ((wp.flags & WPF_DISABLED) || wp.type != WP_TRIGGER_AREA)
            continue;
        const int h = Prop(wp, PROP_HEIGHT);
        // A positive height extends up from wp.z, a negative one extends down, and zero gives
        // FLAT_WINDOW each side. Example: z 1000 with h -300 gives 700..1000; with h 0 it gives
        // 950..1050.
        const int bottom = h > 0 ? wp.z : (h < 0 ? wp.z + h : wp.z - FLAT_WINDOW);
        const int top = h > 0 ? wp.z + h : (h < 0 ? wp.z : wp.z + FLAT_WINDOW);
        // The body spans BODY_HEIGHT above its feet, so any overlap counts. Example: feet at 600
        // against a bottom of 700 reach 780 and still qualify.
        if (position.z > top || position.z + BODY_HEIGHT < bottom)
            continue;
        // A kind match needs both the WPF_NPC_KIND flag and an equal PROP_KIND. The WPF_ANY_NPC
        // flag alone is enough.
        const bool reacts = ((wp.flags & WPF_NPC_KIND) && Prop(wp, PROP_KIND) == m_actorType) ||
                            (wp.flags & WPF_ANY_NPC);
        if (!reacts)
            continue;
        const long long dx = position.x - wp.x, dy = position.y - wp.y;
        bool inside = false;
        // Both shapes use strict comparisons, so the NPC must be inside, not on the edge. The box
        // takes radius1 and radius2 as half-extents in x and y. Any other areaMode never fires.
        if (wp.areaMode == AREA_CIRCLE)
            inside = dx * dx + dy * dy < (long long)wp.radius1 * wp.radius1;
        else if (wp.areaMode == AREA_BOX)
            inside = (dx < 0 ? -dx : dx) < wp.radius1 && (dy < 0 ? -dy : dy) < wp.radius2;
        if (inside)
            level->RunScript(wp.script, i, 0);
    }
}

// The first parameter is ignored. Orbs are handled last, after the NPC is out of play; they still
// use position.
void CActorHuman::Die(signed char, signed char bSpawnOrb)
{
    Level* level = TheLevel();
    CGameResource* res = level ? level->GetGameResource() : nullptr;
    // The spawn slot the NPC came from is free again; only a child the waypoint has.
    if (res && res->m_waypoints && wID >= 0 && wID < res->m_nWaypoints) {
        WAYPOINT& wp = res->m_waypoints[wID];
        if (wp.pChildren && cID >= 0 && cID < wp.nChildren) {
            // Only the WPC_PLACED bit is cleared; the child's other flags keep their values. An
            // actorId of -1 marks the slot as empty.
            wp.pChildren[cID].flags = (s16)(wp.pChildren[cID].flags & ~Level::WPC_PLACED);
            wp.pChildren[cID].actorId = -1;
        }
    }
    // The behaviour gets the death callback before it drops the actor. Clearing the pointer keeps
    // later code from reaching the old behaviour.
    if (CBaseBehaviour* b = m_CurrentBehaviour) {
        b->DieActorCallback();
        b->RemoveActor(this);
        m_CurrentBehaviour = nullptr;
    }
    clearActorFlag(ACTOR_FLAG_ACTIVE);
    ResetActorObjects();
    ResetOpponent();
    FreeMeshes();

    PotionMgr* orbs = level ? level->m_pPotionsMgr : nullptr;
    if (!bSpawnOrb || !orbs)
        return;
    // Heavies first spill POWERUP_ORBS power-up orbs, then get the regular TryAddOrb like everyone
    // else. Example: at (500, 800, 0) each orb lands with x in 400..600, y in 700..900 and z in
    // 100..200.
    if (IsOneOfTypes(KINDS_POWERUP_SPILL)) {
        for (int i = 0; i < POWERUP_ORBS; ++i) {
            const int x = position.x + level->getRand(-SPILL_XY, SPILL_XY);
            const int y = position.y + level->getRand(-SPILL_XY, SPILL_XY);
            const int z = position.z + level->getRand(SPILL_Z_MIN, SPILL_Z_MAX);
            orbs->AddPowerUpOrb(x, y, z, true, false);
        }
    }
    orbs->TryAddOrb(&position, -1);
}
