// The NPC's checkpoint record: its sizes by state, an NPC written and read back
// into another saving the same bytes, the behaviour it comes back with, the
// records that name what the mission does not have, and a queued animation the
// model lacks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Behaviours/CGroupBehavior.h"
#include "Actors/Behaviours/CTrapStonesBehavior.h"
#include "Actors/Behaviours/CTrapWallBehavior.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameResource.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "NpcWorld.h"
#include "Storage/StoragePack.h"

namespace npc_record_test {

using namespace datakit;
using qvtest::NpcWorld;
typedef HumanState H;
typedef CDefaultBehaviour D;

namespace {

// The record's bytes as written, without the checkpoint's run-length coding.
class PlainPack : public StoragePack {
public:
    // Each override calls Pack's own version directly, so the bytes go into the buffer exactly as
    // SaveHuman hands them over.
    PlainPack(u8* data, int size) : StoragePack(data, size) {}
    void Skip(int n) override { Pack::Skip(n); }
    void Read(void* buffer, int size) override { Pack::Read(buffer, size); }
    void Write(void* buffer, int size) override { Pack::Write(buffer, size); }
    void Reset() override { Pack::Reset(); }
    // m_nPtr is the current offset: after a write it is the number of bytes written, and after a
    // read it is the number taken. Record and Load both rely on this.
    int Size() override { return m_nPtr; }
};

// These are indices into the waypoint table in the order RecordMission lists them, not the ids 0,
// 21, 22 and 23 that it gives each one.
enum { WP_AREA_ID_0 = 0, WP_POST = 1, WP_POOL = 2, WP_AFTER_POOL = 3 };
// The script table gets two entries, so index 1 is the last one that exists and 2 is past the
// table, which is the index the refused-record test writes.
enum { S_STEPPED = 1 };

MissionResource RecordMission()
{
    MissionResource r;
    ResWaypoint area, post, pool, after;
    area.id = 0;
    area.type = 1;
    area.x = 500;
    area.y = 500;
    // The area sits at index 0 and has id 0, and the round trip checks that the NPC's bound to it
    // still comes back.
    area.areaMode = AREA_BOX;
    area.radius1 = 200;
    area.radius2 = 200;
    post.id = 21;
    post.type = 0;
    post.x = 100;
    post.y = 100;
    // The post has two child slots, 0 and 1. World claims slot 0, the round trip saves slot 1, and
    // slot 5 is past them.
    post.children = {{2, 10, 0, 0}, {0, -10, 0, 0}};
    pool.id = 22;
    pool.type = 7;
    // A type-7 waypoint linked onward works as a spawn pool: an NPC read while on it takes the
    // linked waypoint.
    pool.links = {WP_AFTER_POOL};
    after.id = 23;
    after.type = 0;
    after.x = 800;
    // The waypoint after the pool has a single child, so an NPC that moves on from the pool claims
    // child 0.
    after.children = {{0, 0, 0, 0}};
    r.waypoints = {area, post, pool, after};
    r.scripts.resize(2);
    // The stepped script waits 50 and then sets m_IgnoreAlarm. The restart test counts frames
    // until that second action lands.
    r.scripts[S_STEPPED] = MissionScript().NpcWait(50, 1).NpcIgnoreAlarm(1).Build(SCRIPT_CATEG_NPC_STEPPED);
    return r;
}

struct World {
    // res is declared before w, so it is built first and the NpcWorld gets a pointer to a finished
    // mission.
    MissionResource res = RecordMission();
    NpcWorld w{&res};
    // Two guards: the one written and the one read into.
    CActorHuman* a = nullptr;
    CActorHuman* b = nullptr;
    World()
    {
        // A world that failed to load leaves both pointers null, and every test checks b before
        // using either one.
        if (!w.ok())
            return;
        a = w.AddNpc(CActorHuman::WP_GUARD, 2);
        b = w.AddNpc(CActorHuman::WP_GUARD, 2);
        for (CActorHuman* n : {a, b}) {
            if (!n)
                return;
            n->SetState(H::IDLE);
            // Putting the post in the current, target and initial waypoint fields means a record
            // read back resolves all three against the same table entry.
            n->wID = n->wtID = n->m_initialWaypointID = WP_POST;
            n->cID = 0;
            // The default behaviour is the one that writes a block, so the size offsets below
            // assume it.
            n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
        }
    }
    // This is the level's loaded copy of the mission. Its waypoint and script tables are the ones
    // that records point into and that loading resolves against.
    CGameResource& resource() { return w.level()->m_gameResource; }
};

std::vector<u8> Record(CActorHuman* n)
{
    // 4096 bytes is room enough for any record here. The vector is cut back to what SaveHuman
    // wrote.
    std::vector<u8> buf(4096);
    PlainPack p(buf.data(), (int)buf.size());
    EXPECT_TRUE(n->SaveHuman(&p));
    buf.resize(p.Size());
    return buf;
}

// LoadHuman's result; `read` receives how many bytes it took.
int Load(CActorHuman* n, std::vector<u8> bytes, int* read = nullptr)
{
    // The copy is padded with 64 bytes of 0xEE. A reader that takes more than was written then
    // hits filler rather than running off the vector, and the read count shows the overrun. The
    // padding never reaches the caller's record because the bytes are passed by value.
    bytes.resize(bytes.size() + 64, 0xEE);
    PlainPack p(bytes.data(), (int)bytes.size());
    const int r = n->LoadHuman(&p);
    if (read)
        *read = p.Size();
    return r;
}

void PutS32At(std::vector<u8>& bytes, size_t at, int v)
{
    // Writes the value low byte first: a value of 9 becomes 09 00 00 00.
    for (int k = 0; k < 4; ++k)
        bytes[at + k] = (u8)((u32)v >> (8 * k));
}

// From the end of the record of an NPC with the default behaviour, not throwing,
// not on a ladder and with an empty queue: the script index, the scale, the
// target point, the queue size, the behaviour's block and the type byte before it.
// From its start: the flag word, the set-up type and appearance, the selected and
// last selected carried objects, then their count.
enum { AT_CARRIED_COUNT = 4 + 4 + 4 + 2 };
// Counted from the end of the record: the script index is the last 4 bytes, and the queue size
// byte is 21 from the end (script 4, scale 4, target point 12, size 1). The 7-byte behaviour block
// ends just before the size byte and starts 28 from the end. Its state byte is 24 from the end,
// which is 4 bytes into the block, and the type byte sits 29 from the end.
enum { END_SCRIPT = 4, END_QUEUE = 4 + 4 + 12 + 1, END_DEFAULT_STATE = END_QUEUE + 7 - 4,
       END_BEHAVIOUR = END_QUEUE + 7 + 1 };

} // namespace

TEST(NpcRecord, AnInactiveNpcWritesItsFlagWordAlone)
{
    World f;
    ASSERT_NE(f.b, nullptr);
    // With the active flag cleared, the record stops after the flag word.
    f.a->clearActorFlag(ACTOR_FLAG_ACTIVE);
    const std::vector<u8> rec = Record(f.a);
    ASSERT_EQ(rec.size(), 4u);
    u32 flags;
    std::memcpy(&flags, rec.data(), 4);
    EXPECT_EQ(flags, f.a->getActorFlags());
    int read = 0;
    // The reader takes exactly those 4 bytes, returns 0, and ends up inactive too.
    EXPECT_EQ(Load(f.b, rec, &read), 0);
    EXPECT_EQ(read, 4);
    EXPECT_FALSE(f.b->IsActive());
}

TEST(NpcRecord, SizesFollowTheState)
{
    World f;
    ASSERT_NE(f.b, nullptr);
    CActorHuman* n = f.a;
    // Every case is measured against this idle record, which is why the loop undoes each change
    // before the next case runs.
    const size_t idle = Record(n).size();
    struct Case {
        const char* name;
        std::function<void()> set;
        int more;
    };
    const Case cases[] = {
        {"pushed fall", [&] { n->SetState(H::PUSHED_FALL); }, 5},
        {"two queued animations", [&] {
             n->m_AnimStack[0] = 7;
             n->m_AnimStack[1] = 9;
             // Each queued animation id takes two bytes, so two queued animations add 4.
             n->m_AnimStackSize = 2;
         }, 4},
        {"thrower with no target", [&] { n->SetState(H::THROW_STONE_AT); }, 1 + 12 + 4},
        {"crossbow shot at the other guard", [&] {
             n->SetState(H::CROSSBOW_IDLE_SHOOT);
             n->m_target_actor = f.b;
         }, 1 + 12 + 4 + 4},
        {"ladder climb", [&] { n->SetState(H::LADDER_CLIMB); }, 24},
        {"no behaviour", [&] { n->SetBehaviour((CBaseBehaviour*)nullptr); }, -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ((int)Record(n).size(), (int)idle + c.more);
        // This resets the state, the queue, the target and the behaviour so the next case starts
        // from the idle record.
        n->SetState(H::IDLE);
        n->m_AnimStackSize = 0;
        n->m_target_actor = nullptr;
        n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    }
    // An empty queue writes its size byte 0 and nothing after it.
    const std::vector<u8> rec = Record(n);
    // rec.size() - 21 is the queue size byte.
    EXPECT_EQ(rec[rec.size() - END_QUEUE], 0);
}

TEST(NpcRecord, ReadBackIntoAnotherNpcItSavesTheSameBytes)
{
    World f;
    ASSERT_NE(f.b, nullptr);
    CActorHuman* n = f.a;
    WAYPOINT* wps = f.resource().m_waypoints;
    // Bits the set-up clears come back from the record.
    n->addActorFlag(ACTOR_FLAG_SLEEPY | ACTOR_FLAG_NO_GRAB);
    n->SetHealthPoints(37);
    n->m_move_type = 1;
    n->m_activateScriptPercentage = -1;
    n->m_actorScript = 4;
    n->m_ScriptOnSight = 6;
    n->m_AgressionLevel = 25;
    n->m_stance = E_Stance::STANCE_SUSPICIOUS;
    n->m_isCombatOnSight = 1;
    n->m_CanTriggerAllarm = 0;
    n->m_IgnoreAlarm = 1;
    n->m_curious_timer = 12;
    n->m_AgressionTimer = -3;
    n->m_AreaBound = &wps[WP_AREA_ID_0];
    // Position, speed, acceleration and direction mix negative and positive values, so any sign
    // lost in the round trip shows.
    n->position.Init(321, -45, 67);
    n->m_vSpd = G3DXVECTOR3(1, 2, 3);
    n->m_vAcc = G3DXVECTOR3(-4, 5, -6);
    n->dir = 3000;
    n->SetState(H::PUSHED_FALL);
    n->FallSpeed = 77;
    n->IsGHookFall = 1;
    n->wID = WP_POST;
    n->wtID = WP_AFTER_POOL;
    n->cID = 1;
    n->m_transparencyValueStep = 128;
    n->m_transparencyValue = 256;
    n->m_ai_state = 2;
    n->m_canBeQuorvanated = 1;
    n->m_AnimStack[0] = 11;
    n->m_AnimStack[1] = 12;
    n->m_AnimStack[2] = 13;
    n->m_AnimStackSize = 3;
    n->m_targetX = 10;
    n->m_targetY = 20;
    n->m_targetZ = 30;
    n->m_nScale = 40;
    // Only the script's index in the table is written, and reading turns it back into a pointer
    // into the same table.
    n->m_script = &f.resource().m_pScripts[S_STEPPED];
    n->crtAction = 1;
    D* da = static_cast<D*>(n->m_CurrentBehaviour);
    da->m_timer = 19;
    da->m_state = D::GOTO_WP;
    da->m_HintJump = 1;

    const std::vector<u8> rec = Record(n);
    // The reader's own action index is set to something other than the writer's 1, so the check
    // below can show it is left alone.
    f.b->crtAction = 5;
    int read = 0;
    ASSERT_EQ(Load(f.b, rec, &read), 0);
    // The reader takes exactly the written bytes and none of the 0xEE padding.
    EXPECT_EQ(read, (int)rec.size());
    // Writing the reader back out gives the same bytes as the first record, so every field written
    // is also read.
    EXPECT_EQ(Record(f.b), rec);

    CActorHuman* m = f.b;
    EXPECT_EQ(m->getActorFlags(), n->getActorFlags());
    EXPECT_EQ(m->GetHealthPoints(), 37);
    EXPECT_EQ(m->m_stance, E_Stance::STANCE_SUSPICIOUS);
    EXPECT_EQ(m->m_AreaBound, &wps[WP_AREA_ID_0]) << "area id 0 comes back";
    EXPECT_EQ(m->position.y, -45);
    EXPECT_EQ(m->m_vAcc.z, -6);
    EXPECT_EQ(m->GetState(), H::PUSHED_FALL);
    EXPECT_EQ(m->FallSpeed, 77);
    EXPECT_EQ(m->cID, 1);
    EXPECT_EQ(m->m_AnimStackSize, 3);
    EXPECT_EQ(m->m_AnimStack[2], 13);
    EXPECT_EQ(m->m_script, n->m_script);
    // The action index is not part of the record: the reader keeps its own.
    EXPECT_EQ(m->crtAction, 5);
    ASSERT_NE(m->m_CurrentBehaviour, nullptr);
    D* db = static_cast<D*>(m->m_CurrentBehaviour);
    EXPECT_EQ(db->m_timer, 19);
    EXPECT_EQ(db->m_state, D::GOTO_WP);
    EXPECT_EQ(db->m_HintJump, 1);
    // m_HintFall was never set, so it has to come back as 0.
    EXPECT_EQ(db->m_HintFall, 0);
    // The claim moved from the NPC's own post child to the saved one.
    EXPECT_EQ(wps[WP_POST].pChildren[1].flags & 2, 2);
    EXPECT_EQ(wps[WP_POST].pChildren[1].actorId, m->GetActorId());
}

TEST(NpcRecord, AScriptRunningAtTheCheckpointStartsAgainFromItsFirstAction)
{
    World f;
    ASSERT_NE(f.b, nullptr);
    // The stepped script puts the NPC into its wait at action 0.
    f.a->ExecuteScript(S_STEPPED);
    ASSERT_EQ(f.a->GetState(), H::WAIT);
    const std::vector<u8> rec = Record(f.a);
    ASSERT_EQ(Load(f.b, rec), 0);
    D* db = static_cast<D*>(f.b->m_CurrentBehaviour);
    ASSERT_NE(db, nullptr);
    // The loaded NPC's default behaviour is playing a script, and its action index has gone back
    // to 0.
    EXPECT_EQ(db->m_state, D::PLAY_SCRIPT);
    EXPECT_EQ(f.b->crtAction, 0);
    // The wait's own count is not in the record: the first frame ends the loaded
    // wait, and action 0 (the wait) starts afresh rather than being skipped.
    f.b->m_IsVisible = 1;
    int frame = 0;
    // The loop stops once the second action has set m_IgnoreAlarm. The 100-frame cap keeps a
    // script that stalls from looping forever.
    for (; frame < 100 && !f.b->m_IgnoreAlarm; ++frame) {
        f.b->Update();
        // The behaviour is stepped by hand, and only while it is still the NPC's current one.
        if (f.b->m_CurrentBehaviour == db)
            db->Update();
        if (frame == 0) {
            EXPECT_EQ(f.b->GetState(), H::WAIT);
            EXPECT_EQ(f.b->maxTime, 50);
        }
    }
    // It takes 52 frames for the wait to end and the second action to run. A wait skipped on load
    // would reach the second action far sooner.
    EXPECT_EQ(frame, 52);
    EXPECT_NE(db->m_state, D::PLAY_SCRIPT);
}

TEST(NpcRecord, BehavioursComeBackByTypeAndGroupMembersWaitForTheirGroup)
{
    World f;
    ASSERT_NE(f.b, nullptr);
    CGroupBehavior* group = CGroupBehavior::AllocBehaviour();
    ASSERT_NE(group, nullptr);
    // A group behaviour is allocated on its own and set on the writer directly.
    f.a->SetBehaviour(group);
    std::vector<u8> rec = Record(f.a);
    ASSERT_EQ(Load(f.b, rec), 0);
    // A group member comes back with no behaviour and not marked as in a group.
    EXPECT_EQ(f.b->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(f.b->IsInGroupBehavior, 0);

    f.a->SetBehaviour(CActorHuman::BEHAVIOUR_FOLLOW);
    // The follow behaviour is rebuilt from its type alone.
    ASSERT_EQ(Load(f.b, Record(f.a)), 0);
    ASSERT_NE(f.b->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(f.b->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_FOLLOW);
}

TEST(NpcRecord, ANpcOnASpawnPoolClaimsItsNextWaypointWhenRead)
{
    World f;
    ASSERT_NE(f.b, nullptr);
    f.a->wID = f.a->wtID = WP_POOL;
    // The NPC sits on the pool with no child claimed.
    f.a->cID = -1;
    ASSERT_EQ(Load(f.b, Record(f.a)), 0);
    // Reading moves it to the waypoint linked from the pool and claims that waypoint's only child
    // for the reader.
    EXPECT_EQ(f.b->wID, WP_AFTER_POOL);
    EXPECT_EQ(f.b->cID, 0);
    EXPECT_EQ(f.resource().m_waypoints[WP_AFTER_POOL].pChildren[0].actorId, f.b->GetActorId());
}

TEST(NpcRecord, AChildSlotTheWaypointLacksComesBackWithoutAClaim)
{
    World f;
    ASSERT_NE(f.b, nullptr);
    // The post has only slots 0 and 1, so slot 5 is past them.
    f.a->cID = 5;
    ASSERT_EQ(Load(f.b, Record(f.a)), 0);
    EXPECT_EQ(f.b->wID, WP_POST);
    // The load still succeeds, keeping waypoint and slot as written, and no child is touched.
    EXPECT_EQ(f.b->cID, 5);
}

TEST(NpcRecord, RecordsNamingWhatTheMissionLacksAreRefused)
{
    // A human with id 50 that is not in the level's actor list serves as a target the record
    // cannot name.
    CActorHuman stray;
    stray.SetActorType(ACTOR_TYPE_HUMAN);
    stray.SetActorId(50);
    // An area with id 99 that is not in the mission's waypoint table.
    WAYPOINT foreignArea{};
    foreignArea.id = 99;
    struct Case {
        const char* name;
        std::function<void(CActorHuman*)> set;          // on the NPC before it is written
        std::function<void(std::vector<u8>&)> damage;   // on the bytes after
    };
    auto none = [](std::vector<u8>&) {};
    const Case cases[] = {
        {"a set-up type that spawns no NPC", [](CActorHuman* n) { n->m_OrgType = 1; }, none},
        {"more carried objects than the NPC has slots", [](CActorHuman*) {},
         [](std::vector<u8>& r) { r[AT_CARRIED_COUNT] = 255; }},
        {"a stance past aggressive", [](CActorHuman* n) { n->m_stance = (E_Stance::_enum)3; }, none},
        {"a state past the last", [](CActorHuman* n) { n->SetState(H::LAST_STATE); }, none},
        {"an area the mission lacks", [&](CActorHuman* n) { n->m_AreaBound = &foreignArea; }, none},
        {"a waypoint past the table", [](CActorHuman* n) { n->wID = 40; }, none},
        {"eleven queued animations", [](CActorHuman* n) { n->m_AnimStackSize = 11; }, none},
        {"a target past its list", [&](CActorHuman* n) {
             n->SetState(H::THROW_STONE_AT);
             n->m_target_actor = &stray;
         }, none},
        {"a target of no class", [](CActorHuman* n) { n->SetState(H::THROW_STONE_AT); },
         [](std::vector<u8>& r) { PutS32At(r, r.size() - END_QUEUE - 4, 9); }},
        {"a script past the table", [](CActorHuman*) {},
         [](std::vector<u8>& r) { PutS32At(r, r.size() - END_SCRIPT, 2); }},
        {"a behaviour type past the last", [](CActorHuman*) {},
         [](std::vector<u8>& r) { r[r.size() - END_BEHAVIOUR] = 13; }},
        {"a default-behaviour state past the last", [](CActorHuman*) {},
         [](std::vector<u8>& r) { r[r.size() - END_DEFAULT_STATE] = D::YSEL_SNIPE + 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world so that no change or claim carries over into the next one.
        World f;
        ASSERT_NE(f.b, nullptr);
        c.set(f.a);
        std::vector<u8> rec = Record(f.a);
        c.damage(rec);
        EXPECT_EQ(Load(f.b, rec), CActorHuman::ERR_RECORD);
    }
}

// A queued animation the NPC's model does not have: the queue plays on to it,
// it ends at once, and the NPC stands idle again.
TEST(NpcRecord, AQueuedAnimationTheModelLacksEndsAtOnce)
{
    World f;
    ASSERT_NE(f.b, nullptr);
    // Two plays are queued, so the record's queue holds two ids.
    f.a->ActionPlayAnimWithStack(1);
    f.a->ActionPlayAnimWithStack(1);
    ASSERT_EQ(f.a->GetState(), H::PLAY_ANIM_W_STACK);
    std::vector<u8> rec = Record(f.a);
    // The second queued id, before the target point, the scale and the script index.
    const size_t second = rec.size() - END_SCRIPT - 4 - 12 - 2;
    // Three bytes before the second id is the queue size byte, followed by the first id.
    ASSERT_EQ(rec[second - 3], 2) << "the queue size";
    // Both bytes set to 0xFF give the id 0xFFFF, which the model does not have.
    rec[second] = rec[second + 1] = 0xFF;
    ASSERT_EQ(Load(f.b, rec), 0);
    ASSERT_EQ(f.b->m_AnimStackSize, 2);
    EXPECT_EQ(f.b->m_AnimStack[1], 0xFFFF);
    f.b->m_IsVisible = 1;
    int frames = 0, reached = -1;
    // The loop runs until the NPC leaves the queued-animation state, with a cap of 400 frames.
    // reached records the frame on which the first animation finished.
    for (; f.b->GetState() == H::PLAY_ANIM_W_STACK && frames < 400; ++frames) {
        f.b->Update();
        if (reached < 0 && f.b->m_AnimStackSize == 1)
            reached = frames;
    }
    ASSERT_GT(reached, 0) << "the first one played";
    // Once it reaches the missing animation, the NPC stops within two frames.
    EXPECT_LE(frames - reached, 2);
    EXPECT_EQ(f.b->m_AnimStackSize, 0);
    EXPECT_TRUE(f.b->IsIdleOnGround());
}

// Only the default behaviour keeps a block in the record; every other one writes
// and reads nothing and is left as it was.
TEST(NpcRecord, OtherBehavioursWriteAndReadNoBlock)
{
    // This world has no mission, so only the set-up types and behaviours are needed.
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    struct Case {
        const char* name;
        int wpType, appearance, behaviour;
    };
    typedef CActorHuman N;
    const Case cases[] = {
        {"combat ring", N::WP_GUARD, 0, N::BEHAVIOUR_COMBAT},
        {"follow", N::WP_CIVILIAN, 0, N::BEHAVIOUR_FOLLOW},
        {"group", N::WP_CIVILIAN, 0, N::BEHAVIOUR_GROUP},
        {"trap wall", N::WP_CIVILIAN, 0, N::BEHAVIOUR_TRAP_WALL},
        {"trap stones", N::WP_CIVILIAN, 0, N::BEHAVIOUR_TRAP_STONES},
        {"axe guard", N::WP_AXE, 0, N::BEHAVIOUR_AXE},
        {"charger", N::WP_CHARGER, 31, N::BEHAVIOUR_CHARGER},
        {"flee", N::WP_CIVILIAN, 0, N::BEHAVIOUR_FLEE},
        {"shield ring", N::WP_SHIELD, 0, N::BEHAVIOUR_SHIELD},
        {"sword master", N::WP_SWORDMASTER, 0, N::BEHAVIOUR_SWORDMASTER},
        {"grenadier", N::WP_GRENADIER, 0, N::BEHAVIOUR_GRENADIER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CActorHuman* n = w.AddNpc(c.wpType, c.appearance);
        ASSERT_NE(n, nullptr);
        switch (c.behaviour) {
        // The group and trap behaviours are allocated and set directly, and every other kind is
        // set by its type.
        case N::BEHAVIOUR_GROUP: n->SetBehaviour(CGroupBehavior::AllocBehaviour()); break;
        case N::BEHAVIOUR_TRAP_WALL: n->SetBehaviour(CTrapWallBehavior::AllocBehaviour()); break;
        case N::BEHAVIOUR_TRAP_STONES: n->SetBehaviour(CTrapStonesBehavior::AllocBehaviour()); break;
        default: n->SetBehaviour(c.behaviour); break;
        }
        CBaseBehaviour* b = n->m_CurrentBehaviour;
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->GetBehaviourType(), c.behaviour);
        const int state = n->GetState(), anim = n->GetCurrentAnim(), members = b->m_NumActors;
        // The buffer is filled with 0xAB so that any byte written would show as a change.
        std::vector<u8> buf(16, 0xAB);
        PlainPack p(buf.data(), (int)buf.size());
        EXPECT_TRUE(b->SaveBehaviour(&p));
        EXPECT_EQ(p.Size(), 0);
        EXPECT_EQ(buf, std::vector<u8>(16, 0xAB));
        // Reading from the same pack, still at offset 0, takes nothing.
        EXPECT_EQ(b->LoadBehaviour(&p), 0);
        EXPECT_EQ(p.Size(), 0);
        EXPECT_EQ(n->GetState(), state);
        EXPECT_EQ(n->GetCurrentAnim(), anim);
        EXPECT_EQ(n->m_CurrentBehaviour, b);
        // The NPC's state, animation, behaviour and group member count all stay as they were
        // before the save.
        EXPECT_EQ(b->m_NumActors, members);
    }
}

}  // namespace npc_record_test
