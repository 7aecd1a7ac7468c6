// Mission scripts written readably: each call appends one action of a named type
// with its parameters in the order the interpreter reads them, and the result is
// a script of the mission resource writer. Trigger waypoints are built the same
// way.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "MissionResourceWriter.h"

namespace datakit {

// Action type numbers of the mission scripts.
enum ScriptOp : int16_t {
    OP_DISABLE_WP = 101,
    OP_ENABLE_WP = 102,
    OP_CUTSCENE = 104,
    OP_ADD_OBJECTIVE = 105,
    OP_REMOVE_OBJECTIVE = 106,
    OP_MASK_KEYS = 120,
    OP_HERO_TURN = 121,
    OP_CHECKPOINT = 140,
    OP_SIGNAL = 143,
    OP_HERO_SPEED = 160,
    OP_TELEPORT = 161,
    OP_ENABLE_IF_BOTH = 164,
    OP_ENABLE_IF_EITHER = 165,
    OP_ENABLE_ONE_OF = 166,
    OP_HERO_FACE = 169,
    OP_HERO_FACE_KEEP_DIR = 170,
    OP_WALL_JUMP = 217,
    OP_HURT_HERO = 234,
    OP_HERO_CLOTHES = 235,
    OP_END_MISSION = 300,
    OP_HERO_HEALTH_ADD = 302,
    OP_HERO_HEALTH_SET = 303,
    OP_MESSAGE = 304,
    OP_MESSAGE_OFF = 305,
    OP_FORCE_WALK = 307,
    OP_WALL_RUN = 308,
    OP_STANDING_JUMP = 311,
    OP_JUMP_SKILL = 312,
    OP_GIVE_WEAPON = 313,
    OP_WEAPON_COUNT = 328,
    OP_RESET_HERO = 340,
    OP_CLEAR_WP_BIT = 343,
    OP_INSTANCE_FOLLOW_CAMERA = 409,
    OP_END_MISSION_MOVIE = 413,
    OP_HERO_AMBIENT = 414,
    OP_TUTORIAL = 415,
    OP_FOOTPRINTS = 503,
    OP_LEVEL_AMBIENT = 512,
    OP_MISSION_FAILED = 514,
    OP_CALM_ALARM = 682,
    OP_RAISE_ALARM = 683,
    OP_CHECKPOINT_AT = 684,
    OP_SLOW_MOTION = 688,
    OP_ALARM_TIMEOUT = 689,
};

// Opcodes of the scripts NPCs run themselves (a script of category 2 runs action
// by action through the NPC's default behaviour, any other all at once), and the
// level's actions on NPCs (addressed by the waypoint an NPC was placed at).
enum NpcScriptOp : int16_t {
    NOP_WAIT = 1, NOP_PLAY_ANIM = 2, NOP_SWITCH_SCRIPT = 4, NOP_MOVE_TYPE = 5, NOP_STOP_SAFETY_RUN = 6,
    NOP_CORRECT_HEIGHT = 7, NOP_SCRIPT_SPEED = 8, NOP_SET_POSITION = 9, NOP_MOVE_BY = 10, NOP_SELECT_WP = 11,
    NOP_TELEPORT_TO_WP = 12, NOP_HINT_JUMP = 13, NOP_HINT_FALL = 14, NOP_COMBAT_SWITCH = 15, NOP_AI_STATE = 201,
    NOP_RESTART_IDLE = 202, NOP_DIE = 205, NOP_LEVEL_SCRIPT = 206, NOP_NOT_PUSHABLE = 219,
    NOP_NOT_PUSHABLE_BLOCKS_HERO = 220, NOP_SILENT_KILL_TARGET = 347, NOP_IGNORE_ALARM = 511,
    NOP_COMBAT_ON_SIGHT = 670, NOP_CAN_TRIGGER_ALARM = 671, NOP_AREA_BOUND = 672, NOP_SCRIPT_ON_SIGHT = 673,
    NOP_PLAY_ANIM_STACKED = 687,
    OP_NPC_DEATH_SCRIPT = 99, OP_SPAWN_NPC = 107, OP_NPC_COMBAT_SWITCH = 218, OP_NPC_QUORVANABLE = 306,
    OP_NPC_PICKPOCKETABLE = 309, OP_NPC_REMOVE = 318, OP_NPC_SCALE = 320, OP_NPC_BEHAVIOUR = 321, OP_NPC_UNDRESSABLE = 324,
    OP_NPC_LOW_HEALTH_SCRIPT = 331, OP_NPC_NO_DAMAGE = 332, OP_NPC_SLEEPY = 333, OP_NPC_NO_GRAB = 334,
    OP_NPC_MAX_HEALTH = 335, OP_YSEL_IDLE = 336, OP_NPC_THROW_DAGGER = 339, OP_NPC_SILENT_KILL = 342,
    OP_NPC_HEALTH = 344, OP_NPC_IGNORES_MISSILES = 347, OP_NPC_RUN_SCRIPT_AT = 501, OP_NPC_MOVE_TO_WP = 507,
    OP_NPC_ANIM = 508, OP_NPC_DIR = 509, OP_NPC_SWORD = 510, OP_NPC_COMBAT_ON_SIGHT = 674,
    OP_NPC_CAN_TRIGGER_ALARM = 675, OP_NPC_SCRIPT_ON_SIGHT = 676, OP_NPC_AREA_BOUND = 677,
    OP_NPC_IGNORE_ALARM = 678, OP_NPC_AGGRESSION = 679,
};
enum : int16_t { SCRIPT_CATEG_NPC_STEPPED = 2 };

// Waypoint types and trigger flag bits.
enum : int16_t { WPT_NPC = 0, WPT_TRIGGER = 4, WPT_HERO_START = 6, WPT_AUTO_CROUCH = 26, WPT_AUTO_WALK = 27 };
enum : int16_t {
    TRIG_DISABLED = 0x1, TRIG_START = 0x2, TRIG_HERO_IN = 0x4, TRIG_NO_NPC = 0x10, TRIG_HERO_OUT = 0x20,
    TRIG_TIMED = 0x40, TRIG_PROP_IN = 0x80, TRIG_KILL_ZONE = 0x200, TRIG_HERO_KICK = 0x400,
    TRIG_HERO_PICK_UP = 0x800, TRIG_NO_PROP = 0x1000, TRIG_FADE_OUT = 0x2000,
};
enum : int16_t { AREA_CIRCLE = 1, AREA_BOX = 2 };

class MissionScript {
public:
    // Any action by number (also those this builder has no name for).
    MissionScript& Op(int16_t type, std::initializer_list<int16_t> params = {});

    MissionScript& DisableWaypoint(int16_t wp) { return Op(OP_DISABLE_WP, {wp}); }
    MissionScript& EnableWaypoint(int16_t wp) { return Op(OP_ENABLE_WP, {wp}); }
    MissionScript& EnableIfBoth(int16_t a, int16_t b, int16_t target) { return Op(OP_ENABLE_IF_BOTH, {a, b, target}); }
    MissionScript& EnableIfEither(int16_t a, int16_t b, int16_t target)
    {
        return Op(OP_ENABLE_IF_EITHER, {a, b, target});
    }
    MissionScript& EnableOneOf(int16_t test, int16_t ifOn, int16_t ifOff)
    {
        return Op(OP_ENABLE_ONE_OF, {test, ifOn, ifOff});
    }
    MissionScript& ClearWaypointBit(int16_t wp, int16_t bit) { return Op(OP_CLEAR_WP_BIT, {wp, bit}); }
    MissionScript& Signal(int16_t script) { return Op(OP_SIGNAL, {script}); }
    // A placed instance moved to the camera at each frame (a sky around it).
    MissionScript& FollowCamera(int16_t instance, bool on) { return Op(OP_INSTANCE_FOLLOW_CAMERA, {instance, on}); }
    MissionScript& Cutscene(int16_t index, int16_t mode) { return Op(OP_CUTSCENE, {index, mode}); }
    MissionScript& AddObjective(int16_t wID, int16_t npcType, int16_t actionable, int16_t altitude, int16_t color,
                                int16_t icon, int16_t id)
    {
        return Op(OP_ADD_OBJECTIVE, {wID, npcType, actionable, altitude, color, icon, id});
    }
    MissionScript& RemoveObjective(int16_t index, int16_t id) { return Op(OP_REMOVE_OBJECTIVE, {index, id}); }
    // Duration in script time (x 20 / 16 frames).
    MissionScript& Message(int16_t stringId, bool onLeft, int16_t face, int16_t duration)
    {
        return Op(OP_MESSAGE, {stringId, int16_t(onLeft ? 1 : 0), face, duration});
    }
    MissionScript& CloseMessage() { return Op(OP_MESSAGE_OFF); }
    MissionScript& FailMission(int16_t stringId) { return Op(OP_MISSION_FAILED, {stringId}); }
    MissionScript& Tutorial(int16_t bit) { return Op(OP_TUTORIAL, {bit}); }
    MissionScript& Checkpoint() { return Op(OP_CHECKPOINT); }
    MissionScript& CheckpointAt(int16_t wp) { return Op(OP_CHECKPOINT_AT, {wp}); }
    // Missions are 1-based here, as the mission data writes them.
    MissionScript& EndMission(int16_t level, int16_t mission) { return Op(OP_END_MISSION, {level, mission}); }
    MissionScript& EndMissionMovie(int16_t movieString, int16_t introMusic, int16_t level, int16_t mission,
                                   int16_t loopMusic)
    {
        return Op(OP_END_MISSION_MOVIE, {movieString, introMusic, level, mission, loopMusic});
    }
    MissionScript& CalmAlarm() { return Op(OP_CALM_ALARM); }
    MissionScript& RaiseAlarm() { return Op(OP_RAISE_ALARM); }
    MissionScript& AlarmTimeout(int16_t script, int16_t frames, bool coolDown)
    {
        return Op(OP_ALARM_TIMEOUT, {script, frames, int16_t(coolDown ? 1 : 0)});
    }
    MissionScript& SlowMotion(int16_t percent, bool immediate)
    {
        return Op(OP_SLOW_MOTION, {percent, int16_t(immediate ? 1 : 0)});
    }
    MissionScript& MaskKeys() { return Op(OP_MASK_KEYS, {0, 0}); }

    MissionScript& HeroTurn(int16_t wp, int16_t angle) { return Op(OP_HERO_TURN, {wp, angle}); }
    MissionScript& HeroFace(int16_t degrees) { return Op(OP_HERO_FACE, {degrees}); }
    MissionScript& HeroFaceKeepDir(int16_t degrees) { return Op(OP_HERO_FACE_KEEP_DIR, {degrees}); }
    MissionScript& HeroSpeed(int16_t percent) { return Op(OP_HERO_SPEED, {percent}); }
    MissionScript& Teleport(int16_t x, int16_t y, int16_t z) { return Op(OP_TELEPORT, {x, y, z}); }
    MissionScript& WallJump(bool on) { return Op(OP_WALL_JUMP, {int16_t(on ? 1 : 0)}); }
    MissionScript& HurtHero(int16_t damage, int16_t damageType) { return Op(OP_HURT_HERO, {damage, damageType}); }
    MissionScript& HeroHealthAdd(bool heal, int16_t amount)
    {
        return Op(OP_HERO_HEALTH_ADD, {int16_t(heal ? 1 : 0), amount});
    }
    MissionScript& HeroHealthSet(int16_t health) { return Op(OP_HERO_HEALTH_SET, {health}); }
    MissionScript& HeroClothes(int16_t index) { return Op(OP_HERO_CLOTHES, {index}); }
    // The interpreter's sense: 0 forces walking, refuses the standing jump, stops wall runs.
    MissionScript& ForceWalk(bool on) { return Op(OP_FORCE_WALK, {int16_t(on ? 0 : 1)}); }
    MissionScript& NoStandingJump(bool on) { return Op(OP_STANDING_JUMP, {int16_t(on ? 0 : 1)}); }
    MissionScript& WallRun(bool allowed) { return Op(OP_WALL_RUN, {int16_t(allowed ? 1 : 0)}); }
    MissionScript& JumpSkill(int16_t skill) { return Op(OP_JUMP_SKILL, {skill}); }
    MissionScript& GiveWeapon(int16_t slot, bool give) { return Op(OP_GIVE_WEAPON, {slot, int16_t(give ? 1 : 0)}); }
    MissionScript& WeaponCount(int16_t slot, int16_t count, bool add)
    {
        return Op(OP_WEAPON_COUNT, {slot, count, int16_t(add ? 1 : 0)});
    }
    MissionScript& ResetHero() { return Op(OP_RESET_HERO); }
    MissionScript& HeroAmbient(int16_t r, int16_t g, int16_t b) { return Op(OP_HERO_AMBIENT, {r, g, b}); }
    MissionScript& LevelAmbient(int16_t r, int16_t g, int16_t b) { return Op(OP_LEVEL_AMBIENT, {r, g, b}); }
    // Prints under the hero's soles from now on: `count` of them (-1 without end),
    // in texture `texture`, `lift` cm above the ground.
    MissionScript& Footprints(int16_t count, int16_t texture, int16_t lift)
    {
        return Op(OP_FOOTPRINTS, {count, texture, lift});
    }

    // NPC scripts.
    MissionScript& NpcWait(int16_t frames, int16_t anim) { return Op(NOP_WAIT, {frames, anim}); }
    MissionScript& NpcSwitchScript(int16_t script) { return Op(NOP_SWITCH_SCRIPT, {script}); }
    MissionScript& NpcIgnoreAlarm(int16_t on) { return Op(NOP_IGNORE_ALARM, {on}); }
    MissionScript& SpawnNpc(int16_t type, int16_t appearance, int16_t wp, int16_t child, int16_t fade)
    {
        return Op(OP_SPAWN_NPC, {type, appearance, wp, child, fade});
    }

    // The script as the resource writer takes it, of category 0 unless given.
    ResScript Build() const;
    ResScript Build(int16_t categ) const
    {
        ResScript s = Build();
        s.categ = categ;
        return s;
    }
    const std::vector<ResScriptAction>& Actions() const { return m_actions; }

private:
    std::vector<ResScriptAction> m_actions;
};

// A trigger waypoint (type 4): area, flags, the script it runs and its properties
// (0: countdown in script time, 2: signed height of the volume).
ResWaypoint TriggerWaypoint(int16_t x, int16_t y, int16_t z, int16_t areaMode, int16_t radius1, int16_t radius2,
                            int16_t flags, int16_t script, std::vector<int16_t> props = {0, 0, 200});

} // namespace datakit
