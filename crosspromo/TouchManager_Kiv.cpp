/*
 * Keeps the zones added since the last clearTouchZones, in order of addition, and the single point
 * of touch 0, which the press, move and release handlers rewrite. Queries test the zones from the
 * newest back, so of two overlapping zones of one type the later one answers. A field of -1 means
 * none. After a release only releaseX and releaseY are set, so a TOUCH_EVENT_RELEASE query keeps
 * matching until the next press or clearTouchPoints.
 */
#include "crosspromo/TouchManager_Kiv.h"

#include "osp/Log.h"

// The point starts zeroed, as the library's allocation leaves it, until the first press or clear.
TouchManager_Kiv::TouchManager_Kiv() : m_zoneCount(0), m_zones(), m_points() {}

void TouchManager_Kiv::addTouchZone(int type, int value, int x, int y, unsigned width, unsigned height)
{
    if (m_zoneCount >= MAX_ZONES - 1)
        return;
    m_zones[m_zoneCount++] = TouchZone{ type, value, x, y, width, height };
}

void TouchManager_Kiv::addTouchZone(const TouchZone* zone)
{
    if (zone)
        addTouchZone(zone->type, zone->value, zone->x, zone->y, zone->width, zone->height);
}

void TouchManager_Kiv::clearTouchZones() { m_zoneCount = 0; }

// Both ends included; the sums are taken in 64 bits so a huge zone cannot wrap.
bool TouchManager_Kiv::Contains(const TouchZone& zone, int x, int y)
{
    // A zone at x 10 with width 20 holds x 10 to 30, which is 21 columns.
    return x >= zone.x && y >= zone.y && (long long)x <= (long long)zone.x + zone.width &&
           (long long)y <= (long long)zone.y + zone.height;
}

TouchZone* TouchManager_Kiv::getTouchZone(int type, int events)
{
    const TouchPoint& p = m_points[0];
    for (int i = m_zoneCount - 1; i >= 0; i--) {
        const TouchZone& zone = m_zones[i];
        if (zone.type != type)
            continue;
        if (((events & TOUCH_EVENT_RELEASE) && Contains(zone, p.releaseX, p.releaseY)) ||
            ((events & TOUCH_EVENT_OLD) && Contains(zone, p.oldX, p.oldY)) ||
            ((events & TOUCH_EVENT_CURRENT) && Contains(zone, p.currentX, p.currentY)) ||
            ((events & TOUCH_EVENT_START) && Contains(zone, p.startX, p.startY)))
            return &m_zones[i];
    }
    return nullptr;
}

bool TouchManager_Kiv::isTouchZone(int type, int events) { return getTouchZone(type, events) != nullptr; }

int TouchManager_Kiv::getTouchZoneValue(int type, int events)
{
    TouchZone* zone = getTouchZone(type, events);
    return zone ? zone->value : -1;
}

TouchZone* TouchManager_Kiv::getTouchZone(int index)
{
    return index >= 0 && index < m_zoneCount ? &m_zones[index] : nullptr;
}

void TouchManager_Kiv::touchPress(int touchID, int x, int y)
{
    if (touchID != 0)
        return;
    AppLog("In Touch pressssssssssssssss");
    // A press sets start and current to the same point and clears old and release, so the release
    // of the previous touch no longer matches.
    m_points[0] = TouchPoint{ x, y, x, y, -1, -1, -1, -1 };
}

void TouchManager_Kiv::touchMove(int touchID, int x, int y)
{
    if (touchID != 0)
        return;
    TouchPoint& p = m_points[0];
    p.oldX = p.currentX;
    p.oldY = p.currentY;
    p.currentX = x;
    p.currentY = y;
}

void TouchManager_Kiv::touchRelease(int touchID, int x, int y)
{
    if (touchID != 0)
        return;
    // Start and current are cleared, so TOUCH_EVENT_CURRENT queries stop matching once the finger
    // lifts.
    m_points[0] = TouchPoint{ -1, -1, -1, -1, -1, -1, x, y };
}

TouchPoint* TouchManager_Kiv::getTouchPoint(int touchID) { return touchID == 0 ? &m_points[0] : nullptr; }

void TouchManager_Kiv::clearTouchPoints() { m_points[0] = TouchPoint{ -1, -1, -1, -1, -1, -1, -1, -1 }; }
