/*
 * Implements the script builder's append and build steps and the trigger waypoint maker; Op copies
 * the parameters into a new action at the end of the list.
 */
#include "MissionScriptBuilder.h"

namespace datakit {

MissionScript& MissionScript::Op(int16_t type, std::initializer_list<int16_t> params)
{
    ResScriptAction a;
    a.type = type;
    a.params.assign(params.begin(), params.end());
    m_actions.push_back(a);
    return *this;
}

ResScript MissionScript::Build() const
{
    ResScript s;
    // Only the actions are set; id, prob and stance stay 0, and categ is set by the Build
    // overload.
    s.actions = m_actions;
    return s;
}

ResWaypoint TriggerWaypoint(int16_t x, int16_t y, int16_t z, int16_t areaMode, int16_t radius1, int16_t radius2,
                            int16_t flags, int16_t script, std::vector<int16_t> props)
{
    ResWaypoint w;
    w.type = WPT_TRIGGER;
    w.x = x;
    w.y = y;
    w.z = z;
    w.areaMode = areaMode;
    w.radius1 = radius1;
    w.radius2 = radius2;
    w.flags = flags;
    w.script = script;
    w.props = std::move(props);
    return w;
}

} // namespace datakit
