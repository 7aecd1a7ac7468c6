// What the game knows of a level before loading one of its missions: where the
// five entries of "/Res/levelNN.bar" lie, where each mission block lies, what each
// mission leaves out of the character model and the texture library, and its
// fog, minimap area, sounds and minigames.
//
// Level archive: a ".bar" table of exactly five entries. Entry 0 is the
// descriptor; entry 4 is the mission table, itself a ".bar" table whose entries
// are the mission blocks. Entry 0 (little-endian): a ".bar" table (not used), s16
// mission count n, per mission four lists (s16 count, then 16-bit ids: excluded
// animations, textures, mesh groups, characters), an s32 that is ignored, s16
// parameter count P, then P parameters (s8 type: 1 s8, 2 s16, 3 s32, 4 s16 length
// and text, other types no value). The parameters are taken twelve per mission.
#pragma once
#include <cstdint>

#include "common/Types.h"

class FileHeader;
class LZMAFile;

// The running level's per-mission minimap areas and minigame flags. A descriptor
// load replaces them as a whole, once it has succeeded; the level derives from it.
class LevelMissionArrays {
public:
    int* levelMinimapCoords = nullptr; // x, y, width, height per mission
    u8* m_bHasPickpocketing = nullptr;
    u8* m_bHasInterrogation = nullptr;

    ~LevelMissionArrays() { FreeMissionArrays(); }
    void FreeMissionArrays();
    // Frees the current arrays and takes ownership of the given ones.
    void ReplaceMissionArrays(int* minimapCoords, u8* hasPickpocketing, u8* hasInterrogation);
};

class LevelDescriptor {
public:
    enum {
        NUM_FILES = 5,
        MAX_MISSIONS = 5,
        AUDIO_SLOTS = 6,
        PARAMS_PER_MISSION = 12,
        PARAM_S8 = 1,
        PARAM_S16 = 2,
        PARAM_S32 = 3,
        PARAM_STRING = 4
    };
    // Parameter positions within a mission's twelve.
    enum {
        MP_FOG = 0,
        MP_MINIMAP = 1, // four values: x, y, width, height
        MP_PICKPOCKETING = 5,
        MP_PAUSE_SOUND = 6,
        MP_AMBIENT = 7, // four ambient sound ids
        MP_INTERROGATION = 11
    };
    // Audio row slots.
    enum { AUDIO_SCRIPT_SOUND = 0, AUDIO_AMBIENT_FIRST = 1, AUDIO_AMBIENT_LAST = 4, AUDIO_PAUSE_SOUND = 5 };

    u32 filesOffsets[NUM_FILES];
    u32 filesSizes[NUM_FILES];
    u32* missionOffsets;
    u32* missionSizes;
    u32* levelFog;
    s32 levelParamsNumber;
    s8* levelParamsTypes;
    // Sign-extended values of types 1 to 3; for type 4 an owned, zero-terminated
    // char copy; 0 for other types.
    intptr_t* levelParams;
    u16** excludedAnimations;
    u16* nbExcludedAnimations;
    s16** excludedTextures;
    s16* nbExcludedTextures;
    s16** excludedMeshGroups;
    s16* nbExcludedMeshGroups;
    s16** excludedChrs;
    s16* nbExcludedChrs;
    s32 missionsNumber;
    s32 levelAudio[MAX_MISSIONS][AUDIO_SLOTS];

    LevelDescriptor();
    ~LevelDescriptor();
    LevelDescriptor(const LevelDescriptor&) = delete;
    LevelDescriptor& operator=(const LevelDescriptor&) = delete;
    void Clean() {}

    // Reads the descriptor of a level file into this fresh descriptor. `header`
    // receives the level file's outer table; `level`, when given, gets its
    // per-mission arrays replaced once everything has been read. 0, or the codes
    // of the level-load sequence: -3 file missing or exclusion arrays not
    // allocated; -4 outer table unreadable or not five entries; -5 entry 0 not
    // openable; -6 entry 0 malformed (its table, a negative or too large count,
    // fewer than twelve parameters per mission, a fog parameter that is not an
    // s32, data past the entry) or an allocation of an animation or texture list,
    // the per-mission or the parameter arrays failed; -7 a mesh-group, character
    // or string allocation failed; -100 mission arrays not allocated; -103 level
    // file not reopenable; -104 mission table unreadable, of the wrong length or
    // outside entry 4.
    int Load(const char* fileName, FileHeader& header, LevelMissionArrays* level);

    // The level-slot helpers behind cGame::LoadLevelDescriptor and
    // SafeLoadLevelDescriptor. LoadInto returns 0 at once when the slot holds a
    // descriptor; otherwise it creates one in the slot (-2 when memory fails) and
    // loads it. SafeLoadInto deletes what a failed load left and clears the slot.
    static int LoadInto(LevelDescriptor*& slot, const char* fileName, FileHeader& header, LevelMissionArrays* level);
    static int SafeLoadInto(LevelDescriptor*& slot, const char* fileName, FileHeader& header,
                            LevelMissionArrays* level);

private:
    int ReadOuterTable(const char* fileName, FileHeader& header);
    // Fills `pending` with the per-mission arrays, which the caller hands on.
    int ReadEntry0(const char* fileName, FileHeader& header, LevelMissionArrays& pending);
    int ReadExclusionLists(LZMAFile* f);
    int ReadParameters(LZMAFile* f);
    int DistributeParameters(LevelMissionArrays& pending);
    int ReadMissionTable(const char* fileName, FileHeader& header);
};
