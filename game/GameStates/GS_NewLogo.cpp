/*
 * Creates the logo video player when an application frame exists and no player does yet. Its first
 * Render polls the video and pushes GS_LoadGame on top, and the destructor ends any video left
 * through EndLogoVideo.
 */
#include "GameStates/GS_NewLogo.h"

#include "Game.h"
#include "GameStates/GS_LoadGame.h"
#include "Video/BVideoPlayer.h"
#include "src/Quorvans_Delmar.h"

namespace {
const char LOGO_VIDEO_FILE[] = "/Res/morlavex.mp4";
} // namespace

GS_NewLogo::GS_NewLogo() : m_startTime(0)
{
    if (currentFrame && !badaVideoPlayer)
        badaVideoPlayer = new BVideoPlayer(Osp::Base::String(LOGO_VIDEO_FILE), currentFrame, true);
}

GS_NewLogo::~GS_NewLogo()
{
    EndLogoVideo();
}

void GS_NewLogo::Render()
{
    if (badaVideoPlayer)
        badaVideoPlayer->UpdateVideo();
    // A loader is pushed on each call; the header's rule that this state renders only on top keeps
    // that to one.
    GS_LoadGame* loading = new GS_LoadGame();
    if (loading)
        loading->SetGame(pGame);
    pGame->PushState(loading);
}
