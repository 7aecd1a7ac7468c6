// A set of particles stored as a mesh: one vertex per particle plus one shared
// vertex, and one triangle per particle whose corners carry the particle's
// texture rectangle (corners A and B), its size in 1/16 units (corner C's
// texture fields) and its alignment (corner C's light byte). Triangle i has the
// corners (i, n, i). On OpenGL each particle is drawn as a camera-facing
// textured quad of that size and texture rectangle.
#pragma once
#include "common/Types.h"
#include "Lib3D/Matrix.h"
#include "Lib3D/Mesh.h"

class PointSprite : public CMesh {
public:
    enum { RASTER_OPAQUE = 5, RASTER_BLEND = 6, FACE_FLAG = 8, RENDER_ID = 1 };
    // Render-flag bit that draws the queued set with the orthographic mode.
    enum { RF_ORTHO = 1 << 30 };
    // Results of CreatePS.
    enum { ERR_MESH = -1, ERR_ARRAYS = -2, ERR_TEXTURES = -6 };

    int nActiveParticles;
    u16 m_rasterId;
    u16* m_w;
    u16* m_h;
    u8* m_alpha; // 0..31 per particle
    CMatrix44 m_currentClipMatrix;

    PointSprite() : PointSprite(0) {}
    explicit PointSprite(short id);
    ~PointSprite() override;

    // Builds a set of n particles: 0 or an ERR_ code.
    int CreatePS(int point_sprites);
    // Sets particle ps (ignored outside the active range).
    void InitPS(int ps, int x, int y, int z, int w, int h, int align, TTexture** tex, int u1, int v1, int u2, int v2,
                unsigned short pfRasterizerId);
    void SetActiveParticles(int num) { nActiveParticles = num; }

    // A set of one particle at (0, 0, 0), blended (rasterise id 6) for type 1, else
    // opaque (5): 0, or -1 when the set cannot be built.
    int InitCreatePS(int type, int w, int h, int align, TTexture** tex, int u1, int v1, int u2, int v2);
    // Particle ps's drawn size: its width and height given to InitPS scaled by sx and
    // sy in 1/256 (256 keeps them).
    void ScalePS(int ps, int sx, int sy);
    // Alpha of particle ps, or of every active one, clamped to 0..31.
    void AlphaPS(int ps, int alphaValue);
    void AlphaAllPS(int alphaValue);
    // Places particle ps at (x, y, z), or moves it by (dx, dy, dz).
    void setPosPS(int ps, int x, int y, int z);
    void setDeltaPosPS(int ps, int dx, int dy, int dz);
    // The calls above ignore a particle outside the active range, as InitPS does.

    int render(CLib3D* pLib3D, unsigned int rFlags, signed char UseBBTest);
    // Draws now (opaque sprites at full alpha; mode 1 draws every other particle,
    // the newest always) or queues the set in the level's alpha list. Returns 1.
    int render2(CLib3D* pLib3D, unsigned int rFlags, int mode);
    int renderAlpha(CLib3D* pLib3D) override;

    int ParticleCount() const { return m_baseMesh ? m_baseMesh->GetGroupFacesNumber(0) : 0; }
    TFace* Triangle(int ps) const;

private:
    bool IsActive(int ps) const { return ps >= 0 && ps < nActiveParticles && ps < ParticleCount(); }
    // Points triangle ps at its vertex and the shared one again after a move.
    void SetCorners(int ps);
    void FreeSet();
    void TransformActive(CLib3D* lib);
    void DrawParticle(CLib3D* lib, int ps);
};
