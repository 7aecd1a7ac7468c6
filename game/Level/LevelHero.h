// What the level reads and sets of its hero. The hero class implements it (with
// the input's, the scene objects' and the hint trail's views of the hero it
// already owes) and hands itself to Level::SetHero when the mission places it.
#pragma once
#include "GameQueries.h"
#include "Level/CHintManager.h"
#include "Level/CameraHero.h"
#include "SceneHost.h"

class CActorDummy;

class ILevelHero : public CHeroQueries, public ISceneHero, public CHintManager::IHero,
                   public ICameraHero {
public:
    // The hero as a character: position (cm), hit points, animation.
    virtual CActorDummy* GetCharacter() = 0;
    // Turns the hero to a heading 0..4095: its direction and its desired direction.
    virtual void SetAimDirection(int dir) = 0;
};
