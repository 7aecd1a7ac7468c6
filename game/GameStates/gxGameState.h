// Base of every screen and mode of the game: life on the state stack, per-frame
// update and render, and touch handling through a list of touch rectangles.
#pragma once
#include "GameStates/RectEntry.h"
#include "GameStates/TIArray.h"
#include "common/Types.h"

class cGame;

// Answers of isKindOf.
enum {
    STATE_KIND_RUN = 1,
    STATE_KIND_MAIN_MENU = 2,
    STATE_KIND_HALT = 3,
    STATE_KIND_SAVE = 4,
    STATE_KIND_MOVIE_CUTSCENE = 5,
    STATE_KIND_CROSS_PROMO = 6,
    STATE_KIND_MINIGAME = 7,
    STATE_KIND_LOGO = 8,
};

// Ids of the fixed buttons; menu items use the string id of their label.
enum {
    RECT_ID_NONE = -1,
    RECT_ID_BACK = 0x70000000,
    RECT_ID_WORLDMAP_CONTINUE = 0x70000003,
    RECT_ID_NEXT = 0x70000003, // the next button of the help and text pages
    RECT_ID_SKILL_TREE = 0x70000004,
    RECT_ID_WEAPON_FIRST = 0x70000005,
    RECT_ID_LAST_WEAPON = 0x7000000A,
    RECT_ID_WEAPON_BUTTON = 0x7000000B,
    RECT_ID_UPGRADES = 0x70000010,
    RECT_ID_PAUSE = 0x70000011,
    RECT_ID_MESSAGE_SKIP = 0x70000030,
};

class gxGameState {
public:
    gxGameState();
    virtual ~gxGameState();
    gxGameState(const gxGameState&) = delete;
    gxGameState& operator=(const gxGameState&) = delete;

    virtual bool isKindOf(int kind) { return false; }
    virtual int Create() { return 0; }
    virtual void Release() {}
    virtual void Update() = 0;
    virtual void Render() {}
    virtual void Resume() {}
    virtual void ForceTerminate() {}
    virtual int GetMenuType() { return m_nMenuType; }
    virtual void ProcessOnMouseButtonDown();
    virtual void ProcessOnMouseButtonUp();
    virtual void ProcessOnMouseDrag();
    virtual void OnMouseEnter(int id, bool pressed) {}
    virtual void OnMouseLeave(int id) {}
    // id -1: the release happened outside every rectangle.
    virtual void OnMouseAction(int id) {}
    virtual void OnMouseDrag(int id, int dx, int dy, int dt) {}

    bool CreateRects(int numRects);
    bool AddRectangle(int id, int x, int y, int w, int h);
    bool AdjustRectangle(int id, int x, int y, int w, int h);
    RectEntry* FindRect(int x, int y);
    RectEntry* FindRect(int id);
    bool IsInRect(int id, int x, int y);
    RectEntry* RectAt(int i) { return m_Rects[i]; }
    void RemoveRectangle(int id);
    void RemoveAllRectangles();
    void SetGame(cGame* game) { pGame = game; }
    int GetLastX() const { return m_LastX; }
    int GetLastY() const { return m_LastY; }
    RectEntry* GetLastRect() const { return m_LastRect; }
    void SetCapture(int id);

protected:
    // Touch dispatch at a position; the frame loop passes finger 0's.
    void OnTouchDown(int x, int y);
    void OnTouchDrag(int x, int y);
    void OnTouchUp();

    cGame* pGame;
    int m_nMenuType;
    TIArray m_Rects;
    RectEntry m_DummyRect;
    RectEntry* m_LastRect;
    u8 m_IsCaptured;
    int m_CaptureRectId;
    int m_LastX, m_LastY;
    int m_LastTime;

    friend class GameStateTestAccess;
};
