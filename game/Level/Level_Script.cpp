// The mission script interpreter: a script of the mission resource is a list of
// actions (a type number and s16 parameters) that RunScript executes one after
// another in the calling frame. This file holds the loop, the cutscene suspension
// and the actions on flow, waypoints, messages, objectives, tutorials,
// checkpoints, level switching, the alarm and the hero; the NPC actions are in
// Level_ScriptNPC.cpp and the world's in Level_ScriptWorld.cpp. Types without a
// handler (among them those the NPCs run themselves) are skipped.
#include "Actors/Behaviours/CCombatBehaviour.h"
#include "Actors/Clothes.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Sound/SoundManager.h"

namespace {

// Action type numbers as they appear in the mission resource; any type not listed here falls
// through to the NPC, world and hero handlers.
enum {
    ACT_DISABLE_WP = 101, ACT_ENABLE_WP = 102, ACT_CUTSCENE = 104, ACT_ADD_OBJECTIVE = 105,
    ACT_REMOVE_OBJECTIVE = 106, ACT_MASK_KEYS = 120, ACT_HERO_TURN = 121, ACT_CHECKPOINT = 140,
    ACT_SIGNAL = 143, ACT_HERO_SPEED = 160, ACT_TELEPORT = 161, ACT_ENABLE_IF_BOTH = 164,
    ACT_ENABLE_IF_EITHER = 165, ACT_ENABLE_ONE_OF = 166, ACT_HERO_FACE = 169, ACT_HERO_FACE_KEEP_DIR = 170,
    ACT_WALL_JUMP = 217, ACT_HURT_HERO = 234, ACT_HERO_CLOTHES = 235, ACT_END_MISSION = 300,
    ACT_HERO_HEALTH_ADD = 302, ACT_HERO_HEALTH_SET = 303, ACT_MESSAGE = 304, ACT_MESSAGE_OFF = 305,
    ACT_FORCE_WALK = 307, ACT_WALL_RUN = 308, ACT_STANDING_JUMP = 311, ACT_JUMP_SKILL = 312,
    ACT_GIVE_WEAPON = 313, ACT_WEAPON_COUNT = 328, ACT_RESET_HERO = 340, ACT_STEALTH_KILL = 341,
    ACT_CLEAR_WP_BIT = 343,
    ACT_END_MISSION_MOVIE = 413, ACT_HERO_AMBIENT = 414, ACT_TUTORIAL = 415, ACT_LEVEL_AMBIENT = 512,
    ACT_MISSION_FAILED = 514, ACT_CALM_ALARM = 682, ACT_RAISE_ALARM = 683, ACT_CHECKPOINT_AT = 684,
    ACT_SLOW_MOTION = 688, ACT_ALARM_TIMEOUT = 689,
};
// Flag bits of a waypoint: WPF_DISABLED stops it, and WPF_TIMED makes enabling it start a
// countdown from its first property.
enum : s32 { WPF_DISABLED = 0x1, WPF_TIMED = 0x40 };
enum { FAILURE_FACE = 10, FAILURE_MESSAGE_FRAMES = 155, FAILURE_TIMER = 150 };
enum { SND_CHECKPOINT = 111, SND_HURT_1 = 78, SND_HURT_2 = 79, CHECKPOINT_SOUND_FRAMES = 12 };
enum { LEVEL_SWITCH_FRAMES = 18, SWITCH_NEXT = 1, SWITCH_MOVIE = 2 };
enum { TUTORIAL_SWORD = 4, HERO_RESET_ANIM = 1 };
// The uses each weapon slot gets from ACT_GIVE_WEAPON when its second parameter is nonzero,
// indexed by slot.
const int s_weaponDefaults[CActorHero::NUM_WEAPONS] = {15, 15, -1, 5, 5};

// Script time to frames.
int TimeToFrames(int t) { return t * 20 / 16; }

} // namespace

// A waypoint index out of range is ignored. A timed waypoint restarts its timer from its first
// property: 16 gives 20 frames and 30000 gives 37500, held at 32767. With no properties the timer
// is 0.
void Level::EnableWaypoint(int wp)
{
    if (wp < 0 || wp >= m_gameResource.m_nWaypoints)
        return;
    WAYPOINT& w = m_gameResource.m_waypoints[wp];
    w.flags &= ~WPF_DISABLED;
    if (w.flags & WPF_TIMED) {
        // Long waits are held at the longest countdown rather than wrapping negative.
        const int frames = TimeToFrames(w.nProps > 0 && w.pProps ? w.pProps[0] : 0);
        w.timer = (s16)(frames > 32767 ? 32767 : frames < -32768 ? -32768 : frames);
    }
}

// Returns SCRIPT_NONE when no resource is loaded or the script is missing, SCRIPT_SUSPENDED when a
// cutscene starts, the negative spawn result of an NPC action, or SCRIPT_DONE at the end.
// startAction lets a resume skip the actions already run, and a negative startAction starts at 0.
int Level::RunScript(int scriptIndex, int waypoint, int startAction)
{
    if (scriptIndex < 0 || !m_bResourceLoaded)
        return SCRIPT_NONE;
    SCRIPT* script = m_gameResource.GetScript(8, -1, scriptIndex);
    if (!script)
        return SCRIPT_NONE;
    CActorHero* hero = HeroActor();
    const int nWP = m_gameResource.m_nWaypoints;
    // enabled() does no range check, so every caller checks the index with validWP first.
    auto enabled = [&](int w) { return (m_gameResource.m_waypoints[w].flags & WPF_DISABLED) == 0; };
    auto validWP = [&](int w) { return w >= 0 && w < nWP; };

    for (int i = startAction < 0 ? 0 : startAction; i < script->nActions; i++) {
        SCRIPT_ACTION& action = script->pActions[i];
        // A shorter parameter list than the type needs reads as zeros.
        auto P = [&](int k) -> int { return k < action.nParams && action.pParams ? action.pParams[k] : 0; };
        switch (action.type) {
        case ACT_DISABLE_WP:
            if (validWP(P(0)))
                m_gameResource.m_waypoints[P(0)].flags |= WPF_DISABLED;
            break;
        case ACT_ENABLE_WP:
            EnableWaypoint(P(0));
            break;
        case ACT_ENABLE_IF_BOTH:
            if (validWP(P(0)) && validWP(P(1)) && enabled(P(0)) && enabled(P(1)))
                EnableWaypoint(P(2));
            break;
        case ACT_ENABLE_IF_EITHER:
            if ((validWP(P(0)) && enabled(P(0))) || (validWP(P(1)) && enabled(P(1))))
                EnableWaypoint(P(2));
            break;
        case ACT_ENABLE_ONE_OF:
            if (validWP(P(0)))
                EnableWaypoint(enabled(P(0)) ? P(1) : P(2));
            break;
        // Only bit positions 0 to 31 are cleared; 6, for example, clears 0x40, the timed bit.
        case ACT_CLEAR_WP_BIT:
            if (validWP(P(0)) && P(1) >= 0 && P(1) < 32)
                m_gameResource.m_waypoints[P(0)].flags &= ~(s32)(1u << P(1));
            break;
        case ACT_SIGNAL:
            m_signalScript = P(0);
            break;
        case ACT_CUTSCENE:
            // Like a failed mission, a cutscene already playing (this script runs
            // from its actions) or an index that names none lets the script go
            // on: one cutscene at a time, and none waited for that cannot end.
            if ((hero && hero->m_state == ZabrinState::FAILURE) || IsCutscenePlaying())
                break;
            // A nonzero result from Init means no cutscene was started, and the script goes on
            // with its next action.
            if (m_cutsceneMgr.Init(P(0), P(1)) != 0)
                break;
            if (pGame)
                pGame->m_timePauseFlags |= CCutsceneManager::TIME_PAUSE_BIT;
            m_cutscene_sceneId = P(0);
            m_cutscene_mode = P(1);
            m_lastWP = waypoint;
            // Resuming at i + 1 skips this cutscene action, so the cutscene is not started again
            // when the script resumes.
            m_lastAction = i + 1;
            // A waypoint's own script resumes through its trigger. One run for
            // no waypoint of its own (a death, a time-out or a cutscene script
            // names waypoint 0 or none) resumes itself: through that waypoint
            // the resume would run the waypoint's script in its place.
            m_lastScript = IsWaypointScript(waypoint, scriptIndex) ? -1 : scriptIndex;
            m_savedMissionTimer = -1;
            return SCRIPT_SUSPENDED;
        // A negative first parameter makes a type 1 objective (no waypoint), otherwise type 0.
        // Objectives past MAX_ICONS_ON_SCREEN are dropped, and x and y keep their default values.
        case ACT_ADD_OBJECTIVE:
            if (nObjectives < MAX_ICONS_ON_SCREEN) {
                OBJECTIVE& o = objectives[nObjectives];
                o = OBJECTIVE();
                o.type = P(0) < 0 ? 1 : 0;
                o.wID = P(0);
                o.npcType = P(1);
                o.actionable = P(2);
                o.altitude = P(3);
                o.color = P(4);
                o.icon = P(5);
                o.id = P(6);
                o.timer = 0;
                nObjectives++;
            }
            break;
        // With both parameters at -1 the whole list is cleared. A positive second parameter
        // removes the first objective with that id; otherwise the first parameter is a position.
        // The entries after it shift down in order: removing 0 of 3 moves entries 1 and 2 to 0 and
        // 1 and leaves a count of 2.
        case ACT_REMOVE_OBJECTIVE: {
            if (nObjectives <= 0)
                break;
            int at = -1;
            if (P(0) == -1 && P(1) == -1) {
                nObjectives = 0;
                break;
            }
            if (P(1) > 0) {
                for (int k = 0; k < nObjectives && at < 0; k++)
                    if (objectives[k].id == P(1))
                        at = k;
            } else if (P(0) >= 0 && P(0) < nObjectives) {
                at = P(0);
            }
            if (at < 0)
                break;
            for (int k = at; k + 1 < nObjectives; k++)
                objectives[k] = objectives[k + 1];
            nObjectives--;
            break;
        }
        case ACT_MESSAGE: {
            Message_Set(P(0), P(1) != 0, P(2), false);
            // A time of 16 gives 20 frames; a negative time gives MESSAGE_DEFAULT_FRAMES.
            const int frames = TimeToFrames(P(3));
            m_messageTimer = frames < 0 ? MESSAGE_DEFAULT_FRAMES : frames;
            m_bMsgSkippable = 0;
            break;
        }
        case ACT_MESSAGE_OFF:
            Message_Deactivate();
            break;
        case ACT_MISSION_FAILED:
            if (!hero || IsCutscenePlaying())
                break;
            Message_Set(P(0), false, FAILURE_FACE, false);
            m_messageTimer = FAILURE_MESSAGE_FRAMES;
            m_bMsgSkippable = 0;
            hero->m_timer = FAILURE_TIMER;
            hero->SetState(ZabrinState::FAILURE);
            break;
        // A bit number becomes a mask (3 gives 8); numbers of 31 or more, and negative ones, are
        // ignored.
        case ACT_TUTORIAL:
            if (P(0) >= 0 && P(0) < 31)
                StartTutorial(1 << P(0));
            break;
        case ACT_CHECKPOINT:
        case ACT_CHECKPOINT_AT:
            if (action.type == ACT_CHECKPOINT)
                SaveGame(0, 0);
            else if (validWP(P(0)))
                SaveGameWithSnap(&m_gameResource.m_waypoints[P(0)]);
            // The sound plays only after the level's first 12 frames; a checkpoint earlier than
            // that sets the banner timer to -1 instead. ACT_CHECKPOINT_AT with a bad waypoint
            // saves nothing but still gets this handling.
            if (m_nLevelFrameCnt > CHECKPOINT_SOUND_FRAMES)
                playSound(SND_CHECKPOINT, 0);
            else
                m_savedMissionTimer = -1;
            break;
        case ACT_END_MISSION:
        case ACT_END_MISSION_MOVIE: {
            // A trigger runs its script on every frame the hero stands in it: an
            // end already under way is not started anew, or its wait never ran out.
            if (m_switchingLevels != 0)
                break;
            const bool movie = action.type == ACT_END_MISSION_MOVIE;
            m_nextLevel = (u8)P(movie ? 2 : 0);
            // The mission parameter is stored less one and cut to a byte: 3 gives 2, and 0 gives
            // 255.
            m_nextMission = (u8)(P(movie ? 3 : 1) - 1);
            if (pGame && pGame->m_pPlayerProfile)
                pGame->m_pPlayerProfile->NewNextPoint(m_nextLevel, m_nextMission);
            m_levelSwitchTimer = LEVEL_SWITCH_FRAMES;
            if (pGame)
                pGame->InitFadeScreen(1, 0, 1, 2);
            if (movie)
                m_pVideoScriptAction = &action;
            m_switchingLevels = movie ? SWITCH_MOVIE : SWITCH_NEXT;
            break;
        }
        // Calming the alarm also zeroes the escape timer and cools down all combat behaviours.
        case ACT_CALM_ALARM:
            m_escape_timer = 0;
            if (m_pAlarmManager)
                m_pAlarmManager->SetGlobalAlarmLevel(0);
            CCombatBehaviour::CoolDownAll();
            break;
        case ACT_RAISE_ALARM:
            if (m_pAlarmManager)
                m_pAlarmManager->TriggerAllarm();
            break;
        case ACT_ALARM_TIMEOUT:
            m_det_alm_script = P(0);
            // The countdown and its initial value both start from the same parameter.
            m_det_alm_timer_initial = m_det_alm_timer = P(1);
            m_det_alm_cool_down = P(2) != 0;
            break;
        case ACT_SLOW_MOTION:
            SetSlowMotionTarget(P(0), P(1) != 0);
            break;
        case ACT_MASK_KEYS:
            if (pGame)
                pGame->_keysCurrent &= ~pGame->m_keyFilter;
            break;
        case ACT_LEVEL_AMBIENT:
            m_ambient_r = P(0);
            m_ambient_g = P(1);
            m_ambient_b = P(2);
            if (hero) {
                hero->m_nAmbientR = P(0);
                hero->m_nAmbientG = P(1);
                hero->m_nAmbientB = P(2);
            }
            break;
        // The NPC handler is asked first, then the world handler, then the hero handler, so a type
        // claimed by an earlier one never reaches a later one. A negative spawn result ends the
        // script and is returned.
        default: {
            int spawn = 0;
            if (RunNPCAction(action, spawn)) {
                if (spawn < 0)
                    return spawn;
                break;
            }
            if (RunWorldAction(action))
                break;
            if (hero)
                RunHeroAction(*hero, action);
            break;
        }
        }
    }
    return SCRIPT_DONE;
}

// An out-of-range waypoint gives false.
bool Level::IsWaypointScript(int waypoint, int script) const
{
    return waypoint >= 0 && waypoint < m_gameResource.m_nWaypoints &&
           m_gameResource.m_waypoints[waypoint].script == script;
}

// Only looks for a cutscene action from startAction onwards; it does not check the failure state
// or whether a cutscene already plays, so true does not mean RunScript will suspend.
bool Level::AsksForCutscene(int scriptIndex, int startAction)
{
    SCRIPT* script = m_bResourceLoaded ? m_gameResource.GetScript(8, -1, scriptIndex) : nullptr;
    for (int i = startAction < 0 ? 0 : startAction; script && i < script->nActions; i++)
        if (script->pActions[i].type == ACT_CUTSCENE)
            return true;
    return false;
}

void Level::ResumeSuspendedScript()
{
    // Any negative m_lastScript, including the flipped waypoint values a load produces, resumes
    // through the trigger at m_lastWP.
    if (m_lastScript < 0) {
        UpdateTrigger(m_lastWP, m_lastAction);
        return;
    }
    const int script = m_lastScript;
    // The field is cleared before the run, so a cutscene inside the resumed script can set it
    // again.
    m_lastScript = -1;
    RunScript(script, -1, m_lastAction);
}

// Action types not handled here are ignored.
void Level::RunHeroAction(CActorHero& hero, SCRIPT_ACTION& action)
{
    auto P = [&](int k) -> int { return k < action.nParams && action.pParams ? action.pParams[k] : 0; };
    switch (action.type) {
    case ACT_HERO_TURN:
        // A waypoint parameter turns the hero toward that waypoint and then adds the second
        // parameter as an offset; a waypoint past the end does nothing. A negative first parameter
        // sets the direction to the second parameter directly.
        if (P(0) >= 0) {
            if (P(0) >= m_gameResource.m_nWaypoints)
                break;
            const WAYPOINT& w = m_gameResource.m_waypoints[P(0)];
            hero.RotateTowards(w.x, w.y);
            hero.dir += P(1);
        } else {
            hero.dir = P(1);
        }
        // The hero's frame draws his heading from `m_dir`: the turn lasts only there.
        hero.m_dir = hero.m_desired_dir = hero.dir & 0xFFF;
        break;
    case ACT_HERO_FACE:
    case ACT_HERO_FACE_KEEP_DIR: {
        // The degrees are held to 0 to 359 and written back into the action, so later runs read
        // the held value. 90 gives 1024 and 359 gives 4084.
        int degrees = P(0) < 0 ? 0 : P(0) > 359 ? 359 : P(0);
        if (action.nParams > 0 && action.pParams)
            action.pParams[0] = (s16)degrees;
        const int angle = degrees * 4096 / 360;
        hero.dir = angle;
        hero.m_desired_dir = angle;
        if (action.type == ACT_HERO_FACE)
            hero.m_dir = angle;
        break;
    }
    case ACT_HERO_SPEED:
        // 50 gives 128, and 100 gives 256.
        hero.m_speedFactor = P(0) * 256 / 100;
        break;
    case ACT_TELEPORT: {
        hero.position = Vector3d(P(0), P(1), P(2));
        hero.m_vPos = G3DXVECTOR3(P(0) * 65536 / 100, P(1) * 65536 / 100, P(2) * 65536 / 100);
        hero.m_vSafePosOnGrnd = hero.m_vPos;
        const int s = hero.m_state;
        if (s == ZabrinState::IDLE || s == ZabrinState::COMBAT_IDLE || s == ZabrinState::KICK) {
            hero.SetState(ZabrinState::IDLE);
            hero.SetState(ZabrinState::IDLE);
        }
        if (m_pGameCamera)
            m_pGameCamera->MoveToPosition(hero.position);
        break;
    }
    case ACT_WALL_JUMP:
        m_activeWallJump = P(0) != 0;
        break;
    case ACT_HURT_HERO:
        hero.HurtZabrin(P(0), P(1));
        break;
    case ACT_HERO_HEALTH_ADD:
        // A nonzero first parameter adds the second; zero hurts by its negation, so -20 hurts by
        // 20.
        if (P(0) != 0)
            hero.AddHealthPoints(P(1));
        else
            hero.HurtZabrin(-P(1), DAMAGE_UNKNOWN);
        break;
    case ACT_HERO_HEALTH_SET:
        // The hurt sound plays only when the new health is lower than the current one.
        if (hero.GetHealthPoints() > P(0))
            playSound(pGame ? pGame->getRand(SND_HURT_1, SND_HURT_2) : SND_HURT_1, 0);
        hero.SetHealthPoints(P(0));
        break;
    case ACT_HERO_CLOTHES: {
        // -1 is the hero's own look; 0 and above dress the hero as that NPC
        // appearance. An index past the list changes nothing.
        const int look = P(0);
        if (look < -1 || look >= (int)(sizeof CActorHuman::npc_clothes / sizeof CActorHuman::npc_clothes[0]))
            break;
        const int clothes = look < 0 ? CLOTHES_ZABRIN : CActorHuman::npc_clothes[look];
        const APPEARENCE& row = g_clothes_table[clothes];
        hero.m_appearence = clothes;
        hero.m_startMesh = (u8)row.mesh_start;
        hero.m_endMesh = (u8)(look < 0 ? 1 : row.mesh_start + row.mesh_num);
        hero.UpdateAppearanceTexture();
        break;
    }
    case ACT_FORCE_WALK:
        // 0 turns forced walking on; any other value turns it off. The standing jump and the wall
        // run below take the same sense.
        if (P(0) == 0)
            hero.SetMovementFlagOn(CActorHero::MOVE_FORCED_WALK);
        else
            hero.SetMovementFlagOff(CActorHero::MOVE_FORCED_WALK);
        break;
    case ACT_STANDING_JUMP:
        if (P(0) == 0)
            hero.SetMovementFlagOn(CActorHero::MOVE_NO_STANDING_JUMP);
        else
            hero.SetMovementFlagOff(CActorHero::MOVE_NO_STANDING_JUMP);
        break;
    case ACT_WALL_RUN:
        hero.m_disableWallrun = P(0) == 0;
        break;
    case ACT_STEALTH_KILL:
        // A dying NPC is set back to 1 health point before the kill starts. It is turned to face
        // the hero: a hero direction of 1000 gives 3048, and 3000 gives 952.
        if (CActorHuman* npc = GetActorNPCByInitialWaypontID(P(0))) {
            if (npc->IsDying())
                npc->SetHealthPoints(1);
            npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
            npc->ActionSetIdle(true);
            npc->SetState(HumanState::WAIT_QUORVANATE);
            npc->SetAnim(ZabrinAnim::NPC_STAND_TO_INIT_KILL, 1);
            hero.StartQuorvanate(npc, P(1) == 1);
            npc->dir = (hero.m_dir + 2048) & 4095;
        }
        break;
    case ACT_JUMP_SKILL:
        hero.m_jumpSkill = P(0);
        break;
    case ACT_GIVE_WEAPON:
    case ACT_WEAPON_COUNT: {
        const int slot = P(0);
        if (slot < 0 || slot >= CActorHero::NUM_WEAPONS)
            break; // slot 5 (no weapon) is ignored, and so is any slot past it
        const int swordBefore = hero.m_weaponNumUses[CActorDummy::WEAPON_SWORD];
        int& uses = hero.m_weaponNumUses[slot];
        if (action.type == ACT_GIVE_WEAPON)
            uses = P(1) != 0 ? s_weaponDefaults[slot] : 0;
        else if (P(2) != 0)
            hero.AddWeaponUses(slot, P(1));
        else
            uses = P(1);
        // The sword tutorial starts only when the sword's uses go from 0 to nonzero through this
        // action.
        if (swordBefore == 0 && hero.m_weaponNumUses[CActorDummy::WEAPON_SWORD] != 0)
            StartTutorial(TUTORIAL_SWORD);
        break;
    }
    case ACT_RESET_HERO:
        hero.ResetOpponent();
        hero.SetState(ZabrinState::IDLE);
        hero.SetAnim(HERO_RESET_ANIM, CActor::ANIM_MODE);
        break;
    case ACT_HERO_AMBIENT:
        hero.m_nAmbientR = P(0);
        hero.m_nAmbientG = P(1);
        hero.m_nAmbientB = P(2);
        break;
    default:
        break;
    }
}
