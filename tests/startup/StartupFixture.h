// A game object on the headless platform (virtual clock) with a small "/Res"
// written by the data kit: one font sheet in every font slot, a small picture in
// the other slots start-up loads, one language file, the character map and the
// two libraries. No application frame, so no logo video.
#pragma once
#include "Game.h"
#include "GameStates/GS_LoadGame.h"

#include <gtest/gtest.h>
#include <string>

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the game object as the shell does (its first state is the logo).
    void StartGame();
    void StopGame();
    // One frame of the game; returns the virtual time after it.
    long long Frame();
    // The loading state when it is on top.
    GS_LoadGame* Loading();
    std::string ResPath(const std::string& name) const { return m_res + "/" + name; }

    cGame* game = nullptr;
    std::string m_root, m_res, m_home;
};
