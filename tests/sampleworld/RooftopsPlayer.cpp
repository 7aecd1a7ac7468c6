/*
 * Plays the running level frame by frame with held keys. SetUp starts the mission whose title the
 * maker gives, StandBefore places the hero, Frame updates the level and waits one frame's time,
 * and Until repeats frames.
 */
#include "RooftopsPlayer.h"

#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "Level/Level.h"
#include "SampleMissionKit.h"
#include "SampleRooftops.h"
#include "osp/Base.h"

namespace qvtest {

namespace {
enum { FRAME_MS = 47 };
} // namespace

void RooftopsPlayer::SetUp()
{
    const int mission = mkdata::SampleMissionTitled(maker(0).title[0]);
    ASSERT_GE(mission, 0);
    Start(mission);
}

int RooftopsPlayer::KeyToward(int heading) const
{
    return qvtest::KeyToward(hero, heading);
}

void RooftopsPlayer::StandBefore(int x, int y, int heading, int cm, int z)
{
    // Headings run in quarters of 1024, so heading 1024 gives quarter 1; the hero is set cm back
    // along that quarter's angle4 step.
    const int q = heading >> 10;
    const int hx = x - cm * angle4_dx[q], hy = y - cm * angle4_dy[q];
    hero->m_vPos = G3DXVECTOR3(ToFixed(hx), ToFixed(hy), ToFixed(z));
    hero->position = Vector3d(hx, hy, z);
    hero->m_dir = hero->m_desired_dir = heading;
    hero->m_vSpd = G3DXVECTOR3();
    hero->SetState(ZabrinState::IDLE);
}

void RooftopsPlayer::Frame(int keys, int pressed)
{
    game->_keysCurrent = keys;
    game->_keysPressed = pressed;
    level->update();
    Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
}

bool RooftopsPlayer::Until(int keys, const std::function<bool()>& done)
{
    for (int i = 0; i < WAIT_FRAMES; ++i) {
        if (done())
            return true;
        Frame(keys);
    }
    // The last frame's result is checked once more, so a condition it brought still counts.
    return done();
}

} // namespace qvtest
