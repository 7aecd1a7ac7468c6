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

// Points lib's camera from the eye at the target (centimetres) and begins a
// frame as the fixture's: cleared to black, no depth test, blending or
// textures, the vertex, colour and texture arrays on.
void BeginLevelFrame(CLib3D* lib, int eyeX, int eyeY, int eyeZ, int atX, int atY, int atZ);

class LevelGlFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    LevelWorld* world = nullptr;
    CLib3D* lib = nullptr;
};

} // namespace qvtest
