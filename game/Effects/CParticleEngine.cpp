/*
 * Runs small point-sprite particle systems from preset rows indexed by system type. init allocates
 * per-particle arrays sized by the preset's slot count, reset places and arms the emitter,
 * updateParticles steps it once per frame, and draw passes the live particles to a PointSprite
 * batch. A burst emitter spawns every used slot at once and, with burst set, stops once all have
 * died. A continuous emitter (lifeForever) instead refills dead slots on a random timer. Motion is
 * integer physics: each axis adds (g - k*pos - c*vel) / 256 to the velocity, and texture columns
 * scroll on a shrinking per-particle delay.
 */
#include "Effects/CParticleEngine.h"
#include "Effects/EffectsLevel.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Texture.h"
#include "PointSprite.h"

namespace {

// slots sizes the arrays (nTotalParts), used is how many are simulated (nParts), minPer and maxPer
// bound each continuous refill, d is the spawn box half-size, mv the mean velocity, dv its spread,
// gz the z force, lifeMean and lifeDev the life in ticks, w and h the sprite size, and changeDelay
// and changeSpeed the texture scroll timing.
struct Preset {
    int slots, used;
    int minPer, maxPer;
    int dx, dy, dz;
    int mvx, mvy, mvz;
    int dvx, dvy, dvz;
    int gz;
    int lifeMean, lifeDev;
    u8 lifeForever;
    int w, h;
    int changeDelay, changeSpeed;
};

// Fields in Preset order. Row 6 allocates 12 slots but simulates 10.
const Preset PRESETS[CParticleEngine::NUM_TYPES] = {
    {128, 128, 16, 16, 0, 0, 50, 0, 0, 0, 30, 30, 0, 14000, 4, 0, 0, 120, 120, 1, 0},
    {8, 8, 4, 6, 10, 10, 10, 0, 0, 0, 15, 15, 0, 1500, 4, 0, 1, 80, 80, 1, 0},
    {6, 6, 2, 4, 40, 40, 40, 0, 0, 0, 4, 4, 4, 0, 1, 2, 0, 48, 48, 1, 0},
    {1, 1, 1, 1, 10, 10, 20, 0, 0, 0, 4, 4, 4, 0, 2, 0, 0, 48, 48, 1, 0},
    {64, 64, 4, 8, 15, 15, 15, 0, 0, 30, 4, 4, 0, 0, 12, 0, 1, 50, 50, 4, 1},
    {4, 4, 2, 4, 5, 5, 5, 0, 0, 30, 4, 4, 0, 0, 12, 0, 0, 40, 40, 4, 1},
    {12, 10, 8, 8, 10, 10, 0, 0, 0, 5, 5, 5, 5, 0, 4, 0, 0, 32, 16, 1, 0},
};

// a / 256 rounded toward zero.
int Div256(int a)
{
    // Example: -100 gives 0, where -100 >> 8 would give -1, so small negative forces do not drift.
    return a < 0 ? -((-a) >> 8) : a >> 8;
}

} // namespace

CParticleEngine::CParticleEngine(u8 systemType)
    : pPointSprites(nullptr), nParts(1), nTotalParts(1), eState(0), animFr(0), sysType(systemType),
      texture(nullptr), dx(0), dy(0), dz(0), mvx(0), mvy(0), mvz(0), dvx(0), dvy(0), dvz(0), gx(0), gy(0), gz(0),
      kx(0), ky(0), kz(0), cx(0), cy(0), cz(0), lifeMean(0), lifeDev(0), lifeForever(0), burst(1), w(0), h(0),
      texXL(0), texXR(8), texInc(8), m_alive(0), m_min_requested(0), m_max_requested(0), m_time(1), m_crtTime(0),
      m_ParentID(0), xinc(1), change_delay(0), change_speed(0), blend(1), bActive(0), pDelay(nullptr),
      pSpeed(nullptr), pPos(nullptr), pVel(nullptr), pLife(nullptr), pWidth(nullptr), pHeight(nullptr),
      pTexXL(nullptr), pTexXR(nullptr), pType(nullptr)
{
    mat.LoadIdentity();
    // An unknown type keeps the constructor defaults: one slot and zero motion.
    if (systemType < NUM_TYPES)
        SetPreset(systemType);
}

void CParticleEngine::SetPreset(int type)
{
    const Preset& p = PRESETS[type];
    nTotalParts = p.slots;
    nParts = p.used;
    m_min_requested = p.minPer;
    m_max_requested = p.maxPer;
    dx = p.dx;
    dy = p.dy;
    dz = p.dz;
    mvx = p.mvx;
    mvy = p.mvy;
    mvz = p.mvz;
    dvx = p.dvx;
    dvy = p.dvy;
    dvz = p.dvz;
    gz = p.gz;
    lifeMean = p.lifeMean;
    lifeDev = p.lifeDev;
    lifeForever = p.lifeForever;
    w = p.w;
    h = p.h;
    change_delay = p.changeDelay;
    change_speed = p.changeSpeed;
    // Null when no effects level exists; draw then computes all u as 0.
    texture = g_pEffectsLevel ? g_pEffectsLevel->GetTexture(TEXTURE_ID) : nullptr;
}

CParticleEngine::~CParticleEngine()
{
    FreeArrays();
}

void CParticleEngine::FreeArrays()
{
    delete[] pPos;
    delete[] pVel;
    delete[] pLife;
    delete[] pWidth;
    delete[] pHeight;
    delete[] pTexXL;
    delete[] pTexXR;
    delete[] pDelay;
    delete[] pSpeed;
    delete[] pType;
    delete pPointSprites;
    // Nulled so a later FreeArrays or init does not delete them twice.
    pPos = pVel = pWidth = pHeight = pTexXL = pTexXR = pDelay = pSpeed = nullptr;
    pLife = pType = nullptr;
    pPointSprites = nullptr;
}

int CParticleEngine::init()
{
    FreeArrays();
    const int n = nTotalParts;
    // The () value-initializes every array, so all lives start at 0 and every slot starts dead.
    // Each step returns its own error code, and arrays already allocated stay until the next
    // FreeArrays.
    if (n <= 0 || !(pPos = new int[3 * n]()))
        return ERR_POSITIONS;
    if (!(pVel = new int[3 * n]()))
        return ERR_VELOCITIES;
    if (!(pLife = new u8[n]()))
        return ERR_LIVES;
    if (!(pWidth = new int[n]()))
        return ERR_WIDTHS;
    if (!(pHeight = new int[n]()))
        return ERR_HEIGHTS;
    if (!(pTexXL = new int[n]()))
        return ERR_LEFT_COLUMNS;
    if (!(pTexXR = new int[n]()))
        return ERR_RIGHT_COLUMNS;
    if (!(pDelay = new int[n]()))
        return ERR_DELAYS;
    if (!(pSpeed = new int[n]()))
        return ERR_INTERVALS;
    if (!(pType = new u8[n]()))
        return ERR_TYPES;
    if (!(pPointSprites = new PointSprite(0)))
        return ERR_NO_SPRITES;
    if (pPointSprites->CreatePS(n) < 0)
        return ERR_SPRITES;
    return 1;
}

void CParticleEngine::reset(CMatrix44& matrix)
{
    // eState 0 makes the next updateParticles do the spawn step.
    eState = 0;
    mat = matrix;
    bActive = 1;
}

int CParticleEngine::updateParticles()
{
    if (!bActive || !pLife)
        return 1;
    // The first step after reset spawns every used slot only for a burst emitter; a continuous one
    // waits for Update's timer. Returning 0 means still running.
    if (eState == 0) {
        if (!lifeForever)
            for (int i = 0; i < nParts; ++i)
                spawn(i);
        eState = 1;
        return 0;
    }
    // Once no particle is left alive, a burst emitter returns 1 for finished; any other goes back
    // to state 0 and spawns a new wave on the next call.
    if (!Update()) {
        if (burst)
            return 1;
        eState = 0;
    }
    ++animFr;
    return 0;
}

void CParticleEngine::spawn(int i)
{
    if (i < 0 || i >= nTotalParts)
        return;
    pWidth[i] = w;
    pHeight[i] = h;
    int* pos = &pPos[3 * i];
    int* vel = &pVel[3 * i];
    // Offsets from the emitter origin, since draw multiplies by mat: row 0 scatters z between -50
    // and 50.
    pos[0] = EffectsRand(-dx, dx);
    pos[1] = EffectsRand(-dy, dy);
    pos[2] = EffectsRand(-dz, dz);
    vel[0] = mvx + EffectsRand(-dvx, dvx);
    vel[1] = mvy + EffectsRand(-dvy, dvy);
    vel[2] = mvz + EffectsRand(-dvz, dvz);
    const int life = lifeMean + EffectsRand(-lifeDev, lifeDev);
    // A negative life becomes 1, but a life of exactly 0 stays 0 and the slot counts as dead. A
    // life over 255 wraps in the u8.
    pLife[i] = (u8)(life < 0 ? 1 : life);
    pTexXL[i] = texXL;
    pTexXR[i] = texXR;
    // Delay and interval both start at change_delay; Update shortens the interval.
    pDelay[i] = pSpeed[i] = change_delay;
}

void CParticleEngine::flipHorizontal()
{
    // dvx is symmetric, so mirroring the mean x velocity and swapping the texture columns mirrors
    // the whole effect.
    mvx = -mvx;
    xinc = -xinc;
    const int left = texXL;
    texXL = texXR;
    texXR = left;
}

bool CParticleEngine::Update()
{
    if (!bActive || !pLife)
        return false;
    if (lifeForever) {
        if (--m_crtTime <= 0) {
            // A negative m_time leaves the timer negative, so the refill runs on every Update and
            // asks for m_max_requested particles each time.
            m_crtTime = m_time < 0 ? m_time : EffectsRand(0, m_time);
            if (m_alive < m_max_requested) {
                const int n = m_time < 0 ? m_max_requested
                                         : m_min_requested + EffectsRand(0, m_max_requested - m_min_requested);
                int born = 0;
                // Fills the first dead slots, at most n, within the nParts slots that are
                // simulated.
                for (int j = 0; j < nParts && born < n; ++j) {
                    if (pLife[j] == 0) {
                        spawn(j);
                        ++born;
                        ++m_alive;
                    }
                }
            }
        }
    }

    const int g[3] = {gx, gy, gz}, k[3] = {kx, ky, kz}, c[3] = {cx, cy, cz};
    bool alive = false;
    for (int j = 0; j < nParts; ++j) {
        if (pLife[j] == 0)
            continue;
        int* pos = &pPos[3 * j];
        int* vel = &pVel[3 * j];
        for (int a = 0; a < 3; ++a) {
            // Example with row 1: gz 1500, k and c 0, velocity starting at 0: vz gains 1500 / 256
            // = 5 each tick.
            vel[a] += Div256(g[a] - pos[a] * k[a] - vel[a] * c[a]);
            pos[a] += vel[a];
        }
        // Row 4 (delay 4, speed 1) shifts the columns after 4 ticks, then 3, 2, 1, and then on
        // every tick, since the interval never drops below 1.
        if (--pDelay[j] < 1) {
            pTexXL[j] += texInc;
            pTexXR[j] += texInc;
            pSpeed[j] -= change_speed;
            if (pSpeed[j] < 1)
                pSpeed[j] = 1;
            pDelay[j] = pSpeed[j];
        }
        // A negative lifeMean stops particles from ageing.
        if (lifeMean >= 0) {
            --pLife[j];
            // A continuous emitter counts each death once, when the life runs out.
            if (pLife[j] == 0 && lifeForever && m_alive > 0)
                --m_alive;
        }
        // Set for any particle alive at the start of this step, even if its life just ran out.
        alive = true;
    }
    // A continuous emitter always counts as running.
    return alive || lifeForever;
}

void CParticleEngine::draw(CLib3D* lib)
{
    if (!bActive || !lib || !pPointSprites || !pLife)
        return;
    TTexture* tex = texture && *texture ? (*texture)->GetBaseTexturePtr() : nullptr;
    const int texW = tex ? tex->SizeX() : 0;
    int count = 0;
    pPointSprites->SetActiveParticles(0);
    for (int j = 0; j < nParts; ++j) {
        if (pLife[j] == 0)
            continue;
        ++count;
        pPointSprites->SetActiveParticles(count);
        // Texel columns become u in 0 to 1023: column 32 on a 128-wide texture gives 32 * 1023 /
        // 128 = 255.
        const int u1 = texW ? pTexXL[j] * 1023 / texW : 0;
        const int u2 = texW ? pTexXR[j] * 1023 / texW : 0;
        pPointSprites->InitPS(count - 1, pPos[3 * j], pPos[3 * j + 1], pPos[3 * j + 2], pWidth[j], pHeight[j],
                              ALIGNMENT, texture, u1, 0, u2, 1023,
                              blend ? PointSprite::RASTER_BLEND : PointSprite::RASTER_OPAQUE);
    }
    if (count == 0)
        return;

    TVertex origin;
    origin.Init(mat.PosX(), mat.PosY(), mat.PosZ());
    lib->TransformVertex(&origin);
    // Depth of the emitter origin after the transform; outside the near or far limit the whole
    // system is skipped after the sprites are filled.
    const int depth = (-origin.WorldTPos.z) >> 4;
    const int nearLimit = sysType == 4 ? NEAR_LIMIT_TYPE4 : NEAR_LIMIT;
    if (depth < nearLimit || depth > FAR_LIMIT)
        return;
    // Type 4 always asks for half density, and type 0 asks for it at depth up to
    // HALF_DENSITY_DEPTH.
    const int halfDensity = sysType == 4 || (sysType == 0 && depth <= HALF_DENSITY_DEPTH) ? 1 : 0;

    lib->PushMatrix()->Mult(&mat);
    pPointSprites->render2(lib, CMesh::RF_CULL, halfDensity);
    lib->PopMatrix();
}
