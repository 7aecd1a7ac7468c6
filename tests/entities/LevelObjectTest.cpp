// Level objects: idle behaviours, the snake, destruction, the script switch, the
// pools and the checkpoint record.
#include <vector>

#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/LevelObjectPools.h"
#include "Actors/Entities/PotionMgr.h"
#include "EntityWorld.h"
#include "Game.h"
#include "RigidWorld/RigidWorld.h"
#include "Storage/StoragePack.h"

using namespace qvtest;

namespace {

// A checkpoint pack over plain bytes, so that record sizes can be read off.
class RawPack : public StoragePack {
public:
    std::vector<u8> bytes;
    // The index of the next byte Read hands out. Tests set it back to 0 to reread the same bytes,
    // and compare it with bytes.size() to check that a load took exactly what was saved.
    size_t readAt = 0;
    void Write(void* b, int n) override
    {
        const u8* p = static_cast<const u8*>(b);
        bytes.insert(bytes.end(), p, p + n);
    }
    // Bytes past the end read as zeros and readAt stops at bytes.size(), so a cut record loads as
    // if padded with zero bytes. For example, with 3 bytes stored, a Read of 5 yields those 3 and
    // then 0, 0.
    void Read(void* b, int n) override
    {
        u8* p = static_cast<u8*>(b);
        for (int i = 0; i < n; ++i)
            p[i] = readAt < bytes.size() ? bytes[readAt++] : 0;
    }
    int Size() override { return (int)bytes.size(); }
};

class LevelObjects : public EntityTest {
protected:
    // Returns the i-th object of a pooled run, counted from the run's first index on the level.
    // Any kind other than stone, bomb or dagger falls to the torch run.
    LevelObject* Pool(int kind, int i = 0)
    {
        const int k = kind == LevelObject::KIND_STONE ? level->m_stone_index_0
                      : kind == LevelObject::KIND_BOMB ? level->m_bomb_index_0
                      : kind == LevelObject::KIND_DAGGER ? level->m_dagger_index_0
                                                          : level->m_torches_index_0;
        // Indexes the level-object list directly, so the pools must already be laid out by
        // SetObjectsWithPools.
        return static_cast<LevelObject*>(level->actors[ACTOR_TYPE_LEVEL_OBJECT][k + i]);
    }
};

} // namespace

TEST_F(LevelObjects, PoolsFollowTheWaypointObjectsInertAndWithoutScript)
{
    SetObjectsWithPools({Object(LevelObject::KIND_BREAKABLE, 300, 300, 0)});
    EXPECT_EQ(level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT], 34);
    const int firsts[NUM_POOL_RUNS] = {level->m_stone_index_0, level->m_arrow_index_0, level->m_dagger_index_0,
                                       level->m_bomb_index_0, level->m_smoking_bomb_index_0,
                                       level->m_explosion_index_0, level->m_smoke_index_0, level->m_torches_index_0};
    // The runs follow the one waypoint object at index 0, and the gaps give their lengths: 10, 10,
    // 4, 2, 1, 2, 1, with torches taking the last 3 (34 − 31). That makes 33 pooled objects plus
    // 1.
    const int expected[NUM_POOL_RUNS] = {1, 11, 21, 25, 27, 28, 30, 31};
    for (int r = 0; r < NUM_POOL_RUNS; ++r) {
        EXPECT_EQ(firsts[r], expected[r]) << "run " << r;
        for (int i = 0; i < LEVEL_OBJECT_POOLS[r].count; ++i) {
            auto* o = static_cast<LevelObject*>(level->actors[ACTOR_TYPE_LEVEL_OBJECT][firsts[r] + i]);
            EXPECT_EQ(o->m_actorType, LEVEL_OBJECT_POOLS[r].kind);
            EXPECT_FALSE(o->IsActive());
            // Pooled objects run no mission script (script 0 is the mission's first).
            EXPECT_EQ(o->m_actorScript, -1);
            // Each object's id equals its list index, so lookups by id reach the pooled object.
            EXPECT_EQ(o->GetActorId(), firsts[r] + i);
        }
    }
    // These counts match the run lengths: bombs 27 − 25, torches 34 − 31.
    EXPECT_EQ(level->m_bombs_num, 2);
    EXPECT_EQ(level->m_torches_num, 3);
}

TEST_F(LevelObjects, PoolsNeedRoomInTheList)
{
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {Object(LevelObject::KIND_BREAKABLE, 300, 300, 0)});
    // With room of 0 or less, the stone run, which is first, already fails, so its error comes
    // back.
    EXPECT_EQ(level->InitLevelObjectPools(0), Level::ERR_POOL_STONES);
    EXPECT_EQ(level->InitLevelObjectPools(-1), Level::ERR_POOL_STONES);
}

TEST_F(LevelObjects, IdleBombExplodesWhenItsFuseEndsOrItsCounterDropsBelowMinus98)
{
    SetObjectsWithPools({});
    struct Case {
        int fuse, frames;
    } cases[] = {{5, 5}, {1, 1}, {0, 99}, {-50, 49}};
    for (const Case& c : cases) {
        // The same pooled bomb is reused in every case, so the recorded explosions are cleared
        // each time.
        standIn.bombs.clear();
        LevelObject* bomb = Pool(LevelObject::KIND_BOMB);
        bomb->addActorFlag(ACTOR_FLAG_ACTIVE);
        bomb->m_state = IDLE;
        bomb->m_parameter = c.fuse;
        int frames = 0;
        // The 200-frame cap keeps a bomb that never goes off from hanging the test.
        while (bomb->IsActive() && frames < 200) {
            bomb->Update();
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "fuse " << c.fuse;
        ASSERT_EQ(standIn.bombs.size(), 1u);
        EXPECT_EQ(standIn.bombs[0], bomb);
    }
}

TEST_F(LevelObjects, SnakeSparesAQuietHeroAndOneCarryingATorch)
{
    // The snake faces -y towards the hero 80 cm away.
    LevelObject* snake = Object(LevelObject::KIND_SNAKE, 500, 580, 0);
    LevelObject* torch = Object(LevelObject::KIND_TORCH, 0, 0, 0);
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {snake, torch});
    EXPECT_EQ(snake->m_scale, 32);
    ASSERT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_IDLE);

    // These count as quiet: idle, combat idle, and walking or running with the walk move flag.
    struct Quiet {
        int state, flags;
    } quiet[] = {{ZABRIN_IDLE, 0}, {ZABRIN_COMBAT_IDLE, 0}, {ZABRIN_WALK, ZABRIN_MOVE_WALK},
                 {ZABRIN_RUN, ZABRIN_MOVE_WALK}};
    for (const Quiet& q : quiet) {
        standIn.heroState = q.state;
        standIn.heroMoveFlags = q.flags;
        for (int i = 0; i < 5; ++i)
            snake->Update();
        EXPECT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_IDLE) << "state " << q.state;
    }

    // A running hero wakes it; carrying a torch he is not bitten.
    standIn.heroState = ZABRIN_RUN;
    // Running without the walk flag wakes the snake.
    standIn.heroMoveFlags = 0;
    snake->Update();
    ASSERT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_ALERT);
    hero->m_attachedObject = torch;
    for (int i = 0; i < 5; ++i)
        snake->Update();
    EXPECT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_ALERT);
    hero->m_attachedObject = nullptr;
    snake->Update();
    EXPECT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_ATTACK);
    // For the hero the snake's m_parent stays null; it holds an NPC victim only, as the guard
    // tests show.
    EXPECT_EQ(snake->m_parent, nullptr);
}

TEST_F(LevelObjects, SnakeGoesForAGuardBeforeItAndSleepsBeyondTwentyMetres)
{
    LevelObject* snake = Object(LevelObject::KIND_SNAKE, 500, 580, 0);
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {snake});
    // The snake at y 580 faces −y, so the guard at 520 stands 60 cm before it and the other NPC at
    // 640 stands behind it.
    CActorDummy* guard = Npc(2, 500, 520, 0);
    CActorDummy* behind = Npc(2, 500, 640, 0);
    // The one behind is listed first, so the search must skip it rather than take the first entry.
    SetList(ACTOR_TYPE_HUMAN, {behind, guard});
    EXPECT_EQ(snake->SnakeFindNPCVictim(), guard);
    snake->Update();
    ASSERT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_ALERT);
    snake->Update();
    EXPECT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_ATTACK);
    EXPECT_EQ(snake->m_parent, guard);

    // The hero is now 2020 cm from the snake (2600 − 580), beyond twenty metres, and the snake
    // goes idle although the guard still stands before it.
    hero->position = Vector3d(500, 2600, 0);
    snake->Update();
    EXPECT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_IDLE);
}

TEST_F(LevelObjects, BreakablePropBreaksUnderAWalkingHeroAndRunsItsScript)
{
    LevelObject* prop = new LevelObject();
    // The last argument is the script to run, checked below as 7. The prop stands 30 cm from the
    // hero at (500, 500).
    prop->Init(530, 500, 0, EW_CUBE, 0, 0, LevelObject::KIND_BREAKABLE, 0, 7);
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {prop});
    level->m_pPotionsMgr->InitInstances();
    standIn.heroState = 20; // neither idle, walking, running nor falling
    prop->Update();
    EXPECT_EQ(prop->m_state, IDLE);
    standIn.heroState = ZABRIN_WALK;
    prop->Update();
    EXPECT_EQ(prop->m_state, DESTROIED);
    EXPECT_TRUE(prop->getActorFlag(ACTOR_FLAG_DESTROYED));
    // Once broken, the prop shows mesh 1.
    EXPECT_EQ(prop->m_displayMesh, 1);
    ASSERT_EQ(standIn.scripts.size(), 1u);
    EXPECT_EQ(standIn.scripts[0].script, 7);
}

TEST_F(LevelObjects, ScriptedPropWithoutAnimatedMeshOnlyEndsAndRunsItsScript)
{
    LevelObject* prop = Object(LevelObject::KIND_SCRIPTED, 300, 300, 0, 4);
    // (u32)-1 marks no animated mesh. Destroy then only deactivates the prop and runs its script,
    // with no destroyed flag and no change of state.
    prop->m_animatedMesh = (u32)-1;
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {prop});
    prop->Destroy();
    EXPECT_FALSE(prop->IsActive());
    EXPECT_FALSE(prop->getActorFlag(ACTOR_FLAG_DESTROYED));
    EXPECT_EQ(prop->m_state, IDLE);
    EXPECT_EQ(standIn.scripts.size(), 1u);
}

TEST_F(LevelObjects, DaggerTargetFiresWhenAThrownDaggerComesWithin99)
{
    LevelObject* target = Object(LevelObject::KIND_DAGGER_TARGET, 1000, 1000, 100, 9);
    SetObjectsWithPools({target});
    target->position.z = 100;
    // The third dagger of the pool is used, so any pooled dagger counts, not just the first.
    LevelObject* dagger = Pool(LevelObject::KIND_DAGGER, 2);
    // It is 100 cm off along x, one more than 99, so the target keeps waiting.
    dagger->SetPosition(1100, 1000, 100);
    dagger->addActorFlag(ACTOR_FLAG_ACTIVE);
    target->Update();
    EXPECT_TRUE(target->IsActive());
    // Each axis is now off by 99, so the target fires, although the straight-line distance is
    // about 171.
    dagger->SetPosition(1099, 901, 199);
    target->Update();
    EXPECT_FALSE(target->IsActive());
    EXPECT_EQ(target->m_state, DESTROIED);
    ASSERT_EQ(standIn.scripts.size(), 1u);
    EXPECT_EQ(standIn.scripts[0].script, 9);
}

TEST_F(LevelObjects, BoxTakesItsCollisionBoxInAndOutWithTheScriptSwitch)
{
    LevelObject* box = new LevelObject();
    // Init returns 0 on success. A script of −1 means none.
    ASSERT_EQ(box->Init(300, 300, 0, EW_CUBE, 0, 0, LevelObject::KIND_BOX, 0, -1), 0);
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {box});
    ASSERT_NE(box->m_collisionBox, nullptr);
    // A box starts with its collision box in the rigid world (state 1) and with nothing to save.
    EXPECT_EQ(box->m_CollisionState, 1);
    EXPECT_EQ(box->m_NeedsSave, 0);
    RigidWorld* world = level->GetRigidWorld();
    // The probe spans 290..310 in x and y, above the box's spot, so it meets the box only while
    // that box is in the world.
    const AABOX probe = {Metres(290), Metres(310), Metres(290), Metres(310), Metres(10), Metres(20)};
    EXPECT_TRUE(world->IntersectsAABox(probe));
    // Disabling deactivates the box and also takes its collision box out of the world; enabling
    // restores both.
    box->DisableObject();
    EXPECT_FALSE(box->IsActive());
    EXPECT_FALSE(world->IntersectsAABox(probe));
    box->EnableObject();
    EXPECT_TRUE(box->IsActive());
    EXPECT_TRUE(world->IntersectsAABox(probe));
    EXPECT_EQ(box->m_objectDisabled, 0);
}

TEST_F(LevelObjects, RecordSizesFollowActivityChangesAndKind)
{
    // size is the expected record length in bytes. An inactive object writes 5. An active one
    // writes a 15-byte head, which is 19 with a parent, since that field grows from 4 to 8 bytes.
    // A touched one adds 8 more, then kind-dependent extras of 1 and/or 52, so a touched box is 15
    // + 8 + 52 + 1 = 76.
    struct Case {
        int kind;
        bool active, touched, parent;
        int size;
    } cases[] = {
        {LevelObject::KIND_BREAKABLE, false, false, false, 5},
        {LevelObject::KIND_TORCH, true, false, false, 1 + 4 + 1 + 4 + 4 + 1},
        {LevelObject::KIND_TORCH, true, false, true, 1 + 4 + 1 + 4 + 8 + 1},
        {LevelObject::KIND_TORCH, true, true, false, 15 + 8},
        {LevelObject::KIND_BREAKABLE, true, true, false, 15 + 8 + 1},
        {LevelObject::KIND_LIFE_ORB, true, true, false, 15 + 8 + 1 + 52},
        {LevelObject::KIND_BOX, true, true, false, 15 + 8 + 52 + 1},
        {LevelObject::KIND_SMOKE, true, true, false, 15 + 8 + 52},
    };
    for (const Case& c : cases) {
        // SetList deletes the previous list's actors, so each case needs a fresh thrower and
        // object.
        LevelObject* thrower = Object(LevelObject::KIND_BREAKABLE, 0, 0, 0);
        LevelObject* o = new LevelObject();
        // The low 16 bits of kind go in as the kind and the high 16 bits as the next argument.
        o->Init(200, 200, 0, EW_CUBE, 0, 0, c.kind & 0xFFFF, c.kind >> 16, -1);
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {thrower, o});
        if (!c.active)
            o->clearActorFlag(ACTOR_FLAG_ACTIVE);
        o->m_NeedsSave = c.touched;
        o->m_parent = c.parent ? thrower : nullptr;
        // 0x55 marks the parameter so that its copies can be found among the bytes.
        o->m_parameter = 0x55;
        RawPack pack;
        EXPECT_EQ(o->SaveObject(&pack), 1);
        EXPECT_EQ(pack.Size(), c.size) << "kind " << c.kind;
        // The parameter stands twice in a full record.
        if (c.active && c.touched) {
            // Byte 6 follows the disabled byte, the flag word and the state byte. Byte 15 is the
            // first byte after the 15-byte head.
            EXPECT_EQ(pack.bytes[6], pack.bytes[1 + 4 + 1 + 4 + 4 + 1]);
        }
    }
}

TEST_F(LevelObjects, RecordRoundTripRestoresStateMotionParentAndBox)
{
    LevelObject* thrower = Object(LevelObject::KIND_BREAKABLE, 0, 0, 0);
    LevelObject* box = new LevelObject();
    box->Init(300, 300, 0, EW_CUBE, 0, 0, LevelObject::KIND_BOX, 0, -1);
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {thrower, box});
    box->SetPosition(400, 420, 0);
    box->m_vSpd = G3DXVECTOR3(1, 2, 3);
    box->m_parameter = 77;
    box->m_parent = thrower;
    box->dir = 1024;
    box->m_state = THROWN;
    // Collision is off when saved and switched back on before loading, so the load itself must
    // bring back state 0.
    box->DisableCollision();
    RawPack pack;
    box->SaveObject(&pack);

    // Every saved field is scrambled, so each expectation below can only hold if the load set it.
    box->SetPosition(0, 0, 0);
    box->m_vSpd = G3DXVECTOR3();
    box->m_parameter = 0;
    box->m_parent = nullptr;
    box->m_state = IDLE;
    box->EnableCollision();
    box->LoadObject(&pack);
    // The load reads exactly the bytes the save wrote.
    EXPECT_EQ(pack.readAt, pack.bytes.size());
    EXPECT_EQ(box->position.x, 400);
    EXPECT_EQ(box->position.y, 420);
    EXPECT_EQ(box->m_vSpd.z, 3);
    EXPECT_EQ(box->m_parameter, 77);
    EXPECT_EQ(box->m_parent, thrower);
    EXPECT_EQ(box->dir, 1024);
    EXPECT_EQ(box->m_state, THROWN);
    EXPECT_EQ(box->m_CollisionState, 0);
}

TEST_F(LevelObjects, LoadedPoolObjectInFlightReturnsToItsPoolAndAStrayParentIsDropped)
{
    SetObjectsWithPools({});
    LevelObject* stone = Pool(LevelObject::KIND_STONE);
    stone->addActorFlag(ACTOR_FLAG_ACTIVE);
    stone->m_state = THROWN;
    stone->m_parent = hero;
    RawPack pack;
    stone->SaveObject(&pack);
    // The parent's index points past the hero list.
    pack.bytes[1 + 4 + 1 + 4 + 4] = 7;
    stone->LoadObject(&pack);
    // The stone thrown in flight comes back idle and inactive in its pool, and the out-of-range
    // parent index leaves it no parent.
    EXPECT_FALSE(stone->IsActive());
    EXPECT_EQ(stone->m_state, IDLE);
    EXPECT_EQ(stone->m_parent, nullptr);

    // A flying bomb keeps its flight (its motion is in the record).
    LevelObject* bomb = Pool(LevelObject::KIND_BOMB);
    bomb->addActorFlag(ACTOR_FLAG_ACTIVE);
    bomb->m_state = THROWN;
    // Marking the bomb touched makes the full record be written.
    bomb->m_NeedsSave = 1;
    RawPack bombPack;
    bomb->SaveObject(&bombPack);
    bomb->LoadObject(&bombPack);
    EXPECT_TRUE(bomb->IsActive());
    EXPECT_EQ(bomb->m_state, THROWN);
}

TEST_F(LevelObjects, InvisibleTriggerFiresWhenTheHeroStandsInItsWaypointSpan)
{
    LevelWorldData data = EntityWorldData();
    data.missions[0].resource.waypoints[0].props = {0, 0, -150}; // span z -150 .. 0
    // Restarts the world with the changed waypoint data.
    TearDown();
    Start(data);
    LevelObject* trigger = Object(LevelObject::KIND_TRIGGER, 100, 100, 0, 5);
    // The trigger takes its height span from waypoint 0.
    trigger->m_initialWaypointID = 0;
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {trigger});
    // An invisible trigger has no meshes.
    EXPECT_EQ(trigger->nMeshes, 0);
    // Against the trigger at (100, 100, 0), the steps are: 200 cm off in x, above the span, below
    // it, with flag bit 1 set, and finally standing inside with plain flags, the only step that
    // fires.
    struct Step {
        int x, y, z;
        u32 flags;
        bool fires;
    } steps[] = {{300, 100, -50, 0, false}, {150, 100, 10, 0, false}, {150, 100, -340, 0, false},
                 {150, 100, -50, 1, false}, {150, 100, -50, 0, true}};
    for (const Step& s : steps) {
        hero->position = Vector3d(s.x, s.y, s.z);
        // The flags are reset each step, so only the listed bit is added to ACTIVE.
        trigger->setActorFlags(ACTOR_FLAG_ACTIVE | s.flags);
        trigger->Update();
        EXPECT_EQ(trigger->m_state == FADE_AND_DIE, s.fires) << s.x << "," << s.z << " flags " << s.flags;
    }
    ASSERT_EQ(standIn.scripts.size(), 1u);
    EXPECT_EQ(standIn.scripts[0].script, 5);
    EXPECT_EQ(standIn.scripts[0].waypoint, 0);
}

TEST_F(LevelObjects, DamagedRecordsLoadWithoutHarm)
{
    // Every kind reads cut and scrambled records: values stay in range and the
    // reads never leave the pack.
    SetObjectsWithPools({Object(LevelObject::KIND_LIFE_ORB, 200, 200, 0), Object(LevelObject::KIND_BOX, 400, 400, 0)});
    u32 seed = 12345;
    // A fixed-seed linear congruential generator, so the 200 rounds are the same on every run.
    auto next = [&]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 200; ++round) {
        RawPack pack;
        // Lengths run from 0 to 119, so empty and cut records occur as well as scrambled ones.
        const int n = (int)(next() % 120);
        for (int i = 0; i < n; ++i)
            pack.bytes.push_back((u8)next());
        if (n > 4)
            pack.bytes[4] |= 0x80; // mostly active
        for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i) {
            auto* o = static_cast<LevelObject*>(level->actors[ACTOR_TYPE_LEVEL_OBJECT][i]);
            // Each object reads the same bytes from the start.
            pack.readAt = 0;
            o->LoadObject(&pack);
            EXPECT_LT(o->m_state, NUM_STATES);
            if (o->m_actorType == LevelObject::KIND_LIFE_ORB) {
                EXPECT_LE(o->m_animatedMesh, 4u);
            }
            if (o->m_parent) {
                EXPECT_GE(level->FindIndex(o->m_parent), 0);
            }
        }
    }
    // One frame over whatever state the last round left shows that the loaded state can run.
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_LEVEL_OBJECT]; ++i)
        static_cast<LevelObject*>(level->actors[ACTOR_TYPE_LEVEL_OBJECT][i])->Update();
}

namespace {

// A snake with the six animations of four frames, 80 cm before the hero at
// (500, 500): it faces him.
LevelObject* Snake()
{
    LevelObject* snake = new LevelObject();
    // EW_SNAKE supplies the snake's meshes and animations. A script of −1 means none.
    snake->Init(500, 580, 0, EW_SNAKE, 0, 0, LevelObject::KIND_SNAKE, 0, -1);
    return snake;
}

// Runs the snake until it leaves `state`, at most 50 frames: the frames run.
int RunWhile(LevelObject* snake, int state)
{
    int frames = 0;
    while (snake->m_state == state && frames < 50) {
        snake->Update();
        // The game's frame counter advances along with each Update.
        g_pGame->_nFrameCounter++;
        ++frames;
    }
    return frames;
}

} // namespace

TEST_F(LevelObjects, SnakeBitesOnceOnItsThirdFrameThenWatchesAgain)
{
    enum { ANIM_ATTACK_LOOP = 0, ANIM_BITE = 1, BITE_DAMAGE = 50 };
    struct Case {
        const char* name;
        bool guard; // a guard before it, else the running hero
    } cases[] = {{"the hero", false}, {"a guard", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelObject* snake = Snake();
        ASSERT_GT(snake->nMeshes, 0);
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {snake});
        CActorDummy* guard = c.guard ? Npc(2, 500, 520, 0) : nullptr;
        // In the hero case the human list is empty, so the hero is the only possible victim.
        SetList(ACTOR_TYPE_HUMAN, c.guard ? std::vector<CActor*>{guard} : std::vector<CActor*>{});
        standIn.hurts.clear();
        standIn.damages.clear();
        standIn.sheathed.clear();
        // In the guard case the hero stays idle, so only the guard can draw the bite.
        standIn.heroState = c.guard ? ZABRIN_IDLE : ZABRIN_RUN;
        snake->Update();
        ASSERT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_ALERT);
        snake->Update();
        ASSERT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_ATTACK);
        EXPECT_EQ(snake->GetCurrentAnim(), ANIM_BITE);
        EXPECT_EQ(snake->m_parent, guard);
        RunWhile(snake, LEVEL_OBJECT_SNAKE_STATE_ATTACK);
        EXPECT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_ALERT);
        EXPECT_EQ(snake->GetCurrentAnim(), ANIM_ATTACK_LOOP);
        // A bitten guard gets its weapon sheathed and loses 100, its whole health, with an unknown
        // damage type. The hero instead loses BITE_DAMAGE of snake damage.
        if (c.guard) {
            EXPECT_TRUE(standIn.hurts.empty());
            ASSERT_EQ(standIn.sheathed.size(), 1u);
            EXPECT_EQ(standIn.sheathed[0], guard);
            ASSERT_EQ(standIn.damages.size(), 1u);
            EXPECT_EQ(standIn.damages[0].npc, guard);
            EXPECT_EQ(standIn.damages[0].amount, 100) << "its whole health";
            EXPECT_EQ(standIn.damages[0].type, DAMAGE_UNKNOWN);
        } else {
            EXPECT_TRUE(standIn.damages.empty());
            ASSERT_EQ(standIn.hurts.size(), 1u);
            EXPECT_EQ(standIn.hurts[0].change, -BITE_DAMAGE);
            EXPECT_EQ(standIn.hurts[0].type, DAMAGE_SNAKE);
        }
    }
}

TEST_F(LevelObjects, AnAlertSnakeCalmsWhenTheHeroIsQuietOrGoesAway)
{
    enum { ANIM_ATTACK_LOOP = 0, ANIM_CALM = 2, ANIM_ALERT = 4, QUIET_FRAMES = 34 };
    struct Case {
        const char* name;
        // The hero wakes it from 400 cm (580 − 180). At y −30 he is 610 cm off, beyond 5 m, so the
        // snake calms on the first frame.
        int heroY, state; // the hero after waking it, 400 cm off and running
        int frames;       // frames until it calms
    } cases[] = {
        {"quiet for more than 34 frames", 180, ZABRIN_IDLE, QUIET_FRAMES + 1},
        {"gone beyond 5 m", -30, ZABRIN_RUN, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelObject* snake = Snake();
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {snake});
        SetList(ACTOR_TYPE_HUMAN, {});
        hero->position = Vector3d(500, 180, 0);
        standIn.heroState = ZABRIN_RUN;
        snake->Update();
        ASSERT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_ALERT);
        EXPECT_EQ(snake->GetCurrentAnim(), ANIM_ALERT);
        hero->position = Vector3d(500, c.heroY, 0);
        standIn.heroState = c.state;
        bool looped = false;
        int frames = 0;
        while (snake->m_state == LEVEL_OBJECT_SNAKE_STATE_ALERT && frames < 60) {
            g_pGame->_nFrameCounter++;
            snake->Update();
            // Notes whether the watching loop played while the snake was still alert.
            looped |= snake->m_state == LEVEL_OBJECT_SNAKE_STATE_ALERT && snake->GetCurrentAnim() == ANIM_ATTACK_LOOP;
            ++frames;
        }
        EXPECT_EQ(snake->m_state, LEVEL_OBJECT_SNAKE_STATE_IDLE);
        EXPECT_EQ(snake->GetCurrentAnim(), ANIM_CALM);
        EXPECT_EQ(frames, c.frames);
        // Only the 35-frame case lasts past the four-frame alert animation.
        if (c.frames > 4) {
            EXPECT_TRUE(looped) << "at the end of the alert animation its watching loop plays";
        }
    }
}

TEST_F(LevelObjects, DestroyedObjectsPlayOutAndGoInactive)
{
    enum { ANIM_SNAKE_DIE = 5, FADE_OPAQUE = 7936 };
    {
        SCOPED_TRACE("a snake");
        LevelObject* snake = Snake();
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {snake});
        snake->Destroy();
        EXPECT_EQ(snake->m_state, PLAY_ANIM_AND_DIE);
        EXPECT_EQ(snake->GetCurrentAnim(), ANIM_SNAKE_DIE);
        // Cleared so the test can see the first Update set it again.
        snake->m_NeedsSave = 0;
        snake->Update();
        EXPECT_TRUE(snake->IsActive());
        EXPECT_EQ(snake->m_NeedsSave, 1);
        int frames = 1;
        while (snake->IsActive() && frames < 50) {
            snake->Update();
            ++frames;
        }
        EXPECT_FALSE(snake->IsActive());
        EXPECT_GT(frames, 2) << "its animation plays out first";
        EXPECT_LT(frames, 50);
    }
    {
        SCOPED_TRACE("a broken prop with an animation of its breaking");
        LevelObject* prop = new LevelObject();
        // The EW_SNAKE meshes give the prop an animation to play as it breaks.
        prop->Init(3000, 3000, 0, EW_SNAKE, 0, 0, LevelObject::KIND_BREAKABLE, 0, -1);
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {prop});
        level->m_pPotionsMgr->InitInstances();
        prop->Destroy();
        ASSERT_EQ(prop->m_state, DESTROIED);
        // The prop stays DESTROIED while its breaking plays, allowing up to 10 frames before the
        // fade starts.
        for (int f = 0; f < 10 && prop->m_state == DESTROIED; f++)
            prop->Update();
        ASSERT_EQ(prop->m_state, FADE_AND_DIE);
        ASSERT_EQ(prop->m_transparencyValue, FADE_OPAQUE);
        prop->Update();
        EXPECT_EQ(prop->m_transparencyValue, FADE_OPAQUE - 512);
        int frames = 1;
        while (prop->IsActive() && frames < 50) {
            prop->Update();
            ++frames;
        }
        // After the fade the transparency is back at opaque with no step.
        EXPECT_EQ(frames, 16) << "512 a frame from 7936";
        EXPECT_EQ(prop->m_transparencyValue, FADE_OPAQUE);
        EXPECT_EQ(prop->m_transparencyValueStep, 0);
    }
    {
        // Only a snake plays out its dying this way, but a checkpoint record can
        // say so of any prop: it plays its animation to the end and goes, with no
        // fade, rather than staying in that state for ever.
        SCOPED_TRACE("a prop loaded as playing out its animation");
        enum { STATE_BYTE = 5 }; // after the disabled byte and the flag word
        LevelObject* prop = new LevelObject();
        prop->Init(3000, 3000, 0, EW_SNAKE, 0, 0, LevelObject::KIND_BREAKABLE, 0, -1);
        SetList(ACTOR_TYPE_LEVEL_OBJECT, {prop});
        RawPack pack;
        prop->SaveObject(&pack);
        ASSERT_GT(pack.bytes.size(), (size_t)STATE_BYTE);
        // The saved state byte is overwritten so the record says the prop is playing out its
        // animation.
        pack.bytes[STATE_BYTE] = PLAY_ANIM_AND_DIE;
        prop->LoadObject(&pack);
        ASSERT_EQ(prop->m_state, PLAY_ANIM_AND_DIE);
        prop->m_NeedsSave = 0;
        prop->Update();
        EXPECT_EQ(prop->m_NeedsSave, 1);
        int frames = 1;
        while (prop->IsActive() && frames < 50) {
            EXPECT_EQ(prop->m_state, PLAY_ANIM_AND_DIE);
            EXPECT_EQ(prop->m_transparencyValue, FADE_OPAQUE);
            prop->Update();
            ++frames;
        }
        EXPECT_FALSE(prop->IsActive());
        EXPECT_GT(frames, 2) << "its animation plays out first";
        EXPECT_LT(frames, 50);
    }
}
