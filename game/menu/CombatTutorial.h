// The viewer of the combat-tutorial movies: one unlocked movie at a time in a
// frame, with its title, description, page number and arrows to the previous and
// next unlocked movie. From the main menu its exit button goes back; between
// missions it is labelled continue and starts the next mission.
#pragma once
#include "GameStates/gxMenu.h"

class VideoClip;

enum {
    COMBAT_MOVIE_COUNT = 12,
    COMBAT_RECT_PREVIOUS = 0,
    COMBAT_RECT_NEXT = 1,
    COMBAT_RECT_EXIT = 0x70000000,
};

class CombatTutorial : public gxMenu {
public:
    CombatTutorial(unsigned char startLevelLoadOnExit, int brightness);
    ~CombatTutorial() override;

    // 0, or -1 (rectangles), -2 and -3 (arrow rectangles), -4 (exit rectangle).
    int Create() override;
    void Update() override;
    void Render() override;
    void Resume() override {}
    void DoAction(int id, int flags) override {}
    void OnMenuUp() override;
    void OnMenuDown() override;
    void OnBack() override;
    void OnMouseAction(int rectId) override;

    // Replaces the clip by the selected movie, looping: 0, -1 no clip, -2 open failed.
    int StartMovie();

    // The movie number shown at a selection (0..11), -1 out of range.
    static int MovieAt(int selection);
    // "/Res/tNN.mv" of a movie number into out (at least 16 bytes).
    static void MoviePath(int movie, char* out, int size);

protected:
    // Between missions: the load of the level's next mission replaces the viewer.
    void StartNextMission();

    VideoClip* m_pClip;
    u8 m_leftButtonPressedTimer;
    u8 m_rightButtonPressedTimer;
    u8 m_exitButtonPressedTimer;
    u8 m_startLevelLoadOnExit;
    u8 m_availableMovies;
    u8 m_hardcodedShown;
    int m_nBrightness;
    int x_arrow_offset;
    int x_arrow_direction;
};
