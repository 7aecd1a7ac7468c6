// The running mission's container. One Level is created during start-up and kept
// for the whole run; missions are loaded into it and cleared out of it again.
//
// What exists so far is the part the start-up uses: the engine links, the
// embedded textures and objects libraries, the particle engines created once by
// initSceneObjects, the per-mission arrays a level descriptor load hands over
// (LevelMissionArrays), and the effects' view of the level (IEffectsLevel), which
// the level registers while it exists.
#pragma once
#include "Effects/EffectsLevel.h"
#include "LevelDescriptor.h"
#include "ObjectsLibrary.h"
#include "TexturesLibrary.h"
#include "common/Types.h"

class cGame;
class CParticleEngine;
class SoundManager;

class Level : public LevelMissionArrays, public IEffectsLevel {
public:
    enum {
        PARTICLE_KINDS = 7,
        PARTICLE_COPIES = 6,
        NUM_PARTICLE_TYPES = PARTICLE_KINDS * PARTICLE_COPIES,
        NUM_PARTICLE_SLOTS = 10,
        SPRITE_SLOT_RAIN_DROP = 25,
    };

    Level();
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Links the engine objects of the game. 0.
    int Init();
    // Creates the particle engines of every kind once, at game start: 0, -1 an
    // engine cannot be allocated, -2 an engine fails to initialise. A second call
    // keeps the engines it already has.
    int initSceneObjects();
    int getRand(int lo, int hi) override;

    // IEffectsLevel
    TTexture** GetTexture(int id) override;
    void SetTexFlags(int id, int flags) override;
    void RefreshTextures() override;
    CLib3D* GetLib3D() override { return pLib3D; }
    void PaintDropDecal(int frame, int x, int y, int alpha) override;

    cGame* pGame;
    SoundManager* pSoundManager;
    CLib3D* pLib3D;
    TexturesLibrary m_texturesLibrary;
    ObjectsLibrary m_objectsLibrary;
    // Kind k at indices 6k..6k+5.
    CParticleEngine* pParticleTypes[NUM_PARTICLE_TYPES];
    // The running effect slots; each null or one of pParticleTypes.
    CParticleEngine* pParticles[NUM_PARTICLE_SLOTS];
};
