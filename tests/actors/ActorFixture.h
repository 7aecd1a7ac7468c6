// A level for actor tests: actor lists the test fills, an objects library of small
// data-kit models in fresh game folders, a mission resource, and a record of the
// calls the actors make into the level.
#pragma once
#include <memory>
#include <vector>

#include "Actors/ActorLevel.h"
#include "Actors/CActor.h"
#include "CGameResource.h"
#include "GameDirs.h"
#include "MissionResourceWriter.h"
#include "ObjectsLibrary.h"
#include "SceneHost.h"

namespace actortest {

// Model ids of the fixture library.
enum {
    STATIC_MODEL = 100,   // one mesh, one single-frame animation: a red quad 120 x 80
    ANIMATED_MODEL = 200, // one mesh, two animations of three frames
    THREE_MESHES = 300,   // three meshes (red, green, blue quads), two animations of two frames
    GREEN_MODEL = 400,    // a green quad, one single-frame animation
    SKELETON = 600,       // two bones, a skinned triangle lying flat, oriented placeholder 0
                          // on bone 2 at (40, 0, 0); two animations of two frames
    HERO_FIGURE = 700,    // the data kit's hero figure, with its seventeen placeholders
    MISSING_MODEL = 500   // not in the library
};

struct Damage {
    CActor* npc;
    int amount, kind;
};

class FakeActorLevel : public IActorLevel, public ISceneLevel {
public:
    ObjectsLibrary* GetObjectsLibrary() override
    {
        ++libraryCalls;
        return library;
    }
    int GetActorsCount(int t) override { return t >= 0 && t < NUM_ACTOR_TYPES ? (int)actors[t].size() : 0; }
    CActor* GetActor(int t, int i) override
    {
        return i >= 0 && i < GetActorsCount(t) ? actors[t][i] : nullptr;
    }
    CGameResource* GetGameResource() override { return resource; }
    int getTerrainHeight(int x, int y, int z) override { return ground; }
    CCamera* GetCamera() override { return camera; }
    SceneObject* GetShadow() override { return shadow; }
    void GetAmbient(int& r, int& g, int& b) override { r = g = b = 0; }
    SceneObject* Get3DIcon(int icon) override { return icon == iconType ? icon3D : nullptr; }
    int getRand(int a, int b) override { return rand; }
    int GetPoolIndex0(int objectType) override { return objectType == 0x800 ? 10 : (objectType == 0x1000 ? 20 : 0); }
    void LaunchThrownObject(CActor* object, const ThrowLaunch& l) override { launches.push_back(l); }
    void AddBlockSparkles(const Vector3d& pos) override { sparkles.push_back(pos); }
    void AddAttackSparkles(const Vector3d& pos, int type) override { sparkles.push_back(pos); }
    void TriggerAllarm() override { ++alarms; }
    RigidWorld* GetRigidWorld() override { return world; }
    CActor* IntersectsRayActors(const G3DXVECTOR3&, const G3DXVECTOR3&, int, G3DXVECTOR3&, signed char) override
    {
        return rayHit;
    }
    bool IsDying(CActor* npc) override
    {
        for (CActor* a : dying)
            if (a == npc)
                return true;
        return false;
    }
    void ActionTakeDamage(CActor* npc, int amount, DamageTypes kind) override { damage.push_back({npc, amount, kind}); }
    void SmokeBombCough(CActor* npc) override { coughing.push_back(npc); }
    void Destroy(CActor* object) override { destroyed.push_back(object); }

    // ISceneLevel, for the scene objects used as shadow and icons.
    ISceneHero* GetHero() override { return nullptr; }
    void playSound(int, int) override {}

    std::vector<CActor*> actors[NUM_ACTOR_TYPES];
    ObjectsLibrary* library = nullptr;
    CGameResource* resource = nullptr;
    CCamera* camera = nullptr;
    SceneObject* shadow = nullptr;
    SceneObject* icon3D = nullptr;
    int iconType = -1;
    int ground = 0;
    int rand = 0;
    CActor* rayHit = nullptr;
    RigidWorld* world = nullptr;
    std::vector<CActor*> dying;

    int libraryCalls = 0;
    int alarms = 0;
    std::vector<ThrowLaunch> launches;
    std::vector<Vector3d> sparkles;
    std::vector<Damage> damage;
    std::vector<CActor*> coughing;
    std::vector<CActor*> destroyed;
};

// The fixture library written and opened, the level registered for actors and
// scene objects while the world exists.
class ActorWorld {
public:
    ActorWorld();
    ~ActorWorld();
    bool ok() const { return m_ok; }
    // Loads a mission resource built by the data kit into `resource`: 0 or its code.
    int LoadResource(const datakit::MissionResource& r);

    GameDirs dirs;
    ObjectsLibrary library;
    CGameResource resource;
    FakeActorLevel level;

private:
    bool m_ok = false;
};

} // namespace actortest
