// Screen fades: the brightness fade between screens and the white flash.
#include "Game.h"

#include "Lib3DGL/Lib3DGL.h"

// Mode 2 brightens toward 0, mode 1 darkens toward -8, one step per framesPerStep updates, and
// modeWhenDone becomes the mode when the end is passed.
void cGame::InitFadeScreen(int mode, int brightness, int framesPerStep, int modeWhenDone)
{
    m_fadeScreen = mode;
    m_brightness = brightness;
    m_framesPerStep = framesPerStep;
    m_transitionState = modeWhenDone;
    m_step = 0;
}

void cGame::UpdateFadeScreen()
{
    ++m_step;
    // The mode ends only when brightness would pass 0, so from -8 at 4 frames per step it ends
    // after 36 updates.
    if (m_fadeScreen == 2) {
        DrawFadeEffect();
        if (m_step == m_framesPerStep && ++m_brightness > 0) {
            m_brightness = 0;
            m_fadeScreen = m_transitionState;
            m_transitionState = 0;
        }
    } else if (m_fadeScreen == 1) {
        DrawFadeEffect();
        if (m_step == m_framesPerStep && --m_brightness < -8) {
            m_brightness = -8;
            m_fadeScreen = m_transitionState;
            m_transitionState = 0;
        }
    }
    if (m_step == m_framesPerStep)
        m_step = 0;
}

void cGame::DrawFadeEffect()
{
    // Either sign gives the same white: -8 or 8 gives alpha 240, and 0 gives none.
    int magnitude = m_brightness < 0 ? -m_brightness : m_brightness;
    FillScreenWhite((magnitude * 30) & 0xFF);
}

void cGame::StartFade(int fadelimit)
{
    // A flash needs at least one frame; a limit of 0 would divide by zero.
    m_fadeTimer = 1;
    m_fadeDir = 1;
    m_fadeLimit = fadelimit > 0 ? fadelimit : 1;
}

void cGame::StopFade()
{
    m_fadeTimer = 0;
    m_fadeDir = 0;
}

void cGame::DoFade()
{
    // Rises to the limit, then falls back, e.g. a limit of 3 draws alphas 170, 255, 170 and 85,
    // then stops.
    if (m_fadeDir == 1) {
        if (++m_fadeTimer > m_fadeLimit) {
            m_fadeTimer = m_fadeLimit - 1;
            m_fadeDir = 2;
        }
    } else if (m_fadeDir == 2) {
        --m_fadeTimer;
    }
    if (m_fadeTimer <= 0) {
        m_fadeDir = 0;
        return;
    }
    FillScreenWhite((m_fadeTimer * 255 / m_fadeLimit) & 0xFF);
}

void cGame::FillScreenWhite(int alpha)
{
    if (!g_lib3DGL)
        return;
    // The alpha goes in the top byte over white, and the colour is reset to opaque white
    // afterwards for later drawing.
    g_lib3DGL->setColor(((u32)alpha << 24) | 0x00FFFFFF);
    g_lib3DGL->fillRect(0, 0, 480, 320);
    g_lib3DGL->setColor(0xFFFFFFFF);
}
