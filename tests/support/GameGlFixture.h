// What the game's drawing tests set up on the shared headless context: the
// texture names the game reserves, the 2D batcher, and a 3D renderer looking
// down the y axis with a cleared frame begun.
#pragma once
#include <gtest/gtest.h>
#include <vector>

#include "Lib3D/MeshHost.h"

class CLib3D;

namespace qvtest {

// The shared context made current and the game's texture names reserved, which
// every drawing test needs first. Call through ASSERT_NO_FATAL_FAILURE.
void PrepareGl();

// The game's 2D batcher, made and initialised once per test binary. Call
// through ASSERT_NO_FATAL_FAILURE.
void PrepareBatcher();

// The level's alpha list, reduced to the meshes handed to it; no shared vertices.
class AlphaListLevel : public IMeshLevel {
public:
    TVertex** GetGlobalVertexList() override { return &list; }
    int GetGlobalVertexCount() override { return 0; }
    void SetGlobalVertexMax(int) override {}
    bool AddInAlphaMeshesList(CMesh* m, const CMatrix44*, int, int) override
    {
        queued.push_back(m);
        return true;
    }
    TVertex* list = nullptr;
    std::vector<CMesh*> queued;
};

// A renderer on the 480x320 logical screen, its camera at the origin looking at
// (0, 100, 0), with a frame begun (see BeginFrame).
class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Begins a frame cleared to black, without depth test or blending, textures
    // modulated by the vertex colours, the vertex, colour and texture arrays on.
    void BeginFrame();

    CLib3D* lib = nullptr;
};

} // namespace qvtest
