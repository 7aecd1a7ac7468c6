// Rain or snow falling around the camera, drawn in one batch, and for rain the
// drops running on the screen. Types: 1 rain, 2 snow (fall speed held at 10),
// anything else behaves as snow without the fixed speed.
#pragma once
#include "common/Types.h"
#include "Lib3D/Face.h"
#include "Lib3D/Vertex.h"

class CLib3D;
class StoragePack;

struct DROP {
    TVertex pos; // InitialPos: world position
    u8 life;     // frames before the drop may be recycled
    u8 frame;    // 0..3: shape and texture row
};

struct DECAL {
    u16 x, y;
    u8 life; // also the alpha
    u8 scale; // sprite frame
};

class CWeatherManager {
public:
    enum { RAIN = 1, SNOW = 2 };
    enum { NUM_DECALS = 15, DRAWN_DROPS = 10, TEXTURE_ID = 160 };
    // Bytes of the checkpoint record.
    enum { RECORD_SIZE = 38 };

    u8 bEnabled;
    int m_nWeatherType;
    int nParticles; // DROP records allocated
    int nDesiredParticles, nActualParticles, nDesiredChangeSpeed; // 16.16
    float nSpawnLimit; // drops that may be recycled per frame
    int velocity, windRot, windAmount;
    int actualVelocity, actualWindRot, actualWindAmount;
    TFace m_commonFace;
    TVertex m_commonVertexA, m_commonVertexB, m_commonVertexC;
    int m_nMinX, m_nMaxX, m_nMinY, m_nMaxY, m_nMinZ, m_nMaxZ;
    DECAL m_pDecals[NUM_DECALS];
    DROP* m_pDrops;
    int temp_vtxIdx;
    s16* temp_pVtx;
    float* temp_pUV;
    u8* temp_pColor;
    u16* temp_pIndices;

    CWeatherManager();
    ~CWeatherManager();

    // 0, or -1 when the drops cannot be allocated (or amount is negative).
    int initWeather(int amount, int vel, int windRot0, int windAmount0);
    void SetWeatherType(int type) { m_nWeatherType = type; }
    void enable() { bEnabled = 1; }
    void disable() { bEnabled = 0; }
    // The count moves to min(drops, 10) within `time` frames (at once for 0).
    void particlesNumber(int nb, int time);
    void particlesMovement(int vel, int windRot0, int windAmount0);

    void update();
    void render(CLib3D* lib);
    void respawnPoint(int idx);
    // Adds drop idx to the frame's batch; false when it lies outside the box.
    bool drawDrop(CLib3D* lib, int idx);

    void Save(StoragePack* pack);
    void Load(StoragePack* pack);

private:
    void ComputeBox(CLib3D* lib);
    void UpdateDecals();
    int DrawnDrops() const { return nParticles < DRAWN_DROPS ? nParticles : DRAWN_DROPS; }
};
