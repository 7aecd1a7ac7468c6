// What the particle effects and the weather need from the running level: its
// random numbers, its textures library, its renderer and the rain's screen-drop
// sprite. The level implements this and registers itself in g_pEffectsLevel
// while it exists; with nothing registered the effects load no texture, draw
// nothing that needs the level and use fixed random values.
#pragma once

class CLib3D;
class TTexture;

class IEffectsLevel {
public:
    virtual ~IEffectsLevel() {}
    // cGame::getRand: a value between a and b inclusive, in either order.
    virtual int getRand(int a, int b) = 0;
    // The library slot of a texture id, or null when the library does not hold it.
    virtual TTexture** GetTexture(int id) = 0;
    virtual void SetTexFlags(int id, int flags) = 0;
    // Loads every marked texture now (TexturesLibrary::Refresh(-1)).
    virtual void RefreshTextures() = 0;
    // The renderer the level draws with.
    virtual CLib3D* GetLib3D() = 0;
    // Paints frame `frame` of the rain's screen-drop sprite (slot 25) at (x, y) of
    // the logical screen with the given alpha (0..255).
    virtual void PaintDropDecal(int frame, int x, int y, int alpha) = 0;
};

extern IEffectsLevel* g_pEffectsLevel;

// Level::getRand through the registered level; the lower bound without one.
int EffectsRand(int a, int b);
