// Mission resources, the last part of a mission block: tag "be", s32 table size B
// (the original machine's record sizes), five unused s32, sixteen s16 counts, then
// the sections "wp", "ca", "tx", "sc" and "cs".
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct ResWaypoint {
    int16_t id = 0, script = -1, type = 0, x = 0, y = 0, z = 0, flags = 0, areaMode = 0, radius1 = 0, radius2 = 0;
    std::vector<int16_t> props;
    std::vector<int16_t> links;
    std::vector<std::array<int16_t, 4>> children; // flags, x, y, z (x and y relative to the waypoint)
};

struct ResCategory {
    int16_t id = 0;
    std::vector<int16_t> props; // every category has the same number
};

struct ResString {
    int16_t id = 0;
    std::string text;
};

struct ResScriptAction {
    int16_t type = 0;
    std::vector<int16_t> params;
};

struct ResScript {
    int16_t id = 0, prob = 0, categ = 0, stance = 0;
    std::vector<ResScriptAction> actions;
};

struct ResCutsceneAction {
    int16_t type = 0, cls = 0, name = 0, sync = 0, time = 0; // time in the stored units
    std::vector<int16_t> params;
};

struct ResCutscene {
    int16_t id = 0, finalOnly = 0;
    std::vector<std::array<int16_t, 4>> actors; // id, type, start waypoint, start child
    std::vector<ResCutsceneAction> actions;
    std::vector<ResCutsceneAction> finalActions;
};

struct MissionResource {
    std::vector<ResWaypoint> waypoints;
    std::vector<ResCategory> categories;
    std::vector<ResString> strings;
    std::vector<ResScript> scripts;
    std::vector<ResCutscene> cutscenes;
};

// Byte offsets in the head, for tests that damage it.
enum { RES_HEAD_SIZE_B = 2, RES_HEAD_COUNTS = 26, RES_HEAD_SIZE = 58 };
// Index of each count in the head's sixteen.
enum ResCount { RC_W, RC_P, RC_K, RC_C, RC_G, RC_Q, RC_E, RC_S, RC_F, RC_R, RC_A, RC_H, RC_U, RC_O, RC_X, RC_V };

std::vector<uint8_t> BuildMissionResource(const MissionResource& res);
// Overwrites one s16 count of a built resource.
void PatchResourceCount(std::vector<uint8_t>& bytes, ResCount which, int16_t value);

} // namespace datakit
