// The minigames' data: "/Res/interrogation_configs.bar" (one entry per
// configuration: s32 time, u8 circle count, then per circle u8 label number, u8
// layout frame of the interrogation sheet, u8 initial radius, s8 radius at which
// the next circle enters), the interrogation sheet's layout frames, and the
// pickpocketing sheet (sprite slot 35): the brush as module 0, the shapes of the
// field's objects as masked modules (opaque pixels are the shape), and one frame
// per configuration whose frame-modules are the field's records (u16 module, s16 x,
// s16 y, u8 flags: 255 decoration, else type | movement << 2 | axes << 4).
#pragma once
#include "SpriteWriter.h"

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

struct InterrogationCircleRecord {
    int number;
    int layoutFrame;
    int radius;
    int nextRadius; // -1 none
};

struct InterrogationConfigRecord {
    int32_t time;
    std::vector<InterrogationCircleRecord> circles;
    int count = -1; // the count byte written; -1: the number of circles
};

std::vector<uint8_t> BuildInterrogationConfig(const InterrogationConfigRecord& config);
std::vector<uint8_t> BuildInterrogationConfigs(const std::vector<InterrogationConfigRecord>& configs);

// An interrogation sheet without texture whose frame i carries its layout point,
// frame-module 4, at positions[i] (frame-modules 0 to 3 at the origin), with
// `frames` frames in all (at least as many as positions).
SpriteSheet InterrogationLayoutSheet(const std::vector<std::pair<int, int>>& positions, int frames);

// A shape of the pickpocketing sheet: per pixel row the first and last opaque
// column, or -1/-1 for an empty row; its width is the module's; its opaque
// pixels in one colour (RGB).
struct PickpocketShape {
    int w;
    std::vector<std::pair<int, int>> rows;
    std::array<uint8_t, 3> colour = {200, 160, 90};
};

// A record of a field frame.
struct PickpocketRecord {
    int module;
    int x, y;
    int flags;
};

enum {
    PICKPOCKET_KEY = 0,
    PICKPOCKET_OBJECT = 1,
    PICKPOCKET_BAG = 2,
    PICKPOCKET_EXIT = 3,
    PICKPOCKET_DECORATION = 255,
};

inline int PickpocketFlags(int type, int movement, int axes) { return type | movement << 2 | axes << 4; }

// A full rectangle shape of w x h.
PickpocketShape RectShape(int w, int h);

// The sheet: modules[0] is the brush; fields[n] becomes frame n. The fixed frames
// 6 (scene), 7 (bag highlight), 48, 49 (help buttons) and 51 (foreground) show a
// module of their own, and the modules the game draws by number (9 grabbed key,
// 10 time-bar end, module + 10 collide, 20 help icon) exist as plain boxes; three
// animations of one frame each. RGBA8888, so that the game builds the masks. A
// non-empty `scene` is what frame 6 draws under the field instead (its records'
// flags unused): the picture of the bag's inside.
SpriteSheet PickpocketSheet(const std::vector<PickpocketShape>& modules,
                            const std::vector<std::vector<PickpocketRecord>>& fields,
                            const std::vector<PickpocketRecord>& scene = {});

} // namespace datakit
