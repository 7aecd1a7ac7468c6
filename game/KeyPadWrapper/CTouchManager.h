// Queue of raw platform touch events, replayed once per frame against four finger
// slots: each event updates the finger mirrors of the game object, goes to the
// on-screen stick or else to the action buttons, and refreshes the touch sampler.
#pragma once
#include "common/Types.h"

// One touch event or one finger slot.
struct touchData {
    s32 touchEventAddress; // platform pointer id + 1; 0 marks a free slot
    s32 touchEventType;    // 0 down, 1 move, 2 up
    s32 touchX;
    s32 touchY;
    s32 tapCount;
};

enum {
    TOUCH_EVENT_DOWN = 0,
    TOUCH_EVENT_MOVE = 1,
    TOUCH_EVENT_UP = 2,
    MAX_RAW_TOUCH_EVENTS = 200,
    MAX_VALID_TOUCHES = 30,
    MAX_CURRENT_TOUCHES = 4,
};

class CTouchManager {
public:
    CTouchManager();
    ~CTouchManager();
    CTouchManager(const CTouchManager&) = delete;
    CTouchManager& operator=(const CTouchManager&) = delete;

    // Queues an event; one beyond the 200th of a frame, or with address 0, is dropped.
    void AddRawTouch(int touchEventAddress, int evType, int evX, int evY);
    void ProcessRawData();

    int GetTouchIdx(int touchEventAddress);
    int AddTouch(touchData* touch);
    void UpdateCurrentTouch(int index, touchData* touch);
    void RemoveTouch(int index);

    bool HandleTouchDown(int touchEventAddress, int finger, int x, int y);
    bool HandleTouchMove(int touchEventAddress, int finger, int x, int y);
    bool HandleTouchUp(int touchEventAddress, int finger, int x, int y);

    void AddValidTouchAddr(int address);
    void RemoveInvalidTouches();
    // Releases every held finger slot (the game pauses).
    void ClearAllTouches();
    void ClearTouch(int i);

    int RawDataItemsCount() const { return m_rawDataItemsCount; }
    const touchData* CurrentTouch(int i) const { return m_currentTouches ? &m_currentTouches[i] : nullptr; }

private:
    int* m_validTouches;
    int m_validTouchesNb;
    int m_rawDataItemsCount;
    touchData* m_rawData;
    touchData* m_currentTouches;
};

// Created by the application at initialisation, deleted at termination.
extern CTouchManager* m_touchManager;

// Exported entry points of the platform side; they forward to m_touchManager.
void AddRawTouch(int touchEventAddress, int evType, int evX, int evY);
void AddValidTouchAddress(int address);
void RemoveInvalidTouches();
void ClearAllTouches();
