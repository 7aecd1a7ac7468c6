/*
 * Holds a game state's touch rectangles and turns finger-0 touches into rectangle callbacks. A
 * press picks the rectangle under the finger, and drags report leaving and entering as the finger
 * crosses rectangles. The release fires OnMouseAction for the last rectangle, or for the captured
 * id after SetCapture. SetCapture also turns drags into OnMouseDrag deltas with elapsed time. A
 * point outside every rectangle resolves to m_DummyRect, with id RECT_ID_NONE.
 */
#include "GameStates/gxGameState.h"

#include "CTouchPad.h"
#include "Game.h"

gxGameState::gxGameState()
    : pGame(cGame::getGame()), m_nMenuType(-1), m_DummyRect(RECT_ID_NONE, 0, 0, 0, 0), m_LastRect(nullptr),
      m_IsCaptured(0), m_CaptureRectId(0), m_LastX(0), m_LastY(0), m_LastTime(0)
{
}

gxGameState::~gxGameState()
{
    // The state owns its rectangles, so it deletes each one; TIArray frees only the pointer array.
    for (unsigned i = 0; i < m_Rects.Length(); ++i)
        delete m_Rects[i];
}

bool gxGameState::CreateRects(int numRects)
{
    // The list owns its rectangles: freeing it frees them too.
    if (numRects == 0)
        RemoveAllRectangles();
    return numRects >= 0 && m_Rects.Create((unsigned)numRects);
}

bool gxGameState::AddRectangle(int id, int x, int y, int w, int h)
{
    if (m_Rects.Length() >= m_Rects.ElementsLen)
        return false;
    // Corners are inclusive: width 100 from x 380 gives x2 = 479.
    RectEntry* r = new RectEntry(id, x, y, x + w - 1, y + h - 1);
    if (!r)
        return false;
    if (m_Rects.Add(r) < 0) {
        delete r;
        return false;
    }
    return true;
}

bool gxGameState::AdjustRectangle(int id, int x, int y, int w, int h)
{
    RectEntry* r = FindRect(id);
    if (!r)
        return false;
    r->x1 = x;
    r->y1 = y;
    r->x2 = x + w - 1;
    r->y2 = y + h - 1;
    return true;
}

RectEntry* gxGameState::FindRect(int x, int y)
{
    for (unsigned i = 0; i < m_Rects.Length(); ++i) {
        RectEntry* r = m_Rects[i];
        if (r->x1 <= x && x <= r->x2 && r->y1 <= y && y <= r->y2)
            return r;
    }
    // Returns the dummy instead of null, so callers can read ->id without a check.
    return &m_DummyRect;
}

RectEntry* gxGameState::FindRect(int id)
{
    for (unsigned i = 0; i < m_Rects.Length(); ++i)
        if (m_Rects[i]->id == id)
            return m_Rects[i];
    return nullptr;
}

bool gxGameState::IsInRect(int id, int x, int y)
{
    RectEntry* r = FindRect(id);
    return r && r->x1 <= x && x < r->x2 && r->y1 <= y && y < r->y2;
}

void gxGameState::RemoveRectangle(int id)
{
    for (unsigned i = 0; i < m_Rects.Length(); ++i) {
        if (m_Rects[i]->id == id) {
            RectEntry* r = m_Rects[i];
            // Clears m_LastRect so the touch handlers never reach the deleted rectangle.
            if (m_LastRect == r)
                m_LastRect = nullptr;
            m_Rects.DelAt(i);
            delete r;
            return;
        }
    }
}

void gxGameState::RemoveAllRectangles()
{
    while (m_Rects.Length() > 0) {
        // Deleting from the end means DelAt shifts nothing.
        unsigned last = m_Rects.Length() - 1;
        delete m_Rects[last];
        m_Rects.DelAt(last);
    }
    m_LastRect = nullptr;
}

void gxGameState::SetCapture(int id)
{
    m_IsCaptured = 1;
    m_CaptureRectId = id;
    m_LastX = CTouchPad::GetX(0);
    m_LastY = CTouchPad::GetY(0);
    // The position and time give the baseline for the first drag delta.
    m_LastTime = cGame::GetTime();
}

void gxGameState::ProcessOnMouseButtonDown()
{
    OnTouchDown(CTouchPad::GetX(0), CTouchPad::GetY(0));
}

void gxGameState::ProcessOnMouseDrag()
{
    OnTouchDrag(CTouchPad::GetX(0), CTouchPad::GetY(0));
}

void gxGameState::ProcessOnMouseButtonUp()
{
    OnTouchUp();
}

void gxGameState::OnTouchDown(int x, int y)
{
    RectEntry* r = FindRect(x, y);
    // Capture is cleared before OnMouseEnter, so the state's handler can capture this press with
    // SetCapture.
    m_IsCaptured = 0;
    m_LastRect = r;
    OnMouseEnter(r->id, true);
}

void gxGameState::OnTouchDrag(int x, int y)
{
    if (m_IsCaptured) {
        int now = cGame::GetTime();
        int dt = now - m_LastTime;
        // dt is at least 1, so handlers can divide by it.
        OnMouseDrag(m_CaptureRectId, x - m_LastX, y - m_LastY, dt < 1 ? 1 : dt);
        m_LastX = x;
        m_LastY = y;
        m_LastTime = now;
    }
    RectEntry* r = FindRect(x, y);
    // While captured, only the captured rectangle receives enter and leave.
    bool mayEnter = !m_IsCaptured || r->id == m_CaptureRectId;
    if (m_LastRect) {
        if (m_LastRect != r) {
            if (!m_IsCaptured || m_CaptureRectId == m_LastRect->id)
                OnMouseLeave(m_LastRect->id);
            if (mayEnter)
                OnMouseEnter(r->id, false);
            m_LastRect = r;
        }
    } else {
        m_LastRect = r;
        if (mayEnter)
            OnMouseEnter(r->id, false);
    }
}

void gxGameState::OnTouchUp()
{
    RectEntry* last = m_LastRect;
    bool captured = m_IsCaptured != 0;
    // The fields are reset before the callback, which runs last, so nothing of this object is
    // touched after a handler that pops the state. A release after a press outside every rectangle
    // fires id -1 through the dummy.
    m_LastRect = nullptr;
    m_IsCaptured = 0;
    if (captured)
        OnMouseAction(m_CaptureRectId);
    else if (last)
        OnMouseAction(last->id);
}
