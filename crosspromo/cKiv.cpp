#include "crosspromo/cKiv.h"

#include <cstring>

#include "crosspromo/KivUtil.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/Memory.h"
#include "crosspromo/TouchManager_Kiv.h"

cKiv* cKiv::s_kivInstance;
char cKiv::s_kivDataGame[6];
char cKiv::s_kivDataVersion[7];
char cKiv::s_kivDataLang[3];
char cKiv::s_kivDataLocale[3];
uint8_t cKiv::s_kivDataLangs;
uint16_t* cKiv::_map_JP;
int cKiv::_map_size_JP;

namespace {
char* CopyPath(const char* path)
{
    size_t n = path ? strlen(path) : 0;
    char* copy = NEW_KIV char[n + 1];
    if (copy && n)
        memcpy(copy, path, n);
    return copy;
}
} // namespace

cKiv::cKiv(const char* pathRes, const char* pathRMS, int lang)
{
    s_kivInstance = this;
    _currentLanguage = lang;
    m_pathRMS = CopyPath(pathRMS);
    m_pathRes = CopyPath(pathRes);
    m_pTouchManager = NEW_KIV TouchManager_Kiv();
    setState(KIV_STATE_NOTHING);
}

cKiv::~cKiv()
{
    if (s_kivInstance == this)
        s_kivInstance = nullptr;
    delete m_pTouchManager;
    m_pTouchManager = nullptr;
    delete[] _map_JP;
    _map_JP = nullptr;
    _map_size_JP = 0;
    delete[] m_pathRes;
    delete[] m_pathRMS;
    m_pathRes = m_pathRMS = nullptr;
}

void cKiv::init(int language)
{
    _currentLanguage = language;
    Init();
}

void cKiv::Init()
{
    m_touchEnabled = true;
    m_iState = m_iNewState = KIV_STATE_NOTHING;
    m_bBack = false;
    if (fileExists("dateI"))
        setState(KIV_STATE_ALLOC);
}

void cKiv::setState(int newState)
{
    if (m_iNewState == KIV_STATE_NOTHING)
        m_subState = 0;
    m_iNewState = newState;
    m_stateStartTime = CFAbsoluteTimeGetCurrent();
}

int cKiv::update()
{
    if (m_iNewState != m_iState) {
        m_iOldState = m_iState;
        m_iState = m_iNewState;
        updateState(m_iOldState, STATE_MODE_EXIT);
        updateState(m_iState, STATE_MODE_INIT);
    }
    if (m_iState == KIV_STATE_NOTHING)
        return 0;
    updateState(m_iState, STATE_MODE_UPDATE);
    m_bBack = false;
    return 1;
}

void cKiv::paint()
{
    if (m_iState == KIV_STATE_NOTHING || m_iState == KIV_STATE_END)
        return;
    updateState(m_iState, STATE_MODE_PAINT);
}

// The states of the running screen (allocation, loading, main) join this dispatch
// with the catalogue and its views.
void cKiv::updateState(int state, int mode)
{
    if (state == KIV_STATE_END)
        state_unloading(mode);
}

void cKiv::state_unloading(int mode)
{
    if (mode == STATE_MODE_INIT)
        m_subState = 0;
    else if (mode == STATE_MODE_UPDATE)
        release();
}

// One step per update; every pointer is nulled after its object is freed.
void cKiv::release()
{
    switch (m_subState) {
    case 0:
        delete m_pTouchManager;
        m_pTouchManager = nullptr;
        break;
    case 1:
        KivcStr::Free();
        break;
    case 2:
        m_bBack = false;
        break;
    case 3:
        setState(KIV_STATE_NOTHING);
        return;
    default:
        return;
    }
    m_subState++;
}

void cKiv::touchPressed(int index, int x, int y, int tapCount)
{
    if (m_iState == KIV_STATE_NOTHING || m_iState == KIV_STATE_END || !m_pTouchManager || index != 0)
        return;
    m_pTouchManager->touchPress(index, x, y);
}

void cKiv::touchMoved(int index, int x, int y)
{
    if (m_iState == KIV_STATE_NOTHING || m_iState == KIV_STATE_END || !m_pTouchManager || index != 0 ||
        m_pTouchManager->getTouchPoint(0)->startX <= 0)
        return;
    m_pTouchManager->touchMove(index, x, y);
}

void cKiv::touchReleased(int index, int x, int y)
{
    if (m_iState == KIV_STATE_NOTHING || m_iState == KIV_STATE_END || !m_pTouchManager || index != 0 ||
        m_pTouchManager->getTouchPoint(0)->startX <= 0)
        return;
    m_pTouchManager->touchRelease(index, x, y);
}
