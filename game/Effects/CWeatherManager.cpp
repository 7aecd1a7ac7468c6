/*
 * Runs a rain or snow effect around the camera, drawn in one batch. initWeather allocates the pool
 * of drops and must come before update or render. update eases the drawn-drop count, the wind and
 * the fall speed toward their targets and ages the drops. Each render first rebuilds a world box
 * from the camera's view. It then moves the first drops by the wind and the fall, recycles expired
 * ones that left the box, and gathers every drawn drop's triangle into the CMesh scratch arrays
 * for one glDrawElements call. For rain it also ages and paints the screen decals. Save and Load
 * write and read the same nine integers, then the type and the enabled flag.
 */
#include "Effects/CWeatherManager.h"
#include "Effects/EffectsLevel.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/Texture.h"
#include "Storage/StoragePack.h"

#include <GLES/gl.h>
#include <climits>

namespace {
// Height of a drop's triangle by frame.
const int DROP_HEIGHT[4] = {16, 8, 24, 48};

// One easing step of `value` toward `target`, never past it.
void StepToward(int& value, int target, int step)
{
    // With value 10, target 40 and step 16, the value goes to 26 and then to 40; it stops on the
    // target instead of overshooting to 42.
    if (value < target)
        value = target - value > step ? value + step : target;
    else if (value > target)
        value = value - target > step ? value - step : target;
}
} // namespace

CWeatherManager::CWeatherManager()
    : bEnabled(0), m_nWeatherType(0), nParticles(0), nDesiredParticles(0), nActualParticles(0),
      nDesiredChangeSpeed(0), nSpawnLimit(0), velocity(0), windRot(0), windAmount(0), actualVelocity(0),
      actualWindRot(0), actualWindAmount(0), m_nMinX(0), m_nMaxX(0), m_nMinY(0), m_nMaxY(0), m_nMinZ(0),
      m_nMaxZ(0), m_pDecals(), m_pDrops(nullptr), temp_vtxIdx(0), temp_pVtx(nullptr), temp_pUV(nullptr),
      temp_pColor(nullptr), temp_pIndices(nullptr)
{
    // The face is bound to the three shared vertices once; drawDrop refills those vertices for
    // every drop it draws.
    m_commonFace.SetVectorsABC(&m_commonVertexA, &m_commonVertexB, &m_commonVertexC);
}

CWeatherManager::~CWeatherManager()
{
    delete[] m_pDrops;
}

int CWeatherManager::initWeather(int amount, int vel, int windRot0, int windAmount0)
{
    // Every count, speed and wind value is reset, and the spawn limit starts again at zero, so
    // recycling ramps up again from the first frames.
    nSpawnLimit = 0;
    nDesiredParticles = nActualParticles = nDesiredChangeSpeed = 0;
    // The speed is scaled by 16/20 with truncation: 20 becomes 16, 1 becomes 0.
    velocity = actualVelocity = vel * 16 / 20;
    windRot = actualWindRot = windRot0;
    windAmount = actualWindAmount = windAmount0;
    for (DECAL& d : m_pDecals)
        d = DECAL();
    delete[] m_pDrops;
    m_pDrops = nullptr;
    nParticles = 0;
    // On failure the pool stays null with nParticles at 0, so update, render and drawDrop touch no
    // drop.
    if (amount < 0)
        return -1;
    m_pDrops = new DROP[amount];
    if (!m_pDrops)
        return -1;
    // Every drop starts expired, so render recycles it once it is outside the box and the spawn
    // limit allows.
    for (int i = 0; i < amount; ++i) {
        m_pDrops[i].life = 0;
        m_pDrops[i].frame = 0;
    }
    nParticles = amount;
    return 0;
}

void CWeatherManager::particlesNumber(int, int time)
{
    // The count argument is ignored and the target is always the drawn drops in 16.16. With 10
    // drops and time 20, the target is 655360 and the speed (655360 - 0) / 20 = 32768, half a drop
    // per frame.
    nDesiredParticles = DrawnDrops() << 16;
    if (time > 0) {
        nDesiredChangeSpeed = (nDesiredParticles - nActualParticles) / time;
    } else {
        nActualParticles = nDesiredParticles;
        nDesiredChangeSpeed = 0;
    }
}

void CWeatherManager::particlesMovement(int vel, int windRot0, int windAmount0)
{
    velocity = vel * 16 / 20;
    windRot = windRot0;
    windAmount = windAmount0;
}

void CWeatherManager::update()
{
    // Snow forces the fall speed even while the effect is disabled, because this comes before the
    // enabled check.
    if (m_nWeatherType == SNOW)
        velocity = 10;
    if (!bEnabled)
        return;
    if (nActualParticles != nDesiredParticles) {
        if (nDesiredChangeSpeed == 0) {
            nActualParticles = nDesiredParticles;
        } else {
            nActualParticles += nDesiredChangeSpeed;
            // Overshooting the target in the direction of travel snaps the count to it and stops
            // the change.
            bool passed = nDesiredChangeSpeed > 0 ? nActualParticles >= nDesiredParticles
                                                  : nActualParticles <= nDesiredParticles;
            if (passed) {
                nActualParticles = nDesiredParticles;
                nDesiredChangeSpeed = 0;
            }
        }
    }
    // Wind strength and fall speed move by 1 per frame and wind direction by 16, so a change set
    // by particlesMovement takes effect gradually.
    StepToward(actualWindAmount, windAmount, 1);
    StepToward(actualWindRot, windRot, 16);
    StepToward(actualVelocity, velocity, 1);
    // Only the integer part of the 16.16 count is used, capped by the allocated drops; only those
    // drops age.
    int n = nActualParticles >> 16;
    if (n > nParticles)
        n = nParticles;
    for (int i = 0; i < n; ++i)
        if (m_pDrops[i].life > 0)
            --m_pDrops[i].life;
}

void CWeatherManager::ComputeBox(CLib3D* lib)
{
    const int a = lib->m_fov_angle;
    const int s = Sinus(a);
    int c = Cosinus(a);
    // A view of exactly 90 degrees has a zero cosine: take the smallest one instead.
    if (c == 0)
        c = 1;
    // The two values scale the same way, and e is four thirds of f, so the four corner rays open
    // 4/3 as wide across as up and down.
    const int e = (s << 14) / (3 * c), f = (s << 12) / c;
    Vector3d dirs[4] = {Vector3d(-e, f, -4096), Vector3d(e, f, -4096), Vector3d(-e, -f, -4096),
                        Vector3d(e, -f, -4096)};

    CMatrix44 m;
    const CCamera* cam = lib->getCamera();
    m.DefTranslate(cam ? cam->posX() : 0, cam ? cam->posY() : 0, cam ? cam->posZ() : 0);
    m.RotateY(cam ? cam->rotY() : 0);
    m.RotateZ(cam ? cam->rotZ() : 0);
    m.RotateX(cam ? cam->rotX() : 0);

    // The X and Y bounds start at the extremes so that the first point sets them; both Z bounds
    // start at INT_MIN because each takes a maximum.
    m_nMinX = m_nMinY = INT_MAX;
    m_nMaxX = m_nMaxY = INT_MIN;
    m_nMinZ = m_nMaxZ = INT_MIN;
    for (Vector3d& d : dirs) {
        d.Normalize();
        Vector3d t;
        m.RotateVector(&d, &t);
        // Each normalized ray is sampled at distances 500 and 1500, scaled back by 12 bits, giving
        // eight points whose X and Y extents bound the box.
        const Vector3d points[2] = {(t * 500) >> 12, (t * 1500) >> 12};
        for (int k = 0; k < 2; ++k) {
            const Vector3d& p = points[k];
            m_nMinX = p.x < m_nMinX ? p.x : m_nMinX;
            m_nMaxX = p.x > m_nMaxX ? p.x : m_nMaxX;
            m_nMinY = p.y < m_nMinY ? p.y : m_nMinY;
            m_nMaxY = p.y > m_nMaxY ? p.y : m_nMaxY;
        }
        // The lower Z bound is the highest of the near points and the upper Z bound the highest of
        // the far points.
        m_nMinZ = points[0].z > m_nMinZ ? points[0].z : m_nMinZ;
        m_nMaxZ = points[1].z > m_nMaxZ ? points[1].z : m_nMaxZ;
    }
    // The box is shifted by the matrix's translation column, shifted down 4 bits.
    const int cx = m.m03 >> 4, cy = m.m13 >> 4, cz = m.m23 >> 4;
    m_nMinX += cx;
    m_nMaxX += cx;
    m_nMinY += cy;
    m_nMaxY += cy;
    m_nMinZ += cz;
    m_nMaxZ += cz;
}

void CWeatherManager::render(CLib3D* lib)
{
    if (!bEnabled || !lib || !lib->CurrentMatrix())
        return;
    // The wind's strength is split by its direction into X and Y steps per frame, using the same
    // 12-bit trigonometric scale as ComputeBox.
    const int windX = (actualWindAmount * Cosinus(actualWindRot)) >> 12;
    const int windY = (actualWindAmount * Sinus(actualWindRot)) >> 12;
    // When g_bUpdate is false the drops stop falling, but the wind still carries them sideways.
    const int fall = g_bUpdate ? -actualVelocity : 0;
    // The whole batch is turned about Y by the angle of (fall speed, sideways wind), so drops lean
    // with the wind.
    const int tilt = Atan2i(actualVelocity, windX);

    ComputeBox(lib);

    lib->PushMatrix()->RotateY(-tilt);
    TTexture** slot = g_pEffectsLevel ? g_pEffectsLevel->GetTexture(TEXTURE_ID) : nullptr;
    lib->setCurrentTexture(slot);
    TTexture* texture = slot && *slot ? (*slot)->GetBaseTexturePtr() : nullptr;
    // Without the texture the drops show their vertex colour.
    glBindTexture(GL_TEXTURE_2D, texture ? texture->m_glTextureName : 0);
    lib->SetCurrentAlpha(31);
    // The write pointers restart at the beginning of the shared CMesh scratch arrays each frame;
    // drawDrop advances them.
    temp_vtxIdx = 0;
    temp_pVtx = CMesh::s_vtx;
    temp_pUV = CMesh::s_uv;
    temp_pColor = CMesh::s_color;
    temp_pIndices = CMesh::s_indices;

    int recycled = 0;
    const Vector3d move(windX, windY, fall);
    for (int i = 0; i < DrawnDrops(); ++i) {
        m_pDrops[i].pos.InitialPos.Add(&move);
        // A drop that drawDrop refuses is respawned inside the box and drawn again, but only while
        // this frame's recycled count stays below the spawn limit.
        if (!drawDrop(lib, i) && (float)recycled < nSpawnLimit) {
            respawnPoint(i);
            drawDrop(lib, i);
            ++recycled;
        }
    }

    if (temp_vtxIdx > 0) {
        glLoadMatrixf(lib->CurrentMatrix()->GetGLMatrix());
        glVertexPointer(3, GL_SHORT, 0, CMesh::s_vtx);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, CMesh::s_color);
        glTexCoordPointer(2, GL_FLOAT, 0, CMesh::s_uv);
        glDrawElements(GL_TRIANGLES, temp_vtxIdx, GL_UNSIGNED_SHORT, CMesh::s_indices);
    }
    // The limit grows by 0.1 per frame up to 10. Right after initWeather, frame 1 recycles nothing
    // and frame 2 allows one drop; from a limit of 1.1 onward, two per frame.
    if (nSpawnLimit < (float)DRAWN_DROPS)
        nSpawnLimit += 0.1f;
    lib->PopMatrix();

    if (m_nWeatherType == RAIN)
        UpdateDecals();
}

void CWeatherManager::UpdateDecals()
{
    for (DECAL& d : m_pDecals) {
        if (d.life > 0) {
            // A live decal loses 5 to 10 life per frame and is painted with its life as alpha, so
            // a decal starting at 150 lasts roughly 15 to 30 frames.
            const int life = d.life - EffectsRand(5, 10);
            d.life = (u8)(life > 0 ? life : 0);
            if (g_pEffectsLevel)
                g_pEffectsLevel->PaintDropDecal(d.scale, d.x, d.y, d.life);
        } else if (EffectsRand(0, 100) <= 4) {
            d.x = (u16)EffectsRand(0, 480);
            d.y = (u16)EffectsRand(0, 320);
            d.scale = (u8)EffectsRand(4, 7);
            d.life = (u8)EffectsRand(100, 200);
        }
    }
}

bool CWeatherManager::drawDrop(CLib3D* lib, int idx)
{
    if (idx < 0 || idx >= nParticles)
        return false;
    DROP& drop = m_pDrops[idx];
    const Vector3d& p = drop.pos.InitialPos;
    // A drop still alive is drawn even outside the box; only an expired drop that left the box is
    // refused.
    if (drop.life == 0 && (p.x < m_nMinX || p.x > m_nMaxX || p.y < m_nMinY || p.y > m_nMaxY || p.z < m_nMinZ ||
                           p.z > m_nMaxZ))
        return false;
    // A full scratch batch also refuses the drop.
    if (temp_vtxIdx + 3 > MESH_SCRATCH_SIZE)
        return false;

    const CCamera* cam = lib->getCamera();
    const int camX = cam ? cam->posX() : 0, camY = cam ? cam->posY() : 0;
    const int frame = drop.frame & 3;
    CMatrix44* m = lib->PushMatrix();
    m->DefTranslate(p.x, p.y, p.z);
    // The triangle is turned about Z toward the camera in the horizontal plane, plus a quarter
    // turn (1024 of 4096), so its 6-unit base faces the viewer.
    m->RotateZ((Atan2i(camX - p.x, camY - p.y) + 1024) & 0xFFF);
    m_commonVertexA.Init(3, 0, 0);
    m_commonVertexB.Init(-3, 0, 0);
    m_commonVertexC.Init(0, 0, DROP_HEIGHT[frame]);
    lib->TransformVertex(&m_commonVertexA);
    lib->TransformVertex(&m_commonVertexB);
    lib->TransformVertex(&m_commonVertexC);
    lib->PopMatrix();

    // Each frame has its own quarter of the texture's height, frame 0 the top.
    const int t = (4 - frame) * 255;
    // For frame 1, t is 765: the base corners take v = 510 and the apex v = 765, while u runs 0,
    // 1023 and 511.
    m_commonFace.setUV(0, t - 255, 1023, t - 255, 511, t);
    // The 0..31 modulation alpha is scaled to a byte: 31, set by render, gives 255.
    const u8 alpha = (u8)(lib->m_currentModAlpha * 255 / 31);
    // Corners are emitted in the order B, A, C, which sets the winding of the triangle.
    const TVxuv* corners[3] = {m_commonFace.GetVxuvB(), m_commonFace.GetVxuvA(), m_commonFace.GetVxuvC()};
    const TVertex* vertices[3] = {&m_commonVertexB, &m_commonVertexA, &m_commonVertexC};
    for (int k = 0; k < 3; ++k) {
        const Vector3d& w = vertices[k]->WorldTPos;
        // World coordinates are shifted down 4 bits to fit the GL_SHORT vertex array.
        temp_pVtx[0] = (s16)(w.x >> 4);
        temp_pVtx[1] = (s16)(w.y >> 4);
        temp_pVtx[2] = (s16)(w.z >> 4);
        // Texture coordinates in 0..1023 are mapped to the 0..1 range that OpenGL expects.
        temp_pUV[0] = corners[k]->u / 1023.0f;
        temp_pUV[1] = corners[k]->v / 1023.0f;
        temp_pColor[0] = corners[k]->r8;
        temp_pColor[1] = corners[k]->g8;
        temp_pColor[2] = corners[k]->b8;
        temp_pColor[3] = alpha;
        *temp_pIndices++ = (u16)temp_vtxIdx++;
        temp_pVtx += 3;
        temp_pUV += 2;
        temp_pColor += 4;
    }
    return true;
}

void CWeatherManager::respawnPoint(int idx)
{
    if (idx < 0 || idx >= nParticles)
        return;
    DROP& drop = m_pDrops[idx];
    drop.pos.InitialPos.Init(EffectsRand(m_nMinX, m_nMaxX), EffectsRand(m_nMinY, m_nMaxY),
                             EffectsRand(m_nMinZ, m_nMaxZ));
    const bool rain = m_nWeatherType == RAIN;
    // Rain lives 25 to 37 frames with frame 3, the tallest shape (48); snow lives 37 to 62 frames
    // with one of frames 0 to 2.
    drop.life = (u8)(rain ? EffectsRand(25, 37) : EffectsRand(37, 62));
    drop.frame = (u8)(rain ? 3 : EffectsRand(0, 2));
}

void CWeatherManager::Save(StoragePack* pack)
{
    // Nine 4-byte values plus the type byte and the enabled byte make the 38 bytes of RECORD_SIZE;
    // Load must read them in this same order. The drops, the spawn limit and the decals are not
    // saved.
    const int fields[9] = {nDesiredParticles, nActualParticles, nDesiredChangeSpeed, velocity, windRot,
                           windAmount, actualVelocity, actualWindRot, actualWindAmount};
    for (int v : fields)
        pack->WriteS32(v);
    pack->WriteS8((s8)m_nWeatherType);
    pack->WriteU8(bEnabled);
}

void CWeatherManager::Load(StoragePack* pack)
{
    int* const fields[9] = {&nDesiredParticles, &nActualParticles, &nDesiredChangeSpeed, &velocity, &windRot,
                            &windAmount, &actualVelocity, &actualWindRot, &actualWindAmount};
    for (int* f : fields)
        *f = pack->ReadS32();
    m_nWeatherType = pack->ReadS8();
    bEnabled = pack->ReadU8();
}
