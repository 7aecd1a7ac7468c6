/*
 * Maps platform pointer events to a fixed number of finger slots and drives the game's input from
 * them. AddRawTouch queues events, and once a frame ProcessRawData replays the queue. Each pointer
 * address keeps the slot it got on its down. Each event is written to the game's per-finger
 * mirrors, offered to the joystick first and to the key zones otherwise, and sampled into the
 * HWKeypad. RemoveInvalidTouches queues releases for held pointers missing from the list built by
 * AddValidTouchAddr, and ClearAllTouches releases every slot at once.
 */
#include "KeyPadWrapper/CTouchManager.h"

#include "CTouchPad.h"
#include "Game.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/KeyZone.h"

// The arrays are value-initialised, so every slot starts at address 0, which marks it free.
CTouchManager::CTouchManager()
    : m_validTouches(new int[MAX_VALID_TOUCHES]()), m_validTouchesNb(0), m_rawDataItemsCount(0),
      m_rawData(new touchData[MAX_RAW_TOUCH_EVENTS]()), m_currentTouches(new touchData[MAX_CURRENT_TOUCHES]())
{
}

CTouchManager::~CTouchManager()
{
    delete[] m_validTouches;
    delete[] m_rawData;
    delete[] m_currentTouches;
}

void CTouchManager::AddRawTouch(int touchEventAddress, int evType, int evX, int evY)
{
    // Address 0 marks a free slot, so no finger can be held under it.
    if (!m_rawData || m_rawDataItemsCount >= MAX_RAW_TOUCH_EVENTS || touchEventAddress == 0)
        return;
    // Events beyond the queue's capacity are dropped until ProcessRawData empties it.
    touchData& ev = m_rawData[m_rawDataItemsCount++];
    ev.touchEventAddress = touchEventAddress;
    ev.touchEventType = evType;
    ev.touchX = evX;
    ev.touchY = evY;
    ev.tapCount = 0;
}

void CTouchManager::ProcessRawData()
{
    if (!m_rawData || !m_currentTouches)
        return;
    // A slot's first sampling in a frame passes true, so the HWKeypad shifts its current sample to
    // the previous one once. Further moves in the same frame pass false and keep that previous
    // sample.
    bool sampled[MAX_CURRENT_TOUCHES] = {};
    for (int i = 0; i < m_rawDataItemsCount; ++i) {
        touchData* ev = &m_rawData[i];
        int slot = GetTouchIdx(ev->touchEventAddress);
        switch (ev->touchEventType) {
        case TOUCH_EVENT_DOWN:
            // A down for a pointer that still holds a slot (its release was lost):
            // let go of the stale slot first, so no finger stays down behind it.
            if (slot >= 0) {
                ClearTouch(slot);
                sampled[slot] = true;
            }
            // When every slot is taken, the down is dropped, and the later moves and up of that
            // address find no slot and are ignored.
            slot = AddTouch(ev);
            if (slot >= 0) {
                HandleTouchDown(ev->touchEventAddress, slot, ev->touchX, ev->touchY);
                CTouchPad::UpdateHWKeypadTouch(slot, true);
                sampled[slot] = true;
            }
            break;
        case TOUCH_EVENT_MOVE:
            if (slot >= 0) {
                UpdateCurrentTouch(slot, ev);
                HandleTouchMove(ev->touchEventAddress, slot, ev->touchX, ev->touchY);
                CTouchPad::UpdateHWKeypadTouch(slot, !sampled[slot]);
                sampled[slot] = true;
            }
            break;
        case TOUCH_EVENT_UP:
            if (slot >= 0) {
                // The mirror is set to up before the slot is freed and sampled, so the HWKeypad
                // sees a release this frame.
                HandleTouchUp(ev->touchEventAddress, slot, ev->touchX, ev->touchY);
                RemoveTouch(slot);
                CTouchPad::UpdateHWKeypadTouch(slot, true);
                sampled[slot] = true;
            }
            break;
        default:
            break;
        }
    }
    // Slots without events are still sampled once, so hits, releases and double-hit timing advance
    // every frame.
    for (int slot = 0; slot < MAX_CURRENT_TOUCHES; ++slot)
        if (!sampled[slot])
            CTouchPad::UpdateHWKeypadTouch(slot, true);
    // The timer and the pad update run after all slots are sampled, and the queue is emptied last.
    CTouchPad::UpdateHWKeypadTimer();
    CTouchPad::Update();
    m_rawDataItemsCount = 0;
}

int CTouchManager::GetTouchIdx(int touchEventAddress)
{
    if (!m_currentTouches || touchEventAddress == 0)
        return -1;
    for (int i = 0; i < MAX_CURRENT_TOUCHES; ++i)
        if (m_currentTouches[i].touchEventAddress == touchEventAddress)
            return i;
    return -1;
}

int CTouchManager::AddTouch(touchData* touch)
{
    if (!m_currentTouches)
        return -1;
    for (int i = 0; i < MAX_CURRENT_TOUCHES; ++i) {
        if (m_currentTouches[i].touchEventAddress == 0) {
            m_currentTouches[i] = *touch;
            return i;
        }
    }
    return -1;
}

void CTouchManager::UpdateCurrentTouch(int index, touchData* touch)
{
    if (m_currentTouches && index >= 0 && index < MAX_CURRENT_TOUCHES)
        m_currentTouches[index] = *touch;
}

void CTouchManager::RemoveTouch(int index)
{
    if (m_currentTouches && index >= 0 && index < MAX_CURRENT_TOUCHES)
        m_currentTouches[index] = touchData{};
}

bool CTouchManager::HandleTouchDown(int touchEventAddress, int finger, int x, int y)
{
    cGame* game = cGame::getGame();
    if (!game)
        return false;
    // The mirrors are written before the joystick sees the event, so the HWKeypad reads the finger
    // even when the stick takes it. The key zones only get events the stick refuses.
    game->m_mouseStatus[finger] = 1;
    game->m_mousePosX[finger] = (s16)x;
    game->m_mousePosY[finger] = (s16)y;
    if (game->m_pInputJoystick && game->m_pInputJoystick->handleJoystickInput(game, x, y, TOUCH_EVENT_DOWN, finger))
        return true;
    return updatePressKeyZones(game, x, y, finger);
}

bool CTouchManager::HandleTouchMove(int touchEventAddress, int finger, int x, int y)
{
    cGame* game = cGame::getGame();
    if (!game)
        return false;
    game->m_mousePosX[finger] = (s16)x;
    game->m_mousePosY[finger] = (s16)y;
    if (game->m_pInputJoystick && game->m_pInputJoystick->handleJoystickInput(game, x, y, TOUCH_EVENT_MOVE, finger))
        return true;
    return updatePressKeyZones(game, x, y, finger);
}

bool CTouchManager::HandleTouchUp(int touchEventAddress, int finger, int x, int y)
{
    cGame* game = cGame::getGame();
    if (!game)
        return false;
    game->m_mouseStatus[finger] = 0;
    game->m_mousePosX[finger] = (s16)x;
    game->m_mousePosY[finger] = (s16)y;
    if (game->m_pInputJoystick && game->m_pInputJoystick->handleJoystickInput(game, x, y, TOUCH_EVENT_UP, finger))
        return true;
    return updateReleaseKeyZones(game, x, y, finger);
}

void CTouchManager::AddValidTouchAddr(int address)
{
    if (m_validTouches && m_validTouchesNb < MAX_VALID_TOUCHES)
        m_validTouches[m_validTouchesNb++] = address;
}

void CTouchManager::RemoveInvalidTouches()
{
    if (!m_currentTouches || !m_validTouches)
        return;
    for (int i = 0; i < MAX_CURRENT_TOUCHES; ++i) {
        const touchData& t = m_currentTouches[i];
        if (t.touchEventAddress == 0)
            continue;
        bool valid = false;
        for (int v = 0; v < m_validTouchesNb && !valid; ++v)
            valid = m_validTouches[v] == t.touchEventAddress;
        // A held pointer absent from the list gets a queued up at its last position, which the
        // next ProcessRawData carries out.
        if (!valid)
            AddRawTouch(t.touchEventAddress, TOUCH_EVENT_UP, t.touchX, t.touchY);
    }
    // The list is emptied on every call, so it must be rebuilt before the next one. With an empty
    // list, every held pointer is released.
    m_validTouchesNb = 0;
}

void CTouchManager::ClearAllTouches()
{
    for (int i = 0; i < MAX_CURRENT_TOUCHES; ++i)
        ClearTouch(i);
    // Queued events are dropped as well, so none of them re-adds or re-releases a finger just
    // cleared.
    m_rawDataItemsCount = 0;
}

void CTouchManager::ClearTouch(int i)
{
    if (!m_currentTouches || i < 0 || i >= MAX_CURRENT_TOUCHES)
        return;
    const touchData t = m_currentTouches[i];
    if (t.touchEventAddress == 0)
        return;
    // The release takes the same path as a real up, through the mirrors and the joystick or key
    // zones, before the slot is freed and resampled.
    HandleTouchUp(t.touchEventAddress, i, t.touchX, t.touchY);
    RemoveTouch(i);
    CTouchPad::UpdateHWKeypadTouch(i, true);
}

void AddRawTouch(int touchEventAddress, int evType, int evX, int evY)
{
    // Does nothing while no manager exists.
    if (m_touchManager)
        m_touchManager->AddRawTouch(touchEventAddress, evType, evX, evY);
}

void AddValidTouchAddress(int address)
{
    if (m_touchManager)
        m_touchManager->AddValidTouchAddr(address);
}

void RemoveInvalidTouches()
{
    if (m_touchManager)
        m_touchManager->RemoveInvalidTouches();
}

void ClearAllTouches()
{
    if (m_touchManager)
        m_touchManager->ClearAllTouches();
}
