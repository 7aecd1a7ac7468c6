// A sprite of the library: one image cut into modules, modules placed into frames,
// frames sequenced into animations. Loaded from "<res>/<name>/sprite.bsprite" and
// its PNG "<res>/<name>/image.mp3"; painted by queueing quads on the renderer.
//
// ".bsprite" layout (little-endian, sections back to back): u8 export format;
// u16 module count, 10-byte modules (u16 type, x, y, w, h); u16 frame-module count,
// 8-byte frame modules (u16 index, s16 oX, s16 oY, u16 flags); u16 frame count,
// 12-byte frames (u16 count, u16 first frame module, s16 x, y, w, h); u16
// animation-frame count, 10-byte animation frames (u16 frame, u16 time, s16 oX,
// s16 oY, u16 flags); u16 animation count, 4-byte animations (u16 count, u16 first
// animation frame).
//
// Paint flags: bit 0 mirrors horizontally, bit 1 vertically. Frame-module flags
// bits 0-3 combine with them by exclusive-or; bit 4 makes the entry a nested frame.
// Every index taken from the file is checked before it is used: a frame, frame
// module, module or animation frame that does not exist paints nothing.
#pragma once
#include "crosspromo/Math/fixed.h"

#include <cstdint>

class GraphicsXD;
class UIImage;

struct Point3DFloat {
    float x, y, z;
};

class ASpriteKiv {
public:
    struct Module {
        uint16_t type;
        uint16_t x, y, w, h;
    };
    struct FModule {
        uint16_t index;
        int16_t oX, oY;
        uint16_t flags;
    };
    struct Frame_Kiv {
        uint16_t nFModules;
        uint16_t FMstart;
        int16_t x, y, w, h;
    };
    struct AFrame {
        uint16_t frame;
        uint16_t time;
        int16_t oX, oY;
        uint16_t flags;
    };
    struct Anim {
        uint16_t nAFrames;
        uint16_t firtsAFrame;
    };

    enum {
        FLAG_FLIP_X = 1,
        FLAG_FLIP_Y = 2,
        FMODULE_TRANSFORM_MASK = 0xF,
        FMODULE_NESTED_FRAME = 0x10,
        // Nested frames deeper than this paint nothing (a frame may name itself).
        MAX_FRAME_NESTING = 8,
    };
    // loadSprite results.
    enum {
        LOAD_OK = 0,
        ERR_MODULES = -1,
        ERR_FMODULES = -2,
        ERR_FRAMES = -3,
        ERR_AFRAMES = -6,
        ERR_ANIMS = -7,
        ERR_OPEN = -13,
    };

    ASpriteKiv();
    ~ASpriteKiv();

    void setGraphics(GraphicsXD* g) { gXD = g; }
    // 0 on success; ERR_OPEN when the description does not open (or its path does
    // not fit). A short read or an allocation failure of a section gives that
    // section's code and leaves the sections before it loaded. A missing image is
    // not a failure: the sprite then paints nothing.
    int loadSprite(const char* name, const char* resPath, bool loadImage);
    void release();

    void PaintFrame(int frame, int x, int y, int z, unsigned flags, float alpha);
    void PaintFModule(int frame, int fmodule, int x, int y, int z, unsigned flags, int hx, int hy);
    void PaintModule(int module, int x, int y, int z, int w, int h, unsigned flags);

    void SetCurrAnimation(int anim, int aframe);
    void SetCurrAFrame(int index) { currentAFrame = index; }
    bool isAnimationEnded() const { return animationEnded; }
    void PaintAnimation(int anim, int x, int y, int z, unsigned flags);
    void PaintAnimation(int x, int y, int z, unsigned flags);
    void PaintAnimationFrame(int anim, int aframe, int x, int y, int z, unsigned flags);

    void setColor(Point3DFloat c) { m_color = c; }
    Point3DFloat getColor() const { return m_color; }

    // oX / oY of entry i of the whole frame-module table; 0 for an entry that does
    // not exist.
    int FModuleOX(int i) const;
    int FModuleOY(int i) const;

    unsigned getTextureName() const;
    int getTextureWidth() const { return (int)m_glTextureWidth; }
    int getTextureHeight() const { return (int)m_glTextureHeight; }
    void setTextureWidth(int w) { m_glTextureWidth = (uint32_t)w; }
    void setTextureHeight(int h) { m_glTextureHeight = (uint32_t)h; }
    void setTextureName(unsigned) {}

    fixed m_defaultScaleX;
    fixed m_defaultScaleY;
    uint8_t m_exportFormat;
    uint16_t nModules;
    Module* _modules;
    uint16_t nFrames;
    Frame_Kiv* _frames_nfm;
    int nFModules;
    FModule* _fmodules;
    int nAnims;
    Anim* _anims;
    uint32_t nAFrames;
    AFrame* _aframes;
    uint32_t m_glTextureWidth;
    uint32_t m_glTextureHeight;
    int currentAnim;
    int currentAFrame;
    int frameTimer;
    bool animationEnded;
    GraphicsXD* gXD;
    UIImage* img;
    uint8_t* m_textureDataBuffer;
    float m_alpha;
    Point3DFloat m_color;
    bool b_alpha;

protected:
    // Frame module `fmodule` of `frame`, or null when either does not exist.
    const FModule* FrameModule(int frame, int fmodule) const;
    const Module* ModuleAt(int module) const;
    int FrameModuleCount(int frame) const;

private:
    int m_nesting;

    void InitSprite();
    const AFrame* CurrentAFrame() const;
};
