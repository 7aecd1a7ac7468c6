// The level as the effects see it: a seeded random source (or a fixed value),
// one texture slot for every id, recorded texture marks, decal paints and
// alpha-list entries.
#pragma once
#include "Effects/EffectsLevel.h"
#include "Lib3D/MeshHost.h"

#include <vector>

class CMesh;

struct DecalPaint {
    int frame, x, y, alpha;
};

class FakeEffectsLevel : public IEffectsLevel, public IMeshLevel {
public:
    FakeEffectsLevel();
    ~FakeEffectsLevel() override;

    int getRand(int a, int b) override;
    TTexture** GetTexture(int id) override;
    void SetTexFlags(int id, int flags) override { marked.push_back({id, flags}); }
    void RefreshTextures() override { ++refreshes; }
    CLib3D* GetLib3D() override { return lib; }
    void PaintDropDecal(int frame, int x, int y, int alpha) override { decals.push_back({frame, x, y, alpha}); }

    TVertex** GetGlobalVertexList() override { return &noVertices; }
    int GetGlobalVertexCount() override { return 0; }
    void SetGlobalVertexMax(int) override {}
    bool AddInAlphaMeshesList(CMesh* mesh, const CMatrix44*, int, int) override
    {
        queued.push_back(mesh);
        return true;
    }

    unsigned seed = 5000;
    // When >= 0, getRand returns this value brought into its range.
    int fixedRand = -1;
    // The slot every id maps to; null makes the library hold no texture.
    TTexture* texture = nullptr;
    bool holdsTextures = true;
    CLib3D* lib = nullptr;
    int refreshes = 0;
    std::vector<std::pair<int, int>> marked;
    std::vector<DecalPaint> decals;
    std::vector<CMesh*> queued;
    TVertex* noVertices = nullptr;
};
