// Touch zones of the library's screens and the one tracked touch point. Views
// register rectangles by kind and ask each frame whether a point hits one.
#pragma once

struct TouchZone {
    int type;  // the kind of control (1 back, 2 video, 3 buy, 4..7 tabs, ...)
    int value; // the view's own value
    int x, y;  // top-left corner
    unsigned width, height;
};

// -1 means "none".
struct TouchPoint {
    int startX, startY;
    int currentX, currentY;
    int oldX, oldY; // before the last move
    int releaseX, releaseY;
};

// Event bits of the queries: which points of the touch may hit a zone.
enum {
    TOUCH_EVENT_CURRENT = 1,
    TOUCH_EVENT_RELEASE = 2,
    TOUCH_EVENT_START = 4,
    TOUCH_EVENT_OLD = 8,
};

class TouchManager_Kiv {
public:
    // A zone is refused once 39 are present: the last slot is never filled.
    enum { MAX_ZONES = 40 };

    TouchManager_Kiv();
    void addTouchZone(int type, int value, int x, int y, unsigned width, unsigned height);
    void addTouchZone(const TouchZone* zone);
    void clearTouchZones();
    // The most recently added zone of that type holding one of the selected points.
    TouchZone* getTouchZone(int type, int events);
    bool isTouchZone(int type, int events);
    // The found zone's value, or -1.
    int getTouchZoneValue(int type, int events);
    // Zone index, or null outside the zones in use.
    TouchZone* getTouchZone(int index);
    int getZoneCount() const { return m_zoneCount; }

    // Only touch 0 is tracked; other numbers are ignored.
    void touchPress(int touchID, int x, int y);
    void touchMove(int touchID, int x, int y);
    void touchRelease(int touchID, int x, int y);
    TouchPoint* getTouchPoint(int touchID);
    void clearTouchPoints();

private:
    static bool Contains(const TouchZone& zone, int x, int y);
    int m_zoneCount;
    TouchZone m_zones[MAX_ZONES];
    TouchPoint m_points[1];
};
