/*
 * A fluent builder that appends cutscene actions and actors to one ResCutscene. Every method
 * returns the builder for chaining, and Build exposes the accumulated result.
 */
#include "CutsceneBuilder.h"

namespace datakit {

CutsceneBuilder& CutsceneBuilder::Action(int16_t cls, int16_t type, int16_t name, int16_t sync, int16_t time,
                                         std::initializer_list<int16_t> params)
{
    ResCutsceneAction a;
    a.cls = cls;
    a.type = type;
    a.name = name;
    a.sync = sync;
    a.time = time;
    // The params keep the order of the initializer list, so each index matches the action's
    // parameter slot.
    a.params = params;
    m_cutscene.actions.push_back(a);
    return *this;
}

// Final actions have no label or duration of their own; they keep ResCutsceneAction's defaults and
// always follow the previous action on their track.
CutsceneBuilder& CutsceneBuilder::Final(int16_t cls, int16_t type, std::initializer_list<int16_t> params)
{
    ResCutsceneAction a;
    a.cls = cls;
    a.type = type;
    a.sync = CS_FOLLOW;
    a.params = params;
    m_cutscene.finalActions.push_back(a);
    return *this;
}

CutsceneBuilder& CutsceneBuilder::Actor(int16_t id, int16_t actorClass, int16_t startWp, int16_t startChild)
{
    // startChild defaults to -1 in the declaration.
    m_cutscene.actors.push_back({id, actorClass, startWp, startChild});
    return *this;
}

CutsceneBuilder& CutsceneBuilder::CameraCut(int16_t name, int16_t sync, int16_t time, int16_t x, int16_t y,
                                            int16_t z, int16_t tx, int16_t ty, int16_t tz)
{
    // p0 movement, p4..p6 position, p8 position mode, p11..p13 target, p15 target mode.
    return Action(CS_CAMERA, 0, name, sync, time, {CS_CAM_CUT, 0, 0, 0, x, y, z, 0, 2, 0, 0, tx, ty, tz, 0, 2});
}

} // namespace datakit
