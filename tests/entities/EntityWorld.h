// The shared mission of the entity tests: a level loaded from the data kit, a
// hero in list 0, and the mission frame's side of the entities (scripts, bombs,
// prompts, the hero's state and hurts, the NPCs' damage) answered and recorded
// by a stand-in, which also forwards the actor seam to the level so that the
// NPC calls, not built yet, can be watched.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Actors/ActorLevel.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/EntityLevel.h"
#include "Level/Level.h"
#include "LevelActorSeam.h"
#include "LevelWorld.h"

class LevelObject;
class Tar;

namespace qvtest {

class EntityStandIn : public IEntityLevel, public LevelActorSeam {
public:
    // ---- what the test sets ----
    CActorDummy* hero = nullptr;
    int heroState = ZABRIN_IDLE;
    int heroMoveFlags = 0;
    bool heroDying = false;
    int timeStep = 65536;
    int levelFrames = 0;
    CActor* ysel = nullptr;
    CActor* target = nullptr;
    CActor* picked = nullptr;
    std::vector<Tar*> tars;
    std::vector<CActor*> dyingNpcs;
    // The waypoint-area query of the mission (stand-in): by default a 100 cm
    // square around the waypoint.
    std::function<bool(int x, int y, int waypoint)> inside;

    // ---- what the entities did ----
    struct Script { int script, waypoint; };
    struct Damage { CActor* npc; int amount; DamageTypes type; };
    struct Hurt { int change; DamageTypes type; };
    struct Incident { CActor* npc; int type; Vector3d pos; };
    std::vector<Script> scripts;
    std::vector<CActor*> bombs;
    std::vector<int> tutorials;
    std::vector<Hurt> hurts;
    std::vector<Damage> damages;
    std::vector<Incident> incidents;
    std::vector<CActor*> sheathed;

    // IEntityLevel
    int GetGroundZ(int x, int y, int z) override { return level->GetGroundZ(x, y, z); }
    int GetTimeStep() override { return timeStep; }
    bool IsInsideWaypointArea(int x, int y, int waypoint, int, int) override;
    void RunScript(int script, int waypoint, int) override { scripts.push_back({script, waypoint}); }
    void ExplodeBomb(CActor* bomb) override { bombs.push_back(bomb); }
    void StartTutorial(int id) override { tutorials.push_back(id); }
    int GetLevelFrameCount() override { return levelFrames; }
    CActor* GetYsel() override { return ysel; }
    CActor* GetTargetActor() override { return target; }
    void ClearTargetActor() override { target = nullptr; }
    CActor* GetPickedActor() override { return picked; }
    int GetTarCount() override { return (int)tars.size(); }
    Tar* GetTar(int i) override { return i >= 0 && i < (int)tars.size() ? tars[(size_t)i] : nullptr; }
    PotionMgr* GetPotionMgr() override { return level->m_pPotionsMgr; }
    CActorDummy* GetHero() override { return hero; }
    int GetHeroState() override { return heroState; }
    int GetHeroMovementFlags() override { return heroMoveFlags; }
    bool IsHeroDying() override { return heroDying; }
    void HurtZabrin(int change, DamageTypes type) override { hurts.push_back({change, type}); }
    int GetNpcHealth(CActor* npc) override { return static_cast<CActorDummy*>(npc)->GetHealthPoints(); }
    void SheatheSword(CActor* npc) override { sheathed.push_back(npc); }
    void ReportIncident(CActor* npc, int type, const Vector3d& pos) override { incidents.push_back({npc, type, pos}); }

    // IActorLevel beyond the seam: throws and sparkles passed to the level, the
    // NPC calls recorded.
    void LaunchThrownObject(CActor* o, const ThrowLaunch& l) override { level->LaunchThrownObject(o, l); }
    void AddBlockSparkles(const Vector3d& pos) override { level->AddBlockSparkles(pos); }
    void AddAttackSparkles(const Vector3d& pos, int type) override { level->AddAttackSparkles(pos, type); }
    bool IsDying(CActor* npc) override;
    void ActionTakeDamage(CActor* npc, int amount, DamageTypes type) override { damages.push_back({npc, amount, type}); }
    void Destroy(CActor* o) override { level->Destroy(o); }
};

// Objects the entity tests add to the fixture's library.
enum {
    EW_CUBE = 500,       // a 60 cm cube standing on its base, one frame
    EW_FIRE_ABOVE = 57,  // the fire above a tar pit, two frames
    EW_TAR = 501,        // a tar or fire object, two frames
    EW_SNAKE = 502,      // a snake's six animations, four frames each
};
// A cube of side 2 * half standing on z = 0, with `animations` animations of
// `frames` frames.
datakit::LibraryObject Cube(uint16_t id, int half, int frames, int animations = 1);
// The fixture's level with the entity objects in its library.
LevelWorldData EntityWorldData();

// Centimetres to 16.16 metres.
inline int Metres(int cm)
{
    return (int)(((long long)cm << 16) / 100);
}

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override { Start(EntityWorldData()); }
    void TearDown() override;
    void Start(const LevelWorldData& data);

    // Gives list k these actors (owned by the level from then on), with class k
    // and their index as id.
    void SetList(int k, const std::vector<CActor*>& list);
    // A character for list 1 (an NPC) with this kind, health 100, at a place.
    static CActorDummy* Npc(int kind, int x, int y, int z);
    // A level object made by Init at a place, active.
    static LevelObject* Object(int kind, int x, int y, int z, int script = -1);
    // List 3 gets `objects` followed by the 33 pooled objects.
    void SetObjectsWithPools(const std::vector<CActor*>& objects);

    LevelWorld* world = nullptr;
    Level* level = nullptr;
    EntityStandIn standIn;
    CActorDummy* hero = nullptr;
};

} // namespace qvtest
