// The sample data set as the game plays it: the build's own "/Res" tree (written
// once by the build, read only), and each SampleWorld puts a game and its level
// on it as the start-up does, with every log line kept.
#pragma once
#include <string>
#include <vector>

#include "Lib3D/Vector.h"

class CActorDummy;
class CActorHuman;
class cGame;
class Level;

class CActorHero;

namespace qvtest {

// Centimetres to the game's 16.16 fixed point and back.
inline int ToFixed(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

inline int ToCm(int fixed)
{
    return (int)((long long)fixed * 100 / 65536);
}

// The shared figure's boxes, 8 skinned vertices each in mesh 0: the right
// boot, the chest, the right hand and the head.
enum { FIGURE_RIGHT_BOOT = 1, FIGURE_CHEST = 8, FIGURE_RIGHT_HAND = 14, FIGURE_HEAD = 16 };
// Where the figure's skin draws the middle of one of its boxes this frame, in
// the level (cm): the box's skinned vertices turned as the actor faces.
Vector3d FigureBoxInTheLevel(CActorDummy* a, int box);
// Where the sword's tip placeholder is this frame, in the level (cm).
Vector3d BladeTipInTheLevel(CActorDummy* a);

// The direction key that, turned by the camera's offset, moves the hero toward
// `heading` (0 when none does).
int KeyToward(const CActorHero* hero, int heading);

// Trigger sweeps after a mission's exit until the mission ends, at most `most`
// and one: the sample's exits show their last message for a while first.
int SweepsUntilTheMissionEnds(Level* level, int most);

class SampleWorld {
public:
    // textures: initialise the textures library too (needs a current GL context).
    explicit SampleWorld(bool textures = false);
    ~SampleWorld();
    SampleWorld(const SampleWorld&) = delete;
    SampleWorld& operator=(const SampleWorld&) = delete;

    // The data set was written and the game, its level and level 1's descriptor loaded.
    bool ok() const { return m_ok; }
    // Makes `mission` current and runs its load steps 0 to 4: 0 or the failing step's code.
    int LoadMission(int mission);
    // The mission start after the load, as the loading state runs it: steps 0 to 4,
    // step 3 (the textures) repeated until every texture is in when the world has a
    // textures library. 0, or the first failing step's code.
    int InitMission();
    // A mission that can keep checkpoints: the storage block as the start-up
    // makes it, then LoadMission and InitMission. 0, or the first failing code.
    int StartSavingMission(int mission);
    // LoadMission and InitMission: the mission's hero, or null when a step fails.
    CActorHero* StartMission(int mission);
    // The on-screen stick the hero's input reads, where the HUD draws it (made once).
    void MakeStick();

    // The folder behind "/Res/": the data set the build wrote.
    static const std::string& ResDir();
    // The level's first NPC of the kind (its `m_actorType`), or null.
    CActorHuman* FirstNpcOfKind(int kind) const;
    // Log lines of the "[Exception]" level since the world was made.
    std::vector<std::string> Errors() const;

    cGame* game = nullptr;
    Level* level = nullptr;

private:
    std::string m_home;
    bool m_textures = false;
    bool m_ok = false;
};

} // namespace qvtest
