// The level drawing tests' set-up: the fixture's level with textures and its
// first mission loaded, the level's renderer on the 480x320 logical screen, its
// camera at the origin looking at (0, 100, 0), and a frame begun cleared to
// black without depth test, blending or textures, the vertex, colour and
// texture arrays on.
#pragma once
#include <gtest/gtest.h>

#include "LevelWorld.h"

class CLib3D;

namespace qvtest {

class LevelGlFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    LevelWorld* world = nullptr;
    CLib3D* lib = nullptr;
};

} // namespace qvtest
