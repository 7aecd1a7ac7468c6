// A small fixed-point particle emitter of one of seven built-in types (0..6),
// for short gameplay effects that the level starts at a position. Particles are
// drawn as camera-facing point sprites; randomness comes from the game's
// generator through the level.
#pragma once
#include "common/Types.h"
#include "Lib3D/Matrix.h"

class CLib3D;
class PointSprite;
class TTexture;

class CParticleEngine {
public:
    enum { NUM_TYPES = 7, TEXTURE_ID = 160, ALIGNMENT = 17 };
    // Results of init.
    enum {
        ERR_POSITIONS = -1, ERR_VELOCITIES = -2, ERR_LIVES = -3, ERR_WIDTHS = -4, ERR_HEIGHTS = -5,
        ERR_LEFT_COLUMNS = -6, ERR_RIGHT_COLUMNS = -7, ERR_DELAYS = -10, ERR_INTERVALS = -11, ERR_TYPES = -12,
        ERR_SPRITES = -13, ERR_NO_SPRITES = -15
    };
    // Depth window of the draw.
    enum { NEAR_LIMIT = 300, NEAR_LIMIT_TYPE4 = 400, FAR_LIMIT = 7000, HALF_DENSITY_DEPTH = 999 };

    CMatrix44 mat; // particle positions are relative to it
    PointSprite* pPointSprites;
    int nParts, nTotalParts;
    char eState; // 0 start phase, 1 running
    int animFr;
    int sysType;
    TTexture** texture;
    int dx, dy, dz;
    int mvx, mvy, mvz;
    int dvx, dvy, dvz;
    int gx, gy, gz; // 1/256 units per tick squared
    int kx, ky, kz; // spring toward the origin, 1/256
    int cx, cy, cz; // damping, 1/256
    int lifeMean, lifeDev;
    u8 lifeForever; // continuous emission
    u8 burst;       // ends when its wave died
    int w, h;
    int texXL, texXR, texInc;
    int m_alive; // live count of a continuous emitter
    int m_min_requested, m_max_requested;
    int m_time, m_crtTime;
    int m_ParentID;
    int xinc;
    int change_delay, change_speed;
    u8 blend;
    u8 bActive;
    int* pDelay;
    int* pSpeed;
    int* pPos; // 3 per particle
    int* pVel; // 3 per particle
    u8* pLife; // 0 = free slot
    int* pWidth;
    int* pHeight;
    int* pTexXL;
    int* pTexXR;
    u8* pType; // one byte per particle; nothing reads it

    explicit CParticleEngine(u8 systemType);
    ~CParticleEngine();

    // 1, or an ERR_ code for the allocation that failed.
    int init();
    void reset(CMatrix44& matrix);
    void setActive(bool active) { bActive = active ? 1 : 0; }
    bool isActive() const { return bActive != 0; }
    void setTexture(TTexture** tex) { texture = tex; }

    // One tick: 1 when an active burst emitter has finished (or the emitter is
    // inactive), else 0.
    int updateParticles();
    void spawn(int i);
    // Whether anything is alive (always for a continuous emitter).
    bool Update();
    void draw(CLib3D* lib);
    // Mirrors the emitter left to right for the particles it spawns from now on:
    // the mean horizontal speed and xinc change sign and the texture window runs
    // from its right column to its left one.
    void flipHorizontal();
    // The emitter's particles keep no animation of frames.
    int getAnimFrameCount(int) const { return 0; }

private:
    void SetPreset(int type);
    void FreeArrays();
};
