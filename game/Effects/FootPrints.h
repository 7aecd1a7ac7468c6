// Short-lived footprint decals behind the hero: a print is dropped where a foot
// stops going down and starts rising, at most eight live at once, each a small
// textured quad on the ground turned to the hero's heading that fades out over
// its life.
#pragma once
#include "common/Types.h"
#include "Lib3D/Face.h"
#include "Lib3D/Vertex.h"

class CLib3D;
class ISceneHero;
class ISceneLevel;

struct FOOTPRINT {
    s16 px, py, pz; // world units; z includes the height offset
    s16 rotZ;       // heading, 4096 per turn
    u8 flip;        // 1 for a left foot (texture mirrored)
    u8 tex;         // texture id in the level's textures library
    s16 life;       // frames left, also the drawing alpha; 0 = free slot
};

class FootPrints {
public:
    enum { MAX_PRINTS = 8, MAX_LIFE = 30 };
    enum { FOOT_NOT_DOWN = 1, FOOT_GOING_DOWN = 2 };
    // The hero's foot placeholders of mesh 0 and the precision they are asked with.
    enum { LEFT_FOOT_PLACEHOLDER = 10, RIGHT_FOOT_PLACEHOLDER = 9, PLACEHOLDER_PRECISION = 8 };

    ISceneLevel* m_pLevel;
    ISceneHero* m_pHero;
    FOOTPRINT m_pPrints[MAX_PRINTS];
    u8 m_nLFootState, m_nRFootState;
    s8 m_nMaxSpawned; // 0 off, -1 unlimited, n > 0 prints left
    u8 m_nSpawnTex;
    u8 m_nOffset;
    Vector3d m_posLFoot, m_posRFoot;
    TFace m_Face[2];
    TVertex m_Vertex[4];

    FootPrints();

    void ClearAll();
    void Enable(int maxSpawned, int spawnTex, int incOffset);
    void Update();
    void Add(Vector3d* pos, bool bLeft);
    // Draws every live print and ages it by one frame.
    void Render(CLib3D* lib);

private:
    static bool IsWalkingAnim(int anim);
    // One foot: a print at the previous position when the foot starts rising.
    void TrackFoot(u8& state, Vector3d& prev, const Vector3d& now, bool bLeft);
};
