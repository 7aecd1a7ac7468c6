// Every texture of the 3D world, from "/Res/textureslib.bar". The index is read
// once; a refresh then loads the textures marked needed and not excluded, frees the
// others and points their slots at a shared dummy. Holders keep a slot's address,
// so they always see what is loaded there now.
//
// File: s16 N = T + 1, then N entries (s32 offset counted from the end of the
// index, u16 texture id, ids ascending), then the texture records in index order;
// texture i runs from offset i to offset i + 1.
#pragma once
#include "Lib3D/MeshHost.h"
#include "common/Types.h"

class LZMAFile;
class TTexture;

class TexturesLibrary {
public:
    // How meshes and trails mark and borrow this library's textures. A successful
    // Init makes this library theirs until it is destroyed.
    class MeshLink : public IMeshTextures {
    public:
        explicit MeshLink(TexturesLibrary* lib) : m_lib(lib) {}
        void SetTexFlags(int id, int flags) override;
        TTexture** GetTexture(int id) override;

    private:
        TexturesLibrary* m_lib;
    };

    enum { FLAG_NEEDED = 1, FLAG_EXCLUDED = 2 };
    enum { TEXTURES_PER_STEP = 20, REFRESH_DONE = 1001 };
    // Id classes selected by CleanUsage: bit 0 ids 0-999, bit 1 ids 1000-29999,
    // bit 2 ids 30000-65534; 15 selects every texture.
    enum { RANGE_ALL = 15 };

    TTexture* m_dummyTex;
    TTexture** m_texLib; // null (never refreshed), the dummy, or a loaded texture
    int m_texNumber;
    int* m_texOffsets;
    u16* m_texTypes;
    u8* m_texFlags;
    LZMAFile* m_pFile; // open between the steps of a staged refresh
    MeshLink m_meshLink;

    TexturesLibrary();
    ~TexturesLibrary();
    TexturesLibrary(const TexturesLibrary&) = delete;
    TexturesLibrary& operator=(const TexturesLibrary&) = delete;

    // Reads the index and creates the dummy. 0, or -1 file not opened; -2, -3, -4, -5
    // offsets, flags, ids or slots not allocated; -6 dummy not allocated; -7 dummy
    // not created; -8 an index that is empty, or whose offsets go backwards or past
    // the end of the file.
    int Init();
    int GetTexIdx(int id);
    // ORs flags in; the index, or -1 for an id not in the library.
    int SetTexFlags(u16 id, u8 flags);
    int GetTexFlags(u16 id, u8 flags);
    TTexture** GetTexture(u16 id);
    TTexture** GetDummyTexture() { return &m_dummyTex; }
    // Step < 0: the whole refresh at once. Step 0: nothing. Step 1: opens the file.
    // Step s >= 2: textures 20(s-2) to 20(s-1)-1. 0 step done, 1001 finished, -1 file
    // not opened (or no staged refresh open), -2 texture not allocated, -22 a
    // texture failed to load (its slot gets the dummy and the stream is closed).
    int Refresh(int step);
    void CleanUsage(int range);

    // Loaded: the slot holds a texture that is not the dummy.
    bool IsLoaded(int index) const;

private:
    static bool InRange(u16 id, int range);
    // Refresh without noting a failure.
    int RefreshStep(int step);
    // Needed and not excluded.
    bool Wanted(int index) const;
    // Whether some wanted texture is not loaded yet.
    bool AnyToRead() const;
    int ProcessTextures(LZMAFile* file, int first, int last);
    // Moves the stream forward to texture i's start: false when it is already past it.
    bool SeekTexture(LZMAFile* file, int i);
    void CloseStream();
    void FreeTexture(int i);
};
