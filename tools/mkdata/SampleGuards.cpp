#include "SampleMissionKit.h"

namespace mkdata {

using namespace datakit;

namespace {

// NPC waypoint types (the kind each places), the appearance indices that give each
// kind a colour of its own, and the behaviours the start script hands out.
enum : int16_t {
    NPC_GUARD = 0, NPC_CIVILIAN = 2, NPC_AXE = 15, NPC_CHARGER = 16, NPC_SHIELD = 18, NPC_SWORDMASTER = 21,
    NPC_GRENADIER = 23,
};
enum : int16_t {
    LOOK_GUARD = 7,       // guard clothes 7: purple, the weakest tuning row
    LOOK_SHIELD = 3,      // guard clothes 3: blue, the hardest row
    LOOK_AXE = 20,        // orange
    LOOK_CHARGER = 23,    // lime
    LOOK_FOLLOWER = 1,    // cyan
    LOOK_CIVILIAN = 18,   // yellow
};
enum : int16_t { BEHAVE_DEFAULT = 1, BEHAVE_FOLLOW = 3, BEHAVE_AXE = 7, BEHAVE_CHARGER = 8, BEHAVE_SWORDMASTER = 11 };
enum : int16_t { CHILD_PLACED = 2, CHILD_FREE = 0, SWORDMASTER_SCALE = 120 };
// The walls across the yard (cm): the one before the halfway checkpoint with its
// stile, and the one past the grenadier, open on its far side for the hero and
// the sword master. A stile's box is small and of vaulting height: an NPC's step
// stops at it. The sword master fights the hero by the second wall, where the
// grenadier was caught: it is drawn only as high as the stile, so that the
// camera, low behind the fighters, sees both over it; so is the halfway wall
// on the camera's side of the stile, which would hide a hero on the stile.
enum {
    CROSS_WALL_DEPTH = 60, CROSS_WALL_HEIGHT = 300, STILE_X = 9200, STILE_FROM_Y = 300, STILE_TO_Y = 500,
    STILE_HEIGHT = 100, INNER_WALL_X = 11400, INNER_WALL_TO_Y = 540
};

// A plain wall across the yard from y0 to y1, neither climbed nor vaulted.
SampleBlock CrossWall(int x, int y0, int y1)
{
    return PlainSolid(x, y0, 0, x + CROSS_WALL_DEPTH, y1, CROSS_WALL_HEIGHT, TEX_STONE);
}

// The stile in the halfway wall: a low wall vaulted along the course.
SampleBlock Stile()
{
    SampleBlock b = LowWall(STILE_X, STILE_X + CROSS_WALL_DEPTH, STILE_HEIGHT, TEX_WOOD);
    b.y0 = STILE_FROM_Y;
    b.y1 = STILE_TO_Y;
    return b;
}

// An NPC waypoint: its kind, its look and its slots (x, y in the level, stored
// relative to the waypoint; the first `placed` of them have an NPC standing there
// at the start, the others are free for a patrol to walk into).
ResWaypoint Npc(int16_t type, int16_t look, int16_t x, int16_t y, std::vector<std::array<int16_t, 2>> slots,
                size_t placed = 1, std::vector<int16_t> links = {})
{
    ResWaypoint w = Entity(type, x, y, 0, {0, look}, 0, std::move(links));
    for (size_t i = 0; i < slots.size(); ++i)
        w.children.push_back({i < placed ? CHILD_PLACED : CHILD_FREE, (int16_t)(slots[i][0] - x),
                              (int16_t)(slots[i][1] - y), 0});
    return w;
}

} // namespace

// The guards' yard: a patrolling guard to beat in the first yard (his death saves
// the checkpoint), a fleeing townswoman and a companion who follows the hero as
// far as the gate and waits there; behind the gate a patrolling pair, a shield
// guard, an axe guard, a charger, a grenadier and the sword master, then the
// exit. Flat ground, so that every fight happens in the open. NPCs act only
// within 16 m of the hero along the course: the special kinds stand further
// apart than that, so that they come one at a time, and a checkpoint after the
// charger spares the player the first half.
// A checkpoint brings every NPC back where and as it was kept, and a heavy who
// chases the hero would come back behind him, unseen: so before the checkpoint
// a wall crosses the yard, passed only over a stile that the hero vaults and no
// NPC climbs. A second wall across, past the grenadier and open on its far side,
// stops him backing away from a hero who comes at him: he runs as fast as the
// hero, so on open ground he would be caught only past the exit.
SampleMission GuardYard(int index)
{
    SampleMission m;
    m.fog = 0xA0A8B0;
    m.ambientSound = 6;
    // The gate's post on the camera's side is drawn as a curb, as the parapet
    // beside it: a hero in the gateway stays in view.
    SampleBlock nearPost = PlainSolid(3200, 0, 0, 3260, 250, 160, TEX_STONE);
    nearPost.shownHeight = CURB_HEIGHT;
    m.blocks = {
        // The ground in three slabs: a texture repeat spans 2 m and a slab's
        // texture coordinates stay within their range.
        Ground(0, 3000, 0),
        Ground(3000, 6000, 0),
        Ground(6000, 9000, 0),
        Ground(9000, 12000, 0),
        Ground(12000, 13600, 0),
        // The yard's outer walls and the gate's posts beside the parapets are not
        // climbed: beyond their tops is the fall.
        PlainSolid(1200, COURSE_WIDTH, 0, 3000, COURSE_WIDTH + 60, 300, TEX_PLASTER), // the first yard's wall
        nearPost,                                                                     // the gate's posts
        PlainSolid(3200, 550, 0, 3260, COURSE_WIDTH, 160, TEX_STONE),
        PlainSolid(13500, 0, 0, 13600, COURSE_WIDTH, 400, TEX_STONE), // the far wall, the course's end
        StartWall(0, 0),
    };
    std::vector<SampleBlock> walls = {
        CrossWall(STILE_X, 0, STILE_FROM_Y),
        Stile(),
        CrossWall(STILE_X, STILE_TO_Y, COURSE_WIDTH),
        CrossWall(INNER_WALL_X, 0, INNER_WALL_TO_Y),
    };
    walls.front().shownHeight = walls.back().shownHeight = STILE_HEIGHT;
    m.blocks.insert(m.blocks.end(), walls.begin(), walls.end());
    // Parapets on the yards' sides but where the first yard's wall stands. The
    // camera looks over the near one.
    for (const std::vector<SampleBlock>& rails :
         {SeenOverRail(0, 13600, 0), Rail(0, 1200, 0, true), Rail(3000, 13600, 0, true)})
        m.blocks.insert(m.blocks.end(), rails.begin(), rails.end());
    const int s = SampleStringId(index, 0);
    m.title = {"The guards' yard", "Der Wachhof", "La cour des gardes", "Il cortile delle guardie",
               "El patio de los guardias"};
    m.texts = {
        {"Guards ahead. Your friend will follow you.", "Wachen voraus. Dein Freund folgt dir.",
         "Des gardes devant. Votre ami vous suit.", "Guardie davanti. Il tuo amico ti segue.",
         "Guardias delante. Tu amigo te sigue."},
        {"A guard patrols the yard. Strike until he falls.", "Eine Wache geht im Hof auf und ab. Schlag zu, bis sie fällt.",
         "Un garde patrouille dans la cour. Frappez jusqu'à ce qu'il tombe.",
         "Una guardia pattuglia il cortile. Colpisci finché non cade.",
         "Un guardia patrulla el patio. Golpea hasta que caiga."},
        {"Well fought. Checkpoint reached.", "Gut gekämpft. Kontrollpunkt erreicht.",
         "Bien combattu. Point de contrôle atteint.", "Ben combattuto. Checkpoint raggiunto.",
         "Bien luchado. Punto de control alcanzado."},
        {"Behind the gate: a shield, an axe and a charger.", "Hinter dem Tor: ein Schild, eine Axt und ein Stürmer.",
         "Derrière la porte : un bouclier, une hache et un chargeur.",
         "Oltre il cancello: uno scudo, un'ascia e un caricatore.",
         "Tras la puerta: un escudo, un hacha y un embestidor."},
        {"Beware the grenadier's bombs and the sword master.", "Hüte dich vor den Bomben des Grenadiers und dem Schwertmeister.",
         "Méfiez-vous des bombes du grenadier et du maître d'armes.",
         "Attento alle bombe del granatiere e al maestro di spada.",
         "Cuidado con las bombas del granadero y el maestro de espada."},
        {"The yard is behind you. On to the next mission.", "Der Hof liegt hinter dir. Weiter zur nächsten Mission.",
         "La cour est derrière vous. En route pour la mission suivante.",
         "Il cortile è alle tue spalle. Alla prossima missione.", "El patio queda atrás. A la siguiente misión."},
    };
    enum { WP_START, WP_BRIEF, WP_YARD, WP_GATE, WP_WARNING, WP_HALFWAY, WP_EXIT, COURSE_WPS };
    enum {
        WP_FOLLOWER = COURSE_WPS, WP_FOLLOWER_POST, WP_CIVILIAN, WP_PATROL_A, WP_PATROL_A_TURN, WP_PAIR_WEST,
        WP_PAIR_EAST, WP_SHIELD, WP_AXE, WP_CHARGER, WP_GRENADIER, WP_SWORDMASTER, WP_END
    };
    enum {
        SCRIPT_BRIEF, SCRIPT_YARD, SCRIPT_FIRST_FIGHT_WON, SCRIPT_GATE, SCRIPT_WARNING, SCRIPT_HALFWAY, SCRIPT_EXIT,
        SCRIPT_END, SCRIPT_FOLLOWER_BODY, SCRIPT_FOLLOWER_TO_POST, SCRIPTS
    };
    const int16_t beatTheGuard = 1, reachTheExit = 2;
    std::vector<MissionScript> scripts(SCRIPTS);
    // Run at the start: the briefing, the first objective, each special kind's own
    // behaviour, the guard whose death ends the first fight, and the guards'
    // hostility.
    scripts[SCRIPT_BRIEF]
        .Message((int16_t)s, true, SAMPLE_FACE, MESSAGE_TIME)
        .AddObjective(WP_PATROL_A, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, beatTheGuard)
        .Op(OP_NPC_BEHAVIOUR, {WP_FOLLOWER, BEHAVE_FOLLOW})
        .Op(OP_NPC_RUN_SCRIPT_AT, {WP_FOLLOWER, 0, SCRIPT_FOLLOWER_BODY})
        .Op(OP_NPC_BEHAVIOUR, {WP_AXE, BEHAVE_AXE})
        .Op(OP_NPC_BEHAVIOUR, {WP_CHARGER, BEHAVE_CHARGER})
        .Op(OP_NPC_BEHAVIOUR, {WP_SWORDMASTER, BEHAVE_SWORDMASTER})
        .Op(OP_NPC_SCALE, {WP_SWORDMASTER, 0, 0, SWORDMASTER_SCALE})
        .Op(OP_NPC_DEATH_SCRIPT, {WP_PATROL_A, SCRIPT_FIRST_FIGHT_WON})
        // The guards are at war with the hero: seeing him is enough to attack.
        .Op(OP_NPC_COMBAT_ON_SIGHT, {WP_PATROL_A, 1})
        .Op(OP_NPC_COMBAT_ON_SIGHT, {WP_PAIR_WEST, 1})
        .Op(OP_NPC_COMBAT_ON_SIGHT, {WP_PAIR_EAST, 1})
        .Op(OP_NPC_COMBAT_ON_SIGHT, {WP_SHIELD, 1});
    // A trigger runs its script on every frame the hero stands in it: each one
    // switches itself off first.
    scripts[SCRIPT_YARD].DisableWaypoint(WP_YARD).Message((int16_t)(s + 1), true, SAMPLE_FACE, MESSAGE_TIME);
    // Run by the patrolling guard's death; the exit (and the checkpoint halfway,
    // which thus never keeps a closed exit) is opened and marked before the
    // checkpoint keeps the mission.
    scripts[SCRIPT_FIRST_FIGHT_WON]
        .RemoveObjective(-1, beatTheGuard)
        .EnableWaypoint(WP_EXIT)
        .EnableWaypoint(WP_HALFWAY)
        .AddObjective(WP_EXIT, -1, 0, 0, OBJECTIVE_COLOUR, OBJECTIVE_ICON, reachTheExit)
        .CheckpointAt(WP_YARD)
        .Message((int16_t)(s + 2), true, SAMPLE_FACE, MESSAGE_TIME);
    // The companion stays out of the fights behind the gate: he follows the hero
    // no further than it and waits at his post beside it.
    scripts[SCRIPT_GATE]
        .DisableWaypoint(WP_GATE)
        .Op(OP_NPC_RUN_SCRIPT_AT, {WP_FOLLOWER, 0, SCRIPT_FOLLOWER_TO_POST})
        .Op(OP_NPC_BEHAVIOUR, {WP_FOLLOWER, BEHAVE_DEFAULT})
        .Message((int16_t)(s + 3), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[SCRIPT_WARNING].DisableWaypoint(WP_WARNING).Message((int16_t)(s + 4), true, SAMPLE_FACE, MESSAGE_TIME);
    scripts[SCRIPT_HALFWAY].DisableWaypoint(WP_HALFWAY).CheckpointAt(WP_HALFWAY);
    // The last message is read before the mission ends and the screen fades.
    scripts[SCRIPT_EXIT]
        .DisableWaypoint(WP_EXIT)
        .RemoveObjective(-1, reachTheExit)
        .Message((int16_t)(s + 5), true, SAMPLE_FACE, MESSAGE_TIME)
        .EnableWaypoint(WP_END);
    scripts[SCRIPT_END].DisableWaypoint(WP_END).EndMission(SAMPLE_LEVEL, NextMissionNumber(index));
    // The companion's own scripts. A following NPC cannot be shoved aside; the
    // hero who runs into him stops against him instead of stumbling off him
    // again and again, and can walk round him.
    scripts[SCRIPT_FOLLOWER_BODY].Op(NOP_NOT_PUSHABLE_BLOCKS_HERO, {1});
    scripts[SCRIPT_FOLLOWER_TO_POST].Op(NOP_SELECT_WP, {WP_FOLLOWER_POST});

    std::vector<ResWaypoint> course = {
        HeroStart(300, COURSE_WIDTH / 2, 0),
        Trigger(700, 0, SCRIPT_BRIEF, TRIG_START),
        Trigger(1300, 0, SCRIPT_YARD),
        Trigger(3500, 0, SCRIPT_GATE),
        Trigger(5000, 0, SCRIPT_WARNING),
        Trigger(9600, 0, SCRIPT_HALFWAY, TRIG_HERO_IN | TRIG_DISABLED),
        Trigger(13000, 0, SCRIPT_EXIT, TRIG_HERO_IN | TRIG_DISABLED),
    };
    course[WP_BRIEF].links = {WP_FOLLOWER};
    course[WP_YARD].links = {WP_CIVILIAN, WP_PATROL_A};
    course[WP_GATE].links = {WP_PAIR_WEST, WP_SHIELD};
    course[WP_WARNING].links = {WP_AXE, WP_CHARGER, WP_GRENADIER, WP_SWORDMASTER};
    course[WP_EXIT].links = {WP_END};
    const int16_t mid = COURSE_WIDTH / 2;
    const std::vector<ResWaypoint> entities = {
        // The companion, behind the hero and out of his way, and his post by the
        // gate. One of the civilians whom the hero's blows pass over while a
        // fighter is near.
        Npc(NPC_CIVILIAN, LOOK_FOLLOWER, 100, 600, {{100, 600}}, 1, {WP_FOLLOWER_POST}),
        Npc(NPC_CIVILIAN, LOOK_FOLLOWER, 3050, 130, {{3050, 130}}, 0),
        Npc(NPC_CIVILIAN, LOOK_CIVILIAN, 2600, 650, {{2600, 650}}),
        // The first yard's guard walks an 11 m beat, first toward the yard's entrance.
        Npc(NPC_GUARD, LOOK_GUARD, 2300, mid, {{2300, mid}}, 1, {WP_PATROL_A_TURN}),
        Npc(NPC_GUARD, LOOK_GUARD, 1200, mid, {{1200, mid}}, 0, {WP_PATROL_A}),
        // Two guards pace the second yard, passing each other.
        Npc(NPC_GUARD, LOOK_GUARD, 3500, 250, {{3500, 250}, {3500, 550}}, 1, {WP_PAIR_EAST}),
        Npc(NPC_GUARD, LOOK_GUARD, 4600, 550, {{4600, 550}, {4600, 250}}, 1, {WP_PAIR_WEST}),
        Npc(NPC_SHIELD, LOOK_SHIELD, 4800, mid, {{4800, mid}}),
        // The special kinds, 17 m apart and more.
        Npc(NPC_AXE, LOOK_AXE, 6800, mid, {{6800, mid}}),
        Npc(NPC_CHARGER, LOOK_CHARGER, 8600, mid, {{8600, mid}}),
        Npc(NPC_GRENADIER, 0, 10600, mid, {{10600, mid}}),
        Npc(NPC_SWORDMASTER, 0, 12300, mid, {{12300, mid}}),
        TimedTrigger(13000, 0, SCRIPT_END, MESSAGE_TIME),
    };
    Chain(m.resource, course, entities, scripts);
    return m;
}

} // namespace mkdata
