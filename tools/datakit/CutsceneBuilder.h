// Cutscenes of the mission resource written readably: each call appends one
// action to the cutscene's list (or to its final actions) with its class, type,
// label, the label it waits for and its duration, and the result is a cutscene
// of the mission resource writer.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "MissionResourceWriter.h"

namespace datakit {

// Action classes (the tracks) of a cutscene.
enum CutsceneClass : int16_t { CS_CAMERA = 1, CS_TEXT = 2, CS_PAUSE = 3, CS_EFFECT = 4, CS_ACTOR = 5, CS_EXTRA = 6 };
// A sync of this value follows the previous action of the same track.
enum : int16_t { CS_FOLLOW = -1 };
// Some action types by class.
enum : int16_t {
    CS_TEXT_MESSAGE = 40, CS_TEXT_SKIP = 41, CS_TEXT_CLEAR_FACES = 42,
    CS_FX_INSTANCE_FLAG = 4, CS_FX_SOUND = 6, CS_FX_SHAKE = 25, CS_FX_WAIT = 26,
    CS_ACTOR_TURN = 8, CS_ACTOR_WALK_TO = 10, CS_ACTOR_PLACE = 20, CS_ACTOR_HERO_IDLE = 31,
    CS_EXTRA_RUN_SCRIPT = 29, CS_EXTRA_BIND_CLASS = 30,
};
// The camera movements (parameter 0 of a camera action).
enum : int16_t { CS_CAM_GLIDE = 1, CS_CAM_ORBIT = 2, CS_CAM_CUT = 3, CS_CAM_STILL = 4 };

class CutsceneBuilder {
public:
    // Times are in the stored units: the game plays 20/16 frames for each.
    CutsceneBuilder& Action(int16_t cls, int16_t type, int16_t name, int16_t sync, int16_t time,
                            std::initializer_list<int16_t> params = {});
    CutsceneBuilder& Final(int16_t cls, int16_t type, std::initializer_list<int16_t> params = {});
    CutsceneBuilder& Actor(int16_t id, int16_t actorClass, int16_t startWp, int16_t startChild = -1);

    CutsceneBuilder& Pause(int16_t name, int16_t sync, int16_t time) { return Action(CS_PAUSE, 0, name, sync, time); }
    CutsceneBuilder& Shake(int16_t name, int16_t sync, int16_t amount)
    {
        return Action(CS_EFFECT, CS_FX_SHAKE, name, sync, 0, {amount});
    }
    CutsceneBuilder& RunScript(int16_t name, int16_t sync, int16_t script)
    {
        return Action(CS_EXTRA, CS_EXTRA_RUN_SCRIPT, name, sync, 0, {script});
    }
    CutsceneBuilder& Message(int16_t name, int16_t sync, int16_t time, int16_t stringId, int16_t face)
    {
        return Action(CS_TEXT, CS_TEXT_MESSAGE, name, sync, time, {stringId, 1, face});
    }
    // A camera cut to an absolute eye and target, held `time`.
    CutsceneBuilder& CameraCut(int16_t name, int16_t sync, int16_t time, int16_t x, int16_t y, int16_t z, int16_t tx,
                               int16_t ty, int16_t tz);

    const ResCutscene& Build() const { return m_cutscene; }

private:
    ResCutscene m_cutscene;
};

} // namespace datakit
