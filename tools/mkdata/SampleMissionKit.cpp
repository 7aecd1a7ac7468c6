/*
 * Builds the pieces the sample missions are laid out from: ground slabs, walls and rails as
 * SampleBlocks with their collision side codes, and the hero-start, trigger and entity waypoints
 * of a mission resource. Chain puts the waypoints and scripts together. It replaces the resource's
 * waypoints and appends its scripts, numbering each list from zero by position.
 */
#include "SampleMissionKit.h"

#include <algorithm>

namespace mkdata {

using namespace datakit;

SampleBlock Ground(int x0, int x1, int z, int16_t texture)
{
    // The slab spans the course's whole width and reaches SLAB_DEPTH below z, so z is the height
    // the hero walks on.
    return {x0, 0, z - SLAB_DEPTH, x1, COURSE_WIDTH, z, texture, true};
}

SampleBlock Solid(int x0, int y0, int z0, int x1, int y1, int z1, int16_t texture)
{
    return {x0, y0, z0, x1, y1, z1, texture, false};
}

SampleBlock PlainSolid(int x0, int y0, int z0, int x1, int y1, int z1, int16_t texture)
{
    SampleBlock b = Solid(x0, y0, z0, x1, y1, z1, texture);
    // No side gets a special code, unlike Solid's default of climbable 8s.
    b.codes = {0, 0, 0, 0, 0, 0};
    return b;
}

SampleBlock LowWall(int x0, int x1, int height, int16_t texture)
{
    enum : int8_t { SIDE_VAULT = 1, SIDE_CLIMBABLE = 8 };
    SampleBlock b = Solid(x0, 0, 0, x1, COURSE_WIDTH, height, texture);
    // In code order (kind, unused, min X, max X, min Y, max Y) the two x faces are vaulted and the
    // two y faces climbed.
    b.codes = {0, 0, SIDE_VAULT, SIDE_VAULT, SIDE_CLIMBABLE, SIDE_CLIMBABLE};
    return b;
}

SampleBlock WallRunWall(int x0, int x1, int height, int16_t texture)
{
    enum : int8_t { SIDE_WALL_RUN = 3, SIDE_CLIMBABLE = 8 };
    const int depth = 60;
    // The wall stands just past the course's far edge, 60 cm deep. Its min Y face, the one toward
    // the course, is the wall-run side.
    SampleBlock b = Solid(x0, COURSE_WIDTH, 0, x1, COURSE_WIDTH + depth, height, texture);
    b.codes = {0, 0, SIDE_CLIMBABLE, SIDE_CLIMBABLE, SIDE_WALL_RUN, SIDE_CLIMBABLE};
    return b;
}

std::vector<SampleBlock> Rail(int x0, int x1, int z, bool left, int16_t texture)
{
    // A left rail lies just beyond COURSE_WIDTH; a right one lies in the RAIL_THICKNESS strip
    // below y 0.
    const int y0 = left ? COURSE_WIDTH : -RAIL_THICKNESS;
    std::vector<SampleBlock> pieces;
    // Pieces are RAIL_PIECE long, and the last is cut at x1, so the rail never overshoots.
    for (int x = x0; x < x1; x += RAIL_PIECE) {
        pieces.push_back(PlainSolid(x, y0, z - SLAB_DEPTH, std::min(x + RAIL_PIECE, x1), y0 + RAIL_THICKNESS,
                                    z + RAIL_HEIGHT, texture));
    }
    return pieces;
}

namespace {

// The camera's side, then the far side: the order of Rails' blocks.
std::vector<SampleBlock> BothRails(std::vector<SampleBlock> right, int x0, int x1, int z, int16_t texture)
{
    const std::vector<SampleBlock> left = Rail(x0, x1, z, true, texture);
    right.insert(right.end(), left.begin(), left.end());
    return right;
}

} // namespace

std::vector<SampleBlock> Rails(int x0, int x1, int z, int16_t texture)
{
    return BothRails(Rail(x0, x1, z, false, texture), x0, x1, z, texture);
}

std::vector<SampleBlock> SeenOverRail(int x0, int x1, int z, int16_t texture)
{
    std::vector<SampleBlock> pieces = Rail(x0, x1, z, false, texture);
    for (SampleBlock& b : pieces)
        b.shownHeight = SLAB_DEPTH + CURB_HEIGHT;
    return pieces;
}

std::vector<SampleBlock> SeenOverRails(int x0, int x1, int z, int16_t texture)
{
    return BothRails(SeenOverRail(x0, x1, z, texture), x0, x1, z, texture);
}

SampleBlock StartWall(int x, int z, int16_t texture)
{
    // The wall closes the course at x across its width and both rails' thickness, rising as high
    // as the rails.
    return PlainSolid(x - RAIL_THICKNESS, -RAIL_THICKNESS, z - SLAB_DEPTH, x, COURSE_WIDTH + RAIL_THICKNESS,
                      z + RAIL_HEIGHT, texture);
}

ResWaypoint HeroStart(int16_t x, int16_t y, int16_t z)
{
    ResWaypoint w;
    w.type = WPT_HERO_START;
    w.x = x;
    w.y = y;
    w.z = z;
    return w;
}

ResWaypoint Trigger(int16_t x, int16_t z, int16_t script, int16_t flags, int16_t halfLength)
{
    // The box is centred on the course's middle and spans its full width and ±halfLength along x.
    // It is lifted TRIGGER_LIFT above z and is TRIGGER_HEIGHT tall.
    return TriggerWaypoint(x, COURSE_WIDTH / 2, (int16_t)(z + TRIGGER_LIFT), AREA_BOX, halfLength,
                           COURSE_WIDTH / 2, flags, script, {0, 0, TRIGGER_HEIGHT});
}

ResWaypoint TimedTrigger(int16_t x, int16_t z, int16_t script, int16_t time)
{
    // The waypoint has no extent and starts flagged disabled. Its time is the one value of the
    // last argument.
    return TriggerWaypoint(x, COURSE_WIDTH / 2, z, AREA_BOX, 0, 0, TRIG_TIMED | TRIG_DISABLED, script, {time});
}

void Chain(MissionResource& r, std::vector<ResWaypoint> course, const std::vector<ResWaypoint>& entities,
           const std::vector<MissionScript>& scripts)
{
    // Each course waypoint gets the next as its first link, and the last gets none. Entities join
    // afterwards, so a 3-point course with 2 entities gives the entities ids 3 and 4.
    for (size_t i = 0; i + 1 < course.size(); ++i)
        course[i].links.insert(course[i].links.begin(), (int16_t)(i + 1));
    course.insert(course.end(), entities.begin(), entities.end());
    for (size_t i = 0; i < course.size(); ++i)
        course[i].id = (int16_t)i;
    r.waypoints = std::move(course);
    for (size_t i = 0; i < scripts.size(); ++i) {
        ResScript s = scripts[i].Build();
        s.id = (int16_t)i;
        r.scripts.push_back(s);
    }
}

ResWaypoint Entity(int16_t type, int16_t x, int16_t y, int16_t z, std::vector<int16_t> props, int16_t flags,
                   std::vector<int16_t> links)
{
    ResWaypoint w;
    w.type = type;
    w.x = x;
    w.y = y;
    w.z = z;
    w.props = std::move(props);
    w.flags = flags;
    w.links = std::move(links);
    return w;
}

std::vector<MissionScript> OnceEachScripts(int count)
{
    std::vector<MissionScript> scripts(count);
    // Script k disables waypoint k+1, and script 0 does nothing. Where waypoint k+1 is the trigger
    // running script k, each trigger fires only once.
    for (int k = 1; k < count; ++k)
        scripts[k].DisableWaypoint((int16_t)(k + 1));
    return scripts;
}

} // namespace mkdata
