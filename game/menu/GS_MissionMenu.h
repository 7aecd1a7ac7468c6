// Replay of the missions already reached: one level per page with its picture,
// its name and a row of mission buttons. Pages change by swiping the picture, by
// the arrows or by the left and right keys, with a short slide; a tap on an open
// mission button picks that mission.
#pragma once
#include "GameStates/gxMenu.h"

enum {
    MISSION_MENU_LEVELS = 13,
    MISSION_MENU_MAX_BUTTONS = 4,
    MISSION_RECT_BACK = 0x70000000,
    MISSION_RECT_PREVIOUS = 0x70000001,
    MISSION_RECT_NEXT = 0x70000002,
    MISSION_RECT_BUTTON = 0x70000020,       // + mission index, the shown level
    MISSION_RECT_NEIGHBOUR = 0x70000024,    // + mission index, the sliding neighbour
    MISSION_SWIPE_DISTANCE = 50,
    MISSION_SLIDE_STEPS = 10,
};

// The level index drawn beside the current page while it slides (wrapping among
// count levels), -1 at rest.
int getNeighbouringMissionpack(int xscroll, int selection, int count);

class GS_MissionMenu : public gxMenu {
public:
    GS_MissionMenu();

    // 0, or -2 items, -20/-21/-22 back and arrow rectangles, -25..-32 mission rectangles.
    int Create() override;
    void Update() override;
    void Render() override;
    void Resume() override { Render(); }
    void DoAction(int id, int flags) override;
    void OnMenuUp() override;
    void OnMenuDown() override;
    void OnBack() override;
    void OnMouseAction(int rectId) override;
    void ProcessOnMouseButtonDown() override;
    void ProcessOnMouseDrag() override;
    void ProcessOnMouseButtonUp() override;

    static int GetNumMissions(int level);
    // Level 1..13, mission index from 0: reached by the profile's progress.
    static bool IsMissionOpen(int level, int mission);

    void AdjustMissionsRectangles();
    void RenderSelectionBar();

protected:
    // The profile's next level, held to the last level whose archive the data
    // set holds: a campaign won stores a next level past the sample's levels.
    int NextLevel() const;
    // Levels 1..n with an archive in the data set, counted when the menu opens.
    static int CountLevelsInData();
    // The swipe on the picture band, pointer 0; false when the point or the
    // state leaves the touch to the rectangles.
    bool SwipeDown(int x, int y);
    bool SwipeDrag(int x);
    bool SwipeUp();
    // The page slides in from the side it came from (+480 or -480).
    void SlidePage(int offset);
    void LayoutRow(int firstId, int level, int base);

    int m_nPrevSel;
    int m_nTransitionStep;
    int m_nArrowCnt;
    int m_selectedMission;
    int xscroll;
    int xoffset;
    int xinit;
    int xend;
    int xcurrent;
    int stepscroll;
    bool doScroll;
    int x_arrow_offset;
    int x_arrow_direction;
    int m_nLevelsInData;
};
