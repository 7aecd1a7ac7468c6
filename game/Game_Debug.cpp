// Debug cheats and the debug overlay of the game object.
#include <cstring>

#include "CTouchPad.h"
#include "DebugCheats.h"
#include "Game.h"
#include "GameQueries.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Sprite.h"
#include "WideFormat.h"
#include "common/StringManager.h"

bool cheatsIsTouched = false;
// One clock per zone, holding the time at which its current hold began.
int cheatsTimer[CHEAT_TIMERS] = {};
char cheatsString[CHEAT_STRING_SIZE] = {};
bool g_bCheatGodMode = false;
bool g_bCheatGhostMode = false;
bool g_bCheatUnlock = false;

namespace {
const int DEBUG_FONT_SLOT = 2;
const char DEBUG_VERSION_TEXT[] = "1.0.2";

// Hidden hold zones, inclusive ranges of finger 0's position.
struct CheatZone {
    int x1, x2, y1, y2;
};
const CheatZone CHEAT_ZONES[4] = {
    {141, 339, 1, 99},    // cheat mode
    {141, 339, 61, 259},  // god mode
    {381, 479, 221, 319}, // no effect
    {141, 339, 221, 319}, // unlock-all
};
// A zone fires once the hold exceeds this, e.g. a hold started at 5000 fires at the first update
// later than 15000.
const u32 CHEAT_HOLD_MS = 10000;
const int CHEAT_ORBS = 500;
const int ORBS_MAX = 0xFFFF;

enum { CHEAT_NONE = -1, CHEAT_MODE = 0, CHEAT_GOD = 1, CHEAT_NOTHING = 2, CHEAT_UNLOCK = 3 };

// Times a continuous hold of finger 0 in zone i; gives true once per full hold.
bool HeldLongEnough(int i, int x, int y, int now)
{
    // Leaving the zone restarts its clock; firing restarts it too, so a hold that is kept up fires
    // again after each further period.
    const CheatZone& z = CHEAT_ZONES[i];
    if (x < z.x1 || x > z.x2 || y < z.y1 || y > z.y2) {
        cheatsTimer[i] = now;
        return false;
    }
    // Unsigned subtraction keeps the elapsed time right when GetTime wraps past the int range.
    if ((u32)now - (u32)cheatsTimer[i] <= CHEAT_HOLD_MS)
        return false;
    cheatsTimer[i] = now;
    return true;
}

u16 AddOrbs(u16 orbs, int add)
{
    // Saturates at 65535, e.g. 65300 plus 500 gives 65535 instead of wrapping to 264.
    int sum = orbs + add;
    return (u16)(sum > ORBS_MAX ? ORBS_MAX : sum);
}

void AppendCheat(bool on, const char* text)
{
    // strncat is given only the room left after the current text, so the string stays terminated
    // within CHEAT_STRING_SIZE.
    if (on)
        strncat(cheatsString, text, CHEAT_STRING_SIZE - 1 - strlen(cheatsString));
}
} // namespace

void cGame::UpdateCheatKeys()
{
    int now = GetTime();
    cheatsIsTouched = CTouchPad::IsPadTouched();
    int x = CTouchPad::GetX(0);
    int y = CTouchPad::GetY(0);

    int code = CHEAT_NONE;
    // Zone 0 is tested even when the pad is not touched; in that case the loop below then restarts
    // every clock.
    if (HeldLongEnough(0, x, y, now))
        code = CHEAT_MODE;
    // Zones 1 to 3 are tested in order, so a later zone's code overrides an earlier one; the
    // cheat-mode and god zones overlap for y 61 to 99, where both clocks run.
    if (cheatsIsTouched) {
        for (int i = 1; i <= 3; ++i)
            if (HeldLongEnough(i, x, y, now))
                code = i;
    } else {
        // Lifting the finger restarts every clock, so a hold counts only while it is continuous.
        for (int i = 0; i < CHEAT_TIMERS; ++i)
            cheatsTimer[i] = now;
    }

    CProfileCheatQueries* profile = CProfileCheatQueries::Current();
    if (code == CHEAT_MODE) {
        DisableKeys(0, true);
        g_cheatsEnabled = !g_cheatsEnabled;
        // Turning cheats off clears god and ghost mode and the cheat unlock levels, and hides both
        // counters.
        if (!g_cheatsEnabled) {
            g_bCheatGodMode = false;
            g_bCheatGhostMode = false;
            if (profile)
                profile->ClearCheatUnlockLevels();
            m_bDisplayFPS = 0;
            m_bDisplayFaces = 0;
        } else {
            m_bDisplayFPS = 1;
            m_bDisplayFaces = 1;
            if (profile) {
                // Saturate: a wrapped count would take the player's orbs away.
                profile->SetTotalOrbs(AddOrbs(profile->GetTotalOrbs(), CHEAT_ORBS));
                profile->SetTotalGainedOrbs(AddOrbs(profile->GetTotalGainedOrbs(), CHEAT_ORBS));
            }
        }
    } else if (g_cheatsEnabled && code == CHEAT_GOD) {
        DisableKeys(0, true);
        g_bCheatGodMode = !g_bCheatGodMode;
    } else if (g_cheatsEnabled && code == CHEAT_UNLOCK) {
        DisableKeys(0, true);
        g_bCheatUnlock = !g_bCheatUnlock;
        // Unlock points are added only when the toggle turns on.
        if (g_bCheatUnlock && profile)
            profile->NewUnlockPoint(99, 99, 99, 99);
    }

    // Rebuilt on every update from the flags, e.g. cheats and god mode on give "C G ".
    cheatsString[0] = 0;
    AppendCheat(g_cheatsEnabled, "C ");
    AppendCheat(g_bCheatGodMode, "G ");
    AppendCheat(g_bCheatGhostMode, "F ");
    AppendCheat(g_bCheatUnlock, "U ");
}

void cGame::UpdateDebugInfo()
{
    if (_keysPressed & Key_F1)
        m_bHideDebugInfo = !m_bHideDebugInfo;

    const int lr = Key_DS_L | Key_DS_R;
    // L, R and Left must all be held together; any extra keys held do not matter.
    bool fpsCombo = g_cheatsEnabled && (_keysCurrent & (lr | Key_LEFT)) == (lr | Key_LEFT);
    // The ignore flag latches after one toggle, so holding the combo toggles only once until it is
    // released.
    if (!fpsCombo) {
        m_bIgnoreDisplayFPS = 0;
    } else if (!m_bIgnoreDisplayFPS) {
        m_bDisplayFPS = !m_bDisplayFPS;
        m_bIgnoreDisplayFPS = 1;
    }
    bool facesCombo = g_cheatsEnabled && (_keysCurrent & (lr | Key_UP)) == (lr | Key_UP);
    if (!facesCombo) {
        m_bIgnoreDisplayFaces = 0;
    } else if (!m_bIgnoreDisplayFaces) {
        m_bDisplayFaces = !m_bDisplayFaces;
        m_bIgnoreDisplayFaces = 1;
    }
}

void cGame::DrawDebugInfo()
{
    if (!pSprites)
        return;
    m_bHideDebugInfo = 0;
    if (m_bDisplayFPS) {
        int now = GetTime();
        // Samples once every 16 calls: 160000 divided by the time since the last sample, e.g. an
        // interval of 400 gives 400.
        if (m_frameCnt > 15) {
            m_frameCnt = 0;
            u32 time = (u32)now - (u32)m_frameTime;
            m_frameTime = now;
            // A zero interval keeps the previous value instead of dividing by zero.
            if (time != 0)
                m_fps = (int)(160000u / time);
        }
        ++m_frameCnt;
        // Counts the calls in each span longer than 999; a negative span, from a clock that went
        // back, just restarts the span.
        int sinceSecond = now - m_int_fps_time;
        if (sinceSecond > 999) {
            m_int_fps = m_int_fps_cunter;
            m_int_fps_cunter = 0;
            m_int_fps_time = now;
        } else if (sinceSecond < 0) {
            m_int_fps_time = now;
        }
        ++m_int_fps_cunter;
    }
    Sprite* font = pSprites[DEBUG_FONT_SLOT];
    if (!font)
        return;
    u16 text[32];
    if (m_bDisplayFPS) {
        font->DrawString(StringManager::asciiToUnicode(DEBUG_VERSION_TEXT), 475, 290, 34);
        __wsprintf(text, 32, "%d", m_fps);
        font->DrawString(text, 475, 300, 34);
        __wsprintf(text, 32, "%d", m_int_fps);
        font->DrawString(text, 475, 315, 34);
    }
    if (m_bDisplayFaces) {
        __wsprintf(text, 32, "%d", m_drawnFaces);
        font->DrawPage(text, 240, 10, 1);
    }
    if (cheatsString[0]) {
        __wsprintf(text, 32, "- %s-", cheatsString);
        font->DrawPage(text, 240, 10, 1);
    }
}
