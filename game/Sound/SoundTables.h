// The tables of the game's 176 numbered sounds and of the missions' voice lines.
#pragma once
#include "common/Types.h"

enum {
    NUM_SOUNDS = 176,
    MAPPING_FILE_SIZE = 224,
    SOUND_WATERFALL = 56,
    VOICE_LEVELS = 15,
    VOICE_MISSIONS = 4,
    VOICE_PACKS = VOICE_LEVELS * VOICE_MISSIONS,
};

// File names under "/Res/", by sound id.
extern const char* const Sound_FileName[NUM_SOUNDS];
// One byte per sound id (the rest 0): 0 marks an effect, otherwise the music index.
extern const u8 MAPPING_FILE[MAPPING_FILE_SIZE];

// Voice lines by level * 4 + mission: the file names under "/Res/" and their
// count. An entry may be null: that line has no file and plays nothing.
extern const char* const* const voice_pack[VOICE_PACKS];
extern const int voice_pack_length[VOICE_PACKS];
