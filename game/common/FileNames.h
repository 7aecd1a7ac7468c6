// Names of the game's data and save files.
#pragma once

extern const char KFile_Save[];
extern const char KFile_Save_Options[];
extern const char KFile_ObjectsLib[];
extern const char KFile_TexturesLib[];
extern const char KFile_Sprites[];
extern const char KFile_Data[];
extern const char KFile_Particles[];
extern const char KFile_Interrogation[];
extern const char KFile_Sounds[];
extern const char KFile_Music[];
extern const char KLogFile[];
