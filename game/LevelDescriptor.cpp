/*
 * Loads a level descriptor from an archive with NUM_FILES entries. ReadOuterTable reads the entry
 * offsets. ReadEntry0 decompresses entry 0: the mission count, the per-mission exclusion lists and
 * a typed parameter list, which DistributeParameters turns into fog, minimap, pickpocketing,
 * interrogation and audio values. ReadMissionTable then reads the per-mission blocks from entry
 * 4's header. The level's mission arrays are replaced only after all three steps succeed. Failures
 * return negative codes, and the destructor frees whatever a partial load allocated.
 */
#include "LevelDescriptor.h"

#include <cstdint>

#include "common/FileHeader.h"
#include "common/IFileReadI.h"
#include "common/LZMAFile.h"

namespace {

// Closes the stream on every path out of a reader.
struct StreamCloser {
    LZMAFile* f;
    ~StreamCloser() { LZMAFile::Close(f); }
};

// Same scope-bound close for the plain readers used by ReadOuterTable and ReadMissionTable.
struct ReaderCloser {
    IFileReadI* r;
    ~ReaderCloser() { IFileReadI::Close(r); }
};

// One exclusion list of `count` 16-bit ids; a count of 0 stores nothing. False when
// the array cannot be allocated.
template <class T> bool ReadIdList(LZMAFile* f, int count, T*& list)
{
    // The list is reset before anything else, so a zero count or a failed allocation leaves null
    // rather than a stale pointer for the destructor.
    list = nullptr;
    if (count == 0)
        return true;
    list = new T[count]();
    if (!list)
        return false;
    // Each id is read as a short and converted to T, so the u16 animation lists keep the raw bits.
    for (int i = 0; i < count; i++)
        list[i] = static_cast<T>(f->readShort());
    return true;
}

} // namespace

void LevelMissionArrays::FreeMissionArrays()
{
    delete[] levelMinimapCoords;
    delete[] m_bHasPickpocketing;
    delete[] m_bHasInterrogation;
    // The pointers are nulled so that a later free or replace does not delete them again.
    levelMinimapCoords = nullptr;
    m_bHasPickpocketing = nullptr;
    m_bHasInterrogation = nullptr;
}

void LevelMissionArrays::ReplaceMissionArrays(int* minimapCoords, u8* hasPickpocketing, u8* hasInterrogation)
{
    // The new arrays are owned from here on, and the old ones are deleted first.
    FreeMissionArrays();
    levelMinimapCoords = minimapCoords;
    m_bHasPickpocketing = hasPickpocketing;
    m_bHasInterrogation = hasInterrogation;
}

LevelDescriptor::LevelDescriptor()
    : filesOffsets(), filesSizes(), missionOffsets(nullptr), missionSizes(nullptr), levelFog(nullptr),
      levelParamsNumber(0), levelParamsTypes(nullptr), levelParams(nullptr), excludedAnimations(nullptr),
      nbExcludedAnimations(nullptr), excludedTextures(nullptr), nbExcludedTextures(nullptr),
      excludedMeshGroups(nullptr), nbExcludedMeshGroups(nullptr), excludedChrs(nullptr), nbExcludedChrs(nullptr),
      missionsNumber(0), levelAudio()
{
}

LevelDescriptor::~LevelDescriptor()
{
    delete[] missionOffsets;
    delete[] missionSizes;
    // A string parameter owns a char array stored as an intptr_t. levelParamsNumber counts only
    // entries whose type has been written, so this loop never reads unset types.
    if (levelParamsTypes && levelParams) {
        for (int i = 0; i < levelParamsNumber; i++)
            if (levelParamsTypes[i] == PARAM_STRING)
                delete[] reinterpret_cast<char*>(levelParams[i]);
    }
    delete[] levelFog;
    delete[] levelParamsTypes;
    delete[] levelParams;
    levelParamsNumber = 0;
    // Each outer array is checked before it is indexed, because a load can fail before it is
    // allocated.
    for (int m = 0; m < missionsNumber; m++) {
        if (excludedAnimations)
            delete[] excludedAnimations[m];
        if (excludedTextures)
            delete[] excludedTextures[m];
        if (excludedMeshGroups)
            delete[] excludedMeshGroups[m];
        if (excludedChrs)
            delete[] excludedChrs[m];
    }
    delete[] excludedAnimations;
    delete[] excludedTextures;
    delete[] excludedMeshGroups;
    delete[] excludedChrs;
    delete[] nbExcludedAnimations;
    delete[] nbExcludedTextures;
    delete[] nbExcludedMeshGroups;
    delete[] nbExcludedChrs;
    missionsNumber = 0;
}

int LevelDescriptor::LoadInto(LevelDescriptor*& slot, const char* fileName, FileHeader& header,
                              LevelMissionArrays* level)
{
    // A slot that is already filled is left as it is and reported as success, so a second load
    // changes nothing.
    if (slot)
        return 0;
    slot = new LevelDescriptor();
    if (!slot)
        return -2;
    return slot->Load(fileName, header, level);
}

int LevelDescriptor::SafeLoadInto(LevelDescriptor*& slot, const char* fileName, FileHeader& header,
                                  LevelMissionArrays* level)
{
    int rc = LoadInto(slot, fileName, header, level);
    // Only negative codes count as failures. The partly loaded descriptor is deleted, which frees
    // what it read, and the slot is reset so that a later call can retry.
    if (rc < 0) {
        delete slot;
        slot = nullptr;
    }
    return rc;
}

int LevelDescriptor::Load(const char* fileName, FileHeader& header, LevelMissionArrays* level)
{
    // The order matters. The outer table supplies the offsets used by both later steps, and entry
    // 0 sets missionsNumber, which the mission table's header must match.
    int rc = ReadOuterTable(fileName, header);
    if (rc != 0)
        return rc;
    // Holds the new minimap, pickpocketing and interrogation arrays until the whole load has
    // succeeded.
    LevelMissionArrays pending;
    rc = ReadEntry0(fileName, header, pending);
    if (rc != 0)
        return rc;
    rc = ReadMissionTable(fileName, header);
    if (rc != 0)
        return rc;
    // Only a complete load replaces what the level holds.
    if (level) {
        level->ReplaceMissionArrays(pending.levelMinimapCoords, pending.m_bHasPickpocketing,
                                    pending.m_bHasInterrogation);
        // After the hand-over, pending no longer refers to the arrays the level now owns.
        pending.levelMinimapCoords = nullptr;
        pending.m_bHasPickpocketing = nullptr;
        pending.m_bHasInterrogation = nullptr;
    }
    return 0;
}

int LevelDescriptor::ReadOuterTable(const char* fileName, FileHeader& header)
{
    ReaderCloser file{IFileReadI::Open(const_cast<char*>(fileName), 0, 0)};
    if (!file.r)
        return -3;
    // An archive whose header does not list exactly NUM_FILES entries is rejected with -4.
    if (header.LoadHeader(file.r, 0) != 0 || header.GetNumber() != NUM_FILES)
        return -4;
    for (int i = 0; i < NUM_FILES; i++) {
        filesOffsets[i] = header.GetOffset(i);
        filesSizes[i] = header.GetSize(i);
    }
    return 0;
}

int LevelDescriptor::ReadEntry0(const char* fileName, FileHeader& header, LevelMissionArrays& pending)
{
    // The header object is reused to read entry 0's own header at that entry's offset.
    StreamCloser stream{LZMAFile::Open(fileName, 0, static_cast<int>(filesOffsets[0]), false)};
    LZMAFile* f = stream.f;
    if (!f)
        return -5;
    if (header.LoadHeader(f, filesOffsets[0]) != 0)
        return -6;
    int n = f->readShort();
    // readShort can give a negative value, so both bounds are checked before the count sizes any
    // array.
    if (n < 0 || n > MAX_MISSIONS)
        return -6;
    missionsNumber = n;

    int rc = ReadExclusionLists(f);
    if (rc != 0)
        return rc;

    // Every array has n + 1 elements, so a count of 0 still allocates one. The minimap array
    // stores four ints per mission.
    levelFog = new u32[n + 1]();
    pending.levelMinimapCoords = new int[4 * n + 1]();
    pending.m_bHasPickpocketing = new u8[n + 1]();
    pending.m_bHasInterrogation = new u8[n + 1]();
    if (!levelFog || !pending.levelMinimapCoords || !pending.m_bHasPickpocketing || !pending.m_bHasInterrogation)
        return -6;

    // One int between the exclusion lists and the parameters is read and discarded.
    f->readInt();
    rc = ReadParameters(f);
    if (rc != 0)
        return rc;
    // Whatever was read must have come from the entry itself.
    if (static_cast<int64_t>(f->ftell()) > static_cast<int64_t>(filesOffsets[0]) + filesSizes[0])
        return -6;
    // The values are distributed only after every read has been checked to lie within entry 0.
    return DistributeParameters(pending);
}

int LevelDescriptor::ReadExclusionLists(LZMAFile* f)
{
    const int n = missionsNumber;
    // Checked again because this sizes arrays that the loop below indexes up to n - 1.
    if (n < 0 || n > MAX_MISSIONS)
        return -6;
    excludedAnimations = new u16*[n + 1]();
    excludedTextures = new s16*[n + 1]();
    excludedMeshGroups = new s16*[n + 1]();
    excludedChrs = new s16*[n + 1]();
    nbExcludedAnimations = new u16[n + 1]();
    nbExcludedTextures = new s16[n + 1]();
    nbExcludedMeshGroups = new s16[n + 1]();
    nbExcludedChrs = new s16[n + 1]();
    if (!excludedAnimations || !excludedTextures || !excludedMeshGroups || !excludedChrs || !nbExcludedAnimations ||
        !nbExcludedTextures || !nbExcludedMeshGroups || !nbExcludedChrs)
        return -3;
    for (int m = 0; m < n; m++) {
        // The animation count is unsigned; the other three are s16 and a negative one is malformed.
        int animations = static_cast<u16>(f->readShort());
        // A stored -1, for example, reads as 65535 animation ids.
        if (!ReadIdList(f, animations, excludedAnimations[m]))
            return -6;
        nbExcludedAnimations[m] = static_cast<u16>(animations);
        int textures = f->readShort();
        if (textures < 0)
            return -6;
        if (!ReadIdList(f, textures, excludedTextures[m]))
            return -6;
        nbExcludedTextures[m] = static_cast<s16>(textures);
        int groups = f->readShort();
        if (groups < 0)
            return -6;
        // The mesh-group and character lists report a failed read with -7, while the texture and
        // animation lists report it with -6.
        if (!ReadIdList(f, groups, excludedMeshGroups[m]))
            return -7;
        nbExcludedMeshGroups[m] = static_cast<s16>(groups);
        int chrs = f->readShort();
        if (chrs < 0)
            return -6;
        if (!ReadIdList(f, chrs, excludedChrs[m]))
            return -7;
        nbExcludedChrs[m] = static_cast<s16>(chrs);
    }
    return 0;
}

int LevelDescriptor::ReadParameters(LZMAFile* f)
{
    int count = f->readShort();
    // DistributeParameters reads PARAMS_PER_MISSION entries per mission, so fewer fail here. A
    // negative count always fails, since the product is never negative.
    if (count < PARAMS_PER_MISSION * missionsNumber)
        return -6;
    levelParamsTypes = new s8[count + 1]();
    levelParams = new intptr_t[count + 1]();
    if (!levelParamsTypes || !levelParams)
        return -6;
    for (int i = 0; i < count; i++) {
        int type = f->readChar();
        levelParamsTypes[i] = static_cast<s8>(type);
        // Counted as soon as its type is known, so a string copy is freed on every path.
        levelParamsNumber = i + 1;
        switch (type) {
        case PARAM_S8:
            levelParams[i] = f->readChar();
            break;
        case PARAM_S16:
            levelParams[i] = f->readShort();
            break;
        case PARAM_S32:
            levelParams[i] = f->readInt();
            break;
        case PARAM_STRING: {
            int length = f->readShort();
            if (length < 0) {
                // The type is cleared so that the destructor does not treat this counted entry as
                // a string.
                levelParamsTypes[i] = 0;
                return -6;
            }
            char* text = new char[length + 1]();
            if (!text) {
                levelParamsTypes[i] = 0;
                return -7;
            }
            levelParams[i] = reinterpret_cast<intptr_t>(text);
            // A non-zero result from read is a failure. The buffer is already stored and counted,
            // so the destructor frees it.
            if (length > 0 && f->read(text, static_cast<unsigned>(length)) != 0)
                return -6;
            break;
        }
        default:
            // An unknown type holds 0, and DistributeParameters reads it as 0.
            levelParams[i] = 0;
            break;
        }
    }
    return 0;
}

int LevelDescriptor::DistributeParameters(LevelMissionArrays& pending)
{
    for (int m = 0; m < missionsNumber; m++) {
        const int base = PARAMS_PER_MISSION * m;
        // The fog parameter must be a 32-bit entry, otherwise the whole load fails.
        if (levelParamsTypes[base + MP_FOG] != PARAM_S32)
            return -6;
        // A string or untyped parameter has no number: it reads as 0.
        s32 v[PARAMS_PER_MISSION];
        for (int i = 0; i < PARAMS_PER_MISSION; i++) {
            int type = levelParamsTypes[base + i];
            v[i] = type >= PARAM_S8 && type <= PARAM_S32 ? static_cast<s32>(levelParams[base + i]) : 0;
        }
        // Mission m uses the block starting at PARAMS_PER_MISSION * m. For m = 2, the four minimap
        // values land in levelMinimapCoords[8..11].
        levelFog[m] = static_cast<u32>(v[MP_FOG]);
        for (int k = 0; k < 4; k++)
            pending.levelMinimapCoords[4 * m + k] = v[MP_MINIMAP + k];
        pending.m_bHasPickpocketing[m] = static_cast<u8>(v[MP_PICKPOCKETING]);
        // The script sound is not stored in the file and always starts at -1.
        levelAudio[m][AUDIO_SCRIPT_SOUND] = -1;
        levelAudio[m][AUDIO_PAUSE_SOUND] = v[MP_PAUSE_SOUND];
        for (int k = 0; k < 4; k++)
            levelAudio[m][AUDIO_AMBIENT_FIRST + k] = v[MP_AMBIENT + k];
        pending.m_bHasInterrogation[m] = static_cast<u8>(v[MP_INTERROGATION]);
    }
    return 0;
}

int LevelDescriptor::ReadMissionTable(const char* fileName, FileHeader& header)
{
    const int n = missionsNumber;
    missionOffsets = new u32[n + 1]();
    missionSizes = new u32[n + 1]();
    if (!missionOffsets || !missionSizes)
        return -100;
    // The reader opens at entry 4, and that entry's header must list exactly one block per
    // mission.
    ReaderCloser file{IFileReadI::Open(const_cast<char*>(fileName), 0, static_cast<int>(filesOffsets[4]))};
    if (!file.r)
        return -103;
    if (header.LoadHeader(file.r, filesOffsets[4]) != 0 || header.GetNumber() != n)
        return -104;
    // The sums are done in 64 bits, so an offset near the 32-bit limit plus its size cannot wrap
    // past the check.
    const int64_t entryEnd = static_cast<int64_t>(filesOffsets[4]) + filesSizes[4];
    for (int m = 0; m < n; m++) {
        missionOffsets[m] = header.GetOffset(m);
        missionSizes[m] = header.GetSize(m);
        // A mission block lies inside the mission table's entry.
        if (static_cast<int64_t>(missionOffsets[m]) + missionSizes[m] > entryEnd)
            return -104;
    }
    return 0;
}
