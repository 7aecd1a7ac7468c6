// The pickpocketing minigame's drawing: the field, the cover in the render
// target's alpha, the time bar and the screens of the state machine.
#include "Game.h"
#include "GameSprites.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Texture.h"
#include "Lib3D/UpdatableTexture.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Minigames/CMinigame_Pickpocketing.h"
#include "Minigames/MinigameCommon.h"
#include "SpriteAnimator.h"

#include <GLES/gl.h>
#include <cstdlib>

namespace {
// The brush is a 64-texel square placed 32 texels left of the pointer. The time bar is at most 560
// pixels wide.
enum {
    BRUSH_SIZE = 64,
    BRUSH_HALF = 32,
    TARGET_FLIP_Y = 499, // screen y to target row: 511 - (y + 12)
    BAR_WIDTH = 560,
    BAR_END_OFFSET = 80,
    MODULE_BAR_END = 10,
    MODULE_HELP_ICON = 20,
    FRAME_SCENE = 6,
    FRAME_BAG_HIT = 7,
    FRAME_FOREGROUND = 51,
    FRAME_HELP_TUTORIAL = 48,
    FRAME_HELP_BACK = 49,
    FRAME_RESULT_WIN = 0,
    FRAME_RESULT_LOSE = 1,
    FRAME_COUNTDOWN0 = 2,
    ANIM_ARROW = 1,
    ARROW_FRAMES = 12,
    STR_TUT_PAGE = 111, STR_TUT_PAGE2 = 112, STR_TUT_SCRUBBED = 113, STR_TUT_LAST = 114, STR_TUT_TIMEBAR = 116,
    STR_TUT_DONE = 117, STR_HELP = 118,
};

// Runs draw calls into the render target with the viewport and the renderer's
// flag set for it, and puts both back.
class TargetScope {
public:
    // Works on the render target. The saved viewport is replaced by the target's size only when
    // rendering to the target has started.
    explicit TargetScope(CUpdatableTexture* target) : m_target(target)
    {
        glGetIntegerv(GL_VIEWPORT, m_viewport);
        cGame* game = cGame::getGame();
        m_lib = game ? game->m_lib3D : nullptr;
        if (m_lib)
            m_lib->renederingToTexture = true;
        m_ok = target->startRenderingToTexture();
        if (m_ok)
            glViewport(0, 0, target->getWidth(), target->getHeight());
    }
    // The target is ended only if it was started, but the viewport and the renderer flag are
    // always put back.
    ~TargetScope()
    {
        if (m_ok)
            m_target->endRenderingToTexture();
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        if (m_lib)
            m_lib->renederingToTexture = false;
    }
    bool ok() const { return m_ok; }

private:
    CUpdatableTexture* m_target;
    CLib3D* m_lib;
    GLint m_viewport[4];
    bool m_ok;
};
} // namespace

void CPickpocketMiniGame::ClearOverlay(float alpha)
{
    // Nothing happens until the render target is complete.
    if (!m_overlayMask || !m_overlayMask->IsComplete())
        return;
    TargetScope scope(m_overlayMask);
    if (!scope.ok())
        return;
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(0, 0, 0, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    // The previous clear colour is restored so that later clears elsewhere are not affected.
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

// Stamps the brush along the drag. The step count is the longer axis distance, capped at 50, and
// one quad is drawn per step at fraction (q+1)/n. A zero-length drag draws one quad at the start
// point. For example, (100,200) to (110,196) gives n=10, with the first quad at (69,299) and the
// last at (78,303).
void CPickpocketMiniGame::UpdateOverlayMask(int x0, int y0, int x1, int y1)
{
    if (!m_overlayMask || !m_overlayMask->IsComplete() || !m_largeMask || !*m_largeMask ||
        !(*m_largeMask)->m_glTextureName)
        return;
    const int tx0 = x0 - BRUSH_HALF, ty0 = TARGET_FLIP_Y - y0;
    const int dtx = x1 - x0, dty = -(y1 - y0);
    int n = abs(dtx) > abs(dty) ? abs(dtx) : abs(dty);
    if (n > MAX_BRUSH_QUADS)
        n = MAX_BRUSH_QUADS;
    const int quads = n == 0 ? 1 : n;
    for (int q = 0; q < quads; q++) {
        const int x = n == 0 ? tx0 : (int)(tx0 + (float)(q + 1) * dtx / n);
        const int y = n == 0 ? ty0 : (int)(ty0 + (float)(q + 1) * dty / n);
        const s16 x1 = (s16)(x + BRUSH_SIZE), y1 = (s16)(y + BRUSH_SIZE);
        const s16 corners[8] = {(s16)x, (s16)y, x1, (s16)y, x1, y1, (s16)x, y1};
        for (int i = 0; i < 8; i++)
            m_vtxMasks[q * 8 + i] = corners[i];
    }
    TargetScope scope(m_overlayMask);
    if (!scope.ok())
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Top is 0 and bottom is the height, so target y grows downward. TARGET_FLIP_Y already
    // converted the screen rows.
    glOrthof(0, (GLfloat)m_overlayMask->getWidth(), (GLfloat)m_overlayMask->getHeight(), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The result alpha is dstA*(srcA+1-dstA). An opaque texel takes the brush's alpha, and a texel
    // already at 0 stays 0, so a scrubbed area never covers up again.
    glBlendFunc(GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, (*m_largeMask)->m_glTextureName);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(1, 1, 1, 1);
    glVertexPointer(2, GL_SHORT, 0, m_vtxMasks);
    glTexCoordPointer(2, GL_FLOAT, 0, m_uvMasks);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, m_quadIndices);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CPickpocketMiniGame::RenderOverlayMask()
{
    if (!g_lib3DGL || !m_overlayMask || !m_overlayMask->IsComplete())
        return;
    // Pending 2D drawing is flushed first so the field lies under the cover.
    g_lib3DGL->Flush2D();
    g_lib3DGL->Begin2DRendering();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnable(GL_BLEND);
    // The target is drawn with its own alpha. Where the alpha is 1 the cover hides the field;
    // where it is 0 the field shows through.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, m_overlayMask->getGlTextureName());
    glColor4f(1, 1, 1, 1);
    static const u16 kQuad[6] = {0, 1, 2, 0, 2, 3};
    glVertexPointer(2, GL_SHORT, 0, m_vtxOverlay);
    glTexCoordPointer(2, GL_FLOAT, 0, m_uvOverlay);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuad);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    g_lib3DGL->End2DRendering();
}

void CPickpocketMiniGame::Minigame_PaintTimeBar(int value, int max)
{
    if (max <= 0)
        return;
    // The bar flickers while the player bumps into things.
    if (m_hasAnyCollision && pGame && (pGame->_nFrameCounter & 3) < 2)
        return;
    // The 64-bit product keeps value*560 from overflowing. For example, 96 of 192 gives 280
    // pixels.
    const int w = (int)((long long)value * BAR_WIDTH / max);
    Minigame::PaintTimeBar(w, BAR_END_OFFSET, SPRITE_SLOT_PICKPOCKET, MODULE_BAR_END, true);
}

void CPickpocketMiniGame::RenderEntities(bool hideKey)
{
    Sprite* sheet = Minigame::GetSprite(SPRITE_SLOT_PICKPOCKET);
    if (!sheet)
        return;
    // Drawn back to front: the key and object bodies, then the bag-hit frame, then the hit or
    // grabbed modules on top. The bag and the exit themselves are not drawn here.
    for (int i = 0; i < m_nbEntities; i++) {
        const PICKPOCKENTITY& e = m_pockEntities[i];
        if (IsKeyOrObject(i) && !(hideKey && e.m_entityType == ENTITY_KEY))
            sheet->PaintModule(e.m_moduleIdx, e.m_currentX, e.m_currentY, e.m_width, e.m_height, 0, 1.0f, 1.0f);
    }
    if (m_collisionWithBag)
        sheet->PaintFrame(FRAME_BAG_HIT, 0, 0, 0);
    for (int i = 0; i < m_nbEntities; i++) {
        const PICKPOCKENTITY& e = m_pockEntities[i];
        if (!IsKeyOrObject(i))
            continue;
        if (e.m_state == ENT_HIT)
            sheet->PaintModule(e.m_collideModuleIdx, e.m_currentX, e.m_currentY, 0x7FFF, 0x7FFF, 0, 1.0f, 1.0f);
        else if (e.m_state == ENT_GRABBED)
            sheet->PaintModule(e.m_highLightModuleIdx, e.m_currentX, e.m_currentY, 0x7FFF, 0x7FFF, 0, 1.0f, 1.0f);
    }
}

void CPickpocketMiniGame::PaintField(bool hideKey)
{
    Minigame::PaintFrame(SPRITE_SLOT_PICKPOCKET, FRAME_SCENE, 0, 0);
    m_backgroundAnim->Render(0, 0, false);
    RenderEntities(hideKey);
}

void CPickpocketMiniGame::Render()
{
    if (!pGame)
        return;
    Sprite* sheet = Minigame::GetSprite(SPRITE_SLOT_PICKPOCKET);
    switch (m_drawState) {
    case ST_INTRO:
        // The touch prompt blinks, shown for 8 frames and hidden for 8.
        if ((m_stateTimer & 15) < 8)
            Minigame::PaintText(pGame, MINIGAME_STR_TOUCH, 240, 160);
        break;
    case ST_COUNTDOWN:
        // The countdown frame advances every second frame, from frame 2 up to 12 at the 22nd
        // frame.
        Minigame::PaintFrame(pGame->m_321goSpriteID, (m_stateTimer >> 1) + FRAME_COUNTDOWN0, 240, 160);
        break;
    case ST_PLAY:
    case ST_TUT_SCRUB:
    case ST_TUT_SCRUBBED:
    case ST_TUT_LAST:
    case ST_HELP:
        PaintField(false);
        RenderOverlayMask();
        Minigame::PaintFrame(SPRITE_SLOT_PICKPOCKET, FRAME_FOREGROUND, 0, 0);
        Minigame_PaintTimeBar(m_nTimerValue, START_TIME);
        // The help icon sits in the bottom-right corner, the area CheckTutorialButton tests.
        if (m_drawState == ST_PLAY && !m_firstPickpocket && sheet)
            Minigame::PaintModule(SPRITE_SLOT_PICKPOCKET, MODULE_HELP_ICON,
                                  MINIGAME_SCREEN_W - sheet->getModuleW(MODULE_HELP_ICON),
                                  MINIGAME_SCREEN_H - sheet->getModuleH(MODULE_HELP_ICON));
        if (m_drawState == ST_TUT_SCRUBBED)
            Minigame::PaintText(pGame, STR_TUT_SCRUBBED, 240, 160);
        else if (m_drawState == ST_TUT_LAST)
            Minigame::PaintText(pGame, STR_TUT_LAST, 240, 160);
        else if (m_drawState == ST_HELP) {
            Minigame::PaintText(pGame, STR_HELP, 240, 160);
            Minigame::PaintFrame(SPRITE_SLOT_PICKPOCKET, FRAME_HELP_TUTORIAL, 240, 160);
            Minigame::PaintFrame(SPRITE_SLOT_PICKPOCKET, FRAME_HELP_BACK, 240, 160);
        }
        break;
    case ST_RESULT:
    case ST_LEAVE:
        // The result shows the lose frame when the clock is spent and the win frame otherwise.
        Minigame::PaintFrame(pGame->m_321goSpriteID, m_nTimerValue < 1 ? FRAME_RESULT_LOSE : FRAME_RESULT_WIN, 0, 0);
        break;
    case ST_TUT_PAGE:
        Minigame::PaintText(pGame, STR_TUT_PAGE, 240, 106);
        if ((pGame->_nFrameCounter & 15) < 8)
            Minigame::PaintText(pGame, MINIGAME_STR_TOUCH, 240, 213);
        break;
    case ST_TUT_PAGE2:
        Minigame::PaintText(pGame, STR_TUT_PAGE2, 240, 160);
        break;
    case ST_TUT_DONE:
        Minigame::PaintText(pGame, STR_TUT_DONE, 240, 160);
        break;
    case ST_TUT_KEY:
        PaintField(true);
        m_keyTutAnim->Render(0, 0, false);
        Minigame::PaintFrame(SPRITE_SLOT_PICKPOCKET, FRAME_FOREGROUND, 0, 0);
        Minigame_PaintTimeBar(0, START_TIME);
        Minigame::PaintText(pGame, MINIGAME_STR_TOUCH, 240, 5);
        break;
    case ST_TUT_TIMEBAR:
        // The counter is lowered here, once per drawn frame, and wraps from below 0 back to 768.
        // Divided by 4 it runs from 192 to 0, so the bar sweeps from full to empty; a step of 384
        // draws 96, which is 280 pixels.
        if (--m_timeBarStep < 0)
            m_timeBarStep = TIMEBAR_STEPS;
        PaintField(true);
        Minigame::PaintFrame(SPRITE_SLOT_PICKPOCKET, FRAME_FOREGROUND, 0, 0);
        Minigame_PaintTimeBar(m_timeBarStep / 4, START_TIME);
        if (sheet)
            sheet->PaintAFrame(ANIM_ARROW, m_arrowAnimationFrame, 240, 0, 0, 0, 0);
        // The arrow loops over its 12 frames, one frame per drawn frame.
        m_arrowAnimationFrame = (m_arrowAnimationFrame + 1) % ARROW_FRAMES;
        Minigame::PaintText(pGame, STR_TUT_TIMEBAR, 240, 180);
        break;
    default:
        break;
    }
    Minigame::PaintPauseButton();
}
