// The actor seam of the entity tests' stand-ins: the level's own answers for
// what the entities only read, with no alarm or cough. Each stand-in adds the
// calls it records or drops (throws, sparkles, dying, damage, destroying).
#pragma once

#include "Actors/ActorLevel.h"
#include "Level/Level.h"

namespace qvtest {

class LevelActorSeam : public IActorLevel {
public:
    Level* level = nullptr;

    ObjectsLibrary* GetObjectsLibrary() override { return level->GetObjectsLibrary(); }
    int GetActorsCount(int t) override { return level->GetActorsCount(t); }
    CActor* GetActor(int t, int i) override { return level->GetActor(t, i); }
    CGameResource* GetGameResource() override { return level->GetGameResource(); }
    int getTerrainHeight(int x, int y, int z) override { return level->getTerrainHeight(x, y, z); }
    CCamera* GetCamera() override { return level->GetCamera(); }
    SceneObject* GetShadow() override { return level->GetShadow(); }
    void GetAmbient(int& r, int& g, int& b) override { level->GetAmbient(r, g, b); }
    SceneObject* Get3DIcon(int icon) override { return level->Get3DIcon(icon); }
    int getRand(int a, int b) override { return level->getRand(a, b); }
    int GetPoolIndex0(int kind) override { return level->GetPoolIndex0(kind); }
    void TriggerAllarm() override {}
    RigidWorld* GetRigidWorld() override { return level->GetRigidWorld(); }
    CActor* IntersectsRayActors(const G3DXVECTOR3& a, const G3DXVECTOR3& b, int t, G3DXVECTOR3& hit,
                                signed char ext) override
    {
        return level->IntersectsRayActors(a, b, t, hit, ext);
    }
    void SmokeBombCough(CActor*) override {}
};

} // namespace qvtest
