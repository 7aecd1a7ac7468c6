// The shared mission of the rope, pendulum, platform, grappling-point and
// area-force tests: a level loaded from the data kit, a hero in list 0 whose
// collision check a test can wall off, and the mission's side of these entities
// (scripts, the hero's state, box and hurts, the NPCs' state and falls) answered
// and recorded by a stand-in, which also forwards the actor seam to the level so
// that damage dealt to NPCs can be watched.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Actors/ActorLevel.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "Level/Level.h"
#include "LevelActorSeam.h"
#include "LevelWorld.h"
#include "RigidWorld/RigidWorld.h"

namespace qvtest {

// A hero whose IsColFree asks the test (free everywhere by default).
class TestHero : public CActorDummy {
public:
    std::function<bool(int x, int y, int z)> free;
    int IsColFree(int x, int y, int z) override { return !free || free(x, y, z) ? 1 : 0; }
};

class MovingStandIn : public IMovingEntityLevel, public LevelActorSeam {
public:
    // ---- what the test sets ----
    TestHero* hero = nullptr;
    int heroState = 0;
    // The hero's collision box is this box around vPos when set, else 50 cm wide
    // and 1.8 m high standing on vPos.
    G3DXVECTOR3 heroVPos;
    bool heroOnGround = false;
    std::vector<CActor*> fallingNpcs;

    // ---- what the entities did ----
    struct Script { int script, waypoint, arg; };
    struct Hurt { int change; DamageTypes type; };
    struct Damage { CActor* npc; int amount; DamageTypes type; };
    std::vector<Script> scripts;
    std::vector<Hurt> hurts;
    std::vector<Damage> damages;
    std::vector<CActor*> falls;
    std::vector<CActor*> pendulumTouches;
    std::vector<int> platformPushes;

    // IMovingEntityLevel
    int GetGroundZ(int x, int y, int z) override { return level->GetGroundZ(x, y, z); }
    void RunScript(int script, int waypoint, int arg) override { scripts.push_back({script, waypoint, arg}); }
    SceneObject* GetInstance(int index) override
    {
        return index >= 0 && index < level->nInstances ? level->pInstances[index] : nullptr;
    }
    CActorDummy* GetHero() override { return hero; }
    int GetHeroState() override { return heroState; }
    void HurtZabrin(int change, DamageTypes type) override { hurts.push_back({change, type}); }
    void GetHeroCollisionBox(AABOX& box) override;
    G3DXVECTOR3* GetHeroVPos() override { return hero ? &heroVPos : nullptr; }
    bool IsHeroOnGround() override { return heroOnGround; }
    int GetHeroGroundZ(int x, int y, int z) override { return level->GetGroundZ(x, y, z); }
    void SetTouchedByKillerPlatform(int dir) override { platformPushes.push_back(dir); }
    void SetTouchedByPendulum(CActor* pendulum) override { pendulumTouches.push_back(pendulum); }
    int GetNpcState(CActor* npc) override;
    void ActionFall(CActor* npc) override { falls.push_back(npc); }

    // IActorLevel beyond the seam: throws and sparkles dropped, the damage recorded.
    void LaunchThrownObject(CActor*, const ThrowLaunch&) override {}
    void AddBlockSparkles(const Vector3d&) override {}
    void AddAttackSparkles(const Vector3d&, int) override {}
    bool IsDying(CActor*) override { return false; }
    void ActionTakeDamage(CActor* npc, int amount, DamageTypes type) override { damages.push_back({npc, amount, type}); }
    void Destroy(CActor*) override {}

    // Set by the test: a box of its own instead of the standing one.
    bool useHeroBox = false;
    AABOX heroBox = {};
};

// Centimetres to 16.16 metres, and a 16.16 point from centimetres.
inline int Fx(int cm) { return (int)(((long long)cm << 16) / 100); }
inline G3DXVECTOR3 FxPoint(int x, int y, int z) { return G3DXVECTOR3(Fx(x), Fx(y), Fx(z)); }

// A collision box of the data kit from bounds in cm.
datakit::CollisionBox BoxCm(int minX, int minY, int minZ, int maxX, int maxY, int maxZ);
// A waypoint of the mission resource.
datakit::ResWaypoint Waypoint(int16_t x, int16_t y, int16_t z, std::vector<int16_t> props,
                              std::vector<int16_t> links, int16_t script = -1, int16_t flags = 0);

class MovingEntityTest : public ::testing::Test {
protected:
    void SetUp() override {}
    void TearDown() override;
    // Loads the mission and puts the hero at (500, 500, 0) cm in list 0.
    void Start(const LevelWorldData& data = LevelWorldData());
    // A mission of the 20 m floor with these boxes and waypoints.
    void StartWith(const std::vector<datakit::CollisionBox>& boxes, const std::vector<datakit::ResWaypoint>& wps);

    // Gives list k these actors (owned by the level from then on), with class k
    // and their index as id.
    void SetList(int k, const std::vector<CActor*>& list);
    // Places the hero (cm and the 16.16 position).
    void PlaceHero(int x, int y, int z);

    LevelWorld* world = nullptr;
    Level* level = nullptr;
    MovingStandIn standIn;
    TestHero* hero = nullptr;
};

} // namespace qvtest
