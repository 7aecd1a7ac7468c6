// Flights of thrown and dropped objects: the integration step, ranges, hits on
// NPCs and on the hero, the locked target, and boxes landing and stacking.
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/Tar.h"
#include "CPlayerProfile.h"
#include "EntityWorld.h"
#include "Game.h"

using namespace qvtest;

namespace {

// Every flight test starts with an empty object list followed by the pools, so the level's pool
// index fields point into list 3.
class Flights : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        SetObjectsWithPools({});
    }
    // A pooled object of the run starting at `first`, launched from (x, y, z) cm
    // with a speed in cm per frame, by `thrower`.
    LevelObject* Launch(int first, CActor* thrower, int x, int y, int z, int vx, int vy, int vz, bool gravity = false)
    {
        // `first` is the start index of a pool run, and only the run's first object is launched.
        auto* o = static_cast<LevelObject*>(level->actors[ACTOR_TYPE_LEVEL_OBJECT][first]);
        o->SetPosition(x, y, z);
        o->addActorFlag(ACTOR_FLAG_ACTIVE);
        // Place and speed are turned from centimetres into 16.16 metres: 50 cm a frame becomes (50
        // << 16) / 100 = 32768. The gravity argument is passed inverted.
        ThrowLaunch l = {Metres(x), Metres(y), Metres(z), Metres(vx), Metres(vy), Metres(vz), !gravity, 0, thrower};
        level->LaunchThrownObject(o, l);
        EXPECT_EQ(o->m_state, THROWN_START);
        o->Update(); // the flight starts on the next frame
        EXPECT_EQ(o->m_state, THROWN);
        return o;
    }
    void Fly(LevelObject* o, int frames)
    {
        // The loop stops early once the flight has ended and the object is inactive.
        for (int i = 0; i < frames && o->IsActive(); ++i)
            o->Update();
    }
};

} // namespace

TEST_F(Flights, OneStepIntegratesSpeedThenPositionAtTheTimeStep)
{
    // The step is checked at the full time step and at half of it.
    for (int dt : {65536, 32768}) {
        standIn.timeStep = dt;
        LevelObject* s = Launch(level->m_stone_index_0, nullptr, 500, 500, 300, 10, -4, 2, true);
        const G3DXVECTOR3 p = s->m_vPos, v = s->m_vSpd, a = s->m_vAcc;
        ASSERT_EQ(a.z, -LevelObject::GRAVITY);
        s->Update();
        // The expected step updates speed first (v + a·dt). Position then takes the new speed
        // times dt plus a·dt²/2, with h holding dt²/2.
        const int h = FXMul(dt, dt) / 2;
        const G3DXVECTOR3 v2(v.x + FXMul(a.x, dt), v.y + FXMul(a.y, dt), v.z + FXMul(a.z, dt));
        EXPECT_EQ(s->m_vSpd.z, v2.z);
        EXPECT_EQ(s->m_vPos.x, p.x + FXMul(v2.x, dt) + FXMul(a.x, h));
        EXPECT_EQ(s->m_vPos.z, p.z + FXMul(v2.z, dt) + FXMul(a.z, h));
        // Centimetres come back from 16.16 metres as ×100 and then >> 16, truncating.
        EXPECT_EQ(s->position.x, (int)(((long long)s->m_vPos.x * 100) >> 16));
        EXPECT_TRUE(s->IsActive());
        // EndFlight returns the pooled object, so the next pass can launch it again.
        s->EndFlight();
    }
}

// Each pair straddles a range: about 2500 cm for arrows, 600 for daggers and 1300 for bombs. A
// bomb past its range explodes instead of just stopping, and a smoking bomb does too.
TEST_F(Flights, RangesByKindFromTheThrower)
{
    // The hero throws from (500, 500); each object is just past or short of its range.
    struct Case {
        int first, distance;
        bool flies, explodes;
    } cases[] = {
        {level->m_stone_index_0, 610, true, false},    {level->m_arrow_index_0, 2490, true, false},
        {level->m_arrow_index_0, 2510, false, false},  {level->m_dagger_index_0, 590, true, false},
        {level->m_dagger_index_0, 610, false, false},  {level->m_bomb_index_0, 1290, true, false},
        {level->m_bomb_index_0, 1310, false, true},    {level->m_smoking_bomb_index_0, 1310, false, true},
    };
    for (const Case& c : cases) {
        standIn.bombs.clear();
        // Each object is launched at rest, `distance` cm along x from the hero. The second Update
        // applies the range check.
        LevelObject* o = Launch(c.first, hero, 500 + c.distance, 500, 100, 0, 0, 0);
        o->Update();
        EXPECT_EQ(o->IsActive() != 0, c.flies) << "kind " << o->m_actorType << " at " << c.distance;
        EXPECT_EQ(standIn.bombs.size(), c.explodes ? 1u : 0u) << "kind " << o->m_actorType;
        o->EndFlight();
    }
}

TEST_F(Flights, ArrowAtTheHeroIsBlockedFrom1500Apart)
{
    // Kind 8 is an archer's arrow, thrown from x 100 toward the hero.
    CActorDummy* archer = Npc(8, 100, 500, 0);
    SetList(ACTOR_TYPE_HUMAN, {archer});
    standIn.heroState = ZABRIN_COMBAT_BLOCK_WAIT;
    struct Case {
        int heroDir, arrowDir, state, difficulty;
        int hurt; // 0 when blocked
    } cases[] = {
        {2524, 1024, ZABRIN_COMBAT_BLOCK_WAIT, 1, 0},  {2523, 1024, ZABRIN_COMBAT_BLOCK_WAIT, 1, -25},
        {1100, 2600, ZABRIN_COMBAT_BLOCK_WAIT, 1, 0},  {3700, 100, ZABRIN_COMBAT_BLOCK_WAIT, 1, -25},
        {100, 3700, ZABRIN_COMBAT_BLOCK_WAIT, 1, -25}, {2524, 1024, ZABRIN_IDLE, 1, -25},
        {2524, 1024, ZABRIN_IDLE, 2, -12},
    };
    for (const Case& c : cases) {
        standIn.hurts.clear();
        standIn.heroState = c.state;
        g_pGame->m_pPlayerProfile->m_nDifficulty = (u8)c.difficulty;
        hero->dir = c.heroDir;
        // At 50 cm a frame from x 400, four frames take the arrow past the hero at x 500.
        LevelObject* arrow = Launch(level->m_arrow_index_0, archer, 400, 500, 100, 50, 0, 0);
        arrow->dir = c.arrowDir;
        Fly(arrow, 4);
        EXPECT_FALSE(arrow->IsActive());
        if (c.hurt == 0) {
            EXPECT_TRUE(standIn.hurts.empty()) << c.heroDir << " vs " << c.arrowDir;
        } else {
            ASSERT_EQ(standIn.hurts.size(), 1u) << c.heroDir << " vs " << c.arrowDir;
            EXPECT_EQ(standIn.hurts[0].change, c.hurt);
            EXPECT_EQ(standIn.hurts[0].type, DAMAGE_ARROW);
        }
    }
}

TEST_F(Flights, StoneHurtsTheHeroByThreeAndADaggerNotAtAll)
{
    // A kind-2 thrower's stone hurts the hero by 3. Its dagger ends its flight without adding a
    // hurt.
    CActorDummy* thrower = Npc(2, 100, 500, 0);
    SetList(ACTOR_TYPE_HUMAN, {thrower});
    LevelObject* stone = Launch(level->m_stone_index_0, thrower, 400, 500, 100, 50, 0, 0);
    Fly(stone, 4);
    ASSERT_EQ(standIn.hurts.size(), 1u);
    EXPECT_EQ(standIn.hurts[0].change, -3);
    EXPECT_EQ(standIn.hurts[0].type, DAMAGE_STONE);
    LevelObject* dagger = Launch(level->m_dagger_index_0, thrower, 400, 500, 100, 50, 0, 0);
    Fly(dagger, 4);
    EXPECT_FALSE(dagger->IsActive());
    EXPECT_EQ(standIn.hurts.size(), 1u);
}

TEST_F(Flights, ProjectileFliesOnThroughItsOwnThrower)
{
    // From 750 at 100 cm a frame, one step carries the dagger past its own thrower at 800 without
    // damaging it.
    CActorDummy* ysel = Npc(1, 800, 500, 0);
    SetList(ACTOR_TYPE_HUMAN, {ysel});
    standIn.ysel = ysel;
    LevelObject* dagger = Launch(level->m_dagger_index_0, ysel, 750, 500, 100, 100, 0, 0);
    dagger->Update();
    EXPECT_TRUE(dagger->IsActive());
    EXPECT_GT(dagger->position.x, 800);
    EXPECT_TRUE(standIn.damages.empty());
}

TEST_F(Flights, DaggersHurtNpcsAndReportAnIncidentBehindThem)
{
    CActorDummy* ysel = Npc(1, 200, 500, 0);
    CActorDummy* guard = Npc(2, 1200, 500, 0);
    guard->dir = 0; // facing -y: "behind" is (0, -50) turned by 0
    CActorDummy* immune = Npc(2, 1200, 600, 0);
    immune->addActorFlag(NPC_FLAG_THROW_IMMUNE);
    SetList(ACTOR_TYPE_HUMAN, {ysel, guard, immune});
    standIn.ysel = ysel;
    hero->position = Vector3d(800, 500, 0);
    struct Case {
        CActor* thrower;
        CActorDummy* victim;
        int damage;
        bool marked;
    } cases[] = {{hero, guard, 40, false}, {ysel, guard, 1000, true}, {hero, immune, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        standIn.damages.clear();
        standIn.incidents.clear();
        // The mark is cleared before each case, so each case sees only its own hit.
        c.victim->clearActorFlag(NPC_FLAG_MINIMAP_MARK);
        LevelObject* dagger =
            Launch(level->m_dagger_index_0, c.thrower, 1100, c.victim->position.y, 100, 100, 0, 0);
        dagger->Update();
        EXPECT_FALSE(dagger->IsActive());
        if (c.damage < 0) {
            EXPECT_TRUE(standIn.damages.empty());
        } else {
            ASSERT_EQ(standIn.damages.size(), 1u);
            EXPECT_EQ(standIn.damages[0].npc, c.victim);
            EXPECT_EQ(standIn.damages[0].amount, c.damage);
            EXPECT_EQ(standIn.damages[0].type, DAMAGE_DAGGER);
        }
        EXPECT_EQ(c.victim->getActorFlag(NPC_FLAG_MINIMAP_MARK) != 0, c.marked);
        ASSERT_EQ(standIn.incidents.size(), 1u);
        EXPECT_EQ(standIn.incidents[0].type, INCIDENT_MAJOR);
        EXPECT_EQ(standIn.incidents[0].pos.x, c.victim->position.x);
        EXPECT_EQ(standIn.incidents[0].pos.y, c.victim->position.y - 50);
    }
}

TEST_F(Flights, LockedTargetIsHitOnceTheArrowPassesItsDistance)
{
    CActorDummy* target = Npc(2, 1500, 900, 0);
    SetList(ACTOR_TYPE_HUMAN, {target});
    // The locked target at (1500, 900) is off the arrow's line. It is √(1000² + 400²) ≈ 1077 cm
    // from the hero, and it is hit once the arrow's distance from the thrower passes that. The
    // lock is cleared through ClearTargetActor, and the hit does 100.
    standIn.target = target;
    LevelObject* arrow = Launch(level->m_arrow_index_0, hero, 1300, 500, 100, 100, 0, 0);
    arrow->Update(); // 900 from the thrower: short of the target's 1077
    EXPECT_TRUE(arrow->IsActive());
    arrow->Update();
    arrow->Update(); // 1100
    EXPECT_FALSE(arrow->IsActive());
    EXPECT_EQ(standIn.target, nullptr);
    ASSERT_EQ(standIn.damages.size(), 1u);
    EXPECT_EQ(standIn.damages[0].amount, 100);
    EXPECT_EQ(standIn.damages[0].type, DAMAGE_ARROW);
    EXPECT_TRUE(target->getActorFlag(NPC_FLAG_MINIMAP_MARK));
}

TEST_F(Flights, BombGoesOffOnTheGround)
{
    // The bomb falls under gravity from 50 cm. Thirty frames are enough to reach the ground, where
    // ExplodeBomb is called with the bomb itself.
    LevelObject* bomb = Launch(level->m_bomb_index_0, hero, 600, 500, 50, 10, 0, 0, true);
    Fly(bomb, 30);
    EXPECT_FALSE(bomb->IsActive());
    ASSERT_EQ(standIn.bombs.size(), 1u);
    EXPECT_EQ(standIn.bombs[0], bomb);
}

namespace {

// A library cube with this kind, 0 in the kind's high half and no script.
LevelObject* Box(int kind, int x, int y, int z)
{
    auto* b = new LevelObject();
    b->Init(x, y, z, EW_CUBE, 0, 0, kind, 0, -1);
    return b;
}

} // namespace

TEST_F(Flights, DroppedBoxLandsOnTheGroundAndStacksOnABoxButACrateDoesNot)
{
    struct Case {
        int kind, startX, startY, endX, endY, endZ;
        bool onBox;
    } cases[] = {
        {LevelObject::KIND_BOX, 1000, 1000, 1000, 1000, 0, false},
        {LevelObject::KIND_BOX, 320, 310, 300, 300, 60, true},
        {LevelObject::KIND_CRATE, 320, 310, 320, 310, 60, true},
    };
    for (const Case& c : cases) {
        // Emptying the list first deletes the previous case's two boxes before new ones are made.
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {}); // the last case's boxes leave the world
        LevelObject* below = Box(LevelObject::KIND_BOX, 300, 300, 0);
        LevelObject* box = Box(c.kind, c.startX, c.startY, 0);
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {below, box});
        box->DisableCollision();
        box->SetPosition(c.startX, c.startY, 400);
        box->m_vSpd = G3DXVECTOR3();
        box->m_state = DROPPED;
        int frames = 0;
        // The 100-frame cap turns a box that never settles into a failure instead of a hang. More
        // than three frames shows that the box fell rather than being placed.
        while (box->m_state != IDLE && frames < 100) {
            box->Update();
            ++frames;
        }
        EXPECT_GT(frames, 3);
        EXPECT_EQ(box->m_state, IDLE);
        EXPECT_TRUE(box->IsActive());
        // Centimetres through 16.16 metres and back may lose one.
        EXPECT_NEAR(box->position.x, c.endX, 1) << "kind " << c.kind;
        EXPECT_NEAR(box->position.y, c.endY, 1) << "kind " << c.kind;
        EXPECT_NEAR(box->position.z, c.endZ, 1) << "kind " << c.kind;
        EXPECT_EQ(box->m_CollisionState, 1);
    }
}

TEST_F(Flights, FlyingBoxBreaksPropsAndCrushesNpcs)
{
    // The prop is 80 cm off along x and the NPC 90 cm off along y. A single thrown-box step breaks
    // the prop and crushes the NPC with an amount of 0.
    LevelObject* prop = Box(LevelObject::KIND_BREAKABLE, 1080, 1000, 0);
    LevelObject* box = Box(LevelObject::KIND_BOX, 1000, 1000, 0);
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {prop, box});
    CActorDummy* npc = Npc(2, 1000, 1090, 0);
    SetList(ACTOR_TYPE_HUMAN, {npc});
    box->DisableCollision();
    box->SetPosition(1000, 1000, 100);
    box->m_state = THROWN;
    box->Update();
    EXPECT_TRUE(prop->getActorFlag(ACTOR_FLAG_DESTROYED));
    ASSERT_EQ(standIn.damages.size(), 1u);
    EXPECT_EQ(standIn.damages[0].type, DAMAGE_CRUSH);
    EXPECT_EQ(standIn.damages[0].amount, 0);
}

TEST_F(Flights, TorchDropsAtAWallAndBurnsAScriptedProp)
{
    struct Case {
        int wallKind;
        int x, z, speed; // the torch's start (cm) and speed along x (cm a frame)
        bool propBurns;
        int endsBefore;  // x (cm) the torch ends short of
    } cases[] = {
        {LevelObject::KIND_CRATE, 350, 100, 50, false, 470},
        {LevelObject::KIND_SCRIPTED, 350, 100, 50, true, 470}, // it comes within reach of the prop
        // From 420 cm it strikes the prop's face at 470 cm in one step, never within
        // 70 cm of its centre: the box it hit is the prop's, and the prop burns.
        {LevelObject::KIND_SCRIPTED, 340, 30, 80, true, 430},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "torch from x " << c.x << " at " << c.speed);
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {});
        LevelObject* wall = Box(c.wallKind, 500, 500, 0);
        // Each case has only its wall before the pools.
        SetObjectsWithPools({wall});
        LevelObject* torch = Launch(level->m_torches_index_0, hero, c.x, 500, c.z, c.speed, 0, 0, true);
        int frames = 0;
        // The 40-frame cap keeps a torch that never ends from hanging the test.
        while (torch->IsActive() && frames < 40) {
            torch->Update();
            ++frames;
        }
        EXPECT_FALSE(torch->IsActive()) << "wall " << c.wallKind;
        EXPECT_EQ(wall->getActorFlag(ACTOR_FLAG_DESTROYED) != 0, c.propBurns);
        // It never passed the wall, and a blocked torch ends on the ground under it.
        EXPECT_LT(torch->position.x, c.endsBefore);
        if (!c.propBurns) {
            EXPECT_LE(torch->position.z, 1);
        }
    }
}

TEST_F(Flights, BurningArrowOverATarPitLightsItOnThreeDrawsInFour)
{
    CActorDummy* archer = Npc(8, 100, 600, 0);
    SetList(ACTOR_TYPE_HUMAN, {archer});
    struct Case {
        bool atWall; // else over the pit from the start
        int draw;
    } cases[] = {{false, 749}, {false, 750}, {true, 749}, {true, 750}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.atWall ? "stopped by a wall at the pit's edge" : "over the pit")
                                        << ", draw " << c.draw);
        const bool atWall = c.atWall;
        // The tar lives on the stack, so it is removed from standIn.tars at the end of the pass,
        // before it is destroyed.
        Tar tar(0);
        ASSERT_EQ(tar.Init(100, 100, 0, EW_TAR, EW_TAR, 0), 0);
        standIn.tars = {&tar};
        if (atWall) {
            // The hero's arrow flies along x into a crate whose near face is at
            // x = 470; the pit reaches only the last few centimetres before it, so
            // the arrow is over it only once the wall has stopped it.
            SetList(ACTOR_TYPE_LEVEL_OBJECT, {});
            SetObjectsWithPools({Box(LevelObject::KIND_CRATE, 500, 500, 0)});
            standIn.inside = [](int x, int y, int) { return x >= 465 && Abs(y - 500) <= 100; };
        }
        LevelObject* arrow = atWall ? Launch(level->m_arrow_index_0, hero, 300, 500, 30, 50, 0, 0)
                                    : Launch(level->m_arrow_index_0, archer, 100, 150, 30, 0, -10, 0);
        arrow->SetBurningArrow();
        u32 seed = 1;
        // The search finds the first seed whose first draw is the wanted value. The seed is reset
        // before every Update, so the arrow's draw is that value.
        for (;; ++seed) {
            g_pGame->g_RandomSeed = seed;
            if (g_pGame->getRand(0, 1000) == c.draw)
                break;
        }
        for (int f = 0; f < 10 && arrow->IsActive(); ++f) {
            // Checked before each step: the pit is never lit while the arrow is still flying.
            EXPECT_FALSE(tar.IsBurning());
            g_pGame->g_RandomSeed = seed;
            arrow->Update();
        }
        EXPECT_FALSE(arrow->IsActive());
        EXPECT_EQ(tar.IsBurning(), c.draw <= 749);
        if (atWall) {
            EXPECT_GE(arrow->position.x, 465) << "it ends at the wall's face";
            EXPECT_LE(arrow->position.x, 470);
        }
        standIn.tars.clear();
        standIn.inside = nullptr;
    }
}

TEST_F(Flights, HeroArrowKillsAndMarksAnNpcUnlessItIsImmune)
{
    CActorDummy* guard = Npc(2, 1200, 500, 0);
    // At health 70, the arrow's damage equals the remaining health.
    guard->SetHealthPoints(70);
    CActorDummy* immune = Npc(2, 1200, 800, 0);
    immune->addActorFlag(NPC_FLAG_THROW_IMMUNE);
    SetList(ACTOR_TYPE_HUMAN, {guard, immune});
    LevelObject* arrow = Launch(level->m_arrow_index_0, hero, 1100, 500, 100, 100, 0, 0);
    arrow->Update();
    EXPECT_FALSE(arrow->IsActive());
    ASSERT_EQ(standIn.damages.size(), 1u);
    EXPECT_EQ(standIn.damages[0].npc, guard);
    EXPECT_EQ(standIn.damages[0].amount, 70);
    EXPECT_EQ(standIn.damages[0].type, DAMAGE_ARROW);
    EXPECT_TRUE(guard->getActorFlag(NPC_FLAG_MINIMAP_MARK));

    // The immune NPC takes no damage and no mark, and the arrow still ends.
    arrow = Launch(level->m_arrow_index_0, hero, 1100, 800, 100, 100, 0, 0);
    arrow->Update();
    EXPECT_FALSE(arrow->IsActive());
    EXPECT_EQ(standIn.damages.size(), 1u);
    EXPECT_FALSE(immune->getActorFlag(NPC_FLAG_MINIMAP_MARK));
}

// A crate stands at x 470..530 across the line of flight. A stone stops at its
// face; an archer's arrow stops there too, but hits a hero standing before it
// on the way.
TEST_F(Flights, AProjectileMeetingAWallStopsAtItsFace)
{
    struct Case {
        const char* name;
        int kind; // 2: a stone thrower, 8: an archer
        bool arrow;
        int heroX;
        int hurt; // 0: none
    } cases[] = {
        {"a stone", 2, false, 2000, 0},
        {"an arrow, the hero behind the wall", 8, true, 700, 0},
        {"an arrow, the hero before the wall", 8, true, 440, -25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {});
        LevelObject* wall = Box(LevelObject::KIND_CRATE, 500, 500, 0);
        SetObjectsWithPools({wall});
        CActorDummy* thrower = Npc(c.kind, 100, 500, 0);
        SetList(ACTOR_TYPE_HUMAN, {thrower});
        // Difficulty 1 is what makes an arrow hurt by 25.
        g_pGame->m_pPlayerProfile->m_nDifficulty = 1;
        hero->position = Vector3d(c.heroX, 500, 0);
        hero->dir = 0;
        standIn.heroState = ZABRIN_IDLE;
        standIn.hurts.clear();
        LevelObject* o = Launch(c.arrow ? level->m_arrow_index_0 : level->m_stone_index_0, thrower, 400, 500, 30,
                                100, 0, 0);
        Fly(o, 4);
        EXPECT_FALSE(o->IsActive());
        if (c.hurt) {
            ASSERT_EQ(standIn.hurts.size(), 1u);
            EXPECT_EQ(standIn.hurts[0].change, c.hurt);
        } else {
            EXPECT_TRUE(standIn.hurts.empty());
            EXPECT_GE(o->position.x, 465);
            EXPECT_LE(o->position.x, 471) << "at the crate's face";
        }
        // No projectile here destroys the crate.
        EXPECT_FALSE(wall->getActorFlag(ACTOR_FLAG_DESTROYED));
    }
}
