// A story movie between missions: the clip in its frame, subtitled dialogue
// lines with speaker faces timed by a small table, intro and loop music and a
// skip button. At its end the progress is recorded and the next mission loads
// (or the newly unlocked combat movie shows first, or the end of the campaign).
#pragma once
#include "GameStates/gxGameState.h"

class Level;
class VideoClip;

class GS_VideoCutscene : public gxGameState {
public:
    enum { NAME_SIZE = 64 };
    // Records of a dialogue table: delay (ms), text, side, action.
    enum : u16 { END_OF_TABLE = 0xFFFF, ACTION_CLEAR = 0xFFFF, ACTION_SOUND_BITS = 0xF000 };

    // The name is that of "/Res/<name>.mv"; it is copied.
    GS_VideoCutscene(const char* fileName, int introId, int loopId);
    ~GS_VideoCutscene() override;
    bool isKindOf(int kind) override { return kind == STATE_KIND_MOVIE_CUTSCENE; }
    // 0; -1 no clip could be made, -2 the clip could not be opened (the movie
    // then counts as finished).
    int Create() override;
    void Update() override;
    void Render() override;
    void Resume() override {}
    // The skip button: the movie ends.
    void OnMouseAction(int rectId) override;

    // The dialogue table of a level's and mission's movie, and its music.
    static const u16* DialogueTable(int level, int mission, int& introMusic, int& loopMusic);

    VideoClip* m_pClip;
    Level* m_pLevel;
    char m_szFileName[NAME_SIZE];
    int m_nIntroMusicId;
    int m_nLoopMusicId;
    int m_nRefreshFlags;
    int m_nBrightness;
    const u16* m_pMsgPtr;
    u32 m_nNextMsgTime;
    u32 m_nStartTime;

private:
    bool ClipFinished();
    void CollectSpeakerFaces();
    void LoadComingMissionTexts();
    void StepDialogue();
};
