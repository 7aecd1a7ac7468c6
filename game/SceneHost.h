// What scene objects and footprints need from the running level and its hero.
// The level implements these and registers itself in g_pSceneLevel while a
// mission exists; with nothing registered scene objects load nothing, play no
// sound and see no hero, and footprints follow no one.
#pragma once
#include "common/Types.h"
#include "Lib3D/Vector.h"

class CAniMgr;
class ObjectsLibrary;

class ISceneHero {
public:
    virtual ~ISceneHero() {}
    // World units (the actor's `position`).
    virtual const Vector3d& GetPosition() = 0;
    // Heading, 4096 per turn (`m_dir`).
    virtual int GetDir() = 0;
    // The current animation id (CActor::GetCurrentAnim).
    virtual int GetCurrentAnim() = 0;
    // The hero's animation player, or null.
    virtual CAniMgr* GetAnimation() = 0;
};

class ISceneLevel {
public:
    virtual ~ISceneLevel() {}
    // The hero, or null before it exists.
    virtual ISceneHero* GetHero() = 0;
    // The level's objects library (`m_objectsLibrary`).
    virtual ObjectsLibrary* GetObjectsLibrary() = 0;
    // The level's sound manager: SoundManager::playSound(soundId, mode).
    virtual void playSound(int soundId, int mode) = 0;
};

extern ISceneLevel* g_pSceneLevel;
