// A "/Res/objectslib.bar" of small models made by the data kit, a level that
// hands out its objects library, a hero that stands where the test puts it and
// a record of the sounds played.
#pragma once
#include <vector>

#include "GameDirs.h"
#include "ObjectsLibrary.h"
#include "SceneHost.h"

namespace scenetest {

// Model ids of the fixture library.
enum {
    BAKED = 100,        // one single-frame animation: a quad 120 wide, 80 high, red
    ANIMATED = 1200,    // one animation of three frames
    TRAP = 6763,        // a trap that sounds when animation 0 comes back to frame 0
    TRAP_ANIM4 = 58,    // a trap that sounds on animation 4
    OFF_CENTRE = 101,   // BAKED's quad moved 100 units along its own +x
    JOINTED = 7000,     // a skeleton whose mesh has an unoriented placeholder
    // Still skeletal props (one animation of one frame) of one rigid triangle, its
    // corners at x 10..50, y -20..30, z 5..70; the second the same mirrored
    // through the origin. Their meshes keep their own vertices and no stored box.
    STILL_PROP = 7001,
    STILL_PROP_MIRRORED = 7002
};

class FakeHero : public ISceneHero {
public:
    const Vector3d& GetPosition() override { return pos; }
    int GetDir() override { return dir; }
    int GetCurrentAnim() override { return anim; }
    CAniMgr* GetAnimation() override { return player; }

    Vector3d pos;
    int dir = 0;
    int anim = 0;
    CAniMgr* player = nullptr;
};

class FakeLevel : public ISceneLevel {
public:
    ISceneHero* GetHero() override { return hero; }
    ObjectsLibrary* GetObjectsLibrary() override { return library; }
    void playSound(int soundId, int mode) override { sounds.push_back(soundId); }

    ISceneHero* hero = nullptr;
    ObjectsLibrary* library = nullptr;
    std::vector<int> sounds;
};

// Writes the fixture library into fresh game folders, initialises it and
// registers a level that holds it and `hero`.
class SceneWorld {
public:
    SceneWorld();
    ~SceneWorld();
    bool ok() const { return m_ok; }

    GameDirs dirs;
    ObjectsLibrary library;
    FakeHero hero;
    FakeLevel level;

private:
    bool m_ok = false;
};

} // namespace scenetest
