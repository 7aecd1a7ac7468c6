#include "SampleMinigames.h"

#include "MinigameWriter.h"
#include "SpriteWriter.h"

namespace mkdata {

using namespace datakit;

namespace {

// Where the circles appear on the 480 x 320 screen: frame i of the scene sheet
// holds place i.
const std::vector<std::pair<int, int>> kPlaces = {{120, 110}, {240, 90},  {360, 120},
                                                  {180, 210}, {300, 220}, {240, 160}};
enum { SCENE_FRAMES = 60, TUTORIAL_TIME = 30, CONFIG_TIME = 20, RADIUS = 60, NEXT_AT = 30 };
// The end of the tutorial's guided part.
enum { GUIDED_END = 255 };

// The pickpocketing field's modules: the brush, the key, a coin, the purse, the exit.
enum { M_BRUSH, M_KEY, M_COIN, M_PURSE, M_EXIT };

} // namespace

std::vector<uint8_t> BuildInterrogationConfigsBar()
{
    InterrogationConfigRecord tutorial{TUTORIAL_TIME, {{1, 0, RADIUS, NEXT_AT}, {GUIDED_END, 1, RADIUS, -1}, {2, 2, RADIUS, -1}}};
    InterrogationConfigRecord questioning{CONFIG_TIME, {}};
    for (int i = 0; i < (int)kPlaces.size(); ++i)
        questioning.circles.push_back({i + 1, i, RADIUS, i + 1 < (int)kPlaces.size() ? NEXT_AT : -1});
    return BuildInterrogationConfigs({tutorial, questioning});
}

std::vector<uint8_t> BuildInterrogationSheet()
{
    return BuildSpriteStream(InterrogationLayoutSheet(kPlaces, SCENE_FRAMES));
}

std::vector<uint8_t> BuildPickpocketSheet()
{
    const std::vector<PickpocketShape> shapes = {RectShape(30, 1), RectShape(24, 12), RectShape(16, 16),
                                                 RectShape(200, 150), RectShape(30, 30)};
    const std::vector<PickpocketRecord> field = {
        {M_PURSE, 100, 100, PickpocketFlags(PICKPOCKET_BAG, 0, 0)},
        {M_KEY, 150, 150, PickpocketFlags(PICKPOCKET_KEY, 1, 0)},
        {M_COIN, 220, 170, PickpocketFlags(PICKPOCKET_OBJECT, 1, 1)},
        {M_EXIT, 360, 200, PickpocketFlags(PICKPOCKET_EXIT, 0, 0)},
    };
    return BuildSpriteStream(PickpocketSheet(shapes, {field}));
}

} // namespace mkdata
