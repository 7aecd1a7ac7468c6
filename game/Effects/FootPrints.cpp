/*
 * Lays footprints where the hero's feet touch down. Update runs only while the hero plays a
 * walking animation and printing is enabled. It finds both feet from the model's placeholders and
 * watches their height: a foot that went down and starts rising leaves a print at its last
 * position. Add puts each print into the first free slot of eight, with a life bounded by the
 * remaining budget. Render draws each live print as two triangles, with its life as alpha, and
 * ages it by one.
 */
#include "Effects/FootPrints.h"

#include <GLES/gl.h>

#include "Actors/Animation/AniMgr.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/MeshHost.h"
#include "Lib3D/Texture.h"
#include "SceneHost.h"

// Software-path selectors of the print triangles (the OpenGL path does not read them).
enum { RASTER_ID = 3, SCANLINE_ID = 12, SCANLINE_Z_ID = 13 };
// The quad: 20 units across, 30 long.
static const int CORNERS[4][3] = {{-10, -15, 0}, {10, -15, 0}, {10, 15, 0}, {-10, 15, 0}};
// Texture coordinates of the corners for a right foot.
static const int CORNER_UV[4][2] = {{0, 0}, {1023, 0}, {1023, 1023}, {0, 1023}};
// The corners of the two triangles.
static const int FACE_CORNERS[2][3] = {{0, 3, 1}, {1, 3, 2}};
// Animation ids that leave prints: IDLE_WAIT_TO_RUN, WALK, WALK_TO_STOP, RUN,
// RUN_TO_STOP and SPRINT.
static const int WALKING_ANIMS[] = {2, 3, 4, 5, 6, 352};

FootPrints::FootPrints()
    : m_pLevel(g_pSceneLevel), m_pHero(g_pSceneLevel ? g_pSceneLevel->GetHero() : nullptr)
{
    ClearAll();
}

void FootPrints::ClearAll()
{
    m_nMaxSpawned = 0;
    m_nSpawnTex = 0;
    m_nOffset = 0;
    m_nLFootState = m_nRFootState = FOOT_NOT_DOWN;
    for (FOOTPRINT& p : m_pPrints)
        p = FOOTPRINT{};
    // The quad's vertices and two faces are set up here once and reused by every print; Render
    // only changes their UVs.
    for (int i = 0; i < 4; ++i)
        m_Vertex[i].Init(CORNERS[i][0], CORNERS[i][1], CORNERS[i][2]);
    for (int f = 0; f < 2; ++f) {
        const int* c = FACE_CORNERS[f];
        m_Face[f].SetVectorsIndexes((u16)c[0], (u16)c[1], (u16)c[2]);
        m_Face[f].SetVectorsABC(&m_Vertex[c[0]], &m_Vertex[c[1]], &m_Vertex[c[2]]);
        m_Face[f].setRenderId(0);
        m_Face[f].setRasterizeId(RASTER_ID);
        m_Face[f].setScanlineId(SCANLINE_ID);
        m_Face[f].setScanlineZId(SCANLINE_Z_ID);
    }
}

void FootPrints::Enable(int maxSpawned, int spawnTex, int incOffset)
{
    m_nMaxSpawned = (s8)maxSpawned;
    m_nSpawnTex = (u8)spawnTex;
    m_nOffset = (u8)incOffset;
}

bool FootPrints::IsWalkingAnim(int anim)
{
    for (int a : WALKING_ANIMS)
        if (anim == a)
            return true;
    return false;
}

void FootPrints::TrackFoot(u8& state, Vector3d& prev, const Vector3d& now, bool bLeft)
{
    // The state turns to going down on any drop in height. The first rise afterward prints at the
    // previous position, the lowest point reached, and rearms the foot.
    if (state == FOOT_NOT_DOWN) {
        if (now.z < prev.z)
            state = FOOT_GOING_DOWN;
    } else if (now.z > prev.z) {
        state = FOOT_NOT_DOWN;
        Add(&prev, bLeft);
    }
}

void FootPrints::Update()
{
    if (m_nMaxSpawned == 0 || !m_pHero)
        return;
    if (!IsWalkingAnim(m_pHero->GetCurrentAnim())) {
        // Leaving a walking animation rearms both feet, so a foot caught mid-descent leaves no
        // print later.
        m_nLFootState = m_nRFootState = FOOT_NOT_DOWN;
        return;
    }
    CAniMgr* player = m_pHero->GetAnimation();
    if (!player)
        return;
    // The frame is built first so the placeholders reflect the current pose.
    player->BuildFrame();
    MAT left, right;
    // A model without foot placeholders leaves no prints.
    if (player->GetOrientedPlaceholder(left, 0, LEFT_FOOT_PLACEHOLDER, PLACEHOLDER_PRECISION) < 0 ||
        player->GetOrientedPlaceholder(right, 0, RIGHT_FOOT_PLACEHOLDER, PLACEHOLDER_PRECISION) < 0)
        return;
    CMatrix44 heading;
    heading.DefRotateZ(m_pHero->GetDir());
    const Vector3d& hero = m_pHero->GetPosition();
    Vector3d feet[2];
    const MAT* ph[2] = {&left, &right};
    for (int k = 0; k < 2; ++k) {
        // The placeholder's translation row, shifted down 4 bits, is turned by the hero's heading
        // and shifted down 4 more before being added to the hero's position.
        const Vector3d local(ph[k]->m30 >> 4, ph[k]->m31 >> 4, ph[k]->m32 >> 4);
        Vector3d turned;
        heading.RotateVector(&local, &turned);
        feet[k] = hero + (turned >> 4);
    }
    TrackFoot(m_nLFootState, m_posLFoot, feet[0], true);
    TrackFoot(m_nRFootState, m_posRFoot, feet[1], false);
    // The positions are stored only after tracking, because TrackFoot compares against and prints
    // at the previous frame's position.
    m_posLFoot = feet[0];
    m_posRFoot = feet[1];
}

void FootPrints::Add(Vector3d* pos, bool bLeft)
{
    // The budget is spent before a slot is looked for, so a print that finds all eight slots taken
    // still uses one.
    if (m_nMaxSpawned > 0)
        --m_nMaxSpawned;
    FOOTPRINT* p = nullptr;
    for (FOOTPRINT& q : m_pPrints)
        if (q.life <= 0) {
            p = &q;
            break;
        }
    if (!p)
        return;
    const u8 budget = (u8)m_nMaxSpawned;
    p->px = (s16)pos->x;
    p->py = (s16)pos->y;
    p->pz = (s16)(pos->z + m_nOffset);
    // The life is the remaining budget taken as a byte, capped at 30. An unlimited budget of -1
    // reads as 255 and gives 30; a budget of 10 is first decremented to 9 and gives 9.
    p->life = (s16)(budget < MAX_LIFE ? (int)budget : (int)MAX_LIFE);
    p->flip = bLeft ? 1 : 0;
    p->rotZ = (s16)(m_pHero ? m_pHero->GetDir() : 0);
    p->tex = m_nSpawnTex;
}

void FootPrints::Render(CLib3D* lib)
{
    if (!lib)
        return;
    // A print fades by its alpha and shows only its sole: it is blended over the
    // ground, and writes no depth that would hide the next print laid over it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (FOOTPRINT& p : m_pPrints) {
        if (p.life == 0)
            continue;
        // The texture comes from the mesh textures library; a missing id binds texture 0.
        TTexture** slot = g_pMeshTextures ? g_pMeshTextures->GetTexture(p.tex) : nullptr;
        lib->setCurrentTexture(slot);
        glBindTexture(GL_TEXTURE_2D, (slot && *slot) ? (*slot)->m_glTextureName : 0);
        // The life, 30 at most, is the alpha on the 0..31 scale, so a print fades by one step per
        // frame.
        lib->SetCurrentAlpha((u32)p.life);
        lib->PushMatrix()->Translate(p.px, p.py, p.pz).RotateZ(p.rotZ);
        for (int f = 0; f < 2; ++f) {
            int uv[3][2];
            for (int c = 0; c < 3; ++c) {
                const int* corner = CORNER_UV[FACE_CORNERS[f][c]];
                // A left foot mirrors the texture across: u becomes 1023 - u.
                uv[c][0] = p.flip ? 1023 - corner[0] : corner[0];
                uv[c][1] = corner[1];
            }
            m_Face[f].setUV(uv[0][0], uv[0][1], uv[1][0], uv[1][1], uv[2][0], uv[2][1]);
            lib->RenderNow(&m_Face[f]);
        }
        lib->PopMatrix();
        --p.life;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The full alpha of 31 is restored for whatever is drawn next.
    lib->SetCurrentAlpha(31);
}
