// The particle systems of one parameter block of "/Res/particles.bar".
//
// Block (little-endian): four 32-bit header words whose low bytes, read as
// signed values, are the version, the restart minimum and maximum (kept, not
// used) and the number of systems n; then n records of 180 bytes
// (ParticleParameters).
#pragma once
#include "Effects/ParticleParameters.h"
#include "Effects/ParticleSystem.h"

class LZMAFile;

class ParticleManager {
public:
    enum { HEADER_SIZE = 16 };
    // Results of loadParametersFromBuffer.
    enum { ERR_NO_MEMORY = -1, ERR_SHORT = -100, ERR_SIZE = -101 };

    ParticleParameters** pParams;
    ParticleSystem** pSystem;
    int m_pSystem; // number of systems
    int m_version;
    int m_nrParams; // number of records, equal to the number of systems
    int m_restartMin, m_restartMax;

    ParticleManager();
    // Frees nothing: reset() does.
    ~ParticleManager() {}

    // Reads one block of `size` bytes, replacing what was loaded: 0, ERR_SHORT
    // for a missing or too short header, ERR_SIZE when the records do not fit in
    // `size`, ERR_NO_MEMORY (nothing kept). Marks each record's texture in the
    // level's textures library and loads the marked textures.
    int loadParametersFromBuffer(const char* buffer, int size);
    // Reads nothing: the level reads each block of the archive itself and hands
    // it to loadParametersFromBuffer.
    void loadParametersFromFile(LZMAFile*) {}
    void reset();
    void start_systems();
    // One tick of every system; a non-null pos moves every system's origin there.
    void update_systems(Vector3d* pos);
    // The same with the origin at (x, y, z).
    void update_systems(int x, int y, int z);
    // Draws every active system with the level's renderer and textures library.
    void render_systems(Vector3d* pos);
};
