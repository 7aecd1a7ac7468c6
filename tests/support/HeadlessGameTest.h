// A game object for tests: created and freed around each test on a headless
// platform (virtual clock, silent audio) whose home is a fresh temporary folder,
// with the start-up states cleared (they would load data).
#pragma once
#include <gtest/gtest.h>
#include <string>

#include "Game.h"

namespace qvtest {

class HeadlessGameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    cGame* game = nullptr;
    std::string m_home;
};

} // namespace qvtest
