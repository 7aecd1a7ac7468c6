// A game object for tests: created and freed around each test, with no
// application, window or sound device behind it.
#pragma once
#include "Game.h"
#include "GameStates/gxMenu.h"
#include "HeadlessGameTest.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using GameTest = qvtest::HeadlessGameTest;

// A state that records what the framework tells it, and counts live instances.
class RecordingState : public gxMenu {
public:
    explicit RecordingState(std::vector<std::string>* log, const char* name = "s");
    ~RecordingState() override;
    int Create() override;
    void Release() override;
    void Update() override;
    void Render() override;
    void Resume() override;
    void OnMouseEnter(int id, bool pressed) override;
    void OnMouseLeave(int id) override;
    void OnMouseAction(int id) override;
    void OnMouseDrag(int id, int dx, int dy, int dt) override;
    void DoAction(int id, int flags) override;

    void TouchDown(int x, int y) { OnTouchDown(x, y); }
    void TouchDrag(int x, int y) { OnTouchDrag(x, y); }
    void TouchUp() { OnTouchUp(); }
    int Selection() const { return m_nCrtSelection; }
    TMenuItem* Items() { return m_pItems; }

    // What the state does in its own Update or touch-down: replace itself, when set.
    gxGameState* replaceWithInUpdate = nullptr;
    gxGameState* replaceWithOnTouch = nullptr;
    // Pops itself in its own Create or Resume, then goes on (noted "after pop").
    bool popInCreate = false;
    bool popInResume = false;
    static int s_live;

private:
    void Note(const std::string& what);
    std::vector<std::string>* m_log;
    std::string m_name;
};
