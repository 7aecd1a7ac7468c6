// The running mission's world on screen: the update and drawing of a frame, the
// frozen scene behind overlays and the HUD choice under the world.
#include "Game.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/ZabrinState.h"
#include "Level/Level.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/UpdatableTexture.h"
#include "RigidWorld/RigidWorld.h"

#include <GLES/gl.h>

namespace {
bool IsHeroHawk(Level* level)
{
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    return hero && hero->getState() == ZabrinState::HAWK_QUORVANATE;
}
} // namespace

int cGame::drawScene3D(bool bUpdate)
{
    if (m_bMustSwitchPalettes)
        m_bMustSwitchPalettes = 0;
    if (!pLevel)
        return 0;
    int result = 0;
    if (bUpdate) {
        // The collision world counts its queries afresh for every mission update.
        if (RigidWorld* world = pLevel->GetRigidWorld())
            world->GatherChecksInfo(RigidWorld::CHECKS_RESET | RigidWorld::CHECKS_START);
        gxGameState* top = CurrentState();
        result = pLevel->update();
        // The update may pause, restart or leave the mission: then nothing is drawn.
        if (CurrentState() != top)
            return 0;
    }
    pLevel->render();
    const bool hawk = IsHeroHawk(pLevel);
    if (!pLevel->IsCutscenePlaying() && !hawk)
        drawKeyZones(false);
    if (pLevel->m_nTutorialActive == 0 && !hawk)
        PaintBottomScreen();
    return result;
}

void cGame::PaintBottomScreen()
{
    if (!pLevel)
        return;
    if (pLevel->IsCutscenePlaying() || pLevel->m_bDrawCutscene) {
        m_NeedsMinimapUpdate = 1;
        pLevel->m_bDrawCutscene = 0;
        pLevel->Cutscene_Paint();
        return;
    }
    if (pLevel->m_isMessageActive) {
        Minimap_Paint();
        m_NeedsMinimapUpdate = 1;
        if (pLevel->m_isMessageActive < 0)
            pLevel->m_isMessageActive = 0;
        pLevel->Message_Paint(false);
        return;
    }
    if (pLevel->m_lastMessageIdx >= 0)
        pLevel->m_lastMessageIdx = -1;
    Minimap_Paint();
}

void cGame::PaintLevelBackgroundEffect(bool doUpdate)
{
    const bool tutorial = pLevel && pLevel->m_nTutorialActive != 0;
    if (!m_renderToTex || !m_renderToTex->IsComplete()) {
        // Without a render target the scene is drawn live behind the overlay.
        drawScene3D(doUpdate);
        g_bDrawInTexture = false;
        return;
    }
    if (g_bDrawInTexture) {
        if (m_lib3D)
            m_lib3D->renederingToTexture = true;
        m_renderToTex->startRenderingToTexture();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawScene3D(doUpdate);
        m_renderToTex->endRenderingToTexture();
        if (m_lib3D)
            m_lib3D->renederingToTexture = false;
    }
    m_renderToTex->PaintTextureOnScreen(tutorial);
    g_bDrawInTexture = false;
}
